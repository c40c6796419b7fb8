#include "server/auth.h"
#include "server/domains.h"
#include "server/router.h"
#include "server/server.h"
#include "store/store.h"

namespace standin::sessao {

void schema(Store&) {}

void routes(Router&) {}

void seed(Store&, const SeedContext&) {}

} // namespace standin::sessao
