#include "../ajustes/registers_session.h"
#include "core/clock/clock_providers.h"
#include "core/http/app_exception.h"
#include "core/http/http_client_provider.h"
#include "core/http/http_messages.h"
#include "domain/acertos.h"
#include "features/acertos/data/acerto_fechar.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/cadastros/data/acerto_config.h"
#include "server/server.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <thread>
#include <vector>

namespace {
// A boat of its own in the demo organisation, whose trips and stored settlements the tests write straight
// into the service: no crew allocations and no payables but those a test adds, and a rule of 50 % / 50 %
// with the advances discounted and one receiver, "Sócio", at 10 % of the owner's side.
struct BarcoTeste {
    QString id;
    QString contaId;
};
// Writes the boat and its rule under the account of the user 'dono'. The id is fixed, so a test
// calls this once for its session. The percentages and the window of 3 trips set here are the ones
// `corpo` and the refusal tests count on: changing them here alone makes the bodies stop matching
// the rule.
BarcoTeste primeiroBarco(RegistersSession& s) {
    standin::Store& store = s.standin->server().store();
    const QString conta =
        store.scalar(QStringLiteral("SELECT conta_id FROM usuarios WHERE login = 'dono'")).toString();
    const BarcoTeste b{QStringLiteral("barco-teste"), conta};
    store.exec(QStringLiteral("INSERT INTO barcos (id, conta_id, nome) VALUES (?, ?, 'Barco de Teste')"),
               {b.id, b.contaId});
    // The numbers of the rule are texts, as the configuration holds them, while the close body
    // sends its percentages as numbers.
    AcertoConfig regra;
    regra.viagens = QStringLiteral("3");
    regra.pctDono = QStringLiteral("50");
    regra.pctTrip = QStringLiteral("50");
    regra.descontarVales = true;
    regra.receptores = {{QStringLiteral("Sócio"), QStringLiteral("10")}};
    store.exec(QStringLiteral("INSERT INTO acerto_config (barco_id, conta_id, config) VALUES (?, ?, ?)"),
               {b.id, b.contaId, QJsonDocument(regra.toJson()).toJson(QJsonDocument::Compact)});
    return b;
}

// Closed trips numbered from 900 + `primeiro`, returned on March `primeiro`, straight into the service's
// store.
QStringList inserirViagens(standin::Store& store, const BarcoTeste& b, int primeiro, int quantas,
                           const char* status = "fechada") {
    // The id, the number and the return day all come from n: n = 4 gives "teste-v4", trip 904,
    // returned on 2025-03-04. `corpo` reads n back out of the id, so the prefix must keep its
    // seven characters, and n must stay within the days of March.
    QStringList ids;
    for (int n = primeiro; n < primeiro + quantas; ++n) {
        const QString id = QStringLiteral("teste-v%1").arg(n);
        store.exec(
            QStringLiteral("INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_retorno, "
                           "criado_em) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {id, b.contaId, b.id, 900 + n, QString::fromLatin1(status),
             QStringLiteral("2025-03-%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("2025-01-01")});
        // Each trip's statement: 300 in, 200 out, 100 of profit.
        standin::acertos::gravarDre(
            store, b.contaId, id,
            {{"total_receitas", 300.0}, {"total_despesas", 200.0}, {"resultado", 100.0}});
        ids.append(id);
    }
    return ids;
}

// A payable the boat paid, as a close lists it.
struct Pago {
    // The id goes into the snapshot as `conta_pagar_id`, which ties the listed amount to the
    // stored payable.
    QString id;
    QString dia;
    double valor = 0;
};

// A paid crew advance ("vale_tripulacao") or owner's withdrawal ("retirada_dono") of the boat.
Pago pagar(standin::Store& store, const BarcoTeste& b, const char* origem, const QString& dia, double valor) {
    // The counter is static and is not reset between tests, so two payments never share an id,
    // even when one test makes several.
    static int n = 0;
    const QString id = QStringLiteral("teste-pago-%1").arg(++n);
    // The payable is fully paid on its due day: `valor` and `valor_pago` are equal, as are
    // `vencimento` and `pago_em`. The origin doubles as the description, which is what `valesJson`
    // sends back for it.
    store.exec(
        QStringLiteral("INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, "
                       "valor_pago, vencimento, status, pago_em, origem) VALUES (?, ?, ?, 'Vale', ?, ?, "
                       "?, ?, 'paga', ?, ?)"),
        {id, b.contaId, b.id, QString::fromLatin1(origem), valor, valor, dia, dia,
         QString::fromLatin1(origem)});
    return {id, dia, valor};
}

// What a close of trips of 100 of profit each holds beyond its trips, as the client works it out.
struct Fechamento {
    QString inicio = QStringLiteral("2025-03-01"); // the period's first day as shown: the first trip's day
    QList<Pago> vales;                             // the crew advances paid in the period
    QList<Pago> retiradas;                         // the owner's withdrawals paid in it
    double saldoDonoAnterior = 0;                  // the owner's balance carried in
    bool comReceptor = true;                       // the rule's receiver, "Sócio" at 10 %
};

// Lists payments in the shape a close sends them, for advances and withdrawals alike; `origem`
// fills the description and must be the one given to `pagar`. An empty list gives an empty array.
QJsonArray valesJson(const QList<Pago>& vales, const char* origem) {
    QJsonArray out;
    for (const Pago& v : vales)
        out.append(QJsonObject{{"descricao", QString::fromLatin1(origem)},
                               {"data", v.dia},
                               {"valor", v.valor},
                               {"conta_pagar_id", v.id}});
    return out;
}

// Gives the total that goes beside a list built from the same payments, so the two agree; an empty
// list gives 0.
double soma(const QList<Pago>& vales) {
    double s = 0;
    for (const Pago& v : vales)
        s += v.valor;
    return s;
}

// The close of `ids`, each trip 300 in, 200 out and 100 of profit, split 50 % / 50 % in whole cents, the
// receiver taking its 10 % of the owner's side and of the balance carried in; the period ends today.
QJsonObject corpo(const BarcoTeste& b, const QStringList& ids, const Fechamento& f = {}) {
    // The trips go out twice, as ids and as a snapshot with number, day and profit, both in the
    // order of `ids`.
    QJsonArray viagens, idsJson;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        idsJson.append(ids[i]);
        // Skips the seven characters of "teste-v" to get n back: "teste-v4" gives 4, hence number
        // 904 and the day 2025-03-04, the same values `inserirViagens` stored.
        const int n = ids[i].mid(7).toInt();
        viagens.append(QJsonObject{{"num", 900 + n},
                                   {"data", QStringLiteral("2025-03-%1").arg(n, 2, 10, QLatin1Char('0'))},
                                   {"lucro", 100.0},
                                   {"pescadores", QJsonArray()}});
    }
    const double n = double(ids.size());
    // For three trips, 300 is split into 150 for the owner and 150 for the crew. The split goes
    // through the client's own functions rather than being written out here, so the body is
    // rounded as the client rounds it.
    const DivisaoAcerto lados = dividirResultadoAcerto(Dinheiro(100.0 * n), 50, 50);
    const QList<AcertoReceptorCalculado> receptores =
        f.comReceptor
            ? QList<AcertoReceptorCalculado>{{QStringLiteral("Sócio"), QStringLiteral("Receptor"), 10}}
            : QList<AcertoReceptorCalculado>{};
    // Of the owner's 150 the receiver takes 15 and 135 remain, sent as the owner's net value. The
    // balance carried in is shared out separately: with 115 the receiver gets 11,50 of it, which
    // makes its `valor` 26,50. With no receiver the owner keeps the whole side.
    const Reparticao partes = repartirEntreReceptores(lados.dono, receptores);
    const Reparticao saldos = repartirEntreReceptores(Dinheiro(f.saldoDonoAnterior), receptores);
    QJsonArray receptoresJson;
    // `receptores`, `partes.partes` and `saldos.partes` run in parallel, so the same index names
    // one receiver in the three lists.
    for (qsizetype i = 0; i < receptores.size(); ++i)
        receptoresJson.append(QJsonObject{{"usuario", receptores[i].usuario},
                                          {"perfil", receptores[i].perfil},
                                          {"pct", double(receptores[i].pct)},
                                          {"parte", partes.partes[i].valor()},
                                          {"total_vales", 0.0},
                                          {"saldo_anterior", saldos.partes[i].valor()},
                                          {"valor", (partes.partes[i] + saldos.partes[i]).valor()},
                                          {"vales", QJsonArray()}});
    // The period ends on the company's current day, not on the last trip's, so a payment made
    // after the last trip still falls inside the period.
    const QString hoje = companyToday().toString(Qt::ISODate);
    // The net owner's value is sent before the withdrawals, which have a total of their own,
    // whereas the crew's balance already has the advances taken off: 150 less 190,50 gives -40,50.
    // No crew balance carried in is sent, so where an answer holds one it comes from the service.
    return {{"barco_id", b.id},
            {"viagem_ids", idsJson},
            {"periodo_label", "Março/2025"},
            {"meses_acerto", 1},
            {"data_inicio", f.inicio},
            {"data_fim", hoje},
            {"pct_dono", 50.0},
            {"pct_tripulacao", 50.0},
            {"descontar_vales", true},
            {"total_receitas", 300.0 * n},
            {"total_despesas", 200.0 * n},
            {"lucro_bruto", 100.0 * n},
            {"valor_dono_bruto", lados.dono.valor()},
            {"total_retiradas_dono", soma(f.retiradas)},
            {"valor_dono_liquido", partes.resto.valor()},
            {"valor_tripulacao", lados.tripulacao.valor()},
            {"total_vales", soma(f.vales)},
            {"saldo_tripulacao", lados.tripulacao.valor() - soma(f.vales)},
            {"viagens_snapshot", viagens},
            {"pescadores_snapshot", QJsonArray()},
            {"receptores_snapshot", receptoresJson},
            {"vales_snapshot", valesJson(f.vales, "vale_tripulacao")},
            {"retiradas_dono_snapshot", valesJson(f.retiradas, "retirada_dono")}};
}

// The close of `ids` and nothing else.
QJsonObject corpoDe(const BarcoTeste& b, const QStringList& ids,
                    const QString& inicio = QStringLiteral("2025-03-01")) {
    // With no payments and no balance carried in, this body fits a boat that has nothing paid in
    // the period and nothing left over for the owner from an earlier close.
    Fechamento f;
    f.inicio = inicio;
    return corpo(b, ids, f);
}

// Runs `f` and returns the text of the AppException it throws, or an empty string when it throws
// nothing, so comparing with an expected text also fails when the call unexpectedly succeeds. An
// exception of another type is not caught and goes on to the caller.
QString mensagemDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppException& e) {
        return e.message();
    }
    return {};
}
} // namespace

// The stored settlement lists against the stand-in over real HTTP.
class TstAcertoRepository : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Stores records of the three kinds and reads each kind through its provider. The record of
    // "outro-barco" and those of the other kinds must stay out of the boat's two settlements.
    void listsNewestFirstPerKindAndShareOneRequest() {
        RegistersSession s;
        s.signIn();
        const BarcoTeste b = primeiroBarco(s);
        standin::Store& store = s.standin->server().store();
        using standin::acertos::inserirRegistro;
        // Written first and numbered lower, so it must come back second in the list.
        inserirRegistro(store, b.contaId, QStringLiteral("acerto"),
                        {{"id", "a1"}, {"barco_id", b.id}, {"numero", 1}, {"status", "fechado"}});
        inserirRegistro(store, b.contaId, QStringLiteral("acerto"),
                        {{"id", "a2"}, {"barco_id", b.id}, {"numero", 2}, {"status", "aberto"}});
        inserirRegistro(store, b.contaId, QStringLiteral("acerto"),
                        {{"id", "outro"}, {"barco_id", "outro-barco"}, {"numero", 9}});
        inserirRegistro(store, b.contaId, QStringLiteral("tripulacao"),
                        {{"id", "t1"}, {"barco_id", b.id}, {"saldo_tripulacao", -40.5}});
        inserirRegistro(store, b.contaId, QStringLiteral("dono"),
                        {{"id", "d1"}, {"barco_id", b.id}, {"valor_dono_liquido", 900.25}});

        ProviderContainer c({httpClientProvider.overrideWithValue(s.http)});
        s.standin->clearFaults();
        const auto acertos = testsupport::await(c.future(acertosPorBarcoProvider(b.id)));
        QCOMPARE(acertos.size(), 2);
        QCOMPARE(acertos[0].id, QStringLiteral("a2")); // open records come too, newest first
        QCOMPARE(acertos[1].numero, 1);
        const auto trip = testsupport::await(c.future(acertosTripulacaoPorBarcoProvider(b.id)));
        QCOMPARE(trip.size(), 1);
        QCOMPARE(trip[0].saldoTripulacao, -40.5);
        const auto dono = testsupport::await(c.future(acertosDonoPorBarcoProvider(b.id)));
        QCOMPARE(dono.size(), 1);
        QCOMPARE(dono[0].valorDonoLiquido, 900.25);
        // The second read of the same provider must be answered without a new request, so the
        // count that follows stays at 1.
        testsupport::await(c.future(acertosDonoPorBarcoProvider(b.id)));
        QCOMPARE(s.standin->requestCount(QStringLiteral("GET"), QStringLiteral("/v1/acertos/dono/")), 1);
        // One request is expected here although the crew and owner reads went to longer paths that
        // start the same way: the path is matched as a whole, not as a prefix.
        const auto req = s.standin->requests(QStringLiteral("GET"), QStringLiteral("/v1/acertos/"));
        QCOMPARE(int(req.size()), 1);

        // After an invalidation the next read goes to the service again.
        c.invalidate(acertosDonoPorBarcoProvider(b.id));
        testsupport::await(c.future(acertosDonoPorBarcoProvider(b.id)));
        QCOMPARE(s.standin->requestCount(QStringLiteral("GET"), QStringLiteral("/v1/acertos/dono/")), 2);
    }

    // The rows give the service's raw answer, then the number of settlements read from it and the
    // error text. An empty text stands for a read that succeeds.
    void answersOfOtherShapes_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("esperados");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("lista vazia") << 200 << QByteArray("[]") << 0 << QString();
        // A null body counts as an empty list, not as a failure.
        QTest::newRow("corpo nulo") << 200 << QByteArray("null") << 0 << QString();
        // Entries that are not objects are dropped and the others are kept: of the five here, the
        // number, the null and the text go, and "x" and "y" remain.
        QTest::newRow("lista mista") << 200 << QByteArray(R"([{"id":"x"},3,null,"t",{"id":"y"}])") << 2
                                     << QString();
        QTest::newRow("recusa com mensagem")
            << 400 << QByteArray(R"({"message":"Barco inválido"})") << 0 << QStringLiteral("Barco inválido");
        // Without a message in the body, the text is the one the repository has for this
        // operation.
        QTest::newRow("recusa sem mensagem")
            << 400 << QByteArray("{}") << 0 << QStringLiteral("Erro ao listar acertos");
        // A 503 gets the general text for an unavailable service instead of the text of the list
        // operation.
        QTest::newRow("servico fora")
            << 503 << QByteArray("{}") << 0
            << QStringLiteral("Servico indisponivel no momento. Tente novamente em instantes.");
    }
    void answersOfOtherShapes() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, esperados);
        QFETCH(QString, mensagem);
        RegistersSession s;
        s.signIn();
        standin::Fault f;
        f.status = status;
        f.body = body;
        s.standin->setFault(QStringLiteral("GET"), QStringLiteral("/v1/acertos/"), f);
        HttpAcertosRepository repo(s.http);
        // Stays empty when the read throws, because the assignment inside the lambda is never
        // reached; this is why the refused rows expect 0 settlements.
        QList<AcertoPersistido> lista;
        const QString erro =
            mensagemDe([&] { lista = testsupport::await(repo.listAcertos(QStringLiteral("b"))); });
        QCOMPARE(erro, mensagem);
        QCOMPARE(int(lista.size()), esperados);
    }

    // A failed read or close keeps what failed (status, kind, the service's code) beside its text, as every
    // repository's failures do: the write helper and the screens branch on those, never on the text.
    void failuresKeepStatusKindAndCode_data() {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<int>("operacao");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("textoFixo");
        // Carries both a code and a message, so the rows that use it expect the service's own text
        // and `textoFixo` false.
        const QByteArray recusa(R"({"error":"conflito","message":"Viagens já acertadas"})");
        QTest::newRow("list, refused") << "GET"
                                       << "/v1/acertos/" << 0 << 409 << recusa << "Viagens já acertadas"
                                       << "conflito" << false;
        QTest::newRow("crew list, refused")
            << "GET"
            << "/v1/acertos/tripulacao/" << 1 << 409 << recusa << "Viagens já acertadas"
            << "conflito" << false;
        // The answer has a code but no message: the code must survive while the text falls back to
        // the one for the owner's list.
        QTest::newRow("owner list, forbidden")
            << "GET"
            << "/v1/acertos/dono/" << 2 << 403 << QByteArray(R"({"error":"sem_permissao"})")
            << "Erro ao listar acertos do dono"
            << "sem_permissao" << true;
        QTest::newRow("close, refused")
            << "POST"
            << "/v1/acertos/fechar" << 3 << 422 << recusa << "Viagens já acertadas"
            << "conflito" << false;
        // An empty object gives neither code nor message, so the code is expected empty and the
        // text is the operation's own.
        QTest::newRow("maintenance close, no text")
            << "POST"
            << "/v1/acertos/manutencao/fechar" << 4 << 400 << QByteArray("{}")
            << "Erro ao fechar manutenção anual" << QString() << true;
    }
    void failuresKeepStatusKindAndCode() {
        QFETCH(QString, metodo);
        QFETCH(QString, caminho);
        QFETCH(int, operacao);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, mensagem);
        QFETCH(QString, codigo);
        QFETCH(bool, textoFixo);
        RegistersSession s;
        s.signIn();
        standin::Fault f;
        f.status = status;
        f.body = body;
        s.standin->setFault(metodo, caminho, f);
        HttpAcertosRepository repo(s.http);
        const QString barco = QStringLiteral("b");
        // The lambda is called on the spot, so that the switch can give one constant. The calls
        // are awaited as failures and the exception is kept as a pointer, which lets the test
        // inspect it twice: rethrown as an AppException, then through `failureInfoOf`.
        const auto falha = [&]() -> std::exception_ptr {
            switch (operacao) {
            case 0:
                return testsupport::awaitError(repo.listAcertos(barco));
            case 1:
                return testsupport::awaitError(repo.listAcertosTripulacao(barco));
            case 2:
                return testsupport::awaitError(repo.listAcertosDono(barco));
            case 3:
                return testsupport::awaitError(repo.fecharAcerto(
                    JsonOrdenado::de(QJsonObject{{"barco_id", barco}}), IdempotencyKey::generate()));
            default:
                return testsupport::awaitError(
                    repo.fecharManutencao(QByteArray("{}"), IdempotencyKey::generate()));
            }
        }();
        // This check must come before the rethrow: rethrowing a null exception pointer is
        // undefined behaviour.
        QVERIFY(falha);
        try {
            std::rethrow_exception(falha);
        } catch (const AppException& e) {
            QCOMPARE(e.message(), mensagem);
            QCOMPARE(e.status(), std::optional<int>(status));
            QVERIFY(e.kind().has_value());
            // A missing code is compared as an empty string, which is what the row without a code
            // expects.
            QCOMPARE(e.code().value_or(QString()), codigo);
            QCOMPARE(e.fallbackText(), textoFixo);
        } catch (...) {
            QFAIL("not an AppException");
        }
        // The generic failure summary, built from the same exception, must agree with it: a
        // failure of the service, with the same status.
        const FailureInfo info = failureInfoOf(falha);
        QCOMPARE(info.source, FailureInfo::Source::Service);
        QCOMPARE(info.status, std::optional<int>(status));
    }

    // Closes two windows of three trips one after the other and follows the balances across. The
    // first leaves the crew at 150 - 190,50 = -40,50 and the owner at 135 - 20 = 115; the second
    // must report both as carried in.
    void closeStoresThreeRecordsAndCarriesBalances() {
        RegistersSession s;
        s.signIn();
        const BarcoTeste b = primeiroBarco(s);
        standin::Store& store = s.standin->server().store();
        const QStringList primeiras = inserirViagens(store, b, 1, 3);
        const QStringList segundas = inserirViagens(store, b, 4, 3);
        HttpAcertosRepository repo(s.http);
        // The crew paid 190,50 ahead of a share of 150; the owner withdrew 20 and keeps 135 of its 150.
        Fechamento primeiro;
        // Both payments are dated inside the first period and before 4 March, where the second
        // starts, so the second close must not list them.
        primeiro.vales = {pagar(store, b, "vale_tripulacao", QStringLiteral("2025-03-02"), 190.5)};
        primeiro.retiradas = {pagar(store, b, "retirada_dono", QStringLiteral("2025-03-02"), 20.0)};
        const AcertoPersistido a1 = testsupport::await(
            repo.fecharAcerto(JsonOrdenado::de(corpo(b, primeiras, primeiro)), IdempotencyKey::generate()));
        QCOMPARE(a1.numero, 1);
        QCOMPARE(a1.status.toJson(), QStringLiteral("fechado"));
        QCOMPARE(a1.saldoTripulacaoAnterior, 0.0);
        QCOMPARE(a1.saldoTripulacao, -40.5);
        // The numbers come from the trip snapshot, which `corpo` fills with 900 + n.
        QCOMPARE(a1.numViagensSet(), (QList<int>{901, 902, 903}));
        // Six trips are in the store and three were closed, so a count of 3 shows that the second
        // window was left untouched.
        QCOMPARE(
            store
                .scalar(QStringLiteral("SELECT COUNT(*) FROM viagens WHERE status = 'acertada' AND id LIKE "
                                       "'teste-v%'"))
                .toInt(),
            3);
        const auto posts = s.standin->requests(QStringLiteral("POST"), QStringLiteral("/v1/acertos/fechar"));
        QCOMPARE(int(posts.size()), 1);

        // From the day after trip 903, with advances of 140 and the owner's 115 carried in.
        Fechamento segundo;
        segundo.inicio = QStringLiteral("2025-03-04");
        segundo.vales = {pagar(store, b, "vale_tripulacao", QStringLiteral("2025-03-05"), 140.0)};
        // Must equal what the first close leaves the owner, 135 - 20, because the receiver's part
        // of the carried balance is worked out from it: 10 % of 115 is 11,50.
        segundo.saldoDonoAnterior = 115;
        const AcertoPersistido a2 = testsupport::await(
            repo.fecharAcerto(JsonOrdenado::de(corpo(b, segundas, segundo)), IdempotencyKey::generate()));
        // This is the second period's own balance, 150 - 140; the -40,50 carried in is kept in a
        // field of its own and is not added here.
        QCOMPARE(a2.saldoTripulacao, 10.0);
        QCOMPARE(a2.numero, 2);
        QCOMPARE(a2.saldoTripulacaoAnterior, -40.5); // -40.5 + 0
        QCOMPARE(a2.saldoDonoAnterior, 115.0);       // 135 − 20 + 0
        const auto trip = testsupport::await(repo.listAcertosTripulacao(b.id));
        QCOMPARE(trip.size(), 2);
        QCOMPARE(trip[0].saldoTripulacaoAnterior, -40.5); // newest first
        const auto dono = testsupport::await(repo.listAcertosDono(b.id));
        QCOMPARE(dono[0].saldoDonoAnterior, 115.0);
        // The first close's owner record keeps the 135 before the withdrawal of 20; the withdrawal
        // shows only in the balance the next close carries.
        QCOMPARE(dono[1].valorDonoLiquido, 135.0);
    }

    // A close takes what was paid up to its day, past its last trip, where the next window's period starts:
    // the next close that lists it again is refused, and taken without it.
    void closeLeavesOutWhatAnEarlierCloseSettled_data() {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("a crew advance")
            << "vale_tripulacao"
            << "Os vales da tripulação não conferem com os vales pagos no período do "
               "acerto.";
        QTest::newRow("an owner's withdrawal")
            << "retirada_dono"
            << "As retiradas do dono não conferem com as retiradas pagas no período do acerto.";
    }
    void closeLeavesOutWhatAnEarlierCloseSettled() {
        QFETCH(QString, origem);
        QFETCH(QString, recusa);
        RegistersSession s;
        s.signIn();
        const BarcoTeste b = primeiroBarco(s);
        standin::Store& store = s.standin->server().store();
        const QStringList primeiras = inserirViagens(store, b, 1, 3);
        const QStringList segundas = inserirViagens(store, b, 4, 3);
        HttpAcertosRepository repo(s.http);
        // Paid on 4 March, after trip 903: the first close, today, takes it.
        const Pago pago = pagar(store, b, qPrintable(origem), QStringLiteral("2025-03-04"), 80.0);
        // Chooses between the advances and the withdrawals in both closes, so the payment is
        // listed under the kind it was stored with.
        const bool vale = origem == QLatin1String("vale_tripulacao");
        Fechamento primeiro;
        (vale ? primeiro.vales : primeiro.retiradas) = {pago};
        testsupport::await(
            repo.fecharAcerto(JsonOrdenado::de(corpo(b, primeiras, primeiro)), IdempotencyKey::generate()));

        // The next window's period starts on 4 March too.
        Fechamento segundo;
        segundo.inicio = QStringLiteral("2025-03-04");
        // A withdrawal of 80 leaves the owner 135 - 80 = 55 to carry, while a crew advance leaves
        // the full 135, since the sum of the withdrawals is then 0.
        segundo.saldoDonoAnterior = 135 - soma(primeiro.retiradas);
        // A copy of the valid close with the settled payment added, so that payment is the one
        // thing that differs between the refused body and the accepted one.
        Fechamento outraVez = segundo;
        (vale ? outraVez.vales : outraVez.retiradas) = {pago};
        QCOMPARE(mensagemDe([&] {
                     testsupport::await(repo.fecharAcerto(JsonOrdenado::de(corpo(b, segundas, outraVez)),
                                                          IdempotencyKey::generate()));
                 }),
                 recusa);
        // Number 2 shows that the refused attempt used up no number and left the window free to be
        // closed.
        QCOMPARE(testsupport::await(repo.fecharAcerto(JsonOrdenado::de(corpo(b, segundas, segundo)),
                                                      IdempotencyKey::generate()))
                     .numero,
                 2);
    }

    // What a close reads of the boat's history: the last closed record carries its balances, an open record
    // does not (though its number counts), and only closed records hold their trips back. The same holds for
    // records stored before the service kept their index.
    void closeReadsOnlyTheLastClosedRecord_data() {
        QTest::addColumn<bool>("indiceRefeito");
        QTest::newRow("records indexed as stored") << false;
        QTest::newRow("records from before the index") << true;
    }
    void closeReadsOnlyTheLastClosedRecord() {
        QFETCH(bool, indiceRefeito);
        RegistersSession s;
        s.signIn();
        const BarcoTeste b = primeiroBarco(s);
        standin::Store& store = s.standin->server().store();
        // Writes a record straight into the store, bypassing the checks of a close. The owner's
        // net value is 0, so the bodies sent later can carry no owner's balance. The crew balances
        // 7, 25 and 999 all differ, so the one carried tells which record was read.
        const auto registro = [&](const char* id, int numero, const char* status, int viagem, double saldo) {
            standin::acertos::inserirRegistro(
                store, b.contaId, QStringLiteral("acerto"),
                {{"id", id},
                 {"barco_id", b.id},
                 {"numero", numero},
                 {"status", status},
                 {"saldo_tripulacao", saldo},
                 {"valor_dono_liquido", 0.0},
                 {"viagens_snapshot", QJsonArray{QJsonObject{{"num", viagem}}}}});
        };
        registro("antigo", 1, "fechado", 901, 7.0);
        registro("ultimo", 2, "fechado", 902, 25.0);
        // It has the highest number and an open status: its 5 must count for the numbering, while
        // its 999 and its hold on trip 903 must not count.
        registro("aberto", 5, "aberto", 903, 999.0);
        if (indiceRefeito) {
            // Emptying both index tables and running `schema` again puts the store in the state of
            // one whose records were there before the index. The expectations below are the same
            // for both rows.
            store.exec(QStringLiteral("DELETE FROM acertos_indice"));
            store.exec(QStringLiteral("DELETE FROM acertos_viagens_acertadas"));
            standin::acertos::schema(store);
        }
        // Settled one trip at a time.
        AcertoConfig umaViagem = AcertoConfig::fromJson(
            QJsonDocument::fromJson(
                store.scalar(QStringLiteral("SELECT config FROM acerto_config WHERE barco_id = ?"), {b.id})
                    .toByteArray())
                .object());
        umaViagem.viagens = QStringLiteral("1");
        store.exec(QStringLiteral("UPDATE acerto_config SET config = ? WHERE barco_id = ?"),
                   {QJsonDocument(umaViagem.toJson()).toJson(QJsonDocument::Compact), b.id});
        HttpAcertosRepository repo(s.http);
        // 902 is in a closed record: refused.
        const QStringList fechada = inserirViagens(store, b, 2, 1);
        const QString recusa = mensagemDe([&] {
            testsupport::await(
                repo.fecharAcerto(JsonOrdenado::de(corpoDe(b, fechada)), IdempotencyKey::generate()));
        });
        QCOMPARE(recusa, QStringLiteral("A viagem 902 já está em um acerto fechado."));
        // 903 only in the open record: closed, numbered after every record, carrying the last closed one. Its
        // period starts the day after trip 902.
        const QStringList livre = inserirViagens(store, b, 3, 1);
        const AcertoPersistido a = testsupport::await(repo.fecharAcerto(
            JsonOrdenado::de(corpoDe(b, livre, QStringLiteral("2025-03-03"))), IdempotencyKey::generate()));
        // The highest number is 5, on the open record, so the new one is 6. The balance carried is
        // the 25 of record 2, not the 7 of the older one or the 999 of the open one.
        QCOMPARE(a.numero, 6);
        QCOMPARE(a.saldoTripulacaoAnterior, 25.0);
    }

    // `caso` names the change the test makes to the store or to the body before closing; the
    // message is the exact text the service must answer with.
    void closeRefusals_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("viagem aberta") << "aberta" << QStringLiteral("A viagem 901 não está fechada.");
        QTest::newRow("ja acertada") << "acertada" << QStringLiteral("A viagem 901 não está fechada.");
        QTest::newRow("em acerto fechado")
            << "repetida" << QStringLiteral("A viagem 901 já está em um acerto fechado.");
        QTest::newRow("outro barco") << "outro" << QStringLiteral("A viagem teste-v1 não é deste barco.");
        QTest::newRow("valor em texto") << "texto" << QStringLiteral("Campo lucro_bruto deve ser um número.");
        QTest::newRow("lucro difere do DRE em mais de um centavo")
            << "lucro+0.02" << QStringLiteral("O campo lucro_bruto não confere com o DRE das viagens.");
        QTest::newRow("receitas diferem do DRE")
            << "receitas-1" << QStringLiteral("O campo total_receitas não confere com o DRE das viagens.");
        QTest::newRow("DRE mudou depois do cálculo")
            << "dre" << QStringLiteral("O campo total_despesas não confere com o DRE das viagens.");
        QTest::newRow("viagem repetida")
            << "repetida2" << QStringLiteral("A viagem 901 está repetida no acerto.");
    }
    void closeRefusals() {
        QFETCH(QString, caso);
        QFETCH(QString, mensagem);
        RegistersSession s;
        s.signIn();
        BarcoTeste b = primeiroBarco(s);
        standin::Store& store = s.standin->server().store();
        // For "aberta" the trips are stored open from the start; the other cases begin with trips
        // that could be closed.
        const QStringList ids =
            inserirViagens(store, b, 1, 3, caso == QLatin1String("aberta") ? "aberta" : "fechada");
        HttpAcertosRepository repo(s.http);
        // The body is built before the changes below. It is valid for the trips as first stored,
        // so each case fails on its own change.
        QJsonObject c = corpoDe(b, ids);
        // Both cases first close the trips successfully. "acertada" then sends the same body under
        // a new key and meets trips no longer "fechada"; "repetida" has the status put back, so
        // that the closed record is what refuses it.
        if (caso == QLatin1String("acertada") || caso == QLatin1String("repetida"))
            testsupport::await(repo.fecharAcerto(JsonOrdenado::de(c), IdempotencyKey::generate()));
        // A trip put back to "fechada" is still refused while a closed record covers its number.
        if (caso == QLatin1String("repetida"))
            store.exec(QStringLiteral("UPDATE viagens SET status = 'fechada' WHERE id LIKE 'teste-v%'"));
        // Moves the first trip to another boat while its id stays in the body. The message names
        // the id, not the number.
        if (caso == QLatin1String("outro")) {
            store.exec(QStringLiteral("UPDATE viagens SET barco_id = 'x' WHERE id = 'teste-v1'"));
        }
        // The figure is the right one, 300, but sent as text: the type alone must be refused.
        if (caso == QLatin1String("texto"))
            c.insert(QStringLiteral("lucro_bruto"), QStringLiteral("300"));
        if (caso == QLatin1String("lucro+0.02"))
            c.insert(QStringLiteral("lucro_bruto"), 300.02);
        if (caso == QLatin1String("receitas-1"))
            c.insert(QStringLiteral("total_receitas"), 899.0);
        // The second trip's statement is stored again with 250 of expenses after the body was
        // built: the statements now add up to 650 while the body still says 600.
        if (caso == QLatin1String("dre"))
            standin::acertos::gravarDre(
                store, b.contaId, ids[1],
                {{"total_receitas", 300.0}, {"total_despesas", 250.0}, {"resultado", 100.0}});
        // Sends the first id a second time, giving four ids for three trips, with the totals and
        // the snapshot unchanged.
        if (caso == QLatin1String("repetida2")) {
            QJsonArray dupla = c.value(QStringLiteral("viagem_ids")).toArray();
            dupla.append(ids[0]);
            c.insert(QStringLiteral("viagem_ids"), dupla);
        }
        // Counted after the set-up, so the records of the first close in "acertada" and "repetida"
        // are already included; the refusal must add nothing to them.
        const int antes = store.scalar(QStringLiteral("SELECT COUNT(*) FROM acertos_registros")).toInt();
        QCOMPARE(mensagemDe([&] {
                     testsupport::await(repo.fecharAcerto(JsonOrdenado::de(c), IdempotencyKey::generate()));
                 }),
                 mensagem);
        QCOMPARE(store.scalar(QStringLiteral("SELECT COUNT(*) FROM acertos_registros")).toInt(), antes);
    }

    // A close holds one window of the rule's 3 trips in number order, counted from the boat's first
    // settleable trip: two trips, a window shifted by one, or three trips that leave one out are refused.
    void closeRefusesTripsThatAreNoWindow_data() {
        QTest::addColumn<QList<int>>("fechar");
        QTest::addColumn<QString>("inicio");
        QTest::newRow("two trips of three") << QList<int>{1, 2} << "2025-03-01";
        QTest::newRow("a window shifted by one") << QList<int>{2, 3, 4} << "2025-03-02";
        QTest::newRow("a trip left out") << QList<int>{1, 3, 4} << "2025-03-01";
    }
    void closeRefusesTripsThatAreNoWindow() {
        QFETCH(QList<int>, fechar);
        QFETCH(QString, inicio);
        RegistersSession s;
        s.signIn();
        const BarcoTeste b = primeiroBarco(s);
        standin::Store& store = s.standin->server().store();
        // Four trips are stored, one more than a window, which leaves room to shift the window or
        // skip a trip.
        const QStringList ids = inserirViagens(store, b, 1, 4);
        QStringList escolhidas;
        // n counts from 1 and the list from 0.
        for (int n : fechar)
            escolhidas << ids[n - 1];
        HttpAcertosRepository repo(s.http);
        QCOMPARE(mensagemDe([&] {
                     testsupport::await(repo.fecharAcerto(JsonOrdenado::de(corpoDe(b, escolhidas, inicio)),
                                                          IdempotencyKey::generate()));
                 }),
                 QStringLiteral("As viagens do acerto não são uma janela de 3 viagens do barco, na ordem dos "
                                "números."));
        QCOMPARE(
            store.scalar(QStringLiteral("SELECT COUNT(*) FROM acertos_registros WHERE barco_id = ?"), {b.id})
                .toInt(),
            0);
        // The first three are a window.
        QCOMPARE(testsupport::await(repo.fecharAcerto(JsonOrdenado::de(corpoDe(b, ids.mid(0, 3))),
                                                      IdempotencyKey::generate()))
                     .numero,
                 1);
    }

    // Closes sent at once: the same close resent with its key while it runs, and other closes of the same
    // trips under other keys. One settlement is booked; each resend gets that close's answer or is told
    // it still runs, and every other close is refused.
    void concurrentClosesBookOnce() {
        RegistersSession s;
        s.signIn();
        const BarcoTeste b = primeiroBarco(s);
        standin::Store& store = s.standin->server().store();
        // The requests all send this one body, so they differ in nothing but their keys.
        const QByteArray body = json(corpoDe(b, inserirViagens(store, b, 1, 3)));
        const int port = s.standin->port();
        const QString token = tokenOf(port, QStringLiteral("dono"));
        QVERIFY(!token.isEmpty());
        // Requests 0 to 7 share one key; 8 to 11 have a key each, "outra-8" to "outra-11".
        constexpr int kMesmaChave = 8;
        constexpr int kOutrasChaves = 4;
        // Sized before the threads start and not resized after: each thread writes to its own
        // element, so no lock is needed, but growing the vector would move the elements under
        // them.
        std::vector<Answer> respostas(kMesmaChave + kOutrasChaves);
        std::vector<std::thread> envios;
        for (int i = 0; i < int(respostas.size()); ++i)
            envios.emplace_back([&, i] {
                const std::string chave = i < kMesmaChave ? "fechar-uma-vez" : "outra-" + std::to_string(i);
                respostas[size_t(i)] = call(port, "POST", "/v1/acertos/fechar", body, token, 10000,
                                            {{"Idempotency-Key", chave}});
            });
        // The joins come before anything is read or checked. A failed QCOMPARE returns from the
        // test, and destroying a thread that is still joinable ends the program; the threads also
        // use the test's local variables by reference.
        for (std::thread& t : envios)
            t.join();
        // One close stores a record of each of the three kinds, so the count is limited to
        // 'acerto' to give one per settlement.
        QCOMPARE(store
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM acertos_registros WHERE barco_id = ? AND "
                                            "tipo = 'acerto'"),
                             {b.id})
                     .toInt(),
                 1);
        QCOMPARE(
            store
                .scalar(QStringLiteral("SELECT COUNT(*) FROM acertos_viagens_acertadas WHERE barco_id = ?"),
                        {b.id})
                .toInt(),
            3);
        // Holds the body of the first accepted answer found, against which the other accepted ones
        // are compared. Which key wins the race is not fixed, so the loop accepts either outcome.
        QByteArray fechado;
        int aceitos = 0;
        for (int i = 0; i < int(respostas.size()); ++i) {
            const Answer& r = respostas[size_t(i)];
            if (r.status == 200) {
                ++aceitos;
                if (fechado.isEmpty())
                    fechado = r.body;
                // Only the resends of one close may answer it; they answer it alike.
                QCOMPARE(r.body, fechado);
            } else {
                QVERIFY2(r.status == 409 || r.status == 422, qPrintable(QString::number(r.status)));
            }
        }
        // Fails if the requests were all turned away, which the individual status checks would let
        // through.
        QVERIFY(aceitos >= 1);
        // Once done, the close's key answers the booked close again.
        const Answer depois = call(port, "POST", "/v1/acertos/fechar", body, token, 10000,
                                   {{"Idempotency-Key", "fechar-uma-vez"}});
        if (depois.status == 200) {
            QCOMPARE(depois.header("Idempotent-Replayed"), QStringLiteral("true"));
            QCOMPARE(depois.body, fechado);
        } else {
            // Another key's close was the one booked: this key's close was refused and is refused again.
            QCOMPARE(depois.status, 422);
            for (int i = 0; i < kMesmaChave; ++i)
                QVERIFY(respostas[size_t(i)].status != 200);
        }
    }

    // Totals are the statements' own figures: a close a cent off them, every figure after it following, is
    // refused and stores nothing; the statements' figures close.
    void closeRefusesTotalsACentOffTheStatements() {
        RegistersSession s;
        s.signIn();
        const BarcoTeste b = primeiroBarco(s);
        standin::Store& store = s.standin->server().store();
        const QJsonObject exato = corpoDe(b, inserirViagens(store, b, 1, 3));
        // A copy, so that `exato` can be sent unchanged at the end.
        QJsonObject c = exato;
        // The body stays consistent in itself: 900 - 599,99 = 300,01. Adding up its own figures
        // cannot reveal the cent; only the comparison with the stored statements can.
        c.insert(QStringLiteral("lucro_bruto"), 300.01);
        c.insert(QStringLiteral("total_despesas"), 599.99);
        // The sides split what was sent, the odd cent the owner's (the tie goes to the first part); the
        // receiver's 10 % of 150,01 is 15,00, the owner keeping the odd cent.
        c.insert(QStringLiteral("valor_dono_bruto"), 150.01);
        c.insert(QStringLiteral("valor_dono_liquido"), 135.01);
        HttpAcertosRepository repo(s.http);
        // The profit is a cent off as well, but the text expected is the one for the expenses.
        QCOMPARE(mensagemDe([&] {
                     testsupport::await(repo.fecharAcerto(JsonOrdenado::de(c), IdempotencyKey::generate()));
                 }),
                 QStringLiteral("O campo total_despesas não confere com o DRE das viagens."));
        QCOMPARE(testsupport::await(repo.listAcertos(b.id)).size(), 0);
        QCOMPARE(
            testsupport::await(repo.fecharAcerto(JsonOrdenado::de(exato), IdempotencyKey::generate())).numero,
            1);
    }

    // The service works out the master's bonus itself from the boat's configuration and crew shares: three
    // trips of 100 in one month reach the band of 200 (2 shares); the crew's 50 % of 300 over 8 + 2 shares.
    void closeStoresTheMastersBonus() {
        RegistersSession s;
        s.signIn();
        const BarcoTeste b = primeiroBarco(s);
        standin::Store& store = s.standin->server().store();
        // This rule takes the place of the one `primeiroBarco` stored, so receiver and discount
        // are gone and the body below has to leave them out too.
        AcertoConfig config;
        config.pctDono = QStringLiteral("50");
        // The amounts are texts in Brazilian notation: "1.000" is one thousand. Read as 1, the
        // second band would count as reached by a profit of 300, which the last check excludes.
        config.bonusFaixas = {{QStringLiteral("200"), QStringLiteral("2")},
                              {QStringLiteral("1.000"), QStringLiteral("5")}};
        store.exec(QStringLiteral(
                       "INSERT OR REPLACE INTO acerto_config (barco_id, conta_id, config) VALUES (?, ?, ?)"),
                   {b.id, b.contaId, QJsonDocument(config.toJson()).toJson(QJsonDocument::Compact)});
        store.exec(QStringLiteral("DELETE FROM alocacoes WHERE barco_id = ?"), {b.id});
        // The shares are stored as text, 5 and 3, and add up to the base of 8. The text is also
        // part of the row's id, so the values must differ.
        for (const char* partes : {"5", "3"})
            store.exec(
                QStringLiteral("INSERT INTO alocacoes (id, conta_id, barco_id, pescador_id, partes) VALUES "
                               "(?, ?, ?, 'p', ?)"),
                {QStringLiteral("aloc-%1").arg(QLatin1String(partes)), b.contaId, b.id,
                 QString::fromLatin1(partes)});
        HttpAcertosRepository repo(s.http);
        // The rule has no receiver and does not discount advances.
        Fechamento f;
        // With no receiver, the owner keeps the whole 150 as the net value in the body.
        f.comReceptor = false;
        QJsonObject c = corpo(b, inserirViagens(store, b, 1, 3), f);
        c.insert(QStringLiteral("descontar_vales"), false);
        const AcertoPersistido a =
            testsupport::await(repo.fecharAcerto(JsonOrdenado::de(c), IdempotencyKey::generate()));
        // The crew's 150 over 8 + 2 = 10 shares gives 15 a share, and the master's 2 extra shares
        // come to 30.
        QCOMPARE(a.bonusMestrePartes, 2.0);
        QCOMPARE(a.bonusMestreValor, 30.0);
        const QJsonObject snap = a.bonusMestreSnapshot;
        QCOMPARE(snap.value("faixa_label").toString(), QStringLiteral("R$ 200,00 · 2 partes"));
        QCOMPARE(snap.value("total_partes_base").toDouble(), 8.0);
        QCOMPARE(snap.value("total_partes_com_bonus").toDouble(), 10.0);
        QCOMPARE(snap.value("valor_por_parte").toDouble(), 15.0);
        QCOMPARE(snap.value("lucro_mensal").toDouble(), 300.0);
        QCOMPARE(snap.value("faixas").toArray().size(), 2);
        // The snapshot keeps the bands that were not reached as well, marked as such: 300 in the
        // month is short of 1.000.
        QCOMPARE(snap.value("faixas").toArray().at(1).toObject().value("atingida").toBool(), false);
    }

    // Signs in as "mestre" and expects the refusal to carry a text of its own. The exact wording
    // is left open: it must not be empty, nor the repository's general text for a failed close.
    void closeNeedsThePermission() {
        RegistersSession s;
        s.signIn(QStringLiteral("mestre"));
        HttpAcertosRepository repo(s.http);
        const QString erro = mensagemDe([&] {
            testsupport::await(repo.fecharAcerto(JsonOrdenado::de(QJsonObject{{"barco_id", "x"}}),
                                                 IdempotencyKey::generate()));
        });
        QVERIFY2(!erro.isEmpty() && erro != QStringLiteral("Erro ao fechar acerto"), qPrintable(erro));
    }

    // A 200 whose body is valid JSON but an array must end in an error, not in an empty
    // settlement. Just the start of the text is compared, as what follows the colon is the detail
    // of the failure.
    void closeAnswerThatIsNotAnObject() {
        RegistersSession s;
        s.signIn();
        standin::Fault f;
        f.status = 200;
        f.body = "[]";
        s.standin->setFault(QStringLiteral("POST"), QStringLiteral("/v1/acertos/fechar"), f);
        HttpAcertosRepository repo(s.http);
        const QString erro = mensagemDe([&] {
            testsupport::await(
                repo.fecharAcerto(JsonOrdenado::de(QJsonObject{}), IdempotencyKey::generate()));
        });
        QVERIFY2(erro.startsWith(QStringLiteral("Erro ao processar resposta do acerto: ")), qPrintable(erro));
    }
};

// The include below must stay after the class: a Q_OBJECT class declared in a .cpp needs its
// generated meta-object code compiled in the same place. QTest finds the tests through that code,
// as private slots, and pairs each with the slot of the same name ending in `_data`.
QTEST_MAIN(TstAcertoRepository)
#include "tst_acerto_repository.moc"
