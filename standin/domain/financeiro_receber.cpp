/*
 * Turns three HTTP requests on one receivable into ledger rows. Each handler checks the permission
 * first, then loads the row through contaDoCaller, which confines it to the caller's account, and
 * only then judges its state. receber reads the payment parts before it opens the transaction,
 * then writes cheques, box movements, any credit and the new totals together. All those rows carry
 * the receivable's id, and reabrir relies on that link to find and delete them. valor_recebido is
 * the shared state: reabrir needs it above zero, while excluir refuses it then.
 */
#include "domain/financeiro_ledger.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/router.h"
#include "server/server.h"
#include "store/store.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

// Receivables on the ledger: a receipt split into cash, PIX and cheques (cash and PIX enter the boat's main
// box, each cheque becomes an item of the cheque wallet, and what goes beyond the open amount becomes the
// customer's credit), its reversal, and deletion while nothing was received. Every write checks the caller's
// permission and the status, answering 403, 409 or 422 with a Portuguese "message".
namespace standin::financeiro_receber {

namespace {

using ledger::kCentavo;

// Matches the id from the route together with the caller's account, so a receivable of another
// account gets the same 404 as an id that does not exist. Callers can use the returned row without
// checking ownership again.
Store::Row contaDoCaller(Request& req) {
    const auto row =
        req.store().queryOne(QStringLiteral("SELECT * FROM contas_receber WHERE id = ? AND conta_id = ?"),
                             {req.param(QStringLiteral("id")), currentUser(req).contaId});
    if (!row)
        throw httpError(404, QStringLiteral("Conta a receber não encontrada."));
    return *row;
}

struct Parte {
    QString forma; // "Dinheiro", "PIX" or "CH"
    double valor = 0;
    // Filled for "CH" alone. The number is then never empty, but the due date may be.
    QString numeroCheque;
    QString vencimentoCheque;
};

Parte lerParte(const QJsonValue& v) {
    if (!v.isObject())
        throw httpError(422, QStringLiteral("Cada pagamento deve ser um objeto."));
    const QJsonObject o = v.toObject();
    Parte p;
    p.forma = o.value(QStringLiteral("forma_pagamento")).toString();
    // The comparison is exact, so a missing form, or one in another letter case, is refused here.
    // Later code can therefore treat whatever is not "CH" as cash or PIX.
    if (p.forma != QLatin1String("Dinheiro") && p.forma != QLatin1String("PIX") &&
        p.forma != QLatin1String("CH"))
        throw httpError(422, QStringLiteral("Forma de pagamento inválida: use Dinheiro, PIX ou CH."));
    p.valor = ledger::valorDoCorpo(o.value(QStringLiteral("valor")), QStringLiteral("O valor de cada pagamento"));
    if (p.forma == QLatin1String("CH")) {
        p.numeroCheque = o.value(QStringLiteral("numero_cheque")).toString().trimmed();
        if (p.numeroCheque.isEmpty())
            throw httpError(422, QStringLiteral("Informe o número de cada cheque."));
        p.vencimentoCheque = o.value(QStringLiteral("vencimento_cheque")).toString();
        // An empty due date is accepted and later stored as NULL; a date that is given must parse
        // as ISO, so 2024-02-30 is refused.
        if (!p.vencimentoCheque.isEmpty() && !QDate::fromString(p.vencimentoCheque, Qt::ISODate).isValid())
            throw httpError(422, QStringLiteral("Vencimento do cheque inválido (use aaaa-mm-dd)."));
    }
    return p;
}

Reply receber(Request& req) {
    requirePermission(req, "financeiro", "receber", "baixar");
    const QJsonObject body = req.jsonObject();
    QList<Parte> partesLidas;
    const QJsonValue pagamentos = body.value(QStringLiteral("pagamentos"));
    // An absent or null list selects the single-form request, whereas an empty list is an error.
    // After this block partesLidas is empty only when no list was sent.
    if (!pagamentos.isUndefined() && !pagamentos.isNull()) {
        if (!pagamentos.isArray() || pagamentos.toArray().isEmpty())
            throw httpError(422, QStringLiteral("Informe ao menos um pagamento."));
        for (const QJsonValue& v : pagamentos.toArray())
            partesLidas << lerParte(v);
    }
    const QString formaUnica = body.value(QStringLiteral("forma_pagamento")).toString();
    // Without a list the form applies to the whole open balance. "CH" is not accepted here because
    // a cheque needs its own number, which only a detailed part carries.
    if (partesLidas.isEmpty()) {
        if (formaUnica != QLatin1String("Dinheiro") && formaUnica != QLatin1String("PIX"))
            throw httpError(422,
                            QStringLiteral("Sem pagamentos detalhados, a forma deve ser Dinheiro ou PIX."));
    }
    Store& store = req.store();
    return store.transaction([&] {
        // Read inside the transaction, so the status and the balance being checked are the ones
        // the writes below start from.
        const Store::Row conta = contaDoCaller(req);
        const QString status = conta.value("status").toString();
        if (status != QLatin1String("aberta") && status != QLatin1String("vencida") &&
            status != QLatin1String("parcial"))
            throw httpError(409,
                            QStringLiteral("Só uma conta em aberto, vencida ou parcial pode ser recebida."));
        const double valor = conta.value("valor").toDouble();
        const double recebido = conta.value("valor_recebido").toDouble();
        // What is still open, after earlier partial receipts: a valor of 1000 with 400 received
        // leaves 600.
        const double saldo = ledger::centavos(valor - recebido);
        QList<Parte> partes = partesLidas;
        // The default part can be built only now, since its amount is the open balance just read.
        // It makes total equal saldo, so such a receipt settles the receivable and leaves no
        // credit.
        if (partes.isEmpty())
            partes << Parte{formaUnica, saldo, {}, {}};
        double total = 0;
        // Rounding after each addition keeps binary remainders from piling up and tipping the
        // comparisons with saldo below.
        for (const Parte& p : partes)
            total = ledger::centavos(total + p.valor);

        const QString hoje = req.today().toString(Qt::ISODate);
        const QString contaId = conta.value("conta_id").toString();
        const QString barcoId = conta.value("barco_id").toString();
        const QString id = conta.value("id").toString();
        const QString descricao = conta.value("descricao").toString();
        for (const Parte& p : partes) {
            if (p.forma == QLatin1String("CH")) {
                // conta_receber_id is what reabrir searches by, both to see whether a cheque has
                // moved on and to delete it. The full value of the cheque is kept, even where it
                // exceeds the open balance.
                store.exec(
                    QStringLiteral("INSERT INTO caixa_cheques (id, conta_id, barco_id, tipo, numero_cheque, "
                                   "valor, vencimento, descricao, comprador_nome, conta_receber_id) "
                                   "VALUES (?, ?, ?, 'cheque', ?, ?, ?, ?, ?, ?)"),
                    {store.newId(), contaId, barcoId, p.numeroCheque, p.valor,
                     p.vencimentoCheque.isEmpty() ? QVariant() : QVariant(p.vencimentoCheque), descricao,
                     conta.value("comprador_nome"), id});
            } else {
                // The reference type and id at the end mark the movement as part of this
                // receivable; reabrir deletes by exactly that pair.
                ledger::lancarMovimento(store,
                                        {contaId, barcoId, QStringLiteral("entrada"), p.valor,
                                         QStringLiteral("%1 (%2)").arg(descricao, p.forma), hoje,
                                         std::nullopt, std::nullopt, QStringLiteral("conta_receber"), id});
            }
        }
        // kCentavo is the tolerance on both sides: a shortfall within it still settles, and an
        // excess within it creates no credit. With 600 open, parts of 300 and 350 total 650, which
        // settles and gives a credit of 50; a total of 200 leaves the receivable partial.
        const bool quitada = total >= saldo - kCentavo;
        const double credito = total - saldo > kCentavo ? ledger::centavos(total - saldo) : 0.0;
        // The excess becomes a row of its own, tied to this one by origem_conta_id. Its status
        // "credito" is not among those receber accepts, so the credit cannot itself be received.
        if (credito > 0)
            store.exec(
                QStringLiteral("INSERT INTO contas_receber (id, conta_id, barco_id, categoria, descricao, "
                               "comprador_id, comprador_nome, valor, status, origem_conta_id, recebido_em) "
                               "VALUES (?, ?, ?, 'credito', ?, ?, ?, ?, 'credito', ?, ?)"),
                {store.newId(), contaId, barcoId, QStringLiteral("Crédito do cliente - %1").arg(descricao),
                 conta.value("comprador_id"), conta.value("comprador_nome"), credito, id, hoje});
        // A settled receivable records exactly valor, not the sum paid, because the excess already
        // lives in the credit row. For 1000 with 400 received before, paying 650 stores 1000,
        // while paying 200 stores 600 as "parcial".
        store.exec(QStringLiteral(
                       "UPDATE contas_receber SET valor_recebido = ?, credito_gerado = credito_gerado + ?, "
                       "status = ?, recebido_em = ? WHERE id = ?"),
                   {quitada ? valor : ledger::centavos(recebido + total), credito,
                    quitada ? QStringLiteral("recebida") : QStringLiteral("parcial"), hoje, id});
        return jsonReply(QJsonObject{{"ok", true}, {"status", quitada ? "recebida" : "parcial"}});
    });
}

// Takes back every receipt of the receivable: its cash and PIX leave the main box, its cheques leave the
// wallet and the customer credit it left is dropped. Refused once a cheque was cleared or bundled.
Reply reabrir(Request& req) {
    requirePermission(req, "financeiro", "receber", "reabrir");
    Store& store = req.store();
    return store.transaction([&] {
        const Store::Row conta = contaDoCaller(req);
        const QVariant id = conta.value("id");
        if (conta.value("valor_recebido").toDouble() <= 0)
            throw httpError(409, QStringLiteral("Esta conta não tem recebimento para estornar."));
        // Must come before the deletes: one cheque that has left "carteira" blocks the whole
        // reversal, including the cash and PIX of other receipts.
        if (store
                .scalar(QStringLiteral("SELECT COUNT(*) FROM caixa_cheques WHERE conta_receber_id = ? AND "
                                       "status <> 'carteira'"),
                        {id})
                .toInt() > 0)
            throw httpError(
                409, QStringLiteral("Um cheque deste recebimento já foi compensado ou usado em pacote."));
        store.exec(QStringLiteral("DELETE FROM caixa_cheques WHERE conta_receber_id = ?"), {id});
        store.exec(QStringLiteral("DELETE FROM movimentos_caixa WHERE referencia_tipo = 'conta_receber' AND "
                                  "referencia_id = ?"),
                   {id});
        store.exec(
            QStringLiteral("DELETE FROM contas_receber WHERE origem_conta_id = ? AND status = 'credito'"),
            {id});
        const QString vencimento = conta.value("vencimento").toString();
        // Clears the totals of all receipts at once, so a receivable paid in several parts does
        // not return to "parcial". Its status is worked out afresh from the due date and today,
        // which makes it receivable or deletable again.
        store.exec(
            QStringLiteral(
                "UPDATE contas_receber SET valor_recebido = 0, credito_gerado = 0, recebido_em = NULL, "
                "status = ? WHERE id = ?"),
            {ledger::statusEmAberto(vencimento, req.today()), id});
        return jsonReply(QJsonObject{{"ok", true}});
    });
}

Reply excluir(Request& req) {
    requirePermission(req, "financeiro", "receber", "excluir");
    // Held from the read to the delete, so the amount checked cannot be changed in between by
    // another holder of this mutex.
    std::lock_guard lock(req.store().mutex());
    const Store::Row conta = contaDoCaller(req);
    // A partial receipt blocks deletion too. reabrir has to run first, as it removes the linked
    // rows and sets the amount back to zero.
    if (conta.value("valor_recebido").toDouble() > 0)
        throw httpError(409, QStringLiteral("Uma conta com recebimento registrado não pode ser excluída."));
    req.store().exec(QStringLiteral("DELETE FROM contas_receber WHERE id = ?"), {conta.value("id")});
    return noContent();
}

} // namespace

// Creates no table: the SQL above expects contas_receber, caixa_cheques and movimentos_caixa to
// exist already.
void schema(Store&) {}

void routes(Router& router) {
    // The ":id" segment must keep this name, since contaDoCaller reads the parameter by it for all
    // three routes.
    router.post("/contas-receber/:id/receber", &receber);
    router.post("/contas-receber/:id/reabrir", &reabrir);
    router.del("/contas-receber/:id", &excluir);
}

void seed(Store&, const SeedContext&) {}

} // namespace standin::financeiro_receber
