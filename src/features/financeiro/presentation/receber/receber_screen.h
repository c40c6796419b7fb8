#pragma once

#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/presentation/lista/financeiro_contas_screen.h"
#include "features/financeiro/presentation/receber/receber_logica.h"

class RecebimentoDialog;

// The receivables as FinanceiroContas lists them (see there).
struct ReceberLista {
    using Conta = ContaReceber;
    using Tab = ReceberTab;
    using Filtros = ReceberFiltros;
    using Permissoes = ReceberPermissoes;
    using Totais = ReceberTotais;
    static QList<ReceberTab> abas() {
        return {ReceberTab::Todas, ReceberTab::AReceber, ReceberTab::Atrasados, ReceberTab::Recebidos};
    }
    static QString rotuloDaAba(ReceberTab t) { return receberTabLabel(t); }
    static QString textoDeFalha(const QString& texto, const FailureInfo& falha) {
        return receberFriendlyError(texto, falha);
    }
    static const auto& familia() { return contasReceberProvider; }
    static std::vector<int> ordem(const QList<ContaReceber>& contas, const ReceberFiltros& f,
                                  const std::function<void(int, const ContaReceber&)>& cadaMantida) {
        return receberOrdem(contas, f, cadaMantida);
    }
    using Parte = ReceberParte;
    static std::uint8_t parte(const ContaReceber& c, ReceberParte& p) { return receberParte(c, p); }
    static void juntar(ReceberTotais& t, const ReceberParte& p, std::uint8_t onde) {
        juntarReceber(t, p, onde);
    }
    static bool naTab(const ContaReceber& c, ReceberTab tab) { return receberNaTab(c, tab); }
    static QList<Dinheiro> celulas(const ReceberTotais& t) { return {t.aReceber, t.atrasado, t.recebido}; }
    static QString tituloDescricao() { return QStringLiteral("Cliente / Descrição"); }
    static const QString* complemento(const ContaReceber& c);
    static QString vencimento(const ContaReceber& c) { return c.vencimento.value_or(QString()); }
    // The same, read in place.
    static QStringView textoDoVencimento(const ContaReceber& c) {
        return c.vencimento ? QStringView(*c.vencimento) : QStringView();
    }
    static std::optional<qint32> numeroDoVencimento(const ContaReceber& c) {
        return AppSortKey::isoDateNumber(textoDoVencimento(c));
    }
    static Dinheiro valorMostrado(const ContaReceber& c) { return valorMostradoReceber(c); }
    static AppBadgeVariant variante(const ContaReceberStatus& status) { return receberStatusVariant(status); }
    static QString data(const QDate& d);
    static QString dataDaLinha(const ContaReceber& c);
    static Dinheiro valorDeOrdem(const ContaReceber& c) { return saldoReceber(c); }
    static QString parteQuitada(const ContaReceber& c);
    static QString rotuloStatus(const ContaReceber& c);
    static void rotuloEmPedacos(const ContaReceber& c, AppCellPieces& p) {
        p << receberStatusRotulo(c.status);
    }
    // The badge's key (AppTextKeys): its status; 0 for a status the service added later.
    static std::uint16_t chaveDoRotulo(const ContaReceber& c) {
        const std::optional<EstadoContaReceber> estado = c.status.valor();
        return estado ? std::uint16_t(1 + int(*estado)) : 0;
    }
    // Every label rotuloStatus() gives a known status.
    static QStringList rotulosDeStatus();
    // The date the row shows, as the service wrote it; none without one.
    static const QString* dataIsoDaLinha(const ContaReceber& c) {
        if (c.status == EstadoContaReceber::Recebida && c.recebidoEm)
            return &*c.recebidoEm;
        return c.vencimento ? &*c.vencimento : nullptr;
    }
    // Its key; from the due date's number when that is the date shown.
    static std::uint16_t chaveDaDataDaLinha(const ContaReceber& c, std::optional<qint32> numeroDoVencimento) {
        const QString* mostrada = dataIsoDaLinha(c);
        const bool doVencimento = mostrada && c.vencimento && mostrada == &*c.vencimento;
        return chaveDaDataCurta(doVencimento ? numeroDoVencimento : std::nullopt, mostrada);
    }
    static bool vencida(const ContaReceber& c) { return c.status == EstadoContaReceber::Vencida; }
    static ReceberPermissoes permissoes(const AcessoUsuario& acesso);
    static ConfirmacaoDeConta confirmacao(const ContaReceber& conta, bool excluir);
};

// The receivables of the boat in view ("Contas a Receber"): totals, a buyer and date filter, four tabs
// and, per receivable, a receipt split into cash, PIX and cheques, its reversal and deletion, each under
// its permission. A sortable table from 1024 wide, a list of rows below.
class ReceberScreen : public FinanceiroContas<ReceberLista> {
    Q_OBJECT
public:
    ReceberScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~ReceberScreen() override;

    QString compradorFiltroLabel() const;
    // The actions a row offers now, in the menu's order ("Baixar", "Estornar", "Excluir").
    QStringList acoesDe(const ContaReceber& c) const override;
    void executar(const ContaReceber& c, const QString& acao) override;

    QLabel* aReceberLabel() const { return celula(0); }
    QLabel* atrasadoLabel() const { return celula(1); }
    QLabel* recebidoLabel() const { return celula(2); }
    QPushButton* compradorButton() const { return m_comprador; }

private:
    QWidget* criarFiltro() override;
    void mostrarFiltro() override;
    void lerCadastro() override;
    AppListRow linhaDaLista(const ContaReceber& c) const override;
    void enviarRecebimento(const ContaReceber& c, QPointer<RecebimentoDialog> dialog);

    static QCoro::Task<> baixarFluxo(QPointer<ReceberScreen> self, ContaReceber conta);
    static QCoro::Task<> escolherComprador(QPointer<ReceberScreen> self);

    QPushButton* m_comprador = nullptr;
    QList<std::pair<QString, QString>> m_compradores;
};
