/*
 * Saves the bytes to a temporary file first, since the share sheet takes a path; a throw there
 * stops the sharing.
 */
#include "shared/pdf/file_share_io.h"

#include <QDir>

QCoro::Task<void> shareOrDownloadBytes(QByteArray bytes, QString fileName, QString mediaType, QString subject,
                                       DocumentServices io) {
    const QString path = QDir(io.files->tempDir()).filePath(safeFileName(fileName));
    io.files->writeFile(path, bytes, true);
    co_await io.share->shareFile(path, mediaType, subject);
}
