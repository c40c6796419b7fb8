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

namespace detail {

// Decodes the items on the thread pool; `decode` must be safe to run there (no shared state).
template <typename T>
QFuture<QList<T>> decodeInPool(QJsonArray items, const std::function<T(const QJsonValue&)>& decode) {
    auto promise = std::make_shared<QPromise<QList<T>>>();
    QFuture<QList<T>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, items = std::move(items), decode] {
        try {
            QList<T> out;
            out.reserve(items.size());
            for (const QJsonValue& item : items)
                out.append(decode(item));
            promise->addResult(std::move(out));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

} // namespace detail

template <typename T>
QCoro::Task<QList<T>> readAll(Fetch fetch, std::function<T(const QJsonValue&)> decode,
                              int pageSize = kPageSize, int inFlight = kPagesInFlight) {
    std::optional<qint64> total;
    qint64 read = 0;
    // Pages asked for and not yet taken, in page order; then their items being decoded, in page order.
    std::deque<std::pair<int, QCoro::Task<QJsonValue>>> pending;
    std::deque<QFuture<QList<T>>> decoding;
    QList<T> result;
    // The decoded pages before a failure come first: the loop would have met their failure earlier.
    const auto takeDecoded = [&]() -> QCoro::Task<void> {
        while (!decoding.empty()) {
            auto future = std::move(decoding.front());
            decoding.pop_front();
            const QList<T> items = co_await future;
            result.append(items);
        }
    };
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
        Page current;
        std::exception_ptr failure;
        try {
            current = readPage(co_await std::move(task));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            co_await takeDecoded();
            std::rethrow_exception(failure);
        }
        read += current.items.size();
        const bool shortPage = current.items.size() < pageSize;
        decoding.push_back(detail::decodeInPool<T>(std::move(current.items), decode));
        if (current.bare)
            break;
        if (current.total)
            total = current.total;
        if (shortPage)
            break;
        if (total && read >= *total)
            break;
    }
    co_await takeDecoded();
    co_return result;
}

} // namespace paged_list
