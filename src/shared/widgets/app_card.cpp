#include "shared/widgets/app_card.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/box_shadow_painter.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The same room in every context, so a theme or width change never moves the content: above and below, the
// reach of the card shadows, cut at the bottom where the desktop shadow's faint tail would cost too much
// space. None at the sides: the box's sides stand where the page's other blocks stand (buttons, banners,
// tab rows), so a column of cards and buttons shares one left and one right edge; the shadows, cast
// downwards, lose only their faint sideways blur there.
const QMargins kShadowRoom(0, 2, 0, 8);

} // namespace

AppCard::AppCard(QWidget* child, std::optional<QMargins> inset, Variant variant, QWidget* parent)
    : QWidget(parent), m_variant(variant),
      m_inset(inset.value_or(QMargins(kDefaultInset, kDefaultInset, kDefaultInset, kDefaultInset))),
      m_layout(new QVBoxLayout(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout->setSpacing(0);
    applyMargins();
    if (child)
        m_layout->addWidget(child);
    new TokenContextWatcher(this, [this] { update(); });
}

AppCard* AppCard::elevated(QWidget* child, std::optional<QMargins> inset) {
    return new AppCard(child, inset, Variant::Elevated);
}
AppCard* AppCard::flat(QWidget* child, std::optional<QMargins> inset) {
    return new AppCard(child, inset, Variant::Flat);
}
AppCard* AppCard::alert(QWidget* child, std::optional<QMargins> inset) {
    return new AppCard(child, inset, Variant::Alert);
}

void AppCard::applyMargins() {
    const QMargins m = m_inset + kShadowRoom + QMargins(1, 1, 1, 1);
    m_layout->setContentsMargins(m);
}

QRect AppCard::boxRect() const {
    return rect().marginsRemoved(kShadowRoom);
}

QColor AppCard::fillColor() const {
    const AppColorsOf c = AppColorsCtx::col(this);
    return m_variant == Variant::Alert ? c.warningSurface() : c.surface();
}

QColor AppCard::borderColor() const {
    const AppColorsOf c = AppColorsCtx::col(this);
    return m_variant == Variant::Alert ? c.warningBorder() : c.border();
}

void AppCard::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(boxRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const AppShadowsOf shadows = AppShadowsCtx::shadows(this);
    const QColor fill = fillColor();
    // Inside its rounded corners the box is filled whole, over whatever the shadows drew there.
    const QRectF filled = fill.alpha() == 255 ? box.adjusted(kRadius, kRadius, -kRadius, -kRadius) : QRectF();
    switch (m_variant) {
    case Variant::Elevated:
        paintBoxShadows(p, box, kRadius, shadows.cardShadow(), event->rect(), filled);
        break;
    case Variant::Alert:
        paintBoxShadows(p, box, kRadius, shadows.smallShadow(), event->rect(), filled);
        break;
    case Variant::Flat:
        break;
    }
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(path, fill);
    p.setPen(QPen(borderColor(), 1));
    p.drawPath(path);
}

AppCard* AppCard::titled(const QString& title, QWidget* content) {
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* label = new QLabel(title);
    label->setObjectName(QStringLiteral("cardTitle"));
    label->setFont(appFont(16, QFont::Bold));
    layout->addWidget(label);
    layout->addWidget(content);
    auto* card = elevated(inner);
    const auto restyle = [label] { setTextColor(label, AppColorsCtx::col(label).textPrimary()); };
    restyle();
    new TokenContextWatcher(label, restyle);
    return card;
}

#include "moc_app_card.cpp"
