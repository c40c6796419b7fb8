/*
 * Works out how cheques, supplier credits and a typed complement add up against one payable. First
 * the payables that can take a bundle are listed by due date; `resumir` then matches the user's
 * choice against that list and the wallet, and `resultado` turns the summary into the ids and
 * amount to submit. Amounts are recomputed from the lists on each call.
 */
#include "features/home/data/home_pacote_cheque.h"

#include "features/financeiro/data/financeiro_saldos.h"
#include "shared/utils/num_parse.h"

#include <QDate>
#include <algorithm>

namespace pacote {

CarteiraFiguras carteiraFiguras(const QList<CaixaCheque>& itens) {
    CarteiraFiguras f;
    for (const CaixaCheque& c : itens)
        f.total += c.valor;
    f.quantidade = int(itens.size());
    return f;
}

Dinheiro saldoDaConta(const ContaPagar& conta) {
    // A pending balance of zero or below falls back to the full amount: 0 pending on a payable of
    // 800 gives 800.
    return conta.saldoPendente > Dinheiro() ? conta.saldoPendente : conta.valor;
}

QList<ContaPagar> contasOferecidas(const QList<ContaPagar>& contas, const QString& barcoId) {
    QList<QPair<QDate, ContaPagar>> datadas;
    QList<ContaPagar> semData;
    for (const ContaPagar& c : contas) {
        if (c.status == EstadoContaPagar::Paga || c.barcoId != barcoId || contaPagaPelaReserva(c))
            continue;
        // One bundle waits per payable: the service refuses a second one.
        if (std::any_of(c.pacotes.cbegin(), c.pacotes.cend(),
                        [](const ContaPagarPacote& p) { return !p.pagoEm; }))
            continue;
        // Ten characters keep just the date of a date-time; payables whose due date does not read
        // go after the dated ones.
        const QDate d = QDate::fromString(c.vencimento.texto().trimmed().left(10), Qt::ISODate);
        if (d.isValid())
            datadas.append({d, c});
        else
            semData.append(c);
    }
    std::stable_sort(datadas.begin(), datadas.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<ContaPagar> out;
    for (const auto& [d, c] : datadas)
        out.append(c);
    out.append(semData);
    return out;
}

double parseValor(const QString& texto) {
    return lerValorDigitado(texto).valor.value_or(0.0);
}

Resumo resumir(const QList<ContaPagar>& oferecidas, const QList<CaixaCheque>& carteira,
               const Escolha& escolha) {
    Resumo r;
    for (const ContaPagar& c : oferecidas)
        if (c.id == escolha.contaId) {
            r.conta = c;
            break;
        }
    // A chosen id that is no longer offered falls back to the first payable, which then decides
    // which credits qualify.
    if (!r.conta && !oferecidas.isEmpty())
        r.conta = oferecidas.first();
    for (const CaixaCheque& item : carteira) {
        if (!item.isCreditoFornecedor()) {
            r.cheques.append(item);
            continue;
        }
        // Two absent ids are equal, as the service compares them.
        if (r.conta && item.fornecedorId == r.conta->fornecedorId && item.barcoId == r.conta->barcoId)
            r.creditos.append(item);
    }
    for (const QString& id : escolha.cheques)
        for (const CaixaCheque& c : r.cheques)
            if (c.id == id)
                r.totalCheques += c.valor;
    // Credits are matched against the filtered list, so those picked for another supplier or boat
    // drop out when the payable changes.
    for (const QString& id : escolha.creditos)
        for (const CaixaCheque& c : r.creditos)
            if (c.id == id) {
                r.creditosEscolhidos.append(id);
                r.totalCreditos += c.valor;
            }
    r.complemento = Dinheiro(parseValor(escolha.complemento));
    r.total = r.totalCheques + r.totalCreditos + r.complemento;
    r.saldo = r.conta ? saldoDaConta(*r.conta) : Dinheiro();
    // A difference that prints as no cent settles the payable; one that prints as a cent or more is what is
    // missing or over, so "Falta para completar" and "Passou do valor" never read R$ 0,00.
    const Dinheiro diferenca = r.total - r.saldo;
    // With 950 gathered against 1000, 50 is missing; with 1030, 30 is over.
    const int sinal = diferenca.compararAoCentavo(Dinheiro());
    r.falta = sinal < 0 ? -diferenca : Dinheiro();
    r.excesso = sinal > 0 ? diferenca : Dinheiro();
    r.fechada = r.total > Dinheiro() && r.falta == Dinheiro() && r.excesso == Dinheiro();
    // A complement alone cannot make a bundle, but one that falls short of or exceeds the balance
    // can still be generated.
    const bool algumItem = !escolha.cheques.isEmpty() || !r.creditosEscolhidos.isEmpty();
    r.podeGerar = algumItem && r.total > Dinheiro();
    return r;
}

Resultado resultado(const Resumo& resumo, const Escolha& escolha) {
    Resultado out;
    // Cheques come from the choice and credits from the summary, so both arguments must belong to
    // the same selection.
    out.chequeIds = escolha.cheques;
    out.contaId = resumo.conta ? resumo.conta->id : escolha.contaId;
    out.creditoIds = resumo.creditosEscolhidos;
    out.complemento = resumo.complemento;
    return out;
}

} // namespace pacote
