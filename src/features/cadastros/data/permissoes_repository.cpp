/*
 * Fetches the signed-in user's permission map and publishes it through two providers: the first
 * builds the repository on the shared HTTP client, the second runs the request through that
 * repository. Errors are thrown on to whoever awaits the result.
 */
#include "features/cadastros/data/permissoes_repository.h"

QCoro::Task<PermissionMap> PermissoesRepository::readMinhasPermissoes() {
    const HttpResponse response = co_await m_client->get(QStringLiteral("/permissoes/me"));
    if (!response.data.isObject())
        throw JsonShapeError(QStringLiteral("Resposta inválida ao carregar permissões"));
    // The body and its member are checked separately, so a missing "permissoes" is an error and
    // not an empty map.
    const QJsonValue permissoes = response.object().value(QStringLiteral("permissoes"));
    if (!permissoes.isObject())
        throw JsonShapeError(QStringLiteral("Resposta inválida ao carregar permissões"));
    co_return permissoes.toObject();
}

QCoro::Task<PermissionMap> buildMinhasPermissoes(Ref ref) {
    // The local shared_ptr keeps the repository alive while the coroutine is suspended.
    const std::shared_ptr<PermissoesRepository> repository = ref.watch(permissoesRepositoryProvider);
    co_return co_await repository->readMinhasPermissoes();
}

const Provider<std::shared_ptr<PermissoesRepository>> permissoesRepositoryProvider{
    "permissoesRepositoryProvider",
    [](Ref ref) { return std::make_shared<PermissoesRepository>(ref.watch(httpClientProvider)); }};

const FutureProvider<PermissionMap> minhasPermissoesProvider{
    "minhasPermissoesProvider", &buildMinhasPermissoes, KeepAlive::Yes, cadastrosLifetime()};

template class Provider<std::shared_ptr<PermissoesRepository>>;
template class FutureProvider<PermissionMap>;
