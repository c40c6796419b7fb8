/*
 * Strips the toolkit's calendar down to a bare month grid and draws its days with the app's
 * colours. Colours reach the screen by two paths: restyle stores them in the text formats and the
 * palette, so it has to run again when they change, while paintCell looks them up for each cell.
 * Both take the background from pickerColors, which keeps the header row and the days on one
 * surface. The title and weekday names are read back from the calendar's present state.
 */
#include "shared/widgets/app_calendar.h"

#include "core/clock/clock_providers.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_theme.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_calendar_style.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace app_calendar_style;

// The dark table is used only when the context is dark and not desktop light; a context that
// reports both gets the light one.
AppThemeColors app_calendar_style::pickerColors(const QWidget* widget) {
    const AppColorsOf c = AppColorsCtx::col(widget);
    return AppThemeColors::of(c.isDark() && !c.isDesktopLight());
}

namespace {

// QCalendarWidget offers no accessor for its inner table, so it is looked up among the children.
// The result can be null, and callers check it.
QTableView* gridOf(const QCalendarWidget* calendar) {
    return calendar->findChild<QTableView*>();
}

} // namespace

AppCalendar::AppCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setObjectName(QStringLiteral("appCalendar"));
    setLocale(kPtBr);
    setFirstDayOfWeek(Qt::Sunday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setNavigationBarVisible(false);
    setGridVisible(false);
    setFont(appFont(14));
    if (auto* grid = gridOf(this)) {
        grid->setFrameShape(QFrame::NoFrame);
        grid->setMouseTracking(true);
        grid->horizontalHeader()->setMinimumSectionSize(kCellSize - 8);
        grid->verticalHeader()->setMinimumSectionSize(kCellSize - 8);
    }
    // Seven columns by seven rows, the weekday row and six weeks: 7 * 40 = 280 wide and 7 * 36 =
    // 252 high.
    setMinimumSize(7 * kCellSize, 7 * (kCellSize - 4));
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

QString AppCalendar::monthTitle() const {
    return kPtBr.standaloneMonthName(monthShown()) + QStringLiteral(" de ") + QString::number(yearShown());
}

// The toolkit keeps the weekday names in row 0 of the grid's model, not in the header view. With
// week numbers hidden, each column is a weekday.
QStringList AppCalendar::weekdayNames() const {
    QStringList names;
    if (auto* grid = gridOf(this)) {
        const auto* model = grid->model();
        for (int column = 0; column < model->columnCount(); ++column)
            names.append(model->data(model->index(0, column)).toString());
    }
    return names;
}

void AppCalendar::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    const AppThemeColors t = pickerColors(this);
    QTextCharFormat header;
    header.setForeground(c.textSecondary());
    header.setBackground(t.dialog);
    header.setFont(appFont(12, QFont::DemiBold));
    setHeaderTextFormat(header);
    // The toolkit paints weekends red by default; the app names every weekday alike.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        setWeekdayTextFormat(Qt::DayOfWeek(day), header);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, t.dialog);
    pal.setColor(QPalette::AlternateBase, t.dialog);
    pal.setColor(QPalette::Window, t.dialog);
    pal.setColor(QPalette::Text, t.datePickerDayText);
    setPalette(pal);
    update();
    // The cells are painted on the table's viewport, a widget of its own, so it gets its own
    // repaint request.
    if (auto* grid = gridOf(this))
        grid->viewport()->update();
}

void AppCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    const AppThemeColors t = pickerColors(this);
    const AppColorsOf c = AppColorsCtx::col(this);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(rect, t.dialog);
    const bool inMonth = date.month() == monthShown() && date.year() == yearShown();
    const bool inRange = date >= minimumDate() && date <= maximumDate();
    // The circle follows the smaller side of the cell, up to kCellSize: a cell of 40 by 36 gives
    // 36 - 4 = 32.
    const qreal d = std::min({rect.width(), rect.height(), kCellSize}) - 4;
    const QRectF circle(rect.center().x() - d / 2 + 0.5, rect.center().y() - d / 2 + 0.5, d, d);
    QColor text = t.datePickerDayText;
    // The chosen day is tested before today, so when they are the same day it gets the filled
    // circle and no ring.
    if (date == selectedDate() && inMonth) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(t.primary);
        painter->drawEllipse(circle);
        text = t.datePickerSelectedText;
    } else if (date == companyToday() && inMonth) {
        painter->setPen(QPen(t.primary, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        text = t.primary;
    }
    // The background is already filled, so such a cell stays blank. This early exit needs its own
    // restore to match the save above.
    if (!inMonth) {
        // Days of the neighbouring months are left out, as a printed calendar does.
        painter->restore();
        return;
    }
    // This comes after the circle and ring, so a chosen day or today outside the range keeps its
    // mark but has a dimmed number.
    if (!inRange) {
        text = c.textMuted();
        text.setAlphaF(0.5f);
    }
    painter->setPen(text);
    // Weight is set per cell because the painter's font would otherwise not tell the chosen day
    // from the rest.
    painter->setFont(appFont(14, date == selectedDate() ? QFont::DemiBold : QFont::Normal));
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

#include "moc_app_calendar.cpp"
