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
// interface thread.
qreal textAdvance(const QString& text, const QFont& font);

// A text's advance in a font, looked up again only when the text or the font changes: a widget's size hint
// is asked for many times while a page is laid out, and each measure shapes the whole text.
class CachedAdvance {
public:
    qreal of(const QString& text, const QFont& font);

private:
    QString m_text;
    QFont m_font;
    qreal m_advance = -1;
};
