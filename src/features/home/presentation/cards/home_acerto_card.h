#pragma once

#include "features/acertos/data/acerto_pdf_data.h"
#include "features/home/data/home_acerto_painel.h"
#include "features/home/presentation/cards/home_cartao_reativo.h"

class HomePdfExportRow;

// "Acerto Tripulação" or "Acerto Dono": the boat's current settlement from one side, its status, result,
// share and balance, the way into its detail and into the settlements list, and the side's document.
class HomeAcertoCard : public HomeCartaoReativo {
    Q_OBJECT
public:
    enum class Lado { Tripulacao, Dono };
    HomeAcertoCard(const HomeCardContexto& contexto, Lado lado, QWidget* parent = nullptr);

    Lado lado() const { return m_lado; }
    // The summary last drawn; none while the card shows a message.
    const std::optional<AcertoPainelData>& painel() const { return m_painel; }
    HomePdfExportRow* pdfRow() const { return m_pdfRow; }

    // The settlement screens' navigation values, then the route.
    static void abrirDetalhe(ProviderContainer& container, Router* router, const AcertoPainelData& d,
                             const QString& lado);
    static void abrirHistorico(ProviderContainer& container, Router* router, const QString& lado);

protected:
    void montar(QVBoxLayout* corpo) override;

private:
    QString ladoTexto() const;
    AcertoPdfTipo tipo() const;
    QWidget* tile(const AcertoPainelData& d, EstadoPainelAcerto status);

    Lado m_lado;
    std::optional<AcertoPainelData> m_painel;
    HomePdfExportRow* m_pdfRow = nullptr;
};
