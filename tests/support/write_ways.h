#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// How the client counts a write while it is out, so that "Sair" waits for it and a failure after its screen
// closed is told app-wide.
enum class WritePath {
    Lane,     // a register's queued lane, named by its subject; outlives its screen
    Mutation, // the screen's AppMutation (busy state, intent key, messages)
    Tracked,  // PendingWrites::track in a screen's own flow, named by its subject
    Counted,  // PendingWrites::count: made by the client itself, nothing to tell
    SignIn,   // the sign-in and the token renewal: not counted, by design (the watcher lets them through)
};

// How one write route of the service is made: the ways it may leave and where.
struct WriteWay {
    WriteWay(std::vector<WritePath> paths, const char* where) : paths(std::move(paths)), where(where) {}

    std::vector<WritePath> paths;
    const char* where;
};

// Each write route of the service ("PUT /viagens/:id/vendas/:vid"), with the ways the client makes it. The
// benches' watcher holds every write to its row (see UncountedWritesFail); a route the service gains without
// a row fails tst_write_paths: a new write must say how it is counted.
const std::map<std::string, WriteWay>& writeWays();

// The route of the table a write goes to ("PUT", "/viagens/7/vendas/9?x=1": "PUT /viagens/:id/vendas/:vid"),
// the one with the most fixed segments where several fit; empty when none does.
std::string writeRouteOf(const QByteArray& method, const QString& path);

// How a way reads in a failure: "a register's lane", "PendingWrites::track", ...
QString wayName(WritePath path);

} // namespace testsupport
