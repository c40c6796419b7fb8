#pragma once

#include "core/state/provider.h"

#include <QWidget>
#include <chrono>

class Router;

// How long the brand shows at least, and how long the start waits for the version answer. Settings so
// tests need not wait the real times.
extern const Provider<std::chrono::milliseconds> splashMinimumDurationProvider;
extern const Provider<std::chrono::milliseconds> splashVersionWaitLimitProvider;

// The screen of "/": shows the brand, prepares the session state when credentials are stored, and
// always ends on the login screen (a stored session is never resumed: the user signs in on every start).
class SplashOrGateScreen : public QWidget {
    Q_OBJECT
public:
    SplashOrGateScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

private:
    ProviderContainer& m_container;
    Router& m_router;
    bool m_started = false;
};

// Made once, in splash_or_gate_screen.cpp (see provider.h).
extern template class Provider<std::chrono::milliseconds>;
