/*
 * Shows the screens of one sidebar group as a column of buttons and follows sidePanelGroupProvider
 * and the current route. Choosing an item or pressing Escape clears the provider, and the
 * pointer's coming and going is passed to the hover timers. Hiding takes two steps in a wide
 * shell: render() leaves the old content in place while the panel slides out, and finishHide()
 * then clears it.
 */
#include "app/shell/shell_side_panel.h"

#include "app/shell/shell_chrome.h"
#include "app/shell/shell_widgets.h"
#include "design/tokens/app_fixed_colors.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

ShellSidePanel::ShellSidePanel(ProviderContainer& container, Router& router, SidePanelHoverTimers* timers,
                               QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_timers(timers) {
    setObjectName(QStringLiteral("shellSidePanel"));
    setFocusPolicy(Qt::ClickFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 18, 12, 8);
    column->setSpacing(4);
    m_items = new QVBoxLayout;
    m_items->setSpacing(2);
    column->addLayout(m_items);
    column->addStretch(1);
    hide();
    connect(&m_router, &Router::currentChanged, this, [this] { render(); });
    m_consumer = new Consumer(m_container, this, [this] { render(); });
    m_consumer->rebuildNow();
}

QStringList ShellSidePanel::itemLabels() const {
    QStringList out;
    for (const auto& item : shellPanelItems(m_group))
        out << item.label;
    return out;
}

QString ShellSidePanel::activeItemLabel() const {
    // Stops at the first match, and gives an empty text when the current path belongs to none of
    // the items or to one with a query.
    for (const auto& item : shellPanelItems(m_group))
        if (shellPanelItemIsActive(m_router.current().path, item.route))
            return item.label;
    return {};
}

void ShellSidePanel::activateItem(int index) {
    const auto items = shellPanelItems(m_group);
    // The index counts in the order of shellPanelItems(), the same order in which render()
    // connects the buttons. An index outside the list is ignored.
    if (index < 0 || index >= items.size())
        return;
    const QString route = items[index].route;
    // Closes the panel before navigating, so it is already on its way out when the route changes.
    m_container.set(sidePanelGroupProvider, std::optional<QString>());
    m_router.go(route);
}

void ShellSidePanel::render() {
    const auto group = m_consumer->watch(sidePanelGroupProvider);
    const auto* shell = qobject_cast<AppShell*>(parentWidget());
    // The parent must be an AppShell in its wide form, and a group without items counts as no
    // panel.
    const bool show = group.has_value() && shell && shell->isWide() && shellHasPanel(*group);
    // Returning here also keeps m_group, so shownGroup() still names the old group during the
    // slide. In a narrow shell the code goes on and hides the panel at once.
    if (!show && isVisible() && shell && shell->isWide())
        return; // slides out with its content; finishHide clears it
    m_group = show ? *group : QString();
    // The layout item is deleted at once, the widget by deleteLater(), because a button's click
    // can lead here through the router and the button must outlive its own signal.
    while (auto* item = m_items->takeAt(0)) {
        if (auto* w = item->widget())
            w->deleteLater();
        delete item;
    }
    setVisible(show);
    if (!show)
        return;
    auto* heading = new QLabel(shellEntryLabel(m_group), this);
    heading->setObjectName(QStringLiteral("sidePanelHeading"));
    m_heading = heading;
    auto headingFont = chromeFont(11.5, QFont::Bold);
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    heading->setFont(headingFont);
    heading->setStyleSheet(
        QStringLiteral("color: %1; padding-bottom: 8px;").arg(appCss(AppFixed::kChromeText)));
    m_items->addWidget(heading);
    const QString path = m_router.current().path;
    const auto items = shellPanelItems(m_group);
    for (int i = 0; i < items.size(); ++i) {
        const auto item = items[i];
        const bool active = shellPanelItemIsActive(path, item.route);
        auto* button = new ChromeButton(this);
        button->setObjectName(QStringLiteral("panelItem:") + item.label);
        button->setAccessibleName(item.label);
        button->setFixedHeight(48);
        // Label and active state are captured by value and stay fixed for this button; a route
        // change calls render(), which builds new buttons.
        button->painter = [item, active](QPainter& p, const QRect& r, bool hovered) {
            if (active || hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(kHoverFill);
                p.drawRoundedRect(r, 8, 8);
            }
            const QColor fg = active ? appFixed(AppFixed::kWhite) : kChromeText;
            drawIcon(p, ShellIcon::Dot, QRectF(r.left() + 10, r.center().y() - 8, 16, 16), fg);
            // The row of 48 leaves a text box 36 high: the label takes 18 from y 6, the
            // description 18 from y 23.
            const QRect text = r.adjusted(36, 6, -8, -6);
            p.setPen(fg);
            p.setFont(chromeFont(12, active ? QFont::Bold : QFont::Medium));
            p.drawText(QRect(text.left(), text.top(), text.width(), text.height() / 2),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(item.label, Qt::ElideRight, text.width()));
            p.setPen(kFaintText);
            p.setFont(chromeFont(10, QFont::Normal));
            p.drawText(QRect(text.left(), text.center().y(), text.width(), text.height() / 2),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(item.description, Qt::ElideRight, text.width()));
        };
        connect(button, &QAbstractButton::clicked, this, [this, i] { activateItem(i); });
        m_items->addWidget(button);
    }
    // Takes the keyboard so that Escape reaches keyPressEvent() without a click on the panel
    // first.
    setFocus(Qt::OtherFocusReason);
}

void ShellSidePanel::finishHide() {
    // Without this check, a group set again during the slide would lose its freshly built buttons.
    if (m_container.read(sidePanelGroupProvider).has_value())
        return; // reopened meanwhile
    m_group.clear();
    while (auto* item = m_items->takeAt(0)) {
        if (auto* w = item->widget())
            w->deleteLater();
        delete item;
    }
    hide();
}

void ShellSidePanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Clears only the wish for a panel; the hiding itself follows from the provider's change.
        // Returning keeps the key from going on to the parent.
        m_container.set(sidePanelGroupProvider, std::optional<QString>());
        return;
    }
    QWidget::keyPressEvent(event);
}

void ShellSidePanel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // The panel reports to the same timers as the sidebar entries, which lets the pointer cross
    // from one to the other without closing it.
    m_timers->panelEntered();
}

void ShellSidePanel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_timers->panelLeft();
}

void ShellSidePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A soft shadow to the right, then the navy column.
    for (int i = 0; i < 12; ++i) {
        // The alpha falls from 12 beside the column to 1 at the outer edge. At a width of 280 the
        // column fills x 0 to 267 and the shadow 268 to 279.
        QColor c = appFixed(AppFixed::kBlack);
        c.setAlpha(12 - i);
        p.fillRect(QRect(width() - 12 + i, 0, 1, height()), c);
    }
    p.fillRect(rect().adjusted(0, 0, -12, 0), kPanelNavy);
    // The line under the heading keeps 12 free on both sides of the column: at 280 it is 244 long
    // and runs from 12 to 256.
    p.fillRect(QRect(12, 44, width() - 36, 1), kHoverFill);
}

#include "moc_shell_side_panel.cpp"
