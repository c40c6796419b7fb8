#pragma once

#include "core/storage/secure_store.h"

// A SecureStore in one encrypted file, rewritten whole and atomically on every update.
// Windows: the file is protected with DPAPI for the current user. Elsewhere: libsodium secretbox with a
// random key kept in a separate owner-only (0600) file beside it ("<file>.key"); the key file is created
// on the first write. A missing, damaged or undecryptable file reads as empty; it is replaced on the next
// write, never by a file in the clear.
class EncryptedFileStore : public SecureStore {
public:
    explicit EncryptedFileStore(QString filePath);

    std::optional<QString> read(const QString& key) override;
    void update(const Changes& changes) override;

    const QString& filePath() const { return m_filePath; }
    QString keyFilePath() const;

private:
    QHash<QString, QString> load() const;
    void save(const QHash<QString, QString>& values) const;

    QString m_filePath;
};
