#pragma once

#include "features/home/data/home_manutencao.h"
#include "features/home/presentation/cards/home_cartao_reativo.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class AppDialog;
class HomePdfExportRow;

// "Fechamento Manutenção · <year>": this year's projected (or closed) distribution of the boat's
// maintenance box, the earlier closings, its document and, for administrators, the year's closing.
class HomeManutencaoCard : public HomeCartaoReativo {
    Q_OBJECT
public:
    explicit HomeManutencaoCard(const HomeCardContexto& contexto, QWidget* parent = nullptr);
    HomePdfExportRow* pdfRow() const { return m_pdfRow; }

Q_SIGNALS:
    // The closing's confirmation, once shown (tests answer it).
    void dialogoAberto(AppDialog* dialog);

protected:
    void montar(QVBoxLayout* corpo) override;

private:
    QCoro::Task<void> fecharAno(QString barcoId, ManutencaoFechamentoPdfData d);

    HomePdfExportRow* m_pdfRow = nullptr;
};
