#include "app/shell/app_shell.h"

#include "app/quillmar_app.h"
#include "app/shell/shell_chrome.h"
#include "app/shell/shell_widgets.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/acesso_usuario.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

// ------------------------------------------------------------------ AppShell

AppShell::AppShell(QWidget* page, const RouteContext& context, QWidget* parent)
    : QWidget(parent), container_(context.container), router_(context.router), page_(page) {
    setObjectName(QStringLiteral("appShell"));
    auto* timers = new SidePanelHoverTimers(container_, this);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    sidebar_ = new ShellSidebar(container_, router_, timers, this);
    row_->addWidget(sidebar_);
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    identityBar_ = new ShellIdentityBar(container_, router_, content_);
    column->addWidget(identityBar_);
    page_->setParent(content_);
    column->addWidget(page_, 1);
    row_->addWidget(content_, 1);

    panel_ = new ShellSidePanel(container_, router_, timers, this);
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(kPanelSlideMs);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        slideValue_ = v.toReal();
        layoutOverlays();
    });
    connect(slide_, &QVariantAnimation::finished, this, [this] {
        if (slideValue_ <= 0.0)
            panel_->finishHide();
    });

    consumer_ = new Consumer(container_, this, [this] {
        const auto group = consumer_->watch(sidePanelGroupProvider);
        const bool open = group.has_value() && wide_;
        if (open != panelOpen_) {
            // A tap anywhere outside an open panel closes it. The presses are caught on their way to
            // the widgets instead of by a layer over the frame, so pointer movement still reaches the
            // sidebar beneath: its hover timers keep the panel open while the pointer rests there.
            if (open)
                qApp->installEventFilter(this);
            else
                qApp->removeEventFilter(this);
            // The panel slides in beside the sidebar and the screen slides right with it (and back).
            panelOpen_ = open;
            slide_->stop();
            slide_->setStartValue(slideValue_);
            slide_->setEndValue(open ? 1.0 : 0.0);
            slide_->start();
        }
        layoutOverlays();
    });
    consumer_->rebuildNow();
    updateFace();
}

AppShell::~AppShell() = default;

void AppShell::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (window() != watchedWindow_) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    updateFace();
}

bool AppShell::eventFilter(QObject* watched, QEvent* event) {
    if (panelOpen_ && watched->isWidgetType() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* target = static_cast<QWidget*>(watched);
        const bool inFrame = target == this || isAncestorOf(target);
        const bool inPanel = target == panel_ || panel_->isAncestorOf(target);
        if (inFrame && !inPanel) {
            // The tap only closes the panel; it does not also act on the control beneath.
            container_.set(sidePanelGroupProvider, std::optional<QString>());
            return true;
        }
    }
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        updateFace();
    return QWidget::eventFilter(watched, event);
}

void AppShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateFace();
    layoutOverlays();
}

void AppShell::updateFace() {
    const bool wide = AppColorsCtx::isWide(this);
    if (faceSet_ && wide == wide_)
        return;
    faceSet_ = true;
    wide_ = wide;
    sidebar_->setVisible(wide);
    identityBar_->setVisible(wide);
    setProperty("appThemeDark", wide ? QVariant(false) : QVariant());
    if (wide) {
        // The desktop frame is always light, whatever the theme mode.
        setPalette(QuillmarApp::lightPalette());
        setAutoFillBackground(true);
        auto pal = palette();
        pal.setColor(QPalette::Window, kDesktopBackground);
        setPalette(pal);
    } else {
        setPalette(QPalette());
        setAttribute(Qt::WA_SetPalette, false);
        setAutoFillBackground(false);
        container_.set(sidePanelGroupProvider, std::optional<QString>());
    }
    // The frame's forced theme changed after the window's face watchers looked: they look again.
    for (auto* watcher : findChildren<TokenContextWatcher*>())
        watcher->recheck();
    consumer_->rebuildNow();
}

void AppShell::layoutOverlays() {
    const int x = sidebar_->isVisible() ? sidebar_->width() : 0;
    const int hidden = int(std::lround((1.0 - slideValue_) * kSidePanelWidth));
    content_->setContentsMargins(kSidePanelWidth - hidden, 0, 0, 0);
    panel_->setGeometry(x - hidden, 0, kSidePanelWidth, height());
    // The panel comes out from under the sidebar: stacked above the screen and below the sidebar, so
    // the part still behind the sidebar never shows, whatever the point of the slide.
    panel_->raise();
    sidebar_->raise();
}

// ------------------------------------------------------------------ sidebar

// Long on purpose: builds the sidebar's fixed parts top to bottom in the order they show.
ShellSidebar::ShellSidebar(ProviderContainer& container, Router& router, SidePanelHoverTimers* timers,
                           QWidget* parent)
    : QWidget(parent), container_(container), router_(router), timers_(timers) {
    setObjectName(QStringLiteral("shellSidebar"));
    setAutoFillBackground(true);
    auto pal = palette();
    pal.setColor(QPalette::Window, kChromeNavy);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 20, 12, 12);
    column->setSpacing(0);

    auto* logo = new ChromeButton(this);
    logo_ = logo;
    logo->setToolTip(QStringLiteral("Ir para o painel"));
    logo->setFixedHeight(44);
    logo->painter = [this](QPainter& p, const QRect& r, bool) {
        QPixmap image(collapsed_ ? QStringLiteral(":/images/app_ios_1024_sem_transparencia.png")
                                 : QStringLiteral(":/images/logo_quillmar.png"));
        if (!image.isNull()) {
            const QSize target =
                collapsed_ ? QSize(34, 34) : image.size().scaled(r.size(), Qt::KeepAspectRatio);
            const QRect box(collapsed_ ? QPoint(r.center().x() - 17, r.center().y() - 17)
                                       : QPoint(r.left(), r.center().y() - target.height() / 2),
                            target);
            p.drawPixmap(box, image);
            return;
        }
        p.setPen(Qt::white);
        p.setFont(chromeFont(collapsed_ ? 16 : 20, QFont::Bold));
        p.drawText(r, Qt::AlignVCenter | (collapsed_ ? Qt::AlignHCenter : Qt::AlignLeft),
                   collapsed_ ? QStringLiteral("Q") : QStringLiteral("Quillmar"));
    };
    connect(logo, &QAbstractButton::clicked, this, [this] { router_.go(QStringLiteral("/home")); });
    column->addWidget(logo);
    column->addSpacing(16);
    selector_ = new ShellBarcoSelector(container_, this);
    column->addWidget(selector_);
    column->addSpacing(24);
    auto* rule = new QWidget(this);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    auto rulePal = rule->palette();
    rulePal.setColor(QPalette::Window, kHoverFill);
    rule->setPalette(rulePal);
    column->addWidget(rule);
    column->addSpacing(12);
    entries_ = new QVBoxLayout;
    entries_->setSpacing(4);
    column->addLayout(entries_);
    column->addStretch(1);

    auto* rule2 = new QWidget(this);
    rule2->setFixedHeight(1);
    rule2->setAutoFillBackground(true);
    rule2->setPalette(rulePal);
    column->addWidget(rule2);
    column->addSpacing(8);
    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("sidebarVersion"));
    version_->setAlignment(Qt::AlignCenter);
    version_->setFont(chromeFont(10, QFont::Normal));
    auto versionPal = version_->palette();
    versionPal.setColor(QPalette::WindowText, kFaintText);
    version_->setPalette(versionPal);
    column->addWidget(version_);
    column->addSpacing(8);

    auto* collapse = new ChromeButton(this);
    footer_ = collapse;
    collapse->setObjectName(QStringLiteral("sidebarCollapse"));
    collapse->setFixedHeight(38);
    collapse->painter = [this](QPainter& p, const QRect& r, bool hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(hovered ? kHoverFill : kButtonFill);
        p.drawRoundedRect(r, 10, 10);
        p.setPen(QPen(kChromeAccent, 2));
        const QPoint c = collapsed_ ? r.center() : QPoint(r.left() + 22, r.center().y());
        const int d = collapsed_ ? 1 : -1;
        p.drawLine(c + QPoint(-3 * d, -5), c + QPoint(3 * d, 0));
        p.drawLine(c + QPoint(3 * d, 0), c + QPoint(-3 * d, 5));
        if (!collapsed_) {
            p.setPen(kChromeText);
            p.setFont(chromeFont(12, QFont::Bold));
            p.drawText(r.adjusted(40, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("Reduzir menu"));
        }
    };
    connect(collapse, &QAbstractButton::clicked, this,
            [this] { container_.set(sidebarCollapsedProvider, !container_.read(sidebarCollapsedProvider)); });
    column->addWidget(collapse);

    collapse->setToolTip(QString());
    widthAnimation_ = new QPropertyAnimation(this, "fixedWidthValue", this);
    widthAnimation_->setDuration(150);
    widthAnimation_->setEasingCurve(QEasingCurve::OutQuad);

    connect(&router_, &Router::currentChanged, this, [this] { render(); });
    consumer_ = new Consumer(container_, this, [this] { render(); });
    consumer_->rebuildNow();
}

QString ShellSidebar::versionText() const {
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral("v...") : QStringLiteral("v") + v;
}

QStringList ShellSidebar::visibleEntryLabels() const {
    QStringList labels;
    for (const auto& [id, active] : shown_)
        labels << shellEntryLabel(id);
    return labels;
}

QString ShellSidebar::activeEntryLabel() const {
    for (const auto& [id, active] : shown_)
        if (active)
            return shellEntryLabel(id);
    return {};
}

void ShellSidebar::activateEntry(const QString& id) {
    for (const auto& e : shellNavEntries()) {
        if (e.id != id)
            continue;
        const bool active = shellEntryIsActive(router_.current().path, e.route, e.id);
        if (shellHasPanel(e.id)) {
            container_.set(sidePanelGroupProvider, std::optional<QString>());
            router_.go(e.route);
        } else if (!active) {
            router_.go(e.route);
        }
    }
}

qreal ShellSidebar::entryProgress(const QString& key) const {
    return entryProgress_.value(key, 0.0);
}

void ShellSidebar::animateEntry(const QString& key, qreal target) {
    auto* animation = entryAnimations_.value(key);
    if (!entryProgress_.contains(key)) {
        entryProgress_.insert(key, target); // first sight: no animation
        return;
    }
    if (animation && animation->endValue().toReal() == target &&
        animation->state() == QAbstractAnimation::Running)
        return;
    if (qFuzzyCompare(1.0 + entryProgress_.value(key), 1.0 + target))
        return;
    if (!animation) {
        animation = new QVariantAnimation(this);
        animation->setDuration(150);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, key](const QVariant& v) {
            entryProgress_.insert(key, v.toReal());
            for (auto* child : findChildren<QAbstractButton*>())
                child->update();
        });
        entryAnimations_.insert(key, animation);
    }
    animation->stop();
    animation->setStartValue(entryProgress_.value(key));
    animation->setEndValue(target);
    animation->start();
}

// Long on purpose: one redraw of the entries in the order they show, from one reading of who is looking.
void ShellSidebar::render() {
    const bool collapsed = consumer_->watch(sidebarCollapsedProvider);
    const int targetWidth = collapsed ? kSidebarCollapsedWidth : kSidebarExpandedWidth;
    if (collapsed != collapsed_) {
        collapsed_ = collapsed;
        container_.set(sidePanelGroupProvider, std::optional<QString>());
        // Width changes slide over 150 ms; the first layout takes the width at once.
        if (isVisible()) {
            widthAnimation_->stop();
            widthAnimation_->setStartValue(width());
            widthAnimation_->setEndValue(targetWidth);
            widthAnimation_->start();
        } else {
            setFixedWidth(targetWidth);
        }
    } else if (widthAnimation_->state() != QAbstractAnimation::Running) {
        setFixedWidth(targetWidth);
    }
    selector_->setCollapsed(collapsed_);
    version_->setText(versionText());
    version_->setToolTip(collapsed_ ? versionText() : QString());
    footer_->setToolTip(collapsed_ ? QStringLiteral("Expandir menu") : QString());
    const AcessoUsuario user = acessoAtual(*consumer_);
    const auto openGroup = consumer_->watch(sidePanelGroupProvider);
    logo_->update();
    footer_->update();

    // The entry buttons live as long as the sidebar and are only repainted: a button rebuilt under a
    // resting pointer would send the hover timers a leave and an enter, and the panel would flicker.
    shown_.clear();
    QList<QWidget*> tabChain{logo_, selector_};
    const QString path = router_.current().path;
    for (const auto& e : shellNavEntries()) {
        ChromeButton* button = entryButtons_.value(e.id);
        if (!button) {
            button = new ChromeButton(this);
            button->setObjectName(QStringLiteral("sidebarEntry:") + e.id);
            button->setFixedHeight(44);
            button->setAccessibleName(e.label);
            const QString id = e.id;
            connect(button, &QAbstractButton::clicked, this, [this, id] { activateEntry(id); });
            if (shellHasPanel(e.id)) {
                button->onEnter = [this, id] { timers_->entryEntered(id); };
                button->onLeave = [this] { timers_->entryLeft(); };
            }
            entries_->addWidget(button);
            entryButtons_.insert(e.id, button);
        }
        // A refused entry takes no room at all.
        const bool permitted = user.pode(e.target, true);
        button->setVisible(permitted);
        if (!permitted)
            continue;
        const bool active = shellEntryIsActive(path, e.route, e.id);
        const bool open = openGroup && *openGroup == e.id;
        shown_.append({e.id, active});
        button->setToolTip(collapsed_ && !shellHasPanel(e.id) ? e.label : QString());
        const bool hasPanel = shellHasPanel(e.id);
        const bool isCollapsed = collapsed_;
        // The active bar's width and the chevron's quarter turn animate over 150 ms.
        animateEntry(QStringLiteral("bar:") + e.id, active ? 1.0 : 0.0);
        animateEntry(QStringLiteral("chevron:") + e.id, open ? 1.0 : 0.0);
        const ShellSidebar* self = this;
        button->painter = [self, e, active, open, hasPanel, isCollapsed](QPainter& p, const QRect& r,
                                                                         bool hovered) {
            const qreal bar = self->entryProgress(QStringLiteral("bar:") + e.id);
            const qreal turn = self->entryProgress(QStringLiteral("chevron:") + e.id);
            const bool lit = active || open;
            if (lit || hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(kHoverFill);
                p.drawRoundedRect(r, 10, 10);
            }
            if (bar > 0.0) {
                p.setPen(Qt::NoPen);
                p.setBrush(kChromeAccent);
                p.drawRoundedRect(QRectF(r.left(), r.center().y() - 14, 3 * bar, 28), 1.5 * bar, 1.5);
            }
            const QColor fg = lit ? QColor(Qt::white) : kChromeText;
            const QRectF iconBox = isCollapsed ? QRectF(r.center().x() - 10, r.center().y() - 10, 20, 20)
                                               : QRectF(r.left() + 14, r.center().y() - 10, 20, 20);
            drawIcon(p, e.icon, iconBox, fg);
            if (isCollapsed)
                return;
            p.setPen(fg);
            p.setFont(chromeFont(14, lit ? QFont::Bold : QFont::Medium));
            const QRect textBox = r.adjusted(46, 0, hasPanel ? -30 : -8, 0);
            p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                       p.fontMetrics().elidedText(e.label, Qt::ElideRight, textBox.width()));
            if (hasPanel) {
                p.save();
                p.setPen(QPen(fg, 1.8));
                p.translate(r.right() - 16, r.center().y());
                p.rotate(90.0 * turn); // right-pointing at rest, down while the panel is open
                p.drawLine(QPointF(-2, -4), QPointF(2, 0));
                p.drawLine(QPointF(2, 0), QPointF(-2, 4));
                p.restore();
            }
        };
        button->update();
        tabChain << button;
    }
    // Entries are made after the footer exists; keep Tab going top to bottom.
    tabChain << footer_;
    for (int i = 0; i + 1 < tabChain.size(); ++i)
        QWidget::setTabOrder(tabChain[i], tabChain[i + 1]);
}

// ------------------------------------------------------------------ side panel

ShellSidePanel::ShellSidePanel(ProviderContainer& container, Router& router, SidePanelHoverTimers* timers,
                               QWidget* parent)
    : QWidget(parent), container_(container), router_(router), timers_(timers) {
    setObjectName(QStringLiteral("shellSidePanel"));
    setFocusPolicy(Qt::ClickFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 18, 12, 8);
    column->setSpacing(4);
    items_ = new QVBoxLayout;
    items_->setSpacing(2);
    column->addLayout(items_);
    column->addStretch(1);
    hide();
    connect(&router_, &Router::currentChanged, this, [this] { render(); });
    consumer_ = new Consumer(container_, this, [this] { render(); });
    consumer_->rebuildNow();
}

QStringList ShellSidePanel::itemLabels() const {
    QStringList out;
    for (const auto& item : shellPanelItems(group_))
        out << item.label;
    return out;
}

QString ShellSidePanel::activeItemLabel() const {
    for (const auto& item : shellPanelItems(group_))
        if (shellPanelItemIsActive(router_.current().path, item.route))
            return item.label;
    return {};
}

void ShellSidePanel::activateItem(int index) {
    const auto items = shellPanelItems(group_);
    if (index < 0 || index >= items.size())
        return;
    const QString route = items[index].route;
    container_.set(sidePanelGroupProvider, std::optional<QString>());
    router_.go(route);
}

void ShellSidePanel::render() {
    const auto group = consumer_->watch(sidePanelGroupProvider);
    const auto* shell = qobject_cast<AppShell*>(parentWidget());
    const bool show = group.has_value() && shell && shell->isWide() && shellHasPanel(*group);
    if (!show && isVisible() && shell && shell->isWide())
        return; // slides out with its content; finishHide clears it
    group_ = show ? *group : QString();
    while (auto* item = items_->takeAt(0)) {
        if (auto* w = item->widget())
            w->deleteLater();
        delete item;
    }
    setVisible(show);
    if (!show)
        return;
    auto* heading = new QLabel(shellEntryLabel(group_), this);
    heading->setObjectName(QStringLiteral("sidePanelHeading"));
    heading_ = heading;
    auto headingFont = chromeFont(11.5, QFont::Bold);
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    heading->setFont(headingFont);
    heading->setStyleSheet(QStringLiteral("color: #B3BDD4; padding-bottom: 8px;"));
    items_->addWidget(heading);
    const QString path = router_.current().path;
    const auto items = shellPanelItems(group_);
    for (int i = 0; i < items.size(); ++i) {
        const auto item = items[i];
        const bool active = shellPanelItemIsActive(path, item.route);
        auto* button = new ChromeButton(this);
        button->setObjectName(QStringLiteral("panelItem:") + item.label);
        button->setAccessibleName(item.label);
        button->setFixedHeight(48);
        button->painter = [item, active](QPainter& p, const QRect& r, bool hovered) {
            if (active || hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(kHoverFill);
                p.drawRoundedRect(r, 8, 8);
            }
            const QColor fg = active ? QColor(Qt::white) : kChromeText;
            drawIcon(p, ShellIcon::Dot, QRectF(r.left() + 10, r.center().y() - 8, 16, 16), fg);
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
        items_->addWidget(button);
    }
    setFocus(Qt::OtherFocusReason);
}

void ShellSidePanel::finishHide() {
    if (container_.read(sidePanelGroupProvider).has_value())
        return; // reopened meanwhile
    group_.clear();
    while (auto* item = items_->takeAt(0)) {
        if (auto* w = item->widget())
            w->deleteLater();
        delete item;
    }
    hide();
}

void ShellSidePanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        container_.set(sidePanelGroupProvider, std::optional<QString>());
        return;
    }
    QWidget::keyPressEvent(event);
}

void ShellSidePanel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    timers_->panelEntered();
}

void ShellSidePanel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    timers_->panelLeft();
}

void ShellSidePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A soft shadow to the right, then the navy column.
    for (int i = 0; i < 12; ++i) {
        QColor c(0, 0, 0, 12 - i);
        p.fillRect(QRect(width() - 12 + i, 0, 1, height()), c);
    }
    p.fillRect(rect().adjusted(0, 0, -12, 0), kPanelNavy);
    p.fillRect(QRect(12, 44, width() - 36, 1), kHoverFill);
}

#include "moc_app_shell.cpp"
