#pragma once

#include <QColor>
#include <QPalette>

// The colours of the app's two themes that are not tokens: buttons, dialogs, menus, the date picker.
struct AppThemeColors {
    QColor primary;
    QColor secondary;
    QColor surface;
    QColor onSurface;
    QColor error;
    QColor canvas;
    QColor card;
    QColor dialog;
    QColor popupMenu;
    // Text and icons on primary fills (buttons, floating action button): dark on the dark theme's light
    // blue, where a light text would not stand out.
    QColor onPrimary;
    QColor outlinedText;
    QColor outlinedBorder;
    QColor datePickerSelectedText;
    QColor datePickerDayText;
    QColor snackbarBackground; // the default floating message colour
    QColor snackbarText;
    QColor onDanger; // text on danger fills (destructive actions)

    static AppThemeColors of(bool dark);
};

// The toolkit palette of a theme, for the stock parts of widgets (typed text, selections, tool tips): the
// window sets the theme's; a subtree shown in another face (the wide frame, a dialog over it) sets its own.
QPalette appThemePalette(bool dark);

// The dimming laid over a window behind a modal dialog or sheet (black at 40 %).
inline constexpr QRgb kModalBarrierRgba = 0x66000000;

// Both kinds of buttons have these rounded corners.
inline constexpr int kButtonRadius = 12;
