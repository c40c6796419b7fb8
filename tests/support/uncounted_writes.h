#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// While one lives (the application and screen benches hold one) and a window is shown, a write (POST, PUT,
// PATCH, DELETE) that leaves while the one write path counts nothing fails the running test, naming it:
// every write the application makes goes through that path, so a new write made outside it fails whichever
// test drives the screen that makes it. So does a write that leaves through another way of that path than
// its route's row of the write table says (support/write_ways.h): a register's write sent by a plain
// mutation, a screen's write tracked by hand. With no window shown, a test is driving repositories, not
// screens. The sign-in and the token renewal are not counted, by design: their rows say so.
class UncountedWritesFail {
public:
    UncountedWritesFail();
    ~UncountedWritesFail();
    UncountedWritesFail(const UncountedWritesFail&) = delete;
    UncountedWritesFail& operator=(const UncountedWritesFail&) = delete;

    // Every write seen while one lived, counted or not, as "METHOD /path".
    static QStringList writesSeen();
};

// A test's own write straight through a repository (preparing what a screen then shows), which no screen
// made: not held against the write path while this lives.
class DirectWrites {
public:
    DirectWrites();
    ~DirectWrites();
    DirectWrites(const DirectWrites&) = delete;
    DirectWrites& operator=(const DirectWrites&) = delete;
};

} // namespace testsupport
