#pragma once

#include "design/tokens/app_colors.h"
#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/barcos/data/barco.h"
#include "features/home/presentation/cards/home_card_contexto.h"
#include "features/home/presentation/cards/home_documentos.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_icons.h"

#include <QLabel>
#include <QWidget>
#include <optional>
#include <utility>

class HomePdfExportRow;

// A card of the dashboard on the kit's multi-holder section: the card builds its widgets once and its fill
// puts the holders' values into them on every change; the section shows the card's loading look (by default
// "Carregando...") while an input has not answered and the failure with "Tentar novamente" (reading again
// only what failed) when one failed. A change of theme or width fills the same widgets again in the new
// colours. The dashboard's document flag only takes the actions off the card's document row.
class HomeCartaoSection : public QWidget, public HomeCartaoDoBarco {
    Q_OBJECT
public:
    // The section's content, built once.
    QWidget* conteudo() const { return m_secao ? m_secao->content() : nullptr; }
    AppAsyncSectionBase* secao() const { return m_secao; }
    bool documentosOcupados() const;
    // Every section of the card fills again with the boat's holders.
    void seguirBarco(const std::optional<QString>& barcoId) override;

protected:
    HomeCartaoSection(const HomeCardContexto& contexto, QWidget* parent);
    const HomeCardContexto& contexto() const { return m_contexto; }
    AppColorsOf cores() const;

    // The section over `conteudo`, filled by `fill`; `semDados` runs when it shows loading or a failure.
    // With `titulo`, the card's heading stands over the loading and the failure looks (a card whose content
    // carries the heading itself).
    AppAsyncMultiSection* criarSecao(QWidget* conteudo, AppAsyncMultiSection::Fill fill,
                                     std::function<void()> semDados,
                                     std::optional<std::pair<AppGlyph, QString>> titulo = std::nullopt);
    // A section with looks of its own (`opcoes`); the one made last is the card's secao(). A card whose parts
    // wait for different inputs nests one inside another's content.
    AppAsyncMultiSection* criarSecao(QWidget* conteudo, AppAsyncMultiSection::Fill fill,
                                     AppAsyncSectionBase::Options opcoes);
    // The dashboard's looks: "Carregando..." while an input has not answered, `semDados` whenever the
    // section shows no content, and with `titulo` the card's heading over those looks.
    static AppAsyncSectionBase::Options
    opcoesCartao(std::function<void()> semDados,
                 std::optional<std::pair<AppGlyph, QString>> titulo = std::nullopt);
    // The card's document row, built once; it follows the dashboard's document flag.
    HomePdfExportRow* linhaDocumentos();
    // "PDF" opens `dados` as `abrir` says, "Exportar" shares it as `compartilhar` says, through the
    // dashboard's one document at a time.
    std::pair<AsyncAction, AsyncAction> acoesDocumento(std::optional<DadosDocumentoHome> dados,
                                                       PedidoDocumentoHome abrir,
                                                       PedidoDocumentoHome compartilhar) const;

    // The dashboard's boat as the boats holder has it (watched, never counted: without it the card says so).
    std::optional<Barco> barcoDoCartao(AppAsyncSources& s) const;
    // Counts a settlement reading in the section: loading until `completo`, failed with its inputs' failures.
    void contarLeitura(AppAsyncSources& s, bool completo, const QList<AcertoEntradaFalha>& falhas) const;

private:
    HomeCardContexto m_contexto;
    AppAsyncMultiSection* m_secao = nullptr;
    QList<AppAsyncMultiSection*> m_secoes;
    HomePdfExportRow* m_documentos = nullptr;
};

// A dashboard card's "PDF" and "Exportar": `dados` opened as `abrir` says and shared as `compartilhar` says,
// through the dashboard's one document at a time.
std::pair<AsyncAction, AsyncAction> acoesDocumentoHome(const HomeCardContexto& contexto,
                                                       std::optional<DadosDocumentoHome> dados,
                                                       PedidoDocumentoHome abrir,
                                                       PedidoDocumentoHome compartilhar);

namespace home_cartao {

// A text in the given size (px) and weight, its colour put in by pintar(); wraps unless `umaLinha`.
QLabel* rotulo(qreal tamanho, QFont::Weight peso, bool italico = false, bool umaLinha = false);
// The label's text colour.
void pintar(QWidget* w, const QColor& cor);
// A widget of a fixed height and nothing else (the gap a column keeps between two parts).
QWidget* espaco(int altura);

} // namespace home_cartao
