#pragma once

#include "core/state/provider.h"

#include <QGuiApplication>
#include <QPalette>

enum class ThemeMode { System, Light, Dark };

// Whether the platform currently prefers a dark appearance (Qt 6.4 has no colour-scheme hint, so
// the platform palette's window colour decides).
extern const Provider<bool> platformIsDarkProvider;

// The user's light/dark choice, stored under "app_theme_mode" ("light" or "dark"; anything else
// means no choice, and the platform decides).
class ThemeModeNotifier : public Notifier<ThemeMode> {
public:
    static constexpr auto kPreferenceKey = "app_theme_mode";
    ThemeMode build(Ref ref) override;
    // Light ↔ dark; from system, the opposite of the platform's current brightness. The new mode
    // is set before the preference is written.
    void toggle();
};

extern const NotifierProvider<ThemeModeNotifier> themeModeProvider;

// Whether the app shows its dark theme for a mode.
bool themeIsDark(ThemeMode mode, bool platformIsDark);

// Made once, in theme_mode.cpp (see provider.h).
extern template class NotifierProvider<ThemeModeNotifier>;
