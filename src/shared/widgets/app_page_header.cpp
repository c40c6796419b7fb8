/*
 * Builds the wide page header, a back button beside a title, and decides where going back leads. A
 * click runs goBack, which hands over to the callback when there is one and otherwise asks the
 * navigator. restyle sets visibility, icon and text colour together; it runs once at the end of
 * construction and again from the token watcher.
 */
#include "shared/widgets/app_page_header.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/page_navigator.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

AppPageHeader::AppPageHeader(QString title, std::optional<QString> fallbackRoute,
                             std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), m_fallback(std::move(fallbackRoute)), m_onBack(std::move(onBack)),
      m_back(new QToolButton(this)), m_title(new QLabel(title, this)) {
    setFixedHeight(kHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_back->setToolTip(QStringLiteral("Voltar"));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setIconSize(QSize(24, 24));
    m_back->setFixedSize(40, 40);
    connect(m_back, &QToolButton::clicked, this, &AppPageHeader::goBack);
    m_title->setFont(appFont(22, QFont::Bold));
    // Ignored width keeps a long title from widening the page: the label takes what the button
    // leaves.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_back);
    layout->addWidget(m_title, 1);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

QString AppPageHeader::title() const {
    return m_title->text();
}

void AppPageHeader::goBack() {
    if (m_onBack) {
        m_onBack();
        return;
    }
    // Looked up at each call, so a navigator set after construction counts.
    const auto navigator = m_navigator ? m_navigator : PageNavigator::defaultNavigator();
    if (navigator && navigator->canPop()) {
        navigator->pop();
        return;
    }
    if (navigator && m_fallback)
        navigator->go(*m_fallback);
}

void AppPageHeader::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // Set again at each restyle, so a setVisible from outside lasts only until the next one.
    setVisible(c.isDesktopLight());
    m_back->setIcon(QIcon(tintedPixmap(appIcon(AppGlyph::Back), 24, c.textPrimary(), devicePixelRatioF())));
    setTextColor(m_title, c.textPrimary());
}

#include "moc_app_page_header.cpp"
