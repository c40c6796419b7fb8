// The Por Pescador report over 5 years × 300 trips × 12 fishermen: from the service's answers (the trips, the
// trips' income-statement summaries, the settlement settings and the crews, as bytes) to the ranking of every
// year, against reading the same answers into records alone, in the same run. Medians of interleaved rounds.
//   cmake -B build -DQUILLMAR_BUILD_BENCH=ON && cmake --build build --target bench_relatorio_pescador
//   build/bench/bench_relatorio_pescador
#include "bench_common.h"
#include "features/barcos/data/barco.h"
#include "features/cadastros/data/acerto_config.h"
#include "features/cadastros/data/cadastros_repository.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "features/viagens/data/models/viagem.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The first year, 2021, is written out both in respostas() and in the ranking loop; the two must
// move together, or the loop asks for years that have no trips.
constexpr int kAnos = 5;
constexpr int kViagensPorAno = 300;
constexpr int kPescadores = 12;
constexpr int kBarcos = 4;
constexpr int kRounds = 9;

// Kept as bytes so that parsing is part of both timed spans.
struct Respostas {
    QByteArray viagens;
    QByteArray resumos;
    QByteArray configs;
    QByteArray alocacoes;
};

// Settings and crews are keyed by boat name while trips carry the boat's id. The list of boats in
// main joins the two, so all three places take the name from here.
QString nomeBarco(int b) {
    return QStringLiteral("Barco %1").arg(b);
}

Respostas respostas() {
    QJsonArray viagens, resumos;
    int n = 0;
    // i restarts each year and sets the date; n runs on through all the years, so ids and numbers
    // stay unique over the 1,500 trips.
    for (int ano = 0; ano < kAnos; ++ano)
        for (int i = 0; i < kViagensPorAno; ++i, ++n) {
            const QString id = QStringLiteral("v-%1").arg(n);
            const QString barco = QStringLiteral("b-%1").arg(n % kBarcos);
            // 7 and 360 share no factor, so a year's 300 trips fall on 300 different days, out of
            // order: i = 51 is day offset 357, i = 52 wraps to 4 (January 5). The offset stays
            // below 360, so no trip slips into the next year.
            const QString data = QDate(2021 + ano, 1, 1).addDays((i * 7) % 360).toString(Qt::ISODate);
            // The test for tens comes first: n = 9 is "fechada", n = 10 "vendas_lancadas", n = 11
            // "acertada". Over the 1,500 trips that makes 450, 150 and 900.
            viagens.append(QJsonObject{{"id", id},
                                       {"barco_id", barco},
                                       {"numero", n + 1},
                                       {"status", n % 10 == 0 ? "vendas_lancadas" : (n % 3 ? "acertada" : "fechada")},
                                       {"data_saida", data},
                                       {"data_retorno", data},
                                       {"criado_em", data + "T08:00:00Z"}});
            // Costs stay between 9000 and 12615 and receipts start at 15000, so every trip ends
            // with a positive result. The fixed 2300 is part of the costs, hence the subtraction
            // for the variable share.
            const double receitas = 15000 + (n % 97) * 37.25;
            const double despesas = 9000 + (n % 31) * 120.5;
            resumos.append(QJsonObject{{"viagem_id", id},
                                       {"barco_id", barco},
                                       {"numero", n + 1},
                                       {"data_referencia", data},
                                       {"total_receitas", receitas},
                                       {"total_despesas_variaveis", despesas - 2300},
                                       {"total_despesas_fixas", 2300},
                                       {"total_despesas", despesas},
                                       {"resultado", receitas - despesas}});
        }
    QJsonObject configs, alocacoes;
    for (int b = 0; b < kBarcos; ++b) {
        // Percentages travel as text; boats 0 to 3 get 50, 55, 60 and 65, so no two boats split
        // alike.
        configs.insert(nomeBarco(b), QJsonObject{{"pctDono", QString::number(50 + b * 5)}, {"pctTrip", ""}});
        QJsonArray crew;
        // Every boat has the same twelve names, so the ranking must merge a fisherman's boats into
        // one row: 12 rows, not 48. Shares are text with a decimal comma, and a crew adds up to 2
        // + 11 × 1.5 = 18.5.
        for (int p = 0; p < kPescadores; ++p)
            crew.append(QJsonObject{{"pescador", QStringLiteral("Pescador %1").arg(p)},
                                    {"funcao", p == 0 ? "Mestre" : "Pescador"},
                                    {"partes", p == 0 ? "2" : "1,5"}});
        alocacoes.insert(nomeBarco(b), crew);
    }
    // Filled by position: the order must match the fields of Respostas, which are all of one type,
    // so a swap would still compile.
    return {QJsonDocument(viagens).toJson(QJsonDocument::Compact),
            QJsonDocument(resumos).toJson(QJsonDocument::Compact),
            QJsonDocument(configs).toJson(QJsonDocument::Compact),
            QJsonDocument(alocacoes).toJson(QJsonDocument::Compact)};
}

struct Lidos {
    QList<Viagem> viagens;
    QList<RelatorioDreViagemResumo> resumos;
    AcertoConfigMap configs;
    BarcosAdmMap alocacoes;
};

// Both timed sides read through this one function, so the baseline is exactly the reading that the
// ranking includes.
Lidos ler(const Respostas& r) {
    Lidos l;
    for (const QJsonValue& v : QJsonDocument::fromJson(r.viagens).array())
        l.viagens.append(Viagem::fromJson(v.toObject()));
    l.resumos = resumosFromJson(QJsonDocument::fromJson(r.resumos).array());
    l.configs = acertoConfigMapFromJson(r.configs);
    l.alocacoes = barcosAdmFromBody(r.alocacoes);
    return l;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Respostas r = respostas();
    std::printf("trips: %d, fishermen per boat: %d, bytes: %lld\n", kAnos * kViagensPorAno, kPescadores,
                static_cast<long long>(r.viagens.size() + r.resumos.size() + r.configs.size() + r.alocacoes.size()));
    // Built directly and outside both spans; the ids must match the trips' "barco_id" values, b-0
    // to b-3.
    QList<Barco> barcos;
    for (int b = 0; b < kBarcos; ++b) {
        Barco barco;
        barco.id = QStringLiteral("b-%1").arg(b);
        barco.nome = nomeBarco(b);
        barcos.append(barco);
    }

    auto soLeitura = [&] {
        return bench::timeMs([&] {
            const Lidos l = ler(r);
            if (l.viagens.size() != kAnos * kViagensPorAno)
                std::abort();
        });
    };
    auto ranking = [&] {
        return bench::timeMs([&] {
            const Lidos l = ler(r);
            // Indexed once per round and shared by the five years, so its cost counts once, as
            // part of the ranking.
            QHash<QString, RelatorioDreViagemResumo> porViagem;
            for (const RelatorioDreViagemResumo& s : l.resumos)
                porViagem.insert(s.viagemId, s);
            // Every year, as a user stepping through the year choices would see them.
            for (int ano = 2021; ano < 2021 + kAnos; ++ano) {
                // Both dates come from the loop's year and not from the clock, so the arguments
                // are the same on whatever day the benchmark runs.
                const QList<RelPescadorDado> d = relCalcularRanking(l.viagens, ano, l.alocacoes, barcos, l.configs,
                                                                    QDate(ano, 12, 1), QDate(ano, 1, 1), porViagem,
                                                                    QStringLiteral("ano"));
                // Each year has trips on all four boats, so all twelve fishermen are expected
                // every time.
                if (d.size() != kPescadores)
                    std::abort();
            }
        });
    };
    // The order here fixes the indexes below: s[0] is the ranking, s[1] the reading alone.
    const std::vector<bench::Samples> s = bench::interleave(kRounds, {ranking, soLeitura});
    bench::rowAlone("Por Pescador, 5 years × 300 trips × 12 fishermen: answers to every year's ranking", s[0],
                    "reading the answers alone: " + std::to_string(s[1].median()) + " ms");
    return 0;
}
