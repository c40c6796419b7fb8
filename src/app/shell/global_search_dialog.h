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
    QLineEdit* field() const { return m_field; }
    const QList<ShellSearchResult>& results() const { return m_results; }
    int selectedIndex() const { return m_selected; }
    void navigate(int index);
    static bool isOpen();
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onQueryChanged(const QString& text);
    void runSearch();
    void renderResults();
    ProviderContainer& m_container;
    Router& m_router;
    QLineEdit* m_field;
    QTimer* m_debounce;
    QString m_pending;
    QScrollArea* m_scroll;
    QWidget* m_rule;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    QLabel* m_empty;
    QList<ShellSearchResult> m_results;
    int m_selected = -1;
};

// Opens the search over the window of `over` unless one is open; returns the open overlay or nullptr.
ShellOverlay* showGlobalSearch(ProviderContainer& container, Router& router, QWidget* over);
