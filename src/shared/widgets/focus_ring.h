#pragma once

#include <QRectF>

class QPainter;
class QWidget;

// The kit's keyboard-focus mark, the same on every control: a 2-wide ring in the face's primary colour
// just inside the control's outline, and a thin line of the page colour inside that, so the mark reads on
// a primary or danger fill as well as on the page. Drawn while the widget has the focus, whatever gave it:
// a dialog that opens on "Cancelar" must show where Enter and Space go.
void paintFocusRing(QPainter& p, const QWidget* widget, const QRectF& outline, qreal radius);

// Width of the ring and its inner line, for controls that keep room for it.
inline constexpr qreal kFocusRingWidth = 2.0;
