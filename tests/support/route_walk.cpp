#include "support/route_walk.h"

#include "app/app_routes.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/state/provider_container.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <httplib.h>

namespace routewalk {

QString closedTripId(const StandinFixture& standin, const QString& token) {
    httplib::Client cli("127.0.0.1", standin.port());
    const httplib::Headers headers{{"Authorization", "Bearer " + token.toStdString()}};
    const auto res = cli.Get("/v1/viagens?page=1&page_size=50", headers);
    if (!res || res->status != 200)
        return {};
    // A body that is not JSON or has no "items" gives an empty array, so it ends in an empty id
    // like a failed call.
    const QJsonArray items =
        QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value("items").toArray();
    for (const auto& v : items)
        if (v.toObject().value(QStringLiteral("status")).toString() == QLatin1String("fechada"))
            return v.toObject().value(QStringLiteral("id")).toString();
    return items.isEmpty() ? QString() : items.first().toObject().value(QStringLiteral("id")).toString();
}

QString tripInStatus(const StandinFixture& standin, const QString& token, const QString& status,
                     const QString& barcoId) {
    httplib::Client cli("127.0.0.1", standin.port());
    const httplib::Headers headers{{"Authorization", "Bearer " + token.toStdString()}};
    std::string path = "/v1/viagens?page=1&page_size=200&status=" + status.toStdString();
    if (!barcoId.isEmpty())
        path += "&barco_id=" + barcoId.toStdString();
    const auto res = cli.Get(path, headers);
    if (!res || res->status != 200)
        return {};
    const QJsonArray items =
        QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value("items").toArray();
    // The status is compared again on each item, so a trip in another status is not returned even
    // if the answer lists one.
    for (const auto& v : items)
        if (v.toObject().value(QStringLiteral("status")).toString() == status)
            return v.toObject().value(QStringLiteral("id")).toString();
    return {};
}

QStringList locations(const QString& tripId) {
    QStringList out;
    for (const RouteDefinition& route : appRoutes()) {
        QString location = route.pattern;
        location.replace(QStringLiteral(":id"), tripId);
        if (location == QLatin1String("/") || location == QLatin1String("/login"))
            continue;
        out << location;
    }
    return out;
}

bool settleReads(ProviderContainer& container) {
    const std::shared_ptr<HttpClient> client = container.read(httpClientProvider);
    int quiet = 0;
    return testsupport::waitFor(
        [&] {
            testsupport::settle();
            // One busy look starts the count again: calls out of 0, 1, 0, 0 give quiet 1, 0, 1, 2,
            // and the wait ends at the fourth look.
            quiet = client->requestsInFlight() == 0 ? quiet + 1 : 0;
            return quiet >= 2;
        },
        8000);
}

} // namespace routewalk
