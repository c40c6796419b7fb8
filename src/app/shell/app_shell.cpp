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
    : QWidget(parent), m_container(context.container), m_router(context.router), m_page(page) {
    setObjectName(QStringLiteral("appShell"));
    auto* timers = new SidePanelHoverTimers(m_container, this);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_sidebar = new ShellSidebar(m_container, m_router, timers, this);
    m_row->addWidget(m_sidebar);
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_identityBar = new ShellIdentityBar(m_container, m_router, m_content);
    column->addWidget(m_identityBar);
    m_page->setParent(m_content);
    column->addWidget(m_page, 1);
    m_row->addWidget(m_content, 1);

    m_panel = new ShellSidePanel(m_container, m_router, timers, this);
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(kPanelSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_slideValue = v.toReal();
        layoutOverlays();
    });
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        if (m_slideValue <= 0.0)
            m_panel->finishHide();
    });

    m_consumer = new Consumer(m_container, this, [this] {
        const auto group = m_consumer->watch(sidePanelGroupProvider);
        const bool open = group.has_value() && m_wide;
        if (open != m_panelOpen) {
            // A tap anywhere outside an open panel closes it. The presses are caught on their way to
            // the widgets instead of by a layer over the frame, so pointer movement still reaches the
            // sidebar beneath: its hover timers keep the panel open while the pointer rests there.
            if (open)
                qApp->installEventFilter(this);
            else
                qApp->removeEventFilter(this);
            // The panel slides in beside the sidebar and the screen slides right with it (and back).
            m_panelOpen = open;
            m_slide->stop();
            m_slide->setStartValue(m_slideValue);
            m_slide->setEndValue(open ? 1.0 : 0.0);
            m_slide->start();
        }
        layoutOverlays();
    });
    m_consumer->rebuildNow();
    updateFace();
}

AppShell::~AppShell() = default;

void AppShell::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    updateFace();
}

bool AppShell::eventFilter(QObject* watched, QEvent* event) {
    if (m_panelOpen && watched->isWidgetType() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* target = static_cast<QWidget*>(watched);
        const bool inFrame = target == this || isAncestorOf(target);
        const bool inPanel = target == m_panel || m_panel->isAncestorOf(target);
        if (inFrame && !inPanel) {
            // The tap only closes the panel; it does not also act on the control beneath.
            m_container.set(sidePanelGroupProvider, std::optional<QString>());
            return true;
        }
    }
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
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
    if (m_faceSet && wide == m_wide)
        return;
    m_faceSet = true;
    m_wide = wide;
    m_sidebar->setVisible(wide);
    m_identityBar->setVisible(wide);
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
        m_container.set(sidePanelGroupProvider, std::optional<QString>());
    }
    // The frame's forced theme changed after the window's face watchers looked: they look again.
    for (auto* watcher : findChildren<TokenContextWatcher*>())
        watcher->recheck();
    m_consumer->rebuildNow();
}

void AppShell::layoutOverlays() {
    const int x = m_sidebar->isVisible() ? m_sidebar->width() : 0;
    const int hidden = int(std::lround((1.0 - m_slideValue) * kSidePanelWidth));
    m_content->setContentsMargins(kSidePanelWidth - hidden, 0, 0, 0);
    m_panel->setGeometry(x - hidden, 0, kSidePanelWidth, height());
    // The panel comes out from under the sidebar: stacked above the screen and below the sidebar, so
    // the part still behind the sidebar never shows, whatever the point of the slide.
    m_panel->raise();
    m_sidebar->raise();
}

#include "moc_app_shell.cpp"
