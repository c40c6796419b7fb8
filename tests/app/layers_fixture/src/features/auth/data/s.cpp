#include "app/app_routes.h"
#include "features/barcos/data/barco.h"
