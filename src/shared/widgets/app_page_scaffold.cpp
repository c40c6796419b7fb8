/*
 * Frames a page: the optional bars and the scroll area stack in one outer layout, and the heading
 * and sections share a column inside the scroll area. The constructor builds all but the bars,
 * which are put in or taken out later. restyle runs at construction and on each token change, when
 * it shows either the heading or the narrow-only widgets and is followed by faceChanged. Key
 * presses that the page's children leave unhandled come up to keyPressEvent, which can turn Enter
 * into a click.
 */
#include "shared/widgets/app_page_scaffold.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_content_constraint.h"
#include "shared/widgets/app_focus_keeper.h"
#include "shared/widgets/app_scroll_area.h"
#include "shared/widgets/app_tab_order.h"
#include "shared/widgets/app_wrapped_label.h"
#include "shared/widgets/widget_style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

AppPageScaffold::AppPageScaffold(int contentMaxWidth, QWidget* parent)
    : QWidget(parent), m_outer(new QVBoxLayout(this)), m_scroll(new AppScrollArea), m_header(new QWidget),
      m_headerLayout(new QHBoxLayout(m_header)), m_title(new QLabel), m_subtitle(new AppWrappedLabel) {
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    // A page's controls fold, leave and wait for their writes under the keys: the keys stay on the page.
    AppFocusKeeper::install();

    m_header->setObjectName(QStringLiteral("pageHeader"));
    m_headerLayout->setContentsMargins(0, 8, 0, 6);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setFont(appFont(22, QFont::Bold));
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    m_subtitle->setFont(appFont(13));
    m_subtitle->setWordWrap(true);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    m_headerLayout->addLayout(titles, 1);

    auto* holder = new QWidget;
    m_column = new QVBoxLayout(holder);
    m_column->setContentsMargins(16, 8, 16, 16);
    m_column->setSpacing(kSectionSpacing);
    // The heading scrolls with the column it names.
    m_column->addWidget(m_header);
    m_scroll->setWidget(new AppContentConstraint(holder, contentMaxWidth));
    m_outer->addWidget(m_scroll, 1);

    restyle();
    new TokenContextWatcher(this, [this] {
        // The page's own colours and visibility come first, so a screen answering faceChanged
        // finds the heading in its new state.
        restyle();
        Q_EMIT faceChanged();
    });
    // Tab reads the page as it is laid out, its top bar first, whatever the screen made late.
    keepTabOrderThreaded(this);
}

bool AppPageScaffold::isWide() const {
    return AppColorsCtx::isWide(this);
}

void AppPageScaffold::showOnlyWhenNarrow(QWidget* widget) {
    m_narrowOnly.append(widget);
    // Set at once for the present face; restyle keeps it right afterwards. The list holds guarded
    // pointers, so a widget may be deleted without being taken off it.
    widget->setVisible(!isWide());
}

void AppPageScaffold::setTopBar(QWidget* bar) {
    // The old bar is deleted from the event loop, so a bar can be replaced from one of its own
    // signals. Null leaves the page without a top bar.
    if (m_top)
        m_top->deleteLater();
    m_top = bar;
    if (bar)
        m_outer->insertWidget(0, bar);
}

void AppPageScaffold::setBottomBar(QWidget* bar) {
    if (m_bottom)
        m_bottom->deleteLater();
    m_bottom = bar;
    if (bar)
        m_outer->addWidget(bar);
}

AppPageTopBar* AppPageScaffold::useAppTopBar(ProviderContainer& container, Router& router,
                                             const AppPageTopBarOptions& options) {
    const auto& build = appPageBars().topBar;
    AppPageTopBar* bar = build ? build(container, router, options, this) : nullptr;
    // Runs for null too: with no builder, or one that returns null, a bar set earlier is removed.
    setTopBar(bar ? bar->widget() : nullptr);
    return bar;
}

AppPageBottomNav* AppPageScaffold::useAppBottomNav(ProviderContainer& container, Router& router,
                                                   const QString& currentId) {
    const auto& build = appPageBars().bottomNav;
    AppPageBottomNav* nav = build ? build(container, router, currentId, this) : nullptr;
    setBottomBar(nav ? nav->widget() : nullptr);
    return nav;
}

void AppPageScaffold::setTitle(const QString& title) {
    m_title->setText(title);
}

void AppPageScaffold::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    // Hidden when empty, so no blank line or spacing is left under the title.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QString AppPageScaffold::title() const {
    return m_title->text();
}

QString AppPageScaffold::subtitle() const {
    return m_subtitle->text();
}

void AppPageScaffold::setHeaderAction(QWidget* action) {
    // The titles have stretch 1 and the action 0, which pushes it to the right. Each call adds
    // another widget beside the earlier ones.
    m_headerLayout->addWidget(action, 0, Qt::AlignVCenter);
}

void AppPageScaffold::addSection(QWidget* section, int stretch) {
    m_column->addWidget(section, stretch);
}

void AppPageScaffold::addSpacing(int size) {
    m_column->addSpacing(size);
}

void AppPageScaffold::addStretch() {
    m_column->addStretch();
}

void AppPageScaffold::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // Below the wide breakpoint the narrow top bar carries the heading.
    m_header->setVisible(c.isDesktopLight());
    setTextColor(m_title, c.textPrimary());
    setTextColor(m_subtitle, c.textSecondary());
    for (const auto& w : std::as_const(m_narrowOnly))
        if (w)
            w->setVisible(!c.isDesktopLight());
}

void AppPageScaffold::keyPressEvent(QKeyEvent* event) {
    // Enter a button of the page let go of comes up here: it is pressed, as a click would.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    // Only a plain first press counts. Keypad Enter carries KeypadModifier, so that bit is masked
    // out before the test; Ctrl+Enter or a held key goes to the base class. A check box does not
    // qualify, nor does a button outside this page.
    if (enter && !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) && isAncestorOf(button) &&
        button->isEnabled()) {
        bool emDialogo = false;
        // A dialog embedded in the page keeps Enter for itself: the walk goes from the button up
        // to the page and stops at the first QDialog.
        for (const QWidget* w = button; w && w != this && !emDialogo; w = w->parentWidget())
            emDialogo = qobject_cast<const QDialog*>(w) != nullptr;
        if (!emDialogo) {
            event->accept();
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

#include "moc_app_page_scaffold.cpp"
