#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/router.h"
#include "server/server.h"
#include "store/paged_json.h"
#include "store/store.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>

// The money records the client reads for its lists: payables (with the call that marks the overdue ones),
// receivables, cash movements and the organisation's consolidated figures. Every row belongs to one
// organisation (conta_id) and is read only through it; the writes come with the finance screens.
namespace standin::financeiro {

namespace {

// The rows as the client reads them (see store/paged_json.h).
const QList<JsonField> kContaPagarFields{
    {"id", QStringLiteral("id")},
    {"categoria", QStringLiteral("categoria")},
    {"descricao", QStringLiteral("descricao")},
    {"valor", QStringLiteral("CAST(valor AS REAL)")},
    {"valor_pago", QStringLiteral("CAST(valor_pago AS REAL)")},
    {"saldo_pendente", QStringLiteral("CAST(valor AS REAL) - valor_pago")},
    {"vencimento", QStringLiteral("vencimento")},
    {"status", QStringLiteral("status")},
    {"barco_id", QStringLiteral("barco_id")},
    {"fornecedor_id", QStringLiteral("null"), JsonField::Literal},
    {"pago_em", QStringLiteral("pago_em")},
    {"pacotes", QStringLiteral("[]"), JsonField::Literal},
};

const QList<JsonField> kContaReceberFields{
    {"id", QStringLiteral("id")},
    {"categoria", QStringLiteral("categoria")},
    {"descricao", QStringLiteral("descricao")},
    {"valor", QStringLiteral("CAST(valor AS REAL)")},
    {"valor_recebido", QStringLiteral("CAST(valor_recebido AS REAL)")},
    {"saldo_pendente", QStringLiteral("CAST(valor AS REAL) - valor_recebido")},
    {"credito_gerado", QStringLiteral("0"), JsonField::Literal},
    {"vencimento", QStringLiteral("vencimento")},
    {"status", QStringLiteral("status")},
    {"barco_id", QStringLiteral("barco_id")},
    {"comprador_nome", QStringLiteral("comprador_nome")},
    {"recebido_em", QStringLiteral("recebido_em")},
};

const QList<JsonField> kMovimentoFields{
    {"id", QStringLiteral("id")},
    {"tipo", QStringLiteral("tipo")},
    {"valor", QStringLiteral("CAST(valor AS REAL)")},
    {"descricao", QStringLiteral("descricao")},
    {"data", QStringLiteral("data")},
    {"caixa_origem", QStringLiteral("caixa_origem")},
    {"origem", QStringLiteral("origem")},
    {"referencia_tipo", QStringLiteral("referencia_tipo")},
    {"referencia_id", QStringLiteral("referencia_id")},
};

// A paged list of one table of the caller's organisation, optionally of one boat, in seeding order.
Reply listarTabela(Request& req, const QString& tabela, const QList<JsonField>& campos,
                   const QStringList& filtros) {
    const CurrentUser& user = currentUser(req);
    const Paging paging = req.paging(50, 1000);
    PagedSelect select{tabela, QStringLiteral("conta_id = ?"), {user.contaId}, campos};
    for (const QString& filtro : filtros) {
        if (const auto v = req.query(filtro); v && !v->isEmpty()) {
            // The column names come from the fixed list above, never from the request.
            select.where += QStringLiteral(" AND %1 = ?").arg(filtro);
            select.params.push_back(*v);
        }
    }
    return jsonTextReply(pagedJson(req.store(), select, paging.size, paging.offset()));
}

Reply listarContasPagar(Request& req) {
    return listarTabela(req, QStringLiteral("contas_pagar"), kContaPagarFields, {QStringLiteral("barco_id")});
}

Reply listarContasReceber(Request& req) {
    return listarTabela(req, QStringLiteral("contas_receber"), kContaReceberFields,
                        {QStringLiteral("barco_id")});
}

Reply listarMovimentos(Request& req) {
    return listarTabela(req, QStringLiteral("movimentos_caixa"), kMovimentoFields,
                        {QStringLiteral("barco_id"), QStringLiteral("origem")});
}

// Open payables whose due date has passed become overdue.
Reply atualizarVencidas(Request& req) {
    // Sent by whoever lists the payables; it changes only what that list shows.
    requirePermission(req, "financeiro", "pagar", "ver");
    const CurrentUser& user = currentUser(req);
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    req.store().exec(QStringLiteral("UPDATE contas_pagar SET status = 'vencida' "
                                    "WHERE conta_id = ? AND status = 'aberta' AND vencimento < ?"),
                     {user.contaId, hoje});
    return jsonReply(QJsonObject{{"ok", true}});
}

// The organisation's figures, from the same rows the lists show: the cash ledger's entries and exits, the
// payables and receivables still open, and each boat's entries, result and trips. The boats' figures add up
// to the totals for every movement that names a boat.
Reply consolidado(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    auto soma = [&](const char* sql) {
        return store.scalar(QString::fromLatin1(sql), {user.contaId}).toDouble();
    };
    const double entradas =
        soma("SELECT COALESCE(SUM(valor), 0) FROM movimentos_caixa WHERE conta_id = ? AND tipo = 'entrada'");
    const double saidas =
        soma("SELECT COALESCE(SUM(valor), 0) FROM movimentos_caixa WHERE conta_id = ? AND tipo = 'saida'");
    const double aPagar = soma("SELECT COALESCE(SUM(valor - valor_pago), 0) FROM contas_pagar "
                               "WHERE conta_id = ? AND status <> 'paga'");
    const double aReceber = soma("SELECT COALESCE(SUM(valor - valor_recebido), 0) FROM contas_receber "
                                 "WHERE conta_id = ? AND status <> 'recebida'");
    QJsonArray porBarco;
    for (const Store::Row& b : store.query(
             QStringLiteral(
                 "SELECT b.nome AS nome, "
                 "(SELECT COALESCE(SUM(valor), 0) FROM movimentos_caixa m WHERE m.conta_id = b.conta_id "
                 " AND m.barco_id = b.id AND m.tipo = 'entrada') AS entradas, "
                 "(SELECT COALESCE(SUM(valor), 0) FROM movimentos_caixa m WHERE m.conta_id = b.conta_id "
                 " AND m.barco_id = b.id AND m.tipo = 'saida') AS saidas, "
                 "(SELECT COUNT(*) FROM viagens v WHERE v.conta_id = b.conta_id AND v.barco_id = b.id) AS "
                 "viagens "
                 "FROM barcos b WHERE b.conta_id = ? ORDER BY b.nome, b.id"),
             {user.contaId})) {
        const double e = b.value(QStringLiteral("entradas")).toDouble();
        const double s = b.value(QStringLiteral("saidas")).toDouble();
        porBarco.append(QJsonObject{{"barco", b.value(QStringLiteral("nome")).toString()},
                                    {"receita", e},
                                    {"lucro", e - s},
                                    {"viagens", b.value(QStringLiteral("viagens")).toLongLong()}});
    }
    return jsonReply(QJsonObject{
        {"totais", QJsonObject{{"receitas", entradas},
                               {"resultado", entradas - saidas},
                               {"a_pagar", aPagar},
                               {"a_receber", aReceber}}},
        {"por_barco", porBarco},
        {"caixa", QJsonObject{{"entradas", entradas}, {"saidas", saidas}, {"saldo", entradas - saidas}}},
        {"contas_pagar", QJsonObject{{"pendente", aPagar}}},
        {"contas_receber", QJsonObject{{"pendente", aReceber}}}});
}

// A trip's income statement from the cash movements booked to it: exits are its variable expenses, entries
// its revenue, one line each in booking order; the totals are those lines' sums. Costs the ledger does not
// tie to a trip have no place here, so the fixed expenses are empty.
Reply dre(Request& req) {
    requirePermission(req, "financeiro", "dre", "ver");
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    const QString id = req.param(QStringLiteral("id"));
    if (!store.queryOne(QStringLiteral("SELECT 1 FROM viagens WHERE conta_id = ? AND id = ?"),
                        {user.contaId, id}))
        throw notFound(QStringLiteral("Viagem não encontrada."));
    QJsonArray receitas, despesas;
    double totalReceitas = 0, totalDespesas = 0;
    for (const Store::Row& m :
         store.query(QStringLiteral("SELECT tipo, valor, descricao, data, origem FROM movimentos_caixa "
                                    "WHERE conta_id = ? AND referencia_tipo = 'viagem' AND referencia_id = ? "
                                    "ORDER BY seq"),
                     {user.contaId, id})) {
        const double valor = m.value(QStringLiteral("valor")).toDouble();
        const QVariant origem = m.value(QStringLiteral("origem"));
        const QJsonObject linha{{"categoria", m.value(QStringLiteral("descricao")).toString()},
                                {"descricao", origem.isValid() && !origem.toString().isEmpty()
                                                  ? QJsonValue(origem.toString())
                                                  : QJsonValue(QJsonValue::Null)},
                                {"valor", valor}};
        if (m.value(QStringLiteral("tipo")).toString() == QLatin1String("entrada")) {
            receitas.append(linha);
            totalReceitas += valor;
        } else {
            despesas.append(linha);
            totalDespesas += valor;
        }
    }
    return jsonReply(QJsonObject{{"viagem_id", id},
                                 {"despesas_variaveis", despesas},
                                 {"despesas_fixas", QJsonArray{}},
                                 {"receitas", receitas},
                                 {"total_despesas", totalDespesas},
                                 {"total_receitas", totalReceitas},
                                 {"resultado", totalReceitas - totalDespesas}});
}

struct DemoPagar {
    const char* categoria;
    const char* descricao;
    double valor;
    int venceEmDias; // from today; negative: already due
    const char* status;
};

// More than three payables mention diesel, so a search shows its limit per category.
const DemoPagar kPagar[] = {
    {"Combustível", "Óleo diesel - abastecimento de saída", 8450.00, 10, "aberta"},
    {"Combustível", "Óleo diesel - complemento", 2310.50, -4, "aberta"},
    {"Combustível", "Óleo diesel - retorno", 3120.00, 25, "aberta"},
    {"Combustível", "Óleo diesel - reserva", 1500.00, -30, "paga"},
    {"Gelo", "Gelo em escamas", 1890.00, 5, "aberta"},
    {"Manutenção", "Revisão do motor", 5600.00, 40, "aguardando_autorizacao"},
    {"Rancho", "Rancho da tripulação", 2275.90, 2, "aberta"},
};

struct DemoReceber {
    const char* descricao;
    const char* comprador;
    double valor;
    double recebido;
    const char* status;
};

const DemoReceber kReceber[] = {
    {"Venda de pescado - lote 1", "Peixaria Central", 12400.00, 0, "aberta"},
    {"Venda de pescado - lote 2", "Mercado do Porto", 9800.00, 4000.00, "parcial"},
    {"Venda de pescado - lote 3", "Peixaria Central", 6100.00, 6100.00, "recebida"},
    {"Venda de pescado - lote 4", "Frigorífico Atlântico", 15350.00, 0, "vencida"},
};

} // namespace

void schema(Store& store) {
    store.execScript(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS contas_pagar (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    conta_id TEXT NOT NULL,
    barco_id TEXT,
    categoria TEXT NOT NULL,
    descricao TEXT NOT NULL,
    valor REAL NOT NULL,
    valor_pago REAL NOT NULL DEFAULT 0,
    vencimento TEXT NOT NULL,
    status TEXT NOT NULL,
    pago_em TEXT
);
CREATE TABLE IF NOT EXISTS contas_receber (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    conta_id TEXT NOT NULL,
    barco_id TEXT,
    categoria TEXT NOT NULL DEFAULT '',
    descricao TEXT NOT NULL,
    comprador_nome TEXT,
    valor REAL NOT NULL,
    valor_recebido REAL NOT NULL DEFAULT 0,
    vencimento TEXT,
    status TEXT NOT NULL,
    recebido_em TEXT
);
CREATE TABLE IF NOT EXISTS movimentos_caixa (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    conta_id TEXT NOT NULL,
    barco_id TEXT,
    tipo TEXT NOT NULL,
    valor REAL NOT NULL,
    descricao TEXT NOT NULL,
    data TEXT NOT NULL,
    caixa_origem TEXT,
    origem TEXT,
    referencia_tipo TEXT,
    referencia_id TEXT
);
-- Every list filter in list order (seq), so a page never sorts the organisation's rows.
CREATE INDEX IF NOT EXISTS contas_pagar_lista ON contas_pagar(conta_id, seq);
CREATE INDEX IF NOT EXISTS contas_pagar_lista_barco ON contas_pagar(conta_id, barco_id, seq);
CREATE INDEX IF NOT EXISTS contas_receber_lista ON contas_receber(conta_id, seq);
CREATE INDEX IF NOT EXISTS contas_receber_lista_barco ON contas_receber(conta_id, barco_id, seq);
CREATE INDEX IF NOT EXISTS movimentos_caixa_lista ON movimentos_caixa(conta_id, seq);
CREATE INDEX IF NOT EXISTS movimentos_caixa_lista_barco ON movimentos_caixa(conta_id, barco_id, seq);
CREATE INDEX IF NOT EXISTS movimentos_caixa_lista_origem ON movimentos_caixa(conta_id, origem, seq);
CREATE INDEX IF NOT EXISTS movimentos_caixa_lista_barco_origem
    ON movimentos_caixa(conta_id, barco_id, origem, seq);
)sql"));
}

void routes(Router& router) {
    router.get("/contas-pagar", &listarContasPagar);
    router.post("/contas-pagar/atualizar-vencidas", &atualizarVencidas);
    router.get("/contas-receber", &listarContasReceber);
    router.get("/caixa", &listarMovimentos);
    router.get("/financeiro/consolidado", &consolidado);
    router.get("/viagens/:id/dre", &dre);
}

void seed(Store& store, const SeedContext& ctx) {
    const QDate hoje = QDateTime::fromSecsSinceEpoch(ctx.now, Qt::UTC).date();
    const auto barcos =
        store.query(QStringLiteral("SELECT id, conta_id FROM barcos WHERE ativo = 1 ORDER BY rowid"));
    for (const auto& b : barcos) {
        const QString barcoId = b.value("id").toString();
        const QString contaId = b.value("conta_id").toString();
        int n = 0;
        for (const DemoPagar& p : kPagar) {
            ++n;
            const bool paga = QLatin1String(p.status) == QLatin1String("paga");
            const QDate vencimento = hoje.addDays(p.venceEmDias);
            store.exec(
                QStringLiteral("INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, "
                               "valor, valor_pago, vencimento, status, pago_em) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {stableId(QStringLiteral("conta-pagar:%1:%2").arg(barcoId).arg(n)), contaId, barcoId,
                 QString::fromUtf8(p.categoria), QString::fromUtf8(p.descricao), p.valor,
                 paga ? p.valor : 0.0, vencimento.toString(Qt::ISODate), QString::fromLatin1(p.status),
                 paga ? QVariant(vencimento.toString(Qt::ISODate)) : QVariant()});
            if (paga)
                store.exec(
                    QStringLiteral("INSERT INTO movimentos_caixa (id, conta_id, barco_id, tipo, valor, "
                                   "descricao, data, referencia_tipo, referencia_id) "
                                   "VALUES (?, ?, ?, 'saida', ?, ?, ?, 'conta_pagar', ?)"),
                    {stableId(QStringLiteral("movimento:pagar:%1:%2").arg(barcoId).arg(n)), contaId, barcoId,
                     p.valor, QString::fromUtf8(p.descricao), vencimento.toString(Qt::ISODate),
                     stableId(QStringLiteral("conta-pagar:%1:%2").arg(barcoId).arg(n))});
        }
        n = 0;
        for (const DemoReceber& r : kReceber) {
            ++n;
            const QDate vencimento = hoje.addDays(-7 + 7 * n);
            const QString id = stableId(QStringLiteral("conta-receber:%1:%2").arg(barcoId).arg(n));
            store.exec(
                QStringLiteral("INSERT INTO contas_receber (id, conta_id, barco_id, categoria, descricao, "
                               "comprador_nome, valor, valor_recebido, vencimento, status, recebido_em) "
                               "VALUES (?, ?, ?, 'venda', ?, ?, ?, ?, ?, ?, ?)"),
                {id, contaId, barcoId, QString::fromUtf8(r.descricao), QString::fromUtf8(r.comprador),
                 r.valor, r.recebido, vencimento.toString(Qt::ISODate), QString::fromLatin1(r.status),
                 r.recebido > 0 ? QVariant(hoje.toString(Qt::ISODate)) : QVariant()});
            if (r.recebido > 0)
                store.exec(
                    QStringLiteral("INSERT INTO movimentos_caixa (id, conta_id, barco_id, tipo, valor, "
                                   "descricao, data, referencia_tipo, referencia_id) "
                                   "VALUES (?, ?, ?, 'entrada', ?, ?, ?, 'conta_receber', ?)"),
                    {stableId(QStringLiteral("movimento:receber:%1:%2").arg(barcoId).arg(n)), contaId,
                     barcoId, r.recebido, QString::fromUtf8(r.descricao), hoje.toString(Qt::ISODate), id});
        }
    }
}

} // namespace standin::financeiro
