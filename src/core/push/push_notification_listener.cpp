#include "core/push/push_notification_listener.h"

#include "core/push/push_service.h"
#include "core/router/router.h"

PushNotificationListener::PushNotificationListener(ProviderContainer& container,
                                                   std::shared_ptr<Router> router, QObject* parent)
    : QObject(parent), router_(std::move(router)) {
    container.read(pushServiceProvider);
    // Listeners are told only of real changes, so setting the same count twice goes nowhere.
    tapCount_ = container.listen(pushTapCountProvider, [this](int count) {
        if (count > 0)
            router_->go(QStringLiteral("/home"));
    });
}

#include "moc_push_notification_listener.cpp"
