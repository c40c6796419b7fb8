/*
 * Shows the finished sales of one trip with their totals, and edits or deletes them through
 * dialogs. The constructor builds the fixed widgets and hands the sales part to an async section,
 * whose callback, render, copies the providers' data and the user's rights into members. From
 * those members preencher draws the figures and the keyed rows. A row's buttons carry the sale's
 * id back to the static coroutines editar and excluir, which wait for a dialog, write through the
 * repository and announce the change with invalidarVendas. The figure and row widgets must exist
 * before render or preencher runs, as both use them unchecked.
 */
#include "features/viagens/presentation/vendas_consolidacao_screen.h"

#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/viagens/data/venda_entry.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/editar_venda_dialog.h"
#include "features/viagens/presentation/vendas_comum.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Colours of a sale's status pill, by its exact text.
AppBadgeTones tonsStatus(const QString& s) {
    if (s == QLatin1String("Pago") || s == QLatin1String("lancada"))
        return {&AppColorsOf::successSoft, &AppColorsOf::successText};
    if (s == QLatin1String("A receber"))
        return {&AppColorsOf::warningSoft, &AppColorsOf::warning};
    if (s == QLatin1String("Cheque pendente"))
        return {&AppColorsOf::warningSurface, &AppColorsOf::warningText};
    // A status not listed above still gets a pill, in the muted tones.
    return {&AppColorsOf::surfaceMuted, &AppColorsOf::textSecondary};
}

const AppPermissionTarget& kEditar = AppPermissions::vendasVendasConsolidacaoEditar;
const AppPermissionTarget& kExcluir = AppPermissions::vendasVendasConsolidacaoExcluir;

} // namespace

// ------------------------------------------------------------------------------------------------ screen

VendasConsolidacaoScreen::VendasConsolidacaoScreen(ProviderContainer& container, Router& router,
                                                   std::optional<QString> viagemId, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_id(std::move(viagemId)) {
    setObjectName(QStringLiteral("VendasConsolidacaoScreen"));
    // An empty id is turned into no id, so the rest of the class tests m_id alone before it builds
    // a route or a provider key from it.
    if (m_id && m_id->isEmpty())
        m_id.reset();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(800);
    outer->addWidget(m_scaffold);
    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("Consolidação");
    topbar.chipText = QStringLiteral("Vendas fechadas");
    topbar.subtitle =
        m_id ? QStringLiteral("Carregando viagem...") : QStringLiteral("Nenhuma viagem selecionada");
    // The back callbacks outlive this constructor, so they hold a copied pointer to the router.
    // The router must therefore outlive the screen.
    Router* r = &router;
    topbar.onBack = [r] {
        if (r->canPop())
            r->pop();
    };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_scaffold->useAppBottomNav(container, router, QStringLiteral("viagens"));
    m_scaffold->setTitle(QStringLiteral("Consolidação de Vendas"));
    m_scaffold->setSubtitle(*topbar.subtitle);
    auto* chip = new AppStatusBadge(QStringLiteral("Vendas fechadas"), AppBadgeVariant::Success, true);
    m_scaffold->setHeaderAction(chip);

    // This and montarVendas below come before the async section is made, because render and
    // preencher write into the widgets they create without testing for null.
    montarFiguras();

    // Sales per buyer.
    auto* corpo = new QWidget;
    auto* cl = new QVBoxLayout(corpo);
    cl->setContentsMargins(0, 0, 0, 0);
    m_adicionar = new AppButton(QStringLiteral("Adicionar"), AppButton::Kind::Outlined);
    m_adicionar->setObjectName(QStringLiteral("adicionar"));
    m_adicionar->setTones({&AppColorsOf::primarySoft, &AppColorsOf::primary, &AppColorsOf::primaryBorder});
    connect(m_adicionar, &QPushButton::clicked, this, [this] {
        // Without a trip there is no route to build. The button is hidden then too, as render
        // leaves the edit right false when m_id is empty.
        if (m_id)
            m_router.push(QStringLiteral("/viagens/") + *m_id + QStringLiteral("/vendas-lancar?nova=1"));
    });
    auto* topo = new QWidget;
    auto* tl = new QHBoxLayout(topo);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addStretch();
    tl->addWidget(m_adicionar);
    cl->addWidget(topo);
    montarVendas(cl);
    m_scaffold->addSection(AppCard::titled(QStringLiteral("Vendas por cliente"), corpo));
    m_voltar = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Outlined);
    connect(m_voltar, &QPushButton::clicked, this, [r] {
        if (r->canPop())
            r->pop();
    });
    m_scaffold->addSection(m_voltar);
    m_scaffold->addSpacing(80);
    m_scaffold->addStretch();
    // preencher turns the theme's colours into plain values, so it has to run again when they
    // change. The rows follow because formaDaLinha puts the colour names into their keys.
    new TokenContextWatcher(this, [this] { preencher(); });

    // The sales keep showing while they reload, and after a reload that failed.
    AppAsyncSectionBase::Options opcoes;
    opcoes.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    // montarVendas already placed this widget in the layout. It is taken out so that the async
    // section can wrap it and stand in the same place, under the row with the add button; skipping
    // this would leave the layout managing a widget that belongs inside the section.
    cl->removeWidget(m_vendasSecao);
    m_secao = new AppAsyncMultiSection(
        container, m_vendasSecao, [this](AppAsyncSources& s) { render(s); }, opcoes);
    m_secao->setObjectName(QStringLiteral("secaoVendas"));
    cl->addWidget(m_secao);
}

void VendasConsolidacaoScreen::montarFiguras() {
    // Figures.
    auto kpi = [](const QString& titulo, QLabel* valor, QLabel* linha) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        auto* t = rotuloVendas(titulo);
        l->addWidget(t);
        // Replaces the default size of 13 that rotuloVendas gave the label. The caller makes the
        // label, so it can keep it in a member and preencher can refill it later.
        valor->setFont(appFont(22, QFont::Bold));
        l->addWidget(valor);
        l->addWidget(linha);
        return AppCard::flat(w);
    };
    // Shown until preencher first runs. The escape takes exactly four hex digits, so this reads as
    // a no-break space followed by "0k"; the space keeps the sign and the figure on one line in a
    // label that wraps.
    m_totalVendido = rotuloVendas(QStringLiteral("R$\u00A00k"));
    m_totalVendido->setObjectName(QStringLiteral("totalVendido"));
    m_totalLinha = rotuloVendas(QString());
    m_totalLinha->setObjectName(QStringLiteral("totalLinha"));
    m_clientes = rotuloVendas(QStringLiteral("0"));
    m_clientes->setObjectName(QStringLiteral("clientes"));
    auto* kpis = new QWidget;
    auto* kl = new QHBoxLayout(kpis);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->setSpacing(12);
    kl->addWidget(kpi(QStringLiteral("Total vendido"), m_totalVendido, m_totalLinha), 1);
    kl->addWidget(kpi(QStringLiteral("Clientes"), m_clientes, rotuloVendas(QStringLiteral("Compradores"))),
                  1);
    m_scaffold->addSection(kpis);
}

void VendasConsolidacaoScreen::montarVendas(QVBoxLayout* cl) {
    // The sales' loading and failure show in place of the lines and the total.
    auto* vendas = new QWidget;
    auto* vl = new QVBoxLayout(vendas);
    vl->setContentsMargins(0, 0, 0, 0);
    // The text is fixed here; render only shows or hides the label, by whether the trip has sales.
    m_estado = rotuloVendas(QStringLiteral("Nenhuma venda lançada para esta viagem."));
    m_estado->setObjectName(QStringLiteral("estado"));
    vl->addWidget(m_estado);
    m_linhas = new QWidget;
    m_linhas->setObjectName(QStringLiteral("linhas"));
    m_linhasLayout = new QVBoxLayout(m_linhas);
    m_linhasLayout->setContentsMargins(0, 0, 0, 0);
    m_linhasLayout->setSpacing(10);
    // Replaces the member's initial value, which has no layout to put rows in. preencher must not
    // ask for a row before this assignment.
    m_linhasPorChave = AppKeyedRows(m_linhasLayout, AppKeyedRows::Unasked::Delete);
    vl->addWidget(m_linhas);
    m_totalGeral = rotuloVendas(QString(), 15, QFont::Bold);
    m_totalGeral->setObjectName(QStringLiteral("totalGeral"));
    m_totalGeral->setAlignment(Qt::AlignRight);
    auto* totalRow = new QWidget;
    auto* trl = new QHBoxLayout(totalRow);
    trl->setContentsMargins(0, 8, 0, 0);
    trl->addWidget(rotuloVendas(QStringLiteral("TOTAL"), 15, QFont::Bold));
    trl->addWidget(m_totalGeral, 1);
    vl->addWidget(totalRow);
    m_vendasSecao = vendas;
    cl->addWidget(vendas);
}

VendasConsolidacaoScreen::~VendasConsolidacaoScreen() = default;

// Starts from empty lists and no rights on each run, so a screen without a trip, or a source that
// holds no value yet, ends with no rows and no buttons instead of what an earlier run left. The
// rights are settled before preencher, because they are part of each row's key.
void VendasConsolidacaoScreen::render(AppAsyncSources& s) {
    const AcessoUsuario acesso = acessoAtual(s.consumer());
    bool permite = false;
    m_vendas.clear();
    m_peixes.clear();
    m_compradores.clear();
    if (m_id) {
        // The edit picks from the species and buyers: the sales show once both are read, so an edit never
        // opens on lists still on their way (a save would take the sale's fish for unknown species).
        const auto& peixes = s.watch(peixesProvider);
        if (peixes.hasValue())
            m_peixes = peixes.value();
        const auto& compradores = s.watch(compradoresProvider);
        if (compradores.hasValue())
            m_compradores = compradores.value();
        // Watched through the plain consumer and not through s, like the boat's name below: the
        // trip only feeds the subtitle and the rights, so the sales need not wait for it.
        const auto& v = s.consumer().watch(viagemDetalheProvider(*m_id));
        if (v.hasValue()) {
            const ViagemStatus& st = v.value().status;
            // In VendasLancadas the user's permissions alone decide; in Fechada the user must be
            // the dono as well. Any other stage, or a trip not loaded yet, leaves permite false
            // and so hides each action.
            permite = st == EtapaViagem::VendasLancadas || (st == EtapaViagem::Fechada && acesso.dono);
        }
        const QString sub = v.hasValue()
                                ? viagemComBarco(v.value().numero, nomeBarco(s.consumer(), v.value().barcoId))
                                : QStringLiteral("Carregando viagem...");
        m_scaffold->setSubtitle(sub);
        if (m_topbar)
            m_topbar->setSubtitle(sub);
        // The sales are converted in the order the service gave them. An index into m_vendas is
        // therefore good only until the next render, which is why the row buttons keep ids.
        const auto& vendas = s.watch(viagemVendasProvider(*m_id));
        if (vendas.hasValue())
            for (const Venda& venda : vendas.value().items)
                m_vendas.append(VendaFechada::from(venda));
    }
    // Stage and permission must both allow the action, and the two permissions are separate: a
    // user may be able to edit and not delete, or the reverse.
    m_podeEditar = permite && acesso.pode(kEditar, true);
    m_podeExcluir = permite && acesso.pode(kExcluir, true);
    // Adding has no right of its own on this screen; it follows the edit right.
    m_adicionar->setVisible(m_podeEditar);
    m_estado->setVisible(m_vendas.isEmpty());
    preencher();
}

void VendasConsolidacaoScreen::preencher() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // The sums come from the same list as the rows, so the card at the top and the TOTAL line
    // cannot disagree with what is listed. With no sales they are all zero and the labels are
    // still written.
    double qtd = 0, kg = 0;
    Dinheiro total;
    for (const VendaFechada& v : m_vendas) {
        qtd += v.qtd;
        kg += v.kg;
        total += v.total;
    }
    // The card shows the amount shortened to whole thousands; the full amount stands in the TOTAL
    // line below, from the same sum.
    m_totalVendido->setText(fmtBrlCompacto(total, FormaCompacta::MilharesInteiros));
    setTextColor(m_totalVendido, c.successText());
    m_totalLinha->setText(fmtQtdVenda(qtd) + QStringLiteral(" · ") + fmtKgConsolidacao(kg));
    setTextColor(m_totalLinha, c.textSecondary());
    m_clientes->setText(QString::number(m_vendas.size()));
    m_totalGeral->setText(fmtBrlPrefixed(total));
    setTextColor(m_totalGeral, c.successText());
    setTextColor(m_estado, c.textMuted());

    // A sale's row stays while what it shows is the same (its focus with it); one that changed is made
    // anew, and takes the keys its old row had.
    m_linhasPorChave.begin();
    for (int i = 0; i < m_vendas.size(); ++i) {
        // The function builds a row only when none is held under this key. The sale's id goes in
        // beside the key, so that a changed sale's new row can be tied to its old one.
        QWidget* w = m_linhasPorChave.row(
            formaDaLinha(i), [this, i] { return linhaDeVenda(i); }, m_vendas[i].id);
        // Set here as well as in linhaDeVenda, because a kept row may have moved: when the first
        // sale is deleted, the row named "venda1" stays and must become "venda0".
        w->setObjectName(QStringLiteral("venda%1").arg(i));
    }
    m_linhasPorChave.end();
}

// The key lists the texts, rights and colours that linhaDeVenda draws from. Anything new drawn
// there must be added here, or a kept row goes on showing the old value.
QString VendasConsolidacaoScreen::formaDaLinha(int i) const {
    const AppColorsOf c = AppColorsCtx::col(this);
    const VendaFechada& v = m_vendas[i];
    // The rights go in as one number, edit counting 2 and delete 1: 3 means both, 2 edit alone, 0
    // neither, so a change in either remakes the buttons. The separator keeps neighbouring texts
    // apart, so that "ab" before "c" does not give the same key as "a" before "bc".
    return QStringList{v.id,
                       v.compradorNome,
                       detalheVendaFechada(v),
                       v.justificativa,
                       fmtBrlPrefixed(v.total),
                       v.status,
                       QString::number(int(m_podeEditar) * 2 + int(m_podeExcluir)),
                       c.successText().name(),
                       c.textSecondary().name(),
                       c.warningText().name(),
                       c.textMuted().name()}
        .join(QChar(0x1f));
}

int VendasConsolidacaoScreen::indiceDaVenda(const QString& id) const {
    for (int i = 0; i < m_vendas.size(); ++i)
        if (m_vendas[i].id == id)
            return i;
    // The sale left the list after the button was made. editarVenda and excluirVenda take -1 as
    // nothing to do.
    return -1;
}

QWidget* VendasConsolidacaoScreen::linhaDeVenda(int i) {
    const AppColorsOf c = AppColorsCtx::col(this);
    // A reference into m_vendas, which render clears and refills. It serves only while the row is
    // built; what the buttons need later is copied into their lambdas.
    const VendaFechada& v = m_vendas[i];
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("venda%1").arg(i));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* esquerda = new QWidget;
    auto* el = new QVBoxLayout(esquerda);
    el->setContentsMargins(0, 0, 0, 0);
    el->setSpacing(2);
    el->addWidget(rotuloVendas(v.compradorNome, 14, QFont::Bold));
    auto* detalhe = rotuloVendas(detalheVendaFechada(v));
    detalhe->setObjectName(QStringLiteral("detalhe"));
    setTextColor(detalhe, v.temDivergencia ? c.warningText() : c.textSecondary());
    el->addWidget(detalhe);
    // A justification of spaces alone adds no line, so it leaves no gap under the detail.
    if (!v.justificativa.trimmed().isEmpty()) {
        auto* j = rotuloVendas(v.justificativa, 12);
        // Caps the text at two lines with 2 pixels to spare: a line spacing of 16 gives a height
        // of 34, and a longer justification is cut there so that one sale cannot fill the page.
        j->setMaximumHeight(j->fontMetrics().lineSpacing() * 2 + 2);
        setTextColor(j, c.textMuted());
        el->addWidget(j);
    }
    h->addWidget(esquerda, 1);
    auto* direita = new QWidget;
    auto* dl = new QVBoxLayout(direita);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(4);
    auto* valor = rotuloVendas(fmtBrlPrefixed(v.total), 14, QFont::Bold);
    valor->setAlignment(Qt::AlignRight);
    setTextColor(valor, c.successText());
    dl->addWidget(valor);
    auto* badge = new AppStatusBadge(v.status, tonsStatus(v.status));
    badge->setObjectName(QStringLiteral("status"));
    dl->addWidget(badge, 0, Qt::AlignRight);
    // With neither right the whole strip is left out, so the value and the status take no extra
    // space for it.
    if (m_podeEditar || m_podeExcluir) {
        auto* botoes = new QWidget;
        auto* bl = new QHBoxLayout(botoes);
        bl->setContentsMargins(0, 0, 0, 0);
        if (m_podeEditar) {
            auto* e = new AppButton(QStringLiteral("Editar"), AppButton::Kind::Outlined);
            e->setObjectName(QStringLiteral("editar"));
            e->setTones({&AppColorsOf::primarySoft, &AppColorsOf::primary, &AppColorsOf::primaryBorder});
            // The id is looked up at the click, not when the row is built: a kept row can stand at
            // another index by then, and a fixed index would open a different sale.
            connect(e, &QPushButton::clicked, this, [this, id = v.id] { editarVenda(indiceDaVenda(id)); });
            bl->addWidget(e);
        }
        if (m_podeExcluir) {
            auto* x = new AppButton(QStringLiteral("Excluir"), AppButton::Kind::Outlined);
            x->setObjectName(QStringLiteral("excluir"));
            x->setTones({&AppColorsOf::dangerSoft, &AppColorsOf::danger, &AppColorsOf::danger});
            connect(x, &QPushButton::clicked, this, [this, id = v.id] { excluirVenda(indiceDaVenda(id)); });
            bl->addWidget(x);
        }
        dl->addWidget(botoes, 0, Qt::AlignRight);
    }
    h->addWidget(direita);
    return row;
}

void VendasConsolidacaoScreen::editarVenda(int indice) {
    // The returned task is not awaited; the coroutine runs on by itself. It gets a guarded pointer
    // and a copy of the sale, since neither the screen nor the list entry is sure to last as long
    // as the dialog.
    if (m_id && indice >= 0 && indice < m_vendas.size())
        editar(QPointer<VendasConsolidacaoScreen>(this), m_vendas[indice]);
}

void VendasConsolidacaoScreen::excluirVenda(int indice) {
    if (m_id && indice >= 0 && indice < m_vendas.size())
        excluir(QPointer<VendasConsolidacaoScreen>(this), m_vendas[indice]);
}

// Static and with its arguments by value, so that nothing in it leans on a live screen. After each
// co_await self can be null and has to be tested before use.
QCoro::Task<> VendasConsolidacaoScreen::editar(QPointer<VendasConsolidacaoScreen> self, VendaFechada venda) {
    QPointer<EditarVendaDialog> dialog =
        new EditarVendaDialog(self, venda, self->m_peixes, self->m_compradores);
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    const DialogResult r = co_await awaitDialog(dialog);
    // Read before deleteLater, while the dialog still exists. If it was destroyed during the wait
    // there is no body, and the check below ends the edit without a write.
    std::optional<VendaEnvio> corpo = dialog ? dialog->corpo() : std::nullopt;
    if (dialog)
        dialog->deleteLater();
    // self is tested first because the last condition goes through it. A confirmed dialog without
    // a body also ends here.
    if (!self || r != DialogResult::Confirmed || !corpo || !self->m_id)
        co_return;
    // The trip's id and boat are copied out now, because the screen may be gone when the write
    // ends. If the trip is not loaded, barco stays empty and invalidarVendas refreshes the lists
    // of all boats instead of one.
    const QString viagemId = *self->m_id;
    std::optional<QString> barco;
    if (const auto& v = self->m_container.read(viagemDetalheProvider(viagemId)); v.hasValue())
        barco = v.value().barcoId;
    auto repo = self->m_container.read(viagemRepositoryProvider);
    // Guarded apart from self: the user may leave the screen while the write runs, and the other
    // screens still have to hear that the sale changed.
    QPointer<ProviderContainer> container(&self->m_container);
    std::optional<QString> erro;
    try {
        // Named first: g++ 12 destroys twice what is built inside a co_await expression.
        const std::function<QCoro::Task<void>()> enviarEscrita = [&] {
            // Capturing by reference holds here because the repository, the ids and the body are
            // locals of the coroutine, whose frame lives until the co_await below has finished.
            return repo->updateVenda(viagemId, venda.id, *corpo);
        };
        const QString assuntoEscrita = QStringLiteral("Consolidação");
        co_await PendingWrites::track<void>(self.data(), assuntoEscrita, enviarEscrita);
    } catch (...) {
        // Nobody awaits this task, so an exception let out would reach no one. It is kept as text,
        // which the toast shows in place of the success message.
        erro = exceptionText(std::current_exception());
    }
    // Needs the container but not the screen, and runs only after a write that succeeded; a failed
    // one leaves the held lists as they are.
    if (!erro && container)
        invalidarVendas(*container, viagemId, barco);
    if (self)
        vendasToast(self, erro ? *erro : QStringLiteral("Venda atualizada"));
}

// Follows the same path as editar: ask, copy what the write needs, write, refresh, tell. The
// differences are a plain confirmation, which has no body to read, and an idempotency key for the
// delete.
QCoro::Task<> VendasConsolidacaoScreen::excluir(QPointer<VendasConsolidacaoScreen> self, VendaFechada venda) {
    AppConfirmOptions pergunta;
    pergunta.title = QStringLiteral("Excluir venda?");
    pergunta.text =
        QStringLiteral("Você está prestes a excluir a venda de ") + venda.compradorNome +
        QStringLiteral(". A conta a receber vinculada também será removida se ainda estiver aberta.");
    pergunta.action = QStringLiteral("Excluir");
    pergunta.destructive = true;
    QPointer<AppDialog> dialog = AppDialog::confirmation(self, pergunta);
    dialog->setObjectName(QStringLiteral("excluirVendaDialog"));
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    const DialogResult r = co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    if (!self || r != DialogResult::Confirmed || !self->m_id)
        co_return;
    // Copied before the write for the same reason as in editar: after the next co_await the screen
    // and its m_id may no longer exist.
    const QString viagemId = *self->m_id;
    std::optional<QString> barco;
    if (const auto& v = self->m_container.read(viagemDetalheProvider(viagemId)); v.hasValue())
        barco = v.value().barcoId;
    auto repo = self->m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&self->m_container);
    std::optional<QString> erro;
    try {
        // Named first: g++ 12 destroys twice what is built inside a co_await expression.
        const IdempotencyKey chave = self->m_exclusoes.keyFor(venda.id);
        // The key above is asked for under the sale's id before the write starts. It is a local of
        // the frame, so the lambda can refer to it for as long as the write runs.
        const std::function<QCoro::Task<void>()> enviarEscrita = [&] {
            return repo->deleteVenda(viagemId, venda.id, chave);
        };
        const QString assuntoEscrita = QStringLiteral("Consolidação");
        co_await PendingWrites::track<void>(self.data(), assuntoEscrita, enviarEscrita);
    } catch (...) {
        erro = exceptionText(std::current_exception());
    }
    // The delete is marked done only after success; a failure leaves its entry in m_exclusoes for
    // the next try. The entry belongs to the screen, so this step needs self, while the refresh
    // below does not.
    if (!erro && self)
        self->m_exclusoes.succeeded(venda.id);
    if (!erro && container)
        invalidarVendas(*container, viagemId, barco);
    if (self)
        vendasToast(self, erro ? *erro : QStringLiteral("Venda excluída"));
}

void VendasConsolidacaoScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The button's visibility is set nowhere else. Qt sends a resize event before a widget is
    // first shown, so the starting state comes from here as well.
    m_voltar->setVisible(!AppColorsCtx::isWide(this));
}

#include "moc_vendas_consolidacao_screen.cpp"
