/*
 * Shows a period in a clickable card and lets the user replace it through a date range picker. A
 * tap runs selecionar(), which starts the picker coroutine, and an accepted range comes back
 * through setPeriodo(), where the stored period, its text and the change signal move together. The
 * busy flag goes up before the coroutine starts and comes down when it finishes, whether or not a
 * range was chosen.
 */
#include "features/financeiro/presentation/widgets/periodo_filtro_card.h"

#include "core/clock/clock_providers.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_tap_target.h"
#include "shared/widgets/widget_style.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kIcone = 22;

// The pointer is held by value in the coroutine's frame, so it turns null if the card is destroyed
// while the picker is open. It is read without a check before the co_await because the task starts
// running at once, inside selecionar().
QCoro::Task<> escolherPeriodo(QPointer<PeriodoFiltroCard> card) {
    const QDate hoje = companyToday();
    const AppDatePickerDialog::Range inicial{card->periodo().inicio, card->periodo().fim};
    const auto escolhido = co_await AppDatePickerDialog::pickRange(card, inicial, QDate(2020, 1, 1),
                                                                   QDate(hoje.year() + 5, 12, 31));
    // Both tests matter after the wait: the card may be gone, and a cancelled picker gives no
    // range.
    if (card && escolhido)
        card->setPeriodo({escolhido->start, escolhido->end});
}

} // namespace

PeriodoFiltroCard::PeriodoFiltroCard(QWidget* parent)
    : QWidget(parent), m_periodo(periodoDoMes(companyToday())), m_icon(new QLabel),
      m_caption(new QLabel(QStringLiteral("Período"))), m_label(new QLabel), m_chevron(new QLabel) {
    setObjectName(QStringLiteral("periodoCard"));
    setAccessibleName(QStringLiteral("Período"));
    // The kit's target: a click, Enter or Space asks for the period, and the ring shows over the card's
    // labels while it has the keys.
    auto* alvo = new AppTapTarget(this, {AppCard::kRadius, true});
    connect(alvo, &AppTapTarget::activated, this, &PeriodoFiltroCard::selecionar);

    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_icon);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    m_caption->setFont(appFont(12));
    m_label->setObjectName(QStringLiteral("periodoLabel"));
    m_label->setFont(appFont(15, QFont::DemiBold));
    textos->addWidget(m_caption);
    textos->addWidget(m_label);
    row->addLayout(textos, 1);
    row->addWidget(m_chevron);
    // Labels ignore the mouse, so the whole surface acts as one target instead of each label
    // taking its own clicks.
    for (QLabel* l : {m_icon, m_caption, m_label, m_chevron})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* card = AppCard::elevated(inner, QMargins(16, 12, 16, 12));
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    // Set directly, since setPeriodo() would return early on a period equal to the one already
    // stored.
    m_label->setText(label());
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

// The pixmaps carry their colour and pixel density baked in, so they are drawn again on each call
// and not merely recoloured.
void PeriodoFiltroCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    const qreal dpr = devicePixelRatioF();
    m_icon->setPixmap(tintedPixmap(appIcon(AppGlyph::Calendar), kIcone, c.primary(), dpr));
    m_chevron->setPixmap(tintedPixmap(appIcon(AppGlyph::ChevronDown), 18, c.textSecondary(), dpr));
    setTextColor(m_caption, c.textSecondary());
    setTextColor(m_label, c.textPrimary());
}

void PeriodoFiltroCard::setPeriodo(const PeriodoFinanceiro& periodo) {
    // An equal period emits nothing, so a listener that writes the same period back does not start
    // a loop.
    if (periodo.inicio == m_periodo.inicio && periodo.fim == m_periodo.fim)
        return;
    // The period and its text change before the signal, so a slot that reads periodo() or label()
    // already gets the new values.
    m_periodo = periodo;
    m_label->setText(label());
    Q_EMIT periodoAlterado(m_periodo);
}

QString PeriodoFiltroCard::label() const {
    return periodoLabel(m_periodo);
}

void PeriodoFiltroCard::selecionar() {
    // One choice at a time: a second click while the picker is up has nothing to open.
    if (m_escolhendo)
        return;
    m_escolhendo = true;
    // The card is the context object, so the lambda does not touch the flag of a card that was
    // destroyed meanwhile.
    QCoro::connect(escolherPeriodo(QPointer<PeriodoFiltroCard>(this)), this,
                   [this] { m_escolhendo = false; });
}

#include "moc_periodo_filtro_card.cpp"
