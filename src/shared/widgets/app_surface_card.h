#pragma once

#include "design/tokens/app_colors.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// A flat rounded surface the content sits on, without a shadow: a list's or a filter's card (the surface in
// a divider border), a dark summary card (a fixed fill kept in both themes), a lighter box inside one.
struct AppSurfaceCardOptions {
    AppColorToken fill = &AppColorsOf::surface;
    QColor fixedFill;                             // used instead of `fill` when valid
    AppColorToken border = &AppColorsOf::divider; // a 1-wide border inside the box; none when null
    int radius = 12;
    QMargins inset;
};

class AppSurfaceCard : public QWidget {
    Q_OBJECT
public:
    explicit AppSurfaceCard(AppSurfaceCardOptions options = {}, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return m_column; }
    const AppSurfaceCardOptions& options() const { return m_options; }

    // A band across the top inside the border, down to the bottom of `upTo` (a title strip).
    void setStrip(QWidget* upTo, AppColorToken fill = &AppColorsOf::surfaceMuted);
    // The card stands out in a tone: the part down to the bottom of `header` tinted with it, the border in
    // it.
    void setAccent(QWidget* header, AppColorToken tone);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppSurfaceCardOptions m_options;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_strip;
    AppColorToken m_stripFill = nullptr;
    QPointer<QWidget> m_accentHeader;
    AppColorToken m_accent = nullptr;
};
