#include "core/config/app_settings.h"

namespace {
struct Field {
    const char* option;
    const char* variable;
    QString AppSettings::*member;
};
const Field kFields[] = {
    {"--api-base-url", "QUILLMAR_API_BASE_URL", &AppSettings::apiBaseUrl},
    {"--error-reporting-endpoint", "QUILLMAR_ERROR_REPORTING_ENDPOINT", &AppSettings::errorReportingEndpoint},
    {"--support-email", "QUILLMAR_SUPPORT_EMAIL", &AppSettings::supportEmail},
    {"--privacy-url", "QUILLMAR_PRIVACY_URL", &AppSettings::privacyPolicyUrl},
    {"--terms-url", "QUILLMAR_TERMS_URL", &AppSettings::termsUrl},
    {"--store-url", "QUILLMAR_STORE_URL", &AppSettings::storeUrl},
    {"--store-url-ios", "QUILLMAR_STORE_URL_IOS", &AppSettings::storeUrlIos},
    {"--store-url-android", "QUILLMAR_STORE_URL_ANDROID", &AppSettings::storeUrlAndroid},
};
} // namespace

AppSettings AppSettings::fromArguments(const QStringList& arguments, const QProcessEnvironment& environment) {
    AppSettings s;
    for (const auto& f : kFields) {
        const auto variable = QString::fromLatin1(f.variable);
        if (environment.contains(variable))
            s.*f.member = environment.value(variable);
        const auto option = QString::fromLatin1(f.option);
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const auto& a = arguments[i];
            if (a == option && i + 1 < arguments.size())
                s.*f.member = arguments[i + 1];
            else if (a.startsWith(option + QLatin1Char('=')))
                s.*f.member = a.mid(option.size() + 1);
        }
    }
    return s;
}
