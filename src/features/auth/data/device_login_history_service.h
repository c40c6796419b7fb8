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

extern const Provider<std::shared_ptr<DeviceLoginHistoryService>> deviceLoginHistoryServiceProvider;

extern const FutureProvider<bool> dispositivoJaTeveLoginProvider;

// Made once, in device_login_history_service.cpp (see provider.h).
extern template class Provider<std::shared_ptr<DeviceLoginHistoryService>>;
