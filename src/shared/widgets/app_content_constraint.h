#pragma once

#include <QWidget>

class QScrollArea;

// From a window 768 wide on, lays its child out at most `maxWidth` wide with equal room left and right (the
// room computed from the width this widget is given); in narrower windows the child fills it unchanged.
class AppContentConstraint : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinWindowWidth = 768;

    AppContentConstraint(QWidget* child, int maxWidth, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    int maxWidth() const { return m_maxWidth; }
    // The room on each side for a given own width under the current window width.
    int sideSpaceFor(int availableWidth) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    // The scroll area this is the content of, if any.
    QScrollArea* area() const;

    QWidget* m_child;
    int m_maxWidth;
};
