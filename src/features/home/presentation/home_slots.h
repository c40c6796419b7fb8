#pragma once

#include <QList>
#include <QString>

// Which cards the dashboard shows, where and in what order, decided apart from the widgets. Each slot has
// the label its card guard logs under; a later card takes an existing slot by giving the screen a builder
// for it (HomeScreen::Cartoes), without touching these tables.

// From this window width on the dashboard is the two-column panel.
inline constexpr int kHomeLarguraPainel = 1024;
// From this window width on the panel's columns are 24 apart, else 16.
inline constexpr int kHomeLarguraGapLargo = 1280;
inline constexpr int kHomeGapLargo = 24;
inline constexpr int kHomeGapEstreito = 16;
// The panel's content is at most this wide, centred.
inline constexpr int kHomeConteudoMaximo = 1280;
// The panel's columns share the width 65 to 35.
inline constexpr int kHomeParteEsquerda = 65;
inline constexpr int kHomeParteDireita = 35;

enum class HomeSlot {
    Banner,
    KpiPrincipal,
    KpiGrid3,
    PendenciasTitulo,
    AprovacaoContas,
    AprovacaoDespesas,
    CaixaCheque,
    Reservas,
    Vencimentos,
    ViagensAndamento,
    ConsolidadoFinal,
    AcertoTripulacao,
    AcertoDono,
    BonusMestre,
    Quatorze,
    FechamentoManut,
    DesktopCaixaCheque,
    DesktopViagensAndamento,
    DesktopReservas,
    DesktopConsolidado,
    DesktopVencimentos,
};

// The card guard's label of a slot; empty for the slots that are not guarded (the banner, the section title).
QString homeSlotLabel(HomeSlot slot);

// The gates of whole sections, read from the user's permissions.
struct HomeGates {
    bool aprovarSaida = false;   // financeiro / caixa / aprovar_saida
    bool verCaixaCheque = false; // painel / caixa-cheque / ver
};

struct HomeLayout {
    bool largo = false;
    int gap = 0;              // between the two columns of the wide layout
    QList<HomeSlot> esquerda; // the only column of the narrow layout
    QList<HomeSlot> direita;  // empty in the narrow layout
};

// The slots of a window width under the gates, top to bottom.
HomeLayout homeLayout(int larguraJanela, const HomeGates& gates);
