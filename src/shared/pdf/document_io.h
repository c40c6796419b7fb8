#pragma once

// What the document operations need from the platform: folders and files, the system's viewer, the share
// sheet and the screen's error message. Each sits behind a small interface so tests use fakes.

#include "core/state/provider.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;

class DocumentFiles {
public:
    virtual ~DocumentFiles() = default;
    virtual QString documentsDir() const = 0;
    virtual QString tempDir() const = 0;
    // Replaces the file, creating its folder; ownerOnly leaves it readable by its owner alone (0600).
    // Throws AppException when it cannot be written.
    virtual void writeFile(const QString& path, const QByteArray& bytes, bool ownerOnly) = 0;
    virtual std::optional<QByteArray> readFile(const QString& path) const = 0;
};

class FileLauncher {
public:
    virtual ~FileLauncher() = default;
    // Opens the file in the system's default application; false when nothing could be started.
    virtual QCoro::Task<bool> launch(QUrl url) = 0;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Hands one file to the system's share sheet; throws when it cannot.
    virtual QCoro::Task<void> shareFile(QString path, QString mediaType, QString subject) = 0;
};

class SavePathPicker {
public:
    virtual ~SavePathPicker() = default;
    // Asks the user where to save; nullopt when the user cancels.
    virtual QCoro::Task<std::optional<QString>> pickSavePath(QString suggestedName, QString mediaType) = 0;
};

class SystemDocumentFiles final : public DocumentFiles {
public:
    QString documentsDir() const override;
    QString tempDir() const override;
    void writeFile(const QString& path, const QByteArray& bytes, bool ownerOnly) override;
    std::optional<QByteArray> readFile(const QString& path) const override;
};

class DesktopFileLauncher final : public FileLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override;
};

// A desktop has no share sheet: "sharing" saves a copy where the user chooses.
class SaveCopyShareSheet final : public ShareSheet {
public:
    SaveCopyShareSheet(std::shared_ptr<SavePathPicker> picker, std::shared_ptr<DocumentFiles> files)
        : m_picker(std::move(picker)), m_files(std::move(files)) {}
    QCoro::Task<void> shareFile(QString path, QString mediaType, QString subject) override;

private:
    std::shared_ptr<SavePathPicker> m_picker;
    std::shared_ptr<DocumentFiles> m_files;
};

// A non-modal save dialog awaited without a nested event loop.
class FileDialogSavePathPicker final : public SavePathPicker {
public:
    QCoro::Task<std::optional<QString>> pickSavePath(QString suggestedName, QString mediaType) override;
};

using ScreenErrorPresenter = std::function<void(QWidget* screen, const QString& message)>;
// Tells the user that a document was saved at `path` although no viewer opened it, with a way to its folder.
using SavedDocumentPresenter = std::function<void(QWidget* screen, const QString& path)>;

// A constructor, so that it is no aggregate: awaited calls take it by default, and g++ 12 destroys twice an
// aggregate built inside a co_await expression (tests/app/CheckAwaitTemporaries.cmake holds the rule).
struct DocumentServices {
    DocumentServices() = default;
    DocumentServices(std::shared_ptr<DocumentFiles> files, std::shared_ptr<FileLauncher> launcher,
                     std::shared_ptr<ShareSheet> share, ScreenErrorPresenter showError)
        : files(std::move(files)), launcher(std::move(launcher)), share(std::move(share)),
          showError(std::move(showError)) {}

    std::shared_ptr<DocumentFiles> files;
    std::shared_ptr<FileLauncher> launcher;
    std::shared_ptr<ShareSheet> share;
    // Shows an error snackbar on the screen; only called while the screen still exists.
    ScreenErrorPresenter showError;
    // Only called while the screen still exists (a null screen: the window's messenger). None: the
    // success snackbar of announceSavedDocument, with this launcher.
    SavedDocumentPresenter showSaved;

    // The desktop's: documents folder, QDesktopServices, a save dialog for sharing, the error snackbar.
    static DocumentServices system();
};
static_assert(!std::is_aggregate_v<DocumentServices>);

// What screens pass to the document operations; tests override it with fakes.
extern const Provider<DocumentServices> documentServicesProvider;

// The folder under the documents directory where opened documents are kept.
inline constexpr auto kDocumentsSubfolder = "Quillmar";

// Reduces a name made from boat or person names to a plain file name: no folders, "..", drive letters,
// reserved characters or control characters. Empty results fall back to "documento.pdf".
QString safeFileName(const QString& name);

// Made once, in document_io.cpp (see provider.h).
extern template class Provider<DocumentServices>;
