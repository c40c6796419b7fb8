#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QPromise>
#include <QString>
#include <QThreadPool>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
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
// Once a page has told the total, the pages still missing are asked for together (a few at a time), and
// each page's items are decoded on the thread pool while the next pages are still on the way. The pages are
// taken in order and under the same stop rules as one request after the other, so the result and its order
// are exactly that loop's: a page the loop would not have asked for is dropped unread, and the first failure
// the loop would have met (a page that fails, or an item that cannot be decoded) fails the whole read.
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

// One page already read into records.
template <typename T> struct TypedPage {
    QList<T> items;
    std::optional<qint64> total; // only an integer counts
    bool bare = false;           // the whole list in one answer
};

template <typename T> using TypedFetch = std::function<QCoro::Task<TypedPage<T>>(int page)>;

// Runs `fn` on the thread pool; co_await the future for its result (or its exception) back on the caller's
// thread. `fn` must be safe to run there (no shared state).
template <typename R> QFuture<R> onPool(std::function<R()> fn) {
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, fn = std::move(fn)] {
        try {
            promise->addResult(fn());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// The most records a read makes room for at once from the reported total: a larger total still reads, the
// list growing as pages come.
inline constexpr qint64 kReservedAtMost = 1'000'000;

// The paging of pages already read into records: every page is awaited in page order, so the first failure
// in page order is the one the read fails with.
//
// The records are gathered into one list on the thread pool, a page at a time and in page order (each step
// awaited before the next starts, so one thread at a time holds the list; the next page is awaited while a
// step runs, so a step costs the read no wait of its own): moved in on the interface thread, the
// 50,000 records of a large boat cost that thread a third of a second, mostly faulting in the fresh memory
// they move to, and a turn of up to a hundred milliseconds where several decoded pages were taken at once.
template <typename T>
QCoro::Task<QList<T>> readPages(TypedFetch<T> fetch, int pageSize = kPageSize,
                                int inFlight = kPagesInFlight) {
    auto result = std::make_shared<QList<T>>();
    qsizetype taken = 0;  // records taken into the result so far
    bool started = false; // a page was taken into the result
    // The step taking the last page in, still running: awaited before the next one starts (and before the
    // end), while the next page travels meanwhile.
    std::optional<QFuture<qsizetype>> joining;
    std::optional<qint64> total;
    // Pages asked for and not yet taken, in page order.
    std::deque<std::pair<int, QCoro::Task<TypedPage<T>>>> pending;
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
        TypedPage<T> read = co_await std::move(task);
        const qsizetype count = read.items.size();
        if (read.total)
            total = read.total;
        const bool last = read.bare || count < pageSize || (total && taken + count >= *total);
        if (!started && last) {
            // The whole list in one page: taken as it is, nothing moves.
            *result = std::move(read.items);
        } else {
            if (joining) {
                QFuture<void> done(*joining);
                co_await done;
                joining->result(); // throws what the step threw
            }
            // Room for the whole total is made once, when the first page tells it: grown page by page, the
            // list was moved whole at every growth and held twice meanwhile.
            const qsizetype room =
                !started && !read.bare && total && *total > count && *total <= kReservedAtMost
                    ? qsizetype(*total)
                    : 0;
            joining =
                onPool<qsizetype>([result, items = std::move(read.items), room, first = !started]() mutable {
                    if (first) {
                        *result = std::move(items);
                        if (room > 0)
                            result->reserve(room);
                    } else {
                        result->append(std::move(items));
                    }
                    return result->size();
                });
        }
        taken += count;
        started = true;
        if (last)
            break;
    }
    if (joining) {
        QFuture<void> done(*joining);
        co_await done;
        joining->result();
    }
    co_return std::move(*result);
}

namespace detail {

// One JSON answer read and its items decoded on the thread pool, while the next pages travel.
template <typename T>
QCoro::Task<TypedPage<T>> decodePage(QCoro::Task<QJsonValue> answer,
                                     std::function<T(const QJsonValue&)> decode) {
    const Page page = readPage(co_await std::move(answer));
    TypedPage<T> out;
    out.total = page.total;
    out.bare = page.bare;
    QFuture<QList<T>> decoded = onPool<QList<T>>([items = page.items, decode] {
        QList<T> all;
        all.reserve(items.size());
        for (const QJsonValue& item : items)
            all.append(decode(item));
        return all;
    });
    // Awaited as finished (or failed: the failure is thrown here), then the list is taken out of the
    // future: a list the future still shared would be copied record by record when it joins the result.
    QFuture<void> pronto(decoded);
    co_await pronto;
    out.items = decoded.takeResult();
    co_return out;
}

} // namespace detail

// A paged list of JSON answers, each item decoded by `decode` on the thread pool.
template <typename T>
QCoro::Task<QList<T>> readAll(Fetch fetch, std::function<T(const QJsonValue&)> decode,
                              int pageSize = kPageSize, int inFlight = kPagesInFlight) {
    // Not a coroutine itself: a page still on the way when the reading ends keeps its own copies.
    const TypedFetch<T> typed = [fetch, decode](int page) {
        return detail::decodePage<T>(fetch(page), decode);
    };
    co_return co_await readPages<T>(typed, pageSize, inFlight);
}

} // namespace paged_list
