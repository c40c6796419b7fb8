#pragma once

#include "core/state/provider.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Where later features hook their per-user holders into the session's life, without the session code
// knowing them: what a return to the foreground drops (at most once per 30 s) and what a logout drops.
// Register once per container at start-up (the wrapper chain does it for the window's container):
//
//   container.read(sessionHooksProvider)->addResumeInvalidation("viagens",
//       [](ProviderContainer& c) { c.invalidate(viagensProvider); });
//
// Hooks run in registration order. A logout hook's exception reaches the logout's caller.
class SessionHooks {
public:
    using Hook = std::function<void(ProviderContainer&)>;

    void addResumeInvalidation(QString name, Hook hook) {
        resume_.push_back({std::move(name), std::move(hook)});
    }
    void addLogoutCleanup(QString name, Hook hook) { logout_.push_back({std::move(name), std::move(hook)}); }

    void runResumeInvalidations(ProviderContainer& container) const { run(resume_, container); }
    void runLogoutCleanups(ProviderContainer& container) const { run(logout_, container); }

    QStringList resumeInvalidationNames() const { return names(resume_); }
    QStringList logoutCleanupNames() const { return names(logout_); }

private:
    struct Entry {
        QString name;
        Hook hook;
    };
    static void run(const std::vector<Entry>& entries, ProviderContainer& container) {
        // A hook may register another; walk a copy.
        const auto snapshot = entries;
        for (const auto& e : snapshot)
            e.hook(container);
    }
    static QStringList names(const std::vector<Entry>& entries) {
        QStringList out;
        for (const auto& e : entries)
            out << e.name;
        return out;
    }

    std::vector<Entry> resume_;
    std::vector<Entry> logout_;
};

inline const Provider<std::shared_ptr<SessionHooks>> sessionHooksProvider{
    "sessionHooksProvider", [](Ref) { return std::make_shared<SessionHooks>(); }};
