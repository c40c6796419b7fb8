#pragma once

#include "features/viagens/presentation/viagens_lista_logica.h"
#include "shared/widgets/app_row_list.h"

#include <QWidget>
#include <functional>
#include <optional>

class AppEmptyState;
class QLabel;
class QPushButton;
class QStackedLayout;

// The pill colours of a trip status's colour class.
AppBadgeTones tonesDaClasse(StatusCor cor);

// The trips card of the list screen: "Viagens do " + the boat, then one row per trip (the first three until
// expanded) and the expand toggle, or the empty placeholder. Built once; new trips, a new tab or the
// expansion only change its model.
class ViagensCard : public QWidget {
    Q_OBJECT
public:
    explicit ViagensCard(QWidget* parent = nullptr);

    // The card's trips (already kept by the tab and sorted), for the boat and the reader. Returns the trips
    // it showed before.
    QList<Viagem> setViagens(const std::optional<BarcoRef>& barco, QList<Viagem> viagens, bool admin);
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }

    AppRowList* rows() const { return m_rows; }
    const Viagem& viagemAt(int row) const { return m_model->record(row); }
    QPushButton* toggleButton() const { return m_toggle; }
    AppEmptyState* emptyState() const { return m_empty; }
    bool isShowingEmptyState() const;

Q_SIGNALS:
    // A row that opens was activated.
    void abrir(const QString& viagemId);
    void toggleRequested();

private:
    void updateToggle();

    AppRowListModel<Viagem>* m_model;
    AppRowList* m_rows;
    QLabel* m_title;
    QStackedLayout* m_stack;
    QWidget* m_listPage;
    AppEmptyState* m_empty;
    QWidget* m_toggleDivider;
    QPushButton* m_toggle;
    bool m_admin = false;
    bool m_expanded = false;
};
