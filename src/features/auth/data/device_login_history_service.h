#pragma once

#include "core/state/provider.h"
#include "core/storage/preferences.h"

#include <memory>

// Whether this machine has ever had a successful sign-in (kept in the preferences store).
class DeviceLoginHistoryService {
public:
    static inline const QString kKey = QStringLiteral("device_had_successful_login");

    explicit DeviceLoginHistoryService(std::shared_ptr<Preferences> preferences)
        : prefs_(std::move(preferences)) {}
    void marcarLoginBemSucedido() { prefs_->setBool(kKey, true); }
    bool dispositivoJaTeveLogin() const { return prefs_->getBool(kKey).value_or(false); }

private:
    std::shared_ptr<Preferences> prefs_;
};

inline const Provider<std::shared_ptr<DeviceLoginHistoryService>> deviceLoginHistoryServiceProvider{
    "deviceLoginHistoryServiceProvider",
    [](Ref ref) { return std::make_shared<DeviceLoginHistoryService>(ref.watch(preferencesProvider)); },
    KeepAlive::Yes, Lifetime::wholeRun()};

inline const FutureProvider<bool> dispositivoJaTeveLoginProvider{
    "dispositivoJaTeveLoginProvider",
    [](Ref ref) -> QCoro::Task<bool> {
        auto service = ref.watch(deviceLoginHistoryServiceProvider);
        co_return service->dispositivoJaTeveLogin();
    },
    KeepAlive::No, Lifetime::wholeRun()};
