#pragma once

#include "server/http.h"

#include <functional>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
class ContentReader;
} // namespace httplib

namespace standin {

class Server;

enum class Access {
    Authenticated, // a valid bearer token of an open organisation, else 401 (or 403 account_closed)
    Public,        // login and refresh only
};

using Handler = std::function<Reply(Request&)>;

// The routes of one server. Paths are matched segment by segment on the path as sent, and each ":name"
// segment is percent-decoded only after matching, so an id holding an encoded "/" still reaches its route.
// Where several routes match, the one with literal segments earliest wins ("/viagens/resumo" before
// "/viagens/:id"), whatever the order they were registered in.
class RouteTable {
public:
    struct Route {
        std::string method;
        std::vector<std::string> segments; // ":name" marks a parameter
        Handler handler;
        Access access;
    };
    void add(Route route);
    // Every route registered so far as "METHOD /pattern" ("PUT /barcos/:id"), in registration order.
    std::vector<std::string> signatures() const;
    // The reply of the matching route, or 404/405 with a JSON "message".
    Reply dispatch(const httplib::Request& raw, Server& server) const;

private:
    std::vector<Route> routes_;
};

// Whether the GET routes a router registers answer only their readers (server/read_access.h).
enum class ReadCheck {
    Table, // the service's own routes: the table's row, and none (owner and administrators only) without one
    None,  // probe routes a test adds: every member
};

// Registers handlers under "/v1". Patterns are written from the version root with ":name" segments:
// router.get("/viagens/:id", handler) answers GET /v1/viagens/<id>; the handler reads req.param("id").
// Every handler runs inside one wrapper: HttpError becomes its reply, any other exception a 500 with a JSON
// body. A GET handler runs only for the readers of its route.
class Router {
public:
    Router(RouteTable& table, Server& server, ReadCheck readCheck = ReadCheck::Table);

    void get(const std::string& pattern, Handler handler, Access access = Access::Authenticated);
    void post(const std::string& pattern, Handler handler, Access access = Access::Authenticated);
    void put(const std::string& pattern, Handler handler, Access access = Access::Authenticated);
    void patch(const std::string& pattern, Handler handler, Access access = Access::Authenticated);
    void del(const std::string& pattern, Handler handler, Access access = Access::Authenticated);

    Server& server() { return server_; }
    const RouteTable& table() const { return table_; }

private:
    void add(const std::string& method, const std::string& pattern, Handler handler, Access access);

    RouteTable& table_;
    Server& server_;
    ReadCheck readCheck_;
};

// Writes a reply onto an httplib response (shared by the router and the fault injector).
void writeReply(const Reply& reply, void* httplibResponse);

// The largest request body the service reads (the boat photo upload fits well inside); a larger one is
// refused with 413 before it is read.
constexpr size_t kMaxBodyBytes = 8 * 1024 * 1024;

// Reads a write's body into the request (a multipart body into its files) before it is routed. A body
// above kMaxBodyBytes, with a length or chunked, is read to its end and dropped, and the answer is 413; a
// body that cannot be read answers 400. False when the answer is already written.
bool readBody(const httplib::Request& req, const httplib::ContentReader& reader, httplib::Response& res);

// The message of an answer httplib gives without a route (unmatched path, oversized body, bad request).
QString statusMessage(int status);

// One request log line, "METHOD /path STATUS", with control characters escaped (\xNN, \u00NN) so a path
// cannot write a line of its own.
std::string logLine(const std::string& method, const std::string& path, int status);

} // namespace standin
