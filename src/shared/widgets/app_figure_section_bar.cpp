/*
 * Paints a navy bar with a white title in capitals, leaving a clear strip above it. Both colours
 * are fixed, so they are set without a theme watcher.
 */
#include "shared/widgets/app_figure_section_bar.h"

#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/app_typography.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr QRgb kNavy = AppFixed::kBrandNavy;
constexpr int kAcima = 14;
} // namespace

AppFigureSectionBar::AppFigureSectionBar(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(AppIconHeading::capitals(title))) {
    auto* layout = new QVBoxLayout(this);
    // The top margin is 14 + 8 = 22: the clear strip, then the same 8 of padding as below the
    // text.
    layout->setContentsMargins(12, kAcima + 8, 12, 8);
    m_title->setFont(appFont(11.5, QFont::Bold, 0.5));
    setTextColor(m_title, appFixed(AppFixed::kWhite));
    layout->addWidget(m_title);
}

// Gives the text as shown, already in capitals, not the string passed in.
QString AppFigureSectionBar::title() const {
    return m_title->text();
}

void AppFigureSectionBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Starts below the strip, where whatever lies behind the widget shows through.
    p.fillRect(rect().adjusted(0, kAcima, 0, 0), QColor::fromRgba(kNavy));
}

#include "moc_app_figure_section_bar.cpp"
