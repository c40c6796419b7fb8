#pragma once

#include "design/tokens/app_fixed_colors.h"

// A small declarative layout layer for A4 documents drawn with QPdfWriter.
// Blocks describe what goes on the page; Document lays them out into pages of draw operations
// (the layout tree tests read) and renders those into PDF bytes.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pdf {

enum class FontWeight { Normal, Bold };
enum class TextAlign { Left, Center, Right };
enum class CrossAlign { Start, Center, End, Stretch };
enum class MainAlign { Start, Center, End, SpaceBetween };

// Unset fields inherit from the page theme's default text style.
struct TextStyle {
    std::optional<qreal> size;
    std::optional<FontWeight> weight;
    std::optional<QColor> color;

    TextStyle resolvedOver(const TextStyle& base) const;
};

struct Insets {
    qreal left = 0, top = 0, right = 0, bottom = 0;

    static Insets all(qreal v) { return {v, v, v, v}; }
    static Insets symmetric(qreal horizontal, qreal vertical) {
        return {horizontal, vertical, horizontal, vertical};
    }
    static Insets only(qreal left, qreal top, qreal right, qreal bottom) {
        return {left, top, right, bottom};
    }
    qreal horizontal() const { return left + right; }
    qreal vertical() const { return top + bottom; }
    Insets operator+(const Insets& o) const {
        return {left + o.left, top + o.top, right + o.right, bottom + o.bottom};
    }
};

struct BorderSide {
    qreal width = 0;
    QColor color;
    bool isNone() const { return width <= 0; }
    bool operator==(const BorderSide&) const = default;
};

struct Border {
    BorderSide left, top, right, bottom;

    static Border all(qreal width, QColor color) {
        BorderSide s{width, color};
        return {s, s, s, s};
    }
    static Border topOnly(qreal width, QColor color) { return {{}, {width, color}, {}, {}}; }
    bool isNone() const { return left.isNone() && top.isNone() && right.isNone() && bottom.isNone(); }
    bool isUniform() const { return left == top && top == right && right == bottom; }
    Insets widths() const { return {left.width, top.width, right.width, bottom.width}; }
};

struct BoxStyle {
    Insets padding;
    std::optional<QColor> fill;
    Border border;
    qreal radius = 0;
    Insets margin;
    // When set, the child keeps its natural size and sits aligned inside the box, which fills what it
    // is given (a table cell, a row's height).
    std::optional<Qt::Alignment> align;
    std::optional<qreal> width;
    std::optional<qreal> height;
};

struct RowOptions {
    qreal spacing = 0;
    MainAlign mainAlign = MainAlign::Start;
    CrossAlign crossAlign = CrossAlign::Center;
};

struct ColumnOptions {
    qreal spacing = 0;
    CrossAlign crossAlign = CrossAlign::Stretch;
};

struct ImageSize {
    std::optional<qreal> width;
    std::optional<qreal> height;
};

struct DividerStyle {
    qreal thickness = 0.5;
    QColor color = appFixed(AppFixed::kPdfRule);
    qreal spaceAbove = 0;
    qreal spaceBelow = 0;
};

class Node;

// A piece of the page; cheap to copy (shared). Blocks keep their last text measurement, so one block tree is
// laid out by one thread at a time.
class Block {
public:
    Block() = default;
    explicit Block(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
    const Node* node() const { return m_node.get(); }
    explicit operator bool() const { return m_node != nullptr; }

private:
    std::shared_ptr<const Node> m_node;
};

struct ColumnWidth {
    enum class Kind { Flex, Fixed };
    Kind kind = Kind::Flex;
    qreal value = 1;

    static ColumnWidth flex(qreal weight = 1) { return {Kind::Flex, weight}; }
    static ColumnWidth fixed(qreal points) { return {Kind::Fixed, points}; }
};

struct TableRow {
    std::vector<Block> cells;
    std::optional<QColor> fill;
    // A repeated row is drawn again at the top of every page over which the table continues.
    bool repeat = false;
    // Never the last row on a page: it moves on with the row after it (titles, header rows).
    bool keepWithNext = false;
    // Its first cell takes the whole width of the table (a title over the columns); the others are unused.
    bool spansAll = false;
};

struct TableSpec {
    std::map<int, ColumnWidth> columnWidths; // columns not named take flex(1)
    std::vector<TableRow> rows;
};

Block text(QString content, TextStyle style = {}, TextAlign align = TextAlign::Left);
Block row(RowOptions options, std::vector<Block> children);
Block row(std::vector<Block> children);
Block column(ColumnOptions options, std::vector<Block> children);
Block column(std::vector<Block> children);
Block box(BoxStyle style, Block child = {});
Block image(QImage picture, ImageSize size);
Block gap(qreal height);
Block hgap(qreal width);
Block sized(qreal width, qreal height, Block child = {});
Block expanded(Block child, int flex = 1);
Block divider(DividerStyle style = {});
Block table(TableSpec spec);

struct PageFormat {
    qreal width = 0;
    qreal height = 0;
    Insets margins;
};

struct PageContext {
    int pageNumber = 1; // 1-based, across the whole document
    int pagesCount = 1;
};

using PageBuilder = std::function<Block(const PageContext&)>;

struct PageTheme {
    PageFormat format;
    QString baseFamily;
    QString boldFamily;
    TextStyle defaultText{12.0, FontWeight::Normal, appFixed(AppFixed::kBlack)};
    PageBuilder background;
    bool backgroundFullPage = true; // ignores the margins
};

struct MultiPage {
    PageTheme theme;
    PageBuilder header; // above the content on every page (optional)
    PageBuilder footer; // below the content on every page (optional)
    std::vector<Block> content;
};

// One drawing operation of a laid-out page, in points from the page's top-left corner.
struct DrawOp {
    enum class Kind { Box, Text, Image };
    Kind kind = Kind::Box;
    QRectF rect;
    // Box
    std::optional<QColor> fill;
    Border border;
    qreal radius = 0;
    // Text (one line)
    QString text;
    TextStyle style; // resolved
    qreal baseline = 0;
    // Image
    QImage picture;
};

struct PageLayout {
    std::vector<DrawOp> ops;
    QStringList texts() const;
};

struct DocumentLayout {
    struct Page {
        QSizeF size;
        std::shared_ptr<const PageTheme> theme;
        PageLayout layout;
    };
    std::vector<Page> pages;

    int pageOf(const QString& text) const; // first page (0-based) whose text lines contain it, -1 if none
    QStringList texts(int page) const { return pages.at(page).layout.texts(); }
};

class Document {
public:
    void addPage(MultiPage page);

    // Lays out every page twice when needed: footers and headers learn the page count from the first pass.
    DocumentLayout layout() const;
    QByteArray save() const;
    static QByteArray render(const DocumentLayout& layout);

private:
    std::vector<std::shared_ptr<MultiPage>> m_pages;
};

} // namespace pdf
