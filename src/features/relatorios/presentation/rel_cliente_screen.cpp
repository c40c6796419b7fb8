/*
 * Shows purchases per client as a screen with filters, a navy summary, a ranking and an export
 * bar. The constructor builds the widgets once and then registers render, which reads the filters
 * from the providers, watches the data for that combination, rewrites the labels and rebuilds the
 * rows. A choice in the situation dropdown is only written to its provider and reaches the screen
 * through the next render. The accessors at the end read back what the widgets hold, so their
 * answers are those of the last completed render.
 */
#include "features/relatorios/presentation/rel_cliente_screen.h"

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
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A function-local static is built on the first call, after the global providers from other source
// files have been initialised; a namespace-level object could run ahead of them. The returned
// reference stays valid for the rest of the program.
const RelFiltroHolders& clienteFiltros() {
    static const RelFiltroHolders holders{relClienteTipoProvider, relClienteAnoProvider, relClienteInicioProvider,
                                          relClienteFimProvider, relClienteEscopoProvider};
    return holders;
}

} // namespace

// Builds the tree from the frame inwards. Registering render comes last because it writes to
// nearly every widget created here.
RelClienteScreen::RelClienteScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("RelClienteScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new RelReportFrame(container, router, QStringLiteral("Por Cliente"),
                                     QStringLiteral("Compras por cliente no período"));
    outer->addWidget(frame);

    RelFiltrosCard::Options opcoes;
    // The current day is read, not watched, so the list of years is settled when the screen is
    // built.
    opcoes.anos = anosRecentes(container.read(relatoriosHojeProvider).year(), 4);
    opcoes.corrigirFiltros = false;
    m_filtros = new RelFiltrosCard(container, clienteFiltros(), opcoes);
    // Label and dropdown share one box because the filter card takes a single widget to place
    // after the scope.
    auto* situacaoBox = new QWidget;
    auto* sv = new QVBoxLayout(situacaoBox);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->setSpacing(6);
    sv->addWidget(new RelSectionLabel(QStringLiteral("Situação")));
    m_situacao = new RelDropdown(QStringLiteral("Selecione a situação"));
    m_situacao->setObjectName(QStringLiteral("situacao"));
    sv->addWidget(m_situacao);
    m_filtros->addFiltroAposEscopo(situacaoBox);
    // The lambda needs only the container, which must outlive the screen. With this as context
    // object, the connection ends when the screen is destroyed.
    ProviderContainer* c = &m_container;
    connect(m_situacao, &RelDropdown::chosen, this,
            [c](const QVariant& v) { c->set(relClienteSituacaoProvider, v.toString()); });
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
    // relResumoMini hands the amount label back through its second argument, and render writes to
    // it later. Equal stretch factors divide the width evenly between the two boxes.
    minis->addWidget(relResumoMini(QStringLiteral("Recebido"), &m_recebido), 1);
    minis->addWidget(relResumoMini(QStringLiteral("Em aberto"), &m_aberto), 1);
    nc->addLayout(minis);
    m_vendido = relNavyLabel(QString(), 11.5, QFont::Normal, relnavy::kCaption);
    m_vendido->setObjectName(QStringLiteral("vendido"));
    // The gap above is a margin of the label itself, not spacing in the layout, so it disappears
    // together with the label when render hides it.
    m_vendido->setContentsMargins(0, 10, 0, 0);
    nc->addWidget(m_vendido);
    col->addWidget(navy);
    col->addSpacing(12);

    m_ranking = new RelListaCard(QStringLiteral("Ranking por cliente"));
    m_ranking->setObjectName(QStringLiteral("ranking"));
    // The rows live in a container of their own, so render can empty its layout without touching
    // the rest of the card.
    m_linhas = new QWidget;
    m_linhasLayout = new QVBoxLayout(m_linhas);
    m_linhasLayout->setContentsMargins(0, 0, 0, 4);
    m_linhasLayout->setSpacing(0);
    m_ranking->column()->addWidget(m_linhas);
    col->addWidget(m_ranking);
    col->addSpacing(12);
    // The bar sits inside the data widget, below the ranking, and gets its query from render once
    // there are clients to export.
    m_export = new RelExportBar(container, AppPermissions::relatoriosRelClienteExportar,
                                QStringLiteral("/relatorios/cliente/exportar"), QStringLiteral("por_cliente.pdf"));
    col->addWidget(m_export);

    m_states = new RelContentStates(dados);
    frame->setContent(m_states);
    // Render sets label and row colours as concrete values, so a change of design tokens has to
    // refresh the content to replace them.
    new TokenContextWatcher(this, [this] { m_states->refresh(); });
    // Connected before watch, so that a render happening during that call is also passed on.
    connect(m_states, &RelContentStates::rendered, this, &RelClienteScreen::rendered);
    m_states->watch(container, [this](AppAsyncSources& s) { render(s); });
}

// Every filter is watched before the first early return, so a change to one of them still triggers
// a new run while the data is loading or has failed.
void RelClienteScreen::render(AppAsyncSources& s) {
    ClienteKey key;
    key.tipo = s.consumer().watch(relClienteTipoProvider);
    key.ano = s.consumer().watch(relClienteAnoProvider);
    key.inicio = s.consumer().watch(relClienteInicioProvider);
    key.fim = s.consumer().watch(relClienteFimProvider);
    key.escopoId = s.consumer().watch(relClienteEscopoProvider);
    key.situacao = s.consumer().watch(relClienteSituacaoProvider);
    const bool modoAberto = key.situacao == QLatin1String("aberto");
    m_situacao->setItems({{QStringLiteral("Todos"), QStringLiteral("todos")},
                          {QStringLiteral("Em aberto"), QStringLiteral("aberto")}},
                         modoAberto ? QStringLiteral("aberto") : QStringLiteral("todos"));

    // The key is part of the provider's identity, so another filter combination means another data
    // source, not a reload of the same one.
    const auto& v = s.watch(relClienteDataProvider(key), QStringLiteral("Erro ao carregar dados"));
    if (!s.ready())
        return;
    const QList<ClienteItem> itens = v.hasValue() ? v.value() : QList<ClienteItem>{};
    // A result without a value ends here too, as an empty list. The hint takes over while labels,
    // rows and export query keep what an earlier render gave them.
    if (itens.isEmpty()) {
        m_states->showHint(AppGlyph::Storefront, QStringLiteral("Nenhuma venda no período"),
                           QStringLiteral("Verifique os filtros e o período."));
        return;
    }
    const AppColorsOf c = AppColorsCtx::col(this);
    const QColor verde = QColor::fromRgba(relnavy::kPositive);
    const QColor vermelho = QColor::fromRgba(relnavy::kNegative);
    // The mode decides which amount t.total stands for, and that total is later the base of each
    // row's share, so both must use the same modoAberto.
    const ClienteTotais t = clienteTotais(itens, modoAberto);
    m_legenda->setText(modoAberto ? QStringLiteral("Total em aberto") : QStringLiteral("Total vendido"));
    m_total->setText(fmtBrlPrefixed(t.total));
    setTextColor(m_total, modoAberto ? vermelho : verde);
    // Only the client count has a singular and a plural; "devendo" stays the same, so one debtor
    // ends the text with " · 1 devendo".
    m_contagem->setText(relContagem(itens.size(), QStringLiteral("cliente"), QStringLiteral("clientes")) +
                        QStringLiteral(" · ") + QString::number(t.devedores) + QStringLiteral(" devendo"));
    m_recebido->setText(fmtBrlPrefixed(t.recebido));
    setTextColor(m_recebido, verde);
    m_aberto->setText(fmtBrlPrefixed(t.aberto));
    setTextColor(m_aberto, vermelho);
    // In the open mode the headline shows the open total, so the total sold moves to this line;
    // otherwise the headline already has it and the line is hidden.
    m_vendido->setText(modoAberto ? QStringLiteral("Total vendido: ") + fmtBrlPrefixed(t.vendido) : QString());
    m_vendido->setVisible(modoAberto);

    // Rows are rebuilt on each run, not updated; without clearing first, the new ranking would be
    // added below the old one.
    relLimparLayout(m_linhasLayout);
    for (int i = 0; i < itens.size(); ++i) {
        const ClienteItem& item = itens[i];
        // Dividers go between rows only: three clients give five widgets, row, divider, row,
        // divider, row.
        if (i > 0)
            m_linhasLayout->addWidget(new RelDivisor);
        auto* row = new RelRankingRow;
        row->setCabecalho(QString::number(i + 1) + QStringLiteral(". ") + item.comprador);
        const ClienteStatusChip chip = clienteStatusChip(item.status);
        row->pill()->setText(chip.rotulo);
        // The pill receives members of AppColorsOf instead of colours, so it can resolve them
        // against a palette itself, unlike the lines below, which take finished colours from c.
        switch (chip.tom) {
        case ClienteStatusChip::Tom::Sucesso:
            row->pill()->setTons(&AppColorsOf::successSoft, &AppColorsOf::successText);
            break;
        case ClienteStatusChip::Tom::Primario:
            row->pill()->setTons(&AppColorsOf::primarySoft, &AppColorsOf::primary);
            break;
        case ClienteStatusChip::Tom::Perigo:
            row->pill()->setTons(&AppColorsOf::dangerSoft, &AppColorsOf::danger);
            break;
        }
        row->pill()->show();
        row->addLinha(clienteContagens(item), c.textSecondary());
        if (item.qtdContasVencidas > 0)
            row->addLinha(relContagem(item.qtdContasVencidas, QStringLiteral("vencida"), QStringLiteral("vencidas")),
                          c.danger(), true);
        // Built as HTML because the two amounts on this line have different colours; the open part
        // is added only when something is owed.
        QString valores = relSpan(QStringLiteral("recebido ") + fmtBrlPrefixed(item.valorRecebido), c.success());
        if (item.valorAberto > 0)
            valores += QStringLiteral(" &nbsp;") +
                       relSpan(QStringLiteral("aberto ") + fmtBrlPrefixed(item.valorAberto), c.danger());
        row->addLinha(valores, c.textSecondary(), false, true);
        // The individual open accounts are listed beneath the client only in the open mode, each
        // with its due date and amount.
        if (modoAberto)
            for (const ClienteContaAberta& conta : item.contasAbertas)
                row->addConta(conta.descricao + QStringLiteral(" · vence ") + relFmtDateBr(conta.vencimento),
                              fmtBrlPrefixed(conta.valor), c.textSecondary(), c.danger());
        // The figure on the right and its share come from the same value: open amounts against the
        // open total, or sold amounts against the total sold.
        const double valor = clienteValorLinha(item, modoAberto);
        row->setDireita(fmtBrlPrefixed(valor), modoAberto ? c.danger() : c.success(), true,
                        relPct1(relShare(valor, t.total)), 44);
        m_linhasLayout->addWidget(row);
    }
    // The export gets the very key that produced these rows. Showing the data comes last, when all
    // of it has been filled in.
    m_export->setQuery(clienteExportQuery(key));
    m_states->showData();
}

QString RelClienteScreen::legendaTexto() const {
    return m_legenda->text();
}
QString RelClienteScreen::totalTexto() const {
    return m_total->text();
}
QString RelClienteScreen::contagemTexto() const {
    return m_contagem->text();
}
QString RelClienteScreen::recebidoTexto() const {
    return m_recebido->text();
}
QString RelClienteScreen::abertoTexto() const {
    return m_aberto->text();
}
QString RelClienteScreen::vendidoTexto() const {
    // isVisibleTo(this) ignores whether the screen itself is on display, so the text can be read
    // before the screen is shown. It gives an empty string when the label, or a widget between it
    // and the screen, is hidden.
    return m_vendido->isVisibleTo(this) ? m_vendido->text() : QString();
}
// Returns the rows in ranking order. The layout also holds dividers; the cast yields null for them
// and for items without a widget, which skips both. The pointers last only until the next render
// clears the layout.
QList<RelRankingRow*> RelClienteScreen::linhas() const {
    QList<RelRankingRow*> out;
    for (int i = 0; i < m_linhasLayout->count(); ++i)
        if (auto* r = qobject_cast<RelRankingRow*>(m_linhasLayout->itemAt(i)->widget()))
            out.append(r);
    return out;
}

#include "moc_rel_cliente_screen.cpp"
