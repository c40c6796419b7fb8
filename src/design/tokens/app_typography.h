#pragma once

#include <QFont>

// The interface typeface. Qt draws empty boxes, not an error, when a family is missing, so the fonts are
// registered from the bundled resources before any widget is built.
inline constexpr char kInterFamily[] = "Inter";

// Registers the bundled Inter faces; true when the family resolves afterwards. Safe to call again.
bool registerInterFonts();

// Inter at a pixel size and weight (letter spacing in pixels, 0 for none).
QFont appFont(qreal pixelSize, QFont::Weight weight = QFont::Normal, qreal letterSpacing = 0);

// A text's advance in a font (as QFontMetricsF measures it), measured once per text and font for the whole
// interface thread (only from it): a widget's size hint is asked for many times while a page is laid out,
// each measure shapes the whole text, and a screen built again measures the same texts as the last one.
qreal textAdvance(const QString& text, const QFont& font);
