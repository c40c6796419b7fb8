/*
 * Drives the service's write endpoints from a table of requests and checks the status, the error
 * text and the state left behind. The rows name records by placeholders such as {barco}; init()
 * starts a service, signs in and looks up the real ids, and comIds() puts them into paths and
 * bodies just before sending. A refused row is judged by reading its list before and after the
 * write and comparing the raw bytes. A second test plants bad settings directly in the store, then
 * checks which edits the service still takes.
 */
#include "standin_client.h"
#include "support/standin_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

// The registers' writes hold their amounts, shares and codes to what the rest of the service can count on:
// every bad value is refused with 422 and a message, and leaves the register as it was; the values the
// screens send are kept.
class TstStandinRegistros : public QObject {
    Q_OBJECT

    std::unique_ptr<StandinFixture> m_f;
    // Set by init() for the service running at that moment; as() sends it with its requests, so
    // nothing may be asked through as() before the sign-in.
    QString m_token;
    QMap<QString, QString> m_ids; // "{pescador}" -> an id of that kind

    // Adds the /v1 prefix, so the table's paths are written without it.
    Answer as(const std::string& method, const QString& path, const QByteArray& body = {}) {
        return call(m_f->port(), method, "/v1" + path.toStdString(), body, m_token);
    }

    // Takes both shapes a list may have, a bare array or an object holding the array under
    // "items". An empty list or a record without a text id gives an empty string, which init()
    // turns into a failure.
    QString primeiroId(const QString& lista) {
        const Answer a = as("GET", lista);
        const QJsonArray itens = a.json.isArray() ? a.json.toArray() : a.object().value("items").toArray();
        return itens.isEmpty() ? QString() : itens.first().toObject().value("id").toString();
    }

    // The keys include both braces, so the braces of the JSON around them are left alone:
    // "/barcos/{barco}" gets the boat's id at its end, and "{barco}" as a JSON key becomes the id
    // between the same quotes.
    QString comIds(QString texto) const {
        for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it)
            texto.replace(it.key(), it.value());
        return texto;
    }

    // The register's whole state as its list answers it.
    QByteArray estado(const QString& lista) { return as("GET", lista).body; }

private Q_SLOTS:
    // Qt Test runs this before each data row as well as before each test function, so a row that
    // is accepted and changes a record cannot affect the row after it.
    void init() {
        m_f = std::make_unique<StandinFixture>();
        m_token = tokenOf(m_f->port(), "dono");
        m_ids.insert("{barco}", primeiroId("/barcos"));
        m_ids.insert("{pescador}", primeiroId("/pescadores"));
        m_ids.insert("{funcao}", primeiroId("/funcoes"));
        m_ids.insert("{peixe}", primeiroId("/peixes"));
        m_ids.insert("{fixa}", primeiroId("/despesas-fixas-mensais"));
        m_ids.insert("{caixa}", primeiroId("/ajustes/caixa-reservas"));
        // One trip is enough, so the page is cut down to a single record.
        m_ids.insert("{viagem}", primeiroId("/viagens?page=1&size=1"));
        m_ids.insert("{usuario}", primeiroId("/usuarios"));
        // This profile is picked by its code instead of by its place in the list, so the
        // permission rows work on a known profile.
        for (const QJsonValue& p : as("GET", "/perfis").json.toArray())
            if (p.toObject().value("codigo").toString() == "operador")
                m_ids.insert("{perfil}", p.toObject().value("id").toString());
        // The answer is an object whose values are crew arrays, and the loop walks those values.
        // Empty crews are passed over, as they have no allocation to give an id.
        for (const QJsonValue& tripulacao : as("GET", "/ajustes/barcos-adm").object())
            if (!tripulacao.toArray().isEmpty() && !m_ids.contains("{alocacao}"))
                m_ids.insert("{alocacao}", tripulacao.toArray().first().toObject().value("id").toString());
        // An empty id would turn "/barcos/{barco}" into "/barcos/", and the row would then test
        // another path. The placeholder's name is the failure text.
        for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it)
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
    }
    void cleanup() { m_f.reset(); }

    // The column lista is the path read before and after a refused write; accepted rows may leave
    // it empty. Where a body holds several fields, the others are meant to be acceptable, so that
    // the refusal can be put down to the field the row names.
    void badValuesAreRefusedAndChangeNothing_data() {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("corpo");
        QTest::addColumn<int>("status");

        // The status defaults to 422 because most rows are refusals. The texts are stored as
        // QString, so a caller may pass a pointer into a buffer that ends with the call.
        const auto linha = [](const char* nome, const char* metodo, const char* caminho, const char* lista,
                              const char* corpo, int status = 422) {
            QTest::newRow(nome) << metodo << caminho << lista << corpo << status;
        };
        // Fishermen: a base salary as the ledger's amounts, shares above zero and bounded.
        linha("fisherman, huge salary", "POST", "/pescadores", "/pescadores",
              R"({"nome": "X", "salario_base": 1e308})");
        linha("fisherman, negative shares", "POST", "/pescadores", "/pescadores",
              R"({"nome": "X", "partes": -5})");
        // Above zero, so a check of the sign alone would let it through; it is the third decimal
        // that must be refused.
        linha("fisherman, a thousandth of a share", "POST", "/pescadores", "/pescadores",
              R"({"nome": "X", "partes": 0.001})");
        // The first whole number past the limit: 999 is accepted further down.
        linha("fisherman, shares beyond the bound", "POST", "/pescadores", "/pescadores",
              R"({"nome": "X", "partes": 1000})");
        linha("fisherman, salary of a fraction of a cent", "POST", "/pescadores", "/pescadores",
              R"({"nome": "X", "salario_base": 12.345})");
        // One cent below zero, the closest amount on the wrong side, since a salary of 0 is
        // accepted further down.
        linha("fisherman, negative salary", "POST", "/pescadores", "/pescadores",
              R"({"nome": "X", "salario_base": -0.01})");
        // 1e13 is 10,000,000,000,000, above the 999,999,999,999.99 that the fixed cost accepts as
        // its largest amount.
        linha("fisherman, salary of 13 digits", "PUT", "/pescadores/{pescador}", "/pescadores",
              R"({"salario_base": 1e13})");
        linha("fisherman, shares as a text", "PUT", "/pescadores/{pescador}", "/pescadores",
              R"({"partes": "1e308"})");
        // Roles: the base salary as typed.
        linha("role, negative salary typed", "POST", "/funcoes", "/funcoes",
              R"({"nome": "X", "salario_base": "-1.500,00"})");
        linha("role, huge salary", "PUT", "/funcoes/{funcao}", "/funcoes", R"({"salario_base": 1e308})");
        // Species: the default sale price.
        linha("species, negative price", "POST", "/peixes", "/peixes",
              R"({"nome": "X", "preco_padrao": -1e308})");
        // Zero is refused for a price although it is accepted for a base salary.
        linha("species, zero price typed", "POST", "/peixes", "/peixes",
              R"({"nome": "X", "preco_padrao": "0"})");
        // The comma is the decimal mark, so this is twelve and 345 thousandths. Taken as a
        // thousands mark it would be 12345, a plausible price, and the row would fail.
        linha("species, price of a fraction of a cent", "PUT", "/peixes/{peixe}", "/peixes",
              R"({"preco_padrao": "12,345"})");
        // Fixed monthly costs.
        linha("fixed cost, negative", "POST", "/despesas-fixas-mensais", "/despesas-fixas-mensais",
              R"({"barco_id": "{barco}", "nome": "X", "valor": -1e308})");
        // Zero is where the amounts differ: a fixed cost refuses it, an opening balance takes it.
        linha("fixed cost, zero", "POST", "/despesas-fixas-mensais", "/despesas-fixas-mensais",
              R"({"barco_id": "{barco}", "nome": "X", "valor": 0})");
        linha("fixed cost, 13 digits", "PUT", "/despesas-fixas-mensais/{fixa}", "/despesas-fixas-mensais",
              R"({"valor": 1e13})");
        // Reserve boxes: the opening balance may be zero, never below it.
        linha("reserve box, negative opening balance", "POST", "/ajustes/caixa-reservas",
              "/ajustes/caixa-reservas", R"({"barco_id": "{barco}", "nome": "X", "saldo_inicial": -1})");
        linha("reserve box, huge opening balance", "PUT", "/ajustes/caixa-reservas/{caixa}",
              "/ajustes/caixa-reservas", R"({"saldo_inicial": 1e308})");
        linha("reserve box, a fraction of a cent", "PUT", "/ajustes/caixa-reservas/{caixa}",
              "/ajustes/caixa-reservas", R"({"saldo_inicial": 0.001})");
        // Crew allocations: shares as typed or as numbers.
        linha("allocation, negative shares", "POST", "/ajustes/barcos-adm", "/ajustes/barcos-adm",
              R"({"barco_id": "{barco}", "pescador_id": "{pescador}", "partes": -5})");
        linha("allocation, huge shares", "PUT", "/ajustes/barcos-adm/{alocacao}", "/ajustes/barcos-adm",
              R"({"partes": 1e308})");
        linha("allocation, negative shares typed", "PUT", "/ajustes/barcos-adm/{alocacao}",
              "/ajustes/barcos-adm", R"({"partes": "-1,5"})");
        linha("allocation, a thousandth typed", "PUT", "/ajustes/barcos-adm/{alocacao}",
              "/ajustes/barcos-adm", R"({"partes": "0,001"})");
        // An allocation has to carry some share, so zero is refused along with the negative
        // values.
        linha("allocation, zero shares", "PUT", "/ajustes/barcos-adm/{alocacao}", "/ajustes/barcos-adm",
              R"({"partes": 0})");
        // Boats: a year of build of four digits.
        linha("boat, year that is no year", "POST", "/barcos", "/barcos",
              R"({"nome": "Novo", "ano": "abc"})");
        linha("boat, year half typed", "PUT", "/barcos/{barco}", "/barcos", R"({"ano": "20"})");
        // Trips: a number an int holds.
        linha("trip, number of 14 digits", "PATCH", "/viagens/{viagem}", "/viagens/{viagem}",
              R"({"numero": 1e13})");
        // 2147483648 is 2 to the power of 31; one less is the largest 32-bit signed value and is
        // accepted further down. The state compared is the single trip's, not the list's.
        linha("trip, number one past an int", "PATCH", "/viagens/{viagem}", "/viagens/{viagem}",
              R"({"numero": 2147483648})");
        // Users: a role the organisation has.
        linha("user, unknown role", "POST", "/usuarios", "/usuarios",
              R"({"nome": "X", "usuario": "novo-x", "senha": "s3nha", "papel": "abc"})");
        linha("user, unknown role on update", "PUT", "/usuarios/{usuario}", "/usuarios",
              R"({"papel": "abc"})");
        // Settlement settings: percentages from 0 to 100 (the two sides adding to 100), amounts as the
        // ledger's, a band's extra shares as a crew member's.
        const auto config = [&linha](const char* nome, const char* campos, int status = 422) {
            const QByteArray corpo = QByteArray(R"({"{barco}": {"viagens": "3", )") + campos + "}}";
            linha(nome, "PUT", "/ajustes/acerto-config", "/ajustes/acerto-config", corpo.constData(), status);
        };
        // 150 and -50 add to 100, so a check of the sum alone would accept them; each side has to
        // be in range by itself.
        config("settlement settings, owner side above 100", R"("pctDono": "150", "pctTrip": "-50")");
        config("settlement settings, sides adding to 110", R"("pctDono": "60", "pctTrip": "50")");
        // 60 + 39.99 = 99.99: one hundredth short is already a refusal, with no rounding up to
        // 100.
        config("settlement settings, sides adding to 99,99", R"("pctDono": "60", "pctTrip": "39,99")");
        config("settlement settings, a side that is no number", R"("pctDono": "abc")");
        // 33.333 + 66.667 is exactly 100 and both sides are in range, which leaves the third
        // decimal as the reason.
        config("settlement settings, a side of three decimals",
               R"("pctDono": "33,333", "pctTrip": "66,667")");
        config("settlement settings, a huge receiver", R"("receptores": [{"usuario": "X", "pct": "1e308"}])");
        config("settlement settings, a negative receiver",
               R"("receptores": [{"usuario": "X", "pct": "-10"}])");
        config("settlement settings, negative next-year share", R"("manutPctNovoCaixa": "-10")");
        config("settlement settings, master above 100", R"("manutPctMestre": "100,5")");
        // The metric is sent along because the monthly goal is judged under "meta" and not under
        // "valor". The yearly goal rows send "pagar14" as true for the same reason.
        config("settlement settings, negative monthly goal",
               R"("bonusMetrica": "meta", "bonusMeta": "R$ -1.000,00")");
        config("settlement settings, zero monthly goal", R"("bonusMetrica": "meta", "bonusMeta": "R$ 0,00")");
        config("settlement settings, huge yearly goal", R"("pagar14": true, "decimoMeta": "1e308")");
        // 1,000,000,000,000.00 is one cent above 999,999,999,999.99, the largest amount accepted
        // for a fixed cost.
        config("settlement settings, yearly goal of 13 digits",
               R"("pagar14": true, "decimoMeta": "R$ 1.000.000.000.000,00")");
        config("settlement settings, goal of a fraction of a cent",
               R"("pagar14": true, "decimoMeta": "12,345")");
        // A goal the rule does not use is not judged: the monthly one under "valor", the yearly one while the
        // 14th is not paid (an erased money field leaves "R$ 0,00").
        config("settlement settings, zero monthly goal under valor",
               R"("bonusMetrica": "valor", "bonusMeta": "R$ 0,00")", 200);
        config("settlement settings, zero yearly goal with no 14th",
               R"("pagar14": false, "decimoMeta": "R$ 0,00")", 200);
        // What a trigger means follows the metric: an amount of money under "valor", a percentage
        // of the goal under "meta". The next row uses the second reading, where 150 is too much
        // and 100 is still accepted.
        config("settlement settings, negative band trigger",
               R"("bonusMetrica": "valor", "bonusFaixas": [{"gatilho": "R$ -5,00", "bonus": "1"}])");
        config("settlement settings, band trigger above 100 % of the goal",
               R"("bonusMetrica": "meta", "bonusFaixas": [{"gatilho": "150", "bonus": "1"}])");
        config("settlement settings, negative band shares",
               R"("bonusFaixas": [{"gatilho": "R$ 5.000,00", "bonus": "-1,5"}])");
        config("settlement settings, huge band shares",
               R"("bonusFaixas": [{"gatilho": "R$ 5.000,00", "bonus": "1e308"}])");
        // The pairs add up: 12.5 + 87.5, 30 + 70 and 0 + 100 each give 100. The single receiver at
        // 33.33 shows that receivers need not reach 100, and the trigger of 100 sits on its upper
        // limit.
        config("settlement settings as the section writes them",
               R"("pctDono": "12,5", "pctTrip": "87,5", "receptores": [{"usuario": "X", "pct": "33,33"}],
               "bonusMetrica": "meta", "bonusMeta": "R$ 80.000,00",
               "bonusFaixas": [{"gatilho": "100", "bonus": "1,5"}], "decimoMeta": "R$ 200.000,00",
               "manutPctNovoCaixa": "30", "manutPctDistribuicao": "70", "manutPctMestre": "0",
               "manutPctDono": "100")",
               200);
        // An empty text means no value, so two empty sides are not held to the sum of 100.
        config("settlement settings, values left empty",
               R"("pctDono": "", "pctTrip": "", "receptores": [{"usuario": "X", "pct": ""}], "bonusMeta": "",
               "decimoMeta": "", "manutPctNovoCaixa": "")",
               200);
        // Settlement settings: a trip count and the drop-downs' choices are values of their field, or the
        // settings would show what the settlements do not count.
        const auto forma = [&linha](const char* nome, const char* campos, int status = 422) {
            const QByteArray corpo = QByteArray(R"({"{barco}": {)") + campos + "}}";
            linha(nome, "PUT", "/ajustes/acerto-config", "/ajustes/acerto-config", corpo.constData(), status);
        };
        forma("settlement settings, trips that are no number", R"("viagens": "abc")");
        forma("settlement settings, trips of a huge number", R"("viagens": "1e308")");
        forma("settlement settings, zero trips", R"("viagens": "0")");
        forma("settlement settings, negative trips", R"("viagens": "-3")");
        forma("settlement settings, trips and a half", R"("viagens": "2,5")");
        forma("settlement settings, trips beyond the bound", R"("viagens": "1000")");
        // 99999999999 does not fit a 32-bit int, so it has to be refused as too large, not wrapped
        // or cut to some count in range.
        forma("settlement settings, trips beyond an int", R"("viagens": "99999999999")");
        forma("settlement settings, a month that is none", R"("viagens": "3", "decimoMes": "abc")");
        // The choices are compared by case: "dezembro" is refused, while "Março" with its capital
        // is accepted below.
        forma("settlement settings, a month in lower case", R"("viagens": "3", "decimoMes": "dezembro")");
        forma("settlement settings, a basis that is none", R"("viagens": "3", "base": "abc")");
        forma("settlement settings, a metric that is none", R"("viagens": "3", "bonusMetrica": "abc")");
        // The spaces around 999 are tolerated and 999 is the upper limit. The raw string needs its
        // own delimiter because the text "(lucro do barco)" is followed by a quote, which would
        // end a plain raw string there.
        forma("settlement settings, the most trips and every choice",
              R"json("viagens": " 999 ", "base": "Receita líquida (lucro do barco)", "bonusMetrica": "meta",
              "decimoMes": "Março")json",
              200);
        forma("settlement settings, choices left empty",
              R"("viagens": "", "base": "", "bonusMetrica": "", "decimoMes": "")", 200);
        // Species: a unit is a text, never a number taken as the default.
        linha("species, a unit that is a number", "PUT", "/peixes/{peixe}", "/peixes", R"({"unidade": 5})");
        // Boats: a length in metres that is a number.
        linha("boat, length that is no number", "PUT", "/barcos/{barco}", "/barcos",
              R"({"comprimento_m": "abc"})");
        linha("boat, length of two decimal marks", "POST", "/barcos", "/barcos",
              R"({"nome": "Novo", "comprimento_m": "1.2.3"})");
        linha("boat, zero length", "PUT", "/barcos/{barco}", "/barcos", R"({"comprimento_m": "0"})");
        // Nine digits, one more than the eight characters allowed.
        linha("boat, length beyond the page's eight characters", "PUT", "/barcos/{barco}", "/barcos",
              R"({"comprimento_m": "123456789"})");
        // The same length is accepted further down as the text "18,5"; here the JSON type is what
        // gets refused.
        linha("boat, length as a number", "PUT", "/barcos/{barco}", "/barcos", R"({"comprimento_m": 18.5})");
        // Profiles: a permission map in the shape its readers take, on the profile's creation as on its
        // write.
        linha("profile, a map that is a number", "POST", "/perfis", "/perfis",
              R"({"nome": "X", "codigo": "x", "ativo": true, "permissoes": 5})");
        linha("profile, a module that is a number", "POST", "/perfis", "/perfis",
              R"({"nome": "X", "codigo": "x", "permissoes": {"painel": 5}})");
        // A whole module may be a flag, as "relatorios" is in the accepted profile below, but a
        // screen inside a module must be an object of actions.
        linha("profile map, a screen that is a flag", "PUT", "/perfis/{perfil}/permissoes",
              "/perfis/{perfil}/permissoes", R"({"permissoes": {"painel": {"caixa-13": true}}})");
        // The lowest level takes true or false, so a text is refused even if it reads like a yes.
        // The state compared is this profile's own map.
        linha("profile map, an action that is a text", "PUT", "/perfis/{perfil}/permissoes",
              "/perfis/{perfil}/permissoes", R"({"permissoes": {"painel": {"caixa-13": {"ver": "sim"}}}})");
        // Account: the deletion's moments are texts the deletion request writes.
        linha("account, a deletion moment that is a number", "PUT", "/conta", "/conta",
              R"({"exclusao_solicitada_em": 5})");
        // The name is valid and differs from the bad field, so the comparison of /conta also shows
        // that a refused write stores none of its fields.
        linha("account, a deletion's effective moment that is a number", "PUT", "/conta", "/conta",
              R"({"nome": "Outra", "exclusao_efetiva_em": 7})");

        // What the screens send is kept.
        linha("fisherman, shares and salary", "POST", "/pescadores", "", R"({"nome": "X", "partes": 1.5,
              "salario_base": 1500.5})",
              201);
        linha("fisherman, the most shares", "PUT", "/pescadores/{pescador}", "", R"({"partes": 999})", 200);
        linha("role, salary typed", "PUT", "/funcoes/{funcao}", "", R"({"salario_base": "R$ 3.500,00"})",
              200);
        // A base salary may go back to zero (none): the 14th salary then pays nothing.
        linha("fisherman, zero salary", "PUT", "/pescadores/{pescador}", "", R"({"salario_base": 0})", 200);
        linha("role, zero salary", "PUT", "/funcoes/{funcao}", "", R"({"salario_base": 0})", 200);
        linha("species, price typed", "PUT", "/peixes/{peixe}", "", R"({"preco_padrao": "28,50"})", 200);
        // The upper limit of an amount, twelve digits and two decimals. The refused 1e13 lies
        // beyond it.
        linha("fixed cost, the largest amount", "PUT", "/despesas-fixas-mensais/{fixa}", "",
              R"({"valor": 999999999999.99})", 200);
        linha("reserve box, zero opening balance", "PUT", "/ajustes/caixa-reservas/{caixa}", "",
              R"({"saldo_inicial": 0})", 200);
        linha("allocation, a share and a half typed", "PUT", "/ajustes/barcos-adm/{alocacao}", "",
              R"({"partes": "1,5"})", 200);
        linha("boat, year of four digits", "PUT", "/barcos/{barco}", "", R"({"ano": "2018"})", 200);
        linha("boat, no year", "PUT", "/barcos/{barco}", "", R"({"ano": null})", 200);
        linha("trip, the largest number", "PATCH", "/viagens/{viagem}", "", R"({"numero": 2147483647})", 200);
        // A user's role may be given by the profile's code, as here, or by its name, as in the
        // next row.
        linha("user, a profile's code", "PUT", "/usuarios/{usuario}", "", R"({"papel": "financeiro"})", 200);
        linha("user, a profile's name", "PUT", "/usuarios/{usuario}", "", R"({"papel": "Receptor"})", 200);
        linha("boat, length typed", "PUT", "/barcos/{barco}", "", R"({"comprimento_m": "18,5"})", 200);
        // An empty text clears the length, whereas a typed "0" is refused above.
        linha("boat, no length", "PUT", "/barcos/{barco}", "", R"({"comprimento_m": ""})", 200);
        linha("profile, a map with its profile", "POST", "/perfis", "",
              R"({"nome": "X", "codigo": "x", "permissoes": {"relatorios": true,
              "painel": {"caixa-13": {"ver": false}}}})",
              201);
        // Both moments may be null or a text, unlike the numbers refused above, so an account can
        // be sent back in the form it was read.
        linha("account, as it was answered", "PUT", "/conta", "",
              R"({"nome": "Outra", "exclusao_solicitada_em": null, "exclusao_efetiva_em": "2027-01-01"})",
              200);
    }
    // Runs once per row: read the state, send the write, compare the status, and for a refusal
    // also check the message and the state.
    void badValuesAreRefusedAndChangeNothing() {
        QFETCH(QString, metodo);
        QFETCH(QString, caminho);
        QFETCH(QString, lista);
        QFETCH(QString, corpo);
        QFETCH(int, status);
        // This must be read before the write, or the comparison at the end would set the result
        // against itself.
        const QByteArray antes = lista.isEmpty() ? QByteArray() : estado(comIds(lista));
        const Answer a = as(metodo.toStdString(), comIds(caminho), comIds(corpo).toUtf8());
        QVERIFY2(a.status == status, a.body.constData());
        // Rows that expect 200 or 201 end at their status; what follows applies to refusals.
        if (status != 422)
            return;
        const QJsonObject o = a.object();
        // Errors come in two shapes: a "detail" array whose first entry holds "msg", or a plain
        // "message". Either one must give some text.
        const QString mensagem = o.contains("detail")
                                     ? o.value("detail").toArray().first().toObject().value("msg").toString()
                                     : o.value("message").toString();
        QVERIFY2(!mensagem.isEmpty(), a.body.constData());
        // The answers are compared byte for byte, so a change in any field or in the order of the
        // records fails the row.
        QCOMPARE(estado(comIds(lista)), antes);
    }

    // A value kept from before the check stays, and the boat's other settings may still change; the same
    // value typed anew, or another bad one, is refused. A profile's map sent at its creation is kept.
    void storedValuesTheCheckRefusesStayEditable() {
        const QString barco = m_ids.value("{barco}");
        // Written through the store because the endpoint would refuse these values. An UPDATE
        // changes existing rows only, so the boat must already have its settings row.
        m_f->server().store().exec(
            "UPDATE acerto_config SET config = ? WHERE barco_id = ?",
            {QStringLiteral(
                 R"({"viagens": "abc", "decimoMes": "Dezembroo", "base": "x", "bonusMetrica": "y"})"),
             barco});
        // Repeats the planted values exactly and varies just the trip count and the owner's side.
        // The other side is derived to keep the sum at 100: "60" is sent with "40", "70" with
        // "30".
        const auto escrever = [&](const QString& viagens, const QString& pctDono) {
            const QJsonObject config{
                {"viagens", viagens}, {"decimoMes", "Dezembroo"},
                {"base", "x"},        {"bonusMetrica", "y"},
                {"pctDono", pctDono}, {"pctTrip", QString::number(100 - pctDono.toInt())}};
            return as("PUT", "/ajustes/acerto-config", QJsonDocument(QJsonObject{{barco, config}}).toJson());
        };
        // "abc" equals what is stored, so it passes unjudged and the new percentages are taken.
        QCOMPARE(escrever("abc", "60").status, 200);
        const QJsonObject lido = as("GET", "/ajustes/acerto-config").object();
        // Settings are written under the boat's id but read back under its name, so the first boat
        // of the list has to be "Mar Azul".
        QCOMPARE(lido.value("Mar Azul").toObject().value("pctDono").toString(), QString("60"));
        // One letter away from the stored "abc", so it counts as a new value and is checked. The
        // answer must name the field, which tells this refusal from one caused by the other odd
        // values.
        const Answer outra = escrever("abd", "60");
        QCOMPARE(outra.status, 422);
        QVERIFY2(outra.body.contains("viagens"), outra.body.constData());
        // A valid count may replace the odd one while the month, basis and metric still hold their
        // planted values.
        QCOMPARE(escrever("4", "70").status, 200);

        const Answer criado = as("POST", "/perfis",
                                 R"({"nome": "Com mapa", "codigo": "operador",
                                 "permissoes": {"painel": {"kpi-receber": {"ver": true}}}})");
        QCOMPARE(criado.status, 201);
        // The map is read back from its own endpoint under the id just answered, not taken from
        // the creation's reply, so it shows what was stored.
        const QJsonObject mapa =
            as("GET", "/perfis/" + criado.object().value("id").toString() + "/permissoes").object();
        // The whole object is compared, so a module or screen added to the map that was sent would
        // fail as well as one lost.
        QCOMPARE(mapa.value("permissoes").toObject(),
                 QJsonObject({{"painel", QJsonObject{{"kpi-receber", QJsonObject{{"ver", true}}}}}}));
    }
};

QTEST_MAIN(TstStandinRegistros)
#include "tst_standin_registros.moc"
