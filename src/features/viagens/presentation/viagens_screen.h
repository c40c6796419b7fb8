#pragma once

#include "features/viagens/presentation/viagens_lista_logica.h"

#include <QWidget>
#include <optional>

class AppAsyncSectionBase;
class AppPageBottomNav;
class AppMutation;
class AppPageScaffold;
class AppPageTopBar;
class Consumer;
class ProviderContainer;
class QLabel;
class QPushButton;
class Router;
class ViagensCard;

// The trips of one boat, newest number first, under three tabs, with the creation of the boat's next trip.
// Keeps no trips of its own: the trips section reads the holder on every change. A page scaffold with two
// sections: the boats (the whole list waits for them) and, inside it, the trips (the card's place).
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

    // The add action of the wide heading; shown only when the user may create.
    QPushButton* addButton() const { return m_add; }
    AppPageTopBar* topbar() const { return m_topbar; }
    AppPageBottomNav* bottomNav() const { return m_nav; }
    AppAsyncSectionBase* barcosSection() const { return m_barcosSection; }
    AppAsyncSectionBase* viagensSection() const { return m_viagensSection; }
    ViagensCard* card() const { return m_card; }

    // Creates the chosen boat's next trip and opens it; a second call while one runs does nothing.
    void criarViagem();

private:
    // What the boat list allows: the bars differ by it.
    enum class Estado { Carregando, Falhou, Pronto };

    void onInputs();
    void showTrips(const QList<Viagem>& todas);
    void selectTab(ViagensTab tab, bool collapse);
    void followRoute();
    QWidget* buildBody();
    QWidget* buildTabs();
    void restyle();

    ProviderContainer& m_container;
    Router& m_router;
    Consumer* m_consumer = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    AppPageBottomNav* m_nav = nullptr;
    QPushButton* m_add = nullptr;
    QWidget* m_tabs = nullptr;
    QList<QPushButton*> m_tabButtons;
    QLabel* m_callout = nullptr;
    ViagensCard* m_card = nullptr;
    AppAsyncSectionBase* m_barcosSection = nullptr;
    AppAsyncSectionBase* m_viagensSection = nullptr;
    AppMutation* m_criacao = nullptr;

    ViagensTab m_tab;
    int m_routeTab;
    bool m_nova;
    bool m_novaConsumida = false;
    bool m_expandido = false;
    bool m_podeCriar = false;
    bool m_admin = false;
    std::optional<BarcoRef> m_barco;
    // What the card shows, to skip refilling it with the same trips.
    struct Mostrado {
        QList<Viagem> todas;
        std::optional<QString> barcoId, barcoNome;
        ViagensTab tab;
        bool admin;
    };
    std::optional<Mostrado> m_mostrado;
};
