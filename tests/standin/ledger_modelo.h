#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A model of the ledger kept beside the stand-in: random sequences of the writes the client sends (boat-level
// expenses and their approvals, payments by value and by cheque bundle, receipts split in cash, PIX and
// cheques, reversals, deletions, adjustments, transfers, loans, clearings, resends with the same key,
// concurrent sends, refused amounts), each applied to the model when the service accepts it, and after every
// step the service's own answers checked against the model and against each other.
namespace ledger_modelo {

// One step, drawn from the random generator: what to do, and numbers that pick its target among what exists
// when it runs and its amounts. A step means the same thing when replayed on a fresh demo organisation.
struct Passo {
    int tipo = 0;
    quint32 a = 0, b = 0, c = 0;
    qint64 centavos = 0;
};

struct Resultado {
    bool ok = true;
    int passoQueFalhou = -1;  // index in the sequence; -1: the seed's state already breaks an invariant
    QString falha;            // which invariant broke, with the figures
    QStringList descricao;    // what each step did, as run
};

// The sequence a seed draws.
std::vector<Passo> sequencia(quint64 semente, int passos);

// Runs the steps on a fresh stand-in with the demo organisation, checking the invariants first and after
// every step; stops at the first failure.
Resultado executar(const std::vector<Passo>& passos);

// The shortest sequence found that still fails (a prefix cut at the failure, then steps and runs of steps
// dropped while it keeps failing), within `tentativas` runs.
std::vector<Passo> reduzir(std::vector<Passo> passos, int tentativas = 200);

// The report of a failing seed: the seed, the failure and the shortest sequence, one step a line.
QString relatorio(quint64 semente, const Resultado& original, const std::vector<Passo>& curta,
                  const Resultado& daCurta);

} // namespace ledger_modelo
