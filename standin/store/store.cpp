/*
 * Runs SQL on one SQLite connection under a recursive mutex and keeps two kinds of results between
 * calls. The single-statement calls share one path: lock, let an armed thread open its
 * transaction, borrow a prepared statement, bind, step, and hand the statement back before the
 * lock goes. Key lists are checked against a change stamp when asked for. Row texts are instead
 * dropped as SQLite reports a changed row, and all at once on a rollback.
 */
#include "store/store.h"

#include <QUuid>
#include <limits>
#include <sqlite3.h>

namespace standin {
namespace {

// A prepared statement taken from the store's cache (or prepared, when the cache has none free) and handed
// back reset when done: every request runs the same few statements, and preparing them is a good part of a
// small request's time.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql, QHash<QString, sqlite3_stmt*>& cache)
        : db_(db), sql_(sql), cache_(cache) {
        // Taken out while in use, so a statement run inside another's rows gets one of its own.
        stmt_ = cache.take(sql);
        // take() gives null for a text the cache does not hold, and only then is the statement
        // prepared.
        if (stmt_)
            return;
        const QByteArray text = sql.toUtf8();
        // No tail pointer is asked for, so just the first statement of the text is compiled;
        // several statements belong in execScript().
        if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                               nullptr) != SQLITE_OK) {
            // A constructor that throws gets no destructor call, so the handle is released here;
            // finalizing null does nothing.
            sqlite3_finalize(stmt_);
            throw StoreError(std::string("SQL prepare failed: ") + sqlite3_errmsg(db) +
                             " in: " + text.toStdString());
        }
    }
    ~Statement() {
        // The reset ends the statement's read or write even when its rows were not all read, as in
        // queryOne(), and clearing the bindings frees the copied values.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        // A nested use of the same SQL may have put its own statement back first; inserting over
        // it would lose that handle without finalizing it.
        if (cache_.size() >= 512 || cache_.contains(sql_)) {
            sqlite3_finalize(stmt_);
            return;
        }
        cache_.insert(sql_, stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const Store::Params& params) {
        for (int i = 0; i < int(params.size()); ++i) {
            const QVariant& v = params[size_t(i)];
            // SQLite numbers parameters from 1, the vector from 0.
            const int idx = i + 1;
            int rc = SQLITE_OK;
            if (!v.isValid() || v.isNull()) {
                rc = sqlite3_bind_null(stmt_, idx);
            } else {
                switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::Long:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                    rc = sqlite3_bind_int64(stmt_, idx, v.toLongLong());
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    rc = sqlite3_bind_double(stmt_, idx, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes now, because the local array is
                    // gone before the first step.
                    rc = sqlite3_bind_blob(stmt_, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QByteArray t = v.toString().toUtf8();
                    rc = sqlite3_bind_text(stmt_, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                }
                }
            }
            if (rc != SQLITE_OK)
                throw StoreError(std::string("SQL bind failed: ") + sqlite3_errmsg(db_));
        }
    }

    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw StoreError(std::string("SQL step failed: ") + sqlite3_errmsg(db_));
    }

    // The map is keyed by column name, so of two columns with the same name the later one wins;
    // such a query needs aliases.
    Store::Row row() const {
        Store::Row r;
        const int n = sqlite3_column_count(stmt_);
        for (int c = 0; c < n; ++c)
            r.insert(QString::fromUtf8(sqlite3_column_name(stmt_, c)), column(c));
        return r;
    }

    sqlite3_stmt* handle() const { return stmt_; }

    QVariant column(int c) const {
        switch (sqlite3_column_type(stmt_, c)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(stmt_, c)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, c));
        case SQLITE_TEXT:
            // The explicit byte count keeps text that contains a zero character whole.
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c)),
                                              sqlite3_column_bytes(stmt_, c)));
        // An empty blob comes as a null pointer with size 0, which QByteArray takes as an empty
        // array.
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, c)),
                                       sqlite3_column_bytes(stmt_, c)));
        default:
            return QVariant();
        }
    }

private:
    sqlite3* db_;
    QString sql_;
    QHash<QString, sqlite3_stmt*>& cache_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace

Store::Store(const QString& path) {
    const QByteArray p = path.toUtf8();
    // The store's own mutex serialises every use of the connection, so SQLite's per-call lock would only be
    // taken again on every value read.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // A failed open usually still leaves a handle, which carries the message and has to be closed.
    if (sqlite3_open_v2(p.constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open database " + p.toStdString() + ": " + msg);
    }
    // Foreign keys are a setting of the connection, not of the database file, so they are switched
    // on at every open. An in-memory database keeps its own journal mode without failing.
    execScript(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;"));
    sqlite3_update_hook(db_, &Store::rowChanged, this);
}

void Store::rowChanged(void* self, int, const char*, const char* table, long long rowid) {
    // Runs inside a statement, under the store's mutex.
    auto* store = static_cast<Store*>(self);
    if (store->rowTexts_.isEmpty())
        return;
    const auto it = store->rowTexts_.find(QString::fromUtf8(table));
    if (it == store->rowTexts_.end())
        return;
    // Every shape made from the row is stale after the change, so the rowid is dropped from each.
    for (RowTexts& texts : *it)
        texts.remove(rowid);
}

void Store::RowTexts::insert(qint64 rowid, std::string_view text) {
    // Rowids run from 1 up as rows are added; a rowid beyond millions (written by hand) is left out rather
    // than stretching the slots to it.
    constexpr qint64 kMaxRowid = qint64(1) << 22;
    if (rowid < 0 || rowid >= kMaxRowid || text.empty() || text.size() > (1u << 30))
        return;
    // Takes the old text out of live_ and count_ before the new one is added, but leaves the slot
    // its offset and room for reuse.
    remove(rowid);
    // Grows by half as well, so rows added one by one do not resize each time: with 100 slots,
    // rowid 100 makes 151.
    if (size_t(rowid) >= slots_.size())
        slots_.resize(size_t(rowid) + 1 + slots_.size() / 2);
    Slot* s = &slots_[size_t(rowid)];
    if (text.size() > s->room) {
        // Rooms no row holds any more are given up once they outweigh the kept texts.
        if (text_.size() > 2 * live_ + (1u << 20)) {
            compact();
            s = &slots_[size_t(rowid)];
        }
        // Offsets are 32 bits wide; past that the row simply stays without a kept text.
        if (text_.size() + text.size() > std::numeric_limits<quint32>::max())
            return;
        // In a buffer of 500 bytes, a text of 120 gets offset 500 and room 120. A later text of 90
        // for that row is written over the same place, with length 90 and room still 120.
        s->offset = quint32(text_.size());
        s->room = quint32(text.size());
        text_.append(text);
    } else {
        text_.replace(s->offset, text.size(), text);
    }
    s->length = quint32(text.size());
    live_ += text.size();
    ++count_;
}

// Copies the kept texts in rowid order into a new buffer, with spare capacity for the appends that
// follow. live_ and count_ stay as they are.
void Store::RowTexts::compact() {
    std::string packed;
    packed.reserve(live_ + live_ / 2);
    for (Slot& s : slots_) {
        if (s.length == 0) {
            // The room must go to 0 with the offset: a later insert would otherwise write into
            // bytes that now belong to another row.
            s = Slot{};
            continue;
        }
        const size_t at = packed.size();
        packed.append(text_, s.offset, s.length);
        s.offset = quint32(at);
        s.room = s.length;
    }
    text_ = std::move(packed);
}

// Looks up without creating anything; null means nothing was made for that table and shape yet.
const Store::RowTexts* Store::rowTexts(const QString& table, const QString& shape) const {
    const auto t = rowTexts_.constFind(table);
    if (t == rowTexts_.cend())
        return nullptr;
    const auto s = t->constFind(shape);
    return s == t->cend() ? nullptr : &*s;
}

Store::RowTexts& Store::keptRowTexts(const QString& table, const QString& shape) {
    // A bound on what a long session keeps: some lists' worth of rows.
    qsizetype kept = 0;
    for (const auto& byShape : std::as_const(rowTexts_))
        for (const RowTexts& texts : byShape)
            kept += texts.size();
    // The bound is tested on entry, not while rows are added. Clearing ends every reference and
    // pointer handed out earlier, so none may be held across this call.
    if (kept >= 200000)
        rowTexts_.clear();
    return rowTexts_[table][shape];
}

Store::~Store() {
    // sqlite3_close() refuses to close while prepared statements remain, so they are finalized
    // first.
    for (sqlite3_stmt* st : std::as_const(prepared_))
        sqlite3_finalize(st);
    sqlite3_close(db_);
}

thread_local Store* Store::tArmed = nullptr;
thread_local bool Store::tBegun = false;

void Store::beginIfArmed() {
    // Callers already hold the mutex through their own guard; the extra lock taken below is the
    // one that outlives their call.
    if (tArmed != this || tBegun)
        return;
    // Held until endArmed(): the transaction is this thread's from its first statement to its end.
    mutex_.lock();
    tBegun = true;
    // Inside a running transaction() no new BEGIN is issued: depth_ goes from 1 to 2, and
    // endArmed() brings it back to 1 without committing, leaving the end to the outer one.
    if (depth_ == 0)
        execScript(QStringLiteral("BEGIN IMMEDIATE"));
    ++depth_;
}

void Store::endArmed(bool commit) {
    const bool begun = tBegun;
    // Disarmed before anything can throw, so the catch in transactionFromFirstUse() does not end
    // the same transaction twice.
    tArmed = nullptr;
    tBegun = false;
    if (!begun)
        return;
    // Adopts the lock beginIfArmed() took, so it is released on every way out, a throwing script
    // included.
    const std::lock_guard lock(mutex_, std::adopt_lock);
    if (--depth_ > 0)
        return;
    if (commit) {
        execScript(QStringLiteral("COMMIT"));
    } else {
        execScript(QStringLiteral("ROLLBACK"));
        rowTexts_.clear();
    }
}

int Store::exec(const QString& sql, const Params& params) {
    std::lock_guard lock(mutex_);
    beginIfArmed();
    Statement st(db_, sql, prepared_);
    st.bind(params);
    // Steps to the end, so a statement that returns rows also runs in full; the rows are
    // discarded.
    while (st.step()) {
    }
    // Only meaningful after an INSERT, UPDATE or DELETE: other statements leave the count of the
    // last such write.
    return sqlite3_changes(db_);
}

// Does not open an armed transaction, since beginIfArmed() itself comes here to send its BEGIN.
void Store::execScript(const QString& sql) {
    std::lock_guard lock(mutex_);
    // Counted before running, because a script that fails halfway may already have changed data.
    ++scripts_;
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw StoreError("SQL script failed: " + msg);
    }
}

std::vector<Store::Row> Store::query(const QString& sql, const Params& params) {
    std::lock_guard lock(mutex_);
    beginIfArmed();
    Statement st(db_, sql, prepared_);
    st.bind(params);
    std::vector<Row> rows;
    while (st.step())
        rows.push_back(st.row());
    return rows;
}

std::optional<Store::Row> Store::queryOne(const QString& sql, const Params& params) {
    std::lock_guard lock(mutex_);
    beginIfArmed();
    Statement st(db_, sql, prepared_);
    st.bind(params);
    if (!st.step())
        return std::nullopt;
    return st.row();
}

QVariant Store::scalar(const QString& sql, const Params& params) {
    std::lock_guard lock(mutex_);
    beginIfArmed();
    Statement st(db_, sql, prepared_);
    st.bind(params);
    // No row and a NULL value both end as an invalid QVariant.
    if (!st.step())
        return QVariant();
    return st.column(0);
}

QString Store::newId() {
    if (!countedIds_)
        return QUuid::createUuid().toString(QUuid::WithoutBraces);
    static const QUuid ns(QStringLiteral("0d7e5a3c-2b1f-4c8e-9f64-3a5b7c9d1e20"));
    // One step is enough, as SQLite makes all changes of a RETURNING statement before it gives the
    // first row. A stored 6 becomes 7, and the id is derived from "7".
    const qint64 n =
        scalar(QStringLiteral("UPDATE ids_contados SET ultimo = ultimo + 1 RETURNING ultimo")).toLongLong();
    return QUuid::createUuidV5(ns, QString::number(n)).toString(QUuid::WithoutBraces);
}

void Store::countIds() {
    // The insert runs only on an empty table, which keeps the single row newId() counts on and
    // lets an existing count go on.
    execScript(
        QStringLiteral("CREATE TABLE IF NOT EXISTS ids_contados (ultimo INTEGER NOT NULL);"
                       "INSERT INTO ids_contados SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM ids_contados);"));
    countedIds_ = true;
}

// The handle is good only during fn, which runs under the lock and must not step or finalize it.
// It may run other statements, even the same SQL.
void Store::forEachRow(const QString& sql, const Params& params,
                       const std::function<void(sqlite3_stmt*)>& fn) {
    std::lock_guard lock(mutex_);
    beginIfArmed();
    Statement st(db_, sql, prepared_);
    st.bind(params);
    while (st.step())
        fn(st.handle());
}

qint64 Store::changeStamp() const {
    // Both parts only grow, so a stamp does not come back. At 11 changes and 3 scripts it is 14;
    // the ROLLBACK script makes it 15, and lists read inside the undone transaction no longer
    // match.
    return qint64(sqlite3_total_changes64(db_)) + scripts_;
}

Store::Keys Store::keys(const QString& sql, const Params& params) {
    std::lock_guard lock(mutex_);
    beginIfArmed();
    QString key = sql;
    for (const QVariant& p : params) {
        // The type keeps 1 and "1" apart; the separators cannot occur in a bound id or filter.
        key += QChar(0x1f) + QString::number(p.typeId()) + QChar(0x1e) + p.toString();
    }
    // Read after beginIfArmed(), whose BEGIN counts as a script and would make an earlier stamp
    // stale at once.
    const qint64 stamp = changeStamp();
    if (const auto it = keys_.constFind(key); it != keys_.cend() && it->stamp == stamp)
        return it->keys;
    auto found = std::make_shared<std::vector<qint64>>();
    Statement st(db_, sql, prepared_);
    st.bind(params);
    while (st.step())
        found->push_back(sqlite3_column_int64(st.handle(), 0));
    // A few lists at a time are read; the cap only bounds what a long session keeps.
    if (keys_.size() >= 32)
        keys_.clear();
    // Replaces a stale list under the same key; callers still holding the old one keep it through
    // their shared pointer.
    keys_.insert(key, KeptKeys{stamp, found});
    return found;
}

} // namespace standin
