/*
 * Converts hauls, production forecasts and landing conferences from JSON to records, and hauls and
 * conferences back to the bodies that are sent. The three readers share the same helpers for texts
 * and numbers, and skip list elements that are not objects. Hauls and conferences take their lists
 * through listOrEmpty, which throws on a wrong type, while the forecast treats one as empty.
 * Neither writer includes the id that was read, so a round trip loses it.
 */
#include "features/viagens/data/models/viagem_producao.h"

#include "core/json/json_numero.h"
#include "features/viagens/data/models/viagem.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A value in its text form: a text as is, anything else as its JSON text (12, 12.5, true).
QString textForm(const QJsonValue& v) {
    if (v.isString())
        return v.toString();
    // QJsonDocument holds only an array or an object, so the value is wrapped in an array and the
    // first and last characters are cut: [12.5] becomes 12.5.
    const QByteArray doc = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(doc.mid(1, doc.size() - 2));
}

// A number or a bool is not an error here: an "id" of 12 gives the text "12". Only absent and null
// give none.
std::optional<QString> optionalText(const QJsonObject& json, const char* key) {
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return textForm(v);
}

bool absent(const QJsonValue& v) {
    return v.isUndefined() || v.isNull();
}

// A number as is; anything else through its text form, with "." as the decimal mark. Never the machine's
// locale.
std::optional<double> number(const QJsonValue& v, bool commaAsPoint = false) {
    // Only the forecast figures ask for the comma to be taken as a point; the quantities of hauls
    // and conferences are read without it.
    return jsonnum::lerJson(v, commaAsPoint ? jsonnum::Marcas::VirgulaComoPonto : jsonnum::Marcas::Ponto);
}

// Absent and null mean an empty list, but any other type throws, so a malformed record is not
// mistaken for one without lines. The record name only serves the error text.
QJsonArray listOrEmpty(const QJsonObject& json, const char* key, const char* record) {
    const QJsonValue v = json.value(QLatin1String(key));
    if (absent(v))
        return {};
    if (!v.isArray())
        throw ViagemReadError(
            QStringLiteral("%1: \"%2\" deve ser uma lista").arg(QLatin1String(record), QLatin1String(key)));
    return v.toArray();
}

} // namespace

Largada Largada::fromJson(const QJsonObject& json) {
    Largada out;
    out.id = optionalText(json, "id");
    out.data = optionalText(json, "data");
    out.observacoes = optionalText(json, "observacoes");
    for (const QJsonValue& element : listOrEmpty(json, "tripulacao", "Largada")) {
        if (!element.isObject())
            continue;
        const QJsonObject fish = element.toObject();
        QJsonValue raw = fish.value(QLatin1String("qtd"));
        // The fallback depends on absence, not on the value: a "qtd" of 0, or one that cannot be
        // read, is final and the other keys are not tried.
        if (absent(raw))
            raw = fish.value(QLatin1String("quantidade"));
        if (absent(raw))
            raw = fish.value(QLatin1String("qtd_lancada"));
        // A line without a species or a readable quantity is still kept, with an empty name or
        // none; dropping such lines is left to the caller.
        out.tripulacao.append({optionalText(fish, "peixe").value_or(QString()), number(raw)});
    }
    return out;
}

QJsonObject Largada::toJson() const {
    QJsonObject body;
    if (data)
        body.insert(QStringLiteral("data"), *data);
    QJsonArray fish;
    for (const LargadaPeixe& line : tripulacao) {
        QJsonObject item{{QStringLiteral("peixe"), line.peixe}};
        // None leaves the key out, whereas a quantity of 0 is written.
        if (line.qtd)
            item.insert(QStringLiteral("qtd"), *line.qtd);
        fish.append(item);
    }
    // Written even when there are no lines, as an empty list, unlike the two optional texts.
    body.insert(QStringLiteral("tripulacao"), fish);
    if (observacoes)
        body.insert(QStringLiteral("observacoes"), *observacoes);
    return body;
}

ProducaoPrevisao ProducaoPrevisao::fromJson(const QJsonObject& json) {
    ProducaoPrevisao out;
    const QJsonValue itens = json.value(QLatin1String("itens"));
    if (!itens.isArray())
        return out;
    for (const QJsonValue& element : itens.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject item = element.toObject();
        // The values are matched by position, so their order must follow the fields of
        // PrevisaoPeixe: species, weight, price.
        out.itens.append({optionalText(item, "peixe").value_or(QString()),
                          number(item.value(QLatin1String("peso_medio_kg")), true).value_or(0),
                          Dinheiro(number(item.value(QLatin1String("preco_kg")), true).value_or(0))});
    }
    return out;
}

Conferencia Conferencia::fromJson(const QJsonObject& json) {
    Conferencia out;
    out.id = optionalText(json, "id").value_or(QString());
    out.data = optionalText(json, "data").value_or(QString());
    for (const QJsonValue& element : listOrEmpty(json, "itens", "Conferência")) {
        if (!element.isObject())
            continue;
        const QJsonObject item = element.toObject();
        QJsonValue produced = item.value(QLatin1String("qtd_lancada"));
        if (absent(produced))
            produced = item.value(QLatin1String("quantidade_lancada"));
        // An unreadable produced quantity becomes 0, but the counted one stays none, which keeps
        // "not counted" apart from a count of 0. Comparing with QJsonValue(true) accepts only a
        // real JSON true; 1 or "true" gives false. The order must follow the fields of
        // ConferenciaItem.
        out.itens.append({optionalText(item, "peixe").value_or(QString()), number(produced).value_or(0),
                          number(item.value(QLatin1String("qtd_conferida"))),
                          optionalText(item, "justificativa").value_or(QString()).trimmed(),
                          item.value(QLatin1String("adicionado")) == QJsonValue(true)});
    }
    return out;
}

QJsonObject Conferencia::toJson() const {
    QJsonArray items;
    for (const ConferenciaItem& item : itens) {
        // A line with 40 produced and no count is sent as counted 40, while a count of 0 is sent
        // as 0.
        QJsonObject o{{QStringLiteral("peixe"), item.peixe},
                      {QStringLiteral("qtd_lancada"), item.qtdLancada},
                      {QStringLiteral("qtd_conferida"), item.qtdConferida.value_or(item.qtdLancada)}};
        // Trimmed again because a record need not come from fromJson; a text of spaces alone is
        // then left out.
        if (!item.justificativa.trimmed().isEmpty())
            o.insert(QStringLiteral("justificativa"), item.justificativa.trimmed());
        if (item.adicionado)
            o.insert(QStringLiteral("adicionado"), true);
        items.append(o);
    }
    return {{QStringLiteral("data"), data}, {QStringLiteral("itens"), items}};
}
