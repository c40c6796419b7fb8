#include "features/auth/presentation/splash_or_gate_screen.h"

#include "core/auth/auth_session_service.h"
#include "core/router/router.h"
#include "core/storage/storage_providers.h"
#include "features/auth/data/organization_context_controller.h"
#include "features/auth/data/session_neighbours.h"
#include "features/auth/presentation/widgets/brand_backdrop.h"
#include "features/auth/presentation/widgets/brand_image.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kMarlin = QStringLiteral(":/images/login_marlin.png");
const QString kLogo = QStringLiteral(":/images/logo_quillmar.png");

// Loads an image into the pixmap cache; a missing or broken one is ignored.
void precache(const QString& resource) {
    BrandImage::load(resource);
}

// Still shown means the router is still on the start page: a check on the way (a closed account found by
// the context refresh) may have moved it while this widget waits for its deferred deletion.
bool stillShown(const QPointer<SplashOrGateScreen>& screen, Router* router) {
    return screen && router->current().name == u"splash";
}

QCoro::Task<void> decide(QPointer<SplashOrGateScreen> screen, ProviderContainer* container, Router* router) {
    const auto token = container->read(sessionStorageProvider)->readToken();
    if (!token || token->isEmpty()) {
        router->go(QStringLiteral("/login"));
        co_return;
    }
    AuthSessionService(*container).hydrateFromStorage(*container->read(secureStorageProvider));
    co_await container->notifier(organizationContextProvider).refresh();
    if (!stillShown(screen, router))
        co_return;
    try {
        const auto limit = container->read(splashVersionWaitLimitProvider);
        const bool force = co_await session_neighbours::awaitForceUpdateFlag(container, limit);
        if (!stillShown(screen, router))
            co_return;
        session_neighbours::setForceUpdateRequired(*container, force);
    } catch (...) {
    }
    if (!stillShown(screen, router))
        co_return;
    router->go(QStringLiteral("/login"));
}

QCoro::Task<void> startAfterLogo(QPointer<SplashOrGateScreen> screen, ProviderContainer* container,
                                 Router* router) {
    const auto minimum = container->read(splashMinimumDurationProvider);
    QElapsedTimer shown;
    shown.start();
    precache(kMarlin);
    precache(kLogo);
    // At least the minimum, counted from the start, however fast the images were. The timer behind
    // sleepFor is coarse and may fire up to 5 % early, so sleep again for what is left.
    for (auto left = minimum - std::chrono::milliseconds(shown.elapsed()); left.count() > 0;
         left = minimum - std::chrono::milliseconds(shown.elapsed()))
        co_await QCoro::sleepFor(left);
    if (!screen)
        co_return;
    co_await decide(screen, container, router);
}

} // namespace

SplashOrGateScreen::SplashOrGateScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router) {
    setObjectName(QStringLiteral("splashScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* backdrop = new BrandBackdrop(this);
    outer->addWidget(backdrop);
    auto* column = new QVBoxLayout(backdrop);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);
    column->addStretch(1);
    column->addWidget(new BrandImage(kMarlin, 360, backdrop), 0, Qt::AlignHCenter);
    column->addWidget(new BrandImage(kLogo, 240, backdrop), 0, Qt::AlignHCenter);
    column->addStretch(1);

    // Once per screen, after the constructor has returned to the router.
    QTimer::singleShot(0, this, [this] {
        if (m_started)
            return;
        m_started = true;
        const QPointer<SplashOrGateScreen> self(this); // named: see landAfterLogin
        startAfterLogo(self, &m_container, &m_router);
    });
}

const Provider<std::chrono::milliseconds> splashMinimumDurationProvider{
    "splashMinimumDurationProvider", [](Ref) { return std::chrono::milliseconds(1600); }, KeepAlive::Yes,
    Lifetime::wholeRun()};

const Provider<std::chrono::milliseconds> splashVersionWaitLimitProvider{
    "splashVersionWaitLimitProvider", [](Ref) { return std::chrono::milliseconds(3000); }, KeepAlive::Yes,
    Lifetime::wholeRun()};

template class Provider<std::chrono::milliseconds>;

#include "moc_splash_or_gate_screen.cpp"
