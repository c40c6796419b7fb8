/*
 * Describes eight registers as data (path, table, columns with kind, default and rule) and hands
 * these descriptions to the shared CRUD helpers, which derive tables, routes and inserts from
 * them. Whatever a register needs beyond that sits in hooks on its description: beforeWrite checks
 * or edits the request body, decorate reshapes a row on its way out. schema() and routes() both
 * walk the list built by all(), and seed() uses the same descriptions to insert demo rows. Seed
 * ids are computed from a kind and a key, so rows can point at each other without being read back.
 */
#include "registros_crud.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/router.h"
#include "server/server.h"
#include "store/store.h"

#include <QHash>
#include <QJsonArray>

// The commercial and crew registers: buyers, suppliers, species, payment methods, expense categories, crew
// roles, fishermen and the fixed monthly expenses.
namespace standin::barcos {
// Declared by hand instead of through a header, so the parameter list must stay in step with the
// definition or linking fails.
QString demoBarcoId(const char* key);
}

namespace standin::registros {

namespace {

// A column entry reads name, kind and default, followed where needed by a rule and the Portuguese
// label of the field.
Register compradores() {
    return {"/compradores",
            "compradores",
            "cadastros",
            "compradores",
            "criar",
            {{"nome", Kind::Text, QString()},
             {"doc", Kind::Text, {}},
             {"tel", Kind::Text, {}},
             {"email", Kind::Text, {}},
             {"cidade", Kind::Text, {}},
             {"ativo", Kind::Bool, true}}};
}

// forma_pagamento and categoria are plain text, not ids: the seed stores names such as "PIX" and
// "Gelo", and no hook here compares them with the other registers.
Register fornecedores() {
    return {"/fornecedores",
            "fornecedores",
            "cadastros",
            "fornecedores",
            "criar",
            {{"nome", Kind::Text, QString()},
             {"doc", Kind::Text, {}},
             {"tel", Kind::Text, {}},
             {"email", Kind::Text, {}},
             {"cidade", Kind::Text, {}},
             {"forma_pagamento", Kind::Text, {}},
             {"observacoes", Kind::Text, {}},
             {"categoria", Kind::Text, {}},
             {"ativo", Kind::Bool, true}}};
}

Register peixes() {
    Register r{"/peixes",
               "peixes",
               "cadastros",
               "peixes",
               "criar",
               {{"nome", Kind::Text, QString()},
                {"unidade", Kind::Text, QStringLiteral("kg")},
                {"preco_padrao", Kind::Number, {}, Rule::Amount, QStringLiteral("O preço padrão")},
                {"ativo", Kind::Bool, true}}};
    // The creating flag is ignored, so a create and an update treat id and unidade alike.
    r.beforeWrite = [](Request&, QJsonObject& body, bool) {
        // The client sends "id" inside the species body; the path names the record.
        body.remove("id");
        // A unit left out or blank is the default; one of another kind is refused with the column's check.
        const QJsonValue unidade = body.value("unidade");
        // The isString() test must come before toString(), which returns an empty string for a
        // number. Without it a unit of 5 would look blank and silently become "kg"; with it, 5
        // stays in the body for the column's check, while "  " is trimmed to nothing and replaced.
        if (unidade.isNull() || unidade.isUndefined() ||
            (unidade.isString() && unidade.toString().trimmed().isEmpty()))
            body.insert("unidade", QStringLiteral("kg"));
    };
    return r;
}

Register formasPagamento() {
    return {"/formas-pagamento",
            "formas_pagamento",
            "cadastros",
            "formas-pagamento",
            "criar",
            {{"nome", Kind::Text, QString()}, {"ativo", Kind::Bool, true}}};
}

Register despesaCategorias() {
    Register r{"/despesa-categorias",
               "despesa_categorias",
               {},
               {},
               "criar",
               {{"nome", Kind::Text, QString()}, {"mensal", Kind::Bool, false}, {"ativo", Kind::Bool, true}}};
    // The settings page of these categories offers every action to whoever opens the settings screen.
    r.settingsScreenOnly = true;
    return r;
}

Register funcoes() {
    return {"/funcoes",
            "funcoes",
            "cadastros",
            "funcoes",
            "criar",
            {{"nome", Kind::Text, QString()},
             {"descricao", Kind::Text, QString()},
             {"salario_base", Kind::Number, {}, Rule::AmountOrZero, QStringLiteral("O salário base")},
             {"ativo", Kind::Bool, true}}};
}

// Gives the name behind an id for the decorate hooks, at the cost of one query per row answered. A
// null or invalid id returns an empty name without touching the store. The table name is pasted
// into the SQL because a placeholder cannot stand for an identifier, so pass only fixed names from
// code, never request data.
QString nomeEm(Request& req, const QString& table, const QVariant& id) {
    if (id.isNull() || !id.isValid())
        return {};
    return req.store().scalar(QStringLiteral("SELECT nome FROM %1 WHERE id = ?").arg(table), {id}).toString();
}

// Checks an optional reference in the body before it is written. An absent key or an explicit null
// passes, a value that is not a string is a type error, and a string must be the id of a row in
// the table that belongs to the caller's account. An empty string does not count as absent: it is
// looked up like any other id.
void requireIdDaConta(Request& req, const QString& table, const QJsonObject& body, const QString& key) {
    const QJsonValue v = body.value(key);
    if (v.isUndefined() || v.isNull())
        return;
    if (!v.isString())
        throw validationError(key, QStringLiteral("Esperado texto."), QStringLiteral("type_error.str"));
    // Matching id and conta_id together gives another account's id the same "not found" answer as
    // an id that does not exist.
    const qint64 n =
        req.store()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ? AND conta_id = ?").arg(table),
                    {v.toString(), currentUser(req).contaId})
            .toLongLong();
    if (n == 0)
        throw validationError(key, QStringLiteral("Registro não encontrado."));
}

// Fishermen: written with "documento" and "salario_base", answered with "doc", "salario_base" and the role's
// name in "funcao". The "barco_id" filter lists the boat's own fishermen and those allocated to it.
Register pescadores() {
    Register r{"/pescadores",
               "pescadores",
               "cadastros",
               "pescadores",
               "criar",
               {{"nome", Kind::Text, QString()},
                {"barco_id", Kind::Text, {}},
                {"funcao_id", Kind::Text, {}},
                {"documento", Kind::Text, {}},
                {"telefone", Kind::Text, {}},
                {"partes", Kind::Number, {}, Rule::Shares},
                {"salario_base", Kind::Number, {}, Rule::AmountOrZero, QStringLiteral("O salário base")},
                {"ativo", Kind::Bool, true}}};
    // The list of this register is served by addPescadoresRoutes(), so changes to its filter or
    // order belong there.
    r.customList = true;
    // The boat is checked only when it is a string, because a fisherman may have none, like the
    // seeded "avulso". The role check likewise lets a missing or null funcao_id through.
    r.beforeWrite = [](Request& req, QJsonObject& body, bool) {
        if (body.value("barco_id").isString())
            requireBarcoDaConta(req, body.value("barco_id").toString());
        requireIdDaConta(req, "funcoes", body, "funcao_id");
    };
    r.decorate = [](Request& req, const Store::Row& row, QJsonObject& o) {
        // take() removes the old key while returning its value, so the answer carries "doc" and no
        // longer "documento".
        o.insert("doc", o.take("documento"));
        o.insert("funcao", nomeEm(req, "funcoes", row.value("funcao_id")));
    };
    return r;
}

Register despesasFixas() {
    Register r{"/despesas-fixas-mensais",
               "despesas_fixas_mensais",
               "financeiro",
               "despesas-fixas",
               "lancar",
               {{"barco_id", Kind::Text, {}},
                {"fornecedor_id", Kind::Text, {}},
                {"nome", Kind::Text, QString()},
                {"valor", Kind::Number, 0.0, Rule::Amount, QStringLiteral("O valor")},
                {"dia_vencimento", Kind::Int, 1},
                {"ativo", Kind::Bool, true}}};
    r.filterByBarco = true;
    // The boat is settled at creation: it is required and checked then, and cannot be changed by a
    // later update. The supplier and the due day are checked in both cases.
    r.beforeWrite = [](Request& req, QJsonObject& body, bool creating) {
        if (creating) {
            if (!body.value("barco_id").isString())
                throw validationError("barco_id", QStringLiteral("Informe o barco."));
            requireBarcoDaConta(req, body.value("barco_id").toString());
        } else {
            // Dropped silently, not refused, so a client may send the whole record back and the
            // stored boat stays as it was.
            body.remove("barco_id");
        }
        requireIdDaConta(req, "fornecedores", body, "fornecedor_id");
        const QJsonValue dia = body.value("dia_vencimento");
        // Compared as a double, before any conversion to a whole number: 1 and 31 pass, 0 and 32
        // are refused, and so is 31.5, which truncation would have let through as 31. A missing or
        // non-numeric day skips this range test.
        if (dia.isDouble() && (dia.toDouble() < 1 || dia.toDouble() > 31))
            throw validationError("dia_vencimento", QStringLiteral("O dia de vencimento vai de 1 a 31."));
    };
    // An expense without a supplier is answered with an empty "fornecedor" text.
    r.decorate = [](Request& req, const Store::Row& row, QJsonObject& o) {
        o.insert("fornecedor", nomeEm(req, "fornecedores", row.value("fornecedor_id")));
    };
    return r;
}

// A new register must be added here to get its table and its generic routes; describing it in a
// function of its own is not enough.
std::vector<Register> all() {
    return {compradores(),       fornecedores(), peixes(),     formasPagamento(),
            despesaCategorias(), funcoes(),      pescadores(), despesasFixas()};
}

void addPescadoresRoutes(Router& router) {
    // Captured by copy below, since the handler runs long after this function has returned and
    // still needs the columns and the decorate hook.
    Register reg = pescadores();
    // The boat filter reaches allocations, which the generic list cannot: register this GET first.
    router.get("/pescadores", [reg](Request& req) {
        const CurrentUser& user = currentUser(req);
        const auto barco = req.query("barco_id");
        std::vector<Store::Row> rows;
        // An empty "barco_id=" counts as no filter and lists the whole account.
        if (barco && !barco->isEmpty()) {
            // EXISTS, unlike a join, returns a fisherman once even with two allocations to the
            // same boat. The parentheses around the OR matter: AND binds tighter, so without them
            // the allocation branch would escape the conta_id condition and reach other accounts.
            // The boat id is bound twice, once for each branch.
            rows = req.store().query(
                QStringLiteral(
                    "SELECT * FROM pescadores p WHERE p.conta_id = ? AND (p.barco_id = ? OR EXISTS "
                    "(SELECT 1 FROM alocacoes a WHERE a.pescador_id = p.id AND a.barco_id = ?)) "
                    "ORDER BY p.ordem, p.rowid"),
                {user.contaId, *barco, *barco});
        } else {
            rows = req.store().query(
                QStringLiteral("SELECT * FROM pescadores WHERE conta_id = ? ORDER BY ordem, rowid"),
                {user.contaId});
        }
        QJsonArray items;
        for (const Store::Row& row : rows) {
            QJsonObject o = rowToJson(reg, row);
            // This handler builds its own answer, so it has to call the hook itself; otherwise the
            // list would show "documento" and lack the role's name.
            reg.decorate(req, row, o);
            items.append(o);
        }
        return jsonReply(items);
    });
}

// The kind keeps equal keys of different registers apart: the role "pescador" becomes
// "funcao:pescador" before hashing or other treatment by stableId. Changing a kind or key changes
// the id, so every place that rebuilds it must change too.
QString sid(const QString& kind, const QString& key) {
    return stableId(kind + QLatin1Char(':') + key);
}

} // namespace

// The demo fishermen's ids, for the allocation seed: sid("pescador", key).
QString demoPescadorId(const QString& key) {
    return sid("pescador", key);
}
// Used both to insert the roles and to fill funcao_id of the fishermen, which is what links the
// two.
QString demoFuncaoId(const QString& key) {
    return sid("funcao", key);
}

void schema(Store& store) {
    for (const Register& reg : all())
        store.execScript(schemaFor(reg));
}

void routes(Router& router) {
    addPescadoresRoutes(router);
    // Taken by value so that each copy can be moved into addRoutes().
    for (Register reg : all())
        addRoutes(router, std::move(reg));
}

// Needs the demo account to exist already; without it nothing is inserted. Within each register i
// restarts at 0 and numbers the rows in the order they are written.
void seed(Store& store, const SeedContext&) {
    const QString conta = demoContaId(store);
    if (conta.isEmpty())
        return;
    const QString marAzul = barcos::demoBarcoId("mar-azul");
    const QString estrela = barcos::demoBarcoId("estrela-do-sul");

    const Register comp = compradores();
    int i = 0;
    for (const auto& [key, nome, doc, cidade] : std::vector<std::tuple<QString, QString, QString, QString>>{
             {"peixaria-central", "Peixaria Central", "12.345.678/0001-90", "Itajaí/SC"},
             {"mercado-do-porto", "Mercado do Porto", "98.765.432/0001-10", "Navegantes/SC"},
             {"jose-atacado", "José Atacadista", "123.456.789-01", ""}}) {
        // An empty city is turned into a null value, so "jose-atacado" is stored without a city
        // instead of with a blank one.
        insertRow(store, comp, conta, sid("comprador", key),
                  {{"nome", nome},
                   {"doc", doc},
                   {"cidade", cidade.isEmpty() ? QVariant() : QVariant(cidade)},
                   {"tel", "(47) 99876-5432"}},
                  i++);
    }
    insertRow(store, comp, conta, sid("comprador", "antigo"),
              {{"nome", "Comprador Antigo"}, {"ativo", false}}, i++);

    const Register pag = formasPagamento();
    i = 0;
    for (const char* nome : {"PIX", "Boleto", "Dinheiro", "Cheque"})
        insertRow(store, pag, conta, sid("pagamento", nome), {{"nome", QString::fromUtf8(nome)}}, i++);
    insertRow(store, pag, conta, sid("pagamento", "cartao"), {{"nome", "Cartão"}, {"ativo", false}}, i++);

    const Register forn = fornecedores();
    i = 0;
    for (const auto& [key, nome, forma, categoria] :
         std::vector<std::tuple<QString, QString, QString, QString>>{
             {"gelo-sul", "Gelo Sul", "PIX", "Gelo"},
             {"posto-cais", "Posto do Cais", "Boleto", "Combustível"},
             {"rancho-bom", "Rancho Bom Mercado", "Dinheiro", "Rancho"}}) {
        insertRow(
            store, forn, conta, sid("fornecedor", key),
            {{"nome", nome}, {"forma_pagamento", forma}, {"categoria", categoria}, {"cidade", "Itajaí/SC"}},
            i++);
    }

    const Register pei = peixes();
    i = 0;
    // The price is a QVariant so that "Corvina" can have no default price at all, which is
    // different from a price of 0.
    for (const auto& [nome, preco, ativo] :
         std::vector<std::tuple<QString, QVariant, bool>>{{"Atum", 28.5, true},
                                                          {"Dourado", 19.9, true},
                                                          {"Cação", 12.0, true},
                                                          {"Sardinha", 4.75, true},
                                                          {"Galha", 1.5, true},
                                                          {"Espadarte", 31.0, false},
                                                          {"Corvina", QVariant(), true}}) {
        insertRow(store, pei, conta, sid("peixe", nome),
                  {{"nome", nome}, {"preco_padrao", preco}, {"ativo", ativo}}, i++);
    }

    const Register cat = despesaCategorias();
    i = 0;
    for (const auto& [nome, mensal] : std::vector<std::pair<QString, bool>>{{"Combustível", false},
                                                                            {"Gelo", false},
                                                                            {"Rancho", false},
                                                                            {"Isca", false},
                                                                            {"Seguro", true},
                                                                            {"Aluguel do píer", true}}) {
        insertRow(store, cat, conta, sid("categoria", nome), {{"nome", nome}, {"mensal", mensal}}, i++);
    }
    insertRow(store, cat, conta, sid("categoria", "antiga"),
              {{"nome", "Manutenção antiga"}, {"ativo", false}}, i++);

    const Register fun = funcoes();
    i = 0;
    // Remembers each role's salary under its key for the fishermen below, so the roles must be
    // seeded first.
    QHash<QString, double> salarioDaFuncao;
    for (const auto& [key, nome, desc, salario] : std::vector<std::tuple<QString, QString, QString, double>>{
             {"mestre", "Mestre", "Comanda o barco e a pesca", 3500},
             {"motorista", "Motorista", "Cuida das máquinas", 2800},
             {"cozinheiro", "Cozinheiro", "Prepara o rancho", 2200.5},
             {"pescador", "Pescador", "", 1800}}) {
        insertRow(store, fun, conta, demoFuncaoId(key),
                  {{"nome", nome}, {"descricao", desc}, {"salario_base", salario}}, i++);
        salarioDaFuncao.insert(key, salario);
    }

    const Register pes = pescadores();
    i = 0;
    // The fourth value must be a key from the role list above. An unknown one would produce an id
    // with no role behind it and a salary of 0, the hash's default. With "cozinheiro", "Zé Maria"
    // gets 2200.5.
    for (const auto& [key, nome, barco, funcao, partes] :
         std::vector<std::tuple<QString, QString, QString, QString, double>>{
             {"joao", "João Pereira", marAzul, "mestre", 2},
             {"carlos", "Carlos Nunes", marAzul, "motorista", 1.5},
             {"antonio", "Antônio Reis", marAzul, "pescador", 1},
             {"severino", "Severino Dias", estrela, "mestre", 2},
             {"ze", "Zé Maria", estrela, "cozinheiro", 1},
             {"miguel", "Miguel Costa", estrela, "pescador", 1}}) {
        insertRow(store, pes, conta, demoPescadorId(key),
                  {{"nome", nome},
                   {"barco_id", barco},
                   {"funcao_id", demoFuncaoId(funcao)},
                   {"documento", "123.456.789-0" + QString::number(i)},
                   {"telefone", "(47) 98888-000" + QString::number(i)},
                   {"partes", partes},
                   // Every crew member has the base salary of the role, so the 14th pays them something.
                   {"salario_base", salarioDaFuncao.value(funcao)}},
                  i++);
    }
    // Has no boat, so a list filtered by boat finds him only through an allocation. His salary of
    // 1500.5 is his own, not the role's 1800.
    insertRow(
        store, pes, conta, demoPescadorId("avulso"),
        {{"nome", "Raimundo Avulso"}, {"funcao_id", demoFuncaoId("pescador")}, {"salario_base", 1500.5}},
        i++);

    const Register fix = despesasFixas();
    i = 0;
    insertRow(store, fix, conta, sid("fixa", "seguro-mar-azul"),
              {{"barco_id", marAzul}, {"nome", "Seguro do casco"}, {"valor", 850.0}, {"dia_vencimento", 10}},
              i++);
    // The only fixed expense seeded with a supplier; its id is rebuilt from the key used in the
    // supplier list, so "posto-cais" must match there.
    insertRow(store, fix, conta, sid("fixa", "rastreador-mar-azul"),
              {{"barco_id", marAzul},
               {"fornecedor_id", sid("fornecedor", "posto-cais")},
               {"nome", "Rastreador"},
               {"valor", 120.9},
               {"dia_vencimento", 5}},
              i++);
    insertRow(store, fix, conta, sid("fixa", "pier-estrela"),
              {{"barco_id", estrela}, {"nome", "Aluguel do píer"}, {"valor", 1500.0}, {"dia_vencimento", 1}},
              i++);
}

} // namespace standin::registros
