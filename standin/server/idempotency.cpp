#include "server/idempotency.h"

#include "store/store.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <httplib.h>

namespace standin {
namespace {

Reply keyReusedReply() {
    return errorReply(422, QStringLiteral("Esta chave de idempotência já foi usada em outra requisição, com "
                                          "outro conteúdo."),
                      QJsonObject{{QStringLiteral("error"), QStringLiteral("idempotency_key_reused")}});
}

Reply stillRunningReply() {
    return errorReply(409,
                      QStringLiteral("Esta operação ainda está em andamento. Aguarde a resposta antes de "
                                     "tentar de novo."));
}

void addField(QCryptographicHash& hash, const std::string& field) {
    // Length-prefixed, so that moving bytes between fields changes the digest.
    const quint64 size = field.size();
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
    hash.addData(QByteArrayView(field.data(), qsizetype(field.size())));
}

} // namespace

QString requestFingerprint(const httplib::Request& raw) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto q = raw.target.find('?');
    addField(hash, q == std::string::npos ? std::string() : raw.target.substr(q + 1));
    if (raw.is_multipart_form_data()) {
        // httplib keeps the parts ordered by name.
        for (const auto& [name, part] : raw.files) {
            addField(hash, name);
            addField(hash, part.filename);
            addField(hash, part.content_type);
            addField(hash, part.content);
        }
    } else {
        addField(hash, raw.body);
    }
    return QString::fromLatin1(hash.result().toHex());
}

Reply IdempotencyGate::run(Store& store, const QString& usuarioId, const QString& chave,
                           const QString& metodo, const QString& caminho, const QString& impressao,
                           const std::function<Reply()>& produce,
                           const std::function<void(WriteStage)>& stage) {
    const Store::Params keyParams{usuarioId, chave, metodo, caminho};
    const std::string key =
        QString(usuarioId + QChar(0) + chave + QChar(0) + metodo + QChar(0) + caminho).toStdString();
    // The key is claimed first, under the gate's own lock alone: one call per key at a time, and the
    // gate's lock is never held while the store is busy, so writes with other keys do not queue here.
    {
        std::lock_guard lock(mutex_);
        if (const auto running = inFlight_.find(key); running != inFlight_.end())
            return running->second == impressao ? stillRunningReply() : keyReusedReply();
        inFlight_.emplace(key, impressao);
    }
    const auto release = [&] {
        std::lock_guard lock(mutex_);
        inFlight_.erase(key);
    };
    Reply reply;
    try {
        // Looked up after the claim, with the store's lock alone: a call that finished committed its answer
        // before giving up the key, so it is found here; and the write below begins its transaction only at
        // its own first statement, so a write still working out what to do holds nothing.
        const auto stored = store.queryOne(QStringLiteral("SELECT status, corpo, tipo, impressao FROM "
                                                          "idempotencia WHERE usuario_id = ? AND chave = ? "
                                                          "AND metodo = ? AND caminho = ?"),
                                           keyParams);
        if (stored) {
            release();
            // Answers kept before requests were fingerprinted have none and replay as before.
            const QString storedImpressao = stored->value(QStringLiteral("impressao")).toString();
            if (!storedImpressao.isEmpty() && storedImpressao != impressao)
                return keyReusedReply();
            Reply r = bytesReply(stored->value(QStringLiteral("corpo")).toByteArray(),
                                 stored->value(QStringLiteral("tipo")).toString().toStdString(),
                                 stored->value(QStringLiteral("status")).toInt());
            r.headers.emplace_back("Idempotent-Replayed", "true");
            return r;
        }
        reply = store.transactionFromFirstUse([&] {
            Reply r = produce();
            // Kept before the key is given up, so a repeat always finds one or the other.
            if (r.keep && r.status >= 200 && r.status < 300)
                store.exec(
                    QStringLiteral("INSERT OR REPLACE INTO idempotencia (usuario_id, chave, metodo, caminho, "
                                   "status, corpo, tipo, impressao) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {usuarioId, chave, metodo, caminho, r.status, QByteArray::fromStdString(r.body),
                     QString::fromStdString(r.contentType), impressao});
            if (stage)
                stage(WriteStage::BeforeCommit);
            return r;
        });
    } catch (...) {
        // Outside the transaction: the store's lock is not held while the gate's is taken.
        release();
        throw;
    }
    release();
    if (stage)
        stage(WriteStage::AfterCommit);
    return reply;
}

} // namespace standin
