/*
 * Builds a screen's narrow header: optional back and home buttons, title and subtitle on the left,
 * action buttons above a text chip on the right. The constructor lays out the lasting parts, and
 * render() fills in what depends on the user, theme and boats, running again when a watched
 * provider changes. renderChip() leaves its result in m_chipText and m_chipAction, which the
 * chip's painter and tapChip() read later. Setters that affect the chip change m_options and force
 * a rebuild, while title and subtitle go straight to their labels.
 */
#include "app/shell/app_topbar.h"

#include "app/shell/barco_sheet.h"
#include "app/shell/shell_chrome.h"
#include "app/shell/shell_support.h"
#include "core/auth/session_providers.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/storage_providers.h"
#include "core/theme/theme_mode.h"
#include "design/tokens/app_fixed_colors.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One line that gives way to the window: cut with an ellipsis instead of holding the window wide.
// text() keeps the whole text.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // A minimum width of zero lets the layout squeeze the label below the width of its text.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect r = contentsRect();
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};

// One line shrunk to fit the width it gets rather than cut; it never holds the window wide either.
class ShrinkingLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    // The pixel size the text is drawn at in the current width.
    int fittedPixelSize() const {
        QFont f = font();
        // pixelSize() is -1 for a font set in points, so the resolved size is asked for instead.
        const int full = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
        const int width = contentsRect().width();
        const int natural = fontMetrics().horizontalAdvance(text());
        // Text that fits keeps its full size. The second test covers empty text, which would
        // otherwise lead to a division by zero.
        if (natural <= width || natural <= 0)
            return full;
        // The size shrinks in proportion to the missing width: a 20 pixel font whose text needs
        // 200 in a width of 150 gives 20 * 150 / 200 = 15. The floor of 1 matters at width zero,
        // as a font's pixel size must be positive.
        return std::max(1, int(full * qreal(width) / natural));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Only a copy of the font is shrunk. The label's own font stays at full size, so each
        // measurement starts from there and the text grows back when the width does.
        QFont f = font();
        f.setPixelSize(fittedPixelSize());
        p.setFont(f);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

} // namespace

AppTopbar::AppTopbar(ProviderContainer& container, Router& router, AppTopbarOptions options, QWidget* parent)
    : NarrowOnlyWidget(parent), m_container(container), m_router(router), m_options(std::move(options)) {
    setObjectName(QStringLiteral("appTopbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m_options.onBack ? 6 : 20, 10, 18, 30);
    row->setSpacing(0);
    if (m_options.onBack) {
        auto* back = iconButton(this, ShellIcon::Back, QStringLiteral("Voltar"), 48, 24, false,
                                appFixed(AppFixed::kChromeRule));
        back->setToolTip(QString()); // the arrow speaks for itself; only assistive tools get its name
        connect(back, &QAbstractButton::clicked, this, [this] { m_options.onBack(); });
        row->addWidget(back, 0, Qt::AlignTop);
        row->addSpacing(4);
    }
    auto* titleCol = new QVBoxLayout;
    titleCol->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    if (m_options.showHomeIcon) {
        auto* home =
            iconButton(this, ShellIcon::House, QStringLiteral("Ir para tela inicial"), 48, 28, false);
        home->setAccessibleName(QStringLiteral("Tela inicial"));
        // The narrow window's first stop, as the side bar's logo is the wide one's.
        home->setRingFromKeysOnly();
        connect(home, &QAbstractButton::clicked, this, [this] { tapHome(); });
        titleRow->addWidget(home);
    }
    m_title = new ShrinkingLabel(m_options.title, this);
    m_title->setObjectName(QStringLiteral("topbarTitle"));
    m_title->setFont(chromeFont(20, QFont::Bold));
    setTextColor(m_title, appFixed(AppFixed::kWhite));
    titleRow->addWidget(m_title, 1);
    titleCol->addLayout(titleRow);
    // The gap is a widget rather than layout spacing so that it can be hidden together with the
    // subtitle.
    m_subtitleGap = new QWidget(this);
    m_subtitleGap->setFixedHeight(5);
    titleCol->addWidget(m_subtitleGap);
    m_subtitle = new ElidingLabel(this);
    m_subtitle->setObjectName(QStringLiteral("topbarSubtitle"));
    m_subtitle->setFont(chromeFont(11.5, QFont::Normal));
    setTextColor(m_subtitle, appFixed(AppFixed::kChromeSubtitle));
    titleCol->addWidget(m_subtitle);
    // This sets text and visibility together, so it has to wait until both the label and the gap
    // exist.
    setSubtitle(m_options.subtitle);
    titleCol->addStretch(1);
    row->addLayout(titleCol, 1);
    row->addSpacing(12);
    auto* actionCol = new QVBoxLayout;
    actionCol->setSpacing(0);
    // The action buttons get a container of their own, so render() can clear and refill it without
    // touching the chip or the titles.
    m_actions = new QWidget(this);
    new QHBoxLayout(m_actions);
    m_actions->layout()->setContentsMargins(0, 0, 0, 0);
    m_actions->layout()->setSpacing(10);
    actionCol->addWidget(m_actions, 0, Qt::AlignRight);
    auto* chip = new ChromeButton(this);
    m_chip = chip;
    chip->setObjectName(QStringLiteral("topbarChip"));
    chip->setFixedSize(112, 22);
    chip->painter = [this](QPainter& p, const QRect& r, bool hovered) {
        // Text and action are looked up at paint time, so renderChip() needs no new painter. The
        // hover fill appears only when a tap would do something.
        if (hovered && m_chipAction) {
            p.setPen(Qt::NoPen);
            p.setBrush(kHoverFill);
            p.drawRoundedRect(r, 6, 6);
        }
        p.setPen(kChromeText);
        p.setFont(chromeFont(12, QFont::DemiBold));
        p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_chipText, Qt::ElideRight, r.width() - 8));
    };
    connect(chip, &QAbstractButton::clicked, this, [this] { tapChip(); });
    actionCol->addSpacing(5);
    actionCol->addWidget(m_chip, 0, Qt::AlignRight);
    actionCol->addStretch(1);
    row->addLayout(actionCol);
    m_consumer = new Consumer(m_container, this, [this] { render(); });
    // The first render uses m_consumer, m_actions and m_chip, so it must come after all of them
    // are set.
    m_consumer->rebuildNow();
}

// Makes the action buttons anew on each run, so no pointer to one of them should be kept between
// runs.
void AppTopbar::render() {
    const AcessoUsuario u = watchKnownUser(m_consumer);
    const bool dark = m_consumer->watch(themeModeProvider) == ThemeMode::Dark;
    // Kept for tapHome(), which thereby follows the user's latest permissions without the home
    // button being rebuilt.
    m_homeRoute = initialRouteForPermissions(u.permissoes, u.dono, u.papel);
    // The user's permission map is not passed in here: the settings check gets only the role and
    // the owner flag.
    const bool settingsAllowed = hasAppPermission(std::nullopt, AppPermissions::ajustesVer, u.papel, u.dono);

    renderChip(settingsAllowed);

    clearLayout(m_actions->layout());
    auto* layout = m_actions->layout();
    if (m_options.onRefresh) {
        auto* b = iconButton(m_actions, ShellIcon::Refresh, QStringLiteral("Atualizar dados"), 36, 22, false);
        connect(b, &QAbstractButton::clicked, this, [this] { m_options.onRefresh(); });
        layout->addWidget(b);
    }
    auto* theme =
        iconButton(m_actions, dark ? ShellIcon::Moon : ShellIcon::Sun,
                   dark ? QStringLiteral("Tema escuro") : QStringLiteral("Tema claro"), 36, 22, false);
    connect(theme, &QAbstractButton::clicked, this,
            [this] { m_container.notifier(themeModeProvider).toggle(); });
    layout->addWidget(theme);
    if (m_options.showSettings && settingsAllowed) {
        auto* b = iconButton(m_actions, ShellIcon::Gear, QStringLiteral("Ajustes"), 36, 22, false);
        connect(b, &QAbstractButton::clicked, this, [this] { m_router.go(QStringLiteral("/ajustes")); });
        layout->addWidget(b);
    }
    QString nome;
    // The name is only decoration, so a storage error must not stop the header from rendering. A
    // missing storage, a missing name and a standard exception all leave it empty. It is read and
    // not watched, so a new name shows at the next render.
    try {
        if (const auto storage = m_container.read(secureStorageProvider))
            nome = storage->readNome().value_or(QString());
    } catch (const std::exception&) {
    }
    auto* avatar = new ChromeButton(m_actions);
    avatar->setObjectName(QStringLiteral("topbarAvatar"));
    avatar->setToolTip(QStringLiteral("Conta"));
    avatar->setFixedSize(44, 44);
    const QString initials = shellInitials(nome);
    avatar->painter = [initials](QPainter& p, const QRect& r, bool hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(hovered ? appFixed(AppFixed::kWhite20) : appFixed(AppFixed::kWhite12));
        // The disc is 32 wide in a button of 44, which leaves a tap area larger than the drawing.
        p.drawEllipse(QRectF(r.center().x() - 16, r.center().y() - 16, 32, 32));
        p.setPen(appFixed(AppFixed::kWhite));
        p.setFont(chromeFont(11.5, QFont::Bold));
        p.drawText(r, Qt::AlignCenter, initials);
    };
    connect(avatar, &QAbstractButton::clicked, this, [this] { m_router.push(QStringLiteral("/conta")); });
    layout->addWidget(avatar);
    auto* sair = iconButton(m_actions, ShellIcon::Logout, QStringLiteral("Sair"), 36, 22, false);
    connect(sair, &QAbstractButton::clicked, this, [this] { signOutFrom(this, m_container, m_router); });
    layout->addWidget(sair);
}

// Works out text and action together, starting from no action, so a tap handler from an earlier
// state cannot outlive it. The boat providers are watched only in boat mode; otherwise the
// caller's text and tap handler are used as they are.
void AppTopbar::renderChip(bool settingsAllowed) {
    // The boat chip.
    m_chipAction = nullptr;
    if (!m_options.showBarcoChip) {
        m_chipText = m_options.chipText.value_or(QString());
        m_chipAction = m_options.onChipTap;
    } else {
        const auto& lista = m_consumer->watch(barcosProvider);
        const std::optional<QString> selecionado = m_consumer->watch(selectedBarcoProvider);
        if (!lista.hasValue()) {
            // Without a list to choose from the chip shows a placeholder and has no action.
            m_chipText = QStringLiteral("···");
        } else if (lista.value().isEmpty()) {
            m_chipText = QStringLiteral("Sem barcos");
            // The way to the settings is offered only to a user who may open them; for others the
            // chip is plain text.
            if (settingsAllowed)
                m_chipAction = [this] { m_router.go(QStringLiteral("/ajustes")); };
        } else {
            // The list is copied because the tap handler outlives this call. The sheet then offers
            // the same boats the label was worked out from.
            const QList<Barco> barcos = lista.value();
            const BarcoChoice choice = resolveBarcoChoice(barcos, selecionado);
            m_chipText = choice.label + QStringLiteral(" ▾");
            // When the selection needs repair, the sheet marks the boat it is being repaired to,
            // even if the tap comes before the repair is stored.
            const QString marked = choice.repairId.value_or(choice.markedId);
            m_chipAction = [this, barcos, marked] {
                openBarcoSheet(this, barcos, marked, [this](QString id) {
                    m_container.notifier(selectedBarcoProvider).select(id);
                });
            };
            if (choice.repairId) {
                const QString id = *choice.repairId;
                QPointer<AppTopbar> self(this);
                // The repair waits for the next pass of the event loop. Selecting at once would
                // change selectedBarcoProvider, watched just above, in the middle of the render
                // that depends on it. If the header is destroyed first, the repair is dropped.
                QTimer::singleShot(0, this, [self, id] {
                    if (self)
                        self->m_container.notifier(selectedBarcoProvider).select(id);
                });
            }
        }
    }
    // The accessible name carries the whole text, while the drawn one may be cut to the chip's
    // fixed width.
    m_chip->setAccessibleName(m_chipText);
    m_chip->setVisible(!m_chipText.isEmpty());
    m_chip->update();
}

void AppTopbar::setTitle(const QString& title) {
    m_options.title = title;
    m_title->setText(title);
}

void AppTopbar::setSubtitle(const std::optional<QString>& subtitle) {
    m_options.subtitle = subtitle;
    m_subtitle->setText(subtitle.value_or(QString()));
    // Visibility depends on whether there is a value and not on its text: an empty string keeps
    // the line's space, while no value closes it up.
    m_subtitleGap->setVisible(subtitle.has_value());
    m_subtitle->setVisible(subtitle.has_value());
}

void AppTopbar::setShowBarcoChip(bool show) {
    if (m_options.showBarcoChip == show)
        return;
    m_options.showBarcoChip = show;
    // The rebuild also matters for the data: it is the render with the flag set that starts
    // watching the boats.
    m_consumer->rebuildNow();
}

void AppTopbar::setChipText(const std::optional<QString>& text) {
    if (m_options.chipText == text)
        return;
    m_options.chipText = text;
    // In boat mode the new text is stored but not shown; it appears once the boat chip is turned
    // off.
    m_consumer->rebuildNow();
}

void AppTopbar::tapChip() {
    if (m_chipAction)
        m_chipAction();
}

void AppTopbar::tapHome() {
    // Already being on the home route makes the tap a no-op.
    if (m_router.current().path != m_homeRoute)
        m_router.go(m_homeRoute);
}

QStringList AppTopbar::buttonTooltips() const {
    QStringList out;
    // Only direct children of the action container count, so the back and home buttons and the
    // chip are left out.
    for (auto* b : m_actions->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        out << b->toolTip();
    return out;
}

void AppTopbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kPanelNavy);
    const qreal w = width();
    // Each glow fades to transparent at exactly the radius of the ellipse it fills, so no edge
    // shows. At a width of 500 the radii are 200 at the top right and 250 at the bottom left; the
    // widget's bounds cut off what lies outside.
    QRadialGradient glow(QPointF(w, 0), 0.4 * w);
    glow.setColorAt(0, appFixed(AppFixed::kWhite6));
    glow.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(w, 0), 0.4 * w, 0.4 * w);
    QRadialGradient warm(QPointF(0, height()), 0.5 * w);
    warm.setColorAt(0, appFixed(AppFixed::kChromeWarmGlow));
    warm.setColorAt(1, Qt::transparent);
    p.setBrush(warm);
    p.drawEllipse(QPointF(0, height()), 0.5 * w, 0.5 * w);
}

#include "moc_app_topbar.cpp"
