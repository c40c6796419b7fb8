/*
 * Builds the pieces of a PDF document: the page theme from bundled fonts and images, a footer
 * callback, the header card, table rows and cards, and the money, number and date texts printed in
 * them. Asset bytes come through readAsset, which throws PdfAssetError rather than return nothing;
 * font bytes then go on to registerFont for the family name the theme uses. Rows made by
 * tableHeader and tableDataRow are meant to be handed to tableCard, which takes its column count
 * from the first one. State kept between calls is limited to one-time resource registration and a
 * mutex-guarded font table.
 */
#include "shared/pdf/pdf_theme.h"

#include "design/tokens/app_fixed_colors.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

// The assets live in a static library: nothing references their registration unless someone asks for it.
static void registerAssets() {
    // Q_INIT_RESOURCE may not be used inside a namespace, so this function stands outside the
    // anonymous one. The static's initializer runs once, even when several threads make the first
    // call together.
    static const bool once = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    Q_UNUSED(once);
}

using namespace pdf;

namespace {

// Points per millimetre: an inch is 72 points and 25.4 mm, so the page width of 210 mm comes to
// about 595.28 points.
constexpr qreal kMillimetre = 72.0 / 25.4;

QByteArray readAsset(const QString& path) {
    // Must precede the open: a resource path cannot be found until its registration has run.
    registerAssets();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PdfAssetError(path);
    const QByteArray bytes = file.readAll();
    // readAll also returns an empty array when reading fails, so an empty asset and a failed read
    // end in the same error.
    if (bytes.isEmpty())
        throw PdfAssetError(path);
    return bytes;
}

// Qt's font database is process-wide and never forgets a font: the same file is registered once and reused,
// while the asset itself is still read (and checked) for every document.
QString registerFont(const QString& path, const QByteArray& bytes) {
    static QHash<QByteArray, QString> families;
    static QMutex mutex;
    // Held through the registration as well, so two threads bringing the same new font cannot both
    // add it.
    const QMutexLocker lock(&mutex);
    // The key is the content, not the path: equal bytes under two paths share one family name.
    const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    if (const auto it = families.constFind(key); it != families.constEnd())
        return *it;
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    // A negative id means Qt refused the data. Nothing is stored on failure, so a later call tries
    // again.
    const QStringList names = id < 0 ? QStringList{} : QFontDatabase::applicationFontFamilies(id);
    if (names.isEmpty())
        throw PdfAssetError(path);
    families.insert(key, names.front());
    return names.front();
}

// Adds vertical centring only where no vertical flag is set: AlignRight becomes AlignRight |
// AlignVCenter, while AlignTop is returned unchanged.
Qt::Alignment withVertical(Qt::Alignment a) {
    return (a & Qt::AlignVertical_Mask) ? a : (a | Qt::AlignVCenter);
}

// Whatever is neither centred nor right, justified text included, is set to the left.
TextAlign textAlignOf(Qt::Alignment a) {
    if (a & Qt::AlignHCenter)
        return TextAlign::Center;
    if (a & Qt::AlignRight)
        return TextAlign::Right;
    return TextAlign::Left;
}

Qt::Alignment alignmentAt(const QList<Qt::Alignment>& alignments, qsizetype i) {
    return i < alignments.size() ? alignments[i] : Qt::AlignLeft;
}

// The alignment is used twice: the box places the text within the cell on both axes, and the text
// takes the horizontal part for its own lines.
Block cell(const QString& content, TextStyle style, Qt::Alignment alignment, Insets padding) {
    return box({.padding = padding, .align = withVertical(alignment)},
               text(content, style, textAlignOf(alignment)));
}

QString twoDigits(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString dayMonthYear(const QDate& d) {
    return twoDigits(d.day()) + u'/' + twoDigits(d.month()) + u'/' + QString::number(d.year());
}

} // namespace

PageFormat PdfTheme::desktopPageFormat() {
    return {210 * kMillimetre, 297 * kMillimetre, Insets::all(20 * kMillimetre)};
}

// Nothing is awaited inside, so the reading and the font registration run on the calling thread. A
// PdfAssetError is kept in the task and comes out where the task is awaited.
QCoro::Task<PageTheme> PdfTheme::loadPageTheme(QString regularFont, QString boldFont) {
    co_return pageThemeFromAssets(regularFont, boldFont);
}

QCoro::Task<PdfImages> PdfTheme::loadImages(QString iconAsset, QString logoAsset) {
    co_return imagesFromAssets(iconAsset, logoAsset);
}

PageTheme PdfTheme::pageThemeFromAssets(const QString& regularFont, const QString& boldFont) {
    // Both files are read before either font is registered, so a missing bold asset throws without
    // having added the regular font to the process-wide database.
    const QByteArray regular = readAsset(regularFont);
    const QByteArray bold = readAsset(boldFont);
    PageTheme theme;
    theme.format = desktopPageFormat();
    theme.baseFamily = registerFont(regularFont, regular);
    theme.boldFamily = registerFont(boldFont, bold);
    theme.defaultText = TextStyle{12.0, FontWeight::Normal, appFixed(AppFixed::kBlack)};
    theme.background = [](const PageContext&) { return box({.fill = pageBg}); };
    theme.backgroundFullPage = true;
    return theme;
}

PdfImages PdfTheme::imagesFromAssets(const QString& iconAsset, const QString& logoAsset) {
    PdfImages images;
    // fromData gives a null image for bytes it cannot decode, so a damaged picture raises the same
    // error as a missing one.
    images.icon = QImage::fromData(readAsset(iconAsset));
    if (images.icon.isNull())
        throw PdfAssetError(iconAsset);
    images.logo = QImage::fromData(readAsset(logoAsset));
    if (images.logo.isNull())
        throw PdfAssetError(logoAsset);
    return images;
}

PageBuilder PdfTheme::footerBuilder() {
    return footerBuilder(QDateTime::currentDateTime());
}

PageBuilder PdfTheme::footerBuilder(QDateTime issuedAt) {
    const QString issued = fmtDateTime(issuedAt);
    // The page number and count are read from the context on each call, while the issue text is
    // captured already formatted: "Pagina 2 de 5  ·  Emitido em 05/03/2024 14:07".
    return [issued](const PageContext& page) {
        const QString line = QStringLiteral("Pagina %1 de %2  ·  Emitido em %3")
                                 .arg(page.pageNumber)
                                 .arg(page.pagesCount)
                                 .arg(issued);
        return box({.padding = Insets::only(0, 8, 0, 0),
                    .border = Border::topOnly(0.5, rowDivider),
                    .align = Qt::AlignHCenter | Qt::AlignTop},
                   text(line, {.size = 7, .color = textMuted}, TextAlign::Center));
    };
}

Block PdfTheme::header(QImage icon, QImage logo, QStringList metaLines, QString subtitle, QString title) {
    std::vector<Block> lines{
        row({.crossAlign = CrossAlign::Center},
            {
                box({.align = Qt::AlignCenter, .width = 34, .height = 34},
                    image(std::move(icon), {.width = 34, .height = 34})),
                hgap(8),
                image(std::move(logo), {.height = 19}),
            }),
        gap(12),
        text(title, body(14, FontWeight::Bold, greenTitle)),
        gap(4),
        text(subtitle, body(10, FontWeight::Bold, white)),
        gap(6),
    };
    // One line per entry, in the order given; with an empty list the card's content ends at the
    // gap of 6 under the subtitle.
    for (const QString& meta : metaLines)
        lines.push_back(text(meta, body(8, FontWeight::Normal, textMeta)));
    return box({.padding = Insets::all(12), .fill = navyDeep, .radius = 8},
               column({.crossAlign = CrossAlign::Start}, std::move(lines)));
}

TableRow PdfTheme::tableHeader(QStringList labels, QList<Qt::Alignment> alignments) {
    TableRow row{.fill = navyDeep, .repeat = true};
    // The labels decide the number of cells: surplus alignments are ignored and missing ones
    // become left.
    for (qsizetype i = 0; i < labels.size(); ++i)
        row.cells.push_back(cell(labels[i], body(7.8, FontWeight::Bold, white), alignmentAt(alignments, i),
                                 Insets::symmetric(8, 6)));
    return row;
}

TableRow PdfTheme::tableDataRow(QList<Qt::Alignment> alignments, QStringList cells,
                                QList<std::optional<QColor>> colors, bool bold, bool striped) {
    TableRow row;
    // An unstriped row sets no fill of its own; tableCard puts white behind its rows.
    if (striped)
        row.fill = pageBg;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QColor color = i < colors.size() && colors[i] ? *colors[i] : textBody;
        row.cells.push_back(cell(cells[i], body(9, bold ? FontWeight::Bold : FontWeight::Normal, color),
                                 alignmentAt(alignments, i), Insets::symmetric(8, 5)));
    }
    return row;
}

Block PdfTheme::tableCard(std::map<int, ColumnWidth> columnWidths, std::vector<TableRow> rows,
                          QColor summaryColor, QString summaryText, QString title) {
    // Read before the rows are moved from. It is at least 1, even with no rows, because the title
    // is written to cell 0 below.
    const size_t n = rows.empty() ? 1 : std::max<size_t>(1, rows.front().cells.size());
    // The title and the summary span the columns: in the first column's width alone a title was cut to
    // letters.
    TableRow titleRow{.keepWithNext = true, .spansAll = true};
    titleRow.cells.resize(n);
    // The title takes the width the summary leaves. With a single column, or no rows at all, an
    // empty block stands in for the summary.
    titleRow.cells[0] =
        row({.spacing = 12, .crossAlign = CrossAlign::Center},
            {expanded(box({.padding = Insets::only(8, 8, 0, 6)}, text(title, cardTitle(11)))),
             n > 1 ? box({.padding = Insets::only(0, 8, 8, 6)},
                         text(summaryText, body(11, FontWeight::Bold, summaryColor), TextAlign::Right))
                   : Block{}});
    // This row does not span, so the rule is drawn as one box of height 1 per column. keepWithNext
    // on both rows chains the title to the rule and the rule to the first row given.
    TableRow ruleRow{.keepWithNext = true};
    for (size_t i = 0; i < n; ++i)
        ruleRow.cells.push_back(box({.fill = rowDivider, .height = 1}));

    std::vector<TableRow> all;
    all.reserve(rows.size() + 2);
    all.push_back(std::move(titleRow));
    all.push_back(std::move(ruleRow));
    for (auto& r : rows)
        all.push_back(std::move(r));
    return box({.fill = white,
                .border = Border::all(1, cardBorder),
                .radius = 8,
                .margin = Insets::only(0, 0, 0, 4)},
               table({.columnWidths = std::move(columnWidths), .rows = std::move(all)}));
}

TextStyle PdfTheme::cardTitle(qreal size) {
    return {size, FontWeight::Bold, textBody};
}

TextStyle PdfTheme::muted(qreal size) {
    return {size, FontWeight::Normal, textMuted};
}

TextStyle PdfTheme::body(qreal size, FontWeight weight, QColor color) {
    return {size, weight, color};
}

// Groups the digits of the magnitude and puts the sign in front afterwards, so the grouping never
// meets a minus: -1234567.891 becomes "1234567.89", then "1.234.567", then "- R$ 1.234.567,89".
QString PdfTheme::fmtBrl(double value) {
    const double magnitude = value == 0 ? 0.0 : std::abs(value);
    const QString fixed = QString::number(magnitude, 'f', 2);
    const qsizetype dot = fixed.indexOf(u'.');
    const QString whole = fixed.left(dot);
    QString grouped;
    grouped.reserve(whole.size() + whole.size() / 3);
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A point goes in where the digits left are a multiple of three: in "1234567" before index
        // 1 (six left) and index 4 (three left). The test on i keeps "123" from becoming ".123".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u'.';
        grouped += whole[i];
    }
    // A non-breaking space: a line never ends between "R$" and its figure.
    return (value < 0 ? QStringLiteral("- R$\u00A0") : QStringLiteral("R$\u00A0")) + grouped + u',' +
           fixed.mid(dot + 1);
}

QString PdfTheme::fmtNum(int decimals, double value) {
    // Thousands are not grouped, and a negative count of decimals is taken as 0: one decimal of
    // 1234.56 gives "1234,6".
    return QString::number(value, 'f', std::max(0, decimals)).replace(u'.', u',');
}

QString PdfTheme::fmtDate(const QString& isoText) {
    // Groups 1 to 3 hold the date, 4 to 6 the time, 7 the fraction and 8 the zone. A zone is
    // accepted only after a time, and the separators are optional, so "20240115" matches too.
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-?(\d{2})-?(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d{1,9}))?)?)?)"
        R"(\s?(Z|z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
    const auto m = iso.match(isoText.trimmed());
    if (!m.hasMatch())
        return isoText;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A group that did not take part reads as 0, so a date alone counts as midnight and "10:30"
    // has zero seconds.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks only the shape: "2024-02-30" matches it but is no date, and comes back as
    // written.
    if (!date.isValid() || !time.isValid())
        return isoText;
    const QString zone = m.captured(8);
    if (zone.isEmpty())
        return dayMonthYear(date);
    // A time-zone designator makes it an instant: the day is the one in UTC.
    int offsetSeconds = 0;
    if (zone.compare(QStringLiteral("z"), Qt::CaseInsensitive) != 0) {
        // Without the colon "-03:00", "-0300" and "-03" read alike, absent minutes counting as 0.
        // "-03:30" gives -(3 * 3600 + 30 * 60) = -12600.
        const QString digits = QString(zone).remove(u':');
        offsetSeconds =
            (digits.mid(1, 2).toInt() * 3600 + digits.mid(3, 2).toInt() * 60) * (zone[0] == u'-' ? -1 : 1);
    }
    // The day can move: "2024-01-15T22:30:00-03:00" is 01:30 UTC on the 16th and gives
    // "16/01/2024".
    const QDateTime instant(date, time, QTimeZone(offsetSeconds));
    return dayMonthYear(instant.toUTC().date());
}

QString PdfTheme::fmtDateTime(const QDateTime& value) {
    // Uses the value's own clock fields without converting the zone. Seconds are dropped, not
    // rounded: 14:07:59 gives "14:07".
    const QTime t = value.time();
    return dayMonthYear(value.date()) + u' ' + twoDigits(t.hour()) + u':' + twoDigits(t.minute());
}
