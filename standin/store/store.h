#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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

    // The id of a new record: a random UUID, or once countIds() was called the next of a count the database
    // keeps (name-based UUIDs of 1, 2, 3, …), so that the same writes in the same order get the same ids on
    // every run. A write that rolls back gives its numbers back.
    QString newId();
    // Ids from the count from now on; a database kept in a file goes on from its last one.
    void countIds();
    // Every row as SQLite holds it (read with sqlite3_column_*), without a variant per value.
    void forEachRow(const QString& sql, const Params& params, const std::function<void(sqlite3_stmt*)>& fn);
    // The integer first column of every row of `sql`, in order, kept until the data changes. A paged list
    // asks it for the keys of its filter in list order: every page of one read shares one walk of the index,
    // which gives the total and where each page starts without skipping rows for an offset.
    using Keys = std::shared_ptr<const std::vector<qint64>>;
    Keys keys(const QString& sql, const Params& params = {});

    // Runs fn inside BEGIN/COMMIT under the store's lock; rolls back and rethrows when fn throws.
    // A transaction inside another one joins it.
    template <class Fn> auto transaction(Fn&& fn) -> decltype(fn()) {
        std::lock_guard lock(mutex_);
        beginIfArmed();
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
            rowTexts_.clear(); // a text written inside the undone transaction may show undone values
            throw;
        }
    }

    // Runs fn as one transaction that begins at fn's first statement on this thread, not before: a write
    // that is still working out what to do (or waiting) holds nothing, and every call that does not touch
    // the store meanwhile (a resend refused as still running) is answered at once. Commits when fn
    // returns, rolls back and rethrows when it throws. Inside another transaction it joins it.
    template <class Fn> auto transactionFromFirstUse(Fn&& fn) -> decltype(fn()) {
        if (tArmed == this)
            return fn();
        tArmed = this;
        tBegun = false;
        try {
            if constexpr (std::is_void_v<decltype(fn())>) {
                fn();
                endArmed(true);
            } else {
                auto result = fn();
                endArmed(true);
                return result;
            }
        } catch (...) {
            if (tArmed == this)
                endArmed(false);
            throw;
        }
    }

    // Texts made from single rows (a list row's JSON), by rowid. They sit one after the other in one buffer,
    // found through a slot per rowid (rowids are the tables' dense "seq" keys): keeping a row's text costs
    // one copy, with no allocation or hashing per row, and dropping it costs nothing. A dropped row keeps its
    // place in the buffer, so the same row written again (as it is after a change) goes back into it.
    class RowTexts {
    public:
        // The kept text of `rowid`; empty when none is kept. Valid until the next insert.
        std::string_view find(qint64 rowid) const {
            const Slot* s = slot(rowid);
            return s && s->length ? std::string_view(text_.data() + s->offset, s->length)
                                  : std::string_view();
        }
        // Keeps `text` (never empty) for `rowid`; a rowid beyond millions is not kept.
        void insert(qint64 rowid, std::string_view text);
        void remove(qint64 rowid) {
            Slot* s = slot(rowid);
            if (!s || s->length == 0)
                return;
            live_ -= s->length;
            s->length = 0;
            --count_;
        }
        qsizetype size() const { return count_; }

    private:
        struct Slot {
            quint32 offset = 0;
            quint32 room = 0;   // bytes of the buffer this row owns, kept or not
            quint32 length = 0; // 0: nothing kept
        };
        const Slot* slot(qint64 rowid) const {
            return rowid >= 0 && size_t(rowid) < slots_.size() ? &slots_[size_t(rowid)] : nullptr;
        }
        Slot* slot(qint64 rowid) {
            return rowid >= 0 && size_t(rowid) < slots_.size() ? &slots_[size_t(rowid)] : nullptr;
        }
        void compact();

        std::vector<Slot> slots_; // by rowid
        std::string text_;        // every slot's room, one after the other
        size_t live_ = 0;         // bytes of kept text
        qsizetype count_ = 0;
    };

    // The texts of one table made one way ("shape": the same row listed two ways has two texts). A change to
    // a row drops its texts (SQLite reports every changed row), and a rollback drops them all. Call under
    // mutex().
    const RowTexts* rowTexts(const QString& table, const QString& shape) const;
    // The texts of one table and shape, to add to (created when missing).
    RowTexts& keptRowTexts(const QString& table, const QString& shape);

    // Held by transaction() and by every single call; recursive so a transaction's body can call them.
    std::recursive_mutex& mutex() { return mutex_; }

private:
    // The store whose transaction the calling thread armed (transactionFromFirstUse), and whether its first
    // statement began it.
    static thread_local Store* tArmed;
    static thread_local bool tBegun;
    void beginIfArmed();
    void endArmed(bool commit);

    // Changes since the connection opened, plus every script run (a rollback undoes changes without
    // lowering the change count): a count remembered under another stamp is stale.
    qint64 changeStamp() const;

    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
    bool countedIds_ = false; // set before the service serves
    int depth_ = 0;           // guarded by mutex_
    qint64 scripts_ = 0;      // guarded by mutex_
    struct KeptKeys {
        qint64 stamp;
        Keys keys;
    };
    QHash<QString, KeptKeys> keys_;          // guarded by mutex_
    QHash<QString, sqlite3_stmt*> prepared_; // free prepared statements by SQL text; guarded by mutex_
    static void rowChanged(void* self, int op, const char* database, const char* table, long long rowid);
    // table -> shape -> texts; guarded by mutex_
    QHash<QString, QHash<QString, RowTexts>> rowTexts_;
};

} // namespace standin
