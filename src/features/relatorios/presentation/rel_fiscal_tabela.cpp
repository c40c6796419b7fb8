#include "features/relatorios/presentation/rel_fiscal_tabela.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/relatorios/presentation/rel_badge.h"
#include "shared/widgets/app_divider.h"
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
    m_tabela = new QVBoxLayout(linhas);
    m_tabela->setContentsMargins(0, 0, 0, 0);
    m_tabela->setSpacing(0);
    column()->addWidget(linhas);
    auto cores = [this, cabAno, cabFat] {
        for (QLabel* l : {cabAno, cabFat})
            setTextColor(l, AppColorsCtx::col(this).textSecondary());
    };
    new TokenContextWatcher(this, cores);
    cores();
}

void RelFiscalTabela::setLinhas(const QList<Linha>& linhas) {
    const AppColorsOf c = AppColorsCtx::col(this);
    if (m_montada && linhas == m_linhas && m_face == c.face())
        return;
    m_montada = true;
    m_linhas = linhas;
    m_face = c.face();
    deleteLayoutItems(m_tabela);
    for (int i = 0; i < linhas.size(); ++i) {
        if (i > 0)
            m_tabela->addWidget(new AppDivider(&AppColorsOf::border, 1));
        const Linha& l = linhas[i];
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("anoRow"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(14, 11, 14, 11);
        auto* esquerda = new QVBoxLayout;
        esquerda->setSpacing(2);
        auto* topo = new QHBoxLayout;
        topo->setSpacing(8);
        auto* ano = new QLabel(l.ano);
        ano->setFont(appFont(14, QFont::DemiBold));
        setTextColor(ano, c.textPrimary());
        topo->addWidget(ano);
        if (l.parcial) {
            auto* badge = new RelBadge(QStringLiteral("parcial"), 10.5, 4);
            badge->setObjectName(QStringLiteral("parcial"));
            badge->setCores(c.surfaceMuted(), c.textMuted());
            topo->addWidget(badge);
        }
        topo->addStretch();
        esquerda->addLayout(topo);
        if (!l.barcos.isEmpty()) {
            auto* barcosLinha = new QLabel(l.barcos);
            barcosLinha->setWordWrap(true);
            barcosLinha->setFont(appFont(11.5));
            setTextColor(barcosLinha, c.textSecondary());
            esquerda->addWidget(barcosLinha);
        }
        h->addLayout(esquerda, 1);
        auto* total = new QLabel(l.total);
        total->setFont(appFont(13, QFont::Bold));
        setTextColor(total, c.textPrimary());
        h->addWidget(total, 0, Qt::AlignTop);
        m_tabela->addWidget(row);
    }
}

#include "moc_rel_fiscal_tabela.cpp"
