#include "core/connectivity/connectivity_provider.h"

void emitConnectivity(Ref ref, StreamEmitter<Connectivity> push) {
    const std::shared_ptr<ConnectivitySource> source = ref.watch(connectivitySourceProvider);
    push(source->current());
    const QMetaObject::Connection connection = QObject::connect(
        source.get(), &ConnectivitySource::changed, source.get(), [push](Connectivity c) { push(c); });
    ref.onDispose([connection] { QObject::disconnect(connection); });
}
