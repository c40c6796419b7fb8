#pragma once

#include "features/home/presentation/cards/home_cartao_reativo.h"

class HomePdfExportRow;

// "Bônus do Mestre": the master's bonus of the boat's current settlement with a worked trip (a closed one
// shows what was stored), its screen, the settlements list in bonus mode and its document.
class HomeBonusMestreCard : public HomeCartaoReativo {
    Q_OBJECT
public:
    explicit HomeBonusMestreCard(const HomeCardContexto& contexto, QWidget* parent = nullptr);
    HomePdfExportRow* pdfRow() const { return m_pdfRow; }

protected:
    void montar(QVBoxLayout* corpo) override;

private:
    HomePdfExportRow* m_pdfRow = nullptr;
};

// "14º Salário": the boat's yearly 14th against the owner's goal, its screen and its yearly document.
class HomeQuatorzeCard : public HomeCartaoReativo {
    Q_OBJECT
public:
    explicit HomeQuatorzeCard(const HomeCardContexto& contexto, QWidget* parent = nullptr);
    HomePdfExportRow* pdfRow() const { return m_pdfRow; }

protected:
    void montar(QVBoxLayout* corpo) override;

private:
    HomePdfExportRow* m_pdfRow = nullptr;
};
