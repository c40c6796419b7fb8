#pragma once

#include "features/home/presentation/cards/home_cartao_bonus_base.h"

// "14º Salário": the boat's yearly 14th against the owner's goal, its screen and its yearly document.
class HomeQuatorzeCard : public HomeCartaoBonusBase {
    Q_OBJECT
public:
    explicit HomeQuatorzeCard(const HomeCardContexto& contexto, QWidget* parent = nullptr);

private:
    void preencher(AppAsyncSources& s) override;

    QLabel* m_viagens = nullptr;
    QLabel* m_lucro = nullptr;
    QLabel* m_meta = nullptr;
};
