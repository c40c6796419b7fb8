// A feature no other includes may include any feature's data: no cycle.
#include "features/auth/data/login_models.h"
