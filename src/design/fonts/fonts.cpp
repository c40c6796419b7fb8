#include "design/fonts/fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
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
        const QString path = QString::fromLatin1(f);
        // Read in place from the program's own image: registering a file copies it whole, and touching
        // every page of the typefaces costs start-up more than the few tables the font database reads.
        const QResource resource(path);
        const int id = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
                           ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                                 reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())))
                           : QFontDatabase::addApplicationFont(path);
        if (id >= 0 && family.isEmpty()) {
            const auto families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                family = families.first();
        }
    }
    return family;
}
