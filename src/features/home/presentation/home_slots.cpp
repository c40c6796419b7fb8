/*
 * Decides the dashboard's contents as plain data: homeLayout takes a window width and the
 * permission gates and fills ordered lists of slots, and homeSlotLabel maps a slot to its log
 * label. The left column starts the same in both layouts, then the width decides whether the
 * remaining cards go into a second column or continue below in the only one. Neither function
 * keeps state, so the same inputs give the same layout.
 */
#include "features/home/presentation/home_slots.h"

QString homeSlotLabel(HomeSlot slot) {
    switch (slot) {
    case HomeSlot::Banner:
    case HomeSlot::PendenciasTitulo:
        return {};
    case HomeSlot::KpiPrincipal:
        return QStringLiteral("_kpiPrincipal");
    case HomeSlot::KpiGrid3:
        return QStringLiteral("_kpiGrid3");
    case HomeSlot::AprovacaoContas:
        return QStringLiteral("_aprovacaoContasPagarCard");
    case HomeSlot::AprovacaoDespesas:
        return QStringLiteral("_aprovacaoDespesasAvulsasCard");
    case HomeSlot::CaixaCheque:
        return QStringLiteral("_caixaChequeCard");
    case HomeSlot::Reservas:
        return QStringLiteral("_reservasCard");
    case HomeSlot::Vencimentos:
        return QStringLiteral("_vencimentosCard");
    case HomeSlot::ViagensAndamento:
        return QStringLiteral("_viagensAndamentoCard");
    case HomeSlot::ConsolidadoFinal:
        return QStringLiteral("_consolidadoFinalCard");
    case HomeSlot::AcertoTripulacao:
        return QStringLiteral("_acertoTripulacaoCard");
    case HomeSlot::AcertoDono:
        return QStringLiteral("_acertoDonoCard");
    case HomeSlot::BonusMestre:
        return QStringLiteral("_bonusMestreCard");
    case HomeSlot::Quatorze:
        return QStringLiteral("_quatorzeCard");
    case HomeSlot::FechamentoManut:
        return QStringLiteral("_fechamentoManutCard");
    case HomeSlot::DesktopCaixaCheque:
        return QStringLiteral("_desktopCaixaChequeCard");
    case HomeSlot::DesktopViagensAndamento:
        return QStringLiteral("_desktopViagensAndamentoCard");
    case HomeSlot::DesktopReservas:
        return QStringLiteral("_desktopReservasCard");
    case HomeSlot::DesktopConsolidado:
        return QStringLiteral("_desktopConsolidadoCard");
    case HomeSlot::DesktopVencimentos:
        return QStringLiteral("_desktopVencimentosCard");
    }
    // The switch has no default, so a compiler can point out an enumerator left out of it; this
    // line is reached only for a value outside those listed.
    return {};
}

HomeLayout homeLayout(int larguraJanela, const HomeGates& gates) {
    HomeLayout l;
    // The bound is inclusive: 1023 gives the narrow layout, 1024 the wide one.
    l.largo = larguraJanela >= kHomeLarguraPainel;
    // The money at the top and what waits for the user's decision right under it, in both layouts.
    l.esquerda = {HomeSlot::Banner, HomeSlot::KpiPrincipal, HomeSlot::KpiGrid3};
    if (gates.aprovarSaida)
        l.esquerda << HomeSlot::PendenciasTitulo << HomeSlot::AprovacaoContas << HomeSlot::AprovacaoDespesas;
    if (l.largo) {
        // A width of 1279 gives a gap of 16 and 1280 gives 24; the narrow layout leaves the gap at
        // 0.
        l.gap = larguraJanela >= kHomeLarguraGapLargo ? kHomeGapLargo : kHomeGapEstreito;
        if (gates.verCaixaCheque)
            l.direita << HomeSlot::DesktopCaixaCheque;
        l.direita << HomeSlot::DesktopViagensAndamento << HomeSlot::DesktopReservas
                  << HomeSlot::DesktopConsolidado << HomeSlot::DesktopVencimentos;
        // Returning here keeps the narrow cards out of the left column, which in the wide layout
        // holds three slots, or six with aprovarSaida.
        return l;
    }
    if (gates.verCaixaCheque)
        l.esquerda << HomeSlot::CaixaCheque;
    l.esquerda << HomeSlot::Reservas << HomeSlot::Vencimentos << HomeSlot::ViagensAndamento
               << HomeSlot::ConsolidadoFinal << HomeSlot::AcertoTripulacao << HomeSlot::AcertoDono
               << HomeSlot::BonusMestre << HomeSlot::Quatorze << HomeSlot::FechamentoManut;
    return l;
}
