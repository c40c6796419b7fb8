/*
 * Lays out one boat's yearly maintenance closing as a PDF document. buildManutencaoFechamentoPdf()
 * waits for the header images and the page theme, then hands them with the current time to
 * manutencaoFechamentoDocumento(), which stacks the header, the balance card, the distribution
 * table and, if there are receivers, their table. The section functions take just the data, so the
 * layout can also be built without the coroutine from assets already loaded. The sign of
 * saldoAtual steers both the balance card and the distribution table.
 */
#include "features/acertos/documents/manutencao_fechamento_pdf_builder.h"

#include <cmath>

// The test for a whole number is exact: 30 prints as "30", but 29.99 is rounded as text and prints
// as "30,0". QString::number() writes a point whatever the locale, so the comma is put in by hand.
QString fmtPctManutencao(double p) {
    if (p == std::round(p))
        return QString::number(qint64(std::round(p)));
    return QString::number(p, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

namespace {

// Zero takes the positive colour.
QColor corDe(Dinheiro v) {
    return v >= Dinheiro() ? PdfTheme::colorPositive : PdfTheme::colorNegative;
}

pdf::Block resultado(const ManutencaoFechamentoPdfData& d) {
    pdf::BoxStyle cartao;
    cartao.padding = pdf::Insets::all(10);
    cartao.fill = PdfTheme::resultBg;
    cartao.border = pdf::Border::all(1, PdfTheme::resultBorder);
    cartao.radius = 8;
    // A balance of exactly zero is no debt and reads as available for distribution. The title
    // depends on fechado alone, so a closed year can show either sign.
    const bool divida = d.saldoAtual < Dinheiro();
    return pdf::box(
        cartao,
        pdf::column({pdf::text(d.fechado ? QStringLiteral("Saldo fechado") : QStringLiteral("Saldo atual"),
                               PdfTheme::cardTitle()),
                     pdf::text(PdfTheme::fmtBrl(d.saldoAtual),
                               PdfTheme::body(17, pdf::FontWeight::Bold,
                                              divida ? PdfTheme::colorNegative : PdfTheme::colorPositive)),
                     pdf::text(divida ? QStringLiteral("Dívida carregada para o próximo ano")
                                      : QStringLiteral("Disponível para distribuição"),
                               PdfTheme::muted(7.4))}));
}

pdf::Block distribuicao(const ManutencaoFechamentoPdfData& d) {
    const QList<Qt::Alignment> al{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
    std::vector<pdf::TableRow> linhas{PdfTheme::tableHeader(
        {QStringLiteral("Destino"), QStringLiteral("Percentual"), QStringLiteral("Valor")}, al)};
    const std::map<int, pdf::ColumnWidth> larguras{
        {0, pdf::ColumnWidth::flex(2)}, {1, pdf::ColumnWidth::flex(3)}, {2, pdf::ColumnWidth::fixed(90)}};
    // A debt leaves nothing to share out, so the table ends here with one row carrying the balance
    // over; the percentages and the other amounts are not read in this case.
    if (d.saldoAtual < Dinheiro()) {
        linhas.push_back(PdfTheme::tableDataRow(al,
                                                {QStringLiteral("Carrega para o próximo ano"),
                                                 QStringLiteral("—"), PdfTheme::fmtBrl(d.saldoAtual)},
                                                {std::nullopt, PdfTheme::textMuted, PdfTheme::colorNegative},
                                                true));
        return PdfTheme::tableCard(larguras, std::move(linhas), PdfTheme::colorNegative,
                                   PdfTheme::fmtBrl(d.saldoAtual), QStringLiteral("Distribuição"));
    }
    // The two shares are percentages of the distributed part, not of the balance: with
    // pctDistribuicao 70 and pctMestre 40 the cell reads "40% dos 70% distribuídos".
    const QString dos =
        QStringLiteral("% dos ") + fmtPctManutencao(d.pctDistribuicao) + QStringLiteral("% distribuídos");
    linhas.push_back(PdfTheme::tableDataRow(al,
                                            {QStringLiteral("Próximo ano"),
                                             fmtPctManutencao(d.pctNovoCaixa) + QStringLiteral("% do saldo"),
                                             PdfTheme::fmtBrl(d.valorNovoCaixa)},
                                            {std::nullopt, std::nullopt, PdfTheme::textMuted}));
    linhas.push_back(PdfTheme::tableDataRow(
        al, {QStringLiteral("Mestre"), fmtPctManutencao(d.pctMestre) + dos, PdfTheme::fmtBrl(d.valorMestre)},
        {std::nullopt, std::nullopt, PdfTheme::colorPositive}, false, true));
    linhas.push_back(PdfTheme::tableDataRow(
        al,
        {QStringLiteral("Dono (total)"), fmtPctManutencao(d.pctDono) + dos, PdfTheme::fmtBrl(d.valorDono)},
        {std::nullopt, std::nullopt, PdfTheme::colorPositive}));
    // The card's total is valorDistribuicao as given, not a sum of the rows above, which also hold
    // the amount kept for next year.
    return PdfTheme::tableCard(larguras, std::move(linhas), corDe(d.valorDistribuicao),
                               PdfTheme::fmtBrl(d.valorDistribuicao), QStringLiteral("Distribuição"));
}

pdf::Block receptores(const ManutencaoFechamentoPdfData& d) {
    const QList<Qt::Alignment> al{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight};
    std::vector<pdf::TableRow> linhas{PdfTheme::tableHeader(
        {QStringLiteral("Nome"), QStringLiteral("Perfil"), QStringLiteral("%"), QStringLiteral("Valor")},
        al)};
    // Summed from the listed rows, so the total row and the card's total agree with the list
    // whatever valorMestre and valorDono hold.
    Dinheiro total;
    int n = 0;
    for (const ManutencaoReceptorPdf& r : d.receptoresSnapshot) {
        total += r.valor;
        // The last flag alternates down the table: false for the first receiver, true for the
        // second.
        linhas.push_back(PdfTheme::tableDataRow(
            al, {r.nome, r.perfil, fmtPctManutencao(r.pct) + QStringLiteral("%"), PdfTheme::fmtBrl(r.valor)},
            {std::nullopt, std::nullopt, std::nullopt, corDe(r.valor)}, false, n++ % 2 == 1));
    }
    linhas.push_back(
        PdfTheme::tableDataRow(al, {QString(), QString(), QStringLiteral("Total"), PdfTheme::fmtBrl(total)},
                               {std::nullopt, std::nullopt, std::nullopt, corDe(total)}, true));
    return PdfTheme::tableCard({{0, pdf::ColumnWidth::flex(3)},
                                {1, pdf::ColumnWidth::flex(2)},
                                {2, pdf::ColumnWidth::fixed(60)},
                                {3, pdf::ColumnWidth::fixed(90)}},
                               std::move(linhas), corDe(total), PdfTheme::fmtBrl(total),
                               QStringLiteral("Receptores"));
}

} // namespace

pdf::Document manutencaoFechamentoDocumento(const ManutencaoFechamentoPdfData& d, const PdfImages& images,
                                            const pdf::PageTheme& theme, const QDateTime& agora) {
    // A closed year without a recorded closing time falls back to the generation time. While the
    // year is open, fechadoEm is ignored even if set.
    const QString primeira =
        d.fechado ? QStringLiteral("Fechado em ") + PdfTheme::fmtDateTime(d.fechadoEm.value_or(agora))
                  : QStringLiteral("Prévia anual");
    std::vector<pdf::Block> conteudo{
        PdfTheme::header(images.icon, images.logo,
                         {primeira, QStringLiteral("Gerado em ") + PdfTheme::fmtDateTime(agora)},
                         d.barcoNome + QStringLiteral(" · ") + QString::number(d.ano),
                         QStringLiteral("Fechamento Manutenção")),
        pdf::gap(8), resultado(d), pdf::gap(8), distribuicao(d)};
    // The gap goes in together with the table, so without receivers the page does not end in an
    // empty space.
    if (!d.receptoresSnapshot.isEmpty()) {
        conteudo.push_back(pdf::gap(8));
        conteudo.push_back(receptores(d));
    }
    pdf::Document doc;
    doc.addPage({.theme = theme, .footer = PdfTheme::footerBuilder(agora), .content = std::move(conteudo)});
    return doc;
}

// The data is taken by value because the coroutine can suspend at each co_await, and a reference
// to the caller's object might dangle by the time it resumes. The clock is read after both loads.
QCoro::Task<pdf::Document> buildManutencaoFechamentoPdf(ManutencaoFechamentoPdfData data) {
    const PdfImages images = co_await PdfTheme::loadImages();
    const pdf::PageTheme theme = co_await PdfTheme::loadPageTheme();
    co_return manutencaoFechamentoDocumento(data, images, theme, QDateTime::currentDateTime());
}
