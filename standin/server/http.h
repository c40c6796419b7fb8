#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
struct Request;
}

namespace standin {

class Server;
class Store;
struct CurrentUser;

// What a handler answers. Built with the helpers below, never by hand in a domain file.
struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    // False for an answer carrying a secret (an activation PIN): the idempotency gate does not keep it.
    bool keep = true;
};

Reply jsonReply(const QJsonValue& value, int status = 200);
Reply jsonReply(const QJsonObject& value, int status = 200);
Reply jsonReply(const QJsonArray& value, int status = 200);
// {"message": message} plus the extra keys (e.g. "error": "account_closed").
Reply errorReply(int status, const QString& message, const QJsonObject& extra = {});
Reply bytesReply(const QByteArray& bytes, const std::string& contentType, int status = 200);
Reply noContent();
// The paged-list shape the client reads: {"items": [...], "total": N}.
Reply pagedReply(const QJsonArray& items, qint64 total);
// A body that is already JSON text (a page SQLite wrote, see store/paged_json.h).
Reply jsonTextReply(std::string body, int status = 200);

// Thrown from a handler (or a helper it calls) to answer at once with this reply.
class HttpError : public std::exception {
public:
    explicit HttpError(Reply reply) : reply_(std::move(reply)) {}
    const Reply& reply() const { return reply_; }
    const char* what() const noexcept override { return "standin::HttpError"; }

private:
    Reply reply_;
};

HttpError httpError(int status, const QString& message, const QJsonObject& extra = {});
HttpError notFound(const QString& message = QStringLiteral("Registro não encontrado."));
// 422 with a validation "detail" list, as the client reads it: [{"loc": ["body", field], "msg": ..., "type":
// ...}].
HttpError validationError(const QString& field, const QString& msg,
                          const QString& type = QStringLiteral("value_error"));

struct Paging {
    int page = 1; // counts from 1
    int size = 50;
    // In 64 bits: a large page times the size does not fit an int, and a wrapped offset would answer
    // another page's rows.
    qint64 offset() const { return (qint64(page) - 1) * size; }
};

// One incoming call as a handler sees it.
class Request {
public:
    Request(const httplib::Request& raw, Server& server,
            std::vector<std::pair<QString, QString>> params = {});

    QString method() const;
    // The path as sent, "/v1/..." included, without the query string.
    QString path() const;
    // A ":name" segment of the route pattern, percent-decoded.
    QString param(const QString& name) const;
    // A query-string value, or none when absent.
    std::optional<QString> query(const QString& name) const;
    // An integer query value; absent gives the fallback, anything but an integer gives 422.
    int queryInt(const QString& name, int fallback) const;
    QString header(const QString& name) const;
    QByteArray rawBody() const;

    // The body parsed as JSON; a body that is not JSON gives 422.
    QJsonValue jsonValue() const;
    // The body as a JSON object; anything else gives 422.
    QJsonObject jsonObject() const;

    // "page" (from 1) and "size" from the query; out-of-range values give 422.
    Paging paging(int defaultSize = 50, int maxSize = 1000) const;

    std::optional<QString> bearerToken() const;

    Server& server() { return server_; }
    Store& store();
    QDateTime now() const;
    qint64 nowSecs() const;
    // Today in the company's calendar (its zone, not UTC): the day a write without a date is booked on and
    // the year whose cycle is open.
    QDate today() const;

    const httplib::Request& raw() const { return raw_; }

    // Filled by currentUser(); a handler reads it through that function.
    std::shared_ptr<const CurrentUser> cachedUser;

private:
    const httplib::Request& raw_;
    Server& server_;
    std::vector<std::pair<QString, QString>> params_;
};

// Helpers for reading request bodies; a wrong type gives 422 naming the field.
QString requiredText(const QJsonObject& body, const QString& key);
std::optional<QString> optionalText(const QJsonObject& body, const QString& key);
std::optional<bool> optionalBool(const QJsonObject& body, const QString& key);

} // namespace standin
