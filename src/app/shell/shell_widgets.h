#pragma once

#include "app/shell/shell_logic.h"
#include "design/tokens/app_colors.h"
#include "shared/widgets/app_page_bars.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class Consumer;
class ProviderContainer;
class Router;
class QLineEdit;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QLabel;

// A modal layer over the whole window: a barrier (a tap on it closes the layer), Escape closes, and one
// panel, either a bottom sheet or a centred dialog. Deletes itself when closed.
class ShellOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Placement { BottomSheet, Centered };
    ShellOverlay(QWidget* over, Placement placement, QColor barrier, QWidget* panel);
    QWidget* panel() const { return panel_; }
    void close();
    // Sizes and places the panel again after its content changed.
    void place();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Placement placement_;
    QColor barrier_;
    QWidget* panel_;
    bool closing_ = false;
};

// The boat sheet shared by the sidebar selector and the top bar chip: "Selecionar barco" and one row per
// boat.
ShellOverlay* openBarcoSheet(QWidget* over, const QList<Barco>& barcos, const QString& markedId,
                             std::function<void(QString)> onChoose);

// A widget shown only in narrow windows (below 1024 logical pixels); from 1024 on it takes no room.
class NarrowOnlyWidget : public QWidget {
    Q_OBJECT
public:
    explicit NarrowOnlyWidget(QWidget* parent);

protected:
    // Whether the widget shows at this window width.
    virtual bool shownAt(int windowWidth) const;
    void updateVisibility();
};

// The opposite: a screen's own header, which gives way to the top bar below 1024.
class WideOnlyWidget : public NarrowOnlyWidget {
    Q_OBJECT
public:
    explicit WideOnlyWidget(QWidget* parent = nullptr);

protected:
    bool shownAt(int windowWidth) const override;
};

class ChromeButton;

// The boat selector's menu in wide windows: one 48-high row per boat on the frame's surface colour,
// the marked boat in the primary colour with a check mark. Choosing a row closes the menu and runs
// onChoose with the boat's id; dismissing it changes nothing. Deletes itself when closed.
inline constexpr int kBarcoMenuRowHeight = 48;
inline constexpr int kBarcoMenuPadding = 8;

class BarcoMenu : public QWidget {
    Q_OBJECT
public:
    BarcoMenu(QWidget* tokensFrom, const QList<Barco>& barcos, const QString& markedId,
              std::function<void(QString)> onChoose);
    void popupBelow(QWidget* anchor);
    QStringList rowLabels() const;
    void choose(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<ChromeButton*> rows_;
    QColor fill_;
    int naturalWidth_ = 0;
};

// The boat selector of the desktop sidebar. Repairs the selection when the stored boat is not listed.
class ShellBarcoSelector : public QWidget {
    Q_OBJECT
public:
    ShellBarcoSelector(ProviderContainer& container, QWidget* parent);
    void setCollapsed(bool collapsed);
    QString label() const { return choice_.label; }
    bool isActive() const { return choice_.active; }
    // What a tap does: the popup menu in wide windows, the sheet in narrow ones.
    void open();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void render();
    ProviderContainer& container_;
    Consumer* consumer_;
    BarcoChoice choice_;
    QList<Barco> barcos_;
    bool collapsed_ = false;
};

// The navy bar across the top of the desktop content: search, start page, "Atualizar dados", sign-out and
// who is signed in.
class ShellIdentityBar : public QWidget {
    Q_OBJECT
public:
    ShellIdentityBar(ProviderContainer& container, Router& router, QWidget* parent);
    QString nameText() const;
    QString roleText() const;
    QString initialsText() const;
    void refreshIdentity();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ProviderContainer& container_;
    Router& router_;
    QLabel* name_;
    QLabel* role_;
    QString initials_;
    QWidget* avatar_;
};

// The search panel: 520 wide, as tall as its results up to 480.
inline constexpr int kSearchPanelWidth = 520;
inline constexpr int kSearchPanelMaxHeight = 480;

// The global search over what the holders already hold. One at a time.
class GlobalSearchDialog : public QWidget {
    Q_OBJECT
public:
    GlobalSearchDialog(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~GlobalSearchDialog() override;
    QLineEdit* field() const { return field_; }
    const QList<ShellSearchResult>& results() const { return results_; }
    int selectedIndex() const { return selected_; }
    void navigate(int index);
    static bool isOpen();
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onQueryChanged(const QString& text);
    void runSearch();
    void renderResults();
    ProviderContainer& container_;
    Router& router_;
    QLineEdit* field_;
    QTimer* debounce_;
    QString pending_;
    QScrollArea* scroll_;
    QWidget* rule_;
    QWidget* list_;
    QVBoxLayout* rows_;
    QLabel* empty_;
    QList<ShellSearchResult> results_;
    int selected_ = -1;
};

// Opens the search over the window of `over` unless one is open; returns the open overlay or nullptr.
ShellOverlay* showGlobalSearch(ProviderContainer& container, Router& router, QWidget* over);

// The narrow header of a screen; hidden from 1024 on.
struct AppTopbarOptions {
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> chipText;
    bool showHomeIcon = true;
    bool showSettings = false;
    bool showBarcoChip = false;
    std::function<void()> onBack;
    std::function<void()> onChipTap;
    std::function<void()> onRefresh;
};

class AppTopbar : public NarrowOnlyWidget, public AppPageTopBar {
    Q_OBJECT
public:
    AppTopbar(ProviderContainer& container, Router& router, AppTopbarOptions options, QWidget* parent);
    QWidget* widget() override { return this; }
    QString chipText() const { return chipText_; }
    // A screen whose heading follows its data (loading, error, the record) updates it in place.
    void setTitle(const QString& title) override;
    void setSubtitle(const std::optional<QString>& subtitle) override;
    // The boat chip of a screen that shows it only once its boats are known.
    void setShowBarcoChip(bool show) override;
    void setChipText(const std::optional<QString>& text) override;
    void tapChip();
    void tapHome();
    QStringList buttonTooltips() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    ProviderContainer& container_;
    Router& router_;
    AppTopbarOptions options_;
    Consumer* consumer_;
    QLabel* title_;
    QLabel* subtitle_;
    QWidget* subtitleGap_;
    QWidget* actions_;
    QWidget* chip_;
    QString chipText_;
    std::function<void()> chipAction_;
    QString homeRoute_;
};

// The floating bottom navigation of narrow screens, with the add button and its quick actions.
class AppBottomNav : public NarrowOnlyWidget, public AppPageBottomNav {
    Q_OBJECT
public:
    AppBottomNav(ProviderContainer& container, Router& router, QString currentId,
                 std::function<void()> addAction, QWidget* parent);
    QWidget* widget() override { return this; }
    // What the add button does on this screen; none gives it the shell's quick actions.
    void setAddAction(std::function<void()> addAction) override { addAction_ = std::move(addAction); }
    bool hasAddAction() const override { return bool(addAction_); }
    // The quick actions for the current location and the known role and permission map (no owner flag).
    QList<QuickAddAction> currentQuickActions() const;
    void tapAdd();
    void tapEntry(const QString& id);
    bool entryPermitted(const QString& id) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    bool permitted(const AppPermissionTarget& target) const;
    ProviderContainer& container_;
    Router& router_;
    QString currentId_;
    std::function<void()> addAction_;
    Consumer* consumer_;
    QList<QWidget*> entries_;
    QWidget* fab_ = nullptr;
};

// The "Adicionar" sheet; choosing a tile closes it, then goes to the action's route.
ShellOverlay* openQuickAddSheet(QWidget* over, Router& router, const QList<QuickAddAction>& actions);

// Hands the kit's page scaffold these narrow bars: the top bar (home icon, or back when the page asks)
// and the bottom navigation. Done once when the application is put together, before any page is built.
void installShellPageBars();
