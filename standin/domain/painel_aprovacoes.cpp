#include "domain/painel_aprovacoes.h"

#include "domain/financeiro_ledger.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/permissions.h"
#include "store/store.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

// The dashboard's approvals: who may decide on a payment authorisation, and demo data so that the start
// screen has something waiting on the cards of the second boat (payables waiting for authorisation,
// reserve-box spendings of several boxes waiting for approval) and a main cash box below zero on the third.
namespace standin::barcos {
QString demoBarcoId(const char* key);
}

namespace standin::painel_aprovacoes {

namespace {

// The third (inactive) boat's main box ends exactly this far below zero.
constexpr double kSaldoNegativoDemo = -1500.50;

struct DemoPagarAguardando {
    const char* categoria;
    const char* descricao;
    double valor;
    int venceEmDias;
};

const DemoPagarAguardando kPagarAguardando[] = {
    {"Manutenção", "Troca de cabos de aço do guincho", 3480.00, 12},
    {"Equipamentos", "Sonar de pesca - parcela 2/3", 2150.75, 20},
};

struct DemoPendente {
    const char* origem;
    const char* categoria;
    const char* descricao;
    double valor;
    int diasAtras;
};

const DemoPendente kPendentes[] = {
    {"caixa_13", "Caixa 13º", "Adiantamento do 13º - Antônio Reis", 1200.00, 3},
    {"caixa_ferias", "Caixa Férias", "Férias de Cláudio Matos", 1850.00, 5},
    {"caixa_manutencao", "Manutenção", "", 640.00, 1},
};

} // namespace

void exigirDecisaoDePagamento(Request& req) {
    const CurrentUser& user = currentUser(req);
    const QJsonObject mapa = permissionMapOf(req.store(), user);
    const perm::Target saida{QStringLiteral("financeiro"), QStringLiteral("caixa"),
                             QStringLiteral("aprovar_saida"), false};
    const perm::Target pagar{QStringLiteral("financeiro"), QStringLiteral("pagar"), QStringLiteral("aprovar"),
                             false};
    if (perm::hasPermission(mapa, saida, user.papel, user.isAccountOwner) ||
        perm::hasPermission(mapa, pagar, user.papel, user.isAccountOwner))
        return;
    throw httpError(403, QStringLiteral("Você não tem permissão para decidir sobre este pagamento."));
}

void schema(Store&) {}

void routes(Router&) {}

void seed(Store& store, const SeedContext& ctx) {
    const QString barcoId = barcos::demoBarcoId("estrela-do-sul");
    const QString barcoNegativo = barcos::demoBarcoId("boa-esperanca");
    const auto barco = store.queryOne(QStringLiteral("SELECT conta_id FROM barcos WHERE id = ?"), {barcoId});
    if (!barco)
        return;
    const QString contaId = barco->value(QStringLiteral("conta_id")).toString();
    const QDate hoje = ctx.today();
    store.transaction([&] {
        int n = 0;
        for (const DemoPagarAguardando& p : kPagarAguardando) {
            store.exec(QStringLiteral(
                           "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, "
                           "valor_pago, vencimento, status, solicitado_por, solicitado_em) "
                           "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 'aguardando_autorizacao', ?, ?)"),
                       {stableId(QStringLiteral("painel:pagar:%1").arg(++n)), contaId, barcoId,
                        QString::fromUtf8(p.categoria), QString::fromUtf8(p.descricao), p.valor,
                        hoje.addDays(p.venceEmDias).toString(Qt::ISODate), QStringLiteral("Beatriz Lima"),
                        hoje.toString(Qt::ISODate)});
        }
        n = 0;
        for (const DemoPendente& d : kPendentes) {
            store.exec(
                QStringLiteral("INSERT INTO despesas (id, conta_id, barco_id, categoria, descricao, valor, "
                               "data, status, origem) VALUES (?, ?, ?, ?, ?, ?, ?, 'pendente', ?)"),
                {stableId(QStringLiteral("painel:despesa:%1").arg(++n)), contaId, barcoId,
                 QString::fromUtf8(d.categoria), QString::fromUtf8(d.descricao), d.valor,
                 hoje.addDays(-d.diasAtras).toString(Qt::ISODate), QString::fromUtf8(d.origem)});
        }
        // The inactive boat's main box, untouched by the ledger's seed, ends below zero with one outflow (the
        // active boats keep the statements the ledger seeded, the second one dipping and coming back).
        const double saldo =
            store
                .scalar(QStringLiteral(
                            "SELECT COALESCE(SUM(CASE tipo WHEN 'entrada' THEN valor ELSE -valor END), 0) "
                            "FROM movimentos_caixa WHERE barco_id = ? AND ") +
                            QLatin1String(ledger::kSqlCaixaPrincipal),
                        {barcoNegativo})
                .toDouble();
        const double saida = std::round((saldo - kSaldoNegativoDemo) * 100.0) / 100.0;
        if (saida > 0)
            store.exec(QStringLiteral(
                           "INSERT INTO movimentos_caixa (id, conta_id, barco_id, tipo, valor, descricao, "
                           "data) VALUES (?, ?, ?, 'saida', ?, ?, ?)"),
                       {stableId(QStringLiteral("painel:saida-negativa")), contaId, barcoNegativo, saida,
                        QStringLiteral("Compra de motor de popa"), hoje.toString(Qt::ISODate)});
    });
}

} // namespace standin::painel_aprovacoes
