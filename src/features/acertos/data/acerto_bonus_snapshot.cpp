/*
 * Turns a stored bonus detail back into typed figures, accepting numbers, texts and booleans where
 * the stored types vary. Each field is read on its own, so one that is absent or unreadable
 * becomes none without affecting the others. The readers with a fallback wrap the optional ones,
 * and lerBonusMestreSnapshot uses the optional ones to fill a single struct.
 */
#include "features/acertos/data/acerto_bonus_snapshot.h"

#include "core/json/json_numero.h"
#include "features/acertos/data/acerto_numeros.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace bonus_snapshot {

namespace {
// Brings any JSON value to text so the readers below need only one text path; absent and null both
// give an empty text.
QString textoDe(const QJsonValue& v) {
    if (v.isUndefined() || v.isNull())
        return QString();
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Seventeen significant digits are enough for the text to read back as the same double.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    return QString::fromUtf8(QJsonDocument::fromVariant(v.toVariant()).toJson(QJsonDocument::Compact));
}
} // namespace

std::optional<double> numeroLido(const QJsonObject& m, const QString& chave) {
    return jsonnum::lerJson(m.value(chave));
}

std::optional<Dinheiro> dinheiroLido(const QJsonObject& m, const QString& chave) {
    const std::optional<double> v = numeroLido(m, chave);
    // Wrapping only a value that was read keeps "no figure" distinct from an amount of zero.
    return v ? std::optional<Dinheiro>(Dinheiro(*v)) : std::nullopt;
}

double numero(const QJsonObject& m, const QString& chave, double fallback) {
    return numeroLido(m, chave).value_or(fallback);
}

std::optional<int> mesesLidos(const QJsonObject& m) {
    const QJsonValue v = m.value(QLatin1String("meses_acerto"));
    if (v.isDouble())
        return int(std::trunc(v.toDouble()));
    bool ok = false;
    // A text with a fraction is refused, unlike a number: 3.9 gives 3 above, while "3.9" gives
    // none here. An absent value arrives as empty text and also fails.
    const int n = textoDe(v).trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

int meses(const QJsonObject& m, int fallback) {
    return mesesLidos(m).value_or(fallback);
}

QList<QJsonObject> faixas(const QJsonObject& m) {
    QList<QJsonObject> out;
    const QJsonValue v = m.value(QLatin1String("faixas"));
    if (!v.isArray())
        return out;
    // Entries that are not objects are dropped, so a position in the result can differ from the
    // one in the stored array.
    for (const QJsonValue& f : v.toArray())
        if (f.isObject())
            out.append(f.toObject());
    return out;
}

QString rotuloFaixa(const QJsonObject& f) {
    const QString label = textoDe(f.value(QLatin1String("label")));
    const QString gatilho = textoDe(f.value(QLatin1String("gatilho")));
    const QString bonus = textoDe(f.value(QLatin1String("bonus")));
    if (!label.isEmpty())
        return label;
    if (!gatilho.isEmpty() && !bonus.isEmpty())
        return gatilho + QStringLiteral(" · ") + bonus;
    if (!gatilho.isEmpty())
        return gatilho;
    // Also reached when only the bonus text is there, since it is not shown without its trigger.
    return QStringLiteral("Faixa");
}

bool verdadeiro(const QJsonValue& v) {
    if (v.isBool())
        return v.toBool();
    // The number 1 is therefore false, and so is a "true" with spaces around it.
    return textoDe(v).toLower() == QLatin1String("true");
}

} // namespace bonus_snapshot

BonusMestreSnapshot lerBonusMestreSnapshot(const QJsonObject& m) {
    using namespace bonus_snapshot;
    BonusMestreSnapshot s;
    s.lucroAcerto = dinheiroLido(m, QStringLiteral("lucro_acerto"));
    s.lucroMensal = dinheiroLido(m, QStringLiteral("lucro_mensal"));
    s.partesBase = numeroLido(m, QStringLiteral("total_partes_base"));
    s.partesBonus = numeroLido(m, QStringLiteral("partes_bonus"));
    s.partesTotal = numeroLido(m, QStringLiteral("total_partes_com_bonus"));
    s.valorParte = dinheiroLido(m, QStringLiteral("valor_por_parte"));
    s.meses = mesesLidos(m);
    // An empty label is kept as a value, because bonusMestreSnapshot stores one when no band was
    // reached; none means only absent or null.
    const QJsonValue label = m.value(QLatin1String("faixa_label"));
    if (!label.isUndefined() && !label.isNull())
        s.faixaLabel = label.toVariant().toString();
    for (const QJsonObject& o : faixas(m))
        s.faixas.append({rotuloFaixa(o), verdadeiro(o.value(QLatin1String("atingida")))});
    return s;
}
