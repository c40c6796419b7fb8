#pragma once

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

// An answer of a paged list that is neither {"items": [...], ...} nor a bare list.
class PagedListError : public std::runtime_error {
public:
    explicit PagedListError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// Reading a whole paged list: "page" counts from 1, every page asks for `pageSize` items, and the reading
// stops at a page with fewer items than that or once the items read reach the reported integer "total".
//
// Once a page has told the total, the pages still missing are asked for together (a few at a time) and
// each one is decoded as soon as it and the ones before it are in, while the later ones are still on the
// way. The pages are taken in order and under the same stop rules as one request after the other, so the
// result and its order are exactly that loop's: a page the loop would not have asked for is dropped unread,
// and a failing page the loop would have read fails the whole read with its own error.
namespace paged_list {

inline constexpr int kPageSize = 200;
// Pages in flight at once; the network layer opens a handful of connections per host anyway.
inline constexpr int kPagesInFlight = 6;

// One page as read from an answer: {"items": [...], "total": N} or a bare list (a list the service does not
// page: it is the whole list, one page without a total).
struct Page {
    QJsonArray items;
    std::optional<qint64> total; // only an integer counts
    bool bare = false;
};

// Throws PagedListError when the answer has no "items" list.
Page readPage(const QJsonValue& answer);

// Asks for one page; throws whatever the caller's request throws.
using Fetch = std::function<QCoro::Task<QJsonValue>(int page)>;

template <typename T>
QCoro::Task<QList<T>> readAll(Fetch fetch, std::function<T(const QJsonValue&)> decode,
                              int pageSize = kPageSize, int inFlight = kPagesInFlight) {
    QList<T> result;
    std::optional<qint64> total;
    // Pages asked for and not yet taken, in page order.
    std::deque<std::pair<int, QCoro::Task<QJsonValue>>> pending;
    int nextToAsk = 1;
    for (int page = 1;; ++page) {
        // Ask ahead only as far as the known total reaches; without one, one page at a time.
        const qint64 lastKnown = total ? (*total + pageSize - 1) / pageSize : 0;
        while (nextToAsk <= page || (nextToAsk <= lastKnown && int(pending.size()) < inFlight)) {
            pending.emplace_back(nextToAsk, fetch(nextToAsk));
            ++nextToAsk;
        }
        auto task = std::move(pending.front().second);
        pending.pop_front();
        const Page read = readPage(co_await std::move(task));
        result.reserve(result.size() + read.items.size());
        for (const QJsonValue& item : read.items)
            result.append(decode(item));
        if (read.bare)
            break;
        if (read.total)
            total = read.total;
        if (read.items.size() < pageSize)
            break;
        if (total && result.size() >= *total)
            break;
    }
    co_return result;
}

} // namespace paged_list
