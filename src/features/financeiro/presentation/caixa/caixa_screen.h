#pragma once

#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/presentation/caixa/caixa_logica.h"
#include "features/financeiro/presentation/lista/filtro_fornecedor.h"
#include "features/financeiro/presentation/lista/financeiro_lista_screen.h"
#include "shared/pdf/export_guard.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
template <typename T> class AppDataTable;

// The main cash box of the boat in view: its balance, the statement of its movements under a supplier and
// date filter (newest first, with the running balance within the filter), the way to the payables, the
// statement PDF the service renders and, for who may adjust the box, the entry points of the manual
// operations. The statement is read per filter key; a key read before shows its list at once.
class CaixaScreen : public FinanceiroListaScreen {
    Q_OBJECT
public:
    enum class Operacao { Acerto, Transferencia, Emprestimo };
    // Opens the dialog of a manual operation for the boat; the cards show only once one is installed.
    using AbrirOperacao = std::function<void(Operacao, const QString& barcoId)>;

    CaixaScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~CaixaScreen() override;

    void setAbrirOperacao(AbrirOperacao abrir);

    // The filters, as the filter card sets them.
    void setFornecedor(const std::optional<QString>& fornecedorId);
    void setDataInicio(const std::optional<QDate>& data);
    void setDataFim(const std::optional<QDate>& data);
    void limparFiltros();
    MovimentosFiltro filtro() const;
    std::optional<QDate> dataInicio() const { return m_dataInicio; }
    std::optional<QDate> dataFim() const { return m_dataFim; }
    std::optional<Barco> barco() const { return m_barco; }

    AppAsyncSectionBase* extratoSection() const { return m_frame->secao(); }
    QLabel* saldoLabel() const { return m_saldo; }
    QLabel* saldoNegativoLabel() const { return m_saldoNegativo; }
    QLabel* entradasLabel() const { return m_entradas; }
    QLabel* saidasLabel() const { return m_saidas; }
    QComboBox* fornecedorCombo() const { return m_fornecedor->combo(); }
    QPushButton* inicioButton() const { return m_cartao->inicio; }
    QPushButton* fimButton() const { return m_cartao->fim; }
    QPushButton* limparButton() const { return m_cartao->limpar; }
    QWidget* acoes() const { return m_acoes; }
    QWidget* semBarco() const { return m_semBarco; }
    // The wide table and the narrow list (each built now when it was not).
    AppDataTable<CaixaLinha>* tabela() const {
        m_frame->vista(true);
        return m_tabela;
    }
    AppDataTable<CaixaLinha>* lista() const {
        m_frame->vista(false);
        return m_lista;
    }
    QPushButton* exportarButton() const { return m_exportar; }
    QPushButton* solicitarSaidaButton() const { return m_solicitarSaida; }
    // The export's query as the button would send it now.
    QList<std::pair<QString, QString>> exportQuery() const;

private:
    void onInputs() override;
    void trocarExtrato();
    void mostrarExtrato(const QList<MovimentoCaixa>& movimentos);
    void mostrarSaldo();
    void syncFiltros();
    void exportar();
    static QCoro::Task<> exportarAgora(QPointer<CaixaScreen> self, QVariantMap query);
    QWidget* buildDados();
    QWidget* buildFiltros();
    QWidget* buildAcoes();
    QWidget* criarVista(bool tabela);
    void restyle() override;

    QWidget* m_semBarco = nullptr;
    QWidget* m_saldoCard = nullptr;
    QLabel* m_saldoTitulo = nullptr;
    QLabel* m_saldo = nullptr;
    QLabel* m_saldoNegativo = nullptr;
    QLabel* m_entradas = nullptr;
    QLabel* m_saidas = nullptr;
    FiltroFornecedor* m_fornecedor = nullptr;
    std::unique_ptr<CartaoDeFiltros> m_cartao;
    QWidget* m_acoes = nullptr;
    AppDataTable<CaixaLinha>* m_tabela = nullptr; // none until the wide face first shows
    AppDataTable<CaixaLinha>* m_lista = nullptr;  // none until the narrow face first shows
    QList<CaixaLinha> m_linhas;                   // the statement, newest first; the view that shows takes it
    QPushButton* m_solicitarSaida = nullptr;
    QPushButton* m_exportar = nullptr;
    ExportGuard m_exportacao;
    QLabel* m_nota = nullptr;
    AbrirOperacao m_abrir;
    std::optional<Barco> m_barco;
    std::optional<MovimentosFiltro> m_chave; // the statement section's key
    std::optional<QString> m_fornecedorId;
    std::optional<QDate> m_dataInicio;
    std::optional<QDate> m_dataFim;
    Dinheiro m_saldoValor;
    bool m_podeAcertar = false;
};
