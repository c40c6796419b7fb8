// Users, access profiles, activation PINs and the profiles' permission maps.
#include "core/http/api_path.h"
#include "core/http/app_exception.h"
#include "core/http/failure_mapping.h"
#include "core/http/http_client.h"
#include "core/json/json_fields.h"
#include "features/cadastros/data/cadastros_repository.h"

namespace {

using jsonfields::parseBody;
using jsonfields::requireObject;

// An id counts as missing when it is absent and also when it is held but empty. The methods below
// dereference their optional id only after this has returned false, so the check has to stay ahead
// of every `*id`.
bool semId(const std::optional<QString>& id) {
    return !id || id->isEmpty();
}

// The body is parsed after the awaited request has completed, outside mapFailure, so a malformed
// answer keeps the reader's own error, worded with "Usuário", instead of becoming "Erro ao salvar
// usuario".
UsuarioItem usuarioFrom(const HttpResponse& r) {
    return UsuarioItem::fromJson(requireObject(parseBody(r.body), QStringLiteral("Usuário")));
}

PerfilItem perfilFrom(const HttpResponse& r) {
    return PerfilItem::fromJson(requireObject(parseBody(r.body), QStringLiteral("Perfil")));
}

// Holds what a create and an update send alike. "senha" is left out because the two callers add it
// under different conditions. "papel" is worked out from the user together with the profile list,
// so `perfis` has to be the list the user's profile is looked up in.
QJsonObject usuarioBody(const UsuarioItem& u, const QList<PerfilItem>& perfis) {
    return QJsonObject{{QStringLiteral("nome"), u.nome},
                       {QStringLiteral("usuario"), u.login},
                       {QStringLiteral("papel"), codigoPerfilUsuario(u, perfis)},
                       {QStringLiteral("ativo"), u.ativo}};
}

} // namespace

QCoro::Task<PerfilItem> CadastrosRepository::createPerfil(PerfilItem perfil, IdempotencyKey key) {
    // The creation is the one profile write that sends "codigo"; textOrNull decides between the
    // text and a JSON null.
    const QJsonObject body{{QStringLiteral("nome"), perfil.nome},
                           {QStringLiteral("codigo"), jsonfields::textOrNull(perfil.codigo)},
                           {QStringLiteral("ativo"), perfil.ativo}};
    const HttpResponse r = co_await mapFailure(m_http->post("/perfis", body, key), "Erro ao salvar perfil");
    co_return perfilFrom(r);
}

// `keyIfNew` is used when the profile has no id and the call turns into a creation; the PUT itself
// carries no key.
QCoro::Task<PerfilItem> CadastrosRepository::updatePerfil(PerfilItem perfil, IdempotencyKey keyIfNew) {
    if (semId(perfil.id))
        co_return co_await createPerfil(perfil, keyIfNew);
    // A changed `codigo` in the item has no effect here, since the body holds the name and the
    // active flag alone.
    const QJsonObject body{{QStringLiteral("nome"), perfil.nome}, {QStringLiteral("ativo"), perfil.ativo}};
    const HttpResponse r =
        co_await mapFailure(m_http->put(ApiPath("/perfis").id(*perfil.id), body), "Erro ao salvar perfil");
    co_return perfilFrom(r);
}

QCoro::Task<> CadastrosRepository::deletePerfil(PerfilItem perfil, IdempotencyKey key) {
    // Finishing normally therefore does not prove that a request went out. deleteUsuario treats
    // the same case as a failure.
    if (semId(perfil.id))
        co_return;
    co_await mapFailure(m_http->del(ApiPath("/perfis").id(*perfil.id), key), "Erro ao excluir perfil");
}

QCoro::Task<UsuarioItem> CadastrosRepository::createUsuario(UsuarioItem usuario, QList<PerfilItem> perfis,
                                                            IdempotencyKey key) {
    QJsonObject body = usuarioBody(usuario, perfis);
    // Inserted whatever it holds, even empty or blank, whereas updateUsuario omits a blank one.
    body.insert(QStringLiteral("senha"), usuario.senha);
    const HttpResponse r =
        co_await mapFailure(m_http->post("/usuarios", body, key), "Erro ao salvar usuario");
    co_return usuarioFrom(r);
}

QCoro::Task<UsuarioItem> CadastrosRepository::updateUsuario(UsuarioItem usuario, QList<PerfilItem> perfis,
                                                            IdempotencyKey keyIfNew) {
    if (semId(usuario.id))
        co_return co_await createUsuario(usuario, perfis, keyIfNew);
    // trimmed() decides whether the password is sent but does not alter it: " abc " goes with both
    // spaces, while three spaces alone count as nothing typed.
    QJsonObject body = usuarioBody(usuario, perfis);
    // Left out, the password stays as it is; typed, it goes exactly as typed.
    if (!usuario.senha.trimmed().isEmpty())
        body.insert(QStringLiteral("senha"), usuario.senha);
    const HttpResponse r = co_await mapFailure(m_http->put(ApiPath("/usuarios").id(*usuario.id), body),
                                               "Erro ao salvar usuario");
    co_return usuarioFrom(r);
}

QCoro::Task<> CadastrosRepository::deleteUsuario(UsuarioItem usuario, IdempotencyKey key) {
    // Thrown inside the coroutine, so the refusal reaches the caller when it awaits the task, as a
    // failed request would.
    if (semId(usuario.id))
        throw AppException::notSent(QStringLiteral("Usuario ainda nao foi salvo no banco."));
    co_await mapFailure(m_http->del(ApiPath("/usuarios").id(*usuario.id), key), "Erro ao excluir usuario");
}

QCoro::Task<UsuarioItem> CadastrosRepository::regenerarPin(QString usuarioId, QString senha,
                                                           IdempotencyKey key) {
    // The id travels in the path, between "/usuarios" and "/regenerar-pin", so the body needs the
    // password alone. The answer is read as a whole user, like that of createUsuario.
    const QJsonObject body{{QLatin1String("senha"), senha}};
    const HttpResponse r = co_await mapFailure(
        m_http->post(ApiPath("/usuarios").id(usuarioId).then("/regenerar-pin"), body, key),
        "Erro ao gerar PIN");
    co_return usuarioFrom(r);
}

QCoro::Task<> CadastrosRepository::writePermissoesPerfil(QString perfilId, QJsonObject permissoes) {
    // Checked before the path is built from the id, so a refused one never becomes part of a URL.
    if (!perfilIdValido(perfilId))
        throw AppException::notSent(QStringLiteral("Perfil ainda nao foi salvo no banco"));
    const QJsonObject body{{QLatin1String("permissoes"), permissoes}};
    // The response is dropped unread: success means the request did not fail, and the caller gets
    // no map back.
    co_await mapFailure(m_http->put(ApiPath("/perfis").id(perfilId).then("/permissoes"), body),
                        "Erro ao salvar permissoes");
}
