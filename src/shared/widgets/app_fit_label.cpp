/*
 * Draws a label's text on a single line, working out at each paint the font size that makes it fit
 * the current width.
 */
#include "shared/widgets/app_fit_label.h"

#include <QPainter>

AppFitLabel::AppFitLabel(const QString& text, QWidget* parent) : AppWrappedLabel(text, parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

qreal AppFitLabel::shownPixelSize() const {
    const QFont f = font();
    const qreal base = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF();
    const int natural = QFontMetrics(f).horizontalAdvance(text());
    const int room = contentsRect().width();
    if (natural <= room || natural == 0)
        return base;
    // Width grows in step with font size: a 16 px text 200 wide in 100 of room gets 8. Below 6 it
    // stops shrinking and may overrun.
    return std::max<qreal>(6, base * room / natural);
}

QSize AppFitLabel::minimumSizeHint() const {
    return {0, AppWrappedLabel::minimumSizeHint().height()};
}

void AppFitLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(std::max(1, int(shownPixelSize())));
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, text());
}

#include "moc_app_fit_label.cpp"
