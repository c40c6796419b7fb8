/*
 * Builds the supplier expense screen once and refills it whenever a filter, the data or the theme
 * changes. The constructor lays out the filter card, the summary, the ranking and the export bar,
 * then registers render with the content states. render watches the filter providers, makes a key
 * from them, watches the expenses for that key and ends in a hint or in the filled content. User
 * choices go to the providers and come back through render, so the widgets hold no filter state of
 * their own that render relies on.
 */
#include "features/relatorios/presentation/rel_fornecedor_screen.h"

#include "core/permissions/app_permission.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_frame.h"
#include "features/relatorios/presentation/rel_linhas.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The static is built on the first call and lives until the program ends, so the returned
// reference stays valid for whoever keeps it.
const RelFiltroHolders& fornecedorFiltros() {
    static const RelFiltroHolders holders{relFornecedorTipoProvider, relFornecedorAnoProvider,
                                          relFornecedorInicioProvider, relFornecedorFimProvider,
                                          relFornecedorEscopoProvider};
    return holders;
}

} // namespace

RelFornecedorScreen::RelFornecedorScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("RelFornecedorScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new RelReportFrame(container, router, QStringLiteral("Por Fornecedor"),
                                     QStringLiteral("Despesas por fornecedor"));
    outer->addWidget(frame);

    RelFiltrosCard::Options opcoes;
    // The year is read once, not watched, so the list of years offered is fixed when the screen is
    // built.
    opcoes.anos = anosRecentes(container.read(relatoriosHojeProvider).year());
    opcoes.corrigirFiltros = false;
    m_filtros = new RelFiltrosCard(container, fornecedorFiltros(), opcoes);
    auto* situacaoBox = new QWidget;
    auto* sv = new QVBoxLayout(situacaoBox);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->setSpacing(6);
    sv->addWidget(new RelSectionLabel(QStringLiteral("Situação")));
    m_situacao = new RelDropdown(QStringLiteral("Selecione a situação"));
    m_situacao->setObjectName(QStringLiteral("situacao"));
    sv->addWidget(m_situacao);
    m_filtros->addFiltroAposEscopo(situacaoBox);
    // The lambda copies this pointer instead of capturing the screen. It only writes the provider;
    // render watches that provider and sets the dropdown's selection from it.
    ProviderContainer* c = &m_container;
    connect(m_situacao, &RelDropdown::chosen, this,
            [c](const QVariant& v) { c->set(relFornecedorSituacaoProvider, v.toString()); });
    frame->setFiltros(m_filtros);

    auto* dados = new QWidget;
    dados->setObjectName(QStringLiteral("resultado"));
    auto* col = new QVBoxLayout(dados);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* navy = new RelNavyCard;
    navy->setObjectName(QStringLiteral("resumoNavy"));
    QVBoxLayout* nc = navy->column();
    m_legenda = relNavyLabel(QString(), 11.5, QFont::Medium, relnavy::kCaption);
    m_legenda->setObjectName(QStringLiteral("legenda"));
    nc->addWidget(m_legenda);
    nc->addSpacing(6);
    m_total = new QLabel;
    m_total->setObjectName(QStringLiteral("total"));
    m_total->setFont(appFont(24, QFont::ExtraBold));
    nc->addWidget(m_total);
    nc->addSpacing(4);
    m_contagem = relNavyLabel(QString(), 11.5, QFont::Normal, relnavy::kCaption);
    m_contagem->setObjectName(QStringLiteral("contagem"));
    nc->addWidget(m_contagem);
    nc->addSpacing(12);
    auto* minis = new QHBoxLayout;
    minis->setSpacing(10);
    // relResumoMini hands back the amount's label through its second argument, which is how m_pago
    // and m_aberto get set before render writes to them.
    minis->addWidget(relResumoMini(QStringLiteral("Pago"), &m_pago), 1);
    minis->addWidget(relResumoMini(QStringLiteral("Em aberto"), &m_aberto), 1);
    nc->addLayout(minis);
    m_vencidas = relNavyLabel(QString(), 11.5, QFont::Normal, relnavy::kCaption);
    m_vencidas->setObjectName(QStringLiteral("vencidas"));
    m_vencidas->setContentsMargins(0, 10, 0, 0);
    nc->addWidget(m_vencidas);
    col->addWidget(navy);
    col->addSpacing(12);

    m_ranking = new RelListaCard(QStringLiteral("Ranking por fornecedor"));
    m_ranking->setObjectName(QStringLiteral("ranking"));
    // The rows get a widget and layout of their own inside the card, so render can clear them
    // without touching what else the card's column holds.
    m_linhas = new QWidget;
    m_linhasLayout = new QVBoxLayout(m_linhas);
    m_linhasLayout->setContentsMargins(0, 0, 0, 4);
    m_linhasLayout->setSpacing(0);
    m_ranking->column()->addWidget(m_linhas);
    col->addWidget(m_ranking);
    col->addSpacing(12);
    // The bar is given its permission, path and file name here, but its query only in render, once
    // there is data to export.
    m_export = new RelExportBar(container, AppPermissions::relatoriosRelFornecedorExportar,
                                QStringLiteral("/relatorios/fornecedor/exportar"),
                                QStringLiteral("por_fornecedor.pdf"));
    col->addWidget(m_export);

    // Wraps the whole result column, so the summary, the ranking and the export bar give way
    // together to a hint, loading or a failure.
    m_states = new RelContentStates(dados);
    frame->setContent(m_states);
    // render writes theme colours straight into the labels and rows, so a change of theme has to
    // go through the content states again.
    new TokenContextWatcher(this, [this] { m_states->refresh(); });
    connect(m_states, &RelContentStates::rendered, this, &RelFornecedorScreen::rendered);
    // This report words its failure itself (what failed is not shown), and shows loading on every reload.
    AppAsyncSectionBase::Options options;
    options.whileReloading = AppAsyncSectionBase::WhileReloading::ShowLoading;
    options.errorText = [](const QString&, const FailureInfo&) {
        return QStringLiteral("Verifique sua conexão e tente novamente.");
    };
    // Registered last because render uses the dropdown, the labels, the row layout and the export
    // bar, all of which must exist before it can run.
    m_states->watch(
        container, [this](AppAsyncSources& s) { render(s); }, std::move(options));
}

void RelFornecedorScreen::render(AppAsyncSources& s) {
    // The six filters are watched before the first return, so a pass that stops early still
    // depends on all of them.
    const QString tipo = s.consumer().watch(relFornecedorTipoProvider);
    const int ano = s.consumer().watch(relFornecedorAnoProvider);
    const QDate inicio = s.consumer().watch(relFornecedorInicioProvider);
    const QDate fim = s.consumer().watch(relFornecedorFimProvider);
    const std::optional<QString> escopo = s.consumer().watch(relFornecedorEscopoProvider);
    const QString situacaoHeld = s.consumer().watch(relFornecedorSituacaoProvider);
    const bool conhecida = situacaoHeld == QLatin1String("aberto") || situacaoHeld == QLatin1String("vencido");
    const QString situacao = conhecida ? situacaoHeld : QStringLiteral("todos");
    // Set before the data is tested, so the dropdown follows the held choice also while the
    // expenses load or have failed. Each pair is the label first, then the value that chosen
    // sends.
    m_situacao->setItems({{QStringLiteral("Todos"), QStringLiteral("todos")},
                          {QStringLiteral("Em aberto"), QStringLiteral("aberto")},
                          {QStringLiteral("Vencidos"), QStringLiteral("vencido")}},
                         situacao);
    const GastosFornecedorKey key = gastosFornecedorKey(tipo, ano, inicio, fim, escopo, situacao);
    const auto& v = s.watch(gastosFornecedorProvider(key), QStringLiteral("Erro ao carregar dados"));
    // Stops before any label or row is touched; the content states handle loading and failure.
    if (!s.ready())
        return;
    const QList<GastosFornecedorItem> itens = v.hasValue() ? v.value() : QList<GastosFornecedorItem>{};
    // Also taken when the source has no value. Past this point there is at least one supplier.
    if (itens.isEmpty()) {
        m_states->showHint(AppGlyph::Truck, QStringLiteral("Nenhuma despesa no período"),
                           QStringLiteral("Verifique os filtros e o período selecionado."));
        return;
    }
    const AppColorsOf c = AppColorsCtx::col(this);
    const QColor verde = QColor::fromRgba(relnavy::kPositive);
    const QColor vermelho = QColor::fromRgba(relnavy::kNegative);
    // The totals are made for the chosen situation, and t.total is also the base of each row's
    // share further down.
    const FornecedorTotais t = fornecedorTotais(itens, situacao);
    m_legenda->setText(fornecedorLegenda(situacao));
    m_total->setText(fmtBrlPrefixed(t.total));
    setTextColor(m_total, vermelho);
    m_contagem->setText(fornecedorContagem(itens.size()));
    m_pago->setText(fmtBrlPrefixed(t.pago));
    setTextColor(m_pago, verde);
    m_aberto->setText(fmtBrlPrefixed(t.aberto));
    setTextColor(m_aberto, vermelho);
    m_vencidas->setText(fornecedorLinhaVencidas(t.contasVencidas, t.vencido));
    // Red marks a real overdue amount; at zero the line goes back to the caption colour, which
    // must be set again because the label is kept between passes.
    setTextColor(m_vencidas, t.vencido > 0 ? vermelho : QColor::fromRgba(relnavy::kCaption));

    const bool listarContas = situacao != QLatin1String("todos");
    // The rows are made anew on each pass, so the old ones have to go first or the list would grow
    // with every refresh. Rows fetched earlier through linhas() are then no longer the ones shown.
    relLimparLayout(m_linhasLayout);
    for (int i = 0; i < itens.size(); ++i) {
        const GastosFornecedorItem& item = itens[i];
        // Dividers go between rows only: three suppliers get two.
        if (i > 0)
            m_linhasLayout->addWidget(new RelDivisor);
        auto* row = new RelRankingRow;
        // The rank follows the order of the list as received; nothing is sorted here, and index 0
        // shows as "1. ".
        row->setCabecalho(QString::number(i + 1) + QStringLiteral(". ") + item.fornecedorNome);
        if (item.categoria && !item.categoria->isEmpty())
            row->addLinha(*item.categoria, c.textSecondary());
        // Paid and open counts share one line, built from coloured spans so that each part keeps
        // its own colour. A supplier with neither gets no line at all.
        QString contagens;
        if (item.qtdContasPagas > 0)
            contagens += relSpan(relContagem(item.qtdContasPagas, QStringLiteral("paga"), QStringLiteral("pagas")) +
                                     QStringLiteral(" · ") + fmtBrlPrefixed(item.valorPago),
                                 c.success());
        // Needed only when both parts are present: 2 paid and 1 open are separated, 2 paid alone
        // end without a trailing dot.
        if (item.qtdContasPagas > 0 && item.qtdContasAbertas > 0)
            contagens += relSpan(QStringLiteral("  ·  "), c.textMuted());
        if (item.qtdContasAbertas > 0)
            contagens += relSpan(QString::number(item.qtdContasAbertas) + QStringLiteral(" em aberto · ") +
                                     fmtBrlPrefixed(item.valorAberto),
                                 c.danger());
        if (!contagens.isEmpty())
            row->addLinha(contagens, c.textSecondary(), false, true);
        // Shown for any situation, as it depends only on the supplier's overdue count.
        if (item.qtdContasVencidas > 0)
            row->addLinha(relContagem(item.qtdContasVencidas, QStringLiteral("vencida"), QStringLiteral("vencidas")) +
                              QStringLiteral(" · ") + fmtBrlPrefixed(item.valorVencido),
                          c.danger());
        if (listarContas)
            for (const GastosFornecedorContaAberta& conta : item.contasAbertas)
                row->addConta(conta.descricao + QStringLiteral(" · vence ") + relFmtDateBr(conta.vencimento),
                              fmtBrlPrefixed(conta.valor), c.textSecondary(), c.danger());
        // The same situation picks this amount and the total above, so the percentage sets like
        // against like.
        const double valor = fornecedorValorLinha(item, situacao);
        row->setDireita(fmtBrlPrefixed(valor), c.danger(), false, relPct1(relShare(valor, t.total)), 42);
        m_linhasLayout->addWidget(row);
    }
    // The export takes the key that fetched the list, so the PDF is asked for with the filters now
    // on screen.
    m_export->setQuery(fornecedorExportQuery(key));
    // Called last, once every label and row holds the new data.
    m_states->showData();
}

// This and the next five getters read the labels themselves, so they return the text as formatted
// by the last pass that had data.
QString RelFornecedorScreen::legendaTexto() const {
    return m_legenda->text();
}
QString RelFornecedorScreen::totalTexto() const {
    return m_total->text();
}
QString RelFornecedorScreen::contagemTexto() const {
    return m_contagem->text();
}
QString RelFornecedorScreen::pagoTexto() const {
    return m_pago->text();
}
QString RelFornecedorScreen::abertoTexto() const {
    return m_aberto->text();
}
QString RelFornecedorScreen::vencidasTexto() const {
    return m_vencidas->text();
}
// WindowText is the palette role a QLabel draws its text with.
QColor RelFornecedorScreen::vencidasCor() const {
    return m_vencidas->palette().color(QPalette::WindowText);
}
// The layout holds dividers as well as rows, and the cast keeps the rows only, in ranking order.
// Three suppliers make five widgets there, of which three are returned.
QList<RelRankingRow*> RelFornecedorScreen::linhas() const {
    QList<RelRankingRow*> out;
    for (int i = 0; i < m_linhasLayout->count(); ++i)
        if (auto* r = qobject_cast<RelRankingRow*>(m_linhasLayout->itemAt(i)->widget()))
            out.append(r);
    return out;
}

#include "moc_rel_fornecedor_screen.cpp"
