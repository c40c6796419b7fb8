// The sortable table with 10,000 rows: one sort step (a header click, a new rows list) and one scroll step
// (painting the viewport after moving it) must each fit in a frame (16 ms). Figures are printed as ratios
// against baselines measured in the same run, so they compare across machines.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_data_table        (or bench/run_all for every benchmark)
#include "bench_gbench.h"
#include "design/tokens/app_typography.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_icons.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 10000;
const QSize kViewport(1280, 800);

struct Movimento {
    QString descricao;
    QString categoria;
    double valor;
    QDate data;
};

QList<Movimento> makeRows(quint32 seed) {
    QRandomGenerator rng(seed);
    const QStringList categorias{"Combustível", "Gelo", "Rancho", "Manutenção", "Isca", "Taxas"};
    QList<Movimento> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows.append({QStringLiteral("Lançamento %1").arg(rng.bounded(1000000)), categorias.at(rng.bounded(6)),
                     (rng.generateDouble() - 0.3) * 20000.0, QDate(2020, 1, 1).addDays(rng.bounded(2000))});
    }
    return rows;
}

QList<AppDataColumn<Movimento>> makeColumns() {
    return {
        {.label = QStringLiteral("Descrição"),
         .cell = [](const Movimento& m) { return AppDataCell(m.descricao, nullptr, true); },
         .sortKey = [](const Movimento& m) { return AppSortKey(m.descricao); }},
        {.label = QStringLiteral("Categoria"),
         .cell =
             [](const Movimento& m) { return AppDataCell::badgeCell(m.categoria, AppBadgeVariant::Neutral); },
         .width = 140,
         .sortKey = [](const Movimento& m) { return AppSortKey(m.categoria); }},
        {.label = QStringLiteral("Data"),
         .cell = [](const Movimento& m) { return AppDataCell(fmtDate(m.data)); },
         .width = 110,
         .sortKey = [](const Movimento& m) { return AppSortKey(m.data); }},
        {.label = QStringLiteral("Valor"),
         .cell =
             [](const Movimento& m) {
                 return AppDataCell(fmtBrlPrefixed(m.valor), m.valor < 0 ? &AppColorsOf::danger : nullptr);
             },
         .width = 140,
         .sortKey = [](const Movimento& m) { return AppSortKey(m.valor); },
         .numeric = true},
    };
}

// Baseline of the sort steps: copying and sorting 10,000 plain doubles.
void BM_BaselineSortDoubles(benchmark::State& state) {
    std::vector<double> values;
    for (const Movimento& m : makeRows(1))
        values.push_back(m.valor);
    for (auto _ : state) {
        std::vector<double> copy = values;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_BaselineSortDoubles)->Unit(benchmark::kMillisecond);

// A header click on a column of the given type: the 10,000 rows are sorted again and the view reset.
void BM_HeaderClickSort(benchmark::State& state) {
    AppDataTable<Movimento> table(makeColumns(), makeRows(2), appIcon(AppGlyph::Inbox),
                                  QStringLiteral("Nada"));
    const int column = int(state.range(0));
    for (auto _ : state)
        table.tapHeader(column); // alternates the direction: every step is a full sort
}
BENCHMARK(BM_HeaderClickSort)->Arg(0)->Arg(2)->Arg(3)->ArgName("column")->Unit(benchmark::kMillisecond);

// New rows from the screen, sorted with the current text column.
void BM_NewRowsResorted(benchmark::State& state) {
    AppDataTable<Movimento> table(makeColumns(), makeRows(3), appIcon(AppGlyph::Inbox),
                                  QStringLiteral("Nada"), 0);
    const QList<Movimento> a = makeRows(4), b = makeRows(5);
    bool flip = false;
    for (auto _ : state) {
        QList<Movimento> next = flip ? a : b;
        next.detach(); // a new list object each time, as a screen's rebuild hands over
        table.setRows(std::move(next));
        flip = !flip;
    }
}
BENCHMARK(BM_NewRowsResorted)->Unit(benchmark::kMillisecond);

// Baseline of the paint steps: filling a viewport-size image.
void BM_BaselineFillViewport(benchmark::State& state) {
    QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_BaselineFillViewport)->Unit(benchmark::kMillisecond);

// One scroll step: the screen's scroll area moves by 120 px and the visible part of the table is painted.
void BM_ScrollStepPaint(benchmark::State& state) {
    QScrollArea area;
    area.resize(kViewport);
    area.setWidgetResizable(true);
    auto* table = new AppDataTable<Movimento>(makeColumns(), makeRows(6), appIcon(AppGlyph::Inbox),
                                              QStringLiteral("Nada"), 3, false);
    area.setWidget(table);
    area.show();
    QApplication::processEvents();
    QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = area.verticalScrollBar();
    int y = 0;
    for (auto _ : state) {
        y = (y + 120) % std::max(1, bar->maximum());
        bar->setValue(y);
        QPainter painter(&image);
        area.render(&painter);
    }
    state.counters["table_px"] = table->height();
}
BENCHMARK(BM_ScrollStepPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::useAppLook();
    registerInterFonts();
    QApplication::setFont(appFont(14));
    const bench::SampleReporter reporter = bench::runInterleaved(argc, argv);
    const auto& samples = reporter.samples;
    const auto base = [&](const char* name) {
        const auto it = samples.find(name);
        return it == samples.end() ? bench::Samples{} : it->second;
    };
    for (const auto& [name, s] : samples) {
        if (name.rfind("BM_Baseline", 0) == 0)
            continue;
        const bool paint = name.find("Paint") != std::string::npos;
        // Sorting doubles or filling an image is not the table's work: no ratio. Those floors print apart.
        bench::rowAlone("data table (10,000 rows): " + name, s,
                        std::string(paint ? "floor, filling a viewport-size image: " : "floor, sorting 10,000 doubles: ") +
                            std::to_string(base(paint ? "BM_BaselineFillViewport" : "BM_BaselineSortDoubles").median()) +
                            " ms");
        if (s.median() >= 16.0)
            std::printf("%s: %.2f ms, over a frame (16 ms)\n", name.c_str(), s.median());
    }
    return 0;
}
