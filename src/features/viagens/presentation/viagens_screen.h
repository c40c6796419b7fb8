#pragma once

#include "core/http/idempotency_key.h"
#include "features/viagens/presentation/viagens_lista_logica.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppBottomNav;
class AppTopbar;
class Consumer;
class ProviderContainer;
class QLabel;
class QPushButton;
class QVBoxLayout;
class Router;

// The trips of one boat, newest number first, under three tabs, with the creation of the boat's next trip.
// Keeps no trips of its own: every render reads the holders.
class ViagensScreen : public QWidget {
    Q_OBJECT
public:
    // `nova`: the location asked for a new trip on arrival ("/viagens?nova=1"); `tab`: the "tab" query.
    ViagensScreen(ProviderContainer& container, Router& router, bool nova, int tab,
                  QWidget* parent = nullptr);
    ~ViagensScreen() override;

    // The route shows this screen again with another tab: follow it without collapsing the card.
    void setTab(int tab);
    ViagensTab tab() const { return m_tab; }

    // The add action of the bottom bar; present only when the user may create.
    QPushButton* addButton() const { return m_add; }

    // Creates the chosen boat's next trip and opens it; a second call while one runs does nothing.
    void criarViagem();

private:
    // What the boat list allows: the narrow bars differ by it.
    enum class Estado { Carregando, Falhou, Pronto };

    void render();
    void ajustarBarras(Estado estado, bool podeCriar);
    void selectTab(ViagensTab tab);
    QWidget* buildCard(const std::optional<BarcoRef>& barco, const QList<Viagem>& viagens, bool admin);
    static QCoro::Task<> criar(QPointer<ViagensScreen> self, QPointer<ProviderContainer> container,
                               IdempotencyKey key, Router* router, std::optional<BarcoRef> barco);

    ProviderContainer& m_container;
    Router& m_router;
    Consumer* m_consumer = nullptr;
    QVBoxLayout* m_outer = nullptr;
    AppTopbar* m_topbar = nullptr;
    AppBottomNav* m_nav = nullptr;
    std::optional<Estado> m_estadoBarras;
    bool m_navCria = false;
    QLabel* m_subtitle = nullptr;
    QPushButton* m_add = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_body = nullptr;

    ViagensTab m_tab;
    bool m_nova;
    bool m_criando = false;
    // Creating a trip for a boat: a "+" after a failure (the service may have saved it all the same) repeats
    // the same creation, so the service answers with the trip it already made.
    WriteIntent m_criacao;
    bool m_novaConsumida = false;
    bool m_expandido = false;
    bool m_podeCriar = false;
    std::optional<BarcoRef> m_barco;
};
