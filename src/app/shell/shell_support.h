#pragma once

#include "app/shell/shell_chrome.h"
#include "core/permissions/acesso_atual.h"
#include "core/permissions/app_permission.h"

#include <QColor>
#include <QString>
#include <optional>

class Consumer;
class ProviderContainer;
class QLayout;
class QWidget;
class Router;

// Pieces the shell's widgets share: what the chrome knows of the user, the square icon button, and the
// outcome of "Sair".

// What the chrome knows of the user so far; none while loading or failed.
// It keeps the last map while it reloads: its entries do not blink through the role's defaults.
AcessoUsuario watchKnownUser(Consumer* c);

// A square chrome icon button: its tooltip is its only text.
ChromeButton* iconButton(QWidget* parent, ShellIcon icon, const QString& tooltip, int size, int iconSize,
                         bool filled, QColor iconColor = kChromeText);

// Deletes every item of the layout, its widgets later.
void clearLayout(QLayout* layout);

// "Sair" from the chrome: waits for the writes under way (awaitWritesBeforeSignOut), ends the session, then
// shows the sign-in screen, or, when the sign-out failed, why, on the screen the user stays on; either way
// it tells how many changes were dropped unsent, if any.
void signOutFrom(QWidget* from, ProviderContainer& container, Router& router);
