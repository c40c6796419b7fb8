#include "design/tokens/app_typography.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

static void initAssets() {
    // The resources live in a static library: they must be pulled in by name.
    Q_INIT_RESOURCE(assets);
}

bool registerInterFonts() {
    static bool registered = false;
    if (!registered) {
        initAssets();
        for (const char* face : {"Regular", "Medium", "SemiBold", "Bold"})
            QFontDatabase::addApplicationFont(
                QStringLiteral(":/fonts/Inter-%1.otf").arg(QLatin1String(face)));
        registered = true;
    }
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
