#include "features/auth/presentation/widgets/brand_backdrop.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

namespace {

// The backdrop's colours change by one level every few dozen pixels, so drawn at a quarter of its size and
// enlarged without smoothing it is the same picture for a sixteenth of the gradient's work, which is on the
// first frame's path. The last size made is kept: the next screen on the backdrop (the login after the
// splash) only copies it.
QPixmap backdropPixmap(const QSize& size, qreal dpr) {
    static QPixmap cached;
    static QSize cachedSize;
    static qreal cachedDpr = 0;
    if (!cached.isNull() && cachedSize == size && cachedDpr == dpr)
        return cached;
    constexpr int kReduction = 4;
    const QSize device = (QSizeF(size) * dpr).toSize().expandedTo(QSize(1, 1));
    QImage small((device.width() + kReduction - 1) / kReduction,
                 (device.height() + kReduction - 1) / kReduction, QImage::Format_RGB32);
    {
        QPainter p(&small);
        const QPointF centre(device.width() / 2.0 / kReduction, device.height() / 2.0 / kReduction);
        const qreal radius = std::max(device.width(), device.height()) * 0.75 / kReduction;
        QRadialGradient g(centre, radius);
        for (int i = 0; i < 4; ++i)
            g.setColorAt(i / 3.0, QColor::fromRgba(BrandBackdrop::kStops[i]));
        p.fillRect(small.rect(), g);
    }
    QImage full = small.scaled(small.size() * kReduction, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                      .copy(QRect(QPoint(), device));
    cached = QPixmap::fromImage(std::move(full));
    cached.setDevicePixelRatio(dpr);
    cachedSize = size;
    cachedDpr = dpr;
    return cached;
}

} // namespace

BrandBackdrop::BrandBackdrop(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BrandBackdrop::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QPixmap backdrop = backdropPixmap(size(), devicePixelRatioF());
    p.drawPixmap(event->rect(), backdrop,
                 QRectF(QRectF(event->rect()).topLeft() * backdrop.devicePixelRatio(),
                        QSizeF(event->rect().size()) * backdrop.devicePixelRatio()));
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
