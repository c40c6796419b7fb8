/*
 * Sets up the frame of an account page and returns the scaffold, to which the caller adds its
 * sections. It installs a layout on the screen, so call it once, on a widget that has none.
 */
#include "features/conta/presentation/widgets/conta_pagina.h"

#include "core/router/router.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_page_bars.h"
#include "shared/widgets/app_page_scaffold.h"

#include <QVBoxLayout>

AppPageScaffold* contaPagina(QWidget* screen, ProviderContainer& container, Router& router,
                             const QString& title) {
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scaffold = new AppPageScaffold(800);
    outer->addWidget(scaffold);
    // voltar is copied into callbacks that run after this function returns. It holds a pointer to
    // the router, which must therefore outlive the screen.
    Router* r = &router;
    const auto voltar = [r] {
        if (r->canPop())
            r->pop();
    };
    AppPageTopBarOptions topbar;
    topbar.title = title;
    topbar.onBack = voltar;
    if (AppPageTopBar* bar = scaffold->useAppTopBar(container, router, topbar))
        bar->setShowBarcoChip(false);
    scaffold->setTitle(title);
    auto* voltarBtn = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Outlined);
    voltarBtn->setObjectName(QStringLiteral("voltar"));
    voltarBtn->setIcon(appIcon(AppGlyph::Back));
    QObject::connect(voltarBtn, &QPushButton::clicked, screen, voltar);
    scaffold->setHeaderAction(voltarBtn);
    return scaffold;
}
