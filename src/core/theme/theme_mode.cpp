/*
 * Keeps the chosen theme mode as notifier state backed by a stored preference. Building reads the
 * preference, toggling updates the state and writes it back, and a separate function resolves a
 * mode and the platform's brightness into one bool.
 */
#include "core/theme/theme_mode.h"

#include "core/storage/preferences.h"

ThemeMode ThemeModeNotifier::build(Ref ref) {
    const auto stored = ref.read(preferencesProvider)->getString(QString::fromLatin1(kPreferenceKey));
    // The match is exact and case-sensitive: "Light" would fall through to System.
    if (stored == QLatin1String("light"))
        return ThemeMode::Light;
    if (stored == QLatin1String("dark"))
        return ThemeMode::Dark;
    return ThemeMode::System;
}

void ThemeModeNotifier::toggle() {
    ThemeMode next = ThemeMode::Dark;
    switch (state()) {
    case ThemeMode::Light:
        next = ThemeMode::Dark;
        break;
    case ThemeMode::Dark:
        next = ThemeMode::Light;
        break;
    // A toggle can leave System but not return to it, since next is Light or Dark in each branch.
    case ThemeMode::System:
        next = ref().read(platformIsDarkProvider) ? ThemeMode::Light : ThemeMode::Dark;
        break;
    }
    setState(next);
    ref()
        .read(preferencesProvider)
        ->setString(QString::fromLatin1(kPreferenceKey),
                    next == ThemeMode::Light ? QStringLiteral("light") : QStringLiteral("dark"));
}

bool themeIsDark(ThemeMode mode, bool platformIsDark) {
    return mode == ThemeMode::Dark || (mode == ThemeMode::System && platformIsDark);
}

// Lightness runs from 0 to 255, so a window colour at 127 counts as dark and one at 128 as light.
const Provider<bool> platformIsDarkProvider{
    "platformIsDarkProvider",
    [](Ref) { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }, KeepAlive::Yes,
    Lifetime::wholeRun()};

const NotifierProvider<ThemeModeNotifier> themeModeProvider{"themeModeProvider", KeepAlive::Yes,
                                                            Lifetime::wholeRun()};

template class NotifierProvider<ThemeModeNotifier>;
