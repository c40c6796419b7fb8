#pragma once
#include "core/other.h"
#include "design/tokens/app_colors.h"
#include "features/barcos/data/barco.h"
#include <QString>
