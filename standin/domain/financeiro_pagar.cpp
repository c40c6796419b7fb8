#include "domain/financeiro_ledger.h"
#include "domain/painel_aprovacoes.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/router.h"
#include "server/server.h"
#include "store/store.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

// The payables' life cycle on the ledger: authorisation request (aberta/vencida → aguardando_autorizacao),
// refusal (back to aberta), authorisation (→ autorizada), payment in full or in part (a main-box outflow
// of the boat each time; paga once nothing is left), a cheque bundle put together from the wallet and paid
// with the date alone, reopening (every payment and bundle undone) and deletion while nothing was paid. A
// payable of a reserve-box expense was paid by the box when the expense was approved: it takes none of these
// payments and is not reopened (409). Every
// write checks the caller's permission and the status, answering 403 or 409 with a Portuguese "message".
// Resends of a payment are answered by the router's idempotency gate: one key, one booking.
namespace standin::financeiro_pagar {

namespace {

using ledger::kCentavo;

QDate hojeDe(Request& req) {
    return req.today();
}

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
    req.store().exec(
        QStringLiteral("UPDATE contas_pagar SET solicitado_por = ?, solicitado_em = ? WHERE id = ?"),
        {currentUser(req).nome, req.now().toUTC().toString(Qt::ISODate), req.param(QStringLiteral("id"))});
    return mudarStatus(req, QStringLiteral("aguardando_autorizacao"));
}

// The authorisation takes the payable as the approver's screen showed it ("versao"): a payable changed in
// between (its expense raised, a payment, a bundle) is answered 409 and stays waiting.
Reply autorizarPagamento(Request& req) {
    painel_aprovacoes::exigirDecisaoDePagamento(req);
    const qint64 versao = ledger::versaoDoCorpo(
        req.rawBody(), QStringLiteral("Informe a versão da conta a pagar exibida (\"versao\"): a autorização "
                                      "vale só para o que foi mostrado."));
    std::lock_guard lock(req.store().mutex());
    const Store::Row conta = contaDoCaller(req);
    exigirStatus(conta, {"aguardando_autorizacao"},
                 QStringLiteral("Esta conta não está aguardando autorização."));
    ledger::exigirVersaoExibida(
        conta.value("versao").toLongLong(), versao,
        QStringLiteral("Esta conta a pagar foi alterada depois de exibida: confira o novo "
                       "valor e autorize de novo."),
        QStringLiteral("conta_alterada"));
    req.store().exec(
        QStringLiteral("UPDATE contas_pagar SET autorizado_pagamento_por = ?, "
                       "autorizado_pagamento_em = ? WHERE id = ?"),
        {currentUser(req).nome, req.now().toUTC().toString(Qt::ISODate), req.param(QStringLiteral("id"))});
    return mudarStatus(req, QStringLiteral("autorizada"));
}

Reply recusarAutorizacao(Request& req) {
    painel_aprovacoes::exigirDecisaoDePagamento(req);
    std::lock_guard lock(req.store().mutex());
    exigirStatus(contaDoCaller(req), {"aguardando_autorizacao"},
                 QStringLiteral("Esta conta não está aguardando autorização."));
    return mudarStatus(req, QStringLiteral("aberta"));
}

std::optional<QString> textoOpcional(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
}

// A payment leaves the boat's main box, tied to the payable so that reopening it takes the money back.
void lancarSaida(Store& store, const Store::Row& conta, double valor, const QString& descricao,
                 const QString& data) {
    ledger::lancarMovimento(store, {conta.value("conta_id").toString(), conta.value("barco_id").toString(),
                                    QStringLiteral("saida"), valor, descricao, data, std::nullopt,
                                    textoOpcional(conta.value("fornecedor_id")),
                                    QStringLiteral("conta_pagar"), conta.value("id").toString()});
}

// The pending bundles go out as payment: their cheques and credits are used, the cash complement leaves the
// main box, and what the bundle gives beyond the balance becomes the supplier's credit in the wallet.
Reply pagarPacote(Request& req, const Store::Row& conta, const QString& data) {
    Store& store = req.store();
    const auto pacotes = store.query(
        QStringLiteral(
            "SELECT * FROM pacotes_cheque WHERE conta_pagar_id = ? AND pago_em IS NULL ORDER BY seq"),
        {conta.value("id")});
    if (pacotes.empty())
        throw httpError(409, QStringLiteral("Esta conta não tem pacote de cheques pendente."));
    const double total = conta.value("valor").toDouble();
    double pago = conta.value("valor_pago").toDouble();
    for (const auto& p : pacotes) {
        const double saldo = std::max(0.0, ledger::centavos(total - pago));
        const double totalPacote = p.value("total_pacote").toDouble();
        const double complemento = p.value("complemento_dinheiro").toDouble();
        if (complemento > 0)
            lancarSaida(store, conta, complemento,
                        QStringLiteral("%1 (complemento do pacote)").arg(conta.value("descricao").toString()),
                        data);
        store.exec(QStringLiteral("UPDATE caixa_cheques SET status = 'usado' WHERE pacote_id = ?"),
                   {p.value("id")});
        store.exec(QStringLiteral("UPDATE pacotes_cheque SET pago_em = ? WHERE id = ?"),
                   {data, p.value("id")});
        const double excedente = ledger::centavos(totalPacote - saldo);
        if (excedente > kCentavo) {
            const QVariant fornecedor = conta.value("fornecedor_id");
            const QVariant nome =
                fornecedor.isNull()
                    ? QVariant()
                    : store.scalar(QStringLiteral("SELECT nome FROM fornecedores WHERE id = ?"),
                                   {fornecedor});
            store.exec(
                QStringLiteral("INSERT INTO caixa_cheques (id, conta_id, barco_id, tipo, valor, descricao, "
                               "fornecedor_id, fornecedor_nome, origem_pacote_id) "
                               "VALUES (?, ?, ?, 'credito_fornecedor', ?, ?, ?, ?, ?)"),
                {store.newId(), conta.value("conta_id"), conta.value("barco_id"), excedente,
                 QStringLiteral("Saldo positivo do pacote - %1").arg(conta.value("descricao").toString()),
                 fornecedor, nome, p.value("id")});
        }
        pago = ledger::centavos(pago + std::min(totalPacote, saldo));
    }
    const bool quitada = total - pago < kCentavo;
    store.exec(QStringLiteral("UPDATE contas_pagar SET valor_pago = ?, status = ?, pago_em = ? WHERE id = ?"),
               {std::min(pago, total), quitada ? QStringLiteral("paga") : QStringLiteral("autorizada"),
                quitada ? QVariant(data) : QVariant(), conta.value("id")});
    ledger::atualizarPacotesDaConta(store, conta.value("id").toString());
    return jsonReply(QJsonObject{{"ok", true}, {"status", quitada ? "paga" : "autorizada"}});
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
        ledger::exigirPagavelPeloCaixa(conta.value("origem").toString());
        // Two people may pay one payable at once: the second is told it is already paid, not that it
        // was never authorised.
        exigirStatus(conta, {"autorizada", "paga"},
                     QStringLiteral("O pagamento desta conta ainda não foi autorizado."));
        exigirStatus(conta, {"autorizada"}, QStringLiteral("Esta conta já está paga."));
        const double total = conta.value("valor").toDouble();
        const double pago = conta.value("valor_pago").toDouble();
        const double saldo = ledger::centavos(total - pago);
        const QJsonValue v = body.value(QStringLiteral("valor"));
        if (!v.isUndefined() && !v.isDouble())
            throw httpError(422, QStringLiteral("O valor do pagamento deve ser um número."));
        // Without a value the pending cheque bundle pays.
        if (v.isUndefined())
            return pagarPacote(req, conta, data);
        const double valor = ledger::valorDoCorpo(v, QStringLiteral("O valor do pagamento"));
        if (valor > saldo + kCentavo)
            throw httpError(
                422, QStringLiteral("O valor do pagamento é maior que o saldo da conta (R$ %1).")
                         .arg(QString::number(saldo, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))));
        const double novoPago = ledger::centavos(pago + valor);
        const bool quitada = total - novoPago < kCentavo;
        store.exec(
            QStringLiteral("UPDATE contas_pagar SET valor_pago = ?, status = ?, pago_em = ? WHERE id = ?"),
            {novoPago, quitada ? QStringLiteral("paga") : QStringLiteral("autorizada"),
             quitada ? QVariant(data) : QVariant(), conta.value("id")});
        lancarSaida(store, conta, valor, conta.value("descricao").toString(), data);
        return jsonReply(QJsonObject{{"ok", true}, {"status", quitada ? "paga" : "autorizada"}});
    });
}

// Every payment and bundle of the payable is undone: its outflows leave the main box, the bundles' cheques
// and credits go back to the wallet, and the payable is open again (overdue when its due date has passed).
Reply reabrir(Request& req) {
    requirePermission(req, "financeiro", "pagar", "reabrir");
    Store& store = req.store();
    return store.transaction([&] {
        const Store::Row conta = contaDoCaller(req);
        const QVariant id = conta.value("id");
        const bool temPacote =
            store.scalar(QStringLiteral("SELECT COUNT(*) FROM pacotes_cheque WHERE conta_pagar_id = ?"), {id})
                .toInt() > 0;
        if (conta.value("valor_pago").toDouble() <= 0 &&
            conta.value("status").toString() != QLatin1String("paga") && !temPacote)
            throw httpError(409, QStringLiteral("Esta conta não tem pagamento para desfazer."));
        // Reopened, it would wait to be paid from the main box a second time.
        ledger::exigirPagavelPeloCaixa(conta.value("origem").toString());
        ledger::desfazerPagamentosDaConta(store, id.toString());
        store.exec(
            QStringLiteral("UPDATE contas_pagar SET valor_pago = 0, pago_em = NULL, status = ?, "
                           "solicitado_por = NULL, solicitado_em = NULL, autorizado_pagamento_por = NULL, "
                           "autorizado_pagamento_em = NULL WHERE id = ?"),
            {ledger::statusEmAberto(conta.value("vencimento").toString(), hojeDe(req)), id});
        return jsonReply(QJsonObject{{"ok", true}});
    });
}

QStringList listaDeIds(const QJsonObject& body, const QString& chave) {
    const QJsonValue v = body.value(chave);
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isArray())
        throw httpError(422, QStringLiteral("Informe uma lista de ids."));
    QStringList ids;
    for (const QJsonValue& i : v.toArray()) {
        if (!i.isString() || i.toString().isEmpty())
            throw httpError(422, QStringLiteral("Informe uma lista de ids."));
        if (ids.contains(i.toString()))
            throw httpError(422, QStringLiteral("Um item aparece duas vezes no pacote."));
        ids << i.toString();
    }
    return ids;
}

// Wallet cheques and supplier credits of the payable's boat, plus cash, put aside to pay the payable; they
// leave the wallet until the bundle pays or the payable is reopened.
Reply montarPacote(Request& req) {
    requirePermission(req, "painel", "caixa-cheque", "montar_pacote");
    const QJsonObject body = req.jsonObject();
    const QString contaPagarId = requiredText(body, QStringLiteral("conta_pagar_id"));
    const QStringList chequeIds = listaDeIds(body, QStringLiteral("cheque_ids"));
    const QStringList creditoIds = listaDeIds(body, QStringLiteral("credito_ids"));
    const QJsonValue c = body.value(QStringLiteral("complemento_dinheiro"));
    const double complemento = c.isUndefined() || c.isNull()
                                   ? 0.0
                                   : ledger::valorDoCorpo(c, QStringLiteral("O complemento em dinheiro"),
                                                          ledger::Sinal::NaoNegativo);
    if (chequeIds.isEmpty() && creditoIds.isEmpty() && complemento <= 0)
        throw httpError(422,
                        QStringLiteral("Escolha ao menos um cheque, um crédito ou um valor em dinheiro."));
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    return store.transaction([&] {
        const auto conta =
            store.queryOne(QStringLiteral("SELECT * FROM contas_pagar WHERE id = ? AND conta_id = ?"),
                           {contaPagarId, user.contaId});
        if (!conta)
            throw httpError(404, QStringLiteral("Conta a pagar não encontrada."));
        ledger::exigirPagavelPeloCaixa(conta->value("origem").toString());
        if (conta->value("status").toString() == QLatin1String("paga"))
            throw httpError(409, QStringLiteral("Esta conta já está paga."));
        if (store
                .scalar(
                    QStringLiteral(
                        "SELECT COUNT(*) FROM pacotes_cheque WHERE conta_pagar_id = ? AND pago_em IS NULL"),
                    {contaPagarId})
                .toInt() > 0)
            throw httpError(409, QStringLiteral("Esta conta já tem um pacote de cheques aguardando baixa."));
        const QString pacoteId = store.newId();
        double totalCheques = 0;
        double totalCreditos = 0;
        auto reservar = [&](const QStringList& ids, const char* tipo, double& soma) {
            for (const QString& id : ids) {
                const auto item = store.queryOne(
                    QStringLiteral("SELECT * FROM caixa_cheques WHERE id = ? AND conta_id = ? AND tipo = ?"),
                    {id, user.contaId, QString::fromLatin1(tipo)});
                if (!item)
                    throw httpError(404, QStringLiteral("Item do Caixa Cheque não encontrado."));
                if (item->value("status").toString() != QLatin1String("carteira"))
                    throw httpError(409, QStringLiteral("Um dos itens já saiu do Caixa Cheque."));
                if (item->value("barco_id") != conta->value("barco_id"))
                    throw httpError(422,
                                    QStringLiteral("Os itens do pacote devem ser do mesmo barco da conta."));
                // A supplier's credit pays only that supplier.
                if (QLatin1String(tipo) == QLatin1String("credito_fornecedor") &&
                    item->value("fornecedor_id") != conta->value("fornecedor_id"))
                    throw httpError(
                        422, QStringLiteral("Os créditos do pacote devem ser do mesmo fornecedor da conta."));
                soma += item->value("valor").toDouble();
                store.exec(
                    QStringLiteral("UPDATE caixa_cheques SET status = 'pacote', pacote_id = ? WHERE id = ?"),
                    {pacoteId, id});
            }
        };
        reservar(chequeIds, "cheque", totalCheques);
        reservar(creditoIds, "credito_fornecedor", totalCreditos);
        store.exec(QStringLiteral(
                       "INSERT INTO pacotes_cheque (id, conta_id, conta_pagar_id, fornecedor_id, barco_id, "
                       "complemento_dinheiro, total_cheques, total_creditos, total_pacote) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {pacoteId, user.contaId, contaPagarId, conta->value("fornecedor_id"),
                    conta->value("barco_id"), complemento, ledger::centavos(totalCheques),
                    ledger::centavos(totalCreditos),
                    ledger::centavos(totalCheques + totalCreditos + complemento)});
        ledger::atualizarPacotesDaConta(store, contaPagarId);
        return jsonReply(QJsonObject{{"ok", true}, {"id", pacoteId}}, 201);
    });
}

Reply excluir(Request& req) {
    requirePermission(req, "financeiro", "pagar", "excluir");
    std::lock_guard lock(req.store().mutex());
    const Store::Row conta = contaDoCaller(req);
    // A payable that records an expense (a crew advance, an owner's withdrawal, a trip's cost) goes with its
    // expense, as the expense routes take it along: deleted alone, it would leave the expense pointing at
    // nothing, never paid.
    if (req.store()
            .queryOne(QStringLiteral(
                          "SELECT 1 FROM despesas WHERE conta_id = ? AND (conta_pagar_id = ? OR id = ?)"),
                      {conta.value("conta_id"), conta.value("id"), conta.value("despesa_id")})
            .has_value())
        throw httpError(409,
                        QStringLiteral("Esta conta a pagar registra uma despesa: para removê-la, exclua a "
                                       "despesa."),
                        QJsonObject{{"error", "conta_da_despesa"}});
    if (conta.value("valor_pago").toDouble() > 0)
        throw httpError(409, QStringLiteral("Uma conta com pagamento registrado não pode ser excluída."));
    if (conta.value("pacotes_json").toString() != QLatin1String("[]"))
        throw httpError(409, QStringLiteral("Uma conta com pacote de cheques não pode ser excluída."));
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
    router.post("/contas-pagar/:id/reabrir", &reabrir);
    router.post("/contas-pagar/pacotes-cheque", &montarPacote);
}

// One boat carries a long cash history, so its statement takes several pages.
void seed(Store& store, const SeedContext& ctx) {
    const QDate hoje = ctx.today();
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
