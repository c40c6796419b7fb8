#pragma once

#include "shared/pdf/document_io.h"

#include <QPointer>
#include <QWidget>

// Saves the PDF in the application's folder under the documents directory and opens it in the system's
// viewer. A file of that name holding another document is kept: the new one gets a numbered name. When no
// viewer starts, the document is saved all the same, and that is what the user is told: io.showSaved on
// `screen` (skipped once a given screen is gone; the window's messenger without one). Throws AppException
// when the file cannot be written.
QCoro::Task<void> openPdfBytes(QByteArray bytes, QString fileName,
                               DocumentServices io = DocumentServices::system(),
                               QPointer<QWidget> screen = QPointer<QWidget>());

// Where openPdfBytes writes: a free or identical file in the application folder.
QString documentPathFor(const DocumentFiles& files, const QString& fileName, const QByteArray& bytes);

// The success snackbar "PDF salvo em: <path>" on the screen's window, with "Abrir pasta", which opens the
// file's folder through the launcher (and says so when that fails too).
void announceSavedDocument(QWidget* screen, const QString& path, std::shared_ptr<FileLauncher> launcher);
