#include "core/auth/session_expired_event.h"

#include <algorithm>
#include <chrono>

SessionExpiredEvent SessionExpiredEvent::now(QString message) {
    static qint64 last = 0;
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    // Two notices in the same microsecond would read as one to the listener.
    last = std::max(micros, last + 1);
    return {last, std::move(message)};
}
