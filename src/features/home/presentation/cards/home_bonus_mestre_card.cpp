/*
 * Fills the home card that shows the master's bonus for one boat and opens the screens and
 * documents behind it. The constructor lays out the row's labels once, and preencher then rewrites
 * them on each fill from the boat's bonus reading. m_acertoId ties the two together: a fill sets
 * it, and the row tap and the Detalhes button read it when clicked. The document actions take one
 * of two paths, a preview built from the figures of that fill or a stored settlement looked up on
 * click. Navigation goes through providers, which are written before the route changes.
 */
#include "features/home/presentation/cards/home_bonus_mestre_card.h"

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
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <tuple>

using namespace home_cartao;

namespace {

// Opens the bonus screen on one settlement. The providers are written before go(), so the screen
// finds the id and the type already in place. Without a router only the state changes.
void abrirBonus(ProviderContainer& container, Router* router, const QString& acertoId) {
    container.set(acertoSelecionadoIdProvider, QString());
    container.set(bonusAcertoIdProvider, acertoId);
    container.set(acertoTipoProvider, QStringLiteral("bonusMestre"));
    if (router)
        router->go(QStringLiteral("/acerto-bonus"));
}

// Opens the settlements list in bonus mode. Both ids are emptied, so a settlement opened earlier
// through abrirBonus is not carried into the list.
void abrirHistoricoBonus(ProviderContainer& container, Router* router) {
    container.set(acertoSelecionadoIdProvider, QString());
    container.set(bonusAcertoIdProvider, QString());
    container.set(acertoFocoProvider, std::optional<QString>(QStringLiteral("dono")));
    container.set(acertoOrigemProvider, QStringLiteral("acertos"));
    container.set(acertoTipoProvider, QStringLiteral("bonusMestre"));
    if (router)
        router->go(QStringLiteral("/acerto"));
}

// Runs the stored bonus document: its record is looked up in the boat's stored settlements as held now.
QCoro::Task<void> documentoBonusGravado(QPointer<HomeDocumentos> guarda, QPointer<ProviderContainer> pc,
                                        AcertoDocumentoBuilder builder, DocumentServices io, QString barcoId,
                                        QString barcoNome, QString persistidoId, PedidoDocumentoHome pedido) {
    // Stays empty when the container is gone, the list has no value or the record is not in it;
    // gerarDocumentoHome is still called then and receives no data.
    std::optional<DadosDocumentoHome> dados;
    if (pc) {
        // The reference into the provider is used only up to the copy below, before the co_await,
        // because the provider's value may change while the coroutine is suspended.
        const auto& lista = pc->read(acertosPorBarcoProvider(barcoId));
        const QList<AcertoPersistido> registros =
            lista.hasValue() ? lista.value() : QList<AcertoPersistido>{};
        if (auto d = buildAcertoPdfDataPersistido(registros, persistidoId, barcoNome))
            dados = DadosDocumentoHome(*d);
    }
    co_await gerarDocumentoHome(guarda, builder, io, dados, pedido);
}

} // namespace

// Long on purpose: builds the row's texts and the footer in the order they show.
HomeBonusMestreCard::HomeBonusMestreCard(const HomeCardContexto& contexto, QWidget* parent)
    : HomeCartaoBonusBase(contexto, parent) {
    // m_linha and m_esquerda are used here before montar runs, so the base constructor must
    // already have created them.
    setObjectName(QStringLiteral("bonusMestreCard"));
    m_linha->setObjectName(QStringLiteral("linhaBonus"));
    m_progresso = rotuloNomeado(11.5, QFont::Normal, QStringLiteral("progresso"));
    m_esquerda->addWidget(m_progresso);
    m_lucroMensal = rotuloNomeado(11.5, QFont::Normal, QStringLiteral("lucroMensal"));
    m_esquerda->addWidget(m_lucroMensal);
    // The band line (check mark plus text) and m_semBonus are both built here, and preencher shows
    // one of the two.
    m_faixa = new QWidget;
    auto* faixa = new QHBoxLayout(m_faixa);
    faixa->setContentsMargins(0, 0, 0, 0);
    faixa->setSpacing(4);
    m_check = new QLabel;
    faixa->addWidget(m_check);
    m_faixaTexto = rotuloNomeado(11.5, QFont::DemiBold, QStringLiteral("faixa"));
    faixa->addWidget(m_faixaTexto, 1);
    m_esquerda->addWidget(m_faixa);
    m_semBonus = rotuloNomeado(11.5, QFont::DemiBold, QStringLiteral("semBonus"));
    m_semBonus->setText(QStringLiteral("Sem bônus até agora"));
    m_esquerda->addWidget(m_semBonus);

    ProviderContainer* container = contexto.container;
    Router* router = contexto.router;
    // Shared by the row tap and the Detalhes button. The id is read at click time, so it follows
    // the last fill, and an empty id makes the click do nothing.
    const auto abrir = [this, container, router] {
        if (!m_acertoId.isEmpty())
            abrirBonus(*container, router, m_acertoId);
    };
    connect(m_linha, &AppTapSurface::clicked, this, abrir);
    auto* detalhes = new AppCardFooterButton(QStringLiteral("Detalhes →"));
    detalhes->setObjectName(QStringLiteral("detalhes"));
    connect(detalhes, &AppCardFooterButton::clicked, this, abrir);
    // Called once the row's labels and the button exist. The footer list is given in display
    // order: Detalhes, the history link, then the gap.
    montar(AppGlyph::TrendingUp, QStringLiteral("Bônus do Mestre"),
           QStringLiteral("Calculado por: lucro do acerto ÷ meses do acerto comparado com as faixas em "
                          "Ajustes › Acertos e Bônus."),
           {detalhes, homeLinkHistorico([container, router] { abrirHistoricoBonus(*container, router); }),
            espaco(8)});
}

// Long on purpose: the card's states, then the row's figures and its document, a few lines each.
void HomeBonusMestreCard::preencher(AppAsyncSources& s) {
    // Clearing the id before the early returns matters: while the card shows a message or is not
    // ready, a click cannot open the settlement of the previous fill.
    const std::optional<Barco> barco = barcoDoCartao(s);
    m_acertoId.clear();
    if (!barco) {
        mostrarMensagem(QStringLiteral("Selecione um barco cadastrado para calcular o bônus."), false);
        return;
    }
    const HomeBonusLeitura& l = s.consumer().watch(homeBonusLeituraProvider(chaveBarcoHome(*barco)));
    // Kept apart from the readiness check: the row may show while trips or stored settlements
    // still load, but the document actions wait for both.
    const bool carregando = s.consumer().watch(viagensAcertoProvider).isLoading() ||
                            s.consumer().watch(acertosPorBarcoProvider(barco->id)).isLoading();
    // A settlement already known shows while the other inputs still load.
    contarLeitura(s, l.completo || l.acerto.has_value(), l.falhas);
    if (!s.ready())
        return;
    if (!l.acerto) {
        mostrarMensagem(QStringLiteral("Nenhum acerto em andamento neste barco.\nA prévia aparece a "
                                       "cada viagem fechada."),
                        true);
        return;
    }
    const AppColorsOf c = cores();
    const BonusCardVista b = bonusCardVista(*l.acerto, l.calculo, l.regra);
    m_acertoId = l.acerto->id;
    m_titulo->setText(l.acerto->periodo + QStringLiteral(" →"));
    // With k = 2 and n = 4 this reads "2/4 viagens · Prévia parcial"; at 4 of 4 it becomes "Pronto
    // para fechar".
    m_progresso->setText(
        QStringLiteral("%1/%2 viagens · ").arg(b.k).arg(b.n) +
        (b.k < b.n ? QStringLiteral("Prévia parcial") : QStringLiteral("Pronto para fechar")));
    pintar(m_progresso, c.textSecondary());
    m_lucroMensal->setText(QStringLiteral("Lucro mensal médio: ") + fmtBrlPrefixed(b.lucroMensal));
    pintar(m_lucroMensal, c.textSecondary());
    // The two conditions are exact opposites, so one line shows for any value. A bonus of zero
    // falls on the "Sem bônus até agora" side.
    setVisibleLaidOutLater(m_faixa, b.bonus > Dinheiro());
    setVisibleLaidOutLater(m_semBonus, b.bonus <= Dinheiro());
    if (b.bonus > Dinheiro()) {
        m_check->setPixmap(tintedPixmap(appIcon(AppGlyph::Check), 13, c.successText(), devicePixelRatioF()));
        m_faixaTexto->setText(b.faixaLabel.isEmpty() ? QStringLiteral("Faixa atingida")
                                                     : QStringLiteral("Faixa ") + b.faixaLabel);
        pintar(m_faixaTexto, c.successText());
    } else {
        pintar(m_semBonus, c.textMuted());
    }
    preencherValor(QStringLiteral("Bônus a pagar"), b.bonus);

    // Left empty while loading, so mostrarLinha gets the document row without actions instead of a
    // document built on partial inputs.
    AsyncAction onPdf;
    AsyncAction onExport;
    if (!carregando) {
        ProviderContainer* container = contexto().container;
        const QPointer<HomeDocumentos> guarda(contexto().documentos);
        const AcertoDocumentoBuilder builder = container->read(acertoDocumentoBuilderProvider);
        const DocumentServices io = container->read(documentServicesProvider);
        const AcertoPdfTipo t = AcertoPdfTipo::bonusMestre;
        const QString nomeBarco = barco->nome;
        const QString erroAbrir = QStringLiteral("Erro ao gerar PDF: ");
        const QString erroCompartilhar = QStringLiteral("Erro ao compartilhar PDF: ");
        // No stored id means the settlement is still a preview: its data is copied into the
        // actions now, so the document matches this fill. If l.previa is empty, the actions are
        // built without data.
        if (!b.persistidoId) {
            const std::optional<DadosDocumentoHome> dados =
                l.previa ? std::optional<DadosDocumentoHome>(DadosDocumentoHome(*l.previa)) : std::nullopt;
            const QString nome = nomeArquivoAcertoPainel(t, true, nomeBarco);
            std::tie(onPdf, onExport) =
                acoesDocumento(dados, {AcaoDocumentoHome::Abrir, nome, QString(), erroAbrir},
                               {AcaoDocumentoHome::Compartilhar, nome,
                                assuntoAcertoPainel(t, true, nomeBarco), erroCompartilhar});
        } else {
            // The stored record is looked up only on click, perhaps long after this fill, so the
            // container is held by a QPointer that documentoBonusGravado checks.
            const QPointer<ProviderContainer> pc(container);
            const QString barcoId = barco->id;
            const QString pid = *b.persistidoId;
            const QString nome = nomeArquivoAcertoPainel(t, false, nomeBarco);
            const PedidoDocumentoHome abrir{AcaoDocumentoHome::Abrir, nome, QString(), erroAbrir};
            const PedidoDocumentoHome comp{AcaoDocumentoHome::Compartilhar, nome,
                                           assuntoAcertoPainel(t, false, nomeBarco), erroCompartilhar};
            // A plain lambda, not a coroutine: its captures are copied into the parameters of
            // documentoBonusGravado, so the running task does not depend on this lambda staying
            // alive.
            onPdf = [guarda, pc, builder, io, barcoId, nomeBarco, pid, abrir] {
                return documentoBonusGravado(guarda, pc, builder, io, barcoId, nomeBarco, pid, abrir);
            };
            onExport = [guarda, pc, builder, io, barcoId, nomeBarco, pid, comp] {
                return documentoBonusGravado(guarda, pc, builder, io, barcoId, nomeBarco, pid, comp);
            };
        }
    }
    mostrarLinha(b.bonus > Dinheiro() ? homeFundoBonus(c) : c.surfaceMuted(), onPdf, onExport);
}

#include "moc_home_bonus_mestre_card.cpp"
