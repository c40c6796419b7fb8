#include "shared/widgets/app_error_state.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>

AppErrorState::AppErrorState(std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent), m_text(new QLabel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->setSpacing(12);
    m_text->setObjectName(QStringLiteral("erro"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setFont(appFont(14));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_text);
    if (onRetry) {
        m_retry = new AppButton(QStringLiteral("Tentar novamente"), AppButton::Kind::Outlined);
        m_retry->setObjectName(QStringLiteral("tentarNovamente"));
        connect(m_retry, &QPushButton::clicked, this, [retry = std::move(onRetry)] { retry(); });
        layout->addWidget(m_retry, 0, Qt::AlignHCenter);
    }
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

QString AppErrorState::text() const {
    return m_text->text();
}

void AppErrorState::setText(const QString& text) {
    m_text->setText(text);
}

void AppErrorState::restyle() {
    setTextColor(m_text, AppColorsCtx::col(this).textSecondary());
}
