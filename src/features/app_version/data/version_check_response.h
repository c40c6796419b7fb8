#pragma once

#include <QString>

// Whether this build may still be used. Only the two update flags and the store address are read.
struct VersionCheckResponse {
    bool allowed = true;
    bool forceUpdate = false;
    bool recommendUpdate = false;
    QString currentVersion;
    QString minimumVersion;
    QString storeUrl;

    bool operator==(const VersionCheckResponse&) const = default;

    static VersionCheckResponse allowAll() {
        return {true, false, false, QStringLiteral("0.0.0"), QStringLiteral("0.0.0"), QString()};
    }
};
