#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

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
