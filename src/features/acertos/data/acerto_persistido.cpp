/*
 * Turns the service's JSON for stored settlements into three typed records. Each fromJson fetches
 * its keys through a small lambda and hands the value to a reader in acerto_leitura, so a missing
 * key arrives as an undefined value and leaves as that reader's empty result. The text and integer
 * readers share textoDe, while money amounts and percentages go through num. Totals and balances
 * are copied as stored, with nothing recalculated, and numViagensDeSnapshot works afterwards on
 * the snapshot lists the records hold.
 */
#include "features/acertos/data/acerto_persistido.h"

#include "core/json/json_fields.h"
#include "features/acertos/data/acerto_numeros.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace acerto_leitura {

namespace {
// Gives a text for a value of any JSON type, so an id sent as a number still reads. Objects and
// arrays become their compact JSON; null and undefined give a null QString.
QString textoDe(const QJsonValue& v) {
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Has to stay ahead of the object test: a marked number can have the shape of an object and
    // would otherwise come out as its JSON wrapper instead of its figure.
    if (v.isDouble() || jsonfields::isMarkedNumber(v))
        return jsonfields::valueText(v);
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return {};
}
} // namespace

QString str(const QJsonValue& v) {
    if (v.isNull() || v.isUndefined())
        return {};
    return textoDe(v);
}

double num(const QJsonValue& v) {
    // A decimal comma or an empty text does not read: the service sends points.
    return jsonnum::ouZero(v);
}

Dinheiro dinheiro(const QJsonValue& v) {
    return Dinheiro(num(v));
}

// Tries the value as a number first and as whole-number text second. A fraction is cut toward zero
// (3.9 gives 3, -3.9 gives -3), and whatever cannot be held in an int gives 0.
int inteiro(const QJsonValue& v) {
    if (v.isNull() || v.isUndefined())
        return 0;
    if (const auto n = numeroJsonAcerto(v)) {
        const double t = std::trunc(*n);
        // The range is tested while the value is still a double, because converting an
        // out-of-range double to int is undefined. 3000000000 therefore gives 0, not a wrapped
        // number.
        if (t > std::numeric_limits<int>::max() || t < std::numeric_limits<int>::min())
            return 0;
        return int(t);
    }
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?[0-9]+$)"));
    const QString t = textoDe(v).trimmed();
    // Only an optional sign and digits pass, so of the texts that get this far " 12 " gives 12 and
    // "true" gives 0.
    if (!re.match(t).hasMatch())
        return 0;
    bool ok = false;
    const int i = t.toInt(&ok);
    // Digits alone do not guarantee a fit: toInt clears ok when the text exceeds the int range.
    return ok ? i : 0;
}

QJsonObject mapStr(const QJsonValue& v) {
    // A marked number may look like an object but stands for a figure, so it is not taken as a
    // map.
    if (v.isObject() && !jsonfields::isMarkedNumber(v))
        return v.toObject();
    return {};
}

QList<QJsonObject> lista(const QJsonValue& v) {
    QList<QJsonObject> out;
    if (!v.isArray())
        return out;
    const QJsonArray arr = v.toArray();
    for (const QJsonValue& el : arr) {
        // Elements that are not real objects are dropped and the rest keep their order, so the
        // result can be shorter than the array and its positions need not match.
        if (el.isObject() && !jsonfields::isMarkedNumber(el))
            out.append(el.toObject());
    }
    return out;
}

} // namespace acerto_leitura

using namespace acerto_leitura;

QList<int> numViagensDeSnapshot(const QList<QJsonObject>& viagensSnapshot) {
    static const char* const chaves[] = {"num", "numero", "viagem_numero"};
    QList<int> out;
    for (const QJsonObject& item : viagensSnapshot) {
        QJsonValue v;
        for (const char* chave : chaves) {
            const QJsonValue c = item.value(QLatin1String(chave));
            // The first key with a value decides, even when that value turns out unusable: {"num":
            // 0, "numero": 5} stops at "num", reads 0 and adds no trip.
            if (!c.isNull() && !c.isUndefined()) {
                v = c;
                break;
            }
        }
        // With none of the keys present v is still null, which inteiro reads as 0, and the test
        // below then skips the item.
        const int n = inteiro(v);
        if (n > 0 && !out.contains(n))
            out.append(n);
    }
    return out;
}

// Money fields go through dinheiro and percentages or parts through num; swapping the two would
// change a field's unit. The lambda holds o by reference, which is fine because it is not kept
// beyond this call.
AcertoPersistido AcertoPersistido::fromJson(const QJsonObject& o) {
    const auto k = [&o](const char* key) { return o.value(QLatin1String(key)); };
    AcertoPersistido a;
    a.id = str(k("id"));
    a.barcoId = str(k("barco_id"));
    a.numero = inteiro(k("numero"));
    a.periodoLabel = str(k("periodo_label"));
    a.qtdViagens = inteiro(k("qtd_viagens"));
    a.mesesAcerto = inteiro(k("meses_acerto"));
    a.dataInicio = str(k("data_inicio"));
    a.dataFim = str(k("data_fim"));
    a.totalReceitas = dinheiro(k("total_receitas"));
    a.totalDespesas = dinheiro(k("total_despesas"));
    a.lucroBruto = dinheiro(k("lucro_bruto"));
    a.pctDono = num(k("pct_dono"));
    a.pctTripulacao = num(k("pct_tripulacao"));
    a.valorDonoBruto = dinheiro(k("valor_dono_bruto"));
    a.totalRetiradasDono = dinheiro(k("total_retiradas_dono"));
    a.valorDonoLiquido = dinheiro(k("valor_dono_liquido"));
    a.valorTripulacao = dinheiro(k("valor_tripulacao"));
    a.totalVales = dinheiro(k("total_vales"));
    a.saldoTripulacao = dinheiro(k("saldo_tripulacao"));
    a.saldoTripulacaoAnterior = dinheiro(k("saldo_tripulacao_anterior"));
    a.saldoDonoAnterior = dinheiro(k("saldo_dono_anterior"));
    a.viagensSnapshot = lista(k("viagens_snapshot"));
    a.pescadoresSnapshot = lista(k("pescadores_snapshot"));
    a.receptoresSnapshot = lista(k("receptores_snapshot"));
    a.valesSnapshot = lista(k("vales_snapshot"));
    a.bonusMestreValor = dinheiro(k("bonus_mestre_valor"));
    a.bonusMestrePartes = num(k("bonus_mestre_partes"));
    a.bonusMestreSnapshot = mapStr(k("bonus_mestre_snapshot"));
    a.bonusDecimoValor = dinheiro(k("bonus_decimo_valor"));
    a.bonusDecimoSnapshot = mapStr(k("bonus_decimo_snapshot"));
    a.status = AcertoStatus::fromJson(str(k("status")));
    a.fechadoEm = str(k("fechado_em"));
    return a;
}

AcertoTripulacaoPersistido AcertoTripulacaoPersistido::fromJson(const QJsonObject& o) {
    const auto k = [&o](const char* key) { return o.value(QLatin1String(key)); };
    AcertoTripulacaoPersistido t;
    t.id = str(k("id"));
    t.barcoId = str(k("barco_id"));
    t.periodoLabel = str(k("periodo_label"));
    t.pctTripulacao = num(k("pct_tripulacao"));
    t.valorTripulacao = dinheiro(k("valor_tripulacao"));
    t.totalVales = dinheiro(k("total_vales"));
    t.saldoTripulacao = dinheiro(k("saldo_tripulacao"));
    t.saldoTripulacaoAnterior = dinheiro(k("saldo_tripulacao_anterior"));
    t.viagensSnapshot = lista(k("viagens_snapshot"));
    t.valesSnapshot = lista(k("vales_snapshot"));
    t.fechadoEm = str(k("fechado_em"));
    return t;
}

AcertoDonoPersistido AcertoDonoPersistido::fromJson(const QJsonObject& o) {
    const auto k = [&o](const char* key) { return o.value(QLatin1String(key)); };
    AcertoDonoPersistido d;
    d.id = str(k("id"));
    d.barcoId = str(k("barco_id"));
    d.periodoLabel = str(k("periodo_label"));
    d.dataFim = str(k("data_fim"));
    d.lucroBruto = dinheiro(k("lucro_bruto"));
    d.pctDono = num(k("pct_dono"));
    d.valorDonoBruto = dinheiro(k("valor_dono_bruto"));
    d.totalRetiradasDono = dinheiro(k("total_retiradas_dono"));
    d.valorDonoLiquido = dinheiro(k("valor_dono_liquido"));
    d.saldoDonoAnterior = dinheiro(k("saldo_dono_anterior"));
    d.viagensSnapshot = lista(k("viagens_snapshot"));
    // The choice depends on the key being present, not on its content: a "retiradas_snapshot" that
    // is null or empty still wins and gives an empty list, and the other name is read only when
    // the first is absent.
    d.retiradasSnapshot =
        lista(o.contains(QLatin1String("retiradas_snapshot")) ? k("retiradas_snapshot")
                                                              : k("retiradas_dono_snapshot"));
    d.fechadoEm = str(k("fechado_em"));
    d.bonusDecimoValor = dinheiro(k("bonus_decimo_valor"));
    d.bonusDecimoSnapshot = mapStr(k("bonus_decimo_snapshot"));
    return d;
}
