#pragma once

#include <QColor>

// The one place a colour may be written as a value.
inline constexpr QRgb kNavy = 0xFF0A1733;
inline const QColor kWhite = QColor(255, 255, 255);
inline const QColor kAmber = QColor::fromRgb(251, 191, 36);
inline const QColor kGold = QColorConstants::Svg::gold;
