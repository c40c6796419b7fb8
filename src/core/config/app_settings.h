#pragma once

#include "core/state/provider.h"

#include <QProcessEnvironment>
#include <QStringList>

// Built-in settings of the client. Command-line options and environment variables override the
// defaults (options win over the environment), so a build can be pointed at another service
// without a rebuild.
struct AppSettings {
    QString apiBaseUrl = QStringLiteral("https://api.quillmar.app/v1");
    QString errorReportingEndpoint; // empty: error reporting is off
    QString supportEmail = QStringLiteral("suporte@quillmar.app");
    QString privacyPolicyUrl = QStringLiteral("https://quillmar.app/privacidade");
    QString termsUrl = QStringLiteral("https://quillmar.app/termos");
    QString storeUrl;    // the forced-update screen's store link; empty hides the button
    QString storeUrlIos; // invitation links, empty by default
    QString storeUrlAndroid;

    bool operator==(const AppSettings&) const = default;

    // --api-base-url, --error-reporting-endpoint, --support-email, --privacy-url, --terms-url,
    // --store-url; QUILLMAR_API_BASE_URL, QUILLMAR_ERROR_REPORTING_ENDPOINT, … likewise.
    static AppSettings
    fromArguments(const QStringList& arguments,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // "--help" or "-h" among the arguments: print helpText() instead of opening the window.
    static bool asksForHelp(const QStringList& arguments);
    // Every option with its environment variable, what it sets and its default.
    static QString helpText();
};

extern const Provider<AppSettings> appSettingsProvider;

// Made once, in app_settings.cpp (see provider.h).
extern template class Provider<AppSettings>;
