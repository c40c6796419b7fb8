/*
 * Turns the service's haul records into entries a screen can edit, and those entries back into the
 * body of a save. largadaFromApi builds an entry from a stored record, buildLargadaPayload makes
 * the record to send, and aplicarSalvamento then folds the answer into the entry. Reading, sending
 * and validating share linhaEnviavel, so they agree on which lines count. Quantities live as text
 * in each line and are parsed again on every use.
 */
#include "features/viagens/data/models/largada.h"

#include "core/http/idempotency_key.h"
#include "core/json/json_numero.h"

#include <cmath>

namespace {

bool linhaEnviavel(const PeixeEntry& p) {
    const std::optional<double> q = p.qtd();
    return !p.peixe.isEmpty() && q && *q > 0;
}

} // namespace

PeixeEntry::PeixeEntry(QString peixe_, std::optional<double> qtd_) : peixe(std::move(peixe_)) {
    if (qtd_) {
        double r = std::round(*qtd_); // halves away from zero
        // std::round(-0.4) is -0.0, which compares equal to 0, so this test catches it and the
        // assignment drops the sign.
        if (r == 0)
            r = 0; // never "-0"
        qtdTexto = QString::number(r, 'f', 0);
    }
}

std::optional<double> PeixeEntry::qtd() const {
    return jsonnum::lerTexto(qtdTexto);
}

// An absent list gives one blank line, while a list that is present but empty stays empty.
LargadaEntry::LargadaEntry(int numero_, Opcoes o)
    : numero(numero_), id(std::move(o.id)), data(std::move(o.data)), observacoes(std::move(o.observacoes)),
      salva(o.salva), expanded(o.expanded), peixes(o.peixes ? *o.peixes : QList<PeixeEntry>{PeixeEntry{}}),
      idempotencyKey(generateIdempotencyKey()) {}

double LargadaEntry::totalUn() const {
    double total = 0;
    // Lines with units but no species count too; text that does not read as a number adds 0.
    for (const PeixeEntry& p : peixes)
        total += p.qtd().value_or(0);
    return total;
}

void LargadaEntry::aplicarSalvamento(const Largada& resposta, const Largada& enviada) {
    if (resposta.id)
        id = resposta.id;
    data = resposta.data ? resposta.data : enviada.data;
    if (resposta.observacoes)
        observacoes = resposta.observacoes;
    // This list may end up empty: unlike largadaFromApi, no blank line is put back.
    QList<PeixeEntry> mantidas;
    for (const PeixeEntry& p : peixes) {
        const std::optional<double> q = p.qtd();
        if (!p.peixe.isEmpty() && q && *q != 0)
            mantidas.append(p);
    }
    peixes = mantidas;
    salva = true;
    expanded = false;
    idempotencyKey = generateIdempotencyKey();
}

LargadaEntry largadaFromApi(int posicao, const Largada& largada) {
    QList<PeixeEntry> linhas;
    for (const LargadaPeixe& f : largada.tripulacao) {
        // The kept line holds what its field shows (12.6 reads back as 13).
        PeixeEntry linha(f.peixe, f.qtd);
        // Tested after the constructor has rounded: 0.4 becomes "0" and the line is dropped, while
        // 0.5 becomes "1" and stays.
        if (linhaEnviavel(linha))
            linhas.append(linha);
    }
    if (linhas.isEmpty())
        linhas.append(PeixeEntry{});
    return LargadaEntry(posicao + 1, {.id = largada.id,
                                      .data = largada.data,
                                      .observacoes = largada.observacoes,
                                      .salva = true,
                                      .expanded = false,
                                      .peixes = linhas});
}

Largada buildLargadaPayload(const LargadaEntry& largada, const QString& hoje) {
    Largada body;
    // Only none takes the default; an empty text is sent as it is.
    body.data = largada.data.value_or(hoje);
    for (const PeixeEntry& p : largada.peixes)
        if (linhaEnviavel(p))
            body.tripulacao.append({p.peixe, p.qtd()});
    body.observacoes = largada.observacoes.value_or(QStringLiteral("Largada %1").arg(largada.numero));
    return body;
}

bool largadaValida(const LargadaEntry& largada) {
    for (const PeixeEntry& p : largada.peixes)
        if (linhaEnviavel(p))
            return true;
    return false;
}

// Goes by the highest number, not by the size of the list: hauls 1 and 3 give 4, where counting
// them would give 3 again.
int proximoNumeroLargada(const QList<LargadaEntry>& largadas) {
    int maior = 0;
    for (const LargadaEntry& l : largadas)
        maior = std::max(maior, l.numero);
    return maior + 1;
}
