/*
 * Builds one column of handle, title and scrolling body and dresses it for either of two
 * placements. panelGeometry() chooses the rectangle from the width of the area it is given, while
 * resizeEvent() compares the cached m_side with isSideSheet() and calls applyPlacement() when they
 * differ. paintEvent() reads that same m_side, so the rounded corners follow the margins and the
 * handle. Both width tests use kWideBreakpoint and have to stay alike, or the rectangle and its
 * dressing would disagree.
 */
#include "shared/widgets/app_sheet.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_scroll_area.h"
#include "shared/widgets/widget_style.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kHandleWidth = 36;
constexpr int kHandleHeight = 4;
constexpr int kSpacing = 12;
constexpr qreal kMaxBottomShare = 0.9;

// A path of the rectangle with only the given corners rounded.
QPainterPath roundedCorners(const QRectF& r, qreal radius, bool topLeft, bool topRight, bool bottomLeft,
                            bool bottomRight) {
    // Runs clockwise from the top edge. A square corner has radius 0, so its curve starts and ends
    // on the corner point and adds nothing visible; a rounded one bends towards the corner as its
    // control point.
    QPainterPath path;
    const qreal tl = topLeft ? radius : 0, tr = topRight ? radius : 0;
    const qreal bl = bottomLeft ? radius : 0, br = bottomRight ? radius : 0;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + tr);
    path.lineTo(r.right(), r.bottom() - br);
    path.quadTo(r.right(), r.bottom(), r.right() - br, r.bottom());
    path.lineTo(r.left() + bl, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - bl);
    path.lineTo(r.left(), r.top() + tl);
    path.quadTo(r.left(), r.top(), r.left() + tl, r.top());
    path.closeSubpath();
    return path;
}

class SheetHandle final : public QWidget {
public:
    // Built with its parent: a fixed size given to a widget that is still a window makes it a native one.
    explicit SheetHandle(QWidget* parent) : QWidget(parent) { setFixedSize(kHandleWidth, kHandleHeight); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColorsCtx::col(this).divider());
        // Half the height as radius (4 / 2 = 2) gives the bar fully round ends.
        p.drawRoundedRect(QRectF(rect()), kHandleHeight / 2.0, kHandleHeight / 2.0);
    }
};

} // namespace

// The initializers rely on the order of the members in the class: m_body is installed on
// m_bodyWidget, which must exist by then. m_bodyWidget starts without a parent and gets its owner
// from setWidget() below.
AppSheet::AppSheet(QWidget* context, const QString& title)
    : AppModalPanel(context), m_title(new QLabel(title, this)), m_handle(new SheetHandle(this)),
      m_scroll(new AppScrollArea(this)), m_bodyWidget(new QWidget), m_body(new QVBoxLayout(m_bodyWidget)) {
    setObjectName(QStringLiteral("appSheet"));
    setWindowTitle(title);
    auto* root = new QVBoxLayout(this);
    root->setSpacing(kSpacing);
    root->addWidget(m_handle, 0, Qt::AlignHCenter);
    m_title->setObjectName(QStringLiteral("titulo"));
    m_title->setFont(appFont(18, QFont::Bold));
    m_title->setWordWrap(true);
    m_title->setVisible(!title.isEmpty());
    root->addWidget(m_title);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(kSpacing);
    // A click between the fields leaves the keys where they are.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the body here. The body's layout is already in place, as
    // Qt asks: with a layout added later the body would not show by itself.
    m_scroll->setWidget(m_bodyWidget);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the body's background filling on; left on, it would
    // cover the surface that paintEvent() draws.
    m_bodyWidget->setAutoFillBackground(false);
    root->addWidget(m_scroll, 1);
    // Needed once by hand: m_side starts false and resizeEvent() acts only on a change, so a sheet
    // that opens narrow would otherwise keep the layout's default margins.
    applyPlacement();
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

QString AppSheet::title() const {
    return m_title->text();
}

// Measured on the barrier when there is one, because a side sheet is at most kSideWidth wide and
// its own width says little about the window.
bool AppSheet::isSideSheet() const {
    const QWidget* area = barrier() ? barrier() : this;
    return area->width() >= kWideBreakpoint;
}

void AppSheet::applyPlacement() {
    m_side = isSideSheet();
    m_handle->setVisible(!m_side);
    // The top margin of 10 for the bottom sheet is counted again in panelGeometry(); change both
    // together or the computed height no longer fits the content.
    layout()->setContentsMargins(kPadding, m_side ? kPadding : 10, kPadding, kPadding);
}

QRect AppSheet::panelGeometry(const QRect& area) const {
    if (area.width() >= kWideBreakpoint) {
        const int width = std::min(kSideWidth, area.width());
        // QRect::right() is left + width - 1, hence the + 1 to sit flush with the edge. In a wide
        // area from x = 0 with width 1200, the sheet starts at 1199 + 1 - 420 = 780.
        return {area.right() + 1 - width, area.top(), width, area.height()};
    }
    // As tall as the content, up to 90 % of the window.
    const int inner = area.width() - 2 * kPadding;
    // Mirrors the bottom sheet's layout: top margin, handle, gap and bottom margin make 10 + 4 +
    // 12 + 20 = 46. A title adds its wrapped height and one more gap, then comes the body.
    int height = 10 + kHandleHeight + kSpacing + kPadding;
    if (!m_title->text().isEmpty())
        height += m_title->heightForWidth(inner) + kSpacing;
    height += m_bodyWidget->hasHeightForWidth() ? m_bodyWidget->heightForWidth(inner)
                                                : m_bodyWidget->sizeHint().height();
    // With an area 800 high the cap is 720: a body of 300 without a title gives 346 and stays, a
    // body of 900 gives 946 and is cut to 720, the scroll area absorbing the difference.
    height = std::min(height, int(area.height() * kMaxBottomShare));
    return {area.left(), area.bottom() + 1 - height, area.width(), height};
}

void AppSheet::resizeEvent(QResizeEvent* event) {
    // Margins and handle are touched only when the breakpoint is crossed, not on each step of a
    // resize.
    if (m_side != isSideSheet())
        applyPlacement();
    AppModalPanel::resizeEvent(event);
}

void AppSheet::restyle() {
    setTextColor(m_title, AppColorsCtx::col(this).textPrimary());
    update();
}

void AppSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // A side sheet rounds the corners facing the window; a bottom sheet its top ones.
    const QPainterPath path = m_side ? roundedCorners(r, kRadius, true, false, true, false)
                                     : roundedCorners(r, kRadius, true, true, false, false);
    p.fillPath(path, modalSurfaceColor(this));
}

QWidget* AppSheet::initialFocus() const {
    // A form starts in its first field, a chooser on its list; a sheet of buttons only keeps the focus.
    QWidget* w = const_cast<AppSheet*>(this);
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // sheet, and isAncestorOf() skips widgets outside it. isVisibleTo(this) asks about visibility
    // relative to the sheet, so it also works before the sheet itself is on screen.
    while ((w = w->nextInFocusChain()) && w != this) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled() &&
            !qobject_cast<QAbstractButton*>(w) && !qobject_cast<AppAsyncActionButton*>(w))
            return w;
    }
    return nullptr;
}

#include "moc_app_sheet.cpp"
