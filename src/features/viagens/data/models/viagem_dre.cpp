/*
 * Builds a typed income statement from the service's JSON: valoresDe reads three lists through
 * itensDe and two totals, and each amount passes through numero before it becomes a Dinheiro. A
 * value of the wrong kind does not stop the reading; it ends as an empty list or a fallback. The
 * totals are taken from the answer and not summed from the items, so nothing here makes the two
 * agree.
 */
#include "features/viagens/data/models/viagem_dre.h"

#include "core/json/json_numero.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace dre {

double numero(const QJsonValue& value) {
    return jsonnum::ouZero(value);
}

QList<Item> itensDe(const QJsonValue& value) {
    QList<Item> out;
    if (!value.isArray())
        return out;
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        Item item;
        const QJsonValue categoria = o.value(QLatin1String("categoria"));
        // QJsonDocument holds only an array or an object, so another value is wrapped in a
        // one-element array and the brackets are cut off: 12 is written as [12] and ends as "12".
        item.categoria =
            categoria.isString() ? categoria.toString()
            : categoria.isNull() || categoria.isUndefined()
                ? QString()
                : QString::fromUtf8(QJsonDocument(QJsonArray{categoria}).toJson(QJsonDocument::Compact))
                      .mid(1)
                      .chopped(1);
        const QJsonValue descricao = o.value(QLatin1String("descricao"));
        // Absent or null stays none here, while categoria falls back to an empty text.
        if (descricao.isString())
            item.descricao = descricao.toString();
        else if (!descricao.isNull() && !descricao.isUndefined())
            item.descricao =
                QString::fromUtf8(QJsonDocument(QJsonArray{descricao}).toJson(QJsonDocument::Compact))
                    .mid(1)
                    .chopped(1);
        const QJsonValue competencia = o.value(QLatin1String("competencia_mes"));
        // Only a text is taken; a number here is dropped, not turned into text as in the two
        // fields above.
        if (competencia.isString())
            item.competenciaMes = competencia.toString();
        item.valor = Dinheiro(numero(o.value(QLatin1String("valor"))));
        out.append(item);
    }
    return out;
}

Valores valoresDe(const QJsonObject& map) {
    Valores v;
    v.despesasVariaveis = itensDe(map.value(QLatin1String("despesas_variaveis")));
    v.despesasFixas = itensDe(map.value(QLatin1String("despesas_fixas")));
    v.receitas = itensDe(map.value(QLatin1String("receitas")));
    v.totalDespesas = Dinheiro(numero(map.value(QLatin1String("total_despesas"))));
    v.totalReceitas = Dinheiro(numero(map.value(QLatin1String("total_receitas"))));
    return v;
}

} // namespace dre
