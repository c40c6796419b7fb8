#pragma once

#include "design/tokens/app_theme.h"

#include <QLocale>

class QWidget;

// What the date picker's month grid and its dialog share.
namespace app_calendar_style {

inline const QLocale kPtBr(QLocale::Portuguese, QLocale::Brazil);
inline constexpr int kCellSize = 40;

// The picker's colours follow the surface it sits on: light wherever the neutral tokens are.
AppThemeColors pickerColors(const QWidget* widget);

} // namespace app_calendar_style
