#include "shared/pdf/pdf_viewer_io.h"

#include "core/http/app_exception.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr int kMaxNumberedNames = 1000;
}

QString documentPathFor(const DocumentFiles& files, const QString& fileName, const QByteArray& bytes) {
    const QDir folder(QDir(files.documentsDir()).filePath(QString::fromLatin1(kDocumentsSubfolder)));
    const QString name = safeFileName(fileName);
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        const QString candidate =
            folder.filePath(n == 1 ? name : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        const std::optional<QByteArray> existing = files.readFile(candidate);
        if (!existing || *existing == bytes)
            return candidate;
    }
    throw AppException(QStringLiteral("Não foi possível salvar o arquivo em: ") + folder.absolutePath());
}

QCoro::Task<void> openPdfBytes(QByteArray bytes, QString fileName, DocumentServices io) {
    const QString path = documentPathFor(*io.files, fileName, bytes);
    io.files->writeFile(path, bytes, false);
    const bool opened = co_await io.launcher->launch(QUrl::fromLocalFile(path));
    if (!opened)
        throw AppException(QStringLiteral("Não foi possível abrir o PDF. Arquivo salvo em: ") + path);
}
