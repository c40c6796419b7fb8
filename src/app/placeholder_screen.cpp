#include "app/placeholder_screen.h"

#include "app/shell/shell_navigation.h"
#include "app/shell/shell_widgets.h"
#include "core/permissions/app_permission.h"
#include "core/storage/storage_providers.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

static QString argumentText(const QVariant& v) {
    // Covers both a missing argument and a typed null, which toBool or toString below would turn
    // into "não" or an empty text.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("nenhum");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("sim") : QStringLiteral("não");
    return v.toString();
}

QString PlaceholderScreen::describe(const RouteState& state, const QVariantMap& arguments) {
    // The name is always the first line, so a route without arguments gives just its name, with no
    // trailing line break.
    QStringList lines{state.name};
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
        lines << QStringLiteral("%1: %2").arg(it.key(), argumentText(it.value()));
    return lines.join(QLatin1Char('\n'));
}

namespace {
// The bottom navigation entry a location belongs to ("home" for the settlement pages, …); empty for none.
QString navEntryFor(const QString& path) {
    // The first match wins, so the order of shellNavEntries settles a path that two entries would
    // both claim.
    for (const ShellNavEntry& e : shellNavEntries())
        if (shellEntryIsActive(path, e.route, e.id))
            return e.id;
    return {};
}
} // namespace

PlaceholderScreen::PlaceholderScreen(const RouteContext& context, const QString& title, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("placeholder:") + context.state.name);
    const QString heading = title.isEmpty() ? context.state.name : title;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    AppTopbarOptions topbar;
    topbar.title = heading;
    // Decided once, at construction: onBack stays unset when there is nothing to pop, and later
    // changes to the history do not alter it. The handler holds a plain Router pointer, so the
    // router must outlive the page.
    if (context.router.canPop()) {
        Router* router = &context.router;
        topbar.onBack = [router] { router->pop(); };
    }
    outer->addWidget(new AppTopbar(context.container, context.router, topbar, this));

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setSpacing(8);
    // On wide windows the shell shows no page title of its own, so the page names itself.
    auto* header = new WideOnlyWidget(body);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    auto* titleLabel = new QLabel(heading, header);
    titleLabel->setObjectName(QStringLiteral("placeholderTitle"));
    auto f = titleLabel->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    titleLabel->setFont(f);
    headerLayout->addWidget(titleLabel, 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("Em construção"), body);
    text->setObjectName(QStringLiteral("placeholderText"));
    // A palette role instead of a fixed colour lets the label follow a palette change without
    // being restyled.
    text->setForegroundRole(QPalette::PlaceholderText);
    column->addStretch();
    column->addWidget(header, 0, Qt::AlignHCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch();
    // The body alone has a stretch factor, so it takes the spare height and holds the bars at the
    // top and bottom edges.
    outer->addWidget(body, 1);

    // A path that belongs to no entry passes an empty id here.
    outer->addWidget(
        new AppBottomNav(context.container, context.router, navEntryFor(context.state.path), nullptr, this));
}

#include "moc_placeholder_screen.cpp"
