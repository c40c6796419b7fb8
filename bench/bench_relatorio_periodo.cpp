// The Período report over 5,000 trip summaries: from the service's answer (its bytes) to the painted content
// (summary record reading, totals, ordering, the screen's render and one paint of the window), against
// reading the same answer into summaries alone, in the same run. Medians of interleaved rounds.
//   cmake -B build -DQUILLMAR_BUILD_BENCH=ON && cmake --build build --target bench_relatorio_periodo
//   QT_QPA_PLATFORM=offscreen build/bench/bench_relatorio_periodo
#include "app/app_routes.h"
#include "bench_common.h"
#include "core/auth/session_providers.h"
#include "core/router/router.h"
#include "core/state/provider_container.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "features/relatorios/presentation/rel_lista_view.h"
#include "features/relatorios/presentation/rel_relatorios.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The generated answer and both timed sides share this count: each side aborts if it ends up with
// a different number of summaries, so a round that read or showed less never becomes a sample.
constexpr int kResumos = 5000;
constexpr int kRounds = 9;

QByteArray resposta() {
    QJsonArray lista;
    const QDate base(2020, 1, 1);
    // Amounts follow from the index alone, so every run times the same data. For i = 100: 100 % 97
    // = 3 gives receipts of 15111.75, 100 % 31 = 7 gives variable costs of 6087.5, and the result
    // is 6724.25.
    for (int i = 0; i < kResumos; ++i) {
        const double receitas = 15000 + (i % 97) * 37.25;
        const double var = 6000 + (i % 31) * 12.5;
        const double fix = 2300;
        // The dates arrive out of order, so the ordering has work to do: i = 0 is 2020-01-01 and i
        // = 1 is 719 days later, 2021-12-20. As 7919 and 1800 share no factor, each of the 1800
        // days is used two or three times, which also gives ties.
        lista.append(QJsonObject{{"viagem_id", QStringLiteral("v-%1").arg(i)},
                                 {"barco_id", QStringLiteral("b-%1").arg(i % 4)},
                                 {"numero", i + 1},
                                 {"data_referencia", base.addDays((i * 7919) % 1800).toString(Qt::ISODate)},
                                 {"total_receitas", receitas},
                                 {"total_despesas_variaveis", var},
                                 {"total_despesas_fixas", fix},
                                 {"total_despesas", var + fix},
                                 {"resultado", receitas - var - fix}});
    }
    return QJsonDocument(lista).toJson(QJsonDocument::Compact);
}

// Answers with no boats at once, so the report waits for no request.
struct SemBarcos : BarcosNotifier {
    QCoro::Task<QList<Barco>> build(Ref) override { co_return QList<Barco>{}; }
};

// Takes the bytes by value, so the coroutine's frame holds its own reference to the shared data
// whatever becomes of the caller's copy. The parsing happens when the provider's callback runs,
// not when the container is made.
QCoro::Task<QList<RelatorioDreViagemResumo>> lerResposta(QByteArray bytes) {
    co_return resumosFromJson(QJsonDocument::fromJson(bytes).array());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::useAppLook();
    const QByteArray bytes = resposta();
    std::printf("summaries: %d, bytes: %lld\n", kResumos, static_cast<long long>(bytes.size()));

    QWidget window;
    window.resize(1280, 800);
    window.show();

    // The same parsing expression as lerResposta, without providers or widgets, so the two medians
    // differ by what the report adds.
    auto soLeitura = [&] {
        return bench::timeMs([&] {
            const QList<RelatorioDreViagemResumo> r = resumosFromJson(QJsonDocument::fromJson(bytes).array());
            if (r.size() != kResumos)
                std::abort();
        });
    };
    // A new container each round keeps an answer already read in one round from serving the next.
    // Container, filter and router are made before the clock starts.
    auto relatorio = [&] {
        ProviderContainer container({
            relatorioDreViagensProvider.overrideWith(
                [bytes](Ref, RelatorioDreKey) { return lerResposta(bytes); }),
            barcosProvider.overrideWith([] { return std::make_unique<SemBarcos>(); }),
            minhasPermissoesProvider.overrideWith(
                [](Ref) -> QCoro::Task<PermissionMap> { co_return PermissionMap{}; }),
            currentPapelProvider.overrideWith(
                [](Ref) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("admin"); }),
        });
        // Set before the screen exists, so it is built with this scope; the row check below
        // expects all 5,000 trips.
        relAlterarFiltros(container, RelRelatorio::Periodo,
                          [](RelFiltros& f) { f.escopo = QStringLiteral("todos"); });
        Router router(appRoutes());
        return bench::timeMs([&] {
            // Although it has a parent, the screen lives on the stack: it is destroyed before the
            // window and the container, and that destruction falls inside the timed span.
            RelRelatorioScreen screen(container, router, relPeriodoDescricao(), &window);
            screen.resize(1280, 800);
            screen.show();
            // The answer reaches the screen through the event loop, so events are run until the
            // content state is Data.
            while (screen.content()->shown() != RelContentStates::Shown::Data)
                QCoreApplication::processEvents();
            const auto* viagens =
                screen.corpo()->modelo<RelatorioDreViagemResumo>(QStringLiteral("viagensLista"));
            if (!viagens || viagens->linhas().size() != kResumos)
                std::abort();
            // repaint() paints before returning, where update() would only queue the paint and
            // leave it out of the span.
            screen.repaint();
        });
    };
    // Samples come back in the order of this list: s[0] is the report, s[1] the reading alone.
    const std::vector<bench::Samples> s = bench::interleave(kRounds, {relatorio, soLeitura});
    bench::rowAlone("Período report, 5,000 trips: answer to painted content", s[0],
                    "reading the answer alone: " + std::to_string(s[1].median()) + " ms");
    return 0;
}
