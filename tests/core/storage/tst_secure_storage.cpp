/*
 * Checks that login data saved through a service reaches a key and value store, comes back intact
 * and can be wiped. Most tests run the service over an in-memory store whose read counter shows
 * whether an answer came from the cache or the store. The later ones use the encrypted file store
 * on a temporary directory and look at the raw bytes, the file modes and the recovery from damage.
 * Services and session wrappers built on one shared store see each other's writes, which several
 * tests use to compare cached state with stored state.
 */
#include "core/storage/encrypted_file_store.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/session_storage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// Both secrets contain SEGREDO, so one search for that word in a raw file catches a leaked
// fragment of either.
const QString kToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.access-SEGREDO-123");
const QString kRefresh = QStringLiteral("refresh-SEGREDO-456");

// A complete login with each field set. Passing std::nullopt gives one without a refresh token,
// while leaving the argument out uses kRefresh. The accented account name makes the round trips
// cover non-ASCII text as well.
SecureStorageService::Auth login(std::optional<QString> refresh = kRefresh) {
    SecureStorageService::Auth auth;
    auth.token = kToken;
    auth.refreshToken = std::move(refresh);
    auth.papel = QStringLiteral("financeiro");
    auth.contaId = QStringLiteral("conta-1");
    auth.nome = QStringLiteral("Maria");
    auth.usuarioId = QStringLiteral("usuario-1");
    auth.isAccountOwner = true;
    auth.contaNome = QStringLiteral("Pescados Boa Maré");
    return auth;
}

// Returns the permission bits, or 0 when stat fails, so a missing file cannot match an expected
// 0600. The mask drops the file type bits: a regular file with 0100600 gives 0600.
mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

// An unreadable or missing file looks the same as an empty one here. A check that something is
// absent from the content therefore needs a separate check that there is content.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one the rows of its _data partner, if it
// has one. Each test builds its own store, so no test depends on what another left behind.
class TstSecureStorage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveAuthStoresEveryKeyAsText() {
        auto store = std::make_shared<MemorySecureStore>();
        SecureStorageService service(store);
        service.saveAuth(login());
        const auto values = store->values();
        QCOMPARE(values.value("jwt_token"), kToken);
        QCOMPARE(values.value("refresh_token"), kRefresh);
        QCOMPARE(values.value("papel"), QStringLiteral("financeiro"));
        QCOMPARE(values.value("conta_id"), QStringLiteral("conta-1"));
        QCOMPARE(values.value("nome"), QStringLiteral("Maria"));
        QCOMPARE(values.value("usuario_id"), QStringLiteral("usuario-1"));
        QCOMPARE(values.value("is_account_owner"), QStringLiteral("true"));
        QCOMPARE(values.value("conta_nome"), QStringLiteral("Pescados Boa Maré"));
    }

    // The column type is QString, which has no absent state, so a marker text stands for
    // std::nullopt.
    void saveAuthWithoutRefreshOrNameDeletesThem_data() {
        QTest::addColumn<QString>("refresh"); // "<none>" for absent
        QTest::newRow("empty") << "";
        QTest::newRow("absent") << "<none>";
    }
    void saveAuthWithoutRefreshOrNameDeletesThem() {
        QFETCH(QString, refresh);
        auto store = std::make_shared<MemorySecureStore>();
        SecureStorageService first(store);
        first.saveAuth(login());
        // The first login stored both values, so this second save has to delete them, not merely
        // skip writing them.
        auto auth =
            login(refresh == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(refresh));
        auth.contaNome =
            refresh == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(QString());
        first.saveAuth(auth);
        QVERIFY(!store->contains("refresh_token"));
        QVERIFY(!store->contains("conta_nome"));
        QVERIFY(!first.readRefreshToken());
        // A second service starts with no cache, so this shows the value is gone from the store
        // and not just from the memory of the first one.
        SecureStorageService fresh(store);
        QVERIFY(!fresh.readRefreshToken());
    }

    void saveTokensKeepsWhatTheRenewalLeftOut() {
        auto store = std::make_shared<MemorySecureStore>();
        SecureStorageService service(store);
        service.saveAuth(login());
        // In a renewal std::nullopt means "not sent" and leaves the stored value alone, unlike
        // saveAuth, where it deletes the key.
        service.saveTokens(QStringLiteral("novo-access"), std::nullopt, std::nullopt);
        QCOMPARE(service.readToken(), QStringLiteral("novo-access"));
        QCOMPARE(service.readRefreshToken(), kRefresh);
        QCOMPARE(service.readContaNome(), QStringLiteral("Pescados Boa Maré"));
        // An empty refresh token also counts as not sent: kRefresh must survive, while the new
        // name replaces the old one.
        service.saveTokens(QStringLiteral("novo-2"), QString(), QStringLiteral("Novo Nome"));
        QCOMPARE(store->values().value("refresh_token"), kRefresh);
        QCOMPARE(service.readContaNome(), QStringLiteral("Novo Nome"));
        service.saveTokens(QStringLiteral("novo-3"), QStringLiteral("refresh-novo"), std::nullopt);
        QCOMPARE(service.readRefreshToken(), QStringLiteral("refresh-novo"));
        QCOMPARE(SecureStorageService(store).readRefreshToken(), QStringLiteral("refresh-novo"));
    }

    void frequentReadsComeFromMemory() {
        auto store = std::make_shared<MemorySecureStore>();
        // The values go straight into the store, so the service starts with a cold cache and its
        // first reads must reach the store.
        store->update({{"jwt_token", kToken}, {"papel", QStringLiteral("mestre")}});
        SecureStorageService service(store);
        QCOMPARE(service.readToken(), kToken);
        QCOMPARE(service.readPapel(), QStringLiteral("mestre"));
        QVERIFY(!service.readIsAccountOwner()); // absent reads as false, and is cached too
        // Taken after each getter has run once. The 15 reads in the loop must leave this count
        // unchanged.
        const int reads = store->readCount();
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(service.readToken(), kToken);
            QCOMPARE(service.readPapel(), QStringLiteral("mestre"));
            QVERIFY(!service.readIsAccountOwner());
        }
        QCOMPARE(store->readCount(), reads);
    }

    void ownerFlagAfterLoginIsAnsweredWithoutTheStore() {
        auto store = std::make_shared<MemorySecureStore>();
        SecureStorageService service(store);
        service.saveAuth(login());
        // No getter has run yet, so an unchanged count means that saveAuth itself filled the
        // cached flag.
        const int reads = store->readCount();
        QVERIFY(service.readIsAccountOwner());
        QCOMPARE(store->readCount(), reads);
    }

    void emptyStoredRoleIsReturnedButNotCached() {
        auto store = std::make_shared<MemorySecureStore>();
        store->update({{"papel", QString()}});
        SecureStorageService service(store);
        // A stored empty role is a present optional holding an empty string, which differs from a
        // key that is absent.
        QCOMPARE(service.readPapel(), QString());
        QVERIFY(service.readPapel().has_value());
        const int reads = store->readCount();
        service.readPapel();
        // Exactly one more store read: the two earlier calls did not leave the empty value in the
        // cache.
        QCOMPARE(store->readCount(), reads + 1);
    }

    void rareReadsAlwaysGoToTheStore() {
        auto store = std::make_shared<MemorySecureStore>();
        store->update({{"conta_nome", QStringLiteral("A")}, {"biometric_activated", QStringLiteral("true")}});
        SecureStorageService service(store);
        QCOMPARE(service.readContaNome(), QStringLiteral("A"));
        QVERIFY(service.readBiometricActivated());
        // Changed behind the service's back. A cached answer would still give "A" and true. The
        // value "yes" also shows that not just any non-empty text counts as true.
        store->update({{"conta_nome", QStringLiteral("B")}, {"biometric_activated", QStringLiteral("yes")}});
        QCOMPARE(service.readContaNome(), QStringLiteral("B"));
        QVERIFY(!service.readBiometricActivated());
    }

    void clearAuthEmptiesCacheAndStore() {
        auto store = std::make_shared<MemorySecureStore>();
        // saveAuth does not write this key, so clearing has to remove more than the login fields
        // for the store to end up empty.
        store->update({{"biometric_activated", QStringLiteral("true")}});
        auto service = std::make_shared<SecureStorageService>(store);
        service->saveAuth(login());
        // The session wraps the same service object, so clearing through it must also drop what
        // that service has cached, which the reads below check.
        SessionStorage session(service);
        QCOMPARE(session.readToken(), kToken);
        session.clear();
        QVERIFY(store->values().isEmpty());
        QVERIFY(!service->readToken());
        QVERIFY(!service->readPapel());
        QVERIFY(!service->readRefreshToken());
        QVERIFY(!service->readIsAccountOwner());
        QVERIFY(!session.readBiometricActivated());
    }

    void failingWriteFailsTheOperation() {
        auto store = std::make_shared<MemorySecureStore>();
        // The store's error has to reach the caller of saveAuth, so a login that was not stored
        // cannot pass for a saved one.
        store->setFailWrites(true);
        SecureStorageService service(store);
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, service.saveAuth(login()));
    }

    void fileStoreRoundTripsAndNeverHoldsTheClearText() {
        QTemporaryDir dir;
        // The "sub" folder does not exist yet, so the store has to create it before writing.
        const QString path = dir.filePath(QStringLiteral("sub/credentials.bin"));
        {
            SecureStorageService service(std::make_shared<EncryptedFileStore>(path));
            service.saveAuth(login());
        }
        // A new instance holds nothing from the writer, so these values come from the file and the
        // key file on disk.
        EncryptedFileStore reopened(path);
        QCOMPARE(reopened.read("jwt_token"), kToken);
        QCOMPARE(reopened.read("conta_nome"), QStringLiteral("Pescados Boa Maré"));
        QVERIFY(!reopened.read("biometric_activated"));

        const QByteArray content = contentOf(path);
        // Without this check a missing file would pass the searches below, since contentOf returns
        // empty bytes for it.
        QVERIFY(!content.isEmpty());
        for (const QString& secret : {kToken, kRefresh, QStringLiteral("SEGREDO"), QStringLiteral("Maria")}) {
            QVERIFY2(!content.contains(secret.toUtf8()), qPrintable(secret));
            QVERIFY(!content.contains(secret.toUtf8().toBase64()));
        }
        QVERIFY(!contentOf(reopened.keyFilePath()).contains("SEGREDO"));
        QCOMPARE(modeOf(reopened.keyFilePath()), mode_t(0600));
        QCOMPARE(modeOf(path), mode_t(0600));
        QCOMPARE(contentOf(reopened.keyFilePath()).size(), 32);
    }

    void fileStoreDeletesKeys() {
        QTemporaryDir dir;
        EncryptedFileStore store(dir.filePath(QStringLiteral("credentials.bin")));
        store.update({{"a", QStringLiteral("1")}, {"b", QStringLiteral("2")}});
        // One batch mixes a deletion and an insertion. Key "b" is not named in it and must keep
        // its value.
        store.update({{"a", std::nullopt}, {"c", QStringLiteral("3")}});
        QVERIFY(!store.read("a"));
        QCOMPARE(store.read("b"), QStringLiteral("2"));
        QCOMPARE(store.read("c"), QStringLiteral("3"));
    }

    // The first four rows damage the credentials file, the last two the key file, leaving the
    // encrypted content as it was.
    void damagedFileReadsAsEmptyAndIsReplaced_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("flipped byte") << "flip";
        QTest::newRow("truncated") << "truncate";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("key file lost") << "nokey";
        QTest::newRow("key file short") << "shortkey";
    }
    void damagedFileReadsAsEmptyAndIsReplaced() {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("credentials.bin"));
        EncryptedFileStore store(path);
        store.update({{"jwt_token", kToken}});
        QByteArray content = contentOf(path);
        // Inverts a single bit in the third byte from the end. The length stays the same, so only
        // a check of the content can notice it.
        if (damage == QLatin1String("flip"))
            content[content.size() - 3] = char(content[content.size() - 3] ^ 0x40);
        else if (damage == QLatin1String("truncate"))
            content.truncate(20);
        else if (damage == QLatin1String("garbage"))
            content = QByteArray(300, '\xAB');
        else if (damage == QLatin1String("empty"))
            content.clear();
        if (damage == QLatin1String("nokey"))
            QVERIFY(QFile::remove(store.keyFilePath()));
        else if (damage == QLatin1String("shortkey")) {
            // Five bytes replace the 32-byte key. The local QFile closes at the end of the block,
            // which flushes the bytes before the reads below.
            QFile key(store.keyFilePath());
            QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
            key.write("short");
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }

        // This instance wrote the token itself, so it must go back to the disk instead of
        // answering from memory. Damage has to read as absent, without an exception.
        QVERIFY(!store.read("jwt_token"));
        SecureStorageService service(std::make_shared<EncryptedFileStore>(path));
        QVERIFY(!service.readToken());
        QVERIFY(!service.readIsAccountOwner());

        // Writing over the damaged state must work and leave a pair of files that a new instance
        // can read, whichever of the two was damaged.
        store.update({{"jwt_token", QStringLiteral("depois")}});
        QCOMPARE(EncryptedFileStore(path).read("jwt_token"), QStringLiteral("depois"));
        QVERIFY(!contentOf(path).contains("depois"));
        // Holds too when the key file had to be created again; a missing one would give 0.
        QCOMPARE(modeOf(store.keyFilePath()), mode_t(0600));
    }

    void fileInPlaceOfFolderFailsTheWrite() {
        QTemporaryDir dir;
        // A regular file takes the place of the parent folder, so the folder cannot be created and
        // the update must throw.
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        EncryptedFileStore store(dir.filePath(QStringLiteral("blocker/credentials.bin")));
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, store.update({{"jwt_token", kToken}}));
    }
};

// Runs with a core application, as nothing here needs a GUI. The .moc include is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstSecureStorage)
#include "tst_secure_storage.moc"
