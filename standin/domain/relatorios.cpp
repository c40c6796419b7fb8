// The report queries: figures of a period and a scope, computed from the service's own trips, statements and
// ledger, so a report agrees with the screens that show the same records one by one.
#include "domain/relatorios.h"

#include "core/clock/clock_providers.h"
#include "domain/acertos.h"
#include "domain/financeiro_despesas.h"
#include "domain/financeiro_ledger.h"
#include "domain/viagens_vendas.h"
#include "features/acertos/data/acerto_vales.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/permissions.h"
#include "server/router.h"
#include "server/server.h"
#include "shared/pdf/pdf_theme.h"
#include "store/store.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace standin::relatorios {
namespace {

// Rounds to whole cents, halves away from zero, and so clears the residue of binary sums: 0.1 +
// 0.2 gives 0.30000000000000004 and comes out as 0.3.
double centavos(double v) {
    return std::round(v * 100.0) / 100.0;
}

// Adds the lines at full precision and rounds once at the end. A line without a valor counts as 0,
// and an empty list gives 0.
double somaValores(const QJsonArray& linhas) {
    double total = 0;
    for (const QJsonValue& l : linhas)
        total += l.toObject().value(QLatin1String("valor")).toDouble();
    return centavos(total);
}

// A missing parameter gives none and leaves the decision to the caller, but one sent empty is
// refused. The pattern fixes the shape and QDate the calendar, so 2024-02-30 passes the first and
// fails the second. The text itself is returned because the queries compare dates as text, which
// matches date order only with zero-padded, ten-character dates.
std::optional<QString> lerData(Request& req, const QString& nome) {
    const std::optional<QString> valor = req.query(nome);
    if (!valor)
        return std::nullopt;
    static const QRegularExpression formato(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!formato.match(*valor).hasMatch() || !QDate::fromString(*valor, Qt::ISODate).isValid())
        throw httpError(422, QStringLiteral("Data inválida em %1: use aaaa-mm-dd.").arg(nome));
    return valor;
}

// The lock is taken before the filter is read, so the boat check and the figures see the same
// state of the store.
Reply dreViagens(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    const Filtro filtro = lerFiltro(req, user);
    return jsonReply(dreResumos(store, user.contaId, filtro));
}

// The boats of a scope: the one named, or every boat of the organisation for "todos".
QList<std::pair<QString, QString>> barcosDoEscopo(Store& store, const QString& contaId,
                                                  const std::optional<QString>& barcoId) {
    QList<std::pair<QString, QString>> out;
    QString sql = QStringLiteral("SELECT id, nome FROM barcos WHERE conta_id = ?");
    Store::Params params{contaId};
    if (barcoId) {
        sql += QStringLiteral(" AND id = ?");
        params.push_back(*barcoId);
    }
    // This order is also the order of the lines in the caixas report.
    for (const auto& b : store.query(sql + QStringLiteral(" ORDER BY ordem, rowid"), params))
        out.append({b.value(QStringLiteral("id")).toString(), b.value(QStringLiteral("nome")).toString()});
    return out;
}

// The dates are plain strings, not optionals, because lerFiltroCaixas refuses a request that lacks
// either one.
struct FiltroCaixas {
    std::optional<QString> barcoId; // none: every boat
    QString inicio;
    QString fim;
};

// "escopo" ("todos" or a boat of the organisation) and both dates are required; "origem", when sent, is the
// main box.
FiltroCaixas lerFiltroCaixas(Request& req, const CurrentUser& user) {
    FiltroCaixas f;
    // A missing escopo and a blank one both end up empty here, so neither is silently taken as
    // every boat.
    const QString escopo = req.query(QStringLiteral("escopo")).value_or(QString()).trimmed();
    if (escopo.isEmpty())
        throw httpError(422, QStringLiteral("Informe o escopo: um barco ou todos."));
    if (escopo != QLatin1String("todos")) {
        // The length is tested first, so an overlong id is refused without a query. A boat of
        // another organisation gets the same answer as one that doesn't exist.
        if (escopo.size() > 64 ||
            !req.store().queryOne(QStringLiteral("SELECT 1 FROM barcos WHERE id = ? AND conta_id = ?"),
                                  {escopo, user.contaId}))
            throw httpError(422, QStringLiteral("Barco não encontrado."));
        f.barcoId = escopo;
    }
    // A malformed date throws inside lerData with a message naming the parameter, so the check
    // below meets only missing ones.
    const std::optional<QString> inicio = lerData(req, QStringLiteral("data_inicio"));
    const std::optional<QString> fim = lerData(req, QStringLiteral("data_fim"));
    if (!inicio || !fim)
        throw httpError(422, QStringLiteral("Informe o período (aaaa-mm-dd)."));
    f.inicio = *inicio;
    f.fim = *fim;
    // The value is checked but not kept in the filter: the queries of both box reports restrict
    // themselves to the main box in any case.
    const std::optional<QString> origem = req.query(QStringLiteral("origem"));
    if (origem && *origem != QLatin1String("principal"))
        throw httpError(422, QStringLiteral("Origem inválida: use principal."));
    return f;
}

// One line per boat of the scope: the main box's balance now (every movement, as "/caixa" lists them) and
// its credits, debits and change between the two dates.
Reply caixas(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    const FiltroCaixas f = lerFiltroCaixas(req, user);
    // This is a piece of SQL, a condition joined on after "AND ". It takes no parameter of its
    // own, so the bound lists below carry just the account, boat and date values.
    const QString principal = QLatin1String(ledger::kSqlCaixaPrincipal);
    QJsonArray out;
    for (const auto& [id, nome] : barcosDoEscopo(store, user.contaId, f.barcoId)) {
        // An aggregate without GROUP BY gives one row even when nothing matches, which is why both
        // results are dereferenced without a test. COALESCE turns the NULL that SUM gives over no
        // rows into 0, so a boat without movements still gets its line, with zeros.
        const auto total = store.queryOne(
            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN tipo = 'entrada' THEN valor ELSE 0 END), 0) AS e, "
                           "COALESCE(SUM(CASE WHEN tipo = 'saida' THEN valor ELSE 0 END), 0) AS s "
                           "FROM movimentos_caixa WHERE conta_id = ? AND barco_id = ? AND ") +
                principal,
            {user.contaId, id});
        // The same sums, limited to the period. The day is cut out of data before comparing,
        // because a stamp such as 2024-03-31T18:00 sorts after 2024-03-31 as text and would
        // otherwise drop out of the last day.
        const auto periodo = store.queryOne(
            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN tipo = 'entrada' THEN valor ELSE 0 END), 0) AS e, "
                           "COALESCE(SUM(CASE WHEN tipo = 'saida' THEN valor ELSE 0 END), 0) AS s "
                           "FROM movimentos_caixa WHERE conta_id = ? AND barco_id = ? AND "
                           "substr(data, 1, 10) >= ? AND substr(data, 1, 10) <= ? AND ") +
                principal,
            {user.contaId, id, f.inicio, f.fim});
        const double e = periodo->value(QStringLiteral("e")).toDouble();
        const double s = periodo->value(QStringLiteral("s")).toDouble();
        // The balance now and the change in the period are independent figures: with 500.00 in and
        // 120.50 out between the dates, saldo_periodo is 379.50 whatever saldo_atual says. Each is
        // rounded after its subtraction.
        out.append(QJsonObject{
            {QStringLiteral("barco_id"), id},
            {QStringLiteral("barco"), nome},
            {QStringLiteral("saldo_atual"), centavos(total->value(QStringLiteral("e")).toDouble() -
                                                     total->value(QStringLiteral("s")).toDouble())},
            {QStringLiteral("entradas"), centavos(e)},
            {QStringLiteral("saidas"), centavos(s)},
            {QStringLiteral("saldo_periodo"), centavos(e - s)}});
    }
    return jsonReply(out);
}

// The main boxes' movements between the two dates, oldest first, each with the balance after it (the
// movements before the period included), as the cash statement reads them.
Reply caixasMovimentos(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    const FiltroCaixas f = lerFiltroCaixas(req, user);
    // There is an upper bound but no lower one, since the running balance needs the movements from
    // before the period too.
    QString sql = QStringLiteral("SELECT id, barco_id, tipo, valor, descricao, data FROM movimentos_caixa "
                                 "WHERE conta_id = ? AND substr(data, 1, 10) <= ? AND ") +
                  QLatin1String(ledger::kSqlCaixaPrincipal);
    Store::Params params{user.contaId, f.fim};
    if (f.barcoId) {
        sql += QStringLiteral(" AND barco_id = ?");
        params.push_back(*f.barcoId);
    }
    // One balance runs through all the rows, so with every boat in scope it is the joint balance
    // of their main boxes and not one per boat.
    double saldo = 0;
    QJsonArray out;
    // Within a day the movements follow seq, which fixes the balance shown after each of them.
    for (const auto& m : store.query(sql + QStringLiteral(" ORDER BY substr(data, 1, 10), seq"), params)) {
        const QString tipo = m.value(QStringLiteral("tipo")).toString();
        const double valor = m.value(QStringLiteral("valor")).toDouble();
        // A tipo other than entrada is taken off the balance. Rounding at every step keeps binary
        // residue from building up over a long history.
        saldo = centavos(tipo == QLatin1String("entrada") ? saldo + valor : saldo - valor);
        const QString data = m.value(QStringLiteral("data")).toString();
        // The skip comes after the balance was updated, so earlier movements count without being
        // listed. With 100 in on 28 February, 30 out on 2 March and a start of 1 March, the list
        // has one line, with a saldo of 70.
        if (data.left(10) < f.inicio)
            continue;
        out.append(QJsonObject{{QStringLiteral("id"), m.value(QStringLiteral("id")).toString()},
                               {QStringLiteral("barco_id"), m.value(QStringLiteral("barco_id")).toString()},
                               {QStringLiteral("data"), data},
                               {QStringLiteral("descricao"), m.value(QStringLiteral("descricao")).toString()},
                               {QStringLiteral("tipo"), tipo},
                               {QStringLiteral("valor"), valor},
                               {QStringLiteral("saldo"), saldo}});
    }
    return jsonReply(out);
}

// A yes-or-no filter: absent is no, and only "true" or "false" are read.
bool lerSimNao(Request& req, const QString& nome) {
    const std::optional<QString> v = req.query(nome);
    if (!v || *v == QLatin1String("false"))
        return false;
    if (*v == QLatin1String("true"))
        return true;
    // An empty value and forms such as 1 or TRUE end here too, so a mistyped filter isn't read as
    // no.
    throw httpError(422, QStringLiteral("Valor inválido em %1: use true ou false.").arg(nome));
}

// A report over a period: both dates are required.
Filtro lerFiltroComPeriodo(Request& req, const CurrentUser& user) {
    // After this call both dates hold a value, and the callers rely on it when they dereference
    // them for their SQL parameters.
    Filtro f = lerFiltro(req, user);
    if (!f.dataInicio || !f.dataFim)
        throw httpError(422, QStringLiteral("Informe o período (aaaa-mm-dd)."));
    return f;
}

// An unpaid item listed under a buyer or a supplier. valor is what is still pending, not the
// original amount, and vencimento stays a QVariant so that a missing due date can be told from a
// text.
struct ContaAberta {
    QString descricao;
    QVariant vencimento;
    double valor = 0;
};

// The due date goes out as it is stored, or as null when there is none, and each amount is rounded
// on its own.
QJsonArray contasAbertasJson(const QList<ContaAberta>& contas) {
    QJsonArray out;
    for (const ContaAberta& c : contas)
        out.append(QJsonObject{{QStringLiteral("descricao"), c.descricao},
                               {QStringLiteral("vencimento"), c.vencimento.isNull() || !c.vencimento.isValid()
                                                                  ? QJsonValue(QJsonValue::Null)
                                                                  : QJsonValue(c.vencimento.toString())},
                               {QStringLiteral("valor"), centavos(c.valor)}});
    return out;
}

// What each buyer bought in the period (sales dated in it, of the scope's trips) and how much of it the
// receivables of those sales have received or still wait for; a sale without a receivable was paid at once.
QJsonArray vendasPorCompradorDados(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    const Filtro f = lerFiltroComPeriodo(req, user);
    // The flag is applied after grouping and not in the SQL, so a buyer who still owes something
    // is shown with the full total, paid sales included.
    const bool somenteAberto = lerSimNao(req, QStringLiteral("somente_aberto"));
    // The receivables as the receivables list reads them: what each still waits for is the ledger's own
    // figure.
    const QString recebiveis = QStringLiteral("(SELECT seq, id, conta_id, barco_id, categoria, comprador_id, "
                                              "descricao, comprador_nome, valor, status, "
                                              "vencimento, ") +
                               QLatin1String(ledger::kSqlSaldoPendenteReceber) +
                               QStringLiteral(" AS saldo FROM contas_receber)");
    // The left joins keep a sale that has no buyer on record or no receivable. The name from the
    // buyers' register wins, with the one kept on the receivable as fallback. Each joined row adds
    // the sale's whole total, so the sums rely on a sale having at most one linked receivable.
    QString sql =
        QStringLiteral(
            "SELECT vv.viagem_id, vv.total, COALESCE(c.nome, cr.comprador_nome) AS comprador, cr.id AS "
            "cr_id, "
            "cr.descricao AS cr_descricao, cr.saldo AS cr_saldo, cr.status AS cr_status, "
            "cr.vencimento AS cr_vencimento "
            "FROM viagens_vendas vv JOIN viagens v ON v.id = vv.viagem_id AND v.conta_id = vv.conta_id "
            "LEFT JOIN compradores c ON c.id = vv.comprador_id AND c.conta_id = vv.conta_id "
            "LEFT JOIN vendas_recebiveis l ON l.conta_id = vv.conta_id AND l.venda_id = vv.id "
            "LEFT JOIN ") +
        recebiveis +
        QStringLiteral(
            " cr ON cr.id = l.conta_receber_id AND cr.conta_id = vv.conta_id "
            "WHERE vv.conta_id = ? AND substr(vv.data, 1, 10) >= ? AND substr(vv.data, 1, 10) <= ?");
    // The values must follow the order of the placeholders: account, start, end, then the boat
    // appended below.
    Store::Params params{user.contaId, *f.dataInicio, *f.dataFim};
    if (f.barcoId) {
        sql += QStringLiteral(" AND v.barco_id = ?");
        params.push_back(*f.barcoId);
    }
    // The running figures of one buyer, kept unrounded until the output. viagens is a set, so
    // several sales of the same trip count as one trip.
    struct Comprador {
        QString nome;
        QSet<QString> viagens;
        double total = 0, recebido = 0, aberto = 0;
        int recebidas = 0, abertas = 0, vencidas = 0;
        QList<ContaAberta> contas;
    };
    QList<Comprador> compradores;
    // Maps a name to a position in the list. The list keeps the order of first appearance, which
    // the stable sort later falls back on for equal totals.
    QHash<QString, qsizetype> indice;
    const QDate hojeData = req.today();
    // Finds a buyer's entry or creates it. The key is the name, so buyers with the same name share
    // a line, and sales without one gather under the empty name. The reference points into the
    // list and may go stale when a later call appends, so each loop below fetches it anew for
    // every row.
    auto compradorDe = [&](const QVariant& nomeV) -> Comprador& {
        const QString nome = nomeV.isNull() ? QString() : nomeV.toString();
        if (!indice.contains(nome)) {
            indice.insert(nome, compradores.size());
            compradores.append(Comprador{nome, {}, 0, 0, 0, 0, 0, 0, {}});
        }
        return compradores[indice.value(nome)];
    };
    // One receivable of a buyer's sale: what it still waits for is open, the rest of the sale was received.
    auto contarRecebivel = [&](Comprador& c, const QVariant& descricao, const QString& status,
                               const QVariant& venc, double saldo) {
        // A balance of no more than ledger::kCentavo counts as received in full, so a rounding
        // remainder doesn't keep a receivable open.
        if (saldo <= ledger::kCentavo) {
            ++c.recebidas;
            return;
        }
        c.aberto += saldo;
        // Either sign is enough: the stored status, or a due date that the ledger judges overdue
        // against today. Without a due date the status alone decides. Each open receivable adds to
        // just one of the two counts, while its balance goes into aberto in both cases.
        if (status == QLatin1String("vencida") ||
            (!venc.isNull() &&
             ledger::statusEmAberto(venc.toString().left(10), hojeData) == QLatin1String("vencida")))
            ++c.vencidas;
        else
            ++c.abertas;
        c.contas.append({descricao.toString(), venc, saldo});
    };
    for (const auto& r : store.query(sql + QStringLiteral(" ORDER BY vv.seq"), params)) {
        Comprador& c = compradorDe(r.value(QStringLiteral("comprador")));
        const double total = r.value(QStringLiteral("total")).toDouble();
        c.viagens.insert(r.value(QStringLiteral("viagem_id")).toString());
        c.total += total;
        // A sale without a receivable was paid at once.
        const bool comRecebivel = !r.value(QStringLiteral("cr_id")).isNull();
        const double saldo = comRecebivel ? r.value(QStringLiteral("cr_saldo")).toDouble() : 0.0;
        // A sale of 1000.00 whose receivable still waits for 400.00 adds 600.00 here, and
        // contarRecebivel adds the 400.00 to aberto.
        c.recebido += total - saldo;
        if (comRecebivel)
            contarRecebivel(c, r.value(QStringLiteral("cr_descricao")),
                            r.value(QStringLiteral("cr_status")).toString(),
                            r.value(QStringLiteral("cr_vencimento")), saldo);
    }
    // Sales receivables entered in the receivables ledger without a sale of a trip: a sale to that buyer all
    // the same, dated by its due date (one without a due date is owed now), so the report holds open exactly
    // what the receivables list holds open for the buyer.
    QString avulsas =
        QStringLiteral("SELECT COALESCE(c.nome, cr.comprador_nome) AS comprador, cr.descricao, cr.valor, "
                       "cr.status, cr.vencimento, cr.saldo FROM ") +
        recebiveis +
        QStringLiteral(" cr LEFT JOIN compradores c ON c.id = cr.comprador_id AND c.conta_id = cr.conta_id "
                       "WHERE cr.conta_id = ? AND cr.categoria = 'venda' AND NOT EXISTS (SELECT 1 FROM "
                       "vendas_recebiveis l WHERE l.conta_id = cr.conta_id AND l.conta_receber_id = cr.id) "
                       "AND COALESCE(substr(cr.vencimento, 1, 10), ?) >= ? AND "
                       "COALESCE(substr(cr.vencimento, 1, 10), ?) <= ?");
    // Today stands in for a missing due date in both bounds, so it is bound twice, each time just
    // before the date it is compared with. The NOT EXISTS in the query leaves out receivables tied
    // to a sale, which the first loop has already counted.
    const QString hoje = hojeData.toString(Qt::ISODate);
    Store::Params avulsasParams{user.contaId, hoje, *f.dataInicio, hoje, *f.dataFim};
    if (f.barcoId) {
        avulsas += QStringLiteral(" AND cr.barco_id = ?");
        avulsasParams.push_back(*f.barcoId);
    }
    // These rows join the same entries by name. They have no trip, so a buyer known only from them
    // is reported with 0 trips.
    for (const auto& r : store.query(avulsas + QStringLiteral(" ORDER BY cr.seq"), avulsasParams)) {
        Comprador& c = compradorDe(r.value(QStringLiteral("comprador")));
        const double valor = r.value(QStringLiteral("valor")).toDouble();
        const double saldo = r.value(QStringLiteral("saldo")).toDouble();
        c.total += valor;
        c.recebido += valor - saldo;
        contarRecebivel(c, r.value(QStringLiteral("descricao")), r.value(QStringLiteral("status")).toString(),
                        r.value(QStringLiteral("vencimento")), saldo);
    }
    // Biggest buyers first. The comparison uses the unrounded totals.
    std::stable_sort(compradores.begin(), compradores.end(),
                     [](const Comprador& a, const Comprador& b) { return a.total > b.total; });
    QJsonArray out;
    for (const Comprador& c : compradores) {
        if (somenteAberto && c.aberto <= ledger::kCentavo)
            continue;
        // The order of the tests decides. Nothing open is recebido, then one overdue receivable
        // makes the buyer vencido even if part has been received, and only then does a partial
        // receipt count. With 600.00 received and 400.00 open and not yet due, the result is
        // parcial; once that receivable is overdue it is vencido.
        const QString status = c.aberto <= ledger::kCentavo    ? QStringLiteral("recebido")
                               : c.vencidas > 0                ? QStringLiteral("vencido")
                               : c.recebido > ledger::kCentavo ? QStringLiteral("parcial")
                                                               : QStringLiteral("aberto");
        // The figures are rounded here, after all additions, so cents aren't lost along the way.
        out.append(QJsonObject{
            {QStringLiteral("comprador"), c.nome.isEmpty() ? QStringLiteral("Sem comprador") : c.nome},
            {QStringLiteral("viagens"), int(c.viagens.size())},
            {QStringLiteral("valor_total"), centavos(c.total)},
            {QStringLiteral("valor_recebido"), centavos(c.recebido)},
            {QStringLiteral("valor_aberto"), centavos(c.aberto)},
            {QStringLiteral("qtd_contas_recebidas"), c.recebidas},
            {QStringLiteral("qtd_contas_abertas"), c.abertas},
            {QStringLiteral("qtd_contas_vencidas"), c.vencidas},
            {QStringLiteral("status"), status},
            {QStringLiteral("contas_abertas"), contasAbertasJson(c.contas)}});
    }
    return out;
}

// The rows are built apart from the reply so that clienteExportar prints the very same figures.
Reply vendasPorComprador(Request& req) {
    return jsonReply(vendasPorCompradorDados(req));
}

// Each supplier's payables due in the period (of the scope's boats): paid, open and overdue, with the open
// ones listed, as "/contas-pagar" holds them. A payable without a due date is owed now: it counts in the
// period that holds today, as a sales receivable without one does, so a period covering every date holds
// open exactly what the payables list holds open.
QJsonArray gastosPorFornecedorDados(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    const Filtro f = lerFiltroComPeriodo(req, user);
    // Both flags are applied to finished groups further down. When both are set, a supplier must
    // pass both tests.
    const bool somenteAberto = lerSimNao(req, QStringLiteral("somente_aberto"));
    const bool vencidos = lerSimNao(req, QStringLiteral("vencidos"));
    const QDate hoje = req.today();
    // The payables as the payables list reads them: what each still owes is the ledger's own figure.
    QString sql =
        QStringLiteral("SELECT p.fornecedor_id, f.nome AS fornecedor, f.categoria AS fcat, p.categoria, "
                       "p.descricao, p.valor, "
                       "p.saldo, p.vencimento FROM (SELECT *, ") +
        QLatin1String(ledger::kSqlSaldoPendentePagar) +
        QStringLiteral(" AS saldo FROM contas_pagar) p "
                       "LEFT JOIN fornecedores f ON f.id = p.fornecedor_id AND f.conta_id = p.conta_id "
                       "WHERE p.conta_id = ? AND COALESCE(NULLIF(substr(p.vencimento, 1, 10), ''), ?) >= ? "
                       "AND COALESCE(NULLIF(substr(p.vencimento, 1, 10), ''), ?) <= ?");
    // As in the buyers' report, today replaces a missing due date and is bound before each of the
    // two period dates. NULLIF in the query makes an empty text count as missing too.
    const QString hojeTexto = hoje.toString(Qt::ISODate);
    Store::Params params{user.contaId, hojeTexto, *f.dataInicio, hojeTexto, *f.dataFim};
    if (f.barcoId) {
        sql += QStringLiteral(" AND p.barco_id = ?");
        params.push_back(*f.barcoId);
    }
    // The figures of one supplier. vencido is the overdue part of aberto, not an amount beside it,
    // whereas the counts abertas and vencidas don't overlap.
    struct Fornecedor {
        QVariant nome;
        QVariant categoria;
        double total = 0, pago = 0, aberto = 0, vencido = 0;
        int pagas = 0, abertas = 0, vencidas = 0;
        QList<ContaAberta> contas;
    };
    QList<Fornecedor> lista;
    QHash<QString, qsizetype> indice;
    for (const auto& r : store.query(sql + QStringLiteral(" ORDER BY p.seq"), params)) {
        // Suppliers are grouped by id, so two with the same name stay apart. A payable without a
        // supplier has an empty key, and all of those form one group whose name is null.
        const QString chave = r.value(QStringLiteral("fornecedor_id")).toString();
        if (!indice.contains(chave)) {
            indice.insert(chave, lista.size());
            // The supplier's own category is preferred. Without one, the category of the group's
            // first payable in seq order stands for the whole group, even if later payables carry
            // another.
            const QVariant cat = r.value(QStringLiteral("fcat")).isNull()
                                     ? r.value(QStringLiteral("categoria"))
                                     : r.value(QStringLiteral("fcat"));
            lista.append(Fornecedor{r.value(QStringLiteral("fornecedor")), cat, 0, 0, 0, 0, 0, 0, 0, {}});
        }
        // The reference is taken after a possible append, which could have moved the entries.
        Fornecedor& fo = lista[indice.value(chave)];
        const double valor = r.value(QStringLiteral("valor")).toDouble();
        const double saldo = r.value(QStringLiteral("saldo")).toDouble();
        // Paid and open always make up the payable.
        fo.total += valor;
        // A payable of 500.00 with 200.00 still owed adds 300.00 to pago, and the 200.00 goes to
        // aberto below.
        fo.pago += valor - saldo;
        // A settled payable, or one with no more than ledger::kCentavo left, has its amounts in
        // the totals already; it leaves here so that it isn't listed among the open ones.
        if (saldo <= ledger::kCentavo) {
            ++fo.pagas;
            continue;
        }
        const QString venc = r.value(QStringLiteral("vencimento")).toString();
        // The balance goes into aberto before the due date is judged, so an overdue 300.00 shows
        // up in both valor_aberto and valor_vencido.
        fo.aberto += saldo;
        if (ledger::statusEmAberto(venc.left(10), hoje) == QLatin1String("vencida")) {
            fo.vencido += saldo;
            ++fo.vencidas;
        } else {
            ++fo.abertas;
        }
        // A blank due date is turned into a null value, so contasAbertasJson writes null and not
        // an empty text.
        fo.contas.append({r.value(QStringLiteral("descricao")).toString(),
                          venc.trimmed().isEmpty() ? QVariant() : QVariant(venc), saldo});
    }
    std::stable_sort(lista.begin(), lista.end(),
                     [](const Fornecedor& a, const Fornecedor& b) { return a.total > b.total; });
    QJsonArray out;
    for (const Fornecedor& fo : lista) {
        // The filters come after the sums, so a supplier that stays keeps its paid amounts in the
        // figures as well.
        if (somenteAberto && fo.aberto <= ledger::kCentavo)
            continue;
        if (vencidos && fo.vencido <= ledger::kCentavo)
            continue;
        // Keeps a missing name or category as null in the JSON. The export relies on this to print
        // its own label for payables without a supplier.
        auto texto = [](const QVariant& v) {
            return v.isNull() || !v.isValid() ? QJsonValue(QJsonValue::Null) : QJsonValue(v.toString());
        };
        out.append(QJsonObject{{QStringLiteral("fornecedor_nome"), texto(fo.nome)},
                               {QStringLiteral("categoria"), texto(fo.categoria)},
                               {QStringLiteral("contas_abertas"), contasAbertasJson(fo.contas)},
                               {QStringLiteral("qtd_contas_pagas"), fo.pagas},
                               {QStringLiteral("qtd_contas_abertas"), fo.abertas},
                               {QStringLiteral("qtd_contas_vencidas"), fo.vencidas},
                               {QStringLiteral("valor_pago"), centavos(fo.pago)},
                               {QStringLiteral("valor_aberto"), centavos(fo.aberto)},
                               {QStringLiteral("valor_vencido"), centavos(fo.vencido)},
                               {QStringLiteral("valor_total"), centavos(fo.total)}});
    }
    return out;
}

// The JSON form of the rows that fornecedorExportar prints.
Reply gastosPorFornecedor(Request& req) {
    return jsonReply(gastosPorFornecedorDados(req));
}

// A stored settlement reduced to what the advances report needs. numero is counted while reading
// and isn't stored; inicio and fim are days as text, empty when the stored JSON has none.
struct AcertoInfo {
    QString id;
    QString barcoId;
    QString barco;
    int numero = 0;
    QString periodo;
    QString inicio;
    QString fim;
};

// The stored crew settlements of the scope, oldest first, numbered per boat.
QList<AcertoInfo> acertosDoEscopo(Store& store, const QString& contaId,
                                  const std::optional<QString>& barcoId) {
    QString sql = QStringLiteral("SELECT a.id, a.barco_id, a.json, b.nome FROM acertos_registros a "
                                 "LEFT JOIN barcos b ON b.id = a.barco_id AND b.conta_id = a.conta_id "
                                 "WHERE a.conta_id = ? AND a.tipo = 'acerto'");
    // The boat filter leaves other boats out whole and never part of one boat's settlements, so a
    // settlement keeps the same number whether one boat or all of them are in scope.
    Store::Params params{contaId};
    if (barcoId) {
        sql += QStringLiteral(" AND a.barco_id = ?");
        params.push_back(*barcoId);
    }
    QList<AcertoInfo> out;
    QHash<QString, int> porBarco;
    for (const auto& r : store.query(sql + QStringLiteral(" ORDER BY a.seq"), params)) {
        // A document that can't be parsed gives an empty object. The settlement is still listed
        // and numbered, but without a period it covers no payment day later on.
        const QJsonObject j = QJsonDocument::fromJson(r.value(QStringLiteral("json")).toByteArray()).object();
        AcertoInfo a;
        a.id = r.value(QStringLiteral("id")).toString();
        a.barcoId = r.value(QStringLiteral("barco_id")).toString();
        a.barco = r.value(QStringLiteral("nome")).toString();
        // A boat seen for the first time starts from 0 in the hash, so its oldest settlement gets
        // 1. The numbers depend on the seq order of the query.
        a.numero = ++porBarco[a.barcoId];
        a.periodo = j.value(QLatin1String("periodo_label")).toString();
        a.inicio = j.value(QLatin1String("data_inicio")).toString().left(10);
        a.fim = j.value(QLatin1String("data_fim")).toString().left(10);
        out.append(a);
    }
    return out;
}

// Lists the settlements that valesRetiradas accepts as acerto_id. The dates in the request are
// validated by lerFiltro but don't narrow the list, and a boat does. The status is a fixed text,
// not one read from the record.
Reply valesAcertos(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    const Filtro f = lerFiltro(req, user);
    QJsonArray out;
    for (const AcertoInfo& a : acertosDoEscopo(store, user.contaId, f.barcoId))
        out.append(QJsonObject{{QStringLiteral("id"), a.id},
                               {QStringLiteral("barco_id"), a.barcoId},
                               {QStringLiteral("barco"), a.barco},
                               {QStringLiteral("periodo_label"), a.periodo},
                               {QStringLiteral("numero"), a.numero},
                               {QStringLiteral("status"), QStringLiteral("fechado")}});
    return jsonReply(out);
}

// The kind of advance a payable is, compared as the settlement engine compares it (its origem normalised,
// upper case and blanks included, or the category and description the expenses of that kind carry); empty
// for any other payable.
QString tipoDeVale(const ContaPagar& c) {
    // The tests run in this order and the first match decides, so a payable is given one kind at
    // most.
    if (contaPagarEhValeTripulacao(c))
        return QStringLiteral("vale_tripulacao");
    if (contaPagarEhValeReceptor(c))
        return QStringLiteral("vale_usuario");
    if (contaPagarEhRetiradaDono(c))
        return QStringLiteral("retirada_dono");
    return {};
}

// The crew's advances, the receivers' advances and the owner's withdrawals of the scope and period: the paid
// payables of those kinds, each for what the settlements discount of it and on its payment day, as the
// settlement engine counts them, so a settlement's movements add up to its advances and withdrawals. Each is
// given the stored settlement whose period holds its payment day (a filter by settlement keeps what that one
// counted).
QJsonArray valesRetiradasDados(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    const Filtro f = lerFiltro(req, user);
    static const QHash<QString, QString> kRotulos{
        {QStringLiteral("vale_tripulacao"), QStringLiteral("Vale tripulação")},
        {QStringLiteral("vale_usuario"), QStringLiteral("Vale receptor")},
        {QStringLiteral("retirada_dono"), QStringLiteral("Retirada do dono")}};
    const QString origem = req.query(QStringLiteral("origem")).value_or(QStringLiteral("todos"));
    if (origem != QLatin1String("todos") && !kRotulos.contains(origem))
        throw httpError(422, QStringLiteral("Tipo de movimento inválido."));
    // Pointers into this list are held until the rows are built, so it must not change after this
    // point. It is read for the scope's boat, so a settlement of another boat is not found by the
    // filter below.
    const QList<AcertoInfo> acertos = acertosDoEscopo(store, user.contaId, f.barcoId);
    const AcertoInfo* doFiltro = nullptr;
    if (const auto a = req.query(QStringLiteral("acerto_id")); a && *a != QLatin1String("todos")) {
        const auto it =
            std::find_if(acertos.begin(), acertos.end(), [&](const AcertoInfo& x) { return x.id == *a; });
        if (it == acertos.end())
            throw httpError(422, QStringLiteral("Acerto não encontrado."));
        doFiltro = &*it;
    }
    // Only paid payables are read. The kind, the discounted amount and the payment day come from
    // functions of the settlement code, so those tests are made on each row in the loop and not in
    // the SQL.
    QString sql = QStringLiteral(
        "SELECT p.id, p.barco_id, b.nome AS barco, p.categoria, p.descricao, CAST(p.valor AS REAL) AS valor, "
        "CAST(p.valor_pago AS REAL) AS valor_pago, p.status, p.pago_em, p.origem, fo.nome AS fornecedor "
        "FROM contas_pagar p LEFT JOIN barcos b ON b.id = p.barco_id AND b.conta_id = p.conta_id "
        "LEFT JOIN fornecedores fo ON fo.id = p.fornecedor_id AND fo.conta_id = p.conta_id "
        "WHERE p.conta_id = ? AND p.status = 'paga'");
    Store::Params params{user.contaId};
    if (f.barcoId) {
        sql += QStringLiteral(" AND p.barco_id = ?");
        params.push_back(*f.barcoId);
    }
    // The day is kept beside the finished JSON so that the sort can compare dates without reading
    // them back out of the object.
    struct Linha {
        QDate dia;
        QJsonObject item;
    };
    QList<Linha> linhas;
    for (const auto& r : store.query(sql + QStringLiteral(" ORDER BY p.seq"), params)) {
        // The row is rebuilt as a ContaPagar because the settlement functions take one. Fields
        // that aren't set here keep their defaults, so if one of those functions comes to depend
        // on another field, the query and this block must supply it.
        ContaPagar c;
        c.categoria = r.value(QStringLiteral("categoria")).toString();
        c.descricao = r.value(QStringLiteral("descricao")).toString();
        c.valor = Dinheiro(r.value(QStringLiteral("valor")).toDouble());
        c.valorPago = Dinheiro(r.value(QStringLiteral("valor_pago")).toDouble());
        c.status = ContaPagarStatus::fromJson(r.value(QStringLiteral("status")).toString());
        // pagoEm and origem are set only when the column holds something, which keeps a NULL apart
        // from an empty text.
        if (!r.value(QStringLiteral("pago_em")).isNull())
            c.pagoEm = r.value(QStringLiteral("pago_em")).toString();
        if (!r.value(QStringLiteral("origem")).isNull())
            c.origem = r.value(QStringLiteral("origem")).toString();
        const QString tipo = tipoDeVale(c);
        const double valor = valorDescontoContaAcerto(c).valor();
        const QDate dia = diaDoPagamentoAcerto(c.pagoEm.value_or(QString()));
        // A row needs a known kind, an amount above zero and a readable payment day. Written as
        // !(valor > 0), the test also drops a NaN.
        if (tipo.isEmpty() || !(valor > 0) || !dia.isValid())
            continue;
        if (origem != QLatin1String("todos") && tipo != origem)
            continue;
        const QString data = dia.toString(Qt::ISODate);
        // Both bounds are inclusive and optional here, since this report, unlike those of buyers
        // and suppliers, accepts a request without a period.
        if ((f.dataInicio && data < *f.dataInicio) || (f.dataFim && data > *f.dataFim))
            continue;
        const QString barco = r.value(QStringLiteral("barco_id")).toString();
        // Whether a settlement of the same boat spans the payment day, both ends included. The
        // empty start needs its own test because an empty text sorts before any date; an empty end
        // needs none, as no day is less than or equal to it.
        auto cobre = [&](const AcertoInfo& a) {
            return a.barcoId == barco && !a.inicio.isEmpty() && a.inicio <= data && data <= a.fim;
        };
        // With a chosen settlement, payments outside its period or of another boat are dropped and
        // not assigned elsewhere.
        if (doFiltro && !cobre(*doFiltro))
            continue;
        const AcertoInfo* acerto = doFiltro;
        // Searches from the newest settlement back, so when two periods hold the same day the one
        // stored last wins. With three settlements, i = 0 looks at index 2. With a chosen
        // settlement the loop doesn't run, because acerto is already set.
        for (qsizetype i = 0; !acerto && i < acertos.size(); ++i)
            if (cobre(acertos[acertos.size() - 1 - i]))
                acerto = &acertos[acertos.size() - 1 - i];
        const QString fornecedor = r.value(QStringLiteral("fornecedor")).toString();
        // The three acerto keys are null when no stored settlement covers the day, and the payment
        // is still listed. The payable's description stands in for the person when there is no
        // supplier name.
        linhas.append(
            {dia, QJsonObject{
                      {QStringLiteral("id"), r.value(QStringLiteral("id")).toString()},
                      {QStringLiteral("barco"), r.value(QStringLiteral("barco")).toString()},
                      {QStringLiteral("acerto_id"), acerto ? QJsonValue(acerto->id) : QJsonValue()},
                      {QStringLiteral("acerto_numero"), acerto ? QJsonValue(acerto->numero) : QJsonValue()},
                      {QStringLiteral("acerto_periodo"), acerto ? QJsonValue(acerto->periodo) : QJsonValue()},
                      {QStringLiteral("origem"), tipo},
                      {QStringLiteral("origem_label"), kRotulos.value(tipo)},
                      {QStringLiteral("descricao"), c.descricao},
                      {QStringLiteral("pessoa"), fornecedor.trimmed().isEmpty() ? c.descricao : fornecedor},
                      {QStringLiteral("data"), data},
                      {QStringLiteral("status"), QStringLiteral("pago")},
                      {QStringLiteral("valor"), valor}}});
    }
    // Sorted by payment day; payments of the same day keep the seq order in which they were read.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const Linha& a, const Linha& b) { return a.dia < b.dia; });
    QJsonArray out;
    for (const Linha& l : linhas)
        out.append(l.item);
    return out;
}

// The JSON form of the rows that valesExportar prints.
Reply valesRetiradas(Request& req) {
    return jsonReply(valesRetiradasDados(req));
}

// Kilograms and value sold per species in the period (sales of the scope's trips, or of one trip), from the
// sales' own lines, heaviest first.
QJsonArray producaoPorPeixeDados(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    const Filtro f = lerFiltroComPeriodo(req, user);
    // Only the JSON lines of each sale are fetched. The join to viagens is there for the boat,
    // which is filtered on the trip and not on the sale.
    QString sql =
        QStringLiteral("SELECT vv.itens FROM viagens_vendas vv JOIN viagens v ON v.id = vv.viagem_id AND "
                       "v.conta_id = vv.conta_id WHERE vv.conta_id = ? AND substr(vv.data, 1, 10) >= ? "
                       "AND substr(vv.data, 1, 10) <= ?");
    Store::Params params{user.contaId, *f.dataInicio, *f.dataFim};
    if (f.barcoId) {
        sql += QStringLiteral(" AND v.barco_id = ?");
        params.push_back(*f.barcoId);
    }
    if (const auto viagem = req.query(QStringLiteral("viagem_id"))) {
        // The trip must belong to the organisation, but it isn't compared with the chosen boat. A
        // trip of another boat passes this check and then gives an empty list, since both
        // conditions apply.
        if (viagem->size() > 64 ||
            !store.queryOne(QStringLiteral("SELECT 1 FROM viagens WHERE id = ? AND conta_id = ?"),
                            {*viagem, user.contaId}))
            throw httpError(422, QStringLiteral("Viagem não encontrada."));
        sql += QStringLiteral(" AND vv.viagem_id = ?");
        params.push_back(*viagem);
    }
    // All species names are loaded once, so the many sale lines are resolved without a query for
    // each.
    QHash<QString, QString> nomes;
    for (const auto& p :
         store.query(QStringLiteral("SELECT id, nome FROM peixes WHERE conta_id = ?"), {user.contaId}))
        nomes.insert(p.value(QStringLiteral("id")).toString(), p.value(QStringLiteral("nome")).toString());
    struct Peixe {
        QString nome;
        double kg = 0;
        double valor = 0;
    };
    QList<Peixe> lista;
    QHash<QString, qsizetype> indice;
    for (const auto& r : store.query(sql + QStringLiteral(" ORDER BY vv.seq"), params))
        for (const QJsonValue& e :
             QJsonDocument::fromJson(r.value(QStringLiteral("itens")).toByteArray()).array()) {
            const QJsonObject o = e.toObject();
            // Sale lines of other kinds carry no species and are left out of both weight and
            // value.
            if (o.value(QLatin1String("tipo_item")).toString() != QLatin1String("peixe"))
                continue;
            // An id that is no longer in the register gives an empty name, and all such lines fall
            // into one nameless group. Species with the same name are added together.
            const QString nome = nomes.value(o.value(QLatin1String("peixe_id")).toString());
            if (!indice.contains(nome)) {
                indice.insert(nome, lista.size());
                lista.append({nome, 0, 0});
            }
            Peixe& p = lista[indice.value(nome)];
            const double kg = o.value(QLatin1String("quantidade_kg")).toDouble();
            p.kg += kg;
            // The value is worked out from weight and price per kilogram and added unrounded, so
            // the rounding at the end happens once per species.
            p.valor += kg * o.value(QLatin1String("preco_kg")).toDouble();
        }
    std::stable_sort(lista.begin(), lista.end(), [](const Peixe& a, const Peixe& b) { return a.kg > b.kg; });
    QJsonArray out;
    // Weights are kept to the gram. The average price is weighted by kilograms: 10 kg at 20.00 and
    // 30 kg at 10.00 make 500.00 over 40 kg, so 12.50 and not 15.00. A species with no weight gets
    // 0, which avoids a division by zero.
    for (const Peixe& p : lista)
        out.append(QJsonObject{{QStringLiteral("peixe"), p.nome},
                               {QStringLiteral("kg"), std::round(p.kg * 1000) / 1000},
                               {QStringLiteral("valor"), centavos(p.valor)},
                               {QStringLiteral("preco_medio"), p.kg > 0 ? centavos(p.valor / p.kg) : 0.0}});
    return out;
}

Reply producaoPorPeixe(Request& req) {
    return jsonReply(producaoPorPeixeDados(req));
}

// A key that is absent or not a number is formatted as zero.
QString brl(const QJsonObject& o, const char* campo) {
    return PdfTheme::fmtBrl(o.value(QLatin1String(campo)).toDouble());
}

// Unlike somaValores it takes any field and doesn't round, which leaves the rounding to the
// formatter. It adds the row values as already rounded for output, so the closing line agrees with
// the printed rows.
double somaCampo(const QJsonArray& linhas, const char* campo) {
    double t = 0;
    for (const QJsonValue& l : linhas)
        t += l.toObject().value(QLatin1String(campo)).toDouble();
    return t;
}

// The header lines every table export shares: the period and the scope's name.
TabelaPdf tabelaBase(Request& req, const QString& titulo) {
    // The filter is read again from the request, which repeats the boat lookup. The exports call
    // this while they hold the store's lock, so the name in the header belongs to the same state
    // as the rows.
    const CurrentUser& user = currentUser(req);
    const Filtro f = lerFiltro(req, user);
    TabelaPdf t;
    t.titulo = titulo;
    t.subtitulo = nomeDoEscopo(req.store(), user.contaId, f.barcoId);
    t.meta.append(periodoTexto(f));
    return t;
}

// Prints the rows of the buyers' report as a PDF table. The format is checked first, before any
// lock or query.
Reply clienteExportar(Request& req) {
    exigirFormatoA4(req);
    // vendasPorCompradorDados locks the same mutex again on this thread, so the exports depend on
    // a mutex that its holder may take twice. The outer lock keeps rows and header consistent with
    // each other.
    std::lock_guard lock(req.store().mutex());
    // The rows are built before the header, so a request without a period is refused here, since
    // tabelaBase itself would accept it.
    const QJsonArray linhas = vendasPorCompradorDados(req);
    TabelaPdf t = tabelaBase(req, QStringLiteral("Relatório por Cliente"));
    if (lerSimNao(req, QStringLiteral("somente_aberto")))
        t.meta.append(QStringLiteral("Somente clientes com valores em aberto"));
    // The closing line sits in the last column, so the last column is a figure wide enough for it.
    t.colunas = {QStringLiteral("Cliente"),  QStringLiteral("Viagens"),   QStringLiteral("Situação"),
                 QStringLiteral("Recebido"), QStringLiteral("Em aberto"), QStringLiteral("Total")};
    // Names, widths, alignments and the cells of each row match by position. Adding a column means
    // changing all four in the same place.
    t.larguras = {0, 55, 60, 80, 80, 95};
    t.aDireita = {false, true, false, true, true, true};
    for (const QJsonValue& v : linhas) {
        const QJsonObject o = v.toObject();
        t.linhas.append({o.value(QLatin1String("comprador")).toString(),
                         QString::number(o.value(QLatin1String("viagens")).toInt()),
                         o.value(QLatin1String("status")).toString(), brl(o, "valor_recebido"),
                         brl(o, "valor_aberto"), brl(o, "valor_total")});
    }
    t.resumo = QStringLiteral("Total vendido: ") + PdfTheme::fmtBrl(somaCampo(linhas, "valor_total"));
    t.tituloTabela = QStringLiteral("Compras por cliente");
    // The current time is converted to the company's time zone before it is handed to the
    // renderer, so it doesn't depend on the server's own zone.
    return bytesReply(renderTabelaPdf(t, req.now().toTimeZone(companyTimeZone())), "application/pdf");
}

// Prints the suppliers' report in the same steps as clienteExportar, from the rows that the JSON
// route returns.
Reply fornecedorExportar(Request& req) {
    exigirFormatoA4(req);
    std::lock_guard lock(req.store().mutex());
    const QJsonArray linhas = gastosPorFornecedorDados(req);
    TabelaPdf t = tabelaBase(req, QStringLiteral("Relatório por Fornecedor"));
    // The flags have already filtered the rows; they are read again only to state the restriction
    // in the header. With both set, both lines appear.
    if (lerSimNao(req, QStringLiteral("somente_aberto")))
        t.meta.append(QStringLiteral("Somente fornecedores com valores em aberto"));
    if (lerSimNao(req, QStringLiteral("vencidos")))
        t.meta.append(QStringLiteral("Somente fornecedores com contas vencidas"));
    t.colunas = {QStringLiteral("Fornecedor"), QStringLiteral("Categoria"), QStringLiteral("Pago"),
                 QStringLiteral("Em aberto"),  QStringLiteral("Vencido"),   QStringLiteral("Total")};
    t.larguras = {0, 70, 75, 75, 75, 95};
    t.aDireita = {false, false, true, true, true, true};
    for (const QJsonValue& v : linhas) {
        const QJsonObject o = v.toObject();
        const QJsonValue nome = o.value(QLatin1String("fornecedor_nome"));
        // The name is null for the group of payables without a supplier, and a null isn't a
        // string, so the label takes its place. A missing category reads as an empty cell.
        t.linhas.append({nome.isString() ? nome.toString() : QStringLiteral("(Sem fornecedor)"),
                         o.value(QLatin1String("categoria")).toString(), brl(o, "valor_pago"),
                         brl(o, "valor_aberto"), brl(o, "valor_vencido"), brl(o, "valor_total")});
    }
    t.resumo = QStringLiteral("Total: ") + PdfTheme::fmtBrl(somaCampo(linhas, "valor_total"));
    t.tituloTabela = QStringLiteral("Despesas por fornecedor");
    return bytesReply(renderTabelaPdf(t, req.now().toTimeZone(companyTimeZone())), "application/pdf");
}

// Prints the advances and withdrawals. The period is optional here, as it is in the JSON route.
Reply valesExportar(Request& req) {
    exigirFormatoA4(req);
    std::lock_guard lock(req.store().mutex());
    const QJsonArray linhas = valesRetiradasDados(req);
    TabelaPdf t = tabelaBase(req, QStringLiteral("Vales e Retiradas"));
    t.colunas = {QStringLiteral("Data"),   QStringLiteral("Tipo"),     QStringLiteral("Pessoa"),
                 QStringLiteral("Acerto"), QStringLiteral("Situação"), QStringLiteral("Valor")};
    t.larguras = {60, 85, 0, 90, 50, 95};
    t.aDireita = {false, false, false, false, false, true};
    for (const QJsonValue& v : linhas) {
        const QJsonObject o = v.toObject();
        // The acerto cell is blank for a payment that no stored settlement covers, because its
        // null reads as an empty text.
        t.linhas.append({PdfTheme::fmtDate(o.value(QLatin1String("data")).toString()),
                         o.value(QLatin1String("origem_label")).toString(),
                         o.value(QLatin1String("pessoa")).toString(),
                         o.value(QLatin1String("acerto_periodo")).toString(),
                         o.value(QLatin1String("status")).toString(), brl(o, "valor")});
    }
    t.resumo = QStringLiteral("Total: ") + PdfTheme::fmtBrl(somaCampo(linhas, "valor"));
    t.tituloTabela = QStringLiteral("Movimentos");
    return bytesReply(renderTabelaPdf(t, req.now().toTimeZone(companyTimeZone())), "application/pdf");
}

// Prints the production report, for a whole scope or for a single trip.
Reply producaoExportar(Request& req) {
    exigirFormatoA4(req);
    std::lock_guard lock(req.store().mutex());
    const QJsonArray linhas = producaoPorPeixeDados(req);
    TabelaPdf t = tabelaBase(req, QStringLiteral("Relatório de Produção"));
    if (const auto viagem = req.query(QStringLiteral("viagem_id"))) {
        // The trip was already checked when the rows were built above, so this lookup expects to
        // find its number. Reading the rows first matters for that.
        const QVariant numero =
            req.store().scalar(QStringLiteral("SELECT numero FROM viagens WHERE id = ? AND conta_id = ?"),
                               {*viagem, currentUser(req).contaId});
        t.meta.append(QStringLiteral("Viagem ") + numero.toString());
    }
    t.colunas = {QStringLiteral("Peixe"), QStringLiteral("Kg"), QStringLiteral("Preço médio"),
                 QStringLiteral("Valor")};
    t.larguras = {0, 80, 80, 95};
    t.aDireita = {false, true, true, true};
    for (const QJsonValue& v : linhas) {
        const QJsonObject o = v.toObject();
        // The weight is printed with one decimal, coarser than the three the JSON carries, so
        // small catches may look rounded next to the screen.
        t.linhas.append({o.value(QLatin1String("peixe")).toString(),
                         PdfTheme::fmtNum(1, o.value(QLatin1String("kg")).toDouble()), brl(o, "preco_medio"),
                         brl(o, "valor")});
    }
    // The weights are added from the rows and rounded once when printed, so this total can differ
    // in the last digit from the sum of the printed cells.
    t.resumo = QStringLiteral("Total: ") + PdfTheme::fmtNum(1, somaCampo(linhas, "kg")) +
               QStringLiteral(" kg · ") + PdfTheme::fmtBrl(somaCampo(linhas, "valor"));
    t.tituloTabela = QStringLiteral("Quantidade pescada por tipo");
    return bytesReply(renderTabelaPdf(t, req.now().toTimeZone(companyTimeZone())), "application/pdf");
}

} // namespace

Filtro lerFiltro(Request& req, const CurrentUser& user, bool exportacao) {
    Filtro f;
    if (const std::optional<QString> barco = req.query(QStringLiteral("barco_id"))) {
        const QString id = barco->trimmed();
        // A boat parameter that was sent but is blank is refused, so an unfilled field doesn't
        // widen the report to all boats.
        if (id.isEmpty() || id.size() > 64)
            throw httpError(422, QStringLiteral("Barco inválido."));
        if (id != QLatin1String("todos")) {
            // From here on barcoId, when set, is known to be a boat of the caller's organisation,
            // and the reports use it without checking again.
            if (!req.store().queryOne(QStringLiteral("SELECT 1 FROM barcos WHERE id = ? AND conta_id = ?"),
                                      {id, user.contaId}))
                throw httpError(422, QStringLiteral("Barco não encontrado."));
            f.barcoId = id;
        }
    }
    f.dataInicio = lerData(req, QStringLiteral("data_inicio"));
    f.dataFim = lerData(req, QStringLiteral("data_fim"));
    if (exportacao) {
        const std::optional<QString> formato = req.query(QStringLiteral("formato"));
        if (formato && *formato != QLatin1String("a4"))
            throw httpError(422, QStringLiteral("Formato inválido: use a4."));
    }
    return f;
}

// Gives one summary per closed or settled trip, newest first. A trip is dated by its return, else
// its departure, else its creation, with empty texts treated as missing. The inner SELECT works
// that day out so that the outer conditions and the sort can use it by name.
QJsonArray dreResumos(Store& store, const QString& contaId, const Filtro& filtro) {
    QString sql = QStringLiteral(
        "SELECT id, barco_id, numero, data_ref FROM (SELECT id, barco_id, numero, status, conta_id, "
        "substr(COALESCE(NULLIF(data_retorno, ''), NULLIF(data_saida, ''), criado_em), 1, 10) AS data_ref "
        "FROM viagens WHERE conta_id = ? AND status IN ('fechada', 'acertada')");
    Store::Params params{contaId};
    // This condition lands inside the inner SELECT, so its parameter has to come before those of
    // the dates.
    if (filtro.barcoId) {
        sql += QStringLiteral(" AND barco_id = ?");
        params.push_back(*filtro.barcoId);
    }
    // The always-true condition lets each date be appended with AND, whether one, both or neither
    // was given.
    sql += QStringLiteral(") WHERE 1 = 1");
    if (filtro.dataInicio) {
        sql += QStringLiteral(" AND data_ref >= ?");
        params.push_back(*filtro.dataInicio);
    }
    if (filtro.dataFim) {
        sql += QStringLiteral(" AND data_ref <= ?");
        params.push_back(*filtro.dataFim);
    }
    sql += QStringLiteral(" ORDER BY data_ref DESC, numero DESC");
    QJsonArray out;
    for (const auto& v : store.query(sql, params)) {
        const QString id = v.value(QStringLiteral("id")).toString();
        // Each trip's figures come from its own statement, which keeps this list in step with the
        // statement of the single trip. The cost is at least one call per trip.
        const QJsonObject dre = financeiro_despesas::dreDaViagem(store, contaId, id);
        // Revenue, total expenses and result are taken from the statement as they stand; the
        // variable and fixed subtotals are added up here from its lines.
        out.append(QJsonObject{
            {QStringLiteral("viagem_id"), id},
            {QStringLiteral("barco_id"), v.value(QStringLiteral("barco_id")).toString()},
            {QStringLiteral("numero"), v.value(QStringLiteral("numero")).toInt()},
            {QStringLiteral("data_referencia"), v.value(QStringLiteral("data_ref")).toString()},
            {QStringLiteral("total_receitas"), dre.value(QLatin1String("total_receitas")).toDouble()},
            {QStringLiteral("total_despesas_variaveis"),
             somaValores(dre.value(QLatin1String("despesas_variaveis")).toArray())},
            {QStringLiteral("total_despesas_fixas"),
             somaValores(dre.value(QLatin1String("despesas_fixas")).toArray())},
            {QStringLiteral("total_despesas"), dre.value(QLatin1String("total_despesas")).toDouble()},
            {QStringLiteral("resultado"), dre.value(QLatin1String("resultado")).toDouble()}});
    }
    return out;
}

// The callers pass an id that lerFiltro has checked. For an unknown id the lookup finds nothing
// and the name is an empty text.
QString nomeDoEscopo(Store& store, const QString& contaId, const std::optional<QString>& barcoId) {
    if (!barcoId)
        return QStringLiteral("Consolidado (todos os barcos)");
    return store
        .scalar(QStringLiteral("SELECT nome FROM barcos WHERE id = ? AND conta_id = ?"), {*barcoId, contaId})
        .toString();
}

// The reports keep no tables of their own; they read those of the other domains.
void schema(Store&) {}

// Every route here is a GET, and none of the handlers writes to the store. The exports have paths
// of their own beside the JSON routes whose rows they print.
void routes(Router& router) {
    router.get("/relatorios/dre-viagens", &dreViagens);
    router.get("/relatorios/caixas", &caixas);
    router.get("/relatorios/caixas/movimentos", &caixasMovimentos);
    router.get("/relatorios/vendas-por-comprador", &vendasPorComprador);
    router.get("/relatorios/vales-retiradas/acertos", &valesAcertos);
    router.get("/relatorios/vales-retiradas", &valesRetiradas);
    router.get("/relatorios/producao-por-peixe", &producaoPorPeixe);
    router.get("/relatorios/cliente/exportar", &clienteExportar);
    router.get("/relatorios/fornecedor/exportar", &fornecedorExportar);
    router.get("/relatorios/vales-retiradas/exportar", &valesExportar);
    router.get("/relatorios/producao/exportar", &producaoExportar);
    router.get("/relatorios/gastos-por-fornecedor", &gastosPorFornecedor);
}

// The demo's reports need results of every sign and dates of every kind: on the last boat, its second oldest
// settled trip lost money, its third broke even, and its fourth came back without a recorded return date (it
// is dated by its departure). Only settled trips outside every stored settlement are touched.
void seed(Store& store, const SeedContext&) {
    // The organisation is found through the demo boat, so the boats must be seeded before this
    // runs.
    const auto conta = store.scalar(QStringLiteral("SELECT conta_id FROM barcos WHERE id = ?"),
                                    {stableId(QStringLiteral("barco:boa-esperanca"))});
    // Without the demo boat there is nothing to adjust, and the function leaves the store as it
    // was.
    if (!conta.isValid() || conta.isNull())
        return;
    const QString contaId = conta.toString();
    const QString barco = stableId(QStringLiteral("barco:boa-esperanca"));
    // Gives the trip's id, or an empty text when no settled, non-imported trip has that number.
    // Both users of the result test for the empty text.
    auto viagem = [&](int numero) {
        return store
            .scalar(
                QStringLiteral("SELECT id FROM viagens WHERE conta_id = ? AND barco_id = ? AND numero = ? "
                               "AND status = 'acertada' AND importada = 0"),
                {contaId, barco, numero})
            .toString();
    };
    // The day the reports date a trip by: its return, else its departure, else its creation.
    auto dataDe = [&](const QString& id) {
        return store
            .scalar(QStringLiteral("SELECT substr(COALESCE(NULLIF(data_retorno, ''), NULLIF(data_saida, ''), "
                                   "criado_em), 1, 10) FROM viagens WHERE id = ? AND conta_id = ?"),
                    {id, contaId})
            .toString();
    };
    // The statement and the sales that make its revenue, its fixed expenses of the trip's month.
    auto gravar = [&](const QString& id, double receitas, double variaveis, double fixas) {
        // A missing trip is passed over, so one absent number doesn't stop the others from being
        // prepared.
        if (id.isEmpty())
            return;
        const QString data = dataDe(id);
        // The three totals are derived from the same amounts as the single line in each list, so
        // sums over the lines match the totals. For the first call below, expenses are 7480.40 +
        // 2300.00 = 9780.40 and the result is 5200.00 - 9780.40 = -4580.40.
        const QJsonObject dre{{"total_receitas", receitas},
                              {"total_despesas", centavos(variaveis + fixas)},
                              {"resultado", centavos(receitas - variaveis - fixas)},
                              {"receitas", QJsonArray{QJsonObject{{"categoria", "Venda de pescado"},
                                                                  {"descricao", "Vendas da viagem"},
                                                                  {"valor", receitas}}}},
                              {"despesas_variaveis", QJsonArray{QJsonObject{{"categoria", "Combustível"},
                                                                            {"descricao", "Diesel"},
                                                                            {"valor", variaveis}}}},
                              {"despesas_fixas", QJsonArray{QJsonObject{{"categoria", "Manutenção"},
                                                                        {"descricao", "Rateio mensal"},
                                                                        {"competencia_mes", data.left(7)},
                                                                        {"valor", fixas}}}}};
        // The statement and the sales are written from the same revenue and dated alike, so the
        // report by trip and the report by buyer agree on it.
        acertos::gravarDre(store, contaId, id, dre);
        viagens_vendas::venderReceitaDemo(store, contaId, id, receitas, data);
    };
    gravar(viagem(2), 5200.00, 7480.40, 2300.00); // - R$ 4.580,40
    gravar(viagem(3), 9500.00, 7200.00, 2300.00); // R$ 0,00
    const QString semRetorno = viagem(4);
    if (!semRetorno.isEmpty()) {
        // This has to come before dataDe below, which would otherwise still find the return date
        // and give the old day.
        store.exec(QStringLiteral("UPDATE viagens SET data_retorno = NULL WHERE id = ? AND conta_id = ?"),
                   {semRetorno, contaId});
        // Dated by its departure now: its statement's month and its sales' day follow.
        QJsonObject dre = financeiro_despesas::dreDaViagem(store, contaId, semRetorno);
        const QString data = dataDe(semRetorno);
        QJsonArray fixas;
        // Only the month of each fixed expense changes: a departure on 2024-05-30 makes it 2024-05
        // even if the return was in June. Amounts and totals stay as they were, so the result of
        // the trip doesn't move.
        for (const QJsonValue& l : dre.value(QLatin1String("despesas_fixas")).toArray()) {
            QJsonObject o = l.toObject();
            o.insert(QStringLiteral("competencia_mes"), data.left(7));
            fixas.append(o);
        }
        dre.insert(QStringLiteral("despesas_fixas"), fixas);
        acertos::gravarDre(store, contaId, semRetorno, dre);
        // The reports by buyer and by species filter on the sale's own date, so without this the
        // trip's sales would stay in the period of the removed return date.
        store.exec(QStringLiteral("UPDATE viagens_vendas SET data = ? WHERE viagem_id = ? AND conta_id = ?"),
                   {data, semRetorno, contaId});
    }
}

} // namespace standin::relatorios
