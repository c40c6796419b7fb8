#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace standin {

// A failed SQL statement. Handlers let it propagate: the router answers 500 with its text.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One SQLite connection behind one mutex. Every statement is prepared and every value bound:
// nothing from a request is ever spliced into SQL text.
//
// Values map as: NULL <-> invalid QVariant, INTEGER <-> qlonglong (bool binds as 0/1),
// REAL <-> double, TEXT <-> QString, BLOB <-> QByteArray.
class Store {
public:
    using Params = std::vector<QVariant>;
    using Row = QVariantMap;

    // ":memory:" (the default) gives a private in-memory database.
    explicit Store(const QString& path = QStringLiteral(":memory:"));
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Runs one statement; returns the number of rows it changed.
    int exec(const QString& sql, const Params& params = {});
    // Runs several statements without parameters (schema scripts only).
    void execScript(const QString& sql);
    std::vector<Row> query(const QString& sql, const Params& params = {});
    std::optional<Row> queryOne(const QString& sql, const Params& params = {});
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const Params& params = {});
    // The UTF-8 text of the first column of every row, handed over as SQLite holds it (no variant, no copy);
    // a NULL comes as an empty view.
    void forEachText(const QString& sql, const Params& params,
                     const std::function<void(std::string_view)>& fn);
    // A COUNT(*) query whose answer is kept until the data changes: every page of a paged read asks the same
    // count, and it is taken once.
    qint64 count(const QString& sql, const Params& params = {});

    // Runs fn inside BEGIN/COMMIT under the store's lock; rolls back and rethrows when fn throws.
    // A transaction inside another one joins it.
    template <class Fn> auto transaction(Fn&& fn) -> decltype(fn()) {
        std::lock_guard lock(mutex_);
        if (depth_ > 0)
            return fn();
        execScript(QStringLiteral("BEGIN IMMEDIATE"));
        ++depth_;
        try {
            if constexpr (std::is_void_v<decltype(fn())>) {
                fn();
                --depth_;
                execScript(QStringLiteral("COMMIT"));
            } else {
                auto result = fn();
                --depth_;
                execScript(QStringLiteral("COMMIT"));
                return result;
            }
        } catch (...) {
            depth_ = 0;
            execScript(QStringLiteral("ROLLBACK"));
            throw;
        }
    }

    // Held by transaction() and by every single call; recursive so a transaction's body can call them.
    std::recursive_mutex& mutex() { return mutex_; }

private:
    // Changes since the connection opened, plus every script run (a rollback undoes changes without
    // lowering the change count): a count remembered under another stamp is stale.
    qint64 changeStamp() const;

    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
    int depth_ = 0;      // guarded by mutex_
    qint64 scripts_ = 0; // guarded by mutex_
    struct Counted {
        qint64 stamp;
        qint64 count;
    };
    QHash<QString, Counted> counts_; // guarded by mutex_
};

} // namespace standin
