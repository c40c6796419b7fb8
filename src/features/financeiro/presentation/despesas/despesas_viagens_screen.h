#pragma once

#include "features/financeiro/presentation/hub/financeiro_hub_logica.h"

#include <QWidget>
#include <optional>

class AppAsyncSectionBase;
class AppAsyncSources;
class AppPageBottomNav;
class AppPageScaffold;
class AppPageTopBar;
class Consumer;
class HubListaCard;
class PeriodoFiltroCard;
class ProviderContainer;
class Router;

// The way into the running costs of trips: the chosen boat's trips of a period, highest number first, each
// opening the trip's detail (where its own financial screen is). Shows no amounts and writes nothing.
class DespesasViagensScreen : public QWidget {
    Q_OBJECT
public:
    DespesasViagensScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~DespesasViagensScreen() override;

    const std::optional<BarcoHub>& barco() const { return m_barco; }
    AppAsyncSectionBase* barcosSection() const { return m_barcosSection; }
    PeriodoFiltroCard* periodoCard() const { return m_periodo; }
    HubListaCard* viagensCard() const { return m_viagens; }

private:
    void onInputs();
    void mostrarViagens(AppAsyncSources& s);

    ProviderContainer& m_container;
    Router& m_router;
    Consumer* m_consumer = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    AppPageBottomNav* m_nav = nullptr;
    AppAsyncSectionBase* m_barcosSection = nullptr;
    PeriodoFiltroCard* m_periodo = nullptr;
    HubListaCard* m_viagens = nullptr;
    std::optional<BarcoHub> m_barco;
};
