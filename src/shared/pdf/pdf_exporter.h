#pragma once

#include "shared/pdf/document_io.h"

#include <QVariantMap>

class HttpClient;
class QWidget;

// Shares a PDF through the share sheet. Never fails: while the screen still exists a failure shows
// "Erro ao compartilhar PDF.".
QCoro::Task<void> compartilharPdf(QByteArray bytes, QWidget* screen, QString fileName, QString subject,
                                  DocumentServices io = DocumentServices::system());

// Downloads a PDF the service renders (GET of the endpoint with the query; send time-out 30 s, receive
// time-out 60 s) and opens it with openPdfBytes. Never fails: every failure becomes an error message on the
// screen, and nothing at all happens once the screen is gone. An answer that is not a PDF (its content type
// or its first bytes say otherwise) is never written or opened: it shows "Erro ao gerar PDF".
QCoro::Task<void> exportarPdf(QWidget* screen, std::shared_ptr<HttpClient> client, QString endpoint,
                              QString fileName, QVariantMap query,
                              DocumentServices io = DocumentServices::system());
// The same with the query sent in the order given.
QCoro::Task<void> exportarPdf(QWidget* screen, std::shared_ptr<HttpClient> client, QString endpoint,
                              QString fileName, QList<std::pair<QString, QString>> query,
                              DocumentServices io = DocumentServices::system());

// Whether a download is a PDF: its content type names one (or none is given) and it starts with "%PDF-".
bool pareceSerPdf(const QByteArray& contentType, const QByteArray& body);
