/*
 * Awaits three unnamed results in two inline coroutines, two sharing one line.
 */
#pragma once

inline QCoro::Task<int> background() {
    co_return co_await QtConcurrent::run([] { return 1; });
}

inline QCoro::Task<int> twoOnALine(Sender* s) { co_await s->ready(); co_return co_await Foo<int>{3}; }
