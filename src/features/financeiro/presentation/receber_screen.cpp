/*
 * Shows the receivables of the boat in view with totals, filters and tabs, as a table or a row
 * list, and runs the receipt, reversal and deletion of each. onInputs() reads permissions, buyers
 * and boat from the providers, and trocarContas() follows that boat's receivables into m_contas.
 * mostrar() then derives the totals and m_linhas from m_contas, m_filtros and m_tab, and the frame
 * feeds m_linhas to a view. Writes go through the single m_mutation, whose busy state blocks
 * further row actions. The widgets must be built before the consumer first runs, since onInputs()
 * writes to them.
 */
#include "features/financeiro/presentation/receber_screen.h"

#include "core/auth/session_providers.h"
#include "core/http/idempotency_key.h"
#include "core/permissions/app_permission.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/ajustes/data/ajustes_registros_providers.h"
#include "features/ajustes/data/ajustes_repository.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/financeiro/presentation/caixa_logica.h"
#include "features/financeiro/presentation/financeiro_lista_frame.h"
#include "features/financeiro/presentation/recebimento_dialog.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_snackbar.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace {

// These constants are both the menu texts and the keys executar() compares, so a changed label
// stays in step on both sides.
const QString kBaixar = QStringLiteral("Baixar");
const QString kEstornar = QStringLiteral("Estornar");
const QString kExcluir = QStringLiteral("Excluir");

// Makes a wrapping label. The optional object name lets the style sheet in restyle() and
// findChild() address it.
QLabel* rotulo(const QString& texto, const QString& nome = {}) {
    auto* l = new QLabel(texto);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    l->setWordWrap(true);
    return l;
}

// The date a row shows: when it was received, for a received one that says so, else its due date.
QString dataDaLinha(const ContaReceber& c) {
    if (c.status == QLatin1String("recebida") && c.recebidoEm)
        return fmtDateReceber(*c.recebidoEm);
    return fmtDateReceber(c.vencimento.value_or(QString()));
}

// Turns a status into badge colours for the row list. The entries point to AppColorsOf members and
// are not colours themselves, so the actual colour can be taken from the palette in use. Variants
// without a case get empty tones.
AppBadgeTones tonsDoStatus(const QString& status) {
    switch (receberStatusVariant(status)) {
    case AppBadgeVariant::Success:
        return {&AppColorsOf::successSoft, &AppColorsOf::successText, nullptr};
    case AppBadgeVariant::Warning:
        return {&AppColorsOf::warningSoft, &AppColorsOf::warningText, nullptr};
    case AppBadgeVariant::Error:
        return {&AppColorsOf::dangerSoft, &AppColorsOf::danger, nullptr};
    case AppBadgeVariant::Info:
        return {&AppColorsOf::primarySoft, &AppColorsOf::primary, nullptr};
    default:
        return {};
    }
}

// Each column has a cell text and, except for the menu column, a separate sort key. Sorting can
// therefore use the underlying value while the cell shows a formatted or extended text.
QList<AppDataColumn<ContaReceber>> colunas() {
    return {
        {.label = QStringLiteral("Cliente / Descrição"),
         .cell =
             [](const ContaReceber& c) {
                 // The buyer is added when known. Otherwise the category is added, unless it
                 // matches the description and would just repeat it.
                 QString t = c.descricao;
                 if (c.compradorNome)
                     t += QStringLiteral("  ·  ") + *c.compradorNome;
                 else if (!mesmoTextoMinusculo(c.categoria, c.descricao))
                     t += QStringLiteral("  ·  ") + c.categoria;
                 return AppDataCell(t, &AppColorsOf::textPrimary, true);
             },
         .sortKey = [](const ContaReceber& c) { return AppSortKey(c.descricao.toLower()); }},
        {.label = QStringLiteral("Vencimento"),
         .cell =
             [](const ContaReceber& c) {
                 // An overdue row shows its date in the danger colour. The sort key below is the
                 // due date, also for a received row whose cell shows the receipt date.
                 return AppDataCell(dataDaLinha(c), c.status == QLatin1String("vencida")
                                                        ? &AppColorsOf::danger
                                                        : &AppColorsOf::textPrimary);
             },
         .width = 110,
         .sortKey = [](const ContaReceber& c) { return AppSortKey(c.vencimento.value_or(QString())); }},
        {.label = QStringLiteral("Valor"),
         .cell =
             [](const ContaReceber& c) {
                 // A partial receivable with 400 received gets "(recebido ...)" with that amount
                 // after its main value. The column sorts by saldoReceber(), not by this text.
                 QString t = fmtBrlPrefixed(valorMostradoReceber(c));
                 if (c.status == QLatin1String("parcial") && c.valorRecebido > 0)
                     t += QStringLiteral("  (recebido ") + fmtBrlPrefixed(c.valorRecebido) + QLatin1Char(')');
                 return AppDataCell(t, &AppColorsOf::textPrimary, true);
             },
         .width = 130,
         .sortKey = [](const ContaReceber& c) { return AppSortKey(saldoReceber(c)); },
         .numeric = true},
        {.label = QStringLiteral("Status"),
         .cell =
             [](const ContaReceber& c) {
                 return AppDataCell::badgeCell(receberStatusLabel(c.status), receberStatusVariant(c.status));
             },
         .width = 150,
         .sortKey = [](const ContaReceber& c) { return AppSortKey(c.status); }},
        {.label = QString(),
         .cell = [](const ContaReceber&) { return AppDataCell(QStringLiteral("⋮")); },
         .width = 48},
    };
}

} // namespace

// The order of construction matters: frame and mutation first, then the data widgets, then their
// registration with the frame, and the consumer last, because its first run fills all of them.
ReceberScreen::ReceberScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router) {
    setObjectName(QStringLiteral("ReceberScreen"));
    FinanceiroListaFrame::Opcoes opcoes;
    opcoes.titulo = QStringLiteral("Contas a Receber");
    opcoes.subtitulo = QStringLiteral("Vendas pendentes de pagamento");
    // The retry callback is stored in the frame and can run much later, so it holds the container
    // through a guarded pointer.
    QPointer<ProviderContainer> pc(&container);
    opcoes.carregandoBarcos = QStringLiteral("Carregando contas a receber...");
    opcoes.carregandoDados = QStringLiteral("Carregando vendas pendentes...");
    opcoes.textoDeFalha = &receberFriendlyError;
    // A retry discards both the receivables and the boats, since the list shown depends on the
    // boat chosen.
    opcoes.aoTentarBarcos = [pc] {
        if (pc) {
            pc->invalidate(contasReceberProvider);
            pc->invalidate(barcosProvider);
        }
    };
    m_frame = new FinanceiroListaFrame(this, container, router, std::move(opcoes));

    AppMutation::Messages mensagens;
    // The mutation's own failure message is turned off because each write here sets onFailure and
    // shows the text from receberFriendlyError(); with both on, a failure would be reported twice.
    mensagens.showFailure = false;
    m_mutation = new AppMutation(this, mensagens);

    // buildDados() creates m_tabela, m_lista and m_listaModel, which the frame calls below rely
    // on.
    m_dados = buildDados();
    m_frame->setDados(m_dados);
    m_frame->corpo()->addStretch();
    m_frame->setTabelaLista(m_tabela, m_lista);
    // The frame says which view is to be fed, so just that one receives the rows.
    m_frame->setAlimentar([this](bool tabela) {
        if (tabela)
            m_tabela->setRows(m_linhas);
        else
            m_listaModel->setRecords(m_linhas);
    });

    // Rows take no second action while a write of this screen runs.
    connect(m_mutation, &AppMutation::busyChanged, this, [this](bool busy) {
        m_tabela->setEnabled(!busy);
        m_lista->setEnabled(!busy);
    });

    // Needs the widgets from buildDados(). The watcher on the next line repeats it when the theme
    // context changes.
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
    // The consumer calls onInputs() when something it watches changes. rebuildNow() makes the
    // first pass at once, which also registers what is watched.
    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
    syncLargura();
}

ReceberScreen::~ReceberScreen() = default;

AppAsyncSectionBase* ReceberScreen::barcosSection() const {
    return m_frame->barcosSection();
}

AppAsyncSectionBase* ReceberScreen::contasSection() const {
    return m_frame->secao();
}

// Builds the part of the page that depends on loaded data, from top to bottom: totals, filters,
// tabs, notice and list. It creates the widgets and connections but leaves amounts, filter texts
// and rows to syncFiltros() and mostrar().
QWidget* ReceberScreen::buildDados() {
    auto* dados = new QWidget;
    dados->setObjectName(QStringLiteral("dados"));
    auto* layout = new QVBoxLayout(dados);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* totais = new QWidget;
    totais->setObjectName(QStringLiteral("totais"));
    // Lets this plain widget paint the background that restyle() sets by style sheet.
    totais->setAttribute(Qt::WA_StyledBackground);
    auto* tl = new QVBoxLayout(totais);
    m_tituloTotais = rotulo(QStringLiteral("Total a receber"), QStringLiteral("tituloTotais"));
    m_total = rotulo(QString(), QStringLiteral("total"));
    QFont grande = m_total->font();
    // Scales from the label's own font, so a 10 point font gives 18 points and a larger base font
    // keeps the proportion.
    grande.setPointSizeF(grande.pointSizeF() * 1.8);
    grande.setBold(true);
    m_total->setFont(grande);
    tl->addWidget(m_tituloTotais);
    tl->addWidget(m_total);
    m_celulas = new QGridLayout;
    // Creates one titled amount, returning its value label through the reference and adding its
    // container to m_celulasWidgets. The containers are not placed in the grid here; syncLargura()
    // does that, in the order they were added.
    auto celula = [&](const QString& titulo, const QString& nome, QLabel*& valor) {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(rotulo(titulo, QStringLiteral("celulaTitulo")));
        valor = new QLabel;
        valor->setObjectName(nome);
        v->addWidget(valor);
        m_celulasWidgets.append(w);
    };
    celula(QStringLiteral("A receber"), QStringLiteral("aReceber"), m_aReceber);
    celula(QStringLiteral("Atrasado"), QStringLiteral("atrasado"), m_atrasado);
    celula(QStringLiteral("Recebido"), QStringLiteral("recebido"), m_recebido);
    tl->addLayout(m_celulas);
    layout->addWidget(totais);

    auto* filtros = new QWidget;
    auto* fl = new QVBoxLayout(filtros);
    fl->addWidget(rotulo(QStringLiteral("Comprador")));
    m_comprador = new AppButton(QStringLiteral("Todos os compradores"), AppButton::Kind::Outlined);
    m_comprador->setObjectName(QStringLiteral("comprador"));
    m_comprador->setIcon(appIcon(AppGlyph::ChevronDown));
    // Right-to-left layout moves the chevron to the right of the text.
    m_comprador->setLayoutDirection(Qt::RightToLeft);
    // The filter handlers start coroutines that wait for the user, so they pass a guarded pointer
    // instead of this.
    QPointer<ReceberScreen> self(this);
    connect(m_comprador, &QPushButton::clicked, this, [self] { escolherComprador(self); });
    fl->addWidget(m_comprador);
    // This call fills m_inicio and m_fim, so it must come before the two connections below.
    QLayout* datas = FinanceiroListaFrame::botoesDeData(m_inicio, m_fim);
    connect(m_inicio, &QPushButton::clicked, this, [self] { escolherData(self, true); });
    connect(m_fim, &QPushButton::clicked, this, [self] { escolherData(self, false); });
    fl->addLayout(datas);
    m_limpar = new AppButton(QStringLiteral("Limpar filtros"), AppButton::Kind::Outlined);
    m_limpar->setObjectName(QStringLiteral("limparFiltros"));
    // Default filters mean no buyer and no dates. Going through setFiltros() also refreshes the
    // button texts and the rows.
    connect(m_limpar, &QPushButton::clicked, this, [this] { setFiltros({}); });
    fl->addWidget(m_limpar);
    layout->addWidget(AppCard::elevated(filtros));

    QList<std::pair<int, QString>> abas;
    // The enum value serves as the tab's integer id and is cast back in the connection below, so
    // tab order and enum values are independent.
    for (ReceberTab t :
         {ReceberTab::Todas, ReceberTab::AReceber, ReceberTab::Atrasados, ReceberTab::Recebidos})
        abas.append({int(t), receberTabLabel(t)});
    m_abas = new FinanceiroAbas(abas);
    connect(m_abas, &FinanceiroAbas::escolhida, this, [this](int t) { setTab(ReceberTab(t)); });
    layout->addWidget(m_abas);

    m_nota =
        rotulo(QStringLiteral("Dinheiro e PIX entram no Caixa Principal. Cheques entram no Caixa Cheque."),
               QStringLiteral("nota"));
    layout->addWidget(m_nota);

    auto* lista = new QWidget;
    auto* ll = new QVBoxLayout(lista);
    m_contagem = rotulo(QStringLiteral("Contas (0)"), QStringLiteral("contagem"));
    QFont f = m_contagem->font();
    f.setBold(true);
    m_contagem->setFont(f);
    ll->addWidget(m_contagem);
    m_tabela = new AppDataTable<ContaReceber>(colunas(), {}, appIcon(AppGlyph::Document),
                                              QStringLiteral("Nenhuma conta com esse filtro"), 1, true);
    m_tabela->setObjectName(QStringLiteral("tabela"));
    // The table can be sorted by the user, so a view row is not an index into m_linhas.
    // displayedRow() gives the record at the clicked position, and the bounds check ignores clicks
    // outside the rows.
    connect(m_tabela->view(), &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.row() < m_tabela->displayedRowCount())
            abrirMenu(m_tabela->displayedRow(i.row()), QCursor::pos());
    });
    ll->addWidget(m_tabela);
    m_lista = new AppRowList;
    m_lista->setObjectName(QStringLiteral("lista"));
    // The function below turns one receivable into the texts of a list row. It calls acoesDe(), so
    // the rows have to be made again when the permissions change.
    m_listaModel = new AppRowListModel<ContaReceber>(
        [this](const ContaReceber& c) {
            AppListRow row;
            row.title = c.descricao;
            // Each entry becomes a line of the subtitle, and the parts that do not apply are left
            // out instead of leaving blank lines.
            QStringList sub;
            if (c.compradorNome)
                sub << *c.compradorNome;
            // A received row says when it was paid if that date is known; the others, including a
            // received one without it, show the due date.
            const QString data = (c.status == QLatin1String("recebida") && c.recebidoEm)
                                     ? QStringLiteral("recebido em ") + fmtDateReceber(*c.recebidoEm)
                                     : fmtDateReceber(c.vencimento.value_or(QString()));
            // For a partial receivable, the amount received takes the place of the category.
            if (c.status == QLatin1String("parcial"))
                sub << QStringLiteral("recebido ") + fmtBrlPrefixed(c.valorRecebido) + QStringLiteral(" · ") +
                           data;
            else
                sub << c.categoria + QStringLiteral(" · ") + data;
            sub << receberStatusLabel(c.status);
            const QStringList acoes = acoesDe(c);
            if (!acoes.isEmpty())
                sub << acoes.join(QStringLiteral(" · "));
            row.subtitle = sub.join(QLatin1Char('\n'));
            // The sign is written by the prefix below, so the number itself is made positive: a
            // credit of -150 reads "-R$" and then the formatted 150.
            const double v = std::abs(valorMostradoReceber(c));
            row.trailing =
                (c.status == QLatin1String("credito") ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) +
                fmtBrl(v);
            row.trailingTones = tonsDoStatus(c.status);
            // Rows that offer no action do not react to activation.
            row.activatable = !acoes.isEmpty();
            return row;
        },
        this);
    m_lista->setRowModel(m_listaModel);
    // The list shows m_linhas in its own order, unlike the sortable table, so the row number is
    // used directly as the index. The check covers a row number that no longer fits the current
    // rows.
    connect(m_lista, &AppRowList::rowActivated, this, [this](int row) {
        if (row >= 0 && row < m_linhas.size())
            abrirMenu(m_linhas.at(row), QCursor::pos());
    });
    ll->addWidget(m_lista);
    ll->addWidget(rotulo(QString()));
    layout->addWidget(AppCard::elevated(lista));
    return dados;
}

void ReceberScreen::restyle() {
    // The panel is found by its object name, so that name, the #totais selectors and the names
    // given in buildDados() have to be changed together.
    if (auto* totais = m_dados->findChild<QWidget*>(QStringLiteral("totais")))
        totais->setStyleSheet(
            QStringLiteral("#totais { background: #0B1F3A; border-radius: 16px; }"
                           "#totais QLabel { color: #CBD5E1; }"
                           "#totais QLabel#total { color: #FBBF24; }"
                           "#totais QLabel#aReceber { color: #FBBF24; font-weight: 600; }"
                           "#totais QLabel#atrasado { color: #FB7185; font-weight: 600; }"
                           "#totais QLabel#recebido { color: #34D399; font-weight: 600; }"));
    m_nota->setStyleSheet(FinanceiroListaFrame::estiloNota(this));
    // Marking the current tab here lets setTab() and a theme change share the same refresh.
    m_abas->setAtual(int(m_tab));
}

// Stores the tab before refreshing, because restyle() marks m_tab and mostrar() selects rows by
// it. The loaded receivables are reused without a new request.
void ReceberScreen::setTab(ReceberTab tab) {
    m_tab = tab;
    restyle();
    mostrar();
}

// Common path for filter changes from the buyer sheet, the date pickers and the clear button. The
// stored filters, the button texts and the rows are updated together.
void ReceberScreen::setFiltros(const ReceberFiltros& filtros) {
    m_filtros = filtros;
    syncFiltros();
    mostrar();
}

// Finds the name for the stored buyer id. Without a filter, or when the id is not in
// m_compradores, the text for all buyers is used.
QString ReceberScreen::compradorFiltroLabel() const {
    if (m_filtros.compradorId)
        for (const auto& [id, nome] : m_compradores)
            if (id == *m_filtros.compradorId)
                return nome;
    return QStringLiteral("Todos os compradores");
}

void ReceberScreen::syncFiltros() {
    m_comprador->setText(compradorFiltroLabel());
    // Each date button doubles as a display: it shows the chosen limit, or its neutral caption
    // when none is set.
    m_inicio->setText(m_filtros.inicio ? QStringLiteral("De ") + fmtDateReceber(isoDate(*m_filtros.inicio))
                                       : QStringLiteral("Data inicial"));
    m_fim->setText(m_filtros.fim ? QStringLiteral("Ate ") + fmtDateReceber(isoDate(*m_filtros.fim))
                                 : QStringLiteral("Data final"));
    // The clear button appears just while there is something to clear.
    m_limpar->setVisible(m_filtros.ativos());
}

// Runs on the first pass and again when a watched provider changes. Permissions and buyers are
// taken in before the boat is checked, so they are current even when the pass ends early.
void ReceberScreen::onInputs() {
    const FinanceiroListaFrame::Permissoes acesso = FinanceiroListaFrame::lerPermissoes(*m_consumer);
    ReceberPermissoes perm;
    perm.baixar = acesso.pode(AppPermissions::financeiroReceberBaixar);
    perm.reabrir = acesso.pode(AppPermissions::financeiroReceberReabrir);
    perm.excluir = acesso.pode(AppPermissions::financeiroReceberExcluir);
    // The comparison has to come before m_perm is overwritten. The result decides at the end
    // whether unchanged receivables need their rows made again.
    const bool permMudou =
        perm.baixar != m_perm.baixar || perm.reabrir != m_perm.reabrir || perm.excluir != m_perm.excluir;
    m_perm = perm;

    // Watching, rather than reading once, is what brings this method back when the buyers finish
    // loading.
    const auto& compradores = m_consumer->watch(compradoresApiProvider);
    QList<std::pair<QString, QString>> lista;
    // While the buyers are loading without a value, or after an error, the list is empty. The
    // buyer filter then offers just the entry for all buyers, and the page itself still works.
    if (compradores.hasValue() && !compradores.hasError())
        for (const auto& c : compradores.value())
            lista.append({c.id, c.nome});
    // The texts are refreshed when the list differs, because the chosen id may now resolve to
    // another name.
    if (lista != m_compradores) {
        m_compradores = lista;
        syncFiltros();
    }

    const FinanceiroListaFrame::BarcoEmVista emVista = m_frame->lerBarco(*m_consumer);
    // Without a settled boat there are no receivables to follow, so the previous boat and rows are
    // left as they are.
    if (!emVista.pronto)
        return;
    m_barcoId = emVista.id();
    m_barcoNome = emVista.nome();
    // The boat's name is appended to the heading when there is one, so it is clear whose total is
    // shown.
    m_tituloTotais->setText(m_barcoNome ? QStringLiteral("Total a receber — ") + *m_barcoNome
                                        : QStringLiteral("Total a receber"));
    syncFiltros();
    // A new section shows its rows by itself; the rows are made again here only when the permissions
    // changed and nothing has shown them in this pass.
    m_mostrou = false;
    trocarContas();
    // If trocarContas() already led to mostrar(), the rows were built with the new permissions and
    // a second pass would be wasted.
    if (permMudou && !m_mostrou)
        mostrar();
}

void ReceberScreen::trocarContas() {
    // The callback is kept for later deliveries of receivables, so it checks that the screen still
    // exists.
    QPointer<ReceberScreen> self(this);
    m_frame->seguirBarco<QList<ContaReceber>>(contasReceberProvider, m_barcoId,
                                              [self](const QList<ContaReceber>& contas) {
                                                  if (self)
                                                      self->mostrarContas(contas);
                                              });
}

// Keeps the full, unfiltered list, so that a later tab or filter change can be answered from
// memory.
void ReceberScreen::mostrarContas(const QList<ContaReceber>& contas) {
    m_contas = contas;
    mostrar();
}

// One pass per change: the filters and the order give positions in the receivables, the totals and the
// tab's rows are read from them, and only the view that shows takes the rows.
void ReceberScreen::mostrar() {
    // Tells onInputs() that the rows were refreshed during its pass.
    m_mostrou = true;
    ReceberTotais t;
    // The result holds indexes into m_contas, already filtered and ordered. They are valid for
    // this list alone and are not kept after the method.
    const std::vector<int> ordem = receberOrdem(m_contas, m_filtros);
    // A fresh list (the views share the previous one), as long as the kept records: no growing copies.
    m_linhas = QList<ContaReceber>();
    m_linhas.reserve(qsizetype(ordem.size()));
    for (const int i : ordem) {
        const ContaReceber& c = m_contas.at(i);
        // The totals add up each record that passes the filters, before the tab is considered.
        // With five records kept and two of them in the current tab, the totals cover five while
        // the count shows two, and switching tabs leaves the totals unchanged.
        somarReceber(t, c);
        if (receberNaTab(c, m_tab))
            m_linhas.append(c);
    }
    m_total->setText(fmtBrlPrefixed(t.total()));
    m_aReceber->setText(fmtBrlPrefixed(t.aReceber));
    m_atrasado->setText(fmtBrlPrefixed(t.atrasado));
    m_recebido->setText(fmtBrlPrefixed(t.recebido));
    m_contagem->setText(QStringLiteral("Contas (%1)").arg(m_linhas.size()));
    // Last step, because the frame takes m_linhas through the function given to setAlimentar(),
    // and m_linhas has to be complete by then.
    m_frame->linhasMudaram();
}

// Combines the state of the receivable with the user's permissions through receberAcoes(). The row
// texts, the menu and the check in executar() use this one result, so they offer and accept the
// same actions.
QStringList ReceberScreen::acoesDe(const ContaReceber& c) const {
    const ReceberAcoes a = receberAcoes(c, m_perm);
    QStringList out;
    if (a.baixar)
        out << kBaixar;
    if (a.estornar)
        out << kEstornar;
    if (a.excluir)
        out << kExcluir;
    return out;
}

void ReceberScreen::abrirMenu(const ContaReceber& c, const QPoint& onde) {
    const QStringList acoes = acoesDe(c);
    // An empty menu is not opened, and neither is one whose actions would be refused because a
    // write is running.
    if (acoes.isEmpty() || m_mutation->isBusy())
        return;
    auto* menu = new QMenu(this);
    // The menu is created for each opening and deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The receivable and the action are captured by value: popup() returns at once, and the rows
    // may be replaced before an entry is chosen.
    for (const QString& a : acoes)
        menu->addAction(a, this, [this, c, a] { executar(c, a); });
    menu->popup(onde);
}

void ReceberScreen::executar(const ContaReceber& c, const QString& acao) {
    // The menu may have been open for a while, so the busy state and the permissions are tested
    // again before anything starts.
    if (m_mutation->isBusy() || !acoesDe(c).contains(acao))
        return;
    QPointer<ReceberScreen> self(this);
    // The flows suspend while a dialog is open, so they receive a guarded pointer and copies. The
    // last argument of confirmarFluxo() selects deletion when true and reversal when false.
    if (acao == kBaixar)
        baixarFluxo(self, c);
    else if (acao == kEstornar)
        confirmarFluxo(self, c, false);
    else if (acao == kExcluir)
        confirmarFluxo(self, c, true);
}

// Serves both date buttons; inicio selects the start of the period when true and the end when
// false.
QCoro::Task<> ReceberScreen::escolherData(QPointer<ReceberScreen> self, bool inicio) {
    if (!self)
        co_return;
    const std::optional<QDate> atual = inicio ? self->m_filtros.inicio : self->m_filtros.fim;
    // The picker opens on the current limit, or on today when there is none, within 2020-01-01 to
    // 2100-01-01.
    const std::optional<QDate> escolhida = co_await AppDatePickerDialog::pick(
        self, atual.value_or(QDate::currentDate()), QDate(2020, 1, 1), QDate(2100, 1, 1));
    // Cancelling keeps the earlier date; removing a date is done with the clear button.
    if (!self || !escolhida)
        co_return;
    // Copied after the wait, so just one limit is replaced and a filter changed meanwhile is not
    // overwritten.
    ReceberFiltros f = self->m_filtros;
    (inicio ? f.inicio : f.fim) = escolhida;
    self->setFiltros(f);
}

// Shows the buyers in a sheet and applies the one clicked. It is static and takes a guarded
// pointer because the screen can be destroyed while the sheet is open.
QCoro::Task<> ReceberScreen::escolherComprador(QPointer<ReceberScreen> self) {
    if (!self)
        co_return;
    QPointer<AppSheet> sheet = new AppSheet(self, QStringLiteral("Selecionar comprador"));
    sheet->setObjectName(QStringLiteral("compradorSheet"));
    // Two levels are needed to tell "nothing clicked" (outer empty) from "all buyers" (outer set,
    // inner empty). A clicked buyer sets both. The shared pointer keeps the value alive for the
    // handlers and for this coroutine.
    auto escolha = std::make_shared<std::optional<std::optional<QString>>>();
    auto item = [&](const QString& nome, const std::optional<QString>& id, bool marcado) {
        auto* b = new QPushButton((marcado ? QStringLiteral("✓  ") : QStringLiteral("    ")) + nome);
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 8px;"));
        // The choice is stored before accept(), because accepting resumes the coroutine that reads
        // it.
        QObject::connect(b, &QPushButton::clicked, sheet, [sheet, escolha, id] {
            *escolha = id;
            if (sheet)
                sheet->accept();
        });
        sheet->bodyLayout()->addWidget(b);
    };
    const std::optional<QString> atual = self->m_filtros.compradorId;
    // The entry for all buyers carries no id and is the marked one when no buyer filter is set.
    item(QStringLiteral("Todos os compradores"), std::nullopt, !atual);
    for (const auto& [id, nome] : self->m_compradores)
        item(nome, id, atual == id);
    sheet->bodyLayout()->addStretch();
    sheet->open();
    // Emitted while the sheet is open and before the wait, so a listener can work with it.
    Q_EMIT self->dialogOpened(sheet);
    const DialogResult r = co_await awaitDialog(sheet);
    if (sheet)
        sheet->deleteLater();
    // All three are required: a living screen, a confirmed sheet and an entry actually clicked.
    if (!self || r != DialogResult::Confirmed || !*escolha)
        co_return;
    ReceberFiltros f = self->m_filtros;
    // The first dereference opens the shared pointer and the second the outer optional, leaving
    // the optional id that the filter stores.
    f.compradorId = **escolha;
    self->setFiltros(f);
}

// Asks for confirmation, then runs a deletion or a reversal. The receivable is taken by value
// because the list it came from can be replaced while the question is open.
QCoro::Task<> ReceberScreen::confirmarFluxo(QPointer<ReceberScreen> self, ContaReceber conta, bool excluir) {
    AppConfirmOptions o;
    if (excluir) {
        o.title = QStringLiteral("Excluir conta a receber?");
        o.text = conta.descricao + QStringLiteral("\n\n") + fmtBrlPrefixed(conta.valor) +
                 QStringLiteral("\n\nEsta ação não pode ser desfeita.");
        o.action = QStringLiteral("Excluir");
        o.destructive = true;
    } else {
        o.title = QStringLiteral("Estornar recebimento?");
        // Shows the amount that the reversal concerns: 400 when 400 of 1000 was received, or the
        // full 1000 when no received amount is recorded.
        o.text = conta.descricao + QStringLiteral("\n\n") +
                 fmtBrlPrefixed(conta.valorRecebido > 0 ? conta.valorRecebido : conta.valor) +
                 QStringLiteral("\n\nRemove as entradas do Caixa Principal e do Caixa Cheque e volta a venda "
                                "para A receber.");
        o.action = QStringLiteral("Estornar");
        o.destructive = true;
    }
    const bool sim = co_await AppDialog::confirm(self, o);
    // Nothing has been sent up to this point, so a refusal or a destroyed screen ends the flow
    // without effect.
    if (!self || !sim)
        co_return;
    ProviderContainer* pc = &self->m_container;
    // The boat is copied now, so the write reaches the receivables it was confirmed for even if
    // another boat is selected meanwhile.
    const std::optional<QString> barco = self->m_barcoId;
    const QString id = conta.id;
    AppWrite<void> w;
    // Action and id form the intent, for example "excluir:7", so a deletion and a reversal of the
    // same receivable are distinct writes.
    w.intent = (excluir ? QStringLiteral("excluir:") : QStringLiteral("estornar:")) + id;
    // The key parameter is left unnamed because excluir() and reabrir() take just the id, unlike
    // the receipt, which passes its key on.
    w.send = [pc, barco, id, excluir](QString) -> QCoro::Task<void> {
        auto& n = pc->notifier(contasReceberProvider(barco));
        return excluir ? n.excluir(id) : n.reabrir(id);
    };
    w.successText = [excluir] {
        return excluir ? QStringLiteral("Conta excluida.")
                       : QStringLiteral("Recebimento estornado. Venda voltou para A receber.");
    };
    // The screen may be gone when the answer arrives, and a message needs a widget to appear on.
    w.onFailure = [self](const WriteFailure& falha) {
        if (self)
            AppSnackbar::show(self, receberFriendlyError(falha.text, falha.info), AppMutation::failureStyle());
    };
    self->m_mutation->run(std::move(w));
}

// The dialog stays open until the receipt has a definite answer: a failure keeps every part typed, and
// confirming the same parts again repeats the same Idempotency-Key, so the receipt is booked once.
QCoro::Task<> ReceberScreen::baixarFluxo(QPointer<ReceberScreen> self, ContaReceber conta) {
    if (!self)
        co_return;
    QPointer<RecebimentoDialog> dialog = new RecebimentoDialog(self, conta);
    QPointer<AppMutation> mutation = self->m_mutation;
    // Passes the busy state of the screen's mutation on to the dialog, which locks its input. The
    // connection ends when the dialog is destroyed.
    QObject::connect(mutation, &AppMutation::busyChanged, dialog, [dialog](bool busy) {
        if (dialog)
            dialog->setBusy(busy);
    });
    // Validity is checked again on each press, and the parts are read then, so a corrected receipt
    // can be sent after a failure.
    dialog->setActionHandler([self, conta, dialog] {
        if (self && dialog && dialog->entrada().confirmavel())
            self->enviarRecebimento(conta, dialog);
    });
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    // The result is not examined because the write has its own callbacks. This waits for the
    // closing, after which the dialog can be deleted.
    co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
}

void ReceberScreen::enviarRecebimento(const ContaReceber& conta, QPointer<RecebimentoDialog> dialog) {
    // The parts are captured once, so what is sent and what the success text describes are the
    // same, whatever happens to the dialog later.
    const QList<RecebimentoDraft> partes = dialog->entrada().partes();
    if (partes.isEmpty())
        return;
    const QString forma = formaPagamentoDe(partes);
    const QList<RecebimentoPagamento> pagamentos = pagamentosDe(partes);
    // The intent names the receivable and each payment, so repeating the same parts gives the same
    // text and altering one gives another.
    QStringList intent{QStringLiteral("receber"), conta.id};
    // Amounts are written with two decimals, and missing cheque data leaves empty places: a
    // payment of 250 without a cheque ends in "=250.00//". A single arg() call fills the four
    // places, so a percent sign in a cheque number is not taken for a placeholder.
    for (const RecebimentoPagamento& p : pagamentos)
        intent << QStringLiteral("%1=%2/%3/%4")
                      .arg(p.formaPagamento, QString::number(p.valor, 'f', 2),
                           p.numeroCheque.value_or(QString()), p.vencimentoCheque.value_or(QString()));
    ProviderContainer* pc = &m_container;
    const std::optional<QString> barco = m_barcoId;
    const QString id = conta.id;
    AppWrite<void> w;
    w.intent = intent.join(QLatin1Char('|'));
    // Here the key is passed on, so that a repeated attempt can be recognised as the same receipt.
    // The values are captured by copy because the request can outlast this method.
    w.send = [pc, barco, id, forma, pagamentos](QString key) -> QCoro::Task<void> {
        return pc->notifier(contasReceberProvider(barco)).receber(id, forma, pagamentos, key);
    };
    w.successText = [partes] { return textoSucessoRecebimento(partes); };
    // Closes the dialog on success only; a failure leaves it open and shows its message on the
    // screen through onFailure.
    w.onSuccess = [dialog] {
        if (dialog)
            dialog->accept();
    };
    QPointer<ReceberScreen> self(this);
    w.onFailure = [self](const WriteFailure& falha) {
        if (self)
            AppSnackbar::show(self, receberFriendlyError(falha.text, falha.info), AppMutation::failureStyle());
    };
    m_mutation->run(std::move(w));
}

void ReceberScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncLargura();
}

// Sets three totals cells per row from a width of 600 and two below it: 600 gives three, 599 gives
// two and leaves the third for a second row. The frame then adjusts its own layout to the width.
void ReceberScreen::syncLargura() {
    const int porLinha = width() >= 600 ? 3 : 2;
    FinanceiroListaFrame::disporCelulas(m_celulas, m_celulasWidgets, porLinha);
    m_frame->syncLargura();
}
