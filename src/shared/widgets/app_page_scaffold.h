#pragma once

#include "shared/widgets/app_page_bars.h"
#include "shared/widgets/app_scroll_area.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The frame of a screen: an optional bar above (the narrow top bar), a scrolling column at most
// `contentMaxWidth` wide that starts with the screen's own heading (title, subtitle and an action at its
// right, shown only in wide windows, where the top bar steps aside) and holds the screen's sections, and an
// optional bar below (the narrow bottom navigation). Bars and heading are set once; a screen changes what
// they show through their own setters and never builds them again, so nothing flickers or goes missing
// while its data reloads. Enter on any button of the page presses it, as on the kit's own buttons: a stock
// push or tool button takes it only as a dialog's default and would let it go by.
class AppPageScaffold : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultContentWidth = 800;
    // Between two sections of the column; a group of sections a screen keeps together keeps it too.
    static constexpr int kSectionSpacing = 14;

    explicit AppPageScaffold(int contentMaxWidth = kDefaultContentWidth, QWidget* parent = nullptr);

    void setTopBar(QWidget* bar);
    void setBottomBar(QWidget* bar);
    QWidget* topBar() const { return m_top; }
    // The application's narrow top bar and bottom navigation for this page, set as its bars; nullptr
    // (and no bar) when the application installed none.
    AppPageTopBar* useAppTopBar(ProviderContainer& container, Router& router,
                                const AppPageTopBarOptions& options);
    AppPageBottomNav* useAppBottomNav(ProviderContainer& container, Router& router, const QString& currentId);
    QWidget* bottomBar() const { return m_bottom; }

    // The wide heading.
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    QString title() const;
    QString subtitle() const;
    // A widget at the heading's right (the screen's main action); set once.
    void setHeaderAction(QWidget* action);
    QWidget* header() const { return m_header; }

    // Adds a section (or any widget) to the column, under the heading.
    void addSection(QWidget* section, int stretch = 0);
    void addSpacing(int size);
    void addStretch();
    QVBoxLayout* column() const { return m_column; }
    QScrollArea* scrollArea() const { return m_scroll; }

    // The face the page is shown in: wide when its window is at least kWideBreakpoint wide (the window it
    // is going to be shown in, while it is being built).
    bool isWide() const;
    // A widget shown only in the narrow face (a "Voltar" button at the end of the column, say).
    void showOnlyWhenNarrow(QWidget* widget);

Q_SIGNALS:
    // The page's face changed: the theme, or its window crossed the wide breakpoint. A screen that draws
    // with colours or layouts of its own picks them again here; never keep them from construction.
    void faceChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void restyle();
    QList<QPointer<QWidget>> m_narrowOnly;

    QVBoxLayout* m_outer;
    AppScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QWidget* m_header;
    QHBoxLayout* m_headerLayout;
    QLabel* m_title;
    QLabel* m_subtitle;
    QWidget* m_top = nullptr;
    QWidget* m_bottom = nullptr;
};
