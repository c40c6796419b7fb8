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

qreal textAdvance(const QString& text, const QFont& font) {
    // A font resolves the same way for the whole run, so an advance once measured holds.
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
