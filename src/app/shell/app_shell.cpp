#include "app/shell/app_shell.h"

#include "app/quillmar_app.h"
#include "app/shell/shell_side_panel.h"
#include "app/shell/shell_sidebar.h"
#include "app/shell/shell_widgets.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/theme_context.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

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

#include "moc_app_shell.cpp"
