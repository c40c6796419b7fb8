#pragma once

#include "server/permissions.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace standin {

class Request;

// Who may read each GET route of the service: whoever may open a screen of the client that reads it. The
// account owner and the administrators pass, as on writes; everyone else needs every target of at least one
// of the route's readers.
struct Reader {
    // The screen's route target, then the gate of the card, form or button of that screen that reads the
    // route, when it has one of its own.
    std::vector<perm::Target> targets;
    // The query parameters that screen always narrows its read by, each with the value it always sends
    // (empty: any value that is not blank). A call without them is not that screen's, so this reader does not
    // pass it.
    std::vector<std::pair<QString, QString>> query;
};

struct ReadRule {
    enum class Who {
        EveryMember,  // every signed-in member of the organisation
        AccountOwner, // the account owner alone (an administrator is refused too)
        Readers,      // the owner, the administrators and the readers below
    };
    Who who = Who::Readers;
    std::vector<Reader> readers;
};

// The row of a GET route as registered ("/viagens/:id/dre"; a trailing "/" does not count); null when the
// table has none.
const ReadRule* readRuleFor(const std::string& pattern);

// A query-string value of the call, or none when absent.
using QueryLookup = std::function<std::optional<QString>(const QString&)>;

// Whether a user with this profile map, role and owner flag may read under the rule (see hasPermission), with
// the call's query.
bool mayRead(const ReadRule& rule, const QJsonObject& map, const QString& papel, bool isAccountOwner,
             const QueryLookup& query);

// Whether the call's query narrows as the reader's screen always does.
bool narrowsAsTheScreen(const Reader& reader, const QueryLookup& query);

// Refuses the call with 403 and a Portuguese "message" unless the caller may read under the rule. A route
// without a row (null) is read by the account owner and the administrators alone.
void requireReader(Request& req, const ReadRule* rule);

} // namespace standin
