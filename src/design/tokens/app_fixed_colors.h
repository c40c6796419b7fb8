#pragma once

#include <QColor>
#include <QString>

// The colours that are the same in every face: the brand navy and what is drawn on it, the panels and
// screens that keep one look whatever the theme (the sign-in backdrop, the update wall, the dark summary
// cards), the scrims and shadows, and the printed documents. `appFixed()` makes the colour, `appCss()` the
// style-sheet text.
namespace AppFixed {

// The brand navy: the desktop chrome, the navy summary panels and buttons, the approval card, the
// documents' header band.
inline constexpr QRgb kBrandNavy = 0xFF0A1733;

// White and black as drawn (text and icons on the navy and coloured fills; alpha masks; printed ink).
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kBlack = 0xFF000000;

// White veils over the navy: hovered, pressed and resting button fills, separators, faint lines.
inline constexpr QRgb kWhite6 = 0x0FFFFFFF;
inline constexpr QRgb kWhite5 = 0x0DFFFFFF;
inline constexpr QRgb kWhite8 = 0x14FFFFFF;
inline constexpr QRgb kWhite10 = 0x1AFFFFFF;
inline constexpr QRgb kWhite12 = 0x1FFFFFFF;
inline constexpr QRgb kWhite12Field = 0x1EFFFFFF;
inline constexpr QRgb kWhite16 = 0x28FFFFFF;
inline constexpr QRgb kWhite20 = 0x33FFFFFF;
inline constexpr QRgb kWhite22 = 0x38FFFFFF;
inline constexpr QRgb kWhite55 = 0x8CFFFFFF;
inline constexpr QRgb kWhite65 = 0xA6FFFFFF;
inline constexpr QRgb kWhite67 = 0xAAFFFFFF;
inline constexpr QRgb kWhite88 = 0xE0FFFFFF;

// The desktop chrome (sidebar, side panels, top bar) on the brand navy.
inline constexpr QRgb kChromePanel = 0xFF0B1A38;
inline constexpr QRgb kChromeText = 0xFFB3BDD4;
inline constexpr QRgb kChromeAccent = 0xFFAEB3B4;
inline constexpr QRgb kChromeSubtitle = 0xFFA6B3CC;
inline constexpr QRgb kChromeRule = 0xFFCCCCCC;
inline constexpr QRgb kChromeWarmGlow = 0x14A8852C;
inline constexpr QRgb kDesktopBackground = 0xFFF4F6FA;

// The global search, always light over the dimmed window.
inline constexpr QRgb kSearchText = 0xFF0F172A;
inline constexpr QRgb kSearchGrey = 0xFF64748B;
inline constexpr QRgb kSearchBorder = 0xFFE2E8F0;
inline constexpr QRgb kSearchHover = 0x140F172A;

// Scrims and shadows.
inline constexpr QRgb kScrim = 0x66000000;
inline constexpr QRgb kModalScrim = 0xC70F172A;
inline constexpr QRgb kModalShadow = 0x80000000;

// Figures and captions on the navy panels: soft green for a gain, soft red for a loss, amber for what is
// due, the light greys of the captions.
inline constexpr QRgb kOnNavyPositive = 0xFF86EFAC;
inline constexpr QRgb kOnNavyNegative = 0xFFFCA5A5;
inline constexpr QRgb kOnNavyNegativeStrong = 0xFFF87171;
inline constexpr QRgb kOnNavyDue = 0xFFFBBF24;
inline constexpr QRgb kOnNavyLate = 0xFFFB7185;
inline constexpr QRgb kOnNavyPaid = 0xFF34D399;
inline constexpr QRgb kOnNavyPending = 0xFFE2E8F0;
inline constexpr QRgb kOnNavyCaption = 0xFFCBD5E1;
inline constexpr QRgb kOnNavyAmount = 0xFFFCD34D;
// The navy of the totals panels and the chosen tab of the money screens, and of the statement summary.
inline constexpr QRgb kTotalsNavy = 0xFF0B1F3A;
inline constexpr QRgb kStatementNavy = 0xFF0B1B3A;
inline constexpr QRgb kFooterInk = 0xFF0F172A;

// The dashboard's balance card: blue in every face, light texts on it.
inline constexpr QRgb kBalanceGradientStart = 0xFF1D4ED8;
inline constexpr QRgb kBalanceFigure = 0xFFEAEEF5;
inline constexpr QRgb kBalanceFigureNegative = 0xFFFFE4E6;
// A dialog action that cannot be taken now.
inline constexpr QRgb kActionOff = 0xFF6B7280;
// The figure rows' detail text on a light card.
inline constexpr QRgb kFigureDetail = 0xFF475569;
// A receipt's summary tint.
inline constexpr QRgb kReceiptSummary = 0x142563EB;
// The thin rule of the maintenance closing's form (grey at a low alpha, over either face).
inline constexpr QRgb kFormRule = 0x3C808080;

// The panel that shows an unexpected error in place of a screen.
inline constexpr QRgb kErrorPanel = 0xFFE11D48;
// The offline banner's amber, per face, with black text on it.
inline constexpr QRgb kOfflineLight = 0xFFC2680A;
inline constexpr QRgb kOfflineDark = 0xFFF59E0B;
// The account deletion banner's gold.
inline constexpr QRgb kDeletionGold = 0xFFC9A961;

// The sign-in backdrop: its gradient stops, its texts and the fields and buttons drawn on it.
inline constexpr QRgb kBackdropStop0 = 0xFF1E3A8A;
inline constexpr QRgb kBackdropStop1 = 0xFF172D6E;
inline constexpr QRgb kBackdropStop2 = 0xFF0E1F4A;
inline constexpr QRgb kBackdropStop3 = 0xFF08152F;
inline constexpr QRgb kBackdropText = 0xFFF8FAFC;
inline constexpr QRgb kBackdropTextSoft = 0xFFBFD3F5;
inline constexpr QRgb kBackdropFocus = 0xE593C5FD;
inline constexpr QRgb kBackdropSelection = 0xFF3B82F6;
inline constexpr QRgb kBackdropAlert = 0x28FB7185;
inline constexpr QRgb kBackdropAlertBorder = 0x72FCA5A5;
// The metal "Entrar" button.
inline constexpr QRgb kMetalTop = 0xFFF1F5F9;
inline constexpr QRgb kMetalTopPressed = 0xFFC7D2E0;
inline constexpr QRgb kMetalMiddle = 0xFFCBD5E1;
inline constexpr QRgb kMetalMiddleLow = 0xFFB4C1D1;
inline constexpr QRgb kMetalBottom = 0xFFE2E8F0;
inline constexpr QRgb kMetalFocus = 0xFF93C5FD;
inline constexpr QRgb kMetalInk = 0xFF0E1F4A;
inline constexpr QRgb kMetalInkGlow = 0x320E1F4A;

// The mandatory update wall.
inline constexpr QRgb kUpdateGold = 0xFFD4A017;
inline constexpr QRgb kUpdateGoldOff = 0xFF6B5A22;
inline constexpr QRgb kUpdateNavy = 0xFF0B1A3A;
inline constexpr QRgb kUpdateNavyDeep = 0xFF050B1C;
inline constexpr QRgb kUpdateNavyOff = 0xFF2A3550;
inline constexpr QRgb kUpdateTile = 0xFF13264D;

// The printed documents (settlements, reports): light, whatever the screen's face.
inline constexpr QRgb kPdfRule = 0xFFC0C0C0;
inline constexpr QRgb kPdfTextBody = 0xFF17312D;
inline constexpr QRgb kPdfTextMuted = 0xFF667B76;
inline constexpr QRgb kPdfPage = 0xFFF6FAF7;
inline constexpr QRgb kPdfRowDivider = 0xFFE3ECE7;
inline constexpr QRgb kPdfTotalDivider = 0xFFC8D0DC;
inline constexpr QRgb kPdfCardBorder = 0xFFCFE9D5;
inline constexpr QRgb kPdfPositive = 0xFF1A5D3F;
inline constexpr QRgb kPdfNegative = 0xFFBE123C;
inline constexpr QRgb kPdfNegativeFill = 0xFFFFF1F2;
inline constexpr QRgb kPdfNegativeBorder = 0xFFFECDD3;
inline constexpr QRgb kPdfResultFill = 0xFFFFF7E5;
inline constexpr QRgb kPdfResultBorder = 0xFFEFD28A;
inline constexpr QRgb kPdfResultCaption = 0xFF6E643F;
inline constexpr QRgb kPdfBadgeGreen = 0xFFD1FAE5;
inline constexpr QRgb kPdfTrack = 0xFFE7EEE9;
inline constexpr QRgb kPdfTrackFill = 0xFFD9604B;

} // namespace AppFixed

// Constant, so the colours read into static tables are set before any code runs.
constexpr QColor appFixed(QRgb rgba) {
    return QColor(qRed(rgba), qGreen(rgba), qBlue(rgba), qAlpha(rgba));
}

// The colour as a style sheet reads it: "#RRGGBB", or "#AARRGGBB" when it is see-through.
inline QString appCss(QRgb rgba) {
    return QColor::fromRgba(rgba).name(qAlpha(rgba) == 0xFF ? QColor::HexRgb : QColor::HexArgb);
}
