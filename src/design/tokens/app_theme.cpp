/*
 * Supplies the fixed colours of the light and dark themes in two forms: a record of named colours
 * and a QPalette. Each call builds its result afresh from literals, with no shared state. The two
 * forms repeat some values, such as the light primary 0xFF2563EB, so a change to one must be made
 * in the other too.
 */
#include "design/tokens/app_theme.h"

#include <QPalette>

AppThemeColors AppThemeColors::of(bool dark) {
    auto c = [](QRgb rgba) { return QColor::fromRgba(rgba); };
    if (dark) {
        // The values fill the struct's 17 fields by position, in declaration order. All are
        // QColor, so the compiler accepts a swapped pair; a field added or moved in the header
        // needs the same change in both lists.
        return {c(0xFF60A5FA), c(0xFF34D399), c(0xFF0B1220), c(0xFFEAEEF5), c(0xFFFB7185), c(0xFF0B1220),
                c(0xFF162236), c(0xFF162236), c(0xFF1D2B45), c(0xFF0B1220), c(0xFFEAEEF5), c(0xFF2A3B5F),
                c(0xFF0B1220), c(0xFFEAEEF5), c(0xFFEAEEF5), c(0xFF0B1220), c(0xFF0B1220)};
    }
    return {c(0xFF2563EB), c(0xFF0E8B5C), c(0xFFF4F6FA), c(0xFF0F172A), c(0xFFE11D48), c(0xFFF4F6FA),
            c(0xFFE9EEF5), c(0xFFFFFFFF), c(0xFFFFFFFF), c(0xFFFFFFFF), c(0xFF0F172A), c(0xFFCBD5E1),
            c(0xFFFFFFFF), c(0xFF0F172A), c(0xFF0F172A), c(0xFFFFFFFF), c(0xFFFFFFFF)};
}

namespace {
// fromRgb ignores the alpha byte and gives an opaque colour, unlike the fromRgba used for the
// record above.
QColor rgb(QRgb v) {
    return QColor::fromRgb(v);
}

QPalette lightPalette() {
    QPalette p;
    const auto primary = rgb(0xFF2563EB);
    const auto text = rgb(0xFF0F172A);
    const auto surface = rgb(0xFFF4F6FA);
    // Without a colour group, setColor sets the role for active, inactive and disabled alike, so
    // disabled text gets the same colour as enabled text.
    p.setColor(QPalette::Window, surface);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, rgb(0xFFE9EEF5));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, rgb(0xFFE9EEF5));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, primary);
    p.setColor(QPalette::ToolTipBase, Qt::white);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, rgb(0xFF64748B));
    p.setColor(QPalette::Mid, rgb(0xFFCBD5E1));
    return p;
}

QPalette darkPalette() {
    QPalette p;
    const auto primary = rgb(0xFF60A5FA);
    const auto text = rgb(0xFFEAEEF5);
    const auto surface = rgb(0xFF0B1220);
    p.setColor(QPalette::Window, surface);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, rgb(0xFF162236));
    p.setColor(QPalette::AlternateBase, rgb(0xFF1D2B45));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, rgb(0xFF162236));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, primary);
    // The window's dark navy rather than white, because this theme's highlight is a light blue.
    p.setColor(QPalette::HighlightedText, surface);
    p.setColor(QPalette::Link, primary);
    p.setColor(QPalette::ToolTipBase, rgb(0xFF1D2B45));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, rgb(0xFF94A3B8));
    // Same value as the dark record's outlinedBorder, as Mid in the light palette matches the
    // light one.
    p.setColor(QPalette::Mid, rgb(0xFF2A3B5F));
    return p;
}
} // namespace

QPalette appThemePalette(bool dark) {
    if (dark)
        return darkPalette();
    return lightPalette();
}

