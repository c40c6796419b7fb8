#include "server/router.h"

#include "server/auth.h"
#include "server/server.h"
#include "store/store.h"

#include <algorithm>
#include <httplib.h>

namespace standin {
namespace {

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

Reply runHandler(const Handler& handler, Request& req, Access access) {
    if (access == Access::Authenticated) {
        const Reply refused = invoke(
            [](Request& r) {
                currentUser(r);
                return Reply{};
            },
            req);
        if (refused.status != 200)
            return refused;
    }
    const QString key = req.header(QStringLiteral("Idempotency-Key")).trimmed();
    if (key.isEmpty() || req.method() == QLatin1String("GET") || !req.cachedUser)
        return invoke(handler, req);
    return req.server().idempotency().run(req.store(), req.cachedUser->id, key, req.method(), req.path(),
                                          [&] { return invoke(handler, req); });
}

} // namespace

void writeReply(const Reply& reply, void* httplibResponse) {
    auto& res = *static_cast<httplib::Response*>(httplibResponse);
    res.status = reply.status;
    for (const auto& [k, v] : reply.headers)
        res.set_header(k.c_str(), v);
    if (!reply.contentType.empty())
        res.set_content(reply.body, reply.contentType.c_str());
}

void RouteTable::add(Route route) {
    routes_.push_back(std::move(route));
}

Reply RouteTable::dispatch(const httplib::Request& raw, Server& server) const {
    // The target as sent, before httplib decoded it into raw.path.
    std::string target = raw.target;
    if (const auto q = target.find('?'); q != std::string::npos)
        target.erase(q);
    std::vector<std::string> segments = splitPath(target);
    if (segments.empty() || segments.front() != "v1")
        return errorReply(404, QStringLiteral("Recurso não encontrado."));
    segments.erase(segments.begin());

    const Route* best = nullptr;
    bool otherMethod = false;
    for (const Route& route : routes_) {
        if (route.segments.size() != segments.size())
            continue;
        bool match = true;
        for (size_t i = 0; i < segments.size() && match; ++i)
            match = isParam(route.segments[i]) || route.segments[i] == segments[i];
        if (!match)
            continue;
        if (route.method != raw.method) {
            otherMethod = true;
            continue;
        }
        // Literal segments earlier than the current best's first parameter win.
        if (best) {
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
    std::vector<std::pair<QString, QString>> params;
    for (size_t i = 0; i < segments.size(); ++i)
        if (isParam(best->segments[i]))
            params.emplace_back(QString::fromStdString(best->segments[i].substr(1)),
                                QString::fromStdString(httplib::detail::decode_url(segments[i], false)));
    Request req(raw, server, std::move(params));
    return runHandler(best->handler, req, best->access);
}

Router::Router(RouteTable& table, Server& server) : table_(table), server_(server) {}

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
    table_.add(RouteTable::Route{method, splitPath(pattern), std::move(handler), access});
}

} // namespace standin
