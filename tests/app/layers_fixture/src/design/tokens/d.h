#pragma once
#include "design/tokens/app_colors.h"
#include "core/theme/theme_mode.h"
