#include "features/auth/data/organization_context_lifecycle.h"

#include "core/storage/storage_providers.h"
#include "features/auth/data/organization_context_controller.h"

#include <QElapsedTimer>
#include <QGuiApplication>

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
    : QObject(parent), container_(container),
      clock_(clock ? std::move(clock) : container.read(resumeThrottleClockProvider)) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        seenActive_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &OrganizationContextLifecycle::onApplicationStateChanged);
    }
}

void OrganizationContextLifecycle::onApplicationStateChanged(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) {
        if (seenActive_)
            away_ = true;
        return;
    }
    const bool isReturn = seenActive_ && away_;
    seenActive_ = true;
    away_ = false;
    if (isReturn)
        onResumed();
}

void OrganizationContextLifecycle::onResumed() {
    invalidateDataProviders();
    // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
    const QPointer<OrganizationContextLifecycle> self(this);
    refreshContext(self, &container_);
}

void OrganizationContextLifecycle::invalidateDataProviders() {
    const qint64 now = clock_();
    // Whole seconds, truncated: 29.9 s is still fewer than 30.
    if (lastInvalidationMs_ && (now - *lastInvalidationMs_) / 1000 < kInvalidationThrottle.count())
        return;
    lastInvalidationMs_ = now;
    // The holders declare it: trips, payables and receivables, cash movements, consolidated figures, boats.
    container_.raise(LifetimeEvent::Resume);
}

QCoro::Task<void> OrganizationContextLifecycle::refreshContext(QPointer<OrganizationContextLifecycle> self,
                                                               ProviderContainer* container) {
    const auto token = container->read(secureStorageProvider)->readToken();
    if (!self || !token || token->isEmpty())
        co_return;
    ++self->refreshesStarted_;
    co_await container->notifier(organizationContextProvider).refresh();
}

const Provider<std::function<qint64()>> resumeThrottleClockProvider{
    "resumeThrottleClockProvider", [](Ref) { return std::function<qint64()>(&monotonicMilliseconds); },
    KeepAlive::Yes, Lifetime::wholeRun()};

template class Provider<std::function<qint64()>>;

#include "moc_organization_context_lifecycle.cpp"
