#pragma once

#include "core/json/json_read_error.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct OrganizationUserContext {
    QString papel;
    bool isAccountOwner = false;
    QString id; // tells a change of user apart

    // The owner passes as admin whatever the stored role says.
    bool isAdminOrOwner() const;
    bool operator==(const OrganizationUserContext&) const = default;
};

struct OrganizationInfoContext {
    std::optional<QString> nome;
    QString id; // tells a change of organization apart
    bool operator==(const OrganizationInfoContext&) const = default;
};

// Who is signed in and for which organization, as GET "/me/context" describes it.
struct OrganizationContext {
    OrganizationUserContext usuario;
    OrganizationInfoContext organizacao;

    bool operator==(const OrganizationContext&) const = default;

    // Strict: a missing block or a required key missing or of another type throws JsonReadError.
    static OrganizationContext fromJson(const QJsonObject& json);
};
