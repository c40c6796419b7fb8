#include "core/http/http_client_provider.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using testsupport::await;

namespace {

Barco barco(const char* id, const char* nome) {
    Barco b;
    b.id = id;
    b.nome = nome;
    return b;
}

// A container wired as the application wires it, on a fresh stand-in, with preferences in an INI file.
struct Harness {
    explicit Harness(const QString& prefsPath)
        : storage(std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>())),
          prefs(std::make_shared<SettingsPreferences>(prefsPath)),
          container({secureStorageProvider.overrideWithValue(storage),
                     preferencesProvider.overrideWithValue(prefs),
                     httpClientOptionsProvider.overrideWithValue(
                         HttpClientOptions{.baseUrl = QUrl(standin.baseUrl())})}) {}

    // Logs in through the container's own client, then saves the tokens and the role itself,
    // because no login screen runs here to do it. Later requests find the session in the storage
    // the container shares.
    void signIn() {
        const QJsonObject body{{"usuario", "dono"}, {"senha", StandinFixture::demoPassword()}};
        const HttpResponse r =
            await(container.read(httpClientProvider)->post("/auth/login", body, IdempotencyKey::generate()));
        SecureStorageService::Auth auth;
        auth.token = r.object().value("access_token").toString();
        auth.refreshToken = r.object().value("refresh_token").toString();
        auth.papel = r.object().value("papel").toString();
        storage->saveAuth(auth);
    }

    // The order of these members matters: they are built from the top down and destroyed from the
    // bottom up, so the server has its address before the container asks for it and is still there
    // when the container goes.
    StandinFixture standin;
    std::shared_ptr<SecureStorageService> storage;
    std::shared_ptr<SettingsPreferences> prefs;
    ProviderContainer container;
};

} // namespace

class TstBarcosHolders : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The folder lasts as long as the test object, so all tests share this one path and depend on
    // init() to start without a selection.
    QString prefsPath() const { return dir.filePath("prefs.ini"); }

private Q_SLOTS:
    // Qt Test calls this before each test and each data row; removing a file that does not exist
    // just returns false.
    void init() { QFile::remove(prefsPath()); }

    void selectedBoatSurvivesARestart() {
        {
            // Each run gets its own preferences object on the same path, so nothing but the file
            // links the two containers.
            ProviderContainer run1({preferencesProvider.overrideWithValue(
                std::static_pointer_cast<Preferences>(std::make_shared<SettingsPreferences>(prefsPath())))});
            QCOMPARE(run1.read(selectedBarcoProvider), std::nullopt);
            await(run1.notifier(selectedBarcoProvider).select("b2"));
            QCOMPARE(run1.read(selectedBarcoProvider), std::optional<QString>("b2"));
        }
        // The first container and its preferences are gone by now, so "b2" can only come from the
        // file.
        ProviderContainer run2({preferencesProvider.overrideWithValue(
            std::static_pointer_cast<Preferences>(std::make_shared<SettingsPreferences>(prefsPath())))});
        QCOMPARE(run2.read(selectedBarcoProvider), std::optional<QString>("b2"));
        await(run2.notifier(selectedBarcoProvider).clear());
        // A third reader finds no value, which shows that clear() reached the file and not only
        // the holder.
        QCOMPARE(SettingsPreferences(prefsPath()).getString(kSelectedBarcoKey), std::nullopt);
    }

    void clearRacingTheFirstLoadEndsWithNone() {
        // The temporary writer is destroyed at the end of this statement, before the container's
        // own object opens the file.
        SettingsPreferences(prefsPath()).setString(kSelectedBarcoKey, "b1");
        ProviderContainer c({preferencesProvider.overrideWithValue(
            std::static_pointer_cast<Preferences>(std::make_shared<SettingsPreferences>(prefsPath())))});
        // The holder is created by this very call, as a login that clears the selection does.
        await(c.notifier(selectedBarcoProvider).clear());
        // If the "b1" of the first load were applied after the clear, it would come back here or
        // in the file.
        QCOMPARE(c.read(selectedBarcoProvider), std::nullopt);
        QCOMPARE(SettingsPreferences(prefsPath()).getString(kSelectedBarcoKey), std::nullopt);
    }

    // stored is what the preferences hold beforehand, shown the id of the boat returned,
    // selectedAfter what holder and preferences hold in the end. With b1 and b2 listed, a stored
    // "b2" stays, while "gone" or nothing gives way to the first, "b1". An empty list returns no
    // boat but leaves "gone" stored, so a list without boats does not wipe the user's choice.
    void resolvingTheSelection_data() {
        QTest::addColumn<QList<Barco>>("barcos");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<QString>>("shown");
        QTest::addColumn<std::optional<QString>>("selectedAfter");
        const QList<Barco> dois{barco("b1", "Mar"), barco("b2", "Sol")};
        QTest::newRow("stored boat listed") << dois << std::optional<QString>("b2")
                                            << std::optional<QString>("b2") << std::optional<QString>("b2");
        QTest::newRow("stored boat gone") << dois << std::optional<QString>("gone")
                                          << std::optional<QString>("b1") << std::optional<QString>("b1");
        QTest::newRow("nothing stored") << dois << std::optional<QString>() << std::optional<QString>("b1")
                                        << std::optional<QString>("b1");
        QTest::newRow("empty list changes nothing")
            << QList<Barco>() << std::optional<QString>("gone") << std::optional<QString>()
            << std::optional<QString>("gone");
    }
    void resolvingTheSelection() {
        QFETCH(QList<Barco>, barcos);
        QFETCH(std::optional<QString>, stored);
        QFETCH(std::optional<QString>, shown);
        QFETCH(std::optional<QString>, selectedAfter);
        auto prefs = std::make_shared<MemoryPreferences>();
        // For a row with no stored boat the key is never written, which is not the same as writing
        // an empty text.
        if (stored)
            prefs->setString(kSelectedBarcoKey, *stored);
        ProviderContainer c(
            {preferencesProvider.overrideWithValue(std::static_pointer_cast<Preferences>(prefs))});
        const std::optional<Barco> mostrado = await(sincronizarBarcoSelecionado(c, barcos));
        QCOMPARE(mostrado ? std::optional<QString>(mostrado->id) : std::nullopt, shown);
        QCOMPARE(c.read(selectedBarcoProvider), selectedAfter);
        // The holder and the preferences must agree in each row, also in the one where nothing
        // changes.
        QCOMPARE(prefs->getString(kSelectedBarcoKey), selectedAfter);
    }

    void goneStoredBoatIsReplacedByTheFirstServedBoat() {
        // This id is in the file before the container exists and is not among the boats served, so
        // the first boat has to take its place in both the holder and the file.
        SettingsPreferences(prefsPath()).setString(kSelectedBarcoKey, "barco-removido");
        Harness h(prefsPath());
        h.signIn();
        const QList<Barco> barcos = await(h.container.future(barcosProvider));
        QCOMPARE(barcos.size(), 3);
        await(sincronizarBarcoSelecionado(h.container, barcos));
        QCOMPARE(h.container.read(selectedBarcoProvider), std::optional<QString>(barcos.first().id));
        QCOMPARE(SettingsPreferences(prefsPath()).getString(kSelectedBarcoKey),
                 std::optional<QString>(barcos.first().id));
    }

    void tokenRenewalRebuildsTheRepositoryHolders() {
        Harness h(prefsPath());
        h.signIn();
        // Watched as a screen watches them, so each reloads as soon as its repository is replaced.
        QObject screen;
        // The callback is empty because nothing is redrawn: the consumer is here to keep the
        // holders watched. screen is declared before it and so outlives it.
        Consumer consumer(h.container, &screen, [] {});
        consumer.watch(barcosProvider);
        consumer.watch(acertoConfigProvider);
        consumer.watch(pescadoresPorBarcoProvider(QString()));
        // All three holders finish their first load on the old client, so what follows is a reload
        // and not a late first load.
        QCOMPARE(await(h.container.future(barcosProvider)).size(), 3);
        QCOMPARE(await(h.container.future(acertoConfigProvider)).size(), 2);
        QCOMPARE(await(h.container.future(pescadoresPorBarcoProvider(QString()))).size(), 7);
        const auto repoBefore = h.container.read(cadastrosRepositoryProvider);
        const auto barcoRepoBefore = h.container.read(barcoRepositoryProvider);
        h.standin.clearFaults();

        // A read with an expired token renews it once, which replaces the shared client.
        h.standin.expireAccessTokens();
        // This read goes straight through the client and not through a watched holder, so it alone
        // meets the expired token and sets off the renewal.
        QCOMPARE(await(readCompradoresApi(h.container.read(httpClientProvider))).isEmpty(), false);
        QCOMPARE(h.standin.requestCount("POST", "/auth/refresh"), 1);

        QVERIFY(h.container.read(cadastrosRepositoryProvider) != repoBefore);
        QVERIFY(h.container.read(barcoRepositoryProvider) != barcoRepoBefore);
        // The container may start a holder's reload twice when the client and the repository change in one
        // turn (the earlier answer is dropped); what matters is that each holder read again on the new
        // client.
        QTRY_VERIFY(h.standin.requestCount("GET", "/barcos") >= 1);
        QTRY_VERIFY(h.standin.requestCount("GET", "/ajustes/acerto-config") >= 1);
        QTRY_VERIFY(h.standin.requestCount("GET", "/pescadores") >= 1);
        // A value and no load under way are awaited together, so the size below is that of the
        // settled answer and not of a list still being reloaded.
        QTRY_VERIFY(h.container.read(barcosProvider).hasValue() &&
                    !h.container.read(barcosProvider).isLoading());
        QCOMPARE(h.container.read(barcosProvider).value().size(), 3);
    }

    // Neither answer carries a message of its own, so the texts come from this side: the 400 on
    // "/barcos" shows that listing's own text, the 503 on "/peixes" the general one for a service
    // that is down.
    void holdersKeepTheirFailureText() {
        Harness h(prefsPath());
        h.signIn();
        h.standin.failWith("GET", "/barcos", 400, QJsonObject{});
        h.standin.failWith("GET", "/peixes", 503, QJsonObject{});
        QObject screen;
        Consumer consumer(h.container, &screen, [] {});
        consumer.watch(barcosProvider);
        consumer.watch(peixesProvider);
        QTRY_VERIFY(h.container.read(barcosProvider).hasError());
        QCOMPARE(h.container.read(barcosProvider).error(), QString("Erro ao listar barcos"));
        QTRY_VERIFY(h.container.read(peixesProvider).hasError());
        QCOMPARE(h.container.read(peixesProvider).error(),
                 QString("Servico indisponivel no momento. Tente novamente em instantes."));
    }
};

// No widget is created here, so a core application is enough: it gives the event loop that the
// requests and the waits need.
QTEST_GUILESS_MAIN(TstBarcosHolders)
#include "tst_barcos_holders.moc"
