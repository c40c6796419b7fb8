#include "domain/acertos.h"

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
#include <QUuid>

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

    QList<QJsonObject> anteriores; // this boat's settlement records, newest first
    for (const auto& row :
         store.query(QStringLiteral("SELECT json FROM acertos_registros WHERE conta_id = ? AND "
                                    "barco_id = ? AND tipo = 'acerto' ORDER BY seq DESC"),
                     {user.contaId, barcoId}))
        anteriores.append(QJsonDocument::fromJson(row.value("json").toByteArray()).object());
    QSet<int> jaAcertadas;
    for (const QJsonObject& r : anteriores) {
        if (r.value(QLatin1String("status")).toString() != QLatin1String("aberto"))
            jaAcertadas.unite(numerosDoSnapshot(r));
    }

    QStringList viagemIds;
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
        if (jaAcertadas.contains(viagem->value("numero").toInt()))
            throw httpError(422, QStringLiteral("A viagem %1 já está em um acerto fechado.")
                                     .arg(viagem->value("numero").toInt()));
        viagemIds.append(id);
    }

    QJsonObject anterior;
    for (const QJsonObject& r : anteriores) {
        if (r.value(QLatin1String("status")).toString() != QLatin1String("aberto")) {
            anterior = r;
            break;
        }
    }
    const double saldoTripAnterior = anterior.isEmpty() ? 0.0 : saldoTripulacaoCarregado(anterior);
    const double saldoDonoAnterior = anterior.isEmpty() ? 0.0 : saldoDonoCarregado(anterior);
    int numero = 1;
    for (const QJsonObject& r : anteriores)
        numero = std::max(numero, r.value(QLatin1String("numero")).toInt() + 1);

    const QString acertoId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString fechadoEm = req.now().toUTC().toString(Qt::ISODate);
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
                             {"bonus_mestre_valor", 0.0},
                             {"bonus_mestre_partes", 0.0},
                             {"bonus_mestre_snapshot", QJsonObject()},
                             {"bonus_decimo_valor", 0.0},
                             {"bonus_decimo_snapshot", QJsonObject()},
                             {"status", "fechado"},
                             {"fechado_em", fechadoEm}};
    const QJsonObject tripulacao{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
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
    const QJsonObject dono{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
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
    inserirRegistro(store, user.contaId, QStringLiteral("acerto"), acerto);
    inserirRegistro(store, user.contaId, QStringLiteral("tripulacao"), tripulacao);
    inserirRegistro(store, user.contaId, QStringLiteral("dono"), dono);
    for (const QString& id : viagemIds)
        store.exec(QStringLiteral("UPDATE viagens SET status = 'acertada' WHERE id = ? AND conta_id = ?"),
                   {id, user.contaId});
    return jsonReply(acerto);
}

} // namespace

// One stored record of one kind ("acerto", "tripulacao" or "dono"), listed after every earlier one.
void inserirRegistro(Store& store, const QString& contaId, const QString& tipo, const QJsonObject& registro) {
    store.exec(QStringLiteral("INSERT INTO acertos_registros (id, conta_id, barco_id, tipo, json) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {registro.value(QLatin1String("id")).toVariant().toString(), contaId,
                registro.value(QLatin1String("barco_id")).toVariant().toString(), tipo,
                QJsonDocument(registro).toJson(QJsonDocument::Compact)});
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
)sql"));
}

void routes(Router& router) {
    router.get("/acertos/", &listarAcertos);
    router.get("/acertos/tripulacao/", &listarTripulacao);
    router.get("/acertos/dono/", &listarDono);
    router.post("/acertos/fechar", &fechar);
}

void seed(Store&, const SeedContext&) {}

} // namespace standin::acertos
