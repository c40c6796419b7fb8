#include "shared/widgets/app_tab_order.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

void collectWidget(QWidget* w, std::vector<QWidget*>& out);
void collectLayout(QLayout* layout, std::vector<QWidget*>& out);

void collectItem(QLayoutItem* item, std::vector<QWidget*>& out) {
    if (QWidget* w = item->widget())
        collectWidget(w, out);
    else if (QLayout* inner = item->layout())
        collectLayout(inner, out);
}

void collectLayout(QLayout* layout, std::vector<QWidget*>& out) {
    auto* grid = qobject_cast<QGridLayout*>(layout);
    if (!grid) {
        for (int i = 0; i < layout->count(); ++i)
            collectItem(layout->itemAt(i), out);
        return;
    }
    // A grid lists its items in the order they were added: read it row by row.
    std::vector<std::pair<std::pair<int, int>, QLayoutItem*>> items;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        items.push_back({{row, column}, grid->itemAt(i)});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, item] : items)
        collectItem(item, out);
}

void collectWidget(QWidget* w, std::vector<QWidget*>& out) {
    if (w->isWindow())
        return;
    if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
        out.push_back(w);
    if (qobject_cast<QAbstractScrollArea*>(w)) {
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget())
            collectWidget(area->widget(), out);
        return;
    }
    if (QLayout* layout = w->layout()) {
        collectLayout(layout, out);
        return;
    }
    // A widget that places its children itself (a width constraint around a page's column).
    for (QObject* child : w->children())
        if (child->isWidgetType())
            collectWidget(static_cast<QWidget*>(child), out);
}

class TabOrderKeeper;

// The passes put off. While any is, one filter on the application runs them before a key press is
// delivered: Tab, and Enter moving on to the next field, follow the chain as the page now places its
// controls. While none is, nothing looks at the application's events.
class PutOffPasses final : public QObject {
public:
    // Made with the first pass put off.
    static PutOffPasses* instance() {
        if (!existing() && QCoreApplication::instance())
            existing() = new PutOffPasses(QCoreApplication::instance());
        return existing();
    }
    static QPointer<PutOffPasses>& existing() {
        static QPointer<PutOffPasses> passes;
        return passes;
    }
    void add(TabOrderKeeper* keeper) {
        if (m_keepers.empty())
            QCoreApplication::instance()->installEventFilter(this);
        m_keepers.emplace_back(keeper);
    }
    void remove(TabOrderKeeper* keeper) {
        const auto before = m_keepers.size();
        m_keepers.erase(std::remove(m_keepers.begin(), m_keepers.end(), keeper), m_keepers.end());
        if (before > 0 && m_keepers.empty())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
            runAll();
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;
    void runAll();

    std::vector<QPointer<TabOrderKeeper>> m_keepers;
};

// Threads its page again after a change of its layouts. The first change after a quiet spell is threaded at
// the next turn of the event loop; the changes that follow it (a page settling its layout takes dozens of
// turns, each with a layout request) are threaded once, when the spell ends or at the next key press,
// whichever comes first. Each pass walks the whole page: one per turn took a twentieth of building the
// dashboard.
class TabOrderKeeper final : public QObject {
public:
    static constexpr int kSpellMs = 50;

    explicit TabOrderKeeper(QWidget* page) : QObject(page), m_page(page) {
        m_later.setSingleShot(true);
        connect(&m_later, &QTimer::timeout, this, &TabOrderKeeper::run);
        page->installEventFilter(this);
        schedule();
    }
    ~TabOrderKeeper() override { forgetPutOff(); }

    void run() {
        if (!m_pending)
            return;
        m_pending = false;
        m_later.stop();
        forgetPutOff();
        m_lastRun.start();
        for (QScrollArea* area : m_page->findChildren<QScrollArea*>())
            if (area->widget())
                watch(area->widget());
        threadTabOrder(m_page);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildAdded) {
            schedule();
            // A scroll area's content is laid out apart from the page: its changes are heard there.
            if (auto* area = qobject_cast<QScrollArea*>(watched); area && area->widget())
                watch(area->widget());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QWidget* w) {
        if (std::find(m_watched.begin(), m_watched.end(), w) != m_watched.end())
            return;
        m_watched.emplace_back(w);
        w->installEventFilter(this);
    }
    void schedule() {
        if (m_pending)
            return;
        m_pending = true;
        const qint64 since = m_lastRun.isValid() ? m_lastRun.elapsed() : qint64(kSpellMs);
        if (since >= kSpellMs) {
            QTimer::singleShot(0, this, &TabOrderKeeper::run);
            return;
        }
        m_later.start(int(kSpellMs - since));
        if (PutOffPasses* passes = PutOffPasses::instance())
            passes->add(this);
    }
    void forgetPutOff() {
        if (PutOffPasses* passes = PutOffPasses::existing())
            passes->remove(this);
    }

    QWidget* m_page;
    std::vector<QPointer<QWidget>> m_watched;
    QTimer m_later;
    QElapsedTimer m_lastRun;
    bool m_pending = false;
};

void PutOffPasses::runAll() {
    // Each pass takes its keeper off the list, and the last one takes the filter off the application.
    const std::vector<QPointer<TabOrderKeeper>> keepers = m_keepers;
    for (const QPointer<TabOrderKeeper>& k : keepers)
        if (k)
            k->run();
}

} // namespace

void threadTabOrder(QWidget* root) {
    std::vector<QWidget*> stops;
    if (QLayout* layout = root->layout())
        collectLayout(layout, stops);
    if (stops.size() < 2)
        return;
    // Most passes find the chain as it was (a reload that made nothing new): it is walked once, and left
    // alone when the stops come along it in this order.
    size_t found = 0;
    for (QWidget* w = root->nextInFocusChain(); w && w != root && found < stops.size(); w = w->nextInFocusChain())
        found += w == stops[found];
    if (found == stops.size())
        return;
    for (size_t k = 1; k < stops.size(); ++k)
        QWidget::setTabOrder(stops[k - 1], stops[k]);
}

void keepTabOrderThreaded(QWidget* page) {
    new TabOrderKeeper(page);
}
