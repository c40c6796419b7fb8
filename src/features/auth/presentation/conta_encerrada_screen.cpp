/*
 * Builds a fixed page on the brand backdrop: logo, icon tile, three texts, the support address and
 * a button back to the login. Everything happens in the constructor, from the outer layout
 * inwards, and the widgets are owned by their Qt parents. The container is read once for the
 * address and not kept; the router is used later, on the button's click.
 */
#include "features/auth/presentation/conta_encerrada_screen.h"

#include "core/config/app_settings.h"
#include "core/router/router.h"
#include "design/tokens/app_fixed_colors.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/widgets/brand_backdrop.h"
#include "features/auth/presentation/widgets/brand_image.h"
#include "features/auth/presentation/widgets/login_icons.h"
#include "shared/widgets/app_scroll_area.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Makes a centred, wrapping label whose size is relative to the label's default font: at 10 pt, a
// scale of 1.6 gives 16 pt. The text can be selected with the mouse, so the support address can be
// copied.
QLabel* text(const QString& s, QWidget* parent, const QColor& color, qreal scale, bool bold = false) {
    auto* l = new QLabel(s, parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignHCenter);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    if (bold)
        f.setWeight(QFont::Bold);
    l->setFont(f);
    // name() yields #rrggbb without alpha, so the text is drawn opaque whatever the colour's
    // transparency.
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return l;
}
} // namespace

ContaEncerradaScreen::ContaEncerradaScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("contaEncerradaScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* backdrop = new BrandBackdrop(this);
    outer->addWidget(backdrop);
    auto* backdropLayout = new QVBoxLayout(backdrop);
    backdropLayout->setContentsMargins(0, 0, 0, 0);

    auto* scroll = new AppScrollArea(backdrop);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Clears the scroll area and the page inside its viewport; an opaque background on either
    // would cover the backdrop.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Created without a parent; setWidget() at the end hands it to the scroll area, which then
    // owns it.
    auto* page = new QWidget;
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(24, 32, 24, 32);
    auto* column = new QWidget(page);
    column->setMaximumWidth(LoginScreen::kColumnMaxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The column takes the width up to its maximum; the rest goes to the margins beside it.
    pageLayout->addStretch(1);
    // Below its maximum the column takes 100 of 102 stretch parts, about 98 % of the width. Once
    // it hits the maximum, the two side stretches share what is left equally and keep it centred.
    pageLayout->addWidget(column, 100);
    pageLayout->addStretch(1);
    auto* form = new QVBoxLayout(column);
    form->setSpacing(14);

    form->addWidget(new BrandImage(QStringLiteral(":/images/logo_quillmar.png"), 240, column), 0,
                    Qt::AlignHCenter);
    form->addSpacing(12);

    auto* tile = new QLabel(column);
    tile->setObjectName(QStringLiteral("contaEncerradaIcon"));
    tile->setFixedSize(72, 72);
    tile->setAlignment(Qt::AlignCenter);
    // A 36 px glyph centred in the 72 px tile leaves 18 px on each side, border included.
    tile->setPixmap(
        loginIcon(LoginGlyph::CrossedCircle, appFixed(AppFixed::kOnNavyNegative), 36).pixmap(36, 36));
    tile->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius: 18px;")
                            .arg(appCss(AppFixed::kBackdropAlert), appCss(AppFixed::kBackdropAlertBorder)));
    form->addWidget(tile, 0, Qt::AlignHCenter);

    const QColor strong = BrandBackdrop::kText;
    const QColor soft = BrandBackdrop::kTextSoft;
    form->addWidget(text(QStringLiteral("Conta encerrada"), column, strong, 1.6, true));
    form->addWidget(
        text(QStringLiteral("Esta conta foi encerrada conforme solicitação de exclusão de dados (LGPD)."),
             column, soft, 1.05));
    form->addWidget(
        text(QStringLiteral("Para mais informações, entre em contato com o suporte:"), column, soft, 1.05));
    // Read once, so a screen already open keeps the address it was built with.
    auto* email = text(container.read(appSettingsProvider).supportEmail, column, strong, 1.05, true);
    email->setObjectName(QStringLiteral("supportEmail"));
    form->addWidget(email);
    form->addSpacing(10);

    auto* voltar = new QPushButton(QStringLiteral("Voltar ao início"), column);
    voltar->setObjectName(QStringLiteral("voltarButton"));
    voltar->setCursor(Qt::PointingHandCursor);
    voltar->setMinimumHeight(48);
    voltar->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid "
                       "%2; border-radius: 14px; font-weight: 600; }"
                       "QPushButton:hover { background: %3; }")
            .arg(strong.name(), appCss(AppFixed::kWhite55), appCss(AppFixed::kWhite8)));
    form->addWidget(voltar);
    // The lambda holds the router by reference, so the router must outlive this screen; with
    // `this` as context the connection ends when the screen is destroyed.
    connect(voltar, &QPushButton::clicked, this, [&router] { router.go(QStringLiteral("/login")); });

    // Centred vertically while the window is tall enough; scrolls when it is not.
    form->insertStretch(0, 1);
    form->addStretch(1);
    // Comes after the page has its layout and content, because a scroll area expects the layout to
    // be in place when it receives the widget.
    scroll->setWidget(page);
    backdropLayout->addWidget(scroll);
}

#include "moc_conta_encerrada_screen.cpp"
