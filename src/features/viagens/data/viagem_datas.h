#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Trip dates travel as yyyy-mm-dd texts and are typed and shown as dd/mm/yyyy.

// Day/month form of a service date: split at "-"; fewer than three parts leave the text unchanged, otherwise
// the third part, "/", the second (2025-03-07 gives 07/03). Nothing is trimmed or validated.
QString fmtDiaMes(const QString& data);

// yyyy-mm-dd with the year padded to four digits.
QString dataIso(const QDate& data);

// dd/mm/yyyy with day and month on two digits.
QString dataBr(const QDate& data);

// A typed day/month/year text (trimmed, three integer parts) as yyyy-mm-dd, or none when it is not a real
// calendar date: 31/02/2025, 00/05/2025 and 10/13/2025 give none, never a rolled-over date.
std::optional<QString> brDateToIso(const QString& texto);

// A fully typed dd/mm/yyyy field (exactly 10 characters) as a real calendar date, or none. A date field
// sends only what it shows, so a partial or impossible text is refused instead of standing for an older or
// rolled-over date.
std::optional<QDate> dataBrCompleta(const QString& texto);
