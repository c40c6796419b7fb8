#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <memory>

class Router;

// Lives with the window: makes the push service exist from start-up on and takes the user to the
// dashboard when a notification is tapped (the navigation guard still decides).
class PushNotificationListener : public QObject {
    Q_OBJECT
public:
    PushNotificationListener(ProviderContainer& container, std::shared_ptr<Router> router,
                             QObject* parent = nullptr);

private:
    std::shared_ptr<Router> m_router;
    Subscription m_tapCount;
};
