/*
 * Maps fishermen and boat crew entries between JSON, held records and write bodies. Reading keeps
 * shares and salary as text. The two kinds differ on writing: a fisherman's numbers are parsed by
 * pescadorPayload, while a crew entry's shares leave as the text held. The toJson forms use the
 * reading keys and carry display names such as "funcao", which the write bodies leave out in
 * favour of ids.
 */
#include "features/cadastros/data/pescador_item.h"

#include "core/json/json_fields.h"
#include "features/cadastros/data/decimal_text.h"

using namespace jsonfields;

namespace {
// Only an absent value becomes null; a held empty string goes out as "".
QJsonValue heldOrNull(const std::optional<QString>& s) {
    return s ? QJsonValue(*s) : QJsonValue(QJsonValue::Null);
}
} // namespace

PescadorItem PescadorItem::fromJson(const QJsonObject& o) {
    PescadorItem p;
    p.id = optText(o, "id");
    p.barcoId = optText(o, "barco_id");
    p.funcaoId = optText(o, "funcao_id");
    p.nome = text(o, "nome");
    p.funcao = text(o, "funcao");
    p.partes = valueText(o, {"partes"});
    p.doc = text(o, "doc");
    p.telefone = text(o, "telefone");
    // Either key may carry the salary on reading; pescadorPayload writes it only as
    // "salario_base".
    p.salario = valueText(o, {"salario", "salario_base"});
    p.ativo = flag(o, "ativo", true);
    return p;
}

QJsonObject PescadorItem::toJson() const {
    return {{"id", heldOrNull(id)},
            {"barco_id", heldOrNull(barcoId)},
            {"funcao_id", heldOrNull(funcaoId)},
            {"nome", nome},
            {"funcao", funcao},
            {"partes", partes},
            {"doc", doc},
            {"telefone", telefone},
            {"salario", salario},
            {"ativo", ativo}};
}

QJsonObject pescadorPayload(const PescadorItem& p) {
    QJsonObject body{{"nome", p.nome},
                     {"barco_id", textOrNull(p.barcoId)},
                     {"funcao_id", textOrNull(p.funcaoId)},
                     {"documento", textOrNull(p.doc)},
                     {"telefone", textOrNull(p.telefone)}};
    // With no shares typed the key is left out altogether, which is not the same as sending 0.
    // Only a text of length zero counts as empty: blanks go to decimalFromText.
    if (!p.partes.isEmpty())
        body.insert("partes", decimalFromText(p.partes));
    // An empty salary is none: 0, as a role's is, and never the salary the record had before.
    body.insert("salario_base", p.salario.isEmpty() ? 0.0 : decimalFromText(p.salario));
    body.insert("ativo", p.ativo);
    return body;
}

BarcoAlocacao BarcoAlocacao::fromJson(const QJsonObject& o) {
    BarcoAlocacao a;
    a.id = optText(o, "id");
    a.barcoId = optText(o, "barco_id");
    a.pescadorId = optText(o, "pescador_id");
    a.funcaoId = optText(o, "funcao_id");
    a.pescador = text(o, "pescador");
    a.funcao = text(o, "funcao");
    a.partes = valueText(o, {"partes"});
    return a;
}

QJsonObject BarcoAlocacao::toJson() const {
    return {{"id", heldOrNull(id)},
            {"barco_id", heldOrNull(barcoId)},
            {"pescador_id", heldOrNull(pescadorId)},
            {"funcao_id", heldOrNull(funcaoId)},
            {"pescador", pescador},
            {"funcao", funcao},
            {"partes", partes}};
}

// Shares stay a string here, so "1,5" is sent as "1,5" and not as 1.5.
QJsonObject alocacaoCreatePayload(const BarcoAlocacao& a) {
    return {{"barco_id", heldOrNull(a.barcoId)},
            {"pescador_id", heldOrNull(a.pescadorId)},
            {"funcao_id", heldOrNull(a.funcaoId)},
            {"partes", a.partes}};
}

// The boat is not part of an update, so changing barcoId on a held entry has no effect on this
// body.
QJsonObject alocacaoUpdatePayload(const BarcoAlocacao& a) {
    return {{"pescador_id", heldOrNull(a.pescadorId)},
            {"funcao_id", heldOrNull(a.funcaoId)},
            {"partes", a.partes}};
}
