/*
 * Shows a title as an upper-cased label whose colour follows the theme; the upper-casing is done
 * once, in the constructor, so text set later appears as given.
 */
#include "features/conta/presentation/widgets/section_header.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/widget_style.h"

SectionHeader::SectionHeader(const QString& title, QWidget* parent) : QLabel(title.toUpper(), parent) {
    setFont(appFont(11.5, QFont::Bold, 0.8));
    setContentsMargins(4, 10, 4, 2);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void SectionHeader::restyle() {
    setTextColor(this, AppColorsCtx::col(this).textSecondary());
}

#include "moc_section_header.cpp"
