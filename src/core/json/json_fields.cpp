/*
 * Turns an answer body into JSON values and reads typed fields out of them. Number literals with a
 * fraction or exponent are wrapped in one-key objects before Qt parses the text, and the kind
 * checks and text conversion further down recognise that wrapper, so both sides must agree on its
 * key. Strict readers throw JsonReadError with a message naming the field and the kind received,
 * while lenient ones fall back to a default or 0. The one state kept between calls is a per-thread
 * set of shared texts.
 */
#include "core/json/json_fields.h"

#include "core/json/json_numero.h"

#include <QJsonDocument>
#include <QLocale>
#include <QSet>
#include <QVariant>
#include <cmath>

namespace jsonfields {
namespace {

// Must stay equal to the key in parseBody's opening text once the parser has unescaped it;
// otherwise isMarkedNumber recognises nothing.
const QString kNumberMark = QStringLiteral("\u0001quillmar-number");

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The mark is tested first because by type it is an object and would be reported as "objeto". A
// missing key falls to the default and reads "nulo", like a null.
QString kindName(const QJsonValue& v) {
    if (isMarkedNumber(v))
        return QStringLiteral("número");
    switch (v.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("booleano");
    case QJsonValue::Double:
        return QStringLiteral("número");
    case QJsonValue::String:
        return QStringLiteral("texto");
    case QJsonValue::Array:
        return QStringLiteral("lista");
    case QJsonValue::Object:
        return QStringLiteral("objeto");
    default:
        return QStringLiteral("nulo");
    }
}

// Never returns, so callers go on to convert the value without an else branch.
[[noreturn]] void wrongKind(const QString& key, const QString& expected, const QJsonValue& got) {
    throw JsonReadError(
        QStringLiteral("Campo \"%1\": esperado %2, recebido %3").arg(key, expected, kindName(got)));
}

bool absent(const QJsonValue& v) {
    return v.isUndefined() || v.isNull();
}

} // namespace

// Both conditions matter: an object that holds the key beside others is ordinary data.
bool isMarkedNumber(const QJsonValue& v) {
    return v.isObject() && v.toObject().size() == 1 && v.toObject().contains(kNumberMark);
}

QJsonValue parseBody(const QByteArray& body) {
    QByteArray marked;
    marked.reserve(body.size() + 16);
    // The mark's control character must travel escaped inside the JSON text.
    const QByteArray open = "{\"\\u0001quillmar-number\":\"";
    // Digits inside strings and keys must stay untouched, so the scan tracks whether it is between
    // quotes.
    bool inString = false;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            marked += c;
            // An escape is copied together with the byte after it, so the quote in \" does not end
            // the string.
            if (c == '\\' && i + 1 < body.size())
                marked += body[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            marked += c;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype end = i;
            while (end < body.size() && isNumberChar(body[end]))
                ++end;
            const QByteArray literal = body.mid(i, end - i);
            if (literal.contains('.') || literal.contains('e') || literal.contains('E'))
                marked += open + literal + "\"}";
            else
                marked += literal;
            // The loop's own ++i then lands on the first byte after the literal.
            i = end - 1;
            continue;
        }
        marked += c;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(marked, &err);
    if (err.error != QJsonParseError::NoError)
        throw JsonReadError(QStringLiteral("Resposta inválida: %1").arg(err.errorString()));
    if (doc.isArray())
        return doc.array();
    return doc.object();
}

std::optional<QString> optText(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (absent(v))
        return std::nullopt;
    if (!v.isString())
        wrongKind(key, QStringLiteral("texto"), v);
    return v.toString();
}

// An empty text counts as found and stops the search; a value of another kind throws, even if a
// later key holds a good text.
std::optional<QString> optTextFirst(const QJsonObject& o, const QStringList& keys) {
    for (const QString& k : keys) {
        if (auto v = optText(o, k))
            return v;
    }
    return std::nullopt;
}

// The default stands in for a missing or null key only; an empty text is returned as it is.
QString text(const QJsonObject& o, const QString& key, const QString& def) {
    return optText(o, key).value_or(def);
}

QString sharedText(const QString& text) {
    if (text.isEmpty())
        return text;
    thread_local QSet<QString> kept;
    // Returns the kept QString, whose implicitly shared buffer is then held by every record that
    // receives it.
    if (const auto it = kept.constFind(text); it != kept.cend())
        return *it;
    // Clearing frees only the set's own references; texts already handed out stay valid. With 4096
    // kept, the next new text empties the set and becomes its sole entry.
    if (kept.size() >= kSharedTextsKept)
        kept.clear();
    kept.insert(text);
    return text;
}

std::optional<QString> sharedText(const std::optional<QString>& text) {
    return text ? std::optional(sharedText(*text)) : std::nullopt;
}

QString requiredText(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (!v.isString())
        wrongKind(key, QStringLiteral("texto"), v);
    return v.toString();
}

bool flag(const QJsonObject& o, const QString& key, bool def) {
    const QJsonValue v = o.value(key);
    if (absent(v))
        return def;
    if (!v.isBool())
        wrongKind(key, QStringLiteral("booleano"), v);
    return v.toBool();
}

bool requiredFlag(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (!v.isBool())
        wrongKind(key, QStringLiteral("booleano"), v);
    return v.toBool();
}

// false, 0 and "" count as present; only missing and null are passed over.
QJsonValue firstPresent(const QJsonObject& o, const QStringList& keys) {
    for (const QString& k : keys) {
        const QJsonValue v = o.value(k);
        if (!absent(v))
            return v;
    }
    return QJsonValue(QJsonValue::Undefined);
}

QString valueText(const QJsonValue& v) {
    if (isMarkedNumber(v)) {
        const double d = v.toObject().value(kNumberMark).toString().toDouble();
        // Infinity would otherwise gain a ".0" below, having no point in its text.
        if (!std::isfinite(d))
            return QString::number(d);
        // 'f' avoids exponents and the C locale keeps the point whatever the user's language:
        // 1.5e3 gives "1500", then "1500.0".
        QString s = QLocale::c().toString(d, 'f', QLocale::FloatingPointShortest);
        if (!s.contains(QLatin1Char('.')))
            s += QStringLiteral(".0");
        return s;
    }
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // Qt keeps a JSON number written without fraction or exponent as an integer; only that
        // distinguishes 1500 from 1500.0 here.
        const QVariant var = v.toVariant();
        if (var.typeId() == QMetaType::LongLong)
            return QString::number(var.toLongLong());
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return QString::number(d);
        QString s = QLocale::c().toString(d, 'f', QLocale::FloatingPointShortest);
        if (!s.contains(QLatin1Char('.')))
            s += QStringLiteral(".0");
        return s;
    }
    case QJsonValue::Array:
    case QJsonValue::Object: {
        const QJsonDocument doc = v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject());
        return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    }
    default:
        return {};
    }
}

QString valueText(const QJsonObject& o, const QStringList& keys) {
    return valueText(firstPresent(o, keys));
}

std::optional<double> parseDecimal(const QString& text) {
    return jsonnum::lerTexto(text);
}

double lenientNumber(const QJsonValue& v) {
    return jsonnum::ouZero(v);
}

double strictNumber(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (const std::optional<double> d = jsonnum::lerJson(v))
        return *d;
    // The message shows the rejected value; for a missing or null key the parentheses are empty.
    throw JsonReadError(QStringLiteral("Campo \"%1\": número inválido (%2)").arg(key, valueText(v)));
}

qint64 lenientInteger(const QJsonValue& v) {
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The bound lies just under 2^53, below which a double holds each integer exactly, and
        // keeps the cast in range. 2024 passes; 2024.5 gives 0.
        if (std::isfinite(d) && std::trunc(d) == d && std::abs(d) < 9.0e15)
            return qint64(d);
        return 0;
    }
    if (v.isString()) {
        bool ok = false;
        // Whole numbers only: " 42 " gives 42, while "42.0" and "" give 0.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

QJsonObject requireObject(const QJsonValue& v, const QString& what) {
    // A marked number is an object by type, so without the second test it would pass as a record
    // with one odd field.
    if (!v.isObject() || isMarkedNumber(v))
        throw JsonReadError(QStringLiteral("%1: esperado objeto, recebido %2").arg(what, kindName(v)));
    return v.toObject();
}

QJsonArray requireArray(const QJsonValue& v, const QString& what) {
    if (!v.isArray())
        throw JsonReadError(QStringLiteral("%1: esperada lista, recebido %2").arg(what, kindName(v)));
    return v.toArray();
}

// Only a zero-length text becomes null; blanks are kept as text.
QJsonValue textOrNull(const QString& s) {
    return s.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
}

QJsonValue textOrNull(const std::optional<QString>& s) {
    return s && !s->isEmpty() ? QJsonValue(*s) : QJsonValue(QJsonValue::Null);
}

} // namespace jsonfields
