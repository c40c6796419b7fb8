#pragma once

// What drops a holder: the events of the session's life and the writes that change its data.
// See provider_container.h ("Lifetimes") for how a holder declares them and where they are raised.

#include <QString>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class ArgBase;

// An event that drops the holders declaring it. The four session events are raised in one place
// each; a write is named once, beside the holders it changes, and raised by whoever writes.
class LifetimeEvent {
public:
    static const LifetimeEvent SignOut;            // the sign-out action
    static const LifetimeEvent OrganizationChange; // the organisation context names another organisation
    static const LifetimeEvent Resume;             // a return to the window (throttled by its watcher)
    static const LifetimeEvent Refresh;            // "Atualizar dados"

    // A write that changes some holders' data: `inline constexpr auto viagemAlterada =
    // LifetimeEvent::write("viagem");`. Two writes with the same name are the same event.
    static constexpr LifetimeEvent write(const char* name) { return LifetimeEvent(name); }

    constexpr bool operator==(const LifetimeEvent& o) const {
        return std::string_view(m_name) == std::string_view(o.m_name);
    }
    QString name() const { return QString::fromUtf8(m_name); }

private:
    explicit constexpr LifetimeEvent(const char* name) : m_name(name) {}
    const char* m_name;
};

inline constexpr LifetimeEvent LifetimeEvent::SignOut{"sign-out"};
inline constexpr LifetimeEvent LifetimeEvent::OrganizationChange{"organization-change"};
inline constexpr LifetimeEvent LifetimeEvent::Resume{"resume"};
inline constexpr LifetimeEvent LifetimeEvent::Refresh{"refresh"};

// An event may name a subject (a boat id, a trip id). Which members of a keyed holder it drops:
enum class Scope {
    Every,           // every member (and a plain holder), whatever the event names
    Subject,         // only the member keyed by the subject; nothing when the event names none
    SubjectAndAll,   // the member keyed by the subject and the "all" member (keyed by none);
                     // every member when the event names no subject
    OnlyWithSubject, // every member, but only when the event names a subject
};

// The events that drop one holder. Per user by default: a sign-out or a change of organisation
// leaves nothing of it, so nobody has to remember to list a new holder anywhere.
class Lifetime {
public:
    // Dropped at sign-out and at a change of organisation (the default of every holder).
    static Lifetime perUser() {
        return Lifetime().on(LifetimeEvent::SignOut).on(LifetimeEvent::OrganizationChange);
    }
    // Dropped at sign-out only: it is what tells that the organisation changed.
    static Lifetime untilSignOut() { return Lifetime().on(LifetimeEvent::SignOut); }
    // Lives for the whole run (theme, settings, device-wide state): only the events it names drop it.
    static Lifetime wholeRun() { return Lifetime(); }

    // Also dropped by `event`, for the members `scope` picks.
    Lifetime on(LifetimeEvent event, Scope scope = Scope::Every) const {
        Lifetime copy = *this;
        copy.m_rules.emplace_back(event, scope);
        return copy;
    }

    bool declares(const LifetimeEvent& event) const {
        for (const auto& r : m_rules)
            if (r.first == event)
                return true;
        return false;
    }
    // Whether `event`, naming `subject`, drops the member keyed by `arg` (null for a plain holder).
    bool drops(const LifetimeEvent& event, const ArgBase* arg, const std::optional<QString>& subject) const;

private:
    std::vector<std::pair<LifetimeEvent, Scope>> m_rules;
};

// Caches kept outside the holders that hold records (a table's measured widths, a statement made from a
// list) register how they are emptied; a sign-out or a change of organisation empties them with the
// holders, so nothing of the previous user stays in memory there either.
namespace recordCaches {
// Once per cache, from the interface thread.
void registerForget(void (*forget)());
// Every registered cache, emptied.
void forgetAll();
} // namespace recordCaches
