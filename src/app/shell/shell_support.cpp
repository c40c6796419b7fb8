#include "app/shell/shell_support.h"

#include "features/ajustes/data/acesso_usuario.h"

#include "core/auth/session_providers.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "features/ajustes/data/ajustes_repository.h"
#include "shared/widgets/app_snackbar.h"

#include <QLayout>

AcessoUsuario watchKnownUser(Consumer* c) {
    return acessoAtual(*c, MapaEmRecarga::Manter);
}

// A square chrome icon button: its tooltip is its only text.
ChromeButton* iconButton(QWidget* parent, ShellIcon icon, const QString& tooltip, int size, int iconSize,
                         bool filled, QColor iconColor) {
    auto* b = new ChromeButton(parent);
    b->setObjectName(QStringLiteral("chromeButton:") + tooltip);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setFixedSize(size, size);
    b->painter = [icon, iconSize, filled, iconColor](QPainter& p, const QRect& r, bool hovered) {
        if (filled || hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(hovered ? kHoverFill : kButtonFill);
            p.drawRoundedRect(r, 8, 8);
        }
        const QRectF box(r.center().x() - iconSize / 2.0, r.center().y() - iconSize / 2.0, iconSize,
                         iconSize);
        drawIcon(p, icon, box, iconColor);
    };
    return b;
}

void clearLayout(QLayout* layout) {
    while (auto* item = layout->takeAt(0)) {
        if (auto* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

void showLogoutOutcome(QWidget* from, Router& router, const std::optional<QString>& failure) {
    if (!failure) {
        router.go(QStringLiteral("/login"));
        return;
    }
    SnackbarOptions options;
    options.isError = true;
    AppSnackbar::show(from, *failure, options);
}
