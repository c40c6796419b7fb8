#pragma once

#include <QString>
#include <QStringList>

class ProviderContainer;
class StandinFixture;

// Walking every route of the route table over the stand-in.
namespace routewalk {

// A trip that shows the most on the trip screens: a closed one, with sales, figures and documents (the first
// trip when none is closed; empty when the service lists none).
QString closedTripId(const StandinFixture& standin, const QString& token);

// The first trip the service lists in that status ("em_viagem", "conferencia_fechada", ...), of the boat
// when one is given; empty when there is none.
QString tripInStatus(const StandinFixture& standin, const QString& token, const QString& status,
                     const QString& barcoId = QString());

// Every route of the route table as a location a signed-in user opens, ":id" being `tripId`; the splash and
// the sign-in screen are left out (they lead elsewhere or end the session).
QStringList locations(const QString& tripId);

// Waits until the screen is still: no request out once the event loop has run everything it could, twice in
// a row. A holder that loads after another starts its read while the loop runs the first one's answer, so it
// is out by then. False when the screen kept reading.
bool settleReads(ProviderContainer& container);

} // namespace routewalk
