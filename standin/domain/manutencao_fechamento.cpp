#include "domain/financeiro_ledger.h"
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
#include <QUuid>
#include <cmath>

// The yearly closing of a boat's maintenance box: one per boat and year, by an administrator only, for the
// year of the boat's open cycle, with the cycle's balance as the service's own ledger holds it and figures in
// whole cents that follow from it and from percentages that add up. A closing is never corrected (a second
// one of the year is refused), so every figure is checked before it is kept. The closing moves no money: it
// records the year's distribution and what the next cycle starts with. The table belongs to the cash family.
namespace standin::manutencao_fechamento {

namespace {

// Figures must agree with the ones recomputed here within a cent.
constexpr double kCentavo = 0.01;
// A pair of percentages must add to 100 within a hundredth of a point.
constexpr double kToleranciaSoma = 0.01;
// Sums of figures in cents or hundredths carry a binary tail far below this.
constexpr double kFolga = 1e-9;
// Amounts above this are no box balance.
constexpr double kLimite = 1e12;
// The furthest ahead of UTC a local clock runs: the client's current year may have begun there already.
constexpr qint64 kFusoMaisAdiantado = 14 * 3600;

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

void confere(double enviado, double esperado, const char* chave) {
    if (std::abs(enviado - esperado) > kCentavo + kFolga)
        throw httpError(422, QStringLiteral("O valor de %1 não confere com o saldo e os percentuais.")
                                 .arg(QLatin1String(chave)));
}

// The maintenance box's balance in the boat's cycle that `ano` closes, worked out by the same rule and from
// the same records the closing card reads (the stored closings, the box's register and its movements): the
// newest earlier closing's carried balance and the box's movements of the years after it, or without one
// the box's opening balance and every movement.
double saldoDoCiclo(Store& store, const QString& contaId, const QString& barcoId, int ano) {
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
    for (const auto& r :
         store.query(QStringLiteral("SELECT id, tipo, CAST(valor AS REAL) AS valor, descricao, data "
                                    "FROM movimentos_caixa WHERE conta_id = ? AND barco_id = ? AND "
                                    "origem = ? ORDER BY seq"),
                     {contaId, barcoId, kCaixaManutencao}))
        movimentos.append(MovimentoCaixa::fromJson(QJsonObject{{"id", r.value("id").toString()},
                                                               {"tipo", r.value("tipo").toString()},
                                                               {"valor", r.value("valor").toDouble()},
                                                               {"descricao", r.value("descricao").toString()},
                                                               {"data", r.value("data").toString()}}));
    return ledger::centavos(saldoManutencaoCicloSemFechamento(fechamentos, caixas, movimentos, ano).valor());
}

// The year must be that of the boat's open cycle: not ahead of today anywhere, and after the newest closing.
void exigirAnoDoCiclo(Store& store, const QString& contaId, const QString& barcoId, int ano,
                      const QDateTime& agora) {
    const int anoAtual = agora.toUTC().addSecs(kFusoMaisAdiantado).date().year();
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
    if (std::abs(pctNovo + pctDist - 100) > kToleranciaSoma + kFolga)
        throw httpError(422,
                        QStringLiteral("Os percentuais de próximo ano e distribuição devem somar 100%."));
    if (std::abs(pctMestre + pctDono - 100) > kToleranciaSoma + kFolga)
        throw httpError(422, QStringLiteral("Os percentuais de mestre e dono devem somar 100%."));
    const QJsonValue receptoresValor = body.value(QStringLiteral("receptores_snapshot"));
    if (!receptoresValor.isArray())
        throw httpError(422, QStringLiteral("O campo receptores_snapshot deve ser uma lista."));
    const QJsonArray receptores = receptoresValor.toArray();
    if (saldo > 0) {
        confere(valorNovo, saldo * pctNovo / 100, "valor_novo_caixa");
        confere(valorDist, saldo * pctDist / 100, "valor_distribuicao");
        confere(valorMestre, valorDist * pctMestre / 100, "valor_mestre");
        confere(valorDono, valorDist * pctDono / 100, "valor_dono");
        confere(proximo, valorNovo, "saldo_proximo_ano");
        double pctReceptores = 0;
        for (const QJsonValue& r : receptores) {
            const QJsonObject o = r.toObject();
            if (!r.isObject() || o.value(QStringLiteral("nome")).toString().trimmed().isEmpty())
                throw httpError(422, QStringLiteral("Cada receptor precisa de um nome."));
            const double pct = percentual(o, "pct");
            pctReceptores += pct;
            confere(valorEmCentavos(o, "valor"), valorDono * pct / 100, "receptores_snapshot");
        }
        // The receivers share the owner's part: together at most all of it.
        if (pctReceptores > 100 + kFolga)
            throw httpError(
                422, QStringLiteral("Os percentuais dos receptores somam mais de 100% da parte do dono."));
    } else {
        // A debt, or nothing, is carried whole; nothing is distributed.
        confere(valorNovo, saldo, "valor_novo_caixa");
        confere(proximo, saldo, "saldo_proximo_ano");
        confere(valorDist, 0, "valor_distribuicao");
        confere(valorMestre, 0, "valor_mestre");
        confere(valorDono, 0, "valor_dono");
        if (!receptores.isEmpty())
            throw httpError(422, QStringLiteral("Um saldo sem distribuição não tem receptores."));
    }

    return store.transaction([&] {
        exigirAnoDoCiclo(store, user.contaId, barcoId, ano, req.now());
        const double doLivro = saldoDoCiclo(store, user.contaId, barcoId, ano);
        if (std::abs(saldo - doLivro) > kCentavo + kFolga)
            throw httpError(
                422, QStringLiteral("O saldo de %1 não confere com o Caixa Manutenção deste barco no ciclo, "
                                    "que é de %2. Confira os valores e feche de novo.")
                         .arg(fmtBrlPrefixed(saldo), fmtBrlPrefixed(doLivro)));
        const QVariant existe = store.scalar(
            QStringLiteral(
                "SELECT id FROM manutencao_fechamentos WHERE conta_id = ? AND barco_id = ? AND ano = ?"),
            {user.contaId, barcoId, ano});
        if (existe.isValid() && !existe.isNull())
            throw httpError(409,
                            QStringLiteral("A manutenção de %1 já foi fechada para este barco.").arg(ano));
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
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

void schema(Store&) {}

void routes(Router& router) {
    router.post("/acertos/manutencao/fechar", &fechar);
}

void seed(Store&, const SeedContext&) {}

} // namespace standin::manutencao_fechamento
