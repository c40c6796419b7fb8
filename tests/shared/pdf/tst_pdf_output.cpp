#include "core/http/app_exception.h"
#include "document_fakes.h"
#include "pdf_test_document.h"
#include "shared/pdf/file_share_io.h"
#include "shared/pdf/pdf_exporter.h"
#include "shared/pdf/pdf_viewer_io.h"

#include <QtTest>

using namespace pdftest;

namespace {

struct FixedPicker final : SavePathPicker {
    std::optional<QString> answer;
    QStringList suggested;
    QCoro::Task<std::optional<QString>> pickSavePath(QString suggestedName, QString) override {
        suggested << suggestedName;
        co_return answer;
    }
};

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

} // namespace

class TstPdfOutput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openWritesIntoTheAppFolderAndLaunchesIt() {
        DocumentFixture fx;
        QCOMPARE(failureOf(openPdfBytes("%PDF-1 um", "acerto_joao.pdf", fx.services())), QString());
        const QString path = QDir(fx.files->appFolder()).filePath("acerto_joao.pdf");
        QCOMPARE(readAll(path), QStringLiteral("%PDF-1 um"));
        QCOMPARE(fx.launcher->launched, QList<QUrl>{QUrl::fromLocalFile(path)});
    }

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
        QTest::newRow("only dots") << ".."
                                   << "documento.pdf";
        QTest::newRow("empty") << ""
                               << "documento.pdf";
        QTest::newRow("control characters")
            << QString("acerto\n\x01 Jo\u00e3o.pdf") << QString("acerto Jo\u00e3o.pdf");
        QTest::newRow("hidden file") << ".bashrc"
                                     << "bashrc";
        QTest::newRow("device name") << "CON.pdf"
                                     << "_CON.pdf";
        QTest::newRow("plain name unchanged") << "acerto_Barco Estrela_03-2024.pdf"
                                              << "acerto_Barco Estrela_03-2024.pdf";
    }
    void unsafeNamesStayInsideTheAppFolder() {
        QFETCH(QString, name);
        QFETCH(QString, written);
        QCOMPARE(safeFileName(name), written);
        DocumentFixture fx;
        QCOMPARE(failureOf(openPdfBytes("%PDF", name, fx.services())), QString());
        QCOMPARE(fx.files->appFiles(), QStringList{written});
        // Nothing was written anywhere else under the temporary root.
        QDirIterator it(fx.files->root.path(), QDir::Files, QDirIterator::Subdirectories);
        QStringList all;
        while (it.hasNext())
            all << it.next();
        QCOMPARE(all, QStringList{QDir(fx.files->appFolder()).filePath(written)});
    }

    void aDifferentEarlierDocumentIsKept() {
        DocumentFixture fx;
        QCOMPARE(failureOf(openPdfBytes("primeiro", "anual.pdf", fx.services())), QString());
        QCOMPARE(failureOf(openPdfBytes("segundo", "anual.pdf", fx.services())), QString());
        QCOMPARE(failureOf(openPdfBytes("terceiro", "anual.pdf", fx.services())), QString());
        // The same document again reuses its own file.
        QCOMPARE(failureOf(openPdfBytes("segundo", "anual.pdf", fx.services())), QString());
        QCOMPARE(fx.files->appFiles(), (QStringList{"anual (2).pdf", "anual (3).pdf", "anual.pdf"}));
        const QDir folder(fx.files->appFolder());
        QCOMPARE(readAll(folder.filePath("anual.pdf")), QStringLiteral("primeiro"));
        QCOMPARE(readAll(folder.filePath("anual (2).pdf")), QStringLiteral("segundo"));
        QCOMPARE(fx.launcher->launched.last(), QUrl::fromLocalFile(folder.filePath("anual (2).pdf")));
    }

    void viewerThatCannotStartNamesTheSavedFile() {
        DocumentFixture fx;
        fx.launcher->succeeds = false;
        const QString path = QDir(fx.files->appFolder()).filePath("anual.pdf");
        QCOMPARE(failureOf(openPdfBytes("%PDF", "anual.pdf", fx.services())),
                 QStringLiteral("Exception: Não foi possível abrir o PDF. Arquivo salvo em: ") + path);
        QCOMPARE(readAll(path), QStringLiteral("%PDF"));
    }

    void unwritableFolderFailsToTheCaller() {
        DocumentFixture fx;
        // A file where the application folder should be.
        QDir().mkpath(fx.files->documentsDir());
        QFile blocker(fx.files->appFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(failureOf(openPdfBytes("%PDF", "anual.pdf", fx.services())).startsWith("Exception: "));
        QVERIFY(fx.launcher->launched.isEmpty());
    }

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
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }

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
        QCOMPARE(failureOf(compartilharPdf("%PDF", screen.get(), "a.pdf", "Acerto", fx.services())),
                 QString());
        QCOMPARE(fx.messages(), QStringList{"Erro ao compartilhar PDF."});
        QCOMPARE(fx.errors->front().screen, screen.get());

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
        QCOMPARE(fx.share->shared.size(), 1);
    }

    void desktopSharingSavesACopyWhereTheUserChooses() {
        DocumentFixture fx;
        auto picker = std::make_shared<FixedPicker>();
        fx.share.reset();
        DocumentServices io = fx.services();
        io.share = std::make_shared<SaveCopyShareSheet>(picker, fx.files);
        const QString chosen = fx.files->root.filePath("escolhido/meu.pdf");
        picker->answer = chosen;
        QCOMPARE(failureOf(shareOrDownloadBytes("%PDF", "acerto.pdf", "application/pdf", "s", io)),
                 QString());
        QCOMPARE(picker->suggested, QStringList{"acerto.pdf"});
        QCOMPARE(readAll(chosen), QStringLiteral("%PDF"));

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
        const QStringList pages = pdfPages(dir, bytes);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].contains(QStringLiteral("Acerto Tripulação")));
        QVERIFY(pages[0].contains(QStringLiteral("Lançamento 2")));
    }
};

QTEST_MAIN(TstPdfOutput)
#include "tst_pdf_output.moc"
