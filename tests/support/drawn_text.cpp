/*
 * Replays a window's painting into a device whose engine keeps runs of text in place of pixels,
 * then judges those runs. drawnTexts() renders the window while an application-wide event filter
 * tells the engine which widget is painting, and the engine stores each run in window coordinates
 * under that widget. The owner is right only because the filter sees the paint event before the
 * text arrives. measureContrast() and spillOf() later work on the stored values, the first
 * together with a picture of the window.
 */
#include "support/drawn_text.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontInfo>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <algorithm>
#include <climits>
#include <cmath>

namespace testsupport {
namespace {

// A paint engine that draws nothing and writes down every run of text with the painter's state at that
// moment. It claims every feature, so QPainter hands it text as text (never as paths) and leaves the
// transform to it.
class RecordingEngine final : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    QPointer<QWidget> painting;
    QList<DrawnText> runs;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // The transform arrives only when it changed, so it is kept for the text items that follow,
    // whose positions come untransformed.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    Type type() const override { return QPaintEngine::User; }

    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QString text = item.text();
        if (text.trimmed().isEmpty() || !painting)
            return;
        QPainter* painter = this->painter();
        DrawnText run;
        run.widget = painting;
        run.text = text;
        // The point is the left end of the baseline, so the box starts one ascent above it: (10,
        // 20) with ascent 12, descent 3 and width 40 gives 40 by 15 at (10, 8).
        const QRectF logical(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        run.rect = m_transform.mapRect(logical);

        // With no system clip the run's whole rectangle counts as showing. Clips are reduced to
        // their bounding rectangles, so a rounded one counts as its full box.
        QRegion shown = systemClip();
        QRectF clip = shown.isEmpty() ? QRectF(run.rect) : QRectF(shown.boundingRect());
        QRectF own = ownArea(painting);
        if (painter && painter->hasClipping()) {
            const QRectF painterClip = m_transform.map(painter->clipPath()).boundingRect();
            clip &= painterClip;
            own &= painterClip;
        }
        run.visible = run.rect & clip;
        run.own = own;

        QColor color = painter ? painter->pen().color() : QColor(Qt::black);
        if (painter)
            color.setAlphaF(color.alphaF() * painter->opacity());
        run.color = color;
        const QFont font = item.font();
        run.font = font;
        // pixelSize() is -1 for a font set in points; QFontInfo then gives the pixels it resolves
        // to.
        run.pixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        runs.append(run);
    }

private:
    // The widget's rectangle and its ancestors', in the window's coordinates. A viewport scrolls what it
    // shows up and down, so from the first viewport up (a table's own rows included) only the sides count:
    // what a page scrolls out of view is not cut off, what sticks out sideways is.
    static QRectF ownArea(QWidget* widget) {
        QWidget* window = widget->window();
        const auto rectOf = [window](QWidget* w) { return QRectF(w->mapTo(window, QPoint(0, 0)), QSizeF(w->size())); };
        // Stands for "no limit": the first full rectangle replaces it, and when the widget is
        // itself a viewport its top and bottom stay this far out. The window's own rectangle is
        // not applied.
        QRectF area(-1e6, -1e6, 2e6, 2e6);
        bool scrolled = false;
        for (QWidget* w = widget; w && w != window; w = w->parentWidget()) {
            // Once a direct child of a scroll area is met this stays true, so the ancestors
            // further up narrow the sides alone and leave top and height as they were.
            scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(w->parentWidget()) != nullptr;
            const QRectF r = rectOf(w);
            area &= scrolled ? QRectF(r.left(), area.top(), r.width(), area.height()) : r;
        }
        return area;
    }

    QTransform m_transform;
};

class RecordingDevice final : public QPaintDevice {
public:
    RecordingDevice(QSize size, const QWidget* like) : m_size(size), m_like(like) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingEngine& engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        // A ratio of 1 keeps the recorded coordinates in the window's logical pixels.
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        // Fonts are sized as on the window's screen.
        case PdmDpiX:
            return m_like->logicalDpiX();
        case PdmDpiY:
            return m_like->logicalDpiY();
        case PdmPhysicalDpiX:
            return m_like->physicalDpiX();
        case PdmPhysicalDpiY:
            return m_like->physicalDpiY();
        // Inches times 25.4 in whole numbers: 960 pixels at 96 dpi give 254 mm. The lower bound of
        // 1 prevents a division by zero.
        case PdmWidthMM:
            return m_size.width() * 254 / (10 * std::max(1, m_like->logicalDpiX()));
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * std::max(1, m_like->logicalDpiY()));
        }
        return 0;
    }

private:
    QSize m_size;
    const QWidget* m_like;
    mutable RecordingEngine m_engine;
};

// Tells the engine which widget's paint event is running: widgets paint one after the other.
class PaintWatcher final : public QObject {
public:
    explicit PaintWatcher(RecordingEngine& engine) : m_engine(engine) {}

protected:
    // An application filter runs before the widget's own handler, so the owner is set by the time
    // its text is drawn. Returning false lets the painting go on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            m_engine.painting = static_cast<QWidget*>(watched);
        return false;
    }

private:
    RecordingEngine& m_engine;
};

double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The result is opaque: black at alpha 0.25 over white gives 0.75 in each channel.
QColor over(const QColor& top, const QColor& below) {
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

} // namespace

// render() paints synchronously, so the list is complete when it returns. The watcher refers to
// the device's engine, hence the device is declared first.
QList<DrawnText> drawnTexts(QWidget* window) {
    RecordingDevice device(window->size(), window);
    PaintWatcher watcher(device.engine());
    qApp->installEventFilter(&watcher);
    window->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    qApp->removeEventFilter(&watcher);
    return device.engine().runs;
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::optional<MeasuredContrast> measureContrast(const DrawnText& run, const QImage& grab) {
    // Cut to the picture, so the loops below stay inside its scan lines. Run coordinates serve as
    // pixel indices, so the picture needs one pixel per logical pixel. A run 60 by 16 needs at
    // least 12 by 8 here.
    const QRect area = run.visible.toAlignedRect() & grab.rect();
    // Half the run's height and a few glyphs' width, or nothing can be said.
    if (area.height() < run.rect.height() / 2 || area.width() < std::min(run.rect.width(), 12.0))
        return std::nullopt;
    const QImage image = grab.convertToFormat(QImage::Format_RGB32);
    // Alpha is left out while looking for the background and comes back in over(), once the pixel
    // beneath is known.
    const QColor solid = QColor(run.color.red(), run.color.green(), run.color.blue());
    const double textLum = luminance(solid);
    struct Pixel {
        QColor color;
        double distance;
    };
    QList<Pixel> pixels;
    pixels.reserve(area.width() * area.height());
    double farthest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = QColor::fromRgb(line[x]);
            const double d = std::abs(luminance(c) - textLum);
            farthest = std::max(farthest, d);
            pixels.append({c, d});
        }
    }
    // The background: the pixels least like the text (glyph edges are blends, glyph cores the text itself).
    QList<MeasuredContrast> candidates;
    // With a farthest distance of 0.5, pixels from 0.46 up are kept. If all match the text, the
    // distance is 0 and each one stays, so invisible text is measured too, at a ratio of 1.
    for (const Pixel& p : pixels) {
        if (p.distance < farthest * 0.92)
            continue;
        const QColor text = over(run.color, p.color);
        candidates.append({contrastRatio(text, p.color), text, p.color});
    }
    if (candidates.isEmpty())
        return std::nullopt;
    std::sort(candidates.begin(), candidates.end(),
              [](const MeasuredContrast& a, const MeasuredContrast& b) { return a.ratio < b.ratio; });
    // Sorted from worst to best, so of 8 candidates this is the third lowest; a single one is
    // taken itself.
    return candidates.at(candidates.size() / 4);
}

Spill spillOf(const DrawnText& run) {
    Spill s;
    // Side bearings of the last glyph reach a pixel past the advance without anything showing there.
    constexpr qreal kSlack = 1.5;
    // The worse side counts, not the sum: a run ending at 104.5 in an area ending at 100 spills 3
    // after the slack.
    s.across = std::max(
        {0.0, run.own.left() - run.rect.left() - kSlack, run.rect.right() - run.own.right() - kSlack});
    // The height left inside the area: a run from 20 to 36 in an area ending at 30 shows 10 and
    // spills 6. No overlap clamps to 0, so the full height counts as spilled.
    const qreal shownDown = std::max(0.0, std::min(run.rect.bottom(), run.own.bottom()) -
                                              std::max(run.rect.top(), run.own.top()));
    s.down = std::max(0.0, run.rect.height() - shownDown);
    return s;
}

} // namespace testsupport
