#pragma once

#include "design/tokens/app_fixed_colors.h"

#include <QColor>
#include <QString>

class QLabel;
class QPainter;
class QVBoxLayout;
class QWidget;

// The dark navy panel of the money summaries (the settlement figures, a reserve box's balance): the same
// navy in either face, white text at a given strength on it.
namespace app_navy {

inline QColor navy() {
    return appFixed(AppFixed::kBrandNavy);
}
// White at `pct` percent, the text colours on the panel.
inline QColor branco(int pct) {
    QColor c = appFixed(AppFixed::kWhite);
    c.setAlphaF(pct / 100.0);
    return c;
}

// A plain-text label that wraps, in `cor`, at `pt` points (0: the default size) and `peso` (-1: normal).
QLabel* texto(const QString& t, QColor cor, int pt = 0, int peso = -1);
// The panel with its rounded navy fill; `layout` receives the column its rows go in.
QWidget* navyBox(QVBoxLayout** layout);
// On a page about as dark as the navy (the dark face) the panel's edge would not show, and its rows would
// seem to float in from the page's edges: there its outline is drawn in the page's border colour, along the
// rounded rect of `panel` with `radius`. Nothing where the fill stands out by itself.
void pintarContorno(QPainter& p, const QWidget* panel, qreal radius);

} // namespace app_navy
