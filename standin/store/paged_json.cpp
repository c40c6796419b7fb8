#include "store/paged_json.h"

namespace standin {

std::string pagedJson(Store& store, const PagedSelect& select, int size, int offset) {
    std::lock_guard lock(store.mutex()); // the count and the page come from the same state
    const qint64 total = store.count(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(select.table, select.where), select.params);
    Store::Params params = select.params;
    params.push_back(size);
    params.push_back(offset);
    std::string body = "{\"items\":[";
    bool first = true;
    store.forEachText(
        QStringLiteral("SELECT %1 FROM %2 WHERE seq IN (SELECT seq FROM %2 WHERE %3 ORDER BY seq "
                       "LIMIT ? OFFSET ?) ORDER BY seq")
            .arg(select.item, select.table, select.where),
        params, [&](std::string_view row) {
            if (!first)
                body += ',';
            first = false;
            body.append(row);
        });
    body += "],\"total\":";
    body += std::to_string(total);
    body += '}';
    return body;
}

} // namespace standin
