#include "features/auth/presentation/permission_denied_screen.h"

#include "core/permissions/app_permission.h"
#include "core/router/router.h"
#include "core/storage/storage_providers.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// A closed padlock drawn in the tone on its pale tile.
class PadlockTile : public QWidget {
public:
    explicit PadlockTile(QWidget* parent) : QWidget(parent) { setFixedSize(72, 72); }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppColorsOf c = AppColorsCtx::col(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c.dangerSoft());
        p.drawRoundedRect(rect(), 18, 18);
        QPen pen(c.danger(), 4, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(25, 16, 22, 24), 0, 180 * 16);
        p.drawLine(QPointF(25, 28), QPointF(25, 33));
        p.drawLine(QPointF(47, 28), QPointF(47, 33));
        p.setPen(Qt::NoPen);
        p.setBrush(c.danger());
        p.drawRoundedRect(QRectF(20, 32, 32, 24), 5, 5);
        p.setBrush(c.dangerSoft());
        p.drawEllipse(QPointF(36, 43), 3.5, 3.5);
    }
};
} // namespace

PermissionDeniedScreen::PermissionDeniedScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router) {
    setObjectName(QStringLiteral("permissionDeniedScreen"));
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(16);

    auto* tile = new PadlockTile(this);
    column->addWidget(tile, 0, Qt::AlignHCenter);

    auto* title = new QLabel(QStringLiteral("Acesso bloqueado"), this);
    title->setObjectName(QStringLiteral("title"));
    QFont titleFont = title->font();
    titleFont.setPointSize(18);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto* message = new QLabel(QStringLiteral("Seu perfil nao tem permissao para abrir esta tela."), this);
    message->setObjectName(QStringLiteral("message"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setMinimumWidth(360);
    column->addWidget(message);

    m_voltar = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Filled, this);
    m_voltar->setObjectName(QStringLiteral("voltar"));
    column->addWidget(m_voltar, 0, Qt::AlignHCenter);
    // Each press starts its own lookup; one that ends after the screen is gone does nothing.
    connect(m_voltar, &QPushButton::clicked, this,
            [this] { goToAllowedRoute(QPointer<PermissionDeniedScreen>(this), &m_container, &m_router); });

    // The texts take the face's colours, as the background does (the wide face is light in any theme).
    const auto restyle = [this, title, message] {
        const AppColorsOf c = AppColorsCtx::col(this);
        setTextColor(title, c.textPrimary());
        setTextColor(message, c.textSecondary());
        update();
    };
    restyle();
    new TokenContextWatcher(this, restyle);
}

void PermissionDeniedScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppColorsCtx::col(this).bg());
}

QCoro::Task<void> PermissionDeniedScreen::goToAllowedRoute(QPointer<PermissionDeniedScreen> self,
                                                           ProviderContainer* container,
                                                           QPointer<Router> router) {
    QString papel;
    bool isOwner = false;
    std::optional<PermissionMap> map;
    try {
        const std::shared_ptr<SecureStorageService> storage = container->read(secureStorageProvider);
        papel = storage->readPapel().value_or(QString());
        isOwner = storage->readIsAccountOwner();
        const std::shared_ptr<PermissoesRepository> repository =
            container->read(permissoesRepositoryProvider);
        map = co_await repository->readMinhasPermissoes();
    } catch (...) {
        // No map: the role's defaults choose the landing route.
    }
    // Still shown means the router is still on this page: the lookup itself may have moved it (a closed
    // account goes to "/conta-encerrada") while this widget waits for its deferred deletion.
    if (!self || !router || router->current().name != u"sem-permissao")
        co_return;
    const QString route = initialRouteForPermissions(map, isOwner, papel);
    co_await router->go(route);
}

#include "moc_permission_denied_screen.cpp"
