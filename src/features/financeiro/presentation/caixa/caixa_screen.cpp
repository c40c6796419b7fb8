/*
 * Shows the main cash box of the boat in view: balance, filters, operation cards, statement and
 * PDF export. The constructor builds a no-boat notice and a data view, both hidden, and gives the
 * base screen two callbacks, one that makes the table or the list and one that fills it.
 * onInputs() reads permissions, suppliers, boat and balance, then decides which of the two shows.
 * Each filter change and each run of onInputs() with a boat ends in trocarExtrato(), which
 * compares a key made of boat and filters and switches the statement section when the key differs.
 * The section hands its movements to mostrarExtrato(), which keeps the rows in m_linhas for the
 * fill callback.
 */
#include "features/financeiro/presentation/caixa/caixa_screen.h"

#include "core/auth/session_providers.h"
#include "core/clock/clock_providers.h"
#include "core/http/http_client_provider.h"
#include "core/permissions/app_permission.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/financeiro/presentation/lista/financeiro_lista_frame.h"
#include "features/financeiro/presentation/lista/financeiro_ordem.h"
#include "shared/pdf/pdf_exporter.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_page_scaffold.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <array>
#include <numeric>

namespace {

// "00" to "99": a date's day and month as views that outlive every table.
constexpr std::array<std::array<char16_t, 2>, 100> kDoisDigitos = [] {
    // Entry i holds the tens digit, then the units digit: 7 gives "07" and 42 gives "42".
    std::array<std::array<char16_t, 2>, 100> d{};
    for (int i = 0; i < 100; ++i)
        d[size_t(i)] = {char16_t(u'0' + i / 10), char16_t(u'0' + i % 10)};
    return d;
}();

// n must be 0 to 99, since the index is not checked. The view points into the constant table, so
// it stays valid after the return.
QStringView doisDigitos(int n) {
    return QStringView(kDoisDigitos[size_t(n)].data(), 2);
}

// dataLinhaCaixa()'s text in pieces. A date in the service's digits is read from the row's number of it,
// not from the movement's text: measuring the column then reads the rows alone.
AppCellPieces dataEmPedacos(const CaixaLinha& l) {
    // The row's number carries the day in its last two digits and the month in the two before:
    // 20240315 gives 15, then 202403 % 100 = 3, so the pieces read "15/03". The text form takes
    // the same parts by position: "2024-03-15" has its day at 8 and its month at 5. A date in
    // neither form adds no piece and sets buildCell alone.
    AppCellPieces p;
    if (const std::optional<qint32> n = l.dataNumero())
        p << doisDigitos(*n % 100) << u"/" << doisDigitos(*n / 100 % 100);
    else if (const QString& data = l.mov().data; formaDataIso(data))
        p << QStringView(data).sliced(8, 2) << u"/" << QStringView(data).sliced(5, 2);
    else
        p.buildCell = true;
    return p;
}

// The date column must stay first: criarVista() starts the table sorted by column 0, and the
// constructor hands over its ready-made row order for column 0 too. A balance of exactly zero
// takes the success colour, as it does in the balance card.
QList<AppDataColumn<CaixaLinha>> colunasLargas() {
    const auto corSaldo = [](const CaixaLinha& l) -> AppColorToken {
        return l.saldo >= Dinheiro() ? &AppColorsOf::success : &AppColorsOf::danger;
    };
    static constexpr QStringView kCredito = u"Crédito";
    static constexpr QStringView kDebito = u"Débito";
    return {
        {.label = QStringLiteral("Data"),
         .cell = [](const CaixaLinha& l) { return AppDataCell(dataLinhaCaixa(l.mov().data)); },
         .width = 80,
         .sortKey = [](const CaixaLinha& l) { return AppSortKey(l.mov().data); },
         .cellFromRecordOnly = true,
         .textPieces = &dataEmPedacos},
        {.label = QStringLiteral("Descrição / Origem"),
         .cell = [](const CaixaLinha& l) { return AppDataCell(descricaoEmPedacos(l.mov()).joined()); },
         .cellFromRecordOnly = true,
         .textPieces = [](const CaixaLinha& l) { return descricaoEmPedacos(l.mov()); }},
        {.label = QStringLiteral("Tipo"),
         .cell =
             [](const CaixaLinha& l) {
                 // These two words are the same as kCredito and kDebito, which textPieces gives
                 // for the same row. Change them together, or the pieces no longer match the
                 // badge.
                 return l.entrada()
                            ? AppDataCell::badgeCell(QStringLiteral("Crédito"), AppBadgeVariant::Success)
                            : AppDataCell::badgeCell(QStringLiteral("Débito"), AppBadgeVariant::Error);
             },
         .width = 80,
         .cellFromRecordOnly = true,
         .textPieces =
             [](const CaixaLinha& l) {
                 // The pieces are views, so the words come from static constants and not from a
                 // string made here, which would be gone once the lambda returns.
                 AppCellPieces p;
                 p.badge = true;
                 p << (l.entrada() ? kCredito : kDebito);
                 return p;
             }},
        {.label = QStringLiteral("Valor"),
         .cell = &celulaValorDoCaixa,
         .width = 110,
         .sortKey =
             [](const CaixaLinha& l) { return AppSortKey(l.entrada() ? l.mov().valor : -l.mov().valor); },
         .numeric = true,
         .cellFromRecordOnly = true},
        {.label = QStringLiteral("Saldo"),
         .cell =
             [corSaldo](const CaixaLinha& l) { return AppDataCell(saldoLinhaCaixa(l.saldo), corSaldo(l)); },
         .width = 100,
         .numeric = true,
         .cellFromRecordOnly = true},
    };
}

// The narrow statement: date and description, amount, balance; in the list's own order (newest first).
// The amount columns are as wide as a six-figure amount in the interface font, so none is cut.
QList<AppDataColumn<CaixaLinha>> colunasEstreitas() {
    // No column here has a sort key and criarVista() gives this list no starting sort, so the rows
    // keep the order of m_linhas.
    return {
        {.label = QStringLiteral("Data · Descrição"),
         .cell =
             [](const CaixaLinha& l) {
                 // The link is added when there is one: "15/03 · Gelo · Vínculo: NF 12", or just
                 // "15/03 · Gelo" when vinculoCaixa() returns an empty text.
                 const QString vinculo = vinculoCaixa(l.mov());
                 QString t = dataLinhaCaixa(l.mov().data) + QStringLiteral(" · ") + l.mov().descricao;
                 if (!vinculo.isEmpty())
                     t += QStringLiteral(" · Vínculo: ") + vinculo;
                 return AppDataCell(t);
             },
         .cellFromRecordOnly = true,
         // Beside the two figures a narrow window leaves this column a few words a line.
         .wraps = true},
        {.label = QStringLiteral("Valor"),
         .cell = &celulaValorDoCaixa,
         .width = 108,
         .cellFromRecordOnly = true},
        {.label = QStringLiteral("Saldo"),
         .cell =
             [](const CaixaLinha& l) {
                 // The same sign rule as the wide table's balance column: zero counts as positive.
                 return AppDataCell(saldoLinhaCaixa(l.saldo),
                                    l.saldo >= Dinheiro() ? &AppColorsOf::success : &AppColorsOf::danger);
             },
         .width = 100,
         .numeric = true,
         .cellFromRecordOnly = true},
    };
}

FinanceiroListaFrame::Opcoes opcoesDoCaixa() {
    FinanceiroListaFrame::Opcoes opcoes;
    opcoes.titulo = QStringLiteral("Caixa Principal");
    opcoes.subtitulo = QStringLiteral("Dinheiro real (PIX, Boleto, Dinheiro)");
    opcoes.tituloPagina = QStringLiteral("Caixa");
    return opcoes;
}

} // namespace

// The order matters: buildDados() makes the widgets that criarVista() places its cards against,
// and iniciar() stays last, after the labels, filters and buttons that onInputs() and restyle()
// write to exist.
CaixaScreen::CaixaScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : FinanceiroListaScreen(container, router, QStringLiteral("CaixaScreen"), opcoesDoCaixa(), parent) {

    // No boats: the fixed balance card and the notice, nothing else.
    m_semBarco = new QWidget;
    m_semBarco->setObjectName(QStringLiteral("semBarco"));
    auto* sem = new QVBoxLayout(m_semBarco);
    sem->setContentsMargins(0, 0, 0, 0);
    auto* semCard = new QWidget;
    auto* semCardLayout = new QVBoxLayout(semCard);
    semCardLayout->addWidget(rotuloLista(QStringLiteral("Saldo do Caixa Principal")));
    // The zero is fixed text that no provider feeds. The non-breaking space keeps "R$" on the same
    // line as its figure.
    semCardLayout->addWidget(rotuloLista(QStringLiteral("R$\u00A00,00"), QStringLiteral("semBarcoSaldo")));
    semCardLayout->addWidget(
        rotuloLista(QStringLiteral("Entradas  +R$\u00A00,00     Saídas  -R$\u00A00,00")));
    sem->addWidget(AppCard::elevated(semCard));
    sem->addWidget(AppCard::flat(rotuloLista(QStringLiteral("Nenhum barco cadastrado."))));
    // Stays hidden until onInputs() knows that there is no boat, so the notice does not show while
    // the boats still load.
    m_semBarco->setVisible(false);
    m_frame->corpo()->addWidget(m_semBarco);

    QWidget* dados = buildDados();
    // trocarExtrato() shows the data view once there is a boat and a statement section for it.
    dados->setVisible(false);
    montar(
        dados, [this](bool tabela) { return criarVista(tabela); },
        [this](bool tabela) {
            if (!tabela) {
                // The list takes the rows as they stand in m_linhas, newest first.
                m_lista->setRows(m_linhas);
                return;
            }
            // The table is given the statement oldest first, the order the balance ran in: sorted by date
            // either way, a day's movements then follow their running balance. The statement was sorted by
            // the date's own comparison, so the table by date only reads it backwards or forwards.
            std::vector<int> antigasPrimeiro(size_t(m_linhas.size()));
            // Counting up from the back fills the order in reverse: three rows give {2, 1, 0}, so
            // the last row, the oldest, is read first.
            std::iota(antigasPrimeiro.rbegin(), antigasPrimeiro.rend(), 0);
            m_tabela->setRows(m_linhas, std::move(antigasPrimeiro), 0);
        });
    iniciar();
}

CaixaScreen::~CaixaScreen() = default;

QWidget* CaixaScreen::buildDados() {
    // Filled in by the call below, which returns the layout of the same widget.
    QWidget* dados = nullptr;
    QVBoxLayout* layout = novaVistaDeDados(dados);

    auto* saldoBox = new QWidget;
    auto* saldoLayout = new QVBoxLayout(saldoBox);
    m_saldoTitulo = rotuloLista(QStringLiteral("Saldo do Caixa Principal"), QStringLiteral("saldoTitulo"));
    m_saldo = rotuloLista(QStringLiteral("R$\u00A00,00"), QStringLiteral("saldo"));
    QFont grande = m_saldo->font();
    // The size follows the label's own font instead of a fixed one: a 10 pt font gives 18 pt.
    grande.setPointSizeF(grande.pointSizeF() * 1.8);
    grande.setBold(true);
    m_saldo->setFont(grande);
    m_saldoNegativo = rotuloLista(QStringLiteral("Saldo negativo"), QStringLiteral("saldoNegativo"));
    auto* totais = new QHBoxLayout;
    auto* colEntradas = new QVBoxLayout;
    colEntradas->addWidget(rotuloLista(QStringLiteral("Entradas")));
    m_entradas = rotuloLista(QString(), QStringLiteral("entradas"));
    colEntradas->addWidget(m_entradas);
    auto* colSaidas = new QVBoxLayout;
    colSaidas->addWidget(rotuloLista(QStringLiteral("Saídas")));
    m_saidas = rotuloLista(QString(), QStringLiteral("saidas"));
    colSaidas->addWidget(m_saidas);
    totais->addLayout(colEntradas);
    totais->addLayout(colSaidas);
    saldoLayout->addWidget(m_saldoTitulo);
    saldoLayout->addWidget(m_saldo);
    saldoLayout->addWidget(m_saldoNegativo);
    saldoLayout->addLayout(totais);
    m_saldoCard = AppCard::elevated(saldoBox);
    layout->addWidget(m_saldoCard);

    layout->addWidget(buildFiltros());
    m_acoes = buildAcoes();
    layout->addWidget(m_acoes);

    // Besides being a button, this marks the place of the statement: criarVista() inserts its card
    // right above it, so it must be in this layout before the first view is made.
    m_solicitarSaida = new AppButton(QStringLiteral("+ Solicitar saída"), AppButton::Kind::Filled);
    m_solicitarSaida->setObjectName(QStringLiteral("solicitarSaida"));
    // The lambda holds the router's address and no copy, so the router must outlive the screen.
    Router* r = &m_router;
    connect(m_solicitarSaida, &QPushButton::clicked, this, [r] { r->push(QStringLiteral("/pagar")); });
    layout->addWidget(m_solicitarSaida);
    m_exportar = new AppButton(QStringLiteral("Exportar PDF"), AppButton::Kind::Outlined);
    m_exportar->setObjectName(QStringLiteral("exportar"));
    m_exportar->setIcon(appIcon(AppGlyph::Document));
    connect(m_exportar, &QPushButton::clicked, this, &CaixaScreen::exportar);
    layout->addWidget(m_exportar);
    m_nota = rotuloLista(
        QStringLiteral("Entradas vêm de Contas a Receber baixadas. Saídas vêm de Contas a Pagar pagas."),
        QStringLiteral("nota"));
    layout->addWidget(m_nota);
    return dados;
}

// The wide table (sorted by date, newest first) or the narrow list (in the statement's order), in its
// card above "+ Solicitar saída"; the table above the list.
QWidget* CaixaScreen::criarVista(bool tabela) {
    // A reference to the member pointer: assigning through it below sets m_tabela or m_lista,
    // whichever is being made.
    AppDataTable<CaixaLinha>*& vista = tabela ? m_tabela : m_lista;
    vista = tabela
                ? new AppDataTable<CaixaLinha>(colunasLargas(), {}, appIcon(AppGlyph::Inbox),
                                               QStringLiteral("Sem movimentações para este barco"), 0, false)
                : new AppDataTable<CaixaLinha>(colunasEstreitas(), {}, appIcon(AppGlyph::Inbox),
                                               QStringLiteral("Sem movimentações para este barco"));
    vista->setObjectName(tabela ? QStringLiteral("tabela") : QStringLiteral("lista"));
    QWidget* cartao = AppCard::flat(vista);
    // The cast is unchecked, so the data view's layout has to remain a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(m_dados->layout());
    // The two views can be made in either order. A table made second goes above the list's card; a
    // list made second goes above the button and so below the table. The list's direct parent must
    // be the card that sits in this layout: for a widget it does not hold, indexOf() gives -1 and
    // insertWidget() would then append at the end.
    QWidget* abaixo = tabela && m_lista ? m_lista->parentWidget() : m_solicitarSaida;
    layout->insertWidget(layout->indexOf(abaixo), cartao);
    return cartao;
}

// The supplier filter is made first because the filter card takes its combo box. The card stores
// no filter value for the screen: it reads the dates through acoes.data and reports choices to the
// setters, so the members stay the one source for filtro().
QWidget* CaixaScreen::buildFiltros() {
    m_fornecedor =
        new FiltroFornecedor(this, [this](const std::optional<QString>& id) { setFornecedor(id); });
    CartaoDeFiltros::Acoes acoes;
    acoes.data = [this](bool inicio) { return inicio ? m_dataInicio : m_dataFim; };
    acoes.escolherData = [this](bool inicio, const QDate& data) {
        if (inicio)
            setDataInicio(data);
        else
            setDataFim(data);
    };
    acoes.limpar = [this] { limparFiltros(); };
    m_cartao = std::make_unique<CartaoDeFiltros>(this, QStringLiteral("Fornecedor"), m_fornecedor->combo(),
                                                 std::move(acoes));
    return m_cartao->card;
}

QWidget* CaixaScreen::buildAcoes() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("acoes"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // One operation card: the operation it opens, its object name, and its title, explanation and
    // action word.
    struct Card {
        Operacao op;
        const char* nome;
        const char* titulo;
        const char* explicacao;
        const char* acao;
    };
    const Card cards[] = {
        {Operacao::Acerto, "acerto", "Acerto de caixa", "Entrada ou saida manual com justificativa.",
         "Registrar"},
        {Operacao::Transferencia, "transferencia", "Transferir entre caixas",
         "Move valor entre caixas principais dos barcos.", "Transferir"},
        {Operacao::Emprestimo, "emprestimo", "Entrada de emprestimo",
         "Registra entrada no caixa e conta a pagar.", "Registrar"},
    };
    for (const Card& c : cards) {
        auto* botao = new QPushButton;
        botao->setObjectName(QString::fromLatin1(c.nome));
        botao->setCursor(Qt::PointingHandCursor);
        botao->setFlat(true);
        auto* linha = new QHBoxLayout(botao);
        auto* textos = new QVBoxLayout;
        auto* titulo = rotuloLista(QString::fromUtf8(c.titulo));
        QFont f = titulo->font();
        f.setBold(true);
        titulo->setFont(f);
        textos->addWidget(titulo);
        textos->addWidget(rotuloLista(QString::fromUtf8(c.explicacao)));
        // The text column belongs to no widget until it is added here; from then on its labels are
        // children of the button, which the findChildren() loop below relies on.
        linha->addLayout(textos, 1);
        linha->addWidget(rotuloLista(QString::fromUtf8(c.acao), QStringLiteral("acaoPalavra")));
        // Clicks on the labels go to the button beneath, so the whole card works as one button. A
        // label added after this loop would miss the attribute.
        for (QLabel* l : botao->findChildren<QLabel*>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        botao->setMinimumHeight(64);
        // A push button sizes itself by its own text; this one holds a layout of wrapping labels, so its
        // height follows them, or a narrow window cuts the explanation's second line.
        QSizePolicy altura(QSizePolicy::Preferred, QSizePolicy::Preferred);
        altura.setHeightForWidth(true);
        botao->setSizePolicy(altura);
        // Copied because cards is local to this function, while the click handler runs long after
        // it has returned.
        const Operacao op = c.op;
        // Handler and boat are looked up at the moment of the click, so the operation opens for
        // the boat then in view, and a click without either does nothing.
        connect(botao, &QPushButton::clicked, this, [this, op] {
            if (m_abrir && m_barco)
                m_abrir(op, m_barco->id);
        });
        layout->addWidget(botao);
    }
    return box;
}

// Runs onInputs() again because the operation cards show only with a handler set; without it they
// would stay hidden until some other input changed.
void CaixaScreen::setAbrirOperacao(AbrirOperacao abrir) {
    m_abrir = std::move(abrir);
    onInputs();
}

void CaixaScreen::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    FinanceiroListaFrame::estilizar(m_nota, FinanceiroListaFrame::estiloNota(this));
    FinanceiroListaFrame::estilizar(m_entradas,
                                    QStringLiteral("color: %1; font-weight: 600;").arg(c.success().name()));
    FinanceiroListaFrame::estilizar(m_saidas,
                                    QStringLiteral("color: %1; font-weight: 600;").arg(c.danger().name()));
    FinanceiroListaFrame::estilizar(m_saldoNegativo, QStringLiteral("color: %1;").arg(c.danger().name()));
    // The rule for #acaoPalavra names the label's id, so it wins over the general label colour
    // before it. The values go in by number and not by position: %4 is the primary colour and %5
    // the text colour, though %5 comes first in the text.
    FinanceiroListaFrame::estilizar(
        m_acoes, QStringLiteral("#acoes QPushButton { background: %1; border: 1px solid %2; border-radius: "
                                "12px; text-align: left; } #acoes QPushButton:hover { background: %3; }"
                                "#acoes QLabel { color: %5; }"
                                "#acoes QLabel#acaoPalavra { color: %4; font-weight: 600; }")
                     .arg(c.surfaceRaised().name(), c.border().name(), c.surfaceMuted().name(),
                          c.primary().name(), c.textPrimary().name()));
    // The balance colour depends on the sign as well as the theme, so it is worked out again
    // there.
    mostrarSaldo();
}

// The statement's identity: trocarExtrato() compares this value with the last one. A new filter
// must be added here, or changing it would not switch the statement. Dates and supplier that are
// not set leave their fields as they are by default.
MovimentosFiltro CaixaScreen::filtro() const {
    MovimentosFiltro f;
    f.barcoId = m_barco ? m_barco->id : QString();
    if (m_dataFim)
        f.dataFim = isoDate(*m_dataFim);
    if (m_dataInicio)
        f.dataInicio = isoDate(*m_dataInicio);
    f.fornecedorId = m_fornecedorId;
    return f;
}

// The three setters share one order: store the value, bring the widgets in line, then switch the
// statement. Choosing the value already set builds an equal key, and trocarExtrato() leaves the
// section alone.
void CaixaScreen::setFornecedor(const std::optional<QString>& fornecedorId) {
    m_fornecedorId = fornecedorId;
    syncFiltros();
    trocarExtrato();
}

// An empty value removes the start date from the key.
void CaixaScreen::setDataInicio(const std::optional<QDate>& data) {
    m_dataInicio = data;
    syncFiltros();
    trocarExtrato();
}

void CaixaScreen::setDataFim(const std::optional<QDate>& data) {
    m_dataFim = data;
    syncFiltros();
    trocarExtrato();
}

// All three values are cleared before the single trocarExtrato(), so the statement switches once
// and not through keys that are half cleared.
void CaixaScreen::limparFiltros() {
    m_fornecedorId.reset();
    m_dataInicio.reset();
    m_dataFim.reset();
    syncFiltros();
    trocarExtrato();
}

// Writes the stored filters back into the widgets, whatever route changed them. The third argument
// is true as soon as one of the three filters is set.
void CaixaScreen::syncFiltros() {
    m_fornecedor->mostrar(m_fornecedorId);
    m_cartao->mostrar(m_dataInicio, m_dataFim, m_fornecedorId || m_dataInicio || m_dataFim, &fmtDateFull);
}

// Boats, selection, role and permissions, suppliers and the balance: everything around the statement.
void CaixaScreen::onInputs() {
    // Permissions and suppliers are read ahead of both early returns, so they are current even
    // while the boats load or when there are none.
    m_podeAcertar =
        FinanceiroListaFrame::lerPermissoes(*m_consumer).pode(AppPermissions::financeiroCaixaAcertar);

    m_fornecedor->ler(*m_consumer);

    const FinanceiroListaFrame::BarcoEmVista emVista = m_frame->lerBarco(*m_consumer, true);
    // Until the boats are ready nothing below changes: the notice, the data view and m_barco keep
    // their last state.
    if (!emVista.pronto)
        return;
    m_barco = emVista.barco;
    m_semBarco->setVisible(!m_barco);
    if (!m_barco) {
        m_frame->removerSecao();
        // With the key forgotten, the next boat gets a section again even if boat and filters
        // equal the last ones. If it were kept, trocarExtrato() would return early and the removed
        // section would not come back.
        m_chave.reset();
        return;
    }
    // The cards need both the permission and a handler from setAbrirOperacao().
    m_acoes->setVisible(m_podeAcertar && m_abrir);
    m_saldoTitulo->setText(QStringLiteral("Saldo do Caixa Principal — ") + m_barco->nome);
    // Watched here so the card follows every reload of the balance; 0 while it has none.
    const auto& saldo = m_consumer->watch(saldoCaixaPrincipalProvider(m_barco->id));
    // This balance depends on the boat alone. The date and supplier filters change the statement
    // and its totals, not this figure.
    m_saldoValor = saldo.hasValue() ? saldo.value() : Dinheiro();
    mostrarSaldo();
    syncFiltros();
    // A run caused by the balance or the permissions ends here without effect, since the key is
    // unchanged; a new boat changes barcoId and so switches the section.
    trocarExtrato();
}

void CaixaScreen::mostrarSaldo() {
    // Rounded first, so that text, colour and the negative notice all judge the same figure: an
    // amount that rounds to zero shows no "Saldo negativo". restyle() also calls this before a
    // boat is known, and the figure is then zero.
    const Dinheiro saldo = saldoCaixaArredondado(m_barco ? m_saldoValor : Dinheiro());
    const AppColorsOf c = AppColorsCtx::col(this);
    m_saldo->setText(fmtBrlSigned(saldo));
    FinanceiroListaFrame::estilizar(
        m_saldo, QStringLiteral("color: %1;").arg((saldo < Dinheiro() ? c.danger() : c.success()).name()));
    m_saldoNegativo->setVisible(saldo < Dinheiro());
}

// The statement section watches one filter key; another key gets a section of its own, which shows the
// list at once when that key was read before. The data view moves from one to the next.
void CaixaScreen::trocarExtrato() {
    if (!m_barco)
        return;
    const MovimentosFiltro chave = filtro();
    // This lets onInputs() call here on each run without replacing a section that already shows
    // the right statement.
    if (m_chave && *m_chave == chave)
        return;
    m_chave = chave;
    AppAsyncSectionBase::Options opcoes;
    // During a reload the rows stay in view; if the reload fails, the error is shown instead of
    // them.
    opcoes.whileReloading = AppAsyncSectionBase::WhileReloading::KeepData;
    opcoes.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::ShowError;
    // The section's callback may run after the screen is gone, so it holds a guarded pointer and
    // checks it first.
    QPointer<CaixaScreen> self(this);
    m_frame->trocarSecao<QList<MovimentoCaixa>>(
        movimentosCaixaFiltroProvider(chave),
        [self](const QList<MovimentoCaixa>& movimentos) {
            if (self)
                self->mostrarExtrato(movimentos);
        },
        std::move(opcoes), 1, QStringLiteral("extratoSection"));
    // Undoes the hiding from the constructor; after the first time it normally changes nothing.
    m_dados->setVisible(true);
}

// Totals and rows come from the same movements, so entries and exits cover just the boat and
// filters in the key. The rows are moved out after the totals are read, and m_linhas is set before
// linhasMudaram(), because the fill callback reads it.
void CaixaScreen::mostrarExtrato(const QList<MovimentoCaixa>& movimentos) {
    ExtratoCaixa extrato = extratoETotaisCaixa(movimentos);
    m_entradas->setText(QStringLiteral("+") + fmtBrlPrefixed(extrato.totais.entradas));
    m_saidas->setText(QStringLiteral("- ") + fmtBrlPrefixed(extrato.totais.saidas));
    m_linhas = std::move(extrato.linhas);
    m_frame->linhasMudaram();
}

QList<std::pair<QString, QString>> CaixaScreen::exportQuery() const {
    return caixaExportQuery(m_barco ? m_barco->id : QString(), m_dataInicio, m_dataFim, companyToday());
}

void CaixaScreen::exportar() {
    // The boat is tested before the guard is taken. The other way round, a tap without a boat
    // would take the guard and return without the finish() that frees it, blocking later exports.
    if (!m_barco || !m_exportacao.tryStart())
        return;
    QVariantMap query;
    for (const auto& [k, v] : exportQuery())
        query.insert(k, v);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on to its end
    // without an owner.
    exportarAgora(QPointer<CaixaScreen>(this), query);
}

// Static, with its arguments by value, so that the coroutine keeps its own copies and does not
// lean on a screen that may close during the download. The container is read before the first
// suspension, while the screen still exists.
QCoro::Task<> CaixaScreen::exportarAgora(QPointer<CaixaScreen> self, QVariantMap query) {
    // One download per tap: a second tap while this one runs, or the second tap of a double tap, starts none.
    QCoro::Task<void> download =
        exportarPdf(self, self->m_container.read(httpClientProvider),
                    QStringLiteral("/relatorios/caixas/exportar"), QStringLiteral("caixa.pdf"), query);
    co_await std::move(download);
    // The screen may have been closed during the wait. If it is still there, the guard is freed
    // and the next tap can export again.
    if (self)
        self->m_exportacao.finish();
}

#include "moc_caixa_screen.cpp"
