#include "shared/widgets/box_shadow_painter.h"

#include "design/tokens/app_fixed_colors.h"

#include <QCache>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

namespace {

// One box-blur pass of the alpha channel along rows (transposed = along columns).
void boxBlurAlpha(std::vector<float>& alpha, int width, int height, int radius, bool columns) {
    if (radius <= 0)
        return;
    const int lines = columns ? width : height;
    const int length = columns ? height : width;
    std::vector<float> line(length);
    const float scale = 1.0f / float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return columns ? alpha[i * width + l] : alpha[l * width + i]; };
        for (int i = 0; i < length; ++i)
            line[i] = at(i);
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[i] : 0.0f;
        for (int i = 0; i < length; ++i) {
            at(i) = sum * scale;
            const int add = i + radius + 1;
            const int remove = i - radius;
            sum += (add < length ? line[add] : 0.0f) - (remove >= 0 ? line[remove] : 0.0f);
        }
    }
}

struct Template {
    QImage image; // device pixels
    int slice;    // logical size of each corner slice
};

// A blurred rounded square big enough to hold the corners at full blur; its middle row and column are flat.
Template makeTemplate(const QColor& color, qreal blur, qreal radius, qreal dpr) {
    // The toolkit turns a blur radius into a Gaussian sigma of radius * 0.57735 + 0.5.
    const qreal sigma = blur > 0 ? blur * 0.57735 + 0.5 : 0;
    const int reach = int(std::ceil(sigma * 3));
    const int slice = reach * 2 + int(std::ceil(radius)) + 1;
    const int logical = slice * 2 + 1;
    const int size = int(std::ceil(logical * dpr));

    QImage mask(size, size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        QPainterPath path;
        path.addRoundedRect(QRectF(reach, reach, logical - 2 * reach, logical - 2 * reach), radius, radius);
        p.fillPath(path, appFixed(AppFixed::kBlack));
    }
    std::vector<float> alpha(size_t(size) * size);
    for (int y = 0; y < size; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < size; ++x)
            alpha[size_t(y) * size + x] = float(qAlpha(row[x]));
    }
    // Three box passes approximate the Gaussian.
    const int box = int(std::lround(std::sqrt(12.0 * sigma * dpr * sigma * dpr / 3.0 + 1.0) / 2.0));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurAlpha(alpha, size, size, box, false);
        boxBlurAlpha(alpha, size, size, box, true);
    }
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const float a = alpha[size_t(y) * size + x] / 255.0f * float(color.alphaF());
            row[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), int(std::lround(a * 255))));
        }
    }
    out.setDevicePixelRatio(dpr);
    return {out, slice};
}

const Template& cachedTemplate(const BoxShadow& shadow, qreal radius, qreal dpr) {
    static QCache<QString, Template> cache(64);
    const QString key =
        QStringLiteral("%1|%2|%3|%4").arg(shadow.color.rgba()).arg(shadow.blurRadius).arg(radius).arg(dpr);
    if (Template* hit = cache.object(key))
        return *hit;
    auto* made = new Template(makeTemplate(shadow.color, shadow.blurRadius, radius, dpr));
    cache.insert(key, made);
    return *cache.object(key);
}

// An edge strip (stretched along X or along Y) without the part of it that lies under `covered`, where an
// opaque fill is painted afterwards. Across the strip the template is not stretched, so the strip is cut
// there at a whole pixel of the template, on the side of the fill: what is still drawn lands as before,
// and what is left out lies under the fill.
void cortarSobCoberta(QRectF& to, QRectF& from, const QRectF& covered, bool alongX, qreal dpr) {
    const qreal inicio = alongX ? to.top() : to.left();
    const qreal fim = alongX ? to.bottom() : to.right();
    const qreal tamanho = fim - inicio;
    if (tamanho <= 0)
        return;
    // The fill must hold the strip's whole length.
    if (alongX ? (covered.left() > to.left() || covered.right() < to.right())
               : (covered.top() > to.top() || covered.bottom() < to.bottom()))
        return;
    const qreal cobertaInicio = alongX ? covered.top() : covered.left();
    const qreal cobertaFim = alongX ? covered.bottom() : covered.right();
    qreal manterDe = 0; // the part kept, from the strip's start, in logical units
    qreal manterAte = tamanho;
    if (cobertaInicio > inicio && cobertaInicio < fim && cobertaFim >= fim)
        manterAte = std::ceil((cobertaInicio - inicio) * dpr) / dpr; // the fill covers the strip's far side
    else if (cobertaFim < fim && cobertaFim > inicio && cobertaInicio <= inicio)
        manterDe = std::floor((cobertaFim - inicio) * dpr) / dpr; // it covers the near side
    else if (cobertaInicio <= inicio && cobertaFim >= fim)
        manterAte = 0; // it covers it all
    else
        return;
    if (manterDe == 0 && manterAte == tamanho)
        return;
    const qreal escala = (alongX ? from.height() : from.width()) / tamanho;
    if (alongX) {
        from = QRectF(from.left(), from.top() + manterDe * escala, from.width(),
                      (manterAte - manterDe) * escala);
        to = QRectF(to.left(), inicio + manterDe, to.width(), manterAte - manterDe);
    } else {
        from = QRectF(from.left() + manterDe * escala, from.top(), (manterAte - manterDe) * escala,
                      from.height());
        to = QRectF(inicio + manterDe, to.top(), manterAte - manterDe, to.height());
    }
}

} // namespace

void paintBoxShadows(QPainter& painter, const QRectF& box, qreal radius, const QList<BoxShadow>& shadows,
                     const QRectF& exposed, const QRectF& covered) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    for (const BoxShadow& shadow : shadows) {
        if (shadow.color.alpha() == 0)
            continue;
        const Template& t = cachedTemplate(shadow, radius, dpr);
        const qreal sigma = shadow.blurRadius > 0 ? shadow.blurRadius * 0.57735 + 0.5 : 0;
        const int reach = int(std::ceil(sigma * 3));
        // The template's box starts `reach` inside its image; place it so that box lands on the shadow box.
        const QRectF target = box.translated(shadow.offset).adjusted(-reach, -reach, reach, reach);
        const qreal s = t.slice;
        const qreal logical = t.image.width() / dpr;
        const qreal mid = logical - 2 * s;
        auto src = [&](qreal x, qreal y, qreal w, qreal h) {
            return QRectF(x * dpr, y * dpr, w * dpr, h * dpr);
        };
        const qreal tw = target.width() - 2 * s;
        const qreal th = target.height() - 2 * s;
        if (tw < 0 || th < 0) {
            painter.drawImage(target, t.image);
            continue;
        }
        const qreal x0 = target.left(), x1 = target.left() + s, x2 = target.right() - s;
        const qreal y0 = target.top(), y1 = target.top() + s, y2 = target.bottom() - s;
        // corners
        painter.drawImage(QRectF(x0, y0, s, s), t.image, src(0, 0, s, s));
        painter.drawImage(QRectF(x2, y0, s, s), t.image, src(logical - s, 0, s, s));
        painter.drawImage(QRectF(x0, y2, s, s), t.image, src(0, logical - s, s, s));
        painter.drawImage(QRectF(x2, y2, s, s), t.image, src(logical - s, logical - s, s, s));
        // Edges, stretched along their flat direction, and the middle, flat both ways: any stretch of them
        // shows the same pixels, so only the part that is repainted is drawn (a scaled draw of a box
        // hundreds of thousands of pixels tall costs milliseconds even where it is clipped away).
        const auto stretched = [&](QRectF to, QRectF from, bool alongX, bool alongY) {
            if (alongX != alongY && !covered.isNull())
                cortarSobCoberta(to, from, covered, alongX, dpr);
            if (to.isEmpty())
                return;
            if (!exposed.isNull()) {
                const QRectF cut = to.intersected(exposed.adjusted(-1, -1, 1, 1));
                if (cut.isEmpty())
                    return;
                if (alongX) {
                    to.setLeft(cut.left());
                    to.setRight(cut.right());
                }
                if (alongY) {
                    to.setTop(cut.top());
                    to.setBottom(cut.bottom());
                }
            }
            painter.drawImage(to, t.image, from);
        };
        stretched(QRectF(x1, y0, tw, s), src(s, 0, mid, s), true, false);
        stretched(QRectF(x1, y2, tw, s), src(s, logical - s, mid, s), true, false);
        stretched(QRectF(x0, y1, s, th), src(0, s, s, mid), false, true);
        stretched(QRectF(x2, y1, s, th), src(logical - s, s, s, mid), false, true);
        // The middle is most of the pixels; a pixel's margin around it keeps its smoothed edge inside too.
        const QRectF middle(x1, y1, tw, th);
        if (covered.isNull() || !covered.contains(middle.adjusted(-1, -1, 1, 1)))
            stretched(middle, src(s, s, mid, mid), true, true);
    }
}

QMargins shadowExtent(const QList<BoxShadow>& shadows) {
    QMargins m;
    for (const BoxShadow& s : shadows) {
        const int reach = int(std::ceil(s.blurRadius / 2.0));
        m.setLeft(std::max(m.left(), reach - int(s.offset.x())));
        m.setRight(std::max(m.right(), reach + int(s.offset.x())));
        m.setTop(std::max(m.top(), reach - int(s.offset.y())));
        m.setBottom(std::max(m.bottom(), reach + int(s.offset.y())));
    }
    return m;
}
