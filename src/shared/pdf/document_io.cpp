/*
 * Gives document operations their access to the desktop: plain file names, reading and writing
 * files, opening them and saving a copy where the user chooses. DocumentServices::system() joins
 * the pieces, and the same SystemDocumentFiles object is used directly and by the share sheet.
 * Sharing runs from the save dialog to reading the source and then writing the target; a cancelled
 * dialog ends it quietly, while a failed read or write throws AppException.
 */
#include "shared/pdf/document_io.h"

#include "core/http/app_exception.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_snackbar.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// In UTF-16 units, with the suffix and an added underscore counted.
constexpr qsizetype kMaxFileNameLength = 150;

// The comparison ignores case and takes the base without its suffix, so "con.pdf" is caught as
// "CON".
bool isReservedDeviceName(const QString& base) {
    static const QStringList names{"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                   "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                   "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    return names.contains(base.toUpper());
}

} // namespace

// For example "a/../b:c.pdf" splits into "a" and "b:c.pdf", as the ".." is dropped; joined and
// with the colon replaced it becomes "a_b_c.pdf".
QString safeFileName(const QString& name) {
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name) {
        // Dropped before the path is split, so an invisible character between two dots cannot keep
        // them from being recognised as "..".
        const auto category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            continue;
        // Either folder separator, as one: the dashboard names every document on each refresh, and a
        // pattern compiled per call cost more than the rest of the name together.
        clean += c == u'\\' ? QChar(u'/') : c;
    }
    // Every folder step goes: what is left of the path becomes one name.
    QStringList parts;
    for (const QString& part : clean.split(u'/', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p.isEmpty() || p == QStringLiteral(".") || p == QStringLiteral(".."))
            continue;
        parts << p;
    }
    QString result = parts.join(u'_');
    for (QChar& c : result)
        if (QStringLiteral(":*?\"<>|").contains(c))
            c = u'_';
    // A leading dot hides the file; trailing dots and blanks are dropped by Windows.
    while (!result.isEmpty() && (result.front() == u'.' || result.front().isSpace()))
        result.remove(0, 1);
    while (!result.isEmpty() && (result.back() == u'.' || result.back().isSpace()))
        result.chop(1);
    const qsizetype dot = result.lastIndexOf(u'.');
    QString base = dot > 0 ? result.left(dot) : result;
    QString suffix = dot > 0 ? result.mid(dot) : QString();
    // Leading dots are gone, so the base is empty only when nothing of the name was left.
    if (base.isEmpty())
        return QStringLiteral("documento.pdf");
    if (isReservedDeviceName(base))
        base.prepend(u'_');
    // The dot counts too. With at most 16 units here, the base below keeps at least 134 of the
    // 150.
    if (suffix.size() > 16)
        suffix.clear();
    if (base.size() + suffix.size() > kMaxFileNameLength)
        base.truncate(kMaxFileNameLength - suffix.size());
    return base + suffix;
}

QString SystemDocumentFiles::documentsDir() const {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString SystemDocumentFiles::tempDir() const {
    return QDir::tempPath();
}

void SystemDocumentFiles::writeFile(const QString& path, const QByteArray& bytes, bool ownerOnly) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw AppException(QStringLiteral("Não foi possível criar a pasta ") + info.absolutePath());
    // QSaveFile writes through a symbolic link; one planted at a shared temporary path is removed instead.
    if (info.isSymLink())
        QFile::remove(path);
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    // Set before the bytes are written, so that they go into a file already limited to its owner.
    if (ok && ownerOnly)
        ok = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ok = ok && file.write(bytes) == bytes.size();
    // The target is replaced only here; when an earlier step failed, commit() is skipped and
    // QSaveFile discards its temporary file, leaving an existing regular file as it was.
    ok = ok && file.commit();
    if (!ok)
        throw AppException(QStringLiteral("Não foi possível salvar o arquivo em: ") + path);
}

// An empty file gives an empty array; nullopt is kept for one that is missing or cannot be opened.
std::optional<QByteArray> SystemDocumentFiles::readFile(const QString& path) const {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QCoro::Task<bool> DesktopFileLauncher::launch(QUrl url) {
    co_return QDesktopServices::openUrl(url);
}

QCoro::Task<void> SaveCopyShareSheet::shareFile(QString path, QString mediaType, QString subject) {
    Q_UNUSED(subject);
    // Copied into the coroutine before it suspends: the dialog may stay open longer than this
    // object lives, and the members are not touched after that.
    std::shared_ptr<SavePathPicker> picker = m_picker;
    std::shared_ptr<DocumentFiles> files = m_files;
    const std::optional<QString> target =
        co_await picker->pickSavePath(QFileInfo(path).fileName(), mediaType);
    // Choosing the source file itself counts as done, since the copy would hold the same bytes.
    if (!target || target->isEmpty() ||
        QFileInfo(*target).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        co_return;
    const std::optional<QByteArray> bytes = files->readFile(path);
    if (!bytes)
        throw AppException(QStringLiteral("Não foi possível ler o arquivo ") + path);
    files->writeFile(*target, *bytes, false);
}

QCoro::Task<std::optional<QString>> FileDialogSavePathPicker::pickSavePath(QString suggestedName,
                                                                           QString mediaType) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString filter = mediaType == QStringLiteral("application/pdf")
                               ? QStringLiteral("PDF (*.pdf)")
                               : QStringLiteral("Todos os arquivos (*)");
    // The dialog is a child of the active window and can be deleted with it during the wait; the
    // QPointer then turns null, which is tested before any use.
    QPointer<QFileDialog> dialog =
        new QFileDialog(QApplication::activeWindow(), QStringLiteral("Salvar arquivo"),
                        QDir(folder).filePath(suggestedName), filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->open();
    // The system's file picker stays (it is not one of the app's questions), but it is awaited like them: its
    // window going away, and the picker with it, answers none instead of leaving this coroutine waiting.
    const DialogResult result = co_await awaitDialog(dialog);
    if (!dialog)
        co_return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != DialogResult::Confirmed || chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.front();
}

DocumentServices DocumentServices::system() {
    auto files = std::make_shared<SystemDocumentFiles>();
    return {
        files,
        std::make_shared<DesktopFileLauncher>(),
        std::make_shared<SaveCopyShareSheet>(std::make_shared<FileDialogSavePathPicker>(), files),
        [](QWidget* screen, const QString& message) {
            AppSnackbar::show(screen, message, {.isError = true});
        },
    };
}

const Provider<DocumentServices> documentServicesProvider{"documentServicesProvider",
                                                          [](Ref) { return DocumentServices::system(); },
                                                          KeepAlive::Yes, Lifetime::wholeRun()};

template class Provider<DocumentServices>;
