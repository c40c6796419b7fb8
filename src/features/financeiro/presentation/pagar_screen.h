#pragma once

#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/presentation/pagar_logica.h"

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
class QComboBox;
class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;
class Router;
template <typename T> class AppDataTable;
template <typename T> class AppRowListModel;

// The payables of the boat in view ("Contas a Pagar"): totals, a supplier and date filter, five tabs and,
// per payable, its life cycle: request authorisation, authorise, pay (a value, or the pending cheque bundle),
// reopen and delete, each under its permission. A sortable table from 1024 wide, a list of rows below.
class PagarScreen : public QWidget {
    Q_OBJECT
public:
    PagarScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~PagarScreen() override;

    void setTab(PagarTab tab);
    PagarTab tab() const { return m_tab; }
    void setFiltros(const PagarFiltros& filtros);
    PagarFiltros filtros() const { return m_filtros; }
    std::optional<QString> barcoId() const { return m_barcoId; }
    PagarPermissoes permissoes() const { return m_perm; }

    // The rows shown now (filters and tab applied), in the list's order.
    QList<ContaPagar> linhas() const { return m_linhas; }
    // The actions a row offers now, as its menu lists them (the labels).
    QStringList acoesDe(const ContaPagar& c) const;
    // Runs one of those actions on the payable, as choosing it in the row's menu does.
    void executar(const ContaPagar& c, const QString& acao);

    AppAsyncSectionBase* barcosSection() const;
    AppAsyncSectionBase* contasSection() const;
    QLabel* totalLabel() const { return m_total; }
    QLabel* aPagarLabel() const { return m_aPagar; }
    QLabel* atrasadoLabel() const { return m_atrasado; }
    QLabel* aguardandoLabel() const { return m_aguardando; }
    QLabel* pagoLabel() const { return m_pago; }
    QLabel* tituloTotais() const { return m_tituloTotais; }
    QLabel* contagemLabel() const { return m_contagem; }
    QComboBox* fornecedorCombo() const { return m_fornecedor; }
    QPushButton* limparButton() const { return m_limpar; }
    AppDataTable<ContaPagar>* tabela() const { return m_tabela; }
    AppRowList* lista() const { return m_lista; }
    QList<QPushButton*> tabButtons() const;
    AppMutation* mutation() const { return m_mutation; }

Q_SIGNALS:
    // A dialog of a flow opened (tests answer it).
    void dialogOpened(QWidget* dialog);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onInputs();
    void trocarContas();
    void mostrarContas(const QList<ContaPagar>& contas);
    void mostrar();
    void syncFiltros();
    void syncLargura();
    void abrirMenu(const ContaPagar& c, const QPoint& onde);
    void escreverSimples(const ContaPagar& c, const QString& acao);
    QWidget* buildDados();
    void restyle();

    static QCoro::Task<> pagarFluxo(QPointer<PagarScreen> self, ContaPagar conta);
    static QCoro::Task<> confirmarFluxo(QPointer<PagarScreen> self, ContaPagar conta, bool excluir);
    static QCoro::Task<> escolherData(QPointer<PagarScreen> self, bool inicio);

    ProviderContainer& m_container;
    Router& m_router;
    Consumer* m_consumer = nullptr;
    FinanceiroListaFrame* m_frame = nullptr;
    QWidget* m_dados = nullptr;
    QLabel* m_tituloTotais = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_aPagar = nullptr;
    QLabel* m_atrasado = nullptr;
    QLabel* m_aguardando = nullptr;
    QWidget* m_aguardandoCelula = nullptr;
    QLabel* m_pago = nullptr;
    QGridLayout* m_celulas = nullptr;
    QList<QWidget*> m_celulasWidgets;
    QComboBox* m_fornecedor = nullptr;
    QPushButton* m_inicio = nullptr;
    QPushButton* m_fim = nullptr;
    QPushButton* m_limpar = nullptr;
    FinanceiroAbas* m_abas = nullptr;
    QLabel* m_nota = nullptr;
    QLabel* m_contagem = nullptr;
    AppDataTable<ContaPagar>* m_tabela = nullptr;
    AppRowList* m_lista = nullptr;
    AppRowListModel<ContaPagar>* m_listaModel = nullptr;
    AppMutation* m_mutation = nullptr;
    PagarTab m_tab = PagarTab::Todas;
    PagarFiltros m_filtros;
    PagarPermissoes m_perm;
    std::optional<QString> m_barcoId;
    std::optional<QString> m_barcoNome;
    QList<ContaPagar> m_contas;
    QList<ContaPagar> m_linhas;
    QList<std::pair<QString, QString>> m_fornecedores;
    bool m_syncing = false;
    bool m_mostrou = false; // mostrar() ran in this pass of the inputs
};
