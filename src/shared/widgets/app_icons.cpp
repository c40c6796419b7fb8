/*
 * Draws the app's icons as vector strokes and turns them into coloured pixmaps. appIcon hands out
 * one shared QIcon per glyph, whose engine strokes a path laid out on a 24 by 24 grid and scaled
 * to the size asked for. tintedPixmap paints such an icon at device resolution, replaces its black
 * with the wanted colour and keeps the result in QPixmapCache. The static icon table has no lock,
 * so callers must stay on the GUI thread, as QPixmap asks too.
 */
#include "shared/widgets/app_icons.h"

#include "design/tokens/app_fixed_colors.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QTransform>

namespace {

// The glyph is the engine's whole state. paint ignores mode and state, so a disabled or selected
// icon comes out the same as a normal one.
class GlyphEngine final : public QIconEngine {
public:
    explicit GlyphEngine(AppGlyph glyph) : m_glyph(glyph) {}

    // Long on purpose: one drawing per glyph in one switch, so the set reads (and is compared) as a whole.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // The smaller side sets the scale, so shapes are never stretched: in 48 by 32, s is 32 /
        // 24 = 1.33 and the drawing takes the 32 by 32 at the top left, not the centre. The pen
        // scales along, its 2 units becoming about 2.7 pixels.
        const qreal s = std::min(rect.width(), rect.height()) / 24.0;
        painter->scale(s, s);
        QPen pen(appFixed(AppFixed::kBlack), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        QPainterPath path;
        // The cases fill path in grid units, y growing downwards, and the one drawPath after the
        // switch strokes it, so a case must break, not return, or restore() is missed. A glyph
        // without a case leaves path empty and shows nothing.
        switch (m_glyph) {
        case AppGlyph::Back:
            path.moveTo(20, 12);
            path.lineTo(4, 12);
            path.moveTo(11, 5);
            path.lineTo(4, 12);
            path.lineTo(11, 19);
            break;
        case AppGlyph::ArrowUp:
            path.moveTo(12, 20);
            path.lineTo(12, 4);
            path.moveTo(5, 11);
            path.lineTo(12, 4);
            path.lineTo(19, 11);
            break;
        case AppGlyph::ArrowDown:
            path.moveTo(12, 4);
            path.lineTo(12, 20);
            path.moveTo(5, 13);
            path.lineTo(12, 20);
            path.lineTo(19, 13);
            break;
        case AppGlyph::Inbox:
            path.addRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
            path.moveTo(3, 13);
            path.lineTo(8, 13);
            path.lineTo(9.5, 16);
            path.lineTo(14.5, 16);
            path.lineTo(16, 13);
            path.lineTo(21, 13);
            break;
        case AppGlyph::Document:
            path.moveTo(14, 3);
            path.lineTo(6, 3);
            path.lineTo(6, 21);
            path.lineTo(18, 21);
            path.lineTo(18, 7);
            // Closing draws the slanted corner from (18, 7) back to (14, 3); the next stroke adds
            // the fold beneath it.
            path.closeSubpath();
            path.moveTo(14, 3);
            path.lineTo(14, 7);
            path.lineTo(18, 7);
            path.moveTo(9, 12);
            path.lineTo(15, 12);
            path.moveTo(9, 16);
            path.lineTo(15, 16);
            break;
        case AppGlyph::Download:
            path.moveTo(12, 3);
            path.lineTo(12, 15);
            path.moveTo(7, 10);
            path.lineTo(12, 15);
            path.lineTo(17, 10);
            path.moveTo(4, 20);
            path.lineTo(20, 20);
            break;
        case AppGlyph::Info:
            path.addEllipse(QPointF(12, 12), 9, 9);
            path.moveTo(12, 11);
            path.lineTo(12, 16.5);
            // A stroke only 0.1 long: the round caps of the 2 wide pen turn it into a dot. Flat
            // caps would make it all but vanish.
            path.moveTo(12, 7.5);
            path.lineTo(12, 7.6);
            break;
        case AppGlyph::Search:
            path.addEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
            path.moveTo(15.5, 15.5);
            path.lineTo(20, 20);
            break;
        case AppGlyph::Check:
            path.moveTo(5, 12.5);
            path.lineTo(10, 17.5);
            path.lineTo(19, 7);
            break;
        case AppGlyph::Close:
            path.moveTo(6, 6);
            path.lineTo(18, 18);
            path.moveTo(18, 6);
            path.lineTo(6, 18);
            break;
        case AppGlyph::Edit: // a pencil leaning right, tip at the lower left
            path.moveTo(4.7, 19.3);
            path.lineTo(6, 14.7);
            path.lineTo(16, 4.7);
            path.lineTo(19.3, 8);
            path.lineTo(9.3, 18);
            path.closeSubpath();
            path.moveTo(13.3, 7.3);
            path.lineTo(16.7, 10.7);
            break;
        case AppGlyph::Delete: // a bin with its lid and handle
            path.moveTo(4.7, 6.7);
            path.lineTo(19.3, 6.7);
            path.moveTo(9.3, 6.7);
            path.lineTo(10, 4);
            path.lineTo(14, 4);
            path.lineTo(14.7, 6.7);
            path.moveTo(6.7, 6.7);
            path.lineTo(7.7, 20);
            path.lineTo(16.3, 20);
            path.lineTo(17.3, 6.7);
            path.moveTo(10.3, 10);
            path.lineTo(10.7, 16.7);
            path.moveTo(13.7, 10);
            path.lineTo(13.3, 16.7);
            break;
        case AppGlyph::Calendar: // a page with two binding rings, a header rule and a day marked
            path.addRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
            path.moveTo(3.5, 10);
            path.lineTo(20.5, 10);
            path.moveTo(8, 3);
            path.lineTo(8, 7);
            path.moveTo(16, 3);
            path.lineTo(16, 7);
            path.addRect(QRectF(7.5, 13.5, 3, 3));
            break;
        case AppGlyph::ChevronLeft:
            path.moveTo(15, 5);
            path.lineTo(8, 12);
            path.lineTo(15, 19);
            break;
        case AppGlyph::ChevronRight:
            path.moveTo(9, 5);
            path.lineTo(16, 12);
            path.lineTo(9, 19);
            break;
        case AppGlyph::ChevronDown:
            path.moveTo(5, 9);
            path.lineTo(12, 16);
            path.lineTo(19, 9);
            break;
        case AppGlyph::Sailboat:
            // Drawn with the navigation's thin stroke: it fills a large placeholder, not a button.
            pen.setWidthF(0.9);
            // The painter holds its own copy of the pen, so the thinner width counts only once the
            // pen is set again.
            painter->setPen(pen);
            path.moveTo(12, 2.88);
            path.lineTo(12, 14.88);
            path.lineTo(4.8, 14.88);
            path.closeSubpath();
            path.moveTo(2.88, 16.8);
            path.lineTo(21.12, 16.8);
            path.lineTo(17.76, 20.64);
            path.lineTo(6.24, 20.64);
            path.closeSubpath();
            break;
        case AppGlyph::ChevronUp:
            path.moveTo(5, 15);
            path.lineTo(12, 8);
            path.lineTo(19, 15);
            break;
        case AppGlyph::Lock: // a padlock: the body and its shackle
            path.addRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
            path.moveTo(8, 11);
            path.lineTo(8, 7.5);
            // Angles run counter-clockwise from three o'clock, so sweeping -180 from 180 goes from
            // (8, 7.5) over the top at y 3.5 to (16, 7.5). A positive sweep would hang the shackle
            // downwards.
            path.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
            path.lineTo(16, 11);
            break;
        case AppGlyph::Plus:
            path.moveTo(12, 5);
            path.lineTo(12, 19);
            path.moveTo(5, 12);
            path.lineTo(19, 12);
            break;
        case AppGlyph::CheckCircle:
            path.addEllipse(QPointF(12, 12), 9, 9);
            path.moveTo(8, 12.5);
            path.lineTo(11, 15.5);
            path.lineTo(16.5, 9.5);
            break;
        case AppGlyph::BarChart:
            path.moveTo(4, 20);
            path.lineTo(20, 20);
            // Each bar's top and height add up to 20, the y of the base line, so a new height
            // needs a new top too.
            path.addRect(QRectF(6, 12, 3, 8));
            path.addRect(QRectF(10.5, 7, 3, 13));
            path.addRect(QRectF(15, 4, 3, 16));
            break;
        case AppGlyph::GiftCard:
            // A card tied with a ribbon, its bow on the top edge.
            path.addRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
            path.moveTo(3, 13);
            path.lineTo(21, 13);
            path.moveTo(9, 7);
            path.lineTo(9, 20);
            path.moveTo(9, 7);
            path.cubicTo(7.5, 3, 4, 3.5, 5.5, 7);
            path.moveTo(9, 7);
            path.cubicTo(10.5, 3, 14, 3.5, 12.5, 7);
            break;
        case AppGlyph::Umbrella:
            // The canopy with its scalloped edge, the pole standing in the sand.
            path.moveTo(3, 11);
            path.cubicTo(4, 5, 10, 2.5, 15, 4);
            path.cubicTo(18.5, 5, 21, 8, 21, 11);
            // The edge runs back from right to left in three scallops that meet at y 11; the last
            // ends on the starting point (3, 11), closing the canopy without closeSubpath.
            path.cubicTo(19.5, 9.5, 17.5, 9.5, 16, 11);
            path.cubicTo(14.5, 9.5, 12.5, 9.5, 11, 11);
            path.cubicTo(9, 9.5, 6, 9.5, 3, 11);
            path.moveTo(12, 11);
            path.lineTo(12, 20);
            path.moveTo(5, 20.5);
            path.lineTo(19, 20.5);
            break;
        case AppGlyph::Wrench: {
            // A round head with an open jaw up and to the right, the handle down to the left.
            QTransform t;
            // Handle and jaw are laid out upright around the origin, then turned 45 degrees
            // clockwise and moved to the head's centre. The handle's far end, (0, 15), lands near
            // (5.4, 18.6) and the jaw's, (0, -7), near (21, 3).
            t.translate(16, 8);
            t.rotate(45);
            QPainterPath head;
            head.addEllipse(QPointF(16, 8), 5, 5);
            QPainterPath handle;
            handle.addRoundedRect(QRectF(-1.75, 3, 3.5, 12), 1.75, 1.75);
            QPainterPath jaw;
            jaw.addRect(QRectF(-2, -7, 4, 7));
            // The handle starts 3 from the centre, inside the head's radius of 5, so the union is
            // one outline without inner lines. The jaw reaches 7 out, past the rim, so subtracting
            // it opens the head instead of cutting a hole.
            path = head.united(t.map(handle)).subtracted(t.map(jaw));
            break;
        }
        case AppGlyph::Boat:
            path.moveTo(2.5, 14);
            path.lineTo(21.5, 14);
            path.lineTo(18.5, 19.5);
            path.lineTo(5.5, 19.5);
            path.closeSubpath();
            path.addRect(QRectF(8, 9, 7, 5));
            path.moveTo(11.5, 9);
            path.lineTo(11.5, 4.5);
            break;
        case AppGlyph::Wallet:
            path.addRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
            path.moveTo(5, 6);
            path.lineTo(16, 3);
            path.lineTo(17, 6);
            path.addRoundedRect(QRectF(14, 11, 7, 4), 1, 1);
            break;
        case AppGlyph::Banknote:
            path.addRoundedRect(QRectF(2.5, 6, 19, 12), 1.5, 1.5);
            path.addEllipse(QPointF(12, 12), 2.6, 2.6);
            path.moveTo(5.5, 9);
            path.lineTo(5.5, 9.01);
            path.moveTo(18.5, 15);
            path.lineTo(18.5, 15.01);
            break;
        case AppGlyph::Person:
            path.addEllipse(QPointF(12, 8), 4, 4);
            path.moveTo(4, 21);
            path.cubicTo(4, 15.5, 8, 14, 12, 14);
            path.cubicTo(16, 14, 20, 15.5, 20, 21);
            break;
        case AppGlyph::Storefront:
            path.moveTo(3, 9);
            path.lineTo(4.5, 4);
            path.lineTo(19.5, 4);
            path.lineTo(21, 9);
            path.closeSubpath();
            path.moveTo(4.5, 9);
            path.lineTo(4.5, 20);
            path.lineTo(19.5, 20);
            path.lineTo(19.5, 9);
            path.addRect(QRectF(9.5, 14, 5, 6));
            break;
        case AppGlyph::Truck:
            path.addRect(QRectF(2.5, 6, 11, 10));
            path.moveTo(13.5, 9);
            path.lineTo(18, 9);
            path.lineTo(21.5, 12.5);
            path.lineTo(21.5, 16);
            path.lineTo(13.5, 16);
            path.addEllipse(QPointF(7, 18), 2, 2);
            path.addEllipse(QPointF(17, 18), 2, 2);
            break;
        case AppGlyph::Fish:
            path.moveTo(3, 12);
            path.cubicTo(6, 6.5, 13, 6, 17, 12);
            path.cubicTo(13, 18, 6, 17.5, 3, 12);
            path.moveTo(17, 12);
            path.lineTo(21.5, 8);
            path.lineTo(21.5, 16);
            path.closeSubpath();
            path.moveTo(7.5, 11);
            path.lineTo(7.5, 11.01);
            break;
        case AppGlyph::TrendingUp:
            path.moveTo(3, 17);
            path.lineTo(9, 11);
            path.lineTo(13, 15);
            path.lineTo(21, 7);
            path.moveTo(15, 7);
            path.lineTo(21, 7);
            path.lineTo(21, 13);
            break;
        case AppGlyph::ErrorCircle:
            path.addEllipse(QPointF(12, 12), 9, 9);
            path.moveTo(12, 7.5);
            path.lineTo(12, 13);
            path.moveTo(12, 16.5);
            path.lineTo(12, 16.51);
            break;
        case AppGlyph::Refresh:
            // Starts 30 degrees below three o'clock and sweeps 285 degrees clockwise, ending near
            // (17.7, 6.3) and leaving a 75 degree gap for the arrowhead. arcMoveTo sets the start
            // without drawing; arcTo alone would first draw a line to it.
            path.arcMoveTo(QRectF(4, 4, 16, 16), -30);
            path.arcTo(QRectF(4, 4, 16, 16), -30, -285);
            path.lineTo(20, 10);
            path.moveTo(20, 4);
            path.lineTo(20, 10);
            path.lineTo(14, 10);
            break;
        case AppGlyph::Receipt:
            path.moveTo(5, 3);
            path.lineTo(19, 3);
            path.lineTo(19, 21);
            // Zigzags the lower edge from right to left: x goes from 17 down to 5 in steps of 2
            // while y alternates between 19.5 and 21. The seventh point, (5, 19.5), lies on the
            // left side, so closing the path draws that side upright.
            for (int i = 0; i < 7; ++i)
                path.lineTo(17 - 2 * i, i % 2 == 0 ? 19.5 : 21);
            path.closeSubpath();
            path.moveTo(9, 8);
            path.lineTo(15, 8);
            path.moveTo(9, 12);
            path.lineTo(15, 12);
            path.moveTo(9, 16);
            path.lineTo(13, 16);
            break;
        }
        painter->drawPath(path);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        // A new QPixmap's pixels are undefined and the strokes cover only some of them, so the
        // rest must be cleared first.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }

    QIconEngine* clone() const override { return new GlyphEngine(m_glyph); }

private:
    AppGlyph m_glyph;
};

} // namespace

QIcon appIcon(AppGlyph glyph) {
    // One icon per glyph: a glyph draws the same every time, and one icon lets its tinted pixmaps be kept.
    static QHash<int, QIcon> icones;
    auto it = icones.constFind(int(glyph));
    // A glyph's first request builds its icon, which takes ownership of the engine. Returned
    // copies share its data and so its cacheKey; a new QIcon at each call would bring a new key,
    // and tintedPixmap would never find a kept pixmap.
    if (it == icones.cend())
        it = icones.insert(int(glyph), QIcon(new GlyphEngine(glyph)));
    return *it;
}

QPixmap tintedPixmap(const QIcon& icon, int logicalSize, const QColor& color, qreal dpr) {
    // Rounded to whole pixels: 13 at a ratio of 1.5 is 19.5, giving a 20 pixel image.
    const int px = qRound(logicalSize * dpr);
    // Screens tint the same few icons in the same colours on every build and face change.
    const QString chave =
        QStringLiteral("quillmar-tinta|%1|%2|%3|%4").arg(icon.cacheKey()).arg(px).arg(color.rgba()).arg(dpr);
    QPixmap pm;
    // A null icon skips the cache here and below, and yields a fully transparent pixmap.
    if (!icon.isNull() && QPixmapCache::find(chave, &pm))
        return pm;
    pm = QPixmap(px, px);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        icon.paint(&p, QRect(0, 0, px, px));
        // SourceIn takes the colour from the fill and scales it by the alpha already painted: a
        // soft edge pixel at half opacity becomes the new colour at half opacity, and empty pixels
        // stay empty.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(pm.rect(), color);
    }
    // Set after painting, which counts in raw pixels. Set earlier, a 26 pixel image at ratio 2
    // would be a canvas of 13 units, and the 26 unit drawing would run off it.
    pm.setDevicePixelRatio(dpr);
    if (!icon.isNull())
        QPixmapCache::insert(chave, pm);
    return pm;
}
