/*
 * Runs the money page of one trip: expense sections by phase, one entry form that moves between
 * them, and a footer with the total, the statement, the release and close actions and the
 * shortcuts. The trip section, the expense list and the consumer each store what they read in
 * members and call render(), which works out what is visible from those members and the resolved
 * phase. Typed text stays in the form's fields, while the chosen category, supplier and payment
 * method live in members, because render() refills the combos. Writes go through two AppMutation
 * objects, and each captures its values and guarded pointers before it is sent. The body must
 * exist before the consumer does, and render() returns at once until both are there.
 */
#include "features/financeiro/presentation/viagem_financeiro_screen.h"

#include "core/auth/session_providers.h"
#include "core/http/idempotency_key.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/ajustes/data/ajustes_registros_providers.h"
#include "features/ajustes/data/ajustes_repository.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/financeiro/data/acerto_repository.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/presentation/dialogs/fechar_viagem_dialog.h"
#include "features/viagens/data/viagem_datas.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_date_field_picker.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

using namespace viagem_financeiro;

namespace {

// The permissions asked before a write control is shown. Launching, editing and deleting pass true
// as the second argument of pode(), closing passes false; a new check has to follow the same split
// or two controls for one action may disagree.
const AppPermissionTarget& kLancar = AppPermissions::financeiroViagemFinanceiroLancar;
const AppPermissionTarget& kEditar = AppPermissions::financeiroViagemFinanceiroEditar;
const AppPermissionTarget& kExcluir = AppPermissions::financeiroViagemFinanceiroExcluir;
const AppPermissionTarget& kFechar = AppPermissions::financeiroViagemFinanceiroFechar;

// The screen a trip shortcut opens; none for the statement while no trip is open.
QString caminhoAtalho(const QString& chave, const std::optional<QString>& viagemId) {
    // The key is the shortcut's own label, written again in buildRodape() and recovered from the
    // button's object name in renderRodape(). Changing the text in one place alone makes the
    // lookup end in the empty path. For trip "42" the statement gives "/viagens/42/dre".
    if (chave == QLatin1String("DRE"))
        return viagemId ? QStringLiteral("/viagens/") + *viagemId + QStringLiteral("/dre") : QString();
    if (chave == QLatin1String("Caixa"))
        return QStringLiteral("/caixa");
    if (chave == QLatin1String("Contas a Receber"))
        return QStringLiteral("/receber");
    if (chave == QLatin1String("Contas a Pagar"))
        return QStringLiteral("/pagar");
    // An unknown key gives an empty path, which abrirAtalho() takes as nothing to open.
    return {};
}

// The due-date picker's range.
const QDate kPrimeiroVencimento(2024, 1, 1);
// Both limits are fixed dates and reach only the calendar opened by pickVencimento(). A date typed
// by hand does not pass through them; it goes to validarDespesa() when the form is saved.
const QDate kUltimoVencimento(2028, 1, 1);

// Shared by the write messages and by toast(), so a refusal decided on the screen stays up as long
// as the result of a write.
SnackbarOptions doisSegundos() {
    SnackbarOptions o;
    o.duration = std::chrono::milliseconds(2000);
    return o;
}

// The screen's messages: 2 s, in the default colour, successes and failures alike.
AppMutation::Messages mensagens() {
    // Both outcomes are set explicitly, so neither falls back to the duration AppMutation would
    // use by itself.
    AppMutation::Messages m;
    m.success = doisSegundos();
    m.failure = doisSegundos();
    return m;
}

// For refusals found before anything is sent, such as a form that does not validate. The outcome
// of a write is announced by its AppMutation instead.
void toast(const QWidget* context, const QString& texto) {
    AppSnackbar::show(context, texto, doisSegundos());
}

// The label is created without a parent, so the caller must add it to a layout, which then gives
// it an owner. It wraps by default; labels that show an amount turn wrapping off so the figure
// stays on one line.
QLabel* rotulo(const QString& texto, int tamanho = 12, bool negrito = false) {
    auto* l = new QLabel(texto);
    QFont f = appFont(tamanho);
    f.setBold(negrito);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

// The width hint comes from a minimum of eight characters and not from the longest item, so a long
// supplier name cannot push the form wider than its column.
QComboBox* dropdown(const QString& objectName) {
    auto* c = new QComboBox;
    c->setObjectName(objectName);
    c->setMaxVisibleItems(8); // the open list stays short
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return c;
}

QString iso(const QDate& d) {
    return dataIso(d);
}

} // namespace

// ------------------------------------------------------------------------------------------------ form

DespesaFormCard::DespesaFormCard(QWidget* parent) : QWidget(parent) {
    // The object name doubles as the selector in restyle(), which confines the background and
    // border to the card and keeps them off the fields inside it.
    setObjectName(QStringLiteral("despesaForm"));
    // A QWidget subclass does not paint a stylesheet background by itself; without this attribute
    // the card would have no fill or border.
    setAttribute(Qt::WA_StyledBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(14, 14, 14, 14);
    l->setSpacing(8);

    auto* topo = new QHBoxLayout;
    m_titulo = rotulo(QStringLiteral("Nova despesa"), 15, true);
    m_titulo->setObjectName(QStringLiteral("formTitulo"));
    topo->addWidget(m_titulo, 1);
    m_fechar = new QToolButton;
    m_fechar->setObjectName(QStringLiteral("formFechar"));
    m_fechar->setIcon(appIcon(AppGlyph::Close));
    m_fechar->setAutoRaise(true);
    topo->addWidget(m_fechar);
    l->addLayout(topo);

    l->addWidget(rotulo(QStringLiteral("Categoria")));
    m_categoria = dropdown(QStringLiteral("categoria"));
    l->addWidget(m_categoria);
    // renderForm() shows this hint when there is no category to offer, which is also the case
    // while the category register has not been read yet.
    m_semCategorias = rotulo(QStringLiteral("Cadastre em Ajustes > Despesas Variáveis."));
    m_semCategorias->setObjectName(QStringLiteral("semCategorias"));
    l->addWidget(m_semCategorias);

    l->addWidget(rotulo(QStringLiteral("Fornecedor")));
    m_fornecedor = dropdown(QStringLiteral("fornecedor"));
    l->addWidget(m_fornecedor);

    auto* linha = new QHBoxLayout;
    AppTextFieldOptions valor;
    valor.keyboardType = TextInputType::number(false, true);
    // The formatter shapes the text as it is typed. The number is taken from that text by
    // valorDigitado() in salvar(), so the field's text is the only copy of the amount until then.
    valor.formatters = {std::make_shared<MoneyInputFormatter>()};
    m_valor = new AppTextField(QStringLiteral("Valor (R$)"), valor);
    m_valor->setObjectName(QStringLiteral("valor"));
    linha->addWidget(m_valor, 1);
    auto* formaBox = new QWidget;
    auto* fl = new QVBoxLayout(formaBox);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(rotulo(QStringLiteral("Forma de pagto")));
    m_forma = dropdown(QStringLiteral("formaPagamento"));
    fl->addWidget(m_forma);
    linha->addWidget(formaBox, 1);
    l->addLayout(linha);

    AppTextFieldOptions data;
    data.keyboardType = TextInputType::number();
    data.formatters = {std::make_shared<DateMaskInputFormatter>()};
    // The card only exposes this button and the others. The screen connects them in buildCorpo(),
    // since what they do needs the trip, the registers and the dialogs.
    m_calendario = botaoCalendario();
    m_calendario->setObjectName(QStringLiteral("vencimentoCalendario"));
    data.suffixButton = m_calendario;
    m_vencimento = new AppTextField(QStringLiteral("Data de vencimento"), data);
    m_vencimento->setObjectName(QStringLiteral("vencimento"));
    l->addWidget(m_vencimento);

    AppTextFieldOptions obs;
    obs.maxLines = 3;
    obs.maxLength = 200;
    obs.counterText = QString();
    obs.capitalization = TextCapitalization::Sentences;
    m_obs = new AppTextField(QStringLiteral("Observação"), obs);
    m_obs->setObjectName(QStringLiteral("observacao"));
    l->addWidget(m_obs);

    auto* botoes = new QHBoxLayout;
    m_salvar = new AppButton(QStringLiteral("Salvar"), AppButton::Kind::Filled);
    m_salvar->setObjectName(QStringLiteral("salvarDespesa"));
    m_cancelar = new AppButton(QStringLiteral("Novo lançamento"), AppButton::Kind::Outlined);
    m_cancelar->setObjectName(QStringLiteral("cancelarDespesa"));
    botoes->addWidget(m_salvar, 1);
    botoes->addWidget(m_cancelar, 1);
    l->addLayout(botoes);

    // Puts the title, the close button and the two action labels into their new-expense state. It
    // touches four widgets made above and restyle() touches the category hint, so both calls have
    // to come after the construction.
    setEditando(false);
    restyle();
    // The colours are written into the stylesheet as fixed hex values, so a change of tokens has
    // no effect on the card until restyle() builds the string again.
    new TokenContextWatcher(this, [this] { restyle(); });
}

void DespesaFormCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setStyleSheet(
        QStringLiteral("#despesaForm { background: %1; border: 1px solid %2; border-radius: 14px; }")
            .arg(c.surface().name(), c.border().name()));
    setTextColor(m_semCategorias, c.textSecondary());
}

// Changes wording and the close button only. Which expense is being edited is held by the screen
// in m_editandoId, and the fields are filled by editarDespesa(); calling this alone does not start
// an edit.
void DespesaFormCard::setEditando(bool editando) {
    m_titulo->setText(editando ? QStringLiteral("Editar despesa") : QStringLiteral("Nova despesa"));
    m_fechar->setVisible(editando);
    m_salvar->setText(editando ? QStringLiteral("Atualizar") : QStringLiteral("Salvar"));
    m_cancelar->setText(editando ? QStringLiteral("Cancelar") : QStringLiteral("Novo lançamento"));
}

// Fills a combo from scratch and selects the entry whose value equals atual. With options A, B, C
// and atual "B", the hint takes index 0, A takes 1 and B takes 2, so index 2 is selected. Without
// a match the hint stays selected, and the caller's stored choice is left as it was.
void DespesaFormCard::preencher(QComboBox* combo, const QString& hint,
                                const QList<std::pair<QString, QString>>& opcoes, const QString& atual) {
    // clear(), addItem() and setCurrentIndex() move the current index. Blocking the signals keeps
    // a refill from looking like a change to whoever listens to the combo.
    const QSignalBlocker bloqueio(combo);
    combo->clear();
    // The hint occupies index 0 and carries no usable value. The handlers in buildCorpo() depend
    // on this position: they ignore index 0.
    combo->addItem(hint, QString());
    int escolhido = 0;
    for (const auto& [valor, texto] : opcoes) {
        combo->addItem(texto, valor);
        // The item was just appended, so its index is the count minus one. The loop does not stop
        // at a match, so with duplicate values the last one is selected. An empty atual is skipped
        // on purpose and leaves the hint.
        if (!atual.isEmpty() && valor == atual)
            escolhido = combo->count() - 1;
    }
    combo->setCurrentIndex(escolhido);
}

// ------------------------------------------------------------------------------------------------ section

SecaoDespesas::SecaoDespesas(QString origem, QString titulo, QString prefixo, QWidget* parent)
    : QWidget(parent), m_origem(std::move(origem)), m_prefixo(std::move(prefixo)) {
    // Reads the member, not the parameter, because the parameter was moved from in the initializer
    // list and its content can no longer be relied on.
    setObjectName(QStringLiteral("secao_") + m_origem);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    m_label = rotulo(titulo.toUpper(), 12, true);
    m_label->setObjectName(QStringLiteral("secaoTitulo"));
    QFont f = m_label->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_label->setFont(f);
    l->addWidget(m_label);
    // An empty place for the shared form, filled by renderForm(). It stands above the body, and
    // the empty-state hints set in render() that say "formulário acima" rely on that order.
    m_formSlot = new QVBoxLayout;
    m_formSlot->setContentsMargins(0, 0, 0, 0);
    l->addLayout(m_formSlot);
    m_adicionar = new AppButton(QStringLiteral("+  Adicionar despesa"), AppButton::Kind::Outlined);
    m_adicionar->setObjectName(QStringLiteral("adicionarDespesa"));
    l->addWidget(m_adicionar);
    l->addSpacing(4);
    // The body has a layout of its own so that buildCorpo() can take the cards and the empty state
    // out of the pre-departure section and put the async section in their place.
    m_corpo = new QVBoxLayout;
    m_corpo->setContentsMargins(0, 0, 0, 0);
    m_cards = new QWidget;
    m_cards->setObjectName(QStringLiteral("cards"));
    auto* cl = new QVBoxLayout(m_cards);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(8);
    m_corpo->addWidget(m_cards);
    // Created without a text: render() sets the message and the hint for each phase and decides
    // whether it is shown.
    m_vazio = new AppEmptyState(appIcon(AppGlyph::Document), QString());
    m_vazio->setObjectName(QStringLiteral("vazio"));
    m_corpo->addWidget(m_vazio);
    l->addLayout(m_corpo);
    const AppColorsOf c = AppColorsCtx::col(this);
    setTextColor(m_label, c.textSecondary());
    // Covers the section title only. The colours inside the cards are picked in mostrar() when the
    // cards are built.
    new TokenContextWatcher(this, [this] { setTextColor(m_label, AppColorsCtx::col(this).textSecondary()); });
}

// Draws one card per category with a subtotal and a row per expense. An empty editar or excluir
// leaves that button out of the rows, which is how render() withholds writing in a phase that is
// not open or from a role without the permission.
void SecaoDespesas::mostrar(const QList<DespesaEntry>& entries, Acao editar, Acao excluir) {
    // The cards are built again only when what they show changed, so a redraw for anything else keeps them
    // (and the button under the pointer) in place.
    QStringList assinatura{QString::number(bool(editar)) + QString::number(bool(excluir))};
    // The signature starts with two digits for the buttons, "10" meaning edit without delete,
    // followed by the texts of each expense. Only the presence of the callbacks is compared, so
    // kept cards keep their old callbacks; that works because render() passes callbacks that hold
    // nothing but a guarded pointer to the screen. Anything new shown in a row must be added here,
    // or a change to it alone would not redraw.
    for (const DespesaEntry& e : entries)
        assinatura << e.id << e.categoria << e.nome << metaLine(e);
    // The separator is a control character that is not expected in typed text. Without one, the
    // pairs "ab", "c" and "a", "bc" would join into the same signature and hide a change.
    const QString chave = assinatura.join(QChar(0x1F));
    if (chave == m_assinatura)
        return;
    m_assinatura = chave;
    // The cast relies on the constructor having given m_cards a QVBoxLayout; a different layout
    // there must be matched here.
    auto* layout = static_cast<QVBoxLayout*>(m_cards->layout());
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately.
    while (QLayoutItem* item = layout->takeAt(0)) {
        // A redraw can start from a click on a button inside one of these cards, through
        // editarDespesa() and render(). Deleting at once would destroy that button while it is
        // still emitting its signal, so deletion waits for the event loop.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const AppColorsOf c = AppColorsCtx::col(this);
    // Each group comes with its category name and its expenses. The name also ends the card's
    // object name: prefix "pre_" and category "Gelo" give "pre_Gelo".
    for (const auto& [categoria, itens] : porCategoria(entries)) {
        auto* corpo = new QWidget;
        auto* cl = new QVBoxLayout(corpo);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(6);
        auto* cab = new QHBoxLayout;
        auto* nome = rotulo(categoria, 14, true);
        nome->setObjectName(QStringLiteral("categoria"));
        cab->addWidget(nome, 1);
        // The same totalGeral() gives the subtotal here and the grand total in the footer, so both
        // are added up by one rule.
        auto* subtotal = rotulo(fmtBrlPrefixed(totalGeral(itens)), 14, true);
        subtotal->setObjectName(QStringLiteral("subtotal"));
        subtotal->setWordWrap(false);
        cab->addWidget(subtotal);
        cl->addLayout(cab);
        for (const DespesaEntry& e : itens) {
            auto* linha = new QFrame;
            linha->setFrameShape(QFrame::HLine);
            linha->setStyleSheet(QStringLiteral("color: %1;").arg(c.border().name()));
            cl->addWidget(linha);
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("despesa_") + e.id);
            auto* rl = new QHBoxLayout(row);
            rl->setContentsMargins(0, 0, 0, 0);
            auto* textos = new QVBoxLayout;
            auto* n = rotulo(nomeExibido(e), 14);
            n->setObjectName(QStringLiteral("nome"));
            textos->addWidget(n);
            auto* meta = rotulo(metaLine(e), 12);
            meta->setObjectName(QStringLiteral("meta"));
            setTextColor(meta, c.textSecondary());
            textos->addWidget(meta);
            rl->addLayout(textos, 1);
            if (editar) {
                auto* b = new QToolButton;
                b->setObjectName(QStringLiteral("editar"));
                // The icon is drawn in the token colour at 18 logical pixels and scaled by the
                // device pixel ratio, which keeps it sharp on dense screens.
                b->setIcon(
                    QIcon(tintedPixmap(appIcon(AppGlyph::Edit), 18, c.primary(), devicePixelRatioF())));
                b->setAutoRaise(true);
                b->setToolTip(QStringLiteral("Editar"));
                // The entry is captured by value because the grouped list it comes from is gone
                // after this loop. A click therefore hands over the expense as it was when the row
                // was built.
                QObject::connect(b, &QToolButton::clicked, b, [editar, e] { editar(e); });
                rl->addWidget(b);
            }
            if (excluir) {
                auto* b = new QToolButton;
                b->setObjectName(QStringLiteral("excluir"));
                b->setIcon(
                    QIcon(tintedPixmap(appIcon(AppGlyph::Delete), 18, c.danger(), devicePixelRatioF())));
                b->setAutoRaise(true);
                b->setToolTip(QStringLiteral("Excluir"));
                // A copy again, for the same lifetime reason. The click deletes nothing yet:
                // excluirDespesa() asks for confirmation first.
                QObject::connect(b, &QToolButton::clicked, b, [excluir, e] { excluir(e); });
                rl->addWidget(b);
            }
            cl->addWidget(row);
        }
        auto* card = AppCard::flat(corpo);
        card->setObjectName(m_prefixo + categoria);
        layout->addWidget(card);
    }
    // Hides the container when there are no cards, so it takes no room beside the empty state.
    // Setting it only on a rebuild is enough, because going from empty to filled or back changes
    // the signature.
    m_cards->setVisible(!entries.isEmpty());
}

// ------------------------------------------------------------------------------------------------ screen

ViagemFinanceiroScreen::ViagemFinanceiroScreen(ProviderContainer& container, Router& router,
                                               std::optional<QString> viagemId, bool abrirNovaDespesa,
                                               QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_pedidoNovaDespesa(abrirNovaDespesa),
      m_chaveFechamento(generateIdempotencyKey()) {
    setObjectName(QStringLiteral("ViagemFinanceiroScreen"));
    // An empty id is treated as no trip at all. After this line m_id is either unset or holds
    // text, which is why the other methods test only whether it is set.
    if (viagemId && !viagemId->isEmpty())
        m_id = *viagemId;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(800);
    outer->addWidget(m_scaffold);

    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("Financeiro");
    topbar.subtitle = m_id ? QStringLiteral("Carregando...") : QStringLiteral("Financeiro da viagem");
    // The chip callback is handed to the top bar, so it reaches the screen through a guarded
    // pointer and does nothing when the screen is gone.
    QPointer<ViagemFinanceiroScreen> eu(this);
    topbar.onChipTap = [eu] {
        if (eu)
            eu->tocarChip();
    };
    // The router is held as a plain pointer by the back callback, so it has to outlive the top
    // bar.
    Router* routerPtr = &router;
    topbar.onBack = [routerPtr] {
        if (routerPtr->canPop())
            routerPtr->pop();
    };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_nav = m_scaffold->useAppBottomNav(container, router, QStringLiteral("viagens"));
    setHeading(QStringLiteral("Financeiro da Viagem"), topbar.subtitle.value_or(QString()));

    // Two separate objects, so a running expense save does not occupy the one for release and
    // close. Callers ask isBusy() on the one they are about to use.
    m_despesaWrite = new AppMutation(this, mensagens());
    m_acaoViagem = new AppMutation(this, mensagens());
    // The action is reset before the redraw, so renderRodape() finds no running action and gives
    // both buttons back their resting labels. When a write starts, the same redraw picks up the
    // action set by the caller.
    connect(m_acaoViagem, &AppMutation::busyChanged, this, [this](bool busy) {
        if (!busy)
            m_acaoAtual = AcaoViagem::Nenhuma;
        render();
    });
    // Connected before m_form exists. That holds because the lambda runs only once an expense
    // write starts, and by then buildCorpo() has created the form.
    connect(m_despesaWrite, &AppMutation::busyChanged, this,
            [this](bool busy) { m_form->salvar()->setEnabled(!busy); });

    // Comes before the gate, which takes this widget as its content and whose callbacks call
    // render(). The calls made while m_consumer is still null return without drawing.
    QWidget* corpo = buildCorpo();
    if (m_id) {
        // The whole page waits for the trip the first time and shows its failure while it has none; a
        // reload keeps the page and what is typed in the form.
        AppAsyncSectionBase::Options gate;
        gate.whileReloading = AppAsyncSectionBase::WhileReloading::KeepData;
        gate.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
        m_gate = new AppAsyncSection<Viagem>(
            container, viagemDetalheProvider(*m_id), corpo,
            [this](const Viagem& v) {
                // A copy is kept, so the screen goes on working with the last trip read while a
                // reload is running or after one has failed.
                m_viagem = v;
                render();
            },
            gate);
        m_gate->setObjectName(QStringLiteral("viagemSection"));
        // The heading depends on the gate's state and error text, which the data callback does not
        // report, so it is refreshed here as well.
        connect(m_gate, &AppAsyncSectionBase::rendered, this, [this] {
            showHeading();
            render();
        });
        m_scaffold->addSection(m_gate);
    } else {
        // With no trip there is nothing to wait for: the body goes straight into the page, m_gate
        // stays null and m_viagem stays unset.
        m_scaffold->addSection(corpo);
    }
    m_scaffold->addSpacing(80);
    m_scaffold->addStretch();

    // Created last and run in a separate step, because onInputs() reads m_consumer and then draws
    // widgets made above. Running it before the pointer is assigned would dereference null.
    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
    showHeading();
}

ViagemFinanceiroScreen::~ViagemFinanceiroScreen() = default;

QWidget* ViagemFinanceiroScreen::buildCorpo() {
    auto* corpo = new QWidget;
    auto* l = new QVBoxLayout(corpo);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);

    auto* chipRow = new QHBoxLayout;
    m_chip = new AppStatusBadge(QString(), AppBadgeVariant::Info, true);
    m_chip->setObjectName(QStringLiteral("chip"));
    // The badge's mouse events are watched from here; eventFilter() turns a release on it into
    // tocarChip().
    m_chip->installEventFilter(this);
    chipRow->addWidget(m_chip);
    chipRow->addStretch();
    l->addLayout(chipRow);

    auto* bannerBody = new QWidget;
    auto* bl = new QHBoxLayout(bannerBody);
    bl->setContentsMargins(0, 0, 0, 0);
    auto* lock = new QLabel;
    // restyle() finds this label by its object name and gives it its tinted pixmap. Under another
    // name it would stay blank.
    lock->setObjectName(QStringLiteral("bannerIcone"));
    bl->addWidget(lock);
    auto* bannerText = rotulo(QStringLiteral("Financeiro fechado — somente visualização"), 14, true);
    bannerText->setObjectName(QStringLiteral("bannerTexto"));
    bl->addWidget(bannerText, 1);
    m_banner = AppCard::alert(bannerBody);
    m_banner->setObjectName(QStringLiteral("fechadaBanner"));
    l->addWidget(m_banner);

    // One form serves all the phases and belongs to none yet. renderForm() puts it into the slot
    // of the section that takes entries and moves it when that changes.
    m_form = new DespesaFormCard;
    // activated is emitted for a choice made by the user and not for a refill by code. Index 0 is
    // the hint: picking it leaves the stored category as it was, and the next render() selects
    // that category again.
    connect(m_form->categoria(), &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            m_categoria = m_form->categoria()->itemData(i).toString();
    });
    // The supplier is remembered by name, which is also the item's value; salvar() looks up the id
    // for that name.
    connect(m_form->fornecedor(), &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            m_fornecedorNome = m_form->fornecedor()->itemData(i).toString();
    });
    // The payment method, unlike the supplier, is remembered by id, since its items carry the id
    // as their value.
    connect(m_form->formaPagamento(), &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            m_formaPagtoId = m_form->formaPagamento()->itemData(i).toString();
    });
    connect(m_form->calendario(), &QToolButton::clicked, this, &ViagemFinanceiroScreen::pickVencimento);
    connect(m_form->salvar(), &QPushButton::clicked, this, &ViagemFinanceiroScreen::salvar);
    // Both buttons start over with no phase requested. In a trip that is not closed the form stays
    // in the first open phase, now empty; in a closed one it disappears, because renderForm() then
    // needs m_formOrigem to match a section.
    connect(m_form->cancelar(), &QPushButton::clicked, this, [this] { clearForm(); });
    connect(m_form->fechar(), &QToolButton::clicked, this, [this] { clearForm(); });

    // The first argument is the phase key that secao() and faseAberta() compare with, the last the
    // prefix for the object names of the category cards.
    m_pre = new SecaoDespesas(kPreSaida, QStringLiteral("Pré-saída"), QStringLiteral("pre_"));
    m_desc = new SecaoDespesas(kDescarga, QStringLiteral("Descarga"), QStringLiteral("desc_"));
    m_pos = new SecaoDespesas(kPosChegada, QStringLiteral("Pós-chegada"), QStringLiteral("pos_"));
    for (SecaoDespesas* s : {m_pre, m_desc, m_pos}) {
        const QString origem = s->origem();
        connect(s->adicionar(), &QPushButton::clicked, this, [this, origem] { abrirNovoLancamento(origem); });
    }
    if (m_id) {
        // The pre-departure section shows the expense list's first load and its failure; the other two
        // read the same list and show only what it holds.
        auto* conteudo = new QWidget;
        auto* cl = new QVBoxLayout(conteudo);
        cl->setContentsMargins(0, 0, 0, 0);
        // The cards and the empty state move into the async section's content, while the section
        // keeps its pointers to them. mostrar() and render() therefore work the same with or
        // without a trip.
        m_pre->corpo()->removeWidget(m_pre->cards());
        m_pre->corpo()->removeWidget(m_pre->vazio());
        cl->addWidget(m_pre->cards());
        cl->addWidget(m_pre->vazio());
        AppAsyncSectionBase::Options lista;
        lista.whileReloading = AppAsyncSectionBase::WhileReloading::KeepData;
        lista.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
        m_despesasSection = new AppAsyncSection<QList<Despesa>>(
            m_container, despesasViagemProvider(*m_id), conteudo,
            [this](const QList<Despesa>& lista) {
                // The list is replaced as a whole. Without the clear, each reload would append the
                // same expenses again and inflate the totals.
                m_despesas.clear();
                for (const Despesa& d : lista)
                    m_despesas.append(DespesaEntry::fromApi(d));
                // Tells an empty list that was read from one not read yet. It is not set back, so
                // after the first success a reload does not disable the release button.
                m_despesasCarregadas = true;
                render();
            },
            lista);
        m_despesasSection->setObjectName(QStringLiteral("despesasSection"));
        connect(m_despesasSection, &AppAsyncSectionBase::rendered, this, [this] { render(); });
        m_pre->corpo()->addWidget(m_despesasSection);
    }
    l->addWidget(m_pre);
    l->addSpacing(8);
    l->addWidget(m_desc);
    l->addSpacing(8);
    l->addWidget(m_pos);
    l->addWidget(buildRodape());
    // Has to follow buildRodape(), which creates the release explanation that restyle() colours.
    restyle();
    new TokenContextWatcher(corpo, [this] {
        restyle();
        render();
    });
    return corpo;
}

QWidget* ViagemFinanceiroScreen::buildRodape() {
    auto* rodape = new QWidget;
    auto* l = new QVBoxLayout(rodape);
    l->setContentsMargins(0, 8, 0, 0);
    l->setSpacing(12);

    m_totalCard = new QWidget;
    m_totalCard->setObjectName(QStringLiteral("totalCard"));
    m_totalCard->setAttribute(Qt::WA_StyledBackground);
    auto* tl = new QHBoxLayout(m_totalCard);
    tl->setContentsMargins(16, 14, 16, 14);
    auto* tt = rotulo(QStringLiteral("TOTAL DESPESAS"), 13, true);
    tt->setStyleSheet(QStringLiteral("color: #E2E8F0;"));
    tl->addWidget(tt, 1);
    m_total = rotulo(QString(), 18, true);
    m_total->setObjectName(QStringLiteral("total"));
    m_total->setWordWrap(false);
    m_total->setStyleSheet(QStringLiteral("color: #FCA5A5;"));
    tl->addWidget(m_total);
    // The total card uses fixed colours, dark ground with light text, and not the tokens. It looks
    // the same in any theme and needs no restyling.
    m_totalCard->setStyleSheet(QStringLiteral("#totalCard { background: #0F172A; border-radius: 14px; }"));
    l->addWidget(m_totalCard);

    m_continuar = new AppButton(QStringLiteral("Continuar para vendas"), AppButton::Kind::Filled);
    m_continuar->setObjectName(QStringLiteral("continuarVendas"));
    // Uses the id of the loaded trip. renderRodape() shows the button only with a trip present,
    // and the test here covers a call that comes some other way. Trip "42" leads to
    // "/viagens/42/vendas-lancar".
    connect(m_continuar, &QPushButton::clicked, this, [this] {
        if (m_viagem)
            m_router.push(QStringLiteral("/viagens/") + m_viagem->id + QStringLiteral("/vendas-lancar"));
    });
    l->addWidget(m_continuar);

    // The trip's income statement, read again after every expense write.
    auto* dre = new QWidget;
    auto* dl = new QGridLayout(dre);
    dl->setContentsMargins(0, 0, 0, 0);
    // Adds one label and amount pair to the grid. The value label is taken as a reference to a
    // pointer, so the call fills the member that the data callback and dreValor() use later. The
    // key "resultado" alone gets bold text and the larger size, 17 against 14.
    auto linhaDre = [&](int row, const QString& rotuloTexto, QLabel*& valor, const QString& chave) {
        auto* r = rotulo(rotuloTexto, 14, chave == QLatin1String("resultado"));
        r->setObjectName(QStringLiteral("dreRotulo_") + chave);
        dl->addWidget(r, row, 0);
        valor = rotulo(QString(), chave == QLatin1String("resultado") ? 17 : 14,
                       chave == QLatin1String("resultado"));
        valor->setObjectName(QStringLiteral("dre_") + chave);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dl->addWidget(valor, row, 1);
    };
    linhaDre(0, QStringLiteral("Receitas"), m_dreReceitas, QStringLiteral("total_receitas"));
    linhaDre(1, QStringLiteral("Despesas"), m_dreDespesas, QStringLiteral("total_despesas"));
    // The rule spans both columns of row 2, which is why the result goes into row 3.
    auto* div = new QFrame;
    div->setFrameShape(QFrame::HLine);
    dl->addWidget(div, 2, 0, 1, 2);
    linhaDre(3, QStringLiteral("Resultado"), m_dreResultado, QStringLiteral("resultado"));
    // Without a trip the card holds the bare grid with empty amounts; with one, the grid becomes
    // the content of an async section that fills it.
    QWidget* dreConteudo = dre;
    if (m_id) {
        AppAsyncSectionBase::Options o;
        o.whileReloading = AppAsyncSectionBase::WhileReloading::KeepData;
        o.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
        m_dreSection = new AppAsyncSection<ViagemDre>(
            m_container, viagemDreProvider(*m_id), dre,
            [this](const ViagemDre& d) {
                const AppColorsOf c = AppColorsCtx::col(this);
                // Writes the amount and picks its colour. The decision is left to tomDre(), which
                // gets the value and two flags; this lambda only maps the tone to a token colour.
                auto pintar = [&](QLabel* label, double v, bool negativo, bool enfase) {
                    label->setText(fmtBrlPrefixed(v));
                    switch (tomDre(v, negativo, enfase)) {
                    case TomValor::Positivo:
                        setTextColor(label, c.success());
                        break;
                    case TomValor::Negativo:
                        setTextColor(label, c.danger());
                        break;
                    case TomValor::Normal:
                        setTextColor(label, c.textPrimary());
                        break;
                    }
                };
                // A figure missing from the statement is shown as zero. The expenses row passes
                // the negative flag and the result row the emphasis flag; the receipts row passes
                // neither.
                pintar(m_dreReceitas, d.totalReceitas.value_or(0), false, false);
                pintar(m_dreDespesas, d.totalDespesas.value_or(0), true, false);
                pintar(m_dreResultado, d.resultado.value_or(0), false, true);
            },
            o);
        m_dreSection->setObjectName(QStringLiteral("dreSection"));
        dreConteudo = m_dreSection;
    }
    m_dreCard = AppCard::titled(QStringLiteral("DRE da viagem"), dreConteudo);
    m_dreCard->setObjectName(QStringLiteral("dreCard"));
    l->addWidget(m_dreCard);

    m_liberar = new AppButton(QStringLiteral("Liberar produção"), AppButton::Kind::Filled);
    m_liberar->setObjectName(QStringLiteral("liberarProducao"));
    connect(m_liberar, &QPushButton::clicked, this, &ViagemFinanceiroScreen::liberarProducao);
    l->addWidget(m_liberar);
    // A release refused for want of an expense says so beside the button, not only by greying it.
    m_liberarMotivo = rotulo(QStringLiteral("Lance ao menos uma despesa de pré-saída para liberar a produção."));
    m_liberarMotivo->setObjectName(QStringLiteral("liberarMotivo"));
    m_liberarMotivo->setWordWrap(true);
    m_liberarMotivo->setAlignment(Qt::AlignHCenter);
    // Starts hidden and is shown by renderRodape() only once the expense list has been read and
    // holds nothing for the pre-departure phase.
    m_liberarMotivo->hide();
    l->addWidget(m_liberarMotivo);

    m_fecharBtn = new AppButton(QStringLiteral("Fechar viagem"), AppButton::Kind::Filled);
    m_fecharBtn->setObjectName(QStringLiteral("fecharViagem"));
    connect(m_fecharBtn, &QPushButton::clicked, this, &ViagemFinanceiroScreen::fecharViagem);
    l->addWidget(m_fecharBtn);

    auto* grade = new QWidget;
    m_atalhosGrid = new QGridLayout(grade);
    m_atalhosGrid->setContentsMargins(0, 0, 0, 0);
    m_atalhosGrid->setSpacing(8);
    // Each text here is the button's label, the tail of its object name and the key of
    // caminhoAtalho(). A new shortcut needs a path there too, or its click opens nothing.
    const QList<std::pair<QString, AppGlyph>> atalhos{
        {QStringLiteral("DRE"), AppGlyph::Document},
        {QStringLiteral("Caixa"), AppGlyph::Inbox},
        {QStringLiteral("Contas a Receber"), AppGlyph::Download},
        {QStringLiteral("Contas a Pagar"), AppGlyph::ArrowUp}};
    for (const auto& [chave, glyph] : atalhos) {
        auto* b = new AppButton(chave, AppButton::Kind::Outlined);
        b->setObjectName(QStringLiteral("atalho_") + chave);
        b->setIcon(appIcon(glyph));
        b->setIconSize(QSize(18, 18));
        // Tones of their own, so the kit draws the icon beside the label.
        b->setTones({&AppColorsOf::primarySoft, &AppColorsOf::primary, &AppColorsOf::primaryBorder});
        // The width hint is ignored, so the grid's column stretch alone sets the widths and a long
        // label such as "Contas a Receber" does not make its column wider than the others.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // A copy for the lambda to hold, because the list being walked ends with this method while
        // the button lives on.
        const QString k = chave;
        connect(b, &QPushButton::clicked, this, [this, k] { abrirAtalho(k); });
        m_atalhoBotoes.append(b);
    }
    m_atalhosCard = AppCard::titled(QStringLiteral("Atalhos da viagem"), grade);
    m_atalhosCard->setObjectName(QStringLiteral("atalhosCard"));
    l->addWidget(m_atalhosCard);
    // Fixes a column count before the first resize event. renderRodape() lays the grid out again
    // once it knows which shortcuts are offered.
    layoutAtalhos();

    m_voltar = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Outlined);
    m_voltar->setObjectName(QStringLiteral("voltar"));
    // Shown in narrow windows only, as resizeEvent() decides. With nothing to go back to, the
    // click does nothing.
    connect(m_voltar, &QPushButton::clicked, this, [this] {
        if (m_router.canPop())
            m_router.pop();
    });
    l->addWidget(m_voltar);
    return rodape;
}

void ViagemFinanceiroScreen::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    if (m_liberarMotivo)
        setTextColor(m_liberarMotivo, c.textSecondary());
    // The text colour is set on the labels found inside the banner. The icon is a pixmap and does
    // not follow text colour, so it is tinted and set separately.
    if (m_banner) {
        for (QLabel* l : m_banner->findChildren<QLabel*>())
            setTextColor(l, c.warning());
        if (auto* icone = m_banner->findChild<QLabel*>(QStringLiteral("bannerIcone")))
            icone->setPixmap(tintedPixmap(appIcon(AppGlyph::Info), 18, c.warning(), devicePixelRatioF()));
    }
}

void ViagemFinanceiroScreen::layoutAtalhos(bool refazer) {
    // The number of columns follows the width of the whole window and not that of this widget.
    const QWidget* janela = window();
    const int largura = janela ? janela->width() : width();
    const int colunas = colunasAtalhos(largura);
    // Runs on each resize event, so it stops when the count is unchanged. refazer forces the work
    // when the set of offered shortcuts changed but the count did not.
    if (colunas == m_colunas && !refazer)
        return;
    m_colunas = colunas;
    // All buttons leave the grid first, so one that has since been hidden does not keep its old
    // cell.
    for (QPushButton* b : m_atalhoBotoes)
        m_atalhosGrid->removeWidget(b);
    // Only the shortcuts offered take a cell, so the grid has no holes.
    int i = 0;
    for (QPushButton* b : m_atalhoBotoes) {
        // isHidden() and not isVisible(), since the latter is false for everything while the
        // window has not been shown.
        if (b->isHidden())
            continue;
        // Fills row by row. With two columns the offered shortcuts numbered 0, 1 and 2 go to row 0
        // column 0, row 0 column 1 and row 1 column 0.
        m_atalhosGrid->addWidget(b, i / colunas, i % colunas);
        ++i;
    }
    // The columns beyond the current count are reset too; otherwise, going from four to two,
    // columns 2 and 3 would keep their stretch and hold empty space. The bound must cover the
    // largest count colunasAtalhos() can return.
    for (int c = 0; c < 4; ++c)
        m_atalhosGrid->setColumnStretch(c, c < colunas ? 1 : 0);
}

void ViagemFinanceiroScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutAtalhos();
    const bool estreita = !AppColorsCtx::isWide(this);
    if (m_voltar)
        m_voltar->setVisible(estreita);
    // Narrow windows show the status in the top bar's chip.
    if (m_chip)
        m_chip->setVisible(!estreita || !m_topbar);
}

SecaoDespesas* ViagemFinanceiroScreen::secao(const QString& origem) const {
    if (origem == kPreSaida)
        return m_pre;
    if (origem == kDescarga)
        return m_desc;
    if (origem == kPosChegada)
        return m_pos;
    // An unknown phase key gives null, so a caller must test the result before using it.
    return nullptr;
}

QLabel* ViagemFinanceiroScreen::dreValor(const QString& chave) const {
    if (chave == QLatin1String("total_receitas"))
        return m_dreReceitas;
    if (chave == QLatin1String("total_despesas"))
        return m_dreDespesas;
    // Any key other than the two above gives the result label, including a misspelt one; this
    // method does not return null for unknown keys.
    return m_dreResultado;
}

QPushButton* ViagemFinanceiroScreen::atalho(const QString& chave) const {
    // Finds hidden shortcuts as well, so being found does not mean being offered. An unknown key
    // gives null.
    for (QPushButton* b : m_atalhoBotoes)
        if (b->objectName() == QStringLiteral("atalho_") + chave)
            return b;
    return nullptr;
}

QString ViagemFinanceiroScreen::titulo() const {
    // This is the page heading. The narrow top bar gets texts of its own in showHeading(), and
    // these may differ.
    return m_scaffold->title();
}

QString ViagemFinanceiroScreen::subtitulo() const {
    return m_scaffold->subtitle();
}

std::optional<QString> ViagemFinanceiroScreen::formOrigem() const {
    return m_formOrigem;
}

bool ViagemFinanceiroScreen::temAcaoNoRodape() const {
    // Asks whether each button was hidden by renderRodape(), not whether it is on screen, so the
    // answer holds before the window is shown.
    return !m_liberar->isHidden() || !m_fecharBtn->isHidden() || !m_continuar->isHidden();
}

void ViagemFinanceiroScreen::setHeading(const QString& title, const QString& subtitle) {
    m_scaffold->setTitle(title);
    m_scaffold->setSubtitle(subtitle);
}

// The narrow bar names the trip; the wide heading is the screen's own.
void ViagemFinanceiroScreen::showHeading() {
    QString titulo = QStringLiteral("Financeiro");
    QString sub;
    // Without a trip there is no gate, and the last branch applies. While the gate loads, the bar
    // reads "Financeiro" over "Carregando..."; on failure the gate's error text takes the place of
    // the status.
    if (m_gate && m_gate->state() == AppAsyncSectionBase::State::Loading) {
        sub = QStringLiteral("Carregando...");
    } else if (m_gate && m_gate->state() == AppAsyncSectionBase::State::Error) {
        sub = m_gate->errorText();
    } else {
        const FaseStatus fase = resolveStatus(
            m_viagem ? std::optional<QString>(m_viagem->status) : std::nullopt, !m_id, m_acesso.dono);
        // The title without a boat name is the fallback. Once the boat register holds the trip's
        // boat, trip 12 on a boat named "Maré" reads "Viagem 12 · Maré". onInputs() calls this
        // method again when the register arrives.
        titulo = tituloFinanceiro(m_viagem ? std::optional<int>(m_viagem->numero) : std::nullopt);
        sub = fase.subtitulo;
        if (m_viagem && m_nomesBarcos.contains(m_viagem->barcoId))
            titulo = QStringLiteral("Viagem ") + QString::number(m_viagem->numero) + QStringLiteral(" · ") +
                     m_nomesBarcos.value(m_viagem->barcoId);
    }
    setHeading(QStringLiteral("Financeiro da Viagem"), titulo + QStringLiteral(" · ") + sub);
    if (m_topbar) {
        m_topbar->setTitle(titulo);
        m_topbar->setSubtitle(sub);
    }
}

// The registers the form offers and who is looking.
void ViagemFinanceiroScreen::onInputs() {
    // watch() ties this method to the providers, so it runs again when one of them changes. A
    // register without a value counts as an empty list, which leaves the form's combo with its
    // hint alone.
    const auto& forn = m_consumer->watch(fornecedoresApiProvider);
    const auto& pag = m_consumer->watch(pagamentosProvider);
    const auto& cat = m_consumer->watch(despesaCategoriasProvider);
    m_fornecedores = forn.hasValue() ? forn.value() : QList<FornecedorApiItem>{};
    m_formas = pag.hasValue() ? formasPagamentoUsaveis(pag.value()) : QList<PagamentoItem>{};
    m_categorias = cat.hasValue() ? cat.value() : QList<DespesaCategoriaItem>{};
    m_acesso = acessoAtual(*m_consumer);
    // Until the role is known nothing may be written from here: the controls stay hidden.
    const auto& papel = m_consumer->watch(currentPapelProvider);
    // Known needs a value, while resolved below also accepts a failed read and waits for the
    // permission map to stop loading. After a failure the role is resolved but not known: the
    // write controls stay hidden, and acessoResolvido() can still report that the answer is final.
    m_papelConhecido = papel.hasValue();
    const auto& mapa = m_consumer->watch(minhasPermissoesProvider);
    m_papelResolvido = (papel.hasValue() || papel.hasError()) && !mapa.isLoading();
    // The trip's own boat, which need not be the one selected in the sidebar.
    m_nomesBarcos.clear();
    // The map was emptied just above, so a renamed or removed boat does not linger. While the
    // register has no value the map stays empty and the heading does without the name.
    const auto& barcos = m_consumer->watch(barcosProvider);
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            m_nomesBarcos.insert(b.id, b.nome);
    render();
    showHeading();
}

void ViagemFinanceiroScreen::render() {
    // Section callbacks and the token watcher can call this during construction. Until the
    // consumer and the form exist there is nothing complete to draw.
    if (!m_consumer || !m_form)
        return;
    // The second argument separates a page opened without a trip from one whose trip has not been
    // read yet; in both cases the status is missing.
    const FaseStatus fase = resolveStatus(m_viagem ? std::optional<QString>(m_viagem->status) : std::nullopt,
                                          !m_id, m_acesso.dono);
    // The role has to be known as well as allowed. The answer of pode() alone is not enough,
    // because the access record is filled in even before the role has been read.
    const bool podeLancar = m_papelConhecido && m_acesso.pode(kLancar, true);
    const bool podeEditar = m_papelConhecido && m_acesso.pode(kEditar, true);
    const bool podeExcluir = m_papelConhecido && m_acesso.pode(kExcluir, true);

    // tocarChip() repeats this same condition. The two must stay alike, or the pointing hand and
    // the "Fechar" text would promise something the click does not do.
    const bool chipFecha = fase.vendasLancadas && m_papelConhecido && m_acesso.pode(kFechar, false);
    // "Fechar" is an action: whoever may not close the trip reads its status instead.
    const QString chip = fase.vendasLancadas && !chipFecha ? viagemStatusLabel(fase.status) : fase.chip;
    m_chip->setLabel(chip);
    if (m_topbar)
        m_topbar->setChipText(chip);
    m_chip->setCursor(chipFecha ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_banner->setVisible(fase.fechada);
    m_desc->setVisible(fase.mostraDescarga);
    m_pos->setVisible(fase.mostraPosChegada);

    const PorFase porFase = splitDespesas(m_despesas);
    // The row and bar callbacks outlive this call, so they hold a guarded pointer to the screen
    // and not the screen itself.
    const QPointer<ViagemFinanceiroScreen> self(this);
    for (SecaoDespesas* s : {m_pre, m_desc, m_pos}) {
        const bool aberta = fase.faseAberta(s->origem());
        // Refers to one of the lists inside porFase without copying, so porFase has to stay alive
        // until the loop ends.
        const QList<DespesaEntry>& lista = s == m_pre    ? porFase.preSaida
                                           : s == m_desc ? porFase.descarga
                                                         : porFase.posChegada;
        SecaoDespesas::Acao editar;
        SecaoDespesas::Acao excluir;
        // Editing needs an open phase and the permission. When either is missing the function
        // stays empty, and mostrar() draws the row without the button; deleting works alike.
        if (aberta && podeEditar)
            editar = [self](const DespesaEntry& e) {
                if (self)
                    self->editarDespesa(e);
            };
        if (aberta && podeExcluir)
            excluir = [self](const DespesaEntry& e) {
                if (self)
                    self->excluirDespesa(e);
            };
        s->mostrar(lista, editar, excluir);
        // The add button stands where the form is not, in the open phases of a closed trip.
        const bool entrada = aberta && podeLancar;
        // In a trip that is not closed the form already stands in the first open phase, so no add
        // button is needed there. In a closed one the button gives way to the form once its own
        // phase is requested.
        s->adicionar()->setVisible(entrada && fase.fechada && m_formOrigem != s->origem());
        QString titulo;
        QString dica;
        if (s == m_pre) {
            if (!m_id) {
                titulo = QStringLiteral("Nenhuma viagem selecionada");
                dica = QStringLiteral("Abra uma viagem para lançar despesas.");
            } else {
                titulo = QStringLiteral("Nenhuma despesa pré-saída");
                dica = QStringLiteral("As despesas pré-saída são lançadas antes da viagem sair.");
            }
            // Here the empty state gives way while the phase is open. The other two sections keep
            // it even then, with a hint that points to the form above.
            s->vazio()->setVisible(lista.isEmpty() && !aberta);
        } else if (s == m_desc) {
            titulo = QStringLiteral("Nenhuma despesa de descarga");
            dica = aberta ? QStringLiteral("Use o formulário acima para registrar despesas de descarga.")
                          : QStringLiteral("Despesas de descarga aparecerão aqui.");
            s->vazio()->setVisible(lista.isEmpty());
        } else {
            titulo = QStringLiteral("Nenhuma despesa pós-chegada");
            dica = aberta ? QStringLiteral("Use o formulário acima para registrar despesas de desembarque.")
                          : QStringLiteral("Despesas registradas após a chegada aparecerão aqui.");
            s->vazio()->setVisible(lista.isEmpty());
        }
        s->vazio()->setMessage(titulo);
        s->vazio()->setHint(dica);
    }
    renderForm(fase);
    renderRodape(fase);

    // Where new expenses go: the bottom bar's add button, and the route's request to open the form once.
    const std::optional<QString> primeira = fase.primeiraFase();
    // Set again on each redraw, with an empty function when there is no open phase or no
    // permission. The action goes through clearForm(), so tapping it drops an edit in progress and
    // whatever was typed.
    if (m_nav)
        m_nav->setAddAction(podeLancar && primeira ? std::function<void()>([self, origem = *primeira] {
            if (self)
                self->clearForm(origem);
        })
                                                   : std::function<void()>());
    // The request waits until a phase is open and the role is known, which may take several
    // redraws. The flag is raised before the timer is set, so later redraws do not queue a second
    // opening.
    if (m_pedidoNovaDespesa && !m_novaDespesaAberta && primeira && podeLancar) {
        m_novaDespesaAberta = true;
        // Opening the form calls render() again, so it is put off until this call has finished.
        // The phase is tested once more then: if a form was requested in the meantime, it is not
        // wiped.
        QTimer::singleShot(0, this, [self, origem = *primeira] {
            if (self && !self->m_formOrigem)
                self->abrirNovoLancamento(origem);
        });
    }
}

void ViagemFinanceiroScreen::renderForm(const FaseStatus& fase) {
    const bool podeLancar = m_papelConhecido && m_acesso.pode(kLancar, true);
    SecaoDespesas* destino = nullptr;
    for (SecaoDespesas* s : {m_pre, m_desc, m_pos}) {
        const bool entrada = fase.faseAberta(s->origem()) && podeLancar;
        // Picks the section that gets the form. In a trip that is not closed the first open phase
        // wins, in the order pre-departure, unloading, arrival, and m_formOrigem plays no part. In
        // a closed one only the phase named by m_formOrigem qualifies, so with none requested
        // there is no form.
        if (entrada && (!fase.fechada || m_formOrigem == s->origem())) {
            destino = s;
            break;
        }
    }
    // The form is only hidden; its text and the stored choices remain. Clearing m_formSecao makes
    // the next target count as a move.
    if (!destino) {
        m_form->hide();
        m_formSecao.clear();
        return;
    }
    // Adding the form to another layout takes it out of the old one and changes its parent.
    // m_formSecao records where it is, so an ordinary redraw leaves it in place. salvar() also
    // reads it to know the phase of the expense.
    if (m_formSecao != destino->origem()) {
        destino->formSlot()->addWidget(m_form);
        m_formSecao = destino->origem();
    }
    // Needed after an earlier hide() and after a move, since a widget that gets a new parent is
    // hidden by Qt.
    m_form->show();
    m_form->setEditando(m_editandoId.has_value());

    QList<std::pair<QString, QString>> cats;
    const QStringList opcoes = categoriasDisponiveis(m_categorias, m_categoria);
    // Categories are stored by name, so the same string serves as the item's text and as its
    // value; suppliers below are treated alike.
    for (const QString& c : opcoes)
        cats.append({c, c});
    DespesaFormCard::preencher(m_form->categoria(), QStringLiteral("Selecione..."), cats, m_categoria);
    m_form->semCategorias()->setVisible(opcoes.isEmpty());
    QList<std::pair<QString, QString>> forn;
    for (const QString& n : fornecedorNomes(m_fornecedores))
        forn.append({n, n});
    DespesaFormCard::preencher(m_form->fornecedor(), QStringLiteral("Selecione…"), forn, m_fornecedorNome);
    QList<std::pair<QString, QString>> formas;
    // The id is dereferenced without a test. This relies on formasPagamentoUsaveis(), applied in
    // onInputs(), leaving out items that have none.
    for (const PagamentoItem& p : m_formas)
        formas.append({*p.id, p.nome});
    DespesaFormCard::preencher(m_form->formaPagamento(), QStringLiteral("Selecione…"), formas,
                               m_formaPagtoId);
}

void ViagemFinanceiroScreen::renderRodape(const FaseStatus& fase) {
    const bool temDespesa = !m_despesas.isEmpty();
    m_totalCard->setVisible(temDespesa);
    m_total->setText(fmtBrlPrefixed(totalGeral(m_despesas)));
    // Tied to this exact status and to a loaded trip, whose id the button's path needs.
    m_continuar->setVisible(fase.status == QLatin1String("conferencia_fechada") && m_viagem);
    m_dreCard->setVisible(m_id && (fase.vendasLancadas || fase.fechada));

    const bool ocupado = m_acaoViagem->isBusy();
    m_liberar->setVisible(m_id && fase.aberta);
    // Only the button of the running action changes its text, but both are disabled while either
    // runs. During a close this one still reads "Liberar produção" and does not react.
    m_liberar->setText(ocupado && m_acaoAtual == AcaoViagem::Liberar ? QStringLiteral("Liberando...")
                                                                     : QStringLiteral("Liberar produção"));
    // An unread list is not reported as lacking expenses. Before the first read the button is
    // disabled without a reason; with a list read and no pre-departure expense it is disabled and
    // the reason shows; with one such expense it is enabled.
    const bool semPreSaida = m_despesasCarregadas && splitDespesas(m_despesas).preSaida.isEmpty();
    m_liberar->setEnabled(!ocupado && m_despesasCarregadas && !semPreSaida);
    m_liberarMotivo->setVisible(m_id && fase.aberta && semPreSaida);

    // A shortcut to a screen this role may not open would only end on the refusal page.
    bool algumAtalho = false;
    QStringList oferecidos;
    for (QPushButton* b : m_atalhoBotoes) {
        // Drops the seven characters of "atalho_", so "atalho_Caixa" gives "Caixa" and then
        // "/caixa". Changing the prefix in buildRodape() means changing this number.
        const bool oferece = podeAbrir(caminhoAtalho(b->objectName().mid(7), m_id));
        b->setHidden(!oferece);
        algumAtalho = algumAtalho || oferece;
        if (oferece)
            oferecidos.append(b->objectName());
    }
    m_atalhosCard->setVisible(algumAtalho);
    // The grid is laid out again only when the offered set changed. It has to happen after the
    // loop, because layoutAtalhos() reads the hidden state just set.
    if (oferecidos != m_atalhosOferecidos) {
        m_atalhosOferecidos = oferecidos;
        layoutAtalhos(true);
    }

    const bool podeFechar = m_papelConhecido && m_acesso.pode(kFechar, false);
    // Visibility carries the permission here, and fecharViagem() does not ask for it again;
    // another way into that method has to check it, as tocarChip() does.
    m_fecharBtn->setVisible(fase.vendasLancadas && podeFechar);
    m_fecharBtn->setText(ocupado && m_acaoAtual == AcaoViagem::Fechar ? QStringLiteral("Fechando...")
                                                                      : QStringLiteral("Fechar viagem"));
    m_fecharBtn->setEnabled(!ocupado);
}

bool ViagemFinanceiroScreen::eventFilter(QObject* watched, QEvent* event) {
    // A release counts as a tap on the badge. Returning true ends the event here; other events go
    // on to the base class.
    if (watched == m_chip && event->type() == QEvent::MouseButtonRelease) {
        tocarChip();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The status chip closes the trip once its sales are in, for whoever may close it; otherwise it only tells.
void ViagemFinanceiroScreen::tocarChip() {
    // The phase is worked out afresh from the members, because a tap can come at any time and
    // render() keeps no copy of its result.
    const FaseStatus fase = resolveStatus(m_viagem ? std::optional<QString>(m_viagem->status) : std::nullopt,
                                          !m_id, m_acesso.dono);
    if (fase.vendasLancadas && m_papelConhecido && m_acesso.pode(kFechar, false))
        fecharViagem();
}

void ViagemFinanceiroScreen::abrirAtalho(const QString& chave) {
    // The permission is not asked again at this point, since renderRodape() hides the shortcuts
    // that may not be opened.
    const QString caminho = caminhoAtalho(chave, m_id);
    if (!caminho.isEmpty())
        m_router.push(caminho);
}

// What the navigation guard would let this user open, read from the same route table.
bool ViagemFinanceiroScreen::podeAbrir(const QString& caminho) const {
    // While the role is unknown no path counts as open, so the shortcuts card stays hidden until
    // the role has been read.
    return m_papelConhecido && podeAbrirRota(m_router, m_acesso, caminho);
}

void ViagemFinanceiroScreen::fechar() {
    // Called after a successful release or close. With no page to return to, the screen stays
    // where it is.
    if (m_router.canPop())
        m_router.pop();
}

// ------------------------------------------------------------------------------------------------ form

void ViagemFinanceiroScreen::clearForm(std::optional<QString> abrirOrigem,
                                       const QString& preservarCategoria) {
    // Puts the form back to a new entry. The members are set first and render() comes last,
    // because it reads them to place the form, choose its labels and select the combo entries.
    m_editandoId.reset();
    m_formOrigem = std::move(abrirOrigem);
    // The only field that can survive a reset. salvar() passes the category it has just used, so
    // the next expense starts on it; other callers leave it empty.
    m_categoria = preservarCategoria;
    m_fornecedorNome.clear();
    m_formaPagtoId.clear();
    // The text fields are emptied by hand because render() does not touch them, which is also what
    // keeps typed text through a redraw.
    m_form->valor()->setText(QString());
    m_form->vencimento()->setText(QString());
    m_form->observacao()->setText(QString());
    render();
}

void ViagemFinanceiroScreen::abrirNovoLancamento(const QString& origem) {
    clearForm(origem);
}

void ViagemFinanceiroScreen::editarDespesa(const DespesaEntry& e) {
    // Makes the form an edit: renderForm() takes the labels from this id, and salvar() updates
    // instead of creating.
    m_editandoId = e.id;
    // Lets the form open in the expense's own phase when the trip is closed; in a trip that is not
    // closed renderForm() goes by the first open phase instead.
    m_formOrigem = e.origem;
    m_categoria = e.categoria;
    // The name counts as a supplier only when the expense carries a supplier id. Otherwise the
    // combo goes back to its hint.
    m_fornecedorNome = e.fornecedorId ? e.nome : QString();
    // Written without the currency prefix, unlike the amounts in the cards, because the field's
    // text is parsed again on saving.
    m_form->valor()->setText(fmtBrl(e.valor));
    m_formaPagtoId = e.formaPagamentoId;
    m_form->vencimento()->setText(e.vencimento ? dataBr(*e.vencimento) : QString());
    // The note written into the description comes back, so saving the edit does not lose it.
    m_form->observacao()->setText(observacaoDaDescricao(e));
    render();
}

void ViagemFinanceiroScreen::pickVencimento() {
    // The calendar opens on the date already typed, or on today when the text gives none.
    const auto atual = vencimentoDigitado(m_form->vencimento()->text());
    const QDate inicial = atual.data.value_or(QDate::currentDate());
    QPointer<ViagemFinanceiroScreen> self(this);
    // The calendar calls back later, so it reaches the field through the guarded pointer. The
    // choice only rewrites the text; it is read when the form is saved.
    QDialog* d = abrirCalendario(this, inicial, kPrimeiroVencimento, kUltimoVencimento, [self](QDate data) {
        if (self)
            self->m_form->vencimento()->setText(dataBr(data));
    });
    Q_EMIT dialogOpened(d);
}

void ViagemFinanceiroScreen::salvar() {
    if (m_despesaWrite->isBusy())
        return;
    const QString valorTexto = m_form->valor()->text();
    const QString vencTexto = m_form->vencimento()->text();
    // Returns a message when something is wrong and nothing when the form may go. It is told
    // whether a trip is loaded, and the dereference of m_viagem that follows relies on it refusing
    // when there is none.
    if (const auto erro = validarDespesa(m_categoria, valorTexto, m_viagem.has_value(), vencTexto)) {
        toast(this, *erro);
        return;
    }
    const Viagem viagem = *m_viagem;
    // The section that holds the form decides the phase. Without one the requested phase is used,
    // and without that the pre-departure phase.
    const QString origem = m_formSecao.isEmpty() ? m_formOrigem.value_or(kPreSaida) : m_formSecao;
    FinanceiroRepository::NovaDespesa d;
    d.barcoId = viagem.barcoId;
    d.viagemId = viagem.id;
    d.fornecedorId = fornecedorIdPorNome(m_fornecedores, m_fornecedorNome);
    // With nothing chosen the field stays unset, so the write carries no payment method instead of
    // an empty id.
    if (!m_formaPagtoId.isEmpty())
        d.formaPagamentoId = m_formaPagtoId;
    d.categoria = m_categoria;
    // Supplier, note and category are folded into one description; editarDespesa() gets the note
    // back through observacaoDaDescricao(). A change to one of these must be matched in the other.
    d.descricao = descricaoDespesa(m_fornecedorNome, m_form->observacao()->text(), m_categoria);
    d.valor = valorDigitado(valorTexto);
    // When the text yields no date, today's date is sent.
    d.data = iso(vencimentoDigitado(vencTexto).data.value_or(QDate::currentDate()));
    d.origem = origem;

    auto repo = m_container.read(financeiroRepositoryProvider);
    // The write can finish after the screen is gone, so what follows it holds guarded pointers and
    // copies and does not capture this.
    QPointer<ProviderContainer> container(&m_container);
    // Frozen at the moment of saving. The choice between update and create and the message
    // afterwards both go by this copy, even if the form has moved on to something else.
    const std::optional<QString> editando = m_editandoId;
    const QString viagemId = viagem.id;
    const QString barcoId = viagem.barcoId;
    const QString categoria = m_categoria;
    QPointer<ViagemFinanceiroScreen> self(this);

    // The intent is what is sent: a retry of the same form repeats its key; a changed form is a new intent.
    QJsonObject intent{{"editando", editando.value_or(QString())},
                       {"barco", d.barcoId},
                       {"fornecedor", d.fornecedorId.value_or(QString())},
                       {"forma", d.formaPagamentoId.value_or(QString())},
                       {"categoria", d.categoria},
                       {"descricao", d.descricao},
                       {"valor", d.valor},
                       {"data", d.data},
                       {"origem", d.origem}};
    AppWrite<Despesa> w;
    // QJsonObject keeps its keys sorted, so equal content gives the same text. Changing the amount
    // from 10 to 12 gives another text and with it another intent.
    w.intent = QString::fromUtf8(QJsonDocument(intent).toJson(QJsonDocument::Compact));
    // Only the creation sends the key. An update already names its expense by id, so the key is
    // not passed on.
    w.send = [repo, d, editando](QString key) {
        return editando ? repo->updateDespesa(*editando, d) : repo->createDespesa(d, key);
    };
    // The trip's expenses, the payables of all boats and of this boat, and the trip's statement, even when
    // the screen has closed meanwhile.
    w.settle = [container, viagemId, barcoId](const Despesa&) {
        if (!container)
            return;
        container->raise(despesasViagemAlteradas, viagemId);
        container->raise(contasPagarAlteradas, barcoId);
    };
    w.successText = [editando](const Despesa&) {
        return editando ? QStringLiteral("Despesa atualizada") : QStringLiteral("Despesa lançada");
    };
    // Asks for no phase and keeps the category. In a trip that is not closed the form stays ready
    // for the next expense; in a closed one it goes away.
    w.onSuccess = [self, categoria](const Despesa&) {
        if (self)
            self->clearForm(std::nullopt, categoria);
    };
    m_despesaWrite->run(std::move(w));
}

void ViagemFinanceiroScreen::excluirDespesa(const DespesaEntry& entry) {
    // The trip is required because its id and boat are used to announce the change afterwards.
    if (!m_viagem || m_despesaWrite->isBusy())
        return;
    // The returned task is dropped. A QCoro task starts at once and runs on without its handle.
    perguntarExclusao(QPointer<ViagemFinanceiroScreen>(this), entry);
}

// Static, with a guarded pointer, because the screen may be destroyed while the question is open
// and a member coroutine would resume on a dead object. The entry is taken by value so that it
// lives in the coroutine's frame; a reference would dangle once the caller returns.
QCoro::Task<> ViagemFinanceiroScreen::perguntarExclusao(QPointer<ViagemFinanceiroScreen> self,
                                                        DespesaEntry entry) {
    // The destructive action is never the default: Enter cancels.
    AppConfirmOptions pergunta;
    pergunta.title = QStringLiteral("Excluir despesa?");
    pergunta.text =
        QStringLiteral("Você está prestes a excluir \"") + entry.categoria +
        QStringLiteral("\". A conta a pagar vinculada também será removida se ainda estiver aberta.");
    pergunta.action = QStringLiteral("Excluir");
    pergunta.destructive = true;
    // Guarded too: the dialog can be destroyed, for instance along with the screen, before the
    // answer is in.
    QPointer<AppDialog> dialog = AppDialog::confirmation(self, pergunta);
    dialog->setObjectName(QStringLiteral("excluirDespesaDialog"));
    dialog->actionButton()->setObjectName(QStringLiteral("excluir"));
    dialog->open();
    // self needs no test here, since the coroutine has not been suspended yet. After the wait
    // below, both pointers have to be tested.
    Q_EMIT self->dialogOpened(dialog);
    const DialogResult resultado = co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    // Any answer but a confirmation ends here, and so does a screen that closed in the meantime.
    if (!self || resultado != DialogResult::Confirmed)
        co_return;
    self->enviarExclusao(entry);
}

void ViagemFinanceiroScreen::enviarExclusao(const DespesaEntry& entry) {
    // Asked again because time has passed while the dialog was open.
    if (!m_viagem)
        return;
    auto repo = m_container.read(financeiroRepositoryProvider);
    QPointer<ProviderContainer> container(&m_container);
    QPointer<ViagemFinanceiroScreen> self(this);
    // Copied, because the entry lives in the frame of the coroutine that called this method, which
    // ends long before the write does.
    const QString id = entry.id;
    const QString viagemId = m_viagem->id;
    const QString barcoId = m_viagem->barcoId;
    AppWrite<void> w;
    // The intent is just the action and the id, "excluir|77" for expense 77, so trying again is
    // the same intent.
    w.intent = QStringLiteral("excluir|") + id;
    w.send = [repo, id](QString) { return repo->deleteDespesa(id); };
    w.settle = [container, viagemId, barcoId] {
        if (!container)
            return;
        container->raise(despesasViagemAlteradas, viagemId);
        container->raise(contasPagarAlteradas, barcoId);
    };
    w.successText = [] { return QStringLiteral("Despesa excluída"); };
    // Clears the form only if it was editing the expense now deleted; another entry being typed is
    // left alone. With no edit in progress the unset id does not equal any id.
    w.onSuccess = [self, id] {
        if (self && self->m_editandoId == id)
            self->clearForm();
    };
    m_despesaWrite->run(std::move(w));
}

// ------------------------------------------------------------------------------------------------ trip moves

void ViagemFinanceiroScreen::liberarProducao() {
    // Tested even though the button is disabled while busy, since this method is public and can be
    // called without the button.
    if (m_acaoViagem->isBusy() || !m_id)
        return;
    // The list is also empty before its first read, so a direct call at that point is refused with
    // the same message.
    if (splitDespesas(m_despesas).preSaida.isEmpty()) {
        toast(this, QStringLiteral("Lance as despesas pré-saída antes de liberar produção"));
        return;
    }
    auto repo = m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&m_container);
    QPointer<ViagemFinanceiroScreen> self(this);
    const QString id = *m_id;
    AppWrite<Viagem> w;
    w.intent = QStringLiteral("iniciar|") + id;
    // Passes on the key supplied by the mutation, unlike the close, which sends a key of its own.
    w.send = [repo, id](QString key) { return repo->iniciar(id, IdempotencyKey(key)); };
    // Goes through the container and not the screen, so the trip's data are refreshed even when
    // the page has been left.
    w.settle = [container, id](const Viagem&) {
        if (container)
            invalidarViagens(*container, id);
    };
    w.successText = [](const Viagem&) { return QStringLiteral("Produção liberada"); };
    w.onSuccess = [self](const Viagem&) {
        if (self)
            self->fechar();
    };
    // Set before run(), because the redraw triggered by the busy change reads it to choose which
    // button says it is working.
    m_acaoAtual = AcaoViagem::Liberar;
    m_acaoViagem->run(std::move(w));
}

void ViagemFinanceiroScreen::fecharViagem() {
    if (m_acaoViagem->isBusy() || !m_id)
        return;
    perguntarFechamento(QPointer<ViagemFinanceiroScreen>(this));
}

// Works like the deletion question: static, with guarded pointers, because the screen and the
// dialog can both disappear during the wait.
QCoro::Task<> ViagemFinanceiroScreen::perguntarFechamento(QPointer<ViagemFinanceiroScreen> self) {
    QPointer<FecharViagemDialog> dialog = new FecharViagemDialog(self);
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    const DialogResult resultado = co_await awaitDialog(dialog);
    std::optional<QString> data;
    if (dialog) {
        // The date is read while the dialog still exists, before its deletion is scheduled, and is
        // kept in a local for the steps after it.
        data = dialog->resultado();
        dialog->deleteLater();
    }
    // Three conditions to go on: the screen is still there, the answer was a confirmation, and the
    // dialog gave a date.
    if (!self || resultado != DialogResult::Confirmed || !data)
        co_return;
    self->enviarFechamento(*data);
}

void ViagemFinanceiroScreen::enviarFechamento(const QString& dataRetorno) {
    // Tested a second time because a release may have started while the dialog was open.
    if (m_acaoViagem->isBusy() || !m_id)
        return;
    auto repo = m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&m_container);
    QPointer<ViagemFinanceiroScreen> self(this);
    const QString id = *m_id;
    // The boat is the one of the trip held before the close drops it.
    const std::optional<QString> barcoId =
        m_viagem ? std::optional<QString>(m_viagem->barcoId) : std::nullopt;
    // Every close of this screen sends the key made when it opened, whatever the date.
    const QString chave = m_chaveFechamento;
    AppWrite<Viagem> w;
    // The date is not part of the intent, so a second attempt with another return date counts as
    // the same close, in line with the fixed key.
    w.intent = QStringLiteral("fechar|") + id;
    // The key offered by the mutation is left unused in favour of the screen's own.
    w.send = [repo, id, dataRetorno, chave](QString) {
        return repo->fechar(id, dataRetorno, IdempotencyKey(chave));
    };
    w.settle = [container, id, barcoId](const Viagem&) {
        if (!container)
            return;
        invalidarViagens(*container, id);
        // With the boat known, only its finances and settlements are refreshed. Without a loaded
        // trip the boat is unknown, so the payables are announced as changed for all boats.
        if (barcoId) {
            invalidateFinanceiroBarco(*container, *barcoId);
            container->raise(acertosAlterados, *barcoId);
        } else {
            container->raise(contasPagarAlteradas, kTodosOsBarcos);
        }
    };
    w.successText = [](const Viagem&) { return QStringLiteral("Financeiro fechado"); };
    w.onSuccess = [self](const Viagem&) {
        if (self)
            self->fechar();
    };
    // Set before run() for the same reason as in the release: the redraw that follows shows
    // "Fechando..." on this button.
    m_acaoAtual = AcaoViagem::Fechar;
    m_acaoViagem->run(std::move(w));
}
