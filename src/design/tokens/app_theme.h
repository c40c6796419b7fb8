#pragma once

#include <QColor>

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
    QColor onPrimary; // text and icons on primary fills (buttons, floating action button)
    QColor outlinedText;
    QColor outlinedBorder;
    QColor datePickerSelectedText;
    QColor datePickerDayText;
    QColor snackbarBackground; // the default floating message colour
    QColor snackbarText;

    static AppThemeColors of(bool dark);
};

// Both kinds of buttons have these rounded corners.
inline constexpr int kButtonRadius = 12;
