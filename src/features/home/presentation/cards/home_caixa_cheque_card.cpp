/*
 * Shows a boat's wallet of cheques and supplier credits as a total and a count, with the rows
 * shown when the card is expanded, in a narrow or a wide layout. The section runs preencher, which
 * stores the list in m_itens and derives the figures, the rows and the visible buttons from it.
 * Clicks start coroutines that ask the user through a dialog and then write through an AppMutation
 * held by the dashboard. Those coroutines can outlive the card, so they carry QPointers and copies
 * and check them again after each wait. The expanded flag lives in the dashboard's state, not in
 * the card.
 */
#include "features/home/presentation/cards/home_caixa_cheque_card.h"

#include "core/http/http_messages.h"
#include "core/reporting/error_reporter.h"
#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/data/home_pacote_cheque.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "features/home/presentation/cards/home_pacote_cheque_dialog.h"
#include "features/home/presentation/home_view_models.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_fit_label.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_panel_card.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_tint_button.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The amount of a narrow row is scaled down to fit this width.
constexpr int kValorMaximo = 116;

const QString kSemPermissao = QStringLiteral("Voce ainda nao tem permissao para fazer isso.");
const QString kFalhaCompensar = QStringLiteral("Não foi possível compensar o cheque. Tente novamente.");

// A wallet row: a rule under it in narrow windows, a box of its own in the wide panel.
class LinhaCarteira : public QWidget {
public:
    // The colours are read in paintEvent, so a token change needs no more than a repaint. The
    // watcher is a child of the row and goes with it.
    explicit LinhaCarteira(bool caixa) : m_caixa(caixa) {
        setObjectName(QStringLiteral("linhaCarteira"));
        new TokenContextWatcher(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppColorsOf c = AppColorsCtx::col(this);
        if (m_caixa) {
            QPainterPath path;
            // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole line
            // inside the widget: on a row 100 wide the path runs from 0.5 to 99.5 and the pen
            // covers 0 to 100.
            path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
            p.fillPath(path, c.surfaceRaised());
            p.setPen(QPen(c.divider(), 1));
            p.drawPath(path);
        } else {
            // The rule takes the last pixel line, y = 49 on a row 50 high.
            p.fillRect(QRect(0, height() - 1, width(), 1), c.border());
        }
    }

private:
    bool m_caixa;
};

// Names the other party and falls back to the item's description when there is no name. A cheque
// numbered 123 from buyer Ana reads "CH 123 · Ana".
QString tituloItem(const CaixaCheque& item) {
    if (item.isCreditoFornecedor())
        return QStringLiteral("Credito · ") + item.fornecedorNome.value_or(item.descricao);
    return QStringLiteral("CH ") + item.numeroCheque + QStringLiteral(" · ") +
           item.compradorNome.value_or(item.descricao);
}

// A credit shows where it may be spent in place of a due date.
QString detalheItem(const CaixaCheque& item) {
    if (item.isCreditoFornecedor())
        return QStringLiteral("somente mesmo fornecedor e barco");
    return QStringLiteral("vence ") + fmtDateBr(item.vencimento);
}

// Turns a bundle's contents into the intent text, with the complement in whole cents so that equal
// amounts give equal text. Account c1, cheques a and b, no credit and a complement of 10.50 give
// "pacote|c1|a,b||1050". The four values go through one arg call, so a percent sign inside an id
// is not taken for a placeholder.
QString intentoPacote(const pacote::Resultado& r) {
    return QStringLiteral("pacote|%1|%2|%3|%4")
        .arg(r.contaId, r.chequeIds.join(QLatin1Char(',')), r.creditoIds.join(QLatin1Char(',')),
             QString::number(qRound64(r.complemento.valor() * 100)));
}

} // namespace

// Builds the total, the collapsible body and the frame around them, then hangs the async section
// in the body. The total stays outside the section, which is how it can remain in view while the
// section shows its loading look or is hidden.
HomeCaixaChequeCard::HomeCaixaChequeCard(const HomeCardContexto& contexto, bool largo, QWidget* parent)
    : HomeCartaoSection(contexto, parent), m_largo(largo) {
    setObjectName(largo ? QStringLiteral("desktopCaixaChequeCard") : QStringLiteral("caixaChequeCard"));
    m_figura = new QWidget;
    auto* fl = new QHBoxLayout(m_figura);
    fl->setContentsMargins(0, 0, 0, largo ? 0 : 6);
    fl->setSpacing(8);
    m_total = homeTexto(fmtBrlPrefixed(0), &AppColorsOf::textPrimary,
                        appFont(largo ? 24 : 22, QFont::ExtraBold), QStringLiteral("carteiraTotal"));
    m_total->setWordWrap(false);
    m_quantidade = homeTexto(QString(), &AppColorsOf::textSecondary, appFont(12.5),
                             QStringLiteral("carteiraQuantidade"));
    m_quantidade->setWordWrap(false);
    fl->addWidget(m_total, 0, Qt::AlignBaseline);
    // Where the stretch goes sets the alignment: narrow, it sits between the two labels and pushes
    // the count to the right edge; wide, it comes after both and keeps them together on the left.
    if (!largo)
        fl->addStretch();
    fl->addWidget(m_quantidade, 0, Qt::AlignBaseline);
    if (largo)
        fl->addStretch();

    m_corpo = new QWidget;
    auto* cl = new QVBoxLayout(m_corpo);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    QWidget* conteudo = montarConteudo();
    if (largo) {
        m_chevron = new QLabel;
        m_chevron->setObjectName(QStringLiteral("carteiraChevron"));
        // The panel keeps this callback as a plain function with no receiver object, so the
        // QPointer is what stops a call into a destroyed card.
        QPointer<HomeCaixaChequeCard> eu(this);
        auto* painel = new AppPanelCard(
            AppGlyph::Banknote, QStringLiteral("Caixa Cheque"),
            [eu] {
                if (eu)
                    eu->alternar();
            },
            m_chevron);
        // In the wide layout the panel's header is the expand control itself; in the narrow one it
        // is a button inside a footer widget, which is why botaoExpandir has to tell them apart.
        m_botaoExpandir = painel->header();
        m_botaoExpandir->setObjectName(QStringLiteral("verCaixaCheque"));
        painel->contentLayout()->addWidget(m_figura);
        painel->contentLayout()->addWidget(m_corpo);
        layout()->addWidget(painel);
    } else {
        auto* expandir = new AppCardFooterButton(QStringLiteral("Ver Caixa Cheque"), AppGlyph::ChevronDown);
        connect(expandir, &AppCardFooterButton::clicked, this, &HomeCaixaChequeCard::alternar);
        expandir->button()->setObjectName(QStringLiteral("verCaixaCheque"));
        m_botaoExpandir = expandir;
        auto* interno = new QWidget;
        auto* il = new QVBoxLayout(interno);
        il->setContentsMargins(0, 0, 0, 0);
        il->setSpacing(0);
        il->addWidget(homeTituloCartao(AppGlyph::Banknote, QStringLiteral("Caixa Cheque")));
        il->addWidget(m_figura);
        il->addWidget(m_corpo);
        il->addWidget(expandir);
        layout()->addWidget(homeCartao(interno));
    }

    AppAsyncSectionBase::Options opcoes;
    // A reload shows its loading too, while the figure keeps the last total.
    opcoes.whileReloading = AppAsyncSectionBase::WhileReloading::ShowLoading;
    // A failed read of the payables alone leaves the wallet's rows shown under its error.
    opcoes.contentUnderError = true;
    opcoes.loadingView = [this] { return montarCarregando(); };
    // Comes after the widgets above are built: the fill uses m_total, m_figura and m_corpo without
    // null checks.
    cl->addWidget(criarSecao(
        conteudo, [this](AppAsyncSources& s) { preencher(s); }, std::move(opcoes)));
}

// Stacks the row container, the empty message and the bundle button. The container starts without
// rows, which linhaNova adds on demand, and preencher decides which of the three show.
QWidget* HomeCaixaChequeCard::montarConteudo() {
    auto* conteudo = new QWidget;
    auto* cl = new QVBoxLayout(conteudo);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(m_largo ? 8 : 0);
    m_lista = new QWidget;
    auto* ll = new QVBoxLayout(m_lista);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(m_largo ? 8 : 0);
    cl->addWidget(m_lista);
    m_vazio =
        homeVazio(QStringLiteral("Nenhum cheque em carteira."), QStringLiteral("carteiraVazia"), !m_largo);
    cl->addWidget(m_vazio);
    // The two button types differ only in look and wrapping; both lead to abrirPacoteCheque and
    // carry the same object name on the part that is pressed.
    if (m_largo) {
        auto* botao =
            new AppTintButton(homeBotaoPainel(QStringLiteral("Selecionar conta a pagar"), AppGlyph::Check));
        connect(botao, &AppTintButton::clicked, this, &HomeCaixaChequeCard::abrirPacoteCheque);
        botao->setObjectName(QStringLiteral("selecionarContaPagar"));
        m_botaoPacote = botao;
    } else {
        auto* botao = new AppCardFooterButton(QStringLiteral("Selecionar conta a pagar"), AppGlyph::Check);
        connect(botao, &AppCardFooterButton::clicked, this, &HomeCaixaChequeCard::abrirPacoteCheque);
        botao->button()->setObjectName(QStringLiteral("selecionarContaPagar"));
        m_botaoPacote = botao;
    }
    cl->addWidget(m_botaoPacote);
    return conteudo;
}

// The open card's loading look: a spinner, narrow with its caption.
QWidget* HomeCaixaChequeCard::montarCarregando() const {
    auto* carregando = new QWidget;
    carregando->setObjectName(QStringLiteral("carteiraCarregando"));
    auto* kl = new QVBoxLayout(carregando);
    kl->setContentsMargins(0, 10, 0, 10);
    kl->addWidget(new AppSpinner(m_largo ? 18 : AppSpinner::kDiameter), 0, Qt::AlignHCenter);
    if (!m_largo) {
        QLabel* t = homeTexto(QStringLiteral("Carregando cheques em carteira..."),
                              &AppColorsOf::textSecondary, appFont(12.5));
        t->setAlignment(Qt::AlignCenter);
        kl->addWidget(t);
    }
    return carregando;
}

QWidget* HomeCaixaChequeCard::carregando() const {
    return secao()->loadingIndicator();
}

AppErrorState* HomeCaixaChequeCard::erro() const {
    return secao()->errorState();
}

// Gives the widget that is really pressed: the inner button of the narrow footer, or the wide
// button as it is.
QWidget* HomeCaixaChequeCard::botaoPacote() const {
    if (auto* f = qobject_cast<AppCardFooterButton*>(m_botaoPacote))
        return f->button();
    return m_botaoPacote;
}

// Unwraps like botaoPacote; in the wide layout the result is the panel's header.
QWidget* HomeCaixaChequeCard::botaoExpandir() const {
    if (auto* f = qobject_cast<AppCardFooterButton*>(m_botaoExpandir))
        return f->button();
    return m_botaoExpandir;
}

// Without a dashboard state the card counts as closed.
bool HomeCaixaChequeCard::expandido() const {
    return contexto().estado && contexto().estado->caixaChequeExpandido;
}

QString HomeCaixaChequeCard::totalTexto() const {
    return m_total->text();
}

QString HomeCaixaChequeCard::quantidadeTexto() const {
    return m_quantidade->text();
}

// Looks only at the rows the last fill put to use, not at spare ones kept for later. isHidden
// tells whether the button itself was hidden, so the answer does not depend on the card being on
// screen, as isVisible would.
QList<QPushButton*> HomeCaixaChequeCard::botoesCompensar() const {
    QList<QPushButton*> out;
    for (QWidget* l : m_linhas)
        if (auto* b = l->findChild<QPushButton*>(QStringLiteral("compensar")); b && !b->isHidden())
            out.append(b);
    return out;
}

void HomeCaixaChequeCard::seguirBarco(const std::optional<QString>& barcoId) {
    // The figure keeps the last wallet while a read is out, and the boat's first read has none yet: the
    // wallet before (the other boat's, or every boat's while the boats list was loading) would stand under
    // this boat's name until it answers.
    if (barcoId != this->barcoId())
        m_itens.clear();
    // The base call comes last because the comparison above needs the boat the card was following
    // until now.
    HomeCartaoSection::seguirBarco(barcoId);
}

// Flips the shared flag and leaves every visible change to the refresh, so the look is decided in
// one place, preencher. With no state to hold the flag, the click does nothing.
void HomeCaixaChequeCard::alternar() {
    if (!contexto().estado)
        return;
    contexto().estado->caixaChequeExpandido = !contexto().estado->caixaChequeExpandido;
    secao()->refresh();
}

// Reads the wallet, the payables and the user's rights, then sets the whole card from them. It
// runs again for each change, so it must leave every widget right whatever the previous fill
// showed.
void HomeCaixaChequeCard::preencher(AppAsyncSources& s) {
    using State = AppAsyncSectionBase::State;
    const std::optional<QString> barco = contexto().barcoId;
    const auto& carteira =
        s.watch(caixaChequesProvider(barco), {}, QStringLiteral("Erro ao listar Caixa Cheque"));
    // The wallet's own state: the figure shows while it loads, and a failure takes its place.
    const State estado = s.state();
    // While loading, neither branch runs and m_itens keeps the last list, which is where the
    // figure's last total comes from.
    if (estado == State::Data)
        m_itens = carteira.value();
    else if (estado == State::Error)
        logErroHolderHome(QStringLiteral("caixaChequesProvider"), barco, carteira.error());
    // The bundle offers the boat's payables: read with the wallet, so they are there when the user asks.
    if (barco)
        s.watchFailure(contasPagarProvider(barco), {}, QStringLiteral("Erro ao listar contas a pagar"));
    // The dashboard's own checks never let the account owner through by the flag alone.
    const AcessoUsuario acesso = acessoAtual(s.consumer());
    // Both rights are set before the rows are filled, because encher reads m_podeCompensar to show
    // or hide each clearing button. fluxoPacote reads m_podeMontar again on click.
    m_podeMontar = acesso.pode(AppPermissions::painelCaixaChequeMontarPacote, false);
    m_podeCompensar = acesso.pode(AppPermissions::painelCaixaChequeCompensarCheque, false);

    const bool aberto = expandido();
    const pacote::CarteiraFiguras f = pacote::carteiraFiguras(m_itens);
    m_total->setText(fmtBrlPrefixed(f.total));
    // Only the wide card swaps the count for a loading text; the narrow one keeps the last count,
    // and its open section has a caption of its own.
    m_quantidade->setText(m_largo && estado == State::Loading
                              ? QStringLiteral("Carregando cheques...")
                              : QStringLiteral("%1 em carteira").arg(f.quantidade));
    // estado was taken before the payables were watched, so it speaks for the wallet alone, while
    // s.state() below covers both. If only the payables fail on a closed card, the figure stays
    // and the body opens to show the error.
    setVisibleLaidOutLater(m_figura, estado != State::Error);
    // Closed, the card shows the section only for a failure.
    setVisibleLaidOutLater(m_corpo, aberto || s.state() == State::Error);

    // Rows are made the first time the open wallet needs them and take the next list's items; a closed card
    // has made none.
    const bool mostraLinhas = aberto && estado == State::Data;
    // Closed, loading or failed, n is 0 and the loop below hides every row already made without
    // destroying it.
    const qsizetype n = mostraLinhas ? m_itens.size() : 0;
    // Each row must be appended before the next is made: linhaNova takes the list's current size
    // as the new row's index.
    while (m_linhasFeitas.size() < n)
        m_linhasFeitas.append(linhaNova());
    m_linhas.clear();
    // With five rows made and three items, rows 0 to 2 are refilled and listed in m_linhas, and
    // rows 3 and 4 are hidden until a longer list needs them.
    for (qsizetype i = 0; i < m_linhasFeitas.size(); ++i) {
        if (i < n) {
            encher(m_linhasFeitas[i], m_itens.at(i));
            m_linhas.append(m_linhasFeitas[i].linha);
        }
        setVisibleLaidOutLater(m_linhasFeitas[i].linha, i < n);
    }
    // The list and the empty message exclude each other, and both stay hidden unless the wallet is
    // open and loaded. The bundle button also needs at least one item and the right to build a
    // bundle.
    setVisibleLaidOutLater(m_lista, mostraLinhas && !m_itens.isEmpty());
    setVisibleLaidOutLater(m_vazio, mostraLinhas && m_itens.isEmpty());
    setVisibleLaidOutLater(m_botaoPacote, mostraLinhas && !m_itens.isEmpty() && m_podeMontar);
    mostrarAlternar();
}

// Brings the expand control in line with the flag: the narrow footer changes its label and arrow,
// the wide panel its chevron. The cast gives null for the panel's header, and m_chevron is null in
// the narrow card, so one branch applies per layout.
void HomeCaixaChequeCard::mostrarAlternar() {
    const bool aberto = expandido();
    if (auto* f = qobject_cast<AppCardFooterButton*>(m_botaoExpandir)) {
        f->setLabel(aberto ? QStringLiteral("Recolher") : QStringLiteral("Ver Caixa Cheque"),
                    aberto ? AppGlyph::ChevronUp : AppGlyph::ChevronDown);
    }
    if (m_chevron) {
        const QColor cor = AppColorsCtx::col(m_chevron).textSecondary();
        m_chevron->setPixmap(tintedPixmap(appIcon(aberto ? AppGlyph::ChevronUp : AppGlyph::ChevronDown), 16,
                                          cor, m_chevron->devicePixelRatioF()));
    }
}

// Makes one blank row and adds it to the layout of m_lista, which becomes its owner; the returned
// LinhaItem only points to its parts. Nothing of an item is stored here, because encher writes the
// texts on each fill.
HomeCaixaChequeCard::LinhaItem HomeCaixaChequeCard::linhaNova() {
    LinhaItem r;
    auto* linha = new LinhaCarteira(m_largo);
    r.linha = linha;
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(m_largo ? 10 : 0, m_largo ? 8 : 10, m_largo ? 10 : 0, m_largo ? 8 : 10);
    h->setSpacing(10);
    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(2);
    r.titulo = homeTexto(QString(), &AppColorsOf::textPrimary,
                         appFont(m_largo ? 12.5 : 13.5, QFont::DemiBold), QStringLiteral("itemTitulo"), 1);
    esquerda->addWidget(r.titulo);
    r.detalhe = homeTexto(QString(), &AppColorsOf::textSecondary, appFont(m_largo ? 11.5 : 12),
                          QStringLiteral("itemDetalhe"), 1);
    esquerda->addWidget(r.detalhe);
    h->addLayout(esquerda, 1);
    auto* direita = new QVBoxLayout;
    direita->setSpacing(2);
    auto* valor = new AppFitLabel;
    r.valor = valor;
    valor->setObjectName(QStringLiteral("itemValor"));
    valor->setFont(appFont(m_largo ? 11.5 : 13.5, QFont::Bold));
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setMaximumWidth(kValorMaximo);
    // Run once now and again by the watcher on a token change. The watcher is a child of the
    // label, so the captured pointer is not used after the label is gone.
    const auto pintar = [valor] { setTextColor(valor, AppColorsCtx::col(valor).textPrimary()); };
    pintar();
    new TokenContextWatcher(valor, pintar);
    direita->addWidget(valor, 0, Qt::AlignRight);
    // A compact text button: the row stays one amount high.
    auto* compensar = new QPushButton(QStringLiteral("Compensar"));
    r.compensar = compensar;
    compensar->setObjectName(QStringLiteral("compensar"));
    compensar->setFlat(true);
    compensar->setFont(appFont(12, QFont::DemiBold));
    compensar->setCursor(Qt::PointingHandCursor);
    const auto pintarBotao = [compensar] {
        compensar->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 2px 0; color: %1; }")
                                     .arg(AppColorsCtx::col(compensar).primary().name()));
    };
    pintarBotao();
    new TokenContextWatcher(compensar, pintarBotao);
    // The row's item as filled last.
    const qsizetype indice = m_linhasFeitas.size();
    // The row keeps its position, not its item, because rows are reused: after a refill, row 0
    // clears whatever cheque stands first then. The bound check covers a list that has become
    // shorter or empty since the row was filled.
    connect(compensar, &QPushButton::clicked, this, [this, indice] {
        if (indice < m_itens.size())
            compensarCheque(m_itens.at(indice));
    });
    direita->addWidget(compensar, 0, Qt::AlignRight);
    h->addLayout(direita);
    m_lista->layout()->addWidget(linha);
    return r;
}

// Rows are reused between items, so anything that differs from one item to the next has to be
// written here, or the previous item's value would remain. The button's visibility is set each
// time for the same reason.
void HomeCaixaChequeCard::encher(const LinhaItem& r, const CaixaCheque& item) {
    r.titulo->setFullText(tituloItem(item));
    r.detalhe->setFullText(detalheItem(item));
    r.valor->setText(fmtBrlPrefixed(item.valor));
    // A supplier credit is spent only in a bundle: it is never cleared.
    setVisibleLaidOutLater(r.compensar, !item.isCreditoFornecedor() && m_podeCompensar);
}

// The widget that dialogs, snackbars and mutations hang on: the dashboard if the context has one,
// otherwise the card itself. The const_cast lets a const method hand the card out as a parent.
QWidget* HomeCaixaChequeCard::dono() const {
    return contexto().tela ? contexto().tela : const_cast<HomeCaixaChequeCard*>(this);
}

// Returns the mutation of this name, creating it on first use. The name decides what is shared:
// bundles use a single "pacote" mutation, while "compensar|7" and "compensar|8" are separate, so
// clearing one cheque does not tie up the other.
AppMutation* HomeCaixaChequeCard::mutacao(const QString& nome) {
    // Kept by the dashboard, not by the card: a rebuild of the card (a change of width, say) between a
    // failure and its retry must not lose the intent's Idempotency-Key.
    QWidget* tela = dono();
    const QString objeto = QStringLiteral("mutacaoCarteira:") + nome;
    // Mutations are created as direct children of the owner, so a search one level deep finds them
    // without walking the whole dashboard.
    if (auto* m = tela->findChild<AppMutation*>(objeto, Qt::FindDirectChildrenOnly))
        return m;
    AppMutation::Messages mensagens;
    mensagens.fallback = QStringLiteral("Erro ao montar pacote de cheques");
    if (nome != QLatin1String("pacote")) {
        // The clearing says its failure with its own fixed text.
        mensagens.showFailure = false;
        mensagens.fallback = QStringLiteral("Erro ao compensar cheque");
    }
    auto* m = new AppMutation(tela, mensagens);
    m->setObjectName(objeto);
    return m;
}

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
// handle.
void HomeCaixaChequeCard::abrirPacoteCheque() {
    fluxoPacote(QPointer<HomeCaixaChequeCard>(this));
}

// Checks the right and the boat, waits for the payables, then opens the dialog and waits for it to
// close. The card comes in as a QPointer because it may be destroyed during either wait.
QCoro::Task<> HomeCaixaChequeCard::fluxoPacote(QPointer<HomeCaixaChequeCard> self) {
    if (!self)
        co_return;
    // Held apart from the card, so a message can still be shown on the dashboard when the card is
    // gone but the screen remains.
    QPointer<QWidget> tela(self->dono());
    if (!self->m_podeMontar) {
        AppSnackbar::show(tela, kSemPermissao, SnackbarOptions{});
        co_return;
    }
    if (!self->contexto().barcoId) {
        AppSnackbar::show(tela, QStringLiteral("Selecione um barco antes de montar o pacote."),
                          SnackbarOptions{});
        co_return;
    }
    // The boat and the wallet are copied before the first wait; the card's own members may already
    // belong to another boat when the coroutine resumes.
    const QString barco = *self->contexto().barcoId;
    const QList<CaixaCheque> carteira = self->m_itens;
    QPointer<ProviderContainer> pc(self->contexto().container);
    QList<ContaPagar> contas;
    try {
        // The payables are read with the wallet; a first read still under way is waited for.
        const auto fonte = contasPagarProvider(std::optional<QString>(barco));
        contas = co_await pc->future(fonte);
    } catch (...) {
        // A failed read is never taken for "no open payable".
        if (tela)
            AppSnackbar::show(
                tela, userTextOf(std::current_exception(), QStringLiteral("Erro ao listar contas a pagar")),
                AppMutation::failureStyle());
        co_return;
    }
    // Both can have been destroyed while the payables were awaited, and the dialog needs the
    // screen as parent and the card for its mutation.
    if (!self || !tela)
        co_return;
    const QList<ContaPagar> oferecidas = pacote::contasOferecidas(contas, barco);
    if (oferecidas.isEmpty()) {
        AppSnackbar::show(tela, QStringLiteral("Nenhuma conta a pagar aberta."), SnackbarOptions{});
        co_return;
    }
    QPointer<HomePacoteChequeDialog> dialogo = new HomePacoteChequeDialog(tela, oferecidas, carteira);
    AppMutation* m = self->mutacao(QStringLiteral("pacote"));
    // The mutation outlives this dialog and serves later ones too. Making the dialog the receiver
    // ends the connection with it.
    QObject::connect(m, &AppMutation::busyChanged, dialogo, [dialogo](bool busy) {
        if (dialogo)
            dialogo->setBusy(busy);
    });
    // The bundle is the boat's it was offered for, even if the dashboard moves to another boat meanwhile.
    dialogo->setActionHandler([self, dialogo, barco] {
        if (self && dialogo && dialogo->resumo().podeGerar)
            self->enviarPacote(dialogo, barco);
    });
    dialogo->open();
    Q_EMIT self->dialogoAberto(dialogo);
    co_await awaitDialog(dialogo);
    // The pointer is already null if the screen was destroyed with the dialog in it. deleteLater
    // leaves the deletion to the event loop, so a signal still being delivered by the dialog can
    // finish first.
    if (dialogo)
        dialogo->deleteLater();
}

// Sends the bundle chosen in the dialog, which must not be null here; the action handler checks
// that before calling. The dialog stays open during the write and closes only on success, so after
// a failure the user's choices are still there for a retry.
void HomeCaixaChequeCard::enviarPacote(QPointer<HomePacoteChequeDialog> dialogo, const QString& barcoId) {
    const pacote::Resultado r = dialogo->resultado();
    ProviderContainer* pc = contexto().container;
    const std::optional<QString> barco = barcoId;
    AppWrite<void> w;
    // The same bundle sent again after a failure or a lost answer repeats its key, so the service books it
    // once; a bundle with other contents is another intent.
    w.intent = intentoPacote(r);
    // Captures copies of the boat and the result, not the card or the dialog, since either may be
    // gone when a retry runs. chave is the key the mutation supplies for this intent.
    w.send = [pc, barco, r](QString chave) -> QCoro::Task<void> {
        return pc->notifier(caixaChequesProvider(barco))
            .montarPacote(r.chequeIds, r.contaId, r.creditoIds, r.complemento, chave);
    };
    w.successText = [] { return QStringLiteral("Pacote enviado para Contas a Pagar."); };
    // accept() also ends the wait in fluxoPacote, which then disposes of the dialog.
    w.onSuccess = [dialogo] {
        if (dialogo)
            dialogo->accept();
    };
    mutacao(QStringLiteral("pacote"))->run(std::move(w));
}

// The item arrives as a reference into m_itens, which a refill can replace while the question is
// open, so the coroutine takes its own copy.
void HomeCaixaChequeCard::compensarCheque(const CaixaCheque& item) {
    fluxoCompensar(QPointer<HomeCaixaChequeCard>(this), item);
}

// Asks for confirmation and then clears one cheque. Supplier credits are turned away here as well,
// whatever the row's button shows.
QCoro::Task<> HomeCaixaChequeCard::fluxoCompensar(QPointer<HomeCaixaChequeCard> self, CaixaCheque item) {
    if (!self || item.isCreditoFornecedor())
        co_return;
    QPointer<QWidget> tela(self->dono());
    // The cheque is the boat's it was shown for, even if the dashboard moves to another boat meanwhile.
    const std::optional<QString> barco = self->contexto().barcoId;
    AppConfirmOptions o;
    o.title = QStringLiteral("Compensar cheque");
    o.text = QStringLiteral("Compensar CH ") + item.numeroCheque + QStringLiteral(" no valor de ") +
             fmtBrlPrefixed(item.valor) +
             QStringLiteral("? O valor entra no Caixa Principal e o cheque sai da carteira.");
    o.action = QStringLiteral("Compensar");
    AppDialog* pergunta = AppDialog::confirmation(tela, o);
    QPointer<AppDialog> dialogo(pergunta);
    pergunta->open();
    Q_EMIT self->dialogoAberto(pergunta);
    const DialogResult resposta = co_await awaitDialog(pergunta);
    // Disposed of before the checks below, so the dialog is released after a refusal or when the
    // card has gone too.
    if (dialogo)
        dialogo->deleteLater();
    // Any answer other than Confirmed, such as closing the dialog, ends here without a write.
    if (!self || !tela || resposta != DialogResult::Confirmed)
        co_return;
    ProviderContainer* pc = self->contexto().container;
    const QString id = item.id;
    AppWrite<void> w;
    // The id alone identifies the intent: clearing the same cheque again after a failure counts as
    // the same request, and another cheque is a different one.
    w.intent = QStringLiteral("compensar|") + id;
    w.send = [pc, barco, id](QString chave) -> QCoro::Task<void> {
        return pc->notifier(caixaChequesProvider(barco)).compensarCheque(id, chave);
    };
    w.successText = [] { return QStringLiteral("Cheque compensado no Caixa Principal."); };
    // Needed because mutacao turns off the built-in failure message for clearings. It captures the
    // screen, not the card, since the mutation can finish after the card was rebuilt. The report
    // goes first and does not depend on the screen still being there.
    w.onFailure = [tela](const WriteFailure& falha) {
        if (auto* r = ErrorReporter::global())
            r->capture(falha.text);
        if (tela)
            AppSnackbar::show(tela, falha.textOr(kFalhaCompensar), AppMutation::failureStyle());
    };
    self->mutacao(QStringLiteral("compensar|") + id)->run(std::move(w));
}

#include "moc_home_caixa_cheque_card.cpp"
