/*
 * Answers the finance requests and creates and fills the tables behind them. The list handlers
 * build a WHERE clause and its bound values side by side and hand both to pagedJson, while the
 * consolidated figures come from separate SUM queries run under the store's mutex. One handler
 * writes: it moves open payables past their due date to "vencida", and a trigger set up by schema
 * then raises their version. Main-box and reserve-box entries share movimentos_caixa, where the
 * seeded reserve rows name their box in origem. The tables must exist before a request or seed
 * uses them, and seed also reads boats, suppliers and buyers that must already be there.
 */
#include "domain/financeiro_ledger.h"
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
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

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
    // The difference of two amounts in cents, answered in cents (a double subtraction leaves a tail).
    {"saldo_pendente", QLatin1String(ledger::kSqlSaldoPendentePagar)},
    {"vencimento", QStringLiteral("vencimento")},
    {"status", QStringLiteral("status")},
    {"barco_id", QStringLiteral("barco_id")},
    {"fornecedor_id", QStringLiteral("fornecedor_id")},
    {"despesa_id", QStringLiteral("despesa_id")},
    {"origem", QStringLiteral("origem")},
    {"competencia_mes", QStringLiteral("competencia_mes")},
    {"solicitado_por", QStringLiteral("solicitado_por")},
    {"solicitado_em", QStringLiteral("solicitado_em")},
    {"autorizado_pagamento_em", QStringLiteral("autorizado_pagamento_em")},
    {"autorizado_pagamento_por", QStringLiteral("autorizado_pagamento_por")},
    {"pago_em", QStringLiteral("pago_em")},
    // Kept on the row by ledger::atualizarPacotesDaConta whenever a bundle changes.
    {"pacotes", QStringLiteral("pacotes_json"), JsonField::RawJson},
    {"versao", QStringLiteral("versao")},
};

const QList<JsonField> kContaReceberFields{
    {"id", QStringLiteral("id")},
    {"categoria", QStringLiteral("categoria")},
    {"descricao", QStringLiteral("descricao")},
    {"valor", QStringLiteral("CAST(valor AS REAL)")},
    {"valor_recebido", QStringLiteral("CAST(valor_recebido AS REAL)")},
    {"saldo_pendente", QLatin1String(ledger::kSqlSaldoPendenteReceber)},
    {"credito_gerado", QStringLiteral("CAST(credito_gerado AS REAL)")},
    {"vencimento", QStringLiteral("vencimento")},
    {"status", QStringLiteral("status")},
    {"barco_id", QStringLiteral("barco_id")},
    {"comprador_id", QStringLiteral("comprador_id")},
    {"comprador_nome", QStringLiteral("comprador_nome")},
    {"fornecedor_id", QStringLiteral("fornecedor_id")},
    {"fornecedor_nome", QStringLiteral("fornecedor_nome")},
    {"venda_id", QStringLiteral("venda_id")},
    {"recebido_em", QStringLiteral("recebido_em")},
};

// The seeded valor is positive for both directions, so a reader has to take the sign from tipo
// ("entrada" or "saida"). The boat and the supplier can be filtered on but are not sent with the
// row.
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
    {"fechamento_ano", QStringLiteral("fechamento_ano")},
};

// Gives a query value without its outer spaces, and nullopt when it is missing, empty or blank, so
// that a blank box in a form means "no filter" instead of a search for an empty id. " 12 " comes
// back as "12".
std::optional<QString> filtro(Request& req, const char* nome) {
    const auto v = req.query(QString::fromLatin1(nome));
    if (v && !v->trimmed().isEmpty())
        return v->trimmed();
    return std::nullopt;
}

// A paged list of one table of the caller's organisation, optionally of one boat, in seeding order.
Reply listarTabela(Request& req, const QString& tabela, const QList<JsonField>& campos) {
    const CurrentUser& user = currentUser(req);
    const Paging paging = req.paging(50, 1000);
    // The organisation comes from the signed-in user and not from the request, and it is the first
    // condition, so each later filter can only narrow that organisation's rows.
    PagedSelect select{tabela, QStringLiteral("conta_id = ?"), {user.contaId}, campos};
    if (const auto barco = filtro(req, "barco_id")) {
        // The placeholders are positional: each "?" added to the text needs its value pushed at
        // the same moment, or the later values would bind to the wrong conditions.
        select.where += QStringLiteral(" AND barco_id = ?");
        select.params.push_back(*barco);
    }
    return jsonTextReply(pagedJson(req.store(), select, paging.size, paging.offset()));
}

Reply listarContasPagar(Request& req) {
    return listarTabela(req, QStringLiteral("contas_pagar"), kContaPagarFields);
}

Reply listarContasReceber(Request& req) {
    return listarTabela(req, QStringLiteral("contas_receber"), kContaReceberFields);
}

// Checks a date filter and hands back the text as it was sent, since the column it is compared
// with is text too. An empty result means that no date was given; a value that Qt cannot read as
// an ISO date ends the request with an error naming the field.
QString dataDoFiltro(Request& req, const char* nome) {
    const auto v = filtro(req, nome);
    if (!v)
        return {};
    if (!QDate::fromString(*v, Qt::ISODate).isValid())
        throw validationError(QString::fromLatin1(nome), QStringLiteral("Data inválida (use aaaa-mm-dd)."));
    return *v;
}

// Without "origem" the main box only: the reserve boxes keep their own statements.
Reply listarMovimentos(Request& req) {
    const CurrentUser& user = currentUser(req);
    const Paging paging = req.paging(50, 1000);
    // Starts as listarTabela does, but the select is built here because this list takes more
    // filters. Text and values must again grow in the same order.
    PagedSelect select{
        QStringLiteral("movimentos_caixa"), QStringLiteral("conta_id = ?"), {user.contaId}, kMovimentoFields};
    if (const auto barco = filtro(req, "barco_id")) {
        select.where += QStringLiteral(" AND barco_id = ?");
        select.params.push_back(*barco);
    }
    // A given origem replaces the main-box condition instead of adding to it: asking for
    // "caixa_13" lists that reserve box, and a request that leaves origem out never reaches this
    // branch.
    if (const auto origem = filtro(req, "origem")) {
        select.where += QStringLiteral(" AND origem = ?");
        select.params.push_back(*origem);
    } else {
        // Nothing is pushed to params here, so this SQL fragment must stay free of placeholders; a
        // "?" inside it would take the value meant for the next filter.
        select.where += QStringLiteral(" AND ") + QLatin1String(ledger::kSqlCaixaPrincipal);
    }
    if (const auto fornecedor = filtro(req, "fornecedor_id")) {
        select.where += QStringLiteral(" AND fornecedor_id = ?");
        select.params.push_back(*fornecedor);
    }
    // Dates are stored as year, month, day with leading zeros, so comparing them as text orders
    // them as dates. Either bound may be given alone.
    if (const QString inicio = dataDoFiltro(req, "data_inicio"); !inicio.isEmpty()) {
        select.where += QStringLiteral(" AND data >= ?");
        select.params.push_back(inicio);
    }
    // The last day is included, so the same date in data_inicio and data_fim gives the movements
    // of that one day.
    if (const QString fim = dataDoFiltro(req, "data_fim"); !fim.isEmpty()) {
        select.where += QStringLiteral(" AND data <= ?");
        select.params.push_back(fim);
    }
    return jsonTextReply(pagedJson(req.store(), select, paging.size, paging.offset()));
}

// Open payables whose due date has passed become overdue.
Reply atualizarVencidas(Request& req) {
    // Sent by whoever lists the payables; it changes only what that list shows.
    requirePermission(req, "financeiro", "pagar", "ver");
    const CurrentUser& user = currentUser(req);
    // The day is written in the same ISO form as vencimento, because the UPDATE below compares the
    // two as text.
    const QString hoje = req.today().toString(Qt::ISODate);
    // The strict comparison leaves a payable due today open until tomorrow. Only "aberta" rows
    // change: one that is authorised, paid or awaiting authorisation keeps its status however late
    // it is. A second call on the same day finds nothing left to change, and each changed row gets
    // a new versao from the trigger because its status differs.
    req.store().exec(QStringLiteral("UPDATE contas_pagar SET status = 'vencida' "
                                    "WHERE conta_id = ? AND status = 'aberta' AND vencimento < ?"),
                     {user.contaId, hoje});
    return jsonReply(QJsonObject{{"ok", true}});
}

// Money that enters or leaves a main box without being earned or spent: loans and their repayment,
// transfers between the boats and adjustments of the box. The box balance counts them; income and result
// never do.
const char* const kSqlOperacional =
    "COALESCE(referencia_tipo, '') NOT IN ('emprestimo', 'transferencia', 'acerto_caixa') AND NOT "
    "(COALESCE(referencia_tipo, '') = 'conta_pagar' AND referencia_id IN "
    "(SELECT id FROM contas_pagar WHERE origem = 'emprestimo'))";

// What is still to be received: the open amounts of "aberta", "vencida" and "parcial". A customer credit
// is money owed to the customer, never counted here.
const char* const kSqlAReceber = "SELECT COALESCE(SUM(valor - valor_recebido), 0) FROM contas_receber "
                                 "WHERE conta_id = ? AND status IN ('aberta', 'vencida', 'parcial')";

// The organisation's figures: main boxes (reserve boxes are money set aside, not the boats' cash), open
// payables and receivables, and one line per boat whose "saldo_caixa" is what the client sums from the
// boat's main-box statement. Income ("receitas", a boat's "receita") is what sales receipts and other
// operating entries brought into the main boxes, and the result and a boat's "lucro" take the operating
// outflows from it; every sum is given in whole cents.
Reply consolidado(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    // Held until the reply is built, so that the totals and the boat lines are read as one set,
    // with no holder of the same mutex writing between two of the queries.
    std::lock_guard lock(store.mutex());
    // Runs a query that yields one number and rounds it to cents, because adding REAL amounts can
    // leave a binary remainder. The queries wrap SUM in COALESCE, so an organisation without rows
    // gives 0 and not null.
    auto soma = [&](const QString& sql, const Store::Params& params) {
        return ledger::centavos(store.scalar(sql, params).toDouble());
    };
    const QString principal = QLatin1String(ledger::kSqlCaixaPrincipal);
    // The COALESCE in this condition matters: in SQL, NULL NOT IN (...) is null and would drop the
    // row, so a plain cash entry without a reference would vanish from the income. With '' in its
    // place the entry counts as operating.
    const QString operacional = QLatin1String(kSqlOperacional);
    // Sums of one boat's (or every boat's) main box: all of it, or its operating part.
    auto caixa = [&](const char* tipo, const QVariant& barco, bool soOperacional) {
        QString sql = QStringLiteral("SELECT COALESCE(SUM(valor), 0) FROM movimentos_caixa "
                                     "WHERE conta_id = ? AND tipo = ? AND ") +
                      principal;
        // The values follow the order of the placeholders: organisation, tipo, then the boat if
        // there is one. The two fixed fragments hold no placeholders, so where they stand does not
        // disturb this order.
        Store::Params p{user.contaId, QString::fromLatin1(tipo)};
        // An invalid QVariant stands for all boats. It then also takes in movements whose barco_id
        // is null, which belong to no boat line, so the boat lines need not add up to the totals.
        if (barco.isValid()) {
            sql += QStringLiteral(" AND barco_id = ?");
            p.push_back(barco);
        }
        if (soOperacional)
            sql += QStringLiteral(" AND ") + operacional;
        return soma(sql, p);
    };
    const Store::Params conta{user.contaId};
    // These two take every main-box movement and give the balance. The next two take only the
    // operating ones and give income and result, so a loan received raises "saldo" but not
    // "resultado".
    const double entradas = caixa("entrada", {}, false);
    const double saidas = caixa("saida", {}, false);
    const double receitas = caixa("entrada", {}, true);
    const double despesas = caixa("saida", {}, true);
    // Every status but "paga" counts, including payables still waiting for authorisation, and a
    // partial payment lowers the sum: the seeded 3120.00 with 1000.00 paid adds 2120.00. The eight
    // seeded payables of one boat come to 23626.40 pending.
    const double aPagar = soma("SELECT COALESCE(SUM(valor - valor_pago), 0) FROM contas_pagar "
                               "WHERE conta_id = ? AND status <> 'paga'",
                               conta);
    // For one boat's seeded sales this is 12400.00 + (9800.00 - 4000.00) + 15350.00 + 1450.00 =
    // 35000.00. The 300.00 customer credit is a row of the same table with nothing received on it,
    // and only its status "credito" keeps it out.
    const double aReceber = soma(QLatin1String(kSqlAReceber), conta);
    QJsonArray porBarco;
    // Each boat costs five more queries: four box sums and the trip count. The boats are not
    // filtered by ativo, so an inactive one has its line too.
    for (const auto& b : store.query(
             QStringLiteral("SELECT id, nome FROM barcos WHERE conta_id = ? ORDER BY rowid"), conta)) {
        const QVariant barco = b.value("id");
        const double receita = caixa("entrada", barco, true);
        const qint64 viagens =
            store
                .scalar(QStringLiteral("SELECT COUNT(*) FROM viagens WHERE conta_id = ? AND barco_id = ?"),
                        {user.contaId, barco})
                .toLongLong();
        // "lucro" and "saldo_caixa" can lie far apart. The seeded net purchase of 24000.00 is
        // marked "acerto_caixa", so it lowers the balance and leaves the profit as it was. Both
        // differences are rounded again, since subtracting two rounded doubles can leave a tail of
        // its own.
        porBarco.append(QJsonObject{
            {"barco_id", barco.toString()},
            {"barco", b.value("nome").toString()},
            {"receita", receita},
            {"lucro", ledger::centavos(receita - caixa("saida", barco, true))},
            {"saldo_caixa", ledger::centavos(caixa("entrada", barco, false) - caixa("saida", barco, false))},
            {"viagens", viagens}});
    }
    return jsonReply(QJsonObject{
        {"totais", QJsonObject{{"receitas", receitas},
                               {"a_receber", aReceber},
                               {"a_pagar", aPagar},
                               {"resultado", ledger::centavos(receitas - despesas)}}},
        {"por_barco", porBarco},
        {"caixa", QJsonObject{{"entradas", entradas},
                              {"saidas", saidas},
                              {"saldo", ledger::centavos(entradas - saidas)}}},
        {"contas_pagar", QJsonObject{{"pendente", aPagar}}},
        {"contas_receber", QJsonObject{{"pendente", aReceber}}}});
}

} // namespace

void schema(Store& store) {
    // In the indexes for the lists, the columns compared with "=" come first and seq last, so the
    // rows that match are already in list order. A new filter that should page as cheaply needs an
    // index of the same shape.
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
    pago_em TEXT,
    fornecedor_id TEXT,
    despesa_id TEXT,
    origem TEXT,
    competencia_mes TEXT,
    solicitado_por TEXT,
    solicitado_em TEXT,
    autorizado_pagamento_em TEXT,
    autorizado_pagamento_por TEXT,
    pacotes_json TEXT NOT NULL DEFAULT '[]',
    versao INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE IF NOT EXISTS contas_receber (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    conta_id TEXT NOT NULL,
    barco_id TEXT,
    categoria TEXT NOT NULL DEFAULT '',
    descricao TEXT NOT NULL,
    comprador_id TEXT,
    comprador_nome TEXT,
    fornecedor_id TEXT,
    fornecedor_nome TEXT,
    venda_id TEXT,
    valor REAL NOT NULL,
    valor_recebido REAL NOT NULL DEFAULT 0,
    credito_gerado REAL NOT NULL DEFAULT 0,
    -- The receivable whose receipt left this customer credit.
    origem_conta_id TEXT,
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
    fornecedor_id TEXT,
    referencia_tipo TEXT,
    referencia_id TEXT
);
-- The cheque wallet: cheques received ("cheque") and supplier credits ("credito_fornecedor"). A cheque is
-- "carteira" until it is cleared ("compensado") or put in a bundle ("pacote"), then "usado" once the bundle
-- pays.
CREATE TABLE IF NOT EXISTS caixa_cheques (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    conta_id TEXT NOT NULL,
    barco_id TEXT,
    tipo TEXT NOT NULL,
    numero_cheque TEXT NOT NULL DEFAULT '',
    valor REAL NOT NULL,
    vencimento TEXT,
    descricao TEXT NOT NULL,
    comprador_nome TEXT,
    fornecedor_id TEXT,
    fornecedor_nome TEXT,
    conta_receber_id TEXT,
    pacote_id TEXT,
    origem_pacote_id TEXT,
    status TEXT NOT NULL DEFAULT 'carteira',
    compensado_em TEXT
);
CREATE TABLE IF NOT EXISTS pacotes_cheque (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    conta_id TEXT NOT NULL,
    conta_pagar_id TEXT NOT NULL,
    fornecedor_id TEXT,
    barco_id TEXT,
    complemento_dinheiro REAL NOT NULL DEFAULT 0,
    total_cheques REAL NOT NULL DEFAULT 0,
    total_creditos REAL NOT NULL DEFAULT 0,
    total_pacote REAL NOT NULL DEFAULT 0,
    pago_em TEXT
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
CREATE INDEX IF NOT EXISTS movimentos_caixa_referencia ON movimentos_caixa(referencia_id);
CREATE INDEX IF NOT EXISTS caixa_cheques_carteira ON caixa_cheques(conta_id, status, barco_id, seq);
CREATE INDEX IF NOT EXISTS caixa_cheques_pacote ON caixa_cheques(pacote_id);
CREATE INDEX IF NOT EXISTS caixa_cheques_receber ON caixa_cheques(conta_receber_id);
CREATE INDEX IF NOT EXISTS pacotes_cheque_conta ON pacotes_cheque(conta_pagar_id, seq);
)sql"));
    // A database file from before the version: every payable starts at its first.
    if (store
            .scalar(QStringLiteral(
                "SELECT COUNT(*) FROM pragma_table_info('contas_pagar') WHERE name = 'versao'"))
            .toInt() == 0)
        store.execScript(
            QStringLiteral("ALTER TABLE contas_pagar ADD COLUMN versao INTEGER NOT NULL DEFAULT 1;"));
    // What an approver saw is a version: any change of what the payable shows or owes makes a new one.
    store.execScript(QStringLiteral(R"sql(
CREATE TRIGGER IF NOT EXISTS contas_pagar_versao AFTER UPDATE ON contas_pagar
FOR EACH ROW WHEN NEW.versao = OLD.versao AND (
    NEW.barco_id IS NOT OLD.barco_id OR NEW.categoria IS NOT OLD.categoria OR
    NEW.descricao IS NOT OLD.descricao OR NEW.valor IS NOT OLD.valor OR NEW.valor_pago IS NOT OLD.valor_pago OR
    NEW.vencimento IS NOT OLD.vencimento OR NEW.status IS NOT OLD.status OR
    NEW.fornecedor_id IS NOT OLD.fornecedor_id OR NEW.origem IS NOT OLD.origem OR
    NEW.pacotes_json IS NOT OLD.pacotes_json)
BEGIN
    UPDATE contas_pagar SET versao = OLD.versao + 1 WHERE seq = NEW.seq;
END;
)sql"));
}

void routes(Router& router) {
    router.get("/contas-pagar", &listarContasPagar);
    // A POST because it changes rows; the other routes only read.
    router.post("/contas-pagar/atualizar-vencidas", &atualizarVencidas);
    router.get("/contas-receber", &listarContasReceber);
    router.get("/caixa", &listarMovimentos);
    router.get("/financeiro/consolidado", &consolidado);
}

namespace {

// One payable to seed for each active boat. The status is written as given and not worked out from
// the dates or amounts, so the values of a row have to agree with each other: "vencida" goes with
// a negative venceEmDias, and "paga" with pago equal to valor.
struct DemoPagar {
    const char* categoria;
    const char* descricao;
    double valor;
    int venceEmDias; // from today; negative: already due
    const char* status;
    double pago; // already paid (a partial payment when below valor)
};

// More than three payables mention diesel, so a search shows its limit per category. One of each status,
// a partial payment and (the ice) a pending cheque bundle.
const DemoPagar kPagar[] = {
    {"Combustível", "Óleo diesel - abastecimento de saída", 8450.00, 10, "aberta", 0},
    {"Combustível", "Óleo diesel - complemento", 2310.50, -4, "vencida", 0},
    {"Combustível", "Óleo diesel - retorno", 3120.00, 25, "autorizada", 1000.00},
    {"Combustível", "Óleo diesel - reserva", 1500.00, -30, "paga", 1500.00},
    {"Gelo", "Gelo em escamas", 1890.00, 5, "autorizada", 0},
    {"Manutenção", "Revisão do motor", 5600.00, 40, "aguardando_autorizacao", 0},
    {"Rancho", "Rancho da tripulação", 2275.90, 2, "aberta", 0},
    {"Redes", "Reparo de redes", 980.00, -12, "autorizada", 0},
};
// Has to follow the position of the ice row in kPagar, because pagar numbers its rows from 1 and
// carteiraEPacote rebuilds the payable's id from this number. A row inserted above the ice would
// hang the bundle on another payable.
constexpr int kPagarComPacote = 5; // "Gelo em escamas", 1-based

// One part of a receipt. "CH" puts a cheque in the wallet; any other form becomes a cash entry
// with the form in brackets after the description.
struct Parte {
    const char* forma; // "Dinheiro", "PIX", "CH"
    double valor;
};

// One sale to seed. When semVencimento is set, venceEmDias is ignored and the due date is stored
// as null. The amount received is added up from partes, but status is taken as written, so the two
// must match: 2500.00 + 1500.00 against 9800.00 is "parcial".
struct DemoReceber {
    const char* descricao;
    int comprador; // index into the organisation's buyers
    double valor;
    int venceEmDias;
    bool semVencimento;
    const char* status;
    std::initializer_list<Parte> partes;
};

const DemoReceber kReceber[] = {
    {"Venda de pescado - lote 1", 0, 12400.00, 0, false, "aberta", {}},
    {"Venda de pescado - lote 2", 1, 9800.00, 7, false, "parcial", {{"Dinheiro", 2500.00}, {"PIX", 1500.00}}},
    {"Venda de pescado - lote 3",
     0,
     6100.00,
     -3,
     false,
     "recebida",
     {{"Dinheiro", 3000.00}, {"CH", 1000.00}, {"CH", 1000.00}, {"CH", 1100.00}}},
    {"Venda de pescado - lote 4", 2, 15350.00, -10, false, "vencida", {}},
    {"Venda de pescado - lote 5", 1, 3200.00, -1, false, "recebida", {{"PIX", 3500.00}}},
    {"Venda no cais", 2, 1450.00, 0, true, "aberta", {}},
};

// The id and name of a supplier or a buyer, the two columns the seeded rows copy.
struct Cadastro {
    QString id;
    QString nome;
};

// Loads an organisation's suppliers or buyers in the order they were stored, so that an index
// picks the same one on each run. The table name is pasted into the SQL because a placeholder can
// stand only for a value; the callers pass fixed names.
std::vector<Cadastro> cadastros(Store& store, const char* tabela, const QString& contaId) {
    std::vector<Cadastro> out;
    for (const auto& r :
         store.query(QStringLiteral("SELECT id, nome FROM %1 WHERE conta_id = ? ORDER BY rowid")
                         .arg(QLatin1String(tabela)),
                     {contaId}))
        out.push_back({r.value("id").toString(), r.value("nome").toString()});
    return out;
}

// Picks the id or the name, as campo says, of the entry at i, wrapping round a short list: with
// three suppliers, index 5 gives 5 % 3 = 2, the third. The same i always gives an id and a name
// from the same entry. An empty list gives null, so a boat can be seeded without suppliers or
// buyers.
QVariant nomeOuNulo(const std::vector<Cadastro>& lista, size_t i, QString Cadastro::*campo) {
    return lista.empty() ? QVariant() : QVariant(lista[i % lista.size()].*campo);
}

// Writes the demo records of one boat, with the boat's data shared by all its methods. seed fills
// the fields by position, so their order here must match the list there. It only refers to the
// store and must not outlive it.
struct SeedBarco {
    Store& store;
    QString contaId;
    QString barcoId;
    QString chave; // stable id prefix
    QDate hoje;
    std::vector<Cadastro> fornecedores;
    std::vector<Cadastro> compradores;

    // Turns a label into an id that belongs to this boat. The id columns are UNIQUE, so two
    // records of a boat must never use the same label.
    QString sid(const QString& what) const { return stableId(chave + ':' + what); }

    // Inserts one cash movement; an argument left out is stored as null. Only reservas passes an
    // origem. The daily cash, payments and receipts leave it null, and the reference then tells
    // which payable or receivable a movement came from.
    void movimento(const QString& id, const char* tipo, double valor, const QString& descricao,
                   const QDate& data, const QVariant& origem = {}, const QVariant& refTipo = {},
                   const QVariant& refId = {}, const QVariant& fornecedor = {}) {
        store.exec(
            QStringLiteral("INSERT INTO movimentos_caixa (id, conta_id, barco_id, tipo, valor, descricao, "
                           "data, origem, referencia_tipo, referencia_id, fornecedor_id) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, contaId, barcoId, QString::fromLatin1(tipo), valor, descricao, data.toString(Qt::ISODate),
             origem, refTipo, refId, fornecedor});
    }

    // Puts one cheque in the wallet. An invalid date is stored as null rather than as empty text,
    // which is how a cheque without a due date is written. For a bundled cheque, status "pacote"
    // and the bundle's id have to be given together.
    QString cheque(const QString& id, const QString& numero, double valor, const QDate& vencimento,
                   const QString& descricao, const QVariant& comprador, const QVariant& contaReceber,
                   const QString& status = QStringLiteral("carteira"), const QVariant& pacote = {}) {
        store.exec(
            QStringLiteral("INSERT INTO caixa_cheques (id, conta_id, barco_id, tipo, numero_cheque, valor, "
                           "vencimento, descricao, comprador_nome, conta_receber_id, status, pacote_id) "
                           "VALUES (?, ?, ?, 'cheque', ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, contaId, barcoId, numero, valor,
             vencimento.isValid() ? QVariant(vencimento.toString(Qt::ISODate)) : QVariant(), descricao, comprador,
             contaReceber, status, pacote});
        return id;
    }

    // Supplier credits live in the cheque table under their own tipo, with a supplier where a
    // cheque has a buyer, and with neither number nor due date. The index goes through nomeOuNulo
    // twice, so id and name belong together.
    QString credito(const QString& id, double valor, size_t fornecedor, const QString& status,
                    const QVariant& pacote) {
        store.exec(
            QStringLiteral("INSERT INTO caixa_cheques (id, conta_id, barco_id, tipo, valor, descricao, "
                           "fornecedor_id, fornecedor_nome, status, pacote_id) "
                           "VALUES (?, ?, ?, 'credito_fornecedor', ?, ?, ?, ?, ?, ?)"),
            {id, contaId, barcoId, valor, QStringLiteral("Crédito de devolução"),
             nomeOuNulo(fornecedores, fornecedor, &Cadastro::id),
             nomeOuNulo(fornecedores, fornecedor, &Cadastro::nome), status, pacote});
        return id;
    }

    void pagar() {
        int n = 0;
        for (const DemoPagar& p : kPagar) {
            ++n;
            // Built from the boat's id without the prefix that sid adds. carteiraEPacote repeats
            // this exact text to find the ice payable, so the two must change together.
            const QString id = stableId(QStringLiteral("conta-pagar:%1:%2").arg(barcoId).arg(n));
            const bool paga = QLatin1String(p.status) == QLatin1String("paga");
            const QDate vencimento = hoje.addDays(p.venceEmDias);
            // A payable that is authorised, paid or awaiting authorisation must have been
            // requested, so these three get a requester and a request date. The "aberta" and
            // "vencida" ones keep null there.
            const bool solicitada = QLatin1String(p.status) != QLatin1String("aberta") &&
                                    QLatin1String(p.status) != QLatin1String("vencida");
            // Paid implies authorised. The request is dated two days ago and the authorisation
            // yesterday, so the two steps stand in order.
            const bool autorizada = QLatin1String(p.status) == QLatin1String("autorizada") || paga;
            store.exec(QStringLiteral(
                           "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, "
                           "valor_pago, vencimento, status, pago_em, fornecedor_id, solicitado_por, "
                           "solicitado_em, autorizado_pagamento_por, autorizado_pagamento_em) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {id, contaId, barcoId, QString::fromUtf8(p.categoria), QString::fromUtf8(p.descricao),
                        p.valor, p.pago, vencimento.toString(Qt::ISODate), QString::fromLatin1(p.status),
                        paga ? QVariant(vencimento.toString(Qt::ISODate)) : QVariant(),
                        nomeOuNulo(fornecedores, size_t(n), &Cadastro::id),
                        solicitada ? QVariant(QStringLiteral("Financeiro")) : QVariant(),
                        solicitada ? QVariant(hoje.addDays(-2).toString(Qt::ISODate)) : QVariant(),
                        autorizada ? QVariant(QStringLiteral("Administrador")) : QVariant(),
                        autorizada ? QVariant(hoje.addDays(-1).toString(Qt::ISODate)) : QVariant()});
            // Whatever valor_pago holds must also have left the box. Two rows get here: the paid
            // 1500.00, dated on its due date, and the partial 1000.00, dated yesterday.
            if (p.pago > 0)
                movimento(sid(QStringLiteral("movimento:pagar:%1").arg(n)), "saida", p.pago,
                          QString::fromUtf8(p.descricao), paga ? vencimento : hoje.addDays(-1), {},
                          QStringLiteral("conta_pagar"), id,
                          nomeOuNulo(fornecedores, size_t(n), &Cadastro::id));
        }
    }

    void receber() {
        int n = 0;
        for (const DemoReceber& r : kReceber) {
            ++n;
            const QString id = stableId(QStringLiteral("conta-receber:%1:%2").arg(barcoId).arg(n));
            double recebido = 0;
            for (const Parte& parte : r.partes)
                recebido += parte.valor;
            // What was received beyond the amount due becomes credit: 3500.00 on 3200.00 leaves
            // 300.00, and the insert below stores only 3200.00 as received. An exact receipt, such
            // as the 6100.00 of lot 3, leaves none.
            const double credito = recebido > r.valor ? recebido - r.valor : 0.0;
            const QVariant comprador = nomeOuNulo(compradores, size_t(r.comprador), &Cadastro::nome);
            const QDate recebidoEm = hoje.addDays(-2);
            store.exec(
                QStringLiteral("INSERT INTO contas_receber (id, conta_id, barco_id, categoria, descricao, "
                               "comprador_id, comprador_nome, valor, valor_recebido, credito_gerado, "
                               "vencimento, status, recebido_em) "
                               "VALUES (?, ?, ?, 'venda', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, contaId, barcoId, QString::fromUtf8(r.descricao),
                 nomeOuNulo(compradores, size_t(r.comprador), &Cadastro::id), comprador, r.valor,
                 std::min(recebido, r.valor), credito,
                 r.semVencimento ? QVariant() : QVariant(hoje.addDays(r.venceEmDias).toString(Qt::ISODate)),
                 QString::fromLatin1(r.status),
                 recebido > 0 ? QVariant(recebidoEm.toString(Qt::ISODate)) : QVariant()});
            int parte = 0;
            for (const Parte& p : r.partes) {
                ++parte;
                const QString pid = sid(QStringLiteral("receber:%1:%2").arg(n).arg(parte));
                // A cheque goes to the wallet and makes no cash movement, so lot 3 brings 3000.00
                // into the box and 3100.00 in cheques. The number joins sale and part: sale 3,
                // part 2 gives 850100 + 30 + 2 = 850132, due in 20 days. With ten parts or more
                // the numbers would run into those of the next sale.
                if (QLatin1String(p.forma) == QLatin1String("CH"))
                    cheque(pid, QStringLiteral("%1").arg(850100 + n * 10 + parte), p.valor,
                           hoje.addDays(10 * parte), QString::fromUtf8(r.descricao), comprador, id);
                else
                    movimento(
                        pid, "entrada", p.valor,
                        QStringLiteral("%1 (%2)").arg(QString::fromUtf8(r.descricao), QLatin1String(p.forma)),
                        recebidoEm, {}, QStringLiteral("conta_receber"), id);
            }
            // The credit is a receivable row of its own, tied to the sale through origem_conta_id.
            // The cash movement above already holds the full 3500.00, so no second movement is
            // made for it.
            if (credito > 0)
                store.exec(QStringLiteral("INSERT INTO contas_receber (id, conta_id, barco_id, categoria, "
                                          "descricao, comprador_id, comprador_nome, valor, status, "
                                          "origem_conta_id, recebido_em) "
                                          "VALUES (?, ?, ?, 'credito', ?, ?, ?, ?, 'credito', ?, ?)"),
                           {sid(QStringLiteral("credito:%1").arg(n)), contaId, barcoId,
                            QStringLiteral("Crédito do cliente - %1").arg(QString::fromUtf8(r.descricao)),
                            nomeOuNulo(compradores, size_t(r.comprador), &Cadastro::id), comprador, credito,
                            id, recebidoEm.toString(Qt::ISODate)});
        }
    }

    // The ice payable waits with a bundle of one wallet cheque, one supplier credit and cash; the wallet
    // keeps further cheques and supplier credits of two suppliers of its own.
    void carteiraEPacote() {
        // Has to run after pagar, which inserts this payable; the last call below refreshes the
        // bundles kept on its row.
        const QString contaPagar =
            stableId(QStringLiteral("conta-pagar:%1:%2").arg(barcoId).arg(kPagarComPacote));
        const QString pacote = sid(QStringLiteral("pacote:1"));
        const double ch = 1100.00;
        const double cr = 300.00;
        // Cash fills what cheque and credit leave open: 1890.00 - 1100.00 - 300.00 = 490.00, so
        // the bundle totals exactly the payable. The 1890.00 repeats the amount of the ice row in
        // kPagar and must change with it.
        const double complemento = 1890.00 - ch - cr;
        cheque(sid(QStringLiteral("cheque:pacote")), QStringLiteral("850777"), ch, hoje.addDays(12),
               QStringLiteral("Venda de pescado - lote 0"), nomeOuNulo(compradores, 0, &Cadastro::nome), {},
               QStringLiteral("pacote"), pacote);
        // The index is the payable's own number, the same one pagar used to choose its supplier,
        // so the credit, the bundle and the payable name one supplier.
        credito(sid(QStringLiteral("credito:pacote")), cr, size_t(kPagarComPacote), QStringLiteral("pacote"),
                pacote);
        credito(sid(QStringLiteral("credito:carteira")), 250.00, 2, QStringLiteral("carteira"), {});
        // A second supplier's credit, and a cheque taken without a due date: the bundle offers each credit
        // only to its own supplier's payables, and the wallet shows the cheque as "sem vencimento".
        credito(sid(QStringLiteral("credito:carteira:2")), 180.00, 1, QStringLiteral("carteira"), {});
        cheque(sid(QStringLiteral("cheque:sem-vencimento")), QStringLiteral("850901"), 640.00, QDate(),
               QStringLiteral("Venda no cais"), nomeOuNulo(compradores, 2, &Cadastro::nome), {});
        // pago_em is left out and stays null: the bundle is prepared but not paid, which fits the
        // payable's valor_pago of 0 and the status "pacote" of its cheque and credit.
        store.exec(QStringLiteral(
                       "INSERT INTO pacotes_cheque (id, conta_id, conta_pagar_id, fornecedor_id, barco_id, "
                       "complemento_dinheiro, total_cheques, total_creditos, total_pacote) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {pacote, contaId, contaPagar,
                    nomeOuNulo(fornecedores, size_t(kPagarComPacote), &Cadastro::id), barcoId, complemento,
                    ch, cr, ch + cr + complemento});
        // Must come after the bundle, its cheque and its credit are stored, so that the copy kept
        // on the payable is made with all of them in place.
        ledger::atualizarPacotesDaConta(store, contaPagar);
    }

    // A fortnight of daily cash with a large purchase that keeps the box below zero for a few days.
    void diasDeCaixa(bool comSaldoNegativo) {
        // Runs from the oldest day to yesterday, so within this loop the insertion order, which
        // the list follows, is also the order of the dates.
        for (int d = 20; d >= 1; --d) {
            const QDate dia = hoje.addDays(-d);
            // The reference type "acerto_caixa" keeps this purchase out of the operating outflows,
            // while the box balance still falls by 24000.00.
            if (comSaldoNegativo && d == 15)
                movimento(sid(QStringLiteral("dia:%1:compra").arg(d)), "saida", 24000.00,
                          QStringLiteral("Compra de rede de arrasto"), dia, {},
                          QStringLiteral("acerto_caixa"));
            // Has no reference, so unlike the purchase it counts as income too.
            if (comSaldoNegativo && d == 9)
                movimento(sid(QStringLiteral("dia:%1:venda").arg(d)), "entrada", 21000.00,
                          QStringLiteral("Venda de pescado no cais"), dia);
            // The amount depends on the day so that the entries differ: day 18 gives 420.00 + 35.5
            // * 18 = 1059.00, and day 3 gives 526.50.
            if (d % 3 == 0)
                movimento(sid(QStringLiteral("dia:%1:entrada").arg(d)), "entrada", 420.00 + 35.5 * d,
                          QStringLiteral("Venda de peixe miúdo"), dia);
            if (d % 4 == 0)
                movimento(sid(QStringLiteral("dia:%1:saida").arg(d)), "saida", 180.75,
                          QStringLiteral("Gelo e embalagens"), dia);
        }
    }

    // Monthly provisions of the three reserve boxes over three years, with the spending each box exists for.
    void reservas() {
        // Starts on 5 January two years back. Staying on the 5th means addMonths never has to
        // shorten a date at the end of a month.
        const QDate inicio(hoje.year() - 2, 1, 5);
        // A month counts once its 5th has come: on 4 March the last provision is February's, 26
        // months in all, and a day later there are 27.
        for (QDate mes = inicio; mes <= hoje; mes = mes.addMonths(1)) {
            // Year and month go into each id, so a box has one provision per month; the
            // withdrawals add an "s" to the prefix to stay apart from it.
            const QString m = mes.toString(QStringLiteral("yyyy-MM"));
            movimento(sid("r13:" + m), "entrada", 750.00, QStringLiteral("Provisão mensal do 13º"), mes,
                      QStringLiteral("caixa_13"));
            movimento(sid("rferias:" + m), "entrada", 560.00, QStringLiteral("Provisão mensal de férias"),
                      mes, QStringLiteral("caixa_ferias"));
            movimento(sid("rmanut:" + m), "entrada", 1200.00, QStringLiteral("Provisão mensal de manutenção"),
                      mes, QStringLiteral("caixa_manutencao"));
            // Twelve provisions of 750.00 make 9000.00 in a year, which covers the 8400.00 paid
            // out on 19 December.
            if (mes.month() == 12)
                movimento(sid("r13s:" + m), "saida", 8400.00, QStringLiteral("Pagamento do 13º salário"),
                          mes.addDays(14), QStringLiteral("caixa_13"));
            if (mes.month() == 1 || mes.month() == 7)
                movimento(sid("rferiass:" + m), "saida", 3100.00, QStringLiteral("Férias da tripulação"),
                          mes.addDays(10), QStringLiteral("caixa_ferias"));
            // True in April, August and December, three withdrawals a year.
            if (mes.month() % 4 == 0)
                movimento(sid("rmanuts:" + m), "saida", 2650.40, QStringLiteral("Manutenção do motor"),
                          mes.addDays(20), QStringLiteral("caixa_manutencao"));
        }
    }
};

} // namespace

// Fills the finance tables for every boat of every organisation, reading the boats first and the
// suppliers and buyers of each boat's organisation. Without boats it writes nothing. The inserts
// are plain and the ids are the same for the same boat, so it expects tables that do not hold
// these rows yet.
void seed(Store& store, const SeedContext& ctx) {
    const QDate hoje = ctx.today();
    const auto barcos = store.query(QStringLiteral("SELECT id, conta_id, ativo FROM barcos ORDER BY rowid"));
    // One transaction around all boats saves SQLite a commit for each of the many inserts.
    store.transaction([&] {
        int indice = 0;
        for (const auto& b : barcos) {
            const QString contaId = b.value("conta_id").toString();
            // The values go in by position, in the order of SeedBarco's fields. The prefix
            // contains the boat's id, which keeps the ids of two boats apart even where their
            // labels are equal.
            SeedBarco s{store,
                        contaId,
                        b.value("id").toString(),
                        QStringLiteral("ledger:") + b.value("id").toString(),
                        hoje,
                        cadastros(store, "fornecedores", contaId),
                        cadastros(store, "compradores", contaId)};
            s.reservas();
            // An inactive boat keeps the reserves written just above but gets no daily cash,
            // payables, sales or cheques.
            if (!b.value("ativo").toBool())
                continue;
            // The index moves only for active boats and runs on across organisations, so the large
            // purchase falls on the second active boat of the whole database, not on one in each
            // organisation.
            s.diasDeCaixa(indice == 1);
            s.pagar();
            s.receber();
            s.carteiraEPacote();
            ++indice;
        }
    });
}

} // namespace standin::financeiro
