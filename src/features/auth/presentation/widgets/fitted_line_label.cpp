#include "features/auth/presentation/widgets/fitted_line_label.h"

#include <QPainter>
#include <algorithm>

FittedLineLabel::FittedLineLabel(QString text, QColor color, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), color_(std::move(color)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize FittedLineLabel::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text_), fm.height() + 4};
}

void FittedLineLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = font();
    const int natural = QFontMetrics(f).horizontalAdvance(text_);
    if (natural > width() && natural > 0)
        f.setPointSizeF(std::max(4.0, f.pointSizeF() * width() / natural));
    p.setFont(f);
    p.setPen(color_);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

#include "moc_fitted_line_label.cpp"
