#pragma once

#include "core/state/provider.h"
#include "features/financeiro/presentation/acerto_telas_logica.h"
#include "shared/pdf/document_io.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// A settlement document as a screen asks for it: its kind, its boat and period, whether it is a preview, and
// the figures the screen shows, in order.
struct AcertoDocumento {
    AcertoDocumentoTipo tipo = AcertoDocumentoTipo::Dono;
    QString barcoNome;
    QString periodo;
    bool previa = false;
    QList<QPair<QString, QString>> linhas;
};

// Lays a document out and returns its PDF bytes; throws on failure.
using AcertoDocumentoBuilder = std::function<QByteArray(const AcertoDocumento&)>;

// The one entry point the settlement screens print through. It writes a one-page summary of the figures
// until the settlement document layouts take its place; tests replace it.
QByteArray documentoAcertoResumo(const AcertoDocumento& d);
inline const Provider<AcertoDocumentoBuilder> acertoDocumentoBuilderProvider{
    "acertoDocumentoBuilderProvider", [](Ref) -> AcertoDocumentoBuilder { return &documentoAcertoResumo; },
    KeepAlive::Yes, Lifetime::wholeRun()};

// Builds the document and opens it, only while the screen is still shown; a failure shows `prefixoErro`
// and the failure's text.
QCoro::Task<void> abrirDocumentoAcerto(QPointer<QWidget> tela, AcertoDocumentoBuilder builder,
                                       DocumentServices io, AcertoDocumento doc, QString nomeArquivo,
                                       QString prefixoErro);
// Builds the document and shares it, only while the screen is still shown; a failure to build shows
// `prefixoErro` and its text (the share sheet reports its own).
QCoro::Task<void> compartilharDocumentoAcerto(QPointer<QWidget> tela, AcertoDocumentoBuilder builder,
                                              DocumentServices io, AcertoDocumento doc, QString nomeArquivo,
                                              QString assunto, QString prefixoErro);
