/*
 * Draws one centred line of text, working out a smaller font at each paint when the text is wider
 * than the widget.
 */
#include "features/auth/presentation/widgets/fitted_line_label.h"

#include <QPainter>
#include <algorithm>

FittedLineLabel::FittedLineLabel(QString text, QColor color, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_color(std::move(color)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize FittedLineLabel::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_text), fm.height() + 4};
}

void FittedLineLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = font();
    const int natural = QFontMetrics(f).horizontalAdvance(m_text);
    // Scaled by the ratio of widths: 300 pixels of text at 12 pt in a width of 200 gives 8 pt.
    // Below 4 pt it shrinks no further, so very long text can still overflow.
    if (natural > width() && natural > 0)
        f.setPointSizeF(std::max(4.0, f.pointSizeF() * width() / natural));
    p.setFont(f);
    p.setPen(m_color);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

#include "moc_fitted_line_label.cpp"
