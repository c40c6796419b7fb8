#pragma once

#include "core/connectivity/connectivity_source.h"
#include "core/state/provider.h"

#include <memory>

// The platform's connectivity. Tests replace it with a source they drive.
inline const Provider<std::shared_ptr<ConnectivitySource>> connectivitySourceProvider{
    "connectivitySourceProvider",
    [](Ref) -> std::shared_ptr<ConnectivitySource> { return std::make_shared<QtConnectivitySource>(); },
    KeepAlive::Yes, Lifetime::wholeRun()};

void emitConnectivity(Ref ref, StreamEmitter<Connectivity> push);

// The current connectivity, then every change. Watched only by the offline banner, which is always on
// screen, so it listens for the whole run.
inline const StreamProvider<Connectivity> connectivityProvider{"connectivityProvider", &emitConnectivity,
                                                               KeepAlive::Yes, Lifetime::wholeRun()};
