/*
 * Turns register records into JSON and back, and builds the bodies of their writes. The fromJson
 * readers fill a struct field by field through the jsonfields helpers, toJson writes the whole
 * record with its id, and the payload functions leave the id out. A supplier reuses the buyer's
 * code at each of these steps and then adds its two own fields. Some fields have two spellings,
 * one with an underscore and one in camel case, so a key changed here has to stay in step with its
 * reader.
 */
#include "features/cadastros/data/cadastro_items.h"

#include "core/json/json_fields.h"
#include "features/cadastros/data/decimal_text.h"

using namespace jsonfields;

namespace {
// A record not yet saved has no id and is written with an explicit null, so the key is present
// either way.
QJsonValue idOrNull(const std::optional<QString>& id) {
    return id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null);
}

// The fields every contact has, in the order the readers take them (the first wrong kind names the field).
void lerContato(const QJsonObject& o, ContatoCadastro& c) {
    c.id = optText(o, "id");
    c.nome = text(o, "nome");
    c.doc = text(o, "doc");
    c.tel = text(o, "tel");
    c.email = text(o, "email");
    c.cidade = text(o, "cidade");
}
} // namespace

ContatoCadastro ContatoCadastro::fromJson(const QJsonObject& o) {
    ContatoCadastro c;
    lerContato(o, c);
    c.ativo = flag(o, "ativo", true);
    return c;
}

QJsonObject ContatoCadastro::toJson() const {
    return {{"id", idOrNull(id)}, {"nome", nome},     {"doc", doc},    {"tel", tel},
            {"email", email},     {"cidade", cidade}, {"ativo", ativo}};
}

CompradorApiItem CompradorApiItem::fromJson(const QJsonObject& o) {
    // Unlike the register readers, which accept a record without an id, this light item requires
    // one.
    return {requiredText(o, "id"), text(o, "nome")};
}

FornecedorItem FornecedorItem::fromJson(const QJsonObject& o) {
    FornecedorItem f;
    lerContato(o, f);
    // Both spellings are read because toJson writes formaPagamento while fornecedorPayload sends
    // forma_pagamento.
    f.formaPagamento = optTextFirst(o, {"forma_pagamento", "formaPagamento"}).value_or(QString());
    f.observacoes = text(o, "observacoes");
    f.ativo = flag(o, "ativo", true);
    return f;
}

QJsonObject FornecedorItem::toJson() const {
    // The qualified call picks the base version; an unqualified toJson() here would call itself
    // without end.
    QJsonObject o = ContatoCadastro::toJson();
    o.insert(QStringLiteral("formaPagamento"), formaPagamento);
    o.insert(QStringLiteral("observacoes"), observacoes);
    return o;
}

FornecedorApiItem FornecedorApiItem::fromJson(const QJsonObject& o) {
    return {requiredText(o, "id"), text(o, "nome"), optText(o, "categoria")};
}

PeixeItem PeixeItem::fromJson(const QJsonObject& o) {
    PeixeItem p;
    p.id = optText(o, "id");
    p.nome = text(o, "nome");
    p.unidade = text(o, "unidade", QStringLiteral("kg"));
    p.precoPadrao = valueText(o, {"precoPadrao", "preco_padrao"});
    p.ativo = flag(o, "ativo", true);
    return p;
}

QJsonObject PeixeItem::toJson() const {
    return {{"id", idOrNull(id)},
            {"nome", nome},
            {"unidade", unidade},
            {"preco_padrao", textOrNull(precoPadrao)},
            {"ativo", ativo}};
}

PagamentoItem PagamentoItem::fromJson(const QJsonObject& o) {
    return {optText(o, "id"), text(o, "nome"), flag(o, "ativo", true)};
}

QJsonObject PagamentoItem::toJson() const {
    return {{"id", idOrNull(id)}, {"nome", nome}, {"ativo", ativo}};
}

DespesaCategoriaItem DespesaCategoriaItem::fromJson(const QJsonObject& o) {
    // The values fill the struct by position, and mensal and ativo are both bool: swapping the two
    // calls would still compile and exchange their meanings.
    return {optText(o, "id"), text(o, "nome"), flag(o, "mensal", false), flag(o, "ativo", true)};
}

QJsonObject DespesaCategoriaItem::toJson() const {
    return {{"id", idOrNull(id)}, {"nome", nome}, {"mensal", mensal}, {"ativo", ativo}};
}

FuncaoItem FuncaoItem::fromJson(const QJsonObject& o) {
    FuncaoItem f;
    f.id = optText(o, "id");
    f.nome = text(o, "nome");
    f.descricao = text(o, "descricao");
    f.salarioBase = valueText(o, {"salarioBase", "salario_base"});
    f.ativo = flag(o, "ativo", true);
    return f;
}

QJsonObject FuncaoItem::toJson() const {
    // The base salary goes out here as the text held in the struct, while funcaoPayload sends it
    // through decimalFromText.
    return {{"id", idOrNull(id)},
            {"nome", nome},
            {"descricao", descricao},
            {"salario_base", salarioBase},
            {"ativo", ativo}};
}

// The optional contact texts pass through textOrNull, but nome is sent exactly as held, even when
// empty.
QJsonObject compradorPayload(const CompradorItem& c) {
    return {{"nome", c.nome},
            {"doc", textOrNull(c.doc)},
            {"tel", textOrNull(c.tel)},
            {"email", textOrNull(c.email)},
            {"cidade", textOrNull(c.cidade)},
            {"ativo", c.ativo}};
}

QJsonObject fornecedorPayload(const FornecedorItem& f) {
    // A supplier is also a ContatoCadastro, so the buyer's body serves as the start of its own.
    QJsonObject o = compradorPayload(f);
    o.insert(QStringLiteral("forma_pagamento"), textOrNull(f.formaPagamento));
    o.insert(QStringLiteral("observacoes"), textOrNull(f.observacoes));
    return o;
}

QJsonObject pagamentoPayload(const PagamentoItem& p) {
    return {{"nome", p.nome}, {"ativo", p.ativo}};
}

QJsonObject funcaoPayload(const FuncaoItem& f) {
    return {{"nome", f.nome},
            {"descricao", f.descricao},
            {"salario_base", decimalFromText(f.salarioBase)},
            {"ativo", f.ativo}};
}

QJsonObject despesaCategoriaCreatePayload(const QString& nome, bool mensal, bool ativo) {
    return {{"nome", nome}, {"mensal", mensal}, {"ativo", ativo}};
}

// There is no mensal here, so whether a category is monthly is given at creation and an update
// cannot carry a change to it.
QJsonObject despesaCategoriaUpdatePayload(const QString& nome, bool ativo) {
    return {{"nome", nome}, {"ativo", ativo}};
}
