/*
 * Keeps preferences as text by key, in an INI file through QSettings or in a hash in memory. Flags
 * are parsed on top of getString(), so both stores treat them alike. The file-backed store holds
 * only its path and opens a new QSettings for each call.
 */
#include "core/storage/preferences.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

std::optional<bool> Preferences::getBool(const QString& key) const {
    const auto v = getString(key);
    if (!v)
        return std::nullopt;
    if (*v == QLatin1String("true"))
        return true;
    if (*v == QLatin1String("false"))
        return false;
    // Other text, such as "1" or "True", counts as unset, so the caller can apply its own default.
    return std::nullopt;
}

SettingsPreferences::SettingsPreferences(QString filePath) : m_path(std::move(filePath)) {
    // Only the default folder is created here; a path passed in is used as given.
    if (m_path.isEmpty()) {
        const auto dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QDir().mkpath(dir);
        m_path = dir + QStringLiteral("/preferences.ini");
    }
}

std::optional<QString> SettingsPreferences::getString(const QString& key) const {
    QSettings s(m_path, QSettings::IniFormat);
    if (!s.contains(key))
        return std::nullopt;
    return s.value(key).toString();
}

void SettingsPreferences::setString(const QString& key, const QString& value) {
    QSettings s(m_path, QSettings::IniFormat);
    s.setValue(key, value);
    // Writes the change out now rather than leaving it to QSettings' destructor.
    s.sync();
}

void SettingsPreferences::remove(const QString& key) {
    QSettings s(m_path, QSettings::IniFormat);
    s.remove(key);
    s.sync();
}

std::optional<QString> MemoryPreferences::getString(const QString& key) const {
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

const Provider<std::shared_ptr<Preferences>> preferencesProvider{
    "preferencesProvider",
    [](Ref) -> std::shared_ptr<Preferences> { return std::make_shared<SettingsPreferences>(); },
    KeepAlive::Yes, Lifetime::wholeRun()};

// The header's extern template stops other units from instantiating this class, so the linker
// needs this definition.
template class Provider<std::shared_ptr<Preferences>>;
