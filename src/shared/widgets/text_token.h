#pragma once

#include "design/tokens/app_colors.h"

class QWidget;

// Draws a widget's text in a colour token of its current face: set now and again whenever the theme or
// the window's face changes. Calling it again only swaps the token.
void setTextToken(QWidget* widget, AppColorToken token);
