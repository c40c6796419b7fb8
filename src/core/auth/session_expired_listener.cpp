/*
 * Watches sessionExpiredProvider and turns each notice with a new timestamp into one navigation,
 * followed by a snackbar unless the account was closed. Both effects go through callbacks given at
 * construction.
 */
#include "core/auth/session_expired_listener.h"

#include "core/auth/session_providers.h"

#include <QTimer>

SessionExpiredListener::SessionExpiredListener(ProviderContainer& container, Navigate navigate,
                                               ShowErrorSnackbar showErrorSnackbar, QObject* parent)
    : QObject(parent), m_navigate(std::move(navigate)), m_showErrorSnackbar(std::move(showErrorSnackbar)) {
    // The stamp of a notice already held is recorded before listening, so being handed that same
    // notice later changes nothing.
    if (const auto& current = container.read(sessionExpiredProvider))
        m_lastTimestamp = current->timestamp;
    m_subscription = container.listen(
        sessionExpiredProvider, [this](const std::optional<SessionExpiredEvent>& next) { onNotice(next); });
}

void SessionExpiredListener::onNotice(const std::optional<SessionExpiredEvent>& next) {
    if (!next || next->timestamp == m_lastTimestamp)
        return;
    // Recorded before the callbacks run, so the same notice arriving again during navigation is
    // ignored.
    m_lastTimestamp = next->timestamp;
    if (next->message == kAccountClosedMessage) {
        if (m_navigate)
            m_navigate(QStringLiteral("/conta-encerrada"));
        return;
    }
    if (m_navigate)
        m_navigate(QStringLiteral("/login"));
    // Deferred past the navigation, so the message is shown over the login screen and is not dropped
    // with the screen being left.
    QTimer::singleShot(0, this, [this, message = next->message] {
        // The timer has this listener as its context, so destroying the listener first cancels the
        // message.
        if (m_showErrorSnackbar)
            m_showErrorSnackbar(message);
    });
}

#include "moc_session_expired_listener.cpp"
