/*
 * Matches locations against a route table and keeps the stack of open pages. A go or push takes a
 * new number from m_navigation, runs the redirects in resolve, and changes the stack only if no
 * later number was handed out meanwhile. Entries leave through popNow or popEntries, which pass
 * the entry's id to settle so that a waiting push caller gets its result. The coroutines hold a
 * QPointer to the router and test it before touching members after a wait, since the router may be
 * destroyed meanwhile.
 */
#include "core/router/router.h"

#include <QPointer>
#include <QUrlQuery>

Router::Router(std::vector<RouteDefinition> routes, QObject* parent)
    : QObject(parent), m_routes(std::move(routes)) {}

Router::~Router() = default;

QString normalizedLocation(const QString& location) {
    QString l = location.trimmed();
    if (const auto hash = l.indexOf(QLatin1Char('#')); hash >= 0)
        l.truncate(hash);
    // Tested after the fragment is cut, so "#topo" gives "/" just as blank input does.
    if (l.isEmpty())
        return QStringLiteral("/");
    if (!l.startsWith(QLatin1Char('/')))
        l.prepend(QLatin1Char('/'));
    return l;
}

// Compares the two part by part, so the counts must agree: "/viagens/" splits into three parts and
// does not match "/viagens", which has two. `params` is written only on a full match.
static bool matchPattern(const QString& pattern, const QString& path, QHash<QString, QString>* params) {
    const auto patternParts = pattern.split(QLatin1Char('/'));
    const auto pathParts = path.split(QLatin1Char('/'));
    if (patternParts.size() != pathParts.size())
        return false;
    QHash<QString, QString> found;
    for (qsizetype i = 0; i < patternParts.size(); ++i) {
        const auto& p = patternParts[i];
        if (p.startsWith(QLatin1Char(':'))) {
            if (pathParts[i].isEmpty())
                return false; // "/viagem-detalhe/" has no id
            // Decoded after the split, so an escaped slash stays inside its part: "a%2Fb" gives
            // the value "a/b".
            found.insert(p.mid(1), QUrl::fromPercentEncoding(pathParts[i].toUtf8()));
        } else if (p != pathParts[i]) {
            return false;
        }
    }
    *params = std::move(found);
    return true;
}

RouteState Router::match(const QString& location) const {
    RouteState s;
    s.location = normalizedLocation(location);
    const auto q = s.location.indexOf(QLatin1Char('?'));
    s.path = q < 0 ? s.location : s.location.left(q);
    if (q >= 0) {
        const QUrlQuery query(s.location.mid(q + 1));
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
            if (!s.queryParameters.contains(key))
                s.queryParameters.insert(key, value);
        }
    }
    // The first match wins, so a literal pattern must stand before a ":" pattern that would also
    // accept its path.
    for (const auto& r : m_routes) {
        QHash<QString, QString> params;
        if (matchPattern(r.pattern, s.path, &params)) {
            s.name = r.name;
            s.pattern = r.pattern;
            s.pathParameters = std::move(params);
            break;
        }
    }
    return s;
}

const RouteDefinition* Router::definitionFor(const RouteState& state) const {
    for (const auto& r : m_routes)
        if (r.name == state.name && r.pattern == state.pattern)
            return &r;
    return nullptr;
}

// The reference points into the stack, so copy the state if it is needed after a push, pop or go.
const RouteState& Router::current() const {
    return m_stack.empty() ? m_empty : m_stack.back().state;
}

QCoro::Task<std::optional<RouteState>> Router::resolve(QString location, quint64 navigation) {
    QPointer<Router> self(this);
    QString target = normalizedLocation(location);
    int redirects = 0;
    while (m_redirect) {
        // A copy keeps the callable alive while its coroutine is suspended, even if setRedirect
        // replaces the member.
        auto redirect = m_redirect;
        const std::optional<QString> next = co_await redirect(target);
        if (!self || navigation != m_navigation)
            co_return std::nullopt; // superseded by a newer navigation
        if (!next || normalizedLocation(*next) == target)
            break;
        // Five redirects are followed; a sixth that names yet another location ends the chain. The
        // error state keeps the fifth target's location but loses its name, so matched() is false.
        if (++redirects > kMaxRedirects) {
            RouteState error = match(target);
            error.name.clear();
            error.routingError = QStringLiteral("Redirecionamentos demais a partir de %1").arg(location);
            co_return error;
        }
        target = normalizedLocation(*next);
    }
    co_return match(target);
}

// The check is tied to an entry id, so it is dormant while another page lies on top and applies
// again once that page is popped.
bool Router::leaveCheckApplies() const {
    return m_leave.check && m_leave.owner && !m_stack.empty() && m_stack.back().id == m_leave.entry;
}

void Router::setLeaveCheck(QObject* owner, LeaveCheck check) {
    // Entry ids start at 1, so the 0 stored for an empty stack matches no entry.
    m_leave = LeaveGuard{owner, m_stack.empty() ? 0 : m_stack.back().id, std::move(check)};
}

QCoro::Task<bool> Router::mayLeave() {
    if (!leaveCheckApplies())
        co_return true;
    if (m_askingToLeave)
        co_return false;
    QPointer<Router> self(this);
    m_askingToLeave = true;
    // A copy: the page may set another check, or go, while it asks.
    const LeaveCheck check = m_leave.check;
    const bool allowed = co_await check();
    if (!self)
        co_return false;
    m_askingToLeave = false;
    co_return allowed;
}

QCoro::Task<void> Router::go(QString location, Leaving leaving) {
    QPointer<Router> self(this);
    if (leaving == Leaving::Ask && leaveCheckApplies()) {
        const bool allowed = co_await mayLeave();
        if (!self || !allowed)
            co_return;
    }
    // Numbered only after the leave question, so a refused go does not cancel a navigation still
    // being resolved.
    const auto navigation = ++m_navigation;
    auto state = co_await resolve(location, navigation);
    if (!self || !state)
        co_return;
    // Slots of entryPopped run before the new entry is pushed, and may find the stack empty;
    // currentChanged follows once the new page is in place.
    popEntries(0);
    m_stack.push_back(Entry{m_nextEntryId++, std::move(*state)});
    Q_EMIT currentChanged(true);
}

QCoro::Task<QVariant> Router::push(QString location) {
    QPointer<Router> self(this);
    const auto navigation = ++m_navigation;
    auto state = co_await resolve(location, navigation);
    if (!self || !state)
        co_return QVariant();
    const auto id = m_nextEntryId++;
    auto waiter = std::make_shared<Waiter>();
    // Registered before the signal: if a slot pops this entry at once, settle still finds the
    // waiter, and the await below returns without suspending.
    m_waiters[id] = waiter;
    m_stack.push_back(Entry{id, std::move(*state)});
    Q_EMIT currentChanged(false);
    // Each entry has its own waiter, settled once: a `go` that drops several pushed entries at once must
    // not hand one caller's resumption to another (awaiting the shared signal did, and crashed).
    // Named, not built inside the co_await: g++ 12 destroys such a temporary twice across the suspension,
    // which dropped the waiter's last reference while the queued resumption still held it.
    WaiterAwaitable settled{std::move(waiter)};
    QVariant result = co_await settled;
    co_return result;
}

void Router::settle(quint64 entryId, const QVariant& result) {
    const auto it = m_waiters.find(entryId);
    if (it == m_waiters.end())
        return;
    const std::shared_ptr<Waiter> waiter = it->second;
    m_waiters.erase(it);
    waiter->result = result;
    // The caller resumes on the next turn, never inside the navigation that removed its page.
    QMetaObject::invokeMethod(
        this,
        [waiter] {
            // The handle is null when the result arrived before the caller suspended; there is
            // then nothing to resume.
            if (auto h = std::exchange(waiter->handle, {}))
                h.resume();
        },
        Qt::QueuedConnection);
}

void Router::pop(QVariant result) {
    if (m_stack.size() <= 1)
        return;
    if (leaveCheckApplies()) {
        popOnceAllowed(QPointer<Router>(this), std::move(result));
        return;
    }
    popNow(result);
}

QCoro::Task<> Router::popOnceAllowed(QPointer<Router> self, QVariant result) {
    const quint64 top = self->m_stack.back().id;
    const bool allowed = co_await self->mayLeave();
    // The page on top may have changed while the question was open.
    if (!self || !allowed || self->m_stack.size() <= 1 || self->m_stack.back().id != top)
        co_return;
    self->popNow(result);
}

// Needs a non-empty stack. The entry is removed before the signals, so their slots already see the
// page below as current.
void Router::popNow(const QVariant& result) {
    const auto id = m_stack.back().id;
    m_stack.pop_back();
    Q_EMIT currentChanged(false);
    settle(id, result);
    Q_EMIT entryPopped(id, result);
}

void Router::popEntries(int keep) {
    while (int(m_stack.size()) > keep) {
        const auto id = m_stack.back().id;
        m_stack.pop_back();
        settle(id, QVariant());
        Q_EMIT entryPopped(id, QVariant());
    }
}

#include "moc_router.cpp"
