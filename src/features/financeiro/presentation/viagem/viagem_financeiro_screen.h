#pragma once

#include "features/cadastros/data/acesso_usuario.h"
#include "features/financeiro/presentation/viagem/despesas_section.h"
#include "features/financeiro/presentation/viagem/viagem_financeiro_logica.h"
#include "features/financeiro/presentation/viagem/viagem_financeiro_pecas.h"
#include "features/viagens/data/models/viagem.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppAsyncSectionBase;
class AppButton;
class AppEmptyState;
class AppMutation;
class AppPageBottomNav;
class AppPageScaffold;
class AppPageTopBar;
class AppStatusBadge;
class AppTextField;
class Consumer;
class ProviderContainer;
class QComboBox;
class QDialog;
// A signal hands the dialog out; its meta-object code needs the whole class.
Q_MOC_INCLUDE(<QDialog>)
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class Router;

// The money of one trip, phase by phase: the expenses posted before departure, at unloading and after
// arrival, the trip's income statement, and the two moves at the ends of the trip's life ("Liberar
// produção", "Fechar viagem"). Without a trip id it shows what can be shown of no trip.
class ViagemFinanceiroScreen : public QWidget {
    Q_OBJECT
public:
    ViagemFinanceiroScreen(ProviderContainer& container, Router& router, std::optional<QString> viagemId,
                           bool abrirNovaDespesa, QWidget* parent = nullptr);
    ~ViagemFinanceiroScreen() override;

    // What tests look at.
    DespesaFormCard* form() const { return m_form; }
    DespesasSection* secao(const QString& origem) const;
    AppAsyncSectionBase* viagemSection() const { return m_gate; }
    AppAsyncSectionBase* despesasSection() const { return m_despesasSection; }
    AppStatusBadge* chip() const { return m_chip; }
    QPushButton* liberarButton() const { return m_liberar; }
    QLabel* liberarMotivo() const { return m_liberarMotivo; }
    QPushButton* fecharButton() const { return m_fecharBtn; }
    QPushButton* continuarButton() const { return m_continuar; }
    QWidget* totalCard() const { return m_totalCard; }
    QLabel* totalLabel() const { return m_total; }
    QWidget* dreCard() const { return m_dreCard; }
    QLabel* dreValor(const QString& chave) const;
    QWidget* banner() const { return m_banner; }
    QGridLayout* atalhos() const { return m_atalhosGrid; }
    QPushButton* atalho(const QString& chave) const;
    QString titulo() const;
    QString subtitulo() const;
    const QString& chaveFechamento() const { return m_chaveFechamento; }
    std::optional<QString> formOrigem() const;
    std::optional<QString> editandoId() const { return m_editandoId; }
    bool temAcaoNoRodape() const;
    AppPageBottomNav* bottomNav() const { return m_nav; }
    // The reader's role has been read (or failed to be): the write controls are settled.
    bool acessoResolvido() const { return m_papelResolvido; }

    // The screen's actions, as its buttons run them.
    void liberarProducao();
    void fecharViagem();
    void salvar();
    void editarDespesa(const viagem_financeiro::DespesaEntry& entry);
    void excluirDespesa(const viagem_financeiro::DespesaEntry& entry);
    void abrirNovoLancamento(const QString& origem);
    void clearForm(std::optional<QString> abrirOrigem = std::nullopt, const QString& preservarCategoria = {});

Q_SIGNALS:
    // A dialog of the screen opened (tests answer it).
    void dialogOpened(QDialog* dialog);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void tocarChip();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCorpo();
    void buildForm();
    void vigiarDespesas(const QString& viagemId);
    QWidget* buildRodape();
    QWidget* buildDre();
    QWidget* buildAtalhos();
    void onInputs();
    void render();
    void renderForm(const viagem_financeiro::FaseStatus& fase);
    void mostrarVazio(DespesasSection* s, bool aberta, bool vazia);
    void renderRodape(const viagem_financeiro::FaseStatus& fase);
    void layoutAtalhos(bool refazer = false);
    bool podeAbrir(const QString& caminho) const;
    void setHeading(const QString& title, const QString& subtitle);
    void showHeading();
    void abrirAtalho(const QString& chave);
    void fechar();
    void pickVencimento();
    void restyle();
    static QCoro::Task<> perguntarFechamento(QPointer<ViagemFinanceiroScreen> self);
    static QCoro::Task<> perguntarExclusao(QPointer<ViagemFinanceiroScreen> self,
                                           viagem_financeiro::DespesaEntry entry);
    void enviarFechamento(const QString& dataRetorno);
    void enviarExclusao(const viagem_financeiro::DespesaEntry& entry);
    void criarEscritas();
    bool podeFecharViagem() const;

    ProviderContainer& m_container;
    Router& m_router;
    std::optional<QString> m_id;
    bool m_pedidoNovaDespesa = false;
    bool m_novaDespesaAberta = false;

    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    AppPageBottomNav* m_nav = nullptr;
    Consumer* m_consumer = nullptr;
    AppAsyncSectionBase* m_gate = nullptr;
    AppAsyncSectionBase* m_despesasSection = nullptr;
    AppAsyncSectionBase* m_dreSection = nullptr;
    AppStatusBadge* m_chip = nullptr;
    QWidget* m_banner = nullptr;
    DespesasSection* m_pre = nullptr;
    DespesasSection* m_desc = nullptr;
    DespesasSection* m_pos = nullptr;
    DespesaFormCard* m_form = nullptr;
    QWidget* m_totalCard = nullptr;
    QLabel* m_total = nullptr;
    QPushButton* m_continuar = nullptr;
    QWidget* m_dreCard = nullptr;
    QLabel* m_dreReceitas = nullptr;
    QLabel* m_dreDespesas = nullptr;
    QLabel* m_dreResultado = nullptr;
    QPushButton* m_liberar = nullptr;
    QLabel* m_liberarMotivo = nullptr;
    QPushButton* m_fecharBtn = nullptr;
    QWidget* m_atalhosCard = nullptr;
    QGridLayout* m_atalhosGrid = nullptr;
    QList<QPushButton*> m_atalhoBotoes;
    QStringList m_atalhosOferecidos;
    QHash<QString, QString> m_nomesBarcos; // boat names by id
    QPushButton* m_voltar = nullptr;
    int m_colunas = 0;

    AppMutation* m_despesaWrite = nullptr; // saves and deletes, one at a time
    AppMutation* m_acaoViagem = nullptr;   // release and close, one at a time
    enum class AcaoViagem { Nenhuma, Liberar, Fechar } m_acaoAtual = AcaoViagem::Nenhuma;

    // The state of the screen.
    std::optional<Viagem> m_viagem;
    QList<viagem_financeiro::DespesaEntry> m_despesas;
    bool m_despesasCarregadas = false;
    AcessoUsuario m_acesso;
    bool m_papelConhecido = false;
    bool m_papelResolvido = false;
    QList<FornecedorApiItem> m_fornecedores;
    QList<PagamentoItem> m_formas;
    QList<DespesaCategoriaItem> m_categorias;

    std::optional<QString> m_editandoId;
    std::optional<QString> m_formOrigem;
    QString m_formSecao; // the phase whose section holds the form now
    QString m_categoria;
    QString m_fornecedorNome;
    QString m_formaPagtoId;
    const QString m_chaveFechamento;
};
