#pragma once

#include "design/tokens/app_colors.h"

#include <QWidget>
#include <functional>
#include <optional>

class AppTapTarget;

// How an AppTapSurface paints its box. Colours are read from the face it is shown in, when painted.
struct AppTapSurfaceOptions {
    // The corner radius of the box (0: a plain rectangle); the hover tint and the focus ring follow it.
    qreal radius = 0;
    // The box's fill; none: the surface shows what is under it.
    std::function<QColor(const AppColorsOf&)> fill;
    // A 1-wide outline of the box; none: no outline.
    std::optional<AppColorToken> border;
    // A 1-high rule along the bottom edge (a row of a list); none: no rule.
    std::optional<AppColorToken> bottomRule;
    // The focus ring over the children (for content that covers the whole box) rather than under them.
    bool ringOnTop = false;
};

// A box the whole of which is one control: a tile, a list row, a link. It takes a place in the Tab chain,
// shows the pointing hand and a light tint while hovered, the kit's ring while focused, and emits `clicked`
// for a click, Enter, Return or Space. What it holds is laid out in it by the caller.
class AppTapSurface : public QWidget {
    Q_OBJECT
public:
    using Options = AppTapSurfaceOptions;

    explicit AppTapSurface(Options options = {}, QWidget* parent = nullptr);
    bool isHovered() const;
    const Options& surfaceOptions() const { return m_options; }
    // Another fill (a row that changes tone with its figures).
    void setFill(std::function<QColor(const AppColorsOf&)> fill);

    // The hover tint over a rounded box: textPrimary at 8 %.
    static void paintHoverTint(QPainter& p, const QWidget* w, const QRectF& box, qreal radius);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The outline the box is painted in.
    QRectF box() const;

private:
    Options m_options;
    AppTapTarget* m_tap;
};
