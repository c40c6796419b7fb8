/*
 * Paints a button by hand and runs its asynchronous action one tap at a time. A left click or a
 * key press starts handleTap, which marks the button busy, awaits the action, clears the mark and
 * rethrows any failure; reportFailure catches it for the handler shared by all buttons. The busy
 * flag drives the cursor, the spinner and a cross-fade between the idle and busy contents. The
 * animations only request repaints, and paintEvent reads their current values.
 */
#include "shared/widgets/app_async_action_button.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/focus_ring.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>
#include <cmath>

namespace {

std::function<void(std::exception_ptr)>& uncaughtHandler() {
    // One handler for the whole process, created on first use and returned by reference so that
    // the setter can replace it in place.
    static std::function<void(std::exception_ptr)> handler = [](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            qWarning("[AppAsyncActionButton] unhandled failure: %s", e.what());
        } catch (...) {
            qWarning("[AppAsyncActionButton] unhandled failure");
        }
    };
    return handler;
}

// A click has no caller to hand the failure to: it goes to the uncaught-error handler.
QCoro::Task<void> reportFailure(QCoro::Task<void> tap) {
    // A QCoro task starts at once and runs on after its task object is dropped, so event handlers
    // can discard the result; the catch here is the last stop for an exception.
    try {
        co_await std::move(tap);
    } catch (...) {
        // An empty handler drops the failure silently.
        if (uncaughtHandler())
            uncaughtHandler()(std::current_exception());
    }
}

QColor mix(const QColor& a, const QColor& b, qreal t) {
    // An invalid colour has no channels to blend, so with no starting colour the target shows at
    // once.
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace

void AppAsyncActionButton::setUncaughtErrorHandler(std::function<void(std::exception_ptr)> handler) {
    uncaughtHandler() = std::move(handler);
}

AppAsyncActionButton::AppAsyncActionButton(AppAsyncActionButtonOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_colorAnimation(new QVariantAnimation(this)),
      m_fade(new QVariantAnimation(this)), m_spinner(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    m_colorAnimation->setDuration(kAnimationMs);
    m_colorAnimation->setStartValue(0.0);
    m_colorAnimation->setEndValue(1.0);
    // The empty qOverload picks the update() without arguments; the animated value is read later,
    // while painting.
    connect(m_colorAnimation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_fade->setDuration(kAnimationMs);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_spinner->setDuration(1000);
    m_spinner->setStartValue(0.0);
    m_spinner->setEndValue(360.0);
    // A loop count of -1 keeps the spinner turning until setBusy stops it.
    m_spinner->setLoopCount(-1);
    connect(m_spinner, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    updateCursor();
    new TokenContextWatcher(this, [this] { update(); });
}

void AppAsyncActionButton::setOptions(AppAsyncActionButtonOptions options) {
    // The old colours must be kept before the options are replaced below, or the blend would have
    // no start. A change in either restarts both; the unchanged one blends into itself.
    if (options.fill != m_options.fill || options.border != m_options.border) {
        m_fillFrom = m_options.fill;
        m_borderFrom = m_options.border;
        // Starting a running animation does nothing, so it is stopped first to begin again from 0.
        m_colorAnimation->stop();
        m_colorAnimation->start();
    }
    m_options = std::move(options);
    updateCursor();
    // Label, font, icon size and inset all feed the size hint, so the layout has to ask again.
    updateGeometry();
    update();
}

void AppAsyncActionButton::setActionEnabled(bool enabled) {
    auto options = m_options;
    options.enabled = enabled;
    setOptions(std::move(options));
}

// The size hint measures this label. Painting chooses its own, because both contents are drawn
// during the fade.
QString AppAsyncActionButton::shownLabel() const {
    if (!m_busy)
        return m_options.label;
    return m_options.busyLabel.isEmpty() ? QStringLiteral("Aguarde...") : m_options.busyLabel;
}

QCoro::Task<void> AppAsyncActionButton::handleTap() {
    // A call made while an action is in flight finishes at once without running it again.
    if (m_busy)
        co_return;
    if (!isInteractive())
        co_return;
    setBusy(true);
    // The button may be destroyed while the action is suspended; after the wait it is touched only
    // through this pointer.
    QPointer<AppAsyncActionButton> self(this);
    // A copy in this frame keeps the callable (and a lambda coroutine's captures) alive until the end.
    const AsyncAction action = m_options.action;
    // The failure is held back so that the busy state is cleared on both outcomes before the
    // caller sees the exception.
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        self->setBusy(false);
    if (failure)
        std::rethrow_exception(failure);
}

void AppAsyncActionButton::setBusy(bool busy) {
    // Without a real change nothing restarts, and busyChanged is not emitted.
    if (m_busy == busy)
        return;
    m_busy = busy;
    m_fade->stop();
    // Run backward, the fade starts at its end value, so it goes from 1 to 0 when the action ends.
    m_fade->setDirection(busy ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    m_fade->start();
    if (busy)
        m_spinner->start();
    else
        m_spinner->stop();
    updateCursor();
    update();
    // Emitted last, when flag, animations and cursor already agree for whoever listens.
    Q_EMIT busyChanged(busy);
}

void AppAsyncActionButton::updateCursor() {
    setCursor(isInteractive() && !m_busy ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize AppAsyncActionButton::sizeHint() const {
    const QFont font = appFont(m_options.fontSize, QFont::DemiBold);
    const int content = std::max(m_options.iconSize, QFontMetrics(font).height());
    // The text width is rounded up as in painting. With a 16 px icon and a 50.2 px label the width
    // is 16 + 6 + 51 + 32 = 105.
    return {m_options.iconSize + 6 + int(std::ceil(textAdvance(shownLabel(), font))) + 32,
            content + 2 * m_options.verticalInset + 2};
}

QSize AppAsyncActionButton::minimumSizeHint() const {
    // The label is left out of the width because it can be elided; the height cannot shrink.
    return {m_options.iconSize + 32, sizeHint().height()};
}

void AppAsyncActionButton::mousePressEvent(QMouseEvent* event) {
    // Remembered so that a release counts as a click only if the press began on this button.
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QWidget::mousePressEvent(event);
}

void AppAsyncActionButton::mouseReleaseEvent(QMouseEvent* event) {
    // Evaluated before the flag is cleared below. Sliding off the button before letting go cancels
    // the click.
    const bool clicked =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    // Taps are not even listened to while busy, disabled or without an action.
    if (clicked && isInteractive() && !m_busy)
        reportFailure(handleTap());
    QWidget::mouseReleaseEvent(event);
}

void AppAsyncActionButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void AppAsyncActionButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void AppAsyncActionButton::paintContent(QPainter& p, bool busy, qreal opacity) {
    // At rest one of the two contents has opacity 0 and is skipped.
    if (opacity <= 0)
        return;
    p.save();
    // Multiplied into the painter's opacity, so a half-faded content on a button at 0.5 is drawn
    // at 0.25.
    p.setOpacity(p.opacity() * opacity);
    const QFont font = appFont(m_options.fontSize, QFont::DemiBold);
    const QFontMetrics fm(font);
    const QString label =
        busy ? (m_options.busyLabel.isEmpty() ? QStringLiteral("Aguarde...") : m_options.busyLabel)
             : m_options.label;
    const int icon = m_options.iconSize;
    const QRect area = rect().adjusted(8, m_options.verticalInset, -8, -m_options.verticalInset);
    // Rounded up from the fractional advance: elidedText measures unrounded, so a width cut to the whole
    // pixel below turned a short label such as "PDF" into "P…".
    const int advance = int(std::ceil(QFontMetricsF(font).horizontalAdvance(label)));
    // The text gives way, never the icon: a 100 px button with a 16 px icon has 84 px inside its
    // margins and leaves the label 62.
    const int textWidth = std::min(advance, area.width() - icon - 6);
    const int total = icon + 6 + textWidth;
    const int x = area.left() + (area.width() - total) / 2;
    const QRect iconRect(x, area.center().y() - icon / 2 + 1, icon, icon);
    if (busy) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_options.foreground, 2, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts sixteenths of a degree, positive being counter-clockwise; the negated
        // start angle below makes the three-quarter arc turn clockwise.
        const int angle = int(m_spinner->currentValue().toDouble() * 16);
        p.drawArc(QRectF(iconRect).adjusted(1.5, 1.5, -1.5, -1.5), -angle, 270 * 16);
    } else if (!m_options.icon.isNull()) {
        p.drawPixmap(iconRect, tintedPixmap(m_options.icon, icon, m_options.foreground, devicePixelRatioF()));
    }
    p.setFont(font);
    p.setPen(m_options.foreground);
    // QRect::right() is the last pixel inside the icon, so 1 is added before the gap of 6.
    const QRect textRect(iconRect.right() + 1 + 6, area.top(), textWidth, area.height());
    p.drawText(textRect, Qt::AlignCenter, fm.elidedText(label, Qt::ElideRight, textWidth));
    p.restore();
}

void AppAsyncActionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(contentOpacity());
    // A stopped animation counts as finished. Before its first run its value would be the start,
    // which would show the old colours.
    const qreal t = m_colorAnimation->state() == QAbstractAnimation::Running
                        ? m_colorAnimation->currentValue().toDouble()
                        : 1.0;
    const QColor fill = mix(m_fillFrom, m_options.fill, t);
    const QColor border = mix(m_borderFrom, m_options.border, t);
    QPainterPath path;
    // The half-pixel inset centres the 1 px border on whole pixels and keeps it inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    if (fill.isValid())
        p.fillPath(path, fill);
    if (border.isValid()) {
        p.setPen(QPen(border, 1));
        p.drawPath(path);
    }
    if (m_hovered && isInteractive() && !m_busy) {
        QColor tint = AppColorsCtx::col(this).textPrimary();
        tint.setAlphaF(0.08f);
        p.fillPath(path, tint);
    }
    // When no fade runs, the busy flag alone decides which content shows.
    const qreal fade = m_fade->state() == QAbstractAnimation::Running ? m_fade->currentValue().toDouble()
                                                                      : (m_busy ? 1.0 : 0.0);
    // The incoming content eases out, the outgoing eases in.
    const QEasingCurve in(QEasingCurve::InCubic), out(QEasingCurve::OutCubic);
    // Halfway into busy the busy content is at 1 - 0.5³ = 0.875 and the idle one at 0.125. Halfway
    // back the busy content is again at 0.875, and it reaches 0 as the fade does.
    const qreal busyOpacity = m_busy ? out.valueForProgress(fade) : 1.0 - in.valueForProgress(1.0 - fade);
    paintContent(p, false, 1.0 - busyOpacity);
    paintContent(p, true, busyOpacity);
    if (hasFocus() && isInteractive())
        paintFocusRing(p, this, QRectF(rect()), kRadius);
}

void AppAsyncActionButton::keyPressEvent(QKeyEvent* event) {
    // The keyboard's tap: Enter or Space, under the same rules as a click.
    const int key = event->key();
    // A held key repeats; only its first press counts, or the action would start again as soon as
    // it ended.
    if (!event->isAutoRepeat() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        if (isInteractive() && !m_busy)
            reportFailure(handleTap());
        // The key is consumed even when no action starts, so it does not travel on to the parent
        // widget.
        return;
    }
    QWidget::keyPressEvent(event);
}

void AppAsyncActionButton::focusInEvent(QFocusEvent* event) {
    // Repaints so that the focus ring appears; losing focus does the same to remove it.
    update();
    QWidget::focusInEvent(event);
}

void AppAsyncActionButton::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

#include "moc_app_async_action_button.cpp"
