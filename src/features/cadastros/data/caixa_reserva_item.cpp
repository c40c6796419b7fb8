/*
 * Converts a reserve box between the service's JSON and its struct, and builds the body for
 * writing it. The opening balance stays text in fromJson and toJson, and becomes a number only in
 * caixaReservaPayload, which also leaves the id out.
 */
#include "features/cadastros/data/caixa_reserva_item.h"

#include "core/json/json_fields.h"
#include "features/cadastros/data/decimal_text.h"

using namespace jsonfields;

namespace {
// An absent value keeps its key with a JSON null; a held empty string stays an empty string.
QJsonValue heldOrNull(const std::optional<QString>& s) {
    return s ? QJsonValue(*s) : QJsonValue(QJsonValue::Null);
}
} // namespace

CaixaReservaItem CaixaReservaItem::fromJson(const QJsonObject& o) {
    CaixaReservaItem c;
    c.id = optText(o, "id");
    c.barcoId = optText(o, "barco_id");
    c.nome = text(o, "nome");
    c.tipo = text(o, "tipo");
    c.saldoInicial = valueText(o, {"saldo_inicial", "saldoInicial"});
    c.ativo = flag(o, "ativo", true);
    return c;
}

QJsonObject CaixaReservaItem::toJson() const {
    return {{"id", heldOrNull(id)}, {"barco_id", heldOrNull(barcoId)}, {"nome", nome},
            {"tipo", tipo},         {"saldo_inicial", saldoInicial},   {"ativo", ativo}};
}

QStringList caixaReservaTipos() {
    return {QStringLiteral("Dinheiro real"), QStringLiteral("Controle interno"),
            QStringLiteral("Provisão anual"), QStringLiteral("Não entra automático"),
            QStringLiteral("Provisão fiscal")};
}

// A held balance of "1.500,00" is sent as 1500, and text that is not a number as 0.
QJsonObject caixaReservaPayload(const CaixaReservaItem& c) {
    return {{"barco_id", heldOrNull(c.barcoId)},
            {"nome", c.nome},
            {"tipo", c.tipo},
            {"saldo_inicial", decimalFromText(c.saldoInicial)},
            {"ativo", c.ativo}};
}
