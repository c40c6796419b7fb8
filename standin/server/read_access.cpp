#include "server/read_access.h"

#include "server/auth.h"
#include "server/http.h"
#include "server/router.h"

#include <map>

namespace standin {
namespace {

using perm::Target;

Target alvo(const char* modulo, const char* tela, const char* acao) {
    return Target{QString::fromLatin1(modulo), QString::fromLatin1(tela), QString::fromLatin1(acao)};
}

// The targets of the client's screens that read the service (their routes' targets) and of the gates on them.
const Target painelVer = alvo("painel", "", "ver"); // the dashboard, "/home"
const Target painelCaixa13Ver = alvo("painel", "caixa-13", "ver");
const Target painelCaixaFeriasVer = alvo("painel", "caixa-ferias", "ver");
const Target painelCaixaManutVer = alvo("painel", "caixa-manut", "ver");
const Target painelAcertoVer = alvo("painel", "acerto", "ver");
const Target painelAcertoDetalheVer = alvo("painel", "acerto-detalhe", "ver");
const Target painelAcertoReceptorVer = alvo("painel", "acerto-receptor", "ver");
const Target painelAcertoBonusVer = alvo("painel", "acerto-bonus", "ver");
const Target painelDecimoQuartoVer = alvo("painel", "decimo-quarto", "ver");
const Target painelManutFechamentoVer = alvo("painel", "manut-fechamento", "ver");
const Target painelCaixaChequeVer = alvo("painel", "caixa-cheque", "ver");
const Target vendasProducaoVer = alvo("vendas", "producao", "ver");
const Target vendasConferenciaVer = alvo("vendas", "conferencia", "ver");
const Target vendasVendasLancar = alvo("vendas", "vendas", "lancar");
const Target vendasVendasConsolidacaoVer = alvo("vendas", "vendas-consolidacao", "ver");
const Target financeiroFinanceiroVer = alvo("financeiro", "financeiro", "ver");
const Target financeiroFinanceiroLancarDespesa = alvo("financeiro", "financeiro", "lancar_despesa");
const Target financeiroViagemFinanceiroVer = alvo("financeiro", "viagem-financeiro", "ver");
const Target financeiroDreVer = alvo("financeiro", "dre", "ver");
const Target financeiroDespesaAvulsaVer = alvo("financeiro", "despesa-avulsa", "ver");
const Target financeiroDespesaAvulsaEditar = alvo("financeiro", "despesa-avulsa", "editar");
const Target financeiroDespesaAvulsaExcluir = alvo("financeiro", "despesa-avulsa", "excluir");
const Target financeiroCaixaVer = alvo("financeiro", "caixa", "ver");
const Target financeiroCaixaAprovarSaida = alvo("financeiro", "caixa", "aprovar_saida");
const Target financeiroReceberVer = alvo("financeiro", "receber", "ver");
const Target financeiroPagarVer = alvo("financeiro", "pagar", "ver");
const Target relatoriosConsolidadoVer = alvo("relatorios", "consolidado", "ver");
const Target relatoriosAcertoFechadoVer = alvo("relatorios", "acerto-fechado", "ver");
// The settings screen: administrators only.
const Target ajustesVer{QStringLiteral("ajustes"), QString(), QStringLiteral("ver"), true};

Target relatorio(const char* tela, const char* acao = "ver") {
    return alvo("relatorios", tela, acao);
}

ReadRule everyMember() {
    return ReadRule{ReadRule::Who::EveryMember, {}};
}

ReadRule accountOwner() {
    return ReadRule{ReadRule::Who::AccountOwner, {}};
}

// A reader that reads only narrowed: the screen sends these parameters on every call of the route.
ReadRule narrowed(ReadRule rule, std::initializer_list<std::pair<const char*, const char*>> query) {
    for (Reader& reader : rule.readers)
        for (const auto& [name, value] : query)
            reader.query.emplace_back(QString::fromLatin1(name), QString::fromLatin1(value));
    return rule;
}

// Readers that are whole screens: the route's target alone lets the user read.
ReadRule screens(std::initializer_list<Target> targets) {
    ReadRule rule;
    for (const Target& t : targets)
        rule.readers.push_back(Reader{{t}});
    return rule;
}

ReadRule operator+(ReadRule a, const ReadRule& b) {
    a.readers.insert(a.readers.end(), b.readers.begin(), b.readers.end());
    return a;
}

// A reader behind a gate: the screen's target and the gate of what on it reads.
ReadRule gated(const Target& screen, std::initializer_list<Target> gates) {
    ReadRule rule;
    for (const Target& gate : gates)
        rule.readers.push_back(Reader{{screen, gate}});
    return rule;
}

// The screens that work out settlements through the one reader of the settlement engine: the dashboard
// (its crew, owner, bonus and 14th-salary cards show always), the settlement screens, the closed
// settlements and the 14th salary. The engine reads the boats' stored settlements, their configuration and
// crew allocations, the trips' statements and the payables (the withdrawals).
ReadRule settlementScreens() {
    return screens({painelVer, painelAcertoVer, painelAcertoDetalheVer, painelAcertoReceptorVer,
                    painelAcertoBonusVer, relatoriosAcertoFechadoVer, painelDecimoQuartoVer});
}

// The boat-expense form, opened from the finance hub and from the boat-expense list to enter an expense or to
// edit or delete one: it lists suppliers, the boat's fishermen and the settlement configuration (a user's
// advance is paid to the boat's configured receiver).
ReadRule boatExpenseForm() {
    return gated(financeiroFinanceiroVer, {financeiroFinanceiroLancarDespesa, financeiroDespesaAvulsaEditar,
                                           financeiroDespesaAvulsaExcluir}) +
           gated(financeiroDespesaAvulsaVer, {financeiroFinanceiroLancarDespesa,
                                              financeiroDespesaAvulsaEditar, financeiroDespesaAvulsaExcluir});
}

ReadRule reserveScreens() {
    return screens({painelCaixa13Ver, painelCaixaFeriasVer, painelCaixaManutVer});
}

// Each reserve box's screen reads the statement of its own box.
ReadRule reserveStatements() {
    return narrowed(screens({painelCaixa13Ver}), {{"origem", "caixa_13"}}) +
           narrowed(screens({painelCaixaFeriasVer}), {{"origem", "caixa_ferias"}}) +
           narrowed(screens({painelCaixaManutVer}), {{"origem", "caixa_manutencao"}});
}

// A report's PDF: its screen, and the export button the screen shows to those who may export.
ReadRule reportExport(const char* tela) {
    return gated(relatorio(tela), {relatorio(tela, "exportar")});
}

// Long on purpose: the service's one table of readers, one row a GET route, read best as one list.
const std::map<std::string, ReadRule>& table() {
    static const std::map<std::string, ReadRule> rows{
        // The session, the boats, the trips and the organisation's own data: every member, whatever their
        // screens (the shell, the boat chip and the trip screens read them).
        {"/me/context", everyMember()},
        {"/permissoes/me", everyMember()},
        {"/barcos", everyMember()},
        {"/viagens", everyMember()},
        {"/viagens/:id", everyMember()},
        {"/conta", everyMember()},
        // Registers the trip and sales screens list: species, buyers, and the trip's expense form (suppliers,
        // payment methods, categories).
        {"/peixes", everyMember()},
        {"/compradores", everyMember()},
        {"/fornecedores", everyMember()},
        {"/formas-pagamento", everyMember()},
        {"/despesa-categorias", everyMember()},
        // The organisation's deletion request and its export are the owner's business alone.
        {"/lgpd/exclusao", accountOwner()},
        {"/lgpd/export", accountOwner()},

        // Kept from the settings screen only.
        {"/usuarios", screens({ajustesVer})},
        {"/perfis", screens({ajustesVer})},
        {"/perfis/:id/permissoes", screens({ajustesVer})},
        {"/funcoes", screens({ajustesVer})},
        {"/despesas-fixas-mensais", screens({ajustesVer})},
        {"/barcos/:id/foto", screens({ajustesVer})},
        // Outside the settings, always a boat's crew.
        {"/pescadores",
         screens({ajustesVer}) +
             narrowed(screens({painelVer, painelDecimoQuartoVer}) + boatExpenseForm(), {{"barco_id", ""}})},
        {"/ajustes/caixa-reservas",
         screens({ajustesVer, painelVer, painelManutFechamentoVer}) + reserveScreens()},
        {"/ajustes/acerto-config",
         screens({ajustesVer, painelManutFechamentoVer, relatorio("rel-anual"), relatorio("rel-pescador")}) +
             settlementScreens() + boatExpenseForm()},
        {"/ajustes/barcos-adm", screens({ajustesVer, relatorio("rel-pescador")}) + settlementScreens()},

        // A trip's production, conference, sales and statement.
        {"/viagens/:id/largadas", screens({vendasProducaoVer, vendasConferenciaVer})},
        {"/viagens/:id/producao/previsao", screens({vendasProducaoVer})},
        {"/viagens/:id/conferencia", screens({vendasConferenciaVer, vendasVendasLancar})},
        {"/viagens/:id/vendas", screens({vendasVendasLancar, vendasVendasConsolidacaoVer})},
        {"/viagens/:id/dre",
         screens({financeiroDreVer, financeiroViagemFinanceiroVer, relatorio("rel-viagem")}) +
             settlementScreens()},

        // The ledger. The dashboard's cash, open totals, due dates and maintenance cards show always; its
        // approvals and its cheque wallet only behind their own gates.
        {"/caixa", screens({painelVer, financeiroCaixaVer, financeiroFinanceiroVer}) +
                       narrowed(screens({painelManutFechamentoVer}), {{"origem", "caixa_manutencao"}}) +
                       reserveStatements()},
        {"/contas-pagar",
         screens({painelVer, financeiroPagarVer, financeiroFinanceiroVer}) + settlementScreens()},
        {"/contas-receber", screens({painelVer, financeiroReceberVer, financeiroFinanceiroVer})},
        // The approvals and the reserve boxes list what waits for approval; a trip's financial screen that
        // trip's expenses.
        {"/despesas", screens({financeiroFinanceiroVer, financeiroDespesaAvulsaVer}) +
                          narrowed(gated(painelVer, {financeiroCaixaAprovarSaida}) + reserveScreens(),
                                   {{"status", "pendente"}}) +
                          narrowed(screens({financeiroViagemFinanceiroVer}), {{"viagem_id", ""}})},
        {"/caixa-cheques", gated(painelVer, {painelCaixaChequeVer})},
        {"/financeiro/consolidado", screens({relatoriosConsolidadoVer})},
        {"/acertos", settlementScreens()},
        {"/acertos/tripulacao", settlementScreens()},
        {"/acertos/dono", settlementScreens()},
        {"/acertos/manutencao", screens({painelVer, painelManutFechamentoVer})},

        // Reports, and their PDFs. The cash screen exports its statement through the boxes' report without a
        // gate of its own.
        {"/relatorios/dre-viagens",
         screens({relatorio("rel-periodo"), relatorio("rel-barco"), relatorio("rel-anual"),
                  relatorio("rel-pescador"), relatorio("rel-fiscal")})},
        {"/relatorios/caixas", screens({relatorio("rel-caixas")})},
        {"/relatorios/caixas/movimentos", screens({relatorio("rel-caixas")})},
        {"/relatorios/vendas-por-comprador", screens({relatorio("rel-cliente")})},
        {"/relatorios/gastos-por-fornecedor", screens({relatorio("rel-fornecedor")})},
        {"/relatorios/vales-retiradas", screens({relatorio("rel-vales-retiradas")})},
        {"/relatorios/vales-retiradas/acertos", screens({relatorio("rel-vales-retiradas")})},
        {"/relatorios/producao-por-peixe", screens({relatorio("rel-producao")})},
        {"/relatorios/dre-viagem/:id/exportar", reportExport("rel-viagem")},
        {"/relatorios/periodo/exportar", reportExport("rel-periodo")},
        {"/relatorios/barco/exportar", reportExport("rel-barco")},
        {"/relatorios/anual/exportar", reportExport("rel-anual")},
        {"/relatorios/pescador/exportar", reportExport("rel-pescador")},
        {"/relatorios/fiscal/exportar", reportExport("rel-fiscal")},
        {"/relatorios/caixas/exportar", reportExport("rel-caixas") + screens({financeiroCaixaVer})},
        {"/relatorios/cliente/exportar", reportExport("rel-cliente")},
        {"/relatorios/fornecedor/exportar", reportExport("rel-fornecedor")},
        {"/relatorios/vales-retiradas/exportar", reportExport("rel-vales-retiradas")},
        {"/relatorios/producao/exportar", reportExport("rel-producao")},
    };
    return rows;
}

} // namespace

const ReadRule* readRuleFor(const std::string& pattern) {
    const auto& rows = table();
    // The rows are written as the route table signs its routes: a trailing "/" names no segment.
    std::string key = pattern;
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    const auto it = rows.find(key);
    return it == rows.end() ? nullptr : &it->second;
}

bool narrowsAsTheScreen(const Reader& reader, const QueryLookup& query) {
    for (const auto& [name, value] : reader.query) {
        // As the lists read their filters: a blank value filters nothing.
        const std::optional<QString> sent = query(name);
        if (!sent || sent->isEmpty() || (!value.isEmpty() && *sent != value))
            return false;
    }
    return true;
}

bool mayRead(const ReadRule& rule, const QJsonObject& map, const QString& papel, bool isAccountOwner,
             const QueryLookup& query) {
    switch (rule.who) {
    case ReadRule::Who::EveryMember:
        return true;
    case ReadRule::Who::AccountOwner:
        return isAccountOwner;
    case ReadRule::Who::Readers:
        break;
    }
    if (isAccountOwner || perm::isAdminPapel(papel))
        return true;
    for (const Reader& reader : rule.readers) {
        bool all = !reader.targets.empty() && narrowsAsTheScreen(reader, query);
        for (const Target& t : reader.targets)
            all = all && perm::hasPermission(map, t, papel, isAccountOwner);
        if (all)
            return true;
    }
    return false;
}

void requireReader(Request& req, const ReadRule* rule) {
    const CurrentUser& user = currentUser(req);
    const ReadRule noRow;
    const ReadRule& r = rule ? *rule : noRow;
    // The map is read only when the role and the owner flag do not decide.
    const bool decided =
        r.who != ReadRule::Who::Readers || user.isAccountOwner || perm::isAdminPapel(user.papel);
    const QJsonObject map = decided ? QJsonObject() : permissionMapOf(req.store(), user);
    if (!mayRead(r, map, user.papel, user.isAccountOwner,
                 [&req](const QString& name) { return req.query(name); }))
        throw httpError(403, QStringLiteral("Você não tem permissão para ver estes dados."));
}

} // namespace standin
