#include "shared/widgets/app_mutation.h"

AppMutation::AppMutation(QWidget* owner) : AppMutation(owner, Messages{}) {}

AppMutation::AppMutation(QWidget* owner, Messages messages)
    : QObject(messages.whileBusy == WhileBusy::Queue ? nullptr : owner), m_owner(owner),
      m_messages(std::move(messages)) {
    // A queued lane is not the screen's child: closing the screen must not drop the writes still waiting.
    if (m_messages.whileBusy == WhileBusy::Queue && owner)
        connect(owner, &QObject::destroyed, this, [this] { ownerGone(); });
}

void AppMutation::ownerGone() {
    m_ownerGone = true;
    if (!m_busy && m_queue.empty())
        deleteLater();
}

void AppMutation::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

void AppMutation::settled(bool ok) {
    // A success ends the intent: the next write is a new one. A failure keeps the key for its retry.
    if (ok)
        m_intent.succeeded();
    setBusy(false);
}

void AppMutation::next() {
    if (m_busy)
        return;
    if (m_queue.empty()) {
        if (m_ownerGone)
            deleteLater();
        return;
    }
    auto start = std::move(m_queue.front());
    m_queue.pop_front();
    start();
}

#include "moc_app_mutation.cpp"
