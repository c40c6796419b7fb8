/*
 * Converts a fixed expense between the service's JSON, the held record and the two write bodies.
 * The amount and the due day stay text in the record and become numbers only when a payload is
 * built, so an edited text is not rewritten while it is held. toJson keeps those texts and is not
 * a write body.
 */
#include "features/cadastros/data/despesa_fixa_item.h"

#include "core/json/json_fields.h"
#include "core/numeros/numero_texto.h"

using namespace jsonfields;

namespace {
QJsonValue heldOrNull(const std::optional<QString>& s) {
    return s ? QJsonValue(*s) : QJsonValue(QJsonValue::Null);
}
} // namespace

DespesaFixaItem DespesaFixaItem::fromJson(const QJsonObject& o) {
    DespesaFixaItem d;
    d.id = optText(o, "id");
    d.barcoId = optText(o, "barco_id");
    d.fornecedorId = optText(o, "fornecedor_id");
    d.nome = text(o, "nome");
    d.valor = valueText(o, {"valor"});
    d.fornecedor = text(o, "fornecedor");
    d.dia = valueText(o, {"dia", "dia_vencimento"});
    d.ativo = flag(o, "ativo", true);
    return d;
}

QJsonObject DespesaFixaItem::toJson() const {
    bool ok = false;
    // Trimmed only to read the integer: a held "05" goes out as "05" under "dia" and as 5 under
    // "dia_vencimento".
    const int diaInt = dia.trimmed().toInt(&ok);
    return {{"id", heldOrNull(id)},
            {"barco_id", heldOrNull(barcoId)},
            {"fornecedor_id", heldOrNull(fornecedorId)},
            {"nome", nome},
            {"valor", valor},
            {"fornecedor", fornecedor},
            {"dia", dia},
            {"dia_vencimento", ok ? QJsonValue(diaInt) : QJsonValue(QJsonValue::Null)},
            {"ativo", ativo}};
}

double parseMoneyValue(const QString& text) {
    QString t;
    for (const QChar c : text)
        if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('-'))
            t.append(c);
    // "R$ 1.234,56" reaches this line as "1.234,56" and gives 1234.56.
    return numtexto::lerC(numtexto::normalizarPtBr(t)).value_or(0.0);
}

namespace {
int diaVencimento(const QString& dia) {
    bool ok = false;
    const int d = dia.trimmed().toInt(&ok);
    return ok ? d : 1;
}
} // namespace

bool diaVencimentoValido(const QString& dia) {
    if (dia.trimmed().isEmpty())
        return true; // sent as day 1
    bool ok = false;
    const int d = dia.trimmed().toInt(&ok);
    // Text that is no integer passes too, since the payload sends it as day 1; "0" and "32" are
    // refused.
    return !ok || (d >= 1 && d <= 31);
}

QJsonObject despesaFixaCreatePayload(const DespesaFixaItem& d) {
    return {{"barco_id", heldOrNull(d.barcoId)},
            {"fornecedor_id", heldOrNull(d.fornecedorId)},
            {"nome", d.nome},
            {"valor", parseMoneyValue(d.valor)},
            {"dia_vencimento", diaVencimento(d.dia)},
            {"ativo", d.ativo}};
}

QJsonObject despesaFixaUpdatePayload(const DespesaFixaItem& d) {
    // Built from the create body, so a field added there is also sent on update unless it is
    // removed here.
    QJsonObject o = despesaFixaCreatePayload(d);
    o.remove("barco_id");
    return o;
}
