#pragma once

#include <QColor>
#include <QWidget>

// A modal layer over the whole window: a barrier (a tap on it closes the layer), Escape closes, and one
// panel, either a bottom sheet or a centred dialog. Deletes itself when closed.
class ShellOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Placement { BottomSheet, Centered };
    ShellOverlay(QWidget* over, Placement placement, QColor barrier, QWidget* panel);
    QWidget* panel() const { return m_panel; }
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
    Placement m_placement;
    QColor m_barrier;
    QWidget* m_panel;
    bool m_closing = false;
};
