#pragma once

#include "core/state/provider.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

// The preferences store: a few strings and flags by key (theme mode, saved user name, selected
// boat, drafts). Never credentials: those go to the secure store.
class Preferences {
public:
    virtual ~Preferences() = default;
    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;

    // An INI file reads booleans back as text after a restart, so flags are stored as "true"/"false".
    std::optional<bool> getBool(const QString& key) const;
    void setBool(const QString& key, bool value) {
        setString(key, value ? QStringLiteral("true") : QStringLiteral("false"));
    }
};

// QSettings in INI format under the application's configuration folder.
class SettingsPreferences : public Preferences {
public:
    // Empty path: the default file of the user's configuration folder.
    explicit SettingsPreferences(QString filePath = {});
    std::optional<QString> getString(const QString& key) const override;
    void setString(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    QString filePath() const { return m_path; }

private:
    QString m_path;
};

class MemoryPreferences : public Preferences {
public:
    std::optional<QString> getString(const QString& key) const override;
    void setString(const QString& key, const QString& value) override { m_values.insert(key, value); }
    void remove(const QString& key) override { m_values.remove(key); }

private:
    QHash<QString, QString> m_values;
};

extern const Provider<std::shared_ptr<Preferences>> preferencesProvider;

// Made once, in preferences.cpp (see provider.h).
extern template class Provider<std::shared_ptr<Preferences>>;
