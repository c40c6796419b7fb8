#include "domain/financeiro_ledger.h"
#include "features/acertos/data/manut_fechamento_logica.h"
#include "features/cadastros/data/caixa_reserva_item.h"
#include "features/financeiro/data/financeiro_saldos.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/permissions.h"
#include "server/router.h"
#include "server/server.h"
#include "shared/utils/formatters.h"
#include "store/store.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

// The yearly closing of a boat's maintenance box: one per boat and year, by an administrator only, for the
// year of the boat's open cycle, with the cycle's balance as the service's own ledger holds it and figures in
// whole cents split from it as the client splits them, every part adding up to what it splits. A closing is
// never corrected (a second one of the year is refused), so every figure is checked before it is kept. The
// closing moves no money: it records the year's distribution and what the next cycle starts with, and marks
// the movements it counted, so that each movement of the box is in exactly one cycle. The table belongs to
// the cash family.
namespace standin::manutencao_fechamento {

namespace {

// Sums of figures in cents or hundredths carry a binary tail far below this.
constexpr double kFolga = 1e-9;
// Amounts above this are no box balance.
constexpr double kLimite = 1e12;

double numero(const QJsonObject& body, const char* chave) {
    const QJsonValue v = body.value(QLatin1String(chave));
    if (!v.isDouble() || !std::isfinite(v.toDouble()) || std::abs(v.toDouble()) > kLimite)
        throw httpError(422, QStringLiteral("O campo %1 deve ser um número.").arg(QLatin1String(chave)));
    return v.toDouble();
}

// An amount of the closing: a number in whole cents.
double valorEmCentavos(const QJsonObject& body, const char* chave) {
    const double v = numero(body, chave);
    if (ledger::centavos(v) != v)
        throw httpError(
            422,
            QStringLiteral("O campo %1 deve ter no máximo duas casas decimais.").arg(QLatin1String(chave)));
    return v;
}

double percentual(const QJsonObject& body, const char* chave) {
    const double p = numero(body, chave);
    if (p < 0 || p > 100)
        throw httpError(422,
                        QStringLiteral("O campo %1 deve estar entre 0 e 100.").arg(QLatin1String(chave)));
    return p;
}

qint64 emCentavos(double v) {
    return std::llround(v * 100.0);
}

// A figure must be the one the split gives, to the cent.
void confere(double enviado, Dinheiro esperado, const char* chave) {
    if (emCentavos(enviado) != emCentavos(esperado.valor()))
        throw httpError(422, QStringLiteral("O valor de %1 não confere com o saldo e os percentuais.")
                                 .arg(QLatin1String(chave)));
}

// Parts that do not add up to what they split would lose or invent money for good.
void exigirSoma(const QList<double>& partes, double todo, const QString& quais) {
    qint64 soma = 0;
    for (double p : partes)
        soma += emCentavos(p);
    if (soma != emCentavos(todo))
        throw httpError(
            422, QStringLiteral("%1 somam %2 e não %3: as partes do fechamento devem somar o todo "
                                "ao centavo.")
                     .arg(quais, fmtBrlPrefixed(Dinheiro(soma / 100.0)), fmtBrlPrefixed(Dinheiro(todo))));
}

// The boat's maintenance cycle that a closing of `ano` closes, by the client's own rule and from the same
// records it reads (the stored closings, the box's register and its movements): its balance, and the
// movements it counts.
struct Ciclo {
    double saldo = 0;
    QStringList movimentos;
};

Ciclo cicloDoAno(Store& store, const QString& contaId, const QString& barcoId, int ano) {
    QList<ManutencaoFechamentoPersistido> fechamentos;
    for (const auto& r : store.query(
             QStringLiteral("SELECT ano, saldo_proximo_ano FROM manutencao_fechamentos WHERE conta_id = ? "
                            "AND barco_id = ? ORDER BY ano, seq"),
             {contaId, barcoId}))
        fechamentos.append(ManutencaoFechamentoPersistido::fromJson(
            QJsonObject{{"ano", r.value("ano").toInt()},
                        {"saldo_proximo_ano", r.value("saldo_proximo_ano").toDouble()}}));
    QList<CaixaReservaItem> caixas;
    for (const auto& r :
         store.query(QStringLiteral("SELECT nome, saldo_inicial, ativo FROM caixa_reservas WHERE "
                                    "conta_id = ? AND barco_id = ? ORDER BY ordem, rowid"),
                     {contaId, barcoId}))
        caixas.append(
            CaixaReservaItem::fromJson(QJsonObject{{"nome", r.value("nome").toString()},
                                                   {"saldo_inicial", r.value("saldo_inicial").toDouble()},
                                                   {"ativo", r.value("ativo").toBool()}}));
    QList<MovimentoCaixa> movimentos;
    for (const auto& r : store.query(
             QStringLiteral("SELECT id, tipo, CAST(valor AS REAL) AS valor, descricao, data, fechamento_ano "
                            "FROM movimentos_caixa WHERE conta_id = ? AND barco_id = ? AND origem = ? "
                            "ORDER BY seq"),
             {contaId, barcoId, kCaixaManutencao}))
        movimentos.append(MovimentoCaixa::fromJson(
            QJsonObject{{"id", r.value("id").toString()},
                        {"tipo", r.value("tipo").toString()},
                        {"valor", r.value("valor").toDouble()},
                        {"descricao", r.value("descricao").toString()},
                        {"data", r.value("data").toString()},
                        {"fechamento_ano", r.value("fechamento_ano").isNull()
                                               ? QJsonValue()
                                               : QJsonValue(r.value("fechamento_ano").toInt())}}));
    Ciclo c;
    c.saldo = saldoManutencaoCicloSemFechamento(fechamentos, caixas, movimentos, ano).aoCentavo().valor();
    for (const MovimentoCaixa& m : movimentos)
        if (movimentoDoCicloManutencao(m, ano))
            c.movimentos << m.id;
    return c;
}

void marcarCiclo(Store& store, const QString& contaId, const Ciclo& ciclo, int ano) {
    for (const QString& id : ciclo.movimentos)
        store.exec(
            QStringLiteral("UPDATE movimentos_caixa SET fechamento_ano = ? WHERE conta_id = ? AND id = ?"),
            {ano, contaId, id});
}

// The year must be that of the boat's open cycle: not ahead of the company's own calendar year (on 31/12
// it is still that year in Brazil, whatever year has begun elsewhere), and after the newest closing.
void exigirAnoDoCiclo(Store& store, const QString& contaId, const QString& barcoId, int ano,
                      const QDate& hoje) {
    const int anoAtual = hoje.year();
    if (ano > anoAtual)
        throw httpError(
            422, QStringLiteral("O ano %1 ainda não começou: feche o ano do ciclo em aberto.").arg(ano));
    const QVariant ultimo = store.scalar(
        QStringLiteral("SELECT MAX(ano) FROM manutencao_fechamentos WHERE conta_id = ? AND barco_id = ?"),
        {contaId, barcoId});
    if (!ultimo.isNull() && ano < ultimo.toInt())
        throw httpError(422, QStringLiteral("O ano %1 é anterior ao último fechamento deste barco (%2).")
                                 .arg(ano)
                                 .arg(ultimo.toInt()));
}

Reply fechar(Request& req) {
    const CurrentUser& user = currentUser(req);
    // Administrators alone close the year; neither the owner flag nor a profile grants it.
    if (!perm::isAdminPapel(user.papel))
        throw httpError(
            403, QStringLiteral("Sem permissão: apenas administradores podem fechar a manutenção anual."));
    const QJsonObject body = req.jsonObject();
    const QString barcoId = requiredText(body, QStringLiteral("barco_id"));
    Store& store = req.store();
    const QVariant barco = store.scalar(QStringLiteral("SELECT id FROM barcos WHERE id = ? AND conta_id = ?"),
                                        {barcoId, user.contaId});
    if (!barco.isValid() || barco.isNull())
        throw httpError(422, QStringLiteral("Barco não encontrado."));
    const QJsonValue anoValor = body.value(QStringLiteral("ano"));
    const double anoNum = anoValor.toDouble(-1);
    if (!anoValor.isDouble() || anoNum != std::floor(anoNum) || anoNum < 2000 || anoNum > 2100)
        throw httpError(422, QStringLiteral("Informe o ano do fechamento."));
    const int ano = int(anoNum);

    const double saldo = valorEmCentavos(body, "saldo_atual");
    const double proximo = valorEmCentavos(body, "saldo_proximo_ano");
    const double pctNovo = percentual(body, "pct_novo_caixa");
    const double pctDist = percentual(body, "pct_distribuicao");
    const double pctMestre = percentual(body, "pct_mestre");
    const double pctDono = percentual(body, "pct_dono");
    const double valorNovo = valorEmCentavos(body, "valor_novo_caixa");
    const double valorDist = valorEmCentavos(body, "valor_distribuicao");
    const double valorMestre = valorEmCentavos(body, "valor_mestre");
    const double valorDono = valorEmCentavos(body, "valor_dono");
    if (!parManutencaoSomaCem(pctNovo, pctDist))
        throw httpError(422,
                        QStringLiteral("Os percentuais de próximo ano e distribuição devem somar 100%."));
    if (!parManutencaoSomaCem(pctMestre, pctDono))
        throw httpError(422, QStringLiteral("Os percentuais de mestre e dono devem somar 100%."));
    const QJsonValue receptoresValor = body.value(QStringLiteral("receptores_snapshot"));
    if (!receptoresValor.isArray())
        throw httpError(422, QStringLiteral("O campo receptores_snapshot deve ser uma lista."));
    const QJsonArray receptores = receptoresValor.toArray();
    if (saldo > 0) {
        QList<double> pcts;
        QList<double> valores;
        double pctReceptores = 0;
        for (const QJsonValue& r : receptores) {
            const QJsonObject o = r.toObject();
            if (!r.isObject() || o.value(QStringLiteral("nome")).toString().trimmed().isEmpty())
                throw httpError(422, QStringLiteral("Cada receptor precisa de um nome."));
            pcts << percentual(o, "pct");
            valores << valorEmCentavos(o, "valor");
            pctReceptores += pcts.last();
        }
        // The receivers share the owner's part: together at most all of it.
        if (pctReceptores > 100 + kFolga)
            throw httpError(
                422, QStringLiteral("Os percentuais dos receptores somam mais de 100% da parte do dono."));
        exigirSoma({valorNovo, valorDist}, saldo, QStringLiteral("O próximo ano e a distribuição"));
        exigirSoma({valorMestre, valorDono}, valorDist, QStringLiteral("O mestre e o dono"));
        // Receivers covering the whole owner's part share all of it; what they leave stays the owner's.
        if (pctReceptores >= 100 - kFolga)
            exigirSoma(valores, valorDono, QStringLiteral("Os receptores"));
        ManutPercentuais pct;
        pct.novoCaixa = pctNovo;
        pct.distribuicao = pctDist;
        pct.mestre = pctMestre;
        pct.dono = pctDono;
        const DistribuicaoManutencao esperado = distribuirManutencao(Dinheiro(saldo), pct, pcts);
        confere(valorNovo, esperado.novoCaixa, "valor_novo_caixa");
        confere(valorDist, esperado.distribuicao, "valor_distribuicao");
        confere(valorMestre, esperado.mestre, "valor_mestre");
        confere(valorDono, esperado.dono, "valor_dono");
        confere(proximo, esperado.novoCaixa, "saldo_proximo_ano");
        for (qsizetype i = 0; i < valores.size(); ++i)
            confere(valores[i], esperado.receptores[i], "receptores_snapshot");
    } else {
        // A debt, or nothing, is carried whole; nothing is distributed.
        confere(valorNovo, Dinheiro(saldo), "valor_novo_caixa");
        confere(proximo, Dinheiro(saldo), "saldo_proximo_ano");
        confere(valorDist, Dinheiro(), "valor_distribuicao");
        confere(valorMestre, Dinheiro(), "valor_mestre");
        confere(valorDono, Dinheiro(), "valor_dono");
        if (!receptores.isEmpty())
            throw httpError(422, QStringLiteral("Um saldo sem distribuição não tem receptores."));
    }

    return store.transaction([&] {
        exigirAnoDoCiclo(store, user.contaId, barcoId, ano, req.today());
        const QVariant existe = store.scalar(
            QStringLiteral(
                "SELECT id FROM manutencao_fechamentos WHERE conta_id = ? AND barco_id = ? AND ano = ?"),
            {user.contaId, barcoId, ano});
        if (existe.isValid() && !existe.isNull())
            throw httpError(409,
                            QStringLiteral("A manutenção de %1 já foi fechada para este barco.").arg(ano));
        const Ciclo ciclo = cicloDoAno(store, user.contaId, barcoId, ano);
        const double doLivro = ciclo.saldo;
        if (emCentavos(saldo) != emCentavos(doLivro))
            throw httpError(
                422, QStringLiteral("O saldo de %1 não confere com o Caixa Manutenção deste barco no ciclo, "
                                    "que é de %2. Confira os valores e feche de novo.")
                         .arg(fmtBrlPrefixed(saldo), fmtBrlPrefixed(doLivro)));
        const QString id = store.newId();
        const QString fechadoEm = req.now().toUTC().toString(Qt::ISODate);
        const QString snapshot = QString::fromUtf8(QJsonDocument(receptores).toJson(QJsonDocument::Compact));
        store.exec(
            QStringLiteral("INSERT INTO manutencao_fechamentos (id, conta_id, barco_id, ano, saldo_atual, "
                           "saldo_proximo_ano, pct_novo_caixa, pct_distribuicao, pct_mestre, pct_dono, "
                           "valor_novo_caixa, valor_distribuicao, valor_mestre, valor_dono, "
                           "receptores_snapshot, fechado_em) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?)"),
            {id, user.contaId, barcoId, ano, saldo, proximo, pctNovo, pctDist, pctMestre, pctDono, valorNovo,
             valorDist, valorMestre, valorDono, snapshot, fechadoEm});
        marcarCiclo(store, user.contaId, ciclo, ano);
        QJsonObject o{{"id", id},
                      {"conta_id", user.contaId},
                      {"barco_id", barcoId},
                      {"ano", ano},
                      {"status", QStringLiteral("fechado")},
                      {"fechado_em", fechadoEm},
                      {"saldo_atual", saldo},
                      {"saldo_proximo_ano", proximo},
                      {"pct_novo_caixa", pctNovo},
                      {"pct_distribuicao", pctDist},
                      {"pct_mestre", pctMestre},
                      {"pct_dono", pctDono},
                      {"valor_novo_caixa", valorNovo},
                      {"valor_distribuicao", valorDist},
                      {"valor_mestre", valorMestre},
                      {"valor_dono", valorDono},
                      {"receptores_snapshot", receptores}};
        return jsonReply(o, 201);
    });
}

} // namespace

void schema(Store& store) {
    // The mark of the closing that counted a maintenance movement. A database file from before the mark
    // gets it from its closings: each took the movements of its year and before that no earlier one took.
    if (store
            .scalar(QStringLiteral(
                "SELECT COUNT(*) FROM pragma_table_info('movimentos_caixa') WHERE name = 'fechamento_ano'"))
            .toInt() > 0)
        return;
    store.execScript(QStringLiteral("ALTER TABLE movimentos_caixa ADD COLUMN fechamento_ano INTEGER;"));
    store.transaction([&] {
        for (const auto& f : store.query(QStringLiteral(
                 "SELECT conta_id, barco_id, ano FROM manutencao_fechamentos ORDER BY ano, seq")))
            store.exec(QStringLiteral("UPDATE movimentos_caixa SET fechamento_ano = ? WHERE conta_id = ? AND "
                                      "barco_id = ? AND origem = ? AND fechamento_ano IS NULL AND "
                                      "substr(data, 1, 4) <= ?"),
                       {f.value("ano"), f.value("conta_id"), f.value("barco_id"), kCaixaManutencao,
                        QStringLiteral("%1").arg(f.value("ano").toInt(), 4, 10, QLatin1Char('0'))});
    });
}

void routes(Router& router) {
    router.post("/acertos/manutencao/fechar", &fechar);
}

// Every boat's two previous years closed at 40 / 60 / 30 / 70, the owner's part shared by two receivers,
// each year from its cycle's balance as a closing made on its last day would have it.
void seed(Store& store, const SeedContext& ctx) {
    const int esteAno = ctx.today().year();
    ManutPercentuais pct;
    pct.novoCaixa = 40;
    pct.distribuicao = 60;
    pct.mestre = 30;
    pct.dono = 70;
    const QList<std::pair<QString, double>> receptores{{QStringLiteral("Mestre"), 30.0},
                                                       {QStringLiteral("Dono"), 70.0}};
    const QList<double> pctsReceptores{30.0, 70.0};
    for (const auto& b : store.query(QStringLiteral("SELECT id, conta_id FROM barcos ORDER BY rowid"))) {
        const QString contaId = b.value("conta_id").toString();
        const QString barcoId = b.value("id").toString();
        for (int ano = esteAno - 2; ano < esteAno; ++ano) {
            const Ciclo ciclo = cicloDoAno(store, contaId, barcoId, ano);
            const DistribuicaoManutencao d = distribuirManutencao(Dinheiro(ciclo.saldo), pct, pctsReceptores);
            QJsonArray snapshot;
            for (qsizetype i = 0; i < receptores.size(); ++i)
                snapshot.append(QJsonObject{{"nome", receptores[i].first},
                                            {"perfil", receptores[i].first.toLower()},
                                            {"pct", receptores[i].second},
                                            {"valor", d.receptores[i].valor()}});
            store.exec(QStringLiteral(
                           "INSERT INTO manutencao_fechamentos (id, conta_id, barco_id, ano, saldo_atual, "
                           "saldo_proximo_ano, pct_novo_caixa, pct_distribuicao, pct_mestre, pct_dono, "
                           "valor_novo_caixa, valor_distribuicao, valor_mestre, valor_dono, "
                           "receptores_snapshot, fechado_em) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {stableId(QStringLiteral("ledger:%1:fechamento:%2").arg(barcoId).arg(ano)), contaId,
                        barcoId, ano, d.saldo.valor(), d.novoCaixa.valor(), pct.novoCaixa, pct.distribuicao,
                        pct.mestre, pct.dono, d.novoCaixa.valor(), d.distribuicao.valor(), d.mestre.valor(),
                        d.dono.valor(),
                        QString::fromUtf8(QJsonDocument(snapshot).toJson(QJsonDocument::Compact)),
                        QStringLiteral("%1-12-31T18:00:00Z").arg(ano)});
            marcarCiclo(store, contaId, ciclo, ano);
        }
    }
}

} // namespace standin::manutencao_fechamento
