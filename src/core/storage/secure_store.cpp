/*
 * Provides the in-memory store, which counts reads and can refuse writes, and the factory that
 * places the encrypted file store in the application's data folder.
 */
#include "core/storage/secure_store.h"

#include "core/storage/encrypted_file_store.h"

#include <QDir>
#include <QStandardPaths>

std::optional<QString> MemorySecureStore::read(const QString& key) {
    // Counted before the lookup, so a missing key counts as a read too.
    ++m_reads;
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void MemorySecureStore::update(const Changes& changes) {
    // Checked before the loop, so a refused update changes nothing.
    if (m_failWrites)
        throw SecureStoreError("memory store: writes disabled");
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        if (it.value())
            m_values.insert(it.key(), *it.value());
        else
            m_values.remove(it.key());
    }
}

std::shared_ptr<SecureStore> createPlatformStorage() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Nothing touches the disk yet; the folder is created on the first save.
    return std::make_shared<EncryptedFileStore>(QDir(dir).filePath(QStringLiteral("credentials.bin")));
}
