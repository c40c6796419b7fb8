/*
 * Checks the PDF theme and the page layout at two levels. Many tests compute a DocumentLayout and
 * compare the positions, styles and texts of its drawing operations with the page format; a few
 * save the PDF and let poppler's command-line tools read it back, so pdftotext and pdffonts must
 * be installed. layoutOf() turns blocks into a layout, and textOps() and textOp() pick text
 * operations out of it. The tests near the end check the theme's money, number and date texts
 * without building a document.
 */
#include "pdf_test_document.h"
#include "support/wait.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

using namespace pdf;
using namespace pdftest;

namespace {

// A fixed issue time lets the tests spell out the whole footer, "05/03/2024 14:07", instead of
// reading the clock.
const QDateTime kIssued(QDate(2024, 3, 5), QTime(14, 7));
// Enough rows for a first page, a middle page that both continues and is continued, and a last
// page. The tests that use it expect exactly 3 pages, so a change of row height, margins or header
// card can call for another number here.
constexpr int kThreePagesOfRows = 75;

// Lays the blocks out as one section in the app's page theme, without writing a PDF. With the
// default, empty footer builder the pages carry no footer text, so a test can compare a page's
// whole text list.
DocumentLayout layoutOf(std::vector<Block> content, PageBuilder footer = {}) {
    Document doc;
    doc.addPage({.theme = testsupport::await(PdfTheme::loadPageTheme()),
                 .footer = std::move(footer),
                 .content = std::move(content)});
    return doc.layout();
}

// The text operations of one page (counted from 0) in the layout's order, which the tests rely on
// when they index the result. The pointers lead into the layout passed in, so it must outlive
// them: don't pass a temporary.
std::vector<const DrawOp*> textOps(const DocumentLayout& layout, int page) {
    std::vector<const DrawOp*> out;
    for (const auto& op : layout.pages.at(page).layout.ops)
        if (op.kind == DrawOp::Kind::Text)
            out.push_back(&op);
    return out;
}

// The first operation, in page order, whose text equals the given one exactly; null when there is
// none. A wrapped line is an operation of its own, so finding a text here also proves that it was
// drawn whole on one line. The pointer is valid only while the layout lives.
const DrawOp* textOp(const DocumentLayout& layout, const QString& text) {
    for (const auto& page : layout.pages)
        for (const auto& op : page.layout.ops)
            if (op.kind == DrawOp::Kind::Text && op.text == text)
                return &op;
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies the rows that
// its namesake reads with QFETCH.
class TstPdfLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void threePagesShowPageOfCountAndOneIssueTime() {
        const Document doc = settlementDocument(kThreePagesOfRows, PdfTheme::footerBuilder(kIssued));
        QTemporaryDir dir;
        const QByteArray bytes = doc.save();
        // Set QUILLMAR_PDF_DUMP=/path/doc.pdf to look at the document (pdftoppm -png -r 60).
        if (const QString dump = qEnvironmentVariable("QUILLMAR_PDF_DUMP"); !dump.isEmpty()) {
            QFile out(dump);
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
        }
        const auto pages = pdfPages(dir, bytes);
        // pdfPages() splits pdftotext's output at the form feeds between pages. If the tool fails,
        // its error text comes back as a single page, so this count fails as well.
        QCOMPARE(pages.size(), 3);
        const DocumentLayout layout = doc.layout();
        for (int i = 0; i < 3; ++i) {
            // pdftotext folds runs of blanks, so the exact line is read from the layout.
            QVERIFY2(pages[i].simplified().contains(
                         QStringLiteral("Pagina %1 de 3 · Emitido em 05/03/2024 14:07").arg(i + 1)),
                     qPrintable(pages[i].right(200)));
            // The footer is the last text of its page in the layout, hence back(). The layout
            // keeps the two blanks on each side of the dot, which simplified() reduced to one in
            // the check above.
            QCOMPARE(layout.texts(i).back(),
                     QStringLiteral("Pagina %1 de 3  ·  Emitido em 05/03/2024 14:07").arg(i + 1));
        }
        const DrawOp* footer =
            textOp(layout, QStringLiteral("Pagina 2 de 3  ·  Emitido em 05/03/2024 14:07"));
        QCOMPARE(footer->style.size, 7.0);
        QCOMPARE(footer->style.color, PdfTheme::textMuted);
        const PageFormat f = PdfTheme::desktopPageFormat();
        // The side margins are equal, so the middle of the page (595.28 / 2 = 297.64 points) is
        // also the middle of the text area. QCOMPARE would ask for nearly identical doubles; the
        // tolerance absorbs rounding in the text's measured width.
        QVERIFY(qAbs(footer->rect.center().x() - f.width / 2) < 0.01);
    }

    void tableHeaderRepeatsAndEveryRowIsPrintedOnce() {
        const DocumentLayout layout = settlementDocument(kThreePagesOfRows, {}).layout();
        // The header card comes first and holds four texts: title, subtitle and two meta lines.
        // The table card's own texts therefore start at index 4 on the first page.
        QCOMPARE(int(layout.pages.size()), 3);
        // On the first page the header row follows the card's title and summary; later pages start with it.
        QCOMPARE(layout.texts(0).mid(4, 5),
                 (QStringList{"Lançamentos", "R$ 1.234,50", "Data", "Descrição", "Valor"}));
        // This document has no footer or page header, so a continued page begins directly with the
        // repeated labels. The count of 1 rules out a second header row further down, and the
        // card's title must not come back.
        for (int page = 1; page < 3; ++page) {
            QCOMPARE(layout.texts(page).mid(0, 3), kHeaderLabels);
            QCOMPARE(layout.texts(page).count(QStringLiteral("Descrição")), 1);
            QVERIFY(!layout.texts(page).contains(QStringLiteral("Lançamentos")));
        }
        // Row texts are gathered page by page in drawing order. The blank after "Lançamento" keeps
        // the card's title, "Lançamentos", out of the list. The right size together with the right
        // text at each index shows that no row was lost, doubled or moved at a page break.
        QStringList printed;
        for (int page = 0; page < 3; ++page)
            for (const QString& t : layout.texts(page))
                if (t.startsWith(QStringLiteral("Lançamento ")))
                    printed << t;
        QCOMPARE(printed.size(), kThreePagesOfRows);
        for (int i = 0; i < kThreePagesOfRows; ++i)
            QCOMPARE(printed[i], QStringLiteral("Lançamento %1").arg(i));
    }

    void cardIsDrawnAroundItsPartOnEveryPage() {
        const DocumentLayout layout =
            settlementDocument(kThreePagesOfRows, PdfTheme::footerBuilder(kIssued)).layout();
        const PageFormat f = PdfTheme::desktopPageFormat();
        for (int page = 0; page < 3; ++page) {
            // The table card is recognised by the colour of its top border; if several boxes on a
            // page match, the last one is kept.
            const DrawOp* card = nullptr;
            for (const auto& op : layout.pages[page].layout.ops)
                if (op.kind == DrawOp::Kind::Box && op.border.top.color == PdfTheme::cardBorder)
                    card = &op;
            QVERIFY2(card, qPrintable(QString::number(page)));
            // Each part has the rounded corners of a whole card, so a table split over pages
            // doesn't look like one frame cut open.
            QCOMPARE(card->radius, 8.0);
            QVERIFY(card->rect.top() >= f.margins.top - 0.01);
            // The card stops above the footer, which sits on the bottom margin.
            const DrawOp* footer = textOp(
                layout, QStringLiteral("Pagina %1 de 3  ·  Emitido em 05/03/2024 14:07").arg(page + 1));
            QVERIFY(footer);
            QVERIFY(card->rect.bottom() < footer->rect.top() - 8);
            // With A4 and 20 mm margins the footer must end no lower than 841.89 - 56.69 = 785.20
            // points from the top.
            QVERIFY(footer->rect.bottom() <= f.height - f.margins.bottom + 0.01);
        }
    }

    void fontsAreEmbedded() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fonts.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settlementDocument(3, PdfTheme::footerBuilder(kIssued)).save());
        // Closing flushes the buffered bytes; pdffonts runs as another process and would otherwise
        // find an incomplete file.
        file.close();
        const QStringList lines = runTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
        // A subset font is usually listed with a tag before its name, as in "ABCDEF+Roboto-Bold".
        // Matching from the start of the line therefore expects the plain font name.
        for (const QString& font : {QStringLiteral("Roboto-Regular"), QStringLiteral("Roboto-Bold")}) {
            const auto it = std::find_if(lines.begin(), lines.end(),
                                         [&](const QString& l) { return l.startsWith(font); });
            // The check below splits the line at blanks. A type of two words, such as "CID
            // TrueType", fills pieces 1 and 2, so the encoding is piece 3 and "emb" is piece 4. A
            // type of one word would shift the columns by one.
            QVERIFY2(it != lines.end(), qPrintable(lines.join(u'\n')));
            // Columns: name type encoding emb sub uni ...
            QCOMPARE(it->split(QLatin1Char(' '), Qt::SkipEmptyParts).value(4), QStringLiteral("yes"));
        }
    }

    void footerKeepsTheTimeReadWhenItWasBuilt() {
        // Without an argument the builder takes the current time. It is called once here and then
        // used for every page, so the pages must agree on the time.
        const PageBuilder footer = PdfTheme::footerBuilder();
        const QString expected = PdfTheme::fmtDateTime(QDateTime::currentDateTime());
        // The margins leave 841.89 - 2 * 56.69 = 728.50 points of height. Two boxes of 500 can't
        // share that, which forces a second page and so a second footer to compare.
        const DocumentLayout layout = layoutOf({box({.height = 500}), box({.height = 500})}, footer);
        QVERIFY(layout.pages.size() >= 2);
        QStringList times;
        for (size_t page = 0; page < layout.pages.size(); ++page)
            times << layout.texts(int(page)).back().section(QStringLiteral("Emitido em "), 1);
        // Only the part after "Emitido em " was collected, since the page number differs from page
        // to page. One entry left over means that all the pages show the same time.
        times.removeDuplicates();
        QCOMPARE(times.size(), 1);
        // The minute may turn between the two reads; both ran within a second of each other.
        QVERIFY2(times.front() == expected ||
                     times.front() == PdfTheme::fmtDateTime(QDateTime::currentDateTime()),
                 qPrintable(times.front()));
    }

    void pageHeadersKnowTheCountAndBlocksStackInOrder() {
        Document doc;
        doc.addPage({.theme = testsupport::await(PdfTheme::loadPageTheme()),
                     .header =
                         [](const PageContext& page) {
                             return text(
                                 QStringLiteral("Folha %1/%2").arg(page.pageNumber).arg(page.pagesCount));
                         },
                     .content = {
                         box({.padding = Insets::all(10), .border = Border::all(2, Qt::red)}, text("dentro")),
                         divider({.thickness = 1, .color = Qt::blue, .spaceAbove = 3, .spaceBelow = 5}),
                         column({.spacing = 7}, {text("um"), text("dois")}),
                         box({.height = 1200}),
                         text("fim"),
                     }});
        const DocumentLayout layout = doc.layout();
        QCOMPARE(int(layout.pages.size()), 3);
        // The page header is the first text of its page. "Folha 1/3" on the first page shows that
        // the builder is given the final page count, which is known only once the content has been
        // divided.
        for (int page = 0; page < 3; ++page)
            QCOMPARE(layout.texts(page).front(), QStringLiteral("Folha %1/3").arg(page + 1));
        // pageOf() counts from 0, so 2 is the third page. The box of 1200 points is taller than
        // the 728 between the margins and pushes "fim" that far.
        QCOMPARE(layout.pageOf("fim"), 2);
        const PageFormat f = PdfTheme::desktopPageFormat();
        const DrawOp* inside = textOp(layout, "dentro");
        const DrawOp* header = textOp(layout, "Folha 1/3");
        // Border 2 + padding 10 on each side, under the page header.
        QCOMPARE(inside->rect.left(), f.margins.left + 12);
        QCOMPARE(inside->rect.top(), header->rect.bottom() + 12);
        const DrawOp* rule = nullptr;
        for (const auto& op : layout.pages[0].layout.ops)
            if (op.kind == DrawOp::Kind::Box && op.fill == QColor(Qt::blue))
                rule = &op;
        QVERIFY(rule);
        // The padded box ends 12 points below its text (padding 10, border 2) and the divider adds
        // spaceAbove, 3. The rule thus starts 15 points under "dentro", with no other gap between
        // the blocks.
        QCOMPARE(rule->rect.top(), inside->rect.bottom() + 12 + 3);
        QCOMPARE(rule->rect.width(), f.width - f.margins.horizontal());
        QCOMPARE(textOp(layout, "um")->rect.top(), rule->rect.bottom() + 5);
        // The column's spacing lies between its children only: "um" starts right after the
        // divider's spaceBelow of 5, and the 7 points come before "dois".
        QCOMPARE(textOp(layout, "dois")->rect.top(), textOp(layout, "um")->rect.bottom() + 7);
    }

    void headerCardStacksIdentityTitleSubtitleAndMeta() {
        const PdfImages images = testsupport::await(PdfTheme::loadImages());
        const DocumentLayout layout =
            layoutOf({PdfTheme::header(images.icon, images.logo, {"Período: 03/2024", "Gerado em 05/03/2024"},
                                       "Barco Estrela · 03/2024", "Acerto Tripulação")});
        QCOMPARE(layout.texts(0), (QStringList{"Acerto Tripulação", "Barco Estrela · 03/2024",
                                               "Período: 03/2024", "Gerado em 05/03/2024"}));
        const auto& ops = layout.pages[0].layout.ops;
        // Pictures are kept in drawing order: the icon is index 0 and the logo index 1. The card
        // itself is found by its fill colour.
        std::vector<const DrawOp*> pictures;
        const DrawOp* card = nullptr;
        for (const auto& op : ops) {
            if (op.kind == DrawOp::Kind::Image)
                pictures.push_back(&op);
            if (op.kind == DrawOp::Kind::Box && op.fill == PdfTheme::navyDeep)
                card = &op;
        }
        QVERIFY(card);
        QCOMPARE(card->radius, 8.0);
        QCOMPARE(int(pictures.size()), 2);
        QCOMPARE(pictures[0]->rect.size(), QSizeF(34, 34));
        QCOMPARE(pictures[1]->rect.height(), 19.0);
        QCOMPARE(pictures[1]->rect.left(), pictures[0]->rect.right() + 8);
        // The logo has a fixed height of 19 points and a width that follows the image's
        // proportions: an image of 200 by 50 pixels would be 19 * 200 / 50 = 76 points wide.
        // Starting the product with 19.0 keeps the division from being done in integers.
        QVERIFY(qAbs(pictures[1]->rect.width() - 19.0 * images.logo.width() / images.logo.height()) < 0.01);
        QCOMPARE(pictures[0]->rect.topLeft(), card->rect.topLeft() + QPointF(12, 12));

        // Same order as the text list compared above: 0 is the title, 1 the subtitle, 2 and 3 the
        // meta lines.
        const auto texts = textOps(layout, 0);
        QCOMPARE(texts[0]->style.size, 14.0);
        QCOMPARE(texts[0]->style.color, PdfTheme::greenTitle);
        QCOMPARE(texts[0]->style.weight, FontWeight::Bold);
        QCOMPARE(texts[1]->style.color, PdfTheme::white);
        QCOMPARE(texts[2]->style.size, 8.0);
        QCOMPARE(texts[2]->style.color, PdfTheme::textMeta);
        QCOMPARE(texts[0]->rect.left(), card->rect.left() + 12);
        // Meta lines follow each other with no gap.
        QCOMPARE(texts[3]->rect.top(), texts[2]->rect.bottom());
        // The card ends 12 points under its last meta line, the same inset as at its left and top,
        // so here the text decides the card's height and not the pictures.
        QVERIFY(qAbs(card->rect.bottom() - 12 - texts[3]->rect.bottom()) < 0.01);
    }

    void tableCardWithoutColumnsOrRows_data() {
        QTest::addColumn<int>("cellsPerRow");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QStringList>("expected");
        // Both cases pass the summary "R$ 9,00" to tableCard(), yet neither expected list holds
        // it. With a single column, or none, there is no separate last column for it beside the
        // title.
        QTest::newRow("one cell per row: no summary") << 1 << 2 << QStringList{"Caixa", "linha 0", "linha 1"};
        QTest::newRow("no rows: title and rule only") << 0 << 0 << QStringList{"Caixa"};
    }
    void tableCardWithoutColumnsOrRows() {
        QFETCH(int, cellsPerRow);
        QFETCH(int, rowCount);
        QFETCH(QStringList, expected);
        std::vector<TableRow> rows;
        // No alignments or colours are given, so the cells have to fall back on defaults. With
        // rowCount 0 the loop leaves the list empty and cellsPerRow has no effect.
        for (int i = 0; i < rowCount; ++i)
            rows.push_back(
                PdfTheme::tableDataRow({}, QStringList(cellsPerRow, QStringLiteral("linha %1").arg(i)), {}));
        const DocumentLayout layout =
            layoutOf({PdfTheme::tableCard({}, rows, PdfTheme::colorNegative, "R$ 9,00", "Caixa")});
        QCOMPARE(layout.texts(0), expected);
        // Counts the lines of 1 point in the divider colour. The result must be 1 for two rows as
        // well as for none: it is the line that belongs to the title, not one per row.
        int rules = 0;
        for (const auto& op : layout.pages[0].layout.ops)
            if (op.kind == DrawOp::Kind::Box && op.fill == PdfTheme::rowDivider && op.rect.height() == 1.0)
                ++rules;
        QCOMPARE(rules, 1);
    }

    void tableCardPutsSummaryInTheLastColumn() {
        const QList<Qt::Alignment> al{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
        // No column widths are passed, so only the row's three cells tell how many columns there
        // are and which one is the last.
        const DocumentLayout layout =
            layoutOf({PdfTheme::tableCard({}, {PdfTheme::tableDataRow(al, {"a", "b", "c"}, {})},
                                          PdfTheme::colorNegative, "- R$ 9,00", "Caixa")});
        const DrawOp* summary = textOp(layout, QStringLiteral("- R$ 9,00"));
        const DrawOp* title = textOp(layout, QStringLiteral("Caixa"));
        QVERIFY(summary && title);
        QCOMPARE(summary->style.color, PdfTheme::colorNegative);
        QCOMPARE(summary->style.size, 11.0);
        QCOMPARE(summary->style.weight, FontWeight::Bold);
        // Card border 1 + right inset 8 from the content edge.
        const PageFormat f = PdfTheme::desktopPageFormat();
        QVERIFY(qAbs(summary->rect.right() - (f.width - f.margins.right - 1 - 8)) < 0.05);
        // The title mirrors the summary on the left: margin 56.69, border 1 and inset 8 put it at
        // 65.69 points.
        QCOMPARE(title->rect.left(), f.margins.left + 1 + 8);
        QCOMPARE(title->style.size, 11.0);
        QCOMPARE(title->style.weight, FontWeight::Bold);
    }

    void dataRowColoursFallBackToBodyText() {
        const QList<Qt::Alignment> al{Qt::AlignLeft, Qt::AlignCenter, Qt::AlignRight};
        // One colour for three cells: the cells past the end of the colour list take the body
        // colour. The first flag makes the text bold, the second gives the row its tinted fill;
        // lancamentosCard() sets the second for odd rows.
        TableRow row =
            PdfTheme::tableDataRow(al, {"um", "dois", "três"}, {PdfTheme::colorNegative}, true, true);
        QCOMPARE(row.fill, std::optional<QColor>(PdfTheme::pageBg));
        // Only header rows are marked to repeat on the following pages. A data row with this flag
        // would be printed again after a page break.
        QVERIFY(!row.repeat);
        const DocumentLayout layout = layoutOf({table({.rows = {row}})});
        QCOMPARE(textOp(layout, "um")->style.color, PdfTheme::colorNegative);
        QCOMPARE(textOp(layout, "dois")->style.color, PdfTheme::textBody);
        QCOMPARE(textOp(layout, "três")->style.color, PdfTheme::textBody);
        QCOMPARE(textOp(layout, "três")->style.weight, FontWeight::Bold);
        QCOMPARE(textOp(layout, "três")->style.size, 9.0);
        // Right-aligned cell: the text ends 8 points before the table's right edge.
        const PageFormat f = PdfTheme::desktopPageFormat();
        QVERIFY(qAbs(textOp(layout, "três")->rect.right() - (f.width - f.margins.right - 8)) < 0.05);
        QCOMPARE(textOp(layout, "um")->rect.left(), f.margins.left + 8);
        // Without the tint flag the fill is absent rather than white, so the background behind the
        // row stays visible.
        QCOMPARE(PdfTheme::tableDataRow(al, {"x"}, {}).fill, std::nullopt);
    }

    void rowSharesFreeWidthByFlex() {
        const DocumentLayout layout =
            layoutOf({row({expanded(text("A"), 2), expanded(text("B"), 1), text("fixo")})});
        const PageFormat f = PdfTheme::desktopPageFormat();
        const qreal fixedWidth = textOp(layout, "fixo")->rect.width();
        // Width is given to "fixo" first and the rest is shared 2 to 1. If "fixo" took 21.89 of
        // the 481.89 points between the margins, 460 would be free: A gets 306.67, and B starts
        // that far from the left margin.
        const qreal free = f.width - f.margins.horizontal() - fixedWidth;
        QVERIFY(qAbs(textOp(layout, "B")->rect.left() - (f.margins.left + free * 2 / 3)) < 0.01);
        QVERIFY(qAbs(textOp(layout, "fixo")->rect.left() - (f.margins.left + free)) < 0.01);
    }

    void longTextWrapsInsideItsColumn() {
        const QString words = QStringLiteral("palavra ").repeated(30).trimmed();
        const DocumentLayout layout = layoutOf({table({.columnWidths = {{0, ColumnWidth::fixed(100)}},
                                                       .rows = {{.cells = {text(words), text("lado")}}}})});
        const auto lines = textOps(layout, 0);
        QVERIFY(lines.size() > 5);
        QStringList wrapped;
        for (const DrawOp* op : lines) {
            // "lado" is in the second column, which the limit of 100 points doesn't cover.
            if (op->text == QStringLiteral("lado"))
                continue;
            QVERIFY(op->rect.width() <= 100.01);
            wrapped << op->text;
        }
        // Joining the lines with single blanks must restore the text, so a line may end only
        // between words, with none dropped or cut.
        QCOMPARE(wrapped.join(u' '), words);
    }

    // Narrow columns keep a date, a figure and "R$" with its figure whole (the column widens, the flexible
    // ones give up the room), and a table's title runs across the columns instead of being cut to letters.
    void figuresDatesAndTitlesAreNeverCut() {
        // The fixed widths below, 24 and 40 points, are narrower than the date and the money
        // figures placed in them. Keeping to those widths would cut the texts, so the columns have
        // to grow at the expense of the flexible one.
        const QList<Qt::Alignment> al{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight};
        std::vector<TableRow> rows{PdfTheme::tableHeader({"Data", "Pescador", "Total", "Saldo"}, al)};
        for (int i = 0; i < 3; ++i)
            rows.push_back(
                PdfTheme::tableDataRow(al,
                                       {"01/12/2026", QStringLiteral("Pescador número %1").arg(i),
                                        PdfTheme::fmtBrl(20965117.28), PdfTheme::fmtBrl(-471082.65)},
                                       {}));
        const QString resumo = QStringLiteral("Resultado do período: ") + PdfTheme::fmtBrl(471082.65);
        Document doc;
        doc.addPage({.theme = testsupport::await(PdfTheme::loadPageTheme()),
                     .content = {PdfTheme::tableCard({{0, ColumnWidth::fixed(24)},
                                                      {1, ColumnWidth::flex(1)},
                                                      {2, ColumnWidth::fixed(40)},
                                                      {3, ColumnWidth::fixed(40)}},
                                                     std::move(rows), PdfTheme::textBody, resumo,
                                                     QStringLiteral("Ranking por pescador"))}});
        const DocumentLayout layout = doc.layout();
        // Each text must exist as one operation. The expected figures come from the same formatter
        // as the drawn ones, so their non-breaking spaces match too.
        for (const QString& whole :
             {QStringLiteral("01/12/2026"), PdfTheme::fmtBrl(20965117.28), PdfTheme::fmtBrl(-471082.65),
              resumo, QStringLiteral("Ranking por pescador")})
            QVERIFY2(textOp(layout, whole), qPrintable(whole + " | " + layout.texts(0).join(" | ")));

        // The text layer reads the same: nothing split over two lines.
        QTemporaryDir dir;
        // pdfPages() leaves the PDF in dir as "doc.pdf", and cutLines() reads that same file
        // below. The directory must therefore live until the end of the test.
        const QStringList pages = pdfPages(dir, doc.save());
        QCOMPARE(pages.size(), 1);
        // runTool() puts the non-breaking space back after "R$"; it becomes a plain blank here so
        // that the literals below match.
        const QString page = QString(pages[0]).replace(QChar(0x00A0), u' ');
        for (const QString& whole :
             {QStringLiteral("01/12/2026"), QStringLiteral("R$ 20.965.117,28"),
              QStringLiteral("- R$ 471.082,65"), QStringLiteral("Ranking por pescador"),
              QStringLiteral("Resultado do período: R$ 471.082,65")})
            QVERIFY2(page.contains(whole), qPrintable(whole + "\n" + page));
        // Line by line, no sign, "R$", figure or date is left at a line's end.
        const QStringList cortes = cutLines(dir.filePath(QStringLiteral("doc.pdf")));
        QVERIFY2(cortes.isEmpty(), qPrintable(cortes.join(QStringLiteral(" | "))));
    }

    // A document measures each text once per style: the same word in another size or weight keeps its own
    // width, whichever comes first, and a narrow column still holds the widest of them whole.
    void sameWordKeepsItsWidthInEachStyle_data() {
        QTest::addColumn<qreal>("wideSize");
        QTest::addColumn<bool>("wideBold");
        QTest::addColumn<qreal>("atLeast"); // how many times wider than the word at 7 points, normal weight
        QTest::addColumn<bool>("wideFirst");
        // Both orders are tried because a width remembered under the word alone would give the
        // second style the width of the first, whichever came first.
        for (const bool first : {false, true}) {
            const char* order = first ? "wide first" : "narrow first";
            // Doubling the size from 7 to 14 should double the width; 1.9 leaves room for rounding
            // and still fails if both words come out equally wide. Bold at the same size is only
            // slightly wider, hence 1.01.
            QTest::addRow("twice the size, %s", order) << 14.0 << false << 1.9 << first;
            QTest::addRow("bold, %s", order) << 7.0 << true << 1.01 << first;
        }
    }
    void sameWordKeepsItsWidthInEachStyle() {
        QFETCH(qreal, wideSize);
        QFETCH(bool, wideBold);
        QFETCH(qreal, atLeast);
        QFETCH(bool, wideFirst);
        const QString word = QStringLiteral("Combustível");
        const TextStyle narrow{7, FontWeight::Normal, {}};
        const TextStyle wide{wideSize, wideBold ? FontWeight::Bold : FontWeight::Normal, {}};
        std::vector<TableRow> rows{{.cells = {text(word, wideFirst ? wide : narrow)}},
                                   {.cells = {text(word, wideFirst ? narrow : wide)}}};
        const DocumentLayout layout =
            layoutOf({table({.columnWidths = {{0, ColumnWidth::fixed(10)}}, .rows = std::move(rows)})});
        const auto ops = textOps(layout, 0);
        // The column asks for 10 points, far less than the word needs. Two operations mean that
        // neither word was broken, so the column grew to hold them.
        QCOMPARE(ops.size(), size_t(2));
        // Operations follow the row order, so the style placed in the first row is at index 0.
        const DrawOp* narrowOp = ops[wideFirst ? 1 : 0];
        const DrawOp* wideOp = ops[wideFirst ? 0 : 1];
        QCOMPARE(narrowOp->text, word);
        QCOMPARE(wideOp->text, word);
        QVERIFY2(
            wideOp->rect.width() > atLeast * narrowOp->rect.width(),
            qPrintable(QStringLiteral("%1 vs %2").arg(wideOp->rect.width()).arg(narrowOp->rect.width())));
    }

    void rowTallerThanAPageStillEnds() {
        // At 12 points a line, 120 lines need 1440 points, about twice the 728 between the
        // margins, so this row can't fit on any page, not even an empty one.
        const QString tall = QStringLiteral("linha\n").repeated(120);
        const DocumentLayout layout = layoutOf({table(
            {.rows = {{.cells = {text("antes")}}, {.cells = {text(tall)}}, {.cells = {text("depois")}}}})});
        // The upper limit catches a layout that keeps opening new pages for a row that never fits.
        // The next check makes sure that the row after it is still placed, beyond the first page.
        QVERIFY(layout.pages.size() <= 3);
        QVERIFY(layout.pageOf(QStringLiteral("depois")) >= 1);
    }

    void pageFormatIsA4WithTwentyMillimetreMargins() {
        // A point is 1/72 inch, so A4 is 210 / 25.4 * 72 = 595.2756 by 841.8898 points, and a
        // margin of 20 mm is 56.6929.
        const PageFormat f = PdfTheme::desktopPageFormat();
        QVERIFY(qAbs(f.width - 595.2756) < 0.0001);
        QVERIFY(qAbs(f.height - 841.8898) < 0.0001);
        for (qreal m : {f.margins.left, f.margins.top, f.margins.right, f.margins.bottom})
            QVERIFY(qAbs(m - 56.6929) < 0.0001);
        const PageTheme theme = testsupport::await(PdfTheme::loadPageTheme());
        QCOMPARE(theme.defaultText.size, 12.0);
        QCOMPARE(theme.defaultText.color, QColor(Qt::black));
        // The background covers the whole page, margins included.
        const DocumentLayout layout = layoutOf({text("x")});
        // The background has to be the first operation of the page: drawn later, it would cover
        // the content.
        const DrawOp& bg = layout.pages[0].layout.ops.front();
        QCOMPARE(bg.rect, QRectF(0, 0, f.width, f.height));
        QCOMPARE(bg.fill, std::optional<QColor>(PdfTheme::pageBg));
    }

    void missingAssetsFailToLoad() {
        // failureOf() gives the exception's text, or an empty string when loading succeeds.
        // Looking for the file name thus proves both that the load failed and that the message
        // says which asset was missing.
        QVERIFY(failureOf(PdfTheme::loadPageTheme(":/fonts/nada.ttf")).contains("nada.ttf"));
        // The regular font is the real one here, so the failure can only come from the second
        // argument.
        QVERIFY(failureOf(PdfTheme::loadPageTheme(PdfTheme::kRegularFontAsset, ":/x.ttf")).contains("x.ttf"));
        QVERIFY(failureOf(PdfTheme::loadImages(":/images/nada.png")).contains("nada.png"));
        QVERIFY(
            failureOf(PdfTheme::loadImages(PdfTheme::kIconAsset, ":/images/nada.png")).contains("nada.png"));
        QCOMPARE(failureOf(PdfTheme::loadImages()), QString());
    }

    void fmtBrl_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "R$ 0,00";
        QTest::newRow("negative zero") << -0.0 << "R$ 0,00";
        // The sign follows the value before rounding: -0.004 is below zero and keeps its minus
        // although it prints as 0,00, while -0.0 is not below zero and gets none.
        QTest::newRow("tiny negative keeps its sign") << -0.004 << "- R$ 0,00";
        QTest::newRow("thousands") << 1234.5 << "R$ 1.234,50";
        QTest::newRow("negative thousands") << -98765.432 << "- R$ 98.765,43";
        QTest::newRow("millions") << 1234567.891 << "R$ 1.234.567,89";
        // Rounding has to come before grouping: 999.999 becomes 1000.00 first and only then needs
        // a thousands dot.
        QTest::newRow("rounding reaches a new group") << 999.999 << "R$ 1.000,00";
        // 0.125 is exact in binary, so this is a true tie; rounding half to even would give 0,12.
        QTest::newRow("exact tie goes away from zero") << 0.125 << "R$ 0,13";
        QTest::newRow("negative exact tie") << -0.125 << "- R$ 0,13";
        // The nearest double to 1.005 lies slightly below it, so there is no tie and the result
        // rounds down.
        QTest::newRow("stored below the tie") << 1.005 << "R$ 1,00";
        QTest::newRow("hundreds") << 100.0 << "R$ 100,00";
    }
    void fmtBrl() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(PdfTheme::fmtBrl(value), expected);
    }

    void fmtNum_data() {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no decimals rounds") << 0 << 12.6 << "13";
        // Unlike fmtBrl(), fmtNum() sets no thousands dots, and its minus stands directly before
        // the digits.
        QTest::newRow("pads decimals, no grouping") << 2 << 1234.5 << "1234,50";
        QTest::newRow("negative") << 1 << -3.14 << "-3,1";
        QTest::newRow("tie away from zero") << 1 << 0.25 << "0,3";
    }
    void fmtNum() {
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(PdfTheme::fmtNum(decimals, value), expected);
    }

    void fmtDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date") << "2024-03-05"
                              << "05/03/2024";
        QTest::newRow("date-time") << "2024-03-05T10:00:00"
                                   << "05/03/2024";
        QTest::newRow("fraction") << "2024-12-31 23:59:59.123"
                                  << "31/12/2024";
        QTest::newRow("already formatted") << "05/03/2024"
                                           << "05/03/2024";
        // A text that isn't a complete, valid ISO date comes back unchanged, so nothing is lost or
        // guessed. That also makes it harmless to format a date twice.
        QTest::newRow("not zero-padded") << "2024-3-5"
                                         << "2024-3-5";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("invalid day") << "2024-02-30"
                                     << "2024-02-30";
        QTest::newRow("utc designator") << "2024-03-05T23:30:00Z"
                                        << "05/03/2024";
        // With an offset the moment is converted to UTC before the day is taken: 23:30 at -03:00
        // is 02:30 UTC on the 6th. A date-time without an offset keeps the day as written.
        QTest::newRow("offset read in utc") << "2024-03-05T23:30:00-03:00"
                                            << "06/03/2024";
    }
    void fmtDate() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(PdfTheme::fmtDate(text), expected);
    }

    void fmtDateTime() {
        QCOMPARE(PdfTheme::fmtDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 5))),
                 QStringLiteral("05/03/2024 09:05"));
        // Seconds are dropped, not rounded; rounding 23:59:59 up would move the text to the next
        // day, here even the next year.
        QCOMPARE(PdfTheme::fmtDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))),
                 QStringLiteral("31/12/2024 23:59"));
        // Its own fields: no conversion to local time.
        QCOMPARE(PdfTheme::fmtDateTime(QDateTime(QDate(2024, 3, 5), QTime(1, 0), Qt::UTC)),
                 QStringLiteral("05/03/2024 01:00"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the code moc generates for it is included
// below; without it the program wouldn't link.
QTEST_MAIN(TstPdfLayout)
#include "tst_pdf_layout.moc"
