/*
 * Lays out a settlement as a PDF in one of four kinds: crew, owner, master's bonus or 14th salary.
 * buildAcertoPdf loads the images and page theme, montarAcertoPdf makes the document, and
 * _buildPdfSections picks the cards by `tipo` and puts the header before them. The cards take
 * their totals from AcertoPdfData and their details from loosely typed JSON records, read through
 * tolerant helpers. Where a record may lack a figure, the card works it out from others, and a
 * figure under its own key generally wins over that calculation. The card functions keep no state
 * between calls.
 */
#include "features/acertos/documents/acerto_pdf.h"

#include "design/tokens/app_fixed_colors.h"
#include "features/acertos/data/acerto_persistido.h"

#include <QJsonArray>
#include <cmath>

using namespace pdf;

namespace {

// Amounts read the way the stored records read them: numbers as they are, numeric text with a point, anything
// else 0. A document never fails on a value of the wrong kind.
double _asDouble(const QJsonValue& v) {
    return acerto_leitura::num(v);
}
Dinheiro _asDinheiro(const QJsonValue& v) {
    return acerto_leitura::dinheiro(v);
}

// Strings pass unchanged, numbers get up to 15 significant digits (12 gives "12", 0.1 gives "0.1")
// and booleans become words. Null, a missing key, an array or an object gives an empty string,
// which the callers treat as "not recorded".
QString textoDe(const QJsonValue& v) {
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// 0 or above green; below 0, or not a number, red.
QColor sinal(Dinheiro v) {
    return v >= Dinheiro() ? PdfTheme::colorPositive : PdfTheme::colorNegative;
}

// The sign is written by hand and the amount made absolute, so 50 and -50 print the same deduction
// and a negative record does not show two minus signs.
QString _fmtDeductionPdf(Dinheiro v) {
    return QStringLiteral("- ") + PdfTheme::fmtBrl(std::abs(v.valor()));
}

// A percentage or share count: no decimals when whole, else `decimais`.
QString pctTexto(double p, int decimais = 1) {
    return PdfTheme::fmtNum(p == std::trunc(p) ? 0 : decimais, p);
}

// "1 viagem", "0 viagens", "2 viagens".
QString viagensTexto(int n) {
    return n == 1 ? QStringLiteral("1 viagem") : QStringLiteral("%1 viagens").arg(n);
}

Block _gap() {
    return gap(8);
}

// Separates the rows of a section card. Its side margin of 10 equals the side padding of _rowItem,
// so the line starts and ends with the text.
Block _rowDivider() {
    return box({.fill = PdfTheme::rowDivider, .margin = Insets::symmetric(10, 0), .height = 0.5});
}

// The counterpart of _rowDivider for result cards: their own padding already insets the line, so
// its margin is vertical instead.
Block _resultDivider() {
    return box({.fill = PdfTheme::rowDivider, .margin = Insets::symmetric(0, 4), .height = 0.5});
}

// Marks the step from the parts to a total; the callers choose the thickness, 1 or 1.5.
Block totalRule(qreal espessura) {
    return box({.fill = PdfTheme::totalDivider, .margin = Insets::symmetric(0, 4), .height = espessura});
}

// The left column is expanded, so the label and its note take the width the amount leaves. An
// empty note adds no line, which keeps plain rows shorter.
Block _rowItem(const QString& label, const QString& note, const QString& valor, const QColor& cor) {
    std::vector<Block> esquerda{text(label, PdfTheme::body(9, FontWeight::Bold))};
    if (!note.isEmpty())
        esquerda.push_back(text(note, PdfTheme::muted(7.5)));
    return box(
        {.padding = Insets::symmetric(10, 5)},
        row({.spacing = 8}, {expanded(column({.crossAlign = CrossAlign::Start}, std::move(esquerda))),
                             text(valor, PdfTheme::body(9.5, FontWeight::Bold, cor), TextAlign::Right)}));
}

// The fixed 6 to 4 split keeps the amounts of successive rows in the same column. `bold` marks the
// closing row: it makes the label bold and raises the amount from 9.5 to 11; the amount itself is
// bold either way.
Block _finalRow(const QString& label, const QString& valor, const QColor& cor, bool bold = false) {
    return box(
        {.padding = Insets::symmetric(0, 3)},
        row({expanded(text(label, PdfTheme::body(9.5, bold ? FontWeight::Bold : FontWeight::Normal)), 6),
             expanded(text(valor, PdfTheme::body(bold ? 11 : 9.5, FontWeight::Bold, cor), TextAlign::Right),
                      4)}));
}

// A titled card whose title row and rule come back at the top of every page it continues on.
Block _sectionCard(std::vector<Block> linhas, const QColor& destaque, const QString& resumo,
                   const QString& titulo) {
    std::vector<TableRow> rows;
    // The title row and the rule below it are both marked to repeat and to stay with the next row.
    // Marking just one of them could part the heading from the first item at a page break.
    rows.push_back({.cells = {box({.padding = Insets::only(10, 8, 10, 6)},
                                  row({expanded(text(titulo, PdfTheme::cardTitle(11))),
                                       text(resumo, PdfTheme::body(11, FontWeight::Bold, destaque),
                                            TextAlign::Right)}))},
                    .repeat = true,
                    .keepWithNext = true});
    rows.push_back(
        {.cells = {box({.fill = PdfTheme::rowDivider, .height = 1})}, .repeat = true, .keepWithNext = true});
    // Giving each block its own table row lets the card continue on another page between items.
    // The blocks are moved out, so `linhas` must not be read after this loop.
    for (Block& l : linhas)
        rows.push_back({.cells = {std::move(l)}});
    // The card's box has no padding of its own, so this last row provides the space above the
    // bottom border.
    rows.push_back({.cells = {gap(4)}});
    return box({.fill = PdfTheme::white, .border = Border::all(1, PdfTheme::cardBorder), .radius = 8},
               table({.columnWidths = {{0, ColumnWidth::flex(1)}}, .rows = std::move(rows)}));
}

// The tinted card for headline results. Its column stretches the children to the full width, so
// rows with right-aligned amounts reach the card's inner edge.
Block resultCard(std::vector<Block> conteudo) {
    return box({.padding = Insets::all(12),
                .fill = PdfTheme::resultBg,
                .border = Border::all(1, PdfTheme::resultBorder),
                .radius = 8},
               column({.crossAlign = CrossAlign::Stretch}, std::move(conteudo)));
}

Block _miniBox(const QString& label, const QString& valor, const QColor& cor) {
    return box(
        {.padding = Insets::all(8),
         .fill = PdfTheme::white,
         .border = Border::all(1, PdfTheme::summaryBorder),
         .radius = 6},
        column({.crossAlign = CrossAlign::Start}, {text(label, PdfTheme::muted(8)), gap(2),
                                                   text(valor, PdfTheme::body(11, FontWeight::Bold, cor))}));
}

// Puts two boxes side by side in expanded cells; the stretch alignment gives them the same height
// even when one has taller content.
Block miniBoxes(Block a, Block b) {
    return row({.crossAlign = CrossAlign::Stretch},
               {expanded(std::move(a)), hgap(8), expanded(std::move(b))});
}

// Draws a percentage as a bar of two pieces whose widths are whole-number weights adding up to
// 10000, that is, hundredths of a percent. 37.5 gives 3750 for the fill and 6250 for the track.
Block _ratioBar(double pct) {
    // NaN is replaced before the clamp because std::clamp would let it through, and rounding it to
    // an integer has no defined result. A value above 100, such as expenses larger than revenue,
    // fills the bar.
    const double p = std::clamp(std::isnan(pct) ? 0.0 : pct, 0.0, 100.0);
    const int cheio = int(std::lround(p * 100));
    const QColor trilho = appFixed(AppFixed::kPdfTrack);
    const QColor preenchido = appFixed(AppFixed::kPdfTrackFill);
    std::vector<Block> partes;
    // A piece of weight zero is left out: 0 % draws the track alone and 100 % the fill alone. The
    // test is on the rounded weight, so 0.004 % counts as empty.
    if (cheio > 0)
        partes.push_back(expanded(box({.fill = preenchido, .radius = 2, .height = 6}), cheio));
    if (cheio < 10000)
        partes.push_back(expanded(box({.fill = trilho, .radius = 2, .height = 6}), 10000 - cheio));
    return box({.margin = Insets::symmetric(0, 4)}, row(std::move(partes)));
}

// Common builder of the plain tables. Each entry of `linhas` pairs the cell texts with their
// colours, and both must follow the column order of `colunas`, `alinhamentos` and `larguras`. Rows
// with an odd index get the alternate-row flag.
Block tabela(const QString& titulo, const QString& resumo, const QColor& corResumo,
             const QStringList& colunas, const QList<Qt::Alignment>& alinhamentos,
             std::map<int, ColumnWidth> larguras,
             const QList<QPair<QStringList, QList<std::optional<QColor>>>>& linhas) {
    std::vector<TableRow> rows{PdfTheme::tableHeader(colunas, alinhamentos)};
    for (qsizetype i = 0; i < linhas.size(); ++i)
        rows.push_back(
            PdfTheme::tableDataRow(alinhamentos, linhas[i].first, linhas[i].second, false, i % 2 == 1));
    return PdfTheme::tableCard(std::move(larguras), std::move(rows), corResumo, resumo, titulo);
}

// Column alignment shared by the trips table and the crew's advances table, which both end in an
// amount.
const QList<Qt::Alignment> kTresColunas{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};

// ---- header and shared sections ----

Block _header(const AcertoPdfData& d, const QImage& icon, const QImage& logo, const QDateTime& agora) {
    QStringList meta;
    // The preview mark wins over the number, so a preview that carries a number does not show it.
    // A document that is no preview and has a number of 0 or below shows neither.
    if (d.isPrevia)
        meta << QStringLiteral("Prévia");
    else if (d.numero > 0)
        meta << QStringLiteral("Acerto nº %1").arg(d.numero);
    meta << PdfTheme::fmtDate(d.dataInicio) + QStringLiteral(" a ") + PdfTheme::fmtDate(d.dataFim);
    if (d.fechadoEm) {
        // The closing time is tried as ISO text with milliseconds, then as plain ISO. Text that
        // neither form accepts falls back to the time of issue, so the line still has a date.
        QDateTime f = QDateTime::fromString(d.fechadoEm->trimmed(), Qt::ISODateWithMs);
        if (!f.isValid())
            f = QDateTime::fromString(d.fechadoEm->trimmed(), Qt::ISODate);
        meta << QStringLiteral("Fechado em ") + PdfTheme::fmtDateTime(f.isValid() ? f : agora);
    }
    meta << QStringLiteral("Gerado em ") + PdfTheme::fmtDateTime(agora);
    return PdfTheme::header(icon, logo, meta, d.barcoNome + QStringLiteral(" · ") + d.periodo,
                            AcertoPdfTipoLabel::label(d.tipo));
}

// Opening card of the crew and the owner documents. `dono` changes just the last pair of boxes:
// the owner's gross and net, or the crew's share and balance.
Block resultadoCard(const AcertoPdfData& d, bool dono) {
    const Dinheiro receitas = d.totalReceitas;
    // Both ratios are taken on revenue and stay 0 unless it is positive, which avoids dividing by
    // zero. With revenue 1000, expenses 750 and profit 250, the margin is 25 and the expenses 75.
    // The text shows the expense ratio unclamped, so 120 % reads as such while the bar is just
    // full.
    const double margem = receitas > Dinheiro() ? d.lucro / receitas * 100 : 0;
    const double despesas = receitas > Dinheiro() ? d.totalDespesas / receitas * 100 : 0;
    const QString viagens = viagensTexto(d.qtdViagens) + QStringLiteral(" · ") + d.periodo;
    return resultCard({
        text(QStringLiteral("Resultado líquido"),
             PdfTheme::body(9, FontWeight::Bold, appFixed(AppFixed::kPdfResultCaption))),
        gap(2),
        text(PdfTheme::fmtBrl(d.lucro), PdfTheme::body(20, FontWeight::Bold, sinal(d.lucro))),
        gap(2),
        text(viagens, PdfTheme::muted(8)),
        text(QStringLiteral("Margem do acerto: ") + PdfTheme::fmtNum(2, margem) + QLatin1Char('%'),
             PdfTheme::muted(8)),
        _ratioBar(despesas),
        text(QStringLiteral("Despesas sobre receita: ") + PdfTheme::fmtNum(2, despesas) + QLatin1Char('%'),
             PdfTheme::muted(8)),
        gap(6),
        miniBoxes(_miniBox(QStringLiteral("Receita Total"), PdfTheme::fmtBrl(d.totalReceitas),
                           PdfTheme::colorPositive),
                  _miniBox(QStringLiteral("Despesa Total"), PdfTheme::fmtBrl(d.totalDespesas),
                           PdfTheme::colorNegative)),
        gap(6),
        dono ? miniBoxes(_miniBox(QStringLiteral("Dono Bruto"), PdfTheme::fmtBrl(d.valorDonoBruto),
                                  sinal(d.valorDonoBruto)),
                         _miniBox(QStringLiteral("Dono Líquido"), PdfTheme::fmtBrl(d.valorDonoLiquido),
                                  sinal(d.valorDonoLiquido)))
             : miniBoxes(_miniBox(QStringLiteral("Valor Tripulação"), PdfTheme::fmtBrl(d.valorTripulacao),
                                  sinal(d.valorTripulacao)),
                         _miniBox(QStringLiteral("Saldo Tripulação"), PdfTheme::fmtBrl(d.saldoTripulacao),
                                  sinal(d.saldoTripulacao))),
    });
}

// Lists one row per trip record. The amount in the title is the settlement's own profit, taken
// from `d.lucro` and not summed from the rows.
Block viagensTable(const AcertoPdfData& d) {
    QList<QPair<QStringList, QList<std::optional<QColor>>>> linhas;
    for (const QJsonObject& v : d.viagens) {
        const Dinheiro lucro = _asDinheiro(v.value(QLatin1String("lucro")));
        linhas.append({{QStringLiteral("Viagem nº ") + textoDe(v.value(QLatin1String("num"))),
                        PdfTheme::fmtDate(textoDe(v.value(QLatin1String("data")))), PdfTheme::fmtBrl(lucro)},
                       {PdfTheme::textBody, PdfTheme::textMuted, sinal(lucro)}});
    }
    return tabela(QStringLiteral("Viagens do Acerto"), PdfTheme::fmtBrl(d.lucro), sinal(d.lucro),
                  {QStringLiteral("Viagem"), QStringLiteral("Data"), QStringLiteral("Lucro")}, kTresColunas,
                  {{0, ColumnWidth::flex(3)}, {1, ColumnWidth::flex(2)}, {2, ColumnWidth::fixed(90)}},
                  linhas);
}

// First row of both division cards. Zero counts as a profit, in line with the colour `sinal` gives
// it; a loss changes the label and still prints its signed amount.
Block lucroBrutoItem(const AcertoPdfData& d) {
    return _rowItem(d.lucro >= Dinheiro() ? QStringLiteral("Lucro Bruto") : QStringLiteral("Prejuízo Bruto"),
                    {}, PdfTheme::fmtBrl(d.lucro), sinal(d.lucro));
}

// ---- crew ----

Block divisaoTripulacaoCard(const AcertoPdfData& d) {
    // Shows how the crew's balance comes about: profit, crew percentage, advances, balance. The
    // amounts are printed as given in `d`; this card does no arithmetic of its own.
    std::vector<Block> linhas{
        lucroBrutoItem(d), _rowDivider(),
        _rowItem(QStringLiteral("Tripulação (") + pctTexto(d.pctTripulacao) + QStringLiteral("%)"), {},
                 PdfTheme::fmtBrl(d.valorTripulacao), sinal(d.valorTripulacao)),
        totalRule(1)};
    // The row and the divider after it are added together, so without advances the total rule is
    // followed directly by the balance.
    if (d.totalVales > Dinheiro()) {
        linhas.push_back(_rowItem(QStringLiteral("Vales antecipados"), {}, _fmtDeductionPdf(d.totalVales),
                                  PdfTheme::colorNegative));
        linhas.push_back(_rowDivider());
    }
    linhas.push_back(_rowItem(QStringLiteral("Saldo Tripulação"), {}, PdfTheme::fmtBrl(d.saldoTripulacao),
                              sinal(d.saldoTripulacao)));
    return _sectionCard(std::move(linhas), sinal(d.saldoTripulacao), PdfTheme::fmtBrl(d.saldoTripulacao),
                        QStringLiteral("Acerto da Tripulação"));
}

Block tripulacaoTable(const AcertoPdfData& d) {
    QList<QPair<QStringList, QList<std::optional<QColor>>>> linhas;
    // Summed from the listed salaries, so the figure in the title matches the rows below it.
    Dinheiro total;
    for (const QJsonObject& p : d.pescadores) {
        // A share count of 0 or below, which includes a missing one, leaves its cell blank. Whole
        // counts print without decimals and others with two.
        const double partes = _asDouble(p.value(QLatin1String("partes")));
        const Dinheiro salario = _asDinheiro(p.value(QLatin1String("salario")));
        total += salario;
        linhas.append({{textoDe(p.value(QLatin1String("nome"))), textoDe(p.value(QLatin1String("funcao"))),
                        partes > 0 ? pctTexto(partes, 2) : QString(), PdfTheme::fmtBrl(salario)},
                       {PdfTheme::textBody, PdfTheme::textMuted, PdfTheme::textMuted, sinal(salario)}});
    }
    return tabela(QStringLiteral("Tripulação"), PdfTheme::fmtBrl(total), sinal(total),
                  {QStringLiteral("Nome"), QStringLiteral("Funcão"), QStringLiteral("Partes"),
                   QStringLiteral("Salário")},
                  {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight},
                  {{0, ColumnWidth::flex(3)},
                   {1, ColumnWidth::flex(2)},
                   {2, ColumnWidth::fixed(60)},
                   {3, ColumnWidth::fixed(90)}},
                  linhas);
}

// Rows show absolute amounts, whatever sign was recorded, and the title carries the minus sign.
// That title comes from `d.totalVales` and is not summed here.
Block valesTable(const AcertoPdfData& d) {
    QList<QPair<QStringList, QList<std::optional<QColor>>>> linhas;
    for (const QJsonObject& v : d.vales) {
        linhas.append({{textoDe(v.value(QLatin1String("descricao"))),
                        PdfTheme::fmtDate(textoDe(v.value(QLatin1String("data")))),
                        PdfTheme::fmtBrl(std::abs(_asDouble(v.value(QLatin1String("valor")))))},
                       {PdfTheme::textBody, PdfTheme::textMuted, PdfTheme::colorNegative}});
    }
    return tabela(
        QStringLiteral("Vales Antecipados"), _fmtDeductionPdf(d.totalVales), PdfTheme::colorNegative,
        {QStringLiteral("Descrição"), QStringLiteral("Data"), QStringLiteral("Valor")}, kTresColunas,
        {{0, ColumnWidth::flex(3)}, {1, ColumnWidth::flex(2)}, {2, ColumnWidth::fixed(90)}}, linhas);
}

// Closes the crew document with the crew's share, the advances if there are some, and the balance.
// It uses the same fields as divisaoTripulacaoCard, so the two cards show the same figures.
Block finalTripulacaoCard(const AcertoPdfData& d) {
    std::vector<Block> c{text(QStringLiteral("Resultado Final"), PdfTheme::cardTitle()), gap(4),
                         _finalRow(QStringLiteral("Valor Tripulação"), PdfTheme::fmtBrl(d.valorTripulacao),
                                   sinal(d.valorTripulacao))};
    if (d.totalVales > Dinheiro()) {
        c.push_back(_resultDivider());
        c.push_back(_finalRow(QStringLiteral("Vales antecipados"), _fmtDeductionPdf(d.totalVales),
                              PdfTheme::colorNegative));
    }
    c.push_back(totalRule(1.5));
    c.push_back(_finalRow(QStringLiteral("Saldo Tripulação"), PdfTheme::fmtBrl(d.saldoTripulacao),
                          sinal(d.saldoTripulacao), true));
    return resultCard(std::move(c));
}

// ---- owner ----

Dinheiro _receptorParte(const AcertoPdfData& d, const QJsonObject& r) {
    // The test is for the key, not for its value, so a recorded share of 0 is kept. Without the
    // key the share is the receiver's percentage of the owner's gross amount: 40 % of 5000 gives
    // 2000.
    if (r.contains(QLatin1String("parte")))
        return _asDinheiro(r.value(QLatin1String("parte")));
    return d.valorDonoBruto * _asDouble(r.value(QLatin1String("pct"))) / 100;
}
// Expected as a positive sum, because _receptorSaldo subtracts it; a missing key reads as 0.
Dinheiro _receptorTotalVales(const QJsonObject& r) {
    return _asDinheiro(r.value(QLatin1String("total_vales")));
}
// Signed: a positive amount carried from before raises the receiver's balance and a negative one
// lowers it.
Dinheiro _receptorSaldoAnterior(const QJsonObject& r) {
    return _asDinheiro(r.value(QLatin1String("saldo_anterior")));
}
Dinheiro _receptorSaldo(const AcertoPdfData& d, const QJsonObject& r) {
    // A recorded balance is returned as it stands, even 0. Otherwise it is the share minus
    // advances plus the earlier balance: 2000 - 300 + (-100) gives 1600. The receivers' card and
    // the owner's final card both go through here, so they agree.
    if (r.contains(QLatin1String("valor")))
        return _asDinheiro(r.value(QLatin1String("valor")));
    return _receptorParte(d, r) - _receptorTotalVales(r) + _receptorSaldoAnterior(r);
}

QString nomeReceptor(const QJsonObject& r) {
    const QString nome = textoDe(r.value(QLatin1String("usuario")));
    return nome.isEmpty() ? QStringLiteral("Receptor") : nome;
}

// Goes from the profit to the owner's gross and then net amount. The net amount also serves as the
// card's summary, so the result can be read from the title row.
Block divisaoDonoCard(const AcertoPdfData& d) {
    return _sectionCard({lucroBrutoItem(d), _rowDivider(),
                         _rowItem(QStringLiteral("Dono (") + pctTexto(d.pctDono) + QStringLiteral("%)"), {},
                                  PdfTheme::fmtBrl(d.valorDonoBruto), sinal(d.valorDonoBruto)),
                         totalRule(1.5),
                         _rowItem(QStringLiteral("Dono Líquido"), {}, PdfTheme::fmtBrl(d.valorDonoLiquido),
                                  sinal(d.valorDonoLiquido))},
                        sinal(d.valorDonoLiquido), PdfTheme::fmtBrl(d.valorDonoLiquido),
                        QStringLiteral("Divisão do Dono"));
}

// One line of a receiver's calculation. `bold` affects the label alone, since the amount is bold
// in either case.
Block _receptorCalcLinePdf(const QString& label, const QString& valor, const QColor& cor, bool bold = false) {
    return box({.padding = Insets::symmetric(0, 2)},
               row({expanded(text(label, bold ? PdfTheme::body(9, FontWeight::Bold) : PdfTheme::muted(9))),
                    text(valor, PdfTheme::body(9, FontWeight::Bold, cor), TextAlign::Right)}));
}

// Block for one receiver: name, percentage with the profile when there is one, then the steps from
// share to balance. The steps use the same helpers as _receptorSaldo, so recorded values and
// fallbacks are chosen alike.
Block _receptorCalculoItemPdf(const AcertoPdfData& d, const QJsonObject& r) {
    const QString pct = pctTexto(_asDouble(r.value(QLatin1String("pct")))) + QLatin1Char('%');
    const QString perfil = textoDe(r.value(QLatin1String("perfil")));
    const Dinheiro parte = _receptorParte(d, r);
    const Dinheiro vales = _receptorTotalVales(r);
    const Dinheiro anterior = _receptorSaldoAnterior(r);
    const Dinheiro saldo = _receptorSaldo(d, r);
    std::vector<Block> c{
        text(textoDe(r.value(QLatin1String("usuario"))), PdfTheme::body(9.5, FontWeight::Bold)),
        text(perfil.isEmpty() ? pct : pct + QStringLiteral(" · ") + perfil, PdfTheme::muted(7.5)), gap(4),
        _receptorCalcLinePdf(QStringLiteral("Parte do lucro (") + pct + QLatin1Char(')'),
                             PdfTheme::fmtBrl(parte), sinal(parte))};
    // Advances appear just when positive, as they are a deduction.
    if (vales > Dinheiro())
        c.push_back(_receptorCalcLinePdf(QStringLiteral("Vales / retiradas"), _fmtDeductionPdf(vales),
                                         PdfTheme::colorNegative));
    // The earlier balance is tested against zero instead, because a debt carried over must show as
    // well as a credit.
    if (anterior != Dinheiro())
        c.push_back(_receptorCalcLinePdf(QStringLiteral("Saldo anterior"), PdfTheme::fmtBrl(anterior),
                                         sinal(anterior)));
    c.push_back(box({.fill = PdfTheme::rowDivider, .margin = Insets::symmetric(0, 3), .height = 0.5}));
    c.push_back(_receptorCalcLinePdf(QStringLiteral("Saldo do receptor"), PdfTheme::fmtBrl(saldo),
                                     sinal(saldo), true));
    return box({.padding = Insets::symmetric(10, 6)},
               column({.crossAlign = CrossAlign::Stretch}, std::move(c)));
}

// The title's amount is the sum of the receivers' balances, including a negative one, which
// reduces it. The divider goes before each block but the first, so the card does not start with a
// line.
Block receptoresCard(const AcertoPdfData& d) {
    std::vector<Block> blocos;
    Dinheiro total;
    for (qsizetype i = 0; i < d.receptores.size(); ++i) {
        if (i > 0)
            blocos.push_back(_rowDivider());
        blocos.push_back(_receptorCalculoItemPdf(d, d.receptores[i]));
        total += _receptorSaldo(d, d.receptores[i]);
    }
    return _sectionCard(std::move(blocos), sinal(total), PdfTheme::fmtBrl(total),
                        QStringLiteral("Cálculo dos Receptores"));
}

Block receptoresValesTable(const QList<QJsonObject>& grupos) {
    QList<QPair<QStringList, QList<std::optional<QColor>>>> linhas;
    Dinheiro total;
    for (const QJsonObject& g : grupos) {
        total += Dinheiro(g.value(QLatin1String("total")).toDouble());
        for (const QJsonValue& item : g.value(QLatin1String("itens")).toArray()) {
            const QJsonObject o = item.toObject();
            linhas.append(
                {{g.value(QLatin1String("receptor")).toString(),
                  o.value(QLatin1String("descricao")).toString(),
                  PdfTheme::fmtDate(o.value(QLatin1String("data")).toString()),
                  _fmtDeductionPdf(Dinheiro(o.value(QLatin1String("valor")).toDouble()))},
                 {PdfTheme::textBody, PdfTheme::textBody, PdfTheme::textMuted, PdfTheme::colorNegative}});
        }
    }
    return tabela(QStringLiteral("Vales / retiradas dos receptores"), _fmtDeductionPdf(total),
                  PdfTheme::colorNegative,
                  {QStringLiteral("Receptor"), QStringLiteral("Descrição"), QStringLiteral("Data"),
                   QStringLiteral("Valor")},
                  {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight},
                  {{0, ColumnWidth::flex(2)},
                   {1, ColumnWidth::flex(3)},
                   {2, ColumnWidth::flex(1)},
                   {3, ColumnWidth::fixed(90)}},
                  linhas);
}

// Closes the owner document with the owner's gross amount, the withdrawals when positive, the
// remaining balance and then one line per receiver.
Block finalDonoCard(const AcertoPdfData& d) {
    std::vector<Block> c{
        text(QStringLiteral("Resultado Final"), PdfTheme::cardTitle()), gap(4),
        _finalRow(QStringLiteral("Valor Dono"), PdfTheme::fmtBrl(d.valorDonoBruto), sinal(d.valorDonoBruto))};
    if (d.totalRetiradas > Dinheiro()) {
        c.push_back(_resultDivider());
        c.push_back(_finalRow(QStringLiteral("Retiradas do dono"), _fmtDeductionPdf(d.totalRetiradas),
                              PdfTheme::colorNegative));
    }
    c.push_back(totalRule(1.5));
    // Withdrawals come off the net amount, not off the gross amount shown in the first row: a net
    // of 3000 with withdrawals of 500 leaves 2500.
    const Dinheiro saldo = d.valorDonoLiquido - d.totalRetiradas;
    c.push_back(_finalRow(QStringLiteral("Saldo Dono"), PdfTheme::fmtBrl(saldo), sinal(saldo), true));
    // The receivers' balances follow as separate results; they are not part of the owner's balance
    // above.
    if (!d.receptores.isEmpty()) {
        c.push_back(_resultDivider());
        for (const QJsonObject& r : d.receptores) {
            const Dinheiro s = _receptorSaldo(d, r);
            c.push_back(
                _finalRow(QStringLiteral("Saldo ") + nomeReceptor(r), PdfTheme::fmtBrl(s), sinal(s), true));
        }
    }
    return resultCard(std::move(c));
}

} // namespace

// Collects the receivers' advances in normalised form for receptoresValesTable. Groups follow the
// order of `d.receptores`, and two receivers with the same name stay separate. A receiver with no
// usable entry gives no group, so an empty result tells _buildPdfSections to leave the table out.
QList<QJsonObject> _receptoresValesAgrupados(const AcertoPdfData& d) {
    QList<QJsonObject> grupos;
    for (const QJsonObject& r : d.receptores) {
        const QJsonValue vales = r.value(QLatin1String("vales"));
        if (!vales.isArray())
            continue;
        QString nome = textoDe(r.value(QLatin1String("usuario"))).trimmed();
        if (nome.isEmpty())
            nome = QStringLiteral("Receptor");
        QJsonArray itens;
        double total = 0;
        for (const QJsonValue& v : vales.toArray()) {
            if (!v.isObject())
                continue;
            const QJsonObject o = v.toObject();
            // Numeric text is accepted here and stored as a number below. An amount that cannot be
            // read becomes 0, and such an entry is dropped together with the real zeros.
            const double valor = _asDouble(o.value(QLatin1String("valor")));
            if (valor == 0)
                continue;
            // The default text replaces a missing or null description; a recorded empty string
            // stays empty.
            const QJsonValue desc = o.value(QLatin1String("descricao"));
            itens.append(QJsonObject{{QStringLiteral("descricao"), desc.isUndefined() || desc.isNull()
                                                                       ? QStringLiteral("Vale / retirada")
                                                                       : textoDe(desc)},
                                     {QStringLiteral("data"), textoDe(o.value(QLatin1String("data")))},
                                     {QStringLiteral("valor"), valor}});
            // Accumulated after the zero test, so the total covers exactly the entries kept: 100,
            // an unreadable one and 50 give 150.
            total += valor;
        }
        if (!itens.isEmpty())
            grupos.append({{QStringLiteral("receptor"), nome},
                           {QStringLiteral("total"), total},
                           {QStringLiteral("itens"), itens}});
    }
    return grupos;
}

namespace {

// ---- master's bonus ----

bool _asBool(const QJsonValue& v) {
    // A JSON boolean counts as itself and the text "true" counts in upper or lower case.
    // Everything else is false, including null and the number 1, whose text is "1".
    if (v.isBool())
        return v.toBool();
    if (v.isUndefined())
        return false;
    return textoDe(v).toLower() == QLatin1String("true");
}

// Keeps the objects of an array in their order and drops other elements; what is no array gives an
// empty list. Callers can then read fields without checking the kind of each element.
QList<QJsonObject> mapasDe(const QJsonValue& v) {
    QList<QJsonObject> out;
    if (!v.isArray())
        return out;
    for (const QJsonValue& e : v.toArray()) {
        if (e.isObject())
            out.append(e.toObject());
    }
    return out;
}

QList<QJsonObject> _bonusMestreFaixas(const AcertoPdfData& d) {
    return mapasDe(d.bonusMestreSnapshot.value(QLatin1String("faixas")));
}

QString partesTexto(double partes) {
    return pctTexto(partes, 2);
}

// Picks the first usable description of a bonus tier: its own label, trigger and bonus joined, the
// trigger alone, or the number of shares, so 2 gives "2 partes". A bonus text without a trigger is
// not used. An empty result is possible, and the tier table then numbers the row.
QString _bonusMestreFaixaLabel(const QJsonObject& f) {
    const QString label = textoDe(f.value(QLatin1String("label")));
    const QString gatilho = textoDe(f.value(QLatin1String("gatilho")));
    const QString bonus = textoDe(f.value(QLatin1String("bonus")));
    const double partes = _asDouble(f.value(QLatin1String("partes")));
    if (!label.isEmpty())
        return label;
    if (!gatilho.isEmpty() && !bonus.isEmpty())
        return gatilho + QStringLiteral(" · ") + bonus;
    if (!gatilho.isEmpty())
        return gatilho;
    if (partes > 0)
        return partesTexto(partes) + QStringLiteral(" partes");
    return {};
}

// The label recorded for the reached tier comes first. Without it, the first tier marked as
// reached is described, even if that description is empty. The recorded trigger is used when no
// tier is marked.
QString _bonusMestreFaixaAtingidaLabel(const AcertoPdfData& d) {
    const QString label = textoDe(d.bonusMestreSnapshot.value(QLatin1String("faixa_label")));
    if (!label.isEmpty())
        return label;
    for (const QJsonObject& f : _bonusMestreFaixas(d)) {
        if (_asBool(f.value(QLatin1String("atingida"))))
            return _bonusMestreFaixaLabel(f);
    }
    return textoDe(d.bonusMestreSnapshot.value(QLatin1String("faixa_gatilho")));
}

// Tells a recorded value from a missing one, which reading it cannot do because both 0 and a
// missing key read as 0. A key holding null counts as present. The key must be Latin-1 text.
bool tem(const QJsonObject& o, const char* chave) {
    return o.contains(QLatin1String(chave));
}
double numSnap(const QJsonObject& o, const char* chave) {
    return _asDouble(o.value(QLatin1String(chave)));
}
Dinheiro dinheiroSnap(const QJsonObject& o, const char* chave) {
    return _asDinheiro(o.value(QLatin1String(chave)));
}

// The bonus amount alone decides between the paid and unpaid forms; the snapshot adds nothing but
// the tier's name. A positive bonus with no tier name still reads as reached, without the colon.
Block _bonusMestreResumoCard(const AcertoPdfData& d) {
    const bool temBonus = d.bonusMestreValor > Dinheiro();
    const QString faixa = _bonusMestreFaixaAtingidaLabel(d);
    return resultCard(
        {text(QStringLiteral("Bônus a pagar"), PdfTheme::cardTitle()), gap(4),
         temBonus ? text(PdfTheme::fmtBrl(d.bonusMestreValor),
                         PdfTheme::body(20, FontWeight::Bold, PdfTheme::colorPositive))
                  : text(QStringLiteral("—"), PdfTheme::body(20, FontWeight::Bold, PdfTheme::textMuted)),
         gap(2),
         text(temBonus ? (faixa.isEmpty() ? QStringLiteral("Meta atingida")
                                          : QStringLiteral("Meta atingida: ") + faixa)
                       : QStringLiteral("Lucro mensal abaixo da menor faixa de bônus"),
              PdfTheme::muted(8))});
}

Block _bonusMestreBaseCard(const AcertoPdfData& d) {
    const QJsonObject& s = d.bonusMestreSnapshot;
    // A recorded month count below 1, which includes a missing one, gives way to the settlement's
    // own count.
    int meses = acerto_leitura::inteiro(s.value(QLatin1String("meses_acerto")));
    if (meses < 1)
        meses = d.mesesAcerto;
    // The recorded average wins, even when it is 0. Otherwise the profit is divided by the months,
    // 9000 over 3 giving 3000, and a count still below 1 gives 0 instead of a division by zero.
    const Dinheiro mensal = tem(s, "lucro_mensal") ? dinheiroSnap(s, "lucro_mensal")
                            : meses < 1            ? Dinheiro()
                                                   : d.lucro / meses;
    return _sectionCard(
        {_rowItem(QStringLiteral("Lucro do acerto"), {}, PdfTheme::fmtBrl(d.lucro), sinal(d.lucro)),
         _rowDivider(),
         _rowItem(QStringLiteral("Meses do acerto"), {},
                  meses == 1 ? QStringLiteral("1 mês") : QStringLiteral("%1 meses").arg(meses),
                  PdfTheme::textBody),
         _rowDivider(),
         _rowItem(QStringLiteral("Lucro mensal médio"), {}, PdfTheme::fmtBrl(mensal), sinal(mensal))},
        sinal(mensal), PdfTheme::fmtBrl(mensal), QStringLiteral("Cálculo base"));
}

// Lists the configured tiers in recorded order, with the reached ones highlighted. Without tiers
// the table keeps its header and says that none was reached.
Block _bonusMestreFaixasCard(const AcertoPdfData& d) {
    const QList<Qt::Alignment> al{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
    std::vector<TableRow> rows{PdfTheme::tableHeader(
        {QStringLiteral("Faixa"), QStringLiteral("Gatilho"), QStringLiteral("Status")}, al)};
    const QList<QJsonObject> faixas = _bonusMestreFaixas(d);
    for (qsizetype i = 0; i < faixas.size(); ++i) {
        const QJsonObject& f = faixas[i];
        const bool atingida = _asBool(f.value(QLatin1String("atingida")));
        // A tier that yields no description is named by its position counted from 1, so the second
        // row becomes "Faixa 2".
        const QString label = _bonusMestreFaixaLabel(f);
        const double partes = _asDouble(f.value(QLatin1String("partes")));
        rows.push_back(
            PdfTheme::tableDataRow(al,
                                   {label.isEmpty() ? QStringLiteral("Faixa %1").arg(i + 1) : label,
                                    partes > 0 ? partesTexto(partes) + QStringLiteral(" partes") : QString(),
                                    atingida ? QStringLiteral("Atingida") : QStringLiteral("—")},
                                   {PdfTheme::textBody, PdfTheme::textMuted,
                                    atingida ? PdfTheme::colorPositive : PdfTheme::textMuted},
                                   atingida, i % 2 == 1));
    }
    // Uses the same choice as _bonusMestreResumoCard, so the title here and the headline card name
    // the same tier.
    const QString atingida = _bonusMestreFaixaAtingidaLabel(d);
    return PdfTheme::tableCard(
        {{0, ColumnWidth::flex(3)}, {1, ColumnWidth::flex(2)}, {2, ColumnWidth::fixed(80)}}, std::move(rows),
        atingida.isEmpty() ? PdfTheme::textMuted : PdfTheme::colorPositive,
        atingida.isEmpty() ? QStringLiteral("Nenhuma atingida") : atingida,
        QStringLiteral("Faixas configuradas"));
}

// Explains the value of one share once the bonus shares are added. Each figure falls back on its
// own when its key is missing, so a partly filled snapshot still gives a complete card.
Block _bonusMestreDetalheCard(const AcertoPdfData& d) {
    const QJsonObject& s = d.bonusMestreSnapshot;
    const Dinheiro tripulacao = tem(s, "valor_trip") ? dinheiroSnap(s, "valor_trip") : d.valorTripulacao;
    double base = 0;
    // Without a recorded base, the shares of the listed crew are added up.
    if (tem(s, "total_partes_base")) {
        base = numSnap(s, "total_partes_base");
    } else {
        for (const QJsonObject& p : d.pescadores)
            base += _asDouble(p.value(QLatin1String("partes")));
    }
    // With 10 base shares and 2 bonus shares the total is 12.
    const double total =
        tem(s, "total_partes_com_bonus") ? numSnap(s, "total_partes_com_bonus") : d.bonusMestrePartes + base;
    // Continuing that example, a crew amount of 12000 over 12 shares gives 1000 each. A total of 0
    // or below gives 0 instead of a division. The bonus in the card's title is the given
    // `d.bonusMestreValor`, not a product worked out here.
    const Dinheiro porParte = tem(s, "valor_por_parte") ? dinheiroSnap(s, "valor_por_parte")
                              : total > 0               ? tripulacao / total
                                                        : Dinheiro();
    return _sectionCard(
        {_rowItem(QStringLiteral("Valor tripulação"), {}, PdfTheme::fmtBrl(tripulacao), sinal(tripulacao)),
         _rowDivider(),
         _rowItem(QStringLiteral("Partes base (tripulação)"), {}, PdfTheme::fmtNum(2, base),
                  PdfTheme::textBody),
         _rowDivider(),
         _rowItem(QStringLiteral("Partes do bônus"), {},
                  QStringLiteral("+") + PdfTheme::fmtNum(2, d.bonusMestrePartes), PdfTheme::colorPositive),
         _rowDivider(),
         _rowItem(QStringLiteral("Total partes c/ bônus"), {}, PdfTheme::fmtNum(2, total),
                  PdfTheme::textBody),
         _rowDivider(),
         _rowItem(QStringLiteral("Valor por parte"), {}, PdfTheme::fmtBrl(porParte), sinal(porParte))},
        sinal(d.bonusMestreValor), PdfTheme::fmtBrl(d.bonusMestreValor), QStringLiteral("Cálculo do Bônus"));
}

// Takes the place of the detailed calculation when there is no bonus. The monthly average is the
// recorded one, else the profit over the settlement's months, and 0 when there are fewer than one.
Block _bonusMestreSemBonusCard(const AcertoPdfData& d) {
    const QJsonObject& s = d.bonusMestreSnapshot;
    const Dinheiro mensal = tem(s, "lucro_mensal") ? dinheiroSnap(s, "lucro_mensal")
                            : d.mesesAcerto < 1    ? Dinheiro()
                                                   : d.lucro / d.mesesAcerto;
    return _sectionCard({_rowItem(QStringLiteral("Lucro mensal médio insuficiente"),
                                  QStringLiteral("Não atingiu nenhuma faixa de bônus configurada."),
                                  PdfTheme::fmtBrl(mensal), sinal(mensal))},
                        PdfTheme::textMuted, QStringLiteral("Sem bônus"),
                        QStringLiteral("Resultado do Bônus"));
}

// ---- 14th salary ----

QList<QJsonObject> _bonusDecimoPescadores(const AcertoPdfData& d) {
    return mapasDe(d.bonusDecimoSnapshot.value(QLatin1String("pescadores")));
}

// The accumulated owner profit can stand under either of two keys, and the first is used whenever
// it is present, even at 0. With neither key the result is 0.
Dinheiro acumuladoDecimo(const QJsonObject& s) {
    return tem(s, "lucro_dono_acumulado") ? dinheiroSnap(s, "lucro_dono_acumulado")
                                          : dinheiroSnap(s, "parte_dono_acumulada");
}

Block _bonusDecimoResumoCard(const AcertoPdfData& d) {
    const QJsonObject& s = d.bonusDecimoSnapshot;
    QString status;
    // Without a snapshot there is no goal to compare with, so the status just tells a preview from
    // a closed settlement.
    if (s.isEmpty()) {
        status = d.isPrevia ? QStringLiteral("Prévia") : QStringLiteral("Fechado");
    } else {
        // The recorded flag decides when present. Otherwise the accumulated share is compared with
        // the proportional goal, and being equal counts as reached.
        const bool dentro = tem(s, "dentro_da_meta") ? _asBool(s.value(QLatin1String("dentro_da_meta")))
                                                     : dinheiroSnap(s, "parte_dono_acumulada") >=
                                                           dinheiroSnap(s, "meta_proporcional");
        status = dentro ? QStringLiteral("Meta atingida") : QStringLiteral("Abaixo da meta");
    }
    // Whether an amount is shown depends on the value to pay, not on the goal status, so the two
    // lines of the card are chosen independently.
    const bool temValor = d.bonusDecimoValor > Dinheiro();
    return resultCard(
        {text(QStringLiteral("Total 14º a pagar"), PdfTheme::cardTitle()), gap(4),
         temValor ? text(PdfTheme::fmtBrl(d.bonusDecimoValor),
                         PdfTheme::body(20, FontWeight::Bold, PdfTheme::colorPositive))
                  : text(QStringLiteral("Sem valor a pagar"),
                         PdfTheme::body(16, FontWeight::Bold, PdfTheme::textMuted)),
         gap(2),
         text(status + QStringLiteral(" · ") + viagensTexto(d.qtdViagens) + QStringLiteral(" · ") + d.periodo,
              PdfTheme::muted(8))});
}

// Summary text and colour shared by the goal card and the crew card, so both titles state the same
// total.
QPair<QString, QColor> resumoDecimo(const AcertoPdfData& d) {
    if (d.bonusDecimoValor > Dinheiro())
        return {PdfTheme::fmtBrl(d.bonusDecimoValor), PdfTheme::colorPositive};
    return {QStringLiteral("Sem valor"), PdfTheme::textMuted};
}

// Shows the annual goal, the owner's accumulated profit and the part of the goal due for the
// months passed. The note under the profit tells how many trips were counted and, when recorded,
// the owner's percentage.
Block _bonusDecimoMetaCard(const AcertoPdfData& d) {
    const QJsonObject& s = d.bonusDecimoSnapshot;
    const Dinheiro meta = dinheiroSnap(s, "meta_anual");
    const int meses = acerto_leitura::inteiro(s.value(QLatin1String("meses_passados")));
    Dinheiro proporcional = dinheiroSnap(s, "meta_proporcional");
    // A proportional goal that is missing or not positive is worked out from the annual one:
    // 120000 / 12 * 5 months gives 50000. With 0 months the recorded value is left as it is.
    if (!(proporcional > Dinheiro()) && meses != 0)
        proporcional = meta / 12 * meses;
    int viagens = acerto_leitura::inteiro(s.value(QLatin1String("viagens_consideradas")));
    // A recorded trip count below 1, which includes a missing one, is replaced by the settlement's
    // count.
    if (viagens < 1)
        viagens = d.qtdViagens;
    const double pct = numSnap(s, "pct_dono");
    QString nota = viagensTexto(viagens) + QStringLiteral(" fechadas");
    if (pct > 0)
        nota += QStringLiteral(" · DRE × ") + pctTexto(pct) + QStringLiteral("% do dono");
    const auto [resumo, cor] = resumoDecimo(d);
    return _sectionCard(
        {_rowItem(QStringLiteral("Meta anual"), {}, PdfTheme::fmtBrl(meta), PdfTheme::textBody),
         _rowDivider(),
         _rowItem(QStringLiteral("Lucro do dono acumulado"), nota, PdfTheme::fmtBrl(acumuladoDecimo(s)),
                  PdfTheme::textBody),
         _rowDivider(),
         _rowItem(QStringLiteral("Meta proporcional"), QStringLiteral("Meta ÷ 12 × %1 meses").arg(meses),
                  PdfTheme::fmtBrl(proporcional), PdfTheme::textMuted)},
        cor, resumo, QStringLiteral("Cálculo do 14º"));
}

// Coloured banner that tells whether the goal was met. It uses two yardsticks: the percentage is
// measured against the whole annual goal, the difference against the proportional one.
Block _bonusDecimoStatusCard(const AcertoPdfData& d) {
    const QJsonObject& s = d.bonusDecimoSnapshot;
    const Dinheiro meta = dinheiroSnap(s, "meta_anual");
    const Dinheiro proporcional = dinheiroSnap(s, "meta_proporcional");
    const Dinheiro acumulado = acumuladoDecimo(s);
    // The recorded flag wins; without it, reaching the proportional goal exactly is enough.
    const bool dentro = tem(s, "dentro_da_meta") ? _asBool(s.value(QLatin1String("dentro_da_meta")))
                                                 : acumulado >= proporcional;
    // With 60000 accumulated and an annual goal of 120000 this gives 50 %, which can still be
    // within the goal part-way through the year. An annual goal of 0 or below gives 0 instead of a
    // division.
    const double pct = tem(s, "percent_meta") ? numSnap(s, "percent_meta")
                       : meta > Dinheiro()    ? acumulado / meta * 100
                                              : 0.0;
    // In the same example a proportional goal of 50000 leaves a difference of 10000.
    const Dinheiro diferenca =
        tem(s, "diferenca_meta") ? dinheiroSnap(s, "diferenca_meta") : acumulado - proporcional;
    const QColor cor = dentro ? PdfTheme::colorPositive : PdfTheme::colorNegative;
    // The sign is written as text, so a shortfall is made absolute first to avoid a second minus.
    // The colour follows `dentro`, not the sign of this difference.
    const QString valor = diferenca >= Dinheiro()
                              ? QStringLiteral("+ ") + PdfTheme::fmtBrl(diferenca)
                              : QStringLiteral("- ") + PdfTheme::fmtBrl(std::abs(diferenca.valor()));
    return box(
        {.padding = Insets::all(12),
         .fill = dentro ? PdfTheme::badgeGreenBg : PdfTheme::negBg,
         .border = Border::all(1, dentro ? PdfTheme::cardBorder : PdfTheme::negBorder),
         .radius = 8},
        row({.spacing = 8},
            {expanded(column(
                 {.crossAlign = CrossAlign::Start},
                 {text(dentro ? QStringLiteral("Dentro da meta") : QStringLiteral("Abaixo da meta"),
                       PdfTheme::body(10, FontWeight::Bold, cor)),
                  text(PdfTheme::fmtNum(1, pct) + QStringLiteral("% da meta anual"), PdfTheme::muted(8))})),
             text(valor, PdfTheme::body(11, FontWeight::Bold, cor), TextAlign::Right)}));
}

// One row per crew member with the amount to pay. The title's total comes from
// `d.bonusDecimoValor` through resumoDecimo and is not summed from the rows.
Block _bonusDecimoPescadoresCard(const AcertoPdfData& d) {
    std::vector<Block> linhas;
    const QList<QJsonObject> pescadores = _bonusDecimoPescadores(d);
    for (qsizetype i = 0; i < pescadores.size(); ++i) {
        const QJsonObject& p = pescadores[i];
        if (i > 0)
            linhas.push_back(_rowDivider());
        // Gathers the parts that exist, so the joined note has no stray separator when the role or
        // the salary is missing.
        QStringList nota;
        const QString funcao = textoDe(p.value(QLatin1String("funcao")));
        if (!funcao.isEmpty())
            nota << funcao;
        // Tests the key and not the amount, so a recorded salary of 0 is printed.
        if (tem(p, "salario"))
            nota << QStringLiteral("Salário ") + PdfTheme::fmtBrl(dinheiroSnap(p, "salario"));
        // Zero is shown muted here, unlike with `sinal`, which would colour it green as if there
        // were something to pay.
        const Dinheiro valor = dinheiroSnap(p, "valor");
        linhas.push_back(_rowItem(textoDe(p.value(QLatin1String("nome"))), nota.join(QStringLiteral(" · ")),
                                  PdfTheme::fmtBrl(valor),
                                  valor > Dinheiro()   ? PdfTheme::colorPositive
                                  : valor < Dinheiro() ? PdfTheme::colorNegative
                                                       : PdfTheme::textMuted));
    }
    const auto [resumo, cor] = resumoDecimo(d);
    return _sectionCard(std::move(linhas), cor, resumo, QStringLiteral("Pescadores e 14º a pagar"));
}

// The first three cards are common to both outcomes. The last one depends on the same test as the
// headline card, so a paid bonus comes with its calculation and an unpaid one with the reason.
std::vector<Block> bonusSecoes(const AcertoPdfData& d) {
    std::vector<Block> out{_bonusMestreResumoCard(d), _bonusMestreBaseCard(d), _bonusMestreFaixasCard(d)};
    out.push_back(d.bonusMestreValor > Dinheiro() ? _bonusMestreDetalheCard(d) : _bonusMestreSemBonusCard(d));
    return out;
}

std::vector<Block> decimoSecoes(const AcertoPdfData& d) {
    std::vector<Block> out{_bonusDecimoResumoCard(d)};
    // The further cards take their goal figures from the snapshot; without one they would print
    // zeros as if these had been recorded, so the summary stands alone.
    if (!d.bonusDecimoSnapshot.isEmpty()) {
        out.push_back(_bonusDecimoMetaCard(d));
        out.push_back(_bonusDecimoStatusCard(d));
        if (!_bonusDecimoPescadores(d).isEmpty())
            out.push_back(_bonusDecimoPescadoresCard(d));
    }
    return out;
}

} // namespace

// Chooses and orders the sections of one document. Optional tables are left out when their list is
// empty, which avoids cards with a heading and no rows; the summary, division and final cards of
// the crew and owner documents are present in any case.
std::vector<Block> _buildPdfSections(const AcertoPdfData& d, const QImage& icon, const QImage& logo,
                                     const QDateTime& agora) {
    std::vector<Block> secoes;
    // There is no default branch: a kind added without a case here would give a page with the
    // header and nothing below it.
    switch (d.tipo) {
    case AcertoPdfTipo::tripulacao:
        secoes.push_back(resultadoCard(d, false));
        if (!d.viagens.isEmpty())
            secoes.push_back(viagensTable(d));
        secoes.push_back(divisaoTripulacaoCard(d));
        if (!d.pescadores.isEmpty())
            secoes.push_back(tripulacaoTable(d));
        if (!d.vales.isEmpty())
            secoes.push_back(valesTable(d));
        secoes.push_back(finalTripulacaoCard(d));
        break;
    // The braces give `grupos` its own scope; without them the later case labels would jump over
    // its initialisation, which C++ rejects.
    case AcertoPdfTipo::dono: {
        secoes.push_back(resultadoCard(d, true));
        if (!d.viagens.isEmpty())
            secoes.push_back(viagensTable(d));
        secoes.push_back(divisaoDonoCard(d));
        if (!d.receptores.isEmpty())
            secoes.push_back(receptoresCard(d));
        // Grouped once, both to decide whether the table is needed and to fill it. The receivers'
        // list alone does not tell, since receivers may have no usable advances.
        const QList<QJsonObject> grupos = _receptoresValesAgrupados(d);
        if (!grupos.isEmpty())
            secoes.push_back(receptoresValesTable(grupos));
        secoes.push_back(finalDonoCard(d));
        break;
    }
    case AcertoPdfTipo::bonusMestre:
        secoes = bonusSecoes(d);
        break;
    case AcertoPdfTipo::bonusDecimo:
        secoes = decimoSecoes(d);
        break;
    }
    std::vector<Block> out{_header(d, icon, logo, agora), _gap()};
    // The sections are moved, not copied, so `secoes` is spent afterwards. Gaps go between
    // sections and not after the last; three sections give header, gap and then five more blocks.
    for (size_t i = 0; i < secoes.size(); ++i) {
        out.push_back(std::move(secoes[i]));
        if (i + 1 < secoes.size())
            out.push_back(_gap());
    }
    return out;
}

// The synchronous part of the work: it loads nothing and does not read the clock. One `emitidoEm`
// goes to both header and footer, so they cannot show different times, and a caller can fix it for
// a repeatable result.
Document montarAcertoPdf(const AcertoPdfData& d, const PdfImages& imagens, const PageTheme& tema,
                         const QDateTime& emitidoEm) {
    Document doc;
    doc.addPage({.theme = tema,
                 .footer = PdfTheme::footerBuilder(emitidoEm),
                 .content = _buildPdfSections(d, imagens.icon, imagens.logo, emitidoEm)});
    return doc;
}

// `d` is taken by value so that the data live in the coroutine while the images and theme load; a
// reference could outlast the caller's object. The time of issue is read after both loads, just
// before the layout.
QCoro::Task<Document> buildAcertoPdf(AcertoPdfData d) {
    const PdfImages imagens = co_await PdfTheme::loadImages();
    const PageTheme tema = co_await PdfTheme::loadPageTheme();
    co_return montarAcertoPdf(d, imagens, tema, QDateTime::currentDateTime());
}
