#pragma once

#include "core/state/provider.h"
#include "core/storage/preferences.h"

#include <memory>

// Whether this machine has ever had a successful sign-in (kept in the preferences store).
class DeviceLoginHistoryService {
public:
    static inline const QString kKey = QStringLiteral("device_had_successful_login");

    explicit DeviceLoginHistoryService(std::shared_ptr<Preferences> preferences)
        : m_prefs(std::move(preferences)) {}
    void marcarLoginBemSucedido() { m_prefs->setBool(kKey, true); }
    bool dispositivoJaTeveLogin() const { return m_prefs->getBool(kKey).value_or(false); }

private:
    std::shared_ptr<Preferences> m_prefs;
};

extern const Provider<std::shared_ptr<DeviceLoginHistoryService>> deviceLoginHistoryServiceProvider;

extern const FutureProvider<bool> dispositivoJaTeveLoginProvider;

// Made once, in device_login_history_service.cpp (see provider.h).
extern template class Provider<std::shared_ptr<DeviceLoginHistoryService>>;
