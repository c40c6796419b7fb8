/*
 * Follows the application's state and a periodic timer, and both lead to recheck, which asks for a
 * fresh version answer and copies its forced-update flag into the shared provider. A return to the
 * active state also restarts the timer, and suspension stops it. A failed check is logged and
 * reported but changes no flag.
 */
#include "features/app_version/data/version_check_lifecycle.h"

#include "core/reporting/error_reporter.h"
#include "features/app_version/data/version_check_providers.h"

#include <QDebug>
#include <QGuiApplication>

// m_everActive is computed from m_lastState, so m_lastState must stay declared before it in the
// class.
VersionCheckLifecycle::VersionCheckLifecycle(ProviderContainer& container, QObject* parent)
    : QObject(parent), m_container(container), m_timers(container.read(recheckTimerSourceProvider)),
      m_lastState(QGuiApplication::applicationState()), m_everActive(m_lastState == Qt::ApplicationActive) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &VersionCheckLifecycle::onApplicationStateChanged);
    startTimer();
}

VersionCheckLifecycle::~VersionCheckLifecycle() = default;

void VersionCheckLifecycle::onApplicationStateChanged(Qt::ApplicationState state) {
    const Qt::ApplicationState previous = m_lastState;
    m_lastState = state;
    switch (state) {
    case Qt::ApplicationActive:
        // A repeated active notice is not a return and must not trigger another check.
        if (previous == Qt::ApplicationActive)
            return;
        if (m_everActive) {
            recheck(QPointer<VersionCheckLifecycle>(this), &m_container);
            // The next periodic check comes a full interval after the return, not sooner.
            startTimer();
        }
        m_everActive = true;
        return;
    case Qt::ApplicationSuspended:
        // Dropping the handle ends the ticks; a mere loss of focus, handled below, leaves them
        // running.
        stopTimer();
        return;
    case Qt::ApplicationHidden:
    case Qt::ApplicationInactive:
        return;
    }
}

void VersionCheckLifecycle::startTimer() {
    // The old timer goes first, so two never run together.
    stopTimer();
    QPointer<VersionCheckLifecycle> self(this);
    ProviderContainer* container = &m_container;
    m_timer = m_timers->startPeriodic(kRecheckInterval, [self, container] {
        if (self)
            recheck(self, container);
    });
}

void VersionCheckLifecycle::stopTimer() {
    m_timer.reset();
}

// A static coroutine with parameters by value: it can outlive the object while waiting, so it
// relies on the QPointer rather than on this.
QCoro::Task<void> VersionCheckLifecycle::recheck(QPointer<VersionCheckLifecycle> self,
                                                 ProviderContainer* container) {
    QString failure;
    try {
        // Without this the wait below could be met by the answer already held.
        container->invalidate(versionCheckProvider);
        const VersionCheckResponse answer = co_await container->future(versionCheckProvider);
        // The object may have been destroyed during the wait; its answer is then dropped.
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
