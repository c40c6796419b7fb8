#include "features/app_version/data/version_check_lifecycle.h"

#include "core/reporting/error_reporter.h"
#include "features/app_version/data/version_check_providers.h"

#include <QDebug>
#include <QGuiApplication>

VersionCheckLifecycle::VersionCheckLifecycle(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(container), timers_(container.read(recheckTimerSourceProvider)),
      lastState_(QGuiApplication::applicationState()), everActive_(lastState_ == Qt::ApplicationActive) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &VersionCheckLifecycle::onApplicationStateChanged);
    startTimer();
}

VersionCheckLifecycle::~VersionCheckLifecycle() = default;

void VersionCheckLifecycle::onApplicationStateChanged(Qt::ApplicationState state) {
    const Qt::ApplicationState previous = lastState_;
    lastState_ = state;
    switch (state) {
    case Qt::ApplicationActive:
        if (previous == Qt::ApplicationActive)
            return;
        if (everActive_) {
            recheck(QPointer<VersionCheckLifecycle>(this), &container_);
            // The next periodic check comes a full interval after the return, not sooner.
            startTimer();
        }
        everActive_ = true;
        return;
    case Qt::ApplicationSuspended:
        stopTimer();
        return;
    case Qt::ApplicationHidden:
    case Qt::ApplicationInactive:
        return;
    }
}

void VersionCheckLifecycle::startTimer() {
    stopTimer();
    QPointer<VersionCheckLifecycle> self(this);
    ProviderContainer* container = &container_;
    timer_ = timers_->startPeriodic(kRecheckInterval, [self, container] {
        if (self)
            recheck(self, container);
    });
}

void VersionCheckLifecycle::stopTimer() {
    timer_.reset();
}

QCoro::Task<void> VersionCheckLifecycle::recheck(QPointer<VersionCheckLifecycle> self,
                                                 ProviderContainer* container) {
    QString failure;
    try {
        container->invalidate(versionCheckProvider);
        const VersionCheckResponse answer = co_await container->future(versionCheckProvider);
        if (!self)
            co_return;
        container->set(forceUpdateRequiredProvider, answer.forceUpdate);
        co_return;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("erro desconhecido");
    }
    // The flag keeps its value; the failure is only reported.
    qDebug() << "[VersionCheck] falha ao verificar a versão:" << failure;
    if (ErrorReporter* reporter = ErrorReporter::global())
        reporter->capture(failure);
}

#include "moc_version_check_lifecycle.cpp"
