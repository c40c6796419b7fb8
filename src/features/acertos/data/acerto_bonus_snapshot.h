#pragma once

#include "core/numeros/dinheiro.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// Readers of a stored master's bonus snapshot; none fails, each falls back to the figure given.
namespace bonus_snapshot {
// A number as it is; any other value's text read with "." as decimal mark; else the fallback.
double numero(const QJsonObject& m, const QString& chave, double fallback);
// "meses_acerto": a whole number as it is, another number cut toward zero, a text read as a whole number.
int meses(const QJsonObject& m, int fallback);
// The same two without a fallback: none when the value is absent or does not read.
std::optional<double> numeroLido(const QJsonObject& m, const QString& chave);
std::optional<Dinheiro> dinheiroLido(const QJsonObject& m, const QString& chave);
std::optional<int> mesesLidos(const QJsonObject& m);
// "faixas": its objects, in order; anything else none.
QList<QJsonObject> faixas(const QJsonObject& m);
// "label", else "gatilho · bonus" when both are there, else "gatilho", else "Faixa".
QString rotuloFaixa(const QJsonObject& faixa);
// A boolean as it is; any other value true when its text is "true" in any case.
bool verdadeiro(const QJsonValue& v);
} // namespace bonus_snapshot

// A closed settlement's stored master's bonus, read once: each figure none when the snapshot lacks it or it
// does not read (the screen then shows its own computed figure).
struct BonusMestreSnapshot {
    std::optional<Dinheiro> lucroAcerto;
    std::optional<Dinheiro> lucroMensal;
    std::optional<double> partesBase;
    std::optional<double> partesBonus;
    std::optional<double> partesTotal;
    std::optional<Dinheiro> valorParte;
    std::optional<int> meses;
    std::optional<QString> faixaLabel; // present and not null
    struct Faixa {
        QString rotulo;
        bool atingida = false;
    };
    QList<Faixa> faixas;
};
BonusMestreSnapshot lerBonusMestreSnapshot(const QJsonObject& snapshot);
