// Report PDF exports: the service renders the document and the client only downloads and opens it.
// Laid out with the client's own document layer, so what a download test opens is a real PDF.
#include "server/auth.h"
#include "server/domains.h"
#include "server/router.h"
#include "shared/pdf/pdf_theme.h"

#include <httplib.h>

namespace standin::relatorios_pdf {
namespace {

QByteArray renderReport(const QString& title, const QString& subtitle,
                        const QList<QPair<QString, QString>>& query, const QDateTime& now) {
    const PdfImages images = PdfTheme::imagesFromAssets();
    const pdf::PageTheme theme = PdfTheme::pageThemeFromAssets();
    const QList<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignLeft};
    std::vector<pdf::TableRow> rows{
        PdfTheme::tableHeader({QStringLiteral("Filtro"), QStringLiteral("Valor")}, alignments)};
    for (qsizetype i = 0; i < query.size(); ++i)
        rows.push_back(
            PdfTheme::tableDataRow(alignments, {query[i].first, query[i].second}, {}, false, i % 2 == 1));
    if (query.isEmpty())
        rows.push_back(PdfTheme::tableDataRow(alignments, {QStringLiteral("(nenhum)"), QString()}, {}));
    pdf::Document doc;
    doc.addPage(
        {.theme = theme,
         .footer = PdfTheme::footerBuilder(now),
         .content = {
             PdfTheme::header(images.icon, images.logo,
                              {QStringLiteral("Gerado em ") + PdfTheme::fmtDateTime(now)}, subtitle, title),
             pdf::gap(12),
             PdfTheme::tableCard({{0, pdf::ColumnWidth::flex(1)}, {1, pdf::ColumnWidth::flex(2)}},
                                 std::move(rows), PdfTheme::textBody,
                                 QStringLiteral("%1 filtro(s)").arg(query.size()),
                                 QStringLiteral("Consulta recebida")),
         }});
    return doc.save();
}

Reply anual(Request& req) {
    requirePermission(req, QStringLiteral("relatorios"), QStringLiteral("rel-anual"),
                      QStringLiteral("exportar"));
    const CurrentUser& user = currentUser(req);
    QList<QPair<QString, QString>> query;
    for (const auto& [key, value] : req.raw().params)
        query.append({QString::fromStdString(key), QString::fromStdString(value)});
    const QString conta = user.contaNome.isEmpty() ? QStringLiteral("Conta") : user.contaNome;
    const QByteArray pdf =
        renderReport(QStringLiteral("Relatório Anual Acumulado"),
                     conta + QStringLiteral(" · ") + QString::number(req.now().date().year()), query,
                     req.now().toLocalTime());
    return bytesReply(pdf, "application/pdf");
}

} // namespace

void schema(Store&) {}

void routes(Router& router) {
    router.get("/relatorios/anual/exportar", &anual);
}

void seed(Store&, const SeedContext&) {}

} // namespace standin::relatorios_pdf
