#pragma once

#include "features/cadastros/data/cadastro_items.h"
#include "features/viagens/data/models/viagem_vendas.h"
#include "shared/widgets/app_dialog.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <variant>

class AppAsyncMultiSection;
class AppAsyncSources;
class AppButton;
class AppPageScaffold;
class AppPageTopBar;
class AppTextField;
class Consumer;
class ProviderContainer;
class QComboBox;
class QLabel;
class QVBoxLayout;
class Router;

// A finished sale as the consolidation shows it.
struct VendaFechada {
    QString id;
    std::optional<QString> compradorId;
    QString compradorNome; // "Comprador não informado" when none
    QString data;          // dd/mm/yyyy
    double qtd = 0;        // a line without a count counts its weight
    double kg = 0;
    double total = 0; // the service's own
    QString status;
    bool temDivergencia = false;
    QString justificativa;
    QList<VendaItem> itens;

    static VendaFechada from(const Venda& venda);
};

// Texts of the consolidation: "12,50 un"; "950 kg" / "1,5 t"; editors start as "12.50" / "3".
QString fmtKgConsolidacao(double kg);
QString fmtInputConsolidacao(double v);
// The sale's detail line: count · weight, and what is known of its divergence.
QString detalheVendaFechada(const VendaFechada& v);

// One line of the edit dialog as typed.
struct LinhaEdicao {
    QString produto;
    QString qtd;
    QString kg;
    QString preco;
};

// The update body of an edited sale, or the message that refuses it (naming the faulty line). Amounts are
// read the pt-BR way of the sale entry; a by-product line needs weight and price only; the date must be a
// real dd/mm/yyyy date and goes as yyyy-mm-dd.
std::variant<VendaEnvio, QString> corpoEdicaoVenda(const std::optional<QString>& compradorId,
                                                   const QString& data, const QList<LinhaEdicao>& linhas,
                                                   const QString& justificativa,
                                                   const QList<PeixeItem>& peixes);

// The edit dialog of one sale; its checks run before it closes, so nothing typed is lost.
class EditarVendaDialog : public AppDialog {
    Q_OBJECT
public:
    EditarVendaDialog(QWidget* context, const VendaFechada& venda, const QList<PeixeItem>& peixes,
                      const QList<CompradorItem>& compradores);
    QComboBox* cliente() const { return m_cliente; }
    AppTextField* data() const { return m_data; }
    AppTextField* justificativa() const { return m_justificativa; }
    QList<LinhaEdicao> linhas() const;
    int linhaCount() const { return int(m_linhas.size()); }
    // The editors of line n (0 produto combo is separate): 0 qtd, 1 kg, 2 preço.
    AppTextField* campo(int linha, int qual) const;
    QComboBox* produto(int linha) const;
    void adicionarLinha(const LinhaEdicao& linha = {});
    void removerLinha(int linha);
    std::optional<VendaEnvio> corpo() const { return m_corpo; }
    QLabel* erro() const { return m_erro; }

private:
    struct Linha {
        QWidget* bloco;
        QComboBox* produto;
        AppTextField* qtd;
        AppTextField* kg;
        AppTextField* preco;
    };
    void renumerar();
    void validar();

    QStringList m_produtos;
    QList<PeixeItem> m_peixes;
    std::optional<QString> m_compradorId;
    QComboBox* m_cliente;
    AppTextField* m_data;
    AppTextField* m_justificativa;
    QVBoxLayout* m_linhasLayout;
    QList<Linha> m_linhas;
    QLabel* m_erro;
    std::optional<VendaEnvio> m_corpo;
};

// The finished sales of one trip, per buyer, with their edit and delete for those allowed.
class VendasConsolidacaoScreen : public QWidget {
    Q_OBJECT
public:
    VendasConsolidacaoScreen(ProviderContainer& container, Router& router, std::optional<QString> viagemId,
                             QWidget* parent = nullptr);
    ~VendasConsolidacaoScreen() override;

    QLabel* totalVendido() const { return m_totalVendido; }
    QLabel* totalLinha() const { return m_totalLinha; }
    QLabel* clientes() const { return m_clientes; }
    QLabel* totalGeral() const { return m_totalGeral; }
    QWidget* linhas() const { return m_linhas; }
    AppButton* adicionarButton() const { return m_adicionar; }
    const QList<VendaFechada>& vendas() const { return m_vendas; }
    bool podeEditar() const { return m_podeEditar; }
    bool podeExcluir() const { return m_podeExcluir; }

    void editarVenda(int indice);
    void excluirVenda(int indice);

Q_SIGNALS:
    void dialogOpened(QDialog* dialog);

protected:
    // "Voltar" shows only while the window is narrower than 1024.
    void resizeEvent(QResizeEvent* event) override;

private:
    void render(AppAsyncSources& s);
    void preencher();
    // One closed sale: buyer, detail and justification on the left; value, status and the allowed actions on
    // the right.
    QWidget* linhaDeVenda(int i);
    static QCoro::Task<> editar(QPointer<VendasConsolidacaoScreen> self, VendaFechada venda);
    static QCoro::Task<> excluir(QPointer<VendasConsolidacaoScreen> self, VendaFechada venda);

    ProviderContainer& m_container;
    Router& m_router;
    std::optional<QString> m_id;
    AppAsyncMultiSection* m_secao = nullptr;
    QWidget* m_vendasSecao = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    QLabel* m_totalVendido = nullptr;
    QLabel* m_totalLinha = nullptr;
    QLabel* m_clientes = nullptr;
    QLabel* m_totalGeral = nullptr;
    QLabel* m_estado = nullptr;
    QWidget* m_linhas = nullptr;
    QVBoxLayout* m_linhasLayout = nullptr;
    AppButton* m_adicionar = nullptr;
    AppButton* m_voltar = nullptr;
    QList<VendaFechada> m_vendas;
    QList<PeixeItem> m_peixes;
    QList<CompradorItem> m_compradores;
    bool m_podeEditar = false;
    bool m_podeExcluir = false;
};
