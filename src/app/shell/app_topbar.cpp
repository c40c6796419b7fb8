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
        const int full = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
        const int width = contentsRect().width();
        const int natural = fontMetrics().horizontalAdvance(text());
        if (natural <= width || natural <= 0)
            return full;
        return std::max(1, int(full * qreal(width) / natural));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QFont f = font();
        f.setPixelSize(fittedPixelSize());
        p.setFont(f);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

} // namespace

AppTopbar::AppTopbar(ProviderContainer& container, Router& router, AppTopbarOptions options, QWidget* parent)
    : NarrowOnlyWidget(parent), container_(container), router_(router), options_(std::move(options)) {
    setObjectName(QStringLiteral("appTopbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(options_.onBack ? 6 : 20, 10, 18, 30);
    row->setSpacing(0);
    if (options_.onBack) {
        auto* back = iconButton(this, ShellIcon::Back, QStringLiteral("Voltar"), 48, 24, false,
                                appFixed(AppFixed::kChromeRule));
        back->setToolTip(QString()); // the arrow speaks for itself; only assistive tools get its name
        connect(back, &QAbstractButton::clicked, this, [this] { options_.onBack(); });
        row->addWidget(back, 0, Qt::AlignTop);
        row->addSpacing(4);
    }
    auto* titleCol = new QVBoxLayout;
    titleCol->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    if (options_.showHomeIcon) {
        auto* home =
            iconButton(this, ShellIcon::House, QStringLiteral("Ir para tela inicial"), 48, 28, false);
        home->setAccessibleName(QStringLiteral("Tela inicial"));
        // The narrow window's first stop, as the side bar's logo is the wide one's.
        home->setRingFromKeysOnly();
        connect(home, &QAbstractButton::clicked, this, [this] { tapHome(); });
        titleRow->addWidget(home);
    }
    title_ = new ShrinkingLabel(options_.title, this);
    title_->setObjectName(QStringLiteral("topbarTitle"));
    title_->setFont(chromeFont(20, QFont::Bold));
    setTextColor(title_, appFixed(AppFixed::kWhite));
    titleRow->addWidget(title_, 1);
    titleCol->addLayout(titleRow);
    subtitleGap_ = new QWidget(this);
    subtitleGap_->setFixedHeight(5);
    titleCol->addWidget(subtitleGap_);
    subtitle_ = new ElidingLabel(this);
    subtitle_->setObjectName(QStringLiteral("topbarSubtitle"));
    subtitle_->setFont(chromeFont(11.5, QFont::Normal));
    setTextColor(subtitle_, appFixed(AppFixed::kChromeSubtitle));
    titleCol->addWidget(subtitle_);
    setSubtitle(options_.subtitle);
    titleCol->addStretch(1);
    row->addLayout(titleCol, 1);
    row->addSpacing(12);
    auto* actionCol = new QVBoxLayout;
    actionCol->setSpacing(0);
    actions_ = new QWidget(this);
    new QHBoxLayout(actions_);
    actions_->layout()->setContentsMargins(0, 0, 0, 0);
    actions_->layout()->setSpacing(10);
    actionCol->addWidget(actions_, 0, Qt::AlignRight);
    auto* chip = new ChromeButton(this);
    chip_ = chip;
    chip->setObjectName(QStringLiteral("topbarChip"));
    chip->setFixedSize(112, 22);
    chip->painter = [this](QPainter& p, const QRect& r, bool hovered) {
        if (hovered && chipAction_) {
            p.setPen(Qt::NoPen);
            p.setBrush(kHoverFill);
            p.drawRoundedRect(r, 6, 6);
        }
        p.setPen(kChromeText);
        p.setFont(chromeFont(12, QFont::DemiBold));
        p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(chipText_, Qt::ElideRight, r.width() - 8));
    };
    connect(chip, &QAbstractButton::clicked, this, [this] { tapChip(); });
    actionCol->addSpacing(5);
    actionCol->addWidget(chip_, 0, Qt::AlignRight);
    actionCol->addStretch(1);
    row->addLayout(actionCol);
    consumer_ = new Consumer(container_, this, [this] { render(); });
    consumer_->rebuildNow();
}

void AppTopbar::render() {
    const AcessoUsuario u = watchKnownUser(consumer_);
    const bool dark = consumer_->watch(themeModeProvider) == ThemeMode::Dark;
    homeRoute_ = initialRouteForPermissions(u.permissoes, u.dono, u.papel);
    const bool settingsAllowed = hasAppPermission(std::nullopt, AppPermissions::ajustesVer, u.papel, u.dono);

    renderChip(settingsAllowed);

    clearLayout(actions_->layout());
    auto* layout = actions_->layout();
    if (options_.onRefresh) {
        auto* b = iconButton(actions_, ShellIcon::Refresh, QStringLiteral("Atualizar dados"), 36, 22, false);
        connect(b, &QAbstractButton::clicked, this, [this] { options_.onRefresh(); });
        layout->addWidget(b);
    }
    auto* theme =
        iconButton(actions_, dark ? ShellIcon::Moon : ShellIcon::Sun,
                   dark ? QStringLiteral("Tema escuro") : QStringLiteral("Tema claro"), 36, 22, false);
    connect(theme, &QAbstractButton::clicked, this,
            [this] { container_.notifier(themeModeProvider).toggle(); });
    layout->addWidget(theme);
    if (options_.showSettings && settingsAllowed) {
        auto* b = iconButton(actions_, ShellIcon::Gear, QStringLiteral("Ajustes"), 36, 22, false);
        connect(b, &QAbstractButton::clicked, this, [this] { router_.go(QStringLiteral("/ajustes")); });
        layout->addWidget(b);
    }
    QString nome;
    try {
        if (const auto storage = container_.read(secureStorageProvider))
            nome = storage->readNome().value_or(QString());
    } catch (const std::exception&) {
    }
    auto* avatar = new ChromeButton(actions_);
    avatar->setObjectName(QStringLiteral("topbarAvatar"));
    avatar->setToolTip(QStringLiteral("Conta"));
    avatar->setFixedSize(44, 44);
    const QString initials = shellInitials(nome);
    avatar->painter = [initials](QPainter& p, const QRect& r, bool hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(hovered ? appFixed(AppFixed::kWhite20) : appFixed(AppFixed::kWhite12));
        p.drawEllipse(QRectF(r.center().x() - 16, r.center().y() - 16, 32, 32));
        p.setPen(appFixed(AppFixed::kWhite));
        p.setFont(chromeFont(11.5, QFont::Bold));
        p.drawText(r, Qt::AlignCenter, initials);
    };
    connect(avatar, &QAbstractButton::clicked, this, [this] { router_.push(QStringLiteral("/conta")); });
    layout->addWidget(avatar);
    auto* sair = iconButton(actions_, ShellIcon::Logout, QStringLiteral("Sair"), 36, 22, false);
    connect(sair, &QAbstractButton::clicked, this, [this] { signOutFrom(this, container_, router_); });
    layout->addWidget(sair);
}

void AppTopbar::renderChip(bool settingsAllowed) {
    // The boat chip.
    chipAction_ = nullptr;
    if (!options_.showBarcoChip) {
        chipText_ = options_.chipText.value_or(QString());
        chipAction_ = options_.onChipTap;
    } else {
        const auto& lista = consumer_->watch(barcosProvider);
        const std::optional<QString> selecionado = consumer_->watch(selectedBarcoProvider);
        if (!lista.hasValue()) {
            chipText_ = QStringLiteral("···");
        } else if (lista.value().isEmpty()) {
            chipText_ = QStringLiteral("Sem barcos");
            if (settingsAllowed)
                chipAction_ = [this] { router_.go(QStringLiteral("/ajustes")); };
        } else {
            const QList<Barco> barcos = lista.value();
            const BarcoChoice choice = resolveBarcoChoice(barcos, selecionado);
            chipText_ = choice.label + QStringLiteral(" ▾");
            const QString marked = choice.repairId.value_or(choice.markedId);
            chipAction_ = [this, barcos, marked] {
                openBarcoSheet(this, barcos, marked,
                               [this](QString id) { container_.notifier(selectedBarcoProvider).select(id); });
            };
            if (choice.repairId) {
                const QString id = *choice.repairId;
                QPointer<AppTopbar> self(this);
                QTimer::singleShot(0, this, [self, id] {
                    if (self)
                        self->container_.notifier(selectedBarcoProvider).select(id);
                });
            }
        }
    }
    chip_->setAccessibleName(chipText_);
    chip_->setVisible(!chipText_.isEmpty());
    chip_->update();
}

void AppTopbar::setTitle(const QString& title) {
    options_.title = title;
    title_->setText(title);
}

void AppTopbar::setSubtitle(const std::optional<QString>& subtitle) {
    options_.subtitle = subtitle;
    subtitle_->setText(subtitle.value_or(QString()));
    subtitleGap_->setVisible(subtitle.has_value());
    subtitle_->setVisible(subtitle.has_value());
}

void AppTopbar::setShowBarcoChip(bool show) {
    if (options_.showBarcoChip == show)
        return;
    options_.showBarcoChip = show;
    consumer_->rebuildNow();
}

void AppTopbar::setChipText(const std::optional<QString>& text) {
    if (options_.chipText == text)
        return;
    options_.chipText = text;
    consumer_->rebuildNow();
}

void AppTopbar::tapChip() {
    if (chipAction_)
        chipAction_();
}

void AppTopbar::tapHome() {
    if (router_.current().path != homeRoute_)
        router_.go(homeRoute_);
}

QStringList AppTopbar::buttonTooltips() const {
    QStringList out;
    for (auto* b : actions_->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        out << b->toolTip();
    return out;
}

void AppTopbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kPanelNavy);
    const qreal w = width();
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
