/*
 * Builds one clickable figure card and paints its hover and focus states over the base card. The
 * content is assembled first and handed to AppCard, while a tap target over the cell supplies the
 * activation, hover and focus that the class forwards or paints. Texts live in the labels, and
 * colours are looked up again from the tokens on restyling.
 */
#include "features/home/presentation/widgets/home_kpi_cell.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_fit_label.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/app_tap_surface.h"
#include "shared/widgets/app_tap_target.h"
#include "shared/widgets/app_wrapped_label.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Runs while the base class is being constructed, because AppCard takes its content as an
// argument, and hands the parts back through the addresses of the cell's members. Those members
// must stay without default initialisers: they are initialised after the base, so a "= nullptr"
// would wipe the pointers stored here.
QWidget* conteudoKpi(QLabel** label, AppFitLabel** value, QLabel** caption, QVBoxLayout** body,
                     const QString& l, const QString& v, const QString& c) {
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    *label = new AppWrappedLabel(AppIconHeading::capitals(l));
    (*label)->setObjectName(QStringLiteral("kpiLabel"));
    (*label)->setFont(appFont(11, QFont::DemiBold, 0.5));
    col->addWidget(*label);
    *body = new QVBoxLayout;
    (*body)->setContentsMargins(0, 0, 0, 0);
    (*body)->setSpacing(2);
    *value = new AppFitLabel(v);
    (*value)->setObjectName(QStringLiteral("kpiValor"));
    (*value)->setFont(appFont(20, QFont::Bold));
    (*body)->addWidget(*value);
    *caption = new AppWrappedLabel(c);
    (*caption)->setObjectName(QStringLiteral("kpiLegenda"));
    (*caption)->setFont(appFont(11.5));
    (*body)->addWidget(*caption);
    col->addLayout(*body);
    // Takes up spare height, so in a cell taller than its content the texts stay at the top.
    col->addStretch();
    return inner;
}
} // namespace

HomeKpiCell::HomeKpiCell(const QString& label, const QString& value, std::optional<AppColorToken> valueColor,
                         const QString& caption, QWidget* parent)
    : AppCard(conteudoKpi(&m_label, &m_value, &m_caption, &m_body, label, value, caption),
              QMargins(14, 14, 14, 14), Variant::Elevated, parent),
      m_tap(new AppTapTarget(this, {.radius = kRadius})), m_valueToken(valueColor) {
    connect(m_tap, &AppTapTarget::activated, this, &HomeKpiCell::clicked);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void HomeKpiCell::setValue(const QString& value) {
    m_value->setText(value);
}

void HomeKpiCell::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

QString HomeKpiCell::label() const {
    return m_label->text();
}

QString HomeKpiCell::value() const {
    return m_value->text();
}

QString HomeKpiCell::caption() const {
    return m_caption->text();
}

bool HomeKpiCell::isHovered() const {
    return m_tap->hovered();
}

QColor HomeKpiCell::valueColor() const {
    // The token is a pointer to an AppColorsOf member function, called on the colours in force
    // now. Without a token it falls back to textPrimary.
    return (AppColorsCtx::col(this).*(m_valueToken.value_or(&AppColorsOf::textPrimary)))();
}

void HomeKpiCell::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTextColor(m_label, c.textSecondary());
    setTextColor(m_caption, c.textSecondary());
    setTextColor(m_value, valueColor());
}

void HomeKpiCell::paintEvent(QPaintEvent* event) {
    // The base card is painted first so that the tint and ring land on top of it.
    AppCard::paintEvent(event);
    const bool foco = m_tap->showsFocus();
    if (!isHovered() && !foco)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isHovered())
        AppTapSurface::paintHoverTint(p, this, QRectF(boxRect()), kRadius);
    // Drawn after the tint, so the ring stays uncovered when the cell is both hovered and focused.
    if (foco)
        paintFocusRing(p, this, QRectF(boxRect()), kRadius);
}

#include "moc_home_kpi_cell.cpp"
