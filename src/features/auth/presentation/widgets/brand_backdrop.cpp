#include "features/auth/presentation/widgets/brand_backdrop.h"

#include "features/auth/presentation/widgets/paint_in_bands.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>
#include <cmath>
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

void pintarGradiente(QPainter& p, const QRect& area, const QRect& todo) {
    QRadialGradient g(QPointF(todo.center()), std::max(todo.width(), todo.height()) * 0.75);
    for (int i = 0; i < 4; ++i)
        g.setColorAt(i / 3.0, QColor::fromRgba(BrandBackdrop::kStops[i]));
    paintInBands(p, area, [&] { p.fillRect(todo, g); });
}

// The image `p` writes its pixels into, when they can be copied there directly: a raster painter on an
// image of 32-bit pixels (a window's backing store, a grab), placed without scaling, with nothing of `todo`
// clipped away. Otherwise null.
QImage* pixelsUnder(QPainter& p, const QRect& todo, QPoint* offset) {
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    const QTransform m = p.deviceTransform();
    if (image->depth() != 32 || m.type() > QTransform::TxTranslate || m.dx() != std::floor(m.dx()) ||
        m.dy() != std::floor(m.dy()))
        return nullptr;
    const QRect onImage = todo.translated(int(m.dx()), int(m.dy()));
    const QRegion clip = engine->systemClip();
    if (!image->rect().contains(onImage) || !(QRegion(onImage) - (clip.isEmpty() ? onImage : clip)).isEmpty())
        return nullptr;
    *offset = onImage.topLeft();
    return image;
}

// The gradient is symmetric about its centre's row, and the fill works out each row from its distance to the
// centre squared, so a row below the centre has the very pixels of its mirror above: those rows are copied
// instead of worked out again: half of the splash's first frame went to working them out. False, with nothing
// painted, where the rows cannot be reached (see pixelsUnder).
bool pintarEspelhado(QPainter& p, const QSize& tamanho) {
    const QRect todo(QPoint(0, 0), tamanho);
    QPoint offset;
    QImage* image = pixelsUnder(p, todo, &offset);
    if (!image)
        return false;
    // Row y's centre is y + 0.5; mirrored about the gradient's centre c it lands on row 2c - 1 - y.
    const int soma = 2 * todo.center().y() - 1;
    const int calculadas = soma >= 1 ? soma / 2 + 1 : 0;
    const int w = todo.width();
    if (calculadas > 0)
        pintarGradiente(p, QRect(0, 0, w, calculadas), todo);
    if (soma + 1 < todo.height())
        pintarGradiente(p, QRect(0, soma + 1, w, todo.height() - soma - 1), todo);
    p.setClipping(false);
    // Written where the painter writes, through its read-only view: the writable one could detach the
    // image from the painter's buffer.
    const qsizetype bytes = qsizetype(w) * 4;
    const qsizetype left = qsizetype(offset.x()) * 4;
    for (int y = calculadas; y <= soma; ++y)
        std::memcpy(const_cast<uchar*>(image->constScanLine(offset.y() + y)) + left,
                    image->constScanLine(offset.y() + soma - y) + left, size_t(bytes));
    return true;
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
    if (event->rect() != rect() || !pintarEspelhado(p, size()))
        pintarGradiente(p, event->rect(), rect());
    const qreal dpr = devicePixelRatioF();
    if (m_copiaAgendada)
        return;
    // The copy is made a little later, while the splash waits, not around this frame (the splash's first).
    m_copiaAgendada = true;
    QTimer::singleShot(kEsperaDaCopiaMs, this, [this, tamanho = size(), dpr] {
        m_copiaAgendada = false;
        if (size() != tamanho || devicePixelRatioF() != dpr)
            return;
        QImage pixels(tamanho * dpr, QImage::Format_ARGB32_Premultiplied);
        pixels.setDevicePixelRatio(dpr);
        QPainter q(&pixels);
        if (!pintarEspelhado(q, size()))
            pintarGradiente(q, rect(), rect());
        q.end();
        copia().pixels = std::move(pixels);
    });
}

#include "moc_brand_backdrop.cpp"
