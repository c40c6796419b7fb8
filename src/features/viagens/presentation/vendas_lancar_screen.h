#pragma once

#include "features/cadastros/data/acesso_usuario.h"
#include "features/viagens/data/models/viagem.h"
#include "features/viagens/data/venda_entry.h"
#include "features/viagens/presentation/vendas_lancar_pecas.h"
#include "shared/widgets/app_keyed_rows.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class AppButton;
class AppMutation;
class AppPageBottomNav;
class AppPageScaffold;
class AppPageTopBar;
class AppSheet;
class AppStatusBadge;
class AppTextField;
class Consumer;
class ProviderContainer;
class QDialog;
// A signal hands the dialog out; its meta-object code needs the whole class.
Q_MOC_INCLUDE(<QDialog>)
class QLabel;
class QListWidget;
class QVBoxLayout;
class Router;

// A trip's sale entry: the balance against the conference, one card per sale (saved sales collapsed, open
// ones as forms), the divergence card and the finishing of the sales. Cards are forms outside any section:
// a reload of the trip, the conference or the registers never takes what is being typed.
class VendasLancarScreen : public QWidget {
    Q_OBJECT
public:
    VendasLancarScreen(ProviderContainer& container, Router& router, std::optional<QString> viagemId,
                       bool abrirNovaVenda, QWidget* parent = nullptr);
    ~VendasLancarScreen() override;

    const QList<VendaEntry>& vendas() const { return m_vendas; }
    QString modo() const;
    bool ocupado() const { return m_ocupado; }
    QWidget* cartoes() const { return m_cartoes; }
    QWidget* saldo() const { return m_saldo; }
    QWidget* divergencia() const { return m_divergencia; }
    AppTextField* justificativa() const { return m_justificativa; }
    AppButton* finalizarButton() const { return m_finalizar; }
    AppButton* adicionarButton() const { return m_adicionar; }
    QLabel* totalLabel() const { return m_total; }
    AppPageScaffold* scaffold() const { return m_scaffold; }
    // The section the page's reads show their loading and failure in.
    class AppAsyncSectionBase* secao() const;

    // The card actions, by the sale's position.
    void adicionar();
    void adicionarItem(int venda);
    void removerItem(int venda, int item);
    void editar(int venda);
    void salvar(int venda);
    void remover(int venda);
    void finalizar();
    // Writes into a sale as its form does (tests and the form share these).
    void escolherCliente(int venda, const OpcaoPicker& opcao);
    void escolherProduto(int venda, int item, const OpcaoPicker& opcao);
    void editarTexto(int venda, int item, int campo, const QString& texto); // 0 qtd, 1 kg, 2 preço

    // The delay before the screen leaves after finishing (tests shorten it).
    void setAtrasoSaida(int ms) { m_atrasoSaida = ms; }
    // Whether leaving now throws away something typed: an open sale that differs from what it was opened
    // with, or a justification.
    bool temAlteracoes() const;

Q_SIGNALS:
    void dialogOpened(QDialog* dialog);
    void picker(PickerField* field);

protected:
    // "Voltar" shows only while the window is narrower than 1024.
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Estado;
    // Where the keys are among the cards: the sale, its item (-1: the sale's own controls) and the control's
    // name. A card made anew (its form changed) gives them to the same control, or to its first one.
    struct LugarDoFoco {
        QString venda;
        int item = -1;
        QString controle;
    };
    std::optional<LugarDoFoco> lugarDoFoco() const;
    void devolverFoco(const LugarDoFoco& lugar);
    // The first control of a sale's card the user fills: its first field, else its first button.
    static QWidget* primeiroControle(QWidget* cartao);
    static QCoro::Task<bool> perguntarAntesDeSair(QPointer<VendasLancarScreen> self);
    QWidget* buildVendas();
    QWidget* buildDivergencia();
    void onInputs();
    void lerEntradas(class AppAsyncSources& s);
    void mostrarModo(const AcessoUsuario& acesso, const std::optional<Viagem>& viagem);
    void hidratar();
    void reconstruirCartoes();
    // A picker's sheet is open on one of the cards: the cards wait for it to close before they are drawn
    // again, or the sheet would close under the user.
    void pickerAberto(AppSheet* sheet);
    // Where the sale with this key is now (-1: gone); a reload may have moved it.
    int indiceDaVenda(const QString& chave) const;
    void atualizarResumo();
    QWidget* cartao(int indice);
    QWidget* cartaoSalvo(int indice);
    QWidget* cartaoAberto(int indice);
    QWidget* itemForm(int venda, int item);
    // What a sale's card is built from besides what a fill changes: the same form is filled, not rebuilt.
    QString formaDoCartao(int indice) const;
    void preencherCartao(QWidget* cartao, int indice);
    QList<OpcaoPicker> opcoesClientes() const;
    QList<OpcaoPicker> opcoesProdutos() const;
    void mesclarRecarga(const VendasViagem& resposta, const QString& chaveSalva,
                        const std::optional<QString>& idSalvo);
    void marcarAlterada(int venda);
    void setOcupado(bool ocupado);
    std::optional<QString> barcoId() const;
    QString viagemKey() const { return m_id.value_or(QString()); }

    static QCoro::Task<> salvarVenda(QPointer<VendasLancarScreen> self, int indice);
    static QCoro::Task<> removerVenda(QPointer<VendasLancarScreen> self, int indice);
    static QCoro::Task<> finalizarVendas(QPointer<VendasLancarScreen> self);
    static QCoro::Task<> sairDepoisDeFinalizar(QPointer<VendasLancarScreen> self);
    static QCoro::Task<> recarregarDepois(QPointer<VendasLancarScreen> self, QString viagemId,
                                          QString chaveSalva, std::optional<QString> idSalvo,
                                          QString sucesso);
    // The screen's writes: one at a time, one Idempotency-Key per intent.
    AppMutation* escrita();

    ProviderContainer& m_container;
    Router& m_router;
    std::optional<QString> m_id;
    bool m_abrirNova = false;
    bool m_novaAberta = false;
    bool m_hidratado = false;
    bool m_ocupado = false;
    AppMutation* m_escrita = nullptr;
    bool m_editavel = false;
    bool m_pendente = false;
    // Finishing checks the sales against the conference: not before it came.
    bool m_conferenciaCarregando = false;
    int m_atrasoSaida = 700;
    QList<VendaEntry> m_vendas;
    // A widget pointer: it is compared while the sheet is being destroyed, when it is an AppSheet no more.
    QPointer<QWidget> m_sheetAberta;
    bool m_redesenharDepois = false; // the cards no longer follow `m_vendas` until the sheet closes
    MapaQtd m_conferido;
    QList<PeixeItem> m_peixes;
    QList<CompradorItem> m_compradores;
    Consumer* m_consumer = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    class AppAsyncMultiSection* m_secao = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    AppPageBottomNav* m_nav = nullptr;
    AppStatusBadge* m_chip = nullptr;
    QWidget* m_saldo = nullptr;
    QVBoxLayout* m_saldoLinhas = nullptr;
    QWidget* m_cartoes = nullptr;
    QVBoxLayout* m_cartoesLayout = nullptr;
    QLabel* m_total = nullptr;
    QWidget* m_totalRow = nullptr;
    AppButton* m_adicionar = nullptr;
    QWidget* m_divergencia = nullptr;
    QLabel* m_divergenciaTitulo = nullptr;
    QLabel* m_divergenciaLinhas = nullptr;
    QLabel* m_obrigatoria = nullptr;
    AppTextField* m_justificativa = nullptr;
    AppButton* m_finalizar = nullptr;
    AppButton* m_voltar = nullptr;
    QList<QLabel*> m_totaisVenda; // "Total da venda" of each open card, by sale position (null when none)
    // Each sale's card, by the sale's key and the card's form.
    AppKeyedRows m_cartoesPorChave{nullptr, AppKeyedRows::Unasked::Delete};
    // The card each sale shows in now, by the sale's key.
    QHash<QString, QPointer<QWidget>> m_cartaoDaVenda;
    // What each saved sale held when it was opened to be edited, by its key: unchanged, it is nothing to
    // lose.
    QHash<QString, QString> m_abertaComo;
    bool m_saindo = false; // finished: the page leaves by itself
    QLabel* m_semVendas = nullptr;
};
