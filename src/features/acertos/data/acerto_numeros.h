#pragma once

#include "core/numeros/dinheiro.h"

#include <QJsonValue>
#include <QString>
#include <optional>

// The number readers of the settlements. They differ on purpose: each reads the values of one source
// (typed configuration, income statements, stored snapshots) the way that source writes them. None reads
// through the machine's locale and none fails.

// A plain decimal number: optional sign, digits with at most one point, optional exponent; blanks
// around it allowed. Anything else (a comma, "inf", an empty text) is none.
std::optional<double> lerDecimalAcerto(const QString& text);

// Money, goals and band triggers typed in the configuration: "R$" and "%" dropped, blanks dropped; with
// a comma, points group thousands; without one, a last group of exactly 3 digits after points marks
// thousands ("1.500" is 1500, "1.50" is 1.5). Unreadable gives 0.
double parseNumeroAcerto(const QString& text);

// A typed percentage limited to 0..100, or none when it is not a number ("12%" is none).
std::optional<double> parsePercentualAcerto(const QString& text);

// The first unsigned number in the text ("-1" is 1, "1.000,5" is 1); 0 when there is none.
double parsePartesBonus(const QString& text);

// A stored snapshot value: numbers as they are; texts in the Brazilian style read correctly
// ("R$ 1.234,56" is 1234.56) and a text without a comma keeps its point as the decimal mark.
double acertoSnapshotNum(const QJsonValue& v);
Dinheiro acertoSnapshotDinheiro(const QJsonValue& v);

// An income-statement value: numbers as they are; a text with a comma reads its points as thousands marks
// ("1.234,5" is 1234.5, as a stored snapshot reads it), one without keeps its point as the decimal mark;
// anything else 0.
double dreNumToDouble(const QJsonValue& v);
Dinheiro dreDinheiro(const QJsonValue& v);

// How origins, categories, descriptions and people's names are compared: trimmed, lower case, Portuguese
// accented vowels and "ç" made plain. Every other character stays.
QString normalizarNomeAcerto(const QString& text);

// A figure less than half a cent from zero is zero: the residue of a division (a close whose receivers take
// 100 % leaves 1.8e-12) would otherwise be carried on and shown as a balance of "R$ 0,00".
Dinheiro semResiduoAcerto(Dinheiro v);

// A JSON number's value, also for the marked numbers of a parsed answer body; none for other kinds.
std::optional<double> numeroJsonAcerto(const QJsonValue& v);
