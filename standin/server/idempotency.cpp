#include "server/idempotency.h"

#include "store/store.h"

namespace standin {

Reply IdempotencyGate::run(Store& store, const QString& usuarioId, const QString& chave,
                           const QString& metodo, const QString& caminho,
                           const std::function<Reply()>& produce) {
    const Store::Params keyParams{usuarioId, chave, metodo, caminho};
    const std::string key =
        QString(usuarioId + QChar(0) + chave + QChar(0) + metodo + QChar(0) + caminho).toStdString();
    {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [&] { return inFlight_.count(key) == 0; });
        const auto stored =
            store.queryOne(QStringLiteral("SELECT status, corpo, tipo FROM idempotencia WHERE "
                                          "usuario_id = ? AND chave = ? AND metodo = ? AND "
                                          "caminho = ?"),
                           keyParams);
        if (stored) {
            Reply r = bytesReply(stored->value(QStringLiteral("corpo")).toByteArray(),
                                 stored->value(QStringLiteral("tipo")).toString().toStdString(),
                                 stored->value(QStringLiteral("status")).toInt());
            r.headers.emplace_back("Idempotent-Replayed", "true");
            return r;
        }
        inFlight_.insert(key);
    }
    Reply reply;
    try {
        reply = produce();
        if (reply.status >= 200 && reply.status < 300)
            store.exec(
                QStringLiteral("INSERT OR REPLACE INTO idempotencia (usuario_id, chave, metodo, caminho, "
                               "status, corpo, tipo) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {usuarioId, chave, metodo, caminho, reply.status, QByteArray::fromStdString(reply.body),
                 QString::fromStdString(reply.contentType)});
    } catch (...) {
        std::lock_guard lock(mutex_);
        inFlight_.erase(key);
        released_.notify_all();
        throw;
    }
    std::lock_guard lock(mutex_);
    inFlight_.erase(key);
    released_.notify_all();
    return reply;
}

} // namespace standin
