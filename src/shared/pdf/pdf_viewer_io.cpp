/*
 * Saves a PDF, launches it and, when the launch fails, reports where it was saved. openPdfBytes
 * gets its path from documentPathFor, writes the file and awaits the launcher;
 * announceSavedDocument offers a snackbar whose action runs openFolder with the same launcher. The
 * screen is tested again after each wait, since the widget may have been deleted meanwhile.
 */
#include "shared/pdf/pdf_viewer_io.h"

#include "core/http/app_exception.h"
#include "shared/widgets/app_snackbar.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr int kMaxNumberedNames = 1000;
}

QString documentPathFor(const DocumentFiles& files, const QString& fileName, const QByteArray& bytes) {
    const QDir folder(QDir(files.documentsDir()).filePath(QString::fromLatin1(kDocumentsSubfolder)));
    const QString name = safeFileName(fileName);
    const QFileInfo info(name);
    // Only the last extension is split off, so the number lands before it: "nota.1.pdf" becomes
    // "nota.1 (2).pdf".
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        const QString candidate =
            folder.filePath(n == 1 ? name : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        const std::optional<QByteArray> existing = files.readFile(candidate);
        // Identical bytes count as a match, so opening the same document again reuses its file
        // instead of adding a numbered copy.
        if (!existing || *existing == bytes)
            return candidate;
    }
    throw AppException(QStringLiteral("Não foi possível salvar o arquivo em: ") + folder.absolutePath());
}

QCoro::Task<void> openPdfBytes(QByteArray bytes, QString fileName, DocumentServices io,
                               QPointer<QWidget> screen) {
    // A QPointer is null both when no screen was given and when it has since been deleted; this
    // flag tells the two apart after the wait.
    const bool hadScreen = !screen.isNull();
    const QString path = documentPathFor(*io.files, fileName, bytes);
    // Comes before the launch, as the viewer is given this path; if writing throws, nothing is
    // launched.
    io.files->writeFile(path, bytes, false);
    const bool opened = co_await io.launcher->launch(QUrl::fromLocalFile(path));
    // A machine without a viewer still has the document: it was saved, which is news, not a failure.
    if (opened || (hadScreen && !screen))
        co_return;
    if (io.showSaved)
        io.showSaved(screen, path);
    else
        announceSavedDocument(screen, path, io.launcher);
}

namespace {

// The parameters are taken by value so that they live in the coroutine across the wait, even if
// the snackbar's action is destroyed first.
QCoro::Task<> openFolder(std::shared_ptr<FileLauncher> launcher, QString folder, QPointer<QWidget> screen) {
    const bool hadScreen = !screen.isNull();
    const bool opened = co_await launcher->launch(QUrl::fromLocalFile(folder));
    if (!opened && !(hadScreen && !screen))
        AppSnackbar::show(
            screen, QStringLiteral("Não foi possível abrir a pasta: ") + QDir::toNativeSeparators(folder),
            {.isError = true});
}

} // namespace

void announceSavedDocument(QWidget* screen, const QString& path, std::shared_ptr<FileLauncher> launcher) {
    SnackbarOptions options;
    options.isSuccess = true;
    // Time to read a path and reach the action.
    options.duration = std::chrono::seconds(10);
    options.actionLabel = QStringLiteral("Abrir pasta");
    const QString folder = QFileInfo(path).absolutePath();
    // The action may run after the screen is gone; the QPointer is then null where a raw pointer
    // would dangle.
    const QPointer<QWidget> where(screen);
    options.action = [launcher, folder, where] { openFolder(launcher, folder, where); };
    AppSnackbar::show(screen, QStringLiteral("PDF salvo em: ") + QDir::toNativeSeparators(path), options);
}
