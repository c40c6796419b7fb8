/*
 * Lays out the statement of a reserve box as a PDF document: a header, a summary card and a table
 * of movements with a running balance. buildCaixaExtratoPdf waits for the images and the page
 * theme, then hands them with the current time to caixaExtratoDocumento, which puts the blocks
 * together without loading anything. The summary and the table's last row both take their totals
 * from the methods of CaixaExtratoPdfData, so they print the same figures.
 */
#include "features/financeiro/documents/caixa_extrato_pdf_builder.h"

#include <algorithm>

// The sum is made afresh at each call, so it follows changes to movimentos; an empty list gives
// zero.
Dinheiro CaixaExtratoPdfData::totalEntradas() const {
    Dinheiro t;
    for (const MovimentoCaixa& m : movimentos)
        if (m.tipo == QLatin1String("entrada"))
            t += m.valor;
    return t;
}

Dinheiro CaixaExtratoPdfData::totalSaidas() const {
    Dinheiro t;
    for (const MovimentoCaixa& m : movimentos)
        if (m.tipo == QLatin1String("saida"))
            t += m.valor;
    return t;
}

namespace {

QColor corDoSaldo(Dinheiro saldo) {
    // Zero takes the positive colour, so an empty box is not shown as a loss.
    return saldo >= Dinheiro() ? PdfTheme::colorPositive : PdfTheme::colorNegative;
}

pdf::Block cabecalho(const CaixaExtratoPdfData& d, const PdfImages& images, const QDateTime& geradoEm) {
    return PdfTheme::header(
        images.icon, images.logo,
        {QStringLiteral("Extrato completo"), QStringLiteral("Gerado em ") + PdfTheme::fmtDateTime(geradoEm)},
        d.subtitulo + QStringLiteral(" · ") + d.barcoNome, d.titulo);
}

pdf::Block metrica(const QString& rotulo, const QString& valor, const QColor& cor) {
    pdf::BoxStyle caixa;
    caixa.padding = pdf::Insets::all(8);
    caixa.fill = PdfTheme::white;
    caixa.border = pdf::Border::all(0.8, PdfTheme::rowDivider);
    caixa.radius = 6;
    // The box is wrapped in expanded because resumo sets these cells side by side, two to a row.
    return pdf::expanded(
        pdf::box(caixa, pdf::column({pdf::text(rotulo, PdfTheme::muted(7)), pdf::gap(3),
                                     pdf::text(valor, PdfTheme::body(8.7, pdf::FontWeight::Bold, cor))})));
}

pdf::Block resumo(const CaixaExtratoPdfData& d) {
    // Held in a variable because saldoFinal walks the movements twice, and both the figure and its
    // colour need it.
    const Dinheiro final = d.saldoFinal();
    pdf::BoxStyle cartao;
    cartao.padding = pdf::Insets::all(12);
    cartao.fill = PdfTheme::resultBg;
    cartao.border = pdf::Border::all(1, PdfTheme::resultBorder);
    cartao.radius = 10;
    const pdf::RowOptions linha{.spacing = 6, .crossAlign = pdf::CrossAlign::Stretch};
    return pdf::box(
        cartao,
        pdf::column({pdf::text(QStringLiteral("Resumo"), PdfTheme::cardTitle()), pdf::gap(8),
                     pdf::row(linha, {metrica(QStringLiteral("Saldo Inicial"),
                                              PdfTheme::fmtBrl(d.saldoInicial), PdfTheme::textBody),
                                      metrica(QStringLiteral("Total Entradas"),
                                              PdfTheme::fmtBrl(d.totalEntradas()), PdfTheme::colorPositive)}),
                     pdf::gap(6),
                     // "Total Saías" is the statement's own label, as printed since its first version.
                     pdf::row(linha, {metrica(QStringLiteral("Total Saías"),
                                              PdfTheme::fmtBrl(d.totalSaidas()), PdfTheme::colorNegative),
                                      metrica(QStringLiteral("Saldo Final"), PdfTheme::fmtBrl(final),
                                              corDoSaldo(final))})}));
}

pdf::Block tabela(const CaixaExtratoPdfData& d) {
    // Sorting works on a copy, since the data is const and its movements may come in any order.
    QList<MovimentoCaixa> ordenados = d.movimentos;
    // The dates are compared as text, which gives time order for dates written year first. The
    // stable sort leaves movements with equal dates in the order received, so the running balance
    // within a day follows the list.
    std::stable_sort(ordenados.begin(), ordenados.end(),
                     [](const MovimentoCaixa& a, const MovimentoCaixa& b) { return a.data < b.data; });
    const QList<Qt::Alignment> al{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight,
                                  Qt::AlignRight};
    const QString traco = QStringLiteral("—");
    // Typed as an optional so that both branches of the colour choices below have the same type.
    const std::optional<QColor> apagado = PdfTheme::textMuted;
    std::vector<pdf::TableRow> linhas{
        PdfTheme::tableHeader({QStringLiteral("Data"), QStringLiteral("Descrição"), QStringLiteral("Entrada"),
                               QStringLiteral("Saída"), QStringLiteral("Saldo")},
                              al)};
    // The opening balance has a row of its own ahead of the movements, so an empty statement still
    // shows where the balance starts.
    linhas.push_back(PdfTheme::tableDataRow(
        al, {traco, QStringLiteral("Saldo inicial"), traco, traco, PdfTheme::fmtBrl(d.saldoInicial)},
        {apagado, std::nullopt, apagado, apagado, std::nullopt}, true, false));
    // The balance moves on row by row in the sorted order: from 100,00, an entrada of 50,00 shows
    // 150,00 and then a saida of 30,00 shows 120,00. Changing the row order changes the balances
    // printed beside the rows.
    Dinheiro saldo = d.saldoInicial;
    // Counts movement rows alone, so the last flag of tableDataRow is false for the first
    // movement, true for the second, and so on in turn.
    int n = 0;
    for (const MovimentoCaixa& m : ordenados) {
        const bool entrada = m.tipo == QLatin1String("entrada");
        saldo += entrada ? m.valor : -m.valor;
        linhas.push_back(PdfTheme::tableDataRow(
            al,
            {PdfTheme::fmtDate(m.data), m.descricao, entrada ? PdfTheme::fmtBrl(m.valor) : traco,
             entrada ? traco : PdfTheme::fmtBrl(m.valor), PdfTheme::fmtBrl(saldo)},
            {apagado, std::nullopt, entrada ? std::optional<QColor>(PdfTheme::colorPositive) : apagado,
             entrada ? apagado : std::optional<QColor>(PdfTheme::colorNegative), corDoSaldo(saldo)},
            false, n++ % 2 == 1));
    }
    // The closing figure comes from saldoFinal, as in resumo, and not from the running saldo.
    const Dinheiro final = d.saldoFinal();
    linhas.push_back(PdfTheme::tableDataRow(
        al,
        {QString(), QStringLiteral("Total"), PdfTheme::fmtBrl(d.totalEntradas()),
         PdfTheme::fmtBrl(d.totalSaidas()), PdfTheme::fmtBrl(final)},
        {std::nullopt, std::nullopt, PdfTheme::colorPositive, PdfTheme::colorNegative, corDoSaldo(final)},
        true, false));
    QString titulo = QStringLiteral("Extrato de movimentos");
    // Twelve movements give "Extrato de movimentos (12)"; with none, the title stays without a
    // count.
    if (!d.movimentos.isEmpty())
        titulo += QStringLiteral(" (%1)").arg(d.movimentos.size());
    // The fixed columns take 80 + 3 × 90 = 350 of the width, and the description gets what is
    // left.
    return PdfTheme::tableCard({{0, pdf::ColumnWidth::fixed(80)},
                                {1, pdf::ColumnWidth::flex(3)},
                                {2, pdf::ColumnWidth::fixed(90)},
                                {3, pdf::ColumnWidth::fixed(90)},
                                {4, pdf::ColumnWidth::fixed(90)}},
                               std::move(linhas), corDoSaldo(final), PdfTheme::fmtBrl(final), titulo);
}

} // namespace

pdf::Document caixaExtratoDocumento(const CaixaExtratoPdfData& data, const PdfImages& images,
                                    const pdf::PageTheme& theme, const QDateTime& geradoEm) {
    pdf::Document doc;
    // Header and footer are built from the same geradoEm, so they cannot show different times.
    doc.addPage({.theme = theme,
                 .footer = PdfTheme::footerBuilder(geradoEm),
                 .content = {cabecalho(data, images, geradoEm), pdf::gap(8), resumo(data), pdf::gap(8),
                             tabela(data)}});
    return doc;
}

// The data is taken by value because the coroutine is suspended while it loads; a reference could
// outlive the caller's object by the time the layout reads it.
QCoro::Task<pdf::Document> buildCaixaExtratoPdf(CaixaExtratoPdfData data) {
    const PdfImages images = co_await PdfTheme::loadImages();
    const pdf::PageTheme theme = co_await PdfTheme::loadPageTheme();
    // The clock is read after both loads, so the printed time is that of the layout and not of the
    // request.
    co_return caixaExtratoDocumento(data, images, theme, QDateTime::currentDateTime());
}
