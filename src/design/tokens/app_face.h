#pragma once

class QWidget;

// The face of a widget (wide and always light, or narrow in the theme) is decided by the window it is shown
// in: its top-level ancestor, through the dialogs and panels opened over the application's window. A
// widget not shown in any window yet (a screen being built, before its frame takes it) is decided by the
// application's window, the one it is going to be shown in, never by its own unparented size.
namespace AppColorsCtx {
QWidget* faceWindow(const QWidget* widget);
// The deciding window's width.
int windowWidth(const QWidget* widget);
// At least kWideBreakpoint wide.
bool isWide(const QWidget* widget);
// The application's window, set by the window itself while it lives (nullptr: none).
void setAppWindow(QWidget* window);
QWidget* appWindow();
} // namespace AppColorsCtx
