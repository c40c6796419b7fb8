/*
 * Builds the page that records the sales of one trip and keeps it in step with the providers it
 * watches. The constructor lays out the balance, the sales, the divergence card and the buttons;
 * then a Consumer runs onInputs, which works out the mode, the registers and the balance. The list
 * m_vendas is the shared state: the card actions change it by position, then either rebuild the
 * cards or, while text is being typed, only refresh the figures through atualizarResumo. Stored
 * sales enter that list once, through hidratar. An edit clears a sale's `salva` flag, and the
 * check made before leaving looks only at sales without it.
 */
#include "features/viagens/presentation/vendas_lancar_screen.h"

#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/vendas_comum.h"
#include "shared/utils/input_formatter_validator.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_place_keeper.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

using vendas_lancar::linhaH;
using vendas_lancar::rotulo;

namespace {

constexpr int kJustificativaMax = 500;

// What a sale holds as its form shows it: two sales alike here hold the same for the user.
QString retratoDaVenda(const VendaEntry& v) {
    // Two parts for the sale and four for each item, so a sale with two items gives ten parts and
    // adding or removing an item always shows as a difference. A sale without a buyer id counts
    // like one whose id is empty.
    QStringList partes{v.cliente, v.compradorId.value_or(QString())};
    for (const VendaItemEntry& i : v.itens)
        partes << i.produto << i.qtdTexto << i.kgTexto << i.precoTexto;
    // Joined with a control character that is not normally typed, so "1" followed by "23" does not
    // read the same as "12" followed by "3".
    return partes.join(QChar(0x1f));
}

} // namespace

// ------------------------------------------------------------------------------------------------ screen

VendasLancarScreen::VendasLancarScreen(ProviderContainer& container, Router& router,
                                       std::optional<QString> viagemId, bool abrirNovaVenda, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_id(std::move(viagemId)),
      m_abrirNova(abrirNovaVenda) {
    setObjectName(QStringLiteral("VendasLancarScreen"));
    // An empty id becomes no id at all, so the later tests of m_id are enough and no provider is
    // asked for a trip with an empty key.
    if (m_id && m_id->isEmpty())
        m_id.reset();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(AppPageScaffold::kDefaultContentWidth);
    outer->addWidget(m_scaffold);

    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("Lançamento da Venda");
    topbar.chipText = QStringLiteral("Visualização");
    topbar.subtitle =
        m_id ? QStringLiteral("Carregando viagem...") : QStringLiteral("Nenhuma viagem selecionada");
    // The button callbacks run long after the constructor and hold this plain pointer, so the
    // router has to outlive the page. Both ask canPop first and do nothing when there is no page
    // to go back to.
    Router* r = &router;
    topbar.onBack = [r] {
        if (r->canPop())
            r->pop();
    };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_nav = m_scaffold->useAppBottomNav(container, router, QStringLiteral("viagens"));
    m_scaffold->setTitle(QStringLiteral("Lançar Vendas"));
    m_scaffold->setSubtitle(topbar.subtitle.value_or(QString()));
    m_chip = new AppStatusBadge(QStringLiteral("Visualização"), AppBadgeVariant::Neutral, true);
    m_chip->setObjectName(QStringLiteral("modoChip"));
    m_scaffold->setHeaderAction(m_chip);

    // Balance.
    auto* saldoCorpo = new QWidget;
    // Left empty here: onInputs puts the spinner or the empty text in it, and atualizarResumo puts
    // the rows.
    m_saldoLinhas = new QVBoxLayout(saldoCorpo);
    m_saldoLinhas->setContentsMargins(0, 0, 0, 0);
    m_saldoLinhas->setSpacing(8);
    m_saldo = AppCard::titled(QStringLiteral("Saldo a vender"), saldoCorpo);
    m_saldo->setObjectName(QStringLiteral("saldoCard"));
    // What the trip's reads give, in the page's own spacing.
    auto* pagina = new QWidget;
    auto* paginaLayout = new QVBoxLayout(pagina);
    paginaLayout->setContentsMargins(0, 0, 0, 0);
    paginaLayout->setSpacing(AppPageScaffold::kSectionSpacing);
    paginaLayout->addWidget(m_saldo);
    paginaLayout->addWidget(buildVendas());
    paginaLayout->addWidget(buildDivergencia());

    // Buttons.
    m_finalizar = new AppButton(QStringLiteral("Finalizar Vendas"), AppButton::Kind::Filled);
    m_finalizar->setObjectName(QStringLiteral("finalizar"));
    connect(m_finalizar, &QPushButton::clicked, this, &VendasLancarScreen::finalizar);
    m_voltar = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Outlined);
    m_voltar->setObjectName(QStringLiteral("voltar"));
    connect(m_voltar, &QPushButton::clicked, this, [r] {
        if (r->canPop())
            r->pop();
    });
    auto* botoes = linhaH(m_finalizar, m_voltar, 1, 1);
    paginaLayout->addWidget(botoes);
    // The trip, its conference, its stored sales and the registers the sales pick from are read through
    // the kit's section (loading, the failure with "Tentar novamente"): what could not be read never shows
    // as an empty balance or an empty picker. Once shown, the page is a form being typed in: a reload keeps
    // it, and one that fails too.
    AppAsyncSectionBase::Options opcoes;
    opcoes.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    m_secao = new AppAsyncMultiSection(
        container, pagina, [this](AppAsyncSources& s) { lerEntradas(s); }, opcoes);
    m_secao->setObjectName(QStringLiteral("secaoVendas"));
    m_scaffold->addSection(m_secao);
    m_scaffold->addSpacing(80);
    m_scaffold->addStretch();
    // The cards follow the theme by themselves; the summary's rows and texts are painted again.
    new TokenContextWatcher(this, [this] { atualizarResumo(); });

    // Comes after all the widgets are built: onInputs uses the chip, the balance layout, the
    // buttons and the divergence labels without a null check.
    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
    // The list is still empty at this point, because onInputs puts off both the stored sales and
    // the requested empty sale with zero timers.
    reconstruirCartoes();
    // Any way out of here (the side bar, the logo, "Voltar") asks before a sale typed is thrown away.
    router.setLeaveCheck(this,
                         [self = QPointer<VendasLancarScreen>(this)] { return perguntarAntesDeSair(self); });
}

// Answers true when the page may be left: at once if the screen is gone or nothing would be lost,
// otherwise as the user decides in the dialog. It is static and takes the QPointer by value, so
// the coroutine keeps its own guarded copy instead of a bare `this` that could dangle while the
// dialog waits.
QCoro::Task<bool> VendasLancarScreen::perguntarAntesDeSair(QPointer<VendasLancarScreen> self) {
    if (!self || !self->temAlteracoes())
        co_return true;
    co_return co_await AppDialog::confirm(self, AppDialog::discardChanges());
}

// Without a trip nothing is read: the page only says to open one.
void VendasLancarScreen::lerEntradas(AppAsyncSources& s) {
    if (!m_id)
        return;
    s.watch(viagemDetalheProvider(*m_id));
    s.watch(viagemConferenciaProvider(*m_id));
    s.watch(viagemVendasProvider(*m_id));
    s.watch(peixesProvider);
    s.watch(compradoresProvider);
}

AppAsyncSectionBase* VendasLancarScreen::secao() const {
    return m_secao;
}

// The sales: "+ Adicionar", one card per sale and the total.
QWidget* VendasLancarScreen::buildVendas() {
    auto* vendasCorpo = new QWidget;
    auto* vl = new QVBoxLayout(vendasCorpo);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(12);
    m_adicionar = new AppButton(QStringLiteral("+ Adicionar"), AppButton::Kind::Outlined);
    m_adicionar->setObjectName(QStringLiteral("adicionarVenda"));
    connect(m_adicionar, &QPushButton::clicked, this, &VendasLancarScreen::adicionar);
    // The empty widget takes the stretch (1 against 0 by default) and so pushes the button to the
    // right edge.
    vl->addWidget(linhaH(new QWidget, m_adicionar));
    m_cartoes = new QWidget;
    m_cartoes->setObjectName(QStringLiteral("cartoes"));
    m_cartoesLayout = new QVBoxLayout(m_cartoes);
    m_cartoesLayout->setContentsMargins(0, 0, 0, 0);
    m_cartoesLayout->setSpacing(12);
    // Replaces the member's initial value, which has no layout, so it must come after
    // m_cartoesLayout is created and before the first rebuild of the cards.
    m_cartoesPorChave = AppKeyedRows(m_cartoesLayout, AppKeyedRows::Unasked::Delete);
    vl->addWidget(m_cartoes);
    m_total = rotulo(QString(), 14, QFont::Bold);
    m_total->setObjectName(QStringLiteral("totalVendas"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Here the stretch goes the other way: the caption keeps its own width and the amount takes
    // the rest, aligned to the right.
    m_totalRow = linhaH(rotulo(QStringLiteral("TOTAL"), 14, QFont::Bold), m_total, 0, 1);
    vl->addWidget(m_totalRow);
    return AppCard::titled(QStringLiteral("Vendas da viagem"), vendasCorpo);
}

// The divergence card: what was sold differs from the conference, and finishing asks why.
QWidget* VendasLancarScreen::buildDivergencia() {
    auto* divCorpo = new QWidget;
    auto* dl = new QVBoxLayout(divCorpo);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(10);
    m_divergenciaTitulo = rotulo(QStringLiteral("Divergência de venda"), 16, QFont::Bold);
    m_divergenciaTitulo->setObjectName(QStringLiteral("cardTitle"));
    dl->addWidget(m_divergenciaTitulo);
    m_divergenciaLinhas = rotulo(QString(), 14);
    m_divergenciaLinhas->setObjectName(QStringLiteral("linhasDivergencia"));
    dl->addWidget(m_divergenciaLinhas);
    m_obrigatoria = rotulo(QString(), 13, QFont::DemiBold);
    // atualizarResumo writes two coloured spans into this label; the format is set outright rather
    // than left for Qt to detect from the text.
    m_obrigatoria->setTextFormat(Qt::RichText);
    dl->addWidget(m_obrigatoria);
    AppTextFieldOptions jo;
    jo.maxLines = 3;
    jo.maxLength = kJustificativaMax;
    jo.counterText = QString();
    jo.capitalization = TextCapitalization::Sentences;
    // The hint sits inside the field: as a label its one long line would widen the narrow layout.
    m_justificativa = new AppTextField(QString(), jo);
    if (m_justificativa->textEdit())
        m_justificativa->textEdit()->setPlaceholderText(
            QStringLiteral("Ex: perda depois da conferência, produto reclassificado na venda."));
    m_justificativa->setObjectName(QStringLiteral("justificativa"));
    // The colour of "(obrigatória)" depends on whether this field is empty, so each change of the
    // text refreshes the summary.
    connect(m_justificativa, &AppTextField::textChanged, this, [this] { atualizarResumo(); });
    dl->addWidget(m_justificativa);
    // An amber card, title and lines in the warning tone: it asks for something before finishing.
    m_divergencia = AppCard::alert(divCorpo);
    m_divergencia->setObjectName(QStringLiteral("divergenciaCard"));
    return m_divergencia;
}

VendasLancarScreen::~VendasLancarScreen() {
    // A picker's sheet may go only after this screen's members (it sits on the window): it calls back no
    // more.
    if (m_sheetAberta)
        disconnect(m_sheetAberta, nullptr, this, nullptr);
}

// The pending state is tested first because a pending trip may be editable too; in the other order
// it would read "Manutenção".
QString VendasLancarScreen::modo() const {
    return m_pendente   ? QStringLiteral("Pendente")
           : m_editavel ? QStringLiteral("Manutenção")
                        : QStringLiteral("Visualização");
}

// Reads the trip as it is now, without subscribing to it. Gives nothing when no trip is open or
// its details have no value yet, so callers must handle both.
std::optional<QString> VendasLancarScreen::barcoId() const {
    if (!m_id)
        return std::nullopt;
    const auto& v = m_container.read(viagemDetalheProvider(*m_id));
    if (!v.hasValue())
        return std::nullopt;
    return v.value().barcoId;
}

// Everything the screen reads from the holders: the trip and who is looking (mode), the conference
// (balance), the registers (pickers) and the stored sales (first fill).
void VendasLancarScreen::onInputs() {
    const AcessoUsuario acesso = acessoAtual(*m_consumer);
    std::optional<Viagem> viagem;
    bool conferenciaCarregando = false;
    std::optional<Conferencia> conferencia;
    if (m_id) {
        const auto& v = m_consumer->watch(viagemDetalheProvider(*m_id));
        if (v.hasValue())
            viagem = v.value();
        const auto& c = m_consumer->watch(viagemConferenciaProvider(*m_id));
        conferenciaCarregando = AppAsyncSectionBase::stateOf(c) == AppAsyncSectionBase::State::Loading;
        if (c.hasValue())
            conferencia = c.value();
        const auto& vendas = m_consumer->watch(viagemVendasProvider(*m_id));
        // Put off to the event loop because hidratar changes the list and rebuilds the cards,
        // which should not happen in the middle of this pass. With `this` as context the call is
        // dropped if the screen dies first. An empty answer does not count as the fill, so a later
        // one with sales can still do it.
        if (vendas.hasValue() && !m_hidratado && !vendas.value().items.isEmpty())
            QTimer::singleShot(0, this, [this] { hidratar(); });
    }
    // The pickers are built with the registers: new registers rebuild the cards (rare; a reload that
    // brings the same lists leaves the forms and their focus alone).
    const auto& peixes = m_consumer->watch(peixesProvider);
    const auto& compradores = m_consumer->watch(compradoresProvider);
    // A register without a value counts as an empty list, so its first arrival with entries is a
    // change and redraws the cards already on screen.
    QList<PeixeItem> novosPeixes = peixes.hasValue() ? peixes.value() : QList<PeixeItem>{};
    QList<CompradorItem> novosCompradores =
        compradores.hasValue() ? compradores.value() : QList<CompradorItem>{};
    // Must be compared before the moves below, which take the contents out of the new lists.
    const bool registrosMudaram = novosPeixes != m_peixes || novosCompradores != m_compradores;
    m_peixes = std::move(novosPeixes);
    m_compradores = std::move(novosCompradores);
    if (registrosMudaram && !m_vendas.isEmpty())
        QTimer::singleShot(0, this, [this] { reconstruirCartoes(); });

    // Kept from before mostrarModo overwrites it. If the registers changed as well, the rebuild
    // queued above already runs with the new mode, so a second one is not queued.
    const bool editavelAntes = m_editavel;
    m_conferenciaCarregando = conferenciaCarregando;
    mostrarModo(acesso, viagem);
    if (editavelAntes != m_editavel && !m_vendas.isEmpty() && !registrosMudaram)
        QTimer::singleShot(0, this, [this] { reconstruirCartoes(); });
    if (m_nav)
        m_nav->setAddAction(m_editavel ? std::function<void()>([this] { adicionar(); })
                                       : std::function<void()>());

    // Balance rows.
    m_conferido = conferidoPorPeixe(conferencia);
    // takeAt hands over the layout item but not its widget, which would stay on the card as a
    // child; both have to be deleted. The loop ends when takeAt returns null.
    while (QLayoutItem* item = m_saldoLinhas->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Only the cases without rows are drawn here. With conferred quantities, atualizarResumo below
    // clears the layout again and adds one row per entry.
    if (conferenciaCarregando) {
        m_saldoLinhas->addWidget(new AppSpinner);
    } else if (m_conferido.isEmpty()) {
        auto* l = rotulo(m_id ? QStringLiteral("Nenhuma conferência encontrada para venda.")
                              : QStringLiteral("Abra uma viagem para lançar vendas."));
        l->setObjectName(QStringLiteral("saldoVazio"));
        m_saldoLinhas->addWidget(l);
    }
    atualizarResumo();

    // The requested empty sale, once, after the fill of this frame.
    if (m_abrirNova && !m_novaAberta && m_editavel) {
        // Set before the timer fires, so another pass of onInputs in between does not queue a
        // second empty sale. As m_editavel is required, the request waits until the trip has
        // loaded.
        m_novaAberta = true;
        QTimer::singleShot(0, this, [this] {
            m_vendas.append(VendaEntry());
            reconstruirCartoes();
        });
    }
}

// Who may write here and the trip's status give the mode: its chip, the subtitle and the write controls.
void VendasLancarScreen::mostrarModo(const AcessoUsuario& acesso, const std::optional<Viagem>& viagem) {
    const bool permissao = acesso.pode(AppPermissions::vendasVendasLancar, true);
    const ViagemStatus status = viagem ? viagem->status : ViagemStatus();
    // Writing needs the permission, a loaded trip and a fitting status; the status Fechada counts
    // only together with acesso.dono.
    m_editavel = permissao && viagem &&
                 (status.entre(EtapaViagem::ConferenciaFechada, EtapaViagem::VendasLancadas) ||
                  (status == EtapaViagem::Fechada && acesso.dono));
    // Only a trip whose conference is closed and whose sales are not yet finished is pending, and
    // only then can "Finalizar Vendas" be enabled below.
    m_pendente = permissao && viagem && status == EtapaViagem::ConferenciaFechada;
    m_chip->setLabel(modo());
    if (m_topbar)
        m_topbar->setChipText(modo());
    // The tones are pointers to members of the palette, not fixed colours, so the badge can look
    // them up again when the theme changes.
    m_chip->setTones(m_pendente   ? AppBadgeTones{&AppColorsOf::warningSoft, &AppColorsOf::warningText,
                                                &AppColorsOf::warningBorder}
                     : m_editavel ? AppBadgeTones{&AppColorsOf::primarySoft, &AppColorsOf::primary,
                                                  &AppColorsOf::primaryBorder}
                                  : AppBadgeTones{});
    const QString subtitulo = !m_id ? QStringLiteral("Nenhuma viagem selecionada")
                              : !viagem
                                  ? QStringLiteral("Carregando viagem...")
                                  : viagemComBarco(viagem->numero, nomeBarco(*m_consumer, viagem->barcoId));
    m_scaffold->setSubtitle(subtitulo + QStringLiteral(" · ") + modo());
    if (m_topbar)
        m_topbar->setSubtitle(subtitulo);
    m_adicionar->setEnabled(m_editavel);
    m_finalizar->setEnabled(m_pendente && !m_conferenciaCarregando);
}

// Puts the stored sales first and the ones still open after them, in their order: with one open
// sale on screen and three stored, the open one moves from position 0 to 3. Positions therefore do
// not survive this call; a sale's key is what finds it again.
void VendasLancarScreen::hidratar() {
    // Several passes of onInputs may queue this before the first one runs, so the flag is tested
    // again and only the first fill counts.
    if (m_hidratado || !m_id)
        return;
    // Read again rather than handed over by the timer, since the provider may have changed in the
    // meantime.
    const auto& v = m_container.read(viagemVendasProvider(*m_id));
    if (!v.hasValue() || v.value().items.isEmpty())
        return;
    QList<VendaEntry> abertas;
    for (const VendaEntry& e : m_vendas)
        if (!e.salva)
            abertas.append(e);
    m_vendas.clear();
    for (const Venda& venda : v.value().items)
        m_vendas.append(vendaFromApi(venda));
    m_vendas.append(abertas);
    m_hidratado = true;
    reconstruirCartoes();
}

// The balance figures, the divergence card and every total follow the sales on screen, saved or not.
void VendasLancarScreen::atualizarResumo() {
    const AppColorsOf c = AppColorsCtx::col(this);
    const MapaQtd vendido = vendidoDas(m_vendas);
    // Balance rows: rebuilt only when the conference is shown (their count is the conference's).
    const bool temLinhas = !m_conferido.isEmpty();
    // Without conferred quantities the layout holds the spinner or the empty text from onInputs,
    // and clearing it would leave the card blank.
    if (temLinhas) {
        while (QLayoutItem* item = m_saldoLinhas->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const auto& [nome, conf] : m_conferido) {
            // Stays 0 when no sale has this name, so an unsold fish shows its whole conferred
            // quantity as missing. Names must match exactly, and a fish sold but not conferred
            // gets no row here.
            double vend = 0;
            for (const auto& p : vendido)
                if (p.first == nome)
                    vend = p.second;
            // Positive means still to be sold: 120 conferred and 100 sold leave 20, "Falta"; 130
            // sold give -10, "Excesso"; 120 sold give 0, "OK".
            const double d = conf - vend;
            auto* texto = new QWidget;
            auto* tl = new QVBoxLayout(texto);
            tl->setContentsMargins(0, 0, 0, 0);
            tl->setSpacing(2);
            tl->addWidget(rotulo(nome, 14, QFont::Bold));
            auto* sub = rotulo(QStringLiteral("Conferido ") + fmtQtdVenda(conf) +
                               QStringLiteral(" · Vendido ") + fmtQtdVenda(vend));
            setTextColor(sub, c.textSecondary());
            tl->addWidget(sub);
            auto* badge = new AppStatusBadge(d == 0  ? QStringLiteral("OK")
                                             : d > 0 ? QStringLiteral("Falta")
                                                     : QStringLiteral("Excesso"),
                                             d == 0  ? AppBadgeVariant::Success
                                             : d > 0 ? AppBadgeVariant::Warning
                                                     : AppBadgeVariant::Error);
            badge->setObjectName(QStringLiteral("saldo:") + nome);
            m_saldoLinhas->addWidget(linhaH(texto, badge));
        }
    }
    const QStringList linhas = linhasDivergencia(m_conferido, vendido);
    m_divergencia->setVisible(!linhas.isEmpty());
    m_divergenciaLinhas->setText(linhas.join(QLatin1Char('\n')));
    setTextColor(m_divergenciaLinhas, c.warningText());
    setTextColor(m_divergenciaTitulo, c.warningText());
    // Spaces alone count as empty, so the mark stays in the danger colour until something real is
    // typed.
    const bool vazia = m_justificativa->text().trimmed().isEmpty();
    m_obrigatoria->setText(
        QStringLiteral(
            "<span style='color:%1'>Justificativa </span><span style='color:%2'>(obrigatória)</span>")
            .arg(c.textSecondary().name(), vazia ? c.danger().name() : c.textSecondary().name()));
    m_totalRow->setVisible(!m_vendas.isEmpty());
    m_total->setText(resumoTotalVendas(m_vendas));
    // Cards waiting to be drawn again may stand for other sales than the same positions now hold.
    for (int i = 0; !m_redesenharDepois && i < m_totaisVenda.size() && i < m_vendas.size(); ++i)
        if (QLabel* l = m_totaisVenda[i]) {
            // Visibility is set on the label's parent, so whatever sits beside the amount goes
            // with it while the sale adds up to nothing. Positions without a label are skipped.
            const double t = m_vendas[i].total();
            l->parentWidget()->setVisible(t > 0);
            l->setText(fmtBrlPrefixed(t));
        }
}

// ------------------------------------------------------------------------------------------------ actions

void VendasLancarScreen::marcarAlterada(int venda) {
    // Refreshes only the figures and does not rebuild the cards, so the field being typed in keeps
    // its focus and cursor. A position outside the list is ignored, as in the other actions.
    if (venda < 0 || venda >= m_vendas.size())
        return;
    m_vendas[venda].salva = false;
    atualizarResumo();
}

void VendasLancarScreen::adicionar() {
    m_vendas.append(VendaEntry());
    // The key is kept because the new card can be looked up only after the rebuild, when
    // m_cartaoDaVenda knows it.
    const QString chave = m_vendas.last().idempotencyKey;
    reconstruirCartoes();
    // The keys go on to the new sale's first field, not where the button was.
    if (QWidget* campo = primeiroControle(m_cartaoDaVenda.value(chave)))
        campo->setFocus(Qt::OtherFocusReason);
}

void VendasLancarScreen::adicionarItem(int venda) {
    if (venda < 0 || venda >= m_vendas.size())
        return;
    m_vendas[venda].salva = false;
    m_vendas[venda].itens.append(VendaItemEntry{});
    reconstruirCartoes();
}

void VendasLancarScreen::removerItem(int venda, int item) {
    if (venda < 0 || venda >= m_vendas.size())
        return;
    auto& itens = m_vendas[venda].itens;
    // A sale keeps at least one item: with two, one can go; the next attempt only shows the
    // message. This comes before the index check, so a sale with one item always gets the message.
    if (itens.size() < 2) {
        vendasToast(this, QStringLiteral("A venda precisa ter pelo menos um peixe"));
        return;
    }
    if (item < 0 || item >= itens.size())
        return;
    itens.removeAt(item);
    m_vendas[venda].salva = false;
    reconstruirCartoes();
}

void VendasLancarScreen::editar(int venda) {
    if (venda < 0 || venda >= m_vendas.size())
        return;
    // Taken when the form opens, as the state temAlteracoes compares with. Opening the same sale
    // again replaces the earlier portrait.
    m_abertaComo.insert(m_vendas[venda].idempotencyKey, retratoDaVenda(m_vendas[venda]));
    m_vendas[venda].salva = false;
    reconstruirCartoes();
}

bool VendasLancarScreen::temAlteracoes() const {
    // After finishing, the page leaves by itself, and the leave check must not stop it with a
    // question.
    if (m_saindo)
        return false;
    for (const VendaEntry& v : m_vendas) {
        if (v.salva)
            continue;
        // A sale opened through editar is compared with its portrait: a price changed from "10" to
        // "12" counts, and typed back to "10" it does not. A new sale has no portrait and counts
        // as soon as it holds data.
        const auto aberta = m_abertaComo.constFind(v.idempotencyKey);
        if (aberta != m_abertaComo.constEnd() ? *aberta != retratoDaVenda(v) : v.temDados())
            return true;
    }
    return !m_justificativa->text().trimmed().isEmpty();
}

void VendasLancarScreen::escolherCliente(int venda, const OpcaoPicker& opcao) {
    if (venda < 0 || venda >= m_vendas.size())
        return;
    // Text and id change together, so the id of the buyer chosen before never stays beside another
    // name; an option without an id clears it.
    m_vendas[venda].cliente = opcao.texto;
    m_vendas[venda].compradorId = opcao.id;
    m_vendas[venda].salva = false;
    reconstruirCartoes();
}

void VendasLancarScreen::escolherProduto(int venda, int item, const OpcaoPicker& opcao) {
    if (venda < 0 || venda >= m_vendas.size() || item < 0 || item >= m_vendas[venda].itens.size())
        return;
    VendaItemEntry& it = m_vendas[venda].itens[item];
    it.produto = opcao.texto;
    it.peixeId = opcao.id;
    // Without this, a quantity typed for the product chosen before would stay in the item. Weight
    // and price are kept.
    if (isGalha(opcao.texto))
        it.qtdTexto.clear();
    m_vendas[venda].salva = false;
    reconstruirCartoes();
}

void VendasLancarScreen::editarTexto(int venda, int item, int campo, const QString& texto) {
    if (venda < 0 || venda >= m_vendas.size() || item < 0 || item >= m_vendas[venda].itens.size())
        return;
    VendaItemEntry& it = m_vendas[venda].itens[item];
    // 0 is the quantity and 1 the weight; any other number falls to the price.
    QString& alvo = campo == 0 ? it.qtdTexto : campo == 1 ? it.kgTexto : it.precoTexto;
    // A text the sale already holds stops here, so a field filled from the sale itself neither
    // clears `salva` nor refreshes the totals.
    if (alvo == texto)
        return;
    alvo = texto;
    marcarAlterada(venda);
}

void VendasLancarScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Setting it here is enough for the first display too, since Qt sends a pending resize event
    // before a widget is first shown.
    m_voltar->setVisible(!AppColorsCtx::isWide(this));
}

#include "moc_vendas_lancar_screen.cpp"
