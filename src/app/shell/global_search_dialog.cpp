/*
 * Runs a debounced search over data the app already holds and shows the hits as a grouped,
 * keyboard-driven list. Typing restarts a timer; when it fires, runSearch() replaces m_results,
 * resets m_selected and has renderResults() rebuild the rows. The text field keeps the focus
 * throughout, so the arrows, Enter and Escape are caught in eventFilter(). A click or Enter ends
 * in navigate(), which closes the overlay, selects the boat if the hit has one, and changes the
 * route. A file-wide pointer to the overlay keeps a second search from opening.
 */
#include "app/shell/global_search_dialog.h"

#include "app/shell/shell_chrome.h"
#include "app/shell/shell_overlay.h"
#include "app/shell/shell_support.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_fixed_colors.h"
#include "features/barcos/data/selected_barco.h"
#include "shared/widgets/app_scroll_area.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// There is no default case, so a compiler can warn when a SearchIcon is added without a mapping;
// the return after the switch covers values outside the enum.
ShellIcon shellIconFor(SearchIcon icon) {
    switch (icon) {
    case SearchIcon::Sailboat:
        return ShellIcon::Sailboat;
    case SearchIcon::Compass:
        return ShellIcon::Compass;
    case SearchIcon::Receipt:
        return ShellIcon::Receipt;
    case SearchIcon::Quote:
        return ShellIcon::Quote;
    case SearchIcon::Store:
        return ShellIcon::Store;
    case SearchIcon::People:
        return ShellIcon::People;
    case SearchIcon::Person:
        return ShellIcon::Person;
    }
    return ShellIcon::Dot;
}

} // namespace

namespace {
// A QPointer, so it turns null by itself if the overlay is destroyed without its closed signal.
QPointer<ShellOverlay> g_searchOverlay;
const QColor kSearchText = appFixed(AppFixed::kSearchText);
const QColor kSearchGrey = appFixed(AppFixed::kSearchGrey);
const QColor kSearchBorder = appFixed(AppFixed::kSearchBorder);
} // namespace

namespace {
// Asks for the height of what it holds: a plain scroll area asks for a fixed small height whatever it
// holds, which kept the search panel 112 high and cut the results after two rows.
class ResultsScrollArea : public AppScrollArea {
public:
    using AppScrollArea::AppScrollArea;
    QSize sizeHint() const override {
        // No content widget counts as height 0. With the frame switched off, as the dialog does,
        // the hint is exactly the content's height.
        const int content = widget() ? widget()->sizeHint().height() : 0;
        return {QScrollArea::sizeHint().width(), content + 2 * frameWidth()};
    }
};
} // namespace

bool GlobalSearchDialog::isOpen() {
    return !g_searchOverlay.isNull();
}

GlobalSearchDialog::GlobalSearchDialog(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router) {
    setObjectName(QStringLiteral("globalSearch"));
    auto* column = new QVBoxLayout(this);
    // The margin of 1 keeps the children off the border that the style sheet draws.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 10, 16, 10);
    auto* icon = new QLabel(this);
    QPixmap pm(18, 18);
    // A new pixmap holds undefined pixels until it is filled.
    pm.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is handed to the label.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        drawIcon(p, ShellIcon::Search, QRectF(0, 0, 18, 18), kSearchGrey);
    }
    icon->setPixmap(pm);
    searchRow->addWidget(icon);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("globalSearchField"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(QStringLiteral("Buscar barcos, viagens, contas..."));
    QPalette fp = m_field->palette();
    fp.setColor(QPalette::Base, appFixed(AppFixed::kWhite));
    fp.setColor(QPalette::Text, kSearchText);
    m_field->setPalette(fp);
    m_field->setFont(chromeFont(15, QFont::Normal));
    // The field receives the keys first, so the dialog has to filter them there to steer the list.
    m_field->installEventFilter(this);
    searchRow->addWidget(m_field, 1);
    auto* esc = new QLabel(QStringLiteral("Esc"), this);
    esc->setFont(chromeFont(11, QFont::DemiBold));
    esc->setStyleSheet(QStringLiteral("color:%1;border:1px solid %2;border-radius:4px;padding:1px 5px;")
                           .arg(appCss(AppFixed::kSearchGrey), appCss(AppFixed::kSearchBorder)));
    searchRow->addWidget(esc);
    column->addLayout(searchRow);
    m_rule = new QWidget(this);
    m_rule->setFixedHeight(1);
    setBackgroundColor(m_rule, kSearchBorder);
    // The rule, the results and the empty message start hidden, so the panel opens as the search
    // row alone.
    m_rule->hide();
    column->addWidget(m_rule);
    auto* scroll = new ResultsScrollArea(this);
    m_scroll = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_list = new QWidget;
    setBackgroundColor(m_list, appFixed(AppFixed::kWhite));
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(8, 6, 8, 8);
    m_rows->setSpacing(0);
    // The list already has its layout here, as QScrollArea expects; the scroll area takes
    // ownership of the list.
    scroll->setWidget(m_list);
    scroll->hide();
    column->addWidget(scroll, 1);
    m_empty = new QLabel(QStringLiteral("Nenhum resultado encontrado"), this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(64);
    setTextColor(m_empty, kSearchGrey);
    m_empty->hide();
    column->addWidget(m_empty);
    m_debounce = new QTimer(this);
    // Three letters typed 100 ms apart lead to one search, 200 ms after the last of them.
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(200);
    connect(m_debounce, &QTimer::timeout, this, &GlobalSearchDialog::runSearch);
    connect(m_field, &QLineEdit::textChanged, this, &GlobalSearchDialog::onQueryChanged);
    // A QWidget subclass needs this for its style sheet background and border to be painted. The
    // rule below selects by object name, so the border does not spread to the children.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#globalSearch{background:%1;border:1px solid %2;border-radius:12px;}")
                      .arg(appCss(AppFixed::kWhite), appCss(AppFixed::kSearchBorder)));
}

GlobalSearchDialog::~GlobalSearchDialog() {
    m_debounce->stop();
}

void GlobalSearchDialog::onQueryChanged(const QString& text) {
    m_pending = text;
    m_debounce->start(); // restarting cancels the pending run
}

void GlobalSearchDialog::runSearch() {
    m_results = shellSearch(m_pending.trimmed(), readShellSearchSources(m_container));
    // The first hit is preselected so that Enter works at once; -1 stands for no selection and
    // navigate() ignores it.
    m_selected = m_results.isEmpty() ? -1 : 0;
    renderResults();
}

// As tall as the results are, up to the overlay's limit (the results scroll inside it).
QSize GlobalSearchDialog::sizeHint() const {
    return {kSearchPanelWidth, QWidget::sizeHint().height()};
}

// Rebuilds the whole list from m_results and m_selected. Hits show the rule and the rows, a query
// without hits shows the rule and the message, and a query of nothing but spaces without hits
// shows neither.
void GlobalSearchDialog::renderResults() {
    clearLayout(m_rows);
    auto* scroll = m_scroll;
    const bool any = !m_results.isEmpty();
    const bool blank = m_pending.trimmed().isEmpty();
    m_rule->setVisible(any || !blank);
    if (scroll)
        scroll->setVisible(any);
    m_empty->setVisible(!any && !blank);
    QString category;
    for (int i = 0; i < m_results.size(); ++i) {
        const ShellSearchResult r = m_results[i];
        // A heading is added when the category differs from the row before, so hits of one
        // category must be adjacent or their heading repeats.
        if (r.category != category) {
            category = r.category;
            auto* header = new QLabel(category.toUpper(), m_list);
            QFont f = chromeFont(10.5, QFont::Bold);
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
            header->setFont(f);
            header->setContentsMargins(8, 8, 8, 4);
            setTextColor(header, kSearchGrey);
            m_rows->addWidget(header);
            header->show(); // counted at once by the panel's height below
        }
        auto* row = new ChromeButton(m_list);
        row->setObjectName(QStringLiteral("searchResult:") + r.title);
        // Rows take no focus, so after a click or while hovering the keys still go to the field;
        // the current row is tracked by m_selected instead.
        row->setFocusPolicy(Qt::NoFocus);
        row->setFixedHeight(r.subtitle ? 48 : 38);
        // Copied into the painter, so a change of m_selected becomes visible only after
        // renderResults() runs again.
        const bool selected = i == m_selected;
        row->painter = [r, selected](QPainter& p, const QRect& rect, bool hovered) {
            if (selected || hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(appFixed(AppFixed::kSearchHover));
                p.drawRoundedRect(rect, 8, 8);
            }
            drawIcon(p, shellIconFor(r.icon), QRectF(rect.left() + 10, rect.center().y() - 9, 18, 18),
                     kSearchGrey);
            // The selected row keeps 36 free at the right for the arrow drawn below, which spans
            // from 25 to 14 before the right edge.
            const QRect text = rect.adjusted(40, 4, selected ? -36 : -10, -4);
            p.setPen(kSearchText);
            p.setFont(chromeFont(13.5, QFont::DemiBold));
            // A 48-high row leaves 40 after the insets: 22 for the title and 18 for the subtitle.
            // A row without a subtitle gives the title all 30.
            const int titleH = r.subtitle ? text.height() / 2 + 2 : text.height();
            p.drawText(QRect(text.left(), text.top(), text.width(), titleH), Qt::AlignVCenter | Qt::AlignLeft,
                       p.fontMetrics().elidedText(r.title, Qt::ElideRight, text.width()));
            if (r.subtitle) {
                p.setPen(kSearchGrey);
                p.setFont(chromeFont(11.5, QFont::Normal));
                p.drawText(QRect(text.left(), text.top() + titleH, text.width(), text.height() - titleH),
                           Qt::AlignVCenter | Qt::AlignLeft,
                           p.fontMetrics().elidedText(*r.subtitle, Qt::ElideRight, text.width()));
            }
            if (selected) {
                QPen pen(kSearchGrey, 1.6);
                p.setPen(pen);
                // The strokes form a return-key arrow: down, then left, then the two halves of the
                // head meeting at (-5, 2).
                const QPointF c(rect.right() - 20, rect.center().y());
                p.drawLine(c + QPointF(6, -5), c + QPointF(6, 2));
                p.drawLine(c + QPointF(6, 2), c + QPointF(-5, 2));
                p.drawLine(c + QPointF(-5, 2), c + QPointF(-2, -1));
                p.drawLine(c + QPointF(-5, 2), c + QPointF(-2, 5));
            }
        };
        // The index fits m_results because runSearch() renders again in the same call that
        // replaces the list.
        connect(row, &QAbstractButton::clicked, this, [this, i] { navigate(i); });
        m_rows->addWidget(row);
        // Shown explicitly because a layout leaves hidden widgets out of its size, which is read
        // right below.
        row->show();
    }
    m_rows->addStretch(1);
    // The new hints are announced from the inside out before the overlay places the panel by them.
    m_scroll->updateGeometry();
    updateGeometry();
    if (auto* overlay = qobject_cast<ShellOverlay*>(parentWidget()))
        overlay->place();
}

void GlobalSearchDialog::navigate(int index) {
    if (index < 0 || index >= m_results.size())
        return;
    // The hit is copied and both references are taken into locals because closing the overlay may
    // take this dialog with it; no member is used after close().
    const ShellSearchResult r = m_results[index];
    ProviderContainer& container = m_container;
    Router& router = m_router;
    if (auto* overlay = qobject_cast<ShellOverlay*>(parentWidget()))
        overlay->close();
    // The boat is selected before the route changes, so the page being opened finds the selection
    // already made.
    if (r.barcoId)
        container.notifier(selectedBarcoProvider).select(*r.barcoId);
    router.go(r.route);
}

// Returning true keeps a handled key from the field, even when the selection cannot move further
// or Enter has nothing to open. Other keys go on to the field as normal typing.
bool GlobalSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            if (!m_results.isEmpty() && m_selected < m_results.size() - 1) {
                ++m_selected;
                renderResults();
            }
            return true;
        case Qt::Key_Up:
            if (!m_results.isEmpty() && m_selected > 0) {
                --m_selected;
                renderResults();
            }
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            navigate(m_selected);
            return true;
        case Qt::Key_Escape:
            if (auto* overlay = qobject_cast<ShellOverlay*>(parentWidget()))
                overlay->close();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

ShellOverlay* showGlobalSearch(ProviderContainer& container, Router& router, QWidget* over) {
    // A second request while one is open yields nullptr, so callers must test the result.
    if (g_searchOverlay)
        return nullptr;
    auto* dialog = new GlobalSearchDialog(container, router);
    auto* overlay =
        new ShellOverlay(over, ShellOverlay::Placement::Centered, appFixed(AppFixed::kScrim), dialog);
    g_searchOverlay = overlay;
    // The flag clears as the dialog closes, whatever closed it.
    QObject::connect(overlay, &ShellOverlay::closed, [] { g_searchOverlay = nullptr; });
    dialog->field()->setFocus(Qt::PopupFocusReason);
    return overlay;
}

#include "moc_global_search_dialog.cpp"
