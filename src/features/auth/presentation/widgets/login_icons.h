#pragma once

#include <QColor>
#include <QIcon>

// The login screen's own glyphs, drawn as outlines so they stay sharp at any size.
enum class LoginGlyph { Save, EyeOpen, EyeClosed, CrossedCircle };

QIcon loginIcon(LoginGlyph glyph, const QColor& color, int logicalSize = 20);
