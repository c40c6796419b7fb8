/*
 * Turns settlement data into PDF bytes through a supplied builder, then opens or shares them. Both
 * flows take their arguments by value, so these outlive the suspensions, and recheck the screen's
 * QPointer after the build, because the widget may be destroyed meanwhile. The provider at the end
 * supplies documentoAcertoBytes as the builder.
 */
#include "features/acertos/documents/acerto_documentos.h"

#include "core/state/async_value.h"
#include "features/acertos/documents/acerto_pdf.h"
#include "shared/pdf/pdf_exporter.h"
#include "shared/pdf/pdf_viewer_io.h"
#include "shared/widgets/app_snackbar.h"

QCoro::Task<QByteArray> documentoAcertoBytes(AcertoPdfData d) {
    pdf::Document doc = co_await buildAcertoPdf(std::move(d));
    co_return doc.save();
}

QCoro::Task<void> abrirDocumentoAcerto(QPointer<QWidget> tela, AcertoDocumentoBuilder builder,
                                       DocumentServices io, AcertoPdfData doc, QString nomeArquivo,
                                       QString prefixoErro) {
    // Covers the build and the opening alike, so a failure in either reaches the one snackbar
    // below.
    std::exception_ptr falha;
    try {
        const QByteArray bytes = co_await builder(std::move(doc));
        if (!tela)
            co_return;
        co_await openPdfBytes(bytes, nomeArquivo, io, tela);
    } catch (...) {
        falha = std::current_exception();
    }
    if (falha && tela) {
        SnackbarOptions o;
        o.isError = true;
        AppSnackbar::show(tela, prefixoErro + exceptionText(falha), o);
    }
}

QCoro::Task<void> compartilharDocumentoAcerto(QPointer<QWidget> tela, AcertoDocumentoBuilder builder,
                                              DocumentServices io, AcertoPdfData doc, QString nomeArquivo,
                                              QString assunto, QString prefixoErro) {
    QByteArray bytes;
    std::exception_ptr falha;
    try {
        bytes = co_await builder(std::move(doc));
    } catch (...) {
        falha = std::current_exception();
    }
    // Comes before the error check, since the snackbar needs the screen too; a failed build ends
    // silently once the screen is gone.
    if (!tela)
        co_return;
    if (falha) {
        SnackbarOptions o;
        o.isError = true;
        AppSnackbar::show(tela, prefixoErro + exceptionText(falha), o);
        co_return;
    }
    // Stands outside the try, so an exception from sharing goes to whoever awaits this task.
    co_await compartilharPdf(bytes, tela, nomeArquivo, assunto, io);
}

const Provider<AcertoDocumentoBuilder> acertoDocumentoBuilderProvider{
    "acertoDocumentoBuilderProvider", [](Ref) -> AcertoDocumentoBuilder { return &documentoAcertoBytes; },
    KeepAlive::Yes, Lifetime::wholeRun()};

template class Provider<AcertoDocumentoBuilder>;
