/*
 * Holds the table of the service's write routes, each with the ways its write may leave the
 * application, and finds the row that a real request belongs to. A request's method and path go
 * through writeRouteOf, which returns the key of the best fitting row, and that key then opens the
 * row in writeWays. The watcher of uncounted writes compares the row's ways with the one the
 * request took and words a mismatch with wayName. A key must keep its form, the method, one space
 * and the path pattern, because the matching splits it there.
 */
#include "support/write_ways.h"

#include <QStringList>

namespace testsupport {

// Callers look rows up with at(), which throws for a key the table lacks, so they first check that
// writeRouteOf gave a route and not an empty string. The reference stays valid until the program's
// statics are destroyed.
const std::map<std::string, WriteWay>& writeWays() {
    // Built once, on the first call. A route that may leave in two ways lists both in its one row,
    // as the edit of a sale does; a second row with the same key would be dropped without an
    // error.
    static const std::map<std::string, WriteWay> table{
        {"POST /auth/login", {{WritePath::SignIn}, "sign-in screen"}},
        {"POST /auth/refresh", {{WritePath::SignIn}, "token renewal"}},
        {"PUT /conta", {{WritePath::Mutation}, "Ajustes › Empresa"}},
        {"POST /despesa-categorias", {{WritePath::Lane}, "Despesas variáveis"}},
        {"PUT /despesa-categorias/:id", {{WritePath::Lane}, "Despesas variáveis"}},
        {"DELETE /despesa-categorias/:id", {{WritePath::Lane}, "Despesas variáveis"}},
        {"PUT /ajustes/acerto-config", {{WritePath::Lane}, "Acertos e Bônus"}},
        {"POST /usuarios", {{WritePath::Lane}, "Usuários"}},
        {"PUT /usuarios/:id", {{WritePath::Lane}, "Usuários"}},
        {"DELETE /usuarios/:id", {{WritePath::Lane}, "Usuários"}},
        {"POST /usuarios/:id/regenerar-pin", {{WritePath::Lane}, "Usuários"}},
        {"POST /perfis", {{WritePath::Lane}, "Perfis"}},
        {"PUT /perfis/:id", {{WritePath::Lane}, "Perfis"}},
        {"DELETE /perfis/:id", {{WritePath::Lane}, "Perfis"}},
        {"PUT /perfis/:id/permissoes", {{WritePath::Lane}, "Permissões, one lane per profile"}},
        {"POST /ajustes/barcos-adm", {{WritePath::Lane}, "Alocações"}},
        {"PUT /ajustes/barcos-adm/:id", {{WritePath::Lane}, "Alocações"}},
        {"DELETE /ajustes/barcos-adm/:id", {{WritePath::Lane}, "Alocações"}},
        {"POST /ajustes/caixa-reservas", {{WritePath::Lane}, "Caixas e reservas"}},
        {"PUT /ajustes/caixa-reservas/:id", {{WritePath::Lane}, "Caixas e reservas"}},
        {"DELETE /ajustes/caixa-reservas/:id", {{WritePath::Lane}, "Caixas e reservas"}},
        {"POST /barcos", {{WritePath::Lane}, "Barcos Cadastro"}},
        {"PUT /barcos/:id", {{WritePath::Lane}, "Barcos Cadastro (save, deactivate)"}},
        {"POST /barcos/:id/foto", {{WritePath::Lane}, "Barcos Cadastro (photo)"}},
        {"POST /compradores", {{WritePath::Lane}, "Compradores"}},
        {"PUT /compradores/:id", {{WritePath::Lane}, "Compradores"}},
        {"DELETE /compradores/:id", {{WritePath::Lane}, "Compradores"}},
        {"POST /fornecedores", {{WritePath::Lane}, "Fornecedores"}},
        {"PUT /fornecedores/:id", {{WritePath::Lane}, "Fornecedores"}},
        {"DELETE /fornecedores/:id", {{WritePath::Lane}, "Fornecedores"}},
        {"POST /peixes", {{WritePath::Lane}, "Peixes"}},
        {"PUT /peixes/:id", {{WritePath::Lane}, "Peixes"}},
        {"DELETE /peixes/:id", {{WritePath::Lane}, "Peixes"}},
        {"POST /formas-pagamento", {{WritePath::Lane}, "Formas de pagamento"}},
        {"PUT /formas-pagamento/:id", {{WritePath::Lane}, "Formas de pagamento"}},
        {"DELETE /formas-pagamento/:id", {{WritePath::Lane}, "Formas de pagamento"}},
        {"POST /funcoes", {{WritePath::Lane}, "Funções"}},
        {"PUT /funcoes/:id", {{WritePath::Lane}, "Funções"}},
        {"DELETE /funcoes/:id", {{WritePath::Lane}, "Funções"}},
        {"POST /pescadores", {{WritePath::Lane}, "Pescadores"}},
        {"PUT /pescadores/:id", {{WritePath::Lane}, "Pescadores"}},
        {"DELETE /pescadores/:id", {{WritePath::Lane}, "Pescadores"}},
        {"POST /despesas-fixas-mensais", {{WritePath::Lane}, "Despesas fixas"}},
        {"PUT /despesas-fixas-mensais/:id", {{WritePath::Lane}, "Despesas fixas"}},
        {"DELETE /despesas-fixas-mensais/:id", {{WritePath::Lane}, "Despesas fixas"}},
        {"POST /contas-pagar/atualizar-vencidas",
         {{WritePath::Counted}, "the payables' list marks overdue ones"}},
        {"POST /contas-pagar/:id/solicitar-autorizacao", {{WritePath::Mutation}, "/pagar"}},
        {"POST /contas-pagar/:id/autorizar-pagamento",
         {{WritePath::Mutation}, "/pagar, dashboard approvals"}},
        {"POST /contas-pagar/:id/recusar-autorizacao",
         {{WritePath::Mutation}, "/pagar, dashboard approvals"}},
        {"POST /contas-pagar/:id/pagar", {{WritePath::Mutation}, "/pagar (pay dialog)"}},
        {"DELETE /contas-pagar/:id", {{WritePath::Mutation}, "/pagar"}},
        {"POST /contas-pagar/:id/reabrir", {{WritePath::Mutation}, "/pagar"}},
        {"POST /contas-pagar/pacotes-cheque", {{WritePath::Mutation}, "dashboard cheque card"}},
        {"POST /contas-receber/:id/receber", {{WritePath::Mutation}, "/receber (receive dialog)"}},
        {"POST /contas-receber/:id/reabrir", {{WritePath::Mutation}, "/receber"}},
        {"DELETE /contas-receber/:id", {{WritePath::Mutation}, "/receber"}},
        {"POST /caixa/acertos", {{WritePath::Mutation}, "box adjustment"}},
        {"POST /caixa/transferencias", {{WritePath::Mutation}, "box transfer"}},
        {"POST /caixa/emprestimos", {{WritePath::Mutation}, "box loan"}},
        {"POST /caixa-cheques/:id/compensar", {{WritePath::Mutation}, "dashboard cheque card"}},
        {"POST /acertos/fechar", {{WritePath::Mutation}, "settlement detail"}},
        {"POST /acertos/manutencao/fechar", {{WritePath::Mutation}, "maintenance closing"}},
        {"POST /viagens", {{WritePath::Mutation}, "/viagens"}},
        {"PATCH /viagens/:id", {{WritePath::Mutation}, "trip detail (edit, dates)"}},
        {"DELETE /viagens/:id", {{WritePath::Mutation}, "trip detail"}},
        {"POST /viagens/:id/iniciar", {{WritePath::Mutation}, "trip finance"}},
        {"POST /viagens/:id/encerrar-producao", {{WritePath::Mutation}, "production"}},
        {"POST /viagens/:id/largada", {{WritePath::Tracked}, "Produção (haul save)"}},
        {"PUT /viagens/:id/largadas/:lid", {{WritePath::Tracked}, "Produção (haul save)"}},
        {"DELETE /viagens/:id/largadas/:lid", {{WritePath::Tracked}, "Produção (haul delete)"}},
        {"POST /viagens/:id/conferencia", {{WritePath::Mutation}, "checking"}},
        {"PUT /viagens/:id/conferencia/:cid", {{WritePath::Mutation}, "checking"}},
        {"DELETE /viagens/:id/conferencia/:cid", {{WritePath::Tracked}, "Conferência (reopen)"}},
        {"POST /viagens/:id/fechar", {{WritePath::Mutation}, "trip finance"}},
        {"POST /viagens/:id/vendas", {{WritePath::Mutation}, "sale entry"}},
        {"PUT /viagens/:id/vendas/:vid",
         {{WritePath::Mutation, WritePath::Tracked}, "sale entry; Consolidação tracks its edit"}},
        {"DELETE /viagens/:id/vendas/:vid",
         {{WritePath::Mutation, WritePath::Tracked}, "sale entry; Consolidação tracks its delete"}},
        {"POST /viagens/:id/vendas/fechar", {{WritePath::Mutation}, "sale entry"}},
        {"POST /despesas", {{WritePath::Mutation}, "trip finance, stand-alone expense sheet"}},
        {"PUT /despesas/:id", {{WritePath::Mutation}, "trip finance"}},
        {"DELETE /despesas/:id", {{WritePath::Mutation}, "trip finance"}},
        {"POST /despesas/:id/aprovar", {{WritePath::Mutation}, "dashboard and reserve approvals"}},
        {"POST /despesas/:id/recusar", {{WritePath::Mutation}, "dashboard and reserve approvals"}},
        {"PUT /despesas/:id/manual", {{WritePath::Mutation}, "stand-alone expenses"}},
        {"DELETE /despesas/:id/manual", {{WritePath::Mutation}, "stand-alone expenses"}},
        {"POST /admin/importacao-dre/validar", {{WritePath::Counted}, "DRE import, validation"}},
        {"POST /admin/importacao-dre/importar", {{WritePath::Tracked}, "Importação DRE"}},
        {"POST /lgpd/exclusao", {{WritePath::Tracked}, "account deletion request"}},
        {"DELETE /lgpd/exclusao", {{WritePath::Tracked}, "Cancelamento da exclusão da conta"}},
        {"POST /lgpd/export-usuario", {{WritePath::Counted}, "data export"}},
    };
    return table;
}

// Returns the table key that fits a request, or an empty string when none does. "POST" with
// "/contas-pagar/17/pagar?x=1" loses its query, splits into "", "contas-pagar", "17" and "pagar",
// and fits "POST /contas-pagar/:id/pagar" with three fixed segments, the empty one before the
// first slash included.
std::string writeRouteOf(const QByteArray& method, const QString& path) {
    // The query is cut before the split, or its text would stick to the last segment and a fixed
    // one would no longer match.
    const QStringList segments = path.section(QLatin1Char('?'), 0, 0).split(QLatin1Char('/'));
    std::string best;
    // Below any real score, so that even a pattern without a single fixed segment could become the
    // first match.
    int bestFixed = -1;
    for (const auto& [route, way] : writeWays()) {
        const QString text = QString::fromStdString(route);
        // The comparison is case-sensitive: the method must come in capitals, as the keys have it.
        if (text.section(QLatin1Char(' '), 0, 0).toLatin1() != method)
            continue;
        const QStringList pattern = text.section(QLatin1Char(' '), 1).split(QLatin1Char('/'));
        // A parameter stands for exactly one segment, so patterns of another length cannot fit.
        // This also keeps the index into both lists within range below.
        if (pattern.size() != segments.size())
            continue;
        int fixed = 0;
        bool fits = true;
        for (int i = 0; i < pattern.size() && fits; ++i) {
            // A parameter takes any text but an empty one: "/barcos/" splits into "", "barcos" and
            // "", and without this check a PUT to it would pass for "/barcos/:id". Any other
            // segment must be equal, and only those raise the score.
            if (pattern[i].startsWith(QLatin1Char(':')))
                fits = !segments[i].isEmpty();
            else if ((fits = pattern[i] == segments[i]))
                ++fixed;
        }
        // The most literal pattern wins: were there rows for both "/a/:id" and "/a/b", the path
        // "/a/b" would score 2 and 3 and take the second. On a tie the earlier key in the map's
        // sorted order stays, since the score must be strictly higher.
        if (fits && fixed > bestFixed) {
            best = route;
            bestFixed = fixed;
        }
    }
    return best;
}

// The wording is made to stand inside a sentence, after "left through" or joined by "or" when a
// row allows several ways, hence no capital and no full stop.
QString wayName(WritePath path) {
    switch (path) {
    case WritePath::Lane:
        return QStringLiteral("a register's lane");
    case WritePath::Mutation:
        return QStringLiteral("a screen's AppMutation");
    case WritePath::Tracked:
        return QStringLiteral("PendingWrites::track");
    case WritePath::Counted:
        return QStringLiteral("PendingWrites::count");
    case WritePath::SignIn:
        return QStringLiteral("the sign-in");
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // checks enum switches can point out an enumerator added without its wording.
    return {};
}

} // namespace testsupport
