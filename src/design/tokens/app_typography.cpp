#include "design/tokens/app_typography.h"

#include "design/fonts/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

bool registerInterFonts() {
    // One registration path for every bundled typeface (the app's start-up uses it too).
    registerBundledFonts();
    return QFontDatabase::families().contains(QLatin1String(kInterFamily));
}

QFont appFont(qreal pixelSize, QFont::Weight weight, qreal letterSpacing) {
    QFont font(QString::fromLatin1(kInterFamily));
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(weight);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

qreal CachedAdvance::of(const QString& text, const QFont& font) {
    if (m_advance < 0 || text != m_text || font != m_font) {
        m_advance = QFontMetricsF(font).horizontalAdvance(text);
        m_text = text;
        m_font = font;
    }
    return m_advance;
}
