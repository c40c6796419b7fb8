// Every settlement of 5 boats with 300 trips each (about 3,000 payables, stored records for half the
// windows): the engine's windows and figure sets for all of them, against parsing the same data's JSON once
// into the app's records (the baseline), in the same run. The engine is held to cost less than the parse.
//   build/bench/bench_acertos        (or bench/run_all for every benchmark)
#include "bench_gbench.h"
#include "features/acertos/data/acerto_figuras.h"
#include "features/cadastros/data/acerto_config.h"
#include "features/cadastros/data/cadastros_repository.h"
#include "features/financeiro/data/financeiro_models.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

// Together these give 1,500 trips and as many result documents, since each trip has its own. The
// row label in main spells out 5 and 300 by hand, so change it along with these.
constexpr int kBarcos = 5;
constexpr int kViagens = 300;
constexpr int kContasPorViagem = 2;

// Kept as text so that BM_ParseJson can time the whole way from bytes to records. The keys differ:
// configs and alocacoes are objects keyed by boat name, acertos is keyed by boat id and dres by
// trip id.
struct Documentos {
    QByteArray viagens, contas, configs, alocacoes;
    QHash<QString, QByteArray> dres;
    QHash<QString, QByteArray> acertos; // per boat: the stored settlement records, newest first
};

// Trips, payables and stored records refer to a boat by this id, while settings and crew
// allocations use barcoNome. The engine is given both, so the two must come from the same b.
QString barcoId(int b) {
    return QStringLiteral("barco-%1").arg(b);
}
QString barcoNome(int b) {
    return QStringLiteral("Barco %1").arg(b);
}
// Day offset from 1 January 2022 as ISO text: dia(5) is "2022-01-06".
QString dia(int n) {
    return QDate(2022, 1, 1).addDays(n).toString(Qt::ISODate);
}

// The service's answers for the whole organisation, as JSON text.
const Documentos& documentos() {
    // Built on the first call and shared afterwards. Both benchmarks call it before their timed
    // loop, so generating the data is in neither figure.
    static const Documentos d = [] {
        Documentos out;
        QJsonArray viagens, contas;
        QJsonObject configs, alocacoes;
        for (int b = 0; b < kBarcos; ++b) {
            // The numbers are strings here, unlike those in the trips and payables. The three
            // trips match the size of the snapshots below, and "Ana" is the description given to
            // the "Vale do receptor" payables.
            configs.insert(
                barcoNome(b),
                QJsonObject{{"viagens", "3"},
                            {"pctDono", "60"},
                            {"descontarVales", true},
                            {"descontarValesIndividual", true},
                            {"receptores", QJsonArray{QJsonObject{{"usuario", "Ana"}, {"pct", "20"}}}},
                            {"bonusFaixas", QJsonArray{QJsonObject{{"gatilho", "10.000"}, {"bonus", "1"}}}}});
            // Six crew members share seven parts: two for the first, one for each of the others.
            QJsonArray alocs;
            for (int p = 0; p < 6; ++p)
                alocs.append(QJsonObject{{"id", QStringLiteral("a%1-%2").arg(b).arg(p)},
                                         {"pescador", QStringLiteral("Pescador %1").arg(p)},
                                         {"funcao", "Marinheiro"},
                                         {"partes", p == 0 ? "2" : "1"}});
            alocacoes.insert(barcoNome(b), alocs);
            QJsonArray acertos;
            for (int n = 1; n <= kViagens; ++n) {
                const QString id = QStringLiteral("v%1-%2").arg(b).arg(n);
                // Settled for the first half; the rest closed; the last one still open.
                const QString status = n <= kViagens / 2 ? "acertada" : n < kViagens ? "fechada" : "aberta";
                // Trip n leaves on day 5n and returns on day 5n + 4, so a boat's trips never
                // overlap: trip 1 runs from 6 to 10 January 2022 and trip 2 leaves on the 11th.
                viagens.append(QJsonObject{{"id", id},
                                           {"barco_id", barcoId(b)},
                                           {"numero", n},
                                           {"status", status},
                                           {"data_saida", dia(n * 5)},
                                           {"data_retorno", dia(n * 5 + 4)},
                                           {"criado_em", dia(n * 5) + "T08:00:00.000Z"},
                                           {"tripulacao_snapshot", QJsonArray()}});
                // The remainders vary the amounts yet keep them repeatable. Revenue is at least
                // 15,000 and expenses at most 9,616.25 (9,000 + 21.25 x 29), so every trip ends in
                // profit.
                const double receitas = 15000 + 37.5 * (n % 40);
                const double despesas = 9000 + 21.25 * (n % 30);
                out.dres.insert(id, QJsonDocument(QJsonObject{{"total_receitas", receitas},
                                                              {"total_despesas", despesas},
                                                              {"resultado", receitas - despesas}})
                                        .toJson(QJsonDocument::Compact));
                for (int k = 0; k < kContasPorViagem; ++k) {
                    // The category follows n + k: a multiple of 5 is a receptor's advance, another
                    // multiple of 7 an owner's withdrawal, the rest plain "Vale". Trip 4 gets a
                    // "Vale" (4) and a "Vale do receptor" (5). At 35 both flags hold and receptor
                    // wins, being tested first.
                    const bool receptor = (n + k) % 5 == 0;
                    const bool retirada = (n + k) % 7 == 0;
                    // Paid in full on its due date, which falls inside the trip: day 5n + 2,
                    // between departure and return.
                    contas.append(QJsonObject{{"id", QStringLiteral("c%1-%2-%3").arg(b).arg(n).arg(k)},
                                              {"barco_id", barcoId(b)},
                                              {"categoria", receptor   ? "Vale do receptor"
                                                            : retirada ? "Retirada do dono"
                                                                       : "Vale"},
                                              {"descricao", receptor   ? "Ana"
                                                            : retirada ? "Retirada"
                                                                       : "Tripulação"},
                                              {"valor", 150.0 + k},
                                              {"valor_pago", 150.0 + k},
                                              {"vencimento", dia(n * 5 + 2)},
                                              {"status", "paga"},
                                              {"pago_em", dia(n * 5 + 2)}});
                }
                // Every second group of three settled trips gets a record: n = 6, 12, ... 150, so
                // 25 per boat. At n = 6 the snapshot covers trips 4 to 6 and numero is 2.
                if (n <= kViagens / 2 && n % 3 == 0 && n % 6 == 0) {
                    QJsonArray snap;
                    for (int t = n - 2; t <= n; ++t)
                        snap.append(QJsonObject{{"num", t}, {"data", dia(t * 5 + 4)}, {"lucro", 6000.0}});
                    // Prepending keeps the newest first. The fixed amounts agree with each other:
                    // 3 x 6,000 is 18,000; 60% is 10,800, less Ana's 20% is 8,640; the crew's 40%
                    // is 7,200, less 900 of advances is 6,300.
                    acertos.prepend(QJsonObject{{"id", QStringLiteral("s%1-%2").arg(b).arg(n)},
                                                {"barco_id", barcoId(b)},
                                                {"numero", n / 3},
                                                {"status", "fechado"},
                                                {"lucro_bruto", 18000.0},
                                                {"pct_dono", 60.0},
                                                {"pct_tripulacao", 40.0},
                                                {"valor_dono_bruto", 10800.0},
                                                {"valor_dono_liquido", 8640.0},
                                                {"valor_tripulacao", 7200.0},
                                                {"total_vales", 900.0},
                                                {"saldo_tripulacao", 6300.0},
                                                {"viagens_snapshot", snap}});
                }
            }
            out.acertos.insert(barcoId(b), QJsonDocument(acertos).toJson(QJsonDocument::Compact));
        }
        out.viagens = QJsonDocument(viagens).toJson(QJsonDocument::Compact);
        out.contas = QJsonDocument(contas).toJson(QJsonDocument::Compact);
        out.configs = QJsonDocument(configs).toJson(QJsonDocument::Compact);
        out.alocacoes = QJsonDocument(alocacoes).toJson(QJsonDocument::Compact);
        return out;
    }();
    return d;
}

// The records the holders would hold once the answers are read.
struct Dados : AcertoLeitor {
    AcertoConfigMap configs;
    QList<Viagem> todas;
    QList<ContaPagar> contas;
    QHash<QString, QList<AcertoPersistido>> registros;
    BarcosAdmMap alocs;
    QHash<QString, QJsonObject> dres;

    // A fixed clock, so the result does not depend on the day of the run. It lies after the last
    // trip's return, 13 February 2026.
    QDateTime agora() const override { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC); }
    AcertoConfigMap configuracoes() const override { return configs; }
    // Returned by value, but QList is implicitly shared: a call does not copy the 1,500 trips.
    QList<Viagem> viagens() const override { return todas; }
    QList<ContaPagar> contasPagar() const override { return contas; }
    QList<AcertoPersistido> acertos(const QString& b) const override { return registros.value(b); }
    QList<AcertoTripulacaoPersistido> acertosTripulacao(const QString&) const override { return {}; }
    QList<AcertoDonoPersistido> acertosDono(const QString&) const override { return {}; }
    // No value means the boat is absent from the answer, which is kept distinct from a boat with
    // an empty crew list.
    std::optional<QList<BarcoAlocacao>> alocacoes(const QString& nome) const override {
        if (!alocs.contains(nome))
            return std::nullopt;
        return alocs.value(nome);
    }
    std::optional<QJsonObject> dre(const QString& id) const override {
        const auto it = dres.constFind(id);
        return it == dres.cend() ? std::nullopt : std::optional<QJsonObject>(*it);
    }
};

// Timed in BM_ParseJson, but run once before the timing in BM_EngineTodosAcertos. Work added here
// therefore moves the baseline and not the engine's figure.
Dados ler(const Documentos& d) {
    Dados out;
    for (const QJsonValue& v : QJsonDocument::fromJson(d.viagens).array())
        out.todas.append(Viagem::fromJson(v.toObject()));
    for (const QJsonValue& v : QJsonDocument::fromJson(d.contas).array())
        out.contas.append(ContaPagar::fromJson(v.toObject()));
    out.configs = acertoConfigMapFromJson(d.configs);
    out.alocs = barcosAdmFromBody(d.alocacoes);
    // Each trip's result is a document of its own, so this loop alone makes 1,500 small parses.
    for (auto it = d.dres.cbegin(); it != d.dres.cend(); ++it)
        out.dres.insert(it.key(), QJsonDocument::fromJson(it.value()).object());
    for (auto it = d.acertos.cbegin(); it != d.acertos.cend(); ++it) {
        QList<AcertoPersistido> l;
        for (const QJsonValue& v : QJsonDocument::fromJson(it.value()).array())
            l.append(AcertoPersistido::fromJson(v.toObject()));
        out.registros.insert(it.key(), l);
    }
    return out;
}

void BM_ParseJson(benchmark::State& state) {
    const Documentos& d = documentos();
    for (auto _ : state) {
        // Created and destroyed within the iteration, so freeing the records is timed too.
        Dados dados = ler(d);
        benchmark::DoNotOptimize(dados.todas.size());
    }
}
BENCHMARK(BM_ParseJson)->Unit(benchmark::kMillisecond);

void BM_EngineTodosAcertos(benchmark::State& state) {
    const Dados dados = ler(documentos());
    const AcertoUsuario admin{QStringLiteral("admin"), std::nullopt};
    int total = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the settlements of one pass, not the sum over
        // all iterations.
        total = 0;
        for (int b = 0; b < kBarcos; ++b) {
            for (const Acerto& a : acertosCalculadosPorBarco(dados, barcoId(b), barcoNome(b))) {
                const AcertoFiguras f = figurasAcerto(dados, a, barcoId(b), barcoNome(b), admin);
                // Using one figure of the result keeps the compiler from dropping the computation
                // as unused.
                benchmark::DoNotOptimize(f.valorDonoLiquido);
                ++total;
            }
        }
    }
    state.counters["acertos"] = total;
}
BENCHMARK(BM_EngineTodosAcertos)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bench::SampleReporter reporter = bench::runInterleaved(argc, argv);
    // The name must match the registered function's. A benchmark that did not run, say because a
    // filter left it out, yields empty samples, whose median is 0.
    const auto at = [&](const std::string& name) {
        const auto it = reporter.samples.find(name);
        return it == reporter.samples.end() ? bench::Samples{} : it->second;
    };
    // Parsing the JSON is not the engine's work: no ratio.
    bench::rowAlone("acertos: every settlement of 5 boats x 300 trips", at("BM_EngineTodosAcertos"),
                    "one parse of the same data's JSON: " + std::to_string(at("BM_ParseJson").median()) + " ms");
    return 0;
}
