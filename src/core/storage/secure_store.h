#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

// Thrown when the store cannot save; reads never throw (a damaged store reads as empty).
class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's encrypted key-value store. One update() carries every write (a value) and deletion
// (nullopt) of one operation and applies them together.
class SecureStore {
public:
    using Changes = QHash<QString, std::optional<QString>>;

    virtual ~SecureStore() = default;
    virtual std::optional<QString> read(const QString& key) = 0;
    virtual void update(const Changes& changes) = 0;
};

// Keeps values in memory only: for tests. Counts reads so a test can tell a cached answer from a store read.
class MemorySecureStore : public SecureStore {
public:
    std::optional<QString> read(const QString& key) override;
    void update(const Changes& changes) override;

    int readCount() const { return m_reads; }
    bool contains(const QString& key) const { return m_values.contains(key); }
    QHash<QString, QString> values() const { return m_values; }
    // Makes the next update() throw, as a full disk would.
    void setFailWrites(bool fail) { m_failWrites = fail; }

private:
    QHash<QString, QString> m_values;
    int m_reads = 0;
    bool m_failWrites = false;
};

// The store of this platform, in the application's data folder.
std::shared_ptr<SecureStore> createPlatformStorage();
