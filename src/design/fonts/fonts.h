#pragma once

#include <QString>

// Makes the bundled assets (":/fonts/…", ":/images/…") readable; idempotent.
void initAssets();

// Registers the bundled typefaces (Inter for the interface, Roboto for documents) and answers
// the interface family. Without them Qt draws empty boxes on a machine that lacks the fonts.
QString registerBundledFonts();
inline constexpr auto kInterfaceFontFamily = "Inter";
