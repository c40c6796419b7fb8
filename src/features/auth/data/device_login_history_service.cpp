/*
 * Provides the sign-in history service over the preferences store, and a future with its answer.
 */
#include "features/auth/data/device_login_history_service.h"

const Provider<std::shared_ptr<DeviceLoginHistoryService>> deviceLoginHistoryServiceProvider{
    "deviceLoginHistoryServiceProvider",
    [](Ref ref) { return std::make_shared<DeviceLoginHistoryService>(ref.watch(preferencesProvider)); },
    KeepAlive::Yes, Lifetime::wholeRun()};

// The flag is read when this future is built, and a missing key gives false.
// marcarLoginBemSucedido() only writes the preference, so a result already computed does not
// change by that call alone.
const FutureProvider<bool> dispositivoJaTeveLoginProvider{"dispositivoJaTeveLoginProvider",
                                                          [](Ref ref) -> QCoro::Task<bool> {
                                                              auto service = ref.watch(
                                                                  deviceLoginHistoryServiceProvider);
                                                              co_return service->dispositivoJaTeveLogin();
                                                          },
                                                          KeepAlive::No, Lifetime::wholeRun()};

template class Provider<std::shared_ptr<DeviceLoginHistoryService>>;
