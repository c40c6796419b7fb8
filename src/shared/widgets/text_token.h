#pragma once

#include "design/tokens/app_colors.h"

#include <QString>
#include <functional>

class QAbstractButton;
class QIcon;
class QWidget;

// Draws a widget's text in a colour token of its current face: set now and again whenever the theme or
// the window's face changes. Calling it again only swaps the token.
void setTextToken(QWidget* widget, AppColorToken token);

// A widget's own style sheet made from the tokens of its current face: made and set now, and made again
// whenever the theme or the window's face changes. Calling it again replaces the recipe (a row whose
// state picks other tokens), so a widget never follows two recipes.
using FaceStyleSheet = std::function<QString(const AppColorsOf&)>;
void setFaceStyleSheet(QWidget* widget, FaceStyleSheet sheet);

// A button's monochrome icon filled with a colour token of its current face, at a logical size: tinted now
// and again whenever the theme or the window's face changes. Calling it again swaps icon and token.
void setIconToken(QAbstractButton* button, const QIcon& icon, int logicalSize, AppColorToken token);
