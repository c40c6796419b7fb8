#pragma once

#include "core/http/api_path.h"
#include "core/http/app_exception.h"
#include "core/http/failure_mapping.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/http/http_failure.h"
#include "core/http/http_messages.h"
#include "core/permissions/app_permission.h"
#include "core/state/provider.h"
#include "features/ajustes/data/cadastros_event.h"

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

// One register of the settings screen: its collection path and its texts.
struct AjustesRegister {
    QString path;        // "/peixes"
    QString plural;      // "espécies": "Erro ao carregar espécies"
    QString singular;    // "espécie": "Erro ao salvar espécie", "Erro ao excluir espécie"
    QString naoSalvoMsg; // "Espécie ainda não foi salva no banco."
};

namespace ajustes_detail {
template <class R> QString idOf(const R& item) {
    if constexpr (std::is_same_v<std::decay_t<decltype(item.id)>, std::optional<QString>>)
        return item.id.value_or(QString());
    else
        return item.id;
}
} // namespace ajustes_detail

// Every register and setting of the settings screen but the boats, over the shared HTTP client.
// Register records R provide `static R fromJson(const QJsonObject&)` (throwing on a record it refuses),
// `QJsonObject toJson() const` and an `id` (QString or std::optional<QString>; empty means never saved).
class AjustesRepository {
public:
    explicit AjustesRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    virtual ~AjustesRepository() = default;

    const std::shared_ptr<HttpClient>& client() const { return m_client; }

    // GET "/permissoes/me" → its "permissoes" object. No failure mapping: callers fall back to the role's
    // defaults on any error.
    virtual QCoro::Task<PermissionMap> readMinhasPermissoes();

    template <class R> QCoro::Task<QList<R>> listRegister(AjustesRegister reg, HttpOptions options = {}) {
        const HttpResponse response = co_await mapFailure(m_client->get(reg.path, std::move(options)),
                                                          QStringLiteral("Erro ao carregar ") + reg.plural);
        if (!response.data.isArray())
            throw JsonShapeError(QStringLiteral("Resposta inválida ao carregar ") + reg.plural);
        QList<R> items;
        for (const QJsonValue& element : response.array()) {
            if (!element.isObject())
                throw JsonShapeError(QStringLiteral("Resposta inválida ao carregar ") + reg.plural);
            items.append(R::fromJson(element.toObject()));
        }
        co_return items;
    }

    template <class R> QCoro::Task<R> createRegister(AjustesRegister reg, R item, IdempotencyKey key) {
        const HttpResponse response =
            co_await mapFailure(m_client->post(reg.path, HttpBody(item.toJson()), key),
                                QStringLiteral("Erro ao salvar ") + reg.singular);
        co_return readObject<R>(response, reg);
    }

    // An item that was never saved is created instead, with the key the caller keeps for that save.
    template <class R> QCoro::Task<R> updateRegister(AjustesRegister reg, R item, IdempotencyKey keyIfNew) {
        const QString id = ajustes_detail::idOf(item);
        if (id.isEmpty())
            co_return co_await createRegister<R>(std::move(reg), std::move(item), std::move(keyIfNew));
        const QString path = ApiPath(reg.path).id(id);
        const HttpResponse response = co_await mapFailure(m_client->put(path, HttpBody(item.toJson())),
                                                          QStringLiteral("Erro ao salvar ") + reg.singular);
        co_return readObject<R>(response, reg);
    }

    // Refuses, before any request, an item that was never saved.
    template <class R> QCoro::Task<void> deleteRegister(AjustesRegister reg, R item) {
        const QString id = ajustes_detail::idOf(item);
        if (id.isEmpty())
            throw AppException(reg.naoSalvoMsg);
        co_await mapFailure(m_client->del(ApiPath(reg.path).id(id)),
                            QStringLiteral("Erro ao excluir ") + reg.singular);
    }

private:
    template <class R> static R readObject(const HttpResponse& response, const AjustesRegister& reg) {
        if (!response.data.isObject())
            throw JsonShapeError(QStringLiteral("Resposta inválida ao salvar ") + reg.singular);
        return R::fromJson(response.object());
    }

    std::shared_ptr<HttpClient> m_client;
};

// Made again whenever the shared client is rebuilt (after a token renewal), and every holder that watches it
// reads its data again.
extern const Provider<std::shared_ptr<AjustesRepository>> ajustesRepositoryProvider;

QCoro::Task<PermissionMap> buildMinhasPermissoes(Ref ref);

// The signed-in user's permission map for the whole application until invalidated (login, logout, a
// settings change). While it loads or after it failed, checks pass no map and the role's defaults decide.
extern const FutureProvider<PermissionMap> minhasPermissoesProvider;

// Made once, in ajustes_repository.cpp (see provider.h).
extern template class Provider<std::shared_ptr<AjustesRepository>>;
extern template class FutureProvider<PermissionMap>;
