#pragma once

#include "store/store.h"

#include <QList>
#include <QString>
#include <string>

namespace standin {

// One field of a listed row: its JSON key, the SQL expression that gives its value, and how the value is
// written. Auto writes the value by its SQLite type (NULL as null, INTEGER and REAL as numbers, TEXT as a
// string); Bool writes an integer as true/false; RawJson writes text that is already JSON as it stands (the
// expression must make sure it is); Literal writes `sql` itself, a fixed JSON value, without asking SQLite.
// The expression reads only the row's own columns: a row's text is kept until that row changes.
struct JsonField {
    enum Kind { Auto, Bool, RawJson, Literal };
    const char* key;
    QString sql;
    Kind kind = Auto;
};

// One page of a paged list: {"items": [...], "total": N}, written straight from SQLite's values, with no
// variant map or JSON object per row. The filter's keys in list order are read once per state of the data
// (Store::keys), so the pages of one read share one count, and a page deep in the list starts at its own key
// instead of skipping the rows before it.
struct PagedSelect {
    QString table; // a fixed table name with a "seq" key, never from a request
    QString where; // the filter, with every value bound through params
    Store::Params params;
    QList<JsonField> fields;
};

// Rows in "seq" order.
std::string pagedJson(Store& store, const PagedSelect& select, int size, qint64 offset);

// Appends `text` as a JSON string (quoted and escaped).
void appendJsonString(std::string& out, std::string_view text);

} // namespace standin
