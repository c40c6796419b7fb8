/*
 * Keeps a map of strings as one sealed JSON file. read() and update() both start from load(),
 * which opens, decrypts and parses the whole file on each call, so no values are held in memory
 * between calls; update() then merges its changes and hands the full map to save(). Each platform
 * branch supplies a seal() and unseal() pair with the same signatures, which report failure as
 * nullopt. load() turns that into an empty map, while save() turns it into a SecureStoreError.
 */
#include "core/storage/encrypted_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <dpapi.h>
#include <windows.h>
#ifdef _MSC_VER
#pragma comment(lib, "crypt32")
#endif
#else
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// A clear five-byte prefix ahead of the sealed data. It differs from the other branch's, so a file
// sealed there is rejected by load() before any decryption is tried.
const QByteArray kMagic = QByteArrayLiteral("QMSD\x01");
#else
const QByteArray kMagic = QByteArrayLiteral("QMSS\x01");
#endif

// Wipes the plain text of the credentials once it is no longer needed.
struct Wiped {
    QByteArray bytes;
    // The volatile pointer keeps the compiler from dropping writes to memory that is about to be
    // freed. data() detaches a shared array first, so the wipe reaches the original buffer only
    // when `bytes` is its sole reference.
    ~Wiped() {
        if (!bytes.isEmpty()) {
            volatile char* p = bytes.data();
            for (qsizetype i = 0; i < bytes.size(); ++i)
                p[i] = 0;
        }
    }
};

#ifdef Q_OS_WIN

// DPAPI keeps its own key, so the key path is ignored here. UI_FORBIDDEN makes the call fail
// rather than show a prompt.
std::optional<QByteArray> seal(const QByteArray& plain, const QString&) {
    DATA_BLOB in{static_cast<DWORD>(plain.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(plain.constData()))};
    DATA_BLOB out{0, nullptr};
    if (!CryptProtectData(&in, L"Quillmar", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    // The API allocates the output; it is copied into Qt's memory and then released with
    // LocalFree, as DPAPI requires.
    QByteArray sealed(reinterpret_cast<const char*>(out.pbData), static_cast<qsizetype>(out.cbData));
    LocalFree(out.pbData);
    return sealed;
}

std::optional<QByteArray> unseal(const QByteArray& sealed, const QString&) {
    DATA_BLOB in{static_cast<DWORD>(sealed.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(sealed.constData()))};
    DATA_BLOB out{0, nullptr};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    QByteArray plain(reinterpret_cast<const char*>(out.pbData), static_cast<qsizetype>(out.cbData));
    // This buffer holds plain text, unlike the one in seal(), so it is overwritten while it is
    // still ours, before LocalFree.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return plain;
}

#else

bool sodiumReady() {
    // sodium_init() gives 0 on the first success, 1 when already initialised and -1 on failure.
    // The static keeps the first result, so a failure also lasts for the run.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> readKey(const QString& keyPath) {
    QFile file(keyPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Asking for one byte too many exposes an oversized file: with a 32-byte key, a 40-byte file
    // yields 33 bytes and is refused, as is a short one of 31.
    QByteArray key = file.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return key;
}

// Written to a fresh mkstemp file (created 0600) and renamed over the old one, so the key is never
// readable by others, not even for a moment, and a damaged key file is replaced whole.
QByteArray createKey(const QString& keyPath) {
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    // mkstemp fills in the six X's in place, so `tmpl` then holds the real name. The file sits
    // beside the key, which keeps the later rename within one folder.
    QByteArray tmpl = QFile::encodeName(keyPath) + "XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0)
        throw SecureStoreError("cannot create the credential key file");
    bool ok = fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    qsizetype written = 0;
    // write() may take only part of the data: if 20 of 32 bytes go out, the next pass sends the
    // remaining 12 from offset 20. An interrupted call is retried; zero or another error ends the
    // loop as a failure.
    while (ok && written < key.size()) {
        const ssize_t n = ::write(fd, key.constData() + written, static_cast<size_t>(key.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += n;
    }
    // The data is flushed before the rename, so the final name is not given to a key whose bytes
    // have yet to reach the disk.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when an earlier step failed.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmpl.constData(), QFile::encodeName(keyPath).constData()) == 0;
    if (!ok) {
        ::unlink(tmpl.constData());
        throw SecureStoreError("cannot write the credential key file");
    }
    return key;
}

// The result is nonce, authentication tag, then ciphertext: 100 bytes of plain text give 24 + 16 +
// 100 = 140.
std::optional<QByteArray> seal(const QByteArray& plain, const QString& keyPath) {
    if (!sodiumReady())
        return std::nullopt;
    Wiped key{readKey(keyPath).value_or(QByteArray())};
    // A missing or wrong-sized key is replaced. Data sealed under an earlier key can't be opened
    // with the new one, but save() seals the full map again, so the new file depends only on this
    // key.
    if (key.bytes.isEmpty())
        key.bytes = createKey(keyPath);
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // Secretbox loses its protection if a nonce repeats under one key, so each seal draws a new
    // one. It needs no secrecy and travels in front of the data.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.bytes.constData()));
    return sealed;
}

// The length check keeps the sizes below from going negative: 39 bytes are refused, while 40 are
// the least that can hold a nonce and a tag.
std::optional<QByteArray> unseal(const QByteArray& sealed, const QString& keyPath) {
    if (!sodiumReady() || sealed.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    // Unlike seal(), this never creates a key: a new one could not open existing data.
    const Wiped key{readKey(keyPath).value_or(QByteArray())};
    if (key.bytes.isEmpty())
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    // For a sealed size of 140, cipherLen is 116 including the tag, and the plain text takes 100.
    const qsizetype cipherLen = sealed.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(cipherLen - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    // A nonzero result means the tag did not match, through a different key or altered data;
    // nothing decrypted is returned.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(cipherLen), nonce,
                                   reinterpret_cast<const unsigned char*>(key.bytes.constData())) != 0)
        return std::nullopt;
    return plain;
}

#endif

} // namespace

EncryptedFileStore::EncryptedFileStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString EncryptedFileStore::keyFilePath() const {
#ifdef Q_OS_WIN
    return {};
#else
    return m_filePath + QStringLiteral(".key");
#endif
}

std::optional<QString> EncryptedFileStore::read(const QString& key) {
    const QHash<QString, QString> values = load();
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return std::nullopt;
    return *it;
}

// Keys not named in `changes` keep their values, and removing an absent key does nothing. If
// load() came back empty, the new file holds just the values set here.
void EncryptedFileStore::update(const Changes& changes) {
    QHash<QString, QString> values = load();
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        if (it.value())
            values.insert(it.key(), *it.value());
        else
            values.remove(it.key());
    }
    save(values);
}

QHash<QString, QString> EncryptedFileStore::load() const {
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = file.readAll();
    if (!content.startsWith(kMagic))
        return {};
    const auto plain = unseal(content.mid(kMagic.size()), keyFilePath());
    if (!plain)
        return {};
    const Wiped wiped{std::move(*plain)};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(wiped.bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    QHash<QString, QString> values;
    const QJsonObject object = doc.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // Values that are not strings are skipped, so the next update() drops them from the file
        // too.
        if (it.value().isString())
            values.insert(it.key(), it.value().toString());
    }
    return values;
}

void EncryptedFileStore::save(const QHash<QString, QString>& values) const {
    QJsonObject object;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        object.insert(it.key(), it.value());
    const Wiped plain{QJsonDocument(object).toJson(QJsonDocument::Compact)};

    // The folder must exist before seal(), which may have to create the key file in it.
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        throw SecureStoreError("cannot create the credential folder");
    // Sealing comes before the target is opened, so a failure here leaves the previous file as it
    // was.
    const auto sealed = seal(plain.bytes, keyFilePath());
    if (!sealed)
        throw SecureStoreError("cannot encrypt the credentials");

    // QSaveFile writes to a temporary file and replaces the target only in commit(). A throw
    // before that discards the temporary.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw SecureStoreError("cannot open the credential file");
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The tests run left to right, so commit() is reached only after both parts were accepted in
    // full.
    if (file.write(kMagic) != kMagic.size() || file.write(*sealed) != sealed->size() || !file.commit())
        throw SecureStoreError("cannot write the credential file");
}
