#pragma once

// What a window shows as text, read from the painting itself: every run of glyphs any widget draws (labels,
// buttons, the kit's painted pieces, table cells), with the colour, place and clip it was drawn with. Checks
// built on it see text the way a user does, whatever widget or delegate drew it.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>

namespace testsupport {

struct DrawnText {
    // The widget whose paint event drew the run.
    QPointer<QWidget> widget;
    QString text;
    // The run's advance from ascent to descent, in the window's coordinates.
    QRectF rect;
    // The part of `rect` that shows on screen: inside every clip, the ones of the ancestors too.
    QRectF visible;
    // Where the widget itself lets the run show: its own rectangle, the painter's clip and the rectangles of
    // its ancestors up to the nearest scrolling viewport (what a scroll hides is not cut off).
    QRectF own;
    // The pen's colour, with the painter's opacity folded into its alpha.
    QColor color;
    QFont font;
    qreal pixelSize = 0;
};

// Every run of text the window draws as it stands now (nothing is painted on screen).
QList<DrawnText> drawnTexts(QWidget* window);

// The WCAG 2 contrast ratio of two opaque colours (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

struct MeasuredContrast {
    double ratio = 0;
    QColor text;       // the run's colour laid over the background
    QColor background; // the background where the run reads worst
};

// The run's contrast against the background `grab` (a picture of the same window) shows under it: the
// background pixels are those of the run's visible rectangle least like the text's colour, and the ratio
// is taken where they are closest to it (a low percentile, so one odd pixel of a neighbour decides nothing).
// None when too little of the run shows to judge.
std::optional<MeasuredContrast> measureContrast(const DrawnText& run, const QImage& grab);

// How far the run spills over the place its widget gives it, in pixels across and down; a run elided
// with "…" was fitted on purpose.
struct Spill {
    qreal across = 0;
    qreal down = 0;
};
Spill spillOf(const DrawnText& run);

inline bool isElided(const DrawnText& run) {
    return run.text.endsWith(QChar(0x2026));
}

} // namespace testsupport
