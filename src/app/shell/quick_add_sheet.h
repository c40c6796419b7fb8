#pragma once

#include "app/shell/shell_logic.h"

#include <QList>

class QWidget;
class Router;
class ShellOverlay;

// The "Adicionar" sheet; choosing a tile closes it, then goes to the action's route.
ShellOverlay* openQuickAddSheet(QWidget* over, Router& router, const QList<QuickAddAction>& actions);
