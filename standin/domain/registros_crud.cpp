/*
 * Turns the description of a register into a SQLite table and into HTTP routes that list, create,
 * change and delete its rows. Body values pass through fromJson on the way in and stored values
 * through toJson on the way out, both steered by the column's kind. Create and update check the
 * permission, let the register's beforeWrite hook see the body, convert and write the values, then
 * read the row afresh for the answer. Table and column names are pasted into the SQL, since a name
 * can't be bound, while values travel as bound parameters.
 */
#include "registros_crud.h"

#include "core/numeros/numero_texto.h"
#include "domain/financeiro_ledger.h"

#include <algorithm>
#include <cmath>

namespace standin::registros {

namespace {

// SQLite has no boolean type, so a Bool shares INTEGER with Int, and toJson tells the two apart
// again.
QString sqlType(Kind k) {
    switch (k) {
    case Kind::Text:
        return QStringLiteral("TEXT");
    case Kind::Bool:
    case Kind::Int:
        return QStringLiteral("INTEGER");
    case Kind::Number:
        return QStringLiteral("REAL");
    }
    return QStringLiteral("TEXT");
}

// The way back from fromJson. A NULL goes out as null, except in a Bool column, where it reads as
// false, so a client gets true or false there.
QJsonValue toJson(Kind k, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return k == Kind::Bool ? QJsonValue(false) : QJsonValue(QJsonValue::Null);
    switch (k) {
    case Kind::Text:
        return v.toString();
    case Kind::Bool:
        return v.toLongLong() != 0;
    case Kind::Int:
        return v.toLongLong();
    case Kind::Number: {
        const double d = v.toDouble();
        // Whole amounts go out as JSON integers, as the service writes them.
        if (d == double(qint64(d)))
            return qint64(d);
        return d;
    }
    }
    return QJsonValue::Null;
}

// A JSON number and a number sent as text both come through here, so a column's rule holds
// whichever way the value was sent. The value itself is returned unchanged, never rounded to fit.
double checkedNumber(const Column& c, double v) {
    std::optional<QString> problem;
    switch (c.rule) {
    case Rule::Any:
        break;
    case Rule::Amount:
        problem = ledger::problemaDoValor(v, c.label, ledger::Sinal::Positivo);
        break;
    case Rule::AmountOrZero:
        problem = ledger::problemaDoValor(v, c.label, ledger::Sinal::NaoNegativo);
        break;
    case Rule::Shares:
        problem = sharesProblem(v);
        break;
    }
    if (problem)
        throw validationError(c.key, *problem, QStringLiteral("value_error.number"));
    return v;
}

// A body value as the column's SQL value; a value of another kind, or a number its rule refuses, gives 422
// naming the key.
QVariant fromJson(const Column& c, const QJsonValue& v) {
    // A null is stored without asking the column's rule, so even an Amount column may hold NULL.
    if (v.isNull())
        return c.kind == Kind::Bool ? QVariant(false) : QVariant();
    switch (c.kind) {
    case Kind::Text:
        if (!v.isString())
            throw validationError(c.key, QStringLiteral("Esperado texto."), QStringLiteral("type_error.str"));
        return v.toString();
    case Kind::Bool:
        if (!v.isBool())
            throw validationError(c.key, QStringLiteral("Esperado verdadeiro ou falso."),
                                  QStringLiteral("type_error.bool"));
        return v.toBool();
    case Kind::Int:
        // isDouble holds for any JSON number, so wholeness is tested apart: 3.0 passes and 3.5 is
        // refused.
        if (!v.isDouble() || v.toDouble() != double(qint64(v.toDouble())))
            throw validationError(c.key, QStringLiteral("Esperado número inteiro."),
                                  QStringLiteral("type_error.integer"));
        return qint64(v.toDouble());
    case Kind::Number:
        if (v.isDouble())
            return checkedNumber(c, v.toDouble());
        if (v.isString()) {
            // A blank text counts as a cleared field and becomes NULL, while a text that doesn't
            // read as a number falls through to the error below.
            if (v.toString().trimmed().isEmpty())
                return QVariant();
            if (const auto d = decimalOf(v.toString()))
                return checkedNumber(c, *d);
        }
        throw validationError(c.key, QStringLiteral("Esperado número."), QStringLiteral("type_error.float"));
    }
    return QVariant();
}

// With conta_id in the condition, a row of another organisation gives the same not-found answer as
// a missing one.
Store::Row loadRow(Request& req, const Register& reg, const QString& id) {
    const CurrentUser& user = currentUser(req);
    const auto row = req.store().queryOne(
        QStringLiteral("SELECT * FROM %1 WHERE id = ? AND conta_id = ?").arg(reg.table), {id, user.contaId});
    if (!row)
        throw notFound();
    return *row;
}

// The hook runs after the columns are converted, so it can add keys or replace converted ones.
QJsonObject answer(Request& req, const Register& reg, const Store::Row& row) {
    QJsonObject o = rowToJson(reg, row);
    if (reg.decorate)
        reg.decorate(req, row, o);
    return o;
}

void requireWritePermission(Request& req, const Register& reg, const QString& acao) {
    if (reg.settingsScreenOnly)
        requirePermission(req, QStringLiteral("ajustes"), QString(), QStringLiteral("ver"), true);
    else
        requirePermission(req, reg.modulo, reg.tela, acao);
}

} // namespace

// The currency sign and the inner spaces go first, so "R$ 1,5" reaches the normalising step as
// "1,5".
std::optional<double> decimalOf(const QString& text) {
    QString s = text.trimmed();
    s.remove(QStringLiteral("R$"));
    s.remove(QLatin1Char(' '));
    return numtexto::finito(numtexto::lerC(numtexto::normalizarPtBr(s)));
}

// The finite test comes first, so NaN and the infinities are refused before any comparison with
// the limit; 999 itself still passes.
std::optional<QString> sharesProblem(double partes) {
    if (!std::isfinite(partes) || !(partes > 0))
        return QStringLiteral("As partes devem ser maiores que zero.");
    if (partes > kPartesMaximo)
        return QStringLiteral("As partes passam do limite de 999.");
    if (ledger::centavos(partes) != partes)
        return QStringLiteral("As partes devem ter no máximo duas casas decimais.");
    return std::nullopt;
}

// An existing table is left as it is, so a column added to a register doesn't reach a table
// created earlier. The result holds several statements in one text.
QString schemaFor(const Register& reg) {
    QString sql =
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id TEXT PRIMARY KEY, conta_id TEXT NOT NULL, "
                       "ordem INTEGER NOT NULL DEFAULT 0")
            .arg(reg.table);
    for (const Column& c : reg.columns)
        sql += QStringLiteral(", %1 %2").arg(c.key, sqlType(c.kind));
    sql += QStringLiteral(");");
    // The list's filters in list order (ordem, then rowid, which every index ends with).
    sql += QStringLiteral("CREATE INDEX IF NOT EXISTS %1_lista ON %1(conta_id, ordem);").arg(reg.table);
    // This needs a barco_id among the register's columns, or creating the index fails.
    if (reg.filterByBarco)
        sql += QStringLiteral("CREATE INDEX IF NOT EXISTS %1_lista_barco ON %1(conta_id, barco_id, ordem);")
                   .arg(reg.table);
    return sql;
}

// conta_id and ordem stay inside: the object holds the id and the declared columns.
QJsonObject rowToJson(const Register& reg, const Store::Row& row) {
    QJsonObject o{{"id", row.value("id").toString()}};
    for (const Column& c : reg.columns)
        o.insert(c.key, toJson(c.kind, row.value(c.key)));
    return o;
}

QString insertRow(Store& store, const Register& reg, const QString& contaId, const QString& id,
                  const QVariantMap& values, int ordem) {
    QStringList names{"id", "conta_id", "ordem"};
    Store::Params params{id, contaId, ordem};
    for (const Column& c : reg.columns) {
        names << c.key;
        // The test is for the key, not for a value, so an explicit null is stored as null and
        // doesn't fall back to the default.
        params.push_back(values.contains(c.key) ? values.value(c.key) : c.def);
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    store.exec(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(reg.table, names.join(", "), marks.join(", ")),
        params);
    return id;
}

QString demoContaId(Store& store) {
    return store.scalar(QStringLiteral("SELECT id FROM contas ORDER BY rowid LIMIT 1")).toString();
}

void requireBarcoDaConta(Request& req, const QString& barcoId, const QString& field) {
    const CurrentUser& user = currentUser(req);
    const QVariant found = req.store().scalar(
        QStringLiteral("SELECT COUNT(*) FROM barcos WHERE id = ? AND conta_id = ?"), {barcoId, user.contaId});
    if (found.toLongLong() == 0)
        throw validationError(field, QStringLiteral("Barco não encontrado."));
}

// Each handler captures its own copy of reg, because it runs after this function has returned.
void addRoutes(Router& router, Register reg) {
    if (!reg.customList)
        router.get(reg.path.toStdString(), [reg](Request& req) {
            const CurrentUser& user = currentUser(req);
            QString sql = QStringLiteral("SELECT * FROM %1 WHERE conta_id = ?").arg(reg.table);
            Store::Params params{user.contaId};
            if (reg.filterByBarco) {
                if (const auto barco = req.query("barco_id"); barco && !barco->isEmpty()) {
                    sql += QStringLiteral(" AND barco_id = ?");
                    params.push_back(*barco);
                }
            }
            QJsonArray items;
            for (const Store::Row& row :
                 req.store().query(sql + QStringLiteral(" ORDER BY ordem, rowid"), params))
                items.append(answer(req, reg, row));
            return jsonReply(items);
        });

    router.post(reg.path.toStdString(), [reg](Request& req) {
        requireWritePermission(req, reg, reg.criar);
        const CurrentUser& user = currentUser(req);
        QJsonObject body = req.jsonObject();
        // The hook sees the body before the checks below, so keys it fills in are validated and
        // stored like sent ones.
        if (reg.beforeWrite)
            reg.beforeWrite(req, body, true);
        const bool hasNome = std::any_of(reg.columns.begin(), reg.columns.end(),
                                         [](const Column& c) { return c.key == QLatin1String("nome"); });
        if (hasNome && requiredText(body, "nome").trimmed().isEmpty())
            throw validationError("nome", QStringLiteral("Informe o nome."));
        QVariantMap values;
        for (const Column& c : reg.columns) {
            if (body.contains(c.key))
                values.insert(c.key, fromJson(c, body.value(c.key)));
        }
        // One past the highest position in the whole table, 1 when it is empty. The count runs
        // across organisations, so one organisation's numbers may have gaps but keep the order of
        // creation.
        const int ordem =
            req.store()
                .scalar(QStringLiteral("SELECT COALESCE(MAX(ordem), 0) + 1 FROM %1").arg(reg.table))
                .toInt();
        const QString id = insertRow(req.store(), reg, user.contaId, req.store().newId(), values, ordem);
        // Reading the row back makes the answer show the defaults that insertRow filled in.
        return jsonReply(answer(req, reg, loadRow(req, reg, id)), 201);
    });

    router.put((reg.path + QStringLiteral("/:id")).toStdString(), [reg](Request& req) {
        requireWritePermission(req, reg, QStringLiteral("editar"));
        const QString id = req.param("id");
        // The UPDATE below matches on id alone, so this lookup is what keeps the change within the
        // caller's organisation.
        loadRow(req, reg, id);
        QJsonObject body = req.jsonObject();
        if (reg.beforeWrite)
            reg.beforeWrite(req, body, false);
        QStringList sets;
        Store::Params params;
        // Keys left out keep their stored value.
        for (const Column& c : reg.columns) {
            if (!body.contains(c.key))
                continue;
            sets << c.key + QStringLiteral(" = ?");
            params.push_back(fromJson(c, body.value(c.key)));
        }
        // A body with no known key skips the statement, since an UPDATE with an empty SET isn't
        // valid SQL. The id is pushed last to match the last placeholder.
        if (!sets.isEmpty()) {
            params.push_back(id);
            req.store().exec(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(reg.table, sets.join(", ")),
                             params);
        }
        return jsonReply(answer(req, reg, loadRow(req, reg, id)));
    });

    router.del((reg.path + QStringLiteral("/:id")).toStdString(), [reg](Request& req) {
        requireWritePermission(req, reg, QStringLiteral("excluir"));
        const QString id = req.param("id");
        // As in the update, the ownership test is here and not in the DELETE.
        loadRow(req, reg, id);
        req.store().exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(reg.table), {id});
        return noContent();
    });
}

} // namespace standin::registros
