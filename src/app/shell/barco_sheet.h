#pragma once

#include "app/shell/shell_logic.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;
class ShellOverlay;

// The boat sheet shared by the sidebar selector and the top bar chip: "Selecionar barco" and one row per
// boat.
ShellOverlay* openBarcoSheet(QWidget* over, const QList<Barco>& barcos, const QString& markedId,
                             std::function<void(QString)> onChoose);
