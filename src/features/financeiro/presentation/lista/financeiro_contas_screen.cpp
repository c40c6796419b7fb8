#include "features/financeiro/presentation/lista/financeiro_contas_screen.h"

#include "design/tokens/app_fixed_colors.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_snackbar.h"

#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

FinanceiroContasScreen::FinanceiroContasScreen(ProviderContainer& container, Router& router, Opcoes opcoes,
                                               QWidget* parent)
    : FinanceiroListaScreen(container, router, opcoes.nome, opcoes.frame, parent),
      m_opcoes(std::move(opcoes)) {
    // Failures show the screen's own texts, accents kept.
    AppMutation::Messages mensagens;
    mensagens.showFailure = false;
    m_mutation = new AppMutation(this, mensagens);
}

FinanceiroContasScreen::~FinanceiroContasScreen() = default;

void FinanceiroContasScreen::construir() {
    QWidget* dados = buildDados();
    montar(
        dados, [this](bool tabela) { return criarVista(tabela); },
        [this](bool tabela) { alimentar(tabela); });
    m_frame->vista(false);
    if (m_opcoes.umaEscritaPorVez)
        connect(m_mutation, &AppMutation::busyChanged, this, [this](bool busy) {
            for (QWidget* vista : {m_vistaTabela, static_cast<QWidget*>(m_lista)})
                if (vista)
                    vista->setEnabled(!busy);
        });
    iniciar();
    syncLargura();
}

QList<QPushButton*> FinanceiroContasScreen::tabButtons() const {
    return m_abas->botoes();
}

QWidget* FinanceiroContasScreen::buildDados() {
    QWidget* dados = nullptr;
    QVBoxLayout* layout = novaVistaDeDados(dados);
    layout->addWidget(buildTotais());

    CartaoDeFiltros::Acoes acoes;
    acoes.data = [this](bool inicio) { return dataDoFiltro(inicio); };
    acoes.escolherData = [this](bool inicio, const QDate& data) { escolherDataDoFiltro(inicio, data); };
    acoes.limpar = [this] { limparFiltros(); };
    m_cartao =
        std::make_unique<CartaoDeFiltros>(this, m_opcoes.rotuloFiltro, criarFiltro(), std::move(acoes));
    layout->addWidget(m_cartao->card);

    m_abas = new FinanceiroAbas(m_opcoes.abas);
    connect(m_abas, &FinanceiroAbas::escolhida, this, [this](int aba) { escolherAba(aba); });
    layout->addWidget(m_abas);

    m_nota = rotuloLista(m_opcoes.nota, QStringLiteral("nota"));
    layout->addWidget(m_nota);
    layout->addWidget(buildContas());
    return dados;
}

QWidget* FinanceiroContasScreen::buildTotais() {
    auto* totais = new QWidget;
    totais->setObjectName(QStringLiteral("totais"));
    totais->setAttribute(Qt::WA_StyledBackground);
    auto* tl = new QVBoxLayout(totais);
    m_tituloTotais = rotuloLista(m_opcoes.tituloTotais, QStringLiteral("tituloTotais"));
    m_total = rotuloLista(QString(), QStringLiteral("total"));
    QFont grande = m_total->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.8);
    grande.setBold(true);
    m_total->setFont(grande);
    tl->addWidget(m_tituloTotais);
    tl->addWidget(m_total);
    m_celulas = new QGridLayout;
    for (const Celula& c : m_opcoes.celulas) {
        // A child of the totals from the start: a figure shown or hidden by its value before the grid
        // places it must not open as a window of its own.
        auto* w = new QWidget(totais);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(rotuloLista(c.titulo, QStringLiteral("celulaTitulo")));
        auto* valor = new QLabel;
        valor->setObjectName(c.nome);
        v->addWidget(valor);
        m_valores.append(valor);
        m_celulasWidgets.append(w);
    }
    tl->addLayout(m_celulas);
    return totais;
}

// The accounts' card: the count over the table and the list. The list is built with the screen: it sits in
// the window's focus chain where it always did, so a face switch that hides the focused widget moves the
// focus (and the page's scroll) as before. The table, the costly one, is placed when the wide face first
// shows.
QWidget* FinanceiroContasScreen::buildContas() {
    auto* contas = new QWidget;
    m_cartaoContas = new QVBoxLayout(contas);
    m_contagem = rotuloLista(QStringLiteral("Contas (0)"), QStringLiteral("contagem"));
    QFont f = m_contagem->font();
    f.setBold(true);
    m_contagem->setFont(f);
    m_cartaoContas->addWidget(m_contagem);
    m_lista = new AppRowList;
    m_lista->setObjectName(QStringLiteral("lista"));
    m_lista->setRowModel(criarModeloDaLista());
    m_lista->setEmptyState(appIcon(kIconeSemContas), kTextoSemContas);
    connect(m_lista, &AppRowList::rowActivated, this, [this](int linha) { ativarLinha(linha); });
    m_cartaoContas->addWidget(m_lista);
    m_cartaoContas->addWidget(
        rotuloLista(QString())); // keeps the card's bottom padding when the list is empty
    return AppCard::elevated(contas);
}

// The table goes under the count.
QWidget* FinanceiroContasScreen::criarVista(bool tabela) {
    if (!tabela)
        return m_lista;
    m_vistaTabela = criarTabela();
    m_cartaoContas->insertWidget(m_cartaoContas->indexOf(m_contagem) + 1, m_vistaTabela);
    if (m_opcoes.umaEscritaPorVez)
        m_vistaTabela->setEnabled(!m_mutation->isBusy());
    return m_vistaTabela;
}

void FinanceiroContasScreen::restyle() {
    if (auto* totais = m_dados->findChild<QWidget*>(QStringLiteral("totais"))) {
        QString estilo = QStringLiteral("#totais { background: %1; border-radius: 16px; }"
                                        "#totais QLabel { color: %2; }"
                                        "#totais QLabel#total { color: %3; }")
                             .arg(appCss(AppFixed::kTotalsNavy), appCss(AppFixed::kOnNavyCaption),
                                  appCss(AppFixed::kOnNavyDue));
        for (const Celula& c : m_opcoes.celulas)
            estilo += QStringLiteral("#totais QLabel#%1 { color: %2; font-weight: 600; }").arg(c.nome, c.cor);
        FinanceiroListaFrame::estilizar(totais, estilo);
    }
    FinanceiroListaFrame::estilizar(m_nota, FinanceiroListaFrame::estiloNota(this));
    m_abas->setAtual(abaAtual());
}

// Permissions, the first filter's items and the boat in view; the accounts' section follows the boat.
void FinanceiroContasScreen::onInputs() {
    const bool permMudou = lerPermissoes(FinanceiroListaFrame::lerPermissoes(*m_consumer));
    lerCadastro();

    const FinanceiroListaFrame::BarcoEmVista emVista = m_frame->lerBarco(*m_consumer);
    if (!emVista.pronto)
        return;
    m_barcoId = emVista.id();
    m_barcoNome = emVista.nome();
    m_tituloTotais->setText(m_barcoNome ? m_opcoes.tituloTotais + QStringLiteral(" — ") + *m_barcoNome
                                        : m_opcoes.tituloTotais);
    syncFiltros();
    // A new section shows its rows by itself; the rows are made again here only when the permissions
    // changed and nothing has shown them in this pass.
    m_mostrou = false;
    trocarContas();
    if (permMudou && !m_mostrou)
        mostrar();
}

void FinanceiroContasScreen::mostrarFiguras(Dinheiro total, const QList<Dinheiro>& celulas,
                                            qsizetype linhas) {
    m_total->setText(fmtBrlPrefixed(total));
    for (qsizetype i = 0; i < celulas.size() && i < m_valores.size(); ++i) {
        m_valores.at(i)->setText(fmtBrlPrefixed(celulas.at(i)));
        if (m_opcoes.celulas.at(i).soComValor)
            m_celulasWidgets.at(i)->setVisible(celulas.at(i) > Dinheiro());
    }
    m_contagem->setText(QStringLiteral("Contas (%1)").arg(linhas));
    m_frame->linhasMudaram();
}

void FinanceiroContasScreen::gravar(AppWrite<void> w) {
    QPointer<FinanceiroContasScreen> self(this);
    const auto texto = m_opcoes.frame.textoDeFalha;
    w.onFailure = [self, texto, depois = std::move(w.onFailure)](const WriteFailure& falha) {
        if (self)
            AppSnackbar::show(self, texto(falha.text, falha.info), AppMutation::failureStyle());
        if (depois)
            depois(falha);
    };
    if (!w.reread)
        w.reread = releitura();
    m_mutation->run(std::move(w));
}

bool FinanceiroContasScreen::aceitaAcoes() const {
    return !m_opcoes.umaEscritaPorVez || !m_mutation->isBusy();
}

void FinanceiroContasScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The frame follows the width by itself, from the same event.
    disporCelulas();
}

void FinanceiroContasScreen::antesDeMostrar() {
    disporCelulas();
    m_frame->antesDeMostrar();
}

void FinanceiroContasScreen::syncLargura() {
    disporCelulas();
    m_frame->syncLargura();
}

// The figures in one row, or in rows of two where a row would not fit. Placed again only when that changes:
// each placing takes every cell out of the grid and puts it back, and the totals are laid out anew.
void FinanceiroContasScreen::disporCelulas() {
    const int porLinha = width() >= 600 ? m_opcoes.celulasPorLinha : 2;
    if (porLinha == m_celulasPorLinha)
        return;
    m_celulasPorLinha = porLinha;
    FinanceiroListaFrame::disporCelulas(m_celulas, m_celulasWidgets, porLinha);
}

#include "moc_financeiro_contas_screen.cpp"
