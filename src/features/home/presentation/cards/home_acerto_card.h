#pragma once

#include "features/acertos/data/acerto_pdf_data.h"
#include "features/home/data/home_acerto_painel.h"
#include "features/home/presentation/cards/home_cartao_section.h"

class AppFitLabel;
class AppTapSurface;
class AppTokenLabel;
class HomePdfExportRow;
class QHBoxLayout;

// "Acerto Tripulação" or "Acerto Dono": the boat's current settlement from one side, its status, result,
// share and balance, the way into its detail and into the settlements list, and the side's document.
class HomeAcertoCard : public HomeCartaoSection {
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

private:
    // One figure row of the summary: its caption and its value, a rule above all but the first.
    struct LinhaResumo {
        QWidget* linha = nullptr;
        QWidget* regra = nullptr;
        QLabel* rotulo = nullptr;
        AppFitLabel* valor = nullptr;
    };
    QString ladoTexto() const;
    AcertoPdfTipo tipo() const;
    QWidget* montarTile();
    LinhaResumo linhaResumo(bool destaque, bool divisor, const QString& nome);
    void preencherLinha(const LinhaResumo& l, const QColor& corValor, const QString& rotulo,
                        const QString& valor);
    void preencher(AppAsyncSources& s);
    // A message in place of the summary (no boat, nothing to settle).
    void mostrarMensagem(const QString& texto);
    void mostrarResumo(const AcertoPainelData& d, const Barco& barco, const QDateTime& agora);
    void semResumo();

    Lado m_lado;
    std::optional<AcertoPainelData> m_painel;
    HomePdfExportRow* m_pdfRow = nullptr;
    QLabel* m_badge = nullptr;
    QWidget* m_badgeVazio = nullptr;
    AppTokenLabel* m_mensagem = nullptr;
    AppTapSurface* m_tile = nullptr;
    QLabel* m_tileTitulo = nullptr;
    QLabel* m_tileSub = nullptr;
    QLabel* m_chevron = nullptr;
    LinhaResumo m_resultado;
    LinhaResumo m_parte;
    LinhaResumo m_vales;
    LinhaResumo m_saldo;
    QList<QWidget*> m_rodape;
};
