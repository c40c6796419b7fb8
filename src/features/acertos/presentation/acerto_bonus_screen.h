#pragma once

#include "features/acertos/data/acerto_bonus.h"
#include "features/acertos/data/acerto_pdf_data.h"
#include "features/acertos/presentation/acerto_pecas.h"

// The master's bonus document of a settlement: the figures stored with a closed one; for an open one a
// preview with the bonus computed now.
AcertoPdfData bonusMestrePdfData(const Acerto& a, const BonusMestreCalculo& calc, const QString& barcoNome,
                                 const QDateTime& agora);

// "/acerto-bonus": the master's bonus of one settlement of the chosen boat, stored for a closed settlement
// wherever its snapshot holds a figure, computed otherwise; with its document.
class AcertoBonusScreen : public AcertoTelaBase {
    Q_OBJECT
public:
    AcertoBonusScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

protected:
    void montar(QVBoxLayout* corpo) override;
};
