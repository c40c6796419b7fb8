#pragma once

#include "core/http/idempotency_key.h"
#include "features/cadastros/data/cadastro_items.h"
#include "features/viagens/data/models/viagem_vendas.h"
#include "features/viagens/presentation/venda_fechada.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_keyed_rows.h"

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
    // What a sale's row shows: a row that shows the same is kept, with its focus.
    QString formaDaLinha(int i) const;
    int indiceDaVenda(const QString& id) const;
    void montarFiguras();
    void montarVendas(QVBoxLayout* cl);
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
    // Each sale's row, by the sale and what its row shows.
    AppKeyedRows m_linhasPorChave{nullptr, AppKeyedRows::Unasked::Delete};
    AppButton* m_adicionar = nullptr;
    AppButton* m_voltar = nullptr;
    QList<VendaFechada> m_vendas;
    QList<PeixeItem> m_peixes;
    QList<CompradorItem> m_compradores;
    bool m_podeEditar = false;
    bool m_podeExcluir = false;
    WriteIntents m_exclusoes; // by sale id
};
