#include "shared/widgets/app_keyed_rows.h"

#include <QBoxLayout>
#include <algorithm>

void AppKeyedRows::begin() {
    m_asked.clear();
    m_askedKeys.clear();
}

QWidget* AppKeyedRows::row(const QString& key, const std::function<QWidget*()>& make) {
    // Records without an id repeat a key within one fill; each repeat needs a row of its own, or one widget
    // would be asked to stand in two places.
    const int repeat = m_askedKeys[key]++;
    QPointer<QWidget>& w = m_rows[repeat == 0 ? key : key + QChar(0x1F) + QString::number(repeat)];
    if (!w)
        w = make();
    const int place = std::min(int(m_asked.size()), int(m_layout->count()));
    // Hidden rows may sit among those asked for; only the order of the asked ones matters.
    if (m_layout->indexOf(w) != place) {
        m_layout->removeWidget(w);
        m_layout->insertWidget(place, w);
    }
    m_asked.append(w);
    return w;
}

void AppKeyedRows::end() {
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        QWidget* w = it.value();
        if (w && m_asked.contains(w)) {
            ++it;
            continue;
        }
        if (w)
            w->hide();
        if (m_unasked == Unasked::Hide) {
            ++it;
            continue;
        }
        // A row's own button may be what started this fill: the row goes once that click is over.
        if (w)
            w->deleteLater();
        it = m_rows.erase(it);
    }
    for (const QPointer<QWidget>& w : m_asked)
        if (w)
            w->show();
}
