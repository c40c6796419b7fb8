#include "server/auth.h"
#include "server/domains.h"
#include "server/router.h"
#include "store/store.h"

#include <QJsonArray>
#include <QJsonDocument>

// The data-protection requests of an account: the export of the organisation's data (its owner) or of the
// caller's own data (anyone signed in), and the organisation's deletion, which takes effect 15 days after it
// is asked for and can be cancelled until then (its owner only).
namespace standin::lgpd {

namespace {

constexpr qint64 kPrazoExclusaoDias = 15;

QString iso(qint64 secs) {
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(Qt::ISODate);
}

QJsonValue textoOuNull(const QVariant& v) {
    return v.isValid() && !v.isNull() ? QJsonValue(v.toString()) : QJsonValue(QJsonValue::Null);
}

// The organisation's deletion and its export are the owner's alone: an administrator is refused too.
void requireOwner(Request& req) {
    if (!currentUser(req).isAccountOwner)
        throw httpError(403, QStringLiteral("Você não tem permissão para realizar esta ação. Somente o dono "
                                            "da conta pode fazer este pedido."));
}

std::optional<Store::Row> pedidoPendente(Request& req) {
    return req.store().queryOne(
        "SELECT solicitada_em, efetiva_em FROM conta_exclusao WHERE conta_id = ? AND efetivada_em IS NULL",
        {currentUser(req).contaId});
}

QJsonObject pedidoJson(Request& req, const QString& status, const std::optional<Store::Row>& row) {
    return {{"status", status},
            {"conta_id", currentUser(req).contaId},
            {"exclusao_solicitada_em", row ? textoOuNull(row->value("solicitada_em")) : QJsonValue()},
            {"exclusao_efetiva_em", row ? textoOuNull(row->value("efetiva_em")) : QJsonValue()}};
}

Reply solicitarExclusao(Request& req) {
    requireOwner(req);
    const QString conta = currentUser(req).contaId;
    return req.store().transaction([&] {
        // Asking again while a request is pending keeps its dates: the 15 days run from the first request.
        if (const auto pendente = pedidoPendente(req))
            return jsonReply(pedidoJson(req, "agendada", pendente));
        const qint64 agora = req.nowSecs();
        req.store().exec("INSERT OR REPLACE INTO conta_exclusao (conta_id, solicitada_em, efetiva_em, "
                         "efetivada_em) VALUES (?, ?, ?, NULL)",
                         {conta, iso(agora), iso(agora + kPrazoExclusaoDias * 24 * 3600)});
        return jsonReply(pedidoJson(req, "agendada", pedidoPendente(req)), 201);
    });
}

Reply statusExclusao(Request& req) {
    const auto pendente = pedidoPendente(req);
    return jsonReply(pedidoJson(req, pendente ? "agendada" : "nenhuma", pendente));
}

Reply cancelarExclusao(Request& req) {
    requireOwner(req);
    if (req.store().exec("DELETE FROM conta_exclusao WHERE conta_id = ? AND efetivada_em IS NULL",
                         {currentUser(req).contaId}) == 0)
        throw notFound(QStringLiteral("Nenhum pedido de exclusão pendente."));
    return jsonReply(QJsonObject{{"status", "cancelada"}});
}

QJsonArray linhas(Store& store, const QString& sql, const QString& conta) {
    QJsonArray out;
    for (const Store::Row& row : store.query(sql, {conta})) {
        QJsonObject o;
        for (auto it = row.begin(); it != row.end(); ++it)
            o.insert(it.key(), it.value().isNull() ? QJsonValue() : QJsonValue::fromVariant(it.value()));
        out.append(o);
    }
    return out;
}

// A JSON document answered as plain text, as the client reads it. Secrets (password and PIN hashes,
// tokens) are never part of it.
Reply exportacao(const QJsonObject& dados) {
    return bytesReply(QJsonDocument(dados).toJson(QJsonDocument::Indented), "text/plain; charset=utf-8");
}

Reply exportarOrganizacao(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    const auto dados = store.queryOne("SELECT * FROM conta_dados WHERE conta_id = ?", {user.contaId});
    QJsonObject conta{
        {"id", user.contaId},
        {"nome", store.scalar("SELECT nome FROM contas WHERE id = ?", {user.contaId}).toString()}};
    for (const char* k : {"cpf_cnpj", "responsavel_adm", "licenca_pesca_numero", "licenca_pesca_validade",
                          "licenca_pesca_orgao"})
        conta.insert(k, dados ? dados->value(k).toString() : QString());
    return exportacao(
        {{"exportado_em", iso(req.nowSecs())},
         {"conta", conta},
         {"usuarios", linhas(store,
                             "SELECT id, nome, login, papel, ativo, is_account_owner FROM usuarios "
                             "WHERE conta_id = ? ORDER BY ordem, rowid",
                             user.contaId)},
         {"barcos",
          linhas(store, "SELECT id, nome, ativo FROM barcos WHERE conta_id = ? ORDER BY ordem, rowid",
                 user.contaId)},
         {"viagens", linhas(store,
                            "SELECT id, barco_id, numero, status, data_saida, data_retorno, importada "
                            "FROM viagens WHERE conta_id = ? ORDER BY seq",
                            user.contaId)}});
}

Reply exportarUsuario(Request& req) {
    // Anyone signed in asks for their own record; nobody else's can be named.
    const CurrentUser& user = currentUser(req);
    const auto row = req.store().queryOne(
        "SELECT id, nome, login, papel, ativo, is_account_owner FROM usuarios WHERE id = ?", {user.id});
    QJsonObject usuario;
    if (row)
        for (auto it = row->begin(); it != row->end(); ++it)
            usuario.insert(it.key(),
                           it.value().isNull() ? QJsonValue() : QJsonValue::fromVariant(it.value()));
    usuario.insert("organizacao", user.contaNome);
    return exportacao({{"exportado_em", iso(req.nowSecs())}, {"usuario", usuario}});
}

} // namespace

void schema(Store& store) {
    store.execScript(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS conta_exclusao (
    conta_id TEXT PRIMARY KEY,
    solicitada_em TEXT NOT NULL,
    efetiva_em TEXT NOT NULL,
    efetivada_em TEXT
);
)sql"));
}

void routes(Router& router) {
    router.get("/lgpd/exclusao", statusExclusao);
    router.post("/lgpd/exclusao", solicitarExclusao);
    router.del("/lgpd/exclusao", cancelarExclusao);
    router.get("/lgpd/export", exportarOrganizacao);
    router.post("/lgpd/export-usuario", exportarUsuario);
}

void seed(Store&, const SeedContext&) {}

} // namespace standin::lgpd
