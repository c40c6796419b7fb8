#pragma once

#include "design/tokens/app_colors.h"

#include <QMargins>
#include <QRectF>

class QPainter;

// Paints the box shadows of a rounded box from cached nine-slice images: one blurred template per
// (colour, blur, radius, pixel ratio), its middle stretched, so a resize costs no new blur and many cards
// cost no graphics effects. `exposed` (the paint event's rectangle; null for all of it) limits the stretched
// parts to what is repainted: a card thousands of rows tall then costs what its visible part does.
// `covered` is where the caller paints opaquely over the shadows afterwards (null: nowhere): none of it
// would show, so the flat middle is not drawn when it lies wholly inside, and an edge that spans it is cut
// back to what lies outside it.
void paintBoxShadows(QPainter& painter, const QRectF& box, qreal radius, const QList<BoxShadow>& shadows,
                     const QRectF& exposed = QRectF(), const QRectF& covered = QRectF());

// The room around a box that its shadows visibly use (the blur's reach, moved by the offset).
QMargins shadowExtent(const QList<BoxShadow>& shadows);
