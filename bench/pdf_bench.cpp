// Lays out and renders a 20-page cash statement the way the document builders do, reporting time, heap
// allocations and the peak resident size, against the floor of the same rows written straight with
// QPdfWriter and QPainter in the same run.
//   build/bench/bench_pdf        (or bench/run_all for every benchmark)
#include "bench_gbench.h"
#include "shared/pdf/pdf_theme.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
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

constexpr int kStatementRows = 395; // twenty pages with the header card on the first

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

void reportMemory(benchmark::State& state, long long allocations, long long bytes) {
    state.counters["allocs/iter"] = benchmark::Counter(double(allocations) / double(state.iterations()));
    state.counters["heapKB/iter"] = benchmark::Counter(double(bytes) / 1024.0 / double(state.iterations()));
    state.counters["peakRssKB"] = benchmark::Counter(double(peakRssKb()));
}

void BM_LayoutStatement(benchmark::State& state) {
    const int rows = int(state.range(0));
    fixture();
    int pages = 0;
    const long long a0 = g_allocations, b0 = g_allocatedBytes;
    for (auto _ : state) {
        const DocumentLayout layout = statement(rows).layout();
        pages = int(layout.pages.size());
        benchmark::DoNotOptimize(pages);
    }
    reportMemory(state, g_allocations - a0, g_allocatedBytes - b0);
    state.counters["pages"] = pages;
}

void BM_SaveStatement(benchmark::State& state) {
    const int rows = int(state.range(0));
    fixture();
    qsizetype size = 0;
    const long long a0 = g_allocations, b0 = g_allocatedBytes;
    for (auto _ : state) {
        const QByteArray bytes = statement(rows).save();
        size = bytes.size();
        benchmark::DoNotOptimize(size);
    }
    reportMemory(state, g_allocations - a0, g_allocatedBytes - b0);
    state.counters["pdfKB"] = double(size) / 1024.0;
}

// The floor: the same texts, five cells a row and twenty rows a page, drawn straight into a PDF.
void BM_BaselinePlainPdf(benchmark::State& state) {
    const int rows = int(state.range(0));
    qsizetype size = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Roboto"), 9));
        const int rowHeight = writer.height() / 24;
        double balance = 0;
        for (int i = 0; i < rows; ++i) {
            if (i > 0 && i % 20 == 0)
                writer.newPage();
            const double amount = (i % 7 == 0 ? -1 : 1) * (120.35 + i * 3.17);
            balance += amount;
            const int y = (i % 20 + 2) * rowHeight;
            const QStringList cells{QStringLiteral("%1/03/2024").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                                    QStringLiteral("Lançamento %1 do caixa de bordo").arg(i),
                                    QStringLiteral("Combustível"), QString::number(amount, 'f', 2),
                                    QString::number(balance, 'f', 2)};
            for (int c = 0; c < cells.size(); ++c)
                painter.drawText(QRect(c * writer.width() / 5, y, writer.width() / 5, rowHeight),
                                 Qt::AlignVCenter, cells[c]);
        }
        painter.end();
        size = buffer.data().size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["pdfKB"] = double(size) / 1024.0;
}

BENCHMARK(BM_BaselinePlainPdf)->Arg(kStatementRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutStatement)->Arg(kStatementRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveStatement)->Arg(kStatementRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::useAppLook();
    const bench::SampleReporter reporter = bench::runInterleaved(argc, argv);
    const std::string arg = "/" + std::to_string(kStatementRows);
    const auto at = [&](const std::string& name) {
        const auto it = reporter.samples.find(name + arg);
        return it == reporter.samples.end() ? bench::Samples{} : it->second;
    };
    const bench::Samples base = at("BM_BaselinePlainPdf");
    // Laying out alone is part of the work the writer does whole: no ratio.
    bench::rowAlone("pdf: lay out a 20-page statement", at("BM_LayoutStatement"), "layout alone, no peer");
    bench::row("pdf: lay out and save it", at("BM_SaveStatement"), "same rows straight into QPdfWriter", base,
               0);
    return 0;
}
