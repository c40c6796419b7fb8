// Draws the project's own marlin artwork (the login illustration and the top bar's icon) into PNGs
// under assets/images. Run by hand after a change to the drawing; the PNGs are committed.
//   QT_QPA_PLATFORM=offscreen build/tests/features/auth/make_brand_images assets/images
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The marlin, facing left, in a 1000 × 500 box.
QPainterPath marlinBody() {
    QPainterPath p;
    p.moveTo(30, 248);                       // bill tip
    p.lineTo(228, 238);                      // bill top to the head
    p.cubicTo(250, 222, 290, 205, 360, 196); // forehead
    p.cubicTo(470, 182, 640, 205, 790, 238); // back to the tail stalk
    p.cubicTo(840, 190, 890, 140, 955, 92);  // upper tail lobe
    p.cubicTo(925, 160, 900, 215, 872, 252); // tail fork
    p.cubicTo(900, 290, 925, 345, 955, 412); // lower tail lobe
    p.cubicTo(890, 365, 840, 315, 790, 266); // back to the stalk
    p.cubicTo(640, 305, 470, 322, 360, 306); // belly
    p.cubicTo(300, 298, 252, 282, 232, 262); // chin
    p.lineTo(30, 252);
    p.closeSubpath();
    return p;
}

QPainterPath marlinSail() {
    QPainterPath p;
    p.moveTo(300, 206);
    p.cubicTo(320, 140, 350, 90, 380, 70);
    p.cubicTo(430, 95, 520, 110, 600, 150);
    p.cubicTo(620, 170, 630, 190, 640, 210);
    p.closeSubpath();
    return p;
}

QPainterPath marlinFins() {
    QPainterPath p;
    p.moveTo(340, 288);
    p.cubicTo(380, 320, 420, 350, 470, 372);
    p.cubicTo(440, 330, 420, 305, 400, 290);
    p.closeSubpath();
    p.moveTo(690, 292);
    p.cubicTo(705, 315, 715, 330, 735, 342);
    p.cubicTo(730, 318, 728, 300, 722, 286);
    p.closeSubpath();
    p.moveTo(700, 215);
    p.cubicTo(712, 196, 722, 186, 742, 178);
    p.cubicTo(738, 196, 736, 212, 734, 224);
    p.closeSubpath();
    return p;
}

// Draws the marlin into `target` (a rectangle with the 2:1 box inside it), shaded or flat.
void drawMarlin(QPainter& g, const QRectF& target, bool flat, const QColor& flatColor = Qt::white) {
    g.save();
    const qreal s = std::min(target.width() / 1000.0, target.height() / 500.0);
    g.translate(target.center().x() - 500 * s, target.center().y() - 250 * s);
    g.scale(s, s);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    if (flat) {
        g.setBrush(flatColor);
        g.drawPath(marlinSail());
        g.drawPath(marlinBody());
        g.drawPath(marlinFins());
        g.restore();
        return;
    }
    QLinearGradient sail(0, 60, 0, 220);
    sail.setColorAt(0, QColor(0x1D, 0x4E, 0xD8));
    sail.setColorAt(1, QColor(0x0B, 0x25, 0x6E));
    g.setBrush(sail);
    g.drawPath(marlinSail());
    // Sail rays.
    g.setPen(QPen(QColor(255, 255, 255, 60), 3));
    for (int i = 0; i < 6; ++i) {
        const qreal x = 330 + i * 50;
        g.drawLine(QPointF(x, 205), QPointF(x + 25 + i * 4, 100 + i * 12));
    }
    g.setPen(Qt::NoPen);
    QLinearGradient body(0, 190, 0, 320);
    body.setColorAt(0.0, QColor(0x12, 0x2E, 0x7A));
    body.setColorAt(0.45, QColor(0x3B, 0x82, 0xF6));
    body.setColorAt(0.62, QColor(0xBF, 0xD7, 0xF5));
    body.setColorAt(1.0, QColor(0xF1, 0xF5, 0xFB));
    g.setBrush(body);
    g.drawPath(marlinBody());
    // The tail in the fins' dark blue, so it does not fade into the belly's white.
    g.save();
    g.setClipRect(QRectF(800, 0, 200, 500));
    QLinearGradient tail(0, 90, 0, 420);
    tail.setColorAt(0, QColor(0x1D, 0x4E, 0xD8));
    tail.setColorAt(1, QColor(0x0B, 0x25, 0x6E));
    g.setBrush(tail);
    g.drawPath(marlinBody());
    g.restore();
    // Stripes along the flank.
    g.save();
    g.setClipPath(marlinBody());
    g.setBrush(QColor(0xA5, 0xC8, 0xFF, 110));
    for (int i = 0; i < 7; ++i) {
        const qreal x = 420 + i * 48;
        QPainterPath stripe;
        stripe.moveTo(x, 200);
        stripe.lineTo(x + 12, 200);
        stripe.lineTo(x - 6, 285);
        stripe.lineTo(x - 18, 285);
        stripe.closeSubpath();
        g.drawPath(stripe);
    }
    g.restore();
    g.setBrush(QColor(0x0B, 0x25, 0x6E));
    g.drawPath(marlinFins());
    // Eye.
    g.setBrush(QColor(0xF8, 0xFA, 0xFC));
    g.drawEllipse(QPointF(262, 240), 9, 9);
    g.setBrush(QColor(0x0F, 0x17, 0x2A));
    g.drawEllipse(QPointF(263, 240), 5, 5);
    g.restore();
}

QImage marlinIllustration() {
    QImage img(1200, 600, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    // A wave under the fish.
    QPainterPath wave;
    wave.moveTo(60, 500);
    for (int i = 0; i < 6; ++i)
        wave.cubicTo(60 + i * 180 + 45, 470, 60 + i * 180 + 135, 530, 60 + (i + 1) * 180, 500);
    g.setPen(QPen(QColor(0x93, 0xC5, 0xFD, 150), 8, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(wave);
    g.setPen(QPen(QColor(0x93, 0xC5, 0xFD, 80), 6, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(wave.translated(40, 36));
    drawMarlin(g, QRectF(60, 20, 1080, 500), false);
    return img;
}

// The top bar's icon: the marlin in white on a rounded brand-blue tile.
QImage topbarIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0x1E, 0x3A, 0x8A));
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
    drawMarlin(g, QRectF(size * 0.06, size * 0.18, size * 0.88, size * 0.64), true, Qt::white);
    return img;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets/images");
    QDir().mkpath(out);
    bool ok = true;
    ok &= marlinIllustration().save(out + QStringLiteral("/login_marlin.png"));
    ok &= topbarIcon(128).save(out + QStringLiteral("/icon_topbar.png"));
    return ok ? 0 : 1;
}
