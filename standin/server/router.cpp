#include "server/router.h"

#include "server/auth.h"
#include "server/server.h"
#include "store/store.h"

#include <httplib.h>
#include <regex>

namespace standin {
namespace {

constexpr const char* kApiRoot = "/v1";

// "/viagens/:id/fechar" -> "/v1/viagens/([^/]+)/fechar" and the names {"id"}.
std::string compilePattern(const std::string& pattern, std::vector<std::string>& names) {
    std::string out = kApiRoot;
    size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == ':' && (i == 0 || pattern[i - 1] == '/')) {
            size_t end = pattern.find('/', i);
            if (end == std::string::npos)
                end = pattern.size();
            names.push_back(pattern.substr(i + 1, end - i - 1));
            out += "([^/]+)";
            i = end;
            continue;
        }
        const char c = pattern[i];
        if (std::string_view(".[]{}()\\*+?^$|").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
        ++i;
    }
    return out;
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

Router::Router(httplib::Server& http, Server& server) : http_(http), server_(server) {}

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
    std::vector<std::string> names;
    const std::string regex = compilePattern(pattern, names);
    Server* server = &server_;
    auto fn = [server, names, handler = std::move(handler), access](const httplib::Request& raw,
                                                                    httplib::Response& res) {
        Request req(raw, *server, names);
        writeReply(runHandler(handler, req, access), &res);
    };
    if (method == "GET")
        http_.Get(regex, fn);
    else if (method == "POST")
        http_.Post(regex, fn);
    else if (method == "PUT")
        http_.Put(regex, fn);
    else if (method == "PATCH")
        http_.Patch(regex, fn);
    else if (method == "DELETE")
        http_.Delete(regex, fn);
}

} // namespace standin
