#pragma once

#include "core/permissions/app_permission.h"
#include "core/state/async_value.h"
#include "features/barcos/data/barco.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_icons.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QWidget>
#include <functional>

class AppAsyncActionButton;
class AppErrorState;
class AppPageScaffold;
class AppPageTopBar;
class Consumer;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class Router;

// The pieces every report screen stands on: the screen shape, the filter card of the period reports and its
// parts, the hint of an empty or failed content, the dark summary's columns and the export bar. A report's
// own file holds only its filters, data, figures and content.

// The dark summary cards keep these colours in both themes; negative figures use the danger token.
namespace relnavy {
inline constexpr QRgb kFill = 0xFF0A1733;
inline constexpr QRgb kCaption = 0xFFB3BDD4;
inline constexpr QRgb kPositive = 0xFF86EFAC;
// The danger red lightened, keeping its hue, to read on the navy fill.
inline constexpr QRgb kNegative = 0xFFFCA5A5;
} // namespace relnavy

// A small caption over a filter (12, semi-bold, secondary text).
class RelSectionLabel : public QWidget {
    Q_OBJECT
public:
    explicit RelSectionLabel(const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QLabel* m_label;
};

// One of a row of exclusive choices ("Por Ano", "Personalizado").
class RelTipoChip : public QAbstractButton {
    Q_OBJECT
public:
    RelTipoChip(const QString& label, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_selected = false;
    bool m_hover = false;
};

// A drop-down that shows its hint while no item is current.
class RelDropdown : public QComboBox {
    Q_OBJECT
public:
    explicit RelDropdown(const QString& hint, QWidget* parent = nullptr);
    // Replaces the items and shows the one whose value equals `current`, or the hint when none does. Emits
    // nothing.
    void setItems(const QList<std::pair<QString, QVariant>>& items, const QVariant& current);
    QStringList itemTexts() const;

Q_SIGNALS:
    // The user chose an item.
    void chosen(const QVariant& value);
};

// A month drop-down beside a year drop-down; either choice gives the first day of a month.
class RelMesAnoRow : public QWidget {
    Q_OBJECT
public:
    explicit RelMesAnoRow(QWidget* parent = nullptr);
    void setDate(const QDate& date, const QList<int>& anosEscolha);
    RelDropdown* mes() const { return m_mes; }
    RelDropdown* ano() const { return m_ano; }

Q_SIGNALS:
    void dateChosen(const QDate& date);

private:
    RelDropdown* m_mes;
    RelDropdown* m_ano;
    QDate m_date;
};

// A centred icon, title and line: the content of a report with nothing to show yet, nothing found, or a
// failed read.
class RelEmptyHint : public QWidget {
    Q_OBJECT
public:
    explicit RelEmptyHint(QWidget* parent = nullptr);
    void set(AppGlyph glyph, const QString& title, const QString& subtitle);
    QString title() const;
    QString subtitle() const;

private:
    void restyle();
    AppGlyph m_glyph = AppGlyph::Info;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_subtitle;
};

// A caption over a value inside a dark summary card.
class RelNavyCol : public QWidget {
    Q_OBJECT
public:
    RelNavyCol(const QString& label, QWidget* parent = nullptr);
    void setValue(const QString& value, const QColor& color);
    QString value() const;

private:
    QLabel* m_value;
};

// The dark card the summaries sit on (fixed fill, corners 12).
class RelNavyCard : public QWidget {
    Q_OBJECT
public:
    explicit RelNavyCard(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
};

// A surface card with a divider border and corners 12, for the reports' lists and filters.
class RelSurfaceCard : public QWidget {
    Q_OBJECT
public:
    explicit RelSurfaceCard(int inset, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
};

// The report's PDF download: shown only to a user the permission map and role allow the export target
// (without the owner flag); one export at a time, "Gerando..." meanwhile. The query is sent in the order
// given.
class RelExportBar : public QWidget {
    Q_OBJECT
public:
    RelExportBar(ProviderContainer& container, AppPermissionTarget target, QString path, QString fileName,
                 QWidget* parent = nullptr);
    void setQuery(QList<std::pair<QString, QString>> query);
    const QList<std::pair<QString, QString>>& query() const { return m_query; }
    // For a report whose path or file name follows its choices.
    void setPath(QString path) { m_path = std::move(path); }
    const QString& path() const { return m_path; }
    void setFileName(QString fileName) { m_fileName = std::move(fileName); }
    const QString& fileName() const { return m_fileName; }
    AppAsyncActionButton* button() const { return m_button; }
    bool allowed() const { return m_allowed; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void render();

    ProviderContainer& m_container;
    AppPermissionTarget m_target;
    QString m_path;
    QString m_fileName;
    QList<std::pair<QString, QString>> m_query;
    AppAsyncActionButton* m_button;
    Consumer* m_consumer;
    bool m_allowed = false;
};

// The query of a period report's export: barco_id (not for "todos" or none), the two dates, the report's
// own keys, then "formato" "a4".
QList<std::pair<QString, QString>> relExportQuery(const std::optional<QString>& escopo, const QString& dataInicio,
                                                  const QString& dataFim,
                                                  const QList<std::pair<QString, QString>>& proprias = {});

// Whether a held scope can be used: "todos", or a boat of the boats holder's current list (none while the
// boats are not known). A report with an unusable scope asks for the filters and sends nothing.
bool relEscopoValido(const std::optional<QString>& escopo, const AsyncValue<QList<Barco>>& barcos);

// The period type a report works with: the stored one when it is "ano" or "personalizado", else "ano".
QString relTipoEfetivo(const QString& tipo);

// The filter card of the period reports: "Período" chips, "Escopo" (all boats, then each boat), and the
// year or the two month rows. Reads and writes the report's holders.
class RelFiltrosCard : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QList<int> anos; // the year choices, newest first
        // A stored scope that is neither "todos" nor a listed boat is cleared after the current frame, and
        // a stored type other than the two is written back as "ano".
        bool corrigirFiltros = true;
    };
    RelFiltrosCard(ProviderContainer& container, const RelFiltroHolders& holders, Options options,
                   QWidget* parent = nullptr);
    // For a report whose year choices come from its data.
    void setAnos(const QList<int>& anos);

    RelTipoChip* chipAno() const { return m_chipAno; }
    RelTipoChip* chipPersonalizado() const { return m_chipPers; }
    RelDropdown* escopo() const { return m_escopo; }
    RelDropdown* ano() const { return m_ano; }
    RelMesAnoRow* de() const { return m_de; }
    RelMesAnoRow* ate() const { return m_ate; }
    // A report's own filters ("Situação", "Tipo"), placed after the scope in the order added.
    void addFiltroAposEscopo(QWidget* filtro);

private:
    void render();

    ProviderContainer& m_container;
    QVBoxLayout* m_extras = nullptr;
    const RelFiltroHolders& m_holders;
    Options m_options;
    Consumer* m_consumer;
    RelTipoChip* m_chipAno;
    RelTipoChip* m_chipPers;
    RelDropdown* m_escopo;
    QWidget* m_anoBox;
    RelDropdown* m_ano;
    QWidget* m_personalizadoBox;
    RelMesAnoRow* m_de;
    RelMesAnoRow* m_ate;
};

// Loading, a failed read, a hint or the report's own content, one at a time. Loading and the failed read are
// the kit's section over the report's holders: the report's fill watches them through the sources, returns
// while they are not ready, and then shows a hint (nothing to show yet, nothing found) or its data. A reload
// keeps the report shown, and so does a reload that failed.
class RelContentStates : public QWidget {
    Q_OBJECT
public:
    explicit RelContentStates(QWidget* data, QWidget* parent = nullptr);
    // What a report shows while it reloads and after a reload failed: the report as it was.
    static AppAsyncSectionBase::Options keepShown();
    // Starts watching; the first fill runs at once. Called once, after the report's pieces exist.
    void watch(ProviderContainer& container, AppAsyncMultiSection::Fill fill,
               AppAsyncSectionBase::Options options = keepShown());
    // Runs the fill again over the same holders (a choice inside the report changed).
    void refresh();
    void showHint(AppGlyph glyph, const QString& title, const QString& subtitle);
    void showData();
    enum class Shown { Loading, Hint, Error, Data };
    Shown shown() const;
    RelEmptyHint* hint() const { return m_hint; }
    AppErrorState* error() const;
    AppAsyncMultiSection* section() const { return m_section; }

Q_SIGNALS:
    // After every fill, with what is shown.
    void rendered();

private:
    void showInner(Shown shown);

    QVBoxLayout* m_layout;
    QWidget* m_inner;
    RelEmptyHint* m_hint;
    QWidget* m_data;
    AppAsyncMultiSection* m_section = nullptr;
    Shown m_shown = Shown::Loading;
};

// The shape of every report screen: the narrow top bar (title, subtitle, back to the menu replacing the
// current location) and bottom navigation, a column at most 1200 wide holding the filter card, 12 of space,
// the content, and room at the end above the bottom navigation.
class RelReportFrame : public QWidget {
    Q_OBJECT
public:
    RelReportFrame(ProviderContainer& container, Router& router, const QString& title, const QString& subtitle,
                   QWidget* parent = nullptr);
    void setFiltros(QWidget* filtros);
    void setContent(QWidget* content);
    AppPageScaffold* scaffold() const { return m_scaffold; }
    // A subtitle that follows the filters, in the narrow top bar and the wide heading alike.
    void setSubtitle(const QString& subtitle);

private:
    AppPageScaffold* m_scaffold;
    AppPageTopBar* m_topBar = nullptr;
    QVBoxLayout* m_column;
};
