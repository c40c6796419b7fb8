#pragma once

#include "design/tokens/app_colors.h"
#include "features/financeiro/presentation/hub/financeiro_hub_logica.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_row_list.h"

#include <QWidget>
#include <functional>

class AppErrorState;
class AppButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The pill colours of a mark of the finance hub.
AppBadgeTones tonsDoBadgeHub(TomBadge tom);

// One row of a list card of the finance hub, with what it stands for.
struct HubLinha {
    AppListRow row;
    QString id;
};

// A trip's row: "Viagem N" over its status, and "Abrir →" in the success colours once the trip's finances are
// closed, else in the primary colours.
HubLinha linhaViagemHub(const Viagem& viagem);

// A titled card of the finance hub that lists rows: a heading (title, an optional subtitle and an optional
// small link at its right), then the kit's section over the card's holders (loading, the failure with
// "Tentar novamente"), the empty text or the rows, with the collapse button under the rows when the card
// collapses. Built once; new rows, a new state or the expansion only change its model.
class HubListaCard : public QWidget {
    Q_OBJECT
public:
    HubListaCard(const QString& objectName, const QString& title, const QString& subtitle,
                 const QString& emptyText, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // The link at the heading's right; an empty text hides it.
    void setLink(const QString& text);
    // Collapsing cards show the first three rows until expanded; the others show at most `limit` rows.
    void setCollapsible(bool collapsible) { m_collapsible = collapsible; }
    void setLimit(std::optional<int> limit) { m_fixedLimit = limit; }

    // Starts watching the card's holders: `fill` watches them through the sources, returns while they are not
    // ready, and then gives the rows with setRows(). Called once.
    void watch(ProviderContainer& container, AppAsyncMultiSection::Fill fill,
               AppAsyncSectionBase::Options options = {});
    // Runs the fill again (the screen's other inputs changed: the boat, the period).
    void refresh();
    void setRows(QList<HubLinha> rows);
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }

    QLabel* titleLabel() const { return m_title; }
    AppButton* linkButton() const { return m_link; }
    AppRowList* rows() const { return m_rows; }
    const QList<HubLinha>& linhas() const { return m_model->records(); }
    QPushButton* toggleButton() const { return m_toggle; }
    QLabel* emptyLabel() const { return m_empty; }
    QLabel* errorLabel() const;
    AppErrorState* errorState() const;
    AppAsyncMultiSection* section() const { return m_section; }
    enum class Estado { Carregando, Erro, Vazio, Linhas };
    Estado estado() const;

Q_SIGNALS:
    void linkClicked();
    void rowActivated(const QString& id);
    void toggleRequested();

private:
    void updateToggle();
    void restyle();
    // Shows one state page; the others take no room, so an empty card is as short as its text.
    void mostrarPagina(QWidget* pagina);

    AppRowListModel<HubLinha>* m_model;
    QLabel* m_title;
    QLabel* m_subtitle;
    AppButton* m_link;
    QVBoxLayout* m_cardLayout = nullptr;
    QVBoxLayout* m_stack;
    QWidget* m_pages;
    AppAsyncMultiSection* m_section = nullptr;
    QLabel* m_empty;
    QWidget* m_listPage;
    AppRowList* m_rows;
    QPushButton* m_toggle;
    bool m_collapsible = false;
    std::optional<int> m_fixedLimit;
    bool m_expanded = false;
    Estado m_estado = Estado::Vazio;
};
