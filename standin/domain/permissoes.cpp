// The signed-in user's own permission map.
#include "server/auth.h"
#include "server/domains.h"
#include "server/router.h"

namespace standin::permissoes {

void schema(Store&) {}

void routes(Router& router) {
    router.get("/permissoes/me", [](Request& req) {
        const CurrentUser& user = currentUser(req);
        return jsonReply(QJsonObject{{QStringLiteral("permissoes"), permissionMapOf(req.store(), user)}});
    });
}

// Profiles and their maps are seeded with the users (domain "sessao").
void seed(Store&, const SeedContext&) {}

} // namespace standin::permissoes
