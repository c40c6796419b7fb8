/*
 * Converts a fixed expense between the service's JSON and the held record, keeping amount and due
 * day as text in both directions.
 */
#include "features/ajustes/data/despesa_fixa_item.h"

#include "core/json/json_fields.h"

using namespace jsonfields;

namespace {
// Keeps an unset id apart from an empty one: unset is sent as null, empty as "".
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
    // Only the integer copy is trimmed: " 5 " sends "dia" as " 5 " and "dia_vencimento" as 5,
    // while "5a" sends null for the latter.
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
