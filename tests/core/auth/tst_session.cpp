/*
 * Tests what follows when a session ends or begins: the listener turns a new notice in
 * sessionExpiredProvider into a navigation and perhaps a message, and the session service keeps
 * the account name in step. Each test builds its own Harness, a provider container over an
 * in-memory store, so no state passes from one test to the next. A Recorder stands in for the
 * navigator and the snackbar and writes both into one list, which makes their order checkable.
 * Effects that come later are reached by running the event loop.
 */
#include "core/auth/auth_session_service.h"
#include "core/auth/session_expired_listener.h"
#include "core/auth/session_providers.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QTest>

namespace {

// Both callbacks capture this, so a Recorder must stay in place and outlive the listener; the
// tests declare it first for that reason.
struct Recorder {
    QStringList steps;
    SessionExpiredListener::Navigate navigate() {
        return [this](QString location) { steps << "go " + location; };
    }
    SessionExpiredListener::ShowErrorSnackbar snackbar() {
        return [this](QString message) { steps << "snackbar " + message; };
    }
};

// Members initialise in declaration order: storage is built over store, and the container's
// override takes storage. Reordering them would use a member before it exists.
struct Harness {
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<SecureStorageService> storage = std::make_shared<SecureStorageService>(store);
    ProviderContainer container{{secureStorageProvider.overrideWithValue(storage)}};

    void publish(const SessionExpiredEvent& event) {
        container.set(sessionExpiredProvider, std::optional(event));
    }
};

// Lets every queued call and zero-time timer run, so "nothing happened" is a real answer.
void settle() {
    // A call run in one pass may queue another, which the next pass picks up.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TstSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void expiredSessionGoesToLoginThenShowsItsText() {
        Harness h;
        Recorder r;
        SessionExpiredListener listener(h.container, r.navigate(), r.snackbar());
        h.publish(SessionExpiredEvent::now(kSessionExpiredMessage));
        QCOMPARE(r.steps, QStringList{"go /login"}); // the message waits until the login screen is in place
        QTRY_COMPARE(r.steps, (QStringList{"go /login", "snackbar " + kSessionExpiredMessage}));
    }

    void closedAccountGoesToItsScreenWithoutMessage() {
        Harness h;
        Recorder r;
        SessionExpiredListener listener(h.container, r.navigate(), r.snackbar());
        h.publish(SessionExpiredEvent::now(kAccountClosedMessage));
        settle();
        // After settle() the list still has one step, so this notice led to no snackbar at all.
        QCOMPARE(r.steps, QStringList{"go /conta-encerrada"});
    }

    void eachNoticeIsActedOnOnce() {
        Harness h;
        Recorder r;
        const SessionExpiredEvent first = SessionExpiredEvent::now(kAccountClosedMessage);
        h.publish(first); // before the listener: an old notice is not acted on again
        SessionExpiredListener listener(h.container, r.navigate(), r.snackbar());
        settle();
        QVERIFY(r.steps.isEmpty());

        // The text differs from the first notice's, so a listener that told notices apart by
        // message would act here.
        h.publish({first.timestamp, kSessionExpiredMessage}); // same stamp: the same notice
        settle();
        QVERIFY(r.steps.isEmpty());

        const SessionExpiredEvent second = SessionExpiredEvent::now(kAccountClosedMessage);
        // Two notices made in quick succession must still have rising stamps, or the second would
        // pass for the first.
        QVERIFY(second.timestamp > first.timestamp);
        h.publish(second);
        settle();
        QCOMPARE(r.steps, QStringList{"go /conta-encerrada"});
    }

    void withoutSnackbarHostTheNavigationStillHappens() {
        Harness h;
        QStringList steps;
        SessionExpiredListener listener(
            h.container, [&](QString location) { steps << location; }, nullptr);
        // This message is the one that normally leads to a snackbar, so the run reaches the point
        // where the null callback has to be skipped.
        h.publish(SessionExpiredEvent::now(kSessionExpiredMessage));
        settle();
        QCOMPARE(steps, QStringList{"/login"});
    }

    void listenerGoneMeansNoLateSnackbar() {
        Harness h;
        Recorder r;
        auto listener = std::make_unique<SessionExpiredListener>(h.container, r.navigate(), r.snackbar());
        h.publish(SessionExpiredEvent::now(kSessionExpiredMessage));
        // Destroyed after the immediate navigation and before the deferred message, so the pending
        // call must die with the listener.
        listener.reset();
        settle();
        QCOMPARE(r.steps, QStringList{"go /login"});
    }

    void currentUserHoldersReadTheStore() {
        Harness h;
        SecureStorageService::Auth auth;
        auth.token = "t";
        auth.papel = "mestre";
        auth.isAccountOwner = true;
        h.storage->saveAuth(auth);
        QCOMPARE(testsupport::await(h.container.future(currentPapelProvider)),
                 std::optional<QString>("mestre"));
        QVERIFY(testsupport::await(h.container.future(currentIsAccountOwnerProvider)));

        // clearAuth alone leaves the computed values; a fresh computation finds nothing.
        h.storage->clearAuth();
        QCOMPARE(testsupport::await(h.container.future(currentPapelProvider)),
                 std::optional<QString>("mestre"));
        h.container.invalidate(currentPapelProvider);
        h.container.invalidate(currentIsAccountOwnerProvider);
        QCOMPARE(testsupport::await(h.container.future(currentPapelProvider)), std::nullopt);
        QVERIFY(!testsupport::await(h.container.future(currentIsAccountOwnerProvider)));
    }

    // guardNull decides what a missing name does: false clears the current one, true keeps it. An
    // empty string counts as a given name, so it replaces "Mar Aberto" even when guarded.
    void accountNameFollowsTheSession_data() {
        QTest::addColumn<QString>("before"); // "<none>": none
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("guardNull");
        QTest::addColumn<QString>("after");
        QTest::newRow("login sets") << "<none>"
                                    << "Mar Aberto" << false << "Mar Aberto";
        QTest::newRow("login without name clears") << "Mar Aberto"
                                                   << "<none>" << false << "<none>";
        QTest::newRow("renewal without name keeps") << "Mar Aberto"
                                                    << "<none>" << true << "Mar Aberto";
        QTest::newRow("renewal with name sets") << "Mar Aberto"
                                                << "Boa Pesca" << true << "Boa Pesca";
        QTest::newRow("renewal with empty name sets") << "Mar Aberto"
                                                      << "" << true << "";
    }
    void accountNameFollowsTheSession() {
        QFETCH(QString, before);
        QFETCH(QString, given);
        QFETCH(bool, guardNull);
        QFETCH(QString, after);
        // Only the marker becomes nullopt, so an empty string in a row stays a real, empty value.
        const auto opt = [](const QString& text) {
            return text == "<none>" ? std::nullopt : std::optional<QString>(text);
        };
        Harness h;
        AuthSessionService service(h.container);
        h.container.set(currentContaNomeProvider, opt(before));
        service.hydrateFromResponse(opt(given), guardNull);
        QCOMPARE(h.container.read(currentContaNomeProvider), opt(after));
    }

    void accountNameFromStorageAndCleared() {
        Harness h;
        AuthSessionService service(h.container);
        // Written straight into the store, past saveAuth(), so the read depends on this exact key.
        h.store->update({{"conta_nome", QStringLiteral("Pescados Boa Maré")}});
        service.hydrateFromStorage(*h.storage);
        QCOMPARE(h.container.read(currentContaNomeProvider), std::optional<QString>("Pescados Boa Maré"));
        service.clearSession();
        QCOMPARE(h.container.read(currentContaNomeProvider), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TstSession)
#include "tst_session.moc"
