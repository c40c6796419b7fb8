/*
 * Fills the home card for the yearly 14th salary of the card's boat. The constructor adds three
 * labels to the row provided by the base class and wires the navigation; preencher then passes
 * through a series of exits (no boat, reading not ready, no target set) before it writes the
 * figures. The calculation comes finished from homeDecimoLeituraProvider, and the PDF actions are
 * built from that same result, so the document and the card show the same numbers.
 */
#include "features/home/presentation/cards/home_quatorze_card.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/home/data/home_acerto_holders.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "features/home/presentation/cards/home_documentos.h"
#include "features/home/presentation/widgets/home_pdf_export_row.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_figure_row.h"
#include "shared/widgets/app_figure_section_bar.h"
#include "shared/widgets/app_fit_label.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/app_tap_surface.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <tuple>

using namespace home_cartao;

namespace {

// Both ids are emptied before navigating, so the page does not open with a selection left over
// from an earlier visit. Without a router the ids are still cleared, but nothing opens.
void abrirDecimo(ProviderContainer& container, Router* router) {
    container.set(acertoSelecionadoIdProvider, QString());
    container.set(bonusAcertoIdProvider, QString());
    if (router)
        router->go(QStringLiteral("/decimo-quarto"));
}

} // namespace

// The row and its left column already exist when this body runs, because the base class is
// constructed first. The labels start empty and get their text in preencher.
HomeQuatorzeCard::HomeQuatorzeCard(const HomeCardContexto& contexto, QWidget* parent)
    : HomeCartaoBonusBase(contexto, parent) {
    setObjectName(QStringLiteral("quatorzeCard"));
    m_linha->setObjectName(QStringLiteral("linhaDecimo"));
    m_viagens = rotuloNomeado(11.5, QFont::Normal, QString());
    m_esquerda->addWidget(m_viagens);
    m_lucro = rotuloNomeado(11.5, QFont::Normal, QString());
    m_esquerda->addWidget(m_lucro);
    m_meta = rotuloNomeado(11.5, QFont::DemiBold, QStringLiteral("meta"));
    m_esquerda->addWidget(m_meta);
    // The pointers are copied out so that the click handlers do not hold a reference to contexto,
    // which may be gone by then. The container is dereferenced without a check on click, so it
    // must be non-null and outlive the card.
    ProviderContainer* container = contexto.container;
    Router* router = contexto.router;
    connect(m_linha, &AppTapSurface::clicked, this, [container, router] { abrirDecimo(*container, router); });
    auto* detalhes = new AppCardFooterButton(QStringLiteral("Detalhes →"));
    detalhes->setObjectName(QStringLiteral("detalhes"));
    connect(detalhes, &AppCardFooterButton::clicked, this,
            [container, router] { abrirDecimo(*container, router); });
    montar(AppGlyph::Banknote, QStringLiteral("14º Salário"),
           QStringLiteral("Calculado pelo lucro do dono acumulado no ano, comparado com a meta anual da "
                          "parte do dono."),
           {detalhes, espaco(8)});
}

// Each early return leaves the figure labels untouched, so whatever they held before remains in
// them.
void HomeQuatorzeCard::preencher(AppAsyncSources& s) {
    const std::optional<Barco> barco = barcoDoCartao(s);
    if (!barco) {
        mostrarMensagem(QStringLiteral("Cadastre um barco para acompanhar o 14º salário."), false);
        return;
    }
    const HomeDecimoLeitura& l = s.consumer().watch(homeDecimoLeituraProvider(chaveBarcoHome(*barco)));
    // These two sources hold back only the document actions, not the figures. They are watched
    // before the ready() exit, so a pass that stops there has still subscribed to a source that is
    // loading.
    const bool carregando = s.consumer().watch(viagensAcertoProvider).isLoading() ||
                            s.consumer().watch(acertosDonoPorBarcoProvider(barco->id)).isLoading();
    // The reading's completeness and failures are passed to s before ready() is asked, and the
    // calculation is used only after that check.
    contarLeitura(s, l.completo, l.falhas);
    if (!s.ready())
        return;
    const DecimoQuartoCalculo& d = l.calculo;
    if (!d.ativo) {
        mostrarMensagem(QStringLiteral("Nenhuma meta definida para este barco.\nConfigure em Ajustes > "
                                       "Acertos e Bônus > 14º Salário."),
                        true);
        return;
    }
    const AppColorsOf c = cores();
    m_titulo->setText(QString::number(d.ano) + QStringLiteral(" →"));
    m_viagens->setText(QStringLiteral("%1 viagens fechadas · fechamento anual").arg(d.viagensConsideradas));
    pintar(m_viagens, c.textSecondary());
    m_lucro->setText(QStringLiteral("Lucro do dono: ") + fmtBrlPrefixed(d.acumulado));
    pintar(m_lucro, c.textSecondary());
    // With a percentage of 87.46 and dentroDaMeta false this reads "Abaixo da meta · 87.5% da meta
    // anual". The wording and the colour both follow the flag, not the percentage.
    m_meta->setText((d.dentroDaMeta ? QStringLiteral("Dentro da meta") : QStringLiteral("Abaixo da meta")) +
                    QStringLiteral(" · ") + QString::number(d.percentual, 'f', 1) +
                    QStringLiteral("% da meta anual"));
    pintar(m_meta, d.dentroDaMeta ? c.success() : c.danger());
    preencherValor(QStringLiteral("14º a pagar"), d.totalAPagar);
    // Both actions stay empty while either source is loading, and the row is then shown with empty
    // actions.
    AsyncAction onPdf;
    AsyncAction onExport;
    if (!carregando) {
        // The document data is built now from the calculation on display and the date in the
        // reading, not from a fresh one at the time of the click. Opening and sharing use the same
        // file name.
        const QString nome = nomeArquivoDecimoAnual(barco->nome);
        // The yearly 14th's failures are shown as they describe themselves.
        std::tie(onPdf, onExport) = acoesDocumento(
            DadosDocumentoHome(buildDecimoPdfDataAnual(barco->nome, d, l.hoje)),
            {AcaoDocumentoHome::Abrir, nome, QString(), QString()},
            {AcaoDocumentoHome::Compartilhar, nome, assuntoDecimoAnual(barco->nome), QString()});
    }
    // The bonus background is used only for an amount above zero; with exactly zero to pay the row
    // stays muted even when a target is set.
    mostrarLinha(d.totalAPagar > Dinheiro() ? homeFundoBonus(c) : c.surfaceMuted(), onPdf, onExport);
}

#include "moc_home_quatorze_card.cpp"
