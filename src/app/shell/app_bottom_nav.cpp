/*
 * Draws a floating bar of entry buttons with a round add button over a gap in the middle. The
 * constructor makes the buttons once; render() then gives the entries new painters whenever the
 * watched role or permission map changes. Painting and tapping ask the same permitted() check, so
 * a dimmed entry is also one that does not navigate. The add button runs the screen's own action
 * if there is one, and otherwise works from the quick actions for the current route.
 */
#include "app/shell/app_bottom_nav.h"

#include "app/shell/quick_add_sheet.h"
#include "app/shell/shell_chrome.h"
#include "app/shell/shell_support.h"
#include "core/auth/session_providers.h"
#include "core/permissions/acesso_atual.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "features/cadastros/data/permissoes_repository.h"

#include <QHBoxLayout>

using AppColorsCtx::col;

AppBottomNav::AppBottomNav(ProviderContainer& container, Router& router, QString currentId,
                           std::function<void()> addAction, QWidget* parent)
    : NarrowOnlyWidget(parent), m_container(container), m_router(router), m_currentId(std::move(currentId)),
      m_addAction(std::move(addAction)) {
    setObjectName(QStringLiteral("appBottomNav"));
    setFixedHeight(96);
    // The margins leave 96 - 30 - 14 = 52 pixels of height, exactly the fixed height of an entry
    // button.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 30, 20, 14);
    row->setSpacing(0);
    const auto& list = bottomNavEntries();
    for (int i = 0; i < list.size(); ++i) {
        // The gap before the third entry is as wide as the add button. The entries share the
        // remaining width equally, so with four of them it falls in the middle.
        if (i == 2)
            row->addSpacing(64);
        const BottomNavEntry e = list[i];
        auto* b = new ChromeButton(this);
        b->setObjectName(QStringLiteral("bottomNav:") + e.id);
        b->setAccessibleName(e.label);
        b->setFixedHeight(52);
        connect(b, &QAbstractButton::clicked, this, [this, id = e.id] { tapEntry(id); });
        m_entries.append(b);
        row->addWidget(b, 1);
    }
    auto* fab = new ChromeButton(this);
    m_fab = fab;
    fab->setObjectName(QStringLiteral("bottomNavAdd"));
    fab->setAccessibleName(QStringLiteral("Adicionar"));
    fab->setFixedSize(64, 64);
    fab->painter = [this](QPainter& p, const QRect& r, bool hovered) {
        const auto colors = col(this);
        const QPointF c = QRectF(r).center();
        p.setPen(Qt::NoPen);
        p.setBrush(colors.surfaceRaised());
        // A disc of radius 32 in the bar's colour lies under the coloured one of radius 28, which
        // leaves a rim of 4 pixels.
        p.drawEllipse(c, 32, 32);
        p.setBrush(hovered ? colors.primary().darker(110) : colors.primary());
        p.drawEllipse(c, 28, 28);
        QPen pen(appFixed(AppFixed::kWhite), 2.6);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(c + QPointF(-9, 0), c + QPointF(9, 0));
        p.drawLine(c + QPointF(0, -9), c + QPointF(0, 9));
    };
    connect(fab, &QAbstractButton::clicked, this, &AppBottomNav::tapAdd);
    connect(&m_router, &Router::currentChanged, this, [this] { update(); });
    m_consumer = new Consumer(m_container, this, [this] { render(); });
    // This has to come last: render() uses m_consumer and indexes m_entries, so both must be
    // filled by now.
    m_consumer->rebuildNow();
}

bool AppBottomNav::permitted(const AppPermissionTarget& target) const {
    // Without the owner flag: an owner whose role is not admin is judged by the map and the role alone.
    // Like the rest of the chrome it keeps the last map while it reloads.
    return acessoDe(m_container.read(currentPapelProvider), m_container.read(minhasPermissoesProvider),
                    MapaEmRecarga::Manter)
        .pode(target);
}

bool AppBottomNav::entryPermitted(const QString& id) const {
    for (const auto& e : bottomNavEntries())
        if (e.id == id)
            return permitted(e.target);
    // An id that is not in the list counts as not permitted.
    return false;
}

// permitted() only reads the two providers, so they are watched here to have a change run this
// method again.
void AppBottomNav::render() {
    m_consumer->watch(currentPapelProvider);
    m_consumer->watch(minhasPermissoesProvider);
    const auto& list = bottomNavEntries();
    for (int i = 0; i < list.size(); ++i) {
        const BottomNavEntry e = list[i];
        const bool active = e.id == m_currentId;
        const bool allowed = permitted(e.target);
        auto* b = static_cast<ChromeButton*>(m_entries[i]);
        // Icons are matched to bottomNavEntries() by position. A change to the order or number of
        // entries needs the same change here.
        static const ShellIcon icons[] = {ShellIcon::House, ShellIcon::Sailboat, ShellIcon::Wallet,
                                          ShellIcon::BarChart};
        const ShellIcon icon = icons[i];
        // The painter keeps copies of the entry and its state, so it stays valid between renders
        // and shows the state of the last one.
        b->painter = [this, e, active, allowed, icon](QPainter& p, const QRect& r, bool hovered) {
            const auto colors = col(this);
            p.setOpacity(allowed ? 1.0 : 0.45);
            if (active) {
                p.setPen(QPen(colors.primaryBorder(), 1));
                p.setBrush(colors.primarySoft());
                // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it
                // sharp; the hover shape has no outline and uses whole pixels.
                p.drawRoundedRect(QRectF(r).adjusted(4.5, 0.5, -4.5, -0.5), 14, 14);
            } else if (hovered) {
                const QColor t = colors.textPrimary();
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(t.red(), t.green(), t.blue(), 20));
                p.drawRoundedRect(QRectF(r).adjusted(4, 0, -4, 0), 14, 14);
            }
            const QColor fg = active ? colors.primary() : colors.textSecondary();
            drawIcon(p, icon, QRectF(r.center().x() - 11, r.top() + 6, 22, 22), fg);
            p.setPen(fg);
            p.setFont(chromeFont(11, active ? QFont::ExtraBold : QFont::Medium));
            // The icon takes 6 to 28 from the top and the label 30 to 48, within the button's 52.
            const QRect text(r.left() + 2, r.top() + 30, r.width() - 4, 18);
            p.drawText(text, Qt::AlignCenter,
                       p.fontMetrics().elidedText(e.label, Qt::ElideRight, text.width()));
        };
        b->update();
    }
    update();
}

QList<QuickAddAction> AppBottomNav::currentQuickActions() const {
    return quickAddActions(m_router.current().path,
                           [this](const AppPermissionTarget& t) { return permitted(t); });
}

void AppBottomNav::tapAdd() {
    if (m_addAction) {
        m_addAction();
        return;
    }
    const QList<QuickAddAction> actions = currentQuickActions();
    // A single action needs no choice and opens directly. Any other number, none included, goes to
    // the sheet.
    if (actions.size() == 1) {
        m_router.go(actions.first().route);
        return;
    }
    openQuickAddSheet(this, m_router, actions);
}

void AppBottomNav::tapEntry(const QString& id) {
    for (const auto& e : bottomNavEntries())
        if (e.id == id && e.id != m_currentId && permitted(e.target))
            m_router.go(e.route);
}

void AppBottomNav::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto colors = col(this);
    const QRectF bar = QRectF(rect()).adjusted(12.5, 22.5, -12.5, -8.5);
    p.setPen(QPen(colors.divider(), 1));
    p.setBrush(colors.surfaceRaised());
    p.drawRoundedRect(bar, 22, 22);
}

void AppBottomNav::resizeEvent(QResizeEvent* event) {
    NarrowOnlyWidget::resizeEvent(event);
    // The button is null until the constructor has made it.
    if (!m_fab)
        return;
    // The add button stands over the gap, its top 22 above the bar.
    const QRectF bar = QRectF(rect()).adjusted(12.5, 22.5, -12.5, -8.5);
    // The bar's top is 22.5, so y is 22.5 - 22 - 4 = -3.5, cut to -3. The extra 4 is the rim, so
    // it is the coloured disc that rises 22 above the bar.
    m_fab->move(int(bar.center().x() - 32), int(bar.top() - 22 - 4));
    m_fab->raise();
}

#include "moc_app_bottom_nav.cpp"
