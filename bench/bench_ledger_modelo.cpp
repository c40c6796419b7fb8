// The ledger model's long run: many seeds of many steps each, every invariant checked after every step.
// Run: build/bench/bench_ledger_modelo --seeds 20 --steps 2000 [--first-seed N]
// Prints one line per seed (steps, seconds) and, for a failing seed, the shortest sequence that shows it.
#include "standin/ledger_modelo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto opcao = [&](const char* nome, qint64 padrao) {
        const int i = int(args.indexOf(QLatin1String(nome)));
        return i >= 0 && i + 1 < args.size() ? args[i + 1].toLongLong() : padrao;
    };
    const int sementes = int(opcao("--seeds", 20));
    const int passos = int(opcao("--steps", 2000));
    const quint64 primeira = quint64(opcao("--first-seed", 1));
    int falhas = 0;
    for (int s = 0; s < sementes; ++s) {
        const quint64 semente = primeira + quint64(s);
        QElapsedTimer t;
        t.start();
        const auto sequencia = ledger_modelo::sequencia(semente, passos);
        const auto r = ledger_modelo::executar(sequencia);
        std::printf("seed %llu: %d steps, %.1f s, %s\n", static_cast<unsigned long long>(semente), passos,
                    t.elapsed() / 1000.0, r.ok ? "ok" : "FAILED");
        if (!r.ok) {
            ++falhas;
            const auto curta = ledger_modelo::reduzir(sequencia);
            std::printf("%s\n", qPrintable(ledger_modelo::relatorio(semente, r, curta, ledger_modelo::executar(curta))));
        }
        std::fflush(stdout);
    }
    return falhas == 0 ? 0 : 1;
}
