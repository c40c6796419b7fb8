/*
 * Lays out a dashboard card whose middle part is either a message or a tappable row of figures,
 * above a rule, a note, a footer and a document row. The constructor makes only the row, and
 * montar() then places everything and creates the section that drives the rest. On a fill the
 * section calls the subclass's preencher(), which has mostrarLinha() and mostrarMensagem() to
 * choose between; semDados() serves when there is nothing to fill from. All three toggle the same
 * widgets, so each must undo what another left behind.
 */
#include "features/home/presentation/cards/home_cartao_bonus_base.h"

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

HomeCartaoBonusBase::HomeCartaoBonusBase(const HomeCardContexto& contexto, QWidget* parent)
    : HomeCartaoSection(contexto, parent) {
    // The row: its fill, 10 of inner space, one control with the hover tint and the ring.
    m_linha = new AppTapSurface({.radius = 10});
    // The row has no parent until montar() adds it to the section's content, whose layout then
    // takes it over.
    auto* h = new QHBoxLayout(m_linha);
    h->setContentsMargins(10, 10, 10, 10);
    h->setSpacing(8);
    m_esquerda = new QVBoxLayout;
    m_esquerda->setSpacing(2);
    m_titulo = tituloLinha();
    m_esquerda->addWidget(m_titulo);
    // The stretch of 1 gives the left column the spare width and keeps the amount at the right
    // edge.
    h->addLayout(m_esquerda, 1);
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    m_legendaValor = rotuloNomeado(11.5, QFont::Normal, QString(), true);
    m_legendaValor->setAlignment(Qt::AlignRight);
    col->addWidget(m_legendaValor);
    m_valor = rotuloNomeado(16, QFont::ExtraBold, QStringLiteral("valorAPagar"), true);
    m_valor->setAlignment(Qt::AlignRight);
    col->addWidget(m_valor);
    col->addStretch();
    h->addLayout(col);
}

// Only m_titulo is coloured by preencherValor(); a subclass that makes further titles here must
// colour them itself. The spacing is an absolute -0.14, one hundredth of the 14 size.
QLabel* HomeCartaoBonusBase::tituloLinha() {
    QLabel* l = rotuloNomeado(14, QFont::DemiBold, QStringLiteral("linhaTitulo"), true);
    QFont f = l->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.14);
    l->setFont(f);
    return l;
}

// Long on purpose: builds the card's parts in the order they show, a few lines of set-up each.
void HomeCartaoBonusBase::montar(AppGlyph icone, const QString& titulo, const QString& nota,
                                 QList<QWidget*> rodape) {
    auto* conteudo = new QWidget;
    auto* v = new QVBoxLayout(conteudo);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(homeTituloCartao(icone, titulo));

    auto* estado = new QWidget;
    auto* ev = new QVBoxLayout(estado);
    ev->setContentsMargins(0, 0, 0, 0);
    ev->setSpacing(0);
    m_mensagem = homeMensagem(QString());
    ev->addWidget(m_mensagem);
    ev->addWidget(m_linha);
    // The first fill can run inside this call, when m_regra, m_nota and m_pdfRow are still null
    // and m_rodape is empty, hence the null checks in the methods it reaches. m_mensagem and
    // m_linha are used unchecked, so they must exist before it.
    v->addWidget(criarSecao(
        estado, [this](AppAsyncSources& s) { preencher(s); }, [this] { semDados(); }));

    m_divisor = new QWidget;
    m_divisor->setFixedHeight(20);
    auto* dv = new QVBoxLayout(m_divisor);
    dv->setContentsMargins(0, 0, 0, 0);
    m_regra = new QWidget;
    m_regra->setFixedHeight(1);
    // A plain QWidget paints its palette's Window colour only with this on; preencherFixos() sets
    // that colour.
    m_regra->setAutoFillBackground(true);
    dv->addWidget(m_regra, 0, Qt::AlignVCenter);
    v->addWidget(m_divisor);
    m_nota = rotuloNomeado(11.5, QFont::Normal, QStringLiteral("nota"));
    m_nota->setText(nota);
    m_nota->setAlignment(Qt::AlignCenter);
    v->addWidget(m_nota);
    v->addWidget(espaco(8));
    m_rodape = std::move(rodape);
    for (QWidget* w : std::as_const(m_rodape))
        v->addWidget(w);
    m_pdfRow = linhaDocumentos();
    v->addWidget(m_pdfRow);
    layout()->addWidget(homeCartao(conteudo));
    // The section's first fill ran before the rule and the note were there.
    secao()->refresh();
}

// Called by each state method, so the rule and note take the current colours at every fill.
// Testing m_regra covers m_nota too, since montar() makes both with no fill in between.
void HomeCartaoBonusBase::preencherFixos() {
    if (!m_regra)
        return;
    const AppColorsOf c = cores();
    QPalette p = m_regra->palette();
    p.setColor(QPalette::Window, c.divider());
    m_regra->setPalette(p);
    pintar(m_nota, c.textSecondary());
}

void HomeCartaoBonusBase::mostrarMensagem(const QString& texto, bool documentos) {
    preencherFixos();
    m_linha->hide();
    m_mensagem->setFullText(texto);
    setVisibleLaidOutLater(m_mensagem, true);
    for (QWidget* w : std::as_const(m_rodape))
        w->hide();
    if (m_pdfRow) {
        // Empty actions replace those of the last figures, which no longer match what the card
        // shows.
        m_pdfRow->setActions({}, {});
        setVisibleLaidOutLater(m_pdfRow, documentos);
    }
}

void HomeCartaoBonusBase::mostrarLinha(const QColor& fundo, AsyncAction onPdf, AsyncAction onExport) {
    preencherFixos();
    m_mensagem->hide();
    // The fill ignores the colours it is handed and keeps `fundo` until the next call, so the
    // caller picks it again on each fill.
    m_linha->setFill([fundo](const AppColorsOf&) { return fundo; });
    setVisibleLaidOutLater(m_linha, true);
    for (QWidget* w : std::as_const(m_rodape))
        setVisibleLaidOutLater(w, true);
    if (m_pdfRow) {
        m_pdfRow->setActions(std::move(onPdf), std::move(onExport));
        setVisibleLaidOutLater(m_pdfRow, true);
    }
}

// Leaves the row and the message alone, as they sit inside the section's content. The footer and
// document row are outside it and would otherwise stay as the last fill left them.
void HomeCartaoBonusBase::semDados() {
    preencherFixos();
    for (QWidget* w : std::as_const(m_rodape))
        w->hide();
    if (m_pdfRow) {
        m_pdfRow->setActions({}, {});
        setVisibleLaidOutLater(m_pdfRow, true);
    }
}

void HomeCartaoBonusBase::preencherValor(const QString& legenda, Dinheiro valor) {
    const AppColorsOf c = cores();
    m_legendaValor->setText(legenda);
    pintar(m_legendaValor, c.textMuted());
    // The test is strict, so a zero or negative amount gives a muted dash, while one of 0.01 is
    // formatted and gets the success colour.
    m_valor->setText(valor > Dinheiro() ? fmtBrlPrefixed(valor) : QStringLiteral("—"));
    pintar(m_valor, valor > Dinheiro() ? c.success() : c.textMuted());
    pintar(m_titulo, c.primaryStrong());
}

QLabel* HomeCartaoBonusBase::rotuloNomeado(qreal tamanho, QFont::Weight peso, const QString& nome,
                                           bool umaLinha) {
    QLabel* l = rotulo(tamanho, peso, false, umaLinha);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

#include "moc_home_cartao_bonus_base.cpp"
