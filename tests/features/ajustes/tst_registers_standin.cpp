/*
 * Runs the register and boat repositories over HTTP against a test service and checks what their
 * callers get: records, error texts and the number of requests sent. Each test gets a signed-in
 * session of its own, with both repositories built on that session's HTTP client. Many tests put a
 * fault on one method and path through s->standin, make the repository call and compare the
 * outcome, with failureText turning a thrown error into text. Tests with several steps replace or
 * clear a fault before the next step.
 */
#include "core/http/app_exception.h"
#include "core/json/json_fields.h"
#include "features/barcos/data/barco_repository.h"
#include "features/cadastros/data/cadastros_repository.h"
#include "registers_session.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using testsupport::await;

namespace {

// Awaits the task and turns its outcome into one line, so a test can check the kind of error and
// its message with a single comparison. The prefix tells which type was thrown. The result of a
// task that succeeds is dropped and gives "no failure". Exceptions unrelated to these three types
// leave the function.
template <typename T> QString failureText(QCoro::Task<T> task) {
    try {
        await(std::move(task));
    } catch (const AppException& e) {
        return QStringLiteral("AppException: ") + e.message();
    } catch (const JsonReadError& e) {
        return QStringLiteral("JsonReadError: ") + e.message();
    } catch (const HttpFailure& e) {
        // A failure that carries no status prints as 0; with a status it prints the code, as in
        // "HttpFailure: 500".
        return QStringLiteral("HttpFailure: %1").arg(e.status().value_or(0));
    }
    return QStringLiteral("no failure");
}

} // namespace

// Qt Test finds the private slots through the meta-object. A slot whose name ends in _data fills
// the table for the test of the same name, which then runs once per row.
class TstRegistersStandin : public QObject {
    Q_OBJECT

    std::unique_ptr<RegistersSession> s;
    std::unique_ptr<CadastrosRepository> repo;
    std::unique_ptr<HttpBarcoRepository> barcos;

    // Asks the service again on each call, so a fault set on /barcos changes what this returns
    // from then on.
    QList<Barco> listaBarcos() { return await(barcos->list()); }

private Q_SLOTS:
    // Qt Test calls this before each test and before each data row, so every row starts with a new
    // session and new repositories. The sign-in comes first because the tests expect their reads
    // and writes to be accepted.
    void init() {
        s = std::make_unique<RegistersSession>();
        s->signIn();
        repo = std::make_unique<CadastrosRepository>(s->http);
        barcos = std::make_unique<HttpBarcoRepository>(s->http);
    }
    void cleanup() {
        // The repositories were given the session's HTTP client, so they go first and the session
        // goes last.
        repo.reset();
        barcos.reset();
        s.reset();
    }

    // The counts and positions rest on the service's starting data: three boats with Mar Azul
    // first and the third inactive, seven fishermen, seven reserve boxes. Changing that data or
    // its order breaks this test even when the readers are right.
    void everyListReadsIntoRecords() {
        const QList<Barco> b = listaBarcos();
        QCOMPARE(b.size(), 3);
        QCOMPARE(b.at(0).nome, QString("Mar Azul"));
        // Measures and prices are held as text with a decimal point, 18.5 here and 28.5 and 2200.5
        // further down. Whole figures carry no decimals, as in 3500.
        QCOMPARE(b.at(0).comprimentoM, std::optional<QString>("18.5"));
        QVERIFY(!b.at(2).ativo);

        QVERIFY(await(repo->listRegister<CompradorItem>(registros::compradores)).size() >= 3);
        QVERIFY(await(repo->listRegister<FornecedorItem>(registros::fornecedores)).size() >= 3);
        const QList<PeixeItem> peixes = await(repo->listRegister<PeixeItem>(registros::peixes));
        QVERIFY(
            std::any_of(peixes.begin(), peixes.end(), [](const PeixeItem& p) { return p.nome == "Galha"; }));
        // The list is not filtered by ativo: at least one inactive species has to come back with
        // the others.
        QVERIFY(std::any_of(peixes.begin(), peixes.end(), [](const PeixeItem& p) { return !p.ativo; }));
        const auto atum =
            std::find_if(peixes.begin(), peixes.end(), [](const PeixeItem& p) { return p.nome == "Atum"; });
        QCOMPARE(atum->precoPadrao, QString("28.5"));
        QVERIFY(!await(repo->listRegister<PagamentoItem>(registros::pagamentos)).isEmpty());
        const QList<DespesaCategoriaItem> cats = await(repo->readDespesaCategorias());
        // Both kinds must be present. A reader that left mensal at one fixed value would fail one
        // of these two checks.
        QVERIFY(std::any_of(cats.begin(), cats.end(), [](const auto& c) { return c.mensal; }));
        QVERIFY(std::any_of(cats.begin(), cats.end(), [](const auto& c) { return !c.mensal; }));
        const QList<FuncaoItem> funcoes = await(repo->listRegister<FuncaoItem>(registros::funcoes));
        QCOMPARE(funcoes.at(0).salarioBase, QString("3500"));
        QCOMPARE(funcoes.at(2).salarioBase, QString("2200.5"));
        QCOMPARE(await(repo->listRegister<PescadorItem>(registros::pescadores)).size(), 7);
        QCOMPARE(await(repo->listRegister<CaixaReservaItem>(registros::caixas)).size(), 7);
        QVERIFY(!await(readCompradoresApi(s->http)).isEmpty());
        QVERIFY(!await(readFornecedoresApi(s->http)).at(0).categoria->isEmpty());

        const BarcosAdmMap adm = await(repo->readBarcosAdm());
        // This order is not alphabetical, so the map must not sort its keys. A QMap would put Boa
        // Esperança first and fail here.
        QCOMPARE(adm.keys(), QStringList({"Mar Azul", "Estrela do Sul", "Boa Esperança"}));
        const QList<BarcoAlocacao> crew = adm.value("Mar Azul");
        QCOMPARE(crew.size(), 4);
        QCOMPARE(crew.at(1).partes, QString("1.5"));
        QCOMPARE(crew.at(0).funcao, QString("Mestre"));
        // value() also gives an empty list for a key that is absent, so this means "boat without
        // crew" only together with the keys() check above.
        QVERIFY(adm.value("Boa Esperança").isEmpty());
    }

    // The boat id given as second argument narrows the list to that boat. The allocated fisherman
    // has no barcoId, so comparing that field alone would leave him out. The request count shows
    // that the list is not pieced together from several reads of /pescadores.
    void fishermenOfABoatIncludeTheAllocated() {
        const QString marAzul = listaBarcos().at(0).id;
        const QList<PescadorItem> doBarco =
            await(repo->listRegister<PescadorItem>(registros::pescadores, marAzul));
        QCOMPARE(doBarco.size(), 4); // three of the boat and one allocated to it
        QVERIFY(std::any_of(doBarco.begin(), doBarco.end(),
                            [](const PescadorItem& p) { return p.nome == "Raimundo Avulso" && !p.barcoId; }));
        QCOMPARE(doBarco.at(0).partes, QString("2"));
        QCOMPARE(doBarco.at(1).partes, QString("1.5"));
        QCOMPARE(doBarco.at(0).funcao, QString("Mestre"));
        QCOMPARE(s->standin->requestCount("GET", "/pescadores"), 1);
    }

    void aListAnsweredWithAnObjectFailsWithTheReaderError_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("compradores") << "/compradores";
        QTest::newRow("pescadores") << "/pescadores";
        QTest::newRow("caixas") << "/ajustes/caixa-reservas";
        QTest::newRow("categorias") << "/despesa-categorias";
    }
    // A fault with status 200 replaces the body of a successful answer, so the failure comes from
    // reading the records and not from the transport. These registers want a bare array: an object
    // is refused even when it holds an empty items list, a shape the boat list accepts.
    void aListAnsweredWithAnObjectFailsWithTheReaderError() {
        QFETCH(QString, path);
        s->standin->failWith("GET", path, 200, QJsonObject{{"items", QJsonArray()}});
        QString text;
        if (path == "/compradores")
            text = failureText(repo->listRegister<CompradorItem>(registros::compradores));
        else if (path == "/pescadores")
            text = failureText(repo->listRegister<PescadorItem>(registros::pescadores));
        else if (path == "/despesa-categorias")
            text = failureText(repo->readDespesaCategorias());
        else
            text = failureText(repo->listRegister<CaixaReservaItem>(registros::caixas));
        QVERIFY2(text.startsWith("JsonReadError: "), qPrintable(text));
        // The reader's message has to reach the caller as it is, without the operation's loading
        // text in its place.
        QVERIFY2(!text.contains("Erro ao carregar"), qPrintable(text));
    }

    void boatListShapes() {
        // Both boats are read before the first fault is set, because from then on /barcos answers
        // with the fault's body. Each later fault on the path takes the place of the one before,
        // so the steps need no clearing in between.
        const QJsonArray two{listaBarcos().at(0).toJson(), listaBarcos().at(1).toJson()};
        s->standin->failWith("GET", "/barcos", 200, QJsonObject{{"items", two}});
        QCOMPARE(listaBarcos().size(), 2);
        s->standin->failWithRaw("GET", "/barcos", 200, QJsonDocument(two).toJson());
        QCOMPARE(listaBarcos().size(), 2);
        // An object without items and one whose items is not an array end in the same message.
        // Neither is taken for an empty list, which would look like an account without boats.
        s->standin->failWith("GET", "/barcos", 200, QJsonObject{{"total", 2}});
        QCOMPARE(failureText(barcos->list()), QString("JsonReadError: Resposta inválida ao listar barcos"));
        s->standin->failWith("GET", "/barcos", 200, QJsonObject{{"items", "x"}});
        QCOMPARE(failureText(barcos->list()), QString("JsonReadError: Resposta inválida ao listar barcos"));
        s->standin->failWith("GET", "/barcos", 500, QJsonObject{{"message", "x"}});
        QCOMPARE(failureText(barcos->list()),
                 QString("AppException: Servico indisponivel no momento. Tente novamente em instantes."));
    }

    // The two boats differ in the type of pctDono, text in one and a number in the other. One
    // entry of the wrong type is enough: the error names the field and the caller gets no partial
    // map.
    void strictConfigurationFailsTheWholeRead() {
        s->standin->failWith("GET", "/ajustes/acerto-config", 200,
                             QJsonObject{{"Mar Azul", QJsonObject{{"pctDono", "60"}}},
                                         {"Estrela do Sul", QJsonObject{{"pctDono", 60}}}});
        const QString text = failureText(repo->readAcertoConfig());
        QVERIFY2(text.startsWith("JsonReadError: ") && text.contains("pctDono"), qPrintable(text));
    }

    void configurationPutByIdReadsBackByName() {
        const QList<Barco> b = listaBarcos();
        AcertoConfigMap porNome = await(repo->readAcertoConfig());
        QCOMPARE(porNome.keys(), QStringList({"Mar Azul", "Estrela do Sul"}));
        QCOMPARE(porNome.value("Mar Azul").receptores.at(0).usuario, QString("Ricardo Almeida"));
        QCOMPARE(porNome.value("Mar Azul").manutPctMestre, QString("33,33"));
        // Percentages stay text with a decimal comma: 12,5 and 87,5 make 100, and 12,5 comes back
        // unchanged. The fisherman's shares behave differently and return with a point.
        porNome.insert("Boa Esperança",
                       AcertoConfig::padrao().copyWith({.pctDono = "12,5", .pctTrip = "87,5"}));
        // The write is keyed by boat id and the read by boat name, so the payload needs the boat
        // list to turn one into the other. The whole map is sent, including the entries that were
        // not touched, and Mar Azul has to come back equal.
        await(repo->writeAcertoConfig(acertoConfigPayloadPorBarcoId(porNome, b)));
        const AcertoConfigMap lido = await(repo->readAcertoConfig());
        QCOMPARE(lido.keys(), QStringList({"Mar Azul", "Estrela do Sul", "Boa Esperança"}));
        QCOMPARE(lido.value("Boa Esperança").pctDono, QString("12,5"));
        QCOMPARE(lido.value("Mar Azul"), porNome.value("Mar Azul"));
    }

    void updateWithoutIdCreatesAndDeleteNeverSavedSendsNothing() {
        PeixeItem novo;
        novo.nome = "Pescada";
        // Saving goes by the id: a record without one is sent as POST /peixes, and the record that
        // comes back has the id that later updates and deletions need.
        const PeixeItem criado =
            await(repo->updateRegister(registros::peixes, novo, IdempotencyKey::generate()));
        QVERIFY(criado.id && !criado.id->isEmpty());
        QCOMPARE(criado.unidade, QString("kg"));
        QCOMPARE(s->standin->requestCount("POST", "/peixes"), 1);

        s->standin->clearFaults();
        QCOMPARE(failureText(repo->deleteRegister(registros::peixes, novo, IdempotencyKey::generate())),
                 QString("AppException: Espécie ainda não foi salva no banco."));
        // An id that is present but empty counts as no id. The texts differ between registers in
        // wording and accents, so each one is compared in full.
        QCOMPARE(
            failureText(repo->deleteRegister(registros::funcoes, FuncaoItem{QString(""), "x", {}, {}, true},
                                             IdempotencyKey::generate())),
            QString("AppException: Funcao ainda nao foi salva no banco."));
        QCOMPARE(failureText(
                     repo->deleteRegister(registros::pescadores, PescadorItem{}, IdempotencyKey::generate())),
                 QString("AppException: Pescador ainda nao foi salvo no banco."));
        QCOMPARE(failureText(
                     repo->deleteRegister(registros::caixas, CaixaReservaItem{}, IdempotencyKey::generate())),
                 QString("AppException: Caixa ou reserva ainda não foi salvo no banco."));
        QCOMPARE(failureText(
                     repo->deleteRegister(registros::alocacoes, BarcoAlocacao{}, IdempotencyKey::generate())),
                 QString("AppException: Alocacao ainda nao foi salva no banco."));

        // criado carries the id from the creation, so this deletion goes through. novo was left
        // without one, which is why deleting it failed above.
        await(repo->deleteRegister(registros::peixes, criado, IdempotencyKey::generate()));
        const QList<PeixeItem> depois = await(repo->listRegister<PeixeItem>(registros::peixes));
        QVERIFY(std::none_of(depois.begin(), depois.end(),
                             [](const PeixeItem& p) { return p.nome == "Pescada"; }));
    }

    // The service saves the species, then the connection drops before the answer; the network layer may
    // resend the POST and the user may press save again. One species, whatever happens.
    void droppedCreationMakesOneRegister_data() {
        // The number goes into the fault's times: 1 cuts a single answer, -1 cuts each one until
        // the faults are cleared.
        QTest::addColumn<int>("drops");
        QTest::newRow("the resend gets the answer") << 1;
        QTest::newRow("every attempt dropped, the user retries") << -1;
    }
    void droppedCreationMakesOneRegister() {
        QFETCH(int, drops);
        standin::Fault drop;
        drop.dropAfterHandling = true;
        drop.times = drops;
        s->standin->setFault("POST", "/peixes", drop);
        const auto pescadas = [this] {
            const QList<PeixeItem> todos = await(repo->listRegister<PeixeItem>(registros::peixes));
            return std::count_if(todos.begin(), todos.end(),
                                 [](const PeixeItem& p) { return p.nome == "Pescada"; });
        };
        PeixeItem novo;
        novo.nome = "Pescada";
        // Both saves ask this same object for the key of the same bytes, the name Pescada, so the
        // second press of save counts as a repeat of the first. A fresh key would make it a
        // separate creation.
        WriteIntent salvar;

        std::optional<PeixeItem> criado;
        QString falha;
        // With one drop the resend brings the record and criado is set. With -1 the call throws,
        // criado stays empty and falha keeps the text for the check below.
        try {
            criado = await(repo->updateRegister(registros::peixes, novo, salvar.keyFor(novo.nome.toUtf8())));
        } catch (const AppException& e) {
            falha = e.message();
        }
        QVERIFY(s->standin->requestCount("POST", "/peixes") >= 2); // the network layer did resend
        if (!criado) {
            // The service was reached and closed without answering: no "no connection".
            QCOMPARE(falha, QString("Erro ao salvar espécie"));
            // A drop with times -1 would go on cutting answers, so it has to be removed before the
            // second save can succeed.
            s->standin->clearFaults();
            criado = await(repo->updateRegister(registros::peixes, novo, salvar.keyFor(novo.nome.toUtf8())));
        }
        QVERIFY(criado && criado->id);
        QCOMPARE(pescadas(), 1);
        // One species in the list is not enough: the id handed to the caller must be the stored
        // one, or later updates and deletions would address another record.
        const QList<PeixeItem> todos = await(repo->listRegister<PeixeItem>(registros::peixes));
        QVERIFY(
            std::any_of(todos.begin(), todos.end(), [&](const PeixeItem& p) { return p.id == criado->id; }));
    }

    // A deletion the service made whose every answer was cut (the network layer's resend included): the
    // user's retry of the same deletion carries its key again and is answered as done, never "not found".
    void aDeletionRetriedAfterItsAnswersWereCutIsDone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("species") << "peixe";
        QTest::newRow("expense category") << "categoria";
        QTest::newRow("profile") << "perfil";
    }
    // The branches differ in the record created, the path the fault is set on and the delete call.
    // excluir hides that difference and takes the key as argument, so the steps below decide
    // whether a deletion is a repeat or a new one.
    void aDeletionRetriedAfterItsAnswersWereCutIsDone() {
        QFETCH(QString, kind);
        QString path;
        std::function<QCoro::Task<>(IdempotencyKey)> excluir;
        if (kind == "peixe") {
            PeixeItem novo;
            novo.nome = "Pescada";
            const PeixeItem criado =
                await(repo->updateRegister(registros::peixes, novo, IdempotencyKey::generate()));
            path = "/peixes/" + *criado.id;
            // criado is captured by value because it ends with this branch, while excluir is
            // called after it. The key also arrives by value, so moving it on leaves intent intact
            // for the retry.
            excluir = [this, criado](IdempotencyKey key) {
                return repo->deleteRegister(registros::peixes, criado, std::move(key));
            };
        } else if (kind == "categoria") {
            const DespesaCategoriaItem criada =
                await(repo->createDespesaCategoria("Isca", false, true, IdempotencyKey::generate()));
            path = "/despesa-categorias/" + *criada.id;
            excluir = [this, id = *criada.id](IdempotencyKey key) {
                return repo->deleteDespesaCategoria(id, std::move(key));
            };
        } else {
            PerfilItem novo;
            novo.nome = "Conferente";
            const PerfilItem criado = await(repo->createPerfil(novo, IdempotencyKey::generate()));
            path = "/perfis/" + *criado.id;
            excluir = [this, criado](IdempotencyKey key) {
                return repo->deletePerfil(criado, std::move(key));
            };
        }
        standin::Fault drop;
        drop.dropAfterHandling = true;
        s->standin->setFault("DELETE", path, drop);
        const IdempotencyKey intent = IdempotencyKey::generate();
        QVERIFY(failureText(excluir(intent)) != QLatin1String("no failure"));
        QVERIFY(s->standin->requestCount("DELETE", path) >= 1);

        s->standin->clearFaults();
        QCOMPARE(failureText(excluir(intent)), QString("no failure"));
        // What the service holds: gone, once.
        s->standin->clearFaults();
        // A fresh key makes this a new deletion, and with the record gone it has to fail. So the
        // success just before is owed to the repeated key, not to a delete that accepts missing
        // records.
        QVERIFY(failureText(excluir(IdempotencyKey::generate())) != QLatin1String("no failure"));
    }

    void fishermanRoundTripKeepsTheService() {
        const QString marAzul = listaBarcos().at(0).id;
        const QList<FuncaoItem> funcoes = await(repo->listRegister<FuncaoItem>(registros::funcoes));
        PescadorItem p;
        p.nome = "Novo Tripulante";
        p.barcoId = marAzul;
        p.funcaoId = funcoes.at(1).id;
        p.partes = "1,5";
        // Typed money is read the Brazilian way: the point groups thousands and the comma starts
        // the decimals, so this comes back as 1234.56, and the shares 1,5 as 1.5. The document
        // number keeps its punctuation.
        p.salario = "R$ 1.234,56";
        p.doc = "123.456.789-01";
        const PescadorItem salvo =
            await(repo->updateRegister(registros::pescadores, p, IdempotencyKey::generate()));
        QCOMPARE(salvo.partes, QString("1.5"));
        QCOMPARE(salvo.salario, QString("1234.56"));
        QCOMPARE(salvo.doc, QString("123.456.789-01"));
        // Only funcaoId was set on p, so the role's name was filled in from that id on the way
        // back.
        QCOMPARE(salvo.funcao, QString("Motorista"));

        PescadorItem mudado = salvo;
        mudado.ativo = false;
        mudado.telefone = "";
        QVERIFY(
            !await(repo->updateRegister(registros::pescadores, mudado, IdempotencyKey::generate())).ativo);
        // mudado has an id, so the same updateRegister call now sends one PUT to the record's own
        // path instead of a POST.
        QCOMPARE(s->standin->requestCount("PUT", "/pescadores/" + *salvo.id), 1);
    }

    void allocationKeepsTypedShares() {
        const QList<Barco> b = listaBarcos();
        const QList<PescadorItem> todos = await(repo->listRegister<PescadorItem>(registros::pescadores));
        BarcoAlocacao a;
        a.barcoId = b.at(1).id;
        a.pescadorId = todos.at(0).id;
        a.partes = "1,5";
        const BarcoAlocacao criada =
            await(repo->updateRegister(registros::alocacoes, a, IdempotencyKey::generate()));
        QCOMPARE(criada.partes, QString("1.5"));
        // Only ids were sent; the fisherman's name in the answer belongs to pescadorId.
        QCOMPARE(criada.pescador, todos.at(0).nome);
        // The allocation takes the second boat from three crew entries to four, and its deletion
        // brings back three, so each write shows in the next read.
        QCOMPARE(await(repo->readBarcosAdm()).value(b.at(1).nome).size(), 4);
        await(repo->deleteRegister(registros::alocacoes, criada, IdempotencyKey::generate()));
        QCOMPARE(await(repo->readBarcosAdm()).value(b.at(1).nome).size(), 3);
    }

    void transportFailuresBecomeTheOperationsText_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("500")
            << 500 << QJsonObject{}
            << "AppException: Servico indisponivel no momento. Tente novamente em instantes.";
        QTest::newRow("400 without message")
            << 400 << QJsonObject{} << "AppException: Erro ao carregar funcoes";
        QTest::newRow("400 with message")
            << 400 << QJsonObject{{"message", "Sem acesso"}} << "AppException: Sem acesso";
    }
    // Status and body decide the text: a 500 gives the fixed unavailable text, a 400 gives the
    // service's message when there is one and the operation's own text when there is none.
    void transportFailuresBecomeTheOperationsText() {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, text);
        s->standin->failWith("GET", "/funcoes", status, body);
        QCOMPARE(failureText(repo->listRegister<FuncaoItem>(registros::funcoes)), text);
    }

    // These reads let the transport error through, so their callers have to handle HttpFailure and
    // not only AppException. Bodies of the wrong shape still end in JsonReadError.
    void categoriesAndLightListsPassTheTransportFailure() {
        s->standin->failWith("GET", "/despesa-categorias", 500, QJsonObject{});
        QCOMPARE(failureText(repo->readDespesaCategorias()), QString("HttpFailure: 500"));
        s->standin->failWith("GET", "/compradores", 400, QJsonObject{});
        QCOMPARE(failureText(readCompradoresApi(s->http)), QString("HttpFailure: 400"));
        s->standin->failWith("GET", "/compradores", 200, QJsonObject{});
        // The second entry has no id. One incomplete record fails the whole list in both readers,
        // instead of being left out.
        s->standin->failWithRaw("GET", "/compradores", 200, R"([{"id":"c1","nome":"A"},{"nome":"Sem id"}])");
        QVERIFY(failureText(repo->listRegister<CompradorItem>(registros::compradores))
                    .startsWith("JsonReadError"));
        QVERIFY(failureText(readCompradoresApi(s->http)).startsWith("JsonReadError"));
    }

    void boatCreateUpdateAndPhoto() {
        const Barco novo =
            await(barcos->create(BarcoNovo{"Netuno", QString(""), QString("2020"), QString("12.5"), true},
                                 IdempotencyKey::generate()));
        QCOMPARE(novo.ano, std::optional<QString>("2020"));
        // An empty text survives as an optional that holds "", which is not the same as having no
        // value.
        QCOMPARE(novo.tieRegistro, std::optional<QString>(""));
        // Just the active flag is given here. Name and year must come back unchanged, so an update
        // does not wipe what it leaves out.
        const Barco inativo = await(barcos->update(novo.id, BarcoAlteracao{false}));
        QVERIFY(!inativo.ativo);
        QCOMPARE(inativo.nome, QString("Netuno"));
        QCOMPARE(inativo.ano, std::optional<QString>("2020"));

        // A refused update shows the service's message. A body that is not JSON falls back to the
        // operation's text, and so does a 500, unlike in the boat list, where a 500 gives the
        // unavailable text.
        s->standin->failWith("PUT", "/barcos/" + novo.id, 409, QJsonObject{{"message", "Nome já usado"}}, 1);
        QCOMPARE(failureText(barcos->update(novo.id, BarcoAlteracao{true})),
                 QString("AppException: Nome já usado"));
        s->standin->failWithRaw("PUT", "/barcos/" + novo.id, 409, "conflito", 1);
        QCOMPARE(failureText(barcos->update(novo.id, BarcoAlteracao{true})),
                 QString("AppException: Erro ao atualizar barco"));
        s->standin->failWith("PUT", "/barcos/" + novo.id, 500, QJsonObject{}, 1);
        QCOMPARE(failureText(barcos->update(novo.id, BarcoAlteracao{true})),
                 QString("AppException: Erro ao atualizar barco"));

        QTemporaryDir dir;
        const QString path = dir.filePath("foto.png");
        // The picture is saved as PNG but must come back with the JPEG signature FF D8 FF, so it
        // is converted on the way.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(path, "PNG"));
        const Barco comFoto = await(barcos->uploadFoto(novo.id, path, IdempotencyKey::generate()));
        QVERIFY(comFoto.fotoUrl && comFoto.fotoUrl->startsWith("http://127.0.0.1:"));
        const QString fotoPath = QUrl(*comFoto.fotoUrl).path().mid(3); // drop the "/v1" root
        HttpOptions bytes;
        bytes.responseType = ResponseType::Bytes;
        const HttpResponse foto = await(s->http->get(fotoPath, bytes));
        QVERIFY(foto.body.startsWith("\xFF\xD8\xFF")); // sent as JPEG
    }

    void fixedExpensesReadUnmapped() {
        const QList<DespesaFixaItem> fixas = await(repo->listDespesasFixasMensais());
        QCOMPARE(fixas.size(), 3);
        QCOMPARE(fixas.at(0).dia, QString("10"));
        QCOMPARE(fixas.at(0).valor, QString("850"));
        QCOMPARE(fixas.at(1).valor, QString("120.9"));
        QCOMPARE(fixas.at(1).fornecedor, QString("Posto do Cais"));
        // The record holds figures as text, yet the due day has to be written as the JSON number
        // 5, not as "5".
        QCOMPARE(fixas.at(1).toJson().value("dia_vencimento"), QJsonValue(5));
        s->standin->failWith("GET", "/despesas-fixas-mensais", 500, QJsonObject{{"message", "x"}});
        QCOMPARE(failureText(repo->listDespesasFixasMensais()), QString("HttpFailure: 500"));
    }

    void writesAreCheckedAgainstPermissions() {
        // Signs in again with another role, replacing the sign-in made by init. The refusal must
        // reach the user with its own explanation, not with the general text for a failed save.
        s->signIn("operador");
        PagamentoItem pix;
        pix.nome = "Transferência";
        const QString text =
            failureText(repo->createRegister(registros::pagamentos, pix, IdempotencyKey::generate()));
        QVERIFY2(text.startsWith("AppException: ") && !text.contains("Erro ao salvar"), qPrintable(text));
    }
};

// QImage works without a GUI application, so a core application is enough and the test needs no
// display. The moc include that follows is required because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TstRegistersStandin)
#include "tst_registers_standin.moc"
