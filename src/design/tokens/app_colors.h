#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

class QWidget;

// From this logical width on, a window is laid out as desktop, and the desktop is always light.
inline constexpr int kWideBreakpoint = 1024;

// The colour tokens of one context. Neutral tokens are dark only when the theme is dark and the window is
// narrow; the three-value tokens have a desktop value of their own; semantic tokens follow the theme alone.
// Every text token reads at 4.5:1 or more on the surfaces it is drawn on (textMuted, primary, success,
// warning and danger were darkened, or lightened in the dark theme, from their first values for that, each
// keeping its hue).
class AppColorsOf {
public:
    constexpr AppColorsOf(bool isDark, bool isDesktopLight)
        : m_isDark(isDark), m_isDesktopLight(isDesktopLight) {}

    constexpr bool isDark() const { return m_isDark; }
    // Which face these colours are (theme and width), for a part that builds its widgets for one face.
    constexpr int face() const { return (m_isDark ? 2 : 0) + (m_isDesktopLight ? 1 : 0); }
    constexpr bool isDesktopLight() const { return m_isDesktopLight; }

    // Neutral tokens.
    QColor bg() const { return neutral(0xFF0B1220, 0xFFF4F6FA); }
    QColor surface() const { return neutral(0xFF162236, 0xFFE9EEF5); }
    QColor surfaceSubtle() const { return neutral(0xFF26375A, 0xFFF8FAFC); }
    QColor border() const { return neutral(0xFF1D2B45, 0xFFA7B3C2); }
    QColor divider() const { return neutral(0xFF2A3B5F, 0xFFCBD5E1); }
    QColor textPrimary() const { return neutral(0xFFEAEEF5, 0xFF0F172A); }
    QColor textSecondary() const { return neutral(0xFFA1AEC4, 0xFF5B6B82); }
    QColor textMuted() const { return neutral(0xFF97A2B3, 0xFF5E6C82); }

    // Three-value tokens.
    QColor surfaceMuted() const { return threeValue(0xFFF8FAFC, 0xFF26375A, 0xFFF1F5F9); }
    QColor surfaceRaised() const { return threeValue(0xFFE9EEF5, 0xFF1D2B45, 0xFFFFFFFF); }

    // Semantic tokens.
    QColor primary() const { return semantic(0xFF60A5FA, 0xFF2160EB); }
    QColor primaryStrong() const { return semantic(0xFF7DA3FF, 0xFF1D4ED8); }
    QColor primarySoft() const { return semantic(0xFF1E2A4A, 0xFFEFF4FF); }
    QColor primaryBorder() const { return semantic(0xFF2A3B6B, 0xFFC7D6FE); }
    QColor success() const { return semantic(0xFF34D399, 0xFF0C7A51); }
    QColor successText() const { return semantic(0xFF86EFAC, 0xFF065F46); }
    QColor successSoft() const { return semantic(0xFF0A2118, 0xFFD1FAE5); }
    QColor successSurface() const { return semantic(0xFF0A2118, 0xFFECFDF5); }
    QColor successBorder() const { return semantic(0xFF1F4D3D, 0xFFA7E0BC); }
    // The fill of an approving action on the navy approval card, where success itself is too dark.
    QColor approveFill() const { return semantic(0xFF4ADE80, 0xFF22C55E); }
    QColor warning() const { return semantic(0xFFF59E0B, 0xFFA35708); }
    QColor warningText() const { return semantic(0xFFFCD34D, 0xFF92400E); }
    QColor warningSoft() const { return semantic(0xFF2B1F0A, 0xFFFEF3C7); }
    QColor warningSurface() const { return semantic(0xFF2B1F0A, 0xFFFFFBEB); }
    QColor warningBorder() const { return semantic(0xFF3D2D0F, 0xFFFCD34D); }
    // A pill that says a sum is off (the settlement receivers' share): softer than warningSoft in the light
    // theme, so it reads as a hint beside the fields rather than a banner.
    QColor warningPill() const { return semantic(0xFF2B1F0A, 0xFFFEF6E7); }
    QColor warningPillText() const { return semantic(0xFFFCD34D, 0xFF9A4D0C); }
    QColor danger() const { return semantic(0xFFFB778A, 0xFFD11B43); }
    QColor dangerSoft() const { return semantic(0xFF2B1418, 0xFFFFF1F2); }
    QColor dangerBorder() const { return semantic(0xFF5C222A, 0xFFFCA5A5); }
    // Text on the danger tints (dangerSoft, dangerSurface), where danger itself is too close to them.
    QColor dangerText() const { return semantic(0xFFFCA5A5, 0xFFB91C1C); }

private:
    QColor neutral(QRgb dark, QRgb light) const {
        return QColor::fromRgba(m_isDark && !m_isDesktopLight ? dark : light);
    }
    QColor threeValue(QRgb desktop, QRgb dark, QRgb light) const {
        return QColor::fromRgba(m_isDesktopLight ? desktop : (m_isDark ? dark : light));
    }
    QColor semantic(QRgb dark, QRgb light) const { return QColor::fromRgba(m_isDark ? dark : light); }

    bool m_isDark;
    bool m_isDesktopLight;
};

// A token read off a token set, for code that picks a colour before it knows the context:
// `AppColorToken tone = &AppColorsOf::danger;` then `(colors.*tone)()`.
using AppColorToken = QColor (AppColorsOf::*)() const;

struct BoxShadow {
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    bool operator==(const BoxShadow&) const = default;
};

class AppShadowsOf {
public:
    constexpr AppShadowsOf(bool isDark, bool isDesktopLight)
        : m_isDark(isDark), m_isDesktopLight(isDesktopLight) {}

    // Desktop first, then the theme.
    QList<BoxShadow> cardShadow() const;
    // Dark only when the theme is dark and the window is narrow.
    QList<BoxShadow> smallShadow() const;

private:
    bool m_isDark;
    bool m_isDesktopLight;
};

// The context of a widget: the theme (the nearest ancestor carrying the "appThemeDark" property, else the
// app-wide ThemeContext) and the width of its top-level window.
namespace AppColorsCtx {
// Name of the bool property a subtree (the desktop shell, say) sets to force its own theme.
inline constexpr char kThemeDarkProperty[] = "appThemeDark";

bool isDark(const QWidget* widget);
// False without a widget: no window, no width to read.
bool isDesktopLight(const QWidget* widget);
AppColorsOf col(const QWidget* widget);
} // namespace AppColorsCtx

namespace AppShadowsCtx {
AppShadowsOf shadows(const QWidget* widget);
} // namespace AppShadowsCtx
