#include "design/fonts/fonts.h"

#include <QFontDatabase>
#include <QStringList>

// The assets live in a static library: their resource initialiser must be referenced explicitly.
static void initAssetResources() {
    Q_INIT_RESOURCE(assets);
}

void initAssets() {
    static bool done = false;
    if (!done) {
        initAssetResources();
        done = true;
    }
}

QString registerBundledFonts() {
    initAssets();
    static QString family;
    if (!family.isEmpty())
        return family;
    const char* files[] = {":/fonts/Inter-Regular.otf",  ":/fonts/Inter-Medium.otf",
                           ":/fonts/Inter-SemiBold.otf", ":/fonts/Inter-Bold.otf",
                           ":/fonts/Roboto-Regular.ttf", ":/fonts/Roboto-Bold.ttf"};
    for (const char* f : files) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(f));
        if (id >= 0 && family.isEmpty()) {
            const auto families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                family = families.first();
        }
    }
    return family;
}
