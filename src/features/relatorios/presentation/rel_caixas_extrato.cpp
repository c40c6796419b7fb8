/*
 * Shows the cash statement as one of three views built once in the constructor: a card for an
 * empty period, a table, or a list of rows. An async section runs preencher with the current
 * filters; it reads the balance first and the movements only when that balance has lines, then
 * reveals at most one view and notes it in m_mostrado. mostrado() puts the section's own loading
 * or error state ahead of that note. The views have to exist before the section is created,
 * because its callback uses them without checking.
 */
#include "features/relatorios/presentation/rel_caixas_extrato.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_linha_pintor.h"
#include "features/relatorios/presentation/rel_lista_card.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The sign comes from the credito flag, so valor is taken as a magnitude: a debit holds a positive
// amount and gets its "- " here.
QString valorMovimento(const CaixaMovimentoRel& m) {
    return (m.credito ? QStringLiteral("+ ") : QStringLiteral("- ")) + relDinheiro(m.valor);
}

// Only Data and Valor carry a sort key. Both tone choices, for Valor and for Saldo, are pointers
// to colour members, so no colour value is fixed when the columns are built.
QList<AppDataColumn<CaixaMovimentoRel>> colunasExtrato() {
    QList<AppDataColumn<CaixaMovimentoRel>> cols;
    AppDataColumn<CaixaMovimentoRel> data;
    data.label = QStringLiteral("Data");
    data.width = 100;
    data.cell = [](const CaixaMovimentoRel& m) { return AppDataCell(relCaixasData(m.data)); };
    // Sorting uses dataOrdem because the cell holds formatted text, which need not follow date
    // order.
    data.sortKey = [](const CaixaMovimentoRel& m) { return AppSortKey(m.dataOrdem); };
    cols.append(data);
    AppDataColumn<CaixaMovimentoRel> desc;
    desc.label = QStringLiteral("Descrição");
    desc.flex = 1;
    desc.cell = [](const CaixaMovimentoRel& m) { return AppDataCell(relCaixasDescricao(m)); };
    cols.append(desc);
    AppDataColumn<CaixaMovimentoRel> tipo;
    tipo.label = QStringLiteral("Tipo");
    tipo.width = 80;
    tipo.cell = [](const CaixaMovimentoRel& m) {
        return m.credito ? AppDataCell::badgeCell(QStringLiteral("Crédito"), AppBadgeVariant::Success)
                         : AppDataCell::badgeCell(QStringLiteral("Débito"), AppBadgeVariant::Error);
    };
    cols.append(tipo);
    AppDataColumn<CaixaMovimentoRel> valor;
    valor.label = QStringLiteral("Valor");
    valor.width = 110;
    valor.numeric = true;
    valor.alignment = Qt::AlignRight;
    valor.cell = [](const CaixaMovimentoRel& m) {
        return AppDataCell(valorMovimento(m), m.credito ? &AppColorsOf::successText : &AppColorsOf::danger);
    };
    // Debits sort as negatives: a credit of 50 and a debit of 80 give the keys 50 and -80, so the
    // debit comes first in ascending order although its amount is larger.
    valor.sortKey = [](const CaixaMovimentoRel& m) { return AppSortKey(m.credito ? m.valor : -m.valor); };
    cols.append(valor);
    AppDataColumn<CaixaMovimentoRel> saldo;
    saldo.label = QStringLiteral("Saldo");
    saldo.width = 100;
    saldo.numeric = true;
    saldo.alignment = Qt::AlignRight;
    // The test is >=, so a balance of exactly zero takes the success colour.
    saldo.cell = [](const CaixaMovimentoRel& m) {
        const Dinheiro s = m.saldo;
        // The wide statement shows the magnitude; the colour says the sign.
        return AppDataCell(relDinheiro(s.absoluto()),
                           s >= Dinheiro() ? &AppColorsOf::successText : &AppColorsOf::danger);
    };
    cols.append(saldo);
    return cols;
}

// The list form of a movement. Its balance goes to relDinheiro with its sign, without the
// absoluto() the table uses, because here the text has a neutral colour that can't tell a debt
// from a credit.
RelLinha linhaDe(const CaixaMovimentoRel& m) {
    const AppColorToken tom = m.credito ? &AppColorsOf::success : &AppColorsOf::danger;
    return {relCaixasDescricao(m),
            relCaixasData(m.data),
            {{m.credito ? QStringLiteral("Crédito") : QStringLiteral("Débito"), tom, false, 10.5},
             {valorMovimento(m), tom, true, 13},
             {QStringLiteral("Saldo ") + relDinheiro(m.saldo), &AppColorsOf::textSecondary, false, 10.5}}};
}

} // namespace

RelCaixasExtrato::RelCaixasExtrato(ProviderContainer& container, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* conteudo = new QWidget;
    auto* col = new QVBoxLayout(conteudo);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    AppSurfaceCardOptions o;
    o.inset = QMargins(16, 16, 16, 16);
    auto* vazio = new AppSurfaceCard(o);
    auto* vazioTexto = new QLabel(QStringLiteral("Nenhuma movimentação individual no período."));
    vazioTexto->setObjectName(QStringLiteral("extratoVazio"));
    vazioTexto->setFont(appFont(12.5));
    vazioTexto->setWordWrap(true);
    vazio->column()->addWidget(vazioTexto);
    m_vazio = vazio;
    col->addWidget(m_vazio);

    m_tabela = new AppDataTable<CaixaMovimentoRel>(
        colunasExtrato(), {}, appIcon(AppGlyph::Wallet),
        QStringLiteral("Nenhuma movimentação individual no período."), 0, false);
    m_tabela->setObjectName(QStringLiteral("extratoTabela"));
    col->addWidget(m_tabela);

    m_listaCard = new RelListaCard(QStringLiteral("Extrato do período"));
    m_listaCard->setObjectName(QStringLiteral("extratoLista"));
    // relListaDeLinhas gets the address of m_lista, which is null until then; preencher relies on
    // the model this call puts there.
    m_listaCard->column()->addWidget(relListaDeLinhas(&m_lista));
    col->addWidget(m_listaCard);

    // Loading shows a spinner in the statement's place; a failure shows nothing there, the balance above
    // having been read.
    AppAsyncSectionBase::Options opcoes;
    // A reload shows the spinner too, so rows of the former filters don't stand under new ones.
    opcoes.whileReloading = AppAsyncSectionBase::WhileReloading::ShowLoading;
    opcoes.loadingView = [] {
        auto* box = new QWidget;
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 16, 0, 16);
        v->addWidget(new AppSpinner, 0, Qt::AlignHCenter);
        return box;
    };
    opcoes.shows = AppAsyncSectionBase::Shows::LoadingOnly;
    m_secao = new AppAsyncMultiSection(
        container, conteudo, [this](AppAsyncSources& s) { preencher(s); }, opcoes);
    outer->addWidget(m_secao);

    // A theme change needs both steps: the label's colour was set by hand, and the choice between
    // table and list depends on the theme, so the section has to run again.
    new TokenContextWatcher(this, [this, vazioTexto] {
        setTextColor(vazioTexto, AppColorsCtx::col(this).textSecondary());
        m_secao->refresh();
    });
    setTextColor(vazioTexto, AppColorsCtx::col(this).textSecondary());
}

// The section's state is asked first because m_mostrado is just what preencher last noted, and it
// is Nada when preencher returned early. With the section in Data, Nada means no scope is chosen
// or the balance has no lines.
RelCaixasExtrato::Extrato RelCaixasExtrato::mostrado() const {
    switch (m_secao->state()) {
    case AppAsyncSectionBase::State::Loading:
        return Extrato::Carregando;
    case AppAsyncSectionBase::State::Error:
        return Extrato::Nada;
    case AppAsyncSectionBase::State::Data:
        break;
    }
    return m_mostrado;
}

void RelCaixasExtrato::preencher(AppAsyncSources& s) {
    // Everything is hidden and the note reset before any read, so each early return below leaves
    // the statement blank instead of showing the previous view.
    m_vazio->hide();
    m_tabela->hide();
    m_listaCard->hide();
    m_mostrado = Extrato::Nada;
    // The filters are watched before the first return, so choosing a scope later runs this again.
    const CaixasFiltros f = caixasFiltros(s.consumer().watch(relFiltrosProvider(RelRelatorio::Caixas)));
    // The statement follows a balance with movements: without a scope, or until the balance is in, there is
    // none to read.
    if (!f.escopo)
        return;
    // ready() is tested before value(), and the order of the || matters: the balance is opened
    // only once it has been read. With zero lines the movements are not requested at all.
    const auto& resumo = s.watch(relatorioCaixasProvider(f));
    if (!s.ready() || resumo.value().linhas == 0)
        return;
    const auto& movs = s.watch(relatorioCaixasMovimentosProvider(f));
    if (!s.ready())
        return;
    if (movs.value().isEmpty()) {
        m_mostrado = Extrato::Vazio;
        m_vazio->show();
    } else if (AppColorsCtx::isDesktopLight(this)) {
        m_mostrado = Extrato::Tabela;
        m_tabela->setRows(movs.value());
        m_tabela->show();
    } else {
        m_mostrado = Extrato::Lista;
        QList<RelLinha> rows;
        for (const CaixaMovimentoRel& m : movs.value())
            rows.append(linhaDe(m));
        // The count is read before the rows are moved into the model; after the move rows.size()
        // could no longer be relied on.
        m_listaCard->setContagem(QString::number(rows.size()));
        m_lista->setLinhas(std::move(rows));
        m_listaCard->show();
    }
}

#include "moc_rel_caixas_extrato.cpp"
