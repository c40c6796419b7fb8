#pragma once

// An aggregate that awaited calls take by default, and two look-alikes that are none.
struct Options {
    int retries = 0;
    QString tag;
};

struct Sound {
    Sound() = default;
    int level = 0;
};

// No constructor, but no aggregate either: the compiler holds the claim below.
struct Vouched {
    virtual ~Vouched() = default;
    int n = 0;
};
static_assert(!std::is_aggregate_v<Vouched>);

QCoro::Task<int> fetch(QString path, Options options = {});
QCoro::Task<int> wrap(int n,
                      const Options& options);
QCoro::Task<int> play(Sound sound = {});
QCoro::Task<int> keep(const Vouched& v = Vouched());
