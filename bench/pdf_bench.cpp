// Lays out and renders a 395-row cash statement the way the document builders do, reporting time, processor
// time, heap allocations and the peak resident size, against the same pages (texts, rules, fills and images)
// drawn straight with QPdfWriter and QPainter in the same run.
//   build/bench/bench_pdf        (or bench/run_all for every benchmark)
//   QUILLMAR_BENCH_RODADAS=3 build/bench/bench_pdf   (fewer rounds, as under callgrind: each side's timed
//   work is one call of its step, main::{lambda()#1} ours, #2 the peer's, #3 the layout alone)
// Sampling: the two sides run in rounds, one document each per round, the side that goes first alternating
// from round to round, after warm-up rounds that are not kept (the first document of a process pays for
// loading fonts and glyph caches). A random shuffle of repetitions, as the benchmark library does, can run
// one side several times in a row and let a burst of load fall on it alone; with one document per sample,
// 9 samples were also few enough for one slow round to move the median.
#include "bench_common.h"
#include "shared/pdf/pdf_theme.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>
#include <sys/resource.h>

namespace {

std::atomic<long long> g_allocations{0};
std::atomic<long long> g_allocatedBytes{0};

} // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_allocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace pdf;

constexpr int kStatementRows = 395;
constexpr int kWarmUpRounds = 2;
constexpr int kDefaultRounds = 21;

struct Fixture {
    PageTheme theme;
    PdfImages images;
};

const Fixture& fixture() {
    static const Fixture f{QCoro::waitFor(PdfTheme::loadPageTheme()), QCoro::waitFor(PdfTheme::loadImages())};
    return f;
}

Document statement(int rows) {
    const QList<Qt::Alignment> al{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight,
                                  Qt::AlignRight};
    std::vector<TableRow> table{
        PdfTheme::tableHeader({"Data", "Descrição", "Categoria", "Valor", "Saldo"}, al)};
    double balance = 0;
    for (int i = 0; i < rows; ++i) {
        const double amount = (i % 7 == 0 ? -1 : 1) * (120.35 + i * 3.17);
        balance += amount;
        table.push_back(PdfTheme::tableDataRow(
            al,
            {PdfTheme::fmtDate(QStringLiteral("2024-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))),
             QStringLiteral("Lançamento %1 do caixa de bordo").arg(i), QStringLiteral("Combustível"),
             PdfTheme::fmtBrl(amount), PdfTheme::fmtBrl(balance)},
            {std::nullopt, std::nullopt, std::nullopt,
             amount < 0 ? PdfTheme::colorNegative : PdfTheme::colorPositive},
            false, i % 2 == 1));
    }
    const Fixture& f = fixture();
    Document doc;
    doc.addPage({.theme = f.theme,
                 .footer = PdfTheme::footerBuilder(),
                 .content = {
                     PdfTheme::header(f.images.icon, f.images.logo, {"Período: 03/2024"},
                                      "Caixa de bordo · 03/2024", "Extrato de Caixa"),
                     gap(12),
                     PdfTheme::tableCard({{0, ColumnWidth::fixed(62)},
                                          {1, ColumnWidth::flex(3)},
                                          {2, ColumnWidth::flex(1.4)},
                                          {3, ColumnWidth::fixed(78)},
                                          {4, ColumnWidth::fixed(84)}},
                                         std::move(table), PdfTheme::colorPositive, PdfTheme::fmtBrl(balance),
                                         "Lançamentos"),
                 }});
    return doc;
}

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The peer: what the statement's pages show, drawn straight with QPainter into the same writer (72 dpi, no
// margins, A4, antialiased), paginated as the document is (23 rows under the header card, 31 on each page
// after): the page's background; on the first page the header box with its two images and three texts, and
// the card's title and total; on every page the card's fill and border, the rule under the title, the heading
// row's fill and five titles, each row's stripe (every other) and five texts in their colours, and the
// footer's rule and text.
class Peer {
public:
    static constexpr int kNaPrimeira = 23, kPorPagina = 31;
    static int paginas(int rows) {
        return 1 + (std::max(0, rows - kNaPrimeira) + kPorPagina - 1) / kPorPagina;
    }
    // Returns the size of the document.
    qsizetype draw(int rows) const;

private:
    static QFont fonte(qreal pontos, bool negrito) {
        QFont font(negrito ? fixture().theme.boldFamily : fixture().theme.baseFamily);
        font.setPointSizeF(pontos);
        return font;
    }
    // Made once, outside the timed work, as a caller keeps its fonts.
    const QFont titulo = fonte(14, true), subtitulo = fonte(10, true), meta = fonte(8, false),
                cartao = fonte(11, true), cabeca = fonte(7.8, true), celula = fonte(9, false),
                rodape = fonte(7, false);
};

qsizetype Peer::draw(int rows) const {
    const Fixture& f = fixture();
    constexpr qreal kMargem = 56.7, kLargura = 595.2756 - 2 * kMargem, kLinha = 21;
    const qreal colunas[6] = {0, 62, 62 + 236, 62 + 236 + 110, kLargura - 84, kLargura};
    const int paginas = Peer::paginas(rows);
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        double balance = 0;
        for (int pagina = 0; pagina < paginas; ++pagina) {
            if (pagina > 0)
                writer.newPage();
            painter.fillRect(QRectF(0, 0, 595.2756, 841.8898), PdfTheme::pageBg);
            qreal y = kMargem;
            if (pagina == 0) {
                QPainterPath caixa;
                caixa.addRoundedRect(QRectF(kMargem, y, kLargura, 110), 8, 8);
                painter.fillPath(caixa, PdfTheme::navyDeep);
                painter.drawImage(QRectF(kMargem + 12, y + 12, 34, 34), f.images.icon);
                painter.drawImage(QRectF(kMargem + 54, y + 19,
                                         19.0 * f.images.logo.width() / std::max(1, f.images.logo.height()),
                                         19),
                                  f.images.logo);
                painter.setPen(PdfTheme::greenTitle);
                painter.setFont(titulo);
                painter.drawText(QRectF(kMargem + 12, y + 58, kLargura, 18), Qt::AlignLeft,
                                 "Extrato de Caixa");
                painter.setPen(PdfTheme::white);
                painter.setFont(subtitulo);
                painter.drawText(QRectF(kMargem + 12, y + 78, kLargura, 14), Qt::AlignLeft,
                                 "Caixa de bordo · 03/2024");
                painter.setPen(PdfTheme::textMeta);
                painter.setFont(meta);
                painter.drawText(QRectF(kMargem + 12, y + 96, kLargura, 11), Qt::AlignLeft,
                                 "Período: 03/2024");
                y += 122;
            }
            const int primeira = pagina == 0 ? 0 : kNaPrimeira + (pagina - 1) * kPorPagina;
            const int ultima = std::min(rows, pagina == 0 ? kNaPrimeira : primeira + kPorPagina);
            const qreal altura = (pagina == 0 ? 30 : 0) + kLinha * (ultima - primeira + 1);
            QPainterPath fundo;
            fundo.addRoundedRect(QRectF(kMargem, y, kLargura, altura), 8, 8);
            painter.fillPath(fundo, PdfTheme::white);
            painter.setPen(QPen(PdfTheme::cardBorder, 1));
            painter.drawPath(fundo);
            if (pagina == 0) {
                painter.setPen(PdfTheme::textBody);
                painter.setFont(cartao);
                painter.drawText(QRectF(kMargem + 8, y + 8, kLargura / 2, 16), Qt::AlignLeft, "Lançamentos");
                painter.setPen(PdfTheme::colorPositive);
                painter.drawText(QRectF(kMargem + kLargura / 2, y + 8, kLargura / 2 - 8, 16), Qt::AlignRight,
                                 PdfTheme::fmtBrl(0));
                painter.fillRect(QRectF(kMargem, y + 29, kLargura, 1), PdfTheme::rowDivider);
                y += 30;
            }
            painter.fillRect(QRectF(kMargem, y, kLargura, kLinha), PdfTheme::navyDeep);
            painter.setPen(PdfTheme::white);
            painter.setFont(cabeca);
            const char* const titulos[5] = {"Data", "Descrição", "Categoria", "Valor", "Saldo"};
            for (int c = 0; c < 5; ++c)
                painter.drawText(
                    QRectF(kMargem + colunas[c] + 8, y, colunas[c + 1] - colunas[c] - 16, kLinha),
                    Qt::AlignVCenter | (c >= 3 ? Qt::AlignRight : Qt::AlignLeft),
                    QString::fromUtf8(titulos[c]));
            y += kLinha;
            painter.setFont(celula);
            for (int i = primeira; i < ultima; ++i, y += kLinha) {
                const double amount = (i % 7 == 0 ? -1 : 1) * (120.35 + i * 3.17);
                balance += amount;
                if (i % 2 == 1)
                    painter.fillRect(QRectF(kMargem, y, kLargura, kLinha), PdfTheme::pageBg);
                const QString cells[5] = {
                    PdfTheme::fmtDate(QStringLiteral("2024-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))),
                    QStringLiteral("Lançamento %1 do caixa de bordo").arg(i), QStringLiteral("Combustível"),
                    PdfTheme::fmtBrl(amount), PdfTheme::fmtBrl(balance)};
                for (int c = 0; c < 5; ++c) {
                    painter.setPen(c == 3 ? (amount < 0 ? PdfTheme::colorNegative : PdfTheme::colorPositive)
                                          : PdfTheme::textBody);
                    painter.drawText(
                        QRectF(kMargem + colunas[c] + 8, y, colunas[c + 1] - colunas[c] - 16, kLinha),
                        Qt::AlignVCenter | (c >= 3 ? Qt::AlignRight : Qt::AlignLeft), cells[c]);
                }
            }
            const qreal base = 841.8898 - kMargem;
            painter.setPen(QPen(PdfTheme::rowDivider, 0.5));
            painter.drawLine(QPointF(kMargem, base - 16), QPointF(kMargem + kLargura, base - 16));
            painter.setPen(PdfTheme::textMuted);
            painter.setFont(rodape);
            painter.drawText(QRectF(kMargem, base - 8, kLargura, 10), Qt::AlignHCenter,
                             QStringLiteral("Pagina %1 de %2  ·  Emitido em 02/04/2024 09:30")
                                 .arg(pagina + 1)
                                 .arg(paginas));
        }
        painter.end();
        return buffer.data().size();
    }
}

// Thread CPU: what load on the machine blurs least.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Sample {
    double ms = 0;
    double cpuMs = 0;
    long long allocations = 0;
    long long bytes = 0;
};

Sample measure(const std::function<void()>& work) {
    const long long a0 = g_allocations, b0 = g_allocatedBytes;
    const double cpu0 = threadCpuMs();
    Sample s;
    s.ms = bench::timeMs(work);
    s.cpuMs = threadCpuMs() - cpu0;
    s.allocations = g_allocations - a0;
    s.bytes = g_allocatedBytes - b0;
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::useAppLook();
    fixture();
    const Peer peer;
    qsizetype ourSize = 0, peerSize = 0;
    int pages = 0;
    const auto save = [&] { ourSize = statement(kStatementRows).save().size(); };
    const auto plain = [&] { peerSize = peer.draw(kStatementRows); };
    const auto layout = [&] { pages = int(statement(kStatementRows).layout().pages.size()); };
    bool ok = false;
    const int rounds = std::max(1, qEnvironmentVariableIntValue("QUILLMAR_BENCH_RODADAS", &ok));
    const int kept = ok ? rounds : kDefaultRounds;
    std::vector<Sample> saved, drawn, laid;
    for (int round = 0; round < kWarmUpRounds + kept; ++round) {
        const bool keep = round >= kWarmUpRounds;
        if (round % 2 == 0) {
            const Sample s = measure(save), p = measure(plain);
            if (keep) {
                saved.push_back(s);
                drawn.push_back(p);
            }
        } else {
            const Sample p = measure(plain), s = measure(save);
            if (keep) {
                saved.push_back(s);
                drawn.push_back(p);
            }
        }
        const Sample l = measure(layout);
        if (keep)
            laid.push_back(l);
    }
    const auto wall = [](const std::vector<Sample>& v) {
        bench::Samples out;
        for (const Sample& s : v)
            out.ms.push_back(s.ms);
        return out;
    };
    const auto cpu = [](const std::vector<Sample>& v) {
        bench::Samples out;
        for (const Sample& s : v)
            out.ms.push_back(s.cpuMs);
        return out;
    };
    if (pages != Peer::paginas(kStatementRows))
        std::printf("the peer draws %d pages, the document has %d: set its rows a page again\n",
                    Peer::paginas(kStatementRows), pages);
    std::printf("statement of %d rows: %d pages; ours %.1f KB in %lld allocations (%.0f KB heap) a document, "
                "layout alone %lld allocations (%.0f KB heap); peer %.1f KB; %d rounds after %d warm-up; "
                "peak RSS %ld KB\n",
                kStatementRows, pages, double(ourSize) / 1024.0, saved.back().allocations,
                double(saved.back().bytes) / 1024.0, laid.back().allocations,
                double(laid.back().bytes) / 1024.0, double(peerSize) / 1024.0, kept, kWarmUpRounds,
                peakRssKb());
    // Laying out alone is part of the work the writer does whole: no ratio.
    bench::rowAlone("pdf: lay out a 395-row statement", wall(laid), "layout alone, no peer");
    bench::row("pdf: lay out and save it", wall(saved),
               "the same texts, rules, fills and images drawn straight into QPdfWriter", wall(drawn), 2.0);
    bench::row("pdf: lay out and save it, thread CPU", cpu(saved), "the same, thread CPU", cpu(drawn), 0);
    return 0;
}
