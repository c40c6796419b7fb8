#pragma once

#include "features/home/presentation/cards/home_cartao_bonus_base.h"

// "Bônus do Mestre": the master's bonus of the boat's current settlement with a worked trip (a closed one
// shows what was stored), its screen, the settlements list in bonus mode and its document.
class HomeBonusMestreCard : public HomeCartaoBonusBase {
    Q_OBJECT
public:
    explicit HomeBonusMestreCard(const HomeCardContexto& contexto, QWidget* parent = nullptr);

private:
    void preencher(AppAsyncSources& s) override;

    QString m_acertoId;
    QLabel* m_progresso = nullptr;
    QLabel* m_lucroMensal = nullptr;
    QWidget* m_faixa = nullptr;
    QLabel* m_check = nullptr;
    QLabel* m_faixaTexto = nullptr;
    QLabel* m_semBonus = nullptr;
};
