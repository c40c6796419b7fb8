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
        const int content = widget() ? widget()->sizeHint().height() : 0;
        return {QScrollArea::sizeHint().width(), content + 2 * frameWidth()};
    }
};
} // namespace

bool GlobalSearchDialog::isOpen() {
    return !g_searchOverlay.isNull();
}

GlobalSearchDialog::GlobalSearchDialog(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), container_(container), router_(router) {
    setObjectName(QStringLiteral("globalSearch"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 10, 16, 10);
    auto* icon = new QLabel(this);
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        drawIcon(p, ShellIcon::Search, QRectF(0, 0, 18, 18), kSearchGrey);
    }
    icon->setPixmap(pm);
    searchRow->addWidget(icon);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("globalSearchField"));
    field_->setFrame(false);
    field_->setPlaceholderText(QStringLiteral("Buscar barcos, viagens, contas..."));
    QPalette fp = field_->palette();
    fp.setColor(QPalette::Base, appFixed(AppFixed::kWhite));
    fp.setColor(QPalette::Text, kSearchText);
    field_->setPalette(fp);
    field_->setFont(chromeFont(15, QFont::Normal));
    field_->installEventFilter(this);
    searchRow->addWidget(field_, 1);
    auto* esc = new QLabel(QStringLiteral("Esc"), this);
    esc->setFont(chromeFont(11, QFont::DemiBold));
    esc->setStyleSheet(QStringLiteral("color:%1;border:1px solid %2;border-radius:4px;padding:1px 5px;")
                           .arg(appCss(AppFixed::kSearchGrey), appCss(AppFixed::kSearchBorder)));
    searchRow->addWidget(esc);
    column->addLayout(searchRow);
    rule_ = new QWidget(this);
    rule_->setFixedHeight(1);
    setBackgroundColor(rule_, kSearchBorder);
    rule_->hide();
    column->addWidget(rule_);
    auto* scroll = new ResultsScrollArea(this);
    scroll_ = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    list_ = new QWidget;
    setBackgroundColor(list_, appFixed(AppFixed::kWhite));
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(8, 6, 8, 8);
    rows_->setSpacing(0);
    scroll->setWidget(list_);
    scroll->hide();
    column->addWidget(scroll, 1);
    empty_ = new QLabel(QStringLiteral("Nenhum resultado encontrado"), this);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMinimumHeight(64);
    setTextColor(empty_, kSearchGrey);
    empty_->hide();
    column->addWidget(empty_);
    debounce_ = new QTimer(this);
    debounce_->setSingleShot(true);
    debounce_->setInterval(200);
    connect(debounce_, &QTimer::timeout, this, &GlobalSearchDialog::runSearch);
    connect(field_, &QLineEdit::textChanged, this, &GlobalSearchDialog::onQueryChanged);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#globalSearch{background:%1;border:1px solid %2;border-radius:12px;}")
                      .arg(appCss(AppFixed::kWhite), appCss(AppFixed::kSearchBorder)));
}

GlobalSearchDialog::~GlobalSearchDialog() {
    debounce_->stop();
}

void GlobalSearchDialog::onQueryChanged(const QString& text) {
    pending_ = text;
    debounce_->start(); // restarting cancels the pending run
}

void GlobalSearchDialog::runSearch() {
    results_ = shellSearch(pending_.trimmed(), readShellSearchSources(container_));
    selected_ = results_.isEmpty() ? -1 : 0;
    renderResults();
}

// As tall as the results are, up to the overlay's limit (the results scroll inside it).
QSize GlobalSearchDialog::sizeHint() const {
    return {kSearchPanelWidth, QWidget::sizeHint().height()};
}

void GlobalSearchDialog::renderResults() {
    clearLayout(rows_);
    auto* scroll = scroll_;
    const bool any = !results_.isEmpty();
    const bool blank = pending_.trimmed().isEmpty();
    rule_->setVisible(any || !blank);
    if (scroll)
        scroll->setVisible(any);
    empty_->setVisible(!any && !blank);
    QString category;
    for (int i = 0; i < results_.size(); ++i) {
        const ShellSearchResult r = results_[i];
        if (r.category != category) {
            category = r.category;
            auto* header = new QLabel(category.toUpper(), list_);
            QFont f = chromeFont(10.5, QFont::Bold);
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
            header->setFont(f);
            header->setContentsMargins(8, 8, 8, 4);
            setTextColor(header, kSearchGrey);
            rows_->addWidget(header);
            header->show(); // counted at once by the panel's height below
        }
        auto* row = new ChromeButton(list_);
        row->setObjectName(QStringLiteral("searchResult:") + r.title);
        row->setFocusPolicy(Qt::NoFocus);
        row->setFixedHeight(r.subtitle ? 48 : 38);
        const bool selected = i == selected_;
        row->painter = [r, selected](QPainter& p, const QRect& rect, bool hovered) {
            if (selected || hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(appFixed(AppFixed::kSearchHover));
                p.drawRoundedRect(rect, 8, 8);
            }
            drawIcon(p, shellIconFor(r.icon), QRectF(rect.left() + 10, rect.center().y() - 9, 18, 18),
                     kSearchGrey);
            const QRect text = rect.adjusted(40, 4, selected ? -36 : -10, -4);
            p.setPen(kSearchText);
            p.setFont(chromeFont(13.5, QFont::DemiBold));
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
                const QPointF c(rect.right() - 20, rect.center().y());
                p.drawLine(c + QPointF(6, -5), c + QPointF(6, 2));
                p.drawLine(c + QPointF(6, 2), c + QPointF(-5, 2));
                p.drawLine(c + QPointF(-5, 2), c + QPointF(-2, -1));
                p.drawLine(c + QPointF(-5, 2), c + QPointF(-2, 5));
            }
        };
        connect(row, &QAbstractButton::clicked, this, [this, i] { navigate(i); });
        rows_->addWidget(row);
        row->show();
    }
    rows_->addStretch(1);
    scroll_->updateGeometry();
    updateGeometry();
    if (auto* overlay = qobject_cast<ShellOverlay*>(parentWidget()))
        overlay->place();
}

void GlobalSearchDialog::navigate(int index) {
    if (index < 0 || index >= results_.size())
        return;
    const ShellSearchResult r = results_[index];
    ProviderContainer& container = container_;
    Router& router = router_;
    if (auto* overlay = qobject_cast<ShellOverlay*>(parentWidget()))
        overlay->close();
    if (r.barcoId)
        container.notifier(selectedBarcoProvider).select(*r.barcoId);
    router.go(r.route);
}

bool GlobalSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            if (!results_.isEmpty() && selected_ < results_.size() - 1) {
                ++selected_;
                renderResults();
            }
            return true;
        case Qt::Key_Up:
            if (!results_.isEmpty() && selected_ > 0) {
                --selected_;
                renderResults();
            }
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            navigate(selected_);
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
