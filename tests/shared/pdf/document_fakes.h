#pragma once

// Platform fakes for the document operations: real files in a temporary folder, a launcher and share sheet
// that record what they were asked, and a recorder of error messages.

#include "shared/pdf/document_io.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <stdexcept>

struct TempFolders final : DocumentFiles {
    QTemporaryDir root;
    SystemDocumentFiles real;

    QString documentsDir() const override { return root.filePath(QStringLiteral("Documentos")); }
    QString tempDir() const override { return root.filePath(QStringLiteral("tmp")); }
    void writeFile(const QString& path, const QByteArray& bytes, bool ownerOnly) override {
        real.writeFile(path, bytes, ownerOnly);
    }
    std::optional<QByteArray> readFile(const QString& path) const override { return real.readFile(path); }
    QString appFolder() const { return QDir(documentsDir()).filePath(QStringLiteral("Quillmar")); }
    QStringList appFiles() const { return QDir(appFolder()).entryList(QDir::Files, QDir::Name); }
};

struct RecordingLauncher final : FileLauncher {
    bool succeeds = true;
    int delayMs = 0; // lets a test close the screen while the viewer is being started
    QList<QUrl> launched;
    QCoro::Task<bool> launch(QUrl url) override {
        launched << url;
        if (delayMs > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(delayMs);
            co_await timer;
        }
        co_return succeeds;
    }
};

struct RecordingShareSheet final : ShareSheet {
    bool fails = false;
    int delayMs = 0; // lets a test close the screen while the share is under way
    struct Shared {
        QString path, mediaType, subject;
        QByteArray bytes;
    };
    QList<Shared> shared;
    QCoro::Task<void> shareFile(QString path, QString mediaType, QString subject) override {
        if (delayMs > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(delayMs);
            co_await timer;
        }
        if (fails)
            throw std::runtime_error("no share sheet");
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        shared.append({path, mediaType, subject, f.readAll()});
        co_return;
    }
};

struct DocumentFixture {
    std::shared_ptr<TempFolders> files = std::make_shared<TempFolders>();
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    std::shared_ptr<RecordingShareSheet> share = std::make_shared<RecordingShareSheet>();
    struct Shown {
        QWidget* screen;
        QString message;
    };
    std::shared_ptr<QList<Shown>> errors = std::make_shared<QList<Shown>>();
    // The documents saved without a viewer, as the user was told of them (the message is the path).
    std::shared_ptr<QList<Shown>> saved = std::make_shared<QList<Shown>>();

    DocumentServices services() const {
        auto sink = errors;
        auto notices = saved;
        DocumentServices io{files, launcher, share, [sink](QWidget* screen, const QString& message) {
                                sink->append({screen, message});
                            }};
        io.showSaved = [notices](QWidget* screen, const QString& path) { notices->append({screen, path}); };
        return io;
    }
    QStringList messages() const {
        QStringList out;
        for (const auto& e : *errors)
            out << e.message;
        return out;
    }
};
