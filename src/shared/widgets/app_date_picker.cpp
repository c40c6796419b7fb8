/*
 * Shows a modal calendar and hands the chosen day, or a start and end day, back to a coroutine.
 * The calendar widget holds the state: its selected date is the answer and its shown page drives
 * the navigation, while the header is text derived from both. Calendar signals lead to
 * syncHeader(), which rewrites that text, sets which month arrows work and ends in restyleHeader()
 * for the colours. pick() and pickRange() build a dialog, await its result and read the selected
 * date only when it was confirmed. The year list shares a page stack with the month grid, and
 * choosing a year moves the grid without picking a day.
 */
#include "shared/widgets/app_date_picker.h"

#include "core/clock/clock_providers.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_theme.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_calendar_style.h"
#include "shared/widgets/app_choice_list.h"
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

namespace {

constexpr int kIconSize = 20;

QToolButton* glyphButton(AppGlyph glyph, const QString& name, const QString& tip) {
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(QSize(kIconSize, kIconSize));
    // The glyph is kept as a property so that tintGlyph() can redraw the icon later from the
    // button alone. Until tintGlyph() runs, the button has no icon.
    b->setProperty("appGlyph", int(glyph));
    return b;
}

// The colour is baked into the pixmap, so this must run again whenever the theme or the button's
// enabled state changes. It works only on buttons that carry the "appGlyph" property set by
// glyphButton().
void tintGlyph(QToolButton* b, const QColor& color) {
    const auto glyph = AppGlyph(b->property("appGlyph").toInt());
    b->setIcon(QIcon(tintedPixmap(appIcon(glyph), kIconSize, color, b->devicePixelRatioF())));
}

} // namespace

using namespace app_calendar_style;

// ------------------------------------------------------------------------------------------------ dialog

AppDatePickerDialog::AppDatePickerDialog(QWidget* context, QDate initial, QDate first, QDate last)
    : AppDialog(context, QString(), QStringLiteral("OK")), m_calendar(new AppCalendar),
      m_pages(new QStackedWidget), m_years(new AppChoiceList), m_headerBand(new QWidget),
      m_headerCaption(new QLabel(QStringLiteral("Selecionar data"))), m_headerDate(new QLabel),
      m_monthButton(new QToolButton),
      m_previous(
          glyphButton(AppGlyph::ChevronLeft, QStringLiteral("mesAnterior"), QStringLiteral("Mês anterior"))),
      m_next(
          glyphButton(AppGlyph::ChevronRight, QStringLiteral("proximoMes"), QStringLiteral("Próximo mês"))) {
    setObjectName(QStringLiteral("calendarioDialog"));
    setWindowTitle(QStringLiteral("Selecionar data"));
    // Seven day cells side by side, with the padding on both sides.
    setPreferredWidth(7 * kCellSize + 2 * kPadding + 8);

    buildHeader();

    buildNavigation();

    // The range goes in before the selection, since a QCalendarWidget keeps its selected date
    // within the range it has at that moment.
    m_calendar->setDateRange(first, last);
    if (!initial.isValid())
        initial = companyToday();
    // Needs first <= last, which std::clamp requires. With a range of 1 to 15 March, an initial 20
    // March opens on the 15th; today's date, used when the initial one is invalid, is clamped the
    // same way.
    m_calendar->setSelectedDate(std::clamp(initial, first, last));
    // The first page added to a QStackedWidget becomes the current one, so the dialog opens on the
    // month and not on the years.
    m_pages->addWidget(m_calendar);
    buildYears(first, last);
    bodyLayout()->addWidget(m_pages);

    connect(m_monthButton, &QToolButton::clicked, this, [this] { setChoosingYear(!isChoosingYear()); });
    connect(m_previous, &QToolButton::clicked, m_calendar, &QCalendarWidget::showPreviousMonth);
    connect(m_next, &QToolButton::clicked, m_calendar, &QCalendarWidget::showNextMonth);
    // A year is chosen by a click, or by Enter or Space on the year the arrows reached.
    connect(m_years, &AppChoiceList::chosen, this,
            [this](QListWidgetItem* item) { chooseYear(item->data(Qt::UserRole).toInt()); });
    // Both signals are needed: turning the page changes the month title and arrows without
    // touching the selected day, and the keyboard can change the day within the same page.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this] { syncHeader(); });
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] { syncHeader(); });
    // One click on a day is the pick; Enter or a double click on the keyboard's day as well.
    auto pickDay = [this](QDate date) {
        if (!date.isValid() || date < m_calendar->minimumDate() || date > m_calendar->maximumDate())
            return;
        // The selection is set before accept(), because the awaiting pick() or pickRange() reads
        // selectedDate() once the dialog has been confirmed.
        m_calendar->setSelectedDate(date);
        accept();
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, pickDay);
    connect(m_calendar, &QCalendarWidget::activated, this, pickDay);

    // The range and the day were set before the signals were connected, so the header has to be
    // filled once by hand.
    syncHeader();
    restyleHeader();
    new TokenContextWatcher(this, [this] { restyleHeader(); });
}

void AppDatePickerDialog::buildHeader() {
    // Header: the chosen day on the primary colour.
    m_headerBand->setObjectName(QStringLiteral("cabecalho"));
    auto* hl = new QVBoxLayout(m_headerBand);
    hl->setContentsMargins(kPadding, 16, kPadding, 14);
    hl->setSpacing(4);
    m_headerCaption->setFont(appFont(12, QFont::DemiBold));
    m_headerDate->setObjectName(QStringLiteral("dataEscolhida"));
    m_headerDate->setFont(appFont(24, QFont::Bold));
    hl->addWidget(m_headerCaption);
    hl->addWidget(m_headerDate);
    // A background filled by Qt would be a plain rectangle and would show in the corners that
    // eventFilter() leaves rounded.
    m_headerBand->setAutoFillBackground(false);
    m_headerBand->installEventFilter(this);
    setHeader(m_headerBand);
}

void AppDatePickerDialog::buildNavigation() {
    // Navigation: the month (a click lists the years) and the previous and next months.
    auto* nav = new QHBoxLayout;
    nav->setContentsMargins(0, 0, 0, 0);
    m_monthButton->setObjectName(QStringLiteral("mesAno"));
    m_monthButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_monthButton->setLayoutDirection(Qt::RightToLeft); // the chevron after the text
    m_monthButton->setAutoRaise(true);
    m_monthButton->setCursor(Qt::PointingHandCursor);
    m_monthButton->setFont(appFont(14, QFont::DemiBold));
    m_monthButton->setIconSize(QSize(16, 16));
    m_monthButton->setToolTip(QStringLiteral("Escolher o ano"));
    nav->addWidget(m_monthButton);
    nav->addStretch();
    nav->addWidget(m_previous);
    nav->addWidget(m_next);
    bodyLayout()->addLayout(nav);
}

void AppDatePickerDialog::buildYears(QDate first, QDate last) {
    m_years->setObjectName(QStringLiteral("anos"));
    m_years->setViewMode(QListView::IconMode);
    m_years->setFlow(QListView::LeftToRight);
    m_years->setWrapping(true);
    m_years->setResizeMode(QListView::Adjust);
    m_years->setMovement(QListView::Static);
    m_years->setGridSize(QSize(72, 40));
    m_years->setUniformItemSizes(true);
    m_years->setFrameShape(QFrame::NoFrame);
    m_years->setFont(appFont(14));
    // One row per year, ascending and without gaps: setChoosingYear() relies on this to turn a
    // year into a row by subtraction.
    for (int year = first.year(); year <= last.year(); ++year) {
        auto* item = new QListWidgetItem(QString::number(year), m_years);
        item->setData(Qt::UserRole, year);
        item->setTextAlignment(Qt::AlignCenter);
    }
    m_pages->addWidget(m_years);
}

QCoro::Task<std::optional<QDate>> AppDatePickerDialog::pick(QWidget* context, QDate initial, QDate first,
                                                            QDate last) {
    // Looked up before the wait, while the context is known to exist. The QPointers turn null if
    // the panel or the dialog is destroyed in the meantime, and a destroyed dialog gives no date.
    QPointer<AppModalPanel> around = AppModalPanel::of(context);
    QPointer<AppDatePickerDialog> dialog = new AppDatePickerDialog(context, initial, first, last);
    const DialogResult result = co_await dialog->ask();
    std::optional<QDate> out;
    if (dialog) {
        if (result == DialogResult::Confirmed)
            out = dialog->selectedDate();
        // Deferred deletion lets any of the dialog's own code still on the stack finish first.
        dialog->deleteLater();
    }
    // Another day for the form the picker was opened from: Escape there must not drop it unasked.
    if (out && *out != initial && around)
        around->markChanged();
    co_return out;
}

QCoro::Task<std::optional<AppDatePickerDialog::Range>>
AppDatePickerDialog::pickRange(QWidget* context, Range initial, QDate first, QDate last) {
    QPointer<QWidget> guard(context);
    QPointer<AppModalPanel> around = AppModalPanel::of(context);
    QPointer<AppDatePickerDialog> inicio = new AppDatePickerDialog(context, initial.start, first, last);
    inicio->setCaption(QStringLiteral("Início do período"));
    const DialogResult r1 = co_await inicio->ask();
    std::optional<QDate> start;
    if (inicio) {
        if (r1 == DialogResult::Confirmed)
            start = inicio->selectedDate();
        inicio->deleteLater();
    }
    // Stops when the first step gave no day, or when the context that the second dialog needs as
    // its own has gone.
    if (!start || !guard)
        co_return std::nullopt;
    // Keeps the old end unless it now precedes the start. With an initial period of 3 to 10 March,
    // a start on the 5th opens this step on the 10th, and a start on the 12th opens it on the
    // 12th. The second dialog's range begins at the start, so the end cannot come before it.
    const QDate endInitial = initial.end.isValid() && initial.end >= *start ? initial.end : *start;
    QPointer<AppDatePickerDialog> fim = new AppDatePickerDialog(guard, endInitial, *start, last);
    fim->setCaption(QStringLiteral("Fim do período"));
    const DialogResult r2 = co_await fim->ask();
    std::optional<Range> out;
    if (fim) {
        if (r2 == DialogResult::Confirmed)
            out = Range{*start, fim->selectedDate()};
        fim->deleteLater();
    }
    // Checked only after both steps, so a changed start followed by a cancelled end leaves the
    // surrounding panel unmarked.
    if (out && (out->start != initial.start || out->end != initial.end) && around)
        around->markChanged();
    co_return out;
}

void AppDatePickerDialog::setCaption(const QString& caption) {
    m_headerCaption->setText(caption);
    setWindowTitle(caption);
}

QString AppDatePickerDialog::caption() const {
    return m_headerCaption->text();
}

QDate AppDatePickerDialog::selectedDate() const {
    return m_calendar->selectedDate();
}

QString AppDatePickerDialog::headerText() const {
    return m_headerDate->text();
}

QList<int> AppDatePickerDialog::years() const {
    QList<int> out;
    for (int row = 0; row < m_years->count(); ++row)
        out.append(m_years->item(row)->data(Qt::UserRole).toInt());
    return out;
}

bool AppDatePickerDialog::isChoosingYear() const {
    return m_pages->currentWidget() == m_years;
}

void AppDatePickerDialog::setChoosingYear(bool choosing) {
    // The cast gives both branches of the conditional a common type, as the two page classes are
    // different.
    m_pages->setCurrentWidget(choosing ? static_cast<QWidget*>(m_years) : m_calendar);
    m_previous->setVisible(!choosing);
    m_next->setVisible(!choosing);
    if (choosing) {
        // The row is the distance from the first year: with a list from 2020, a shown 2023 is row
        // 3. For an empty list the check below fails and no row is touched.
        const int row = m_calendar->yearShown() - (m_years->count() ? years().first() : 0);
        if (row >= 0 && row < m_years->count()) {
            m_years->setCurrentRow(row);
            m_years->scrollToItem(m_years->item(row), QAbstractItemView::PositionAtCenter);
        }
        m_years->setFocus();
    } else {
        m_calendar->setFocus();
    }
    restyleHeader();
}

void AppDatePickerDialog::chooseYear(int year) {
    // The month stays; a month outside the range in that year gives way to the range's nearest end.
    QDate target(year, m_calendar->monthShown(), 1);
    // The limits are reduced to the first of their months, so that they compare by month with the
    // target. For a range of 10 March 2023 to 20 August 2025, choosing 2025 while November is
    // shown gives 1 November, clamped to August 2025; choosing 2023 while March is shown stays in
    // March.
    const QDate first(m_calendar->minimumDate().year(), m_calendar->minimumDate().month(), 1);
    const QDate last(m_calendar->maximumDate().year(), m_calendar->maximumDate().month(), 1);
    target = std::clamp(target, first, last);
    // Only the page moves. The selected day, and so the date in the header, stays until a day is
    // picked.
    m_calendar->setCurrentPage(target.year(), target.month());
    setChoosingYear(false);
}

void AppDatePickerDialog::syncHeader() {
    // The quotes keep "de" literal; unquoted, its d would be read as the day number.
    m_headerDate->setText(kPtBr.toString(selectedDate(), QStringLiteral("ddd, d 'de' MMM 'de' yyyy")));
    m_monthButton->setText(m_calendar->monthTitle());
    const QDate shown(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    // Compares the first of the shown month with the limits. With a minimum of 10 March, 1 March
    // is not later, so going back stops there, while April still allows it. Forward needs the next
    // month's first day within the range: a maximum of 1 September can be reached from August, one
    // of 31 August cannot.
    m_previous->setEnabled(shown > m_calendar->minimumDate());
    m_next->setEnabled(shown.addMonths(1) <= m_calendar->maximumDate());
    // Runs after the arrows are enabled or disabled, because their tint depends on that state.
    restyleHeader();
}

void AppDatePickerDialog::restyleHeader() {
    const AppThemeColors t = pickerColors(this);
    const AppColorsOf c = AppColorsCtx::col(this);
    // "Date picker header: primary, white text" in both themes.
    const QColor onHeader = AppThemeColors::of(false).onPrimary;
    setTextColor(m_headerCaption, onHeader);
    setTextColor(m_headerDate, onHeader);
    setTextColor(m_monthButton, c.textPrimary());
    tintGlyph(m_previous, m_previous->isEnabled() ? c.textSecondary() : c.textMuted());
    tintGlyph(m_next, m_next->isEnabled() ? c.textSecondary() : c.textMuted());
    m_monthButton->setIcon(
        QIcon(tintedPixmap(appIcon(AppGlyph::ChevronDown), 16, c.textSecondary(), devicePixelRatioF())));
    QPalette yp = m_years->palette();
    yp.setColor(QPalette::Base, t.dialog);
    yp.setColor(QPalette::Text, t.datePickerDayText);
    yp.setColor(QPalette::Highlight, t.primary);
    yp.setColor(QPalette::HighlightedText, t.datePickerSelectedText);
    m_years->setPalette(yp);
    // The band's colour is looked up during painting, so a repaint is enough to renew it.
    m_headerBand->update();
}

// ------------------------------------------------------------------------------------------------ header
// paint

bool AppDatePickerDialog::eventFilter(QObject* watched, QEvent* event) {
    // Paints the band without a subclass of its own. Returning false lets the band's normal
    // handling go on, and its labels are child widgets drawn afterwards, on top of the fill.
    if (watched == m_headerBand && event->type() == QEvent::Paint) {
        QPainter p(m_headerBand);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = m_headerBand->rect();
        QPainterPath path;
        // Rounded at the top only: the band sits on the card's upper edge.
        path.moveTo(r.left(), r.bottom() + 1);
        path.lineTo(r.left(), r.top() + kRadius);
        path.quadTo(r.left(), r.top(), r.left() + kRadius, r.top());
        path.lineTo(r.right() + 1 - kRadius, r.top());
        path.quadTo(r.right() + 1, r.top(), r.right() + 1, r.top() + kRadius);
        path.lineTo(r.right() + 1, r.bottom() + 1);
        path.closeSubpath();
        p.fillPath(path, pickerColors(this).primary);
        return false;
    }
    return AppDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------ field
// button

QToolButton* appDateFieldButton(QWidget* parent) {
    auto* b = glyphButton(AppGlyph::Calendar, QStringLiteral("calendario"), QStringLiteral("Escolher data"));
    // The parent is set before the first tint, which takes its colour and pixel ratio through the
    // button. With a null parent, ownership is left to whoever places the button.
    b->setParent(parent);
    tintGlyph(b, AppColorsCtx::col(b).textSecondary());
    new TokenContextWatcher(b, [b] { tintGlyph(b, AppColorsCtx::col(b).textSecondary()); });
    return b;
}

#include "moc_app_date_picker.cpp"
