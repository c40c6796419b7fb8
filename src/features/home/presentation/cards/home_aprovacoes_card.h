#pragma once

#include "features/home/presentation/cards/home_card_contexto.h"

#include <QWidget>

class AppAsyncSectionBase;
class HomeAprovacoesPendentesCard;

// What waits for a decision on the dashboard's boat (on every boat without one): the payables waiting for
// payment authorisation, or the stand-alone expenses waiting for approval. A row opens the approval modal.
// The expanded flag is the dashboard's, so it survives the dashboard's rebuilds.
class HomeAprovacoesCard : public QWidget, public HomeCartaoDoBarco {
    Q_OBJECT
public:
    enum class Tipo { Contas, Despesas };
    HomeAprovacoesCard(const HomeCardContexto& contexto, Tipo tipo, QWidget* parent = nullptr);
    HomeAprovacoesPendentesCard* cartao() const { return m_cartao; }
    AppAsyncSectionBase* secao() const { return m_secao; }
    void seguirBarco(const std::optional<QString>& barcoId) override;

private:
    std::optional<QString> m_barcoId;
    HomeAprovacoesPendentesCard* m_cartao;
    AppAsyncSectionBase* m_secao = nullptr;
};
