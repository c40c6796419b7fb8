#include "store/paged_json.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <sqlite3.h>

namespace standin {

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Runs of plain characters go in at once; UTF-8 passes as it is.
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u >= 0x20 && u != '"' && u != '\\')
            continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (u) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

namespace {

void appendNumber(std::string& out, auto value) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value); // shortest form that reads back
    out.append(buf, ec == std::errc() ? end : buf);
}

void appendValue(std::string& out, sqlite3_stmt* st, int c, JsonField::Kind kind) {
    const int type = sqlite3_column_type(st, c);
    if (type == SQLITE_NULL) {
        out += "null";
        return;
    }
    if (kind == JsonField::Bool) {
        out += sqlite3_column_int64(st, c) ? "true" : "false";
        return;
    }
    const auto text = [&] {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return std::string_view(data ? data : "", size_t(sqlite3_column_bytes(st, c)));
    };
    if (kind == JsonField::RawJson) {
        out += text();
        return;
    }
    switch (type) {
    case SQLITE_INTEGER:
        appendNumber(out, static_cast<long long>(sqlite3_column_int64(st, c)));
        break;
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(st, c);
        if (std::isfinite(d))
            appendNumber(out, d);
        else
            out += "null";
        break;
    }
    default:
        appendJsonString(out, text());
    }
}

} // namespace

namespace {

// Reads the rows of keys[from..last] and writes them into body, keeping each row's text.
void writeRows(Store& store, const PagedSelect& select, const QString& shape, const std::vector<qint64>& keys,
               size_t from, size_t last, std::string& body) {
    // Each value's lead-in (',"key":', '{"key":' for the first) and literal values fold into one text before
    // the next column SQLite gives; the row's key comes last.
    QStringList columns;
    std::vector<std::string> leads;
    std::vector<JsonField::Kind> kinds;
    std::string lead = "{";
    for (const JsonField& f : select.fields) {
        if (lead != "{")
            lead += ',';
        appendJsonString(lead, f.key);
        lead += ':';
        if (f.kind == JsonField::Literal) {
            lead += f.sql.toStdString();
            continue;
        }
        columns << f.sql;
        leads.push_back(std::move(lead));
        kinds.push_back(f.kind);
        lead.clear();
    }
    lead += '}';
    columns << QStringLiteral("seq");
    const int seqColumn = int(columns.size()) - 1;
    // When the page's keys follow each other, every row between the first and the last is the page's: a
    // plain walk of the table gives them, without the index.
    const bool contiguous = keys.at(last) - keys.at(from) == qint64(last - from);
    Store::Params params;
    if (!contiguous)
        params = select.params;
    params.push_back(keys.at(from));
    params.push_back(keys.at(last));
    const QString filter = contiguous ? QString() : QStringLiteral("(%1) AND ").arg(select.where);
    bool first = true;
    Store::RowTexts& keep = store.keptRowTexts(select.table, shape);
    store.forEachRow(QStringLiteral("SELECT %1 FROM %2 WHERE %3seq BETWEEN ? AND ? ORDER BY seq")
                         .arg(columns.join(QStringLiteral(", ")), select.table, filter),
                     params, [&](sqlite3_stmt* st) {
                         if (!first)
                             body += ',';
                         first = false;
                         // Written straight into the page, then kept from there.
                         const size_t start = body.size();
                         for (int c = 0; c < int(leads.size()); ++c) {
                             body += leads[size_t(c)];
                             appendValue(body, st, c, kinds[size_t(c)]);
                         }
                         body += lead;
                         keep.insert(sqlite3_column_int64(st, seqColumn),
                                     std::string_view(body).substr(start));
                     });
}

} // namespace

std::string pagedJson(Store& store, const PagedSelect& select, int size, qint64 offset) {
    std::lock_guard lock(store.mutex()); // the total and the page come from the same state
    const Store::Keys keys =
        store.keys(QStringLiteral("SELECT seq FROM %1 WHERE %2 ORDER BY seq").arg(select.table, select.where),
                   select.params);
    std::string body = "{\"items\":[";
    if (offset >= 0 && size > 0 && size_t(offset) < keys->size()) {
        const size_t last = std::min(keys->size(), size_t(offset) + size_t(size)) - 1;
        body.reserve(size_t(size) * 256); // about a row's length: the body grows without copying itself
        // A row's JSON is kept once written (Store::rowText) until the row changes: when the page's rows all
        // have theirs, no row is read at all.
        QString shape;
        for (const JsonField& f : select.fields)
            shape += QString::fromLatin1(f.key) + QChar(0x1f) + f.sql + QChar(0x1f) +
                     QString::number(f.kind) + QChar(0x1e);
        const Store::RowTexts* kept = store.rowTexts(select.table, shape);
        bool allKept = kept != nullptr;
        for (size_t i = size_t(offset); i <= last && allKept; ++i)
            allKept = !kept->find(keys->at(i)).empty();
        if (allKept) {
            for (size_t i = size_t(offset); i <= last; ++i) {
                if (i > size_t(offset))
                    body += ',';
                body += kept->find(keys->at(i));
            }
        } else {
            writeRows(store, select, shape, *keys, size_t(offset), last, body);
        }
    }
    body += "],\"total\":";
    body += std::to_string(keys->size());
    body += '}';
    return body;
}

} // namespace standin
