#pragma once

#include "features/home/presentation/cards/home_card_contexto.h"

#include <QWidget>

class AppAsyncSectionBase;
class HomeAprovacoesPendentesCard;

// The boat-level expenses of the dashboard's boat (of every boat without one) waiting for approval; a row
// opens the approval modal.
class HomeAprovacaoDespesasCard : public QWidget {
    Q_OBJECT
public:
    explicit HomeAprovacaoDespesasCard(const HomeCardContexto& contexto, QWidget* parent = nullptr);
    HomeAprovacoesPendentesCard* cartao() const { return m_cartao; }
    AppAsyncSectionBase* secao() const { return m_secao; }

private:
    HomeCardContexto m_contexto;
    HomeAprovacoesPendentesCard* m_cartao;
    AppAsyncSectionBase* m_secao = nullptr;
};
