#pragma once

#include "design/tokens/app_colors.h"

#include <QMargins>
#include <QRectF>

class QPainter;

// Paints the box shadows of a rounded box from cached nine-slice images: one blurred template per
// (colour, blur, radius, pixel ratio), its middle stretched, so a resize costs no new blur and many cards
// cost no graphics effects.
void paintBoxShadows(QPainter& painter, const QRectF& box, qreal radius, const QList<BoxShadow>& shadows);

// The room around a box that its shadows visibly use (the blur's reach, moved by the offset).
QMargins shadowExtent(const QList<BoxShadow>& shadows);
