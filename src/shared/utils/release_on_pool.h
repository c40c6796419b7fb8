#pragma once

#include <QThreadPool>
#include <tuple>
#include <type_traits>
#include <utility>

// Lets go of values on the thread pool: a screen that was the last holder of a replaced list of thousands of
// records otherwise frees every record's texts between the new data and its frame. The values are moved
// there, never copied, so where the screen held the last reference the pool frees them; a text still shared
// elsewhere is only counted down there (Qt's shared data counts atomically). Empty values stay here.
template <class... T> void releaseOnPool(T&&... values) {
    static_assert((!std::is_lvalue_reference_v<T> && ...), "move the values in: a copy frees nothing");
    if ((values.isEmpty() && ...))
        return;
    QThreadPool::globalInstance()->start(
        [held = std::make_tuple(std::move(values)...)]() mutable { held = {}; });
}
