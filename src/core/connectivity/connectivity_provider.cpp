/*
 * Feeds the platform's connectivity into the provider system: one provider holds the source, and
 * the stream provider pushes its current state first, then what its changed signal reports.
 */
#include "core/connectivity/connectivity_provider.h"

void emitConnectivity(Ref ref, StreamEmitter<Connectivity> push) {
    const std::shared_ptr<ConnectivitySource> source = ref.watch(connectivitySourceProvider);
    push(source->current());
    // The lambda holds its own copy of push, because the signal fires after this function has
    // returned.
    const QMetaObject::Connection connection = QObject::connect(
        source.get(), &ConnectivitySource::changed, source.get(), [push](Connectivity c) { push(c); });
    // Without this, the source would go on calling push after the provider is disposed.
    ref.onDispose([connection] { QObject::disconnect(connection); });
}

const Provider<std::shared_ptr<ConnectivitySource>> connectivitySourceProvider{
    "connectivitySourceProvider",
    [](Ref) -> std::shared_ptr<ConnectivitySource> { return std::make_shared<QtConnectivitySource>(); },
    KeepAlive::Yes, Lifetime::wholeRun()};

const StreamProvider<Connectivity> connectivityProvider{"connectivityProvider", &emitConnectivity,
                                                        KeepAlive::Yes, Lifetime::wholeRun()};

template class Provider<std::shared_ptr<ConnectivitySource>>;
template class StreamProvider<Connectivity>;
