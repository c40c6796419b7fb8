/*
 * Answers each push operation at once, without suspending on anything: registration returns the
 * fixed unsupported text, and unregister() just clears the in-memory token and logs. The two
 * providers expose the service and the tap count, which starts at 0.
 */
#include "core/push/push_service.h"

#include <QDebug>

QCoro::Task<QString> PushService::requestPermissionAndRegister() {
    co_return kUnsupportedAnswer;
}

QCoro::Task<void> PushService::clearBadge() {
    co_return;
}

QCoro::Task<void> PushService::unregister() {
    m_deviceToken.reset();
    qDebug().noquote() << QStringLiteral("[PushService] unregister: sem token registrado nesta sessão, skip");
    co_return;
}

const Provider<std::shared_ptr<PushService>> pushServiceProvider{
    "pushServiceProvider", [](Ref) { return std::make_shared<PushService>(); }};

const StateProvider<int> pushTapCountProvider{"pushTapCountProvider", [](Ref) { return 0; }, KeepAlive::Yes,
                                              Lifetime::wholeRun()};

template class Provider<std::shared_ptr<PushService>>;
