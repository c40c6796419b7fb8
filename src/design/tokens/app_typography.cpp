#include "design/tokens/app_typography.h"

#include "design/fonts/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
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
        m_advance = textAdvance(text, font);
        m_text = text;
        m_font = font;
    }
    return m_advance;
}

qreal textAdvance(const QString& text, const QFont& font) {
    // Kept for every widget of the interface thread: a screen built again measures the same texts as the
    // last one, and a font resolves the same way for the whole run.
    static QHash<std::pair<QString, QFont>, qreal> medidos;
    constexpr qsizetype kMedidos = 4096;
    const std::pair<QString, QFont> chave(text, font);
    auto it = medidos.constFind(chave);
    if (it == medidos.cend()) {
        if (medidos.size() >= kMedidos)
            medidos.clear();
        it = medidos.insert(chave, QFontMetricsF(font).horizontalAdvance(text));
    }
    return *it;
}
