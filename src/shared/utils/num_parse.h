#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <optional>

// Lenient readers of the numbers the service sends: a number may come as text. Never throw; what cannot be
// read is 0. Text is read with "." as the decimal mark whatever the machine's locale.

double numFromApi(double value);
double numFromApi(const QString& text);
double numFromApi(const QJsonValue& value);
double numFromApi(const QVariant& value);

// Numbers are truncated toward zero (12.9 -> 12, -12.9 -> -12); text must be a whole number ("4.2" -> 0).
qint64 intFromApi(double value);
qint64 intFromApi(const QString& text);
qint64 intFromApi(const QJsonValue& value);
qint64 intFromApi(const QVariant& value);

// An amount a person typed into a money field: "R$" and blanks are dropped; when a "," is present it is the
// decimal mark and every "." a thousands mark ("1.234,56"), else a single "." is the decimal mark ("12.5").
// Refused, with the reason: nothing typed, anything but digits and those marks (an exponent, letters), a
// minus where the amount cannot be negative, more than two decimals, more than 12 integer digits. What is
// read is at whole cents, as it is sent.
struct ValorDigitado {
    enum class Recusa { Nenhuma, Vazio, Invalido, Negativo, Decimais, Grande };
    std::optional<double> valor;
    Recusa recusa = Recusa::Nenhuma;
};
ValorDigitado lerValorDigitado(const QString& text, bool aceitaNegativo = false);
