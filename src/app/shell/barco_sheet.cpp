/*
 * Builds a bottom sheet listing the boats and wires each row to report its id and close the sheet.
 * sheetPanel() hands back the panel and, through an out parameter, the layout the rows go into;
 * the overlay then wraps that panel. Colours, names and ids are copied into the rows, so later
 * changes to the list do not reach an open sheet.
 */
#include "app/shell/barco_sheet.h"

#include "app/shell/shell_chrome.h"
#include "app/shell/shell_overlay.h"
#include "app/shell/shell_sheet.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "shared/widgets/widget_style.h"

#include <QVBoxLayout>

using AppColorsCtx::col;

ShellOverlay* openBarcoSheet(QWidget* over, const QList<Barco>& barcos, const QString& markedId,
                             std::function<void(QString)> onChoose) {
    QVBoxLayout* rows = nullptr;
    QWidget* panel = sheetPanel(over, QStringLiteral("Selecionar barco"), &rows, 16);
    panel->installEventFilter(new SheetBackground(panel));
    const auto colors = col(over);
    auto* divider = new QWidget(panel);
    divider->setFixedHeight(1);
    setBackgroundColor(divider, colors.divider());
    rows->addWidget(divider);
    // Created before the rows because their click handlers capture it and use it as the
    // connection's context.
    auto* overlay =
        new ShellOverlay(over, ShellOverlay::Placement::BottomSheet, appFixed(AppFixed::kScrim), panel);
    for (const Barco& b : barcos) {
        auto* row = new ChromeButton(panel);
        row->setObjectName(QStringLiteral("barcoRow:") + b.nome);
        row->setAccessibleName(b.nome);
        row->setFixedHeight(48);
        const bool marked = b.id == markedId;
        const QString nome = b.nome;
        const QColor primary = colors.primary(), text = colors.textPrimary();
        row->painter = [nome, marked, primary, text](QPainter& p, const QRect& r, bool hovered) {
            if (hovered)
                p.fillRect(r, QColor(text.red(), text.green(), text.blue(), 20));
            p.setPen(marked ? primary : text);
            p.setFont(chromeFont(14, marked ? QFont::Bold : QFont::Medium));
            // The 40 at the right is kept free on unmarked rows too, so names share one right
            // limit.
            p.drawText(r.adjusted(8, 0, -40, 0), Qt::AlignVCenter | Qt::AlignLeft, nome);
            if (marked)
                drawIcon(p, ShellIcon::Check, QRectF(r.right() - 30, r.center().y() - 9, 18, 18), primary);
        };
        const QString id = b.id;
        // Here the choice is reported first and the sheet closes after it, the reverse of
        // BarcoMenu.
        QObject::connect(row, &QAbstractButton::clicked, overlay, [overlay, id, onChoose] {
            onChoose(id);
            overlay->close();
        });
        rows->addWidget(row);
    }
    // Focus is asked for the overlay, not for a row, since a focused ChromeButton paints itself
    // lit.
    overlay->setFocus();
    return overlay;
}
