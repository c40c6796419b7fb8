// Report PDF exports: the service renders the document and the client only downloads and opens it.
// Laid out with the client's own document layer, so what a download test opens is a real PDF.
#include "core/clock/clock_providers.h"
#include "domain/relatorios.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/router.h"
#include "server/server.h"
#include "shared/pdf/pdf_theme.h"
#include "store/store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <httplib.h>
#include <mutex>

namespace standin::relatorios_pdf {
namespace {

// The result of a period: the same summaries the report reads, summed as the screen sums them (each total the
// sum of the trips' own figure), and the trips newest first.
Reply periodo(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    // Kept until the reply is built, because the boat's name is still read from the store while
    // the page is being laid out.
    std::lock_guard lock(store.mutex());
    const relatorios::Filtro filtro = relatorios::lerFiltro(req, user, true);
    const QJsonArray resumos = relatorios::dreResumos(store, user.contaId, filtro);
    // The totals are added from the same summaries that fill the rows, so the summary card and the
    // trip table agree.
    double receitas = 0, var = 0, fix = 0, despesas = 0, resultado = 0;
    // One alignment per column, shared by the header and the data rows; a new column needs an
    // entry here, in both kinds of row and in the widths below.
    const QList<Qt::Alignment> al{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
    std::vector<pdf::TableRow> viagens{PdfTheme::tableHeader(
        {QStringLiteral("Viagem"), QStringLiteral("Data"), QStringLiteral("Receitas"), QStringLiteral("Despesas"),
         QStringLiteral("Resultado")},
        al)};
    int n = 0;
    for (const QJsonValue& v : resumos) {
        const QJsonObject r = v.toObject();
        receitas += r.value(QLatin1String("total_receitas")).toDouble();
        var += r.value(QLatin1String("total_despesas_variaveis")).toDouble();
        fix += r.value(QLatin1String("total_despesas_fixas")).toDouble();
        despesas += r.value(QLatin1String("total_despesas")).toDouble();
        // Kept in a variable because it is used three times: in the sum, as the printed text and
        // for the colour. A result of exactly 0 takes the positive colour.
        const double res = r.value(QLatin1String("resultado")).toDouble();
        resultado += res;
        viagens.push_back(PdfTheme::tableDataRow(
            al,
            {QStringLiteral("Viagem ") + QString::number(r.value(QLatin1String("numero")).toInt()),
             PdfTheme::fmtDate(r.value(QLatin1String("data_referencia")).toString()),
             PdfTheme::fmtBrl(r.value(QLatin1String("total_receitas")).toDouble()),
             PdfTheme::fmtBrl(r.value(QLatin1String("total_despesas")).toDouble()), PdfTheme::fmtBrl(res)},
            {std::nullopt, std::nullopt, std::nullopt, std::nullopt,
             res >= 0 ? PdfTheme::colorPositive : PdfTheme::colorNegative},
            false, n++ % 2 == 1));
    }
    // An empty period still gets a row: the notice in the first cell and four blanks, to match the
    // five columns.
    if (resumos.isEmpty())
        viagens.push_back(PdfTheme::tableDataRow(al, {QStringLiteral("Nenhuma viagem no período"), {}, {}, {}, {}}, {}));
    const QList<Qt::Alignment> al2{Qt::AlignLeft, Qt::AlignRight};
    std::vector<pdf::TableRow> resumo{PdfTheme::tableHeader({QStringLiteral("Item"), QStringLiteral("Valor")}, al2)};
    // The order here is the printed order. The result must stay first, as the loop below sets a
    // flag for index 0 alone.
    const std::pair<QString, QString> linhas[] = {
        {QStringLiteral("Resultado do período"), PdfTheme::fmtBrl(resultado)},
        {QStringLiteral("Receita Total"), PdfTheme::fmtBrl(receitas)},
        {QStringLiteral("Despesa Total"), PdfTheme::fmtBrl(despesas)},
        {QStringLiteral("Desp. Variáveis"), PdfTheme::fmtBrl(var)},
        {QStringLiteral("Desp. Fixas"), PdfTheme::fmtBrl(fix)},
        {QStringLiteral("Viagens"), QString::number(resumos.size())},
    };
    for (int i = 0; i < int(std::size(linhas)); ++i)
        resumo.push_back(
            PdfTheme::tableDataRow(al2, {linhas[i].first, linhas[i].second}, {}, i == 0, i % 2 == 1));
    // One instant serves both the header and the footer, so the two cannot show different times.
    const QDateTime agora = req.now().toTimeZone(companyTimeZone());
    const PdfImages images = PdfTheme::imagesFromAssets();
    pdf::Document doc;
    // Designated initialisers must follow the order in which the fields are declared. Both row
    // vectors are moved into their cards, so they must not be read afterwards. The trip count
    // comes from the summaries because the vector also holds the header and perhaps the notice: an
    // empty period has two rows there but reads "0 viagens".
    doc.addPage(
        {.theme = PdfTheme::pageThemeFromAssets(),
         .footer = PdfTheme::footerBuilder(agora),
         .content = {
             PdfTheme::header(images.icon, images.logo,
                              {relatorios::periodoTexto(filtro), QStringLiteral("Gerado em ") + PdfTheme::fmtDateTime(agora)},
                              relatorios::nomeDoEscopo(store, user.contaId, filtro.barcoId),
                              QStringLiteral("Relatório por Período")),
             pdf::gap(12),
             PdfTheme::tableCard({{0, pdf::ColumnWidth::flex(2)}, {1, pdf::ColumnWidth::flex(1)}}, std::move(resumo),
                                 PdfTheme::textBody,
                                 QStringLiteral("Resultado do período: ") + PdfTheme::fmtBrl(resultado),
                                 QStringLiteral("Resumo")),
             pdf::gap(12),
             PdfTheme::tableCard({{0, pdf::ColumnWidth::flex(1)},
                                  {1, pdf::ColumnWidth::fixed(70)},
                                  {2, pdf::ColumnWidth::fixed(90)},
                                  {3, pdf::ColumnWidth::fixed(90)},
                                  {4, pdf::ColumnWidth::fixed(90)}},
                                 std::move(viagens), PdfTheme::textBody,
                                 QString::number(resumos.size()) +
                                     (resumos.size() == 1 ? QStringLiteral(" viagem") : QStringLiteral(" viagens")),
                                 QStringLiteral("Viagens no período"))}});
    return bytesReply(doc.save(), "application/pdf");
}

} // namespace

// This export only reads summaries and the boat's name, so it has no table to create.
void schema(Store&) {}

void routes(Router& router) {
    router.get("/relatorios/periodo/exportar", &periodo);
}

void seed(Store&, const SeedContext&) {}

} // namespace standin::relatorios_pdf

namespace standin::relatorios {

// Both ends are tested first, so the later branches can assume that only one is set. With just a
// start of 2024-01-01 the text is "Período: desde 01/01/2024".
QString periodoTexto(const Filtro& f) {
    if (f.dataInicio && f.dataFim)
        return QStringLiteral("Período: %1 a %2").arg(PdfTheme::fmtDate(*f.dataInicio), PdfTheme::fmtDate(*f.dataFim));
    if (f.dataInicio)
        return QStringLiteral("Período: desde ") + PdfTheme::fmtDate(*f.dataInicio);
    if (f.dataFim)
        return QStringLiteral("Período: até ") + PdfTheme::fmtDate(*f.dataFim);
    return QStringLiteral("Período: todas as datas");
}

QByteArray renderTabelaPdf(const TabelaPdf& t, const QDateTime& agora) {
    QList<Qt::Alignment> al;
    std::map<int, pdf::ColumnWidth> larguras;
    // The column titles decide how many columns there are. The alignment and width lists may be
    // shorter: a column they do not reach is aligned left and shares the free width.
    for (int i = 0; i < t.colunas.size(); ++i) {
        al.append(i < t.aDireita.size() && t.aDireita[i] ? Qt::AlignRight : Qt::AlignLeft);
        // A positive width is fixed in points, anything else becomes flexible: {110, 0, 95} fixes
        // the outer columns and gives the middle one the rest.
        const int w = i < t.larguras.size() ? t.larguras[i] : 0;
        larguras.emplace(i, w > 0 ? pdf::ColumnWidth::fixed(w) : pdf::ColumnWidth::flex(1));
    }
    std::vector<pdf::TableRow> rows{PdfTheme::tableHeader(t.colunas, al)};
    // Cells are passed on as they are, so each caller must supply them in column order, one per
    // column. The last argument alternates from row to row, starting with false.
    for (int i = 0; i < t.linhas.size(); ++i)
        rows.push_back(PdfTheme::tableDataRow(al, t.linhas[i], {}, false, i % 2 == 1));
    if (t.linhas.isEmpty()) {
        // The notice takes the first cell and blanks fill the row up to the number of columns, so
        // a table of five columns gets four blanks.
        QStringList vazia{QStringLiteral("Nenhum registro para os filtros")};
        while (vazia.size() < t.colunas.size())
            vazia.append(QString());
        rows.push_back(PdfTheme::tableDataRow(al, vazia, {}));
    }
    // The caller's table is const, so its lines are copied before the issue time is added after
    // them.
    QStringList meta = t.meta;
    meta.append(QStringLiteral("Gerado em ") + PdfTheme::fmtDateTime(agora));
    const PdfImages images = PdfTheme::imagesFromAssets();
    pdf::Document doc;
    // PdfTheme::header takes the scope before the title, so "subtitulo" comes ahead of "titulo";
    // both are strings, and a swap would go unnoticed by the compiler.
    doc.addPage({.theme = PdfTheme::pageThemeFromAssets(),
                 .footer = PdfTheme::footerBuilder(agora),
                 .content = {PdfTheme::header(images.icon, images.logo, meta, t.subtitulo, t.titulo), pdf::gap(12),
                             PdfTheme::tableCard(std::move(larguras), std::move(rows), PdfTheme::textBody, t.resumo,
                                                 t.tituloTabela)}});
    return doc.save();
}

void exigirFormatoA4(Request& req) {
    // An absent "formato" passes. The comparison is case-sensitive, so "A4" is refused with 422.
    const std::optional<QString> formato = req.query(QStringLiteral("formato"));
    if (formato && *formato != QLatin1String("a4"))
        throw httpError(422, QStringLiteral("Formato inválido: use a4."));
}

} // namespace standin::relatorios
