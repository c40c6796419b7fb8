#pragma once

// The shared look of the documents the client lays out itself: page, header card, footer, table pieces,
// text styles, colours and the number and date formats used inside documents.

#include "core/numeros/dinheiro.h"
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

    static inline const QColor navyDeep{0x0A, 0x17, 0x33};
    static inline const QColor greenTitle{0x86, 0xEF, 0xAC};
    static inline const QColor textMeta{0xB3, 0xBD, 0xD4};
    static inline const QColor textBody{0x17, 0x31, 0x2D};
    static inline const QColor textMuted{0x66, 0x7B, 0x76};
    static inline const QColor pageBg{0xF6, 0xFA, 0xF7};
    static inline const QColor rowDivider{0xE3, 0xEC, 0xE7};
    static inline const QColor totalDivider{0xC8, 0xD0, 0xDC};
    static inline const QColor cardBorder{0xCF, 0xE9, 0xD5};
    static inline const QColor summaryBorder{0xCF, 0xE9, 0xD5};
    static inline const QColor colorPositive{0x1A, 0x5D, 0x3F};
    static inline const QColor colorNegative{0xBE, 0x12, 0x3C};
    static inline const QColor negBg{0xFF, 0xF1, 0xF2};
    static inline const QColor negBorder{0xFE, 0xCD, 0xD3};
    static inline const QColor resultBg{0xFF, 0xF7, 0xE5};
    static inline const QColor resultBorder{0xEF, 0xD2, 0x8A};
    static inline const QColor badgeGreenBg{0xD1, 0xFA, 0xE5};
    static inline const QColor white{0xFF, 0xFF, 0xFF};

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
