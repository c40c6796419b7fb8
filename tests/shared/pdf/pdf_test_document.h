#pragma once

// A settlement-like document built the way document builders build theirs, and the poppler tools that read
// what a PDF viewer would show.

#include "shared/pdf/pdf_theme.h"
#include "support/wait.h"

#include <QCoro/QCoroTask>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace pdftest {

inline const QList<Qt::Alignment> kAlignments{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
inline const QStringList kHeaderLabels{QStringLiteral("Data"), QStringLiteral("Descrição"),
                                       QStringLiteral("Valor")};

inline double amountOf(int i) {
    return i * 10.5 - 100;
}

inline pdf::Block lancamentosCard(int rowCount) {
    std::vector<pdf::TableRow> rows{PdfTheme::tableHeader(kHeaderLabels, kAlignments)};
    for (int i = 0; i < rowCount; ++i) {
        const double v = amountOf(i);
        rows.push_back(PdfTheme::tableDataRow(
            kAlignments,
            {QStringLiteral("05/03/2024"), QStringLiteral("Lançamento %1").arg(i), PdfTheme::fmtBrl(v)},
            {std::nullopt, std::nullopt, v < 0 ? PdfTheme::colorNegative : PdfTheme::colorPositive}, false,
            i % 2 == 1));
    }
    return PdfTheme::tableCard(
        {{0, pdf::ColumnWidth::fixed(80)}, {1, pdf::ColumnWidth::flex(2)}, {2, pdf::ColumnWidth::flex(1)}},
        std::move(rows), PdfTheme::colorPositive, QStringLiteral("R$ 1.234,50"),
        QStringLiteral("Lançamentos"));
}

// Follows the assembly every document builder uses: images, theme, footer once, one multi-page.
inline pdf::Document settlementDocument(int rowCount, pdf::PageBuilder footer) {
    const PdfImages images = testsupport::await(PdfTheme::loadImages());
    const pdf::PageTheme theme = testsupport::await(PdfTheme::loadPageTheme());
    pdf::Document doc;
    doc.addPage(
        {.theme = theme,
         .footer = std::move(footer),
         .content = {
             PdfTheme::header(images.icon, images.logo,
                              {QStringLiteral("Período: 03/2024"), QStringLiteral("Gerado em 05/03/2024")},
                              QStringLiteral("João da Silva · 03/2024"), QStringLiteral("Acerto Tripulação")),
             pdf::gap(12),
             lancamentosCard(rowCount),
         }});
    return doc;
}

// QCoro 0.8's waitFor never returns when the task throws: catch inside a coroutine and report the text.
template <typename T> QCoro::Task<QString> catchFailure(QCoro::Task<T> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}

template <typename T> QString failureOf(QCoro::Task<T> task) {
    return testsupport::await(catchFailure(std::move(task)));
}

inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext reads a non-breaking space as a blank. The documents hold one after every "R$" before its
    // figure (the money formatter's), so the text is given back as the document holds it, the way the
    // screens' money texts are written.
    if (program == QLatin1String("pdftotext")) {
        static const QRegularExpression reais(QStringLiteral("R\\$ (?=\\d)"));
        out.replace(reais, QStringLiteral("R$\u00A0"));
    }
    return out;
}

// The text of each page as pdftotext reads it.
// A text layer's blanks folded as QString::simplified folds them, the non-breaking spaces of money kept.
inline QString folded(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n\\f\\v]+"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

// The lines of a document's text layer (pdftotext -raw) where a figure, a date or a word was cut by a line
// break: "R$" at a line's end, a money figure without its two decimals, a date without its full year, a sign
// left alone at a line's end (the minus of "- R$ 1,00" reads as a dash there), or a line of one to three
// letters alone (a title cut to letter pairs).
inline QStringList cutLines(const QString& path) {
    static const QRegularExpression cut(
        QStringLiteral(
            R"((R\$$)|(R\$ -?[\d.]+(,\d?)?$)|(\b\d{1,2}/\d{1,2}/\d{0,3}$)|((^|\s)[-+\x{2212}]$)|(^\p{L}{1,3}$))"),
        QRegularExpression::UseUnicodePropertiesOption);
    QStringList out;
    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.replace(QChar(0x00A0), u' ').simplified();
        if (cut.match(line).hasMatch())
            out << line;
    }
    return out;
}

inline QStringList pdfPages(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    f.close();
    QStringList pages =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace pdftest
