#pragma once

#include "core/http/idempotency_key.h"
#include "features/viagens/data/models/conferencia_item.h"
#include "features/viagens/data/models/viagem_status.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class AppMutation;
class AppPageScaffold;
class AppPageTopBar;
class ConferenciaActionRow;
class SomenteLeituraBanner;
class Consumer;
class ItemConferenciaCard;
class ManutencaoConferenciaRow;
class Preferences;
class ProviderContainer;
class QDialog;
// A signal hands the dialog out; its meta-object code needs the whole class.
Q_MOC_INCLUDE(<QDialog>)
class QLabel;
class QVBoxLayout;
class Router;
class TotaisConferenciaCard;
class ViagemRepository;
class AppButton;

// The landing conference of one trip: every fish counted against what the hauls recorded, a justification
// wherever the count differs, fish added that were not produced, and the confirm that moves the trip on. A
// conference not yet confirmed is kept as a draft in the preferences while the screen is away.
class ConferenciaScreen : public QWidget {
    Q_OBJECT
public:
    // Leaving waits this long after the success message of a confirm.
    static constexpr int kSaidaAposConfirmarMs = 700;

    ConferenciaScreen(ProviderContainer& container, Router& router, std::optional<QString> viagemId,
                      QWidget* parent = nullptr);
    // Leaving keeps a draft of what was counted (never once confirmed).
    ~ConferenciaScreen() override;

    const QList<ItemConferencia>& itens() const { return m_itens; }
    QList<ItemConferenciaCard*> cards() const { return m_cards; }
    TotaisConferenciaCard* totais() const { return m_totais; }
    SomenteLeituraBanner* banner() const { return m_banner; }
    ManutencaoConferenciaRow* manutencao() const { return m_manutencao; }
    ConferenciaActionRow* acoes() const { return m_acoes; }
    AppButton* adicionarButton() const { return m_adicionar; }
    QLabel* vazio() const { return m_vazio; }
    AppPageScaffold* scaffold() const { return m_scaffold; }
    // Until the trip's items are read (and again after a reopening, until they are read anew).
    bool isCarregando() const { return m_id && !m_lido; }
    class AppAsyncSectionBase* secao() const;
    bool isReadOnly() const { return m_readOnly; }

    // The screen's actions, as its buttons start them.
    void conferirItem(int indice);
    void adicionarPeixe();
    void confirmar();
    void editarConferencia();
    void reabrirConferencia();
    void sair();

Q_SIGNALS:
    // A confirmation or the species sheet opened (tests answer it).
    void dialogOpened(QDialog* dialog);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void onInputs();
    QWidget* buildCorpo();
    void render();
    void setHeading(const QString& subtitle);
    ItemConferenciaCard* novoCard();

    void lerItens(class AppAsyncSources& s);
    void tomarItens(const QList<Largada>& largadas, const std::optional<Conferencia>& conferencia);
    static QCoro::Task<> escolherPeixe(QPointer<ConferenciaScreen> self);
    static QCoro::Task<> reabrir(QPointer<ConferenciaScreen> self, QPointer<ProviderContainer> container);

    ProviderContainer& m_container;
    Router& m_router;
    std::optional<QString> m_id;
    std::shared_ptr<Preferences> m_prefs;
    Consumer* m_consumer = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    SomenteLeituraBanner* m_banner = nullptr;
    ManutencaoConferenciaRow* m_manutencao = nullptr;
    class AppAsyncMultiSection* m_secao = nullptr;
    QWidget* m_spinner = nullptr;
    TotaisConferenciaCard* m_totais = nullptr;
    QWidget* m_lista = nullptr;
    QVBoxLayout* m_listaLayout = nullptr;
    AppButton* m_adicionar = nullptr;
    QLabel* m_vazio = nullptr;
    ConferenciaActionRow* m_acoes = nullptr;
    AppMutation* m_confirmacao = nullptr;

    QList<ItemConferencia> m_itens;
    QList<ItemConferenciaCard*> m_cards;
    std::optional<QString> m_conferenciaId;
    std::optional<QString> m_dataConferencia;
    bool m_confirmada = false;
    bool m_reabrindo = false;
    WriteIntent m_reabertura;
    bool m_montada = false;  // the page is built: the section may fill it
    bool m_lido = false;     // the items were read (since the last reopening)
    bool m_reaberta = false; // reopened: the items read anew say so

    std::optional<ViagemStatus> m_status;
    std::optional<int> m_numero;
    QString m_barcoNome; // the trip's own boat, which need not be the one selected
    bool m_dono = false;
    bool m_podeConfirmar = false;
    bool m_podeEditar = false;
    bool m_podeExcluir = false;
    bool m_readOnly = false;
};
