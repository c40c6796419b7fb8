#include "design/tokens/app_theme.h"

AppThemeColors AppThemeColors::of(bool dark) {
    auto c = [](QRgb rgba) { return QColor::fromRgba(rgba); };
    if (dark) {
        return {c(0xFF60A5FA), c(0xFF34D399), c(0xFF0B1220), c(0xFFEAEEF5), c(0xFFFB7185), c(0xFF0B1220),
                c(0xFF162236), c(0xFF162236), c(0xFF1D2B45), c(0xFFEAEEF5), c(0xFFEAEEF5), c(0xFF2A3B5F),
                c(0xFF0B1220), c(0xFFEAEEF5), c(0xFFEAEEF5), c(0xFF0B1220), c(0xFF0B1220)};
    }
    return {c(0xFF2563EB), c(0xFF0E8B5C), c(0xFFF4F6FA), c(0xFF0F172A), c(0xFFE11D48), c(0xFFF4F6FA),
            c(0xFFE9EEF5), c(0xFFFFFFFF), c(0xFFFFFFFF), c(0xFFFFFFFF), c(0xFF0F172A), c(0xFFCBD5E1),
            c(0xFFFFFFFF), c(0xFF0F172A), c(0xFF0F172A), c(0xFFFFFFFF), c(0xFFFFFFFF)};
}
