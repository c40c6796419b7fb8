/*
 * Runs the PDF output helpers (open, share, export over HTTP, one-at-a-time guard) against
 * recording doubles, and checks what reaches the disk, the launcher, the share sheet and the user.
 * A typical test builds a DocumentFixture, sets how its doubles behave, passes fx.services() to
 * the function under test, and lets failureOf turn the finished task into a text that is empty on
 * success. It then reads back the fixture's lists: launched URLs, shared files, error messages and
 * saved notices. Export tests put a local HTTP server in front of this, whose answer has to be set
 * before the request starts. Where a screen closes midway, the task is started first and the
 * widget destroyed before the task is awaited.
 */
#include "core/http/app_exception.h"
#include "core/http/http_client.h"
#include "core/http/http_messages.h"
#include "core/http/token_refresher.h"
#include "core/storage/secure_storage_service.h"
#include "design/tokens/app_colors.h"
#include "document_fakes.h"
#include "export_server.h"
#include "pdf_test_document.h"
#include "shared/pdf/export_guard.h"
#include "shared/pdf/file_share_io.h"
#include "shared/pdf/pdf_exporter.h"
#include "shared/pdf/pdf_viewer_io.h"
#include "shared/widgets/app_snackbar.h"
#include "standin/standin_client.h"
#include "support/standin_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVariantMap>

using namespace pdftest;

namespace {

// Stands in for the save dialog: it answers at once with a preset path and records the names it
// was offered. An empty optional plays the user who cancels.
struct FixedPicker final : SavePathPicker {
    std::optional<QString> answer;
    QStringList suggested;
    QCoro::Task<std::optional<QString>> pickSavePath(QString suggestedName, QString) override {
        suggested << suggestedName;
        co_return answer;
    }
};

// Joined to the client's base URL, which brings the version prefix: the server sees
// /v1/relatorios/anual/exportar.
const QString kEndpoint = QStringLiteral("/relatorios/anual/exportar");
// One number and one text, so both kinds of value are followed into the URL, as ano=2024 and
// barco_id=b-1.
const QVariantMap kQuery{{"ano", 2024}, {"barco_id", "b-1"}};

// The receive time-out is in milliseconds and belongs to the client as a whole; a test can set it
// low to show that a request uses a limit of its own.
std::shared_ptr<HttpClient> clientFor(const ExportServer& server, int receiveTimeoutMs = 15000) {
    HttpClientOptions options;
    options.baseUrl = QUrl(server.baseUrl());
    options.receiveTimeout = std::chrono::milliseconds(receiveTimeoutMs);
    return HttpClient::create(options);
}

// A file that cannot be opened gives "<missing>" rather than an empty text, so a comparison never
// takes an absent file for an empty one. The bytes are decoded as UTF-8, so use this for text
// only; real PDF bytes are compared raw.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. QFETCH finds a column by its text, so the names in addColumn and QFETCH
// must agree. Because the Q_OBJECT class lives in a .cpp file, the moc output is included at the
// end.
class TstPdfOutput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One export at a time across the buttons that share a guard; the second tap of a double tap on one
    // button starts nothing, while a tap on the other button right after an export ended starts its own.
    void exportGuardRefusesADoubleTapOnOneButtonOnly() {
        // No time passes between these calls, so each answer depends only on the guard's state:
        // whether an export is running, and which button ran last. After 0 finishes, 0 is refused
        // and 1 accepted; after 1 finishes, the roles swap. Without finish() the guard would stay
        // busy.
        ExportGuard guard;
        QVERIFY(guard.tryStart(0));
        QVERIFY(!guard.tryStart(1)); // busy: neither button starts
        guard.finish();
        QVERIFY(!guard.tryStart(0)); // the double tap's second tap
        QVERIFY(guard.tryStart(1));  // the other button
        guard.finish();
        QVERIFY(!guard.tryStart(1));
        QVERIFY(guard.tryStart(0));
        guard.finish();
        // With no index given, the start and the repeat count as the same button, so the call
        // straight after finish() is refused.
        ExportGuard solo; // a guard of one button, as before
        QVERIFY(solo.tryStart());
        solo.finish();
        QVERIFY(!solo.tryStart());
    }

    void openWritesIntoTheAppFolderAndLaunchesIt() {
        DocumentFixture fx;
        QCOMPARE(failureOf(openPdfBytes("%PDF-1 um", "acerto_joao.pdf", fx.services())), QString());
        const QString path = QDir(fx.files->appFolder()).filePath("acerto_joao.pdf");
        QCOMPARE(readAll(path), QStringLiteral("%PDF-1 um"));
        QCOMPARE(fx.launcher->launched, QList<QUrl>{QUrl::fromLocalFile(path)});
    }

    // Each row pairs a requested name with the one file name that may appear in the folder.
    // Leading dots and separators are dropped, while inner separators and colons become
    // underscores: "a/b:c" gives "a_b_c", but "/etc/passwd" gives "etc_passwd" with no underscore
    // in front.
    void unsafeNamesStayInsideTheAppFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("parent steps") << "../../x"
                                      << "x";
        QTest::newRow("folder and drive colon") << "a/b:c"
                                                << "a_b_c";
        QTest::newRow("windows drive path") << "C:\\Users\\x.pdf"
                                            << "C__Users_x.pdf";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "etc_passwd";
        // Nothing usable is left of "..", so it gets the same fallback name as an empty one.
        QTest::newRow("only dots") << ".."
                                   << "documento.pdf";
        QTest::newRow("empty") << ""
                               << "documento.pdf";
        // Control characters are removed, not replaced: the line feed and \x01 vanish, the space
        // after them stays, and the accented letter is kept.
        QTest::newRow("control characters")
            << QString("acerto\n\x01 Jo\u00e3o.pdf") << QString("acerto Jo\u00e3o.pdf");
        QTest::newRow("hidden file") << ".bashrc"
                                     << "bashrc";
        // Windows reserves CON even with an extension, so the name gets an underscore in front
        // instead of being written as it is.
        QTest::newRow("device name") << "CON.pdf"
                                     << "_CON.pdf";
        QTest::newRow("plain name unchanged") << "acerto_Barco Estrela_03-2024.pdf"
                                              << "acerto_Barco Estrela_03-2024.pdf";
    }
    void unsafeNamesStayInsideTheAppFolder() {
        QFETCH(QString, name);
        QFETCH(QString, written);
        // Checked on its own first, so a wrong name shows up here before any file is involved; the
        // rest proves that openPdfBytes applies the same rule.
        QCOMPARE(safeFileName(name), written);
        DocumentFixture fx;
        QCOMPARE(failureOf(openPdfBytes("%PDF", name, fx.services())), QString());
        QCOMPARE(fx.files->appFiles(), QStringList{written});
        // Nothing was written anywhere else under the temporary root.
        QDirIterator it(fx.files->root.path(), QDir::Files, QDirIterator::Subdirectories);
        QStringList all;
        while (it.hasNext())
            all << it.next();
        // The search covers the whole temporary root, not just the application folder, so a file
        // written a level or two too high would show up as an extra entry.
        QCOMPARE(all, QStringList{QDir(fx.files->appFolder()).filePath(written)});
    }

    // Same name, different content: "primeiro" takes anual.pdf, "segundo" gets (2) and "terceiro"
    // gets (3). The second "segundo" matches the content of (2), so no (4) appears and that file
    // is opened again.
    void aDifferentEarlierDocumentIsKept() {
        DocumentFixture fx;
        QCOMPARE(failureOf(openPdfBytes("primeiro", "anual.pdf", fx.services())), QString());
        QCOMPARE(failureOf(openPdfBytes("segundo", "anual.pdf", fx.services())), QString());
        QCOMPARE(failureOf(openPdfBytes("terceiro", "anual.pdf", fx.services())), QString());
        // The same document again reuses its own file.
        QCOMPARE(failureOf(openPdfBytes("segundo", "anual.pdf", fx.services())), QString());
        // The list is compared in order, and the space in "anual (2).pdf" sorts before the dot in
        // "anual.pdf". The extra parentheses keep the commas inside the braces from splitting the
        // macro's arguments.
        QCOMPARE(fx.files->appFiles(), (QStringList{"anual (2).pdf", "anual (3).pdf", "anual.pdf"}));
        const QDir folder(fx.files->appFolder());
        QCOMPARE(readAll(folder.filePath("anual.pdf")), QStringLiteral("primeiro"));
        QCOMPARE(readAll(folder.filePath("anual (2).pdf")), QStringLiteral("segundo"));
        QCOMPARE(fx.launcher->launched.last(), QUrl::fromLocalFile(folder.filePath("anual (2).pdf")));
    }

    // No viewer is no failure: the document is saved, and the user is told where, on the screen that asked
    // (the window's messenger without one); a screen gone by then is told nothing.
    void viewerThatCannotStartStillSavesAndSaysWhere_data() {
        QTest::addColumn<QString>("screen"); // "shown", "none" or "gone"
        QTest::newRow("from a screen") << "shown";
        QTest::newRow("without a screen") << "none";
        QTest::newRow("screen closed meanwhile") << "gone";
    }
    void viewerThatCannotStartStillSavesAndSaysWhere() {
        QFETCH(QString, screen);
        DocumentFixture fx;
        fx.launcher->succeeds = false;
        // The launcher answers late, which leaves a moment in which the screen can disappear while
        // the launch is still pending.
        fx.launcher->delayMs = 20;
        auto tela = std::make_unique<QWidget>();
        // A QPointer turns null when its widget is destroyed. That is how a screen that closed can
        // be noticed without touching freed memory.
        QPointer<QWidget> onde = screen == "none" ? nullptr : tela.get();
        // The task starts running at this call, with the screen still alive. Destroying the widget
        // before it would hand over a null pointer from the start, which is the "none" case and
        // not the "gone" one.
        auto task = openPdfBytes("%PDF", "anual.pdf", fx.services(), onde);
        if (screen == "gone")
            tela.reset();
        QCOMPARE(failureOf(std::move(task)), QString());
        const QString path = QDir(fx.files->appFolder()).filePath("anual.pdf");
        // The file is expected in all three cases, also for a closed screen; only the notice
        // differs.
        QCOMPARE(readAll(path), QStringLiteral("%PDF"));
        QVERIFY(fx.errors->isEmpty());
        if (screen == "gone") {
            QVERIFY(fx.saved->isEmpty());
            return;
        }
        QCOMPARE(fx.saved->size(), 1);
        QCOMPARE(fx.saved->front().message, path);
        // Without a screen the notice is still given, carrying a null screen.
        QCOMPARE(fx.saved->front().screen, screen == "none" ? nullptr : tela.get());
    }

    // The notice of a saved document reads as a success and says where; its "Abrir pasta" opens the folder
    // through the launcher, and says so when that cannot be done either.
    void theSavedNoticeSaysWhereAndOpensTheFolder() {
        QWidget window;
        AppSnackbarHost host(&window);
        // The window owns this widget as its child and deletes it, so the test must not.
        auto* screen = new QWidget(&window);
        window.resize(400, 860);
        // A child widget counts as visible only once its window is shown; without this the check
        // on the action button would fail.
        window.show();
        auto launcher = std::make_shared<RecordingLauncher>();
        // The test never creates this file. The notice needs only the path, and the button only
        // the folder in it.
        const QString path = QDir(QDir::tempPath()).filePath("Quillmar/anual.pdf");
        announceSavedDocument(screen, path, launcher);
        QCOMPARE(host.currentMessage(), QStringLiteral("PDF salvo em: ") + QDir::toNativeSeparators(path));
        QCOMPARE(host.currentBackground(), AppColorsCtx::col(&host).successText());
        QCOMPARE(host.actionButton()->text(), QStringLiteral("Abrir pasta"));
        QVERIFY(host.actionButton()->isVisible());
        host.actionButton()->click();
        // The click returns before the launch has to be done, so the check keeps the event loop
        // running until the URL arrives. What is opened is the folder, not the PDF.
        QTRY_COMPARE(launcher->launched, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).absolutePath())});
        // Second round with a launcher that refuses: the failure replaces the success notice and
        // changes its colour.
        launcher->succeeds = false;
        announceSavedDocument(screen, path, launcher);
        host.actionButton()->click();
        QTRY_VERIFY(host.lastMessage().startsWith(QStringLiteral("Não foi possível abrir a pasta")));
        QCOMPARE(host.currentBackground(), AppColorsCtx::col(&host).danger());
    }

    void unwritableFolderFailsToTheCaller() {
        DocumentFixture fx;
        // A file where the application folder should be.
        QDir().mkpath(fx.files->documentsDir());
        // The parent folder has to exist first, as opening a file creates no folders. A plain file
        // under the folder's name then blocks it whatever rights the test runs with, which
        // removing write permission would not do for an administrator.
        QFile blocker(fx.files->appFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(failureOf(openPdfBytes("%PDF", "anual.pdf", fx.services())).startsWith("Exception: "));
        QVERIFY(fx.launcher->launched.isEmpty());
    }

    // Unlike opening, sharing keeps no earlier version: both calls use the same file in the
    // temporary folder, and "../acerto.pdf" is reduced to "acerto.pdf". The recorded bytes of the
    // first share are still "um", while the file on disk now holds "dois".
    void sharingWritesAnOwnerOnlyCopyAndReplacesIt() {
        DocumentFixture fx;
        QCOMPARE(failureOf(
                     shareOrDownloadBytes("um", "../acerto.pdf", "application/pdf", "Acerto", fx.services())),
                 QString());
        QCOMPARE(failureOf(shareOrDownloadBytes("dois", "../acerto.pdf", "application/pdf", "Acerto",
                                                fx.services())),
                 QString());
        const QString path = QDir(fx.files->tempDir()).filePath("acerto.pdf");
        QCOMPARE(fx.share->shared.size(), 2);
        QCOMPARE(fx.share->shared[1].path, path);
        QCOMPARE(fx.share->shared[1].mediaType, QStringLiteral("application/pdf"));
        QCOMPARE(fx.share->shared[1].subject, QStringLiteral("Acerto"));
        QCOMPARE(fx.share->shared[0].bytes, QByteArray("um"));
        QCOMPARE(readAll(path), QStringLiteral("dois"));
        // Qt reports the current user's rights beside the owner's, so the user's read and write
        // bits are masked out before comparing. Mode 0600 leaves just the two owner bits; 0644
        // would also leave read rights for group and others, and fail.
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }

    // shareOrDownloadBytes passes the share sheet's error on unchanged, whereas compartilharPdf
    // catches it and shows a message.
    void sharingFailureReachesTheCaller() {
        DocumentFixture fx;
        fx.share->fails = true;
        QCOMPARE(failureOf(shareOrDownloadBytes("x", "a.pdf", "text/csv", "s", fx.services())),
                 QStringLiteral("no share sheet"));
    }

    void compartilharShowsItsErrorOnlyWhileTheScreenExists() {
        DocumentFixture fx;
        fx.share->fails = true;
        auto screen = std::make_unique<QWidget>();
        // The share fails, yet the task ends normally: the error has become a message on the
        // screen that asked.
        QCOMPARE(failureOf(compartilharPdf("%PDF", screen.get(), "a.pdf", "Acerto", fx.services())),
                 QString());
        QCOMPARE(fx.messages(), QStringList{"Erro ao compartilhar PDF."});
        QCOMPARE(fx.errors->front().screen, screen.get());

        // The same failure again, now late enough for the screen to be destroyed first. The error
        // count stays at 1, so the second failure is dropped silently.
        fx.share->delayMs = 20;
        auto task = compartilharPdf("%PDF", screen.get(), "a.pdf", "Acerto", fx.services());
        screen.reset();
        QCOMPARE(failureOf(std::move(task)), QString());
        QCOMPARE(fx.errors->size(), 1);

        fx.share->fails = false;
        fx.share->delayMs = 0;
        QWidget other;
        QCOMPARE(failureOf(compartilharPdf("%PDF", &other, "a.pdf", "Acerto", fx.services())), QString());
        QCOMPARE(fx.errors->size(), 1);
        // Of the three calls only the last succeeded, and only that one is in the list of shared
        // files.
        QCOMPARE(fx.share->shared.size(), 1);
    }

    void desktopSharingSavesACopyWhereTheUserChooses() {
        DocumentFixture fx;
        auto picker = std::make_shared<FixedPicker>();
        fx.share.reset();
        DocumentServices io = fx.services();
        // The real desktop share sheet takes the place of the recording one, with only the dialog
        // faked, so the copy is truly written to disk.
        io.share = std::make_shared<SaveCopyShareSheet>(picker, fx.files);
        // The test does not create the folder "escolhido", so the copy can be read back only if
        // saving makes the missing folder.
        const QString chosen = fx.files->root.filePath("escolhido/meu.pdf");
        picker->answer = chosen;
        QCOMPARE(failureOf(shareOrDownloadBytes("%PDF", "acerto.pdf", "application/pdf", "s", io)),
                 QString());
        QCOMPARE(picker->suggested, QStringList{"acerto.pdf"});
        QCOMPARE(readAll(chosen), QStringLiteral("%PDF"));

        // A cancelled dialog is not a failure: no error comes back, "novo" is not written, and the
        // earlier copy keeps its content.
        picker->answer.reset();
        QCOMPARE(failureOf(shareOrDownloadBytes("novo", "acerto.pdf", "application/pdf", "s", io)),
                 QString());
        QCOMPARE(readAll(chosen), QStringLiteral("%PDF"));
    }

    void aLaidOutDocumentOpens() {
        DocumentFixture fx;
        const QByteArray bytes = settlementDocument(3, PdfTheme::footerBuilder()).save();
        QCOMPARE(failureOf(openPdfBytes(bytes, "acerto.pdf", fx.services())), QString());
        QTemporaryDir dir;
        // The text is taken from the generated bytes, not from the saved file; the folder is only
        // working space for the extraction.
        const QStringList pages = pdfPages(dir, bytes);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].contains(QStringLiteral("Acerto Tripulação")));
        QVERIFY(pages[0].contains(QStringLiteral("Lançamento 2")));
    }

    void exportOpensTheDownloadedPdf() {
        ExportServer server;
        const QByteArray pdf = settlementDocument(2, PdfTheme::footerBuilder()).save();
        // The client's own receive time-out is shorter than the answer; the export's 60 s applies instead.
        server.answer({.body = pdf, .delayMs = 400});
        DocumentFixture fx;
        QWidget screen;
        // The client would give up after 100 ms while the server waits 400 ms, so success here
        // shows that the export brings its own limit.
        QCOMPARE(failureOf(exportarPdf(&screen, clientFor(server, 100), kEndpoint, "anual_acumulado.pdf",
                                       kQuery, fx.services())),
                 QString());
        QCOMPARE(fx.messages(), QStringList());
        const QString path = QDir(fx.files->appFolder()).filePath("anual_acumulado.pdf");
        QCOMPARE(fx.launcher->launched, QList<QUrl>{QUrl::fromLocalFile(path)});
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Compared as raw bytes, since decoding a binary PDF as UTF-8 could change it and hide a
        // difference.
        QCOMPARE(saved.readAll(), pdf);
        // Exactly one request: the slow answer must not cause a second one.
        QCOMPARE(server.targets().size(), 1);
        const QString target = server.targets().front();
        QVERIFY2(target.startsWith("/v1/relatorios/anual/exportar?"), qPrintable(target));
        // The parameters are looked for one by one, so their order in the URL does not matter.
        QVERIFY(target.contains("ano=2024"));
        QVERIFY(target.contains("barco_id=b-1"));
    }

    // Which text wins depends on the status: 403 has a fixed sentence and ignores the body, 422
    // shows the service's own message, and an answer without a message falls back to the general
    // one.
    void exportFailuresBecomeMessages_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forbidden") << 403 << QByteArray(R"({"message":"Acesso negado"})")
                                   << "Sem permissão para exportar este relatório.";
        // The expected text comes from friendlyHttpMessage, so the row follows its wording; the
        // service's "boom" must not reach the user.
        QTest::newRow("server error")
            << 500 << QByteArray(R"({"message":"boom"})")
            << friendlyHttpMessage(HttpFailure(HttpFailureKind::BadResponse, {}, 500), "Erro ao gerar PDF");
        QTest::newRow("service message")
            << 422 << QByteArray(R"({"message":"Período inválido"})") << QString("Período inválido");
        QTest::newRow("no message") << 400 << QByteArray() << "Erro ao gerar PDF";
        // A success status with an empty body still counts as a failure, otherwise an empty file
        // would be saved and opened.
        QTest::newRow("empty pdf") << 200 << QByteArray() << "Erro ao gerar PDF: O serviço não enviou o PDF.";
    }
    void exportFailuresBecomeMessages() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        ExportServer server;
        server.answer({.status = status, .body = body, .contentType = "application/json"});
        DocumentFixture fx;
        QWidget screen;
        QCOMPARE(
            failureOf(exportarPdf(&screen, clientFor(server), kEndpoint, "anual.pdf", kQuery, fx.services())),
            QString());
        QCOMPARE(fx.messages(), QStringList{expected});
        QCOMPARE(fx.errors->front().screen, &screen);
        QVERIFY(fx.launcher->launched.isEmpty());
        // No file may be left behind, so the answer has to be judged before anything is written.
        QCOMPARE(fx.files->appFiles(), QStringList());
    }

    // An export that no viewer opens was still saved: the screen says where, and nothing of a failure.
    void exportViewerFailureShowsWhereTheFileIs() {
        ExportServer server;
        // The export saves the body just as it came, without parsing it, so a text that merely
        // begins like a PDF is enough here.
        server.answer({.body = "%PDF-1.4 fake"});
        DocumentFixture fx;
        fx.launcher->succeeds = false;
        QWidget screen;
        QCOMPARE(
            failureOf(exportarPdf(&screen, clientFor(server), kEndpoint, "anual.pdf", kQuery, fx.services())),
            QString());
        const QString path = QDir(fx.files->appFolder()).filePath("anual.pdf");
        // Errors and saved notices are recorded in separate lists; this one must stay empty while
        // the other gets one entry.
        QCOMPARE(fx.messages(), QStringList());
        QCOMPARE(fx.saved->size(), 1);
        QCOMPARE(fx.saved->front().screen, &screen);
        QCOMPARE(fx.saved->front().message, path);
        QCOMPARE(readAll(path), QStringLiteral("%PDF-1.4 fake"));
    }

    // Success is a row too: even a PDF that arrives intact is neither saved nor opened once its
    // screen is gone.
    void exportForAClosedScreenDoesNothing_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("success") << 200;
        QTest::newRow("forbidden") << 403;
        QTest::newRow("server error") << 500;
    }
    void exportForAClosedScreenDoesNothing() {
        QFETCH(int, status);
        ExportServer server;
        server.answer({.status = status, .body = "%PDF-1.4 fake", .delayMs = 200});
        DocumentFixture fx;
        auto screen = std::make_unique<QWidget>();
        auto task =
            exportarPdf(screen.get(), clientFor(server), kEndpoint, "anual.pdf", kQuery, fx.services());
        // The answer takes 200 ms, so the screen goes while the request is under way.
        screen.reset();
        QCOMPARE(failureOf(std::move(task)), QString());
        // Shows that the request really went out; without this, the empty lists below would also
        // pass if the export had never started.
        QCOMPARE(server.targets().size(), 1);
        QCOMPARE(fx.messages(), QStringList());
        QVERIFY(fx.launcher->launched.isEmpty());
        QCOMPARE(fx.files->appFiles(), QStringList());
    }

    // The same request under two users: one gets the PDF, the other the message for a 403.
    void exportFromTheStandin_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("may export") << "financeiro" << QStringList();
        QTest::newRow("may not export")
            << "mestre" << QStringList{"Sem permissão para exportar este relatório."};
    }
    void exportFromTheStandin() {
        QFETCH(QString, usuario);
        QFETCH(QStringList, messages);
        StandinFixture standin;
        auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
        // The session client takes its token from this storage, so the token must be saved before
        // the export sends its request. It alone decides which user the service sees.
        storage->saveTokens(tokenOf(standin.port(), usuario), std::nullopt, std::nullopt);
        HttpClientOptions options;
        options.baseUrl = QUrl(standin.baseUrl());
        const auto client = buildSessionHttpClient(options, storage, {});
        DocumentFixture fx;
        QWidget screen;
        // The whole fleet: the service renders the report itself, no echo of the query.
        const QVariantMap query{{"formato", "a4"}};
        QCOMPARE(
            failureOf(exportarPdf(&screen, client, kEndpoint, "anual_acumulado.pdf", query, fx.services())),
            QString());
        QCOMPARE(fx.messages(), messages);
        // The refused user gets no file, so the checks on the PDF's content apply only to the
        // other row.
        if (!messages.isEmpty()) {
            QVERIFY(fx.launcher->launched.isEmpty());
            return;
        }
        const QString path = QDir(fx.files->appFolder()).filePath("anual_acumulado.pdf");
        QCOMPARE(fx.launcher->launched, QList<QUrl>{QUrl::fromLocalFile(path)});
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QTemporaryDir dir;
        const QStringList pages = pdfPages(dir, saved.readAll());
        QCOMPARE(pages.size(), 1);
        // Extracted text can break a phrase over lines or pad it with spaces; simplified() reduces
        // each run of whitespace to one space so that the searches match.
        const QString text = pages[0].simplified();
        QVERIFY2(text.contains("Relatório Anual Acumulado"), qPrintable(text));
        QVERIFY2(text.contains("Consolidado (todos os barcos)"), qPrintable(text));
        QVERIFY2(text.contains("TT acumulado"), qPrintable(text));
        QVERIFY(text.contains("Pagina 1 de 1"));
    }

    // Takes the services from the provider instead of the fixture, so the real showError is
    // tested: given only a child widget, it must reach the snackbar host of the window around it,
    // and show the message once.
    void screensGetTheErrorSnackbarFromTheHolder() {
        ProviderContainer container;
        QWidget window;
        AppSnackbarHost host(&window);
        auto* screen = new QWidget(&window);
        window.show();
        container.read(documentServicesProvider)
            .showError(screen, QStringLiteral("Erro ao compartilhar PDF."));
        QCOMPARE(host.currentMessage(), QStringLiteral("Erro ao compartilhar PDF."));
        QCOMPARE(host.shownCount(), 1);
    }
};

// Supplies main() with the application object, which has to exist before a test creates a QWidget,
// and whose event loop the asynchronous tests rely on.
QTEST_MAIN(TstPdfOutput)
#include "tst_pdf_output.moc"
