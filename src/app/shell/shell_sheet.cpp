/*
 * Builds the content of a bottom sheet and paints its rounded background in two separate steps.
 * sheetPanel() stores fill and radius as properties, and a SheetBackground has to be installed on
 * the panel as an event filter to draw them; sheetPanel() does not install one.
 */
#include "app/shell/shell_sheet.h"

#include "app/shell/shell_chrome.h"
#include "design/tokens/app_colors.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>

using AppColorsCtx::col;

// The panel is returned without a parent, so the caller takes it over. rowsOut is written without
// a check and must not be null.
QWidget* sheetPanel(QWidget* tokensFrom, const QString& title, QVBoxLayout** rowsOut, int radius) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("sheetPanel"));
    const auto colors = col(tokensFrom);
    panel->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(0);
    auto* handle = new QWidget(panel);
    handle->setFixedSize(36, 4);
    setBackgroundColor(handle, colors.divider());
    column->addWidget(handle, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    auto* heading = new QLabel(title, panel);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    QFont f = chromeFont(15, QFont::Bold);
    heading->setFont(f);
    setTextColor(heading, colors.textPrimary());
    column->addWidget(heading);
    column->addSpacing(8);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    column->addLayout(rows);
    column->addSpacing(8);
    *rowsOut = rows;
    // The radius also picks the colour: 22 gets the raised surface, other values the plain one.
    const QColor fill = radius == 22 ? colors.surfaceRaised() : colors.surface();
    panel->setProperty("sheetFill", fill);
    panel->setProperty("sheetRadius", radius);
    return panel;
}

bool SheetBackground::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Paint) {
        auto* w = static_cast<QWidget*>(o);
        QPainter p(w);
        p.setRenderHint(QPainter::Antialiasing);
        const int radius = w->property("sheetRadius").toInt();
        QPainterPath path;
        // The shape reaches one radius below the widget, so the lower corners are cut off and the
        // bottom edge stays square. At height 200 and radius 22 it is 222 high and its lower
        // curves begin at 200.
        path.addRoundedRect(QRectF(w->rect()).adjusted(0, 0, 0, radius), radius, radius);
        p.fillPath(path, w->property("sheetFill").value<QColor>());
    }
    // The event goes on to the panel, whose own painting comes on top of the fill.
    return false;
}
