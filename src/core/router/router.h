#pragma once

#include "core/permissions/app_permission.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QWidget;
class ProviderContainer;
class Router;

// Where the router is: the location asked for and what the route table made of it.
struct RouteState {
    QString location;                        // path plus query, as navigated to ("/viagens?tab=2")
    QString path;                            // "/viagens"
    QString name;                            // the route's label, empty when nothing matched
    QString pattern;                         // "/viagem-detalhe/:id"
    QHash<QString, QString> pathParameters;  // {"id": "42"}
    QHash<QString, QString> queryParameters; // first value of each query key, decoded
    QString routingError;                    // set when the navigation failed (e.g. a redirect loop)

    bool matched() const { return !name.isEmpty(); }
    QString query(const QString& key) const { return queryParameters.value(key); }
    bool hasQuery(const QString& key) const { return queryParameters.contains(key); }
};

enum class RouteFrame { Bare, Shell };

// What a page builder gets.
struct RouteContext {
    ProviderContainer& container;
    Router& router;
    const RouteState& state;
};

struct RouteDefinition {
    QString pattern;
    QString name;
    RouteFrame frame = RouteFrame::Shell;
    // The screen's arguments as parsed from the location (also shown by placeholder pages).
    std::function<QVariantMap(const RouteState&)> arguments;
    // Builds the page; null means the screen has not been built yet (a placeholder shows instead).
    std::function<QWidget*(const RouteContext&, const QVariantMap& arguments)> build;
    // What the navigation guard checks before the page opens, read from the same match the page is built
    // from; none (or no function) lets anyone signed in open it.
    std::function<std::optional<AppPermissionTarget>(const RouteState&)> permission;
    // The page's title as the interface names it ("Contas a pagar").
    QString title;

    std::optional<AppPermissionTarget> permissionFor(const RouteState& state) const {
        return permission ? permission(state) : std::nullopt;
    }
};

// Our own router: a flat table of path patterns, go (replace the stack), push/pop (with a
// result), and an asynchronous redirect run before every navigation. A newer navigation
// supersedes one still waiting for its redirect.
class Router : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = 5;
    using Redirect = std::function<QCoro::Task<std::optional<QString>>(QString location)>;
    // What a page asks before the user leaves it (a form with unsaved typing asks whether to discard it):
    // false keeps the page.
    using LeaveCheck = std::function<QCoro::Task<bool>()>;
    // A way out the page on top is asked about first, or one that leaves at once (an ended session).
    enum class Leaving { Ask, Now };

    explicit Router(std::vector<RouteDefinition> routes, QObject* parent = nullptr);
    ~Router() override;

    void setRedirect(Redirect redirect) { m_redirect = std::move(redirect); }

    // Matches a location against the table; an unmatched location gives a state without name.
    RouteState match(const QString& location) const;
    const std::vector<RouteDefinition>& routes() const { return m_routes; }
    const RouteDefinition* definitionFor(const RouteState& state) const;

    // Replaces the stack with `location` (after the redirect). Completes when the page is current, or when
    // the page on top refused to be left.
    QCoro::Task<void> go(QString location, Leaving leaving = Leaving::Ask);
    // Puts `location` on top; completes with the value handed to `pop` (invalid when popped without).
    QCoro::Task<QVariant> push(QString location);
    // Takes the page on top off, once its leave check (if any) agreed.
    void pop(QVariant result = {});
    bool canPop() const { return m_stack.size() > 1; }

    // The check the page now on top asks before any navigation leaves it, whatever starts it (the side bar,
    // the logo, "Voltar"). It lapses when `owner` goes or that page leaves the stack; a second call replaces
    // it.
    void setLeaveCheck(QObject* owner, LeaveCheck check);
    // Asks the page on top's check, if it has one: before a way out that is no navigation of its own (the
    // sign-out, which then leaves at once). One question at a time: a way out taken while it is open stays.
    QCoro::Task<bool> mayLeave();

    const RouteState& current() const;
    QString currentLocation() const { return m_stack.empty() ? QString() : m_stack.back().state.location; }
    int depth() const { return int(m_stack.size()); }

Q_SIGNALS:
    // The visible page changed (go, push or pop). `replaced` is true for go.
    void currentChanged(bool replaced);
    // A pushed entry was removed (by pop or by a go that replaced the stack).
    void entryPopped(quint64 entryId, QVariant result);

private:
    struct Entry {
        quint64 id;
        RouteState state;
    };
    // What a pushed entry's caller waits for: the result once the entry leaves the stack.
    struct Waiter {
        std::optional<QVariant> result;
        std::coroutine_handle<> handle;
    };
    struct WaiterAwaitable {
        std::shared_ptr<Waiter> waiter;
        bool await_ready() const noexcept { return waiter->result.has_value(); }
        void await_suspend(std::coroutine_handle<> h) noexcept { waiter->handle = h; }
        QVariant await_resume() const { return *waiter->result; }
    };
    QCoro::Task<std::optional<RouteState>> resolve(QString location, quint64 navigation);
    bool leaveCheckApplies() const;
    void popNow(const QVariant& result);
    static QCoro::Task<> popOnceAllowed(QPointer<Router> self, QVariant result);
    void popEntries(int keep);
    void settle(quint64 entryId, const QVariant& result);

    std::vector<RouteDefinition> m_routes;
    Redirect m_redirect;
    std::vector<Entry> m_stack;
    quint64 m_nextEntryId = 1;
    std::unordered_map<quint64, std::shared_ptr<Waiter>> m_waiters;
    quint64 m_navigation = 0;
    RouteState m_empty;
    struct LeaveGuard {
        QPointer<QObject> owner;
        quint64 entry = 0;
        LeaveCheck check;
    };
    LeaveGuard m_leave;
    bool m_askingToLeave = false;
};

// Normalises a location: a leading "/", the query kept as given, and no fragment: a "#" ends the location,
// so nothing after it can reach a screen's arguments or the guard.
QString normalizedLocation(const QString& location);
