#include "features/viagens/presentation/v.h"
#include "app/shell/app_shell.h"
