#include "shared/widgets/app_mutation.h"

AppMutation::AppMutation(QWidget* owner) : AppMutation(owner, Messages{}) {}

AppMutation::AppMutation(QWidget* owner, Messages messages)
    : QObject(messages.whileBusy == WhileBusy::Queue ? nullptr : owner), m_owner(owner),
      m_messages(std::move(messages)) {
    // A queued lane is not the screen's child: closing the screen must not drop the writes still waiting.
    if (m_messages.whileBusy == WhileBusy::Queue && owner)
        connect(owner, &QObject::destroyed, this, [this] { ownerGone(); });
    PendingWrites::instance().m_mutations.push_back(this);
}

AppMutation::~AppMutation() {
    PendingWrites& pending = PendingWrites::instance();
    std::erase(pending.m_mutations, this);
    if (m_busy || !m_queue.empty())
        pending.notify();
}

int AppMutation::dropWaiting() {
    const int dropped = int(m_queue.size());
    m_queue.clear();
    if (m_ownerGone && !m_busy)
        deleteLater();
    return dropped;
}

void AppMutation::reportOrphanFailure(const QString& text, const Messages& messages) {
    PendingWrites::instance().tellFailure(messages.subject, text, messages.failure);
}

void PendingWrites::tellFailure(const QString& subject, const QString& text, const SnackbarOptions& style) {
    // A write nobody named (its screen shows its own failures) has nothing to tell without its screen.
    if (subject.isEmpty())
        return;
    const QString told = QStringLiteral("Não foi possível salvar %1: %2").arg(subject, text);
    if (m_signingOut) {
        m_signOutFailures.append(told);
        return;
    }
    if (AppSnackbarHost* host = AppSnackbarHost::root())
        host->showMessage(told, style);
}

void PendingWrites::beginSignOut() {
    m_signingOut = true;
    m_signOutFailures.clear();
}



PendingWrites& PendingWrites::instance() {
    static PendingWrites pending;
    return pending;
}

int PendingWrites::count() const {
    int n = m_running;
    for (const AppMutation* m : m_mutations)
        n += m->pending();
    return n;
}

int PendingWrites::dropWaiting(QStringList* subjects) {
    int dropped = 0;
    // Copied: a lane whose screen has gone leaves as it empties.
    const std::vector<AppMutation*> mutations = m_mutations;
    for (AppMutation* m : mutations) {
        const QString subject = m->subject();
        const int n = m->dropWaiting();
        if (n > 0 && subjects && !subject.isEmpty() && !subjects->contains(subject))
            subjects->append(subject);
        dropped += n;
    }
    if (dropped > 0)
        notify();
    return dropped;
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
    // A lane's next write is still in its queue here, so the count never reads zero between two writes.
    PendingWrites::instance().notify();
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
