#include "features/viagens/data/c.h"
