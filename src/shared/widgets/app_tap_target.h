#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// How an AppTapTarget shows its ring.
struct AppTapTargetOptions {
    // The corner radius of the widget's outline, which the ring follows.
    qreal radius = 0;
    bool ringOnTop = false;
};

// Makes a widget that paints its own face (a card, a cell, a row, a glyph) a control like the kit's
// buttons: the pointing cursor, a hover state, a place in the Tab chain, and `activated` for a left click
// (pressed and released inside it) and for Enter, Return or Space while it has the focus. The focus shows
// with the kit's ring, whatever gave the focus: a widget that paints itself draws it from its paintEvent
// while `showsFocus()` (paintFocusRing over its outline); with `ringOnTop` the ring is drawn over the
// widget and its children by the target itself, for a widget whose labels cover it.
class AppTapTarget : public QObject {
    Q_OBJECT
public:
    using Options = AppTapTargetOptions;

    explicit AppTapTarget(QWidget* target, Options options = {});

    QWidget* target() const { return m_target; }
    bool hovered() const { return m_hovered; }
    bool pressed() const { return m_pressed; }
    // The widget has the keyboard focus and takes input: the ring is to be drawn.
    bool showsFocus() const;

Q_SIGNALS:
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_target;
    QWidget* m_ring = nullptr;
    bool m_hovered = false;
    bool m_pressed = false;
};
