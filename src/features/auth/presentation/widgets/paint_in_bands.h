#pragma once

#include <QPainter>
#include <QRect>
#include <algorithm>

// Runs `paint` once per band of a few dozen lines of `area`, clipped to the band. Qt's raster engine hands a
// taller fill or image to a pool of threads, and on the first frame starting those threads costs more than
// the drawing itself. Gradients and images are placed on the widget, not on the band, so the bands join
// without a seam: the pixels are the ones a single call gives.
template <class Paint> void paintInBands(QPainter& p, const QRect& area, Paint paint) {
    constexpr int kBand = 48;
    for (int y = area.top(); y <= area.bottom(); y += kBand) {
        p.setClipRect(QRect(area.left(), y, area.width(), std::min(kBand, area.bottom() + 1 - y)));
        paint();
    }
}
