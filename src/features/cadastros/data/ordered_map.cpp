/*
 * Recovers the written order of a JSON object's top-level keys by scanning its bytes. Qt parses
 * the whole text first, so the scan can rely on well-formed JSON and needs only to find where each
 * string and value ends. Each helper takes an index and returns the one where scanning goes on.
 */
#include "features/cadastros/data/ordered_map.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

qsizetype skipSpace(const QByteArray& s, qsizetype i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
        ++i;
    return i;
}

// Index just past the string literal starting at the quote at i.
qsizetype skipString(const QByteArray& s, qsizetype i) {
    for (++i; i < s.size(); ++i) {
        // Steps over the escaped character, so the \" inside "a\"b" does not end the literal.
        if (s[i] == '\\')
            ++i;
        else if (s[i] == '"')
            return i + 1;
    }
    return s.size();
}

// Index just past the value starting at i (nested containers and strings skipped whole).
qsizetype skipValue(const QByteArray& s, qsizetype i) {
    int depth = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            // One back, because the loop's own ++i then lands just past the string. Brackets and
            // commas inside strings are thus never counted.
            i = skipString(s, i) - 1;
            if (depth == 0)
                return i + 1;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // This bracket closes the enclosing object: in {"a":1} the number ends at the "}",
            // which is left for the caller.
            if (depth == 0)
                return i;
            if (--depth == 0)
                return i + 1;
        } else if (c == ',' && depth == 0) {
            return i;
        }
    }
    return i;
}

} // namespace

QStringList jsonObjectKeysInOrder(const QByteArray& json) {
    // Decoding each key through QJsonDocument keeps escapes (\u00e7 and the like) exact.
    if (!QJsonDocument::fromJson(json).isObject())
        return {};
    QStringList keys;
    qsizetype i = skipSpace(json, 0);
    if (i >= json.size() || json[i] != '{')
        return {};
    i = skipSpace(json, i + 1);
    while (i < json.size() && json[i] == '"') {
        const qsizetype end = skipString(json, i);
        const QByteArray literal = json.mid(i, end - i);
        // Wrapped in an array because a QJsonDocument holds an array or an object, not a bare
        // string.
        const QJsonDocument keyDoc = QJsonDocument::fromJson("[" + literal + "]");
        keys.append(keyDoc.array().at(0).toString());
        i = skipSpace(json, end);
        if (i < json.size() && json[i] == ':')
            i = skipSpace(json, i + 1);
        i = skipSpace(json, skipValue(json, i));
        if (i < json.size() && json[i] == ',')
            i = skipSpace(json, i + 1);
        else
            break;
    }
    // A key written twice keeps its first place.
    keys.removeDuplicates();
    return keys;
}
