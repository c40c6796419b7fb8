/*
 * Paints a push button whose look depends on its pressed, focused and busy state. setBusy starts
 * or stops an endless animation; each of its ticks stores a new angle and asks for a repaint, and
 * paintEvent turns that angle into the ring's position. The same flag decides whether ring or
 * label is drawn.
 */
#include "features/auth/presentation/widgets/entrar_button.h"

#include "design/tokens/app_fixed_colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

EntrarButton::EntrarButton(QWidget* parent) : QPushButton(QStringLiteral("Entrar"), parent) {
    setObjectName(QStringLiteral("entrarButton"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(900);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_angle = v.toReal();
        update();
    });
}

void EntrarButton::setBusy(bool busy) {
    // A repeated value changes nothing, so setBusy(false) on an idle button does not enable one
    // that was disabled elsewhere.
    if (m_busy == busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    if (busy)
        m_spin->start();
    else
        m_spin->stop();
    update();
}

QSize EntrarButton::sizeHint() const {
    return {200, 52};
}

void EntrarButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-pixel outline falls on whole pixels and is not cut off at the
    // widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, 14, 14);
    // Brushed metal: light at the top, a darker band in the middle, light again at the bottom.
    QLinearGradient metal(r.topLeft(), r.bottomLeft());
    const bool pressed = isDown();
    metal.setColorAt(0.0, pressed ? appFixed(AppFixed::kMetalTopPressed) : appFixed(AppFixed::kMetalTop));
    // The two middle stops lie close together to give a crisp edge: at a height of 52 the change
    // takes about 2 pixels.
    metal.setColorAt(0.48, appFixed(AppFixed::kMetalMiddle));
    metal.setColorAt(0.52, appFixed(AppFixed::kMetalMiddleLow));
    metal.setColorAt(1.0, pressed ? appFixed(AppFixed::kMetalMiddle) : appFixed(AppFixed::kMetalBottom));
    p.fillPath(shape, metal);
    p.setPen(QPen(appFixed(AppFixed::kWhite67), 1));
    p.drawPath(shape);
    if (hasFocus() && !m_busy) {
        p.setPen(QPen(appFixed(AppFixed::kMetalFocus), 2));
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 12, 12);
    }
    const QColor ink = appFixed(AppFixed::kMetalInk);
    if (m_busy) {
        const qreal d = 22;
        const QRectF ring(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
        p.setPen(QPen(appFixed(AppFixed::kMetalInkGlow), 3));
        p.drawEllipse(ring);
        p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so the
        // minus makes the ring turn clockwise: at 90 the 100-degree arc starts at six o'clock.
        p.drawArc(ring, int(-m_angle * 16), 100 * 16);
        return;
    }
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, text());
}

#include "moc_entrar_button.cpp"
