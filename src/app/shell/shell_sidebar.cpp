/*
 * Draws the wide shell's sidebar and keeps it in step with the route, the user's permissions, the
 * open panel group and the collapsed flag. These inputs meet in render(), which runs on route
 * changes and through the consumer; it keeps the entry buttons but gives them new painters. Clicks
 * write a provider or move the router, and the new look comes back through render(). Animated
 * progress lies in a map keyed by effect and entry, which the painters read, so an animation frame
 * needs a repaint and no render.
 */
#include "app/shell/shell_sidebar.h"

#include "app/quillmar_app.h"
#include "app/shell/shell_chrome.h"
#include "app/shell/shell_widgets.h"
#include "design/tokens/app_fixed_colors.h"
#include "features/cadastros/data/acesso_usuario.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QVariantAnimation>

ShellSidebar::ShellSidebar(ProviderContainer& container, Router& router, SidePanelHoverTimers* timers,
                           QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_timers(timers) {
    setObjectName(QStringLiteral("shellSidebar"));
    setAutoFillBackground(true);
    auto pal = palette();
    pal.setColor(QPalette::Window, kChromeNavy);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 20, 12, 12);
    column->setSpacing(0);

    buildLogo(column);
    column->addSpacing(16);
    m_selector = new ShellBarcoSelector(m_container, this);
    column->addWidget(m_selector);
    column->addSpacing(24);
    auto* rule = new QWidget(this);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    auto rulePal = rule->palette();
    rulePal.setColor(QPalette::Window, kHoverFill);
    rule->setPalette(rulePal);
    column->addWidget(rule);
    column->addSpacing(12);
    m_entries = new QVBoxLayout;
    m_entries->setSpacing(4);
    column->addLayout(m_entries);
    column->addStretch(1);

    auto* rule2 = new QWidget(this);
    rule2->setFixedHeight(1);
    rule2->setAutoFillBackground(true);
    rule2->setPalette(rulePal);
    column->addWidget(rule2);
    column->addSpacing(8);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("sidebarVersion"));
    m_version->setAlignment(Qt::AlignCenter);
    m_version->setFont(chromeFont(10, QFont::Normal));
    auto versionPal = m_version->palette();
    versionPal.setColor(QPalette::WindowText, kFaintText);
    m_version->setPalette(versionPal);
    column->addWidget(m_version);
    column->addSpacing(8);

    buildCollapseButton(column);

    m_footer->setToolTip(QString());
    // The property is looked up by this string at run time, so renaming it breaks the slide
    // without a compile error.
    m_widthAnimation = new QPropertyAnimation(this, "fixedWidthValue", this);
    m_widthAnimation->setDuration(150);
    m_widthAnimation->setEasingCurve(QEasingCurve::OutQuad);

    // Connected last, because render() uses the logo, selector, version label, footer and width
    // animation without null checks; all of them must exist before the first run.
    connect(&m_router, &Router::currentChanged, this, [this] { render(); });
    m_consumer = new Consumer(m_container, this, [this] { render(); });
    m_consumer->rebuildNow();
}

void ShellSidebar::buildLogo(QVBoxLayout* column) {
    auto* logo = new ChromeButton(this);
    m_logo = logo;
    logo->setToolTip(QStringLiteral("Ir para o painel"));
    logo->setRingFromKeysOnly();
    logo->setFixedHeight(44);
    // Reads m_collapsed through this at each paint, so render() only has to call update() after a
    // toggle.
    logo->painter = [this](QPainter& p, const QRect& r, bool) {
        QPixmap image(m_collapsed ? QStringLiteral(":/images/app_ios_1024_sem_transparencia.png")
                                  : QStringLiteral(":/images/logo_quillmar.png"));
        // If the image cannot be loaded, the name is drawn as text instead, or just its first
        // letter when collapsed.
        if (!image.isNull()) {
            // The wide logo keeps its proportions: an image of 400 by 100 in a box of 216 by 44
            // becomes 176 by 44. The collapsed icon is a fixed square of 34, hence the offsets of
            // 17.
            const QSize target =
                m_collapsed ? QSize(34, 34) : image.size().scaled(r.size(), Qt::KeepAspectRatio);
            const QRect box(m_collapsed ? QPoint(r.center().x() - 17, r.center().y() - 17)
                                        : QPoint(r.left(), r.center().y() - target.height() / 2),
                            target);
            p.drawPixmap(box, image);
            return;
        }
        p.setPen(appFixed(AppFixed::kWhite));
        p.setFont(chromeFont(m_collapsed ? 16 : 20, QFont::Bold));
        p.drawText(r, Qt::AlignVCenter | (m_collapsed ? Qt::AlignHCenter : Qt::AlignLeft),
                   m_collapsed ? QStringLiteral("Q") : QStringLiteral("Quillmar"));
    };
    connect(logo, &QAbstractButton::clicked, this, [this] { m_router.go(QStringLiteral("/home")); });
    column->addWidget(logo);
}

void ShellSidebar::buildCollapseButton(QVBoxLayout* column) {
    auto* collapse = new ChromeButton(this);
    m_footer = collapse;
    collapse->setObjectName(QStringLiteral("sidebarCollapse"));
    collapse->setFixedHeight(38);
    collapse->painter = [this](QPainter& p, const QRect& r, bool hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(hovered ? kHoverFill : kButtonFill);
        p.drawRoundedRect(r, 10, 10);
        p.setPen(QPen(kChromeAccent, 2));
        const QPoint c = m_collapsed ? r.center() : QPoint(r.left() + 22, r.center().y());
        // Mirrors the arrow. With 1 its tip lies at x +3 and points right, to expand; with -1 the
        // tip lies at -3 and points left, to reduce.
        const int d = m_collapsed ? 1 : -1;
        p.drawLine(c + QPoint(-3 * d, -5), c + QPoint(3 * d, 0));
        p.drawLine(c + QPoint(3 * d, 0), c + QPoint(-3 * d, 5));
        if (!m_collapsed) {
            p.setPen(kChromeText);
            p.setFont(chromeFont(12, QFont::Bold));
            p.drawText(r.adjusted(40, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("Reduzir menu"));
        }
    };
    connect(collapse, &QAbstractButton::clicked, this, [this] {
        // Writes the provider alone. m_collapsed changes later in followCollapsed(), which needs
        // to see the difference to start the slide.
        m_container.set(sidebarCollapsedProvider, !m_container.read(sidebarCollapsedProvider));
    });
    column->addWidget(collapse);
}

QString ShellSidebar::versionText() const {
    const QString v = QCoreApplication::applicationVersion();
    // While the application has no version set, the label shows "v...".
    return v.isEmpty() ? QStringLiteral("v...") : QStringLiteral("v") + v;
}

QStringList ShellSidebar::visibleEntryLabels() const {
    QStringList labels;
    // m_shown is what the last render() left: the permitted entries in sidebar order, each with
    // its active state.
    for (const auto& [id, active] : m_shown)
        labels << shellEntryLabel(id);
    return labels;
}

QString ShellSidebar::activeEntryLabel() const {
    for (const auto& [id, active] : m_shown)
        if (active)
            return shellEntryLabel(id);
    return {};
}

void ShellSidebar::activateEntry(const QString& id) {
    for (const auto& e : shellNavEntries()) {
        if (e.id != id)
            continue;
        const bool active = shellEntryIsActive(m_router.current().path, e.route, e.id);
        // An entry with a panel goes to its own route even when active, so a click on Financeiro
        // at "/caixa" leads to "/financeiro". An entry without one does nothing when active: at
        // "/viagens/3" a click on Viagens stays there.
        if (shellHasPanel(e.id)) {
            m_container.set(sidePanelGroupProvider, std::optional<QString>());
            m_router.go(e.route);
        } else if (!active) {
            m_router.go(e.route);
        }
    }
}

qreal ShellSidebar::entryProgress(const QString& key) const {
    // A key not seen yet counts as at rest: no bar, chevron pointing right.
    return m_entryProgress.value(key, 0.0);
}

void ShellSidebar::animateEntry(const QString& key, qreal target) {
    auto* animation = m_entryAnimations.value(key);
    if (!m_entryProgress.contains(key)) {
        m_entryProgress.insert(key, target); // first sight: no animation
        return;
    }
    // render() can run several times within the 150 ms. An animation already heading for this
    // target is left alone, or each run would start its time anew.
    if (animation && animation->endValue().toReal() == target &&
        animation->state() == QAbstractAnimation::Running)
        return;
    // qFuzzyCompare is unreliable when a value is 0, so both sides are raised by 1: 0 against 0 is
    // compared as 1 against 1.
    if (qFuzzyCompare(1.0 + m_entryProgress.value(key), 1.0 + target))
        return;
    if (!animation) {
        animation = new QVariantAnimation(this);
        animation->setDuration(150);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, key](const QVariant& v) {
            m_entryProgress.insert(key, v.toReal());
            // All buttons below the sidebar are repainted, since the key is a text and not a
            // button.
            for (auto* child : findChildren<QAbstractButton*>())
                child->update();
        });
        m_entryAnimations.insert(key, animation);
    }
    animation->stop();
    // Starts from the progress reached so far. A bar turned back at 0.6 shrinks from 0.6 instead
    // of jumping to full width first.
    animation->setStartValue(m_entryProgress.value(key));
    animation->setEndValue(target);
    animation->start();
}

void ShellSidebar::render() {
    // Must come first, because the selector, the tooltips and the captured painter state below
    // depend on m_collapsed. It may also clear the open group, which is read further down.
    followCollapsed();
    m_selector->setCollapsed(m_collapsed);
    m_version->setText(versionText());
    m_version->setToolTip(m_collapsed ? versionText() : QString());
    m_footer->setToolTip(m_collapsed ? QStringLiteral("Expandir menu") : QString());
    const AcessoUsuario user = acessoAtual(*m_consumer);
    const auto openGroup = m_consumer->watch(sidePanelGroupProvider);
    m_logo->update();
    m_footer->update();

    // The entry buttons live as long as the sidebar and are only repainted: a button rebuilt under a
    // resting pointer would send the hover timers a leave and an enter, and the panel would flicker.
    m_shown.clear();
    QList<QWidget*> tabChain{m_logo, m_selector};
    const QString path = m_router.current().path;
    for (const auto& e : shellNavEntries()) {
        // The button is made before the permission is looked at. Refused entries thus hold their
        // hidden place in the layout, and one permitted later appears in its proper position
        // rather than at the end.
        ChromeButton* button = entryButton(e);
        // A refused entry takes no room at all.
        const bool permitted = user.pode(e.target, true);
        button->setVisible(permitted);
        if (!permitted)
            continue;
        const bool active = shellEntryIsActive(path, e.route, e.id);
        const bool open = openGroup && *openGroup == e.id;
        m_shown.append({e.id, active});
        // The collapsed button shows no label, so the tooltip gives it. Entries with a panel go
        // without, as hovering them opens a panel headed by the same label.
        button->setToolTip(m_collapsed && !shellHasPanel(e.id) ? e.label : QString());
        const bool hasPanel = shellHasPanel(e.id);
        const bool isCollapsed = m_collapsed;
        // The active bar's width and the chevron's quarter turn animate over 150 ms.
        animateEntry(QStringLiteral("bar:") + e.id, active ? 1.0 : 0.0);
        animateEntry(QStringLiteral("chevron:") + e.id, open ? 1.0 : 0.0);
        const ShellSidebar* self = this;
        // The painter is replaced on each render with the states of that moment, while bar and
        // turn are looked up at paint time. Capturing those two as well would freeze the
        // animation.
        button->painter = [self, e, active, open, hasPanel, isCollapsed](QPainter& p, const QRect& r,
                                                                         bool hovered) {
            const qreal bar = self->entryProgress(QStringLiteral("bar:") + e.id);
            const qreal turn = self->entryProgress(QStringLiteral("chevron:") + e.id);
            const bool lit = active || open;
            if (lit || hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(kHoverFill);
                p.drawRoundedRect(r, 10, 10);
            }
            if (bar > 0.0) {
                p.setPen(Qt::NoPen);
                p.setBrush(kChromeAccent);
                // The width and the horizontal corner radius grow together: halfway the bar is 1.5
                // wide with a radius of 0.75, at the end 3 with 1.5.
                p.drawRoundedRect(QRectF(r.left(), r.center().y() - 14, 3 * bar, 28), 1.5 * bar, 1.5);
            }
            const QColor fg = lit ? appFixed(AppFixed::kWhite) : kChromeText;
            const QRectF iconBox = isCollapsed ? QRectF(r.center().x() - 10, r.center().y() - 10, 20, 20)
                                               : QRectF(r.left() + 14, r.center().y() - 10, 20, 20);
            drawIcon(p, e.icon, iconBox, fg);
            if (isCollapsed)
                return;
            p.setPen(fg);
            p.setFont(chromeFont(14, lit ? QFont::Bold : QFont::Medium));
            // Leaves room for the icon on the left and, if there is one, the chevron on the right.
            // A row 216 wide gives the label 140 with a chevron and 162 without; longer labels are
            // elided.
            const QRect textBox = r.adjusted(46, 0, hasPanel ? -30 : -8, 0);
            p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                       p.fontMetrics().elidedText(e.label, Qt::ElideRight, textBox.width()));
            if (hasPanel) {
                p.save();
                p.setPen(QPen(fg, 1.8));
                p.translate(r.right() - 16, r.center().y());
                p.rotate(90.0 * turn); // right-pointing at rest, down while the panel is open
                p.drawLine(QPointF(-2, -4), QPointF(2, 0));
                p.drawLine(QPointF(2, 0), QPointF(-2, 4));
                p.restore();
            }
        };
        button->update();
        tabChain << button;
    }
    // Entries are made after the footer exists; keep Tab going top to bottom.
    tabChain << m_footer;
    // Tab order is set pair by pair. With two permitted entries the chain is logo, selector, both
    // entries and footer, which takes four calls; refused entries are not in it.
    for (int i = 0; i + 1 < tabChain.size(); ++i)
        QWidget::setTabOrder(tabChain[i], tabChain[i + 1]);
}

void ShellSidebar::followCollapsed() {
    const bool collapsed = m_consumer->watch(sidebarCollapsedProvider);
    const int targetWidth = collapsed ? kSidebarCollapsedWidth : kSidebarExpandedWidth;
    if (collapsed != m_collapsed) {
        m_collapsed = collapsed;
        // A change of width closes any open panel. This happens before render() watches the group,
        // so the chevrons are judged by the new state.
        m_container.set(sidePanelGroupProvider, std::optional<QString>());
        // Width changes slide over 150 ms; the first layout takes the width at once.
        if (isVisible()) {
            m_widthAnimation->stop();
            // Starts from the present width, so a second click during the slide turns it round
            // where it stands.
            m_widthAnimation->setStartValue(width());
            m_widthAnimation->setEndValue(targetWidth);
            m_widthAnimation->start();
        } else {
            setFixedWidth(targetWidth);
        }
    } else if (m_widthAnimation->state() != QAbstractAnimation::Running) {
        setFixedWidth(targetWidth);
    }
}

// The entry's button, made the first time the entry shows (see render()).
ChromeButton* ShellSidebar::entryButton(const ShellNavEntry& e) {
    // The map gives a null pointer for an id it does not hold, which marks the first use.
    ChromeButton* button = m_entryButtons.value(e.id);
    if (!button) {
        button = new ChromeButton(this);
        button->setObjectName(QStringLiteral("sidebarEntry:") + e.id);
        button->setFixedHeight(44);
        button->setAccessibleName(e.label);
        const QString id = e.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] { activateEntry(id); });
        // Entries without a panel get no hover handlers and so leave the timers and the hovered
        // flag untouched.
        if (shellHasPanel(e.id)) {
            button->onEnter = [this, id] { m_timers->entryEntered(id); };
            button->onLeave = [this] { m_timers->entryLeft(); };
        }
        // Appending is enough for the right order, as the first render() asks for every entry in
        // the order of shellNavEntries().
        m_entries->addWidget(button);
        m_entryButtons.insert(e.id, button);
    }
    return button;
}

#include "moc_shell_sidebar.cpp"
