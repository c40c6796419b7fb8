#pragma once

#include <QDate>
#include <QtGlobal>
#include <vector>

namespace standin {

class Router;
class Store;
struct Options;

struct SeedContext {
    const Options& options;
    qint64 now; // seconds since the epoch when seeding started: base every seeded date on it
    // The company's calendar date of `now`, the "today" of the seeded records.
    QDate today() const;
};

// One resource family of the service. Each lives in standin/domain/<family>.cpp inside
// namespace standin::<family> and defines schema(), routes() and seed(); domains.cpp lists it once.
struct Domain {
    const char* name;
    void (*schema)(Store&);
    void (*routes)(Router&);
    void (*seed)(Store&, const SeedContext&);
};

// In order: schemas are created, routes registered and seeds run in this order.
const std::vector<Domain>& domains();

} // namespace standin
