#pragma once

#include "core/router/router.h"
#include "core/state/provider.h"
#include "features/acertos/data/acerto_navegacao.h"

#include <memory>
#include <optional>

// The one table of the client's screens, in order. Each route parses its arguments from the location and
// carries its title and the permission target the guard checks; screens not built yet show a placeholder
// page with the route's title.
std::vector<RouteDefinition> appRoutes();

// A route's permission target written "modulo/tela/acao" ("-" for no screen, a trailing " admin" for
// admin-only); empty for routes open to anyone signed in.
QString appRouteTargetText(const QString& routeName, const RouteState& state);

// The target the guard checks for a location, found through the router's own match; none: no check.
std::optional<AppPermissionTarget> appPermissionForUri(const Router& router, const QString& location);

// The router lives for the whole run: built once, never invalidated.
extern const Provider<std::shared_ptr<Router>> appRouterProvider;

// The trips screen's initial tab: the "tab" query as a whole number, 0 when absent or not one.
int routeTabIndex(const RouteState& state);

// Made once, in app_routes.cpp (see provider.h).
extern template class Provider<std::shared_ptr<Router>>;
