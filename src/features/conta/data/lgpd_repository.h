#pragma once

#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/http/idempotency_key.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

// The answer to a deletion request: the moment from which the deletion takes effect, as the service sent
// it (empty when absent).
struct LgpdExclusaoResponse {
    QString exclusaoEfetivaEm;

    // "status", "conta_id", "exclusao_solicitada_em" and "exclusao_efetiva_em" must each be a text or
    // absent/null; any other kind fails the read (JsonReadError).
    static LgpdExclusaoResponse fromJson(const QJsonObject& o);
};

// The data-protection requests of the account, over the shared client. A transport failure becomes an
// AppException with the operation's text; an answer of the wrong shape reaches the caller unchanged.
class LgpdRepository {
public:
    // The exports can take long on a large organisation: they wait up to a minute for the answer.
    static constexpr std::chrono::milliseconds kExportReceiveTimeout{60'000};

    explicit LgpdRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    virtual ~LgpdRepository() = default;

    // POST "/lgpd/exclusao" (the account owner asks for the organisation's deletion).
    virtual QCoro::Task<LgpdExclusaoResponse> solicitarExclusao(IdempotencyKey key);
    // DELETE "/lgpd/exclusao", with the key of the user's intent: a retry of a cancellation whose answer was
    // lost is answered as done, not "no request pending".
    virtual QCoro::Task<void> cancelarExclusao(IdempotencyKey key);
    // GET "/lgpd/export": the whole organisation's data (the owner), as text.
    virtual QCoro::Task<QString> exportarDados();
    // POST "/lgpd/export-usuario": the caller's own personal data, as text.
    virtual QCoro::Task<QString> exportarDadosUsuario(IdempotencyKey key);

private:
    std::shared_ptr<HttpClient> m_client;
};

// Rebuilt with the shared client (after a token renewal, say).
extern const Provider<std::shared_ptr<LgpdRepository>> lgpdRepositoryProvider;

// Made once, in lgpd_repository.cpp (see provider.h).
extern template class Provider<std::shared_ptr<LgpdRepository>>;
