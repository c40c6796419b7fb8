#include "features/home/presentation/cards/home_acerto_card.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/home/data/home_acerto_holders.h"
#include "features/home/presentation/cards/home_documentos.h"
#include "features/home/presentation/widgets/home_pdf_export_row.h"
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

using namespace home_cartao;

namespace {

// The status badge: a pill in 10-point bold capitals; the three open states share the amber pair, the
// closed one the success pair; the colours follow the dark theme alone.
constexpr QRgb kBadgeAbertoFundoClaro = 0xFFFEF3C7;
constexpr QRgb kBadgeAbertoFundoEscuro = 0xFF2B1F0A;
constexpr QRgb kBadgeAbertoTextoClaro = 0xFF92400E;
constexpr QRgb kBadgeAbertoTextoEscuro = 0xFFFCD34D;

QWidget* badge(const AppColorsOf& c, const QString& status) {
    const QString t = acertoStatusBadgeTexto(status);
    if (t.isEmpty()) {
        auto* vazio = new QWidget;
        vazio->setFixedSize(0, 0);
        return vazio;
    }
    const bool fechado = status == QLatin1String("fechado");
    const QColor fundo =
        fechado ? c.successSoft()
                : QColor::fromRgba(c.isDark() ? kBadgeAbertoFundoEscuro : kBadgeAbertoFundoClaro);
    const QColor cor = fechado
                           ? c.successText()
                           : QColor::fromRgba(c.isDark() ? kBadgeAbertoTextoEscuro : kBadgeAbertoTextoClaro);
    auto* l = new QLabel(t);
    l->setObjectName(QStringLiteral("badgeStatus"));
    QFont f = appFont(10, QFont::Bold, 0.2);
    l->setFont(f);
    l->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-radius: 9px; padding: 2px 8px; }")
            .arg(fundo.name(QColor::HexArgb), cor.name(QColor::HexArgb)));
    return l;
}

QWidget* linhaResumo(const AppColorsOf& c, const QColor& corValor, const QString& rotulo,
                     const QString& valor, bool destaque, bool divisor, const QString& nome) {
    auto* w = new QWidget;
    w->setObjectName(nome);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    if (divisor) {
        auto* regra = new QWidget;
        regra->setFixedHeight(1);
        regra->setAutoFillBackground(true);
        QPalette p = regra->palette();
        p.setColor(QPalette::Window, c.border());
        regra->setPalette(p);
        v->addWidget(regra);
    }
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 8, 0, 8);
    h->setSpacing(12);
    QLabel* l =
        texto(rotulo, destaque ? 14 : 11.5, destaque ? QFont::ExtraBold : QFont::DemiBold, c.textPrimary());
    l->setObjectName(QStringLiteral("rotulo"));
    h->addWidget(l, 1);
    auto* valorLabel = new AppFitLabel(valor);
    valorLabel->setObjectName(QStringLiteral("valor"));
    valorLabel->setFont(appFont(destaque ? 14.5 : 11.5, QFont::ExtraBold));
    QPalette pv = valorLabel->palette();
    pv.setColor(QPalette::WindowText, corValor);
    valorLabel->setPalette(pv);
    valorLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(valorLabel, 0);
    v->addLayout(h);
    return w;
}

QColor corSinal(const AppColorsOf& c, double v) {
    return v >= 0 ? c.success() : c.danger();
}

} // namespace

HomeAcertoCard::HomeAcertoCard(const HomeCardContexto& contexto, Lado lado, QWidget* parent)
    : HomeCartaoReativo(contexto, parent), m_lado(lado) {
    setObjectName(lado == Lado::Tripulacao ? QStringLiteral("acertoTripulacaoCard")
                                           : QStringLiteral("acertoDonoCard"));
    iniciar();
}

QString HomeAcertoCard::ladoTexto() const {
    return m_lado == Lado::Tripulacao ? QStringLiteral("tripulacao") : QStringLiteral("dono");
}

AcertoPdfTipo HomeAcertoCard::tipo() const {
    return m_lado == Lado::Tripulacao ? AcertoPdfTipo::tripulacao : AcertoPdfTipo::dono;
}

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

void HomeAcertoCard::abrirHistorico(ProviderContainer& container, Router* router, const QString& lado) {
    container.set(acertoSelecionadoIdProvider, QString());
    container.set(acertoFocoProvider, std::optional<QString>(lado));
    container.set(acertoOrigemProvider, QStringLiteral("acertos"));
    container.set(acertoTipoProvider, QStringLiteral("acerto"));
    container.set(bonusAcertoIdProvider, QString());
    if (router)
        router->go(QStringLiteral("/acerto"));
}

QWidget* HomeAcertoCard::tile(const AcertoPainelData& d, const QString& status) {
    const AppColorsOf c = cores();
    // The tile: subtle fill and border, one control with the hover tint and the ring.
    auto* t = new AppTapSurface({.radius = 12,
                                 .fill = [](const AppColorsOf& cor) { return cor.surfaceSubtle(); },
                                 .border = &AppColorsOf::border});
    t->setObjectName(QStringLiteral("resumoTile"));
    auto* v = new QVBoxLayout(t);
    v->setContentsMargins(14, 14, 14, 14);
    v->setSpacing(0);
    auto* topo = new QHBoxLayout;
    topo->setSpacing(10);
    auto* titulos = new QVBoxLayout;
    titulos->setSpacing(3);
    QLabel* titulo = texto(acertoPainelTitulo(status), 14.5, QFont::Bold, c.textPrimary());
    titulo->setObjectName(QStringLiteral("tileTitulo"));
    titulos->addWidget(titulo);
    QLabel* sub = texto(d.acerto.periodo + QStringLiteral(" · %1/%2 viagens fechadas")
                                               .arg(d.figuras.viagensFechadas.size())
                                               .arg(d.figuras.regra.viagensPorAcerto),
                        11.5, QFont::Normal, c.textSecondary(), true);
    sub->setObjectName(QStringLiteral("tileSub"));
    titulos->addWidget(sub);
    topo->addLayout(titulos, 1);
    auto* chevron = new QLabel;
    chevron->setPixmap(
        tintedPixmap(appIcon(AppGlyph::ChevronRight), 20, c.textSecondary(), devicePixelRatioF()));
    topo->addWidget(chevron, 0, Qt::AlignVCenter);
    v->addLayout(topo);
    v->addSpacing(10);
    const AcertoFiguras& f = d.figuras;
    v->addWidget(linhaResumo(c, corSinal(c, f.lucro.valor()), QStringLiteral("Resultado do acerto"),
                             fmtBrlPrefixed(f.lucro), false, false, QStringLiteral("linhaResultado")));
    if (m_lado == Lado::Dono) {
        v->addWidget(linhaResumo(c, corSinal(c, f.valorDonoBruto.valor()),
                                 QStringLiteral("Dono (") + fmtPctHome(f.pctDono) + QStringLiteral("%)"),
                                 fmtBrlPrefixed(f.valorDonoBruto), false, true,
                                 QStringLiteral("linhaParte")));
        v->addWidget(linhaResumo(c, corSinal(c, d.saldoDono), QStringLiteral("Saldo dono"),
                                 fmtBrlPrefixed(d.saldoDono), true, true, QStringLiteral("linhaSaldo")));
    } else {
        v->addWidget(
            linhaResumo(c, corSinal(c, f.valorTripulacao.valor()),
                        QStringLiteral("Tripulação (") + fmtPctHome(f.pctTripulacao) + QStringLiteral("%)"),
                        fmtBrlPrefixed(f.valorTripulacao), false, true, QStringLiteral("linhaParte")));
        // Decided by the configured rule, not by the one shown.
        if (f.regra.descontarVales && f.totalVales > Dinheiro())
            v->addWidget(linhaResumo(c, c.danger(), QStringLiteral("Vales antecipados"),
                                     QStringLiteral("- ") + fmtBrlPrefixed(f.totalVales), false, true,
                                     QStringLiteral("linhaVales")));
        v->addWidget(linhaResumo(c, corSinal(c, d.saldoTripulacaoFinal), QStringLiteral("Saldo tripulação"),
                                 fmtBrlPrefixed(d.saldoTripulacaoFinal), true, true,
                                 QStringLiteral("linhaSaldo")));
    }
    ProviderContainer* container = contexto().container;
    Router* router = contexto().router;
    const QString lado = ladoTexto();
    connect(t, &AppTapSurface::clicked, this,
            [container, router, d, lado] { abrirDetalhe(*container, router, d, lado); });
    return t;
}

// Long on purpose: the card's states and rows in the order they show, a few lines of set-up each.
void HomeAcertoCard::montar(QVBoxLayout* corpo) {
    const AppColorsOf c = cores();
    m_pdfRow = nullptr;
    m_painel.reset();
    const bool tripulacao = m_lado == Lado::Tripulacao;
    const AppGlyph icone = tripulacao ? AppGlyph::Document : AppGlyph::Person;
    const QString titulo = tripulacao ? QStringLiteral("Acerto Tripulação") : QStringLiteral("Acerto Dono");

    auto* conteudo = new QWidget;
    auto* v = new QVBoxLayout(conteudo);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    corpo->addWidget(homeCartao(conteudo));

    // The dashboard's boat, as the screen chose it.
    std::optional<Barco> barco;
    if (contexto().barcoId) {
        const auto& barcos = consumer().watch(barcosProvider);
        if (barcos.hasValue())
            for (const Barco& b : barcos.value())
                if (b.id == *contexto().barcoId)
                    barco = b;
    }
    if (!barco) {
        v->addWidget(homeTituloCartao(icone, titulo));
        v->addWidget(homeMensagem(QStringLiteral("Selecione um barco para acompanhar o acerto.")));
        return;
    }
    const HomeAcertoLeitura& l = consumer().watch(homeAcertoLeituraProvider(chaveBarcoHome(*barco)));
    if (!l.falhas.isEmpty()) {
        v->addWidget(homeTituloCartao(icone, titulo));
        v->addWidget(falha(contexto().container, l.falhas));
        return;
    }
    // Figures computed while an input is still loading would read it as empty: nothing is shown or printed
    // until every input has answered.
    if (!l.completo) {
        v->addWidget(homeTituloCartao(icone, titulo));
        v->addWidget(homeCarregando());
        return;
    }
    if (!l.painel) {
        v->addWidget(homeTituloCartao(icone, titulo));
        v->addWidget(homeMensagem(tripulacao ? mensagemSemResumoTripulacao(true, l.tripulacaoItens)
                                             : mensagemSemResumoDono(true, l.donoItens)));
        return;
    }
    m_painel = l.painel;
    const AcertoPainelData& d = *l.painel;
    const QString status = acertoPainelStatus(d);
    auto* cab = new QHBoxLayout;
    cab->setContentsMargins(0, 0, 0, 0);
    cab->addWidget(homeTituloCartao(icone, titulo), 1);
    cab->addWidget(badge(c, status), 0, Qt::AlignTop);
    v->addLayout(cab);
    v->addWidget(tile(d, status));

    ProviderContainer* container = contexto().container;
    Router* router = contexto().router;
    const QString lado = ladoTexto();
    auto* detalhes = new AppCardFooterButton(QStringLiteral("Detalhes →"));
    detalhes->setObjectName(QStringLiteral("detalhes"));
    connect(detalhes, &AppCardFooterButton::clicked, this,
            [container, router, d, lado] { abrirDetalhe(*container, router, d, lado); });
    v->addWidget(detalhes);
    v->addWidget(homeLinkHistorico([container, router, lado] { abrirHistorico(*container, router, lado); }));
    v->addSpacing(8);

    const AcertoPdfTipo t = tipo();
    const AcertoPdfData dados = acertoPdfDataPainel(d, t, l.agora);
    const QString nome = nomeArquivoAcertoPainel(t, dados.isPrevia, barco->nome);
    const auto [onPdf, onExport] = acoesDocumento(
        DadosDocumentoHome(dados),
        {AcaoDocumentoHome::Abrir, nome, QString(), QStringLiteral("Erro ao gerar PDF: ")},
        {AcaoDocumentoHome::Compartilhar, nome, assuntoAcertoPainel(t, dados.isPrevia, barco->nome),
         QStringLiteral("Erro ao compartilhar PDF: ")});
    m_pdfRow = linhaDocumentos(v, onPdf, onExport);
}

#include "moc_home_acerto_card.cpp"
