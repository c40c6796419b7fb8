/*
 * Shows a failed read as an icon, an optional title, a text and an optional retry button, centred
 * as one block. failureText() picks the wording from the exception and is separate from the
 * widget: the caller passes its result to set() or setText(). The retry lives in m_onRetry, which
 * the button reads at click time, so replacing it needs no new connection.
 */
#include "shared/widgets/app_error_state.h"

#include "core/http/app_exception.h"
#include "core/http/http_messages.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_break_anywhere_label.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>

AppErrorState::AppErrorState(std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent), m_icon(new QLabel), m_title(new AppBreakAnywhereLabel),
      m_text(new AppBreakAnywhereLabel) {
    setObjectName(QStringLiteral("erroEstado"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->setSpacing(12);
    m_icon->setObjectName(QStringLiteral("erroIcone"));
    m_icon->setAlignment(Qt::AlignCenter);
    m_title->setObjectName(QStringLiteral("erroTitulo"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(appFont(14, QFont::DemiBold));
    // Hidden until setTitle() gets some text, so an untitled error leaves no gap above its text.
    m_title->hide();
    m_text->setObjectName(QStringLiteral("erro"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFont(appFont(14));
    // Mark, texts and button stay together in the middle of whatever room the part gives.
    layout->addStretch(1);
    layout->addWidget(m_icon);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    layout->addStretch(1);
    // Comes after the layout is filled, because setRetry() finds the button's place by counting
    // the items.
    setRetry(std::move(onRetry));
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

QString AppErrorState::failureText(const std::exception_ptr& failure, const QString& holderText) {
    const QString fixed = QStringLiteral("Não foi possível carregar estes dados.");
    // Failures from a recognised source get their user text, with the fixed sentence passed along.
    // Source::Other goes on to the holder's text below.
    if (failureInfoOf(failure).source != FailureInfo::Source::Other)
        return userTextOf(failure, fixed);
    // Trimming comes after the prefix is removed, so a text with nothing else but spaces counts as
    // empty and gives the fixed sentence.
    const QString own = AppException::withoutPrefix(holderText).trimmed();
    return own.isEmpty() ? fixed : own;
}

QString AppErrorState::text() const {
    return m_text->text();
}

void AppErrorState::setText(const QString& text) {
    m_text->setText(text);
}

QString AppErrorState::title() const {
    return m_title->text();
}

void AppErrorState::setTitle(const QString& title) {
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

void AppErrorState::set(const QString& title, const QString& text, std::function<void()> onRetry) {
    setTitle(title);
    setText(text);
    // An empty function leaves the earlier retry in place, so the texts can change without passing
    // it again.
    if (onRetry)
        setRetry(std::move(onRetry));
}

void AppErrorState::setRetry(std::function<void()> onRetry) {
    m_onRetry = std::move(onRetry);
    // The button is built once. On later calls the new function is already stored by now, and the
    // existing click handler will pick it up.
    if (!m_onRetry || m_retry)
        return;
    m_retry = new AppButton(QStringLiteral("Tentar novamente"), AppButton::Kind::Outlined);
    m_retry->setObjectName(QStringLiteral("tentarNovamente"));
    // In a narrow cell the button gives way (its text elides) rather than widen the page.
    m_retry->setMinimumWidth(48);
    // The retry runs from a copy: it may rebuild the screen that owns this piece.
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (auto retry = m_onRetry)
            retry();
    });
    auto* box = static_cast<QVBoxLayout*>(layout());
    // Before the first retry the layout holds a stretch, the icon, the title, the text and a
    // stretch: five items. Index 5 - 1 = 4 puts the button under the text and above the closing
    // stretch, so it stays in the centred block.
    box->insertWidget(box->count() - 1, m_retry, 0, Qt::AlignHCenter);
}

void AppErrorState::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // The icon is tinted for the current theme and screen ratio, so a theme change needs a new
    // pixmap.
    m_icon->setPixmap(tintedPixmap(appIcon(AppGlyph::ErrorCircle), 32, c.danger(), devicePixelRatioF()));
    setTextColor(m_title, c.textPrimary());
    setTextColor(m_text, c.textSecondary());
}

#include "moc_app_error_state.cpp"
