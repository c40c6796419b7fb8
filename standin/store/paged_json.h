#pragma once

#include "store/store.h"

#include <QString>
#include <string>

namespace standin {

// One page of a paged list, written by SQLite itself: {"items": [...], "total": N}. No row passes through a
// variant map or a JSON object of Qt's; the total is counted once per state of the data (Store::count), so
// the pages of one read share it.
struct PagedSelect {
    QString table; // a fixed table name with a "seq" key, never from a request
    QString where; // the filter, with every value bound through params
    Store::Params params;
    QString item; // the SQL expression of one row's JSON text: json_object(...)
};

// Rows in "seq" order. The page's keys are picked from an index before any row is read, so an offset deep
// into the list skips index entries, not rows.
std::string pagedJson(Store& store, const PagedSelect& select, int size, int offset);

} // namespace standin
