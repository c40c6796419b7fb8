/*
 * Shows a centred message with one button, and works out where that button leads only when it is
 * clicked. The click handler asks the router for a page to go back to and otherwise takes the
 * route that landingRoute derives from the stored role, the owner flag and the permission map.
 * Colours come from one closure, run at construction and handed to a TokenContextWatcher, while
 * paintEvent fills the background itself.
 */
#include "app/not_found_screen.h"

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

NotFoundScreen::NotFoundScreen(const RouteContext& context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("notFoundPage"));
    const RouteState& state = context.state;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    // routingError switches both labels together: with it empty, an unknown "/abc" shows "Página
    // não encontrada" above "/abc"; otherwise the title is "Erro de navegação" and the error text
    // replaces the location.
    auto* title = new QLabel(state.routingError.isEmpty() ? QStringLiteral("Página não encontrada")
                                                          : QStringLiteral("Erro de navegação"),
                             this);
    title->setObjectName(QStringLiteral("notFoundTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setFont(appFont(22, QFont::Bold));
    auto* detail = new QLabel(state.routingError.isEmpty() ? state.location : state.routingError, this);
    detail->setObjectName(QStringLiteral("notFoundDetail"));
    detail->setAlignment(Qt::AlignCenter);
    detail->setWordWrap(true);
    detail->setFont(appFont(14));
    m_voltar = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Filled, this);
    m_voltar->setObjectName(QStringLiteral("voltar"));
    // The handler keeps pointers to the container and the router, not the context, which is a
    // local of the caller in QuillmarApp::makePage. The QPointer turns null if the router is
    // destroyed; the container pointer has no such check, so the container must outlive the page.
    ProviderContainer* container = &context.container;
    QPointer<Router> router(&context.router);
    connect(m_voltar, &QPushButton::clicked, this, [container, router] {
        if (!router)
            return;
        if (router->canPop())
            router->pop();
        else
            router->go(landingRoute(*container));
    });
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(detail);
    layout->addSpacing(8);
    layout->addWidget(m_voltar, 0, Qt::AlignHCenter);
    layout->addStretch();
    const auto restyle = [this, title, detail] {
        const AppColorsOf c = AppColorsCtx::col(this);
        setTextColor(title, c.textPrimary());
        setTextColor(detail, c.textSecondary());
        // The labels take their colours above, but the background is drawn in paintEvent and
        // changes only with a repaint.
        update();
    };
    restyle();
    new TokenContextWatcher(this, restyle);
}

QString NotFoundScreen::landingRoute(ProviderContainer& container) {
    QString papel;
    bool isOwner = false;
    std::optional<PermissionMap> map;
    // Each value is assigned as soon as it is read, so a throw keeps the earlier ones: if the
    // permission read fails, the role and owner flag still count.
    try {
        const std::shared_ptr<SecureStorageService> storage = container.read(secureStorageProvider);
        papel = storage->readPapel().value_or(QString());
        isOwner = storage->readIsAccountOwner();
        const auto& permissoes = container.read(minhasPermissoesProvider);
        // Takes the map only if it is already loaded; the click does not wait for it.
        if (permissoes.hasValue())
            map = permissoes.value();
    } catch (...) {
        // Nothing stored to read: the role's defaults choose.
    }
    return initialRouteForPermissions(map, isOwner, papel);
}

void NotFoundScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppColorsCtx::col(this).bg());
}

#include "moc_not_found_screen.cpp"
