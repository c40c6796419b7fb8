#include "shared/widgets/app_tab_order.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

void collectWidget(QWidget* w, std::vector<QWidget*>& out);

void collectLayout(QLayout* layout, std::vector<QWidget*>& out) {
    std::vector<std::pair<std::pair<int, int>, QLayoutItem*>> items;
    auto* grid = qobject_cast<QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        int row = 0;
        int column = i;
        if (grid) {
            int rowSpan = 0;
            int columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        }
        items.push_back({{row, column}, layout->itemAt(i)});
    }
    // A grid lists its items in the order they were added: read it row by row.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, item] : items) {
        if (QWidget* w = item->widget())
            collectWidget(w, out);
        else if (QLayout* inner = item->layout())
            collectLayout(inner, out);
    }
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

// Runs the threading of its page once per turn of the event loop, after a layout of the page changed.
class TabOrderKeeper final : public QObject {
public:
    explicit TabOrderKeeper(QWidget* page) : QObject(page), m_page(page) {
        page->installEventFilter(this);
        schedule();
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
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            for (QScrollArea* area : m_page->findChildren<QScrollArea*>())
                if (area->widget())
                    watch(area->widget());
            threadTabOrder(m_page);
        });
    }

    QWidget* m_page;
    std::vector<QPointer<QWidget>> m_watched;
    bool m_pending = false;
};

} // namespace

void threadTabOrder(QWidget* root) {
    std::vector<QWidget*> stops;
    if (QLayout* layout = root->layout())
        collectLayout(layout, stops);
    if (stops.size() < 2)
        return;
    // Most passes find the chain as it was (a reload that made nothing new): it is walked once, and left
    // alone when the stops already come in this order.
    QHash<const QWidget*, int> place;
    int i = 0;
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain())
        place.insert(w, i++);
    bool inOrder = true;
    for (size_t k = 1; k < stops.size() && inOrder; ++k)
        inOrder = place.value(stops[k - 1], -1) < place.value(stops[k], -1);
    if (inOrder)
        return;
    for (size_t k = 1; k < stops.size(); ++k)
        QWidget::setTabOrder(stops[k - 1], stops[k]);
}

void keepTabOrderThreaded(QWidget* page) {
    new TabOrderKeeper(page);
}
