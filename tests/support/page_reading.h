#pragma once

// What a user sees wrong on a page at a glance, read off the window as it shows now: text that does not
// stand out from what is behind it, text cut off or elided while there is room for it, and boxes down the
// page whose edges do not line up.

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class QScrollBar;
class QWidget;

namespace testsupport {

// The vertical bar of the page the window shows (its main scrolling column), or null when it does not
// scroll.
QScrollBar* pageScrollBar(QWidget* window);

// Texts of the window whose contrast with their background is under 4.5:1 (3:1 from 24 px), measured on
// `grab` (a picture of the window as it is now); text of a disabled control is left out, as an inactive
// control need not stand out. One line each, naming the text, its widget, the ratio and the colours.
QStringList contrastFaults(QWidget* window, const QImage& grab);

// Texts of the window cut off by the room their widget gives them (sideways or down; what a page scrolls out
// of view is not cut off), and texts elided with "…" while room is left for them: keeping fewer than 20 of
// their characters (and less than half), with the room they lack left on their own row, or as a piece of a
// grid or a flow whose whole width would hold them.
QStringList cutTextFaults(QWidget* window);

// The left and right edges of the boxes (cards, buttons, banners: anything drawn with straight sides)
// stacked down the page's column, by the block of the column they belong to; blocks not wholly visible in
// `grab` or without straight sides are left out.
struct BoxEdges {
    std::optional<int> left;
    std::optional<int> right;
};
QMap<QString, BoxEdges> pageBoxEdges(QWidget* window, const QImage& grab);

} // namespace testsupport
