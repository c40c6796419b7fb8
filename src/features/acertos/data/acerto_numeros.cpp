#include "features/acertos/data/acerto_numeros.h"

#include "core/json/json_fields.h"
#include "shared/utils/numero_texto.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

std::optional<double> lerDecimalAcerto(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral(R"(^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$)"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    // QString::toDouble reads the C locale whatever the machine's locale is.
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

double parseNumeroAcerto(const QString& text) {
    QString t = text;
    t.remove(QStringLiteral("R$"));
    t.remove(QLatin1Char('%'));
    t = numtexto::semBrancos(t, numtexto::Brancos::AsciiEPontas);
    if (t.isEmpty())
        return 0;
    return lerDecimalAcerto(numtexto::normalizarPtBr(t, numtexto::Pontos::SeHouverVirgulaOuMilhar)).value_or(0);
}

std::optional<double> parsePercentualAcerto(const QString& text) {
    const std::optional<double> v = lerDecimalAcerto(numtexto::virgulaComoPonto(text.trimmed()));
    if (!v)
        return std::nullopt;
    return std::clamp(*v, 0.0, 100.0);
}

double parsePartesBonus(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"((?:[0-9]+(?:[,.][0-9]+)?|[,.][0-9]+))"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return 0;
    QString t = numtexto::virgulaComoPonto(m.captured(0));
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    return lerDecimalAcerto(t).value_or(0);
}

std::optional<double> numeroJsonAcerto(const QJsonValue& v) {
    if (jsonfields::isMarkedNumber(v))
        return lerDecimalAcerto(jsonfields::valueText(v));
    if (v.isDouble())
        return v.toDouble();
    return std::nullopt;
}

namespace {
// The text form of a non-number value, as the lenient readers turn "anything else" into text.
QString textoDeValor(const QJsonValue& v) {
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return {};
}
} // namespace

double acertoSnapshotNum(const QJsonValue& v) {
    if (v.isNull() || v.isUndefined())
        return 0;
    if (const auto n = numeroJsonAcerto(v))
        return *n;
    QString t = textoDeValor(v);
    t.remove(QStringLiteral("R$"));
    t.remove(QLatin1Char('%'));
    t = t.trimmed();
    if (t.isEmpty())
        return 0;
    return lerDecimalAcerto(numtexto::normalizarPtBr(t)).value_or(0);
}

double semResiduoAcerto(double v) {
    return std::abs(v) < 0.005 ? 0.0 : v;
}

double dreNumToDouble(const QJsonValue& v) {
    if (const auto n = numeroJsonAcerto(v))
        return *n;
    if (!v.isString())
        return 0;
    // With a comma the points group thousands, as the stored snapshots read them: a statement figure is the
    // same number whether a closed settlement or an open one reads it.
    return lerDecimalAcerto(numtexto::normalizarPtBr(v.toString())).value_or(0);
}

QString normalizarNomeAcerto(const QString& text) {
    QString t = text.trimmed().toLower();
    static const struct {
        const char16_t* de;
        QChar para;
    } trocas[] = {
        {u"áàâãä", QLatin1Char('a')}, {u"éèêë", QLatin1Char('e')}, {u"íìîï", QLatin1Char('i')},
        {u"óòôõö", QLatin1Char('o')}, {u"úùûü", QLatin1Char('u')}, {u"ç", QLatin1Char('c')},
    };
    for (QChar& c : t) {
        for (const auto& tr : trocas) {
            if (QStringView(tr.de).contains(c)) {
                c = tr.para;
                break;
            }
        }
    }
    return t;
}
