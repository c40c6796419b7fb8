#pragma once

#include "core/state/provider.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

// Push notifications. A desktop window has no push facility, so this is a stub that registers
// nothing; the login, logout and start-up code call its operations all the same, so that a real
// facility can slot in without touching them.
class PushService {
public:
    static inline const QString kUnsupportedAnswer = QStringLiteral("plataforma sem suporte a push");

    // Answers what happened; never registers here.
    QCoro::Task<QString> requestPermissionAndRegister();
    QCoro::Task<void> clearBadge();
    // Forgets the token of this session; sends nothing.
    QCoro::Task<void> unregister();

    const std::optional<QString>& deviceToken() const { return m_deviceToken; }

private:
    std::optional<QString> m_deviceToken;
};

// Created on first read (the push listener reads it at start-up); logout invalidates it so the next
// session gets a fresh one.
extern const Provider<std::shared_ptr<PushService>> pushServiceProvider;

// How many notifications were tapped; nothing raises it on this platform.
extern const StateProvider<int> pushTapCountProvider;

// Made once, in push_service.cpp (see provider.h).
extern template class Provider<std::shared_ptr<PushService>>;
