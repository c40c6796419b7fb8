/*
 * Builds a bar of four icon buttons and an account block, and keeps that block in step with the
 * name and role in secure storage. The constructor creates the widgets and connects their signals
 * once; afterwards refreshIdentity() alone rewrites the labels and the initials. It runs at the
 * end of construction, on each show and each time the router reports a new current route. The
 * avatar is drawn by a callback that reads the initials kept on the button, so new initials appear
 * only with the next paint.
 */
#include "app/shell/shell_identity_bar.h"

#include "app/shell/global_search_dialog.h"
#include "app/shell/shell_chrome.h"
#include "app/shell/shell_support.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/storage_providers.h"
#include "design/tokens/app_fixed_colors.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Keeps the initials on the button, where the painter callback finds them at paint time. The type
// is local to this file, so the bar holds the avatar as a plain QWidget* and refreshIdentity()
// casts it back.
class Avatar : public ChromeButton {
public:
    using ChromeButton::ChromeButton;
    QString initials; // empty: the person icon
};

} // namespace

// Long on purpose: builds the bar's parts left to right in the order they show.
ShellIdentityBar::ShellIdentityBar(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router) {
    setObjectName(QStringLiteral("shellIdentityBar"));
    setFixedHeight(kIdentityBarHeight);
    // A child widget does not fill its own background by default; without this the Window colour
    // set below would not show.
    setAutoFillBackground(true);
    auto pal = palette();
    pal.setColor(QPalette::Window, kChromeNavy);
    setPalette(pal);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 1);
    row->setSpacing(0);
    // The stretch comes before the other items and takes the spare width, so the buttons and the
    // account block sit at the right edge.
    row->addStretch(1);

    auto* buscar = iconButton(this, ShellIcon::Search, QStringLiteral("Buscar"), 44, 18, true);
    // The lambdas use the container and router through references the bar does not own, so both
    // must outlive it. With `this` as context, the connections end when the bar is destroyed.
    connect(buscar, &QAbstractButton::clicked, this,
            [this] { showGlobalSearch(m_container, m_router, this); });
    auto* inicio = iconButton(this, ShellIcon::House, QStringLiteral("Início"), 44, 18, true);
    connect(inicio, &QAbstractButton::clicked, this, [this] { m_router.go(QStringLiteral("/home")); });
    auto* atualizar = iconButton(this, ShellIcon::Refresh, QStringLiteral("Atualizar dados"), 44, 18, true);
    connect(atualizar, &QAbstractButton::clicked, this, [this] { shellRefreshData(m_container); });
    auto* sair = iconButton(this, ShellIcon::Logout, QStringLiteral("Sair"), 44, 18, true);
    connect(sair, &QAbstractButton::clicked, this, [this] { signOutFrom(this, m_container, m_router); });
    row->addWidget(buscar);
    row->addSpacing(8);
    row->addWidget(inicio);
    row->addSpacing(8);
    row->addWidget(atualizar);
    row->addSpacing(8);
    row->addWidget(sair);
    row->addSpacing(16);

    auto* identity = new QWidget(this);
    // Caps the block's width, however long the name is.
    identity->setMaximumWidth(360);
    auto* idRow = new QHBoxLayout(identity);
    idRow->setContentsMargins(0, 0, 0, 0);
    idRow->setSpacing(12);
    auto* avatar = new Avatar(identity);
    m_avatar = avatar;
    avatar->setObjectName(QStringLiteral("identityAvatar"));
    avatar->setAccessibleName(QStringLiteral("Conta"));
    avatar->setFixedSize(44, 44);
    // The raw pointer cannot dangle, since the callback is stored in the avatar it points to. The
    // hover fill is drawn first and the 34-pixel disc over it, so the hover shows fully only
    // around the disc. QRect::center() is a whole-number point: for a 44 by 44 rect at 0,0 it is
    // 21,21, which puts the disc from 4 to 38.
    avatar->painter = [avatar](QPainter& p, const QRect& r, bool hovered) {
        if (hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(kHoverFill);
            p.drawEllipse(r);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(appFixed(AppFixed::kWhite12));
        p.drawEllipse(QRectF(r.center().x() - 17, r.center().y() - 17, 34, 34));
        if (avatar->initials.isEmpty()) {
            drawIcon(p, ShellIcon::Person, QRectF(r.center().x() - 9, r.center().y() - 9, 18, 18),
                     appFixed(AppFixed::kWhite));
            return;
        }
        p.setPen(appFixed(AppFixed::kWhite));
        p.setFont(chromeFont(12, QFont::ExtraBold));
        p.drawText(r, Qt::AlignCenter, avatar->initials);
    };
    connect(avatar, &QAbstractButton::clicked, this, [this] { m_router.push(QStringLiteral("/conta")); });
    idRow->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = new QLabel(identity);
    m_name->setObjectName(QStringLiteral("identityName"));
    m_name->setFont(chromeFont(14, QFont::Bold));
    setTextColor(m_name, appFixed(AppFixed::kWhite));
    m_role = new QLabel(identity);
    m_role->setObjectName(QStringLiteral("identityRole"));
    m_role->setFont(chromeFont(11.5, QFont::DemiBold));
    setTextColor(m_role, kChromeAccent);
    texts->addStretch(1);
    texts->addWidget(m_name);
    texts->addWidget(m_role);
    texts->addStretch(1);
    idRow->addLayout(texts, 1);
    row->addWidget(identity);
    connect(&m_router, &Router::currentChanged, this, [this] { refreshIdentity(); });
    // Must stay after the widgets are created, because it writes to both labels and the avatar.
    refreshIdentity();
}

void ShellIdentityBar::showEvent(QShowEvent* event) {
    // Reads the storage again, as the stored values may have changed while the bar was hidden.
    QWidget::showEvent(event);
    refreshIdentity();
}

void ShellIdentityBar::refreshIdentity() {
    // Both stay unset when there is no storage or the first read throws, and the labels then show
    // "Usuario" and "Perfil". If only the role read throws, the name already read is kept.
    std::optional<QString> nome, papel;
    // A failing store leaves the texts empty.
    try {
        const auto storage = m_container.read(secureStorageProvider);
        if (storage) {
            nome = storage->readNome();
            papel = storage->readPapel();
        }
    } catch (const std::exception&) {
    }
    const QString n = nome.value_or(QString());
    m_name->setText(n.isEmpty() ? QStringLiteral("Usuario") : n);
    m_role->setText(shellPapelLabel(papel));
    // shellInitials() would return "?" for an empty name, so that case is caught here and leaves
    // the initials empty, which makes the avatar draw the person icon.
    m_initials = n.isEmpty() ? QString() : shellInitials(n);
    // The cast holds because the constructor is the one place that sets m_avatar, and it stores an
    // Avatar. Assigning the field does not repaint, hence the update() that follows.
    static_cast<Avatar*>(m_avatar)->initials = m_initials;
    m_avatar->update();
}

QString ShellIdentityBar::nameText() const {
    return m_name->text();
}
QString ShellIdentityBar::roleText() const {
    return m_role->text();
}
// Empty while the avatar shows the person icon.
QString ShellIdentityBar::initialsText() const {
    return m_initials;
}

#include "moc_shell_identity_bar.cpp"
