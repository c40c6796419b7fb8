#pragma once

#include "server/http.h"

#include <functional>
#include <string>

namespace httplib {
class Server;
}

namespace standin {

class Server;

enum class Access {
    Authenticated, // a valid bearer token of an open organisation, else 401 (or 403 account_closed)
    Public,        // login and refresh only
};

using Handler = std::function<Reply(Request&)>;

// Registers handlers under "/v1". Patterns are written from the version root with ":name" segments:
// router.get("/viagens/:id", handler) answers GET /v1/viagens/<id>; the handler reads req.param("id").
// Every handler runs inside one wrapper: HttpError becomes its reply, any other exception a 500 with a JSON
// body.
class Router {
public:
    Router(httplib::Server& http, Server& server);

    void get(const std::string& pattern, Handler handler, Access access = Access::Authenticated);
    void post(const std::string& pattern, Handler handler, Access access = Access::Authenticated);
    void put(const std::string& pattern, Handler handler, Access access = Access::Authenticated);
    void patch(const std::string& pattern, Handler handler, Access access = Access::Authenticated);
    void del(const std::string& pattern, Handler handler, Access access = Access::Authenticated);

    Server& server() { return server_; }

private:
    void add(const std::string& method, const std::string& pattern, Handler handler, Access access);

    httplib::Server& http_;
    Server& server_;
};

// Writes a reply onto an httplib response (shared by the router and the fault injector).
void writeReply(const Reply& reply, void* httplibResponse);

} // namespace standin
