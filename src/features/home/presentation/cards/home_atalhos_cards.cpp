/*
 * Lays out the three reserve shortcuts and sends each tap to its route. The constructor makes the
 * buttons from one table, then either stacks them in a panel or places the first two in a grid
 * with the third below. Only the grid form needs upkeep: arrumarGrade runs once at the end of
 * construction and again at each resize, setting the columns and the buttons' height.
 */
#include "features/home/presentation/cards/home_atalhos_cards.h"

#include "design/tokens/app_typography.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/app_link_row.h"
#include "shared/widgets/app_panel_card.h"
#include "shared/widgets/app_tint_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// From this window width the grid has three columns (the two buttons leave the third empty).
constexpr int kLarguraTresColunas = 768;
// A grid cell is 3.5 times as wide as it is high.
constexpr double kProporcaoCelula = 3.5;
constexpr int kEspacoGrade = 8;

struct Reserva {
    AppGlyph icone;
    const char* rotulo;
    const char* rota;
};
// The order matters: the first two entries go into the grid and the third, taken by index, below
// it.
const Reserva kReservas[] = {
    {AppGlyph::Umbrella, "Caixa Férias", "/caixa-ferias"},
    {AppGlyph::GiftCard, "Caixa 13º", "/caixa-13"},
    {AppGlyph::Wrench, "Caixa Manutenção", "/caixa-manut"},
};

} // namespace

HomeReservasCard::HomeReservasCard(const HomeCardContexto& contexto, bool largo, QWidget* parent)
    : QWidget(parent), m_largo(largo) {
    setObjectName(largo ? QStringLiteral("desktopReservasCard") : QStringLiteral("reservasCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Router* router = contexto.router;
    for (const Reserva& r : kReservas) {
        const QString rotulo = QString::fromUtf8(r.rotulo);
        auto* b =
            new AppTintButton(largo ? homeBotaoPainel(rotulo, r.icone)
                                    : AppTintButtonOptions{.icon = r.icone, .label = rotulo, .iconSize = 16});
        b->setObjectName(QStringLiteral("reserva"));
        const QString rota = QString::fromLatin1(r.rota);
        connect(b, &AppTintButton::clicked, this, [router, rota] { homeNavegar(router, rota, true); });
        m_botoes.append(b);
    }
    if (largo) {
        auto* painel = new AppPanelCard(AppGlyph::Wallet, QStringLiteral("Reservas"));
        for (AppTintButton* b : m_botoes)
            painel->contentLayout()->addWidget(b);
        layout->addWidget(painel);
        // m_grade stays null in the wide form, which makes arrumarGrade return at once.
        return;
    }
    auto* interno = new QWidget;
    auto* il = new QVBoxLayout(interno);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(kEspacoGrade);
    il->addWidget(homeTituloCartao(AppGlyph::Wallet, QStringLiteral("Reservas")));
    m_grade = new QGridLayout;
    m_grade->setSpacing(kEspacoGrade);
    il->addLayout(m_grade);
    il->addWidget(m_botoes.at(2));
    layout->addWidget(homeCartao(interno));
    arrumarGrade();
}

void HomeReservasCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Setting the heights here can cause another resize, but they follow from the widths alone, so
    // that pass changes nothing.
    arrumarGrade();
}

void HomeReservasCard::arrumarGrade() {
    if (!m_grade)
        return;
    const QWidget* janela = window();
    const int colunas = (janela ? janela->width() : width()) >= kLarguraTresColunas ? 3 : 2;
    // m_colunas starts at 0, so the first pass sets the grid up; later ones do so only when the
    // window crosses the limit.
    if (colunas != m_colunas) {
        m_colunas = colunas;
        for (int i = 0; i < 2; ++i)
            m_grade->addWidget(m_botoes.at(i), 0, i);
        for (int c = 0; c < 3; ++c) {
            m_grade->setColumnStretch(c, c < colunas ? 1 : 0);
            m_grade->setColumnMinimumWidth(c, c < colunas ? 1 : 0);
        }
    }
    // The cells keep their proportion: their height follows the width a column gets.
    const int larguraGrade = std::max(0, width() - 32);
    // For a card 400 wide with two columns: 400 - 32 = 368 for the grid, (368 - 8) / 2 = 180 a
    // cell, and 180 / 3.5 gives a height of 51. Cells under 126 wide keep the least height, 36.
    const int celula = (larguraGrade - kEspacoGrade * (colunas - 1)) / colunas;
    const int altura = std::max(36, int(celula / kProporcaoCelula));
    for (int i = 0; i < 2; ++i)
        m_botoes.at(i)->setFixedHeight(altura);
}

#include "moc_home_atalhos_cards.cpp"
