#include "shared/widgets/app_data_table_paint.h"

#include "design/tokens/theme_context.h"
#include "shared/widgets/app_data_table_widths.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/focus_ring.h"

#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <algorithm>
#include <optional>

namespace {

using app_data_table_detail::cellFont;
using app_data_table_detail::headerFont;
using app_data_table_detail::LarguraAproximada;
using app_data_table_detail::margemDaSoma;

// The rectangle of a cell's content: fixed columns keep 8 on their left, flexible ones 8 on their right.
QRect contentRect(const QRect& section, bool fixed) {
    using B = AppDataTableBase;
    return fixed ? section.adjusted(B::kCellPadding, 0, 0, 0) : section.adjusted(0, 0, -B::kCellPadding, 0);
}

// The ring of the table's current row, laid over the table from the table's parent so that it stands a few
// pixels outside the row: the row's text starts at its very edge, and a ring inside would cover the first
// letters.
class RowRing final : public QWidget {
public:
    static constexpr qreal kRadius = 8;

    RowRing(QWidget* parent, const QWidget* face) : QWidget(parent), m_face(face) {
        setObjectName(QStringLiteral("appTableRowRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintFocusRing(p, m_face, QRectF(rect()), kRadius);
    }

private:
    const QWidget* m_face;
};

class HeaderView final : public QHeaderView {
public:
    HeaderView(AppDataTableModelBase* model, AppDataTableBase* table)
        : QHeaderView(Qt::Horizontal), m_model(model), m_table(table) {
        setSectionsClickable(true);
        setHighlightSections(false);
        setMouseTracking(true);
        setFixedHeight(AppDataTableBase::kHeaderHeight);
        // The header sits on the card's surface: no background or section frames of the style (the table
        // view's style sheet says so once it holds the header).
        viewport()->setAutoFillBackground(false);
    }

    // The view asks for the header's height whenever its rows change, and the height is fixed: measuring
    // every title through the style sheet for it would be thrown away.
    QSize sizeHint() const override { return {0, AppDataTableBase::kHeaderHeight}; }

protected:
    void paintSection(QPainter* p, const QRect& rect, int section) const override {
        const AppColorsOf c = AppColorsCtx::col(m_table);
        p->save();
        const bool active = m_table->activeColumn() == section;
        const bool fixed = m_model->fixedWidthOf(section).has_value();
        const QRect area = contentRect(rect, fixed);
        const QString label = m_model->labelOf(section).toUpper();
        p->setFont(headerFont());
        const QFontMetrics fm(p->font());
        const bool arrow = active && m_model->isSortable(section);
        const int arrowSize = 12;
        const int room = area.width() - (arrow ? arrowSize + 4 : 0);
        const QString shown = fm.elidedText(label, Qt::ElideRight, std::max(0, room));
        const int textWidth = fm.horizontalAdvance(shown);
        const bool numeric = m_model->isNumeric(section);
        const int total = textWidth + (arrow ? arrowSize + 4 : 0);
        const int x = numeric ? area.right() + 1 - total : area.left();
        p->setPen(active ? c.textPrimary() : c.textSecondary());
        p->drawText(QRect(x, area.top(), textWidth, area.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
        if (arrow) {
            const QRect arrowRect(x + textWidth + 4, area.center().y() - arrowSize / 2 + 1, arrowSize,
                                  arrowSize);
            const QIcon icon = appIcon(m_table->ascending() ? AppGlyph::ArrowUp : AppGlyph::ArrowDown);
            p->drawPixmap(arrowRect,
                          tintedPixmap(icon, arrowSize, c.textPrimary(), p->device()->devicePixelRatioF()));
        }
        p->restore();
    }

    void paintEvent(QPaintEvent* event) override {
        QHeaderView::paintEvent(event);
        QPainter p(viewport());
        p.setPen(AppColorsCtx::col(m_table).border());
        p.drawLine(0, height() - 1, viewport()->width(), height() - 1);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const int section = logicalIndexAt(event->position().toPoint());
        viewport()->setCursor(section >= 0 && m_model->isSortable(section) ? Qt::PointingHandCursor
                                                                           : Qt::ArrowCursor);
        QHeaderView::mouseMoveEvent(event);
    }

private:
    AppDataTableModelBase* m_model;
    AppDataTableBase* m_table;
};

class CellDelegate final : public QStyledItemDelegate {
public:
    CellDelegate(AppDataTableModelBase* model, AppDataTableBase* table)
        : QStyledItemDelegate(table), m_model(model), m_table(table) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const AppColorsOf c = AppColorsCtx::col(m_table);
        const QRect r = option.rect;
        if (m_table->hoveredRow() == index.row()) {
            QColor tint = c.textPrimary();
            tint.setAlphaF(0.08f);
            p->fillRect(r, tint);
        }
        if (index.row() > 0) {
            p->setPen(c.border());
            p->drawLine(r.left(), r.top(), r.right(), r.top());
        }
        const AppDataCell cell = m_model->cellAt(index.row(), index.column());
        const bool fixed = m_model->fixedWidthOf(index.column()).has_value();
        const QRect area = contentRect(r, fixed);
        const bool numeric = m_model->isNumeric(index.column());
        if (cell.badge) {
            const QSize size = AppStatusBadge::badgeSize(cell.text);
            const int w = std::min(size.width(), area.width());
            const int x = numeric ? area.right() + 1 - w : area.left();
            AppStatusBadge::paintBadge(*p, QRect(x, area.center().y() - size.height() / 2, w, size.height()),
                                       cell.text, *cell.badge, cell.badgeOutlined, c);
            return;
        }
        QColor color =
            cell.fixedColor.isValid() ? cell.fixedColor : (cell.color ? (c.*cell.color)() : c.textPrimary());
        p->setPen(color);
        p->setFont(cellFont(cell.bold));
        const QFontMetrics fm(p->font());
        const Qt::Alignment align = (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        if (m_model->wrapsText(index.column())) {
            p->drawText(area, align, wrapped(cell.text, p->font(), area));
            return;
        }
        // Each line is cut on its own: eliding the text whole would drop every line after a long first one.
        // A line whose characters' widths add up well short of the room is drawn whole without shaping it
        // to find out (eliding would give it back unchanged).
        std::optional<LarguraAproximada>& aproximada = m_aproximadas[cell.bold ? 1 : 0];
        if (!aproximada)
            aproximada.emplace(p->font());
        QStringList lines = cell.text.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            const std::optional<qreal> soma = aproximada->de(line);
            if (!soma || *soma + margemDaSoma(*soma) >= area.width())
                line = cortada(line, *p, fm, area.width());
        }
        p->drawText(area, align, lines.join(QLatin1Char('\n')));
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {0, AppDataTableBase::kRowHeight};
    }

private:
    // The text broken between words into the lines `area` holds, the last one elided with what is left.
    static QString wrapped(const QString& text, const QFont& font, const QRect& area) {
        const QFontMetrics fm(font);
        const int lines = std::max(1, area.height() / std::max(1, fm.lineSpacing()));
        QTextLayout layout(text, font);
        layout.beginLayout();
        QStringList out;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            if (out.size() == lines - 1) {
                out << fm.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, area.width());
                break;
            }
            out << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return out.join(QLatin1Char('\n'));
    }

    // `line` elided to `largura` in the painter's font. The cells in view are painted again and again (a
    // reload of the list, the hover moving, a scroll back) and each cut shapes its line: the cuts are kept,
    // by what they are made from.
    QString cortada(const QString& line, const QPainter& p, const QFontMetrics& fm, int largura) const {
        const Corte chave{line, p.font(), p.device()->logicalDpiX(), p.device()->logicalDpiY(), largura};
        if (const auto it = m_cortadas.constFind(chave); it != m_cortadas.cend())
            return *it;
        if (m_cortadas.size() >= kCortadas)
            m_cortadas.clear();
        return *m_cortadas.insert(chave, fm.elidedText(line, Qt::ElideRight, largura));
    }

    struct Corte {
        QString line;
        QFont font;
        int dpiX = 0;
        int dpiY = 0;
        int largura = 0;
        bool operator==(const Corte&) const = default;
        friend size_t qHash(const Corte& c, size_t seed = 0) {
            return qHashMulti(seed, c.line, c.font, c.dpiX, c.dpiY, c.largura);
        }
    };
    static constexpr qsizetype kCortadas = 1024;

    AppDataTableModelBase* m_model;
    AppDataTableBase* m_table;
    // The cells' two fonts (regular, bold); the table's fonts never change.
    mutable std::optional<LarguraAproximada> m_aproximadas[2];
    mutable QHash<Corte, QString> m_cortadas;
};

} // namespace

namespace app_data_table_detail {

QHeaderView* makeHeaderView(AppDataTableModelBase* model, AppDataTableBase* table) {
    return new HeaderView(model, table);
}

QStyledItemDelegate* makeCellDelegate(AppDataTableModelBase* model, AppDataTableBase* table) {
    return new CellDelegate(model, table);
}

QWidget* makeRowRing(QWidget* parent, const QWidget* face) {
    return new RowRing(parent, face);
}

} // namespace app_data_table_detail
