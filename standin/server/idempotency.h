#pragma once

#include "server/http.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
}

namespace standin {

class Store;

// The two moments a write can be cut short between its work and its answer: with its changes and its
// idempotency record written but not committed, and committed but not answered.
enum class WriteStage { BeforeCommit, AfterCommit };

// Thrown by a fault hook to make the service die at a WriteStage: the call gets no answer at all. Not a
// std::exception, so no handler wrapper turns it into a reply.
struct SimulatedCrash {};

// Honours the "Idempotency-Key" header of writes, per user, key, method and path:
// - the first call with a key runs and, when it succeeds, its answer is kept;
// - a repeat of a finished call gets that answer again ("Idempotent-Replayed: true") without running;
// - a repeat that arrives while a call with the key still runs (the first, or a repeat being answered) is
//   refused with 409, so a resend never waits on (or doubles) a slow write;
// - a call that reuses the key with another query or body is refused with 422: the key names one request.
// Failed answers are not kept, so a failed call may be retried with the same key; nor are answers marked
// not to be kept (Reply::keep), which carry a secret: a resend of those runs again.
// The write and the record of its answer commit in one transaction: a service that dies at any point
// either kept both (a resend gets the answer) or neither (a resend runs it once). `produce` throws to
// refuse, which undoes everything it wrote; `stage` is called at each WriteStage (a test's fault hook).
class IdempotencyGate {
public:
    Reply run(Store& store, const QString& usuarioId, const QString& chave, const QString& metodo,
              const QString& caminho, const QString& impressao, const std::function<Reply()>& produce,
              const std::function<void(WriteStage)>& stage = {});

private:
    std::mutex mutex_;
    std::map<std::string, QString> inFlight_; // key -> fingerprint of the call that runs
};

// What makes two calls with one key the same request: the query string and the body. A multipart body is
// read by its parts, so a resend built with another boundary is still the same request.
QString requestFingerprint(const httplib::Request& raw);

} // namespace standin
