/*
 * Builds a row with a message and two buttons, and shows it only while the version check
 * recommends an update and no dismissal is recorded. Both facts live in providers; render()
 * watches them and is what sets the visibility and the store address. "Atualizar" uses the address
 * render() left behind, while "Dispensar" only writes the dismissed flag, and the watch on that
 * flag then hides the banner.
 */
#include "features/app_version/presentation/recommended_update_banner.h"

#include "design/tokens/app_colors.h"
#include "features/app_version/data/version_check_providers.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/text_token.h"

#include <QHBoxLayout>
#include <QLabel>

RecommendedUpdateBanner::RecommendedUpdateBanner(ProviderContainer& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("recommendedUpdateBanner"));
    // A QWidget subclass paints no style sheet background without this attribute. The selector
    // below goes by object name, so the label and buttons don't inherit the border.
    setAttribute(Qt::WA_StyledBackground, true);
    setFaceStyleSheet(this, [](const AppColorsOf& c) {
        return QStringLiteral(
                   "#recommendedUpdateBanner { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(c.warningSurface().name(), c.warningBorder().name());
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    auto* text = new QLabel(QStringLiteral("Nova versão do Quillmar disponível."), this);
    text->setObjectName(QStringLiteral("message"));
    row->addWidget(text, 1);
    auto* atualizar = new AppButton(QStringLiteral("Atualizar"), AppButton::Kind::Filled, this);
    atualizar->setObjectName(QStringLiteral("atualizar"));
    row->addWidget(atualizar);
    auto* dispensar = new AppButton(QStringLiteral("Dispensar"), AppButton::Kind::Outlined, this);
    dispensar->setObjectName(QStringLiteral("dispensar"));
    row->addWidget(dispensar);

    connect(atualizar, &QPushButton::clicked, this, [this] {
        if (!launchStoreUrl(m_storeUrl, m_consumer->read(urlLauncherProvider)))
            AppSnackbar::show(this, QStringLiteral("Não foi possível abrir a loja. Tente novamente."),
                              SnackbarOptions{std::chrono::milliseconds(4000), true});
    });
    connect(dispensar, &QPushButton::clicked, this,
            [this] { m_consumer->container().set(recommendedUpdateDismissedProvider, true); });

    // Hidden until an answer says otherwise. The first render() is a separate call because it uses
    // m_consumer, which is assigned only once the Consumer's constructor has returned.
    setVisible(false);
    m_consumer = new Consumer(container, this, [this] { render(); });
    m_consumer->rebuildNow();
}

void RecommendedUpdateBanner::render() {
    // Both watches run before any condition, so a change of either one brings render() back.
    const AsyncValue<VersionCheckResponse>& answer = m_consumer->watch(versionCheckProvider);
    const bool dismissed = m_consumer->watch(recommendedUpdateDismissedProvider);
    // A loading or failed answer counts as no recommendation, even if it still carries a value;
    // value() is read only after hasValue() holds.
    const bool recommends =
        !answer.isLoading() && !answer.hasError() && answer.hasValue() && answer.value().recommendUpdate;
    m_storeUrl = recommends ? answer.value().storeUrl : QString();
    setVisible(recommends && !dismissed);
}

#include "moc_recommended_update_banner.cpp"
