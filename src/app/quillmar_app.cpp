#include "app/quillmar_app.h"

#include "app/app_routes.h"
#include "app/error_panel.h"
#include "app/not_found_screen.h"
#include "app/placeholder_screen.h"
#include "core/reporting/error_reporter.h"
#include "core/state/consumer.h"
#include "core/theme/theme_mode.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_theme.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_focus_keeper.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_style.h"
#include "shared/widgets/page_navigator.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVBoxLayout>

QPalette QuillmarApp::lightPalette() {
    return appThemePalette(false);
}

QPalette QuillmarApp::darkPalette() {
    return appThemePalette(true);
}

QuillmarApp::QuillmarApp(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(container.read(appRouterProvider)) {
    setObjectName(QStringLiteral("quillmarApp"));
    AppStyle::install();
    AppFocusKeeper::install();
    // Screens built for this window, before they are placed in it, take its face.
    AppColorsCtx::setAppWindow(this);
    setWindowTitle(QStringLiteral("Quillmar"));
    setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    resize(1280, 800);

    auto* root = new QVBoxLayout(this);
    // The pages' layouts would hold the window at the widest face's minimum (the page stack keeps every
    // page's); updateMinimumSize() sets it instead.
    root->setSizeConstraint(QLayout::SetNoConstraint);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_bannerSlot = new QVBoxLayout;
    m_bannerSlot->setContentsMargins(0, 0, 0, 0);
    m_bannerSlot->setSpacing(0);
    root->addLayout(m_bannerSlot);
    m_pages = new QStackedWidget(this);
    root->addWidget(m_pages, 1);

    connect(m_router.get(), &Router::currentChanged, this, &QuillmarApp::syncPages);

    // The root messenger: messages that must outlive the screen that caused them land here.
    m_snackbarHost = new AppSnackbarHost(this);
    AppSnackbarHost::setRoot(m_snackbarHost);

    // The kit's pieces navigate (back buttons) and report click failures through these.
    struct RouterNavigator : PageNavigator {
        std::weak_ptr<Router> router;
        bool canPop() const override {
            auto r = router.lock();
            return r && r->canPop();
        }
        void pop() override {
            if (auto r = router.lock())
                r->pop();
        }
        void go(const QString& path) override {
            if (auto r = router.lock())
                r->go(path);
        }
    };
    auto navigator = std::make_shared<RouterNavigator>();
    navigator->router = m_router;
    PageNavigator::setDefault(navigator);
    AppAsyncActionButton::setUncaughtErrorHandler([](std::exception_ptr e) {
        reportUnexpectedError(QStringLiteral("Erro de ação"), exceptionText(e));
    });

    m_consumer = new Consumer(m_container, this, [this] {
        const auto mode = m_consumer->watch(themeModeProvider);
        const bool platformDark = m_consumer->watch(platformIsDarkProvider);
        applyTheme(themeIsDark(mode, platformDark), m_themed);
    });
    m_consumer->rebuildNow();
    if (m_router->depth() > 0)
        syncPages(true);
}

QuillmarApp::~QuillmarApp() {
    if (AppColorsCtx::appWindow() == this)
        AppColorsCtx::setAppWindow(nullptr);
    if (AppSnackbarHost::root() == m_snackbarHost)
        AppSnackbarHost::setRoot(nullptr);
}

QWidget* QuillmarApp::currentPage() const {
    return m_pages->currentWidget();
}

void QuillmarApp::addTopBanner(QWidget* banner) {
    m_bannerSlot->addWidget(banner);
}

void QuillmarApp::addLifecycleObject(QObject* object) {
    object->setParent(this);
}

void QuillmarApp::setOverlay(QWidget* overlay) {
    m_overlay = overlay;
    overlay->setParent(this);
    overlay->setGeometry(rect());
    overlay->raise();
    overlay->show();
}

bool QuillmarApp::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        updateMinimumSize();
    return handled;
}

void QuillmarApp::updateMinimumSize() {
    const QSize laidOut = layout()->minimumSize();
    if (width() < kWideBreakpoint) {
        m_narrowMinimum = laidOut;
        setMinimumSize(laidOut);
    } else {
        setMinimumSize(laidOut.boundedTo(m_narrowMinimum));
    }
}

void QuillmarApp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The wide face is light whatever the theme, for the bare pages too (the shell does the same for its
    // frame); the face watchers read the forced theme again once it is set.
    const bool wide = width() >= kWideBreakpoint;
    const QVariant forced = wide ? QVariant(false) : QVariant();
    if (m_pages->property(AppColorsCtx::kThemeDarkProperty) != forced) {
        m_pages->setProperty(AppColorsCtx::kThemeDarkProperty, forced);
        if (wide) {
            m_pages->setPalette(appThemePalette(false));
        } else {
            m_pages->setPalette(QPalette());
            m_pages->setAttribute(Qt::WA_SetPalette, false);
        }
        for (auto* watcher : findChildren<TokenContextWatcher*>())
            watcher->recheck();
    }
    if (m_overlay) {
        m_overlay->setGeometry(rect());
        m_overlay->raise();
    }
}

void QuillmarApp::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Follow the platform's light/dark switch while the mode is "system".
    if (event->type() == QEvent::ApplicationPaletteChange && !m_themed)
        m_container.invalidate(platformIsDarkProvider);
}

void QuillmarApp::applyTheme(bool dark, bool animate) {
    if (m_themed && dark == m_dark)
        return;
    QLabel* snapshot = nullptr;
    if (animate && isVisible()) {
        // Cross-fade: the old look fades out over the new one.
        snapshot = new QLabel(this);
        snapshot->setPixmap(grab());
        snapshot->setGeometry(rect());
        snapshot->show();
        snapshot->raise();
    }
    m_dark = dark;
    m_themed = true;
    const auto palette = dark ? darkPalette() : lightPalette();
    QApplication::setPalette(palette);
    setPalette(palette);
    ThemeContext::instance().setDark(dark);
    // Scroll areas with a style sheet of their own polished their stock scroll bars with the old palette.
    for (auto* area : findChildren<QAbstractScrollArea*>())
        if (!area->styleSheet().isEmpty())
            area->setStyleSheet(area->styleSheet());
    Q_EMIT themeChanged(dark);
    if (snapshot) {
        auto* effect = new QGraphicsOpacityEffect(snapshot);
        snapshot->setGraphicsEffect(effect);
        auto* animation = new QPropertyAnimation(effect, "opacity", snapshot);
        animation->setDuration(kThemeAnimationMs);
        animation->setStartValue(1.0);
        animation->setEndValue(0.0);
        connect(animation, &QPropertyAnimation::finished, snapshot, &QObject::deleteLater);
        animation->start();
    }
}

QWidget* QuillmarApp::buildPage(const RouteContext& context, const RouteDefinition* definition) {
    if (!definition || !context.state.matched())
        return new NotFoundScreen(context);
    const auto arguments = definition->arguments ? definition->arguments(context.state) : QVariantMap{};
    try {
        if (definition->build)
            return definition->build(context, arguments);
        return new PlaceholderScreen(context, definition->title);
    } catch (const std::exception& e) {
        return new ErrorPanel(QString::fromUtf8(e.what()), {});
    } catch (...) {
        return new ErrorPanel(QStringLiteral("Erro desconhecido"), {});
    }
}

QWidget* QuillmarApp::makePage(const RouteState& state) {
    RouteContext context{m_container, *m_router, state};
    const auto* definition = m_router->definitionFor(state);
    QWidget* page = buildPage(context, definition);
    // The not-found page sits in the shell too: a mistyped location is no dead end.
    const bool inShell = !definition || !state.matched() || definition->frame == RouteFrame::Shell;
    if (inShell && m_shellFactory)
        page = m_shellFactory(page, context);
    return page;
}

void QuillmarApp::syncPages(bool replaced) {
    const int depth = m_router->depth();
    // The first page is the first frame: it shows at once, as does the page that takes over from it (the
    // splash hands over to login the moment it ends). Every later change fades.
    bool leavesStart = false;
    const auto drop = [&](QWidget* p) {
        if (p == m_startPage) {
            leavesStart = true;
            m_startPage = nullptr;
        }
        m_pages->removeWidget(p);
        // Deleted only at the loop's next turn, perhaps after a sign-out has dropped the holders it shows:
        // it must not read them again meanwhile, with nobody signed in.
        Consumer::stopAllUnder(p);
        p->deleteLater();
    };
    if (replaced) {
        for (auto* p : m_pageStack)
            drop(p);
        m_pageStack.clear();
    }
    while (int(m_pageStack.size()) > depth) {
        drop(m_pageStack.back());
        m_pageStack.pop_back();
    }
    if (int(m_pageStack.size()) < depth) {
        auto* page = makePage(m_router->current());
        const bool first = !m_anyPageBuilt;
        m_anyPageBuilt = true;
        if (first)
            m_startPage = page;
        m_pageStack.push_back(page);
        m_pages->addWidget(page);
        m_pages->setCurrentWidget(page);
        if (!first && !leavesStart)
            fadeIn(page);
    } else if (!m_pageStack.empty()) {
        m_pages->setCurrentWidget(m_pageStack.back());
    }
    Q_EMIT pageChanged();
}

void QuillmarApp::fadeIn(QWidget* page) {
    if (!isVisible())
        return;
    auto* effect = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", page);
    animation->setDuration(kPageFadeMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // The effect renders through an offscreen buffer: drop it once the page is fully shown.
    connect(animation, &QPropertyAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

#include "moc_quillmar_app.cpp"
