/*
 * Turns the JSON of a trip's sales and income statement into records, and builds the JSON bodies
 * that create, change and finish sales. Reading runs from the outside in: the answer's list is
 * filtered to objects, each object becomes a sale, and the sale's own list becomes its lines. The
 * helpers at the top absorb missing and oddly typed fields, so a reader gets an empty text, a zero
 * or no value where the field is unusable. Writing goes the other way, and there a missing value
 * is either sent as null or left out, depending on the key.
 */
#include "features/viagens/data/models/viagem_vendas.h"

#include "core/json/json_numero.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Looking up a missing key gives an undefined value, so a missing key and an explicit null are
// treated alike.
bool absent(const QJsonValue& v) {
    return v.isUndefined() || v.isNull();
}

QString textForm(const QJsonValue& v) {
    if (v.isString())
        return v.toString();
    if (absent(v))
        return {};
    // A JSON document holds an array or object at its top, so the value is wrapped in a
    // one-element array and the two brackets are cut off again: 12 gives "[12]", then "12".
    const QByteArray doc = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(doc.mid(1, doc.size() - 2));
}

std::optional<QString> optionalText(const QJsonObject& json, const char* key) {
    const QJsonValue v = json.value(QLatin1String(key));
    if (absent(v))
        return std::nullopt;
    // An empty string is present, so it comes back as a value holding "", not as none.
    return textForm(v);
}

QString text(const QJsonObject& json, const char* key) {
    return optionalText(json, key).value_or(QString());
}

// A number unchanged; anything else from its text form with "." as the mark, 0 when that fails. Never the
// machine's locale.
double number(const QJsonValue& v) {
    return jsonnum::ouZero(v);
}

QList<QJsonObject> maps(const QJsonValue& list) {
    QList<QJsonObject> out;
    if (!list.isArray())
        return out;
    // Entries that are not objects are dropped, so positions in the result can differ from those
    // in the JSON array.
    for (const QJsonValue& v : list.toArray())
        if (v.isObject())
            out.append(v.toObject());
    return out;
}

// A figure of the statement: a number, or a text with a decimal comma ("1.234,56") or point ("1234.56").
std::optional<Dinheiro> figure(const QJsonValue& v) {
    // Unlike number(), a failed read stays none, which lets a reader tell a missing figure from a
    // real zero.
    if (const std::optional<double> lido = jsonnum::lerJson(v, jsonnum::Marcas::PtBr))
        return Dinheiro(*lido);
    return std::nullopt;
}

} // namespace

Venda Venda::fromJson(const QJsonObject& json) {
    Venda out;
    out.id = text(json, "id");
    out.compradorId = optionalText(json, "comprador_id");
    out.compradorNome = text(json, "comprador_nome");
    out.data = text(json, "data");
    out.total = Dinheiro(number(json.value(QLatin1String("total"))));
    out.status = text(json, "status");
    out.divergencias = maps(json.value(QLatin1String("divergencias")));
    out.justificativaDivergencia = optionalText(json, "justificativa_divergencia");
    for (const QJsonObject& item : maps(json.value(QLatin1String("itens")))) {
        VendaItem line;
        line.tipoItem = text(item, "tipo_item");
        line.peixeId = optionalText(item, "peixe_id");
        line.peixeNome = text(item, "peixe_nome");
        line.produtoNome = text(item, "produto_nome");
        // Going straight to number() would turn an absent count into 0 and lose the difference
        // between "no count" and "zero".
        if (const QJsonValue q = item.value(QLatin1String("quantidade")); !absent(q))
            line.quantidade = number(q);
        line.quantidadeKg = number(item.value(QLatin1String("quantidade_kg")));
        line.precoKg = Dinheiro(number(item.value(QLatin1String("preco_kg"))));
        out.itens.append(line);
    }
    return out;
}

VendasViagem VendasViagem::fromJson(const QJsonObject& json) {
    VendasViagem out;
    for (const QJsonObject& sale : maps(json.value(QLatin1String("items"))))
        out.items.append(Venda::fromJson(sale));
    return out;
}

QJsonObject VendaEnvio::toJson() const {
    QJsonArray lines;
    for (const VendaItemEnvio& item : itens) {
        QJsonObject line;
        // The flag alone decides which identifying key is sent; the other field is ignored even
        // when filled.
        if (item.subproduto) {
            line.insert(QStringLiteral("tipo_item"), QStringLiteral("subproduto"));
            line.insert(QStringLiteral("produto_nome"), item.produtoNome);
        } else {
            line.insert(QStringLiteral("tipo_item"), QStringLiteral("peixe"));
            line.insert(QStringLiteral("peixe_id"), item.peixeId);
        }
        if (item.quantidade)
            line.insert(QStringLiteral("quantidade"), *item.quantidade);
        line.insert(QStringLiteral("quantidade_kg"), item.quantidadeKg);
        line.insert(QStringLiteral("preco_kg"), item.precoKg.valor());
        lines.append(line);
    }
    QJsonObject body{{QStringLiteral("data"), data},
                     {QStringLiteral("comprador_id"),
                      compradorId ? QJsonValue(*compradorId) : QJsonValue(QJsonValue::Null)},
                     {QStringLiteral("itens"), lines}};
    if (justificativaDivergencia)
        body.insert(QStringLiteral("justificativa_divergencia"), *justificativaDivergencia);
    return body;
}

QJsonObject FechamentoVendas::toJson() const {
    // No justification gives an object without keys, not one with a null entry.
    if (!justificativaDivergencia)
        return {};
    return {{QStringLiteral("justificativa_divergencia"), *justificativaDivergencia}};
}

ViagemDre ViagemDre::fromJson(const QJsonObject& json) {
    // The values follow the field order of ViagemDre. The three figures share a type, so
    // reordering them there would swap them here without a compile error.
    return {figure(json.value(QLatin1String("total_receitas"))),
            figure(json.value(QLatin1String("total_despesas"))),
            figure(json.value(QLatin1String("resultado"))), dre::valoresDe(json), json};
}
