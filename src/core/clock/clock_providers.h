#pragma once

#include "core/state/provider.h"

#include <QDate>
#include <QDateTime>
#include <chrono>
#include <functional>

// The wall clock every screen and engine asks for "now"; a test puts in one it moves.
extern const Provider<std::function<QDateTime()>> clockProvider;

// How often the date is looked at: it changes at midnight, and whenever the machine's clock is set.
extern const Provider<std::chrono::milliseconds> dateCheckIntervalProvider;

// Today's local date by clockProvider. It changes when the date does, so whatever watches it is built again
// on the new day: day counts move on after midnight, a new year joins the year lists and is no longer
// partial. Lives for the whole run.
extern const Provider<QDate> todayProvider;
