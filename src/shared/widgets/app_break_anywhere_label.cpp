/*
 * Breaks, measures and paints the label's text through a QTextLayout of its own instead of
 * QLabel's painting. layOut sets the wrapping rule for both heightForWidth and paintEvent, so the
 * height asked for and the lines drawn agree as long as both work from the same width. sizeHint
 * settles a width first and gets its height from heightForWidth. The margins that the two helpers
 * add to a size are the ones paintEvent takes off again.
 */
#include "shared/widgets/app_break_anywhere_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace {

// Wide enough for a sentence on one line, as a wrapping label asks for; a page narrower than this wraps it.
constexpr int kPreferredCharacters = 60;

int horizontalExtra(const QLabel* label) {
    const QMargins m = label->contentsMargins();
    return m.left() + m.right() + 2 * label->margin();
}

int verticalExtra(const QLabel* label) {
    const QMargins m = label->contentsMargins();
    return m.top() + m.bottom() + 2 * label->margin();
}

} // namespace

AppBreakAnywhereLabel::AppBreakAnywhereLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal AppBreakAnywhereLabel::layOut(QTextLayout& layout, qreal width) const {
    // Only the horizontal part goes to the layout, turned into a real left or right for the
    // reading direction; paintEvent applies the vertical part itself.
    QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Margins wider than the label leave a negative room: a width of 10 less 12 of margins
        // arrives as -2 and is laid out as 1.
        line.setLineWidth(std::max<qreal>(width, 1));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

int AppBreakAnywhereLabel::heightForWidth(int width) const {
    if (text().isEmpty())
        return verticalExtra(this);
    QTextLayout layout(text());
    return int(std::ceil(layOut(layout, width - horizontalExtra(this)))) + verticalExtra(this);
}

QSize AppBreakAnywhereLabel::sizeHint() const {
    const QFontMetricsF fm(font());
    const int natural = int(std::ceil(fm.horizontalAdvance(text())));
    const int preferred = int(std::ceil(fm.averageCharWidth() * kPreferredCharacters));
    // A text 130 wide keeps its 130 when the preferred width is 420, while one 900 wide asks for
    // 420 and wraps. The margins go in here because heightForWidth expects the outer width.
    const int width = std::min(natural, preferred) + horizontalExtra(this);
    return {width, heightForWidth(width)};
}

QSize AppBreakAnywhereLabel::minimumSizeHint() const {
    // Any text fits one character wide; the layout gives it the height that width needs.
    const QFontMetricsF fm(font());
    return {int(std::ceil(fm.maxWidth())) + horizontalExtra(this),
            int(std::ceil(fm.height())) + verticalExtra(this)};
}

void AppBreakAnywhereLabel::paintEvent(QPaintEvent*) {
    if (text().isEmpty())
        return;
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QTextLayout layout(text());
    const qreal height = layOut(layout, room.width());
    qreal top = room.top();
    // A text taller than the room starts at its top rather than above it.
    if (alignment() & Qt::AlignVCenter)
        top += std::max<qreal>(0, (room.height() - height) / 2);
    else if (alignment() & Qt::AlignBottom)
        top += std::max<qreal>(0, room.height() - height);
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, QPointF(room.left(), top));
}
