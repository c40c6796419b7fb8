#include "core/http/paged_list_reader.h"

#include <QCborValue>
#include <QJsonObject>

namespace paged_list {

Page readPage(const QJsonValue& answer) {
    Page page;
    if (answer.isArray()) {
        page.items = answer.toArray();
        page.bare = true;
        return page;
    }
    const QJsonValue items = answer.toObject().value(QLatin1String("items"));
    if (!items.isArray())
        throw PagedListError(QStringLiteral("\"items\" deve ser uma lista"));
    page.items = items.toArray();
    // Only an integer counts. Qt's reader stores 350.0 as an integer (that one cannot be told apart), but a
    // real such as 1e20 stays a real: read as an integer it would give 0 and end the reading early.
    const QJsonValue total = answer.toObject().value(QLatin1String("total"));
    if (QCborValue::fromJsonValue(total).isInteger())
        page.total = total.toInteger();
    return page;
}

} // namespace paged_list
