/*
 * Refreshes data when the application comes back to the foreground. State changes pass through
 * onApplicationStateChanged(), which picks out real returns and calls onResumed(). That raises the
 * Resume event, at most once per throttle window, and starts a context fetch if a token is stored.
 */
#include "features/auth/data/organization_context_lifecycle.h"

#include "core/storage/storage_providers.h"
#include "features/auth/data/organization_context_controller.h"

#include <QElapsedTimer>
#include <QGuiApplication>

// Counts from its first call, so only differences between two readings mean anything.
qint64 monotonicMilliseconds() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

OrganizationContextLifecycle::OrganizationContextLifecycle(ProviderContainer& container, QObject* parent,
                                                           Clock clock)
    : QObject(parent), m_container(container),
      m_clock(clock ? std::move(clock) : container.read(resumeThrottleClockProvider)) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Starting inactive leaves this false, so the first activation is taken as startup, not as
        // a return.
        m_seenActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &OrganizationContextLifecycle::onApplicationStateChanged);
    }
}

// Active, inactive, active gives one resume. Several inactive states in a row still count as a
// single absence.
void OrganizationContextLifecycle::onApplicationStateChanged(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) {
        if (m_seenActive)
            m_away = true;
        return;
    }
    const bool isReturn = m_seenActive && m_away;
    m_seenActive = true;
    m_away = false;
    if (isReturn)
        onResumed();
}

// The throttle covers only the invalidation; the context fetch is tried on each return.
void OrganizationContextLifecycle::onResumed() {
    invalidateDataProviders();
    // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
    const QPointer<OrganizationContextLifecycle> self(this);
    refreshContext(self, &m_container);
}

void OrganizationContextLifecycle::invalidateDataProviders() {
    const qint64 now = m_clock();
    // Whole seconds, truncated: 29.9 s is still fewer than 30.
    if (m_lastInvalidationMs && (now - *m_lastInvalidationMs) / 1000 < kInvalidationThrottle.count())
        return;
    // Skipped returns leave this mark alone, so the window runs from the last event raised and
    // frequent switching cannot postpone the next one forever.
    m_lastInvalidationMs = now;
    // The holders declare it: trips, payables and receivables, cash movements, consolidated figures, boats.
    m_container.raise(LifetimeEvent::Resume);
}

QCoro::Task<void> OrganizationContextLifecycle::refreshContext(QPointer<OrganizationContextLifecycle> self,
                                                               ProviderContainer* container) {
    const auto token = container->read(secureStorageProvider)->readToken();
    // Signed out means no request. The counter therefore counts fetches begun, not returns, and
    // self is not used after the co_await.
    if (!self || !token || token->isEmpty())
        co_return;
    ++self->m_refreshesStarted;
    co_await container->notifier(organizationContextProvider).refresh();
}

const Provider<std::function<qint64()>> resumeThrottleClockProvider{
    "resumeThrottleClockProvider", [](Ref) { return std::function<qint64()>(&monotonicMilliseconds); },
    KeepAlive::Yes, Lifetime::wholeRun()};

template class Provider<std::function<qint64()>>;

#include "moc_organization_context_lifecycle.cpp"
