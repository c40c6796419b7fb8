// The brand backdrop and images draw in bands (so the first frame starts no painting threads): the bands
// must give the very pixels one whole call gives, with no seam where a band ends, at any size. The backdrop
// copies its lower rows from their mirrors above, which must be those pixels too, wherever it is placed.
#include "features/auth/presentation/widgets/brand_backdrop.h"
#include "features/auth/presentation/widgets/brand_image.h"

#include <QImageReader>
#include <QPainter>
#include <QRadialGradient>
#include <QResource>
#include <QScreen>
#include <QTest>

namespace {

QImage grabbed(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage canvas(const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

} // namespace

class TstBrandWidgets : public QObject {
    Q_OBJECT
private slots:
    void backdropBandsJoinWithoutSeams_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("window") << QSize(1280, 800);
        QTest::newRow("narrow, bands end mid-way") << QSize(400, 861);
        QTest::newRow("shorter than a band") << QSize(300, 20);
        QTest::newRow("three rows: one mirrored") << QSize(50, 3);
        QTest::newRow("two rows: none mirrored") << QSize(50, 2);
        QTest::newRow("one row") << QSize(50, 1);
    }
    void backdropBandsJoinWithoutSeams() {
        QFETCH(QSize, size);
        BrandBackdrop backdrop;
        backdrop.resize(size);

        QImage whole = canvas(size);
        {
            QPainter p(&whole);
            QRadialGradient g(QPointF(QRect(QPoint(0, 0), size).center()),
                              std::max(size.width(), size.height()) * 0.75);
            for (int i = 0; i < 4; ++i)
                g.setColorAt(i / 3.0, QColor::fromRgba(BrandBackdrop::kStops[i]));
            p.fillRect(QRect(QPoint(0, 0), size), g);
        }
        QCOMPARE(grabbed(backdrop), whole.convertToFormat(QImage::Format_RGB32));
        // Away from the image's corner, as in a window's backing store.
        const QPoint at(7, 5);
        QImage placed = canvas(size + QSize(12, 9));
        backdrop.render(&placed, at, QRegion(), QWidget::RenderFlags());
        QCOMPARE(placed.copy(QRect(at, size)), whole);
        QCOMPARE(placed.copy(QRect(0, 0, placed.width(), at.y())), canvas(QSize(placed.width(), at.y())));
        // The next backdrop of that size (the login's, after the splash's) paints the copy made meanwhile.
        BrandBackdrop next;
        next.resize(size);
        QTRY_VERIFY(next.paintsFromCopy());
        QCOMPARE(grabbed(next), whole.convertToFormat(QImage::Format_RGB32));
    }

    // Copied rows go where the painter may paint, never under what lies over the backdrop: a repaint of the
    // backdrop alone leaves an opaque neighbour over its lower half as it was.
    void backdropRepaintKeepsWhatLiesOverIt() {
        QWidget window;
        window.resize(300, 200);
        auto* backdrop = new BrandBackdrop(&window);
        backdrop->setGeometry(window.rect());
        auto* over = new QWidget(&window);
        over->setAutoFillBackground(true);
        QPalette red = over->palette();
        red.setColor(QPalette::Window, Qt::red);
        over->setPalette(red);
        over->setGeometry(40, 150, 100, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        backdrop->repaint();
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        QCOMPARE(shown.pixelColor(over->geometry().center()), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(over->geometry().topLeft()), QColor(Qt::red));
    }

    void imagesDrawAsOneCallWould_data() {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("width");
        QTest::newRow("marlin at its own size") << QStringLiteral(":/images/login_marlin.png") << 360;
        QTest::newRow("logo scaled down") << QStringLiteral(":/images/logo_quillmar.png") << 240;
    }
    void imagesDrawAsOneCallWould() {
        QFETCH(QString, resource);
        QFETCH(int, width);
        const QPixmap pixmap = BrandImage::load(resource);
        QVERIFY(!pixmap.isNull());
        BrandImage image(resource, width);
        QVERIFY(image.isLoaded());
        const QSize size(width + 40, image.heightForWidth(width) + 30);
        image.resize(size);

        QImage whole = canvas(size);
        {
            QPainter p(&whole);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const int h = image.heightForWidth(width);
            p.drawPixmap(QRect((size.width() - width) / 2, (size.height() - h) / 2, width, h), pixmap);
        }
        // The widget paints no background of its own: lay it over the same black.
        QImage painted = canvas(size);
        image.render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
        QCOMPARE(painted.convertToFormat(QImage::Format_RGB32), whole.convertToFormat(QImage::Format_RGB32));
    }

    // The splash's images ship decoded beside their PNGs: the two must never drift apart.
    void shippedPixelsAreThePngs_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("marlin") << QStringLiteral("login_marlin");
        QTest::newRow("logo") << QStringLiteral("logo_quillmar");
    }
    void shippedPixelsAreThePngs() {
        QFETCH(QString, name);
        const QResource raw(QStringLiteral(":/images/%1.argb").arg(name));
        QVERIFY(raw.isValid());
        QCOMPARE(raw.compressionAlgorithm(), QResource::NoCompression);
        QImageReader reader(QStringLiteral(":/images/%1.png").arg(name), "png");
        const QImage png = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!png.isNull());
        const QImage shipped = BrandImage::load(QStringLiteral(":/images/%1.png").arg(name))
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shipped, png);
    }

    void missingImageKeepsItsBox() {
        QVERIFY(BrandImage::load(QStringLiteral(":/images/nao_existe.png")).isNull());
        BrandImage image(QStringLiteral(":/images/nao_existe.png"), 200);
        QVERIFY(!image.isLoaded());
        QCOMPARE(image.heightForWidth(200), 50);
        image.resize(200, 50);
        QVERIFY(!image.grab().isNull()); // paints nothing, and does not fail
    }
};

QTEST_MAIN(TstBrandWidgets)
#include "tst_brand_widgets.moc"
