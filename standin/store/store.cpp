#include "store/store.h"

#include <sqlite3.h>

namespace standin {
namespace {

class Statement {
public:
    Statement(sqlite3* db, const QString& sql) : db_(db) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("SQL prepare failed: ") + sqlite3_errmsg(db) +
                             " in: " + text.toStdString());
    }
    ~Statement() { sqlite3_finalize(stmt_); }

    void bind(const Store::Params& params) {
        for (int i = 0; i < int(params.size()); ++i) {
            const QVariant& v = params[size_t(i)];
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

    Store::Row row() const {
        Store::Row r;
        const int n = sqlite3_column_count(stmt_);
        for (int c = 0; c < n; ++c)
            r.insert(QString::fromUtf8(sqlite3_column_name(stmt_, c)), column(c));
        return r;
    }

    std::string_view text(int c) const {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
        return data ? std::string_view(data, size_t(sqlite3_column_bytes(stmt_, c))) : std::string_view();
    }

    QVariant column(int c) const {
        switch (sqlite3_column_type(stmt_, c)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(stmt_, c)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, c));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c)),
                                              sqlite3_column_bytes(stmt_, c)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, c)),
                                       sqlite3_column_bytes(stmt_, c)));
        default:
            return QVariant();
        }
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace

Store::Store(const QString& path) {
    const QByteArray p = path.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(p.constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open database " + p.toStdString() + ": " + msg);
    }
    execScript(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;"));
}

Store::~Store() {
    sqlite3_close(db_);
}

int Store::exec(const QString& sql, const Params& params) {
    std::lock_guard lock(mutex_);
    Statement st(db_, sql);
    st.bind(params);
    while (st.step()) {
    }
    return sqlite3_changes(db_);
}

void Store::execScript(const QString& sql) {
    std::lock_guard lock(mutex_);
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
    Statement st(db_, sql);
    st.bind(params);
    std::vector<Row> rows;
    while (st.step())
        rows.push_back(st.row());
    return rows;
}

std::optional<Store::Row> Store::queryOne(const QString& sql, const Params& params) {
    std::lock_guard lock(mutex_);
    Statement st(db_, sql);
    st.bind(params);
    if (!st.step())
        return std::nullopt;
    return st.row();
}

QVariant Store::scalar(const QString& sql, const Params& params) {
    std::lock_guard lock(mutex_);
    Statement st(db_, sql);
    st.bind(params);
    if (!st.step())
        return QVariant();
    return st.column(0);
}

void Store::forEachText(const QString& sql, const Params& params,
                        const std::function<void(std::string_view)>& fn) {
    std::lock_guard lock(mutex_);
    Statement st(db_, sql);
    st.bind(params);
    while (st.step())
        fn(st.text(0));
}

qint64 Store::changeStamp() const {
    return qint64(sqlite3_total_changes64(db_)) + scripts_;
}

qint64 Store::count(const QString& sql, const Params& params) {
    std::lock_guard lock(mutex_);
    QString key = sql;
    for (const QVariant& p : params) {
        // The type keeps 1 and "1" apart; the separator cannot occur in a bound id or filter.
        key += QChar(0x1f) + QString::number(p.typeId()) + QChar(0x1e) + p.toString();
    }
    const qint64 stamp = changeStamp();
    if (const auto it = counts_.constFind(key); it != counts_.cend() && it->stamp == stamp)
        return it->count;
    const qint64 n = scalar(sql, params).toLongLong();
    if (counts_.size() > 256)
        counts_.clear();
    counts_.insert(key, Counted{stamp, n});
    return n;
}

} // namespace standin
