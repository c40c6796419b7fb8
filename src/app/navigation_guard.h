#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class ProviderContainer;
class Router;

// The redirect run before every navigation: open paths, session, forced update, then the permission target
// of the route the router matches for the location, against the owner flag, the role and a freshly fetched
// permission map. Answers none to stay, or the location to go to instead.
QCoro::Task<std::optional<QString>> navigationGuard(ProviderContainer* container, Router* router,
                                                    QString location);

// Installs the guard as the router's one redirect. The container must outlive the router.
void installNavigationGuard(Router& router, ProviderContainer& container);
