#pragma once

#include "server/http.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace standin {

class Store;

// Honours the "Idempotency-Key" header of writes: the first call with a key runs, a repeat of the same
// user, key, method and path gets the stored answer instead of running again, and a repeat that arrives
// while the first still runs waits for it. Only successful answers are kept, so a failed call may be
// retried with the same key.
class IdempotencyGate {
public:
    Reply run(Store& store, const QString& usuarioId, const QString& chave, const QString& metodo,
              const QString& caminho, const std::function<Reply()>& produce);

private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::set<std::string> inFlight_;
};

} // namespace standin
