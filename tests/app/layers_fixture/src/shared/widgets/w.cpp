#include "shared/widgets/w.h"
#include "core/state/provider.h"
#include "app/shell/shell_widgets.h"
#include "features/barcos/data/barco.h"
