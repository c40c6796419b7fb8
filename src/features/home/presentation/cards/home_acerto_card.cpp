/*
 * Builds one dashboard card that sums up a boat's settlement for one side, crew or owner, and
 * fills it again from the reading it watches. The constructor makes each widget once; preencher
 * then picks between a message in place of the figures and mostrarResumo, which writes the rows,
 * the badge and the document actions. m_painel links the two halves: it holds the summary on show,
 * and both ways into the detail page test it at the click. Showing a message empties it, so the
 * card can't open or print figures it no longer displays. Navigation passes its choice through
 * shared providers, set before the router moves.
 */
#include "features/home/presentation/cards/home_acerto_card.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/home/data/home_acerto_holders.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "features/home/presentation/cards/home_documentos.h"
#include "features/home/presentation/widgets/home_pdf_export_row.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_figure_row.h"
#include "shared/widgets/app_figure_section_bar.h"
#include "shared/widgets/app_fit_label.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/app_tap_surface.h"
#include "shared/widgets/app_wrapped_label.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace home_cartao;

namespace {

// The status badge: a pill in 10-point bold capitals; the three open states share the amber pair, the
// closed one the success pair; the colours follow the dark theme alone.

// The badge's look for a status, in the colours of the face shown.
void pintarBadge(QLabel* l, const AppColorsOf& c, EstadoPainelAcerto status) {
    // Only Fechado takes the success pair; every other status falls to the warning pair, so a
    // status added later would be amber until it is handled here.
    const bool fechado = status == EstadoPainelAcerto::Fechado;
    const QColor fundo = fechado ? c.successSoft() : c.warningSoft();
    const QColor cor = fechado ? c.successText() : c.warningText();
    // The whole style sheet is replaced on each call, so nothing of the previous status is left.
    // HexArgb writes the alpha too (#AARRGGBB), which keeps a translucent soft fill translucent.
    l->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-radius: 9px; padding: 2px 8px; }")
            .arg(fundo.name(QColor::HexArgb), cor.name(QColor::HexArgb)));
}

// Zero counts as positive: a balance of 0 is shown in the success colour, and only an amount below
// 0 in danger.
QColor corSinal(const AppColorsOf& c, Dinheiro v) {
    return v >= Dinheiro() ? c.success() : c.danger();
}

} // namespace

// Long on purpose: builds the card's parts in the order they show, a few lines of set-up each.
HomeAcertoCard::HomeAcertoCard(const HomeCardContexto& contexto, Lado lado, QWidget* parent)
    : HomeCartaoSection(contexto, parent), m_lado(lado) {
    setObjectName(lado == Lado::Tripulacao ? QStringLiteral("acertoTripulacaoCard")
                                           : QStringLiteral("acertoDonoCard"));
    const bool tripulacao = m_lado == Lado::Tripulacao;
    const AppGlyph icone = tripulacao ? AppGlyph::Document : AppGlyph::Person;
    const QString titulo = tripulacao ? QStringLiteral("Acerto Tripulação") : QStringLiteral("Acerto Dono");

    auto* conteudo = new QWidget;
    auto* v = new QVBoxLayout(conteudo);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* cab = new QHBoxLayout;
    cab->setContentsMargins(0, 0, 0, 0);
    cab->addWidget(homeTituloCartao(icone, titulo), 1);
    m_badge = new AppWrappedLabel;
    m_badge->setObjectName(QStringLiteral("badgeStatus"));
    m_badge->setFont(appFont(10, QFont::Bold, 0.2));
    cab->addWidget(m_badge, 0, Qt::AlignTop);
    // A status without a badge keeps an empty place at the title's right.
    m_badgeVazio = new QWidget;
    // Takes no room of its own; mostrarResumo shows either this or the badge, never both.
    m_badgeVazio->setFixedSize(0, 0);
    cab->addWidget(m_badgeVazio, 0, Qt::AlignTop);
    v->addLayout(cab);
    m_mensagem = homeMensagem(QString());
    v->addWidget(m_mensagem);
    v->addWidget(montarTile());

    // Copied out of the context because the click handlers run long after the constructor's
    // reference argument may have gone.
    ProviderContainer* container = contexto.container;
    Router* router = contexto.router;
    const QString ladoNome = ladoTexto();
    auto* detalhes = new AppCardFooterButton(QStringLiteral("Detalhes →"));
    detalhes->setObjectName(QStringLiteral("detalhes"));
    // The panel is looked up at the click, not captured, so the button opens the summary last
    // shown and does nothing when there is none.
    connect(detalhes, &AppCardFooterButton::clicked, this, [this, container, router, ladoNome] {
        if (m_painel)
            abrirDetalhe(*container, router, *m_painel, ladoNome);
    });
    // Needs no summary, so unlike the button above it captures neither the card nor m_painel.
    QWidget* historico =
        homeLinkHistorico([container, router, ladoNome] { abrirHistorico(*container, router, ladoNome); });
    QWidget* vao = espaco(8);
    m_pdfRow = linhaDocumentos();
    // This list is both the order in the layout and the group that mostrarMensagem hides and
    // mostrarResumo shows again; a footer part left out of it would stay on screen beside a
    // message.
    m_rodape = {detalhes, historico, vao, m_pdfRow};
    for (QWidget* w : std::as_const(m_rodape))
        v->addWidget(w);

    // Comes after all the parts exist, since both callbacks write to them: preencher to the
    // labels, rows and footer, semResumo to the PDF row.
    auto* secao = criarSecao(
        conteudo, [this](AppAsyncSources& s) { preencher(s); }, [this] { semResumo(); },
        std::make_pair(icone, titulo));
    layout()->addWidget(homeCartao(secao));
}

// The word given to acertoFocoProvider on navigation, so it must stay one that the settlement
// pages understand; it is not display text.
QString HomeAcertoCard::ladoTexto() const {
    return m_lado == Lado::Tripulacao ? QStringLiteral("tripulacao") : QStringLiteral("dono");
}

AcertoPdfTipo HomeAcertoCard::tipo() const {
    return m_lado == Lado::Tripulacao ? AcertoPdfTipo::tripulacao : AcertoPdfTipo::dono;
}

// All five holders are written before the route changes, so the page opened finds a complete
// choice. Clearing the bonus id drops one left by an earlier visit. With no router the choice is
// still stored and nothing moves.
void HomeAcertoCard::abrirDetalhe(ProviderContainer& container, Router* router, const AcertoPainelData& d,
                                  const QString& lado) {
    container.set(acertoSelecionadoIdProvider, d.acerto.id);
    container.set(acertoFocoProvider, std::optional<QString>(lado));
    container.set(acertoOrigemProvider, QStringLiteral("painel"));
    container.set(acertoTipoProvider, QStringLiteral("acerto"));
    container.set(bonusAcertoIdProvider, QString());
    if (router)
        router->go(QStringLiteral("/acerto-detalhe"));
}

// Writes the same five holders as abrirDetalhe, but with an empty selected id, so no settlement
// chosen earlier is carried into the list, and with "acertos" as the origin instead of "painel".
void HomeAcertoCard::abrirHistorico(ProviderContainer& container, Router* router, const QString& lado) {
    container.set(acertoSelecionadoIdProvider, QString());
    container.set(acertoFocoProvider, std::optional<QString>(lado));
    container.set(acertoOrigemProvider, QStringLiteral("acertos"));
    container.set(acertoTipoProvider, QStringLiteral("acerto"));
    container.set(bonusAcertoIdProvider, QString());
    if (router)
        router->go(QStringLiteral("/acerto"));
}

HomeAcertoCard::LinhaResumo HomeAcertoCard::linhaResumo(bool destaque, bool divisor, const QString& nome) {
    LinhaResumo l;
    l.linha = new QWidget;
    l.linha->setObjectName(nome);
    auto* v = new QVBoxLayout(l.linha);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    if (divisor) {
        l.regra = new QWidget;
        l.regra->setFixedHeight(1);
        // A plain QWidget paints its palette's Window colour only with this on; preencherLinha
        // sets that colour to draw the rule.
        l.regra->setAutoFillBackground(true);
        v->addWidget(l.regra);
    }
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 8, 0, 8);
    h->setSpacing(12);
    l.rotulo = rotulo(destaque ? 14 : 11.5, destaque ? QFont::ExtraBold : QFont::DemiBold);
    l.rotulo->setObjectName(QStringLiteral("rotulo"));
    // The label takes the spare width, which pushes the amount to the right edge.
    h->addWidget(l.rotulo, 1);
    l.valor = new AppFitLabel;
    l.valor->setObjectName(QStringLiteral("valor"));
    l.valor->setFont(appFont(destaque ? 14.5 : 11.5, QFont::ExtraBold));
    l.valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(l.valor, 0);
    v->addLayout(h);
    return l;
}

// Colours are set at each fill and not in linhaResumo, so a row filled again follows the colours
// current at that moment.
void HomeAcertoCard::preencherLinha(const LinhaResumo& l, const QColor& corValor, const QString& rotulo,
                                    const QString& valor) {
    const AppColorsOf c = cores();
    // The first row is built without a divider and has no rule to colour.
    if (l.regra) {
        QPalette p = l.regra->palette();
        p.setColor(QPalette::Window, c.border());
        l.regra->setPalette(p);
    }
    l.rotulo->setText(rotulo);
    pintar(l.rotulo, c.textPrimary());
    l.valor->setText(valor);
    pintar(l.valor, corValor);
    // A row may have been hidden by an earlier fill, as the advances row is when there is nothing
    // to deduct.
    setVisibleLaidOutLater(l.linha, true);
}

QWidget* HomeAcertoCard::montarTile() {
    // The tile: subtle fill and border, one control with the hover tint and the ring.
    m_tile = new AppTapSurface({.radius = 12,
                                .fill = [](const AppColorsOf& cor) { return cor.surfaceSubtle(); },
                                .border = &AppColorsOf::border});
    m_tile->setObjectName(QStringLiteral("resumoTile"));
    auto* v = new QVBoxLayout(m_tile);
    v->setContentsMargins(14, 14, 14, 14);
    v->setSpacing(0);
    auto* topo = new QHBoxLayout;
    topo->setSpacing(10);
    auto* titulos = new QVBoxLayout;
    titulos->setSpacing(3);
    m_tileTitulo = rotulo(14.5, QFont::Bold);
    m_tileTitulo->setObjectName(QStringLiteral("tileTitulo"));
    titulos->addWidget(m_tileTitulo);
    m_tileSub = rotulo(11.5, QFont::Normal, true);
    m_tileSub->setObjectName(QStringLiteral("tileSub"));
    titulos->addWidget(m_tileSub);
    topo->addLayout(titulos, 1);
    m_chevron = new QLabel;
    topo->addWidget(m_chevron, 0, Qt::AlignVCenter);
    v->addLayout(topo);
    v->addSpacing(10);
    // Only the rows after the first carry a divider, so rules fall between rows and never above
    // the first; the balance alone gets the larger, heavier type.
    m_resultado = linhaResumo(false, false, QStringLiteral("linhaResultado"));
    m_parte = linhaResumo(false, true, QStringLiteral("linhaParte"));
    m_vales = linhaResumo(false, true, QStringLiteral("linhaVales"));
    m_saldo = linhaResumo(true, true, QStringLiteral("linhaSaldo"));
    for (const LinhaResumo* l : {&m_resultado, &m_parte, &m_vales, &m_saldo})
        v->addWidget(l->linha);
    ProviderContainer* container = contexto().container;
    Router* router = contexto().router;
    const QString lado = ladoTexto();
    // Same guard and same destination as the footer's button: the whole tile is a second way into
    // the detail page.
    connect(m_tile, &AppTapSurface::clicked, this, [this, container, router, lado] {
        if (m_painel)
            abrirDetalhe(*container, router, *m_painel, lado);
    });
    return m_tile;
}

// Resetting m_painel turns clicks on the tile and on the details button into no-ops; the empty
// actions replace those built for the earlier summary's document.
void HomeAcertoCard::semResumo() {
    m_painel.reset();
    if (m_pdfRow)
        m_pdfRow->setActions({}, {});
}

// Hides everything under the title except the message, the empty badge place included.
// mostrarResumo is the counterpart and must show again whatever is hidden here.
void HomeAcertoCard::mostrarMensagem(const QString& texto) {
    semResumo();
    m_badge->hide();
    m_badgeVazio->hide();
    m_tile->hide();
    for (QWidget* w : std::as_const(m_rodape))
        w->hide();
    m_mensagem->setFullText(texto);
    setVisibleLaidOutLater(m_mensagem, true);
}

void HomeAcertoCard::preencher(AppAsyncSources& s) {
    const bool tripulacao = m_lado == Lado::Tripulacao;
    // The dashboard's boat, as the screen chose it.
    const std::optional<Barco> barco = barcoDoCartao(s);
    // Without a boat there is no key to watch a reading by, so this is settled before the watch.
    if (!barco) {
        mostrarMensagem(QStringLiteral("Selecione um barco para acompanhar o acerto."));
        return;
    }
    const HomeAcertoLeitura& l = s.consumer().watch(homeAcertoLeituraProvider(chaveBarcoHome(*barco)));
    // Figures computed while an input is still loading would read it as empty: nothing is shown or printed
    // until every input has answered.
    contarLeitura(s, l.completo, l.falhas);
    // Leaves the widgets and m_painel as they were; neither a message nor a summary is chosen from
    // a partial reading.
    if (!s.ready())
        return;
    // Every input has answered and there is still no panel, so the message is chosen from this
    // side's own items.
    if (!l.painel) {
        mostrarMensagem(tripulacao ? mensagemSemResumoTripulacao(true, l.tripulacaoItens)
                                   : mensagemSemResumoDono(true, l.donoItens));
        return;
    }
    mostrarResumo(*l.painel, *barco, l.agora);
}

// Long on purpose: the summary's rows in the order they show, a few lines each.
void HomeAcertoCard::mostrarResumo(const AcertoPainelData& d, const Barco& barco, const QDateTime& agora) {
    const AppColorsOf c = cores();
    // Kept as a copy because the click handlers use it after this call, when the reading it came
    // from may have been replaced.
    m_painel = d;
    const EstadoPainelAcerto status = acertoPainelStatus(d);
    const QString badge = acertoStatusBadgeTexto(status);
    m_badge->setText(badge);
    if (!badge.isEmpty())
        pintarBadge(m_badge, c, status);
    // An empty badge text means the status has no badge: the pill is left unstyled and hidden, and
    // the empty place stands in.
    setVisibleLaidOutLater(m_badge, !badge.isEmpty());
    setVisibleLaidOutLater(m_badgeVazio, badge.isEmpty());
    m_mensagem->hide();

    m_tileTitulo->setText(acertoPainelTitulo(status));
    pintar(m_tileTitulo, c.textPrimary());
    // With 2 closed trips and a rule of 3 this ends in "2/3 viagens fechadas". The period is
    // joined after arg() has run, so a "%1" inside it would not be taken for a placeholder.
    m_tileSub->setText(d.acerto.periodo + QStringLiteral(" · %1/%2 viagens fechadas")
                                              .arg(d.figuras.viagensFechadas.size())
                                              .arg(d.figuras.regra.viagensPorAcerto));
    pintar(m_tileSub, c.textSecondary());
    // The tint is baked into the pixmap, so it is drawn again on each fill, at the screen's pixel
    // ratio to stay sharp.
    m_chevron->setPixmap(
        tintedPixmap(appIcon(AppGlyph::ChevronRight), 20, c.textSecondary(), devicePixelRatioF()));
    const AcertoFiguras& f = d.figuras;
    preencherLinha(m_resultado, corSinal(c, f.lucro), QStringLiteral("Resultado do acerto"),
                   fmtBrlPrefixed(f.lucro));
    if (m_lado == Lado::Dono) {
        preencherLinha(m_parte, corSinal(c, f.valorDonoBruto),
                       QStringLiteral("Dono (") + fmtPctHome(f.pctDono) + QStringLiteral("%)"),
                       fmtBrlPrefixed(f.valorDonoBruto));
        // The owner's side never shows advances, and the row, built for both sides, would
        // otherwise appear blank.
        m_vales.linha->hide();
        preencherLinha(m_saldo, corSinal(c, d.saldoDono), QStringLiteral("Saldo dono"),
                       fmtBrlPrefixed(d.saldoDono));
    } else {
        preencherLinha(m_parte, corSinal(c, f.valorTripulacao),
                       QStringLiteral("Tripulação (") + fmtPctHome(f.pctTripulacao) + QStringLiteral("%)"),
                       fmtBrlPrefixed(f.valorTripulacao));
        // Decided by the configured rule, not by the one shown.
        if (f.regra.descontarVales && f.totalVales > Dinheiro())
            preencherLinha(m_vales, c.danger(), QStringLiteral("Vales antecipados"),
                           QStringLiteral("- ") + fmtBrlPrefixed(f.totalVales));
        else
            m_vales.linha->hide();
        // The balance comes ready from the panel; the rows above explain it, but nothing is
        // subtracted here.
        preencherLinha(m_saldo, corSinal(c, d.saldoTripulacaoFinal), QStringLiteral("Saldo tripulação"),
                       fmtBrlPrefixed(d.saldoTripulacaoFinal));
    }
    setVisibleLaidOutLater(m_tile, true);
    for (QWidget* w : std::as_const(m_rodape))
        setVisibleLaidOutLater(w, true);

    const AcertoPdfTipo t = tipo();
    // The document's data is fixed now, from the same panel and moment as the rows, so what is
    // printed matches what is on screen. Its isPrevia feeds both the file name and the sharing
    // subject, which keeps the two in agreement.
    const AcertoPdfData dados = acertoPdfDataPainel(d, t, agora);
    const QString nome = nomeArquivoAcertoPainel(t, dados.isPrevia, barco.nome);
    const auto [onPdf, onExport] = acoesDocumento(
        DadosDocumentoHome(dados),
        {AcaoDocumentoHome::Abrir, nome, QString(), QStringLiteral("Erro ao gerar PDF: ")},
        {AcaoDocumentoHome::Compartilhar, nome, assuntoAcertoPainel(t, dados.isPrevia, barco.nome),
         QStringLiteral("Erro ao compartilhar PDF: ")});
    // Replaced on every fill; otherwise the row would go on producing the previous summary's
    // document.
    m_pdfRow->setActions(onPdf, onExport);
}

#include "moc_home_acerto_card.cpp"
