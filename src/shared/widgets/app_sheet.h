#pragma once

#include "shared/widgets/app_modal.h"

class QLabel;
class AppScrollArea;
class QVBoxLayout;

// The modal sheet of the editing forms and choosers: in a wide window a side sheet along the right edge, full
// height; in a narrow one a bottom sheet across the width, as tall as its content (at most 90 % of the
// window, the rest scrolls), with its top corners rounded and a drag handle. It switches live when the
// window crosses the breakpoint. Awaited like the dialogs (ask(), awaitDialog): the content accepts or
// rejects it; Escape, a click outside and its context going away reject it.
class AppSheet : public AppModalPanel {
    Q_OBJECT
public:
    static constexpr int kRadius = 20;
    static constexpr int kSideWidth = 420;
    static constexpr int kPadding = 20;

    // A title shows above the content when it is not empty.
    explicit AppSheet(QWidget* context, const QString& title = QString());

    QString title() const;
    // Where the sheet's content goes.
    QVBoxLayout* bodyLayout() const { return m_body; }
    QWidget* body() const { return m_bodyWidget; }
    // Side sheet (wide window) or bottom sheet (narrow).
    bool isSideSheet() const;

protected:
    QRect panelGeometry(const QRect& area) const override;
    QWidget* initialFocus() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    void applyPlacement();

    QLabel* m_title;
    QWidget* m_handle;
    AppScrollArea* m_scroll;
    QWidget* m_bodyWidget;
    QVBoxLayout* m_body;
    bool m_side = false;
};
