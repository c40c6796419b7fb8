#include "features/auth/presentation/widgets/brand_backdrop.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QRadialGradient>
#include <QResource>
#include <QSysInfo>
#include <QTimer>
#include <QtEndian>
#include <cstring>

namespace {

// The backdrop as last painted whole, while a screen shows it: the next screen over it (the login after
// the splash) paints its first frame from this copy instead of working out the gradient's every pixel,
// which was most of that frame.
struct Copia {
    QImage pixels;
    int telas = 0; // backdrops alive; the copy goes with the last
};

Copia& copia() {
    static Copia c;
    return c;
}

// Runs `paint` once per band of a few dozen lines of `area`, clipped to the band. Qt's raster engine hands a
// taller fill or image to a pool of threads, and on the first frame starting those threads costs more than
// the drawing itself. Gradients and images are placed on the widget, not on the band, so the bands join
// without a seam: the pixels are the ones a single call gives.
template <class Paint> void paintInBands(QPainter& p, const QRect& area, Paint paint) {
    constexpr int kBand = 48;
    for (int y = area.top(); y <= area.bottom(); y += kBand) {
        p.setClipRect(QRect(area.left(), y, area.width(), std::min(kBand, area.bottom() + 1 - y)));
        paint();
    }
}

void pintarGradiente(QPainter& p, const QRect& area, const QRect& todo) {
    QRadialGradient g(QPointF(todo.center()), std::max(todo.width(), todo.height()) * 0.75);
    for (int i = 0; i < 4; ++i)
        g.setColorAt(i / 3.0, QColor::fromRgba(BrandBackdrop::kStops[i]));
    paintInBands(p, area, [&] { p.fillRect(todo, g); });
}

} // namespace

BrandBackdrop::BrandBackdrop(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    ++copia().telas;
}

BrandBackdrop::~BrandBackdrop() {
    if (--copia().telas == 0)
        copia().pixels = QImage();
}

bool BrandBackdrop::paintsFromCopy() const {
    const QImage& guardada = copia().pixels;
    const qreal dpr = devicePixelRatioF();
    return !guardada.isNull() && guardada.size() == size() * dpr && guardada.devicePixelRatio() == dpr;
}

void BrandBackdrop::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (paintsFromCopy()) {
        const QImage& guardada = copia().pixels;
        paintInBands(p, event->rect(), [&] { p.drawImage(QPoint(0, 0), guardada); });
        return;
    }
    pintarGradiente(p, event->rect(), rect());
    const qreal dpr = devicePixelRatioF();
    if (copiaAgendada_)
        return;
    // The copy is made a little later, while the splash waits, not around this frame (the splash's first).
    copiaAgendada_ = true;
    QTimer::singleShot(kEsperaDaCopiaMs, this, [this, tamanho = size(), dpr] {
        copiaAgendada_ = false;
        if (size() != tamanho || devicePixelRatioF() != dpr)
            return;
        QImage pixels(tamanho * dpr, QImage::Format_ARGB32_Premultiplied);
        pixels.setDevicePixelRatio(dpr);
        QPainter q(&pixels);
        pintarGradiente(q, rect(), rect());
        q.end();
        copia().pixels = std::move(pixels);
    });
}

namespace {

// The splash's images also ship as their decoded pixels (".argb" beside the ".png": "ARGB", width and height
// as 32-bit little-endian numbers, then premultiplied ARGB32 rows), stored uncompressed: decoding the PNGs
// was a good part of the first frame. A missing or malformed one leaves the PNG to be read.
QImage decodedPixels(const QString& resource) {
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian || !resource.endsWith(QLatin1String(".png")))
        return {};
    const QResource raw(resource.chopped(4) + QLatin1String(".argb"));
    if (!raw.isValid() || raw.compressionAlgorithm() != QResource::NoCompression || raw.size() < 12)
        return {};
    const auto* data = raw.data();
    if (std::memcmp(data, "ARGB", 4) != 0)
        return {};
    const quint32 w = qFromLittleEndian<quint32>(data + 4);
    const quint32 h = qFromLittleEndian<quint32>(data + 8);
    if (w == 0 || h == 0 || w > 8192 || h > 8192 || qint64(raw.size()) != 12 + qint64(w) * h * 4)
        return {};
    // The resource stays mapped for the whole run: the image only points at it.
    return QImage(data + 12, int(w), int(h), int(w) * 4, QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QPixmap BrandImage::load(const QString& resource) {
    QPixmap pm;
    if (QPixmapCache::find(resource, &pm))
        return pm;
    if (const QImage pixels = decodedPixels(resource); !pixels.isNull()) {
        pm = QPixmap::fromImage(pixels);
        QPixmapCache::insert(resource, pm);
        return pm;
    }
    // Read in the format its name says: a reader left to guess opens every image plug-in installed (and
    // their libraries) before the first frame can show the image.
    QImageReader reader(resource, QFileInfo(resource).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    pm = QPixmap::fromImage(reader.read());
    if (!pm.isNull())
        QPixmapCache::insert(resource, pm);
    return pm;
}

BrandImage::BrandImage(const QString& resource, int maxWidth, QWidget* parent)
    : QWidget(parent), pixmap_(load(resource)), maxWidth_(maxWidth) {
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

void BrandImage::paintEvent(QPaintEvent* event) {
    if (pixmap_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = std::min(width(), maxWidth_);
    const int h = heightForWidth(w);
    const QRect target((width() - w) / 2, (height() - h) / 2, w, h);
    paintInBands(p, event->rect() & target, [&] { p.drawPixmap(target, pixmap_); });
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

#include "moc_brand_backdrop.cpp"
