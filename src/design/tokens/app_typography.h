#pragma once

#include <QFont>

// The interface typeface. Qt draws empty boxes, not an error, when a family is missing, so the fonts are
// registered from the bundled resources before any widget is built.
inline constexpr char kInterFamily[] = "Inter";

// Registers the bundled Inter faces; true when the family resolves afterwards. Safe to call again.
bool registerInterFonts();

// Inter at a pixel size and weight (letter spacing in pixels, 0 for none).
QFont appFont(qreal pixelSize, QFont::Weight weight = QFont::Normal, qreal letterSpacing = 0);
