/*
 * Turns one macro list of family names into both the declarations of each family's schema, routes
 * and seed functions and the table that domains() hands out. The list is expanded twice, so a name
 * added to it reaches both places, and the table keeps the list's order. The table holds plain
 * function pointers, so a listed family that defines only part of the trio fails at link time and
 * not during a run.
 */
#include "server/domains.h"

#include "core/clock/clock_providers.h"

// The one list of domains. To add a family: write standin/domain/<family>.cpp with
//   namespace standin::<family> { void schema(Store&); void routes(Router&); void seed(Store&, const
//   SeedContext&); }
// and add one line X(<family>) below. Order matters: a family's seed sees the seeds listed before it.
#define STANDIN_DOMAINS(X)                                                                                   \
    X(sessao)                                                                                                \
    X(acessos)                                                                                               \
    X(permissoes)                                                                                            \
    X(barcos)                                                                                                \
    X(registros)                                                                                             \
    X(ajustes)                                                                                               \
    X(viagens)                                                                                               \
    X(viagens_producao)                                                                                      \
    X(relatorios_pdf)                                                                                        \
    X(financeiro)                                                                                            \
    X(financeiro_pagar)                                                                                      \
    X(financeiro_receber)                                                                                    \
    X(financeiro_caixa)                                                                                      \
    X(manutencao_fechamento)                                                                                 \
    X(financeiro_despesas)                                                                                   \
    X(viagens_vendas)                                                                                        \
    X(acertos)                                                                                               \
    X(lgpd)                                                                                                  \
    X(importacao_dre)                                                                                        \
    X(painel_aprovacoes)                                                                                     \
    X(relatorios)                                                                                            \
    X(relatorios_dre)                                                                                        \
    X(financeiro_historico)                                                                                  \
    /* new families go above this line */

namespace standin {

// Expanded inside namespace standin, so each block opens standin::<family>. The signatures must
// match the function pointers in Domain: a family that defines, say, seed with other parameters
// creates a separate overload and leaves the one declared here undefined.
#define STANDIN_DECLARE_DOMAIN(family)                                                                       \
    namespace family {                                                                                       \
    void schema(Store&);                                                                                     \
    void routes(Router&);                                                                                    \
    void seed(Store&, const SeedContext&);                                                                   \
    }
// The list calls the macro it is given once per name: X(barcos) becomes namespace barcos { ... }
// with its three declarations. A namespace block needs no semicolon, so the entries can simply
// follow one another.
STANDIN_DOMAINS(STANDIN_DECLARE_DOMAIN)
#undef STANDIN_DECLARE_DOMAIN

QDate SeedContext::today() const {
    // Derived from the stored instant and not from the clock, so seeding that runs past midnight
    // still gives every family the same date.
    return companyDate(QDateTime::fromSecsSinceEpoch(now, Qt::UTC));
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference or pointers into it.
const std::vector<Domain>& domains() {
#define STANDIN_DOMAIN_ENTRY(family) Domain{#family, &family::schema, &family::routes, &family::seed},
    // #family turns the name into text: X(sessao) gives Domain{"sessao", &sessao::schema,
    // &sessao::routes, &sessao::seed}. The comma ending each entry separates it from the next, and
    // a braced list accepts the last one.
    static const std::vector<Domain> list = {STANDIN_DOMAINS(STANDIN_DOMAIN_ENTRY)};
#undef STANDIN_DOMAIN_ENTRY
    return list;
}

} // namespace standin
