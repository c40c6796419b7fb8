#pragma once

#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/presentation/lista/filtro_fornecedor.h"
#include "features/financeiro/presentation/lista/financeiro_contas_screen.h"
#include "features/financeiro/presentation/pagar/pagar_logica.h"

// The payables as FinanceiroContas lists them (see there).
struct PagarLista {
    using Conta = ContaPagar;
    using Tab = PagarTab;
    using Filtros = PagarFiltros;
    using Permissoes = PagarPermissoes;
    using Totais = PagarTotais;
    static QList<PagarTab> abas() {
        return {PagarTab::Todas, PagarTab::APagar, PagarTab::Aguardando, PagarTab::Autorizadas,
                PagarTab::Pagos};
    }
    static QString rotuloDaAba(PagarTab t) { return pagarTabLabel(t); }
    static QString textoDeFalha(const QString& texto, const FailureInfo& falha) {
        return pagarFriendlyError(texto, falha);
    }
    static const auto& familia() { return contasPagarProvider; }
    static std::vector<int> ordem(const QList<ContaPagar>& contas, const PagarFiltros& f,
                                  const std::function<void(int, const ContaPagar&)>& cadaMantida) {
        return pagarOrdem(contas, f, cadaMantida);
    }
    using Parte = PagarParte;
    static std::uint8_t parte(const ContaPagar& c, PagarParte& p) { return pagarParte(c, p); }
    static void juntar(PagarTotais& t, const PagarParte& p, std::uint8_t onde) { juntarPagar(t, p, onde); }
    static bool naTab(const ContaPagar& c, PagarTab tab) { return pagarNaTab(c, tab); }
    static QList<Dinheiro> celulas(const PagarTotais& t) {
        return {t.aPagar, t.atrasado, t.aguardando, t.pago};
    }
    static QString tituloDescricao() { return QStringLiteral("Fornecedor"); }
    static const QString* complemento(const ContaPagar& c) { return categoriaQueDizMais(c); }
    static QString vencimento(const ContaPagar& c) { return c.vencimento; }
    // Its number, read with the record.
    static std::optional<qint32> numeroDoVencimento(const ContaPagar& c) { return c.vencimento.numero(); }
    static Dinheiro valorMostrado(const ContaPagar& c) { return valorMostradoPagar(c); }
    static AppBadgeVariant variante(const ContaPagarStatus& status) { return pagarStatusVariant(status); }
    static QString data(const QDate& d);
    static QString dataDaLinha(const ContaPagar& c);
    static Dinheiro valorDeOrdem(const ContaPagar& c) { return valorMostradoPagar(c); }
    static QString parteQuitada(const ContaPagar& c) {
        return pagarParcial(c) ? QStringLiteral("pago ") + fmtBrlPrefixed(c.valorPago) : QString();
    }
    static QString rotuloStatus(const ContaPagar& c);
    static void rotuloEmPedacos(const ContaPagar& c, AppCellPieces& p);
    // The badge's key (AppTextKeys): its status with what it tells of an unpaid payable; 0 for a status the
    // service added later.
    static std::uint16_t chaveDoRotulo(const ContaPagar& c) {
        const std::optional<EstadoContaPagar> estado = c.status.valor();
        return estado ? std::uint16_t(1 + int(*estado) * 4 + (pagarParcial(c) ? 2 : 0) +
                                      (pagarPacotePendente(c) ? 1 : 0))
                      : 0;
    }
    // Every label rotuloStatus() gives a known status.
    static QStringList rotulosDeStatus();
    // The date the row shows, as the service wrote it.
    static const DataDoServico& dataDaLinhaDoServico(const ContaPagar& c) {
        return c.status == EstadoContaPagar::Paga && c.pagoEm ? *c.pagoEm : c.vencimento;
    }
    static const QString* dataIsoDaLinha(const ContaPagar& c) { return &dataDaLinhaDoServico(c).texto(); }
    // Its key, from the number read with the record.
    static std::uint16_t chaveDaDataDaLinha(const ContaPagar& c,
                                            std::optional<qint32> /*numeroDoVencimento*/) {
        const DataDoServico& data = dataDaLinhaDoServico(c);
        return chaveDaDataCurta(data.numero(), &data.texto());
    }
    static bool vencida(const ContaPagar& c) { return c.status == EstadoContaPagar::Vencida; }
    static PagarPermissoes permissoes(const AcessoUsuario& acesso);
    static ConfirmacaoDeConta confirmacao(const ContaPagar& conta, bool excluir);
};

// The payables of the boat in view ("Contas a Pagar"): totals, a supplier and date filter, five tabs and,
// per payable, its life cycle: request authorisation, authorise, pay (a value, or the pending cheque bundle),
// reopen and delete, each under its permission. A sortable table from 1024 wide, a list of rows below.
class PagarScreen : public FinanceiroContas<PagarLista> {
    Q_OBJECT
public:
    PagarScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~PagarScreen() override;

    QLabel* aPagarLabel() const { return celula(0); }
    QLabel* atrasadoLabel() const { return celula(1); }
    QLabel* aguardandoLabel() const { return celula(2); }
    QLabel* pagoLabel() const { return celula(3); }
    QComboBox* fornecedorCombo() const;

    QStringList acoesDe(const ContaPagar& c) const override;
    void executar(const ContaPagar& c, const QString& acao) override;

private:
    QWidget* criarFiltro() override;
    void mostrarFiltro() override;
    void lerCadastro() override;
    AppListRow linhaDaLista(const ContaPagar& c) const override;
    void escreverSimples(const ContaPagar& c, const QString& acao);

    static QCoro::Task<> pagarFluxo(QPointer<PagarScreen> self, ContaPagar conta);
    void enviarPagamento(const QString& id, Dinheiro saldo, const QDate& data, std::optional<double> valor,
                         QPointer<AppDialog> dialog);

    FiltroFornecedor* m_fornecedor = nullptr;
};
