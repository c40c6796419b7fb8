#pragma once

// The shell's widgets, for the places that put the shell together and for tests.
#include "app/shell/app_bottom_nav.h"
#include "app/shell/app_topbar.h"
#include "app/shell/barco_menu.h"
#include "app/shell/barco_sheet.h"
#include "app/shell/global_search_dialog.h"
#include "app/shell/narrow_only_widget.h"
#include "app/shell/quick_add_sheet.h"
#include "app/shell/shell_barco_selector.h"
#include "app/shell/shell_identity_bar.h"
#include "app/shell/shell_overlay.h"
#include "app/shell/shell_page_bars.h"
#include "app/shell/wide_only_widget.h"
#include "design/tokens/app_colors.h"
