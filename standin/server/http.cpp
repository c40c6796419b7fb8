/*
 * Covers both ends of a handler's work: reading typed values out of an httplib request and
 * building the Reply that goes back. The readers either return a usable value or throw an
 * HttpError that already holds the finished 422 answer, so handlers need no error branches of
 * their own. JSON answers built from Qt values pass through the QJsonValue form of jsonReply. Time
 * and storage come from the Server that the Request refers to.
 */
#include "server/http.h"

#include "core/clock/clock_providers.h"
#include "server/server.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <httplib.h>
#include <limits>

namespace standin {

Reply jsonReply(const QJsonValue& value, int status) {
    Reply r;
    r.status = status;
    if (value.isObject())
        r.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
    else if (value.isArray())
        r.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString();
    else {
        // QJsonDocument holds only objects and arrays; wrap a scalar and strip the brackets.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // Cuts by position: 42 is written as "[42]", four bytes, and mid(1, 2) leaves "42". This
        // relies on the compact format, which puts no spaces or line breaks around the brackets.
        r.body = wrapped.mid(1, wrapped.size() - 2).toStdString();
    }
    return r;
}

// The explicit QJsonValue selects the general overload; passing the object on as it is would call
// this function again without end.
Reply jsonReply(const QJsonObject& value, int status) {
    return jsonReply(QJsonValue(value), status);
}
Reply jsonReply(const QJsonArray& value, int status) {
    return jsonReply(QJsonValue(value), status);
}

// The message goes in last, so it replaces a "message" key that extra may carry.
Reply errorReply(int status, const QString& message, const QJsonObject& extra) {
    QJsonObject body = extra;
    body.insert(QStringLiteral("message"), message);
    return jsonReply(body, status);
}

// The copy goes by length, so zero bytes inside a binary file survive.
Reply bytesReply(const QByteArray& bytes, const std::string& contentType, int status) {
    Reply r;
    r.status = status;
    r.body = bytes.toStdString();
    r.contentType = contentType;
    return r;
}

// A 204 has no body, so the default JSON content type is cleared.
Reply noContent() {
    Reply r;
    r.status = 204;
    r.contentType.clear();
    return r;
}

// The total comes from the caller and is not checked against items: it counts the whole list, of
// which items is one page.
Reply pagedReply(const QJsonArray& items, qint64 total) {
    return jsonReply(QJsonObject{{QStringLiteral("items"), items}, {QStringLiteral("total"), total}});
}

// The text is neither parsed nor checked, so the caller must pass one complete JSON value.
Reply jsonTextReply(std::string body, int status) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// Builds the exception without throwing it; callers write throw httpError(...).
HttpError httpError(int status, const QString& message, const QJsonObject& extra) {
    return HttpError(errorReply(status, message, extra));
}

HttpError notFound(const QString& message) {
    return httpError(404, message);
}

// The field "nome" gives loc ["body", "nome"]; an empty field gives just ["body"], used when the
// body as a whole is wrong.
HttpError validationError(const QString& field, const QString& msg, const QString& type) {
    QJsonArray loc{QStringLiteral("body")};
    if (!field.isEmpty())
        loc.append(field);
    const QJsonObject item{
        {QStringLiteral("loc"), loc}, {QStringLiteral("msg"), msg}, {QStringLiteral("type"), type}};
    return HttpError(jsonReply(QJsonObject{{QStringLiteral("detail"), QJsonArray{item}}}, 422));
}

namespace {

// Same answer shape as validationError, but loc starts with "query" so the client can tell a bad
// parameter from a bad body field.
HttpError queryError(const QString& name, const QString& msg) {
    const QJsonObject item{{QStringLiteral("loc"), QJsonArray{QStringLiteral("query"), name}},
                           {QStringLiteral("msg"), msg},
                           {QStringLiteral("type"), QStringLiteral("value_error")}};
    return HttpError(jsonReply(QJsonObject{{QStringLiteral("detail"), QJsonArray{item}}}, 422));
}

} // namespace

// The raw request and the server are held by reference, so both must outlive this object.
Request::Request(const httplib::Request& raw, Server& server, std::vector<std::pair<QString, QString>> params)
    : raw_(raw), server_(server), params_(std::move(params)) {}

QString Request::method() const {
    return QString::fromStdString(raw_.method);
}
QString Request::path() const {
    return QString::fromStdString(raw_.path);
}

// The first match wins. An unknown name gives a null string and no error, so a mistyped name shows
// up only as an empty value.
QString Request::param(const QString& name) const {
    for (const auto& [k, v] : params_)
        if (k == name)
            return v;
    return {};
}

// Presence is tested first because httplib returns an empty string for a missing parameter: "?q="
// yields an empty text, no "q" yields none.
std::optional<QString> Request::query(const QString& name) const {
    const std::string key = name.toStdString();
    if (!raw_.has_param(key))
        return std::nullopt;
    return QString::fromStdString(raw_.get_param_value(key));
}

// The fallback covers only an absent parameter. "?size=" is present but empty and gives 422, as
// does 3000000000, which does not fit an int; surrounding spaces are accepted.
int Request::queryInt(const QString& name, int fallback) const {
    const auto text = query(name);
    if (!text)
        return fallback;
    bool ok = false;
    const int value = text->trimmed().toInt(&ok);
    if (!ok)
        throw queryError(name, QStringLiteral("Valor inteiro inválido."));
    return value;
}

// An absent header reads as an empty string.
QString Request::header(const QString& name) const {
    return QString::fromStdString(raw_.get_header_value(name.toStdString()));
}

QByteArray Request::rawBody() const {
    return QByteArray::fromStdString(raw_.body);
}

QJsonValue Request::jsonValue() const {
    QJsonParseError err;
    // QJsonDocument cannot hold a bare scalar: parse inside an array to accept any JSON value.
    const QByteArray wrapped = "[" + rawBody() + "]";
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &err);
    // The size check matters because of the wrapping: an empty body becomes "[]" and the body 1,2
    // becomes "[1,2]", both valid arrays that do not hold exactly one value.
    if (err.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        throw validationError({}, QStringLiteral("JSON inválido."), QStringLiteral("value_error.jsondecode"));
    return doc.array().first();
}

QJsonObject Request::jsonObject() const {
    const QJsonValue v = jsonValue();
    if (!v.isObject())
        throw validationError({}, QStringLiteral("O corpo deve ser um objeto JSON."),
                              QStringLiteral("type_error.dict"));
    return v.toObject();
}

// Page 3 of size 50 starts at offset 100. With size 1000, page 2147484 starts at 2147483000 and
// passes, while page 2147485 starts at 2147484000, above the int limit of 2147483647, and gives
// 422. The default size is held to maxSize too.
Paging Request::paging(int defaultSize, int maxSize) const {
    Paging p;
    p.page = queryInt(QStringLiteral("page"), 1);
    p.size = queryInt(QStringLiteral("size"), defaultSize);
    if (p.page < 1)
        throw queryError(QStringLiteral("page"), QStringLiteral("A página começa em 1."));
    if (p.size < 1 || p.size > maxSize)
        throw queryError(QStringLiteral("size"), QStringLiteral("Tamanho de página fora do intervalo."));
    // No list holds more rows than an int counts; a page starting beyond them is a mistake, not an empty
    // page.
    if (p.offset() > std::numeric_limits<int>::max())
        throw queryError(QStringLiteral("page"), QStringLiteral("Página fora do intervalo."));
    return p;
}

// The scheme must be written exactly "Bearer " with its space, and something must follow it:
// "Bearer abc" gives "abc", while "bearer abc" gives none.
std::optional<QString> Request::bearerToken() const {
    const std::string h = raw_.get_header_value("Authorization");
    static const std::string prefix = "Bearer ";
    if (h.size() <= prefix.size() || h.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return QString::fromStdString(h.substr(prefix.size())).trimmed();
}

Store& Request::store() {
    return server_.store();
}
// Taken from the server, not the system clock, so handlers follow whatever time the server keeps.
QDateTime Request::now() const {
    return server_.now();
}
QDate Request::today() const {
    return companyDate(now());
}
qint64 Request::nowSecs() const {
    return server_.nowSecs();
}

// A missing key and an explicit null are refused alike. An empty string passes, so a caller that
// needs visible text must check for it. Numbers are refused, not converted to text.
QString requiredText(const QJsonObject& body, const QString& key) {
    const QJsonValue v = body.value(key);
    if (v.isUndefined() || v.isNull())
        throw validationError(key, QStringLiteral("Campo obrigatório."),
                              QStringLiteral("value_error.missing"));
    if (!v.isString())
        throw validationError(key, QStringLiteral("O campo deve ser um texto."),
                              QStringLiteral("type_error.str"));
    return v.toString();
}

// None stands for both a missing key and null, so a caller cannot tell "leave it" from "clear it";
// an empty string comes back as a value.
std::optional<QString> optionalText(const QJsonObject& body, const QString& key) {
    const QJsonValue v = body.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        throw validationError(key, QStringLiteral("O campo deve ser um texto."),
                              QStringLiteral("type_error.str"));
    return v.toString();
}

// Only JSON true and false count: 0, 1 and "true" give 422. Test the optional itself before its
// value, since a sent false differs from an absent field.
std::optional<bool> optionalBool(const QJsonObject& body, const QString& key) {
    const QJsonValue v = body.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isBool())
        throw validationError(key, QStringLiteral("O campo deve ser verdadeiro ou falso."),
                              QStringLiteral("type_error.bool"));
    return v.toBool();
}

} // namespace standin
