#pragma once

#include "shared/widgets/app_snackbar.h"

#include <QString>

namespace testsupport {

// The floating messages a window's host has shown, as a test reads them. Screens show most messages for
// two to four seconds; a test process that a loaded machine starves for a moment may look only after the
// message has left the screen, and would then see nothing whatever was shown. This reads the latest
// message shown instead, counted from a mark: a step whose message repeats the one before, or that must
// show none, marks first, so an older message cannot answer for it.
class MessagesShown {
public:
    MessagesShown() = default;
    explicit MessagesShown(const AppSnackbarHost* host) : m_host(host) { mark(); }

    // From here on, only messages shown after this call count.
    void mark() { m_mark = m_host ? m_host->shownCount() : 0; }
    // The latest message shown since the mark, "" when none was.
    QString latest() const { return count() > 0 ? m_host->lastMessage() : QString(); }
    // How many messages were shown since the mark.
    int count() const { return m_host ? m_host->shownCount() - m_mark : 0; }

private:
    const AppSnackbarHost* m_host = nullptr;
    int m_mark = 0;
};

} // namespace testsupport
