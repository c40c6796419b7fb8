#pragma once

// The shared look of the documents the client lays out itself: page, header card, footer, table pieces,
// text styles, colours and the number and date formats used inside documents.

#include "core/numeros/dinheiro.h"
#include "design/tokens/app_fixed_colors.h"
#include "shared/pdf/pdf_layout.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QStringList>

struct PdfImages {
    QImage icon;
    QImage logo;
};

class PdfTheme {
public:
    PdfTheme() = delete;

    static inline const QColor navyDeep = appFixed(AppFixed::kBrandNavy);
    static inline const QColor greenTitle = appFixed(AppFixed::kOnNavyPositive);
    static inline const QColor textMeta = appFixed(AppFixed::kChromeText);
    static inline const QColor textBody = appFixed(AppFixed::kPdfTextBody);
    static inline const QColor textMuted = appFixed(AppFixed::kPdfTextMuted);
    static inline const QColor pageBg = appFixed(AppFixed::kPdfPage);
    static inline const QColor rowDivider = appFixed(AppFixed::kPdfRowDivider);
    static inline const QColor totalDivider = appFixed(AppFixed::kPdfTotalDivider);
    static inline const QColor cardBorder = appFixed(AppFixed::kPdfCardBorder);
    static inline const QColor summaryBorder = appFixed(AppFixed::kPdfCardBorder);
    static inline const QColor colorPositive = appFixed(AppFixed::kPdfPositive);
    static inline const QColor colorNegative = appFixed(AppFixed::kPdfNegative);
    static inline const QColor negBg = appFixed(AppFixed::kPdfNegativeFill);
    static inline const QColor negBorder = appFixed(AppFixed::kPdfNegativeBorder);
    static inline const QColor resultBg = appFixed(AppFixed::kPdfResultFill);
    static inline const QColor resultBorder = appFixed(AppFixed::kPdfResultBorder);
    static inline const QColor badgeGreenBg = appFixed(AppFixed::kPdfBadgeGreen);
    static inline const QColor white = appFixed(AppFixed::kWhite);

    static inline const QString kRegularFontAsset = QStringLiteral(":/fonts/Roboto-Regular.ttf");
    static inline const QString kBoldFontAsset = QStringLiteral(":/fonts/Roboto-Bold.ttf");
    static inline const QString kIconAsset = QStringLiteral(":/images/app_ios_1024_sem_transparencia.png");
    static inline const QString kLogoAsset = QStringLiteral(":/images/logo_quillmar.png");

    // A4 portrait, 20 mm margins on every side, in points.
    static pdf::PageFormat desktopPageFormat();

    // Throw PdfAssetError when an asset is missing or unreadable.
    static QCoro::Task<pdf::PageTheme> loadPageTheme(QString regularFont = kRegularFontAsset,
                                                     QString boldFont = kBoldFontAsset);
    static QCoro::Task<PdfImages> loadImages(QString iconAsset = kIconAsset, QString logoAsset = kLogoAsset);
    // The same, for callers without an event loop (the stand-in renders on its server threads).
    static pdf::PageTheme pageThemeFromAssets(const QString& regularFont = kRegularFontAsset,
                                              const QString& boldFont = kBoldFontAsset);
    static PdfImages imagesFromAssets(const QString& iconAsset = kIconAsset,
                                      const QString& logoAsset = kLogoAsset);

    // The issue time is read once, here; every page of the document shows that same time.
    static pdf::PageBuilder footerBuilder();
    static pdf::PageBuilder footerBuilder(QDateTime issuedAt);

    static pdf::Block header(QImage icon, QImage logo, QStringList metaLines, QString subtitle,
                             QString title);

    static pdf::TableRow tableHeader(QStringList labels, QList<Qt::Alignment> alignments);
    // A colour list shorter than the cells, or an empty entry, leaves the cell in textBody.
    static pdf::TableRow tableDataRow(QList<Qt::Alignment> alignments, QStringList cells,
                                      QList<std::optional<QColor>> colors, bool bold = false,
                                      bool striped = false);
    static pdf::Block tableCard(std::map<int, pdf::ColumnWidth> columnWidths, std::vector<pdf::TableRow> rows,
                                QColor summaryColor, QString summaryText, QString title);

    static pdf::TextStyle cardTitle(qreal size = 9.2);
    static pdf::TextStyle muted(qreal size);
    static pdf::TextStyle body(qreal size, pdf::FontWeight weight, QColor color = textBody);

    // Document money: the sign is read before rounding, so -0.004 gives "- R$ 0,00".
    static QString fmtBrl(double value);
    static QString fmtBrl(Dinheiro value) { return fmtBrl(value.valor()); }
    static QString fmtNum(int decimals, double value);
    static QString fmtDate(const QString& isoText);
    static QString fmtDateTime(const QDateTime& value);
};

class PdfAssetError : public std::runtime_error {
public:
    explicit PdfAssetError(const QString& path)
        : std::runtime_error(QString(QStringLiteral("Asset not found: ") + path).toStdString()) {}
};
