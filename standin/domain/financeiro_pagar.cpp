#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/router.h"
#include "server/server.h"
#include "store/store.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QUuid>

// The payables' life cycle on the ledger: authorisation request (aberta/vencida → aguardando_autorizacao),
// refusal (back to aberta), authorisation (→ autorizada), payment in full or in part (a main-box outflow
// of the boat each time; paga once nothing is left) and deletion while nothing was paid. Every write checks
// the caller's permission and the status, answering 403 or 409 with a Portuguese "message". Resends of a
// payment are answered by the router's idempotency gate: one key, one booking.
namespace standin::financeiro_pagar {

namespace {

constexpr double kCentavo = 0.005;

Store::Row contaDoCaller(Request& req) {
    const CurrentUser& user = currentUser(req);
    const auto row =
        req.store().queryOne(QStringLiteral("SELECT * FROM contas_pagar WHERE id = ? AND conta_id = ?"),
                             {req.param(QStringLiteral("id")), user.contaId});
    if (!row)
        throw httpError(404, QStringLiteral("Conta a pagar não encontrada."));
    return *row;
}

void exigirStatus(const Store::Row& conta, std::initializer_list<const char*> permitidos,
                  const QString& message) {
    const QString status = conta.value("status").toString();
    for (const char* s : permitidos) {
        if (status == QLatin1String(s))
            return;
    }
    throw httpError(409, message);
}

Reply mudarStatus(Request& req, const QString& para) {
    const Store::Row conta = contaDoCaller(req);
    req.store().exec(QStringLiteral("UPDATE contas_pagar SET status = ? WHERE id = ?"),
                     {para, conta.value("id")});
    return jsonReply(QJsonObject{{"ok", true}});
}

Reply solicitarAutorizacao(Request& req) {
    requirePermission(req, "financeiro", "pagar", "ver");
    std::lock_guard lock(req.store().mutex());
    exigirStatus(contaDoCaller(req), {"aberta", "vencida"},
                 QStringLiteral("Só uma conta em aberto ou vencida pode ter a autorização solicitada."));
    return mudarStatus(req, QStringLiteral("aguardando_autorizacao"));
}

Reply autorizarPagamento(Request& req) {
    requirePermission(req, "financeiro", "pagar", "aprovar");
    std::lock_guard lock(req.store().mutex());
    exigirStatus(contaDoCaller(req), {"aguardando_autorizacao"},
                 QStringLiteral("Esta conta não está aguardando autorização."));
    return mudarStatus(req, QStringLiteral("autorizada"));
}

Reply recusarAutorizacao(Request& req) {
    requirePermission(req, "financeiro", "pagar", "aprovar");
    std::lock_guard lock(req.store().mutex());
    exigirStatus(contaDoCaller(req), {"aguardando_autorizacao"},
                 QStringLiteral("Esta conta não está aguardando autorização."));
    return mudarStatus(req, QStringLiteral("aberta"));
}

Reply pagar(Request& req) {
    requirePermission(req, "financeiro", "pagar", "pagar");
    const QJsonObject body = req.jsonObject();
    const QString data = body.value(QStringLiteral("data_pagamento")).toString();
    if (!QDate::fromString(data, Qt::ISODate).isValid())
        throw httpError(422, QStringLiteral("Informe a data do pagamento (aaaa-mm-dd)."));
    Store& store = req.store();
    return store.transaction([&] {
        const Store::Row conta = contaDoCaller(req);
        exigirStatus(conta, {"autorizada"},
                     QStringLiteral("O pagamento desta conta ainda não foi autorizado."));
        const double total = conta.value("valor").toDouble();
        const double pago = conta.value("valor_pago").toDouble();
        const double saldo = total - pago;
        const QJsonValue v = body.value(QStringLiteral("valor"));
        if (!v.isUndefined() && !v.isDouble())
            throw httpError(422, QStringLiteral("O valor do pagamento deve ser um número."));
        // Without a value the pending cheque bundle pays; this ledger keeps no bundles yet.
        if (v.isUndefined())
            throw httpError(409, QStringLiteral("Esta conta não tem pacote de cheques pendente."));
        const double valor = v.toDouble();
        if (valor <= 0)
            throw httpError(422, QStringLiteral("O valor do pagamento deve ser maior que zero."));
        if (valor > saldo + kCentavo)
            throw httpError(422, QStringLiteral("O valor do pagamento é maior que o saldo da conta."));
        const double novoPago = pago + valor;
        const bool quitada = total - novoPago < kCentavo;
        store.exec(
            QStringLiteral("UPDATE contas_pagar SET valor_pago = ?, status = ?, pago_em = ? WHERE id = ?"),
            {novoPago, quitada ? QStringLiteral("paga") : QStringLiteral("autorizada"),
             quitada ? QVariant(data) : QVariant(), conta.value("id")});
        store.exec(
            QStringLiteral("INSERT INTO movimentos_caixa (id, conta_id, barco_id, tipo, valor, descricao, "
                           "data, referencia_tipo, referencia_id) "
                           "VALUES (?, ?, ?, 'saida', ?, ?, ?, 'conta_pagar', ?)"),
            {QUuid::createUuid().toString(QUuid::WithoutBraces), conta.value("conta_id"),
             conta.value("barco_id"), valor, conta.value("descricao"), data, conta.value("id")});
        return jsonReply(QJsonObject{{"ok", true}, {"status", quitada ? "paga" : "autorizada"}});
    });
}

Reply excluir(Request& req) {
    requirePermission(req, "financeiro", "pagar", "excluir");
    std::lock_guard lock(req.store().mutex());
    const Store::Row conta = contaDoCaller(req);
    if (conta.value("valor_pago").toDouble() > 0)
        throw httpError(409, QStringLiteral("Uma conta com pagamento registrado não pode ser excluída."));
    req.store().exec(QStringLiteral("DELETE FROM contas_pagar WHERE id = ?"), {conta.value("id")});
    return noContent();
}

} // namespace

void schema(Store&) {}

void routes(Router& router) {
    router.post("/contas-pagar/:id/solicitar-autorizacao", &solicitarAutorizacao);
    router.post("/contas-pagar/:id/autorizar-pagamento", &autorizarPagamento);
    router.post("/contas-pagar/:id/recusar-autorizacao", &recusarAutorizacao);
    router.post("/contas-pagar/:id/pagar", &pagar);
    router.del("/contas-pagar/:id", &excluir);
}

// One boat carries a long cash history, so its statement takes several pages.
void seed(Store& store, const SeedContext& ctx) {
    const QDate hoje = QDateTime::fromSecsSinceEpoch(ctx.now, Qt::UTC).date();
    const auto barco =
        store.queryOne(QStringLiteral("SELECT id, conta_id FROM barcos WHERE ativo = 1 ORDER BY rowid"));
    if (!barco)
        return;
    store.transaction([&] {
        for (int i = 0; i < 230; ++i) {
            const bool entrada = i % 3 != 0;
            store.exec(QStringLiteral(
                           "INSERT INTO movimentos_caixa (id, conta_id, barco_id, tipo, valor, descricao, "
                           "data) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {stableId(QStringLiteral("movimento:historico:%1").arg(i)), barco->value("conta_id"),
                        barco->value("id"), entrada ? QStringLiteral("entrada") : QStringLiteral("saida"),
                        entrada ? 150.0 + i : 310.25, QStringLiteral("Lançamento %1").arg(i + 1),
                        hoje.addDays(-300 + i).toString(Qt::ISODate)});
        }
    });
}

} // namespace standin::financeiro_pagar
