/*
 * Builds the payables page and runs the writes a user can start from it. A Consumer pass through
 * onInputs() reads permissions, suppliers and the boat in view, then follows that boat's payables.
 * Their arrival, like a change of tab or filter, ends in mostrar(), which recomputes totals and
 * rows from the list kept in m_contas without fetching again. Clicks on a row go through
 * abrirMenu() to executar(), which starts a simple write, a confirmation or the payment dialog;
 * all of these end in m_mutation. The flows that wait for a dialog are coroutines, so they hold
 * the screen by QPointer and check it again after waiting.
 */
#include "features/financeiro/presentation/pagar_screen.h"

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
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_info_row.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/text_token.h"
#include "shared/widgets/widget_style.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// These texts are both the menu labels and the identifiers executar() compares, and two of them
// also start the intent in escreverSimples(). They must stay distinct from one another, and code
// that names an action should use the constant rather than repeat the text.
const QString kSolicitar = QStringLiteral("Solicitar autorização");
const QString kAutorizar = QStringLiteral("Autorizar");
const QString kPagar = QStringLiteral("Pagar");
const QString kReabrir = QStringLiteral("Voltar a pagar");
const QString kExcluir = QStringLiteral("Excluir");

// The object name is optional, but where it is given the stylesheet in restyle() may select by it,
// so renaming a label here can silently drop its colour.
QLabel* rotulo(const QString& texto, const QString& nome = {}) {
    auto* l = new QLabel(texto);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    l->setWordWrap(true);
    return l;
}

// Both suffixes can apply at once: a partly paid payable with a pending bundle reads as its status
// label followed by " · Parcial · Pacote cheque".
QString badges(const ContaPagar& c) {
    QString t = pagarStatusLabel(c.status);
    if (pagarParcial(c))
        t += QStringLiteral(" · Parcial");
    if (pagarPacotePendente(c))
        t += QStringLiteral(" · Pacote cheque");
    return t;
}

// The payment date needs both the "paga" status and a filled pagoEm. A paid payable without that
// date falls back to the due date, so the optional is not read while empty.
QString dataDaLinha(const ContaPagar& c) {
    if (c.status == QLatin1String("paga") && c.pagoEm)
        return fmtDatePagar(*c.pagoEm);
    return fmtDatePagar(c.vencimento);
}

// Maps the variant the table's badge uses to tones for the narrow list, so both views colour a
// status alike. The tones name colour tokens rather than fixed colours; variants without a case
// here get the empty default.
AppBadgeTones tonsDoStatus(const QString& status) {
    switch (pagarStatusVariant(status)) {
    case AppBadgeVariant::Success:
        return {&AppColorsOf::successSoft, &AppColorsOf::successText, nullptr};
    case AppBadgeVariant::Warning:
        return {&AppColorsOf::warningSoft, &AppColorsOf::warningText, nullptr};
    case AppBadgeVariant::Error:
        return {&AppColorsOf::dangerSoft, &AppColorsOf::danger, nullptr};
    default:
        return {};
    }
}

// Cell text and sort key are separate for each data column, so formatting such as a currency
// prefix or a suffix does not affect the order. The last column has no key and just shows the menu
// glyph; a click on a row opens the menu whichever column it lands in.
QList<AppDataColumn<ContaPagar>> colunas() {
    return {
        {.label = QStringLiteral("Fornecedor"),
         .cell =
             [](const ContaPagar& c) {
                 // The category is added only when mesmoTextoMinusculo() does not find it equal to
                 // the description, which avoids showing the same words twice in one cell.
                 QString t = c.descricao;
                 if (!mesmoTextoMinusculo(c.categoria, c.descricao))
                     t += QStringLiteral("  ·  ") + c.categoria;
                 return AppDataCell(t, &AppColorsOf::textPrimary, true);
             },
         .sortKey = [](const ContaPagar& c) { return AppSortKey(c.descricao.toLower()); }},
        {.label = QStringLiteral("Vencimento"),
         .cell =
             [](const ContaPagar& c) {
                 // The cell may show the payment date, while this column's sort key is the due
                 // date for all rows, paid ones included.
                 return AppDataCell(dataDaLinha(c), c.status == QLatin1String("vencida")
                                                        ? &AppColorsOf::danger
                                                        : &AppColorsOf::textPrimary);
             },
         .width = 110,
         .sortKey = [](const ContaPagar& c) { return AppSortKey(c.vencimento); }},
        {.label = QStringLiteral("Valor"),
         .cell =
             [](const ContaPagar& c) {
                 // The amount is the one valorMostradoPagar() picks, and the sort key calls the
                 // same function, so the order agrees with what is displayed. The amount already
                 // paid is appended as text only.
                 QString t = fmtBrlPrefixed(valorMostradoPagar(c));
                 if (pagarParcial(c))
                     t += QStringLiteral("  (pago ") + fmtBrlPrefixed(c.valorPago) + QLatin1Char(')');
                 return AppDataCell(t, &AppColorsOf::textPrimary, true);
             },
         .width = 130,
         .sortKey = [](const ContaPagar& c) { return AppSortKey(valorMostradoPagar(c)); },
         .numeric = true},
        {.label = QStringLiteral("Status"),
         .cell =
             [](const ContaPagar& c) {
                 return AppDataCell::badgeCell(badges(c), pagarStatusVariant(c.status));
             },
         .width = 150,
         .sortKey = [](const ContaPagar& c) { return AppSortKey(c.status); }},
        {.label = QString(),
         .cell = [](const ContaPagar&) { return AppDataCell(QStringLiteral("⋮")); },
         .width = 48},
    };
}

} // namespace

// The order of steps matters. The frame must exist before it receives the data view, and restyle()
// needs the note, tabs and totals that buildDados() creates. The Consumer comes after them because
// onInputs() writes to those widgets, and the width is settled last, when the cells and both views
// are in place.
PagarScreen::PagarScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router) {
    setObjectName(QStringLiteral("PagarScreen"));
    FinanceiroListaFrame::Opcoes opcoes;
    opcoes.titulo = QStringLiteral("Contas a Pagar");
    opcoes.subtitulo = QStringLiteral("Despesas pendentes de pagamento");
    // The retry callback is stored in the frame's options, so it holds the container weakly and
    // does nothing once the container is gone.
    QPointer<ProviderContainer> pc(&container);
    opcoes.carregandoBarcos = QStringLiteral("Carregando contas a pagar...");
    opcoes.carregandoDados = QStringLiteral("Carregando despesas pendentes...");
    opcoes.textoDeFalha = &pagarFriendlyError;
    opcoes.aoTentarBarcos = [pc] {
        if (pc) {
            // Retrying the boats also discards the payables, so data read before the failure is
            // not kept beside a fresh list of boats.
            pc->invalidate(contasPagarProvider);
            pc->invalidate(barcosProvider);
        }
    };
    m_frame = new FinanceiroListaFrame(this, container, router, std::move(opcoes));

    // Failures show the screen's own texts, accents kept.
    AppMutation::Messages mensagens;
    // With the shared failure message off, each write has to set its own onFailure, as the three
    // write flows below do. A new write that leaves it out would not show the screen's error text.
    mensagens.showFailure = false;
    m_mutation = new AppMutation(this, mensagens);

    m_dados = buildDados();
    m_frame->setDados(m_dados);
    m_frame->corpo()->addStretch();
    m_frame->setTabelaLista(m_tabela, m_lista);
    // The frame tells which view is showing, and just that one receives m_linhas. The other is
    // filled when the frame calls this again for it.
    m_frame->setAlimentar([this](bool tabela) {
        if (tabela)
            m_tabela->setRows(m_linhas);
        else
            m_listaModel->setRecords(m_linhas);
    });

    restyle();
    // Theme-dependent styles are computed once per restyle() call, so they have to be applied
    // again when the token context changes.
    new TokenContextWatcher(this, [this] { restyle(); });
    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
    syncLargura();
}

PagarScreen::~PagarScreen() = default;

AppAsyncSectionBase* PagarScreen::barcosSection() const {
    return m_frame->barcosSection();
}

AppAsyncSectionBase* PagarScreen::contasSection() const {
    return m_frame->secao();
}

QList<QPushButton*> PagarScreen::tabButtons() const {
    return m_abas->botoes();
}

// Creates the widgets and stores them in members, without any payable data: amounts stay blank and
// the count says 0 until mostrar() runs. The returned widget has no parent yet; the constructor
// hands it to the frame.
QWidget* PagarScreen::buildDados() {
    auto* dados = new QWidget;
    dados->setObjectName(QStringLiteral("dados"));
    auto* layout = new QVBoxLayout(dados);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    // Totals box.
    auto* totais = new QWidget;
    // restyle() finds the box by this name and its stylesheet selectors start from it, so the two
    // must change together.
    totais->setObjectName(QStringLiteral("totais"));
    // Makes Qt draw the stylesheet background on this plain widget; the dark box and its rounded
    // corners depend on it.
    totais->setAttribute(Qt::WA_StyledBackground);
    auto* tl = new QVBoxLayout(totais);
    m_tituloTotais = rotulo(QStringLiteral("Total a pagar"), QStringLiteral("tituloTotais"));
    m_total = rotulo(QString(), QStringLiteral("total"));
    QFont grande = m_total->font();
    // Scales from the label's own font instead of fixing a size: a 10 point font gives an 18 point
    // total.
    grande.setPointSizeF(grande.pointSizeF() * 1.8);
    grande.setBold(true);
    m_total->setFont(grande);
    tl->addWidget(m_tituloTotais);
    tl->addWidget(m_total);
    // The grid stays empty here. The cells are gathered in m_celulasWidgets and placed by
    // syncLargura(), which can then arrange them again for another width.
    m_celulas = new QGridLayout;
    // Writes the value label through the reference and returns the wrapper holding title and
    // value. The order of the calls is the order of the cells in the grid.
    auto celula = [&](const QString& titulo, const QString& nome, QLabel*& valor) {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(rotulo(titulo, QStringLiteral("celulaTitulo")));
        valor = new QLabel;
        valor->setObjectName(nome);
        v->addWidget(valor);
        m_celulasWidgets.append(w);
        return w;
    };
    celula(QStringLiteral("A pagar"), QStringLiteral("aPagar"), m_aPagar);
    celula(QStringLiteral("Atrasado"), QStringLiteral("atrasado"), m_atrasado);
    // This wrapper is kept because mostrar() hides the whole cell, title included, when nothing is
    // awaiting authorisation.
    m_aguardandoCelula = celula(QStringLiteral("Aguardando"), QStringLiteral("aguardando"), m_aguardando);
    celula(QStringLiteral("Pago"), QStringLiteral("pago"), m_pago);
    tl->addLayout(m_celulas);
    layout->addWidget(totais);

    // Filters.
    auto* filtros = new QWidget;
    auto* fl = new QVBoxLayout(filtros);
    fl->addWidget(rotulo(QStringLiteral("Fornecedor")));
    m_fornecedor = new QComboBox;
    m_fornecedor->setObjectName(QStringLiteral("fornecedor"));
    // Index 0 is a fixed entry without an id and means no supplier filter. onInputs() removes and
    // refills entries from index 1 on, so this one has to stay first.
    m_fornecedor->addItem(QStringLiteral("Todos os fornecedores"));
    connect(m_fornecedor, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The combo also emits this signal when code changes its index. Without the guard,
        // syncFiltros() would come back here and call setFiltros() again, and refilling the
        // suppliers could overwrite the user's filter.
        if (m_syncing)
            return;
        PagarFiltros f = m_filtros;
        // Covers index 0 and also -1, which Qt reports when nothing is selected; both clear the
        // supplier. Any later index takes the id stored with the item, not its visible name.
        f.fornecedorId = i <= 0 ? std::nullopt : std::optional<QString>(m_fornecedor->itemData(i).toString());
        setFiltros(f);
    });
    fl->addWidget(m_fornecedor);
    // This call supplies the two date buttons through m_inicio and m_fim, so it has to come before
    // the connections below.
    QLayout* datas = FinanceiroListaFrame::botoesDeData(m_inicio, m_fim);
    QPointer<PagarScreen> self(this);
    connect(m_inicio, &QPushButton::clicked, this, [self] { escolherData(self, true); });
    connect(m_fim, &QPushButton::clicked, this, [self] { escolherData(self, false); });
    fl->addLayout(datas);
    m_limpar = new AppButton(QStringLiteral("Limpar filtros"), AppButton::Kind::Outlined);
    m_limpar->setObjectName(QStringLiteral("limparFiltros"));
    // An empty PagarFiltros clears supplier and both dates together, and setFiltros() then brings
    // the combo, the button texts and the rows in line.
    connect(m_limpar, &QPushButton::clicked, this, [this] { setFiltros({}); });
    fl->addWidget(m_limpar);
    layout->addWidget(AppCard::elevated(filtros));

    // Tabs.
    QList<std::pair<int, QString>> abas;
    // The tab's enum value travels as an int through FinanceiroAbas and is cast back in the
    // handler, so the selection does not depend on a tab's position or label.
    for (PagarTab t :
         {PagarTab::Todas, PagarTab::APagar, PagarTab::Aguardando, PagarTab::Autorizadas, PagarTab::Pagos})
        abas.append({int(t), pagarTabLabel(t)});
    m_abas = new FinanceiroAbas(abas);
    connect(m_abas, &FinanceiroAbas::escolhida, this, [this](int t) { setTab(PagarTab(t)); });
    layout->addWidget(m_abas);

    m_nota = rotulo(
        QStringLiteral("Solicite autorização para liberar o pagamento. Contas autorizadas podem ser pagas."),
        QStringLiteral("nota"));
    layout->addWidget(m_nota);

    // The list card.
    auto* lista = new QWidget;
    auto* ll = new QVBoxLayout(lista);
    m_contagem = rotulo(QStringLiteral("Contas (0)"), QStringLiteral("contagem"));
    QFont f = m_contagem->font();
    f.setBold(true);
    m_contagem->setFont(f);
    ll->addWidget(m_contagem);
    m_tabela = new AppDataTable<ContaPagar>(colunas(), {}, appIcon(AppGlyph::Document),
                                            QStringLiteral("Nenhuma conta com esse filtro"), 1, true);
    m_tabela->setObjectName(QStringLiteral("tabela"));
    // The table can be sorted, so a row number here refers to the displayed order and must be
    // resolved with displayedRow(), not with m_linhas. The bound skips clicks on rows that hold no
    // payable.
    connect(m_tabela->view(), &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.row() < m_tabela->displayedRowCount())
            abrirMenu(m_tabela->displayedRow(i.row()), QCursor::pos());
    });
    ll->addWidget(m_tabela);
    m_lista = new AppRowList;
    m_lista->setObjectName(QStringLiteral("lista"));
    // Builds one narrow row from a payable. It reads m_perm through pagarAcoes(), so a change of
    // permission alters the text of unchanged data; onInputs() shows the rows again for that
    // reason.
    m_listaModel = new AppRowListModel<ContaPagar>(
        [this](const ContaPagar& c) {
            AppListRow row;
            row.title = c.descricao;
            QStringList sub;
            sub << c.categoria;
            sub << ((c.status == QLatin1String("paga") && c.pagoEm)
                        ? QStringLiteral("pago em ") + fmtDatePagar(*c.pagoEm)
                        : QStringLiteral("vence ") + fmtDatePagar(c.vencimento));
            sub << badges(c);
            if (pagarParcial(c))
                sub << QStringLiteral("pago ") + fmtBrlPrefixed(c.valorPago);
            const PagarAcoes a = pagarAcoes(c, m_perm);
            // The main action is written out as a hint in the subtitle. Awaiting authorisation
            // shows a text here but adds no menu entry in acoesDe(), since there is nothing for
            // the user to run.
            switch (pagarAcaoPrincipal(c, a)) {
            case PagarAcaoPrincipal::Solicitar:
                sub << kSolicitar;
                break;
            case PagarAcaoPrincipal::Autorizar:
                sub << kAutorizar;
                break;
            case PagarAcaoPrincipal::Pagar:
                sub << QStringLiteral("✓ ") + kPagar;
                break;
            case PagarAcaoPrincipal::AguardandoTexto:
                sub << QStringLiteral("Aguardando autorização");
                break;
            case PagarAcaoPrincipal::Nenhuma:
                break;
            }
            // The parts form one line joined by dots, and the bundle summary, if there is one,
            // follows on lines of its own.
            row.subtitle = sub.join(QStringLiteral(" · "));
            const QStringList resumo = pagarResumoPacote(c);
            if (!resumo.isEmpty())
                row.subtitle += QLatin1Char('\n') + resumo.join(QLatin1Char('\n'));
            row.trailing = fmtBrlPrefixed(valorMostradoPagar(c));
            row.trailingTones = tonsDoStatus(c.status);
            // Uses the same list as the menu, so a row that could only open an empty menu does not
            // react to activation.
            row.activatable = !acoesDe(c).isEmpty();
            return row;
        },
        this);
    m_lista->setRowModel(m_listaModel);
    // Unlike the table, this list shows m_linhas in its own order, so the row number indexes it
    // directly. The range check covers a number that no longer fits after the rows were rebuilt.
    connect(m_lista, &AppRowList::rowActivated, this, [this](int row) {
        if (row >= 0 && row < m_linhas.size())
            abrirMenu(m_linhas.at(row), QCursor::pos());
    });
    ll->addWidget(m_lista);
    ll->addWidget(rotulo(QString())); // keeps the card's bottom padding when the list is empty
    layout->addWidget(AppCard::elevated(lista));
    return dados;
}

// Besides the colours, this marks the current tab, which is why setTab() calls it after changing
// m_tab. The totals box uses fixed colours, while the note takes its style from the frame.
void PagarScreen::restyle() {
    if (auto* totais = m_dados->findChild<QWidget*>(QStringLiteral("totais")))
        totais->setStyleSheet(QStringLiteral("#totais { background: #0B1F3A; border-radius: 16px; }"
                                             "#totais QLabel { color: #CBD5E1; }"
                                             "#totais QLabel#total { color: #FBBF24; }"
                                             "#totais QLabel#aPagar { color: #FBBF24; font-weight: 600; }"
                                             "#totais QLabel#atrasado { color: #FB7185; font-weight: 600; }"
                                             "#totais QLabel#aguardando { color: #E2E8F0; font-weight: 600; }"
                                             "#totais QLabel#pago { color: #34D399; font-weight: 600; }"));
    m_nota->setStyleSheet(FinanceiroListaFrame::estiloNota(this));
    m_abas->setAtual(int(m_tab));
}

void PagarScreen::setTab(PagarTab tab) {
    m_tab = tab;
    restyle();
    mostrar();
}

// Replaces the whole filter set. Callers that change one field start from a copy of m_filtros,
// otherwise the other fields would be cleared.
void PagarScreen::setFiltros(const PagarFiltros& filtros) {
    m_filtros = filtros;
    syncFiltros();
    mostrar();
}

// Copies m_filtros into the controls, never the other way. A supplier id that is not in the combo,
// for instance before the suppliers have loaded, leaves index 0 selected but stays in m_filtros,
// so a later call can select it once its entry exists.
void PagarScreen::syncFiltros() {
    // setCurrentIndex() below may emit the combo's change signal; the flag makes the handler
    // ignore it.
    m_syncing = true;
    int indice = 0;
    for (int i = 1; i < m_fornecedor->count(); ++i)
        if (m_filtros.fornecedorId && m_fornecedor->itemData(i).toString() == *m_filtros.fornecedorId)
            indice = i;
    m_fornecedor->setCurrentIndex(indice);
    m_syncing = false;
    m_inicio->setText(m_filtros.inicio ? QStringLiteral("De ") + fmtDatePagar(isoDate(*m_filtros.inicio))
                                       : QStringLiteral("Data inicial"));
    m_fim->setText(m_filtros.fim ? QStringLiteral("Ate ") + fmtDatePagar(isoDate(*m_filtros.fim))
                                 : QStringLiteral("Data final"));
    m_limpar->setVisible(m_filtros.ativos());
}

void PagarScreen::onInputs() {
    const FinanceiroListaFrame::Permissoes acesso = FinanceiroListaFrame::lerPermissoes(*m_consumer);
    PagarPermissoes perm;
    perm.ver = acesso.pode(AppPermissions::financeiroPagarVer);
    perm.aprovar = acesso.pode(AppPermissions::financeiroPagarAprovar);
    perm.pagar = acesso.pode(AppPermissions::financeiroPagarPagar);
    perm.reabrir = acesso.pode(AppPermissions::financeiroPagarReabrir);
    perm.excluir = acesso.pode(AppPermissions::financeiroPagarExcluir);
    // Compared before m_perm is overwritten, since the row texts and actions depend on these flags
    // even when the payables stay the same.
    const bool permMudou = perm.ver != m_perm.ver || perm.aprovar != m_perm.aprovar ||
                           perm.pagar != m_perm.pagar || perm.reabrir != m_perm.reabrir ||
                           perm.excluir != m_perm.excluir;
    m_perm = perm;

    // While suppliers are loading or have failed, the list stays empty and the combo offers just
    // the entry for all suppliers; the payables do not wait for it.
    const auto& fornecedores = m_consumer->watch(fornecedoresApiProvider);
    QList<std::pair<QString, QString>> lista;
    if (fornecedores.hasValue() && !fornecedores.hasError())
        for (const auto& f : fornecedores.value())
            lista.append({f.id, f.nome});
    // The combo is rebuilt only when ids or names differ, so passes caused by other inputs leave
    // it alone.
    if (lista != m_fornecedores) {
        m_fornecedores = lista;
        // Removing the selected supplier moves the combo's index and emits its signal. Without the
        // flag that would reach the handler and drop the active filter; syncFiltros() selects the
        // supplier again after the refill.
        m_syncing = true;
        while (m_fornecedor->count() > 1)
            m_fornecedor->removeItem(1);
        for (const auto& [id, nome] : m_fornecedores)
            m_fornecedor->addItem(nome, id);
        m_syncing = false;
        syncFiltros();
    }

    const FinanceiroListaFrame::BarcoEmVista emVista = m_frame->lerBarco(*m_consumer);
    // Without a boat ready, the pass stops before the title and the payables are touched. The
    // permissions and suppliers read above are already stored.
    if (!emVista.pronto)
        return;
    m_barcoId = emVista.id();
    m_barcoNome = emVista.nome();
    m_tituloTotais->setText(m_barcoNome ? QStringLiteral("Total a pagar — ") + *m_barcoNome
                                        : QStringLiteral("Total a pagar"));
    syncFiltros();
    // A new section shows its rows by itself; the rows are made again here only when the permissions
    // changed and nothing has shown them in this pass.
    m_mostrou = false;
    // This may deliver payables at once and so reach mostrar(), which sets m_mostrou. The check
    // below then avoids building the same rows twice in one pass.
    trocarContas();
    if (permMudou && !m_mostrou)
        mostrar();
}

// The payables section watches the boat's holder; another boat gets a section of its own, and the data view
// moves to it.
void PagarScreen::trocarContas() {
    // The frame keeps the callback beyond this call, so it holds the screen weakly instead of
    // capturing this.
    QPointer<PagarScreen> self(this);
    m_frame->seguirBarco<QList<ContaPagar>>(contasPagarProvider, m_barcoId,
                                            [self](const QList<ContaPagar>& contas) {
                                                if (self)
                                                    self->mostrarContas(contas);
                                            });
}

// Keeping the list is what lets setTab() and setFiltros() recompute the view later from the same
// data.
void PagarScreen::mostrarContas(const QList<ContaPagar>& contas) {
    m_contas = contas;
    mostrar();
}

// One pass per change: the filters and the order give positions in the payables, the totals and the tab's
// rows are read from them, and only the view that shows takes the rows.
void PagarScreen::mostrar() {
    m_mostrou = true;
    PagarTotais t;
    const std::vector<int> ordem = pagarOrdem(m_contas, m_filtros);
    // A fresh list (the views share the previous one), as long as the kept records: no growing copies.
    m_linhas = QList<ContaPagar>();
    // The number of filtered payables is an upper limit for the tab's rows, so the appends below
    // need no reallocation.
    m_linhas.reserve(qsizetype(ordem.size()));
    for (const int i : ordem) {
        const ContaPagar& c = m_contas.at(i);
        // Totals are added before the tab is checked, so they follow the filters but not the tab.
        // If the filters keep three payables and the tab holds one of them, the totals cover all
        // three while the heading says "Contas (1)".
        somarPagar(t, c);
        if (pagarNaTab(c, m_tab))
            m_linhas.append(c);
    }
    m_total->setText(fmtBrlPrefixed(t.total()));
    m_aPagar->setText(fmtBrlPrefixed(t.aPagar));
    m_atrasado->setText(fmtBrlPrefixed(t.atrasado));
    m_aguardando->setText(fmtBrlPrefixed(t.aguardando));
    m_aguardandoCelula->setVisible(t.aguardando > 0);
    m_pago->setText(fmtBrlPrefixed(t.pago));
    m_contagem->setText(QStringLiteral("Contas (%1)").arg(m_linhas.size()));
    // Has to come last: it leads the frame to pass m_linhas to the visible view, so the rows must
    // be complete by then.
    m_frame->linhasMudaram();
}

// The row menu offers what the narrow row offers for the payable's status: its main action (request,
// authorise or pay, whichever the status calls for), then reopen and delete.
QStringList PagarScreen::acoesDe(const ContaPagar& c) const {
    // Permissions enter through m_perm here, so the menu, the activatable flag of the list and the
    // hint in its subtitle come from the same decision.
    const PagarAcoes a = pagarAcoes(c, m_perm);
    QStringList out;
    switch (pagarAcaoPrincipal(c, a)) {
    case PagarAcaoPrincipal::Solicitar:
        out << kSolicitar;
        break;
    case PagarAcaoPrincipal::Autorizar:
        out << kAutorizar;
        break;
    case PagarAcaoPrincipal::Pagar:
        out << kPagar;
        break;
    case PagarAcaoPrincipal::Nenhuma:
    case PagarAcaoPrincipal::AguardandoTexto:
        break;
    }
    // Reopening and deleting do not depend on the main action, so a menu can hold from zero to
    // three entries.
    if (a.reabrir)
        out << kReabrir;
    if (a.excluir)
        out << kExcluir;
    return out;
}

void PagarScreen::abrirMenu(const ContaPagar& c, const QPoint& onde) {
    const QStringList acoes = acoesDe(c);
    // A payable without actions opens nothing, which matters for the table, where a click arrives
    // here whether or not the row has any.
    if (acoes.isEmpty())
        return;
    // popup() returns at once, so the menu must outlive this function; it deletes itself when
    // closed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The payable is captured by copy because m_linhas may be rebuilt while the menu is open. The
    // chosen action then still concerns the row that was clicked.
    for (const QString& a : acoes)
        menu->addAction(a, this, [this, c, a] { executar(c, a); });
    menu->popup(onde);
}

// An unknown action text does nothing. The returned tasks are not awaited: the dialog flows carry
// on after this function ends, and for that they receive a weak pointer and their own copy of the
// payable.
void PagarScreen::executar(const ContaPagar& c, const QString& acao) {
    QPointer<PagarScreen> self(this);
    if (acao == kSolicitar || acao == kAutorizar)
        escreverSimples(c, acao);
    else if (acao == kPagar)
        pagarFluxo(self, c);
    else if (acao == kReabrir)
        confirmarFluxo(self, c, false);
    else if (acao == kExcluir)
        confirmarFluxo(self, c, true);
}

// Request and authorisation: no confirmation; one key per intent, kept across retries of that intent.
void PagarScreen::escreverSimples(const ContaPagar& c, const QString& acao) {
    // The boat is copied now and used when the write is sent, so a retry still goes to the boat
    // the action was started on, even if another is in view by then.
    ProviderContainer* pc = &m_container;
    const std::optional<QString> barco = m_barcoId;
    const QString id = c.id;
    const bool autorizar = acao == kAutorizar;
    AppWrite<void> w;
    // Action and id together make the intent, for example "Autorizar:42". Requesting and
    // authorising the same payable are therefore separate intents and do not share a key.
    w.intent = acao + QLatin1Char(':') + id;
    // This lambda is not a coroutine itself: it returns the notifier's task, so its captures are
    // read before it returns and need not survive a suspension.
    w.send = [pc, barco, id, autorizar](QString key) -> QCoro::Task<void> {
        auto& n = pc->notifier(contasPagarProvider(barco));
        return autorizar ? n.autorizarPagamento(id, key) : n.solicitarAutorizacao(id, key);
    };
    w.successText = [autorizar] {
        return autorizar ? QStringLiteral("Pagamento autorizado. Pronto para baixar.")
                         : QStringLiteral("Autorização solicitada.");
    };
    QPointer<PagarScreen> self(this);
    // The failure can arrive after the screen has closed, and then there is nowhere to show it.
    w.onFailure = [self](const WriteFailure& falha) {
        if (self)
            AppSnackbar::show(self, pagarFriendlyError(falha.text, falha.info), AppMutation::failureStyle());
    };
    m_mutation->run(std::move(w));
}

QCoro::Task<> PagarScreen::escolherData(QPointer<PagarScreen> self, bool inicio) {
    if (!self)
        co_return;
    // The picker opens on the date already filtered, or on today when there is none.
    const std::optional<QDate> atual = inicio ? self->m_filtros.inicio : self->m_filtros.fim;
    const std::optional<QDate> escolhida = co_await AppDatePickerDialog::pick(
        self, atual.value_or(QDate::currentDate()), QDate(2020, 1, 1), QDate(2100, 1, 1));
    // The screen may have been destroyed while the picker was open. Cancelling gives no date and
    // leaves the filter as it was.
    if (!self || !escolhida)
        co_return;
    // The filters are read again after the wait, so just this one date is replaced and any other
    // change made meanwhile is kept.
    PagarFiltros f = self->m_filtros;
    (inicio ? f.inicio : f.fim) = escolhida;
    self->setFiltros(f);
}

// Handles reopening and deleting with one dialog; excluir chooses texts, style and call. The
// payable is taken by value because the coroutine suspends, and the caller's object may be gone
// when it resumes.
QCoro::Task<> PagarScreen::confirmarFluxo(QPointer<PagarScreen> self, ContaPagar conta, bool excluir) {
    AppConfirmOptions o;
    o.title = excluir ? QStringLiteral("Excluir conta a pagar?") : QStringLiteral("Voltar para a pagar?");
    o.text = conta.descricao + QStringLiteral("\n\n") + fmtBrlPrefixed(conta.valor) + QStringLiteral("\n\n") +
             (excluir ? QStringLiteral("Esta ação não pode ser desfeita.")
                      : QStringLiteral("A conta volta para Contas a Pagar e a baixa sai do caixa."));
    o.action = excluir ? QStringLiteral("Excluir") : QStringLiteral("Voltar");
    o.destructive = excluir;
    const bool sim = co_await AppDialog::confirm(self, o);
    if (!self || !sim)
        co_return;
    ProviderContainer* pc = &self->m_container;
    const std::optional<QString> barco = self->m_barcoId;
    const QString id = conta.id;
    AppWrite<void> w;
    // The prefixes keep reopening and deleting the same payable apart as intents.
    w.intent = (excluir ? QStringLiteral("excluir:") : QStringLiteral("reabrir:")) + id;
    // The key parameter is left unnamed because excluir() and reabrir() take only the id.
    w.send = [pc, barco, id, excluir](QString) -> QCoro::Task<void> {
        auto& n = pc->notifier(contasPagarProvider(barco));
        return excluir ? n.excluir(id) : n.reabrir(id);
    };
    w.successText = [excluir] {
        return excluir ? QStringLiteral("Conta excluída.") : QStringLiteral("Conta voltou para a pagar.");
    };
    w.onFailure = [self](const WriteFailure& falha) {
        if (self)
            AppSnackbar::show(self, pagarFriendlyError(falha.text, falha.info), AppMutation::failureStyle());
    };
    self->m_mutation->run(std::move(w));
}

// Pays a value (partial or in full) or, when the payable has a pending bundle, the bundle with the date
// alone. The same confirmed payment retried after a failure keeps its Idempotency-Key.
QCoro::Task<> PagarScreen::pagarFluxo(QPointer<PagarScreen> self, ContaPagar conta) {
    if (!self)
        co_return;
    // A bundle without a payment date counts as pending. One such bundle is enough to switch the
    // dialog to bundle mode, where the user chooses just the date.
    QList<ContaPagarPacote> pendentes;
    for (const ContaPagarPacote& p : conta.pacotes)
        if (!p.pagoEm)
            pendentes.append(p);
    const bool pacote = !pendentes.isEmpty();
    // What the field offers and what it may pay are whole cents: a balance kept with fractions of a cent
    // must still be payable as offered.
    const double saldo = roundMoney(saldoPagar(conta));
    // The date is shared between this flow and the picker's coroutine, so it stays valid whichever
    // of them ends first, and the last choice is what gets sent.
    auto data = std::make_shared<QDate>(QDate::currentDate());

    // The dialog is a child of the screen and can disappear with it during the wait, so it is held
    // weakly as well.
    QPointer<AppDialog> dialog = new AppDialog(
        self, pacote ? QStringLiteral("Finalizar pacote de cheques") : QStringLiteral("Registrar pagamento"),
        kPagar);
    dialog->setObjectName(QStringLiteral("pagarDialog"));
    QLineEdit* campo = nullptr;
    QLabel* status = nullptr;
    QLabel* validacao = nullptr;
    // In bundle mode campo stays null, and the code further down uses that to skip the amount
    // checks and leave the value empty.
    if (pacote) {
        // The summary adds up all pending bundles of the payable, not just the first.
        double cheques = 0, creditos = 0, complemento = 0, total = 0;
        for (const auto& p : pendentes) {
            cheques += p.totalCheques;
            creditos += p.totalCreditos;
            complemento += p.complementoDinheiro;
            total += p.totalPacote;
        }
        dialog->addText(QStringLiteral("Conta sendo paga"));
        dialog->addText(conta.descricao);
        QVBoxLayout* corpo = dialog->bodyLayout();
        const auto linha = [corpo](const QString& rotulo, const QString& valor, AppColorToken cor = nullptr) {
            auto* row = new AppInfoRow(rotulo, valor, cor);
            row->setObjectName(QStringLiteral("resumoLinha"));
            corpo->addWidget(row);
        };
        // A text in the success colour of the dialog's face, followed when the face changes.
        const auto emVerde = [](QLabel* texto) {
            const auto pintar = [texto] { setTextColor(texto, AppColorsCtx::col(texto).successText()); };
            pintar();
            new TokenContextWatcher(texto, pintar);
        };
        linha(QStringLiteral("Categoria"), conta.categoria);
        linha(QStringLiteral("Vencimento"), fmtDatePagar(conta.vencimento));
        linha(QStringLiteral("Valor original"), fmtBrlPrefixed(conta.valor));
        corpo->addSpacing(8);
        linha(QStringLiteral("Saldo da conta"), fmtBrlPrefixed(saldo));
        linha(QStringLiteral("Cheques"), fmtBrlPrefixed(cheques));
        // Credits and the cash complement get a row only when above zero; cheques and the bundle
        // total are shown even at zero.
        if (creditos > 0)
            linha(QStringLiteral("Creditos"), fmtBrlPrefixed(creditos), &AppColorsOf::successText);
        if (complemento > 0)
            linha(QStringLiteral("Complemento em dinheiro"), fmtBrlPrefixed(complemento));
        linha(QStringLiteral("Total do pacote"), fmtBrlPrefixed(total));
        // A bundle may be worth more than the balance. With 800 owed and bundles of 1000, the
        // extra row shows 200 and the text tells where the difference goes.
        if (total > saldo) {
            linha(QStringLiteral("Saldo positivo"), fmtBrlPrefixed(total - saldo), &AppColorsOf::successText);
            emVerde(dialog->addText(QStringLiteral("Vai abater proximas contas do fornecedor neste barco.")));
        }
        // The buyer's name is optional, so the cheque's description stands in when it is missing;
        // credits do the same with the supplier's name.
        for (const auto& p : pendentes)
            for (const auto& ch : p.cheques)
                dialog->addText(QStringLiteral("CH %1 · %2\n%3")
                                    .arg(ch.numeroCheque, ch.compradorNome.value_or(ch.descricao),
                                         fmtBrlPrefixed(ch.valor)));
        for (const auto& p : pendentes)
            for (const auto& cr : p.creditos)
                emVerde(dialog->addText(QStringLiteral("Credito · %1\n%2")
                                            .arg(cr.fornecedorNome.value_or(cr.descricao), fmtBrlPrefixed(cr.valor))));
    } else {
        dialog->addText(conta.descricao);
        dialog->addText(QStringLiteral("Saldo pendente: ") + fmtBrlPrefixed(saldo));
        AppTextFieldOptions opcoes;
        opcoes.keyboardType = TextInputType::number(false, true);
        opcoes.prefixText = QStringLiteral("R$ ");
        auto* valorPago = new AppTextField(QStringLiteral("Valor pago"), opcoes);
        campo = valorPago->lineEdit();
        campo->setObjectName(QStringLiteral("valorPago"));
        // What is typed stays as typed: a minus or an exponent is refused with the field's message rather
        // than dropped into another amount ("-5" read as 5).
        campo->setText(fmtBrl(saldo));
        dialog->bodyLayout()->addWidget(valorPago);
        validacao = new QLabel;
        validacao->setObjectName(QStringLiteral("validacaoValor"));
        setTextToken(validacao, &AppColorsOf::danger);
        validacao->hide();
        dialog->bodyLayout()->addWidget(validacao);
        status = new QLabel;
        status->setObjectName(QStringLiteral("statusPagamento"));
        QFont bold = status->font();
        bold.setBold(true);
        status->setFont(bold);
        dialog->bodyLayout()->addWidget(status);
    }
    auto* dataBotao =
        new AppButton(QStringLiteral("Data de pagamento: ") + fmtDateFull(*data), AppButton::Kind::Outlined);
    dataBotao->setObjectName(QStringLiteral("dataPagamento"));
    dataBotao->setIcon(appIcon(AppGlyph::Calendar));
    QObject::connect(dataBotao, &QPushButton::clicked, dialog, [dialog, dataBotao, data] {
        // The inner coroutine receives its data as parameters, not captures. Parameters are copied
        // into the coroutine's frame, while captures belong to the temporary lambda, which is gone
        // once the picker suspends.
        [](QPointer<AppDialog> d, AppButton* b, std::shared_ptr<QDate> dt) -> QCoro::Task<> {
            const auto escolhida =
                co_await AppDatePickerDialog::pick(d, *dt, QDate(2020, 1, 1), QDate(2100, 1, 1));
            // The button lives inside the dialog, so checking the dialog first also covers the use
            // of the button below.
            if (!d || !escolhida)
                co_return;
            *dt = *escolhida;
            b->setText(QStringLiteral("Data de pagamento: ") + fmtDateFull(*dt));
        }(dialog, dataBotao, data);
    });
    dialog->bodyLayout()->addWidget(dataBotao);
    if (campo) {
        // Recomputes messages and button from the field's text. It runs on each change and once by
        // hand below, since the offered amount was set before the signal was connected.
        auto atualizar = [dialog, campo, status, validacao, saldo] {
            const double v = parseValor(campo->text());
            // Accepts amounts above zero up to the rounded balance. For a balance of 150, typing
            // 100 leaves 50, 150 settles the payable and 200 is refused. Rounding matters here:
            // 99.996 is offered as 100.00, which an unrounded limit would reject.
            const bool valido = v > 0 && v <= saldo;
            // The field's own message, once the user has changed what was offered.
            validacao->setText(v <= 0 ? QStringLiteral("Informe um valor válido")
                                      : QStringLiteral("Valor não pode exceder ") + fmtBrlPrefixed(saldo));
            // QLineEdit clears its modified flag when the text is set from code, so the message
            // waits until the user has typed something.
            validacao->setVisible(!valido && campo->isModified());
            if (!valido) {
                status->setText(QStringLiteral("Informe um valor até ") + fmtBrlPrefixed(saldo));
                setTextToken(status, &AppColorsOf::danger);
            } else if (saldo - v > 0) {
                status->setText(QStringLiteral("Saldo após pagamento: ") + fmtBrlPrefixed(saldo - v));
                setTextToken(status, &AppColorsOf::textPrimary);
            } else {
                status->setText(QStringLiteral("Pagamento quita a conta."));
                setTextToken(status, &AppColorsOf::textPrimary);
            }
            // Keeps the confirm button disabled while the amount is out of range; the same range
            // is tested again after the dialog closes.
            dialog->actionButton()->setEnabled(valido);
        };
        QObject::connect(campo, &QLineEdit::textChanged, dialog, atualizar);
        atualizar();
        campo->setFocus();
    }
    // open() does not block. The signal goes out between opening and waiting, so a listener gets a
    // dialog that is visible and not yet answered.
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    const DialogResult resultado = co_await awaitDialog(dialog);
    std::optional<double> valor;
    // The amount must be read before the dialog is released, because the field belongs to it.
    if (campo && dialog)
        valor = parseValor(campo->text());
    // Released on confirmation and on cancel alike, ahead of the early returns below.
    if (dialog)
        dialog->deleteLater();
    if (!self || resultado != DialogResult::Confirmed)
        co_return;
    // A second check on the value actually read, independent of the button's state. In bundle mode
    // valor is empty and passes.
    if (valor && !(*valor > 0 && *valor <= saldo))
        co_return;

    ProviderContainer* pc = &self->m_container;
    const std::optional<QString> barco = self->m_barcoId;
    const QString id = conta.id;
    const QString dataIso = isoDate(*data);
    AppWrite<void> w;
    // Payable, date and amount all belong to the intent. With id 42 and 150 it starts with
    // "pagar:42:" and ends in "150.000000"; a bundle ends with nothing after the last colon.
    // Changing the date or the amount makes a new intent with its own key.
    w.intent = QStringLiteral("pagar:%1:%2:%3")
                   .arg(id, dataIso, valor ? QString::number(*valor, 'f', 6) : QString());
    w.send = [pc, barco, id, dataIso, valor](QString key) -> QCoro::Task<void> {
        return pc->notifier(contasPagarProvider(barco)).pagar(id, dataIso, key, valor);
    };
    w.successText = [valor, saldo] {
        if (!valor)
            return QStringLiteral("Pacote enviado como pagamento.");
        // The range check above has already capped the amount at the balance, so reaching it means
        // payment in full and anything less is partial.
        return *valor >= saldo ? QStringLiteral("Conta paga com sucesso.")
                               : QStringLiteral("Pagamento parcial registrado.");
    };
    w.onFailure = [self](const WriteFailure& falha) {
        if (self)
            AppSnackbar::show(self, pagarFriendlyError(falha.text, falha.info), AppMutation::failureStyle());
    };
    self->m_mutation->run(std::move(w));
}

void PagarScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncLargura();
}

// Also called at the end of the constructor, so the grid has its cells before any resize event
// arrives.
void PagarScreen::syncLargura() {
    // The four totals in a row, or two rows of two where a row would not fit.
    const int porLinha = width() >= 600 ? 4 : 2;
    // At 600 wide the four cells share a row; at 599 they form two rows of two. The cells
    // themselves are moved, not recreated, so the value labels kept in members stay valid.
    FinanceiroListaFrame::disporCelulas(m_celulas, m_celulasWidgets, porLinha);
    m_frame->syncLargura();
}
