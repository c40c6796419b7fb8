#pragma once

#include "features/barcos/data/barco.h"
#include "features/financeiro/data/financeiro_models.h"
#include "features/financeiro/presentation/despesas/despesas_avulsas_logica.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppAsyncSectionBase;
class AppRowList;
class Consumer;
class FinanceiroListaFrame;
class PeriodoFiltroCard;
class ProviderContainer;
class QLabel;
class QPushButton;
class Router;
template <typename T> class AppRowListModel;

// The boat-level expenses ("Despesas Avulsas") of the boat in view within a period (the current month at
// first): newest first, each with its type, date, amount and approval badge. "+ Nova" (for who may enter
// expenses) and a row (for who may edit or delete them) open the expense sheet; a write there refreshes the
// list and says what happened.
class DespesasAvulsasScreen : public QWidget {
    Q_OBJECT
public:
    DespesasAvulsasScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    PeriodoFinanceiro periodo() const { return m_periodo; }
    void setPeriodo(const PeriodoFinanceiro& periodo);
    std::optional<Barco> barco() const { return m_barco; }
    // The rows shown now, in their order.
    QList<Despesa> linhas() const { return m_linhas; }
    // Whether a row opens the sheet (the user may edit or delete boat-level expenses).
    bool linhasAbrem() const { return m_barco && (m_podeEditar || m_podeExcluir); }

    // "+ Nova", or a row: opens the sheet and, after a write, refreshes and says what happened.
    void abrirNova();
    void abrirLinha(int linha);

    AppAsyncSectionBase* barcosSection() const;
    AppAsyncSectionBase* despesasSection() const;
    PeriodoFiltroCard* periodoCard() const { return m_periodoCard; }
    QPushButton* novaButton() const { return m_nova; }
    AppRowList* lista() const { return m_lista; }
    QLabel* vazioLabel() const { return m_vazio; }

private:
    void montarDados();
    void onInputs();
    void trocarDespesas();
    void mostrar();

    static QCoro::Task<> abrirSheet(QPointer<DespesasAvulsasScreen> self, std::optional<Despesa> despesa);

    ProviderContainer& m_container;
    Consumer* m_consumer = nullptr;
    FinanceiroListaFrame* m_frame = nullptr;
    PeriodoFiltroCard* m_periodoCard = nullptr;
    QPushButton* m_nova = nullptr;
    QWidget* m_dados = nullptr;
    QLabel* m_semBarco = nullptr;
    AppRowList* m_lista = nullptr;
    AppRowListModel<Despesa>* m_listaModel = nullptr;
    QLabel* m_vazio = nullptr;
    PeriodoFinanceiro m_periodo;
    std::optional<Barco> m_barco;
    std::optional<QString> m_chave; // the expenses section's boat
    QList<Despesa> m_despesas;
    QList<Despesa> m_linhas;
    bool m_podeCriar = false;
    bool m_podeEditar = false;
    bool m_podeExcluir = false;
    bool m_mostrou = false; // mostrar() ran in this pass of the inputs
};
