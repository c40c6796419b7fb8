#include "features/auth/presentation/widgets/brand_backdrop.h"

#include <QPainter>
#include <QRadialGradient>

BrandBackdrop::BrandBackdrop(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BrandBackdrop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPointF centre = rect().center();
    const qreal radius = std::max(width(), height()) * 0.75;
    QRadialGradient g(centre, radius);
    for (int i = 0; i < 4; ++i)
        g.setColorAt(i / 3.0, QColor::fromRgba(kStops[i]));
    p.fillRect(rect(), g);
}

BrandImage::BrandImage(const QString& resource, int maxWidth, QWidget* parent)
    : QWidget(parent), pixmap_(resource), maxWidth_(maxWidth) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize BrandImage::sizeHint() const {
    return {maxWidth_, heightForWidth(maxWidth_)};
}

int BrandImage::heightForWidth(int width) const {
    const int w = std::min(width, maxWidth_);
    if (pixmap_.isNull() || pixmap_.width() == 0)
        return w / 4;
    return w * pixmap_.height() / pixmap_.width();
}

void BrandImage::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = std::min(width(), maxWidth_);
    const int h = heightForWidth(w);
    const QRect target((width() - w) / 2, (height() - h) / 2, w, h);
    p.drawPixmap(target, pixmap_);
}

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
