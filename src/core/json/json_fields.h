#pragma once

#include "core/json/json_read_error.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

namespace jsonfields {

// Parses an answer body. QJsonDocument stores 1500.0 as the integer 1500, but value texts must keep "1500.0";
// so every number literal with a fraction or exponent is held as a marked object that valueText reads back.
// Readers that expect an object refuse the mark, so kinds stay strict.
QJsonValue parseBody(const QByteArray& body);
bool isMarkedNumber(const QJsonValue& v);

// Register records are strict about kinds but lenient about presence: a missing or null key gives the
// default, a value of another kind fails the whole read.
std::optional<QString> optText(const QJsonObject& o, const QString& key);
// optText of the first of the keys that is present and not null.
std::optional<QString> optTextFirst(const QJsonObject& o, const QStringList& keys);
QString text(const QJsonObject& o, const QString& key, const QString& def = {});

// A text that repeats from record to record (a category, a boat's id, a due date, a supplier's item) held
// once: every record of a list of 50,000 payables kept a copy of its own of each. `text` itself when it is
// the first of its value. The texts seen are kept per thread (decoding threads never wait on each other),
// at most kSharedTextsKept of them, forgotten all at once when that many are kept.
inline constexpr qsizetype kSharedTextsKept = 4096;
QString sharedText(const QString& text);
std::optional<QString> sharedText(const std::optional<QString>& text);
QString requiredText(const QJsonObject& o, const QString& key);
bool flag(const QJsonObject& o, const QString& key, bool def);
bool requiredFlag(const QJsonObject& o, const QString& key);

// The first of the keys that is present and not null, or an undefined value.
QJsonValue firstPresent(const QJsonObject& o, const QStringList& keys);

// Any JSON value in its text form: an integer as its digits, a fractional or exponent number as its
// shortest decimal with ".0" when integral, a string unchanged; empty when missing.
QString valueText(const QJsonValue& v);
QString valueText(const QJsonObject& o, const QStringList& keys);

// The service's money and percentages, as texts or numbers, through the one number reader (json_numero.h).
// A decimal text has a point as decimal mark; blanks around it, a sign and an exponent are allowed
// ("150.5", " -1e3 "), a comma is not ("150,50"); "inf" and "nan" are no number.
std::optional<double> parseDecimal(const QString& text);
// A JSON number as it is; a text through parseDecimal; anything else, or a text that does not read, gives 0.
double lenientNumber(const QJsonValue& v);
// A JSON number, or a text that parseDecimal reads; missing, null or anything else fails the read.
double strictNumber(const QJsonObject& o, const QString& key);
// An integer JSON number as it is (an integral real such as 2024.0 included); anything else through its
// text form as a whole number; missing, null or unparsable gives 0.
qint64 lenientInteger(const QJsonValue& v);

QJsonObject requireObject(const QJsonValue& v, const QString& what);
QJsonArray requireArray(const QJsonValue& v, const QString& what);

// A JSON null for an empty or absent text, else the text.
QJsonValue textOrNull(const QString& s);
QJsonValue textOrNull(const std::optional<QString>& s);

} // namespace jsonfields

// Reads a JSON array of objects with a record reader, failing as a whole on the first bad element.
template <typename R, typename Reader>
QList<R> readJsonList(const QJsonValue& body, const QString& what, Reader reader) {
    const QJsonArray arr = jsonfields::requireArray(body, what);
    QList<R> out;
    out.reserve(arr.size());
    for (const QJsonValue& el : arr)
        out.append(reader(jsonfields::requireObject(el, what)));
    return out;
}
