// A 20-page crew settlement document laid out and written, against writing 20 blank pages with the same
// writer (QPdfWriter through the document layer's page theme) in the same run.
//   build/bench/bench_acerto_pdf        (or bench/run_all for every benchmark)
#include "bench_gbench.h"
#include "features/acertos/documents/acerto_pdf.h"

#include <QApplication>
#include <QBuffer>
#include <QJsonArray>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPescadores = 560; // twenty pages with the header, the result card and the division card

struct Fixture {
    PdfImages images = PdfTheme::imagesFromAssets();
    pdf::PageTheme theme = PdfTheme::pageThemeFromAssets();
    AcertoPdfData dados;
};

const Fixture& fixture() {
    static const Fixture f = [] {
        Fixture out;
        AcertoPdfData& d = out.dados;
        d.tipo = AcertoPdfTipo::tripulacao;
        d.barcoNome = QStringLiteral("Mar Azul");
        d.periodo = QStringLiteral("Março/2024");
        d.dataInicio = QStringLiteral("2024-03-01");
        d.dataFim = QStringLiteral("2024-03-31");
        d.lucro = Dinheiro(120000);
        d.totalReceitas = Dinheiro(300000);
        d.totalDespesas = Dinheiro(180000);
        d.pctTripulacao = 40;
        d.valorTripulacao = Dinheiro(48000);
        d.saldoTripulacao = Dinheiro(48000);
        d.qtdViagens = 3;
        for (int i = 0; i < 3; ++i)
            d.viagens.append(QJsonObject{{"num", i + 1}, {"data", "2024-03-10"}, {"lucro", 40000.0}});
        for (int i = 0; i < kPescadores; ++i)
            d.pescadores.append(QJsonObject{{"nome", QStringLiteral("Pescador %1").arg(i)},
                                            {"funcao", "Marinheiro"},
                                            {"partes", 1.0 + (i % 3) * 0.5},
                                            {"salario", 48000.0 / kPescadores}});
        return out;
    }();
    return f;
}

void BM_AcertoTripulacao20Paginas(benchmark::State& state) {
    const Fixture& f = fixture();
    int paginas = 0;
    for (auto _ : state) {
        const pdf::Document doc =
            montarAcertoPdf(f.dados, f.images, f.theme, QDateTime(QDate(2024, 4, 2), QTime(9, 30)));
        const pdf::DocumentLayout layout = doc.layout();
        paginas = int(layout.pages.size());
        const QByteArray bytes = pdf::Document::render(layout);
        benchmark::DoNotOptimize(bytes.size());
    }
    state.counters["paginas"] = paginas;
}
BENCHMARK(BM_AcertoTripulacao20Paginas)->Unit(benchmark::kMillisecond);

// The floor: 20 pages with nothing on them, through the same writer and page size.
void BM_VinteEmBranco(benchmark::State& state) {
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        for (int i = 1; i < 20; ++i)
            writer.newPage();
        painter.end();
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(BM_VinteEmBranco)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::SampleReporter reporter = bench::runInterleaved(argc, argv);
    const auto at = [&](const std::string& name) {
        const auto it = reporter.samples.find(name);
        return it == reporter.samples.end() ? bench::Samples{} : it->second;
    };
    // Blank pages are not the same work: no ratio; the figure stands alone.
    bench::rowAlone(
        "acerto pdf: 20-page crew settlement laid out and written", at("BM_AcertoTripulacao20Paginas"),
        "20 blank pages through the same writer: " + std::to_string(at("BM_VinteEmBranco").median()) + " ms");
    return 0;
}
