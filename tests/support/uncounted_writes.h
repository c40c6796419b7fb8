#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// While one lives (the application and screen benches hold one) and a window is shown, a write (POST, PUT,
// PATCH, DELETE) that leaves while the one write path counts nothing fails the running test, naming it:
// every write the application makes goes through that path, so a new write made outside it fails whichever
// test drives the screen that makes it. With no window shown, a test is driving repositories, not screens.
// The sign-in and the token renewal are not counted, by design.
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
