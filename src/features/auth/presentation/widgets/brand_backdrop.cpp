#include "features/auth/presentation/widgets/brand_backdrop.h"

#include "features/auth/presentation/widgets/paint_in_bands.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>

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

#include "moc_brand_backdrop.cpp"
