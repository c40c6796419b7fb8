#pragma once

// A small engine for the flat registers of the stand-in (buyers, suppliers, species, payment methods,
// expense categories, crew roles, fixed expenses, reserve boxes): one table per register, scoped by the
// caller's organisation, with typed columns, list/create/update/delete routes and the permission check.

#include "server/auth.h"
#include "server/http.h"
#include "server/router.h"
#include "store/store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <vector>

namespace standin::registros {

enum class Kind {
    Text,   // a JSON string, or null
    Bool,   // a JSON bool
    Number, // a JSON number, or a text that reads as one (the client sends some amounts as text), or null
    Int,    // a whole JSON number, or null
};

// What a Number column holds, checked on every write: an amount as the ledger books it (above zero, or
// also zero), or shares of a crew split.
enum class Rule {
    Any,
    Amount,       // finite, 12 integer digits at most, whole cents, above zero
    AmountOrZero, // the same, zero allowed
    Shares,       // see sharesProblem
};

struct Column {
    QString key; // JSON key, also the SQL column
    Kind kind;
    QVariant def; // value of a create that leaves the key out
    Rule rule = Rule::Any;
    QString label = {}; // the value's name leading a refusal ("O salário base")
};

struct Register {
    QString path;         // "/compradores"
    QString table;        // "compradores"
    QString modulo, tela; // permission target of the writes: modulo/tela/criar|editar|excluir
    QString criar = QStringLiteral("criar");
    std::vector<Column> columns;
    // A register only the settings screen edits, with no target of its own: its writes need what opens that
    // screen (ajustes / - / ver, admin only) instead of modulo/tela.
    bool settingsScreenOnly = false;
    // Optional hooks: validate/complete a body before a write, and add keys to an answered row.
    std::function<void(Request&, QJsonObject&, bool creating)> beforeWrite;
    std::function<void(Request&, const Store::Row&, QJsonObject&)> decorate;
    // Optional list filter by "barco_id" on a column of the same name.
    bool filterByBarco = false;
    // The family registers its own list route.
    bool customList = false;
};

QString schemaFor(const Register& reg);
void addRoutes(Router& router, Register reg);

QJsonObject rowToJson(const Register& reg, const Store::Row& row);
// Inserts a seeded row (values by JSON key); returns its id.
QString insertRow(Store& store, const Register& reg, const QString& contaId, const QString& id,
                  const QVariantMap& values, int ordem);

// The demo organisation's id, or empty before the session domain has seeded it.
QString demoContaId(Store& store);
// A boat of the caller's organisation, or 422 naming the field.
void requireBarcoDaConta(Request& req, const QString& barcoId,
                         const QString& field = QStringLiteral("barco_id"));
// A text that reads as a decimal number ("1,5" and "1.5"); none otherwise.
std::optional<double> decimalOf(const QString& text);

// The largest share count one crew member may hold.
constexpr double kPartesMaximo = 999;
// What is wrong with a crew member's shares, none when they may be kept: above zero, at most
// kPartesMaximo, at most two decimals (1,5 and 0,25 are shares; -1,5, 1e308 and 0,001 are not). Shares
// divide the crew's money, so a negative or huge count would pay the others what one of them lacks.
std::optional<QString> sharesProblem(double partes);

} // namespace standin::registros
