#include "features/home/presentation/cards/home_kpi_principal_card.h"

#include "core/router/router.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_tap_target.h"
#include "shared/widgets/app_wrapped_label.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int kRaio = 16;
constexpr QRgb kGradienteInicio = AppFixed::kBalanceGradientStart;
// The card is blue in every face, so its texts are light in every face: the page's text colours (a navy
// text in the light face, a dark red for a negative balance in the dark one) do not stand out from it.
// The figure keeps the navy's hue, the negative figure the red's; both read at 3:1 or more over the whole
// blue, as large text must, and the title and the "Saldo negativo" line at 4.5:1 over the part they sit on.
constexpr QRgb kFigura = AppFixed::kBalanceFigure;
constexpr QRgb kFiguraNegativa = AppFixed::kBalanceFigureNegative;
const QColor kTextoErro = appFixed(AppFixed::kWhite88);
} // namespace

HomeKpiPrincipalCard::HomeKpiPrincipalCard(const HomeCardContexto& contexto, QWidget* parent)
    : QWidget(parent), m_contexto(contexto),
      m_titulo(new AppWrappedLabel(QStringLiteral("SALDO CAIXA PRINCIPAL"))), m_figura(new AppWrappedLabel),
      m_negativoLabel(new AppWrappedLabel(QStringLiteral("Saldo negativo"))),
      m_toque(new AppTapTarget(this, {.radius = kRaio})) {
    setObjectName(QStringLiteral("kpiPrincipal"));
    connect(m_toque, &AppTapTarget::activated, this, [this] {
        if (m_contexto.router)
            m_contexto.router->push(QStringLiteral("/caixa"));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(6);
    m_titulo->setFont(appFont(12, QFont::DemiBold, 0.6));
    layout->addWidget(m_titulo);

    auto* figura = new QWidget;
    auto* col = new QVBoxLayout(figura);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    m_figura->setObjectName(QStringLiteral("saldoPrincipal"));
    m_figura->setFont(appFont(30, QFont::Black));
    m_negativoLabel->setObjectName(QStringLiteral("saldoNegativo"));
    m_negativoLabel->setFont(appFont(13, QFont::DemiBold));
    col->addWidget(m_figura);
    col->addWidget(m_negativoLabel);

    QPointer<ProviderContainer> pc(m_contexto.container);
    AppAsyncSectionBase::Options opcoes;
    opcoes.onRetry = [this, pc] {
        if (pc && m_contexto.barcoId)
            invalidateFinanceiroBarco(*pc, *m_contexto.barcoId);
    };
    // The section's error text sits on the card's blue.
    opcoes.failureLook = [](AppErrorState* erro) {
        setTextColor(erro->label(), kTextoErro);
        return erro;
    };
    auto* secao = new AppAsyncMultiSection(
        *m_contexto.container, figura,
        [this](AppAsyncSources& s) {
            // Without a boat there is no box to read: the balance is zero, not unknown.
            if (!m_contexto.barcoId) {
                mostrar(Dinheiro());
                return;
            }
            const auto& saldo = s.watch(saldoCaixaPrincipalProvider(*m_contexto.barcoId));
            if (s.state() == AppAsyncSectionBase::State::Error)
                logErroHolderHome(QStringLiteral("saldoCaixaPrincipalProvider"), m_contexto.barcoId,
                                  saldo.error());
            if (s.ready())
                mostrar(saldo.value());
        },
        std::move(opcoes));
    m_secao = secao;
    tracoAoCarregar(secao, [this] { mostrar(std::nullopt); });
    connect(secao, &AppAsyncSectionBase::rendered, this, [secao](AppAsyncSectionBase::State estado) {
        if (estado == AppAsyncSectionBase::State::Error)
            setTextColor(secao->errorLabel(), kTextoErro);
    });
    layout->addWidget(secao);
    restyle();
    new TokenContextWatcher(this, [this] {
        restyle();
        // The error state's own restyle puts the page's text colour back; only a failure shown has one.
        if (m_secao)
            QTimer::singleShot(0, this, [this] {
                if (m_secao->state() == AppAsyncSectionBase::State::Error)
                    setTextColor(m_secao->errorLabel(), kTextoErro);
            });
    });
}

void HomeKpiPrincipalCard::seguirBarco(const std::optional<QString>& barcoId) {
    if (barcoId == m_contexto.barcoId)
        return;
    m_contexto.barcoId = barcoId;
    m_secao->refresh();
}

QString HomeKpiPrincipalCard::figura() const {
    return m_figura->text();
}

void HomeKpiPrincipalCard::mostrar(std::optional<Dinheiro> saldo) {
    m_negativo = saldo && *saldo < Dinheiro();
    // The sign is said by the colour and the line under the figure, never by a minus.
    m_figura->setText(saldo ? fmtBrlPrefixed(saldo->absoluto()) : QStringLiteral("—"));
    m_negativoLabel->setVisible(m_negativo);
    restyle();
}

void HomeKpiPrincipalCard::restyle() {
    setTextColor(m_titulo, appFixed(AppFixed::kWhite));
    setTextColor(m_figura, QColor::fromRgba(m_negativo ? kFiguraNegativa : kFigura));
    setTextColor(m_negativoLabel, QColor::fromRgba(kFiguraNegativa));
    update();
}

void HomeKpiPrincipalCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    // From the deep blue at the top left to primary at the bottom right.
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, QColor::fromRgba(kGradienteInicio));
    g.setColorAt(1, AppColorsCtx::col(this).primary());
    QPainterPath path;
    path.addRoundedRect(box, kRaio, kRaio);
    p.fillPath(path, g);
    if (m_toque->showsFocus())
        paintFocusRing(p, this, box, kRaio);
}

#include "moc_home_kpi_principal_card.cpp"
