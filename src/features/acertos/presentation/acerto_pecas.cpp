/*
 * Builds the small widgets the settlement screens are made of, and refills or recolours them in
 * place when data or theme change. Builders give their inner labels fixed object names, and the
 * filling functions find them by those names, so a name must change on both sides together.
 * Colours are set at build time, so a theme change reaches a piece only through its filling
 * function. The document buttons read their data at the click through a shared pointer rather than
 * keeping a copy from when they were built.
 */
#include "features/acertos/presentation/acerto_pecas.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/theme_context.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/acertos/documents/acerto_documentos.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_spinner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace acerto_pecas {

QColor corValor(const AppColorsOf& c, Dinheiro v) {
    // Zero counts as positive and takes the success colour.
    return v >= Dinheiro() ? c.success() : c.danger();
}
QColor verdeClaro() {
    return appFixed(AppFixed::kOnNavyPositive);
}
QColor vermelhoClaro() {
    return appFixed(AppFixed::kOnNavyNegative);
}

// Changes one role of the label's own palette and keeps the rest, so it can be called again with
// each new colour.
void pintar(QLabel* l, QColor cor) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
}

QWidget* navyCard(const QString& titulo, const QString& valor, QColor cor, const QString& subtitulo) {
    QVBoxLayout* l = nullptr;
    QWidget* w = navyBox(&l);
    auto* t = texto(titulo, branco(65), 9);
    t->setObjectName(QStringLiteral("navyTitulo"));
    auto* v = texto(valor, cor, 20, QFont::ExtraBold);
    v->setObjectName(QStringLiteral("navyValor"));
    auto* s = texto(subtitulo, branco(65), 9);
    s->setObjectName(QStringLiteral("navySubtitulo"));
    // An empty subtitle takes no room in the card, but its label still exists and can be found by
    // name.
    s->setVisible(!subtitulo.isEmpty());
    l->addWidget(t);
    l->addWidget(v);
    l->addWidget(s);
    return w;
}

// The label stretches and the value stays on one line at its natural width, so a long label gives
// way first. The names rotulo and valor are what preencherNavyRow looks for.
QWidget* navyDataRow(const QString& rotulo, const QString& valor, QColor cor) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("navyLinha"));
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* r = texto(rotulo, branco(70), 10);
    r->setObjectName(QStringLiteral("rotulo"));
    auto* v = texto(valor, cor, 10, QFont::DemiBold);
    v->setObjectName(QStringLiteral("valor"));
    v->setWordWrap(false);
    l->addWidget(r, 1);
    l->addWidget(v, 0, Qt::AlignRight);
    return w;
}

// The row must come from navyDataRow or hold labels of the same names, as both are used without a
// check. Only the value is recoloured; the label keeps the white it was built with.
void preencherNavyRow(QWidget* linha, const QString& rotulo, const QString& valor, QColor cor) {
    linha->findChild<QLabel*>(QStringLiteral("rotulo"))->setText(rotulo);
    auto* v = linha->findChild<QLabel*>(QStringLiteral("valor"));
    v->setText(valor);
    pintar(v, cor);
}

// Counterpart of dataRow, with the same need for both labels. Unlike the navy row, the label's
// colour comes from the theme, so it is painted again too.
void preencherDataRow(QWidget* linha, const AppColorsOf& c, const QString& rotulo, const QString& valor,
                      QColor cor) {
    auto* r = linha->findChild<QLabel*>(QStringLiteral("rotulo"));
    auto* v = linha->findChild<QLabel*>(QStringLiteral("valor"));
    r->setText(rotulo);
    pintar(r, c.textPrimary());
    v->setText(valor);
    pintar(v, cor);
}

// An empty name falls back to "linha", so rows that must be told apart need a name of their own.
QWidget* dataRow(const AppColorsOf& c, const QString& rotulo, const QString& valor, QColor cor,
                 const QString& nome) {
    auto* w = new QWidget;
    w->setObjectName(nome.isEmpty() ? QStringLiteral("linha") : nome);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 6, 0, 6);
    auto* r = texto(rotulo, c.textPrimary(), 10);
    r->setObjectName(QStringLiteral("rotulo"));
    auto* v = texto(valor, cor, 10, QFont::Bold);
    v->setObjectName(QStringLiteral("valor"));
    v->setWordWrap(false);
    l->addWidget(r, 1);
    l->addWidget(v, 0, Qt::AlignRight);
    return w;
}

// Returns the outer card and hands back the layout inside it through the second parameter, which
// must not be null. Callers add their rows to that layout, not to the returned widget.
QWidget* cartao(const QString& titulo, QVBoxLayout** layout) {
    auto* conteudo = new QWidget;
    auto* l = new QVBoxLayout(conteudo);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    *layout = l;
    // Without a title the card has no heading at all, rather than an empty one.
    if (titulo.isEmpty())
        return AppCard::elevated(conteudo);
    return AppCard::titled(titulo, conteudo);
}

namespace {
struct CoresCaixa {
    QColor fundo, borda, cor;
    AppGlyph glifo = AppGlyph::Info;
};
// One place for the look of each kind of box, so that caixa and pintarCaixa cannot drift apart.
// Only Sucesso swaps the Info glyph for a check.
CoresCaixa coresCaixa(const AppColorsOf& c, Caixa tipo) {
    QColor fundo, borda, cor;
    AppGlyph glifo = AppGlyph::Info;
    switch (tipo) {
    case Caixa::Info:
        fundo = c.primarySoft(), borda = c.primaryBorder(), cor = c.primary();
        break;
    case Caixa::Aviso:
        fundo = c.warningSurface(), borda = c.warningBorder(), cor = c.warningText();
        break;
    case Caixa::Sucesso:
        fundo = c.successSurface(), borda = c.successBorder(), cor = c.successText();
        glifo = AppGlyph::Check;
        break;
    case Caixa::Erro:
        fundo = c.dangerSoft(), borda = c.dangerBorder(), cor = c.danger();
        break;
    }
    return {fundo, borda, cor, glifo};
}
} // namespace

// The style sheet selects by object name, so the border and background do not spread to the labels
// inside. Renaming the box afterwards would make the rule stop matching until pintarCaixa writes
// it again.
QWidget* caixa(const AppColorsOf& c, Caixa tipo, const QString& t, const QString& nome) {
    const CoresCaixa k = coresCaixa(c, tipo);
    auto* w = new QWidget;
    w->setObjectName(nome.isEmpty() ? QStringLiteral("caixa") : nome);
    // A plain QWidget does not draw a style sheet background without this attribute.
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                         .arg(w->objectName(), k.fundo.name(), k.borda.name()));
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(12, 10, 12, 10);
    auto* icone = new QLabel;
    icone->setObjectName(QStringLiteral("icone"));
    icone->setPixmap(tintedPixmap(appIcon(k.glifo), 16, k.cor, qApp->devicePixelRatio()));
    l->addWidget(icone, 0, Qt::AlignTop);
    auto* msg = texto(t, k.cor, 10);
    msg->setObjectName(QStringLiteral("texto"));
    l->addWidget(msg, 1);
    return w;
}

// Can change the kind of box as well as its text and theme. The sheet is built from the box's
// present name with the same pattern as in caixa, so an unchanged look gives an equal string.
void pintarCaixa(QWidget* w, const AppColorsOf& c, Caixa tipo, const QString& t) {
    const CoresCaixa k = coresCaixa(c, tipo);
    const QString estilo =
        QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
            .arg(w->objectName(), k.fundo.name(), k.borda.name());
    // Setting the same sheet again would polish the whole box anew for nothing.
    if (w->styleSheet() != estilo)
        w->setStyleSheet(estilo);
    if (auto* icone = w->findChild<QLabel*>(QStringLiteral("icone")))
        icone->setPixmap(tintedPixmap(appIcon(k.glifo), 16, k.cor, qApp->devicePixelRatio()));
    if (auto* msg = w->findChild<QLabel*>(QStringLiteral("texto"))) {
        msg->setText(t);
        pintar(msg, k.cor);
    }
}

// Gives a group of rows its own container inside the card, with the card's spacing so that the
// rows look like direct ones. The container's layout can then be emptied and refilled without
// touching the rest of the card.
QWidget* linhasDoCartao(QVBoxLayout* cartao, const QString& nome) {
    auto* w = new QWidget;
    w->setObjectName(nome);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(cartao->spacing());
    cartao->addWidget(w);
    return w;
}

// Removes from the front, so the last manter items survive: with 5 items and manter 2, the first
// three go. manter must not be negative.
void esvaziar(QLayout* layout, int manter) {
    while (layout->count() > manter) {
        QLayoutItem* item = layout->takeAt(0);
        // Hidden at once, deleted later: a click that made this fill may still be running in it.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // takeAt hands over the layout item, which has to be deleted here; that does not delete
        // the widget it pointed to.
        delete item;
    }
}

// A child added to a parent already on screen is not visible at once, so new rows are shown here.
// Children that were explicitly shown or hidden are skipped: the rows esvaziar has just hidden
// remain children until their deferred deletion, and showing them would bring them back beside the
// new ones.
void mostrarLinhas(QWidget* caixa) {
    for (QWidget* w : caixa->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            w->show();
}

QWidget* mensagemCentral(const AppColorsOf& c, const QString& t) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(16, 48, 16, 48);
    auto* msg = texto(t, c.textSecondary(), 10);
    msg->setObjectName(QStringLiteral("mensagem"));
    msg->setAlignment(Qt::AlignCenter);
    l->addWidget(msg);
    return w;
}

// Recolours only; the text stays as mensagemCentral set it.
void pintarMensagem(QWidget* w, const AppColorsOf& c) {
    if (auto* msg = w->findChild<QLabel*>(QStringLiteral("mensagem")))
        pintar(msg, c.textSecondary());
}

AppAsyncActionButton* botaoContorno(const AppColorsOf& c, const QString& rotulo, const QString& ocupado,
                                    AsyncAction acao, bool habilitado, const QString& nome) {
    AppAsyncActionButtonOptions o;
    o.label = rotulo;
    // The icon follows the label: exactly "PDF" gets the document glyph, while another text gets
    // the download one.
    o.icon = appIcon(rotulo == QLatin1String("PDF") ? AppGlyph::Document : AppGlyph::Download);
    o.action = std::move(acao);
    o.busyLabel = ocupado;
    o.enabled = habilitado;
    o.fill = c.surfaceRaised();
    o.foreground = c.textPrimary();
    o.border = c.border();
    o.verticalInset = 11;
    o.iconSize = 14;
    o.fontSize = 11;
    auto* b = new AppAsyncActionButton(std::move(o));
    b->setObjectName(nome);
    return b;
}

// Works on a copy of the button's options, so the label, icon and action are carried over and only
// the three theme colours change. When these already match, the button is left alone.
void pintarContorno(AppAsyncActionButton* b, const AppColorsOf& c) {
    AppAsyncActionButtonOptions o = b->options();
    if (o.fill == c.surfaceRaised() && o.foreground == c.textPrimary() && o.border == c.border())
        return;
    o.fill = c.surfaceRaised();
    o.foreground = c.textPrimary();
    o.border = c.border();
    b->setOptions(std::move(o));
}

// Both buttons share atual and read it when clicked, so they use the document it holds at that
// moment. It must not be null, and the container has to outlive the buttons, since only its
// address is kept. The screen is held weakly and may go first.
BotoesDocumento botoesDocumento(QWidget* tela, ProviderContainer& container, const AppColorsOf& c,
                                std::shared_ptr<const AcertoDocumentoAtual> atual) {
    const QPointer<QWidget> self(tela);
    ProviderContainer* pc = &container;
    BotoesDocumento b;
    // Everything is copied into the coroutine's frame before it first waits: a lambda's captures do not
    // outlive that.
    b.pdf = botaoContorno(
        c, QStringLiteral("PDF"), QString(),
        [self, pc, atual]() -> QCoro::Task<void> {
            // The screen may already be gone when the action starts; then nothing is read or
            // opened.
            if (!self)
                co_return;
            // The action works on its own copy, so a refill of atual while the document is being
            // made does not change it.
            const AcertoPdfData doc = atual->doc;
            const QString nome = atual->nomeArquivo;
            const AcertoDocumentoBuilder builder = pc->read(acertoDocumentoBuilderProvider);
            const DocumentServices io = pc->read(documentServicesProvider);
            const QPointer<QWidget> alvo = self;
            co_await abrirDocumentoAcerto(alvo, builder, io, doc, nome,
                                          QStringLiteral("Erro ao gerar PDF: "));
        },
        true, QStringLiteral("pdf"));
    b.compartilhar = botaoContorno(
        c, QStringLiteral("Compartilhar"), QString(),
        [self, pc, atual]() -> QCoro::Task<void> {
            if (!self)
                co_return;
            // The same copies as for the PDF, plus the subject line that goes with a shared
            // document.
            const AcertoPdfData doc = atual->doc;
            const QString nome = atual->nomeArquivo;
            const QString assunto = atual->assunto;
            const AcertoDocumentoBuilder builder = pc->read(acertoDocumentoBuilderProvider);
            const DocumentServices io = pc->read(documentServicesProvider);
            const QPointer<QWidget> alvo = self;
            co_await compartilharDocumentoAcerto(alvo, builder, io, doc, nome, assunto,
                                                 QStringLiteral("Erro ao compartilhar: "));
        },
        true, QStringLiteral("compartilhar"));
    // The row becomes the parent of both buttons, so the pointers in the result are good only as
    // long as the row lives.
    b.linha = lado(b.pdf, b.compartilhar);
    return b;
}

QWidget* botaoVoltarInicio(QWidget* tela, Router& router) {
    auto* voltar = new AppButton(QStringLiteral("Voltar ao Início"), AppButton::Kind::Outlined);
    voltar->setObjectName(QStringLiteral("voltarInicio"));
    Router* r = &router;
    // With the screen as context, the connection ends when the screen is destroyed. The router is
    // kept by address and must outlive it.
    QObject::connect(voltar, &QPushButton::clicked, tela, [r] { r->go(QStringLiteral("/home")); });
    return voltar;
}

// Equal stretch shares the width evenly where the contents allow it: 210 less the gap of 10 gives
// 100 each. Both widgets become children of the returned one.
QWidget* lado(QWidget* a, QWidget* b) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    l->addWidget(a, 1);
    l->addWidget(b, 1);
    return w;
}

} // namespace acerto_pecas
