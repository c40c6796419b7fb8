#pragma once

#include "features/barcos/data/barco.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/presentation/cards/home_card_contexto.h"
#include "features/home/presentation/home_slots.h"
#include "features/home/presentation/home_view_models.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class AppMutation;
class AppPageBottomNav;
class AppPageScaffold;
class AppPageTopBar;
class Consumer;
class HomeAprovacaoModal;
class HomeDocumentos;
class ProviderContainer;
class QVBoxLayout;
class Router;

// The start screen: one boat's money and operations as a column of cards in narrow windows and as a
// two-column panel from 1024 on. The screen decides the boat, the slots and the gates; each card watches its
// own holders, so a reload repaints one card. A card that fails while being built is left out and logged;
// the others stay. The screen also hosts the approval modal and runs its four decisions.
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    using Construtor = std::function<QWidget*(const HomeCardContexto&)>;

    // `banner` builds the optional-update banner of the top slot (none: the slot stays empty).
    HomeScreen(ProviderContainer& container, Router& router, std::function<QWidget*()> banner = {},
               QWidget* parent = nullptr);
    ~HomeScreen() override;

    // The builders of the slots' cards. A slot without one shows nothing until its card exists; replacing
    // one rebuilds the page.
    void setCartao(HomeSlot slot, Construtor construtor);

    // The top bar's refresh and the pull on narrow windows: the dashboard boat's money (nothing without a
    // boat), the trips and the boats. Returns at once; the cards follow as their holders reload.
    void refresh();
    // What a refresh drops, in order.
    static Invalidations refreshInvalidations(const std::optional<QString>& barcoId);

    // Opens the approval modal with this content, in place of one already open.
    void abrirAprovacao(const AprovacaoInfo& info);
    HomeAprovacaoModal* modal() const;
    // The dashboard's one document at a time.
    HomeDocumentos* documentos() const { return m_documentos; }

    const std::optional<Barco>& barco() const { return m_barco; }
    const HomeLayout& layoutAtual() const { return m_layout; }
    const HomeGates& gates() const { return m_gates; }
    const HomePainelEstado& estado() const { return m_estado; }
    // The card built for the slot; null when the slot is not shown, has no card or its card failed.
    QWidget* cartao(HomeSlot slot) const { return m_cartoes.value(slot); }
    AppPageTopBar* topbar() const { return m_topbar; }
    AppPageScaffold* scaffold() const { return m_scaffold; }
    // The Idempotency-Key of a decision's intent in force (kept after a failure, empty after a success).
    QString chaveDaDecisao(DecisaoAprovacao decisao, const QString& id) const;

Q_SIGNALS:
    // After every rebuild of the page (a gate or the layout changed; a boat only for a card that cannot
    // follow it in place).
    void reconstruida();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onInputs();
    void reconstruir();
    // Hands a new boat to the cards in place (their controls, the focus and the scroll stay); false when a
    // card cannot follow it and the page must be made again.
    bool seguirBarco();
    QWidget* construirSlot(HomeSlot slot);
    // Runs a card's builder; a failure is logged under the slot's label and leaves an empty box.
    QWidget* safeWrap(const QString& label, const std::function<QWidget*()>& builder);
    void decidir(DecisaoAprovacao decisao, const AprovacaoInfo& info);
    AppMutation* mutacao(const QString& intent);
    HomeCardContexto contexto();

    ProviderContainer& m_container;
    Router& m_router;
    std::function<QWidget*()> m_banner;
    Consumer* m_consumer = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    AppPageBottomNav* m_nav = nullptr;
    QVBoxLayout* m_host = nullptr;
    QWidget* m_corpo = nullptr;
    QMap<HomeSlot, Construtor> m_construtores;
    QMap<HomeSlot, QWidget*> m_cartoes;
    QHash<QString, AppMutation*> m_mutacoes;
    QPointer<HomeAprovacaoModal> m_modal;
    HomeDocumentos* m_documentos = nullptr;

    std::optional<Barco> m_barco;
    HomeGates m_gates;
    HomeLayout m_layout;
    HomePainelEstado m_estado;
    bool m_construida = false;
    bool m_algumFalhou = false;
    // Pull to refresh: where a drag at the top of the list started.
    std::optional<int> m_puxarDe;
    bool m_puxou = false;
};
