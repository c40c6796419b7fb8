/*
 * Builds a fixed three-level table, from module to screen to action keys, and answers lookups on
 * it. The first call of modulos() runs montar(), which appends the modules one by one and has
 * umaTela() turn each row of literals into a screen; the result is kept for the rest of the run.
 * modulo() searches that same list and returns a pointer into it, while totalAcoes() sums over one
 * module's screens. The finished list is handed out as const, so its order stays as written in
 * montar().
 */
#include "core/permissions/permission_catalogue.h"

namespace {

// Reads the literals as UTF-8 because labels carry accents, as in "Férias"; a Latin-1 conversion
// would garble them. The actions keep the order they are passed in.
PermTela umaTela(const char* key, const char* label, std::initializer_list<const char*> acoes) {
    PermTela tela{QString::fromUtf8(key), QString::fromUtf8(label), {}};
    // The action list starts empty and grows here, so a row given no actions would still be a
    // screen but add 0 to totalAcoes().
    for (const char* a : acoes)
        tela.acoes.append(QString::fromUtf8(a));
    return tela;
}

// Long on purpose: the permission catalogue, one line per screen, read as one list.
QList<PermModulo> montar() {
    // Screen keys are unique within a module, not across the table: "consolidado" stands under
    // both painel and relatorios, and "despesas-fixas" under both ajustes and financeiro. A screen
    // is therefore identified by module key and screen key together.
    QList<PermModulo> out;
    // A summary and its detail are separate rows: "acerto" has just "ver", while "acerto-detalhe"
    // adds "fechar" and "exportar", so each can be switched without the other.
    out.append({QStringLiteral("painel"),
                QStringLiteral("Painel"),
                {umaTela("saldo-caixa", "Saldo Caixa Principal", {"ver"}),
                 umaTela("kpi-receber", "A Receber", {"ver"}),
                 umaTela("kpi-pagar", "A Pagar", {"ver"}),
                 umaTela("kpi-viagens", "Viagens", {"ver"}),
                 umaTela("aprov-contas-pagar", "Aprovação Contas a Pagar", {"ver", "aprovar", "recusar"}),
                 umaTela("aprov-despesas", "Aprovação Despesas Avulsas", {"ver", "aprovar", "recusar"}),
                 umaTela("caixa-cheque", "Caixa Cheque", {"ver", "montar_pacote", "compensar_cheque"}),
                 umaTela("caixa-ferias", "Caixa Férias", {"ver"}),
                 umaTela("caixa-13", "Caixa 13º", {"ver"}),
                 umaTela("caixa-manut", "Caixa Manutenção", {"ver"}),
                 umaTela("vencimentos", "Vencimentos", {"ver"}),
                 umaTela("viagens-andamento", "Viagens em Andamento", {"ver"}),
                 umaTela("consolidado", "Consolidado Final", {"ver"}),
                 umaTela("acerto", "Acerto Tripulação", {"ver"}),
                 umaTela("acerto-detalhe", "Acerto Tripulação Detalhe", {"ver", "fechar", "exportar"}),
                 umaTela("acerto-dono", "Acerto Dono", {"ver"}),
                 umaTela("acerto-dono-detalhe", "Acerto Dono Detalhe", {"ver", "fechar", "exportar"}),
                 umaTela("acerto-receptor", "Acerto Dono Receptor", {"ver"}),
                 umaTela("acerto-bonus", "Bônus do Mestre", {"ver"}),
                 umaTela("acerto-bonus-detalhe", "Bônus do Mestre Detalhe", {"ver", "exportar"}),
                 umaTela("decimo-quarto", "14º Salário", {"ver", "exportar"}),
                 umaTela("manut-fechamento", "Fechamento Manutenção", {"ver"})}});
    // Not every screen has a "ver" action: "perfil" has "editar" alone, and "despesas-fixas" has
    // "lancar", "editar" and "excluir". Code that walks the table must take the actions listed and
    // not count on "ver" being there.
    out.append({QStringLiteral("ajustes"),
                QStringLiteral("Ajustes"),
                {umaTela("administracao", "Administração", {"editar"}),
                 umaTela("barcos", "Barcos", {"ver", "criar", "editar", "excluir"}),
                 umaTela("perfil", "Perfil", {"editar"}),
                 umaTela("usuarios", "Usuários", {"ver", "criar", "editar", "excluir"}),
                 umaTela("permissoes", "Permissões", {"ver", "editar"}),
                 umaTela("funcoes", "Funções", {"ver", "criar", "editar", "excluir"}),
                 umaTela("pescadores", "Pescadores", {"ver", "criar", "editar", "excluir"}),
                 umaTela("barcos-adm", "Barcos Adm", {"editar"}),
                 umaTela("especies", "Espécies", {"ver", "criar", "editar", "excluir"}),
                 umaTela("compradores", "Compradores", {"ver", "criar", "editar", "excluir"}),
                 umaTela("fornecedores", "Fornecedores", {"ver", "criar", "editar", "excluir"}),
                 umaTela("despesas-fixas", "Despesas Fixas", {"lancar", "editar", "excluir"}),
                 umaTela("despesas-variaveis", "Despesas Variáveis", {"editar"}),
                 umaTela("formas-pagamento", "Formas de Pagamento", {"ver", "criar", "editar", "excluir"}),
                 umaTela("acerto-config", "Config Acertos", {"editar"}),
                 umaTela("config-bonus", "Config Bônus", {"editar"}),
                 umaTela("config-fechamento", "Config Fechamento", {"editar"}),
                 umaTela("config-caixa-13", "Config Caixa 13º", {"editar"}),
                 umaTela("config-caixa-ferias", "Config Caixa Férias", {"editar"}),
                 umaTela("config-caixa-manut", "Config Caixa Manutenção", {"editar"}),
                 umaTela("integracao", "Integração", {"ver"})}});
    // The key and the label differ here: the module is stored as "vendas" but shown as "Viagens",
    // and one of its screens has the key "vendas" too. Labels can be reworded freely, but a
    // changed key no longer matches the maps already written with the old one. That holds for
    // action spellings as well, such as "ver-financeiro" with a hyphen beside "lancar_despesa"
    // with an underscore.
    out.append({QStringLiteral("vendas"),
                QStringLiteral("Viagens"),
                {umaTela("viagens", "Lista de Viagens", {"ver", "criar"}),
                 umaTela("viagem-detalhe", "Detalhe da Viagem", {"ver", "editar", "excluir"}),
                 umaTela("producao", "Produção", {"ver", "lancar", "editar", "excluir", "ver-financeiro"}),
                 umaTela("conferencia", "Conferência Descarga", {"ver", "confirmar", "editar", "excluir"}),
                 umaTela("vendas", "Vendas", {"ver", "lancar"}),
                 umaTela("vendas-consolidacao", "Consolidação Vendas", {"ver", "editar", "excluir"})}});
    // "lancar_despesa" on the first screen is a different action from the plain "lancar" of the
    // others; keys are whole strings, so neither implies the other.
    out.append(
        {QStringLiteral("financeiro"),
         QStringLiteral("Financeiro"),
         {umaTela("financeiro", "Financeiro do Barco", {"ver", "lancar_despesa"}),
          umaTela("despesa-avulsa", "Despesa Avulsa", {"lancar", "editar", "excluir"}),
          umaTela("viagem-financeiro", "Financeiro da Viagem",
                  {"ver", "lancar", "editar", "excluir", "fechar"}),
          umaTela("dre", "DRE da Viagem", {"ver"}),
          umaTela("caixa", "Caixa Principal", {"ver", "aprovar_saida", "lancar", "acertar"}),
          umaTela("despesas-fixas", "Despesas Fixas Mensais", {"lancar", "editar", "excluir"}),
          umaTela("receber", "Contas a Receber", {"ver", "lancar", "baixar", "excluir", "reabrir"}),
          umaTela("pagar", "Contas a Pagar", {"ver", "lancar", "pagar", "aprovar", "reabrir", "excluir"})}});
    // The eleven "rel-" rows each pair "ver" with "exportar"; the other three have "ver" alone,
    // which makes 11 x 2 + 3 = 25 actions.
    out.append({QStringLiteral("relatorios"),
                QStringLiteral("Relatórios"),
                {umaTela("relatorios", "Hub de Relatórios", {"ver"}),
                 umaTela("rel-viagem", "Por Viagem", {"ver", "exportar"}),
                 umaTela("rel-periodo", "Por Período", {"ver", "exportar"}),
                 umaTela("rel-barco", "Por Barco", {"ver", "exportar"}),
                 umaTela("rel-caixas", "Caixas", {"ver", "exportar"}),
                 umaTela("rel-pescador", "Por Pescador", {"ver", "exportar"}),
                 umaTela("rel-cliente", "Por Cliente", {"ver", "exportar"}),
                 umaTela("rel-fornecedor", "Por Fornecedor", {"ver", "exportar"}),
                 umaTela("rel-vales-retiradas", "Vales e Retiradas", {"ver", "exportar"}),
                 umaTela("rel-producao", "Produção", {"ver", "exportar"}),
                 umaTela("rel-fiscal", "Fiscal/Contábil", {"ver", "exportar"}),
                 umaTela("rel-anual", "Anual Acumulado", {"ver", "exportar"}),
                 umaTela("acerto-fechado", "Acerto Fechado", {"ver"}),
                 umaTela("consolidado", "Consolidado Final", {"ver"})}});
    return out;
}

} // namespace

// Counts screen and action pairs, not distinct action names, so "ver" counts once for each screen
// that lists it. For "vendas" the sum is 2 + 3 + 5 + 4 + 2 + 3 = 19. A module without screens
// gives 0.
int PermModulo::totalAcoes() const {
    int n = 0;
    for (const PermTela& tela : telas)
        n += int(tela.acoes.size());
    return n;
}

namespace perm_catalogo {

// The static local is built on the first call, and C++ makes that initialisation run once even
// when threads race for it. It has to outlive the call because modulo() hands out addresses of its
// elements.
const QList<PermModulo>& modulos() {
    static const QList<PermModulo> lista = montar();
    return lista;
}

// A linear search by exact, case-sensitive key, cheap with five modules. The pointer belongs to
// the static list: callers must not delete it.
const PermModulo* modulo(const QString& key) {
    for (const PermModulo& m : modulos())
        if (m.key == key)
            return &m;
    // An unknown key gives null, so callers check before dereferencing.
    return nullptr;
}

} // namespace perm_catalogo
