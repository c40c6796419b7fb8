/*
 * Turns blocks into PDF bytes in two stages: layout() places them on pages as draw operations, and
 * render() replays those operations through QPainter. Within layout, a Paginator hands the flowing
 * blocks one page after another, while headers, footers and backgrounds are built per page from
 * its number and the page count. Both stages get their fonts through TextMeasures and work at 72
 * dpi, so a width measured in layout is the width drawn. Header and footer heights must be known
 * before content flows, because they shrink its area.
 */
#include "design/tokens/app_fixed_colors.h"
#include "shared/pdf/pdf_nodes.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <limits>

namespace pdf {

// Width in millimetres has to agree with width in units at 72 dpi: 2000 / 72 * 25.4 is 705.6,
// rounded to 706.
int PointDevice::metric(PaintDeviceMetric m) const {
    switch (m) {
    case PdmWidth:
    case PdmHeight:
        return 2000;
    case PdmWidthMM:
    case PdmHeightMM:
        return 706;
    case PdmNumColors:
        // A 32-bit depth has more colors than an int can hold, so the largest int stands in for
        // the count.
        return std::numeric_limits<int>::max();
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 72;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

// Expects a resolved style; a field still unset falls back to normal weight or 12 points. Bold
// changes the family as well as the weight.
QFont fontFor(const PageTheme& theme, const TextStyle& resolved) {
    const bool bold = resolved.weight.value_or(FontWeight::Normal) == FontWeight::Bold;
    QFont font(bold ? theme.boldFamily : theme.baseFamily);
    font.setPointSizeF(resolved.size.value_or(12));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    // Hinting would snap advances to whole device units at 72 dpi and make measured and printed text differ.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Without font merging, Qt does not borrow glyphs from another font for characters the family
    // lacks, so text keeps to the theme's families.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging));
    return font;
}

// Looks for a face with the same family, size and weight before making one. Color is not part of
// the key, so styles that differ only in color share a face, and callers set the color themselves.
const TextMeasures::Face& TextMeasures::face(const PageTheme& theme, const TextStyle& resolved) {
    const bool bold = resolved.weight.value_or(FontWeight::Normal) == FontWeight::Bold;
    const QString& family = bold ? theme.boldFamily : theme.baseFamily;
    const qreal size = resolved.size.value_or(12);
    for (const Face& f : m_faces)
        if (f.bold == bold && f.size == size && f.family == family)
            return f;
    const QFont font = fontFor(theme, resolved);
    // Tying the metrics to the 72 dpi device makes them come out in points instead of screen
    // pixels.
    const QFontMetricsF metrics(font, &m_device);
    return m_faces.emplace_back(
        Face{family, size, bold, font, metrics, metrics.height(), metrics.ascent(), {}});
}

// Fills the hash from a const method, so one Face must not be used by two threads at once.
qreal TextMeasures::Face::advance(const QString& text) const {
    if (const auto it = advances.constFind(text); it != advances.constEnd())
        return *it;
    const qreal w = metrics.horizontalAdvance(text);
    advances.insert(text, w);
    return w;
}

// Adds the first page itself, so ops() has a page to write to from the start. The pages vector is
// held by reference and must outlive the paginator.
Paginator::Paginator(const LayoutContext& ctx, QRectF contentArea, std::vector<PageLayout>& pages)
    : m_ctx(ctx), m_area(contentArea), m_pages(pages) {
    m_pages.emplace_back();
    m_y = m_freshY = m_area.top();
}

// Open frames each hold back room for what they draw when they close; nested frames add up. With
// the area ending at 800 and two frames reserving 5 and 3, content must stop at 792.
qreal Paginator::bottom() const {
    qreal b = m_area.bottom();
    for (const Frame* f : m_frames)
        b -= f->reservedBottom();
    return b;
}

// The page-top test matters for a block taller than a whole page: it is placed anyway, since
// another new page would give it no more room.
void Paginator::ensure(qreal h) {
    if (!fits(h) && !atPageTop())
        newPage();
}

// Frames close from the innermost out while the old page is still the last one, so their closing
// ops land there, then reopen from the outermost in. References taken from ops() may not survive
// this call, as the page list can reallocate.
void Paginator::newPage() {
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it)
        (*it)->close(*this);
    // A page holds about as much as the one before it: room for that many ops spares regrowing the list.
    const size_t previous = m_pages.back().ops.size();
    m_pages.emplace_back();
    m_pages.back().ops.reserve(previous + 1);
    m_y = m_area.top();
    for (Frame* f : m_frames)
        f->open(*this);
    // Taken after the frames reopen, so what they repeat does not count as content. If reopening
    // moves y from 40 to 60, atPageTop() still holds at 60.
    m_freshY = m_y;
}

QStringList PageLayout::texts() const {
    QStringList out;
    for (const auto& op : ops)
        if (op.kind == DrawOp::Kind::Text)
            out << op.text;
    return out;
}

// Searches one line at a time, so a phrase that was wrapped over two lines is not found.
int DocumentLayout::pageOf(const QString& text) const {
    for (size_t i = 0; i < pages.size(); ++i)
        for (const auto& line : pages[i].layout.texts())
            if (line.contains(text))
                return int(i);
    return -1;
}

void Document::addPage(MultiPage page) {
    m_pages.push_back(std::make_shared<MultiPage>(std::move(page)));
}

namespace {

struct Part {
    std::vector<PageLayout> pages;
    qreal headerHeight = 0;
    qreal footerHeight = 0;
};

QRectF marginBox(const PageFormat& f) {
    return QRectF(f.margins.left, f.margins.top, f.width - f.margins.horizontal(),
                  f.height - f.margins.vertical());
}

// Gives 0 when there is no builder or it returns an empty block, so such a part takes no room from
// the content.
qreal builtHeight(const LayoutContext& ctx, const PageBuilder& builder, const PageContext& page,
                  qreal width) {
    if (!builder)
        return 0;
    const Block b = builder(page);
    return b ? b.node()->height(ctx, width) : 0;
}

// Can be run again after the header or footer height changes: the old pages are dropped first,
// because the paginator appends to the list.
void flowPart(const MultiPage& mp, const LayoutContext& ctx, Part& part) {
    part.pages.clear();
    const QRectF box = marginBox(mp.theme.format);
    const QRectF area = box.adjusted(0, part.headerHeight, 0, -part.footerHeight);
    Paginator p(ctx, area, part.pages);
    const Block content = column(mp.content);
    content.node()->flow(p, area.left(), area.width());
}

void paintBuilt(const LayoutContext& ctx, const PageBuilder& builder, const PageContext& page,
                const QRectF& rect, std::vector<DrawOp>& out) {
    if (!builder)
        return;
    if (const Block b = builder(page))
        b.node()->paint(ctx, rect, out);
}

} // namespace

DocumentLayout Document::layout() const {
    TextMeasures measures;
    std::vector<Part> parts(m_pages.size());
    // The context only points at the theme and the measures; both stay alive until layout()
    // returns.
    auto ctxOf = [&measures](const MultiPage& mp) { return LayoutContext{&mp.theme, &measures}; };

    for (size_t k = 0; k < m_pages.size(); ++k) {
        const MultiPage& mp = *m_pages[k];
        const qreal w = marginBox(mp.theme.format).width();
        // The real count is not known before the content has flowed, so page 1 of 1 gives a first
        // estimate of the heights.
        const PageContext provisional{1, 1};
        parts[k].headerHeight = builtHeight(ctxOf(mp), mp.header, provisional, w);
        parts[k].footerHeight = builtHeight(ctxOf(mp), mp.footer, provisional, w);
        flowPart(mp, ctxOf(mp), parts[k]);
    }

    // Second pass: headers and footers now know the page count; lay out again only if one grew.
    for (int pass = 0; pass < 3; ++pass) {
        int total = 0;
        for (const auto& part : parts)
            total += int(part.pages.size());
        bool changed = false;
        int number = 1;
        for (size_t k = 0; k < m_pages.size(); ++k) {
            const MultiPage& mp = *m_pages[k];
            const qreal w = marginBox(mp.theme.format).width();
            qreal header = 0, footer = 0;
            for (size_t i = 0; i < parts[k].pages.size(); ++i) {
                const PageContext page{number + int(i), total};
                // The tallest header over all pages of the part counts, since every page of a part
                // shares one content area.
                header = std::max(header, builtHeight(ctxOf(mp), mp.header, page, w));
                footer = std::max(footer, builtHeight(ctxOf(mp), mp.footer, page, w));
            }
            // Counted before a possible new flow below, so the numbers in this pass agree with the
            // total taken at its start.
            number += int(parts[k].pages.size());
            // Heights only grow, which keeps the passes from switching back and forth. If a footer
            // of 12 points wraps to 24 once the count reaches 10, the part flows again with 12
            // points less per page. The 0.01 absorbs rounding.
            if (header > parts[k].headerHeight + 0.01 || footer > parts[k].footerHeight + 0.01) {
                parts[k].headerHeight = std::max(header, parts[k].headerHeight);
                parts[k].footerHeight = std::max(footer, parts[k].footerHeight);
                flowPart(mp, ctxOf(mp), parts[k]);
                changed = true;
            }
        }
        if (!changed)
            break;
    }

    // Counted afresh, because the last pass may have changed the number of pages.
    int total = 0;
    for (const auto& part : parts)
        total += int(part.pages.size());

    DocumentLayout out;
    int number = 1;
    for (size_t k = 0; k < m_pages.size(); ++k) {
        const auto& mp = m_pages[k];
        const LayoutContext ctx = ctxOf(*mp);
        const PageFormat& f = mp->theme.format;
        const QRectF box = marginBox(f);
        for (auto& content : parts[k].pages) {
            const PageContext page{number++, total};
            DocumentLayout::Page result;
            result.size = QSizeF(f.width, f.height);
            // Points at the theme but shares ownership of the whole MultiPage, so a layout can
            // still be rendered after its Document is gone.
            result.theme = std::shared_ptr<const PageTheme>(mp, &mp->theme);
            auto& ops = result.layout.ops;
            // Ops are drawn in list order: the background goes in first to lie beneath the header,
            // content and footer.
            paintBuilt(ctx, mp->theme.background, page,
                       mp->theme.backgroundFullPage ? QRectF(0, 0, f.width, f.height) : box, ops);
            paintBuilt(ctx, mp->header, page,
                       QRectF(box.left(), box.top(), box.width(), parts[k].headerHeight), ops);
            // The page's ops are moved in once, into room made for all of them: growing the list step by step
            // copied a long page's ops twice.
            std::vector<DrawOp> footer;
            paintBuilt(
                ctx, mp->footer, page,
                QRectF(box.left(), box.bottom() - parts[k].footerHeight, box.width(), parts[k].footerHeight),
                footer);
            ops.reserve(ops.size() + content.ops.size() + footer.size());
            ops.insert(ops.end(), std::make_move_iterator(content.ops.begin()),
                       std::make_move_iterator(content.ops.end()));
            ops.insert(ops.end(), std::make_move_iterator(footer.begin()),
                       std::make_move_iterator(footer.end()));
            out.pages.push_back(std::move(result));
        }
    }
    return out;
}

QByteArray Document::save() const {
    return render(layout());
}

namespace {

void drawBox(QPainter& painter, const DrawOp& op) {
    const Border& b = op.border;
    // Rounded corners, or four equal sides, are drawn as one outline; for equal sides the top one
    // speaks for all. A width of 2 gives a half of 1, so a radius of 4 becomes 3 on the inset
    // edge.
    if (op.radius > 0 || (b.isUniform() && !b.isNone())) {
        QPainterPath path;
        path.addRoundedRect(op.rect, op.radius, op.radius);
        if (op.fill)
            painter.fillPath(path, *op.fill);
        if (!b.isNone()) {
            // A stroke straddles its path: inset by half the width so the border stays inside the box.
            const qreal half = b.top.width / 2;
            QPainterPath edge;
            edge.addRoundedRect(op.rect.adjusted(half, half, -half, -half),
                                std::max<qreal>(0, op.radius - half), std::max<qreal>(0, op.radius - half));
            painter.strokePath(edge, QPen(b.top.color, b.top.width));
        }
        return;
    }
    // Square boxes with differing sides get each side as a filled bar inside the rect. Left and
    // right come last and so own the corners.
    const QRectF& r = op.rect;
    if (op.fill)
        painter.fillRect(r, *op.fill);
    if (!b.top.isNone())
        painter.fillRect(QRectF(r.left(), r.top(), r.width(), b.top.width), b.top.color);
    if (!b.bottom.isNone())
        painter.fillRect(QRectF(r.left(), r.bottom() - b.bottom.width, r.width(), b.bottom.width),
                         b.bottom.color);
    if (!b.left.isNone())
        painter.fillRect(QRectF(r.left(), r.top(), b.left.width, r.height()), b.left.color);
    if (!b.right.isNone())
        painter.fillRect(QRectF(r.right() - b.right.width, r.top(), b.right.width, r.height()),
                         b.right.color);
}

void drawImage(QPainter& painter, const DrawOp& op) {
    // The PDF keeps the source pixels: a large asset drawn small is scaled down to about 300 dpi first.
    constexpr qreal kPixelsPerPoint = 300.0 / 72.0;
    // A side of 72 points asks for 300 pixels; the minimum of 1 keeps a tiny rect from rounding to
    // an empty size.
    const QSize wanted = (op.rect.size() * kPixelsPerPoint).toSize().expandedTo(QSize(1, 1));
    QImage picture = op.picture;
    // The factor 1.5 leaves slightly oversized pictures alone: for 300 wanted pixels, 400 stay as
    // they are and 600 are scaled.
    if (picture.width() > wanted.width() * 1.5 || picture.height() > wanted.height() * 1.5)
        picture = picture.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(op.rect, picture);
}

QPageSize pageSizeOf(QSizeF points) {
    return QPageSize(points, QPageSize::Point);
}

} // namespace

QByteArray Document::render(const DocumentLayout& layout) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Quillmar"));
        writer.setResolution(72);
        // Margins are already part of the op coordinates; page margins here would shift everything
        // a second time.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        const QSizeF firstSize =
            layout.pages.empty() ? QSizeF(595.2756, 841.8898) : layout.pages.front().size;
        // Resolution, margins and size are set before the painter starts, because that begins the
        // first page.
        writer.setPageSize(pageSizeOf(firstSize));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QSizeF currentSize = firstSize;
        // Most lines share a few styles: each style's font is made once and set only when it changes.
        TextMeasures fonts;
        const TextMeasures::Face* currentFace = nullptr;
        for (size_t i = 0; i < layout.pages.size(); ++i) {
            const auto& page = layout.pages[i];
            if (i > 0) {
                if (page.size != currentSize) {
                    // A new size applies from the next page on, so it has to be set before
                    // newPage().
                    writer.setPageSize(pageSizeOf(page.size));
                    currentSize = page.size;
                }
                writer.newPage();
            }
            for (const DrawOp& op : page.layout.ops) {
                switch (op.kind) {
                case DrawOp::Kind::Box:
                    drawBox(painter, op);
                    break;
                case DrawOp::Kind::Image:
                    drawImage(painter, op);
                    break;
                case DrawOp::Kind::Text:
                    // Comparing addresses is enough, since fonts returns the same Face for the
                    // same family, size and weight.
                    if (const auto* face = &fonts.face(*page.theme, op.style); face != currentFace) {
                        painter.setFont(face->font);
                        currentFace = face;
                    }
                    painter.setPen(op.style.color.value_or(appFixed(AppFixed::kBlack)));
                    // Drawing at a point puts the text's baseline there, so the position fixed in
                    // layout is used unchanged.
                    painter.drawText(QPointF(op.rect.left(), op.baseline), op.text);
                    break;
                }
            }
        }
        // Ending the painter completes the PDF in the buffer before the bytes are returned.
        painter.end();
    }
    return bytes;
}

} // namespace pdf
