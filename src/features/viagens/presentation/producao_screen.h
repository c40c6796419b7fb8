#pragma once

#include "core/http/idempotency_key.h"
#include "features/viagens/data/models/largada.h"
#include "features/viagens/data/models/viagem_status.h"
#include "features/viagens/data/producao_previsao.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppAsyncMultiSection;
class AppAsyncSources;
class AppMutation;
class AppPageBottomNav;
class AppPageScaffold;
class AppPageTopBar;
class ConsolidadoCard;
class Consumer;
class SomenteLeituraBanner;
class LargadaCard;
class ProducaoActionBar;
class ProviderContainer;
class QDialog;
// A signal hands the dialog out; its meta-object code needs the whole class.
Q_MOC_INCLUDE(<QDialog>)
class QLabel;
class QVBoxLayout;
class Router;
class ViagemRepository;
struct AppConfirmOptions;

// A trip's catch, haul by haul, while the trip is at sea, with a live forecast of weight and value, and the
// close of production. The hauls are read once on opening and kept here as editable entries; each is written
// on its own save. The trip, the forecast, the species and who is looking come from their holders.
class ProducaoScreen : public QWidget {
    Q_OBJECT
public:
    ProducaoScreen(ProviderContainer& container, Router& router, std::optional<QString> viagemId,
                   QWidget* parent = nullptr);
    ~ProducaoScreen() override;

    QList<LargadaCard*> cards() const;
    ProducaoActionBar* acoes() const { return m_acoes; }
    SomenteLeituraBanner* banner() const { return m_banner; }
    ConsolidadoCard* consolidado() const { return m_consolidado; }
    QLabel* vazio() const { return m_vazio; }
    // The hauls' loading indicator (the kit's section's).
    QWidget* carregando() const;
    AppPageScaffold* scaffold() const { return m_scaffold; }
    bool isReadOnly() const { return m_readOnly; }
    bool isSalvando() const;
    const QList<LargadaEntry> largadas() const;

    // The screen's actions, as its buttons start them; `indice` is the haul's place in the list.
    void novaLargada();
    void encerrarProducao();
    void salvarLargada(int indice);
    void excluirLargada(int indice);
    void adicionarPeixe(int indice);
    void removerPeixe(int indice, int posicao);

Q_SIGNALS:
    // A confirmation of the screen opened (tests answer it).
    void dialogOpened(QDialog* dialog);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Item {
        quint64 uid;
        LargadaEntry largada;
    };

    void onInputs();
    void render();
    void setHeading(const QString& subtitle);
    Item* item(quint64 uid);
    int indiceDe(quint64 uid) const;
    bool temAberta() const;
    LargadaCard* cardPara(quint64 uid);
    // The keys on a haul's fish line (its species), or on its "+ Peixe" when it has none.
    void focarLinha(quint64 uid, int posicao);
    QCoro::Task<bool> perguntar(AppConfirmOptions opcoes);

    void lerLargadas(AppAsyncSources& s);
    static QCoro::Task<> salvar(QPointer<ProducaoScreen> self, QPointer<ProviderContainer> container,
                                std::shared_ptr<ViagemRepository> repo, QString viagemId, quint64 uid);
    static QCoro::Task<> excluir(QPointer<ProducaoScreen> self, QPointer<ProviderContainer> container,
                                 std::shared_ptr<ViagemRepository> repo, quint64 uid);
    static QCoro::Task<> removerLinha(QPointer<ProducaoScreen> self, quint64 uid, int posicao);
    static QCoro::Task<> encerrar(QPointer<ProducaoScreen> self);

    ProviderContainer& m_container;
    Router& m_router;
    std::optional<QString> m_id;
    Consumer* m_consumer = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    AppPageBottomNav* m_nav = nullptr;
    ProducaoActionBar* m_acoes = nullptr;
    SomenteLeituraBanner* m_banner = nullptr;
    AppAsyncMultiSection* m_secao = nullptr;
    QWidget* m_lista = nullptr;
    QVBoxLayout* m_listaLayout = nullptr;
    QLabel* m_vazio = nullptr;
    ConsolidadoCard* m_consolidado = nullptr;
    AppMutation* m_encerramento = nullptr;

    QList<Item> m_itens;
    QHash<quint64, LargadaCard*> m_cards;
    quint64 m_proximoUid = 1;
    bool m_montada = false;
    bool m_lidas = false;
    int m_pedidos = 0;        // saves and deletes under way
    WriteIntents m_exclusoes; // by haul id
    bool m_producaoEncerrada = false;

    // From the holders, read again on every change.
    std::optional<ViagemStatus> m_status;
    std::optional<int> m_numero;
    QString m_barcoNome; // the trip's own boat, which need not be the one selected
    PrevisaoMapa m_previsoes;
    QStringList m_peixes;
    QString m_papel;
    bool m_dono = false;
    bool m_podeLancar = false;
    bool m_podeEditar = false;
    bool m_verFinanceiro = false;
    bool m_readOnly = false;
};
