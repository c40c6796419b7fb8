#include "features/viagens/presentation/v.h"
#include "features/auth/data/login_models.h"
#include "shared/widgets/w.h"
  #  include "features/auth/presentation/login_screen.h"
