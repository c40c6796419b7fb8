#pragma once

#include "core/router/router.h"
#include "core/state/provider.h"

#include <memory>
#include <optional>

// The one table of the client's screens, in order. Each route parses its arguments from the
// location; screens not built yet show a placeholder page with the route's name and arguments.
std::vector<RouteDefinition> appRoutes();

// The permission target the guard checks for a route, written "modulo/tela/acao" ("-" for no
// screen, a trailing " admin" for admin-only); empty for routes open to anyone signed in.
// Kept beside the table so a test can hold the guard's mapping to it.
QString appRouteTargetText(const QString& routeName, const RouteState& state);

// The side the settlements screen opens on ("tripulacao" or "dono"); written by "/acerto?foco=".
inline const StateProvider<std::optional<QString>> acertoFocoProvider{
    "acertoFocoProvider", [](Ref) { return std::optional<QString>{}; }};

// The router lives for the whole run: built once, never invalidated.
inline const Provider<std::shared_ptr<Router>> appRouterProvider{
    "appRouterProvider", [](Ref) { return std::make_shared<Router>(appRoutes()); }};

// The trips screen's initial tab: the "tab" query as a whole number, 0 when absent or not one.
int routeTabIndex(const RouteState& state);
