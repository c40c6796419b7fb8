#pragma once

#include "features/home/presentation/cards/home_card_contexto.h"

#include <QWidget>

// The shortcut to the consolidated view of every boat.
class HomeConsolidadoCard : public QWidget, public HomeCartaoDoBarco {
    Q_OBJECT
public:
    HomeConsolidadoCard(const HomeCardContexto& contexto, bool largo, QWidget* parent = nullptr);
    // The narrow card's row or the panel's "Abrir consolidado".
    QWidget* atalho() const { return m_atalho; }
    void seguirBarco(const std::optional<QString>&) override {}

private:
    QWidget* m_atalho = nullptr;
};
