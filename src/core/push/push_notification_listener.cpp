#include "core/push/push_notification_listener.h"

#include "core/push/push_service.h"
#include "core/router/router.h"

PushNotificationListener::PushNotificationListener(ProviderContainer& container,
                                                   std::shared_ptr<Router> router, QObject* parent)
    : QObject(parent), m_router(std::move(router)) {
    container.read(pushServiceProvider);
    // Listeners are told only of real changes, so setting the same count twice goes nowhere.
    m_tapCount = container.listen(pushTapCountProvider, [this](int count) {
        if (count > 0)
            m_router->go(QStringLiteral("/home"));
    });
}

#include "moc_push_notification_listener.cpp"
