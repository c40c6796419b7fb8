/*
 * Stacks an icon, a message and an optional hint between two stretches that keep them centred
 * vertically. The hint's label is created the first time there is text for it, by the constructor
 * or by setHint(), and from then on it is hidden or shown instead of removed. restyle() sets the
 * colours and has to run after the label is created.
 */
#include "shared/widgets/app_empty_state.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>

AppEmptyState::AppEmptyState(QIcon icon, QString message, QString hint, QWidget* parent)
    : QWidget(parent), m_icon(std::move(icon)), m_iconLabel(new QLabel(this)),
      m_message(new QLabel(message, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->setSpacing(12);
    layout->addStretch();
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_iconLabel->setFixedHeight(kIconSize);
    layout->addWidget(m_iconLabel);
    m_message->setFont(appFont(14, QFont::DemiBold));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    if (!hint.isEmpty())
        addHint(layout, hint);
    layout->addStretch();
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

QString AppEmptyState::message() const {
    return m_message->text();
}
void AppEmptyState::addHint(QVBoxLayout* layout, const QString& hint) {
    m_hint = new QLabel(hint, this);
    m_hint->setFont(appFont(12));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    // With a stretch, the icon and the message at 0, 1 and 2, the spacer goes in at 3 and the hint
    // at 4, ahead of the closing stretch.
    const int at = layout->indexOf(m_message) + 1;
    // The negative spacer takes 6 off the layout's spacing of 12, so the hint sits closer to the
    // message than the message does to the icon.
    layout->insertSpacing(at, -6);
    layout->insertWidget(at + 1, m_hint);
}

QString AppEmptyState::hint() const {
    return m_hint ? m_hint->text() : QString();
}
bool AppEmptyState::hasHint() const {
    // The label outlives a hint that was cleared, so its text is checked as well as its pointer.
    return m_hint && !m_hint->text().isEmpty();
}
void AppEmptyState::setMessage(const QString& message) {
    m_message->setText(message);
}
void AppEmptyState::setHint(const QString& hint) {
    if (!m_hint) {
        if (hint.isEmpty())
            return;
        // The cast holds because the constructor installs a QVBoxLayout on this widget.
        addHint(static_cast<QVBoxLayout*>(layout()), hint);
        // The new label has no theme colour yet; the constructor's own restyle() ran before it
        // existed.
        restyle();
        return;
    }
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
}

void AppEmptyState::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // The colour and the pixel ratio are baked into the pixmap, so it is made again at each
    // restyle.
    m_iconLabel->setPixmap(tintedPixmap(m_icon, kIconSize, c.textMuted(), devicePixelRatioF()));
    setTextColor(m_message, c.textMuted());
    if (m_hint)
        setTextColor(m_hint, c.textSecondary());
}

#include "moc_app_empty_state.cpp"
