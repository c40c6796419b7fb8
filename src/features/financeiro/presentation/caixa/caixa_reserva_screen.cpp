/*
 * Shows one boat's reserve box: its balance, its pending expenses with approve and refuse buttons,
 * its movements and a PDF of the statement. One screen class serves three boxes, told apart by a
 * configuration whose origin key selects the data. The constructor builds the fixed widgets, and
 * onInputs() then reads the providers and pushes their values into them, on a provider change and
 * on a new choice of boat. Writes go the other way: a button starts a mutation kept per expense,
 * and its settle step invalidates the boat's financial data so that fresh values are read.
 * m_barcoId ties these parts together, so onInputs() settles it before anything is read by it.
 */
#include "features/financeiro/presentation/caixa/caixa_reserva_screen.h"

#include "core/auth/session_providers.h"
#include "core/permissions/app_permission.h"
#include "core/reporting/error_reporter.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/data/financeiro_saldos.h"
#include "features/financeiro/documents/caixa_extrato_pdf_builder.h"
#include "features/financeiro/presentation/lista/financeiro_lista_screen.h"
#include "shared/pdf/pdf_viewer_io.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_flow_layout.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_navy_box.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/text_token.h"
#include "shared/widgets/widget_style.h"

#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The third value is a data key, not a label: it is compared with the expense's origem, goes into
// the provider keys and starts the PDF's file name, here "caixa_13_extrato.pdf". Changing it would
// cut the screen off from its data.
const CaixaReservaConfig kCaixa13Config{QStringLiteral("Caixa 13º"),
                                        QStringLiteral("Reserva acumulada por viagem"),
                                        QStringLiteral("caixa_13"), AppGlyph::GiftCard};
const CaixaReservaConfig kCaixaFeriasConfig{QStringLiteral("Caixa Férias"),
                                            QStringLiteral("Reserva de férias da tripulação"),
                                            QStringLiteral("caixa_ferias"), AppGlyph::Umbrella};
const CaixaReservaConfig kCaixaManutConfig{QStringLiteral("Caixa Manutenção"),
                                           QStringLiteral("Reserva interna para manutenção do barco"),
                                           QStringLiteral("caixa_manutencao"), AppGlyph::Wrench};

// Keeps the current choice while that boat is still listed, otherwise falls back to the first
// boat, or to an empty id when there are none. With "b2" chosen, the list b1, b2 keeps b2, while
// b1, b3 moves the choice to b1.
QString barcoDaReserva(const QList<Barco>& barcos, const QString& atual) {
    for (const Barco& b : barcos)
        if (!atual.isEmpty() && b.id == atual)
            return atual;
    return barcos.isEmpty() ? QString() : barcos.first().id;
}

// Keeps the input order. An expense without an origin belongs to no reserve box and is left out,
// which is why the optional is tested before it is compared.
QList<Despesa> pendentesDaReserva(const QList<Despesa>& pendentes, const QString& origem) {
    QList<Despesa> out;
    for (const Despesa& d : pendentes)
        if (d.origem && *d.origem == origem)
            out.append(d);
    return out;
}

namespace {

constexpr int kConteudoMaximo = 800;

// Date and description over the running balance, the signed amount at the right; newest first.
QList<AppDataColumn<CaixaLinha>> colunas() {
    // The running balance comes ready in each CaixaLinha, so the cell only formats it and never
    // sums anything.
    return {
        {.label = QStringLiteral("Data · Origem"),
         .cell =
             [](const CaixaLinha& l) {
                 return AppDataCell(dataLinhaCaixa(l.mov().data) + QStringLiteral(" · ") + l.mov().descricao +
                                    QStringLiteral("\nSaldo ") + fmtBrlPrefixed(l.saldo));
             }},
        {.label = QStringLiteral("Valor"), .cell = &celulaValorDoCaixa, .width = 120, .numeric = true},
    };
}

} // namespace

// Sections appear on the page in the order they are added here, so moving a block moves it on
// screen.
CaixaReservaScreen::CaixaReservaScreen(ProviderContainer& container, Router& router,
                                       CaixaReservaConfig config, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_config(std::move(config)) {
    setObjectName(QStringLiteral("CaixaReservaScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(kConteudoMaximo);
    outer->addWidget(m_scaffold);

    AppPageTopBarOptions topbar;
    topbar.title = m_config.titulo;
    topbar.subtitle = m_config.subtitulo;
    Router* r = &m_router;
    // Captures the router pointer and not the screen, and does nothing when there is no page to go
    // back to.
    topbar.onBack = [r] {
        if (r->canPop())
            r->pop();
    };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_scaffold->useAppBottomNav(container, router, QStringLiteral("financeiro"));
    m_scaffold->setTitle(m_config.titulo);
    m_scaffold->setSubtitle(m_config.subtitulo);

    // The screen's own boat choice.
    auto* barcosBox = new QWidget;
    auto* barcosLayout = new QVBoxLayout(barcosBox);
    barcosLayout->setContentsMargins(0, 0, 0, 0);
    m_semBarco = rotuloLista(QStringLiteral("Cadastre um barco em Ajustes."), QStringLiteral("semBarco"));
    barcosLayout->addWidget(m_semBarco);
    m_chips = new QWidget;
    // estilizarChips() selects the buttons through this name, "#chips QPushButton", so the two
    // must change together.
    m_chips->setObjectName(QStringLiteral("chips"));
    m_chipsLayout = new AppFlowLayout(m_chips, 8);
    barcosLayout->addWidget(m_chips);
    m_scaffold->addSection(barcosBox);

    montarCartaoSaldo();

    m_pdf = new AppButton(QStringLiteral("Exportar PDF"), AppButton::Kind::Filled);
    m_pdf->setObjectName(QStringLiteral("exportarPdf"));
    m_pdf->setIcon(appIcon(AppGlyph::Document));
    // Across the column, its edges on the balance card's.
    connect(m_pdf, &QPushButton::clicked, this, &CaixaReservaScreen::exportarPdf);
    // Hidden until onInputs() knows both the export permission and a boat.
    m_pdf->setVisible(false);
    m_scaffold->addSection(m_pdf);

    montarCartaoPendentes();

    // The movements.
    auto* movBox = new QWidget;
    auto* movLayout = new QVBoxLayout(movBox);
    movLayout->setContentsMargins(0, 0, 0, 0);
    m_movimentos = new AppDataTable<CaixaLinha>(colunas(), {}, appIcon(AppGlyph::Inbox),
                                                QStringLiteral("Sem movimentações"));
    m_movimentos->setObjectName(QStringLiteral("movimentos"));
    m_movimentos->setMinimumHeight(320);
    // The boats and the chosen boat's movements load and fail here, never as an empty statement or a
    // company without boats.
    m_movimentosSecao = new AppAsyncMultiSection(container, m_movimentos,
                                                 [this](AppAsyncSources& s) { mostrarMovimentos(s); });
    m_movimentosSecao->setObjectName(QStringLiteral("movimentosSecao"));
    movLayout->addWidget(m_movimentosSecao);
    m_scaffold->addSection(AppCard::flat(movBox), 1);
    m_scaffold->addSpacing(80);

    restyle();
    // The stylesheets carry colours as literal text, so a theme change has no effect on them until
    // restyle() writes them again.
    new TokenContextWatcher(this, [this] { restyle(); });
    // Must stay last: the first rebuild runs onInputs(), which writes into the labels, chips,
    // cards and table section created above.
    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
}

// Starts with zero figures; the labels kept as members are filled by onInputs().
void CaixaReservaScreen::montarCartaoSaldo() {
    // The balance card.
    // The balance card is navy in every theme: light labels, the figures in the dark theme's success and
    // danger tones, which read on navy.
    const AppColorsOf sobreNavy(true, false);
    // navyBox() hands the card's layout back through this pointer, so nothing can be added to the
    // card before that call.
    QVBoxLayout* saldoLayout = nullptr;
    QWidget* saldoCard = app_navy::navyBox(&saldoLayout);
    saldoCard->setObjectName(QStringLiteral("saldoCard"));
    m_saldoTitulo = app_navy::texto(QStringLiteral("Saldo do ") + m_config.titulo, app_navy::branco(70), 9);
    m_saldoTitulo->setObjectName(QStringLiteral("saldoTitulo"));
    m_saldo = app_navy::texto(fmtBrlPrefixed(Dinheiro()), sobreNavy.success(), 20, QFont::ExtraBold);
    m_saldo->setObjectName(QStringLiteral("saldo"));
    auto* totais = new QHBoxLayout;
    auto* colEntradas = new QVBoxLayout;
    colEntradas->addWidget(app_navy::texto(QStringLiteral("Entradas"), app_navy::branco(70), 9));
    m_entradas = app_navy::texto(fmtBrlPrefixed(0), sobreNavy.success(), 10, QFont::DemiBold);
    m_entradas->setObjectName(QStringLiteral("entradas"));
    colEntradas->addWidget(m_entradas);
    auto* colSaidas = new QVBoxLayout;
    colSaidas->addWidget(app_navy::texto(QStringLiteral("Saídas"), app_navy::branco(70), 9));
    m_saidas = app_navy::texto(fmtBrlPrefixed(0), sobreNavy.danger(), 10, QFont::DemiBold);
    m_saidas->setObjectName(QStringLiteral("saidas"));
    colSaidas->addWidget(m_saidas);
    totais->addLayout(colEntradas);
    totais->addLayout(colSaidas);
    auto* cabecalhoSaldo = new QHBoxLayout;
    cabecalhoSaldo->setSpacing(6);
    auto* icone = new QLabel;
    icone->setObjectName(QStringLiteral("saldoIcone"));
    icone->setPixmap(tintedPixmap(appIcon(m_config.icone), 16, app_navy::branco(70), devicePixelRatioF()));
    cabecalhoSaldo->addWidget(icone, 0, Qt::AlignVCenter);
    cabecalhoSaldo->addWidget(m_saldoTitulo, 1, Qt::AlignVCenter);
    saldoLayout->addLayout(cabecalhoSaldo);
    saldoLayout->addWidget(m_saldo);
    saldoLayout->addLayout(totais);
    m_scaffold->addSection(saldoCard);
}

// Only the frame and title are made here. montarPendentes() adds the rows below the title and
// decides whether the card shows.
void CaixaReservaScreen::montarCartaoPendentes() {
    // The pending expenses, only when there are some.
    auto* pendBox = new QWidget;
    m_pendentesLayout = new QVBoxLayout(pendBox);
    m_pendentesTitulo = rotuloLista(QString(), QStringLiteral("pendentesTitulo"));
    QFont negrito = m_pendentesTitulo->font();
    negrito.setBold(true);
    m_pendentesTitulo->setFont(negrito);
    m_pendentesLayout->addWidget(m_pendentesTitulo);
    m_pendentesCard = AppCard::alert(pendBox);
    m_pendentesCard->setObjectName(QStringLiteral("pendentesCard"));
    m_pendentesCard->setVisible(false);
    m_scaffold->addSection(m_pendentesCard);
}

AppAsyncSectionBase* CaixaReservaScreen::movimentosSecao() const {
    return m_movimentosSecao;
}

// The balance card is left out because its navy and its tones do not follow the theme.
void CaixaReservaScreen::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    estilizarChips();
    m_semBarco->setStyleSheet(QStringLiteral("color: %1;").arg(c.textMuted().name()));
}

// m_barcoId is a plain field that no provider reports, so onInputs() has to be called by hand to
// read the new boat's data.
void CaixaReservaScreen::escolherBarco(const QString& barcoId) {
    m_barcoId = barcoId;
    onInputs();
}

// value() gives null for an expense that has had no write yet, without adding an entry, and that
// counts as not busy.
bool CaixaReservaScreen::processando(const QString& despesaId) const {
    const AppMutation* m = m_escritas.value(despesaId);
    return m && m->isBusy();
}

void CaixaReservaScreen::onInputs() {
    const auto& barcos = m_consumer->watch(barcosProvider);
    const auto* lidos = AppAsyncSectionBase::shownValue(barcos);
    const QList<Barco> lista = lidos ? *lidos : QList<Barco>{};
    // Has to come before the chips and before each read keyed by boat, since the chosen boat may
    // have left the list.
    m_barcoId = barcoDaReserva(lista, m_barcoId);
    montarChips(lista);
    // montarChips() has just shown the "register a boat" hint for an empty list. While the boats
    // are loading or have failed, an empty list says nothing about the company, so the hint is
    // taken back.
    if (!barcos.hasValue())
        m_semBarco->setVisible(false);

    const AcessoUsuario acesso = acessoAtual(*m_consumer, MapaEmRecarga::Descartar);
    // Kept in a field because montarPendentes() also runs when a write starts or ends, outside
    // onInputs().
    m_podeAprovar = acesso.pode(AppPermissions::financeiroCaixaAprovarSaida);
    m_podeExportar = acesso.pode(AppPermissions::relatoriosRelCaixasExportar);
    m_pdf->setVisible(m_podeExportar && !m_barcoId.isEmpty());

    QList<MovimentoCaixa> movs;
    // Empty means that no balance can be shown yet, which must stay distinct from a balance of
    // zero.
    std::optional<Dinheiro> saldo;
    QList<Despesa> pendentes;
    if (!m_barcoId.isEmpty()) {
        const CaixaReservaKey key{m_barcoId, m_config.origem};
        if (const auto* mv =
                AppAsyncSectionBase::shownValue(m_consumer->watch(movimentosCaixaReservaProvider(key))))
            movs = *mv;
        if (const auto* s =
                AppAsyncSectionBase::shownValue(m_consumer->watch(saldoCaixaReservaProvider(key))))
            saldo = *s;
        const auto& pd = m_consumer->watch(despesasPendentesBarcoProvider(std::optional<QString>(m_barcoId)));
        if (const auto* lidas = AppAsyncSectionBase::shownValue(pd))
            pendentes = pendentesDaReserva(*lidas, m_config.origem);
    }
    const CaixaTotais t = totaisCaixa(movs);
    // The box's own balance wins. Until it is there, the card shows the movements' net: entries of
    // 500 and exits of 120 give 380, a figure that takes no opening balance into account. With
    // neither available it shows zero.
    const Dinheiro valor = saldo.value_or(t.entradas - t.saidas);
    const AppColorsOf sobreNavy(true, false);
    m_saldo->setText(fmtBrlPrefixed(valor));
    // Only a balance below zero takes the danger tone; zero itself keeps the success tone.
    setTextColor(m_saldo, valor < Dinheiro() ? sobreNavy.danger() : sobreNavy.success());
    m_entradas->setText(fmtBrlPrefixed(t.entradas));
    m_saidas->setText(fmtBrlPrefixed(t.saidas));
    // Stored before the rows are built, because montarPendentes() and the row buttons both read
    // the expenses from this field.
    m_pendentes = pendentes;
    montarPendentes();
    // mostrarMovimentos() picks its provider by m_barcoId, and a change of that field is not a
    // provider change. Without this call the table could keep the previous boat's rows.
    m_movimentosSecao->refresh();
}

// Fills the table in two stages, the boats first and then the chosen boat's movements. Returning
// while the sources are not ready leaves the loading or error display to the section, and the
// table's rows untouched.
void CaixaReservaScreen::mostrarMovimentos(AppAsyncSources& s) {
    s.watch(barcosProvider);
    if (!s.ready())
        return;
    // The boats have loaded but there is none to show, so the table is cleared and falls back to
    // its own empty text.
    if (m_barcoId.isEmpty()) {
        m_movimentos->setRows({});
        return;
    }
    // Watched only once a boat is known, as the key needs its id. ready() is asked again below
    // because it now has to cover this source too, and value() is read only after that.
    const auto& mv = s.watch(movimentosCaixaReservaProvider(CaixaReservaKey{m_barcoId, m_config.origem}));
    if (!s.ready())
        return;
    m_movimentos->setRows(extratoCaixa(mv.value()));
}

void CaixaReservaScreen::montarChips(const QList<Barco>& barcos) {
    // The top bar names the boat in view; it is not the shell's boat chip, so a tap does nothing.
    if (m_topbar) {
        // Stays empty when no listed boat matches, so the top bar is not left with the name of an
        // earlier boat.
        std::optional<QString> nome;
        for (const Barco& b : barcos)
            if (b.id == m_barcoId)
                nome = b.nome;
        m_topbar->setChipText(nome);
    }
    m_semBarco->setVisible(barcos.isEmpty());
    m_chips->setVisible(!barcos.isEmpty());
    // Compares id and name, position by position, since those are what a chip is made from; a new
    // order also counts as a change. Keeping the buttons of an unchanged list matters because a
    // chip's click leads back here through escolherBarco(), and rebuilding then would delete the
    // sender of the signal still running.
    const bool mesmos = [&] {
        if (barcos.size() != m_barcos.size())
            return false;
        for (int i = 0; i < barcos.size(); ++i)
            if (barcos[i].id != m_barcos[i].id || barcos[i].nome != m_barcos[i].nome)
                return false;
        return true;
    }();
    if (!mesmos) {
        m_barcos = barcos;
        // takeAt() hands over the layout item but does not delete the widget in it, so both are
        // deleted. Each call removes the first item, until null ends the loop.
        while (QLayoutItem* item = m_chipsLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const Barco& b : barcos) {
            auto* chip = new QPushButton(b.nome);
            chip->setObjectName(QStringLiteral("chip_") + b.id);
            chip->setProperty("barcoId", b.id);
            chip->setCheckable(true);
            chip->setCursor(Qt::PointingHandCursor);
            const QString id = b.id;
            connect(chip, &QPushButton::clicked, this, [this, id] { escolherBarco(id); });
            m_chipsLayout->addWidget(chip);
        }
        estilizarChips();
    }
    // Runs even when the chips were kept. A click toggles a checkable button by itself, so tapping
    // the chosen chip would otherwise leave it unchecked with its boat still in view.
    for (auto* chip : m_chips->findChildren<QPushButton*>())
        chip->setChecked(chip->property("barcoId").toString() == m_barcoId);
}

void CaixaReservaScreen::estilizarChips() {
    // The chosen boat's chip is filled navy with white text; the others are neutral. On a dark page the
    // navy fill alone hardly stands out, so the chosen chip is edged in the primary colour there.
    const AppColorsOf c = AppColorsCtx::col(this);
    const QColor navy = app_navy::navy();
    // The primary edge needs a dark theme that is not the desktop-light variant; in other cases
    // the edge has the fill's navy and does not stand out.
    const QColor borda = c.isDark() && !c.isDesktopLight() ? c.primary() : navy;
    m_chips->setStyleSheet(
        QStringLiteral("#chips QPushButton { background: %1; border: 1px solid %2; border-radius: 14px;"
                       " padding: 6px 14px; color: %3; font-weight: 600; }"
                       "#chips QPushButton:checked { background: %4; border-color: %5; color: %6; }")
            .arg(c.surfaceRaised().name(), c.border().name(), c.textPrimary().name(), navy.name(),
                 borda.name(), appCss(AppFixed::kWhite)));
}

// One row per pending expense, kept while the expense is pending: a reload or another row's write fills it,
// so the button the user is on keeps the focus.
void CaixaReservaScreen::montarPendentes() {
    m_pendentesCard->setVisible(!m_pendentes.isEmpty());
    m_pendentesTitulo->setText(
        QStringLiteral("Despesas pendentes de aprovação (%1)").arg(m_pendentes.size()));
    // The body is made on the first call and kept, since m_linhasPendentes holds rows that live in
    // its layout.
    if (!m_pendentesCorpo) {
        m_pendentesCorpo = new QWidget;
        auto* corpo = new QVBoxLayout(m_pendentesCorpo);
        corpo->setContentsMargins(0, 0, 0, 0);
        m_pendentesLayout->addWidget(m_pendentesCorpo);
        m_linhasPendentes = AppKeyedRows(corpo);
    }
    // begin() and end() bracket one pass: a row asked for between them is kept, and one whose key
    // is not asked for goes away. Every pending expense must therefore be requested on each pass.
    m_linhasPendentes.begin();
    for (int i = 0; i < m_pendentes.size(); ++i) {
        const Despesa& d = m_pendentes.at(i);
        // The divider's key is the id of the row below it with a bar in front, so it cannot be
        // taken for that row. Expenses a and b give the keys a, |b, b; once a is gone, only b is
        // left.
        if (i > 0)
            m_linhasPendentes.row(QLatin1Char('|') + d.id, [] { return new AppDivider; });
        // The factory runs only for a key without a row. Texts and visibility are set below,
        // outside it, so that a kept row is refreshed too.
        QWidget* linha = m_linhasPendentes.row(d.id, [&] { return linhaPendente(d.id); });
        linha->findChild<QLabel*>(QStringLiteral("descricao"))->setText(d.descricao);
        linha->findChild<QLabel*>(QStringLiteral("data"))->setText(dataLinhaCaixa(d.data));
        linha->findChild<QLabel*>(QStringLiteral("valor"))->setText(fmtBrlPrefixed(d.valor));
        const bool ocupada = processando(d.id);
        linha->findChild<AppSpinner*>()->setVisible(ocupada);
        QWidget* botoes = linha->findChild<QWidget*>(QStringLiteral("botoes"));
        // The buttons are added the first time approval is allowed. If the permission is later
        // withdrawn they stay in the row, hidden.
        if (!botoes && m_podeAprovar)
            botoes = botoesPendente(linha, d.id);
        // During a write the buttons give way to the spinner, which also keeps a second tap from
        // reaching them.
        if (botoes)
            botoes->setVisible(!ocupada && m_podeAprovar);
    }
    m_linhasPendentes.end();
}

// Makes an empty row that montarPendentes() fills by looking up its children by object name, so
// "descricao", "data" and "valor" must match there. focarAprovacao() finds the row through the
// "pendente_" prefix, and botoesPendente() relies on the outer layout being a QVBoxLayout.
QWidget* CaixaReservaScreen::linhaPendente(const QString& id) {
    auto* bloco = new QWidget;
    bloco->setObjectName(QStringLiteral("pendente_") + id);
    auto* bl = new QVBoxLayout(bloco);
    bl->setContentsMargins(0, 6, 0, 6);
    auto* topo = new QHBoxLayout;
    auto* textos = new QVBoxLayout;
    textos->addWidget(rotuloLista(QString(), QStringLiteral("descricao")));
    auto* data = rotuloLista(QString(), QStringLiteral("data"));
    setFaceStyleSheet(data, [](const AppColorsOf& cores) {
        return QStringLiteral("color: %1; font-size: 11px;").arg(cores.textMuted().name());
    });
    textos->addWidget(data);
    topo->addLayout(textos, 1);
    auto* valor = new QLabel;
    valor->setObjectName(QStringLiteral("valor"));
    QFont f = valor->font();
    f.setBold(true);
    valor->setFont(f);
    topo->addWidget(valor);
    bl->addLayout(topo);
    bl->addWidget(new AppSpinner(18), 0, Qt::AlignHCenter);
    return bloco;
}

// A row's actions, made once the user may approve.
QWidget* CaixaReservaScreen::botoesPendente(QWidget* linha, const QString& id) {
    auto* botoes = new QWidget;
    botoes->setObjectName(QStringLiteral("botoes"));
    auto* bh = new QHBoxLayout(botoes);
    bh->setContentsMargins(0, 0, 0, 0);
    auto* botaoRecusar = new AppButton(QStringLiteral("Recusar"), AppButton::Kind::Outlined);
    // Red edge and text on the card's own amber, so the refusal reads as the lesser action.
    botaoRecusar->setTones({&AppColorsOf::warningSurface, &AppColorsOf::danger, &AppColorsOf::danger});
    botaoRecusar->setObjectName(QStringLiteral("recusar"));
    auto* botaoAprovar = new AppButton(QStringLiteral("Aprovar"), AppButton::Kind::Navy);
    botaoAprovar->setObjectName(QStringLiteral("aprovar"));
    // The expense as it is now: a reload may have changed it since the row was made.
    const auto agir = [this, id](void (CaixaReservaScreen::*acao)(const Despesa&)) {
        // If the expense has left the list by the time of the click, no entry matches and nothing
        // happens.
        for (const Despesa& d : std::as_const(m_pendentes))
            if (d.id == id) {
                (this->*acao)(d);
                return;
            }
    };
    connect(botaoRecusar, &QPushButton::clicked, this, [agir] { agir(&CaixaReservaScreen::recusar); });
    connect(botaoAprovar, &QPushButton::clicked, this, [agir] { agir(&CaixaReservaScreen::aprovar); });
    bh->addWidget(botaoRecusar, 1);
    bh->addWidget(botaoAprovar, 1);
    // Goes in after the spinner. The cast holds because linhaPendente() gives the row a vertical
    // layout.
    static_cast<QVBoxLayout*>(linha->layout())->addWidget(botoes);
    return botoes;
}

// One write per expense at a time; approving one leaves the others' buttons alone.
AppMutation* CaixaReservaScreen::escritaDe(const QString& despesaId) {
    // The reference points into the map, so assigning to it below stores the new mutation there.
    // Approval and refusal of one expense share that mutation, which lets processando() hold back
    // one while the other runs.
    AppMutation*& mutation = m_escritas[despesaId];
    if (!mutation) {
        AppMutation::Messages mensagens;
        // aprovar() and recusar() show their own failure messages; with this on, one failure would
        // be announced twice.
        mensagens.showFailure = false;
        mutation = new AppMutation(this, mensagens);
        // Swaps the row's buttons and spinner as the write starts and ends, without waiting for a
        // reload.
        connect(mutation, &AppMutation::busyChanged, this, [this] { montarPendentes(); });
    }
    return mutation;
}

void CaixaReservaScreen::aprovar(const Despesa& d) {
    if (processando(d.id) || m_barcoId.isEmpty())
        return;
    AppMutation* mutation = escritaDe(d.id);
    ProviderContainer* pc = &m_container;
    // Copied because d refers to an element of m_pendentes, which onInputs() may replace while the
    // write is still running.
    const QString id = d.id;
    const QString barco = m_barcoId;
    // The approval names the expense as its row shows it: another version is another intent.
    const std::optional<qint64> versao = d.versao;
    AppWrite<void> w;
    // Expense d7 at version 3 gives "aprovar:d7:3", and without a version "aprovar:d7:". Trying
    // the same version again therefore repeats the intent, while a changed expense makes a new
    // one.
    w.intent =
        QStringLiteral("aprovar:") + id + QLatin1Char(':') + (versao ? QString::number(*versao) : QString());
    w.send = [pc, id, versao](QString key) -> QCoro::Task<void> {
        return pc->read(financeiroRepositoryProvider)->aprovarDespesa(id, versao, key);
    };
    // Uses the boat captured at the click, since another may have been chosen by now, and the
    // container instead of the screen, so it does not depend on the screen still being there.
    w.settle = [pc, barco] { invalidateFinanceiroBarco(*pc, barco); };
    QPointer<CaixaReservaScreen> self(this);
    w.onSuccess = [self] {
        if (self)
            AppSnackbar::show(self, QStringLiteral("Despesa aprovada."), AppMutation::successStyle());
    };
    w.onFailure = [self, pc, barco, id](const WriteFailure& falha) {
        if (!self)
            return;
        // Changed since the row showed it: the service's own words, and the box read again, so the row shows
        // the figures that would leave it; the keys stay on that row's approval.
        if (falha.info.code == QLatin1String(kCodigoDespesaAlterada)) {
            AppSnackbar::show(self, falha.text, AppMutation::failureStyle());
            self->focarAprovacao(id);
            invalidateFinanceiroBarco(*pc, barco);
            return;
        }
        AppSnackbar::show(
            self, falha.textOr(QStringLiteral("Não foi possível aprovar a despesa. Tente novamente.")),
            AppMutation::failureStyle());
    };
    mutation->run(std::move(w));
}

// Does nothing when the row is gone, has no buttons yet, or has its approve button hidden.
void CaixaReservaScreen::focarAprovacao(const QString& despesaId) {
    if (!m_pendentesCorpo)
        return;
    // The row is kept by its expense through the reload that follows, and the keys with it.
    if (auto* bloco = m_pendentesCorpo->findChild<QWidget*>(QStringLiteral("pendente_") + despesaId))
        if (auto* botao = bloco->findChild<QWidget*>(QStringLiteral("aprovar")); botao && botao->isVisible())
            botao->setFocus(Qt::OtherFocusReason);
}

namespace {
// Takes its arguments by value because the caller returns while the dialog is still open. A
// reference to the expense would then point into a list that may have been replaced.
QCoro::Task<> confirmarRecusa(QPointer<CaixaReservaScreen> self, Despesa d, std::function<void()> seguir) {
    AppConfirmOptions o;
    o.title = QStringLiteral("Recusar despesa?");
    o.text = QStringLiteral("Recusar \"") + d.descricao + QStringLiteral("\"?");
    o.action = QStringLiteral("Recusar");
    o.destructive = true;
    const bool ok = co_await AppDialog::confirm(self, o);
    // The screen may have been closed while the question was on display, so a yes alone is not
    // enough to go on.
    if (ok && self)
        seguir();
}
} // namespace

void CaixaReservaScreen::recusar(const Despesa& d) {
    if (processando(d.id) || m_barcoId.isEmpty())
        return;
    QPointer<CaixaReservaScreen> self(this);
    const QString id = d.id;
    const QString barco = m_barcoId;
    confirmarRecusa(self, d, [self, id, barco] {
        // Checked again after the dialog: a write for the same expense may have started while it
        // was open.
        if (!self || self->processando(id))
            return;
        AppMutation* mutation = self->escritaDe(id);
        ProviderContainer* pc = &self->m_container;
        AppWrite<void> w;
        // Unlike the approval, the refusal carries no version, either here or in the request, so
        // d7 gives "recusar:d7" whatever its figures are.
        w.intent = QStringLiteral("recusar:") + id;
        w.send = [pc, id](QString key) -> QCoro::Task<void> {
            return pc->read(financeiroRepositoryProvider)->recusarDespesa(id, key);
        };
        w.settle = [pc, barco] { invalidateFinanceiroBarco(*pc, barco); };
        w.onSuccess = [self] {
            if (self)
                AppSnackbar::show(self, QStringLiteral("Despesa recusada."));
        };
        w.onFailure = [self](const WriteFailure& falha) {
            if (self)
                AppSnackbar::show(
                    self,
                    falha.textOr(QStringLiteral("Não foi possível recusar a despesa. Tente novamente.")),
                    AppMutation::failureStyle());
        };
        mutation->run(std::move(w));
    });
}

// Reads m_gerandoPdf, so callers set the flag first and then call this.
void CaixaReservaScreen::mostrarGerando() {
    m_pdf->setText(m_gerandoPdf ? QStringLiteral("Gerando PDF...") : QStringLiteral("Exportar PDF"));
    m_pdf->setEnabled(!m_gerandoPdf);
}

void CaixaReservaScreen::exportarPdf() {
    // tryStart() comes last on purpose: it takes the guard, and a return on one of the other tests
    // after it would leave the guard held with no export to release it.
    if (m_gerandoPdf || m_barcoId.isEmpty() || !m_exportacao.tryStart())
        return;
    m_gerandoPdf = true;
    mostrarGerando();
    // Not awaited: the click handler returns at the first suspension, and gerarPdf() itself resets
    // the flag and the guard when it ends.
    gerarPdf(QPointer<CaixaReservaScreen>(this));
}

// The statement's figures come from the box's opening balance and its movements as read now, not from the
// balance the card shows.
QCoro::Task<> CaixaReservaScreen::gerarPdf(QPointer<CaixaReservaScreen> self) {
    // The statement is laid out on a later turn: "Gerando PDF..." shows first, and the tap that started it
    // has returned with the guard held.
    const std::chrono::milliseconds proximaVolta(0);
    co_await QCoro::sleepFor(proximaVolta);
    if (!self)
        co_return;
    ProviderContainer* pc = &self->m_container;
    // Copied before the reads below, during which the user may choose another boat or close the
    // screen. The document keeps the boat it was begun with.
    const QString barcoId = self->m_barcoId;
    const CaixaReservaConfig config = self->m_config;
    QString barcoNome;
    for (const Barco& b : self->m_barcos)
        if (b.id == barcoId) {
            barcoNome = b.nome;
            break;
        }
    const DocumentServices io = pc->read(documentServicesProvider);
    bool falhou = false;
    try {
        CaixaExtratoPdfData data;
        data.titulo = config.titulo;
        data.subtitulo = config.subtitulo;
        data.barcoNome = barcoNome;
        // Named first: g++ 12 destroys a braced temporary inside a co_await expression twice.
        const CaixaReservaKey caixa{barcoId, config.origem};
        data.movimentos = co_await pc->future(movimentosCaixaReservaProvider(caixa));
        const QList<CaixaReservaItem> caixas = co_await pc->future(caixaReservasPorBarcoProvider(barcoId));
        // The box list covers the boat's reserves, and the origin picks the one whose opening
        // balance starts the statement.
        data.saldoInicial = saldoInicialCaixaReserva(caixas, config.origem);
        const pdf::Document doc = co_await buildCaixaExtratoPdf(data);
        const QByteArray bytes = doc.save();
        // With the screen gone, the finished document is dropped instead of being opened without a
        // parent.
        if (self)
            co_await openPdfBytes(bytes, config.origem + QStringLiteral("_extrato.pdf"), io, self.data());
    } catch (...) {
        // Only noted here, so that success and failure share the reset at the end.
        falhou = true;
        if (ErrorReporter* r = ErrorReporter::global())
            r->capture(exceptionText(std::current_exception()));
    }
    // The flag, the guard and the button belong to the screen, so once it is gone there is nothing
    // left to reset.
    if (!self)
        co_return;
    if (falhou)
        AppSnackbar::show(self, QStringLiteral("Não foi possível gerar o PDF. Tente novamente."),
                          AppMutation::failureStyle());
    // Reached after success and failure alike. Without finish() the next tryStart() would be
    // refused, and without the flag cleared first mostrarGerando() would leave the button
    // disabled.
    self->m_gerandoPdf = false;
    self->m_exportacao.finish();
    self->mostrarGerando();
}

#include "moc_caixa_reserva_screen.cpp"
