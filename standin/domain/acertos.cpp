#include "domain/acertos.h"

#include "core/clock/clock_providers.h"
#include "domain/acertos_conferencia.h"
#include "domain/financeiro_despesas.h"
#include "domain/financeiro_ledger.h"
#include "domain/registros_crud.h"
#include "domain/viagens_vendas.h"
#include "features/acertos/data/acerto_bonus.h"
#include "features/acertos/data/acerto_numeros.h"
#include "features/acertos/data/acerto_regra.h"
#include "features/cadastros/data/acerto_config.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/router.h"
#include "server/server.h"
#include "store/store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

namespace standin::viagens {
QJsonObject viagemJson(Store& store, const QString& contaId, const QString& id);
}
namespace standin::ajustes {
QList<BarcoAlocacao> alocacoesDoBarco(Store& store, const QString& contaId, const QString& barcoId);
}

// The stored settlements: the whole settlement, its crew side and its owner side, one row each, kept as the
// JSON object the service answers with. Lists are bare arrays of one boat, newest record first.
namespace standin::acertos {

namespace {

Reply listar(Request& req, const char* tipo, bool filtrarAbertos) {
    const CurrentUser& user = currentUser(req);
    const QString barcoId = req.query(QStringLiteral("barco_id")).value_or(QString());
    const bool incluirAbertos =
        req.query(QStringLiteral("include_abertos")).value_or(QString()) == QLatin1String("true");
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    QJsonArray out;
    for (const auto& row : store.query(QStringLiteral("SELECT json FROM acertos_registros WHERE conta_id = ? "
                                                      "AND barco_id = ? AND tipo = ? ORDER BY seq DESC"),
                                       {user.contaId, barcoId, QString::fromLatin1(tipo)})) {
        const QJsonObject o = QJsonDocument::fromJson(row.value("json").toByteArray()).object();
        if (filtrarAbertos && !incluirAbertos &&
            o.value(QLatin1String("status")).toString() == QLatin1String("aberto"))
            continue;
        out.append(o);
    }
    return jsonReply(out);
}

Reply listarAcertos(Request& req) {
    return listar(req, "acerto", true);
}
Reply listarTripulacao(Request& req) {
    return listar(req, "tripulacao", false);
}
Reply listarDono(Request& req) {
    return listar(req, "dono", false);
}

// The carried balances a stored settlement hands on to the next one of its boat.
double saldoTripulacaoCarregado(const QJsonObject& r) {
    return r.value(QLatin1String("saldo_tripulacao")).toDouble() +
           r.value(QLatin1String("saldo_tripulacao_anterior")).toDouble();
}
double saldoDonoCarregado(const QJsonObject& r) {
    return r.value(QLatin1String("valor_dono_liquido")).toDouble() -
           r.value(QLatin1String("total_retiradas_dono")).toDouble() +
           r.value(QLatin1String("saldo_dono_anterior")).toDouble();
}

QSet<int> numerosDoSnapshot(const QJsonObject& r) {
    QSet<int> out;
    for (const QJsonValue& v : r.value(QLatin1String("viagens_snapshot")).toArray()) {
        const QJsonObject o = v.toObject();
        for (const char* k : {"num", "numero", "viagem_numero"}) {
            const QJsonValue n = o.value(QLatin1String(k));
            if (!n.isNull() && !n.isUndefined()) {
                out.insert(n.toVariant().toInt());
                break;
            }
        }
    }
    return out;
}

// A stored settlement record is closed unless it says "aberto".
bool registroFechado(const QJsonObject& r) {
    return r.value(QLatin1String("status")).toString() != QLatin1String("aberto");
}

// Keeps, beside a settlement record of kind "acerto", what a close asks of it: its number, whether it is
// closed and, when it is, the numbers of its trips.
void indexarRegistro(Store& store, qint64 seq, const QString& contaId, const QString& barcoId,
                     const QJsonObject& r) {
    const bool fechado = registroFechado(r);
    store.exec(QStringLiteral("INSERT INTO acertos_indice (seq, conta_id, barco_id, numero, fechado) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {seq, contaId, barcoId, r.value(QLatin1String("numero")).toInt(), fechado ? 1 : 0});
    if (!fechado)
        return;
    for (const int n : numerosDoSnapshot(r))
        store.exec(QStringLiteral("INSERT INTO acertos_viagens_acertadas (conta_id, barco_id, numero) "
                                  "VALUES (?, ?, ?)"),
                   {contaId, barcoId, n});
}

// Keeps the payables a closed record settled (its stored advances and withdrawals that name one) with the
// record's last trip number, so a close of later trips leaves them out without reading the records: a
// settlement record's crew advances and receivers' advances, a crew record's advances, an owner record's
// withdrawals, as the client reads each kind.
void indexarContasAcertadas(Store& store, const QString& contaId, const QString& barcoId, const QString& tipo,
                            const QJsonObject& r) {
    if (tipo == QLatin1String("acerto") && !registroFechado(r))
        return;
    // Trip numbers as the client reads a record's: only those above 0.
    int ultima = 0;
    for (const int n : numerosDoSnapshot(r))
        ultima = std::max(ultima, n);
    if (ultima < 1)
        return;
    QList<QJsonArray> listas;
    if (tipo == QLatin1String("acerto")) {
        listas << r.value(QLatin1String("vales_snapshot")).toArray();
        for (const QJsonValue& receptor : r.value(QLatin1String("receptores_snapshot")).toArray())
            listas << receptor.toObject().value(QLatin1String("vales")).toArray();
    } else if (tipo == QLatin1String("tripulacao")) {
        listas << r.value(QLatin1String("vales_snapshot")).toArray();
    } else if (tipo == QLatin1String("dono")) {
        listas << r.value(QLatin1String(r.contains(QLatin1String("retiradas_snapshot"))
                                            ? "retiradas_snapshot"
                                            : "retiradas_dono_snapshot"))
                      .toArray();
    }
    for (const QJsonArray& lista : listas) {
        for (const QJsonValue& item : lista) {
            const QJsonValue id = item.toObject().value(QLatin1String("conta_pagar_id"));
            if (!id.isString() || id.toString().isEmpty())
                continue;
            store.exec(
                QStringLiteral("INSERT INTO acertos_contas_acertadas (conta_id, barco_id, conta_pagar_id, "
                               "ultima_viagem) VALUES (?, ?, ?, ?) ON CONFLICT (conta_id, barco_id, "
                               "conta_pagar_id) DO UPDATE SET ultima_viagem = "
                               "MIN(ultima_viagem, excluded.ultima_viagem)"),
                {contaId, barcoId, id.toString(), ultima});
        }
    }
}

// What a new close of a boat carries from the records before it.
struct Anteriores {
    QJsonObject ultimoFechado; // the newest closed record; empty when there is none
    int proximoNumero = 1;     // one past the highest number of any record
};

Anteriores anterioresDoBarco(Store& store, const QString& contaId, const QString& barcoId) {
    Anteriores out;
    out.proximoNumero = std::max(
        1,
        store.scalar(QStringLiteral("SELECT COALESCE(MAX(numero), 0) FROM acertos_indice WHERE conta_id = ? "
                                    "AND barco_id = ?"),
                     {contaId, barcoId})
                .toInt() +
            1);
    if (const auto row = store.queryOne(
            QStringLiteral(
                "SELECT r.json FROM acertos_indice i JOIN acertos_registros r ON r.seq = i.seq "
                "WHERE i.conta_id = ? AND i.barco_id = ? AND i.fechado = 1 ORDER BY i.seq DESC LIMIT 1"),
            {contaId, barcoId}))
        out.ultimoFechado = QJsonDocument::fromJson(row->value("json").toByteArray()).object();
    return out;
}

bool viagemJaAcertada(Store& store, const QString& contaId, const QString& barcoId, int numero) {
    return store
        .queryOne(
            QStringLiteral("SELECT 1 FROM acertos_viagens_acertadas WHERE conta_id = ? AND barco_id = ? "
                           "AND numero = ? LIMIT 1"),
            {contaId, barcoId, numero})
        .has_value();
}

// A trip's income statement as the service answers it.
QJsonObject dreOuVazio(Store& store, const QString& contaId, const QString& viagemId) {
    return financeiro_despesas::dreDaViagem(store, contaId, viagemId);
}

// The master's bonus of the settlement being closed, by the boat's present configuration and crew shares.
BonusMestreCalculo bonusDoFechamento(Store& store, const QString& contaId, const QString& barcoId,
                                     const QList<AcertoViagem>& viagens, int meses) {
    const AcertoConfig config = configDoBarco(store, contaId, barcoId);
    QList<BarcoAlocacao> alocacoes;
    for (const auto& row : store.query(QStringLiteral("SELECT partes FROM alocacoes WHERE barco_id = ? AND "
                                                      "conta_id = ? ORDER BY ordem"),
                                       {barcoId, contaId})) {
        BarcoAlocacao a;
        a.partes = row.value("partes").toString();
        alocacoes.append(a);
    }
    return bonusMestreDaRegra(config, alocacoes, viagens, meses);
}

// Stores one closed settlement of a boat from a checked close body: the settlement, crew and owner records
// with the balances carried from the boat's last closed record and the master's
// bonus, and moves its trips to "acertada". Returns the settlement record.
QJsonObject gravarFechamento(Store& store, const QString& contaId, const QString& barcoId,
                             const Anteriores& anteriores, const QJsonObject& body,
                             const QStringList& viagemIds, const BonusMestreCalculo& bonus,
                             const QString& fechadoEm) {
    const QJsonObject& anterior = anteriores.ultimoFechado;
    const double saldoTripAnterior = anterior.isEmpty() ? 0.0 : saldoTripulacaoCarregado(anterior);
    const double saldoDonoAnterior = anterior.isEmpty() ? 0.0 : saldoDonoCarregado(anterior);
    const int numero = anteriores.proximoNumero;

    const QString acertoId = store.newId();
    const auto v = [&body](const char* k) { return body.value(QLatin1String(k)); };
    const QJsonObject acerto{{"id", acertoId},
                             {"barco_id", barcoId},
                             {"numero", numero},
                             {"periodo_label", v("periodo_label")},
                             {"qtd_viagens", int(viagemIds.size())},
                             {"meses_acerto", v("meses_acerto")},
                             {"data_inicio", v("data_inicio")},
                             {"data_fim", v("data_fim")},
                             {"total_receitas", v("total_receitas")},
                             {"total_despesas", v("total_despesas")},
                             {"lucro_bruto", v("lucro_bruto")},
                             {"pct_dono", v("pct_dono")},
                             {"pct_tripulacao", v("pct_tripulacao")},
                             {"valor_dono_bruto", v("valor_dono_bruto")},
                             {"total_retiradas_dono", v("total_retiradas_dono")},
                             {"valor_dono_liquido", v("valor_dono_liquido")},
                             {"valor_tripulacao", v("valor_tripulacao")},
                             {"total_vales", v("total_vales")},
                             {"saldo_tripulacao", v("saldo_tripulacao")},
                             {"saldo_tripulacao_anterior", saldoTripAnterior},
                             {"saldo_dono_anterior", saldoDonoAnterior},
                             {"viagens_snapshot", v("viagens_snapshot")},
                             {"pescadores_snapshot", v("pescadores_snapshot")},
                             {"receptores_snapshot", v("receptores_snapshot")},
                             {"vales_snapshot", v("vales_snapshot")},
                             {"bonus_mestre_valor", bonus.valorBonus.valor()},
                             {"bonus_mestre_partes", bonus.partesBonus},
                             {"bonus_mestre_snapshot", bonusMestreSnapshot(bonus)},
                             {"bonus_decimo_valor", 0.0},
                             {"bonus_decimo_snapshot", QJsonObject()},
                             {"status", "fechado"},
                             {"fechado_em", fechadoEm}};
    const QJsonObject tripulacao{{"id", store.newId()},
                                 {"acerto_id", acertoId},
                                 {"barco_id", barcoId},
                                 {"periodo_label", v("periodo_label")},
                                 {"data_inicio", v("data_inicio")},
                                 {"data_fim", v("data_fim")},
                                 {"status", "fechado"},
                                 {"pct_tripulacao", v("pct_tripulacao")},
                                 {"valor_tripulacao", v("valor_tripulacao")},
                                 {"total_vales", v("total_vales")},
                                 {"saldo_tripulacao", v("saldo_tripulacao")},
                                 {"saldo_tripulacao_anterior", saldoTripAnterior},
                                 {"viagens_snapshot", v("viagens_snapshot")},
                                 {"vales_snapshot", v("vales_snapshot")},
                                 {"fechado_em", fechadoEm}};
    const QJsonObject dono{{"id", store.newId()},
                           {"acerto_id", acertoId},
                           {"barco_id", barcoId},
                           {"periodo_label", v("periodo_label")},
                           {"data_inicio", v("data_inicio")},
                           {"data_fim", v("data_fim")},
                           {"status", "fechado"},
                           {"total_receitas", v("total_receitas")},
                           {"total_despesas", v("total_despesas")},
                           {"lucro_bruto", v("lucro_bruto")},
                           {"pct_dono", v("pct_dono")},
                           {"valor_dono_bruto", v("valor_dono_bruto")},
                           {"total_retiradas_dono", v("total_retiradas_dono")},
                           {"valor_dono_liquido", v("valor_dono_liquido")},
                           {"saldo_dono_anterior", saldoDonoAnterior},
                           {"viagens_snapshot", v("viagens_snapshot")},
                           {"receptores_snapshot", v("receptores_snapshot")},
                           {"retiradas_snapshot", v("retiradas_dono_snapshot")},
                           {"bonus_decimo_valor", 0.0},
                           {"bonus_decimo_snapshot", QJsonObject()},
                           {"fechado_em", fechadoEm}};
    inserirRegistro(store, contaId, QStringLiteral("acerto"), acerto);
    inserirRegistro(store, contaId, QStringLiteral("tripulacao"), tripulacao);
    inserirRegistro(store, contaId, QStringLiteral("dono"), dono);
    for (const QString& id : viagemIds)
        store.exec(QStringLiteral("UPDATE viagens SET status = 'acertada' WHERE id = ? AND conta_id = ?"),
                   {id, contaId});
    return acerto;
}

Reply fechar(Request& req) {
    requirePermission(req, QStringLiteral("painel"), QStringLiteral("acerto-detalhe"),
                      QStringLiteral("fechar"));
    const CurrentUser& user = currentUser(req);
    const QJsonObject body = req.jsonObject();
    const QString barcoId = body.value(QLatin1String("barco_id")).toString();
    const QJsonArray ids = body.value(QLatin1String("viagem_ids")).toArray();
    if (barcoId.isEmpty() || ids.isEmpty())
        throw httpError(422, QStringLiteral("Informe o barco e as viagens do acerto."));
    static const char* const kNumeros[] = {
        "pct_dono",         "pct_tripulacao",   "total_receitas",       "total_despesas",
        "lucro_bruto",      "valor_dono_bruto", "total_retiradas_dono", "valor_dono_liquido",
        "valor_tripulacao", "total_vales",      "saldo_tripulacao"};
    for (const char* k : kNumeros) {
        if (!body.value(QLatin1String(k)).isDouble())
            throw httpError(422, QStringLiteral("Campo %1 deve ser um número.").arg(QLatin1String(k)));
    }

    Store& store = req.store();
    std::lock_guard lock(store.mutex()); // the checks, the records and the trips' move are one step
    if (!store.queryOne(QStringLiteral("SELECT id FROM barcos WHERE id = ? AND conta_id = ?"),
                        {barcoId, user.contaId}))
        throw httpError(422, QStringLiteral("Barco não encontrado."));

    // Only what the close needs of the boat's earlier records: its index answers which trips are already in
    // a closed settlement and the next number, and the last closed record alone is read (for the balances
    // it carries), so a close costs the same after a hundred closes as after one.
    const Anteriores anteriores = anterioresDoBarco(store, user.contaId, barcoId);
    QStringList viagemIds;
    FechamentoGuardado guardado;
    guardado.contaId = user.contaId;
    guardado.barcoId = barcoId;
    guardado.config = configDoBarco(store, user.contaId, barcoId);
    // The client dates, labels and bounds the settlement by the company's calendar, wherever either machine
    // is: judged at the machine's offset, a close near midnight UTC would be another day's.
    guardado.agora = req.now().toTimeZone(companyTimeZone());
    guardado.saldoDonoAnterior =
        Dinheiro(anteriores.ultimoFechado.isEmpty() ? 0.0 : saldoDonoCarregado(anteriores.ultimoFechado));
    // A trip without a crew of its own is sailed by the boat's allocations, as the client reads them.
    const QList<QJsonObject> tripulacaoPadrao =
        tripulacaoSnapshotDeAlocacoes(ajustes::alocacoesDoBarco(store, user.contaId, barcoId));
    for (const QJsonValue& v : ids) {
        const QString id = v.toString();
        const auto viagem = store.queryOne(
            QStringLiteral(
                "SELECT numero, status FROM viagens WHERE id = ? AND conta_id = ? AND barco_id = ?"),
            {id, user.contaId, barcoId});
        if (!viagem)
            throw httpError(422, QStringLiteral("A viagem %1 não é deste barco.").arg(id));
        if (viagem->value("status").toString() != QLatin1String("fechada"))
            throw httpError(
                422, QStringLiteral("A viagem %1 não está fechada.").arg(viagem->value("numero").toInt()));
        if (viagemJaAcertada(store, user.contaId, barcoId, viagem->value("numero").toInt()))
            throw httpError(422, QStringLiteral("A viagem %1 já está em um acerto fechado.")
                                     .arg(viagem->value("numero").toInt()));
        if (viagemIds.contains(id))
            throw httpError(
                422,
                QStringLiteral("A viagem %1 está repetida no acerto.").arg(viagem->value("numero").toInt()));
        viagemIds.append(id);
        const QJsonObject dre = dreOuVazio(store, user.contaId, id);
        const Viagem viagemLida = Viagem::fromJson(viagens::viagemJson(store, user.contaId, id));
        guardado.viagens.append(viagemLida);
        guardado.acertoViagens.append(viagemParaAcerto(viagemLida, dre, tripulacaoPadrao));
    }
    conferirFechamento(store, guardado, body);
    const BonusMestreCalculo bonus = bonusDoFechamento(store, user.contaId, barcoId, guardado.acertoViagens,
                                                       body.value(QLatin1String("meses_acerto")).toInt(1));

    return jsonReply(gravarFechamento(store, user.contaId, barcoId, anteriores, body, viagemIds, bonus,
                                      req.now().toUTC().toString(Qt::ISODate)));
}

} // namespace

// One stored record of one kind ("acerto", "tripulacao" or "dono"), listed after every earlier one.
void inserirRegistro(Store& store, const QString& contaId, const QString& tipo, const QJsonObject& registro) {
    std::lock_guard lock(store.mutex()); // the record and its index are one step
    const QString barcoId = registro.value(QLatin1String("barco_id")).toVariant().toString();
    store.exec(QStringLiteral("INSERT INTO acertos_registros (id, conta_id, barco_id, tipo, json) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {registro.value(QLatin1String("id")).toVariant().toString(), contaId, barcoId, tipo,
                QJsonDocument(registro).toJson(QJsonDocument::Compact)});
    if (tipo == QLatin1String("acerto"))
        indexarRegistro(store, store.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong(),
                        contaId, barcoId, registro);
    indexarContasAcertadas(store, contaId, barcoId, tipo, registro);
}

void gravarDre(Store& store, const QString& contaId, const QString& viagemId, const QJsonObject& dre) {
    store.exec(
        QStringLiteral("INSERT OR REPLACE INTO viagens_dre (viagem_id, conta_id, json) VALUES (?, ?, ?)"),
        {viagemId, contaId, QJsonDocument(dre).toJson(QJsonDocument::Compact)});
}

void schema(Store& store) {
    store.execScript(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS acertos_registros (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL,
    conta_id TEXT NOT NULL,
    barco_id TEXT NOT NULL,
    tipo TEXT NOT NULL,
    json TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS acertos_registros_barco ON acertos_registros (conta_id, barco_id, tipo);
CREATE TABLE IF NOT EXISTS acertos_indice (
    seq INTEGER PRIMARY KEY,
    conta_id TEXT NOT NULL,
    barco_id TEXT NOT NULL,
    numero INTEGER NOT NULL,
    fechado INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS acertos_indice_barco ON acertos_indice (conta_id, barco_id, fechado, seq);
CREATE TABLE IF NOT EXISTS acertos_viagens_acertadas (
    conta_id TEXT NOT NULL,
    barco_id TEXT NOT NULL,
    numero INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS acertos_viagens_acertadas_numero ON acertos_viagens_acertadas (conta_id, barco_id, numero);
CREATE TABLE IF NOT EXISTS acertos_contas_acertadas (
    conta_id TEXT NOT NULL,
    barco_id TEXT NOT NULL,
    conta_pagar_id TEXT NOT NULL,
    ultima_viagem INTEGER NOT NULL,
    PRIMARY KEY (conta_id, barco_id, conta_pagar_id)
);
CREATE TABLE IF NOT EXISTS viagens_dre (
    viagem_id TEXT PRIMARY KEY,
    conta_id TEXT NOT NULL,
    json TEXT NOT NULL
);
)sql"));
    // A database kept from before the index: its settlement records are indexed once.
    std::lock_guard lock(store.mutex());
    if (store.scalar(QStringLiteral("SELECT COUNT(*) FROM acertos_indice")).toInt() > 0)
        return;
    store.transaction([&store] {
        for (const auto& row :
             store.query(QStringLiteral("SELECT seq, conta_id, barco_id, json FROM "
                                        "acertos_registros WHERE tipo = 'acerto' ORDER BY seq")))
            indexarRegistro(store, row.value("seq").toLongLong(), row.value("conta_id").toString(),
                            row.value("barco_id").toString(),
                            QJsonDocument::fromJson(row.value("json").toByteArray()).object());
    });
}

void routes(Router& router) {
    router.get("/acertos/", &listarAcertos);
    router.get("/acertos/tripulacao/", &listarTripulacao);
    router.get("/acertos/dono/", &listarDono);
    router.post("/acertos/fechar", &fechar);
}

namespace {

// A worked trip's statement in the demo: figures that vary by trip number, always in profit; its fixed
// expenses are of the trip's month (yyyy-MM).
QJsonObject dreDemo(int numero, int barco, const QString& competencia) {
    const double receitas = 16000 + 850.0 * (numero % 9) + 310.5 * barco;
    const double variaveis = 7200 + 415.25 * (numero % 7);
    const double fixas = 2300;
    return {{"total_receitas", receitas},
            {"total_despesas", variaveis + fixas},
            {"resultado", receitas - variaveis - fixas},
            {"receitas",
             QJsonArray{QJsonObject{
                 {"categoria", "Venda de pescado"}, {"descricao", "Vendas da viagem"}, {"valor", receitas}}}},
            {"despesas_variaveis",
             QJsonArray{
                 QJsonObject{{"categoria", "Combustível"}, {"descricao", "Diesel"}, {"valor", variaveis}}}},
            {"despesas_fixas", QJsonArray{QJsonObject{{"categoria", "Manutenção"},
                                                      {"descricao", "Rateio mensal"},
                                                      {"competencia_mes", competencia},
                                                      {"valor", fixas}}}}};
}

struct ViagemDemo {
    QString id;
    int numero = 0;
    QString saida;
    QString retorno;
};

// A boat's worked trips ("fechada" or "acertada", not imported), by number: the trips its settlements cut.
QList<ViagemDemo> trabalhadas(Store& store, const QString& conta, const QString& barco) {
    QList<ViagemDemo> out;
    for (const auto& r : store.query(
             QStringLiteral(
                 "SELECT id, numero, data_saida, data_retorno FROM viagens WHERE conta_id = ? AND "
                 "barco_id = ? AND importada = 0 AND status IN ('fechada', 'acertada') ORDER BY numero"),
             {conta, barco}))
        out.append({r.value("id").toString(), r.value("numero").toInt(), r.value("data_saida").toString(),
                    r.value("data_retorno").toString()});
    return out;
}

// The last `quantas` worked trips are "fechada", every earlier one "acertada".
void fecharUltimas(Store& store, const QString& conta, const QList<ViagemDemo>& viagens, qsizetype quantas) {
    for (qsizetype i = 0; i < viagens.size(); ++i)
        store.exec(QStringLiteral("UPDATE viagens SET status = ? WHERE id = ? AND conta_id = ?"),
                   {i >= viagens.size() - quantas ? QStringLiteral("fechada") : QStringLiteral("acertada"),
                    viagens[i].id, conta});
}

QString periodoDemo(const QString& data) {
    static const char* const kMeses[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                         "Maio",     "Junho",     "Julho",    "Agosto",
                                         "Setembro", "Outubro",   "Novembro", "Dezembro"};
    const QDate d = QDate::fromString(data.left(10), Qt::ISODate);
    return d.isValid() ? QStringLiteral("%1/%2").arg(QString::fromUtf8(kMeses[d.month() - 1])).arg(d.year())
                       : QString();
}

// Closes every full window of `n` worked trips (the last full one too when trips are left after it), oldest
// first, through the same path as the close request: crew advances and the owner's withdrawals leave a small
// balance now and then, so the balances carried from one settlement into the next are not zero.
void historicoDemo(Store& store, const QString& conta, const QString& barco, const QList<ViagemDemo>& viagens,
                   int n, double pctDono, const QString& receptor) {
    const double pctTrip = 100 - pctDono;
    const qsizetype fechar =
        (viagens.size() / n) * n == viagens.size() ? viagens.size() - n : (viagens.size() / n) * n;
    for (qsizetype inicio = 0, k = 0; inicio + n <= fechar; inicio += n, ++k) {
        QJsonArray ids, snapshot;
        QStringList idLista;
        QList<AcertoViagem> bonusViagens;
        double receitas = 0, despesas = 0, lucro = 0;
        for (qsizetype i = inicio; i < inicio + n; ++i) {
            const ViagemDemo& v = viagens[i];
            const QJsonObject dre = dreOuVazio(store, conta, v.id);
            const double r = dre.value(QLatin1String("resultado")).toDouble();
            receitas += dre.value(QLatin1String("total_receitas")).toDouble();
            despesas += dre.value(QLatin1String("total_despesas")).toDouble();
            lucro += r;
            ids.append(v.id);
            idLista.append(v.id);
            snapshot.append(QJsonObject{
                {"num", v.numero}, {"data", v.retorno}, {"lucro", r}, {"pescadores", QJsonArray()}});
            AcertoViagem av;
            av.status = EtapaViagem::Fechada;
            av.resultado = Dinheiro(r);
            bonusViagens.append(av);
        }
        const DivisaoAcerto divisao = dividirResultadoAcerto(Dinheiro(lucro), pctDono, pctTrip);
        const double bruto = divisao.dono.valor();
        const double tripulacao = divisao.tripulacao.valor();
        const double sobra = k % 3 == 0 ? 180.5 : k % 3 == 1 ? -240 : 0;
        // Paid out in whole cents, as every payable is.
        const double vales = ledger::centavos(tripulacao - sobra);
        // The boat's rule pays the owner's whole share to one receiver, so the records say so: the receiver
        // takes the gross share, nothing is left to withdraw and nothing is carried on the owner's side.
        const double retiradas = 0;
        const double liquido = 0;
        const QString dataInicio = viagens[inicio].saida;
        const QString dataFim = viagens[inicio + n - 1].retorno;
        const QJsonObject body{
            {"barco_id", barco},
            {"viagem_ids", ids},
            {"periodo_label", periodoDemo(dataFim)},
            {"meses_acerto", 1},
            {"data_inicio", dataInicio},
            {"data_fim", dataFim},
            {"pct_dono", pctDono},
            {"pct_tripulacao", pctTrip},
            {"descontar_vales", true},
            {"total_receitas", receitas},
            {"total_despesas", despesas},
            {"lucro_bruto", lucro},
            {"valor_dono_bruto", bruto},
            {"total_retiradas_dono", retiradas},
            {"valor_dono_liquido", liquido},
            {"valor_tripulacao", tripulacao},
            {"total_vales", vales},
            {"saldo_tripulacao", tripulacao - vales},
            {"viagens_snapshot", snapshot},
            {"pescadores_snapshot", QJsonArray()},
            {"receptores_snapshot", QJsonArray{QJsonObject{{"usuario", receptor},
                                                           {"perfil", "Receptor"},
                                                           {"pct", 100.0},
                                                           {"parte", bruto},
                                                           {"total_vales", 0.0},
                                                           {"saldo_anterior", 0.0},
                                                           {"valor", bruto},
                                                           {"vales", QJsonArray()}}}},
            {"vales_snapshot",
             QJsonArray{
                 QJsonObject{{"descricao", "Vales da tripulação"}, {"data", dataFim}, {"valor", vales}}}},
            {"retiradas_dono_snapshot",
             retiradas > 0 ? QJsonArray{QJsonObject{
                                 {"descricao", "Retirada do dono"}, {"data", dataFim}, {"valor", retiradas}}}
                           : QJsonArray()}};
        gravarFechamento(store, conta, barco, anterioresDoBarco(store, conta, barco), body, idLista,
                         bonusDoFechamento(store, conta, barco, bonusViagens, 1),
                         dataFim + QStringLiteral("T18:00:00Z"));
        // The advances the settlement discounted, as the crew was paid them: one payable of the kind, paid in
        // the middle of the window, which the settlement engine (and the advances report) counts. Its outflow
        // from the main box is booked with the demo's older cash history (financeiro_historico).
        const QDate de = QDate::fromString(dataInicio.left(10), Qt::ISODate);
        const QDate ate = QDate::fromString(dataFim.left(10), Qt::ISODate);
        if (vales > 0 && de.isValid() && ate.isValid()) {
            const QString dia = de.addDays(de.daysTo(ate) / 2).toString(Qt::ISODate);
            store.exec(QStringLiteral(
                           "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, "
                           "valor, valor_pago, vencimento, status, pago_em, origem) "
                           "VALUES (?, ?, ?, 'Vale', 'Tripulação', ?, ?, ?, 'paga', ?, 'vale_tripulacao')"),
                       {stableId(QStringLiteral("acerto:vales:%1:%2").arg(barco).arg(k)), conta, barco, vales,
                        vales, dia, dia});
        }
    }
}

QString barcoDemo(const char* key) {
    return stableId(QStringLiteral("barco:") + QLatin1String(key));
}

} // namespace

// Every worked trip of the demo organisation gets a statement. "Mar Azul" (3 trips a settlement) has a
// window ready to close and a partial one after it; "Estrela do Sul" (2 a settlement) a history of closed
// settlements with carried balances and a partial window; "Boa Esperança" (the default 3 a settlement) a
// partial window.
void seed(Store& store, const SeedContext&) {
    const QString conta = registros::demoContaId(store);
    if (conta.isEmpty())
        return;
    int b = 0;
    for (const auto& barco : store.query(
             QStringLiteral("SELECT id FROM barcos WHERE conta_id = ? ORDER BY ordem, rowid"), {conta})) {
        for (const auto& v : store.query(
                 QStringLiteral(
                     "SELECT id, numero, substr(COALESCE(NULLIF(data_retorno, ''), NULLIF(data_saida, ''), "
                     "criado_em), 1, 10) AS data_ref FROM viagens WHERE conta_id = ? AND barco_id = ? AND "
                     "status IN ('fechada', 'acertada')"),
                 {conta, barco.value("id")})) {
            // Trips whose sales and expenses the demo already holds keep the statement they give; the others
            // get one, and the sales that make its revenue, on the day the reports date the trip by.
            const QString id = v.value("id").toString();
            const QJsonObject dre = dreOuVazio(store, conta, id);
            if (dre.value(QLatin1String("total_receitas")).toDouble() == 0 &&
                dre.value(QLatin1String("total_despesas")).toDouble() == 0) {
                const QString data = v.value("data_ref").toString();
                const QJsonObject kept = dreDemo(v.value("numero").toInt(), b, data.left(7));
                gravarDre(store, conta, id, kept);
                viagens_vendas::venderReceitaDemo(
                    store, conta, id, kept.value(QLatin1String("total_receitas")).toDouble(), data);
            }
        }
        ++b;
    }

    const QString marAzul = barcoDemo("mar-azul");
    const QList<ViagemDemo> mar = trabalhadas(store, conta, marAzul);
    fecharUltimas(store, conta, mar, mar.size() % 3 + 3);

    const QString estrela = barcoDemo("estrela-do-sul");
    const QList<ViagemDemo> est = trabalhadas(store, conta, estrela);
    fecharUltimas(store, conta, est, est.size());
    // Named as the boat's configuration names its receiver (the user's registered name).
    const QString receptor =
        store.scalar(QStringLiteral("SELECT nome FROM usuarios WHERE login = 'dono'")).toString();
    historicoDemo(store, conta, estrela, est, 2, 55,
                  receptor.isEmpty() ? QStringLiteral("Ricardo Almeida") : receptor);

    const QString boa = barcoDemo("boa-esperanca");
    QList<ViagemDemo> boaViagens = trabalhadas(store, conta, boa);
    // The default rule, 3 trips a settlement: with a whole number of windows the last worked trip goes back
    // to having its sales entered, so the last window is left with 2 of its 3 trips.
    if (!boaViagens.isEmpty() && boaViagens.size() % 3 == 0) {
        store.exec(QStringLiteral(
                       "UPDATE viagens SET status = 'vendas_lancadas', data_retorno = NULL WHERE id = ? AND "
                       "conta_id = ?"),
                   {boaViagens.takeLast().id, conta});
    }
    fecharUltimas(store, conta, boaViagens, boaViagens.size() % 3);
}

} // namespace standin::acertos
