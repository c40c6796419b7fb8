#pragma once

#include "features/home/presentation/home_slots.h"
#include "features/home/presentation/home_view_models.h"

#include <QString>
#include <functional>
#include <optional>

class AppAsyncSectionBase;
class HomeDocumentos;
class ProviderContainer;
class Router;
class QWidget;

// The dashboard's flags, kept by the screen for as long as it lives; cards read and flip them, and the
// screen survives their rebuilds with them.
struct HomePainelEstado {
    bool manutExpandido = false;
    bool vencimentosExpandido = false;
    bool caixaChequeExpandido = false;
    bool aprovacoesContasExpandido = false;
    bool aprovacoesDespesasExpandido = false;
    bool gerandoPdf = false;
};

// What the screen hands every card it builds: the dashboard's boat (none without boats), the section
// gates, its flags and its actions.
struct HomeCardContexto {
    ProviderContainer* container = nullptr;
    Router* router = nullptr;
    std::optional<QString> barcoId;
    HomeGates gates;
    HomePainelEstado* estado = nullptr;
    // The dashboard's one document at a time.
    HomeDocumentos* documentos = nullptr;
    // Opens the approval modal with this content.
    std::function<void(const AprovacaoInfo&)> abrirAprovacao;
    // The dashboard itself: it outlives the cards' rebuilds, so what a card must keep across them (a write's
    // Idempotency-Key, its dialogs) belongs to it.
    QWidget* tela = nullptr;
};

// A card that follows a change of the dashboard's boat in place: it reads the new boat's holders into the
// widgets it has, so its controls, the focus among them and the page's scroll stay. The dashboard makes
// again only a card that is not one.
class HomeCartaoDoBarco {
public:
    virtual void seguirBarco(const std::optional<QString>& barcoId) = 0;

protected:
    ~HomeCartaoDoBarco() = default;
};

// The debug line of a dashboard figure whose holder failed.
void logErroHolderHome(const QString& holder, const std::optional<QString>& barcoId, const QString& erro);

// A dashboard figure reads "—" until its holder first has a value, never the kit's spinner: while the section
// loads, its content stays shown (`traco` puts the dash in) and the spinner hidden. Errors show as usual.
void tracoAoCarregar(AppAsyncSectionBase* secao, std::function<void()> traco);
