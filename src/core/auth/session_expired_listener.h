#pragma once

#include "core/auth/session_expired_event.h"
#include "core/state/provider_container.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// Turns each new session-end notice into navigation: the account-closed notice to "/conta-encerrada"
// without a message; any other to "/login", with the notice's text as a red snackbar once the login
// screen is in place. A notice published before the listener existed is not acted on.
class SessionExpiredListener : public QObject {
    Q_OBJECT
public:
    using Navigate = std::function<void(QString location)>;
    using ShowErrorSnackbar = std::function<void(QString message)>;

    SessionExpiredListener(ProviderContainer& container, Navigate navigate,
                           ShowErrorSnackbar showErrorSnackbar, QObject* parent = nullptr);

private:
    void onNotice(const std::optional<SessionExpiredEvent>& next);

    Navigate m_navigate;
    ShowErrorSnackbar m_showErrorSnackbar;
    std::optional<qint64> m_lastTimestamp;
    Subscription m_subscription;
};
