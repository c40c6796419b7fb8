#pragma once

#include "features/home/presentation/cards/home_card_contexto.h"

#include <QWidget>

class AppTintButton;

// The shortcuts to the three reserve boxes, the same for every boat: a grid of two buttons over "Caixa
// Manutenção" in narrow windows, three panel buttons in the wide layout. Each opens its box over the
// dashboard; the route's guard decides who may.
class HomeReservasCard : public QWidget, public HomeCartaoDoBarco {
    Q_OBJECT
public:
    HomeReservasCard(const HomeCardContexto& contexto, bool largo, QWidget* parent = nullptr);
    // In the order shown: "Caixa Férias", "Caixa 13º", "Caixa Manutenção".
    QList<AppTintButton*> botoes() const { return m_botoes; }
    void seguirBarco(const std::optional<QString>&) override {}

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrumarGrade();

    bool m_largo;
    QList<AppTintButton*> m_botoes;
    class QGridLayout* m_grade = nullptr;
    int m_colunas = 0;
};
