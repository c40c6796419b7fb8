/*
 * Draws a turning arc whose position depends only on elapsed time. The timer merely asks for
 * repaints; paintEvent() reads m_clock and works out angle and length afresh, so no animation
 * state is stored between frames. showEvent() and hideEvent() start and stop the timer, which is
 * also what isSpinning() reports.
 */
#include "shared/widgets/app_spinner.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kFrameMs = 16;
constexpr qreal kTurnMs = 900.0;   // one turn of the arc
constexpr qreal kSweepMs = 1400.0; // one grow-and-shrink of its length

} // namespace

AppSpinner::AppSpinner(int diameter, QWidget* parent)
    : QWidget(parent), m_diameter(diameter), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("Carregando"));
    m_timer->setInterval(kFrameMs);
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    new TokenContextWatcher(this, [this] { update(); });
}

QWidget* AppSpinner::centred(const QString& objectName, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(objectName);
    box->setMinimumHeight(kCentredMinHeight);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the spinner a child of the box, so it is destroyed with it. The box itself
    // belongs to the parent, or to the caller while that is null.
    layout->addWidget(new AppSpinner, 0, Qt::AlignCenter);
    return box;
}

bool AppSpinner::isSpinning() const {
    return m_timer->isActive();
}

QSize AppSpinner::sizeHint() const {
    return {m_diameter, m_diameter};
}

void AppSpinner::showEvent(QShowEvent* event) {
    // Started only once: after being hidden, the arc appears where the running clock puts it
    // instead of jumping back to the start.
    if (!m_clock.isValid())
        m_clock.start();
    m_timer->start();
    QWidget::showEvent(event);
}

void AppSpinner::hideEvent(QHideEvent* event) {
    m_timer->stop();
    QWidget::hideEvent(event);
}

void AppSpinner::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A tenth of the diameter, but at least 2: 32 gives 3.2, while 16 would give 1.6 and is raised
    // to 2.
    const qreal stroke = std::max(2.0, m_diameter / 10.0);
    // The pen is centred on the ring, so half its width plus one pixel is taken off each side to
    // keep it from being clipped. At diameter 32 that is 2.6 a side, a ring 26.8 wide.
    const QRectF ring =
        QRectF(rect()).adjusted(stroke / 2 + 1, stroke / 2 + 1, -stroke / 2 - 1, -stroke / 2 - 1);
    p.setPen(QPen(c.primaryBorder(), stroke));
    p.drawEllipse(ring);
    // The angle comes from the clock, not from counted frames, so a busy interface thread slows nothing down.
    const qreal t = m_clock.isValid() ? qreal(m_clock.elapsed()) : 0.0;
    // At 225 ms a quarter of the 900 ms turn has passed: 90 degrees.
    const qreal start = std::fmod(t / kTurnMs, 1.0) * 360.0;
    const qreal phase = std::fmod(t / kSweepMs, 1.0);
    // The cosine moves smoothly between 40 degrees at phase 0 and 240 at phase 0.5, then back, so
    // the length does not jump where the phase wraps.
    const qreal span = 40.0 + 200.0 * (0.5 - 0.5 * std::cos(phase * 2 * M_PI));
    QPen arc(c.primary(), stroke, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arc);
    // drawArc() counts in sixteenths of a degree, anticlockwise from three o'clock. The minus
    // signs make it clockwise: 90 degrees becomes -1440.
    p.drawArc(ring, int(-start * 16), int(-span * 16));
}

#include "moc_app_spinner.cpp"
