/*
 * Turns numbers, counts and dates into the Portuguese texts the reports show, and reads loosely
 * typed JSON values into lists and optional texts. The functions share no state, and the date
 * functions hand back a text they cannot read instead of failing. Only relRespostaInvalida throws
 * here, and relObjetosDaResposta goes through it, so a malformed answer gives one message wherever
 * it is found.
 */
#include "features/relatorios/data/rel_formatos.h"

#include "core/http/app_exception.h"
#include "shared/utils/formatters.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>

QString relDinheiro(double valor) {
    return fmtBrlPrefixed(valor);
}

QString relDinheiro(Dinheiro valor) {
    return fmtBrlPrefixed(valor);
}

QString relDinheiroSinal(double valor) {
    return fmtBrlSigned(valor);
}

QString relDinheiroSinal(Dinheiro valor) {
    return fmtBrlSigned(valor);
}

// Rounds before formatting, so halves go away from zero: 12.25 becomes 122.5, then 123, and prints
// "12.3%".
QString relPct1(double value) {
    // "-0.0" is no share a person reads.
    const double arredondado = std::round(value * 10.0) / 10.0;
    return QString::number(arredondado == 0 ? 0.0 : arredondado, 'f', 1) + QLatin1Char('%');
}

double relShare(double parte, double total) {
    return total > 0 ? parte / total * 100.0 : 0.0;
}

double relShare(Dinheiro parte, Dinheiro total) {
    return relShare(parte.valor(), total.valor());
}

QString relContagem(qint64 n, const QString& singular, const QString& plural) {
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? singular : plural);
}

QString relFmtDateBr(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return QStringLiteral("sem data");
    // Groups 1 to 3 hold the date and group 7 the zone, which can only match after a time. The
    // pattern checks digits, not ranges, so "2024-02-30" matches and is turned away by isValid
    // below.
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T "
                       "](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?(Z|[+-]\\d{2}:?\\d{2})?)?$"));
    const QRegularExpressionMatch m = iso.match(*text);
    if (!m.hasMatch())
        return *text;
    QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return *text;
    // Only a zoned text can change day: "2024-03-05T23:30:00-03:00" is 02:30 UTC on the 6th. If
    // the time does not parse, the written day stays.
    if (!m.captured(7).isEmpty()) {
        QString normal = *text;
        normal.replace(10, 1, QLatin1Char('T'));
        const QDateTime dt = QDateTime::fromString(normal, Qt::ISODateWithMs);
        if (dt.isValid())
            d = dt.toUTC().date();
    }
    return fmtDate(d);
}

void relRespostaInvalida() {
    throw AppException(QStringLiteral("Resposta inválida do serviço."));
}

QList<QJsonObject> relObjetosDaResposta(const QJsonValue& body, bool nuloVazio, bool estrito) {
    if ((body.isNull() || body.isUndefined()) && nuloVazio)
        return {};
    if (!body.isArray())
        relRespostaInvalida();
    QList<QJsonObject> out;
    const QJsonArray lista = body.toArray();
    out.reserve(lista.size());
    for (const QJsonValue& e : lista) {
        if (e.isObject())
            out.append(e.toObject());
        else if (estrito)
            relRespostaInvalida();
    }
    return out;
}

std::optional<QString> relTextoOpcional(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Below 9.0e15 a double holds every whole number exactly and fits qint64, so 1500.0 gives
        // "1500" with no exponent.
        if (d == std::trunc(d) && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
        // Seventeen significant digits are enough to read the same double back.
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: {
        const QJsonDocument doc = v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject());
        return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    }
    }
}

namespace {

const char* const kMesesAbreviados[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                        "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

} // namespace

QString relFmtDateShort(const QString& text) {
    const QString cabeca = text.left(10);
    const QDate d = QDate::fromString(cabeca, QStringLiteral("yyyy-MM-dd"));
    // The eleventh character must separate a time, so "2024-03-051" is not cut down to a date.
    // What follows the separator is not checked, and a zone never shifts the day, unlike in
    // relFmtDateBr.
    const bool comHora = text.size() == 10 || (text.size() > 10 && (text[10] == u'T' || text[10] == u' '));
    if (!d.isValid() || !comHora)
        return text;
    return QStringLiteral("%1 %2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(kMesesAbreviados[d.month() - 1]))
        .arg(QString::number(d.year()).mid(2));
}

QString relViagensChip(int n) {
    return QString::number(n) + (n == 1 ? QStringLiteral(" viagem") : QStringLiteral(" viagens"));
}
