#include "domain/financeiro_despesas.h"

#include "domain/financeiro_ledger.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/permissions.h"
#include "server/router.h"
#include "server/server.h"
#include "store/paged_json.h"
#include "store/store.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>
#include <map>
#include <optional>

// The expenses of a trip, by phase ("origem"), each with the payable it creates: listed by trip (paged),
// created once per Idempotency-Key (the router's gate), edited and deleted. An expense without a trip (a
// boat-level one: reserve-box spending, advances, the owner's withdrawals) has its own permission targets and
// its own edit and delete routes ("/manual"); reserve-box spending by a user who may not approve cash-outs is
// stored "pendente", without a payable until it is approved, and so is an edit of such a user that would
// take more reserve money than was approved; approved reserve-box spending leaves its box by its amount
// (one outflow, until a maintenance closing counts it; then corrections in the open cycle), which pays its
// payable (the main box never pays it), follows its edits and goes with it. A trip
// expense is written only in its phase's window of the trip's status (the account owner also after the
// close), else 409. Deleting or changing an expense takes its payable along, and is refused (409) while that
// payable has a payment or a cheque bundle. The trip's income statement is recomputed from the trip's sales
// and expenses on every read.
namespace standin::financeiro_despesas {

namespace {

constexpr double kCentavo = 0.005;

const QString kPreSaida = QStringLiteral("viagem_variavel");
const QString kDescarga = QStringLiteral("viagem_descarga");
const QString kPosChegada = QStringLiteral("viagem_pos_chegada");

// The status in which each trip phase takes expenses.
QString statusDaFase(const QString& origem) {
    if (origem == kPreSaida)
        return QStringLiteral("aberta");
    if (origem == kDescarga)
        return QStringLiteral("conferencia_fechada");
    if (origem == kPosChegada)
        return QStringLiteral("vendas_lancadas");
    return {};
}

const QList<JsonField> kDespesaFields{
    {"id", QStringLiteral("id")},
    {"barco_id", QStringLiteral("barco_id")},
    {"viagem_id", QStringLiteral("viagem_id")},
    {"fornecedor_id", QStringLiteral("fornecedor_id")},
    {"fornecedor_nome", QStringLiteral("fornecedor_nome")},
    {"forma_pagamento_id", QStringLiteral("forma_pagamento_id")},
    {"forma_pagamento_nome", QStringLiteral("forma_pagamento_nome")},
    {"categoria", QStringLiteral("categoria")},
    {"descricao", QStringLiteral("descricao")},
    {"valor", QStringLiteral("CAST(valor AS REAL)")},
    {"data", QStringLiteral("data")},
    {"status", QStringLiteral("status")},
    {"origem", QStringLiteral("origem")},
    {"competencia_mes", QStringLiteral("competencia_mes")},
    {"conta_pagar_id", QStringLiteral("conta_pagar_id")},
    {"versao", QStringLiteral("versao")},
    {"fechamento_ano", QStringLiteral("fechamento_ano")},
};

QJsonValue textoOuNull(const QVariant& v) {
    return v.isValid() && !v.isNull() ? QJsonValue(v.toString()) : QJsonValue(QJsonValue::Null);
}

QJsonObject paraJson(const Store::Row& r) {
    QJsonObject o;
    for (const JsonField& f : kDespesaFields) {
        const QString key = QString::fromLatin1(f.key);
        if (key == QLatin1String("valor"))
            o.insert(key, r.value(QStringLiteral("valor")).toDouble());
        else if (key == QLatin1String("versao") || key == QLatin1String("fechamento_ano"))
            o.insert(key, r.value(key).isNull() ? QJsonValue() : QJsonValue(r.value(key).toLongLong()));
        else
            o.insert(key, textoOuNull(r.value(key)));
    }
    return o;
}

Store::Row carregar(Store& store, const QString& contaId, const QString& id) {
    const auto row =
        store.queryOne(QStringLiteral("SELECT * FROM despesas WHERE conta_id = ? AND id = ?"), {contaId, id});
    if (!row)
        throw notFound(QStringLiteral("Despesa não encontrada."));
    return *row;
}

// What a write sends, checked before anything is stored.
struct Campos {
    QString barcoId;
    std::optional<QString> viagemId;
    std::optional<QString> fornecedorId;
    QString fornecedorNome;
    std::optional<QString> formaPagamentoId;
    QString formaPagamentoNome;
    QString categoria;
    QString descricao;
    double valor = 0;
    QString data;
    QString origem;
    std::optional<QString> competenciaMes;
};

std::optional<QString> textoNaoVazio(const QJsonObject& body, const QString& key) {
    auto v = optionalText(body, key);
    if (v && v->trimmed().isEmpty())
        return std::nullopt;
    return v;
}

Campos lerCampos(Store& store, const QString& contaId, const QJsonObject& body) {
    Campos c;
    c.barcoId = requiredText(body, QStringLiteral("barco_id"));
    c.viagemId = textoNaoVazio(body, QStringLiteral("viagem_id"));
    c.fornecedorId = textoNaoVazio(body, QStringLiteral("fornecedor_id"));
    c.formaPagamentoId = textoNaoVazio(body, QStringLiteral("forma_pagamento_id"));
    c.categoria = optionalText(body, QStringLiteral("categoria")).value_or(QString()).trimmed();
    c.descricao = optionalText(body, QStringLiteral("descricao")).value_or(QString());
    c.data = optionalText(body, QStringLiteral("data")).value_or(QString());
    c.origem = optionalText(body, QStringLiteral("origem")).value_or(QString());
    c.competenciaMes = textoNaoVazio(body, QStringLiteral("competencia_mes"));
    if (c.categoria.isEmpty())
        throw httpError(422, QStringLiteral("Informe a categoria da despesa."));
    c.valor = ledger::valorDoCorpo(body.value(QStringLiteral("valor")), QStringLiteral("O valor da despesa"));
    if (c.data.size() != 10 || !QDate::fromString(c.data, QStringLiteral("yyyy-MM-dd")).isValid())
        throw httpError(422, QStringLiteral("Data da despesa inválida; use AAAA-MM-DD."));
    static const QRegularExpression mes(QStringLiteral("^\\d{4}-(0[1-9]|1[0-2])$"));
    if (c.competenciaMes && !mes.match(*c.competenciaMes).hasMatch())
        throw httpError(422, QStringLiteral("Mês de competência inválido; use AAAA-MM."));
    if (!store.queryOne(QStringLiteral("SELECT 1 FROM barcos WHERE conta_id = ? AND id = ?"),
                        {contaId, c.barcoId}))
        throw httpError(422, QStringLiteral("Barco não encontrado."));
    if (c.fornecedorId) {
        const auto f =
            store.queryOne(QStringLiteral("SELECT nome FROM fornecedores WHERE conta_id = ? AND id = ?"),
                           {contaId, *c.fornecedorId});
        if (!f)
            throw httpError(422, QStringLiteral("Fornecedor não encontrado."));
        c.fornecedorNome = f->value(QStringLiteral("nome")).toString();
    }
    if (c.formaPagamentoId) {
        const auto f =
            store.queryOne(QStringLiteral("SELECT nome FROM formas_pagamento WHERE conta_id = ? AND id = ?"),
                           {contaId, *c.formaPagamentoId});
        if (!f)
            throw httpError(422, QStringLiteral("Forma de pagamento não encontrada."));
        c.formaPagamentoNome = f->value(QStringLiteral("nome")).toString();
    }
    if (c.descricao.trimmed().isEmpty())
        c.descricao = c.categoria;
    return c;
}

// A trip expense only in the window of its phase; the account owner may still correct a closed trip.
void exigirJanela(Store& store, const CurrentUser& user, const QString& viagemId, const QString& barcoId,
                  const QString& origem) {
    const auto viagem =
        store.queryOne(QStringLiteral("SELECT status, barco_id FROM viagens WHERE conta_id = ? AND id = ?"),
                       {user.contaId, viagemId});
    if (!viagem)
        throw httpError(422, QStringLiteral("Viagem não encontrada."));
    if (viagem->value(QStringLiteral("barco_id")).toString() != barcoId)
        throw httpError(422, QStringLiteral("A despesa deve ser do barco da viagem."));
    const QString fase = statusDaFase(origem);
    if (fase.isEmpty())
        throw httpError(422, QStringLiteral("Origem inválida para uma despesa de viagem."));
    const QString status = viagem->value(QStringLiteral("status")).toString();
    if (status == fase || (user.isAccountOwner && status == QLatin1String("fechada")))
        return;
    throw httpError(
        409,
        QStringLiteral("Esta fase da viagem não aceita lançamentos: a viagem está com status \"%1\".")
            .arg(status),
        QJsonObject{{QStringLiteral("error"), QStringLiteral("fase_fechada")}});
}

void exigirPermissaoViagem(Request& req, const char* acao) {
    requirePermission(req, QStringLiteral("financeiro"), QStringLiteral("viagem-financeiro"),
                      QString::fromLatin1(acao));
}

void exigirPermissaoAvulsa(Request& req, const char* acao) {
    requirePermission(req, QStringLiteral("financeiro"), QStringLiteral("despesa-avulsa"),
                      QString::fromLatin1(acao));
}

// A boat-level expense is entered from its own screen (despesa-avulsa/lancar) or from the finance hub's
// "+ Nova" (financeiro/lancar_despesa); either right lets the call through, so the hub's button never
// meets a refusal.
void exigirLancarAvulsa(Request& req) {
    try {
        exigirPermissaoAvulsa(req, "lancar");
    } catch (const HttpError&) {
        requirePermission(req, QStringLiteral("financeiro"), QStringLiteral("financeiro"),
                          QStringLiteral("lancar_despesa"));
    }
}

// The origins of a boat-level expense; the reserve boxes among them need an approver.
const QStringList kOrigensAvulsas{QStringLiteral("caixa_13"),         QStringLiteral("caixa_ferias"),
                                  QStringLiteral("caixa_manutencao"), QStringLiteral("vale_tripulacao"),
                                  QStringLiteral("vale_usuario"),     QStringLiteral("retirada_dono")};

void exigirOrigemAvulsa(const QString& origem) {
    if (!kOrigensAvulsas.contains(origem))
        throw httpError(422, QStringLiteral("Origem inválida para uma despesa avulsa."));
}

// Whether the caller may approve a cash-out, decided as requirePermission decides, without refusing.
bool podeAprovarSaida(Request& req) {
    const CurrentUser& user = currentUser(req);
    if (user.isAccountOwner || perm::isAdminPapel(user.papel))
        return true;
    const perm::Target alvo{QStringLiteral("financeiro"), QStringLiteral("caixa"),
                            QStringLiteral("aprovar_saida"), false};
    return perm::hasPermission(permissionMapOf(req.store(), user), alvo, user.papel, user.isAccountOwner);
}

// A body that names a trip; anything that is not an object counts as a trip expense (checked below).
bool corpoDeViagem(const Request& req) {
    const QJsonDocument doc = QJsonDocument::fromJson(req.rawBody());
    if (!doc.isObject())
        return true;
    const QJsonValue v = doc.object().value(QStringLiteral("viagem_id"));
    return v.isString() && !v.toString().trimmed().isEmpty();
}

QVariant opt(const std::optional<QString>& v) {
    return v ? QVariant(*v) : QVariant();
}

// An open payable of an expense, due on the expense's date.
void inserirConta(Store& store, const QString& contaId, const QString& id, const QString& barcoId,
                  const QString& categoria, const QString& descricao, double valor,
                  const QString& vencimento) {
    store.exec(
        QStringLiteral("INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, "
                       "valor_pago, vencimento, status) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 'aberta')"),
        {id, contaId, barcoId, categoria, descricao, valor, vencimento});
}

Reply listar(Request& req) {
    const CurrentUser& user = currentUser(req);
    const Paging paging = req.paging(50, 1000);
    PagedSelect select{
        QStringLiteral("despesas"), QStringLiteral("conta_id = ?"), {user.contaId}, kDespesaFields};
    // The column names come from this fixed list, never from the request.
    for (const char* filtro : {"viagem_id", "barco_id", "status", "origem"}) {
        if (const auto v = req.query(QString::fromLatin1(filtro)); v && !v->isEmpty()) {
            select.where += QStringLiteral(" AND %1 = ?").arg(QLatin1String(filtro));
            select.params.push_back(*v);
        }
    }
    return jsonTextReply(pagedJson(req.store(), select, paging.size, paging.offset()));
}

void acertarReserva(Store& store, const QString& contaId, const QString& id, const QDate& hoje);

Reply criar(Request& req) {
    const bool deViagem = corpoDeViagem(req);
    if (deViagem)
        exigirPermissaoViagem(req, "lancar");
    else
        exigirLancarAvulsa(req);
    const CurrentUser& user = currentUser(req);
    const QJsonObject body = req.jsonObject();
    Store& store = req.store();
    const QString id = store.newId();
    const QString contaPagarId = store.newId();
    const bool pendente = !deViagem &&
                          ledger::origemDeCaixaReserva(body.value(QStringLiteral("origem")).toString()) &&
                          !podeAprovarSaida(req);
    return store.transaction([&] {
        const Campos c = lerCampos(store, user.contaId, body);
        if (deViagem) {
            if (!c.viagemId)
                throw httpError(422, QStringLiteral("Informe a viagem da despesa."));
            exigirJanela(store, user, *c.viagemId, c.barcoId, c.origem);
        } else {
            exigirOrigemAvulsa(c.origem);
        }
        // The payable the expense creates: due on the expense's date, open until paid on the ledger (a
        // reserve-box expense's is paid at once by its box, below). A pending expense is no debt yet: its
        // payable comes with its approval.
        if (!pendente)
            inserirConta(store, user.contaId, contaPagarId, c.barcoId, c.categoria, c.descricao, c.valor,
                         c.data);
        const QString status =
            deViagem ? QString() : (pendente ? QStringLiteral("pendente") : QStringLiteral("aprovada"));
        store.exec(
            QStringLiteral("INSERT INTO despesas (id, conta_id, barco_id, viagem_id, fornecedor_id, "
                           "fornecedor_nome, forma_pagamento_id, forma_pagamento_nome, categoria, descricao, "
                           "valor, data, status, origem, competencia_mes, conta_pagar_id, criado_em) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, user.contaId, c.barcoId, opt(c.viagemId), opt(c.fornecedorId),
             c.fornecedorId ? QVariant(c.fornecedorNome) : QVariant(), opt(c.formaPagamentoId),
             c.formaPagamentoId ? QVariant(c.formaPagamentoNome) : QVariant(), c.categoria, c.descricao,
             c.valor, c.data, status, c.origem, opt(c.competenciaMes),
             pendente ? QVariant() : QVariant(contaPagarId), req.now().toUTC().toString(Qt::ISODateWithMs)});
        // Approved as it is entered: it leaves its box now, as it would on a later approval.
        acertarReserva(store, user.contaId, id, req.today());
        return jsonReply(paraJson(carregar(store, user.contaId, id)), 201);
    });
}

// The linked payable, when it still exists, and whether anything of it was paid.
std::optional<Store::Row> contaVinculada(Store& store, const Store::Row& despesa) {
    const QVariant id = despesa.value(QStringLiteral("conta_pagar_id"));
    if (id.isNull())
        return std::nullopt;
    return store.queryOne(QStringLiteral("SELECT * FROM contas_pagar WHERE conta_id = ? AND id = ?"),
                          {despesa.value(QStringLiteral("conta_id")), id});
}

bool temPagamento(const Store::Row& conta) {
    return conta.value(QStringLiteral("valor_pago")).toDouble() > kCentavo ||
           conta.value(QStringLiteral("status")).toString() == QLatin1String("paga");
}

// An expense whose payable carries money already paid, or wallet cheques set aside in a bundle, cannot
// change or go: deleting it would take the payable, and the bundled cheques with it, out from under what
// the wallet and the receivables still count. The payment or the bundle is undone first.
void exigirContaSemMovimento(Store& store, const Store::Row& despesa, const QString& acao) {
    const auto conta = contaVinculada(store, despesa);
    // A reserve-box expense's payable was paid by the expense's own outflow, which follows the expense.
    if (!conta || ledger::origemDeCaixaReserva(conta->value(QStringLiteral("origem")).toString()))
        return;
    if (temPagamento(*conta))
        throw httpError(409,
                        QStringLiteral("A conta a pagar desta despesa já tem pagamento registrado: "
                                       "reabra a conta antes de %1 a despesa.")
                            .arg(acao),
                        QJsonObject{{QStringLiteral("error"), QStringLiteral("conta_com_pagamento")}});
    if (store
            .scalar(QStringLiteral("SELECT COUNT(*) FROM pacotes_cheque WHERE conta_pagar_id = ?"),
                    {conta->value(QStringLiteral("id"))})
            .toInt() > 0)
        throw httpError(409,
                        QStringLiteral("A conta a pagar desta despesa tem um pacote de cheques pendente: "
                                       "reabra a conta antes de %1 a despesa.")
                            .arg(acao),
                        QJsonObject{{QStringLiteral("error"), QStringLiteral("conta_com_pacote")}});
}

// A box of one boat, by the movement's boat and origem.
using CaixaDoBarco = std::pair<QString, QString>;

// One movement of the expense in a reserve box: an outflow (`centavos` above zero) or money given back to it
// (below zero).
void lancarMovimentoDaReserva(Store& store, const QString& contaId, const QString& despesaId,
                              const CaixaDoBarco& caixa, qint64 centavos, const QString& descricao,
                              const QString& data) {
    store.exec(QStringLiteral("INSERT INTO movimentos_caixa (id, conta_id, barco_id, tipo, valor, descricao, "
                              "data, origem, referencia_tipo, referencia_id) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'despesa', ?)"),
               {store.newId(), contaId, caixa.first,
                centavos > 0 ? QStringLiteral("saida") : QStringLiteral("entrada"),
                double(std::llabs(centavos)) / 100.0, descricao, data, caixa.second, despesaId});
}

// Brings the expense's box movements and its payable in line with the stored expense (or with its absence,
// once deleted). An approved reserve-box expense is money gone from its box: its movements net to its amount
// out of that box and to nothing in any other, and that is its payable's one payment: the payable is "paga"
// for the expense's amount on the day the expense first left a box and carries nothing of the main box (what
// a payable stored before this rule paid there is taken back). Any other expense nets to nothing, and a
// payable its box had paid (the expense became another kind) is open again. A boat-level expense's payable
// carries its origem and id, by which the payables list tells what it records.
// Until a maintenance closing counts one of them, the movements are one outflow, on the day it was first
// booked, that follows every change. A closed cycle never changes afterwards: a movement a closing counted
// stays as it was, and what the expense now differs from it is booked as a correction dated today, in the
// open cycle (an outflow, or money given back; a box or boat change gives the counted amount back to the
// old box and takes the new one from the new box).
void acertarReserva(Store& store, const QString& contaId, const QString& id, const QDate& hoje) {
    QString primeiraData;
    QString descricaoContada;
    std::map<CaixaDoBarco, qint64> contado; // what the counted movements took out of each box, in cents
    for (const auto& m : store.query(
             QStringLiteral("SELECT tipo, CAST(valor AS REAL) AS valor, data, barco_id, origem, descricao, "
                            "fechamento_ano FROM movimentos_caixa WHERE conta_id = ? AND referencia_tipo = "
                            "'despesa' AND referencia_id = ? ORDER BY seq"),
             {contaId, id})) {
        if (primeiraData.isEmpty())
            primeiraData = m.value(QStringLiteral("data")).toString();
        if (m.value(QStringLiteral("fechamento_ano")).isNull())
            continue;
        const qint64 c = std::llround(m.value(QStringLiteral("valor")).toDouble() * 100.0);
        contado[{m.value(QStringLiteral("barco_id")).toString(),
                 m.value(QStringLiteral("origem")).toString()}] +=
            m.value(QStringLiteral("tipo")).toString() == QLatin1String("saida") ? c : -c;
        descricaoContada = m.value(QStringLiteral("descricao")).toString();
    }
    store.exec(
        QStringLiteral("DELETE FROM movimentos_caixa WHERE conta_id = ? AND referencia_tipo = 'despesa' "
                       "AND referencia_id = ? AND fechamento_ano IS NULL"),
        {contaId, id});
    const QString data = primeiraData.isEmpty() ? hoje.toString(Qt::ISODate) : primeiraData;
    auto despesa =
        store.queryOne(QStringLiteral("SELECT * FROM despesas WHERE conta_id = ? AND id = ?"), {contaId, id});
    const QString origem = despesa ? despesa->value(QStringLiteral("origem")).toString() : QString();
    const bool avulsa = despesa && despesa->value(QStringLiteral("viagem_id")).isNull();
    const bool sai = avulsa &&
                     despesa->value(QStringLiteral("status")).toString() == QLatin1String("aprovada") &&
                     ledger::origemDeCaixaReserva(origem);
    std::map<CaixaDoBarco, qint64> alvo = {};
    if (sai)
        alvo[{despesa->value(QStringLiteral("barco_id")).toString(), origem}] =
            std::llround(despesa->value(QStringLiteral("valor")).toDouble() * 100.0);
    const QString descricao =
        despesa ? despesa->value(QStringLiteral("descricao")).toString() : descricaoContada;
    if (contado.empty()) {
        for (const auto& [caixa, centavos] : alvo)
            lancarMovimentoDaReserva(store, contaId, id, caixa, centavos, descricao, data);
    } else {
        for (const auto& [caixa, centavos] : contado)
            alvo.try_emplace(caixa, 0);
        for (const auto& [caixa, centavos] : alvo) {
            const auto c = contado.find(caixa);
            const qint64 diferenca = centavos - (c == contado.end() ? 0 : c->second);
            if (diferenca != 0)
                lancarMovimentoDaReserva(store, contaId, id, caixa, diferenca,
                                         QStringLiteral("Correção: ") + descricao,
                                         hoje.toString(Qt::ISODate));
        }
    }
    if (!despesa)
        return;
    auto conta = contaVinculada(store, *despesa);
    if (sai && !conta) {
        const QString contaPagarId = store.newId();
        inserirConta(store, contaId, contaPagarId, despesa->value(QStringLiteral("barco_id")).toString(),
                     despesa->value(QStringLiteral("categoria")).toString(),
                     despesa->value(QStringLiteral("descricao")).toString(),
                     despesa->value(QStringLiteral("valor")).toDouble(),
                     despesa->value(QStringLiteral("data")).toString());
        store.exec(QStringLiteral("UPDATE despesas SET conta_pagar_id = ? WHERE conta_id = ? AND id = ?"),
                   {contaPagarId, contaId, id});
        despesa->insert(QStringLiteral("conta_pagar_id"), contaPagarId);
        conta = contaVinculada(store, *despesa);
    }
    if (!conta || !avulsa)
        return;
    const QString contaPagarId = conta->value(QStringLiteral("id")).toString();
    if (sai) {
        if (store
                .scalar(
                    QStringLiteral("SELECT (SELECT COUNT(*) FROM movimentos_caixa WHERE referencia_tipo = "
                                   "'conta_pagar' AND referencia_id = ?) + (SELECT COUNT(*) FROM "
                                   "pacotes_cheque WHERE conta_pagar_id = ?)"),
                    {contaPagarId, contaPagarId})
                .toInt() > 0)
            ledger::desfazerPagamentosDaConta(store, contaPagarId);
        store.exec(
            QStringLiteral("UPDATE contas_pagar SET valor = ?, valor_pago = ?, status = 'paga', pago_em = ?, "
                           "origem = ?, despesa_id = ? WHERE id = ?"),
            {despesa->value(QStringLiteral("valor")), despesa->value(QStringLiteral("valor")), data, origem,
             id, contaPagarId});
    } else if (ledger::origemDeCaixaReserva(conta->value(QStringLiteral("origem")).toString())) {
        store.exec(
            QStringLiteral("UPDATE contas_pagar SET valor_pago = 0, pago_em = NULL, status = ?, origem = ?, "
                           "despesa_id = ? WHERE id = ?"),
            {ledger::statusEmAberto(conta->value(QStringLiteral("vencimento")).toString(), hoje), origem, id,
             contaPagarId});
    } else {
        store.exec(QStringLiteral("UPDATE contas_pagar SET origem = ?, despesa_id = ? WHERE id = ?"),
                   {origem, id, contaPagarId});
    }
}

// The phase window of the stored expense (a trip expense) must be open to change or remove it. A boat-level
// expense is changed only through its own routes, under its own permission targets.
void exigirJanelaDaDespesa(Store& store, const CurrentUser& user, const Store::Row& atual) {
    const QVariant viagemId = atual.value(QStringLiteral("viagem_id"));
    if (viagemId.isNull())
        throw httpError(409, QStringLiteral("Esta despesa é avulsa: altere-a pelas despesas avulsas."));
    exigirJanela(store, user, viagemId.toString(), atual.value(QStringLiteral("barco_id")).toString(),
                 atual.value(QStringLiteral("origem")).toString());
}

Reply editar(Request& req) {
    exigirPermissaoViagem(req, "editar");
    const CurrentUser& user = currentUser(req);
    const QString id = req.param(QStringLiteral("id"));
    const QJsonObject body = req.jsonObject();
    Store& store = req.store();
    return store.transaction([&] {
        const Store::Row atual = carregar(store, user.contaId, id);
        exigirJanelaDaDespesa(store, user, atual);
        const Campos c = lerCampos(store, user.contaId, body);
        if (!c.viagemId)
            throw httpError(422, QStringLiteral("Informe a viagem da despesa."));
        exigirJanela(store, user, *c.viagemId, c.barcoId, c.origem);
        // A payable with a payment or a bundle keeps what was paid: only an untouched one follows the
        // expense.
        exigirContaSemMovimento(store, atual, QStringLiteral("alterar"));
        if (const auto conta = contaVinculada(store, atual)) {
            store.exec(
                QStringLiteral(
                    "UPDATE contas_pagar SET barco_id = ?, categoria = ?, descricao = ?, valor = ?, "
                    "vencimento = ? WHERE id = ?"),
                {c.barcoId, c.categoria, c.descricao, c.valor, c.data, conta->value(QStringLiteral("id"))});
        }
        store.exec(QStringLiteral("UPDATE despesas SET barco_id = ?, viagem_id = ?, fornecedor_id = ?, "
                                  "fornecedor_nome = ?, forma_pagamento_id = ?, forma_pagamento_nome = ?, "
                                  "categoria = ?, descricao = ?, valor = ?, data = ?, origem = ?, "
                                  "competencia_mes = ? WHERE conta_id = ? AND id = ?"),
                   {c.barcoId, opt(c.viagemId), opt(c.fornecedorId),
                    c.fornecedorId ? QVariant(c.fornecedorNome) : QVariant(), opt(c.formaPagamentoId),
                    c.formaPagamentoId ? QVariant(c.formaPagamentoNome) : QVariant(), c.categoria,
                    c.descricao, c.valor, c.data, c.origem, opt(c.competenciaMes), user.contaId, id});
        return jsonReply(paraJson(carregar(store, user.contaId, id)));
    });
}

Reply excluir(Request& req) {
    exigirPermissaoViagem(req, "excluir");
    const CurrentUser& user = currentUser(req);
    const QString id = req.param(QStringLiteral("id"));
    Store& store = req.store();
    store.transaction([&] {
        const Store::Row atual = carregar(store, user.contaId, id);
        exigirJanelaDaDespesa(store, user, atual);
        // The payable and the box outflow go with the expense; one with a payment or a bundle first
        // has those undone.
        exigirContaSemMovimento(store, atual, QStringLiteral("excluir"));
        if (const auto conta = contaVinculada(store, atual))
            store.exec(QStringLiteral("DELETE FROM contas_pagar WHERE id = ?"),
                       {conta->value(QStringLiteral("id"))});
        store.exec(QStringLiteral("DELETE FROM despesas WHERE conta_id = ? AND id = ?"), {user.contaId, id});
        store.exec(QStringLiteral("DELETE FROM movimentos_caixa WHERE conta_id = ? AND "
                                  "referencia_tipo = 'despesa' AND referencia_id = ?"),
                   {user.contaId, id});
    });
    return noContent();
}

// A boat-level expense: the "/manual" routes change only expenses without a trip.
Store::Row carregarAvulsa(Store& store, const QString& contaId, const QString& id) {
    Store::Row atual = carregar(store, contaId, id);
    if (!atual.value(QStringLiteral("viagem_id")).isNull())
        throw httpError(409,
                        QStringLiteral("Esta despesa é de uma viagem: altere-a pelo financeiro da viagem."));
    return atual;
}

// What an edit does to the expense's status. Reserve money leaves a box only with an approver's consent, so
// an edit that would take more of it (a box it did not spend, or more than it spent) by someone who may not
// approve cash-outs sends the expense back to wait for approval, as its creation would have. Lowering the
// amount or leaving the reserve boxes needs no one's consent. A pending expense moved out of the reserve
// boxes has nothing left to approve: it is booked as its creation would book it.
enum class EfeitoDaEdicao { Mantem, VoltaAPendente, Aprova };

EfeitoDaEdicao efeitoDaEdicao(const Store::Row& atual, const Campos& c, bool podeAprovar) {
    const QString status = atual.value(QStringLiteral("status")).toString();
    const QString origem = atual.value(QStringLiteral("origem")).toString();
    const bool paraReserva = ledger::origemDeCaixaReserva(c.origem);
    if (status == QLatin1String("pendente"))
        return paraReserva ? EfeitoDaEdicao::Mantem : EfeitoDaEdicao::Aprova;
    if (status != QLatin1String("aprovada") || !paraReserva || podeAprovar)
        return EfeitoDaEdicao::Mantem;
    // Another boat's box is another box.
    const bool mesmaSaida =
        origem == c.origem && atual.value(QStringLiteral("barco_id")).toString() == c.barcoId;
    const bool aumenta = c.valor - atual.value(QStringLiteral("valor")).toDouble() > kCentavo;
    return mesmaSaida && !aumenta ? EfeitoDaEdicao::Mantem : EfeitoDaEdicao::VoltaAPendente;
}

// The update keeps the expense's supplier, payment method, month and status (but as efeitoDaEdicao
// decides); an unpaid payable follows it.
Reply editarAvulsa(Request& req) {
    exigirPermissaoAvulsa(req, "editar");
    const CurrentUser& user = currentUser(req);
    const QString id = req.param(QStringLiteral("id"));
    const QJsonObject body = req.jsonObject();
    const bool podeAprovar = podeAprovarSaida(req);
    Store& store = req.store();
    return store.transaction([&] {
        const Store::Row atual = carregarAvulsa(store, user.contaId, id);
        if (body.contains(QStringLiteral("viagem_id")) && !body.value(QStringLiteral("viagem_id")).isNull())
            throw httpError(422, QStringLiteral("Uma despesa avulsa não pertence a uma viagem."));
        QJsonObject campos = body;
        campos.remove(QStringLiteral("fornecedor_id"));
        campos.remove(QStringLiteral("forma_pagamento_id"));
        campos.remove(QStringLiteral("competencia_mes"));
        const Campos c = lerCampos(store, user.contaId, campos);
        exigirOrigemAvulsa(c.origem);
        exigirContaSemMovimento(store, atual, QStringLiteral("alterar"));
        const EfeitoDaEdicao efeito = efeitoDaEdicao(atual, c, podeAprovar);
        const auto conta = contaVinculada(store, atual);
        if (conta && efeito == EfeitoDaEdicao::VoltaAPendente) {
            // A pending expense is no debt yet: its payable comes back with the approval.
            store.exec(QStringLiteral("DELETE FROM contas_pagar WHERE id = ?"),
                       {conta->value(QStringLiteral("id"))});
            store.exec(
                QStringLiteral("UPDATE despesas SET conta_pagar_id = NULL WHERE conta_id = ? AND id = ?"),
                {user.contaId, id});
        } else if (conta) {
            store.exec(
                QStringLiteral(
                    "UPDATE contas_pagar SET barco_id = ?, categoria = ?, descricao = ?, valor = ?, "
                    "vencimento = ? WHERE id = ?"),
                {c.barcoId, c.categoria, c.descricao, c.valor, c.data, conta->value(QStringLiteral("id"))});
        } else if (efeito == EfeitoDaEdicao::Aprova) {
            const QString contaPagarId = store.newId();
            inserirConta(store, user.contaId, contaPagarId, c.barcoId, c.categoria, c.descricao, c.valor,
                         c.data);
            store.exec(QStringLiteral("UPDATE despesas SET conta_pagar_id = ? WHERE conta_id = ? AND id = ?"),
                       {contaPagarId, user.contaId, id});
        }
        if (efeito != EfeitoDaEdicao::Mantem)
            store.exec(
                QStringLiteral("UPDATE despesas SET status = ? WHERE conta_id = ? AND id = ?"),
                {efeito == EfeitoDaEdicao::Aprova ? QStringLiteral("aprovada") : QStringLiteral("pendente"),
                 user.contaId, id});
        store.exec(
            QStringLiteral("UPDATE despesas SET barco_id = ?, categoria = ?, descricao = ?, valor = ?, "
                           "data = ?, origem = ? WHERE conta_id = ? AND id = ?"),
            {c.barcoId, c.categoria, c.descricao, c.valor, c.data, c.origem, user.contaId, id});
        acertarReserva(store, user.contaId, id, req.today());
        return jsonReply(paraJson(carregar(store, user.contaId, id)));
    });
}

Reply excluirAvulsa(Request& req) {
    exigirPermissaoAvulsa(req, "excluir");
    const CurrentUser& user = currentUser(req);
    const QString id = req.param(QStringLiteral("id"));
    Store& store = req.store();
    store.transaction([&] {
        const Store::Row atual = carregarAvulsa(store, user.contaId, id);
        // The payable and the box outflow go with the expense; one with a payment or a bundle first
        // has those undone. What a maintenance closing counted stays in its closed cycle, and comes back to
        // its box today, in the open one.
        exigirContaSemMovimento(store, atual, QStringLiteral("excluir"));
        if (const auto conta = contaVinculada(store, atual))
            store.exec(QStringLiteral("DELETE FROM contas_pagar WHERE id = ?"),
                       {conta->value(QStringLiteral("id"))});
        store.exec(QStringLiteral("DELETE FROM despesas WHERE conta_id = ? AND id = ?"), {user.contaId, id});
        acertarReserva(store, user.contaId, id, req.now().toUTC().date());
    });
    return noContent();
}

// The columns of a table kept by another family, empty when that family is not part of this service.
QStringList colunas(Store& store, const QString& tabela) {
    QStringList nomes;
    for (const auto& c : store.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabela}))
        nomes << c.value(QStringLiteral("name")).toString();
    return nomes;
}

// The trip's sales, each sale's total as a revenue line.
QJsonArray receitasDaViagem(Store& store, const QString& contaId, const QString& viagemId) {
    QJsonArray out;
    // The table names come from this fixed list, never from the request.
    for (const char* tabela : {"viagens_vendas", "vendas"}) {
        const QStringList nomes = colunas(store, QLatin1String(tabela));
        if (!nomes.contains(QStringLiteral("total")) || !nomes.contains(QStringLiteral("viagem_id")) ||
            !nomes.contains(QStringLiteral("conta_id")))
            continue;
        const QString comprador =
            nomes.contains(QStringLiteral("comprador_id"))
                ? QStringLiteral("(SELECT nome FROM compradores c WHERE c.id = v.comprador_id)")
                : QStringLiteral("NULL");
        const auto vendas = store.query(
            QStringLiteral(
                "SELECT CAST(v.total AS REAL) AS total, %1 AS comprador FROM %2 v WHERE v.conta_id = ? "
                "AND v.viagem_id = ? ORDER BY v.rowid")
                .arg(comprador, QLatin1String(tabela)),
            {contaId, viagemId});
        for (const auto& v : vendas) {
            const QString nome = v.value(QStringLiteral("comprador")).toString();
            out.append(
                QJsonObject{{QStringLiteral("categoria"), QStringLiteral("Venda de pescado")},
                            {QStringLiteral("descricao"), nome.isEmpty() ? QStringLiteral("Venda") : nome},
                            {QStringLiteral("competencia_mes"), QJsonValue::Null},
                            {QStringLiteral("valor"), v.value(QStringLiteral("total")).toDouble()}});
        }
        break;
    }
    return out;
}

// A statement kept as it came (a trip imported from an earlier system), when the service keeps one.
std::optional<QJsonObject> dreGuardado(Store& store, const QString& contaId, const QString& viagemId) {
    if (!colunas(store, QStringLiteral("viagens_dre")).contains(QStringLiteral("json")))
        return std::nullopt;
    const auto row =
        store.queryOne(QStringLiteral("SELECT json FROM viagens_dre WHERE conta_id = ? AND viagem_id = ?"),
                       {contaId, viagemId});
    if (!row)
        return std::nullopt;
    return QJsonDocument::fromJson(row->value(QStringLiteral("json")).toByteArray()).object();
}

// The trip's income statement: the sales against every expense of the trip, recomputed on each read.
QJsonObject dreCalculado(Store& store, const QString& contaId, const QString& viagemId) {
    if (auto guardado = dreGuardado(store, contaId, viagemId))
        return *guardado;
    const QJsonArray receitas = receitasDaViagem(store, contaId, viagemId);
    double totalReceitas = 0;
    for (const QJsonValue& r : receitas)
        totalReceitas += r.toObject().value(QStringLiteral("valor")).toDouble();
    QJsonArray variaveis;
    double totalDespesas = 0;
    const auto despesas =
        store.query(QStringLiteral("SELECT categoria, descricao, data, competencia_mes, valor "
                                   "FROM despesas WHERE conta_id = ? AND viagem_id = ? ORDER BY seq"),
                    {contaId, viagemId});
    for (const auto& d : despesas) {
        const double valor = d.value(QStringLiteral("valor")).toDouble();
        totalDespesas += valor;
        const QVariant mes = d.value(QStringLiteral("competencia_mes"));
        variaveis.append(
            QJsonObject{{QStringLiteral("categoria"), d.value(QStringLiteral("categoria")).toString()},
                        {QStringLiteral("descricao"), d.value(QStringLiteral("descricao")).toString()},
                        {QStringLiteral("competencia_mes"),
                         mes.isNull() ? QJsonValue(d.value(QStringLiteral("data")).toString().left(7))
                                      : QJsonValue(mes.toString())},
                        {QStringLiteral("valor"), valor}});
    }
    // Sums kept to the cent, so a statement of many lines adds up as the lines show.
    auto centavos = [](double v) { return std::round(v * 100.0) / 100.0; };
    totalReceitas = centavos(totalReceitas);
    totalDespesas = centavos(totalDespesas);
    return QJsonObject{{QStringLiteral("viagem_id"), viagemId},
                       {QStringLiteral("total_receitas"), totalReceitas},
                       {QStringLiteral("total_despesas"), totalDespesas},
                       {QStringLiteral("resultado"), centavos(totalReceitas - totalDespesas)},
                       {QStringLiteral("receitas"), receitas},
                       {QStringLiteral("despesas_variaveis"), variaveis},
                       {QStringLiteral("despesas_fixas"), QJsonArray{}}};
}

Reply dre(Request& req) {
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    if (!store.queryOne(QStringLiteral("SELECT 1 FROM viagens WHERE conta_id = ? AND id = ?"),
                        {user.contaId, viagemId}))
        throw notFound(QStringLiteral("Viagem não encontrada."));
    return jsonReply(dreCalculado(store, user.contaId, viagemId));
}

struct DemoDespesa {
    const char* origem;
    const char* categoria;
    const char* fornecedor; // key of the demo supplier, or nullptr
    const char* pagamento;  // name of the demo payment method, or nullptr
    double valor;
};

const DemoDespesa kDemo[] = {
    {"viagem_variavel", "Combustível", "posto-cais", "Boleto", 6240.00},
    {"viagem_variavel", "Gelo", "gelo-sul", "PIX", 1380.50},
    {"viagem_variavel", "Rancho", "rancho-bom", "Dinheiro", 912.35},
    {"viagem_descarga", "Gelo", "gelo-sul", "PIX", 420.00},
    {"viagem_pos_chegada", "Combustível", "posto-cais", "Boleto", 1150.00},
};

struct DemoAvulsa {
    const char* origem;
    const char* categoria;
    const char* descricao;
    const char* status;
    int mes;     // months from the current one
    bool ultimo; // the month's last day, else its first
    double valor;
};

// Boat-level expenses of the first boat on both sides of the month turns, so the period filters have edges to
// show; one reserve-box spending awaits approval.
const DemoAvulsa kDemoAvulsas[] = {
    {"caixa_13", "Caixa 13º", "José Santos", "aprovada", -1, true, 850.00},
    {"vale_tripulacao", "Vale", "Tripulação", "aprovada", 0, false, 400.00},
    {"caixa_manutencao", "Manutenção", "Oficina Naval: troca de hélice", "pendente", 0, false, 2300.00},
    {"retirada_dono", "Retirada do dono", "Dono", "aprovada", 0, true, 1500.00},
};

// Older than the ledger's payables, as the trips' demo expenses: no payable is linked, but for the approved
// reserve-box spending, whose payable its box paid when it was approved, as for every one entered since.
void seedAvulsas(Store& store, const SeedContext& ctx) {
    const QDate hoje = ctx.today();
    const auto barcos = store.query(QStringLiteral("SELECT id, conta_id FROM barcos WHERE rowid IN "
                                                   "(SELECT MIN(rowid) FROM barcos GROUP BY conta_id)"));
    for (const auto& b : barcos) {
        int n = 0;
        for (const DemoAvulsa& d : kDemoAvulsas) {
            ++n;
            const QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(d.mes);
            const QDate data = d.ultimo ? mes.addDays(mes.daysInMonth() - 1) : mes;
            const QString barcoId = b.value(QStringLiteral("id")).toString();
            const QString id = stableId(QStringLiteral("despesa-avulsa:%1:%2").arg(barcoId).arg(n));
            store.exec(
                QStringLiteral("INSERT INTO despesas (id, conta_id, barco_id, categoria, descricao, valor, "
                               "data, status, origem) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, b.value(QStringLiteral("conta_id")), barcoId, QString::fromUtf8(d.categoria),
                 QString::fromUtf8(d.descricao), d.valor, data.toString(Qt::ISODate),
                 QString::fromUtf8(d.status), QString::fromUtf8(d.origem)});
            if (!ledger::origemDeCaixaReserva(QString::fromLatin1(d.origem)))
                continue;
            const QString contaId = b.value(QStringLiteral("conta_id")).toString();
            if (QLatin1String(d.status) == QLatin1String("aprovada")) {
                const QString contaPagarId = stableId(QStringLiteral("conta-pagar:") + id);
                inserirConta(store, contaId, contaPagarId, barcoId, QString::fromUtf8(d.categoria),
                             QString::fromUtf8(d.descricao), d.valor, data.toString(Qt::ISODate));
                store.exec(QStringLiteral("UPDATE despesas SET conta_pagar_id = ? WHERE id = ?"),
                           {contaPagarId, id});
            }
            acertarReserva(store, contaId, id, data);
        }
    }
}

// The approved reserve-box expenses a database kept from before their payables were born paid by their
// outflow: each is brought in line once (see acertarReserva), which takes back what the main box paid for
// it. One whose bundle left a credit that already paid another payable stays as it was: undoing it would
// take that credit from the other payable.
void alinharReservasGuardadas(Store& store) {
    const auto despesas = store.query(QStringLiteral(
        "SELECT d.conta_id, d.id, d.data FROM despesas d "
        "LEFT JOIN contas_pagar p ON p.id = d.conta_pagar_id AND p.conta_id = d.conta_id "
        "WHERE d.viagem_id IS NULL AND d.status = 'aprovada' AND "
        "d.origem IN ('caixa_13', 'caixa_ferias', 'caixa_manutencao') AND ("
        "p.id IS NULL OR p.status <> 'paga' OR p.valor <> d.valor OR p.valor_pago <> d.valor OR "
        "COALESCE(p.origem, '') <> d.origem OR COALESCE(p.despesa_id, '') <> d.id OR "
        "EXISTS (SELECT 1 FROM movimentos_caixa m WHERE m.referencia_tipo = 'conta_pagar' AND "
        "m.referencia_id = p.id) OR "
        "EXISTS (SELECT 1 FROM pacotes_cheque k WHERE k.conta_pagar_id = p.id) OR "
        // Its movements net to its amount out of its box; before a closing counts one, they are one outflow.
        "ROUND((SELECT COALESCE(SUM(CASE WHEN m.tipo = 'saida' THEN m.valor ELSE -m.valor END), 0) FROM "
        "movimentos_caixa m WHERE m.referencia_tipo = 'despesa' AND m.referencia_id = d.id AND "
        "m.conta_id = d.conta_id AND m.barco_id = d.barco_id AND m.origem = d.origem), 2) <> "
        "ROUND(d.valor, 2) OR "
        "(NOT EXISTS (SELECT 1 FROM movimentos_caixa m WHERE m.referencia_tipo = 'despesa' AND "
        "m.referencia_id = d.id AND m.fechamento_ano IS NOT NULL) AND "
        "(SELECT COUNT(*) FROM movimentos_caixa m WHERE m.referencia_tipo = 'despesa' AND "
        "m.referencia_id = d.id) <> 1))"));
    for (const auto& d : despesas) {
        try {
            store.transaction([&] {
                acertarReserva(store, d.value(QStringLiteral("conta_id")).toString(),
                               d.value(QStringLiteral("id")).toString(),
                               QDate::fromString(d.value(QStringLiteral("data")).toString(), Qt::ISODate));
            });
        } catch (const HttpError&) {
        }
    }
}

} // namespace

// Whether the trip has an expense of its first phase: production is released only after them.
bool temDespesaPreSaida(Store& store, const QString& contaId, const QString& viagemId) {
    return store
        .queryOne(
            QStringLiteral("SELECT 1 FROM despesas WHERE conta_id = ? AND viagem_id = ? AND origem = ?"),
            {contaId, viagemId, kPreSaida})
        .has_value();
}

// A reserve box's pending spending: approving moves the money out of its box and records it as the payable
// to the supplier, paid by that outflow; refusing only closes it. Either happens once: a second call, or a
// call on an expense that never waited (one entered by an approver, a trip's), finds it no longer pending
// (409), whatever box it is in now.
Store::Row pendenteDaReserva(Store& store, const CurrentUser& user, const QString& id) {
    const Store::Row d = carregar(store, user.contaId, id);
    if (d.value(QStringLiteral("status")).toString() != QLatin1String("pendente") ||
        !ledger::origemDeCaixaReserva(d.value(QStringLiteral("origem")).toString()))
        throw httpError(409, QStringLiteral("Esta despesa não está pendente de aprovação."),
                        QJsonObject{{QStringLiteral("error"), QStringLiteral("despesa_nao_pendente")}});
    return d;
}

// The approval takes the expense as the approver's screen showed it ("versao"): an edit in between (a raised
// amount, another box or boat) is answered 409, and nothing leaves the box until the new figures are
// approved.
Reply aprovar(Request& req) {
    requirePermission(req, QStringLiteral("financeiro"), QStringLiteral("caixa"),
                      QStringLiteral("aprovar_saida"));
    const qint64 versao = ledger::versaoDoCorpo(
        req.rawBody(), QStringLiteral("Informe a versão da despesa exibida (\"versao\"): a aprovação vale só "
                                      "para o que foi mostrado."));
    const CurrentUser& user = currentUser(req);
    const QString id = req.param(QStringLiteral("id"));
    Store& store = req.store();
    return store.transaction([&] {
        const Store::Row d = pendenteDaReserva(store, user, id);
        ledger::exigirVersaoExibida(
            d.value(QStringLiteral("versao")).toLongLong(), versao,
            QStringLiteral(
                "Esta despesa foi alterada depois de exibida: confira o novo valor e aprove de novo."),
            QStringLiteral("despesa_alterada"));
        store.exec(QStringLiteral("UPDATE despesas SET status = 'aprovada' WHERE id = ?"), {id});
        acertarReserva(store, user.contaId, id, req.today());
        return jsonReply(paraJson(carregar(store, user.contaId, id)));
    });
}

// A refusal books nothing and gives nothing back (a pending expense has no outflow and no payable): it
// needs no version.
Reply recusar(Request& req) {
    requirePermission(req, QStringLiteral("financeiro"), QStringLiteral("caixa"),
                      QStringLiteral("aprovar_saida"));
    const CurrentUser& user = currentUser(req);
    const QString id = req.param(QStringLiteral("id"));
    Store& store = req.store();
    return store.transaction([&] {
        pendenteDaReserva(store, user, id);
        store.exec(QStringLiteral("UPDATE despesas SET status = 'recusada' WHERE id = ?"), {id});
        return jsonReply(paraJson(carregar(store, user.contaId, id)));
    });
}

void schema(Store& store) {
    store.execScript(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS despesas (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    conta_id TEXT NOT NULL,
    barco_id TEXT NOT NULL,
    viagem_id TEXT,
    fornecedor_id TEXT,
    fornecedor_nome TEXT,
    forma_pagamento_id TEXT,
    forma_pagamento_nome TEXT,
    categoria TEXT NOT NULL,
    descricao TEXT NOT NULL,
    valor REAL NOT NULL,
    data TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT '',
    origem TEXT,
    competencia_mes TEXT,
    conta_pagar_id TEXT,
    criado_em TEXT,
    versao INTEGER NOT NULL DEFAULT 1,
    fechamento_ano INTEGER
);
CREATE INDEX IF NOT EXISTS despesas_lista ON despesas(conta_id, seq);
CREATE INDEX IF NOT EXISTS despesas_lista_viagem ON despesas(conta_id, viagem_id, seq);
CREATE INDEX IF NOT EXISTS despesas_lista_barco ON despesas(conta_id, barco_id, seq);
)sql"));
    // A database file from before the version and the closing's mark gets both: every expense starts at its
    // first version, and one whose box movement a closing counted is marked with the newest such closing.
    for (const char* coluna : {"versao INTEGER NOT NULL DEFAULT 1", "fechamento_ano INTEGER"}) {
        const QString nome = QString::fromLatin1(coluna).section(QLatin1Char(' '), 0, 0);
        if (store
                .scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('despesas') WHERE name = ?"),
                        {nome})
                .toInt() == 0)
            store.execScript(
                QStringLiteral("ALTER TABLE despesas ADD COLUMN %1;").arg(QLatin1String(coluna)));
    }
    store.execScript(QStringLiteral(R"sql(
CREATE INDEX IF NOT EXISTS despesas_conta_pagar ON despesas(conta_pagar_id);
-- What an approver saw is a version: any change of what the expense shows makes a new one.
CREATE TRIGGER IF NOT EXISTS despesas_versao AFTER UPDATE ON despesas
FOR EACH ROW WHEN NEW.versao = OLD.versao AND (
    NEW.barco_id IS NOT OLD.barco_id OR NEW.viagem_id IS NOT OLD.viagem_id OR
    NEW.fornecedor_id IS NOT OLD.fornecedor_id OR NEW.forma_pagamento_id IS NOT OLD.forma_pagamento_id OR
    NEW.categoria IS NOT OLD.categoria OR NEW.descricao IS NOT OLD.descricao OR NEW.valor IS NOT OLD.valor OR
    NEW.data IS NOT OLD.data OR NEW.status IS NOT OLD.status OR NEW.origem IS NOT OLD.origem OR
    NEW.competencia_mes IS NOT OLD.competencia_mes)
BEGIN
    UPDATE despesas SET versao = OLD.versao + 1 WHERE seq = NEW.seq;
END;
-- The newest maintenance closing that counted a movement of the expense, whoever marks it.
CREATE TRIGGER IF NOT EXISTS despesas_fechamento AFTER UPDATE OF fechamento_ano ON movimentos_caixa
FOR EACH ROW WHEN NEW.referencia_tipo = 'despesa' AND NEW.fechamento_ano IS NOT NULL
BEGIN
    UPDATE despesas SET fechamento_ano = MAX(COALESCE(fechamento_ano, 0), NEW.fechamento_ano)
    WHERE conta_id = NEW.conta_id AND id = NEW.referencia_id;
END;
UPDATE despesas SET fechamento_ano = (
    SELECT MAX(m.fechamento_ano) FROM movimentos_caixa m WHERE m.conta_id = despesas.conta_id AND
    m.referencia_tipo = 'despesa' AND m.referencia_id = despesas.id)
WHERE fechamento_ano IS NULL AND EXISTS (
    SELECT 1 FROM movimentos_caixa m WHERE m.conta_id = despesas.conta_id AND m.referencia_tipo = 'despesa' AND
    m.referencia_id = despesas.id AND m.fechamento_ano IS NOT NULL);
)sql"));
    alinharReservasGuardadas(store);
}

void routes(Router& router) {
    router.get("/despesas", &listar);
    router.post("/despesas", &criar);
    router.put("/despesas/:id", &editar);
    router.del("/despesas/:id", &excluir);
    router.post("/despesas/:id/aprovar", &aprovar);
    router.post("/despesas/:id/recusar", &recusar);
    router.put("/despesas/:id/manual", &editarAvulsa);
    router.del("/despesas/:id/manual", &excluirAvulsa);
    router.get("/viagens/:id/dre", &dre);
}

// The demo trips carry the expenses of the phases they reached, so a trip that left for sea has its
// pre-departure costs and the newest one can be released at once. These are older than the ledger's payables:
// no payable is linked, so the payables lists keep their own demo rows.
void seed(Store& store, const SeedContext& ctx) {
    const auto viagens = store.query(
        QStringLiteral("SELECT v.id, v.conta_id, v.barco_id, v.status, v.data_saida FROM viagens v "
                       "WHERE v.status IN ('aberta', 'em_viagem', 'descarregando', 'conferencia_fechada', "
                       "'vendas_lancadas', 'fechada') "
                       "ORDER BY v.seq"));
    const QStringList ordem{QStringLiteral("aberta"),          QStringLiteral("em_viagem"),
                            QStringLiteral("descarregando"),   QStringLiteral("conferencia_fechada"),
                            QStringLiteral("vendas_lancadas"), QStringLiteral("fechada")};
    store.transaction([&] {
        for (const auto& v : viagens) {
            const QString contaId = v.value(QStringLiteral("conta_id")).toString();
            const QString viagemId = v.value(QStringLiteral("id")).toString();
            const int passo = int(ordem.indexOf(v.value(QStringLiteral("status")).toString()));
            const QDate saida =
                QDate::fromString(v.value(QStringLiteral("data_saida")).toString(), Qt::ISODate);
            int n = 0;
            for (const DemoDespesa& d : kDemo) {
                ++n;
                const QString origem = QString::fromLatin1(d.origem);
                if ((origem == kDescarga && passo < 3) || (origem == kPosChegada && passo < 4))
                    continue;
                const auto forn =
                    d.fornecedor ? store.queryOne(QStringLiteral("SELECT id, nome FROM fornecedores WHERE "
                                                                 "conta_id = ? AND id = ?"),
                                                  {contaId, stableId(QStringLiteral("fornecedor:") +
                                                                     QLatin1String(d.fornecedor))})
                                 : std::nullopt;
                const auto forma =
                    d.pagamento ? store.queryOne(QStringLiteral("SELECT id, nome FROM formas_pagamento "
                                                                "WHERE conta_id = ? AND nome = ?"),
                                                 {contaId, QString::fromUtf8(d.pagamento)})
                                : std::nullopt;
                const QDate data =
                    saida.isValid() ? saida.addDays(origem == kPreSaida ? -1 : 12) : QDate(2026, 1, 5);
                const QString categoria = QString::fromUtf8(d.categoria);
                store.exec(
                    QStringLiteral(
                        "INSERT INTO despesas (id, conta_id, barco_id, viagem_id, fornecedor_id, "
                        "fornecedor_nome, forma_pagamento_id, forma_pagamento_nome, categoria, descricao, "
                        "valor, data, status, origem) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)"),
                    {stableId(QStringLiteral("despesa:%1:%2").arg(viagemId).arg(n)), contaId,
                     v.value(QStringLiteral("barco_id")), viagemId,
                     forn ? forn->value(QStringLiteral("id")) : QVariant(),
                     forn ? forn->value(QStringLiteral("nome")) : QVariant(),
                     forma ? forma->value(QStringLiteral("id")) : QVariant(),
                     forma ? forma->value(QStringLiteral("nome")) : QVariant(), categoria,
                     forn ? forn->value(QStringLiteral("nome")).toString() : categoria, d.valor,
                     data.toString(Qt::ISODate), origem});
            }
        }
        seedAvulsas(store, ctx);
    });
    // Each boat's reserve boxes have spending waiting for approval: two for maintenance, one for holidays.
    const QDate hoje = ctx.today();
    struct Pendente {
        const char* chave;
        const char* origem;
        const char* categoria;
        const char* descricao;
        double valor;
        int diasAtras;
    };
    const Pendente pendentes[] = {
        {"correia", "caixa_manutencao", "Manutenção", "Troca da correia do motor", 480.00, 3},
        {"casco", "caixa_manutencao", "Manutenção", "Pintura do casco", 1250.00, 1},
        {"ferias", "caixa_ferias", "Pessoal", "Adiantamento de férias", 900.00, 2},
    };
    const auto barcos = store.query(QStringLiteral("SELECT id, conta_id FROM barcos ORDER BY rowid"));
    store.transaction([&] {
        for (const auto& b : barcos)
            for (const Pendente& p : pendentes)
                store.exec(
                    QStringLiteral(
                        "INSERT INTO despesas (id, conta_id, barco_id, categoria, descricao, "
                        "valor, data, status, origem) VALUES (?, ?, ?, ?, ?, ?, ?, 'pendente', ?)"),
                    {stableId(QStringLiteral("despesa-reserva:%1:%2")
                                  .arg(b.value(QStringLiteral("id")).toString(), QLatin1String(p.chave))),
                     b.value(QStringLiteral("conta_id")), b.value(QStringLiteral("id")),
                     QString::fromUtf8(p.categoria), QString::fromUtf8(p.descricao), p.valor,
                     hoje.addDays(-p.diasAtras).toString(Qt::ISODate), QString::fromLatin1(p.origem)});
    });
}

QJsonObject dreDaViagem(Store& store, const QString& contaId, const QString& viagemId) {
    return dreCalculado(store, contaId, viagemId);
}

} // namespace standin::financeiro_despesas
