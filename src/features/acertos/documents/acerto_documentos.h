#pragma once

#include "core/state/provider.h"
#include "features/acertos/data/acerto_pdf_data.h"
#include "shared/pdf/document_io.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// Lays a settlement document out and returns its PDF bytes; fails with the reason.
using AcertoDocumentoBuilder = std::function<QCoro::Task<QByteArray>(AcertoPdfData)>;

// The one entry point the settlement screens print through: the settlement documents' own layout, saved to
// bytes. Tests replace it.
QCoro::Task<QByteArray> documentoAcertoBytes(AcertoPdfData d);
extern const Provider<AcertoDocumentoBuilder> acertoDocumentoBuilderProvider;

// Builds the document and opens it, only while the screen is still shown; a failure shows `prefixoErro`
// and the failure's text.
QCoro::Task<void> abrirDocumentoAcerto(QPointer<QWidget> tela, AcertoDocumentoBuilder builder,
                                       DocumentServices io, AcertoPdfData doc, QString nomeArquivo,
                                       QString prefixoErro);
// Builds the document and shares it, only while the screen is still shown; a failure to build shows
// `prefixoErro` and its text (the share sheet reports its own).
QCoro::Task<void> compartilharDocumentoAcerto(QPointer<QWidget> tela, AcertoDocumentoBuilder builder,
                                              DocumentServices io, AcertoPdfData doc, QString nomeArquivo,
                                              QString assunto, QString prefixoErro);

// Made once, in acerto_documentos.cpp (see provider.h).
extern template class Provider<AcertoDocumentoBuilder>;
