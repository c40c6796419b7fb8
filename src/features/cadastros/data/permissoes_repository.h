#pragma once

#include "core/http/api_path.h"
#include "core/http/app_exception.h"
#include "core/http/failure_mapping.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/http/http_failure.h"
#include "core/http/http_messages.h"
#include "core/permissions/app_permission.h"
#include "core/state/domain_events.h"
#include "core/state/provider.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>
#include <type_traits>

// An answer whose shape is not the one expected (a list that is an object, a missing member). It is not a
// transport failure, so it reaches the screen with its own text instead of an operation's fallback.
class JsonShapeError : public std::runtime_error {
public:
    explicit JsonShapeError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The signed-in user's own permission map, over the shared HTTP client (the registers are
// CadastrosRepository's).
class PermissoesRepository {
public:
    explicit PermissoesRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    virtual ~PermissoesRepository() = default;

    const std::shared_ptr<HttpClient>& client() const { return m_client; }

    // GET "/permissoes/me" → its "permissoes" object. No failure mapping: callers fall back to the role's
    // defaults on any error.
    virtual QCoro::Task<PermissionMap> readMinhasPermissoes();

private:
    std::shared_ptr<HttpClient> m_client;
};

// Made again whenever the shared client is rebuilt (after a token renewal), and every holder that watches it
// reads its data again.
extern const Provider<std::shared_ptr<PermissoesRepository>> permissoesRepositoryProvider;

QCoro::Task<PermissionMap> buildMinhasPermissoes(Ref ref);

// The signed-in user's permission map for the whole application until invalidated (login, logout, a
// settings change). While it loads or after it failed, checks pass no map and the role's defaults decide.
extern const FutureProvider<PermissionMap> minhasPermissoesProvider;

// Made once, in permissoes_repository.cpp (see provider.h).
extern template class Provider<std::shared_ptr<PermissoesRepository>>;
extern template class FutureProvider<PermissionMap>;
