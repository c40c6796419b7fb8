#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <chrono>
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
    // Where the step stood in the sequence first drawn: the records it creates are named after it
    // ("p<id>.<n>"; the seed's own are "s<n>"), so that a step keeps naming the same record when steps
    // before it are dropped.
    quint32 id = 0;
    // The record the step acts on, by that name, when one by that name exists; otherwise (and when empty) it
    // picks by `a` among what exists.
    QString alvo;
};

struct Resultado {
    bool ok = true;
    int passoQueFalhou = -1;  // index in the sequence; -1: the seed's state already breaks an invariant
    QString falha;            // which invariant broke, with the figures
    QStringList descricao;    // what each step did, as run
    QStringList alvos;        // the name of the record each step acted on ("" when none)
};

using Executor = std::function<Resultado(const std::vector<Passo>&)>;

// The sequence a seed draws.
std::vector<Passo> sequencia(quint64 semente, int passos);

// Runs the steps on a fresh stand-in with the demo organisation, checking the invariants first and after
// every step; stops at the first failure.
Resultado executar(const std::vector<Passo>& passos);

// The shortest sequence found that still fails, within `tentativas` runs of `executar` (by default, on the
// stand-in) and, when given, `prazo`: each step is pinned to the record it acted on in the failing run, the
// sequence is cut after the failing step, then runs of steps are dropped, longest first down to single
// steps and again until no single step can go, while it keeps failing.
std::vector<Passo> reduzir(std::vector<Passo> passos, int tentativas = 200, const Executor& executar = {},
                           std::optional<std::chrono::milliseconds> prazo = std::nullopt);

// The report of a failing seed: the seed, the failure and the shortest sequence, one step a line.
QString relatorio(quint64 semente, const Resultado& original, const std::vector<Passo>& curta,
                  const Resultado& daCurta);

} // namespace ledger_modelo
