#include "server/auth.h"
#include "server/domains.h"
#include "server/router.h"
#include "store/store.h"

namespace standin::permissoes {

void schema(Store&) {}

void routes(Router&) {}

void seed(Store&, const SeedContext&) {}

} // namespace standin::permissoes
