#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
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
    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
    int depth_ = 0; // guarded by mutex_
};

} // namespace standin
