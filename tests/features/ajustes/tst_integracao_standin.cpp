#include "app/app_routes.h"
#include "core/auth/session_providers.h"
#include "core/http/app_exception.h"
#include "core/http/http_client_provider.h"
#include "core/json/json_read_error.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "features/ajustes/data/importacao_dre.h"
#include "features/ajustes/presentation/ajustes_screen.h"
#include "features/ajustes/presentation/sections/integracao_section.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/viagens_screen.h"
#include "server/auth.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_snackbar.h"
#include "support/signed_in.h"
#include "support/wait.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using testsupport::await;

namespace {

// A spreadsheet as far as the client and the stand-in look: a zip archive's first bytes, then the rest.
QByteArray planilha(const QByteArray& marca) {
    // The same marca gives the same bytes, which is how a case sends one file twice; a different
    // marca makes a different file. 68 bytes come before it.
    return QByteArrayLiteral("PK\x03\x04") + QByteArray(64, '\x01') + marca;
}

QString barcoId(const char* nome) {
    return standin::stableId(QStringLiteral("barco:") + QLatin1String(nome));
}

// Answers the page's request for a file with caminho, at once and without a dialog. An empty path
// gives nullopt, meaning that no file was chosen.
struct FakePlanilha final : PlanilhaPicker {
    QString caminho;
    QCoro::Task<std::optional<QString>> escolher(QWidget*) override {
        co_return caminho.isEmpty() ? std::nullopt : std::optional<QString>(caminho);
    }
};

// The settings screen signed in on the demo organisation with a picker the test answers.
struct Harness : testsupport::SignedInWindow {
    // Shared with the container, so a case can set the path after the session has started and the
    // page will see it.
    std::shared_ptr<FakePlanilha> picker = std::make_shared<FakePlanilha>();

    explicit Harness(const QString& login = QStringLiteral("dono")) : SignedInWindow(login) {
        // The override has to be in place when the session starts. start() is called from the body
        // because picker, a member of this struct, does not exist yet while the base is being
        // constructed.
        start({planilhaPickerProvider.overrideWithValue(std::shared_ptr<PlanilhaPicker>(picker))});
    }

    // Read from the session's own container, so the calls go out as the signed-in user.
    std::shared_ptr<ImportacaoDreRepository> repo() {
        return container->read(importacaoDreRepositoryProvider);
    }

    // The settings screen opened on its import page.
    std::pair<std::unique_ptr<AjustesScreen>, IntegracaoSection*> abrirPagina() {
        auto s = std::make_unique<AjustesScreen>(*container, router, &window);
        s->resize(window.size());
        s->show();
        // A timeout only warns here; the case notices it through its own check of the returned
        // section.
        if (!testsupport::waitFor([&] { return !s->carregando(); }, 15000))
            qWarning("the settings screen did not load");
        s->abrirSecao(QStringLiteral("integracao"));
        QWidget* pagina = s->paginaAtual();
        // The section belongs to the screen, so the caller must keep the first element alive for
        // as long as it uses the second. The second is null when the page is not available, as for
        // a role that may not import.
        return {std::move(s), pagina ? pagina->findChild<IntegracaoSection*>() : nullptr};
    }
};

// Runs a task that is expected to fail and returns the message of its AppException. A success
// gives "no failure", which matches none of the expected messages. Other kinds of exception are
// not caught here.
template <class T> QString falhaDe(QCoro::Task<T> task) {
    try {
        await(std::move(task));
    } catch (const AppException& e) {
        return e.message();
    }
    return QStringLiteral("no failure");
}

} // namespace

class TstIntegracaoStandin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void summaryReading_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("erros"); // -1: the read fails
        QTest::addColumn<bool>("pode");
        QTest::addColumn<int>("importadas");
        // 2.9 is read as 2: the fraction is dropped, not rounded.
        QTest::newRow("fraction cut toward zero")
            << QByteArray(R"({"erros_count": 2.9, "pode_importar": true})") << 2 << true << 0;
        // Null is treated like a missing field and gives zero, false or an empty list.
        QTest::newRow("nulls and absences") << QByteArray(R"({"erros_count": null, "erros": null,
                                                            "pode_importar": null})")
                                            << 0 << false << 0;
        QTest::newRow("import figures")
            << QByteArray(R"({"viagens_importadas": 3, "lote_importacao": "L"})") << 0 << false << 3;
        // A value of the wrong type is an error even if it looks convertible: the text "2" is not
        // read as 2. The rows below hold the flag, the list and the batch to the same rule.
        QTest::newRow("count as text") << QByteArray(R"({"erros_count": "2"})") << -1 << false << 0;
        QTest::newRow("flag as text") << QByteArray(R"({"pode_importar": "true"})") << -1 << false << 0;
        QTest::newRow("list as text") << QByteArray(R"({"erros": "falhou"})") << -1 << false << 0;
        QTest::newRow("batch as number") << QByteArray(R"({"lote_importacao": 7})") << -1 << false << 0;
    }
    void summaryReading() {
        QFETCH(QByteArray, json);
        QFETCH(int, erros);
        QFETCH(bool, pode);
        QFETCH(int, importadas);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        if (erros < 0) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, ImportacaoDreResumo::fromJson(o));
            // There is no summary to compare after a failed read, so the row's other columns are
            // not used.
            return;
        }
        const ImportacaoDreResumo r = ImportacaoDreResumo::fromJson(o);
        QCOMPARE(r.errosCount, erros);
        QCOMPARE(r.podeImportar, pode);
        QCOMPARE(r.viagensImportadas, importadas);
    }

    // What is not a spreadsheet, or too big to send, never leaves the machine.
    void fileRefusedBeforeSending_data() {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("pdf renamed .xlsx")
            << QByteArray("%PDF-1.7 ...") << "O arquivo selecionado não é uma planilha .xlsx.";
        // An empty file has its own message: it counts as one that could not be read, not as one
        // of the wrong type.
        QTest::newRow("empty") << QByteArray() << "Não foi possível acessar o arquivo selecionado.";
        // planilha puts its 68 bytes before kMaxBytes more, so the file is over the limit but
        // starts like a real spreadsheet. That leaves the size as the only reason to refuse it.
        QTest::newRow("over the limit")
            << planilha(QByteArray(importacao_dre::kMaxBytes, 'x')) << "A planilha passa do limite de 5 MB.";
    }
    void fileRefusedBeforeSending() {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, texto);
        Harness h;
        QCOMPARE(falhaDe(h.repo()->validarImportacaoDreHistorico(barcoId("mar-azul"), conteudo, "dre.xlsx")),
                 texto);
        // The import makes the same checks itself and does not rely on an earlier validation.
        QCOMPARE(falhaDe(h.repo()->importarDreHistorico(barcoId("mar-azul"), conteudo, "dre.xlsx",
                                                        IdempotencyKey::generate())),
                 texto);
        // The counts prove that the refusal came before any request, which the message alone would
        // not show.
        QCOMPARE(h.fixture.requestCount("POST", "/admin/importacao-dre/validar"), 0);
        QCOMPARE(h.fixture.requestCount("POST", "/admin/importacao-dre/importar"), 0);
    }

    void importIsForAdministrators() {
        // This login is not an administrator. The files below pass the checks on content and size,
        // so the refusal is about the role.
        Harness h("mestre");
        const testsupport::DirectWrites direct; // the repository's calls, not a screen's
        QVERIFY(
            falhaDe(h.repo()->validarImportacaoDreHistorico(barcoId("mar-azul"), planilha("a"), "dre.xlsx"))
                .contains("permissão"));
        QCOMPARE(falhaDe(h.repo()->importarDreHistorico(barcoId("mar-azul"), planilha("a"), "dre.xlsx",
                                                        IdempotencyKey::generate()))
                     .contains("permissão"),
                 true);
    }

    // Validate, read the summary, import; the same file again is refused; the trips list shows the
    // imported trips with their badge.
    void validateImportAndSeeTheTrips() {
        Harness h;
        const testsupport::DirectWrites direct; // the repository's calls, not a screen's
        const QString barco = barcoId("mar-azul");
        // Validating only reports: the figures found here are compared below with what the import
        // creates.
        const ImportacaoDreResumo v =
            await(h.repo()->validarImportacaoDreHistorico(barco, planilha("2019"), "dre.xlsx"));
        QVERIFY(v.podeImportar); // the boat went with the file: without it the service refuses
        QVERIFY(v.viagensEncontradas >= 2);
        QCOMPARE(v.viagensJaExistentes, 0);
        // The file travels as a form upload and not as JSON.
        const auto form = h.fixture.requests("POST", "/admin/importacao-dre/validar").front();
        QVERIFY(form.header("Content-Type").startsWith("multipart/form-data"));

        // Counted before the import, since the boat's organisation already has trips and only the
        // difference is the import's doing.
        const int antes = int(await(fetchAllViagens(h.container->read(viagemRepositoryProvider))).size());
        const ImportacaoDreResumo i = await(
            h.repo()->importarDreHistorico(barco, planilha("2019"), "dre.xlsx", IdempotencyKey::generate()));
        QCOMPARE(i.viagensImportadas, v.viagensEncontradas);
        QCOMPARE(i.receitasImportadas, v.receitasEncontradas);
        const QList<Viagem> depois = await(fetchAllViagens(h.container->read(viagemRepositoryProvider)));
        QCOMPARE(int(depois.size()), antes + i.viagensImportadas);
        int importadas = 0;
        // The count takes this boat's imported trips whose batch begins with "dre-", leaving out
        // the batch "dre-historico-1". What remains must equal the number the import reported.
        for (const Viagem& t : depois)
            if (t.importada && t.barcoId == barco && t.loteImportacao &&
                t.loteImportacao->startsWith("dre-") && *t.loteImportacao != QLatin1String("dre-historico-1"))
                ++importadas;
        QCOMPARE(importadas, i.viagensImportadas);

        // The same bytes for the same boat are recognised: the trips just imported are reported as
        // existing, and importing is no longer allowed.
        const ImportacaoDreResumo de_novo =
            await(h.repo()->validarImportacaoDreHistorico(barco, planilha("2019"), "dre.xlsx"));
        QVERIFY(!de_novo.podeImportar);
        QCOMPARE(de_novo.viagensJaExistentes, i.viagensImportadas);
        QCOMPARE(de_novo.erros, QStringList{"Esta planilha já foi importada para este barco."});
        // A fresh key makes this a new request and not a repeat of the first one, so the refusal
        // is due to the file having been imported already.
        QCOMPARE(falhaDe(h.repo()->importarDreHistorico(barco, planilha("2019"), "dre.xlsx",
                                                        IdempotencyKey::generate())),
                 QString("Esta planilha já foi importada para este barco."));

        // The trips screen of that boat lists them first, with the "Histórico" badge.
        ViagensScreen viagens(*h.container, h.router, false, 0, &h.window);
        viagens.resize(h.window.size());
        viagens.show();
        AppRowList* linhas = nullptr;
        // The list appears only after the trips have loaded, so the condition is polled, and the
        // assignment inside it leaves the pointer ready for the loop.
        QTRY_VERIFY((linhas = viagens.findChild<AppRowList*>("viagens")) && linhas->rowCount() > 0);
        for (int r = 0; r < i.viagensImportadas; ++r)
            QCOMPARE(linhas->row(r).tag, QString("Histórico"));
    }

    // The page end to end: the boat, the file through the picker, the summary, the import.
    void pageValidatesAndImports() {
        Harness h;
        QTemporaryDir dir;
        // The path is set before the page asks the picker for it. The file really exists on disk,
        // because this case goes through the picker and the page reads the content itself.
        h.picker->caminho = dir.filePath("historico.xlsx");
        QFile f(h.picker->caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(planilha("pagina"));
        // Closing flushes the bytes, so the page finds the whole file.
        f.close();
        auto [tela, pagina] = h.abrirPagina();
        QVERIFY(pagina);
        QCOMPARE(pagina->barcoLabel()->text(), QString("Nenhum barco selecionado"));
        QCOMPARE(pagina->arquivoLabel()->text(), QString("Nenhum arquivo selecionado"));
        // With neither boat nor file, both buttons are off.
        QVERIFY(!pagina->validarButton()->isEnabled() && !pagina->importarButton()->isEnabled());

        // The choice runs as a coroutine, so the label is waited for instead of read at once.
        pagina->selecionarPlanilha();
        QTRY_COMPARE(pagina->arquivoLabel()->text(), QString("historico.xlsx"));
        // Without a boat: the message, and nothing sent.
        pagina->validarButton()->click();
        QCOMPARE(h.mensagem(),
                 QString("Selecione um barco antes de validar. O barco será usado como referência "
                         "principal da importação."));
        QCOMPARE(h.fixture.requestCount("POST", "/admin/importacao-dre/validar"), 0);

        pagina->escolherBarco(barcoId("mar-azul"));
        QCOMPARE(pagina->barcoLabel()->text(), QString("Mar Azul"));
        pagina->validarButton()->click();
        // The text changes within the click, before any answer can arrive, and the import stays
        // off while the validation runs.
        QCOMPARE(pagina->validarButton()->text(), QString("Validando..."));
        QVERIFY(!pagina->importarButton()->isEnabled());
        QTRY_VERIFY(pagina->validacaoBox());
        QVERIFY(pagina->importarButton()->isEnabled());

        pagina->importarButton()->click();
        QCOMPARE(pagina->importarButton()->text(), QString("Importando..."));
        QTRY_VERIFY(pagina->resultadoBox());
        QCOMPARE(h.mensagem(), QString("Importação histórica concluída."));
        QVERIFY(pagina->validacaoBox()); // the validation summary stays
        // The import must create exactly the trips that the validation announced.
        QCOMPARE(pagina->resultado()->viagensImportadas, pagina->validacao()->viagensEncontradas);

        // A new file drops both summaries and the import waits for a new validation.
        pagina->usarPlanilha("outro.xlsx", planilha("outro"));
        QVERIFY(!pagina->validacaoBox() && !pagina->resultadoBox());
        QVERIFY(!pagina->importarButton()->isEnabled());
        // A file that is not a spreadsheet is refused and the held one stays.
        pagina->usarPlanilha("notas.xlsx", "%PDF-1.7");
        // The name ends in .xlsx, so it is the content that gets the file refused.
        QCOMPARE(h.mensagem(), QString("O arquivo selecionado não é uma planilha .xlsx."));
        QCOMPARE(pagina->arquivoLabel()->text(), QString("outro.xlsx"));
    }

    // A validation answering after the boat (or the file) changed belongs to the earlier choice.
    void staleValidationIsDropped_data() {
        QTest::addColumn<bool>("trocaArquivo");
        QTest::newRow("boat changed") << false;
        QTest::newRow("file changed") << true;
    }
    void staleValidationIsDropped() {
        QFETCH(bool, trocaArquivo);
        Harness h;
        auto [tela, pagina] = h.abrirPagina();
        QVERIFY(pagina);
        pagina->escolherBarco(barcoId("mar-azul"));
        pagina->usarPlanilha("a.xlsx", planilha("a"));
        // The hold must be set before the validation starts, or the answer could arrive before the
        // choice is changed.
        h.fixture.hold("POST", "/admin/importacao-dre/validar");
        pagina->validar();
        // Waiting until the request has reached the server makes sure that it carries the first
        // choice; changing earlier would test something else.
        QTRY_COMPARE(h.fixture.requestCount("POST", "/admin/importacao-dre/validar"), 1);
        if (trocaArquivo)
            pagina->usarPlanilha("b.xlsx", planilha("b"));
        else
            pagina->escolherBarco(barcoId("estrela-do-sul"));
        h.fixture.release(); // the earlier choice's answer comes back now
        // The late answer must really have arrived before the checks below, otherwise an empty
        // summary would prove nothing.
        QVERIFY(h.answersArrived());
        QTRY_VERIFY(!pagina->validando());
        QVERIFY(!pagina->validacao());
        QVERIFY(!pagina->validacaoBox());
        QVERIFY(!pagina->importarButton()->isEnabled());
        // The page is ready to validate the new choice: the dropped answer leaves no summary,
        // keeps the import off and does not leave the validate button blocked.
        QVERIFY(pagina->validarButton()->isEnabled());
    }

    void pageIsForTheAdminRoleOnly() {
        Harness h("financeiro");
        auto [tela, pagina] = h.abrirPagina();
        // For this login the import page is not there, so abrirPagina finds no section and returns
        // null for it.
        QVERIFY(!pagina);
    }
};

QTEST_MAIN(TstIntegracaoStandin)
#include "tst_integracao_standin.moc"
