/*
 * Builds the settings from built-in defaults, environment variables and command-line options, and
 * writes the help text. One table, kFields, drives both the parsing and the help, so a new row is
 * enough to have a text setting read and described.
 */
#include "core/config/app_settings.h"

namespace {
struct Field {
    const char* option;
    const char* variable;
    // A pointer to member, so the same loop can write the field of one AppSettings and read the
    // default of another.
    QString AppSettings::*member;
    const char* description;
};
const Field kFields[] = {
    {"--api-base-url", "QUILLMAR_API_BASE_URL", &AppSettings::apiBaseUrl,
     "Endereço do serviço, terminado em /v1 (http só em 127.0.0.1/localhost)"},
    {"--error-reporting-endpoint", "QUILLMAR_ERROR_REPORTING_ENDPOINT", &AppSettings::errorReportingEndpoint,
     "Destino dos relatórios de erro (vazio: desligado)"},
    {"--support-email", "QUILLMAR_SUPPORT_EMAIL", &AppSettings::supportEmail, "E-mail de suporte mostrado"},
    {"--privacy-url", "QUILLMAR_PRIVACY_URL", &AppSettings::privacyPolicyUrl,
     "Página da política de privacidade"},
    {"--terms-url", "QUILLMAR_TERMS_URL", &AppSettings::termsUrl, "Página dos termos de uso"},
    {"--store-url", "QUILLMAR_STORE_URL", &AppSettings::storeUrl,
     "Página da loja na atualização obrigatória (vazio: sem botão)"},
    {"--store-url-ios", "QUILLMAR_STORE_URL_IOS", &AppSettings::storeUrlIos, "Link de convite para iOS"},
    {"--store-url-android", "QUILLMAR_STORE_URL_ANDROID", &AppSettings::storeUrlAndroid,
     "Link de convite para Android"},
};
} // namespace

AppSettings AppSettings::fromArguments(const QStringList& arguments, const QProcessEnvironment& environment) {
    AppSettings s;
    for (const auto& f : kFields) {
        const auto variable = QString::fromLatin1(f.variable);
        // Tests for presence, not content: a variable set to an empty text replaces the default
        // with empty.
        if (environment.contains(variable))
            s.*f.member = environment.value(variable);
        const auto option = QString::fromLatin1(f.option);
        // Runs after the environment lookup, so an option overrides its variable. The scan does
        // not stop at a match, so the last occurrence wins.
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const auto& a = arguments[i];
            // Accepts "--terms-url abc" and "--terms-url=abc"; in the second the option has 11
            // characters, so mid(12) gives "abc". Requiring the "=" keeps "--store-url" from
            // matching "--store-url-ios=x". An option that ends the list without a value is
            // ignored.
            if (a == option && i + 1 < arguments.size())
                s.*f.member = arguments[i + 1];
            else if (a.startsWith(option + QLatin1Char('=')))
                s.*f.member = a.mid(option.size() + 1);
        }
    }
    return s;
}

bool AppSettings::asksForHelp(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
}

QString AppSettings::helpText() {
    // A fresh object, so the help shows the built-in defaults and not the values in effect.
    const AppSettings defaults;
    QString text =
        QStringLiteral("Uso: quillmar [opções]\n\n"
                       "Cada opção também pode vir da variável de ambiente indicada; a opção vence.\n\n");
    for (const auto& f : kFields) {
        const QString value = defaults.*f.member;
        text += QStringLiteral("  %1 <valor>  (%2)\n      %3; padrão: %4\n")
                    .arg(QString::fromLatin1(f.option), QString::fromLatin1(f.variable),
                         QString::fromUtf8(f.description), value.isEmpty() ? QStringLiteral("vazio") : value);
    }
    text += QStringLiteral("  -h, --help\n      Mostra esta ajuda e sai.\n");
    return text;
}

// Yields the defaults alone; its builder reads neither arguments nor environment.
const Provider<AppSettings> appSettingsProvider{"appSettingsProvider", [](Ref) { return AppSettings{}; },
                                                KeepAlive::Yes, Lifetime::wholeRun()};

template class Provider<AppSettings>;
