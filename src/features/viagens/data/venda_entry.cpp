/*
 * Holds the working side of sale entry: it parses typed numbers, checks a sale, converts it to and
 * from the service's records, and compares units sold with units conferred. Lines keep their
 * numbers as typed text and parse them whenever a figure is needed, so totals, checks and the
 * request body follow the current text. A stored sale is turned into such texts for editing, and
 * the body builder later resolves its species and buyer against the registers. The comparison
 * first reduces the conference and the sales to ordered lists of name and count, from which the
 * divergence texts are made. The input formatters at the end decide what the weight and price
 * fields accept.
 */
#include "features/viagens/data/venda_entry.h"

#include "core/clock/clock_providers.h"
#include "core/json/json_numero.h"
#include "core/numeros/numero_texto.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace {

QString novaChave() {
    // Random, so two entries built from the same stored sale still get different keys.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

// One decimal, halves away from zero, "." as the mark.
QString umaDecimal(double v) {
    // Works in whole tenths: 12.25 becomes 123 and prints as "12.3". The sign is kept apart
    // because -5 / 10 is 0 in integer division, which would print -0.5 without its minus.
    const qint64 dez = qint64(std::llround(v * 10));
    const QString sinal = dez < 0 ? QStringLiteral("-") : QString();
    const qint64 a = dez < 0 ? -dez : dez;
    return sinal + QString::number(a / 10) + QLatin1Char('.') + QString::number(a % 10);
}

QString semDecimais(double v) {
    return QString::number(qint64(std::llround(v)));
}

void somar(MapaQtd& mapa, const QString& nome, double qtd) {
    // A linear search over a list, not a hash, keeps the names in the order they were first added,
    // which the divergence texts rely on.
    for (auto& par : mapa)
        if (par.first == nome) {
            par.second += qtd;
            return;
        }
    mapa.append({nome, qtd});
}

std::optional<double> valorDe(const MapaQtd& mapa, const QString& nome) {
    for (const auto& par : mapa)
        if (par.first == nome)
            return par.second;
    // None means the name is not listed, which naoConferidosVenda must tell apart from a listed
    // count.
    return std::nullopt;
}

} // namespace

QString normalizarNumero(const QString& texto) {
    QString out;
    for (const QChar ch : texto.trimmed())
        if (ch.isDigit() && ch.unicode() < 128)
            out.append(ch);
        else if (ch == QLatin1Char(',') || ch == QLatin1Char('.') || ch == QLatin1Char('-'))
            out.append(ch);
    return numtexto::normalizarPtBr(out);
}

double parseNum(const QString& texto) {
    // Empty or unreadable text gives 0, which is why the checks on a line test for values above
    // zero and not for a failed parse.
    return jsonnum::lerTexto(normalizarNumero(texto)).value_or(0);
}

double parseNumConsolidacao(const QString& texto) {
    // The filter is repeated here because normalizarNumero would also interpret the marks, and
    // this reader must keep each point. "12,5" reads as 12.5.
    QString out;
    for (const QChar ch : texto.trimmed())
        if ((ch.isDigit() && ch.unicode() < 128) || ch == QLatin1Char(',') || ch == QLatin1Char('.') ||
            ch == QLatin1Char('-'))
            out.append(ch);
    return jsonnum::lerTexto(out, jsonnum::Marcas::VirgulaComoPonto).value_or(0);
}

QString todayIso() {
    return companyToday().toString(QStringLiteral("yyyy-MM-dd"));
}

// ------------------------------------------------------------------------------------------------ lines

VendaItemEntry::VendaItemEntry(double qtd, double kg, double preco) {
    // These texts are read back by parseNum, so they carry no thousands marks: a weight of 1234.5
    // becomes "1234.5", whose single point is the decimal mark.
    if (qtd > 0)
        qtdTexto = semDecimais(qtd);
    if (kg > 0)
        kgTexto = umaDecimal(kg);
    if (preco > 0)
        precoTexto = fixedTwoDecimals(preco).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool VendaItemEntry::completa() const {
    if (produto.trimmed().isEmpty())
        return false;
    // qtd() gives 0 for the by-product whatever was typed, so it has to be exempt from the count
    // check. The conditions match those of erroVenda and must change together with them.
    if (!ehGalha() && qtd() <= 0)
        return false;
    return kg() > 0 && preco() > 0;
}

bool VendaItemEntry::temDados() const {
    // Looks at the raw texts, not the parsed numbers, so a line holding just "0" still counts as
    // having data.
    return !produto.trimmed().isEmpty() || !qtdTexto.trimmed().isEmpty() || !kgTexto.trimmed().isEmpty() ||
           !precoTexto.trimmed().isEmpty();
}

// ------------------------------------------------------------------------------------------------ sales

VendaEntry::VendaEntry() : VendaEntry(std::nullopt, {}) {}

VendaEntry::VendaEntry(std::optional<QString> id_, QList<VendaItemEntry> itens_)
    : id(std::move(id_)), itens(std::move(itens_)), idempotencyKey(novaChave()) {
    // A new entry starts with at least one line to fill in, also when a stored sale came without
    // lines.
    if (itens.isEmpty())
        itens.append(VendaItemEntry{});
}

double VendaEntry::total() const {
    double s = 0;
    // Adds the unrounded product of weight and price of each line; rounding is left to the texts.
    for (const auto& i : itens)
        s += i.total();
    return s;
}

double VendaEntry::kg() const {
    double s = 0;
    for (const auto& i : itens)
        s += i.kg();
    return s;
}

double VendaEntry::qtd() const {
    double s = 0;
    // By-product lines add 0 here, while their weight and value do count in kg() and total().
    for (const auto& i : itens)
        s += i.qtd();
    return s;
}

bool VendaEntry::completa() const {
    // The test for no lines is needed because all_of is true on an empty list.
    if (cliente.trimmed().isEmpty() || itens.isEmpty())
        return false;
    return std::all_of(itens.begin(), itens.end(), [](const VendaItemEntry& i) { return i.completa(); });
}

bool VendaEntry::temDados() const {
    if (!cliente.trimmed().isEmpty())
        return true;
    return std::any_of(itens.begin(), itens.end(), [](const VendaItemEntry& i) { return i.temDados(); });
}

std::variant<VendaEnvio, QString> payloadVenda(const VendaEntry& venda, const QList<PeixeItem>& peixes,
                                               const QList<CompradorItem>& compradores) {
    QHash<QString, QString> peixePorNome;
    QSet<QString> peixeIds;
    // Register entries without an id are skipped, since the body refers to species by id. The set
    // answers whether an id is still registered; the hash finds an id by name.
    for (const PeixeItem& p : peixes)
        if (p.id) {
            peixePorNome.insert(p.nome, *p.id);
            peixeIds.insert(*p.id);
        }
    QHash<QString, QString> compradorPorNome;
    for (const CompradorItem& c : compradores)
        if (c.id)
            compradorPorNome.insert(c.nome, *c.id);

    VendaEnvio body;
    // The entry holds no date, so the body takes the day of the call.
    body.data = todayIso();
    for (const VendaItemEntry& item : venda.itens) {
        VendaItemEnvio linha;
        // Numbers go out as they parse, so unreadable text is sent as 0. erroVenda is the function
        // that reports such lines.
        linha.quantidadeKg = item.kg();
        linha.precoKg = Dinheiro(item.preco());
        if (item.ehGalha()) {
            // Both spellings of the by-product are sent under one name. Its count stays none, so
            // toJson leaves the key out.
            linha.subproduto = true;
            linha.produtoNome = QStringLiteral("Galha");
        } else {
            // The id the line was picked or read with, while the register still holds it; else its name.
            if (item.peixeId && peixeIds.contains(*item.peixeId))
                linha.peixeId = *item.peixeId;
            else if (const auto it = peixePorNome.constFind(item.produto); it != peixePorNome.constEnd())
                linha.peixeId = *it;
            else
                return kCadastreEspecies;
            linha.quantidade = item.qtd();
        }
        body.itens.append(linha);
    }
    const QString cliente = venda.cliente.trimmed();
    // The buyer's id is taken without looking it up in the register, unlike a species id. The name
    // is tried only when there is no id, and a sale with neither goes out with a null buyer.
    if (venda.compradorId && !venda.compradorId->isEmpty())
        body.compradorId = venda.compradorId;
    else if (const auto it = compradorPorNome.constFind(cliente); it != compradorPorNome.constEnd())
        body.compradorId = *it;
    else if (!cliente.isEmpty())
        return kClienteNaoCadastrado; // a sale is never saved without the buyer the user chose
    return body;
}

VendaEntry vendaFromApi(const Venda& v) {
    QList<VendaItemEntry> itens;
    for (const VendaItem& i : v.itens) {
        // A missing count is passed as 0, which the constructor turns into an empty text.
        VendaItemEntry linha(i.quantidade.value_or(0), i.quantidadeKg, i.precoKg.valor());
        QString nome = i.tipoItem == QLatin1String("subproduto") ? i.produtoNome : i.peixeNome;
        // The name decides here, not tipoItem: a stored line named "galhas" becomes "Galha" and
        // carries no species id, even if it was stored as a species.
        if (isGalha(nome))
            nome = QStringLiteral("Galha");
        else
            linha.peixeId = i.peixeId;
        linha.produto = nome;
        itens.append(linha);
    }
    VendaEntry out(v.id.isEmpty() ? std::nullopt : std::optional<QString>(v.id), itens);
    out.cliente = v.compradorNome;
    if (v.compradorId && !v.compradorId->isEmpty())
        out.compradorId = v.compradorId;
    out.salva = true;
    return out;
}

std::optional<QString> erroVenda(const VendaEntry& venda) {
    if (venda.cliente.trimmed().isEmpty())
        return QStringLiteral("Selecione o cliente da venda");
    if (venda.itens.isEmpty())
        return QStringLiteral("Adicione pelo menos um peixe na venda");
    // The line number is added only when there is more than one line to tell apart. In a sale of
    // two, a missing weight on the second gives "Informe o peso real em kg do item 2".
    const bool varios = venda.itens.size() >= 2;
    for (int n = 1; n <= venda.itens.size(); ++n) {
        const VendaItemEntry& i = venda.itens[n - 1];
        const QString sufixo = varios ? QStringLiteral(" do item ") + QString::number(n) : QString();
        if (i.produto.trimmed().isEmpty())
            return QStringLiteral("Selecione o peixe") + sufixo;
        // Checks run line by line, so a missing price on the first line is reported before a
        // missing species on the second.
        if (!i.ehGalha() && i.qtd() <= 0)
            return QStringLiteral("Informe a quantidade") + sufixo;
        if (i.kg() <= 0)
            return QStringLiteral("Informe o peso real em kg") + sufixo;
        if (i.preco() <= 0)
            return QStringLiteral("Informe o preço/kg") + sufixo;
    }
    return std::nullopt;
}

QStringList produtosVendaFromPeixes(const QList<PeixeItem>& peixes) {
    QStringList nomes;
    QSet<QString> vistos;
    for (const PeixeItem& p : peixes) {
        if (!p.ativo)
            continue;
        const QString nome = p.nome.trimmed();
        if (nome.isEmpty() || isGalha(nome))
            continue;
        // Given "Pargo" and then "pargo ", the second has the same key and is dropped, so the list
        // shows "Pargo".
        const QString chave = nome.toLower();
        if (vistos.contains(chave))
            continue;
        vistos.insert(chave);
        nomes.append(nome);
    }
    // The comparison goes by character code and not by language rules, so a name starting with "á"
    // comes after one starting with "z".
    std::stable_sort(nomes.begin(), nomes.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    // Added after the sort so that it stays last.
    nomes.append(QStringLiteral("Galha"));
    return nomes;
}

QString fmtQtdVenda(double qtd) {
    const QString n = qtd == std::floor(qtd)
                          ? semDecimais(qtd)
                          : fixedTwoDecimals(qtd).replace(QLatin1Char('.'), QLatin1Char(','));
    return n + QStringLiteral(" un");
}

QString fmtPesoVenda(double kg) {
    // The limit is tested before rounding, so 999.6 shows as "1000 kg" and not as tonnes.
    if (kg >= 1000)
        return umaDecimal(kg / 1000).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" t");
    return semDecimais(kg) + QStringLiteral(" kg");
}

QString resumoTotalVendas(const QList<VendaEntry>& vendas) {
    double qtd = 0, kg = 0, rs = 0;
    for (const VendaEntry& v : vendas) {
        qtd += v.qtd();
        kg += v.kg();
        rs += v.total();
    }
    QStringList partes;
    // The count is left out when it is zero, as for sales of the by-product alone; weight and
    // value are shown even at zero.
    if (qtd > 0)
        partes.append(fmtQtdVenda(qtd));
    partes.append(fmtPesoVenda(kg));
    partes.append(fmtBrlPrefixed(rs));
    return partes.join(QStringLiteral(" · "));
}

// ------------------------------------------------------------------------------------------------ balance

MapaQtd conferidoPorPeixe(const std::optional<Conferencia>& conferencia) {
    MapaQtd out;
    if (!conferencia)
        return out;
    for (const ConferenciaItem& i : conferencia->itens) {
        // The conferred count wins when there is one, even if it is 0, which then drops the item;
        // otherwise the launched count is used.
        const double qtd = i.qtdConferida.value_or(i.qtdLancada);
        // Written as !(qtd > 0) so that a NaN is skipped too, which qtd <= 0 would let through.
        if (i.peixe.isEmpty() || isGalha(i.peixe) || !(qtd > 0))
            continue;
        somar(out, i.peixe, qtd);
    }
    return out;
}

MapaQtd vendidoDas(const QList<VendaEntry>& vendas) {
    MapaQtd out;
    for (const VendaEntry& v : vendas)
        for (const VendaItemEntry& i : v.itens) {
            const double qtd = i.qtd();
            if (i.produto.isEmpty() || isGalha(i.produto) || !(qtd > 0))
                continue;
            somar(out, i.produto, qtd);
        }
    return out;
}

MapaQtd pendentesVenda(const MapaQtd& conferido, const MapaQtd& vendido) {
    MapaQtd out;
    for (const auto& [nome, c] : conferido) {
        // A species with no sales counts as 0 sold, so its whole conferred count is pending: 10
        // conferred and 7 sold leave 3.
        const double d = c - valorDe(vendido, nome).value_or(0);
        if (d > 0)
            out.append({nome, d});
    }
    return out;
}

MapaQtd excessosVenda(const MapaQtd& conferido, const MapaQtd& vendido) {
    MapaQtd out;
    // Walks the conferred names only. A product sold without being conferred is left to
    // naoConferidosVenda and so is not reported twice.
    for (const auto& [nome, c] : conferido) {
        const double d = valorDe(vendido, nome).value_or(0) - c;
        if (d > 0)
            out.append({nome, d});
    }
    return out;
}

MapaQtd naoConferidosVenda(const MapaQtd& conferido, const MapaQtd& vendido) {
    MapaQtd out;
    for (const auto& [nome, s] : vendido)
        if (!valorDe(conferido, nome) && !isGalha(nome))
            out.append({nome, s});
    return out;
}

QStringList linhasDivergencia(const MapaQtd& conferido, const MapaQtd& vendido) {
    QStringList out;
    // With A 10 and B 5 conferred, and A 12 and C 2 sold, the lines report C with 2 not conferred,
    // A with 2 in excess and B with 5 still to sell. Matching counts give an empty list.
    for (const auto& [nome, q] : naoConferidosVenda(conferido, vendido))
        out.append(nome + QStringLiteral(": produto não conferido vendido ") + fmtQtdVenda(q));
    for (const auto& [nome, q] : excessosVenda(conferido, vendido))
        out.append(nome + QStringLiteral(": vendido acima do conferido em ") + fmtQtdVenda(q));
    for (const auto& [nome, q] : pendentesVenda(conferido, vendido))
        out.append(nome + QStringLiteral(": falta vender ") + fmtQtdVenda(q));
    return out;
}

// ------------------------------------------------------------------------------------------------ fields

TextEditingValue PesoVendaInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                           const TextEditingValue& newValue) const {
    // Clearing the field has to be allowed explicitly and keeps the incoming value as it is.
    if (newValue.text.isEmpty())
        return newValue;
    // One foreign character refuses the whole edit, so pasting "12 kg" leaves the field unchanged.
    for (const QChar ch : newValue.text)
        if (!((ch.isDigit() && ch.unicode() < 128) || ch == QLatin1Char('.') || ch == QLatin1Char(',')))
            return oldValue;
    const QString t = numtexto::virgulaComoPonto(newValue.text);
    // Counted after the commas have become points, so "1.234,5" has two and is refused.
    if (t.count(QLatin1Char('.')) > 1)
        return oldValue;
    // Swapping one mark for another keeps the length, so the cursor position copied from the new
    // value still fits the text.
    TextEditingValue out = newValue;
    out.text = t;
    return out;
}

TextEditingValue PrecoVendaInputFormatter::formatEditUpdate(const TextEditingValue&,
                                                            const TextEditingValue& newValue) const {
    // The field is rebuilt from its digits on each edit: typing 1, 2, 3, 4 shows 0,01, 0,12, 1,23
    // and 12,34. Deleting the last digit shifts the value back the same way.
    QString digitos;
    for (const QChar ch : newValue.text)
        if (ch.isDigit() && ch.unicode() < 128)
            digitos.append(ch);
    if (digitos.isEmpty())
        return TextEditingValue::collapsed(QString(), 0);
    // Extra digits are dropped from the end, which caps the price at 9.999.999,99 and keeps the
    // conversion to an integer within range.
    digitos = digitos.left(kMaxDigits);
    const QString texto = fmtBrl(double(digitos.toLongLong()) / 100.0);
    // The cursor goes to the end because reformatting can add or remove marks and would make the
    // old position wrong.
    return TextEditingValue::collapsed(texto, int(texto.size()));
}
