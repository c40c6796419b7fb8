#include "features/financeiro/presentation/lista/financeiro_abas.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/theme_context.h"
#include "features/financeiro/presentation/lista/financeiro_lista_frame.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>

FinanceiroAbas::FinanceiroAbas(const QList<std::pair<int, QString>>& abas, QWidget* parent)
    : AppScrollArea(parent) {
    setObjectName(QStringLiteral("tabsScroll"));
    m_abas = new QWidget;
    m_abas->setObjectName(QStringLiteral("tabs"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_abas);
    // No frame: the pills line up with the page's other blocks.
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    m_abas->setAutoFillBackground(false);
    // The pills' sheet is in place before the pills: each is polished once, with it, and not first with the
    // plain style and again when the sheet comes.
    restyle();
    auto* layout = new QHBoxLayout(m_abas);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto& [id, rotulo] : abas) {
        auto* b = new QPushButton(rotulo);
        b->setObjectName(QStringLiteral("tab%1").arg(id));
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        const int escolhido = id;
        connect(b, &QPushButton::clicked, this, [this, escolhido] { Q_EMIT escolhida(escolhido); });
        layout->addWidget(b);
        m_botoes.append(b);
        m_ids.append(id);
    }
    layout->addStretch();
    new TokenContextWatcher(this, [this] { restyle(); });
    ajustarAltura();
}

void FinanceiroAbas::resizeEvent(QResizeEvent* event) {
    AppScrollArea::resizeEvent(event);
    ajustarAltura();
}

// As tall as the styled pills and, when they do not fit the width, the sideways scroll bar under them, so
// the bar never covers the pills.
void FinanceiroAbas::ajustarAltura() {
    m_abas->ensurePolished();
    const bool rola = m_abas->minimumSizeHint().width() > width();
    setFixedHeight(m_abas->sizeHint().height() + 4 + (rola ? horizontalScrollBar()->sizeHint().height() : 0));
}

void FinanceiroAbas::setAtual(int id) {
    for (int i = 0; i < m_botoes.size(); ++i)
        m_botoes[i]->setChecked(m_ids[i] == id);
}

void FinanceiroAbas::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    FinanceiroListaFrame::estilizar(
        m_abas,
        QStringLiteral("#tabs QPushButton { background: %1; border: 1px solid %2; border-radius: 14px;"
                       " padding: 6px 14px; color: %3; }"
                       "#tabs QPushButton:checked { background: %4; color: %5; }")
            .arg(c.surfaceRaised().name(), c.border().name(), c.textPrimary().name(),
                 appCss(AppFixed::kTotalsNavy), appCss(AppFixed::kWhite)));
}

#include "moc_financeiro_abas.cpp"
