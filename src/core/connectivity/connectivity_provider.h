#pragma once

#include "core/connectivity/connectivity_source.h"
#include "core/state/provider.h"

#include <memory>

// The platform's connectivity. Tests replace it with a source they drive.
extern const Provider<std::shared_ptr<ConnectivitySource>> connectivitySourceProvider;

void emitConnectivity(Ref ref, StreamEmitter<Connectivity> push);

// The current connectivity, then every change. Watched only by the offline banner, which is always on
// screen, so it listens for the whole run.
extern const StreamProvider<Connectivity> connectivityProvider;

// Made once, in connectivity_provider.cpp (see provider.h).
extern template class Provider<std::shared_ptr<ConnectivitySource>>;
extern template class StreamProvider<Connectivity>;
