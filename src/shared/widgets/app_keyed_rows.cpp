#include "shared/widgets/app_keyed_rows.h"

#include "shared/widgets/app_place_keeper.h"

#include <QApplication>
#include <QBoxLayout>
#include <algorithm>

void AppKeyedRows::begin() {
    m_asked.clear();
    m_askedKeys.clear();
}

QWidget* AppKeyedRows::row(const QString& key, const std::function<QWidget*()>& make, const QString& record) {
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
    m_recordOf.insert(w, record.isEmpty() ? key : record);
    return w;
}

void AppKeyedRows::end() {
    // The row that has the keys, if a fill leaves it out: the row made for its record takes them.
    QWidget* focus = QApplication::focusWidget();
    QPointer<QWidget> leaving;
    QString leavingControl;
    for (const QPointer<QWidget>& w : std::as_const(m_rows))
        if (w && focus && (w == focus || w->isAncestorOf(focus)) && !m_asked.contains(w)) {
            leaving = w;
            // The control's own name, not its kit pieces' ("appTextFieldFrame").
            for (QWidget* p = focus; p && p != w && leavingControl.isEmpty(); p = p->parentWidget())
                if (!p->objectName().startsWith(QLatin1String("app")))
                    leavingControl = p->objectName();
        }
    QPointer<QWidget> taking;
    if (leaving)
        for (const QPointer<QWidget>& w : std::as_const(m_asked))
            if (w && m_recordOf.value(w) == m_recordOf.value(leaving))
                taking = w;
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
    QHash<QWidget*, QString> kept;
    for (const QPointer<QWidget>& w : std::as_const(m_rows))
        if (w && m_recordOf.contains(w))
            kept.insert(w, m_recordOf.value(w));
    m_recordOf = kept;
    if (taking)
        giveKeysTo(taking, leavingControl);
}

void AppKeyedRows::giveKeysTo(QWidget* row, const QString& control) {
    QWidget* target = nullptr;
    if (!control.isEmpty())
        for (QWidget* w : row->findChildren<QWidget*>(control))
            if (isShownNow(w) && w->isEnabled())
                target = target ? target : w;
    if (!target)
        for (QWidget* w : row->findChildren<QWidget*>())
            if (isShownNow(w) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
                target = w;
                break;
            }
    // A named field may be a frame around the editor that takes the keys.
    if (target && !(target->focusPolicy() & Qt::TabFocus))
        for (QWidget* w : target->findChildren<QWidget*>())
            if (isShownNow(w) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                target = w;
                break;
            }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}
