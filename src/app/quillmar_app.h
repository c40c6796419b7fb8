#pragma once

#include "core/router/router.h"
#include "core/state/provider.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class AppSnackbarHost;
class QStackedWidget;
class QVBoxLayout;

// The application window: the routed page inside the wrapper chain, themed from the theme-mode
// holder. One per run (one per test that needs a window).
class QuillmarApp : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThemeAnimationMs = 200;
    static constexpr int kPageFadeMs = 220;

    explicit QuillmarApp(ProviderContainer& container, QWidget* parent = nullptr);
    ~QuillmarApp() override;

    ProviderContainer& container() const { return m_container; }
    Router& router() const { return *m_router; }
    QWidget* currentPage() const;

    // The wrapper chain's slots: banners above the page (the offline banner), objects that live
    // with the window (lifecycle watchers, listeners), and the frame around shell routes.
    void addTopBanner(QWidget* banner);
    void addLifecycleObject(QObject* object);
    using ShellFactory = std::function<QWidget*(QWidget* page, const RouteContext& context)>;
    void setShellFactory(ShellFactory factory) { m_shellFactory = std::move(factory); }
    // The widget that overlays snackbars; placed over the whole window.
    void setOverlay(QWidget* overlay);

    bool isDarkTheme() const { return m_dark; }
    static QPalette lightPalette();
    static QPalette darkPalette();

    // Builds the page of a route: the screen (or its placeholder), the not-found page, or the red
    // error panel when the screen's construction throws.
    static QWidget* buildPage(const RouteContext& context, const RouteDefinition* definition);

Q_SIGNALS:
    void themeChanged(bool dark);
    void pageChanged();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateMinimumSize();
    void applyTheme(bool dark, bool animate);
    void syncPages(bool replaced);
    QWidget* makePage(const RouteState& state);
    void fadeIn(QWidget* page);

    ProviderContainer& m_container;
    std::shared_ptr<Router> m_router;
    Consumer* m_consumer = nullptr;
    QVBoxLayout* m_bannerSlot = nullptr;
    QStackedWidget* m_pages = nullptr;
    QPointer<QWidget> m_overlay;
    AppSnackbarHost* m_snackbarHost = nullptr;
    ShellFactory m_shellFactory;
    std::vector<QWidget*> m_pageStack;
    QWidget* m_startPage = nullptr; // the first page while it is on the stack; compared, never used
    bool m_anyPageBuilt = false;
    bool m_dark = false;
    bool m_themed = false;
    // The least size of the narrow face, once seen; the window never asks for more, so a wide window
    // narrows to it in one resize.
    QSize m_narrowMinimum{320, 480};
};
