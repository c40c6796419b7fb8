#pragma once

#include "core/state/provider.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

qint64 monotonicMilliseconds();

// Monotonic milliseconds for the 30 s throttle; tests override it so no test waits for real time.
extern const Provider<std::function<qint64()>> resumeThrottleClockProvider;

// Around every route: on a return to the foreground it drops the cached lists most likely to have
// changed elsewhere (at most once per 30 s) and refreshes the organization context while a token is
// stored, which is also when an expired session or a closed account gets noticed.
//
// "Return to the foreground" on a desktop: the application becomes active again after it was not —
// its window was minimised, or another program had the focus — i.e. Qt's application state goes back
// to ApplicationActive. The first activation of a run is the start, not a return, and does nothing
// (the splash gate and the login do that work then).
class OrganizationContextLifecycle : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kInvalidationThrottle{30};
    // Monotonic milliseconds; none: the container's resumeThrottleClockProvider.
    using Clock = std::function<qint64()>;

    explicit OrganizationContextLifecycle(ProviderContainer& container, QObject* parent = nullptr,
                                          Clock clock = {});

    // What a return to the foreground does; public so tests can simulate one.
    void onResumed();
    // How many context refreshes resumes started (none while no token is stored).
    int refreshesStarted() const { return m_refreshesStarted; }

private:
    void onApplicationStateChanged(Qt::ApplicationState state);
    void invalidateDataProviders();
    static QCoro::Task<void> refreshContext(QPointer<OrganizationContextLifecycle> self,
                                            ProviderContainer* container);

    ProviderContainer& m_container;
    Clock m_clock;
    std::optional<qint64> m_lastInvalidationMs; // none: the first resume always invalidates
    bool m_seenActive = false;
    bool m_away = false;
    int m_refreshesStarted = 0;
};

// Made once, in organization_context_lifecycle.cpp (see provider.h).
extern template class Provider<std::function<qint64()>>;
