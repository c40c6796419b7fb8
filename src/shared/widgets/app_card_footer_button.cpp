/*
 * Stacks a thin divider over a tint button and passes the button's clicks on as the footer's own
 * signal.
 */
#include "shared/widgets/app_card_footer_button.h"

#include "design/tokens/theme_context.h"
#include "shared/widgets/app_tint_button.h"
#include "shared/widgets/widget_style.h"

#include <QVBoxLayout>

// The line and the button start without a parent; adding them to the layout makes them children of
// the footer, which then deletes them.
AppCardFooterButton::AppCardFooterButton(const QString& label, std::optional<AppGlyph> icon, QWidget* parent)
    : QWidget(parent), m_line(new QWidget),
      m_button(new AppTintButton({.icon = icon, .label = label, .radius = 10, .iconSize = 14})) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(10);
    m_line->setFixedHeight(1);
    // A plain child widget does not fill its background from the palette unless this is on.
    m_line->setAutoFillBackground(true);
    layout->addWidget(m_line);
    m_button->setObjectName(QStringLiteral("rodapeBotao"));
    layout->addWidget(m_button);
    connect(m_button, &AppTintButton::clicked, this, &AppCardFooterButton::clicked);
    // Run once now for the first colour, then kept by the watcher for later changes.
    const auto pintar = [this] { setBackgroundColor(m_line, AppColorsCtx::col(this).divider()); };
    pintar();
    new TokenContextWatcher(this, pintar);
}

void AppCardFooterButton::setLabel(const QString& label, std::optional<AppGlyph> icon) {
    m_button->setLabel(label, icon);
}

#include "moc_app_card_footer_button.cpp"
