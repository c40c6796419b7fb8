#pragma once

#include "shared/pdf/document_io.h"

// Saves the PDF in the application's folder under the documents directory and opens it in the system's
// viewer. A file of that name holding another document is kept: the new one gets a numbered name.
// Throws AppException "Não foi possível abrir o PDF. Arquivo salvo em: <path>" when no viewer starts (the
// file stays), and AppException when the file cannot be written.
QCoro::Task<void> openPdfBytes(QByteArray bytes, QString fileName,
                               DocumentServices io = DocumentServices::system());

// Where openPdfBytes writes: a free or identical file in the application folder.
QString documentPathFor(const DocumentFiles& files, const QString& fileName, const QByteArray& bytes);
