#include "shared/widgets/app_keyed_rows.h"

#include <QBoxLayout>

void AppKeyedRows::begin() {
    m_asked.clear();
}

QWidget* AppKeyedRows::row(const QString& key, const std::function<QWidget*()>& make) {
    QPointer<QWidget>& w = m_rows[key];
    if (!w)
        w = make();
    const int place = int(m_asked.size());
    // Hidden rows may sit among those asked for; only the order of the asked ones matters.
    if (m_layout->indexOf(w) != place) {
        m_layout->removeWidget(w);
        m_layout->insertWidget(place, w);
    }
    m_asked.append(w);
    return w;
}

void AppKeyedRows::end() {
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        if (it.value() && !m_asked.contains(it.value()))
            it.value()->hide();
    for (const QPointer<QWidget>& w : m_asked)
        if (w)
            w->show();
}
