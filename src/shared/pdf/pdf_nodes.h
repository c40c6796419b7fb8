#pragma once

// Internals of the layout layer: how blocks measure, paint and break across pages.

#include "shared/pdf/pdf_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <deque>

namespace pdf {

// Measures at 72 dpi so that one device unit is one PDF point, the unit QPdfWriter draws in here.
class PointDevice final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override;
};

QFont fontFor(const PageTheme& theme, const TextStyle& resolved);

// The fonts and measures of one layout. A table asks for the same style thousands of times and for the same
// words row after row (a cell's minimum width and its natural width are often the same text): each style's
// font and metrics are made once, and each text is shaped once per style, however often it is measured.
class TextMeasures {
public:
    struct Face {
        QString family;
        qreal size = 0;
        bool bold = false;
        QFont font;
        QFontMetricsF metrics;
        qreal height = 0;
        qreal ascent = 0;
        mutable QHash<QString, qreal> advances;

        qreal advance(const QString& text) const;
    };

    const Face& face(const PageTheme& theme, const TextStyle& resolved);
    PointDevice* device() { return &m_device; }

private:
    PointDevice m_device;
    std::deque<Face> m_faces; // few per document; a deque keeps the ones handed out in place
};

struct LayoutContext {
    const PageTheme* theme = nullptr;
    TextMeasures* measures = nullptr;
    TextStyle resolve(const TextStyle& s) const { return s.resolvedOver(theme->defaultText); }
    PointDevice* device() const { return measures->device(); }
    const TextMeasures::Face& face(const TextStyle& resolved) const {
        return measures->face(*theme, resolved);
    }
};

class Paginator;

class Node {
public:
    virtual ~Node() = default;
    // Natural width with no constraint.
    virtual qreal intrinsicWidth(const LayoutContext& ctx) const = 0;
    // The narrowest width that cuts no word, figure or date (what a table column must keep at least).
    virtual qreal minimumWidth(const LayoutContext&) const { return 0; }
    virtual qreal height(const LayoutContext& ctx, qreal width) const = 0;
    // Paints into a rect at least height(width) tall; ops go to the end of out.
    virtual void paint(const LayoutContext& ctx, const QRectF& rect, std::vector<DrawOp>& out) const = 0;

    // Blocks that can run over several pages (tables and what holds them).
    virtual bool breakable() const { return false; }
    virtual void flow(Paginator& p, qreal x, qreal width) const;
    // The height that must fit before the block may start on a page.
    virtual qreal leadHeight(const LayoutContext& ctx, qreal width) const { return height(ctx, width); }
    virtual int flex() const { return 0; }
};

// Something open across a page break: it closes its part on the old page and reopens on the next.
class Frame {
public:
    virtual ~Frame() = default;
    virtual void close(Paginator& p) = 0;
    virtual void open(Paginator& p) = 0;
    virtual qreal reservedBottom() const { return 0; }
};

class Paginator {
public:
    Paginator(const LayoutContext& ctx, QRectF contentArea, std::vector<PageLayout>& pages);

    const LayoutContext& ctx() const { return m_ctx; }
    qreal y() const { return m_y; }
    void advance(qreal dy) { m_y += dy; }
    qreal bottom() const;
    bool fits(qreal h) const { return m_y + h <= bottom() + 0.01; }
    bool atPageTop() const { return m_y <= m_freshY + 0.01; }
    // Moves to a new page unless h fits here or nothing has been placed on this page yet.
    void ensure(qreal h);
    void newPage();
    std::vector<DrawOp>& ops() { return m_pages.back().ops; }
    int pageIndex() const { return int(m_pages.size()) - 1; }
    std::vector<DrawOp>& opsOf(int page) { return m_pages.at(page).ops; }
    void pushFrame(Frame* f) { m_frames.push_back(f); }
    void popFrame() { m_frames.pop_back(); }

private:
    LayoutContext m_ctx;
    QRectF m_area;
    std::vector<PageLayout>& m_pages;
    std::vector<Frame*> m_frames;
    qreal m_y = 0;
    qreal m_freshY = 0;
};

} // namespace pdf
