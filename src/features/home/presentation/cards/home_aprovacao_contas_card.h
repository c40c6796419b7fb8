#pragma once

#include "features/home/presentation/cards/home_card_contexto.h"

#include <QWidget>

class AppAsyncSectionBase;
class HomeAprovacoesPendentesCard;

// The payables of the dashboard's boat (of every boat without one) waiting for payment authorisation; a row
// opens the approval modal. The expanded flag is the dashboard's, so it survives the card's rebuilds.
class HomeAprovacaoContasCard : public QWidget {
    Q_OBJECT
public:
    explicit HomeAprovacaoContasCard(const HomeCardContexto& contexto, QWidget* parent = nullptr);
    HomeAprovacoesPendentesCard* cartao() const { return m_cartao; }
    AppAsyncSectionBase* secao() const { return m_secao; }

private:
    HomeCardContexto m_contexto;
    HomeAprovacoesPendentesCard* m_cartao;
    AppAsyncSectionBase* m_secao = nullptr;
};
