#include "shared/widgets/app_mutation.h"

AppMutation::AppMutation(QWidget* owner) : AppMutation(owner, Messages{}) {}

AppMutation::AppMutation(QWidget* owner, Messages messages)
    : QObject(owner), m_owner(owner), m_messages(std::move(messages)) {}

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
    if (m_busy || m_queue.empty())
        return;
    auto start = std::move(m_queue.front());
    m_queue.pop_front();
    start();
}
