/*
 * Builds the quick-add bottom sheet: one tile per action, or a short message when the list is
 * empty. sheetPanel() supplies the panel and the layout for the tiles, and the overlay created
 * around it is the context of the click connections. Each tile paints from its own copy of the
 * action and the colours, and choosing it closes the sheet and hands the route to the router.
 */
#include "app/shell/quick_add_sheet.h"

#include "app/shell/shell_chrome.h"
#include "app/shell/shell_overlay.h"
#include "app/shell/shell_sheet.h"
#include "core/router/router.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>

using AppColorsCtx::col;

namespace {

ShellIcon shellIconFor(QuickAddIcon icon) {
    switch (icon) {
    case QuickAddIcon::Receipt:
        return ShellIcon::Receipt;
    // MealPlate is drawn as the plain dot and PointOfSale borrows the wallet.
    case QuickAddIcon::MealPlate:
        return ShellIcon::Dot;
    case QuickAddIcon::PointOfSale:
        return ShellIcon::Wallet;
    case QuickAddIcon::Sailboat:
        return ShellIcon::Sailboat;
    }
    return ShellIcon::Dot;
}

} // namespace

ShellOverlay* openQuickAddSheet(QWidget* over, Router& router, const QList<QuickAddAction>& actions) {
    QVBoxLayout* rows = nullptr;
    QWidget* panel = sheetPanel(over, QStringLiteral("Adicionar"), &rows, 22);
    panel->installEventFilter(new SheetBackground(panel));
    const auto colors = col(over);
    auto* overlay =
        new ShellOverlay(over, ShellOverlay::Placement::BottomSheet, appFixed(AppFixed::kScrim), panel);
    if (actions.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Sem ações rápidas liberadas para este perfil."), panel);
        none->setObjectName(QStringLiteral("quickAddEmpty"));
        setTextColor(none, colors.textSecondary());
        none->setContentsMargins(0, 8, 0, 16);
        rows->addWidget(none);
    }
    // The click handlers copy this pointer, so the router must outlive the sheet.
    Router* r = &router;
    for (const QuickAddAction& a : actions) {
        auto* tile = new ChromeButton(panel);
        tile->setObjectName(QStringLiteral("quickAdd:") + a.label);
        tile->setAccessibleName(a.label);
        tile->setFixedHeight(64);
        const QColor primary = colors.primary(), soft = colors.primarySoft(), text = colors.textPrimary(),
                     secondary = colors.textSecondary();
        tile->painter = [a, primary, soft, text, secondary](QPainter& p, const QRect& rect, bool hovered) {
            if (hovered)
                p.fillRect(rect, QColor(text.red(), text.green(), text.blue(), 20));
            // The 44 square starts at 4 and the text at 60, which leaves a gap of 12; the inset of
            // 11 below makes the icon 22 wide.
            const QRectF square(rect.left() + 4, rect.center().y() - 22, 44, 44);
            p.setPen(Qt::NoPen);
            p.setBrush(soft);
            p.drawRoundedRect(square, 14, 14);
            drawIcon(p, shellIconFor(a.icon), square.adjusted(11, 11, -11, -11), primary);
            p.setPen(text);
            p.setFont(chromeFont(14, QFont::ExtraBold));
            // Width minus 100 is the 60 before the text plus 40 kept for the chevron, which spans
            // from 33 to 15 before the right edge.
            p.drawText(QRect(rect.left() + 60, rect.top() + 10, rect.width() - 100, 22),
                       Qt::AlignLeft | Qt::AlignVCenter, a.label);
            p.setPen(secondary);
            p.setFont(chromeFont(12, QFont::Normal));
            p.drawText(QRect(rect.left() + 60, rect.top() + 32, rect.width() - 100, 20),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(a.description, Qt::ElideRight, rect.width() - 100));
            // drawIcon() draws the chevron pointing down. Turning the painter by -90 around the
            // chevron's centre makes it point right, and restore() undoes the turn.
            p.save();
            p.translate(rect.right() - 24, rect.center().y());
            p.rotate(-90);
            drawIcon(p, ShellIcon::Chevron, QRectF(-9, -9, 18, 18), secondary);
            p.restore();
        };
        const QString route = a.route;
        QObject::connect(tile, &QAbstractButton::clicked, overlay, [overlay, r, route] {
            overlay->close(); // closes first, then navigates
            r->go(route);
        });
        rows->addWidget(tile);
    }
    return overlay;
}
