#pragma once

#include "design/tokens/app_colors.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_icons.h"

#include <QLabel>
#include <QWidget>
#include <functional>
#include <optional>

class QEnterEvent;
class QHBoxLayout;
class QMouseEvent;
class QPainter;
class QVBoxLayout;

// The dashboard's card kit: the pieces every dashboard card is assembled from. They hold no state, fetch
// nothing and never navigate: texts, figures and actions come from the card that shows them. Colours are
// read from the tokens of the context they are shown in, again whenever the theme or the width changes.
// Titles are passed as written; the pieces that show them in capitals upper-case them themselves.

// A text drawn on one line, scaled down (never up) to fit the width it is given instead of wrapping.
class HomeFitLabel : public QLabel {
    Q_OBJECT
public:
    explicit HomeFitLabel(const QString& text = {}, QWidget* parent = nullptr);
    // The font size the text is drawn at in the current width.
    qreal shownPixelSize() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// What makes a widget tappable: the pointing cursor, its hover state (it repaints on entering and on
// leaving) and `tapped` for a left-button press and release inside it.
class HomeToque : public QObject {
    Q_OBJECT
public:
    explicit HomeToque(QWidget* alvo);
    bool hovered() const { return m_hovered; }
    // The hover tint over a rounded box: textPrimary at 8 %.
    static void pintarTinta(QPainter& p, const QWidget* w, const QRectF& box, qreal raio);

Q_SIGNALS:
    void tapped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_alvo;
    bool m_hovered = false;
    bool m_pressed = false;
};

// Something the whole of which can be tapped, with the hover tint over its rounded box (radius 0: the whole
// rectangle).
class HomeTappable : public QWidget {
    Q_OBJECT
public:
    explicit HomeTappable(int radius = 0, QWidget* parent = nullptr);
    bool isHovered() const { return m_toque->hovered(); }

Q_SIGNALS:
    void clicked();

protected:
    void paintTint(QPainter& p, const QRectF& box) const;
    void paintEvent(QPaintEvent* event) override;

    int m_radius;

private:
    HomeToque* m_toque;
};

// An elevated card taking an equal share of its row: the label in capitals, the value large and bold (in
// `valueColor`, textPrimary when none), the caption under it. The whole cell is tappable, with the hover
// tint over its rounded box.
class HomeKpiCell : public AppCard {
    Q_OBJECT
public:
    HomeKpiCell(const QString& label, const QString& value, std::optional<AppColorToken> valueColor,
                const QString& caption, QWidget* parent = nullptr);
    void setValue(const QString& value);
    void setCaption(const QString& caption);
    QString label() const;
    QString value() const;
    QString caption() const;
    QColor valueColor() const;
    bool isHovered() const { return m_toque->hovered(); }
    // Where the value and caption sit; a card puts its source's error state here.
    QVBoxLayout* bodyLayout() const { return m_body; }
    QLabel* valueLabel() const { return m_value; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    HomeToque* m_toque;
    std::optional<AppColorToken> m_valueToken;
    QLabel* m_label;
    HomeFitLabel* m_value;
    QLabel* m_caption;
    QVBoxLayout* m_body;
};

// A heading between cards: the icon and the title in capitals, textSecondary, more room above than below.
class HomeDashSectionTitle : public QWidget {
    Q_OBJECT
public:
    HomeDashSectionTitle(AppGlyph icon, const QString& title, QWidget* parent = nullptr);
    QString title() const;

private:
    QLabel* m_title;
};

// The standard dashboard card: a flat card (alert variant when `alert`) holding `child`, with a gap above.
class HomeFormCard : public QWidget {
    Q_OBJECT
public:
    HomeFormCard(QWidget* child, bool alert, QWidget* parent = nullptr);
    AppCard* card() const { return m_card; }

private:
    AppCard* m_card;
};

// The first line of a card: a small icon and the title in capitals, textSecondary, with a gap below.
class HomeCardTitle : public QWidget {
    Q_OBJECT
public:
    HomeCardTitle(AppGlyph icon, const QString& title, QWidget* parent = nullptr);
    QString title() const;

private:
    QLabel* m_title;
};

// A rounded button in the surfaceRaised fill with a divider border: the icon (when given) and the label
// centred in textPrimary on one line.
class HomeTintButton : public HomeTappable {
    Q_OBJECT
public:
    HomeTintButton(std::optional<AppGlyph> icon, const QString& label, int radius, int iconSize,
                   QWidget* parent = nullptr);
    QString label() const { return m_label; }
    bool hasIcon() const { return m_icon.has_value(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<AppGlyph> m_icon;
    QString m_label;
    int m_iconSize;
};

// A reserve-box shortcut button (radius 10).
class HomeReservaBtn : public HomeTintButton {
    Q_OBJECT
public:
    HomeReservaBtn(AppGlyph icon, const QString& label, QWidget* parent = nullptr);
};

// A card's footer: a divider line across the card, then a full-width button (radius 10).
class HomeCardFooterBtn : public QWidget {
    Q_OBJECT
public:
    explicit HomeCardFooterBtn(const QString& label, std::optional<AppGlyph> icon = std::nullopt,
                               QWidget* parent = nullptr);
    HomeTintButton* button() const { return m_button; }
    // Changes the label and the icon in place (a collapsible card's "Recolher" / "Ver pendências").
    void setLabel(const QString& label, std::optional<AppGlyph> icon);

Q_SIGNALS:
    void clicked();

private:
    QWidget* m_line;
    QVBoxLayout* m_layout;
    HomeTintButton* m_button;
};

// A row that can be tapped anywhere: its content with 16 above and below and a rule in the border colour.
class HomeLinkableRow : public HomeTappable {
    Q_OBJECT
public:
    explicit HomeLinkableRow(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_child;
};

// A shortcut card: a flat card with its title and one row with the subtitle and "→".
class HomeAtalhoPainelCard : public HomeFormCard {
    Q_OBJECT
public:
    HomeAtalhoPainelCard(AppGlyph icon, const QString& title, const QString& subtitle,
                         QWidget* parent = nullptr);
    HomeLinkableRow* row() const { return m_row; }

Q_SIGNALS:
    void clicked();

private:
    HomeLinkableRow* m_row; // set while the base is built
};

// A compact asynchronous button; without an action it is shown disabled and never busy.
class HomeSecBtn : public AppAsyncActionButton {
    Q_OBJECT
public:
    HomeSecBtn(AppGlyph icon, const QString& label, AsyncAction onTap, const QString& busyLabel,
               QWidget* parent = nullptr);

private:
    void restyle();
};

// "PDF" and "Exportar" side by side, of equal width.
class HomePdfExportRow : public QWidget {
    Q_OBJECT
public:
    HomePdfExportRow(AsyncAction onPdf, AsyncAction onExport, QWidget* parent = nullptr);
    HomeSecBtn* pdf() const { return m_pdf; }
    HomeSecBtn* exportar() const { return m_exportar; }

private:
    HomeSecBtn* m_pdf;
    HomeSecBtn* m_exportar;
};

// A figures table's section bar: navy, the title in white capitals.
class HomeDreSectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit HomeDreSectionHeader(const QString& title, QWidget* parent = nullptr);
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
};

// One line of a figures table: label and italic detail at the left, the value at the right scaled down to
// fit a slot 88 to 136 wide, an optional rule under the row.
class HomeDreRow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QString detail;
        QString value;
        AppColorToken valueColor = &AppColorsOf::textPrimary;
        bool bold = false;
        bool divider = false;
        std::optional<AppColorToken> labelColor;
        int indent = 12;
    };
    static constexpr int kValorMinimo = 88;
    static constexpr int kValorMaximo = 136;

    explicit HomeDreRow(Options options, QWidget* parent = nullptr);
    HomeFitLabel* valueLabel() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    Options m_options;
    QLabel* m_label;
    QLabel* m_detail;
    HomeFitLabel* m_value;
};

// The wide layout's right-column panel: surface fill, border, radius 16, small shadow; a header (the panel
// title filling the width, then `trailing`), a small gap, then the panel's own content.
class HomePanelCard : public QWidget {
    Q_OBJECT
public:
    HomePanelCard(AppGlyph icon, const QString& title, std::function<void()> onToggle = {},
                  QWidget* trailing = nullptr, QWidget* parent = nullptr);
    QVBoxLayout* contentLayout() const { return m_content; }
    QWidget* header() const { return m_header; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onToggle;
    QWidget* m_header;
    QVBoxLayout* m_content;
};

// A panel's title: the icon (13) and the title in capitals on one line, cut with an ellipsis.
class HomePanelTitle : public QWidget {
    Q_OBJECT
public:
    HomePanelTitle(AppGlyph icon, const QString& title, QWidget* parent = nullptr);
    QString title() const;

private:
    QLabel* m_title;
};

// A panel's button (radius 8, icon 14).
class HomeDesktopActionButton : public HomeTintButton {
    Q_OBJECT
public:
    HomeDesktopActionButton(const QString& label, AppGlyph icon, QWidget* parent = nullptr);
};

// A panel's row (radius 8, surfaceRaised, divider border): bold title over the subtitle, each on one line
// and cut with an ellipsis; the trailing text at the right only when not empty.
class HomeDesktopInfoRow : public HomeTappable {
    Q_OBJECT
public:
    HomeDesktopInfoRow(const QString& title, const QString& subtitle, const QString& trailing = {},
                       QWidget* parent = nullptr);
    bool hasTrailing() const { return m_trailing != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_trailing = nullptr;
};

// A panel's figure: the value large and bold (scaled down to fit), then its caption, on one baseline.
class HomeDesktopValueLine : public QWidget {
    Q_OBJECT
public:
    HomeDesktopValueLine(const QString& caption, const QString& value, QWidget* parent = nullptr);
    void setValue(const QString& value);
    QString value() const;

private:
    HomeFitLabel* m_value;
    QLabel* m_caption;
};

// The collapsible approvals card: the title and a count pill; collapsed, nothing more; expanded, a spinner
// while loading (even over earlier rows), else the rows, else the empty text; the footer toggles it.
class HomeAprovacoesPendentesCard : public HomeFormCard {
    Q_OBJECT
public:
    HomeAprovacoesPendentesCard(const QString& title, const QString& emptyText, QWidget* parent = nullptr);

    void setCount(int count);
    void setLoading(bool loading);
    void setExpanded(bool expanded);
    // The card takes the rows (HomeLinkableRow, one per waiting item) and drops the earlier ones.
    void setRows(const QList<QWidget*>& rows);
    // The source failed: no count and no body (its error shows in the status slot, under the header).
    void setFailed(bool failed);
    QVBoxLayout* statusLayout() const { return m_status; }

    int count() const { return m_count; }
    bool isLoading() const { return m_loading; }
    bool isExpanded() const { return m_expanded; }
    QString title() const;
    QString countText() const;
    bool isFailed() const { return m_failed; }
    // What the body shows: "vazio", "carregando", "linhas", "recolhido" or "falha".
    QString bodyState() const;
    QList<QWidget*> rows() const { return m_rows; }
    HomeCardFooterBtn* footer() const { return m_footer; }
    QLabel* emptyLabel() const { return m_empty; }

Q_SIGNALS:
    void toggled();

private:
    void render();
    void restyle();

    int m_count = 0;
    bool m_loading = false;
    bool m_expanded = false;
    bool m_failed = false;
    QVBoxLayout* m_status;
    QLabel* m_title;
    QLabel* m_pill;
    QWidget* m_body;
    QVBoxLayout* m_rowsLayout;
    QWidget* m_spinner;
    QLabel* m_empty;
    QList<QWidget*> m_rows;
    HomeCardFooterBtn* m_footer;
};
