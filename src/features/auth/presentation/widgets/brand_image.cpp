#include "features/auth/presentation/widgets/brand_image.h"

#include "features/auth/presentation/widgets/paint_in_bands.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>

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
    : QWidget(parent), m_pixmap(load(resource)), m_maxWidth(maxWidth) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize BrandImage::sizeHint() const {
    return {m_maxWidth, heightForWidth(m_maxWidth)};
}

int BrandImage::heightForWidth(int width) const {
    const int w = std::min(width, m_maxWidth);
    if (m_pixmap.isNull() || m_pixmap.width() == 0)
        return w / 4;
    return w * m_pixmap.height() / m_pixmap.width();
}

void BrandImage::paintEvent(QPaintEvent* event) {
    if (m_pixmap.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = std::min(width(), m_maxWidth);
    const int h = heightForWidth(w);
    const QRect target((width() - w) / 2, (height() - h) / 2, w, h);
    paintInBands(p, event->rect() & target, [&] { p.drawPixmap(target, m_pixmap); });
}

#include "moc_brand_image.cpp"
