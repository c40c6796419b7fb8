/*
 * Measures and draws the blocks a document is made of. A container asks its children for their
 * natural and least widths, settles the widths, asks for the height at those widths and then has
 * them paint, which appends DrawOps to a list. Height and painting use the same width helpers, so
 * they agree as long as both get the same width. flow() places a block on the pages of a
 * Paginator: breakable blocks spread over several, others go down whole. The functions at the end
 * wrap each node in a Block.
 */
#include "shared/pdf/pdf_nodes.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <numeric>

namespace pdf {

namespace {

// A width from here up means no limit: lay() then splits the text at its line ends only.
constexpr qreal kUnbounded = 1e6;
// Added to the least width of a text as well as to the widths tested in lay(), so that a column
// cut to its longest word still holds that word on one line.
constexpr qreal kWrapSlack = 0.05;
constexpr QChar kWordJoiner(0x2060);

// A text as the line breaker sees it, and where each of its characters stands in the text as written.
struct Joined {
    QString text;
    // One entry for each character of text, never decreasing; a character put in by joinSigns()
    // points at the blank it stands for.
    std::vector<qsizetype> origin;
};

// "- R$ 1,00" and "+ R$ 1,00" are written with a plain blank after the sign, where a line may break and leave
// the sign alone at its end, reading as a dash. For breaking, that blank is a non-breaking one and a word
// joiner holds the sign to it (a break may otherwise come after a hyphen-minus); the text drawn is unchanged.
Joined joinSigns(const QString& text) {
    Joined j;
    if (!text.contains(QLatin1String(" R$"))) {
        j.text = text;
        j.origin.resize(size_t(text.size()));
        std::iota(j.origin.begin(), j.origin.end(), qsizetype(0));
        return j;
    }
    j.text.reserve(text.size() + 4);
    j.origin.reserve(size_t(text.size()) + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // A sign counts at the start or after a space only, so the hyphen in "pré- R$ 5" is left
        // alone. A leading "- R$" becomes sign, joiner, non-breaking blank, "R$", with origins 0,
        // 1, 1, 2, 3: one character more than was written.
        const bool sign = (ch == u'-' || ch == u'+') && (i == 0 || text[i - 1].isSpace()) &&
                          QStringView(text).mid(i + 1, 3) == QLatin1String(" R$");
        j.text.append(ch);
        j.origin.push_back(i);
        if (sign) {
            j.text.append(kWordJoiner);
            j.origin.push_back(i + 1);
            j.text.append(QChar(0x00A0));
            j.origin.push_back(i + 1);
            ++i;
        }
    }
    return j;
}

// Where a line may break between words; other spaces (a non-breaking one) join.
bool isBlank(QChar ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\n';
}

// Lays its text out on demand and keeps two results, one for the natural width and one for the
// last limited width. The const methods fill these caches, so one node must not be measured or
// painted by two threads at once.
class TextNode final : public Node {
public:
    TextNode(QString content, TextStyle style, TextAlign align)
        : m_text(std::move(content)), m_style(style), m_align(align) {}

    qreal intrinsicWidth(const LayoutContext& ctx) const override {
        const auto& l = lay(ctx, kUnbounded);
        qreal w = 0;
        for (const auto& line : l.lines)
            w = std::max(w, line.width);
        return w;
    }

    // The widest word: a break comes only at a blank, so a non-breaking space keeps "R$" with its figure, and
    // a sign before "R$" is one word with them.
    qreal minimumWidth(const LayoutContext& ctx) const override {
        const TextMeasures::Face& face = ctx.face(ctx.resolve(m_style));
        // "- R$ 1,00" with plain blanks is measured as the words "- R$" and "1,00", because the
        // blank after the sign is now a non-breaking one. The joiner is taken out before
        // measuring, since it is not drawn either.
        const QString joined = joinSigns(m_text).text;
        qreal w = 0;
        for (qsizetype i = 0, n = joined.size(); i < n;) {
            if (isBlank(joined[i])) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < n && !isBlank(joined[end]))
                ++end;
            QString word = joined.mid(i, end - i);
            w = std::max(w, face.advance(word.remove(kWordJoiner)));
            i = end;
        }
        return w + kWrapSlack;
    }

    // An empty text splits into one empty line, so it still takes one line's height.
    qreal height(const LayoutContext& ctx, qreal width) const override {
        const auto& l = lay(ctx, width);
        return l.lineHeight * qreal(l.lines.size());
    }

    // One op for each line. The rect must be as wide as the width given to height(), or the text
    // may break into another number of lines than there is room for.
    void paint(const LayoutContext& ctx, const QRectF& rect, std::vector<DrawOp>& out) const override {
        const auto& l = lay(ctx, rect.width());
        qreal y = rect.top();
        for (const auto& line : l.lines) {
            qreal x = rect.left();
            if (m_align == TextAlign::Center)
                x += (rect.width() - line.width) / 2;
            else if (m_align == TextAlign::Right)
                x += rect.width() - line.width;
            DrawOp op;
            op.kind = DrawOp::Kind::Text;
            op.rect = QRectF(x, y, line.width, l.lineHeight);
            op.text = line.text;
            op.style = l.style;
            op.baseline = y + l.ascent;
            out.push_back(std::move(op));
            y += l.lineHeight;
        }
    }

private:
    struct Line {
        QString text;
        qreal width = 0;
    };
    // A layout together with what it was made for. The null theme and the width of -1 make a fresh
    // one match no request.
    struct Laid {
        qreal width = -1;
        const PageTheme* theme = nullptr;
        QString family;
        TextStyle style;
        std::vector<Line> lines;
        qreal lineHeight = 0;
        qreal ascent = 0;
    };

    // Text is measured a few times at the same width (row height, then painting): keep the last result.
    const Laid& lay(const LayoutContext& ctx, qreal width) const {
        // A limited request first makes sure of the natural layout by calling itself once without
        // limit; that call writes to m_unbounded and this one to m_last, so filling c leaves
        // natural intact.
        const bool unbounded = width >= kUnbounded;
        // The natural width of each paragraph is shaped once; a constrained layout only breaks what is wider.
        const Laid* natural = unbounded ? nullptr : &lay(ctx, kUnbounded);
        Laid& c = unbounded ? m_unbounded : m_last;
        const TextStyle style = ctx.resolve(m_style);
        const QString& family =
            style.weight == FontWeight::Bold ? ctx.theme->boldFamily : ctx.theme->baseFamily;
        // 1 is added on both sides because qFuzzyCompare works relative to the values and is
        // unreliable near 0. Colour does not change the layout, but paint() copies the kept style
        // into its ops, so a new colour has to miss the cache.
        if (c.theme == ctx.theme && qFuzzyCompare(c.width + 1, width + 1) && c.family == family &&
            c.style.size == style.size && c.style.weight == style.weight && c.style.color == style.color)
            return c;
        c = Laid{};
        c.width = width;
        c.theme = ctx.theme;
        c.family = family;
        c.style = style;
        const TextMeasures::Face& face = ctx.face(c.style);
        c.lineHeight = face.height;
        c.ascent = face.ascent;
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            const QString& paragraph = paragraphs[i];
            if (natural) {
                // The natural layout has exactly one line for each paragraph, so i finds its own.
                // An empty paragraph has width 0, fits and keeps its blank line.
                if (const Line& whole = natural->lines[size_t(i)]; whole.width <= width + kWrapSlack) {
                    c.lines.push_back(whole);
                    continue;
                }
            } else {
                QString part = paragraph;
                while (!part.isEmpty() && part.back().isSpace())
                    part.chop(1);
                c.lines.push_back({part, face.advance(part)});
                continue;
            }
            // Broken where the joined text may break; each line keeps the paragraph's own characters.
            const Joined joined = joinSigns(paragraph);
            // Leads from a position in the joined text back to the paragraph. In "Saldo - R$ 5"
            // the joined text has 13 characters for 12; a second line from 6 to 13 gives start 6
            // and, as 13 is past the last entry, end 12, so the part is "- R$ 5" as written.
            const auto origin = [&](int at) {
                return at >= joined.text.size() ? paragraph.size() : joined.origin[size_t(at)];
            };
            QTextLayout layout(joined.text, face.font, ctx.device());
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // Shaping and plain advances differ by a hair: without the slack a text laid out at its own
                // natural width would wrap its last letter.
                line.setLineWidth(std::max<qreal>(width, 1) + kWrapSlack);
                const qsizetype start = origin(line.textStart());
                QString part = paragraph.mid(start, origin(line.textStart() + line.textLength()) - start);
                while (!part.isEmpty() && part.back().isSpace())
                    part.chop(1);
                c.lines.push_back({part, std::max(face.advance(part), line.naturalTextWidth())});
            }
            layout.endLayout();
        }
        return c;
    }

    QString m_text;
    TextStyle m_style;
    TextAlign m_align;
    mutable Laid m_last;
    mutable Laid m_unbounded;
};

// Hands the measuring, painting and flowing to its child and adds a weight, which RowNode reads;
// elsewhere the block acts like the child itself. A weight below 1 becomes 1, since RowNode takes
// 0 as fixed. The child is used without a test and must not be empty.
class ExpandedNode final : public Node {
public:
    ExpandedNode(Block child, int flex) : m_child(std::move(child)), m_flex(std::max(1, flex)) {}
    qreal intrinsicWidth(const LayoutContext& ctx) const override { return c()->intrinsicWidth(ctx); }
    qreal minimumWidth(const LayoutContext& ctx) const override { return c()->minimumWidth(ctx); }
    qreal height(const LayoutContext& ctx, qreal w) const override { return c()->height(ctx, w); }
    void paint(const LayoutContext& ctx, const QRectF& r, std::vector<DrawOp>& out) const override {
        c()->paint(ctx, r, out);
    }
    bool breakable() const override { return c()->breakable(); }
    void flow(Paginator& p, qreal x, qreal w) const override { c()->flow(p, x, w); }
    qreal leadHeight(const LayoutContext& ctx, qreal w) const override { return c()->leadHeight(ctx, w); }
    int flex() const override { return m_flex; }

private:
    const Node* c() const { return m_child.node(); }
    Block m_child;
    int m_flex;
};

// A given width or height wins over the child's, and a missing child counts as 0, so without a
// child the node only takes up room.
class SizedNode final : public Node {
public:
    SizedNode(std::optional<qreal> w, std::optional<qreal> h, Block child)
        : m_w(w), m_h(h), m_child(std::move(child)) {}
    qreal intrinsicWidth(const LayoutContext& ctx) const override {
        if (m_w)
            return *m_w;
        return m_child ? m_child.node()->intrinsicWidth(ctx) : 0;
    }
    qreal minimumWidth(const LayoutContext& ctx) const override {
        if (m_w)
            return *m_w;
        return m_child ? m_child.node()->minimumWidth(ctx) : 0;
    }
    qreal height(const LayoutContext& ctx, qreal w) const override {
        if (m_h)
            return *m_h;
        return m_child ? m_child.node()->height(ctx, m_w.value_or(w)) : 0;
    }
    void paint(const LayoutContext& ctx, const QRectF& r, std::vector<DrawOp>& out) const override {
        if (m_child)
            m_child.node()->paint(ctx, QRectF(r.topLeft(), QSizeF(m_w.value_or(r.width()), r.height())), out);
    }

private:
    std::optional<qreal> m_w, m_h;
    Block m_child;
};

class DividerNode final : public Node {
public:
    explicit DividerNode(DividerStyle s) : m_s(s) {}
    // A row or column that goes by natural width gives the line no width at all; it shows where
    // its width is set from outside, as in a column with CrossAlign::Stretch or inside an
    // ExpandedNode in a row.
    qreal intrinsicWidth(const LayoutContext&) const override { return 0; }
    qreal height(const LayoutContext&, qreal) const override {
        return m_s.spaceAbove + m_s.thickness + m_s.spaceBelow;
    }
    void paint(const LayoutContext&, const QRectF& r, std::vector<DrawOp>& out) const override {
        DrawOp op;
        op.rect = QRectF(r.left(), r.top() + m_s.spaceAbove, r.width(), m_s.thickness);
        op.fill = m_s.color;
        out.push_back(std::move(op));
    }

private:
    DividerStyle m_s;
};

class ImageNode final : public Node {
public:
    ImageNode(QImage picture, ImageSize size) : m_image(std::move(picture)), m_size(size) {}
    qreal intrinsicWidth(const LayoutContext&) const override { return box().width(); }
    qreal height(const LayoutContext&, qreal) const override { return box().height(); }
    void paint(const LayoutContext&, const QRectF& r, std::vector<DrawOp>& out) const override {
        const QSizeF area = box();
        if (m_image.isNull() || area.isEmpty())
            return;
        // Scaled to fit, centred in its box.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(area, Qt::KeepAspectRatio);
        DrawOp op;
        op.kind = DrawOp::Kind::Image;
        // A 200 by 100 picture in a box of 100 by 100 becomes 100 by 50 and is set 25 below the
        // top.
        op.rect = QRectF(r.left() + (area.width() - fitted.width()) / 2,
                         r.top() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
        op.picture = m_image;
        out.push_back(std::move(op));
    }

private:
    // The size kept for the picture, whatever width the parent offers. With one side given, the
    // other follows the picture's shape: 200 by 100 with a height of 50 gives 50 * 200 / 100 = 100
    // wide. The lower limit of 1 avoids a division by 0 for a null image.
    QSizeF box() const {
        const qreal iw = std::max(1, m_image.width()), ih = std::max(1, m_image.height());
        if (m_size.width && m_size.height)
            return {*m_size.width, *m_size.height};
        if (m_size.height)
            return {*m_size.height * iw / ih, *m_size.height};
        if (m_size.width)
            return {*m_size.width, *m_size.width * ih / iw};
        return {qreal(m_image.width()), qreal(m_image.height())};
    }
    QImage m_image;
    ImageSize m_size;
};

class RowNode final : public Node {
public:
    RowNode(RowOptions o, std::vector<Block> children) : m_o(o), m_children(std::move(children)) {}

    qreal intrinsicWidth(const LayoutContext& ctx) const override {
        qreal w = spacingTotal();
        for (const auto& c : m_children)
            w += c.node()->intrinsicWidth(ctx);
        return w;
    }
    qreal minimumWidth(const LayoutContext& ctx) const override {
        qreal w = spacingTotal();
        for (const auto& c : m_children)
            w += c.node()->minimumWidth(ctx);
        return w;
    }
    // The tallest child sets the height, each measured at the width it gets in widths(), because a
    // narrower text takes more lines.
    qreal height(const LayoutContext& ctx, qreal width) const override {
        const auto ws = widths(ctx, width);
        qreal h = 0;
        for (size_t i = 0; i < m_children.size(); ++i)
            h = std::max(h, m_children[i].node()->height(ctx, ws[i]));
        return h;
    }
    void paint(const LayoutContext& ctx, const QRectF& r, std::vector<DrawOp>& out) const override {
        const auto ws = widths(ctx, r.width());
        const qreal used = std::accumulate(ws.begin(), ws.end(), spacingTotal());
        // Flexible children use up what is left, so free is then 0 and mainAlign makes no
        // difference.
        const qreal free = std::max<qreal>(0, r.width() - used);
        qreal x = r.left();
        qreal between = m_o.spacing;
        switch (m_o.mainAlign) {
        case MainAlign::Start:
            break;
        case MainAlign::Center:
            x += free / 2;
            break;
        case MainAlign::End:
            x += free;
            break;
        case MainAlign::SpaceBetween:
            // In a width of 300, three children of 50 with a spacing of 10 use 170; half of the
            // free 130 goes into each gap, making it 75. A single child has no gap and stays at
            // the start.
            if (m_children.size() > 1)
                between += free / qreal(m_children.size() - 1);
            break;
        }
        for (size_t i = 0; i < m_children.size(); ++i) {
            const Node* c = m_children[i].node();
            qreal h = c->height(ctx, ws[i]);
            qreal y = r.top();
            if (m_o.crossAlign == CrossAlign::Stretch)
                h = r.height();
            else if (m_o.crossAlign == CrossAlign::Center)
                y += (r.height() - h) / 2;
            else if (m_o.crossAlign == CrossAlign::End)
                y += r.height() - h;
            c->paint(ctx, QRectF(x, y, ws[i], h), out);
            x += ws[i] + between;
        }
    }

private:
    qreal spacingTotal() const { return m_children.empty() ? 0 : m_o.spacing * qreal(m_children.size() - 1); }
    // Fixed children take their natural width first; flexible ones share what is left by weight.
    std::vector<qreal> widths(const LayoutContext& ctx, qreal width) const {
        std::vector<qreal> ws(m_children.size(), 0);
        qreal remaining = std::max<qreal>(0, width - spacingTotal());
        int flexTotal = 0;
        for (size_t i = 0; i < m_children.size(); ++i) {
            const Node* c = m_children[i].node();
            if (c->flex() > 0) {
                flexTotal += c->flex();
                continue;
            }
            // Served in order: a fixed child that comes late gets what the earlier ones left, down
            // to 0.
            ws[i] = std::min(c->intrinsicWidth(ctx), remaining);
            remaining -= ws[i];
        }
        if (flexTotal > 0)
            for (size_t i = 0; i < m_children.size(); ++i)
                if (const int f = m_children[i].node()->flex(); f > 0)
                    ws[i] = remaining * f / flexTotal;
        // A flexible child left narrower than its longest word (a title beside a long meta line) takes the
        // room from the fixed ones, which wrap between their words instead.
        qreal deficit = 0;
        std::vector<qreal> mins(m_children.size(), 0);
        for (size_t i = 0; i < m_children.size(); ++i) {
            mins[i] = m_children[i].node()->minimumWidth(ctx);
            if (m_children[i].node()->flex() > 0)
                deficit += std::max<qreal>(0, mins[i] - ws[i]);
        }
        if (deficit <= 0)
            return ws;
        qreal slack = 0;
        for (size_t i = 0; i < m_children.size(); ++i)
            if (m_children[i].node()->flex() == 0)
                slack += std::max<qreal>(0, ws[i] - mins[i]);
        if (slack <= 0)
            return ws;
        // Say the row is 200 wide, a fixed meta line wants 170 and can go down to 60, and a
        // flexible title has 30 but needs 50. The deficit is 20 and the slack 110, so the fixed
        // one gives 20/110 of its slack and ends at 150, the title at 50. With less slack than
        // deficit, the fixed ones go down to their least width and the flexible ones each get the
        // same part of what they lack.
        const qreal share = std::min<qreal>(1, deficit / slack);
        for (size_t i = 0; i < m_children.size(); ++i) {
            const Node* c = m_children[i].node();
            if (c->flex() == 0)
                ws[i] -= std::max<qreal>(0, ws[i] - mins[i]) * share;
            else if (ws[i] < mins[i])
                ws[i] += (mins[i] - ws[i]) * std::min<qreal>(1, slack / deficit);
        }
        return ws;
    }

    RowOptions m_o;
    std::vector<Block> m_children;
};

class ColumnNode final : public Node {
public:
    ColumnNode(ColumnOptions o, std::vector<Block> children) : m_o(o), m_children(std::move(children)) {
        m_breakable = std::any_of(m_children.begin(), m_children.end(),
                                  [](const Block& b) { return b.node()->breakable(); });
    }

    qreal intrinsicWidth(const LayoutContext& ctx) const override {
        qreal w = 0;
        for (const auto& c : m_children)
            w = std::max(w, c.node()->intrinsicWidth(ctx));
        return w;
    }
    qreal minimumWidth(const LayoutContext& ctx) const override {
        qreal w = 0;
        for (const auto& c : m_children)
            w = std::max(w, c.node()->minimumWidth(ctx));
        return w;
    }
    qreal height(const LayoutContext& ctx, qreal width) const override {
        qreal h = m_children.empty() ? 0 : m_o.spacing * qreal(m_children.size() - 1);
        for (const auto& c : m_children)
            h += c.node()->height(ctx, childWidth(ctx, c.node(), width));
        return h;
    }
    void paint(const LayoutContext& ctx, const QRectF& r, std::vector<DrawOp>& out) const override {
        qreal y = r.top();
        for (const auto& c : m_children) {
            const qreal w = childWidth(ctx, c.node(), r.width());
            const qreal h = c.node()->height(ctx, w);
            c.node()->paint(ctx, QRectF(childX(r.left(), r.width(), w), y, w, h), out);
            y += h + m_o.spacing;
        }
    }
    bool breakable() const override { return m_breakable; }
    // Each unbreakable child goes down whole and a breakable one flows on by itself, so page ends
    // fall between children or inside a breakable one. Room is asked for before y() and ops() are
    // read, since ensure() may turn the page and change both.
    void flow(Paginator& p, qreal x, qreal width) const override {
        bool first = true;
        for (const auto& c : m_children) {
            // At the top of a page the spacing is dropped, as there is nothing above to keep apart
            // from.
            if (!first && !p.atPageTop())
                p.advance(m_o.spacing);
            first = false;
            const qreal w = childWidth(p.ctx(), c.node(), width);
            const qreal cx = childX(x, width, w);
            if (c.node()->breakable()) {
                c.node()->flow(p, cx, w);
                continue;
            }
            const qreal h = c.node()->height(p.ctx(), w);
            p.ensure(h);
            c.node()->paint(p.ctx(), QRectF(cx, p.y(), w, h), p.ops());
            p.advance(h);
        }
    }
    // The room needed before the column can begin: only its first child counts, as a page may end
    // after it.
    qreal leadHeight(const LayoutContext& ctx, qreal width) const override {
        if (m_children.empty())
            return 0;
        const Node* c = m_children.front().node();
        return c->leadHeight(ctx, childWidth(ctx, c, width));
    }

private:
    // A breakable child gets the full width under any alignment, so a table shares out the whole
    // of it. Others are cut to their natural width, which leaves childX() room to shift them.
    qreal childWidth(const LayoutContext& ctx, const Node* c, qreal width) const {
        if (m_o.crossAlign == CrossAlign::Stretch || c->breakable())
            return width;
        return std::min(c->intrinsicWidth(ctx), width);
    }
    qreal childX(qreal x, qreal width, qreal w) const {
        if (m_o.crossAlign == CrossAlign::Center)
            return x + (width - w) / 2;
        if (m_o.crossAlign == CrossAlign::End)
            return x + width - w;
        return x;
    }

    ColumnOptions m_o;
    std::vector<Block> m_children;
    bool m_breakable = false;
};

DrawOp decoration(const BoxStyle& s, const QRectF& rect) {
    DrawOp op;
    op.rect = rect;
    op.fill = s.fill;
    op.border = s.border;
    op.radius = s.radius;
    return op;
}

// A box from outside in: margin, border, padding, child. A set width or height runs from border to
// border and leaves the margin out: with width 100, margins of 5, a border of 1 and padding of 8
// on each side, the box takes 110 and its child gets 100 - 2 * 9 = 82.
class BoxNode final : public Node {
public:
    BoxNode(BoxStyle s, Block child) : m_s(s), m_child(std::move(child)) {}

    qreal intrinsicWidth(const LayoutContext& ctx) const override {
        if (m_s.width)
            return *m_s.width + m_s.margin.horizontal();
        const qreal child = m_child ? m_child.node()->intrinsicWidth(ctx) : 0;
        return child + insets().horizontal() + m_s.margin.horizontal();
    }
    qreal minimumWidth(const LayoutContext& ctx) const override {
        if (m_s.width)
            return *m_s.width + m_s.margin.horizontal();
        const qreal child = m_child ? m_child.node()->minimumWidth(ctx) : 0;
        return child + insets().horizontal() + m_s.margin.horizontal();
    }
    qreal height(const LayoutContext& ctx, qreal width) const override {
        if (m_s.height)
            return *m_s.height + m_s.margin.vertical();
        const qreal child = m_child ? m_child.node()->height(ctx, childWidth(ctx, width)) : 0;
        return child + insets().vertical() + m_s.margin.vertical();
    }
    void paint(const LayoutContext& ctx, const QRectF& r, std::vector<DrawOp>& out) const override {
        QRectF outer = r.adjusted(m_s.margin.left, m_s.margin.top, -m_s.margin.right, -m_s.margin.bottom);
        if (m_s.width)
            outer.setWidth(*m_s.width);
        if (m_s.height)
            outer.setHeight(*m_s.height);
        // Goes into the list first, so the child is drawn over it.
        if (decorated())
            out.push_back(decoration(m_s, outer));
        if (!m_child)
            return;
        const Insets in = insets();
        const QRectF inner = outer.adjusted(in.left, in.top, -in.right, -in.bottom);
        const Node* c = m_child.node();
        // Without align the child gets the whole inner rect; with it, the child keeps its natural
        // width, no wider than the box, and is moved inside. Left and top apply when no flag asks
        // for something else.
        if (!m_s.align) {
            c->paint(ctx, inner, out);
            return;
        }
        const qreal w = std::min(c->intrinsicWidth(ctx), inner.width());
        const qreal h = c->height(ctx, w);
        const Qt::Alignment a = *m_s.align;
        qreal x = inner.left(), y = inner.top();
        if (a & Qt::AlignHCenter)
            x += (inner.width() - w) / 2;
        else if (a & Qt::AlignRight)
            x += inner.width() - w;
        if (a & Qt::AlignVCenter)
            y += (inner.height() - h) / 2;
        else if (a & Qt::AlignBottom)
            y += inner.height() - h;
        c->paint(ctx, QRectF(x, y, w, h), out);
    }

    bool breakable() const override { return m_child && m_child.node()->breakable(); }

    // Used for a box with a breakable child; the child is taken without a test here, and
    // breakable() is false when there is none.
    void flow(Paginator& p, qreal x, qreal width) const override {
        const qreal outerW = m_s.width.value_or(width - m_s.margin.horizontal());
        const qreal innerW = outerW - insets().horizontal();
        // Asked for before the frame is pushed: the edges and the first part of the content should
        // fit where the box starts, and a page turned now does not have an empty frame open on it.
        p.ensure(m_s.margin.top + insets().vertical() + m_child.node()->leadHeight(p.ctx(), innerW));
        p.advance(m_s.margin.top);
        Fragment frame(this, x + m_s.margin.left, outerW);
        p.pushFrame(&frame);
        frame.open(p);
        m_child.node()->flow(p, x + m_s.margin.left + insets().left, innerW);
        frame.close(p);
        p.popFrame();
        p.advance(m_s.margin.bottom);
    }

    // Made up like the room flow() asks for, so a parent can tell how much must fit before the box
    // begins.
    qreal leadHeight(const LayoutContext& ctx, qreal width) const override {
        if (!breakable())
            return height(ctx, width);
        return m_s.margin.top + insets().vertical() + m_child.node()->leadHeight(ctx, childWidth(ctx, width));
    }

private:
    // The part of the box on one page: its decoration is drawn under what the page got of its content.
    class Fragment final : public Frame {
    public:
        Fragment(const BoxNode* box, qreal x, qreal width) : m_box(box), m_x(x), m_width(width) {}
        void open(Paginator& p) override {
            m_page = p.pageIndex();
            // The decoration's height is known only at the end, so its place in the op list is
            // noted now and close() inserts it there, under the content. With a box inside a box
            // both may note place 4: the inner one closes first and goes in at 4, then the outer
            // one goes in at 4 and pushes the inner to 5, so the outer lies beneath.
            m_index = p.ops().size();
            m_top = p.y();
            p.advance(m_box->insets().top);
        }
        void close(Paginator& p) override {
            p.advance(m_box->insets().bottom);
            if (!m_box->decorated())
                return;
            auto& ops = p.opsOf(m_page);
            ops.insert(ops.begin() + qsizetype(m_index),
                       decoration(m_box->m_s, QRectF(m_x, m_top, m_width, p.y() - m_top)));
        }
        qreal reservedBottom() const override { return m_box->insets().bottom; }

    private:
        const BoxNode* m_box;
        qreal m_x, m_width;
        int m_page = 0;
        size_t m_index = 0;
        qreal m_top = 0;
    };

    Insets insets() const { return m_s.padding + m_s.border.widths(); }
    bool decorated() const { return m_s.fill.has_value() || !m_s.border.isNone(); }
    // The width the child is measured at in height() and leadHeight(). It has to match the one
    // paint() uses, the aligned case included, or a wrapped text would get the wrong height.
    qreal childWidth(const LayoutContext& ctx, qreal width) const {
        const qreal inner = m_s.width.value_or(width - m_s.margin.horizontal()) - insets().horizontal();
        if (m_s.align && m_child)
            return std::min(m_child.node()->intrinsicWidth(ctx), inner);
        return inner;
    }

    BoxStyle m_s;
    Block m_child;
};

// Lays out rows of cells over common column widths and repeats its marked rows on further pages.
// Cells may be empty blocks, and a row may have fewer than the table, so each cell is tested
// before use.
class TableNode final : public Node {
public:
    // The longest row sets the number of columns; 1 is the least, so the arrays of widths are
    // never empty.
    explicit TableNode(TableSpec spec) : m_spec(std::move(spec)) {
        for (const auto& r : m_spec.rows)
            m_columns = std::max(m_columns, int(r.cells.size()));
        m_columns = std::max(m_columns, 1);
    }

    qreal intrinsicWidth(const LayoutContext& ctx) const override {
        qreal total = 0;
        for (int c = 0; c < m_columns; ++c) {
            const ColumnWidth cw = widthRule(c);
            if (cw.kind == ColumnWidth::Kind::Fixed) {
                total += cw.value;
                continue;
            }
            qreal w = 0;
            for (const auto& r : m_spec.rows)
                if (c < int(r.cells.size()) && r.cells[c])
                    w = std::max(w, r.cells[c].node()->intrinsicWidth(ctx));
            total += w;
        }
        return total;
    }
    qreal minimumWidth(const LayoutContext& ctx) const override {
        const std::vector<qreal> mins = minimums(ctx);
        qreal total = 0;
        for (int c = 0; c < m_columns; ++c) {
            const ColumnWidth cw = widthRule(c);
            total += cw.kind == ColumnWidth::Kind::Fixed ? std::max(cw.value, mins[c]) : mins[c];
        }
        return total;
    }
    qreal height(const LayoutContext& ctx, qreal width) const override {
        const auto ws = widths(ctx, width);
        qreal h = 0;
        for (const auto& r : m_spec.rows)
            h += rowHeight(ctx, r, ws);
        return h;
    }
    void paint(const LayoutContext& ctx, const QRectF& rect, std::vector<DrawOp>& out) const override {
        const auto ws = widths(ctx, rect.width());
        qreal y = rect.top();
        for (const auto& r : m_spec.rows) {
            const qreal h = rowHeight(ctx, r, ws);
            paintRow(ctx, r, ws, QRectF(rect.left(), y, rect.width(), h), out);
            y += h;
        }
    }
    bool breakable() const override { return true; }

    void flow(Paginator& p, qreal x, qreal width) const override {
        const auto ws = widths(p.ctx(), width);
        std::vector<qreal> heights;
        heights.reserve(m_spec.rows.size());
        for (const auto& r : m_spec.rows)
            heights.push_back(rowHeight(p.ctx(), r, ws));
        // Holds ws and heights by reference; both live in this function, and the frame is popped
        // before they go.
        Repeats repeats(this, x, width, ws, heights);
        p.pushFrame(&repeats);
        for (size_t i = 0; i < m_spec.rows.size(); ++i) {
            // The row and those tied to it must fit: with heights 20 for a repeated header and 15
            // for the row after it, 35 is asked for at the header and 15 at the row.
            p.ensure(keptHeight(heights, i));
            paintRow(p.ctx(), m_spec.rows[i], ws, QRectF(x, p.y(), width, heights[i]), p.ops());
            p.advance(heights[i]);
            // Noted after painting, so a page turned by ensure() repeats only the rows already
            // shown.
            if (m_spec.rows[i].repeat)
                repeats.shown.push_back(i);
        }
        p.popFrame();
    }

    qreal leadHeight(const LayoutContext& ctx, qreal width) const override {
        if (m_spec.rows.empty())
            return 0;
        // Only the rows that must stay together at the start are measured.
        const auto ws = widths(ctx, width);
        qreal h = 0;
        for (const auto& r : m_spec.rows) {
            h += rowHeight(ctx, r, ws);
            if (!r.repeat && !r.keepWithNext)
                break;
        }
        return h;
    }

private:
    // Draws the repeated rows seen so far again when the Paginator opens a page; flow() does not
    // open it itself, as the first page has nothing to repeat.
    class Repeats final : public Frame {
    public:
        Repeats(const TableNode* t, qreal x, qreal w, const std::vector<qreal>& ws,
                const std::vector<qreal>& heights)
            : m_t(t), m_x(x), m_w(w), m_ws(ws), m_heights(heights) {}
        void close(Paginator&) override {}
        void open(Paginator& p) override {
            for (size_t i : shown) {
                m_t->paintRow(p.ctx(), m_t->m_spec.rows[i], m_ws, QRectF(m_x, p.y(), m_w, m_heights[i]),
                              p.ops());
                p.advance(m_heights[i]);
            }
        }
        std::vector<size_t> shown;

    private:
        const TableNode* m_t;
        qreal m_x, m_w;
        const std::vector<qreal>& m_ws;
        const std::vector<qreal>& m_heights;
    };

    // A header row never ends a page alone: it goes with the row after it.
    qreal keptHeight(const std::vector<qreal>& heights, size_t i) const {
        qreal h = heights[i];
        // A run of such rows is taken together up to and including the first ordinary one, or to
        // the end of the table.
        while ((m_spec.rows[i].repeat || m_spec.rows[i].keepWithNext) && i + 1 < heights.size())
            h += heights[++i];
        return h;
    }

    ColumnWidth widthRule(int c) const {
        const auto it = m_spec.columnWidths.find(c);
        return it == m_spec.columnWidths.end() ? ColumnWidth::flex(1) : it->second;
    }
    // Each column's longest word, figure or date over the rows it holds.
    std::vector<qreal> minimums(const LayoutContext& ctx) const {
        // height(), paint() and flow() all come through here, so the result is kept for as long as
        // theme and measures are the same objects.
        if (m_minimums.theme == ctx.theme && m_minimums.measures == ctx.measures)
            return m_minimums.widths;
        std::vector<qreal> mins(size_t(m_columns), 0);
        for (const auto& r : m_spec.rows) {
            // Its cell lies across the whole table, so its words say nothing about the first
            // column.
            if (r.spansAll)
                continue;
            for (size_t c = 0; c < r.cells.size() && c < mins.size(); ++c)
                if (r.cells[c])
                    mins[c] = std::max(mins[c], r.cells[c].node()->minimumWidth(ctx));
        }
        m_minimums = {ctx.theme, ctx.measures, mins};
        return mins;
    }
    // Fixed columns keep their width, flexible ones share the rest by weight; a column never gets less than
    // its longest word or figure (a date would wrap its year), the flexible ones giving up the room.
    std::vector<qreal> widths(const LayoutContext& ctx, qreal width) const {
        const std::vector<qreal> mins = minimums(ctx);
        std::vector<qreal> ws(size_t(m_columns), 0);
        std::vector<bool> flexible(size_t(m_columns), false);
        qreal fixed = 0;
        for (int c = 0; c < m_columns; ++c) {
            const ColumnWidth cw = widthRule(c);
            if (cw.kind == ColumnWidth::Kind::Fixed) {
                ws[c] = std::max(cw.value, mins[c]);
                fixed += ws[c];
            } else {
                flexible[c] = cw.value > 0;
            }
        }
        // Flexible columns below their minimum are held at it, and the others share what is left; repeated
        // until none is below (each pass holds at least one more).
        qreal remaining = std::max<qreal>(0, width - fixed);
        std::vector<bool> held(size_t(m_columns), false);
        // In a width of 300, take a fixed column of 60, one of weight 1 that needs 100 and one of
        // weight 3 that needs 50. The first pass shares 240 as 60 and 180, and the 60 is too
        // little, so that column is held at 100; the second gives the other 140, and nothing is
        // left to hold. When the least widths together are more than the room, these columns end
        // at them and the table is wider than asked.
        for (bool again = true; again;) {
            again = false;
            qreal flexTotal = 0, heldWidth = 0;
            for (int c = 0; c < m_columns; ++c) {
                if (!flexible[c])
                    continue;
                if (held[c])
                    heldWidth += mins[c];
                else
                    flexTotal += widthRule(c).value;
            }
            const qreal share = std::max<qreal>(0, remaining - heldWidth);
            for (int c = 0; c < m_columns; ++c) {
                if (!flexible[c])
                    continue;
                ws[c] = held[c] ? mins[c] : (flexTotal > 0 ? share * widthRule(c).value / flexTotal : 0);
                if (!held[c] && ws[c] < mins[c]) {
                    held[c] = true;
                    again = true;
                }
            }
        }
        return ws;
    }
    qreal rowHeight(const LayoutContext& ctx, const TableRow& r, const std::vector<qreal>& ws) const {
        // A spanning row uses its first cell alone, wrapped at the sum of the columns.
        if (r.spansAll)
            return r.cells.empty() || !r.cells[0]
                       ? 0
                       : r.cells[0].node()->height(ctx, std::accumulate(ws.begin(), ws.end(), qreal(0)));
        qreal h = 0;
        for (size_t c = 0; c < r.cells.size() && c < ws.size(); ++c)
            if (r.cells[c])
                h = std::max(h, r.cells[c].node()->height(ctx, ws[c]));
        return h;
    }
    void paintRow(const LayoutContext& ctx, const TableRow& r, const std::vector<qreal>& ws,
                  const QRectF& rect, std::vector<DrawOp>& out) const {
        if (r.fill) {
            DrawOp op;
            op.rect = rect;
            op.fill = r.fill;
            out.push_back(std::move(op));
        }
        if (r.spansAll) {
            if (!r.cells.empty() && r.cells[0])
                r.cells[0].node()->paint(ctx, rect, out);
            return;
        }
        qreal x = rect.left();
        for (size_t c = 0; c < ws.size(); ++c) {
            if (c < r.cells.size() && r.cells[c])
                r.cells[c].node()->paint(ctx, QRectF(x, rect.top(), ws[c], rect.height()), out);
            // Moves on for a missing or empty cell too, so the ones after it stay in their
            // columns.
            x += ws[c];
        }
    }

    TableSpec m_spec;
    int m_columns = 0;
    struct Minimums {
        const PageTheme* theme = nullptr;
        const void* measures = nullptr;
        std::vector<qreal> widths;
    };
    mutable Minimums m_minimums;
};

} // namespace

// The way for a block that cannot break: the whole of it is painted in one go. ensure() comes
// before y() and ops() because it may turn the page.
void Node::flow(Paginator& p, qreal x, qreal width) const {
    const qreal h = height(p.ctx(), width);
    p.ensure(h);
    paint(p.ctx(), QRectF(x, p.y(), width, h), p.ops());
    p.advance(h);
}

TextStyle TextStyle::resolvedOver(const TextStyle& base) const {
    return {size ? size : base.size, weight ? weight : base.weight, color ? color : base.color};
}

Block text(QString content, TextStyle style, TextAlign align) {
    return Block(std::make_shared<TextNode>(std::move(content), style, align));
}
Block row(RowOptions options, std::vector<Block> children) {
    // Empty blocks go before the node is made: RowNode uses each child without a test and would
    // count spacing for them. With a spacing of 8, three blocks of which one is empty leave one
    // gap of 8, not two.
    std::erase_if(children, [](const Block& b) { return !b; });
    return Block(std::make_shared<RowNode>(options, std::move(children)));
}
Block row(std::vector<Block> children) {
    return row(RowOptions{}, std::move(children));
}
Block column(ColumnOptions options, std::vector<Block> children) {
    std::erase_if(children, [](const Block& b) { return !b; });
    return Block(std::make_shared<ColumnNode>(options, std::move(children)));
}
Block column(std::vector<Block> children) {
    return column(ColumnOptions{}, std::move(children));
}
Block box(BoxStyle style, Block child) {
    return Block(std::make_shared<BoxNode>(style, std::move(child)));
}
Block image(QImage picture, ImageSize size) {
    return Block(std::make_shared<ImageNode>(std::move(picture), size));
}
Block gap(qreal height) {
    // Has a height but no width, so in a column it adds room without making the column wider.
    return Block(std::make_shared<SizedNode>(std::nullopt, height, Block{}));
}
Block hgap(qreal width) {
    return Block(std::make_shared<SizedNode>(width, 0, Block{}));
}
Block sized(qreal width, qreal height, Block child) {
    return Block(std::make_shared<SizedNode>(width, height, std::move(child)));
}
Block expanded(Block child, int flex) {
    return Block(std::make_shared<ExpandedNode>(std::move(child), flex));
}
Block divider(DividerStyle style) {
    return Block(std::make_shared<DividerNode>(style));
}
Block table(TableSpec spec) {
    // Empty cells stay in, unlike in row() and column(): a cell's place in its row is its column.
    return Block(std::make_shared<TableNode>(std::move(spec)));
}

} // namespace pdf
