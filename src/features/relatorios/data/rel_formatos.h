#pragma once

#include "core/numeros/dinheiro.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// Small texts the service-figure reports share: shares, counts with their plural, dates of a record.

// Money as the reports show it ("R$ 1.234,56"), and with its sign in front: the one place the reports
// format money.
QString relDinheiro(double valor);
QString relDinheiro(Dinheiro valor);
QString relDinheiroSinal(double valor);
QString relDinheiroSinal(Dinheiro valor);

// A share with exactly one decimal and a point ("12.5%"), unlike money, which takes the decimal comma.
QString relPct1(double value);
// The share of `parte` in `total` in percent; 0 when the total is not above zero.
double relShare(double parte, double total);
double relShare(Dinheiro parte, Dinheiro total);
// n and the word, the plural form unless n is exactly 1 ("1 cliente", "0 clientes").
QString relContagem(qint64 n, const QString& singular, const QString& plural);

// A date text of a record as dd/MM/yyyy: none or empty gives "sem data"; a text that is not an ISO 8601
// date (optionally with a time) comes back unchanged; a text with a time-zone offset shows its UTC date.
QString relFmtDateBr(const std::optional<QString>& text);

// The service's answer as a list of objects. `nuloVazio`: a null body reads as an empty list (otherwise it
// is refused like any answer that is not a list). Elements that are not objects are skipped, or, with
// `estrito`, refuse the whole answer. A refused answer throws "Resposta inválida do serviço.".
QList<QJsonObject> relObjetosDaResposta(const QJsonValue& body, bool nuloVazio, bool estrito = false);
// Throws the same refusal, for a reader that finds a value of the wrong kind inside an element.
[[noreturn]] void relRespostaInvalida();

// The value's text form (a whole number without decimals), none when absent or null.
std::optional<QString> relTextoOpcional(const QJsonValue& v);

// "05 Mar/24" of a yyyy-MM-dd text (a time after it is ignored); a text that is not a date comes back as it
// came.
QString relFmtDateShort(const QString& text);
// "1 viagem", "3 viagens".
QString relViagensChip(int n);
