/*
 * Writes a settlement summary as a PDF in memory, and builds such documents for a screen that
 * wants to open or share them. The two coroutines take the builder as an argument and run it
 * first, then pass its bytes on. They hold the screen through a QPointer, which turns null when
 * the widget is destroyed, and test it before showing a message there.
 */
#include "features/financeiro/presentation/acerto_documentos.h"

#include "core/http/app_exception.h"
#include "core/state/provider_container.h"
#include "shared/pdf/pdf_exporter.h"
#include "shared/pdf/pdf_viewer_io.h"
#include "shared/widgets/app_snackbar.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

QByteArray documentoAcertoResumo(const AcertoDocumento& d) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // At 72 dots per inch one painter unit is one point, so the positions below are in points.
        pdf.setResolution(72);
        pdf.setTitle(rotuloDocumentoAcerto(d.tipo) + QStringLiteral(" - ") + d.barcoNome);
        pdf.setCreator(QStringLiteral("Quillmar"));
        QPainter p;
        // The exception reaches the caller of the builder, where both coroutines below turn it
        // into a snackbar.
        if (!p.begin(&pdf))
            throw AppException(QStringLiteral("Não foi possível gerar o documento."));
        QFont titulo(QStringLiteral("Roboto"), 16, QFont::Bold);
        QFont corpo(QStringLiteral("Roboto"), 10);
        int y = 60;
        p.setFont(titulo);
        p.drawText(48, y, (d.previa ? QStringLiteral("Prévia ") : QString()) + rotuloDocumentoAcerto(d.tipo));
        y += 22;
        p.setFont(corpo);
        p.drawText(48, y, d.barcoNome + QStringLiteral(" · ") + d.periodo);
        y += 28;
        for (const auto& [rotulo, valor] : d.linhas) {
            p.drawText(48, y, rotulo);
            // The label is placed by its baseline but the rectangle by its top, hence the 12 taken
            // off. The first row has y = 60 + 22 + 28 = 110, so its value lies between 98 and 114,
            // flush right at 550.
            p.drawText(QRect(300, y - 12, 250, 16), Qt::AlignRight, valor);
            y += 18;
        }
        // Ending the painter writes the closing part of the PDF; until then bytes does not hold a
        // complete file.
        p.end();
    }
    return bytes;
}

QCoro::Task<void> abrirDocumentoAcerto(QPointer<QWidget> tela, AcertoDocumentoBuilder builder,
                                       DocumentServices io, AcertoDocumento doc, QString nomeArquivo,
                                       QString prefixoErro) {
    std::exception_ptr falha;
    try {
        const QByteArray bytes = builder(doc);
        if (!tela)
            co_return;
        co_await openPdfBytes(bytes, nomeArquivo, io);
    } catch (...) {
        falha = std::current_exception();
    }
    // The screen is tested again because it may have closed while openPdfBytes was awaited.
    if (falha && tela) {
        SnackbarOptions o;
        o.isError = true;
        AppSnackbar::show(tela, prefixoErro + exceptionText(falha), o);
    }
}

QCoro::Task<void> compartilharDocumentoAcerto(QPointer<QWidget> tela, AcertoDocumentoBuilder builder,
                                              DocumentServices io, AcertoDocumento doc, QString nomeArquivo,
                                              QString assunto, QString prefixoErro) {
    QByteArray bytes;
    // Just the build is guarded here; an exception out of compartilharPdf goes on to whoever
    // awaits this task.
    try {
        bytes = builder(doc);
    } catch (...) {
        if (tela) {
            SnackbarOptions o;
            o.isError = true;
            AppSnackbar::show(tela, prefixoErro + exceptionText(std::current_exception()), o);
        }
        co_return;
    }
    if (!tela)
        co_return;
    co_await compartilharPdf(bytes, tela, nomeArquivo, assunto, io);
}
