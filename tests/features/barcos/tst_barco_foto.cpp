/*
 * Pins how a photo is brought under kFotoMaxBytes, first with an encoder scripted per quality,
 * then with the platform's own. The scripted encoder can also record the qualities asked, so the
 * tests see the order of the attempts as well as the bytes. compressFoto works on bytes in memory
 * and may throw; prepareFotoBytes reads a file and falls back to its unchanged bytes when
 * compression fails, so it throws only where the file cannot be read.
 */
#include "features/barcos/data/barco_foto.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QMap>
#include <QTest>
#include <stdexcept>

namespace {

// An encoder whose result size per quality is scripted; -1 gives no result, -2 throws.
FotoEncoder scripted(QMap<int, qsizetype> sizes, QList<int>* asked = nullptr) {
    // The table is copied into the encoder, but asked is a bare pointer: the list must live as
    // long as the encoder is used.
    return [sizes, asked](const QByteArray&, int quality) -> std::optional<QByteArray> {
        if (asked)
            asked->append(quality);
        // A quality missing from the table gives one byte too many, so scripted({}) is an encoder
        // with which nothing fits.
        const qsizetype n = sizes.value(quality, kFotoMaxBytes + 1);
        if (n == -2)
            throw std::runtime_error("encoder failed");
        if (n == -1)
            return std::nullopt;
        return QByteArray(n, char(quality));
    };
}

} // namespace

class TstBarcoFoto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstQualityWithinTheLimitWins() {
        QList<int> asked;
        const QByteArray out =
            compressFoto(QByteArray(900000, 'x'), scripted({{85, 600000}, {75, 400000}}, &asked));
        // The 600000 bytes at 85 are refused and the 400000 at 75 taken, so 65 is never asked.
        QCOMPARE(out.size(), 400000);
        QCOMPARE(out.at(0), char(75));
        QCOMPARE(asked, QList<int>({85, 75}));
    }

    void noResultMovesOnAndAFailureEnds() {
        QCOMPARE(compressFoto(QByteArray(10, 'x'), scripted({{85, -1}, {75, 100}})).size(), 100);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, compressFoto(QByteArray(10, 'x'), scripted({{85, -2}})));
    }

    void nothingFitsSendsTheOriginalWhenSmallElseFails() {
        QList<int> asked;
        const QByteArray small(1000, 'o');
        QCOMPARE(compressFoto(small, scripted({}, &asked)), small);
        QCOMPARE(asked, QList<int>({85, 75, 65, 55, 45, 35, 25}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 compressFoto(QByteArray(kFotoMaxBytes + 1, 'o'), scripted({})));
    }

    void preparedBytesFallBackToTheFileUnchanged() {
        QTemporaryDir dir;
        const QString path = dir.filePath("grande.bin");
        const QByteArray original(kFotoMaxBytes + 10, 'g');
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(original);
        f.close();
        // No re-encoding fits and the original is too big: it still goes out as it was read.
        QCOMPARE(prepareFotoBytes(path, scripted({})), original);
        // Not a picture at all: the platform encoder fails and the bytes go out unchanged.
        QCOMPARE(prepareFotoBytes(path), original);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, prepareFotoBytes(dir.filePath("nao-existe.jpg")));
    }

    void platformEncoderShrinksARealPicture() {
        QImage image(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7 + y) % 256, (x ^ y) % 256, (x * y) % 256));
        QTemporaryDir dir;
        const QString path = dir.filePath("foto.png");
        QVERIFY(image.save(path, "PNG"));
        const QByteArray out = prepareFotoBytes(path);
        // A JPEG starts with these bytes, so the PNG was re-encoded and not passed through by the
        // fallback.
        QVERIFY(out.startsWith("\xFF\xD8\xFF"));
        QVERIFY(out.size() <= kFotoMaxBytes);
    }
};

QTEST_GUILESS_MAIN(TstBarcoFoto)
#include "tst_barco_foto.moc"
