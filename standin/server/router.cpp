/*
 * Turns an HTTP request into a reply. Router fills a RouteTable at registration, putting a reader
 * check in front of a GET handler when the read table applies; dispatch later picks the matching
 * route from the undecoded target and hands it to runHandler. That step authenticates first,
 * because the write path depends on the user cached on the request, then runs a signed-in write
 * inside a transaction. Refusals are thrown as exceptions and become replies in invoke. readBody
 * must have filled the request before dispatch, and logLine formats the log entry.
 */
#include "server/router.h"

#include "server/auth.h"
#include "server/read_access.h"
#include "server/server.h"
#include "store/store.h"

#include <QJsonDocument>
#include <algorithm>
#include <httplib.h>

namespace standin {
namespace {

// Empty pieces are dropped, so "/v1//barcos/" gives "v1" and "barcos", the same as "/v1/barcos".
// When no slash is left, end becomes the path's size and the next start lies past it, which ends
// the loop.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
            out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool isParam(const std::string& segment) {
    return !segment.empty() && segment.front() == ':';
}

Reply invoke(const Handler& handler, Request& req) {
    try {
        return handler(req);
    } catch (const HttpError& e) {
        return e.reply();
    } catch (const std::exception& e) {
        return errorReply(500, QStringLiteral("Erro interno do servidor."),
                          QJsonObject{{QStringLiteral("detail"), QString::fromUtf8(e.what())}});
    }
}

// The longest text a write may carry in any JSON field; a name of a megabyte is refused before it is stored.
constexpr qsizetype kMaxTextChars = 10000;

// Walks the whole value and names the nearest field in the refusal: array items keep the array's
// name, object members take their own key. In {"itens":[{"nome":"..."}]} a long text is reported
// under "nome". Exactly 10000 characters pass, 10001 do not.
void recusarTextoLongo(const QJsonValue& v, const QString& campo) {
    if (v.isString() && v.toString().size() > kMaxTextChars)
        throw validationError(campo,
                              QStringLiteral("O texto passa do limite de %1 caracteres.").arg(kMaxTextChars),
                              QStringLiteral("string_too_long"));
    if (v.isArray())
        for (const QJsonValue& item : v.toArray())
            recusarTextoLongo(item, campo);
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            recusarTextoLongo(it.value(), it.key());
    }
}

// A body of at most kMaxTextChars bytes cannot hold a longer text, as each QString character takes
// at least one byte of JSON, so small bodies skip the parse. A body that does not parse becomes an
// empty object here and passes on to the handler.
void recusarTextoLongo(Request& req) {
    if (req.raw().is_multipart_form_data() || req.rawBody().size() <= kMaxTextChars)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(req.rawBody());
    recusarTextoLongo(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), QString());
}

Reply runHandler(const Handler& handler, Request& req, Access access) {
    if (access == Access::Authenticated) {
        // Runs in an invoke of its own so that a failed sign-in becomes a reply before the handler
        // or any transaction starts. The default Reply stands for success, hence the comparison
        // with 200 below.
        const Reply refused = invoke(
            [](Request& r) {
                currentUser(r);
                return Reply{};
            },
            req);
        if (refused.status != 200)
            return refused;
    }
    if (req.method() == QLatin1String("GET") || !req.cachedUser)
        return invoke(handler, req);
    // Every write of a signed-in user runs in one transaction: a refusal thrown halfway undoes what was
    // already written, and the key's record commits with the write. Login and refresh have no user to
    // scope a key by, and their answers carry tokens, which are never kept: a refresh token works once,
    // key or not.
    const QString key = req.header(QStringLiteral("Idempotency-Key")).trimmed();
    Server& server = req.server();
    const auto stage = [&server](WriteStage s) { server.writeStage(s); };
    return invoke(
        [&](Request& r) -> Reply {
            // Checked inside invoke, so the refusal becomes a reply, and before the key is used or
            // a transaction opened.
            recusarTextoLongo(r);
            if (!key.isEmpty())
                return server.idempotency().run(
                    r.store(), r.cachedUser->id, key, r.method(), r.path(), requestFingerprint(r.raw()),
                    [&] { return handler(r); }, stage);
            // BeforeCommit is reported inside the transaction callback and AfterCommit only once
            // the transaction call has returned, so a handler that throws reports neither.
            Reply reply = r.store().transactionFromFirstUse([&] {
                Reply x = handler(r);
                stage(WriteStage::BeforeCommit);
                return x;
            });
            stage(WriteStage::AfterCommit);
            return reply;
        },
        req);
}

// Control characters (a decoded "%0A" or "%1B" in a path) would start a forged log line or drive the
// terminal; the backslash is escaped too, so an escape written by a caller cannot pass for one of ours.
void appendEscaped(std::string& out, const std::string& text) {
    static const char* const hex = "0123456789abcdef";
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, since a signed char would make bytes from 0x80 up negative and the "below
        // 0x20" test would escape ordinary UTF-8 text.
        const auto c = static_cast<unsigned char>(text[i]);
        // C1 controls arrive as UTF-8 two-byte sequences C2 80..C2 9F.
        const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c1) {
            const auto next = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += hex[next >> 4];
            out += hex[next & 0xF];
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += char(c);
        }
    }
}

} // namespace

std::string logLine(const std::string& method, const std::string& path, int status) {
    std::string line;
    line.reserve(method.size() + path.size() + 8);
    appendEscaped(line, method);
    line += ' ';
    appendEscaped(line, path);
    line += ' ';
    line += std::to_string(status);
    return line;
}

bool readBody(const httplib::Request& raw, const httplib::ContentReader& reader, httplib::Response& res) {
    // The server's own request object, filled here as httplib fills it for a handler without a reader.
    auto& req = const_cast<httplib::Request&>(raw);
    // Counts the content of all parts together, so two files of 5 MiB pass the 8 MiB limit during
    // the second. The total only grows, so once over the limit nothing more is appended.
    size_t total = 0;
    bool tooLarge = false;
    // Past the limit the rest is still read, so the connection stays in step, but nothing more is kept.
    const auto keep = [&](std::string& into, const char* data, size_t n) {
        total += n;
        if (total > kMaxBodyBytes)
            tooLarge = true;
        else
            into.append(data, n);
        return true;
    };
    bool read = false;
    if (raw.is_multipart_form_data()) {
        std::string* part = nullptr;
        read = reader(
            [&](const httplib::MultipartFormData& header) {
                // The map keeps repeated names as separate entries and does not move them when it
                // grows, so the pointer stays good while this part's content arrives.
                part = &req.files.emplace(header.name, header)->second.content;
                return true;
            },
            [&](const char* data, size_t n) { return part && keep(*part, data, n); });
    } else {
        read = reader([&](const char* data, size_t n) { return keep(req.body, data, n); });
    }
    // httplib itself refuses (and skips) a declared length above the limit with 413.
    if (tooLarge || res.status == 413) {
        req.body.clear();
        req.files.clear();
        writeReply(errorReply(413, statusMessage(413)), &res);
        return false;
    }
    if (!read) {
        writeReply(errorReply(400, statusMessage(400)), &res);
        return false;
    }
    return true;
}

QString statusMessage(int status) {
    switch (status) {
    case 404:
        return QStringLiteral("Recurso não encontrado.");
    case 413:
        return QStringLiteral("A requisição é grande demais (limite de %1 MiB).")
            .arg(kMaxBodyBytes / (1024 * 1024));
    default:
        return QStringLiteral("Requisição inválida.");
    }
}

// The pointer must be to an httplib::Response. A reply without a content type sets no body.
void writeReply(const Reply& reply, void* httplibResponse) {
    auto& res = *static_cast<httplib::Response*>(httplibResponse);
    res.status = reply.status;
    for (const auto& [k, v] : reply.headers)
        res.set_header(k.c_str(), v);
    if (!reply.contentType.empty())
        res.set_content(reply.body, reply.contentType.c_str());
}

// May move the stored routes, while dispatch keeps a pointer to one of them, so routes have to be
// registered before requests are dispatched.
void RouteTable::add(Route route) {
    routes_.push_back(std::move(route));
}

// Rebuilt from the split segments, so a pattern registered as "/barcos/" is listed as "GET
// /barcos".
std::vector<std::string> RouteTable::signatures() const {
    std::vector<std::string> out;
    out.reserve(routes_.size());
    for (const Route& route : routes_) {
        std::string s = route.method + " ";
        for (const std::string& segment : route.segments)
            s += "/" + segment;
        out.push_back(std::move(s));
    }
    return out;
}

Reply RouteTable::dispatch(const httplib::Request& raw, Server& server) const {
    // The target as sent, before httplib decoded it into raw.path.
    std::string target = raw.target;
    // The query goes first, or it would stick to the last segment and keep a literal from
    // matching.
    if (const auto q = target.find('?'); q != std::string::npos)
        target.erase(q);
    std::vector<std::string> segments = splitPath(target);
    if (segments.empty() || segments.front() != "v1")
        return errorReply(404, QStringLiteral("Recurso não encontrado."));
    segments.erase(segments.begin());

    const Route* best = nullptr;
    bool otherMethod = false;
    for (const Route& route : routes_) {
        // Equal lengths also make it valid to index the route, the current best and the request
        // with the same i below.
        if (route.segments.size() != segments.size())
            continue;
        bool match = true;
        for (size_t i = 0; i < segments.size() && match; ++i)
            match = isParam(route.segments[i]) || route.segments[i] == segments[i];
        if (!match)
            continue;
        // Remembered only for the answer when nothing matches: a known path with another method
        // gives 405, an unknown one 404.
        if (route.method != raw.method) {
            otherMethod = true;
            continue;
        }
        // Literal segments earlier than the current best's first parameter win.
        if (best) {
            // The first position where one is literal and the other a parameter decides. With
            // "/viagens/:id" as best, "/viagens/resumo" ties at the first segment and wins at the
            // second. Routes that never differ this way leave the earlier registered one in place.
            for (size_t i = 0; i < segments.size(); ++i) {
                const bool lit = !isParam(route.segments[i]);
                const bool bestLit = !isParam(best->segments[i]);
                if (lit != bestLit) {
                    if (lit)
                        best = &route;
                    break;
                }
            }
        } else {
            best = &route;
        }
    }
    if (!best) {
        if (otherMethod)
            return errorReply(405, QStringLiteral("Método não permitido."));
        return errorReply(404, QStringLiteral("Recurso não encontrado."));
    }
    // Decoding waits until here: "a%2Fb" was matched as one segment and reaches the handler as
    // "a/b". The false argument keeps a "+" as it is, and substr(1) drops the colon from the name.
    std::vector<std::pair<QString, QString>> params;
    for (size_t i = 0; i < segments.size(); ++i)
        if (isParam(best->segments[i]))
            params.emplace_back(QString::fromStdString(best->segments[i].substr(1)),
                                QString::fromStdString(httplib::detail::decode_url(segments[i], false)));
    Request req(raw, server, std::move(params));
    return runHandler(best->handler, req, best->access);
}

// Keeps references only, so the table and the server must outlive the router; the routes
// themselves stay in the table.
Router::Router(RouteTable& table, Server& server, ReadCheck readCheck)
    : table_(table), server_(server), readCheck_(readCheck) {}

void Router::get(const std::string& p, Handler h, Access a) {
    add("GET", p, std::move(h), a);
}
void Router::post(const std::string& p, Handler h, Access a) {
    add("POST", p, std::move(h), a);
}
void Router::put(const std::string& p, Handler h, Access a) {
    add("PUT", p, std::move(h), a);
}
void Router::patch(const std::string& p, Handler h, Access a) {
    add("PATCH", p, std::move(h), a);
}
void Router::del(const std::string& p, Handler h, Access a) {
    add("DELETE", p, std::move(h), a);
}

void Router::add(const std::string& method, const std::string& pattern, Handler handler, Access access) {
    // The row is looked up once, at registration; it lives in a static table, so the captured
    // pointer stays valid. A null row is passed on as it is, and requireReader then admits only
    // the owner and administrators. The check runs before the inner handler, so a refused caller
    // triggers none of its work.
    if (method == "GET" && readCheck_ == ReadCheck::Table)
        handler = [rule = readRuleFor(pattern), inner = std::move(handler)](Request& req) {
            requireReader(req, rule);
            return inner(req);
        };
    table_.add(RouteTable::Route{method, splitPath(pattern), std::move(handler), access});
}

} // namespace standin
