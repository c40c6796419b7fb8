#pragma once

#include "app/shell/shell_logic.h"

#include <QList>
#include <QString>
#include <QWidget>

class ProviderContainer;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class Router;
class ShellOverlay;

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
