#pragma once

#include "features/home/presentation/cards/home_card_contexto.h"

#include <QWidget>

class AppAsyncSectionBase;
class HomeKpiCell;

// The three open totals of the dashboard's boat (of every boat without one), side by side: what is to be
// received, what is to be paid and the trips in progress. Each cell follows its own holder: "—" until it
// first arrives, the figure, or the holder's failure with "Tentar novamente" in the cell, the others going
// on. A tap replaces the dashboard with the matching list.
class HomeKpiGridCard : public QWidget, public HomeCartaoDoBarco {
    Q_OBJECT
public:
    explicit HomeKpiGridCard(const HomeCardContexto& contexto, QWidget* parent = nullptr);

    HomeKpiCell* receber() const { return m_receber; }
    HomeKpiCell* pagar() const { return m_pagar; }
    HomeKpiCell* viagens() const { return m_viagens; }
    AppAsyncSectionBase* secaoReceber() const { return m_secaoReceber; }
    AppAsyncSectionBase* secaoPagar() const { return m_secaoPagar; }
    AppAsyncSectionBase* secaoViagens() const { return m_secaoViagens; }
    void seguirBarco(const std::optional<QString>& barcoId) override;

private:
    HomeCardContexto m_contexto;
    HomeKpiCell* m_receber;
    HomeKpiCell* m_pagar;
    HomeKpiCell* m_viagens;
    AppAsyncSectionBase* m_secaoReceber = nullptr;
    AppAsyncSectionBase* m_secaoPagar = nullptr;
    AppAsyncSectionBase* m_secaoViagens = nullptr;
};
