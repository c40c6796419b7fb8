/*
 * Shows one row per year inside a card, under a fixed header of two labels. The constructor builds
 * the header once and hands an empty column to the keyed rows. After that setLinhas makes one
 * begin/row/end pass over the list, taking each row by its year and writing its texts and colours.
 * novaLinha builds a blank row whose children carry object names, and setLinhas finds them again
 * by those names.
 */
#include "features/relatorios/presentation/rel_fiscal_tabela.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/relatorios/presentation/rel_badge.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_keyed_rows.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RelFiscalTabela::RelFiscalTabela(QWidget* parent) : AppSurfaceCard({}, parent) {
    setObjectName(QStringLiteral("tabelaAnos"));
    auto* cab = new QHBoxLayout;
    cab->setContentsMargins(14, 12, 14, 8);
    auto* cabAno = new QLabel(QStringLiteral("Ano"));
    auto* cabFat = new QLabel(QStringLiteral("Faturamento"));
    for (QLabel* l : {cabAno, cabFat})
        l->setFont(appFont(11.5, QFont::Bold));
    cab->addWidget(cabAno);
    cab->addStretch();
    cab->addWidget(cabFat);
    column()->addLayout(cab);
    column()->addWidget(new AppDivider(&AppColorsOf::border, 1));
    auto* linhas = new QWidget;
    auto* tabela = new QVBoxLayout(linhas);
    tabela->setContentsMargins(0, 0, 0, 0);
    tabela->setSpacing(0);
    m_anos = AppKeyedRows(tabela);
    column()->addWidget(linhas);
    // The header labels lie outside the pass in setLinhas, so they need their own recolouring when
    // the theme context changes. The direct call below gives them their first colours.
    auto cores = [this, cabAno, cabFat] {
        for (QLabel* l : {cabAno, cabFat})
            setTextColor(l, AppColorsCtx::col(this).textSecondary());
    };
    new TokenContextWatcher(this, cores);
    cores();
}

void RelFiscalTabela::setLinhas(const QList<Linha>& linhas) {
    const AppColorsOf c = AppColorsCtx::col(this);
    // m_montada lets the first call through even when the list is empty and so equals the initial
    // m_linhas.
    if (m_montada && linhas == m_linhas && m_face == c.face())
        return;
    m_montada = true;
    m_linhas = linhas;
    m_face = c.face();
    m_anos.begin();
    for (int i = 0; i < linhas.size(); ++i) {
        const Linha& l = linhas[i];
        // The divider belongs to the row below it, and the "|" keeps its key apart from that
        // row's. Years 2024 and 2023 give the keys "2024", "|2023", "2023", with no divider above
        // the first.
        if (i > 0)
            m_anos.row(QLatin1Char('|') + l.ano, [] { return new AppDivider(&AppColorsOf::border, 1); });
        QWidget* row = m_anos.row(l.ano, novaLinha);
        // The names looked up here must match those set in novaLinha, because the found pointers
        // are used without a test.
        auto* ano = row->findChild<QLabel*>(QStringLiteral("ano"));
        ano->setText(l.ano);
        setTextColor(ano, c.textPrimary());
        auto* badge = row->findChild<RelBadge*>(QStringLiteral("parcial"));
        badge->setCores(c.surfaceMuted(), c.textMuted());
        // Visibility is written both ways, since a kept row may have shown the mark or the boats'
        // line in an earlier pass.
        badge->setVisible(l.parcial);
        auto* barcos = row->findChild<QLabel*>(QStringLiteral("barcos"));
        barcos->setText(l.barcos);
        setTextColor(barcos, c.textSecondary());
        barcos->setVisible(!l.barcos.isEmpty());
        auto* total = row->findChild<QLabel*>(QStringLiteral("total"));
        total->setText(l.total);
        setTextColor(total, c.textPrimary());
    }
    m_anos.end();
}

// A year's row, made once: the year with its "parcial" mark over the boats' parts, the total at the right.
QWidget* RelFiscalTabela::novaLinha() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("anoRow"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(14, 11, 14, 11);
    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(2);
    auto* topo = new QHBoxLayout;
    topo->setSpacing(8);
    auto* ano = new QLabel;
    ano->setObjectName(QStringLiteral("ano"));
    ano->setFont(appFont(14, QFont::DemiBold));
    topo->addWidget(ano);
    auto* badge = new RelBadge(QStringLiteral("parcial"), 10.5, 4);
    badge->setObjectName(QStringLiteral("parcial"));
    topo->addWidget(badge);
    topo->addStretch();
    esquerda->addLayout(topo);
    auto* barcosLinha = new QLabel;
    barcosLinha->setObjectName(QStringLiteral("barcos"));
    barcosLinha->setWordWrap(true);
    barcosLinha->setFont(appFont(11.5));
    esquerda->addWidget(barcosLinha);
    h->addLayout(esquerda, 1);
    auto* total = new QLabel;
    total->setObjectName(QStringLiteral("total"));
    total->setFont(appFont(13, QFont::Bold));
    // Aligned to the top, the total stays level with the year when the boats' line wraps below it.
    h->addWidget(total, 0, Qt::AlignTop);
    return row;
}

#include "moc_rel_fiscal_tabela.cpp"
