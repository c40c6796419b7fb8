/*
 * Holds what the shell's widgets share, chiefly the sign-out sequence that signOutFrom starts. The
 * order of its steps matters: the router may refuse before anything is touched, the unsent changes
 * are counted while the session still exists, and only then does the logout run. The outcome and
 * the count end in one snackbar text.
 */
#include "app/shell/shell_support.h"

#include "app/shell/shell_logic.h"
#include "core/auth/session_providers.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "shared/widgets/app_sign_out_wait.h"
#include "shared/widgets/app_snackbar.h"

#include <QLayout>
#include <QPointer>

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
    // takeAt hands the item over, so it is deleted here; its widget goes through deleteLater
    // because one of its own handlers may still be running.
    while (auto* item = layout->takeAt(0)) {
        if (auto* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

namespace {

// The asking widget can disappear during any co_await, hence the QPointer; container and router
// are plain pointers and must outlive the coroutine.
QCoro::Task<> signOut(QPointer<QWidget> from, ProviderContainer* container, Router* router) {
    // A page with something typed and not saved asks first, as any other way out of it does.
    if (!co_await router->mayLeave())
        co_return;
    const int unsaved = co_await awaitWritesBeforeSignOut(from);
    auto leave = [router] { return router->go(QStringLiteral("/login"), Router::Leaving::Now); };
    const std::optional<QString> failure = co_await shellPerformLogout(*container, leave);
    SnackbarOptions options;
    options.isError = true;
    const QString report = signOutReport(unsaved);
    // A failure and a report are joined by a space; on success the text is the report alone, and
    // an empty one shows nothing.
    const QString text =
        failure ? (report.isEmpty() ? *failure : *failure + QLatin1Char(' ') + report) : report;
    if (text.isEmpty())
        co_return;
    // Over the sign-in screen once the screen was left: the chrome that asked goes with the session.
    if (failure && from && from->isVisible())
        AppSnackbar::show(from, text, options);
    else if (AppSnackbarHost::root())
        AppSnackbarHost::root()->showMessage(text, options);
}

} // namespace

void signOutFrom(QWidget* from, ProviderContainer& container, Router& router) {
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    signOut(QPointer<QWidget>(from), &container, &router);
}
