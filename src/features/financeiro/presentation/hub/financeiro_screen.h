#pragma once

#include "features/barcos/data/barco.h"
#include "features/financeiro/presentation/hub/financeiro_hub_logica.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppAsyncSectionBase;
class AppButton;
class AppPageBottomNav;
class AppPageScaffold;
class AppPageTopBar;
class Consumer;
class HubListaCard;
class HubMetricBox;
class PeriodoFiltroCard;
class ProviderContainer;
class QLabel;
class Router;

// The money overview of the chosen boat for a period: its trips, the summary (the whole cash box, plus what
// is open to receive, less what is open to pay in the period), the shortcuts, the open receivables, the
// boat-level expenses and the open payables. It only reads; its holders decide every list, so a write
// anywhere shows here on the next read. The boats decide the whole page (loading, their failure, or the
// cards); each card shows its own holder's loading and failure.
class FinanceiroScreen : public QWidget {
    Q_OBJECT
public:
    // `section` ("viagens" or "despesas-avulsas") opens that card expanded and scrolls to it once.
    FinanceiroScreen(ProviderContainer& container, Router& router, bool abrirNovaDespesa,
                     std::optional<QString> section, QWidget* parent = nullptr);
    ~FinanceiroScreen() override;

    // Opens the expense sheet for the boat: a new expense ("+ Nova"), or one of the card's rows to edit or
    // delete it (only under the rights to edit or to delete boat-level expenses). What the sheet did is
    // read again and said in a message.
    void abrirNovaDespesa();
    void abrirDespesa(const QString& despesaId);

    // Reads the boat's money again: its expenses, payables, receivables and movements at once, then its
    // balance from the fresh movements. Nothing without a boat; trips are not read again.
    void recarregar();

    const std::optional<BarcoHub>& barco() const { return m_barco; }
    const ResumoFinanceiro& resumo() const { return m_resumo; }
    AppAsyncSectionBase* barcosSection() const { return m_barcosSection; }
    AppPageTopBar* topbar() const { return m_topbar; }
    PeriodoFiltroCard* periodoCard() const { return m_periodo; }
    HubListaCard* viagensCard() const { return m_viagens; }
    HubListaCard* receberCard() const { return m_receber; }
    HubListaCard* despesasCard() const { return m_despesas; }
    HubListaCard* pagarCard() const { return m_pagar; }
    QLabel* erroPagar() const { return m_erroPagar; }
    QLabel* atalhosSubtitulo() const { return m_atalhosSubtitulo; }
    HubMetricBox* saldoBox() const { return m_saldo; }
    HubMetricBox* aReceberBox() const { return m_aReceber; }
    HubMetricBox* aPagarBox() const { return m_aPagar; }
    HubMetricBox* resultadoBox() const { return m_resultado; }
    AppButton* atualizarButton() const { return m_atualizar; }

private:
    void onInputs();
    // The boat's main cash balance in its card (its loading and failure too); 0 without a boat or a value.
    Dinheiro mostrarSaldo(const std::optional<QString>& barcoId);
    void ligarCartoes(ProviderContainer& container);
    QWidget* buildBody();
    QWidget* buildResumo();
    QWidget* buildAtalhos();
    void scrollToSection();
    static QCoro::Task<> abrirSheet(QPointer<FinanceiroScreen> self, std::optional<Despesa> despesa);

    ProviderContainer& m_container;
    Router& m_router;
    std::optional<QString> m_section;
    Consumer* m_consumer = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    AppPageBottomNav* m_nav = nullptr;
    AppAsyncSectionBase* m_barcosSection = nullptr;
    AppButton* m_atualizar = nullptr;
    PeriodoFiltroCard* m_periodo = nullptr;
    HubListaCard* m_viagens = nullptr;
    HubListaCard* m_receber = nullptr;
    HubListaCard* m_despesas = nullptr;
    HubListaCard* m_pagar = nullptr;
    QLabel* m_erroPagar = nullptr;
    QLabel* m_atalhosSubtitulo = nullptr;
    HubMetricBox* m_saldo = nullptr;
    HubMetricBox* m_aReceber = nullptr;
    HubMetricBox* m_aPagar = nullptr;
    HubMetricBox* m_resultado = nullptr;

    std::optional<BarcoHub> m_barco;
    std::optional<Barco> m_barcoRegistro;
    QList<Despesa> m_despesasListadas; // the card's expenses, as listed
    bool m_abrirNovaDespesa = false;
    bool m_despesaInicialVerificada = false;
    bool m_podeLancar = false;
    bool m_podeEditar = false;
    bool m_podeExcluir = false;
    bool m_barcosProntos = false;
    ResumoFinanceiro m_resumo;
    bool m_recarregando = false;
};
