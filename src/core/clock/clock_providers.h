#pragma once

#include "core/state/provider.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <chrono>
#include <functional>

// The company's own calendar: its days and years are those of Brazil's official time (America/Sao_Paulo),
// wherever the machine that shows them is set; the service dates and closes by the same calendar. A year
// closes when it has ended there, not where it ends first.
QTimeZone companyTimeZone();
// The company's calendar date of an instant.
QDate companyDate(const QDateTime& instant);
// Today in the company's calendar: by the container's clock (a test's own), or by the machine's where a piece
// has no container at hand (a form's default date).
QDate companyToday(ProviderContainer& container);
QDate companyToday();

// The wall clock every screen and engine asks for "now"; a test puts in one it moves.
extern const Provider<std::function<QDateTime()>> clockProvider;

// How often the date is looked at: it changes at midnight, and whenever the machine's clock is set.
extern const Provider<std::chrono::milliseconds> dateCheckIntervalProvider;

// Today's date in the company's calendar by clockProvider. It changes when the date does, so whatever watches
// it is built again on the new day: day counts move on after midnight, a new year joins the year lists and is
// no longer partial. Lives for the whole run.
extern const Provider<QDate> todayProvider;
