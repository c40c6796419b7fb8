#pragma once

#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/presentation/receber_logica.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppAsyncSectionBase;
class AppMutation;
class AppRowList;
class Consumer;
class FinanceiroAbas;
class FinanceiroListaFrame;
class ProviderContainer;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RecebimentoDialog;
class Router;
template <typename T> class AppDataTable;
template <typename T> class AppRowListModel;

// The receivables of the boat in view ("Contas a Receber"): totals, a buyer and date filter, four tabs
// and, per receivable, a receipt split into cash, PIX and cheques, its reversal and deletion, each under
// its permission. A sortable table from 1024 wide, a list of rows below.
class ReceberScreen : public QWidget {
    Q_OBJECT
public:
    ReceberScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~ReceberScreen() override;

    void setTab(ReceberTab tab);
    ReceberTab tab() const { return m_tab; }
    void setFiltros(const ReceberFiltros& filtros);
    ReceberFiltros filtros() const { return m_filtros; }
    std::optional<QString> barcoId() const { return m_barcoId; }
    ReceberPermissoes permissoes() const { return m_perm; }
    QString compradorFiltroLabel() const;

    // The rows shown now (filters and tab applied), in the list's order.
    QList<ContaReceber> linhas() const { return m_linhas; }
    // The actions a row offers now, in the menu's order ("Baixar", "Estornar", "Excluir").
    QStringList acoesDe(const ContaReceber& c) const;
    void executar(const ContaReceber& c, const QString& acao);

    AppAsyncSectionBase* barcosSection() const;
    AppAsyncSectionBase* contasSection() const;
    QLabel* totalLabel() const { return m_total; }
    QLabel* aReceberLabel() const { return m_aReceber; }
    QLabel* atrasadoLabel() const { return m_atrasado; }
    QLabel* recebidoLabel() const { return m_recebido; }
    QLabel* tituloTotais() const { return m_tituloTotais; }
    QLabel* contagemLabel() const { return m_contagem; }
    QPushButton* compradorButton() const { return m_comprador; }
    QPushButton* limparButton() const { return m_limpar; }
    AppDataTable<ContaReceber>* tabela() const { return m_tabela; }
    AppRowList* lista() const { return m_lista; }
    AppMutation* mutation() const { return m_mutation; }

Q_SIGNALS:
    // A dialog of a flow opened (tests answer it).
    void dialogOpened(QWidget* dialog);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onInputs();
    void trocarContas();
    void mostrarContas(const QList<ContaReceber>& contas);
    void mostrar();
    void syncFiltros();
    void syncLargura();
    void abrirMenu(const ContaReceber& c, const QPoint& onde);
    void enviarRecebimento(const ContaReceber& c, QPointer<RecebimentoDialog> dialog);
    QWidget* buildDados();
    void restyle();

    static QCoro::Task<> baixarFluxo(QPointer<ReceberScreen> self, ContaReceber conta);
    static QCoro::Task<> confirmarFluxo(QPointer<ReceberScreen> self, ContaReceber conta, bool excluir);
    static QCoro::Task<> escolherData(QPointer<ReceberScreen> self, bool inicio);
    static QCoro::Task<> escolherComprador(QPointer<ReceberScreen> self);

    ProviderContainer& m_container;
    Router& m_router;
    Consumer* m_consumer = nullptr;
    FinanceiroListaFrame* m_frame = nullptr;
    QWidget* m_dados = nullptr;
    QLabel* m_tituloTotais = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_aReceber = nullptr;
    QLabel* m_atrasado = nullptr;
    QLabel* m_recebido = nullptr;
    QGridLayout* m_celulas = nullptr;
    QList<QWidget*> m_celulasWidgets;
    QPushButton* m_comprador = nullptr;
    QPushButton* m_inicio = nullptr;
    QPushButton* m_fim = nullptr;
    QPushButton* m_limpar = nullptr;
    FinanceiroAbas* m_abas = nullptr;
    QLabel* m_nota = nullptr;
    QLabel* m_contagem = nullptr;
    AppDataTable<ContaReceber>* m_tabela = nullptr;
    AppRowList* m_lista = nullptr;
    AppRowListModel<ContaReceber>* m_listaModel = nullptr;
    AppMutation* m_mutation = nullptr;
    ReceberTab m_tab = ReceberTab::Todas;
    ReceberFiltros m_filtros;
    ReceberPermissoes m_perm;
    std::optional<QString> m_barcoId;
    std::optional<QString> m_barcoNome;
    QList<ContaReceber> m_contas;
    QList<ContaReceber> m_linhas;
    QList<std::pair<QString, QString>> m_compradores;
    bool m_mostrou = false; // mostrar() ran in this pass of the inputs
};
