// "Sair" with a register's writes still under way, in the application as main builds it over the stand-in:
// the writes go out under the sign-in that made them before the session ends, or, when the user gives up
// waiting, the ones not yet sent are dropped and counted; none ever goes out with the next user's
// credentials.
#include "app/quillmar_app.h"
#include "design/fonts/fonts.h"
#include "features/ajustes/presentation/ajustes_screen.h"
#include "features/ajustes/presentation/sections/registro_section.h"
#include "server/auth.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_snackbar.h"
#include "store/store.h"
#include "support/app_over_standin.h"
#include "support/messages_shown.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QTest>

namespace {

const QString kCartao = QStringLiteral("/formas-pagamento/") + standin::stableId("pagamento:cartao");
const QString kBoleto = QStringLiteral("/formas-pagamento/") + standin::stableId("pagamento:Boleto");

// The latest message of the application's window, also once it has left the screen.
QString messageShown() {
    AppSnackbarHost* host = AppSnackbarHost::root();
    return host ? host->lastMessage() : QString();
}

} // namespace

class TstSignOutWrites : public QObject {
    Q_OBJECT

    // As the owner, on the payment methods of the settings screen: "Cartão" switched on (its write held by
    // the service as the test set it up), then "Boleto" switched off, which waits in the register's lane.
    static void toggleTwoPaymentMethods(AppOverStandin& app) {
        testsupport::await(app.window->router().go(QStringLiteral("/ajustes")));
        AjustesScreen* ajustes = nullptr;
        QTRY_FIND(ajustes, app.window->findChild<AjustesScreen*>());
        QTRY_VERIFY_WITH_TIMEOUT(!ajustes->carregando(), 15000);
        ajustes->abrirSecao(QStringLiteral("pagamentos"));
        RegistroSection* sec = ajustes->registroSecao();
        QVERIFY(sec);
        const auto linha = [sec](const QString& titulo) {
            const auto& ls = sec->lista()->linhas();
            for (int i = 0; i < ls.size(); ++i)
                if (!ls[i].isHeader() && ls[i].titulo == titulo)
                    return i;
            return -1;
        };
        sec->lista()->acionar(linha(QStringLiteral("Cartão")), AcaoRegistro::Alternar);
        sec->lista()->acionar(linha(QStringLiteral("Boleto")), AcaoRegistro::Alternar);
    }

    static AppDialog* savingDialog(const AppOverStandin& app) {
        auto* d = app.window->findChild<AppDialog*>(QStringLiteral("salvandoAlteracoes"));
        return d && d->isVisible() ? d : nullptr;
    }

    // Signed in as the owner (`owner` gets the header its requests carry), two payment methods switched
    // (the first write out, the second waiting), then "Sair": the dialog that says the writes are being
    // saved, once the first write has reached the service; null when the test failed on the way.
    static AppDialog* signOutWithTwoWritesOut(AppOverStandin& app, const StandinFixture& standin,
                                              QString* owner) {
        signInThroughLoginScreen(*app.window, QStringLiteral("dono"));
        if (QTest::currentTestFailed())
            return nullptr;
        *owner = app.bearer();
        toggleTwoPaymentMethods(app);
        if (QTest::currentTestFailed())
            return nullptr;
        QAbstractButton* sair = testsupport::waitForWidget(
            [&] { return app.chromeButton(QStringLiteral("Sair")); }, "the chrome's Sair");
        if (!sair)
            return nullptr;
        QTest::mouseClick(sair, Qt::LeftButton);
        AppDialog* dialog =
            testsupport::waitForWidget([&] { return savingDialog(app); }, "the saving dialog");
        if (!dialog || !testsupport::waitFor([&] { return standin.requestCount("PUT", kCartao) == 1; }))
            return nullptr;
        return dialog;
    }

    static bool ativo(StandinFixture& standin, const QString& nome) {
        return standin.server()
            .store()
            .scalar("SELECT ativo FROM formas_pagamento WHERE nome = ?", {nome})
            .toBool();
    }

private Q_SLOTS:
    void initTestCase() { initAssets(); }

    // "Sair" waits, showing "Salvando alterações...", until both writes went out with the owner's token;
    // the next user's sign-in sends nothing of them.
    void signOutWaitsForTheWritesOfItsSignIn() {
        StandinFixture standin;
        AppOverStandin app(standin);
        standin.hold("PUT", kCartao); // until the dialog was read
        QString dono;
        AppDialog* dialog = signOutWithTwoWritesOut(app, standin, &dono);
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QString("Salvando alterações..."));
        testsupport::letStrayRequestsArrive();
        QCOMPARE(standin.requestCount("PUT", kBoleto), 0); // still waiting its turn
        QVERIFY(dialog->isVisible());
        const testsupport::MessagesShown told(AppSnackbarHost::root());
        standin.release();
        QTRY_COMPARE_WITH_TIMEOUT(app.location(), QStringLiteral("/login"), 10000);
        QCOMPARE(standin.requests("PUT", kCartao).size(), size_t(1));
        QCOMPARE(standin.requests("PUT", kBoleto).size(), size_t(1));
        QCOMPARE(standin.requests("PUT", kCartao).front().header("Authorization"), dono);
        QCOMPARE(standin.requests("PUT", kBoleto).front().header("Authorization"), dono);
        QVERIFY(ativo(standin, QStringLiteral("Cartão")));
        QVERIFY(!ativo(standin, QStringLiteral("Boleto")));
        QCOMPARE(told.count(), 0); // nothing was lost, nothing to tell

        signInThroughLoginScreen(*app.window, QStringLiteral("admin"));
        if (QTest::currentTestFailed())
            return;
        const QString admin = app.bearer();
        QVERIFY(admin != dono);
        testsupport::letStrayRequestsArrive();
        for (const auto& r : standin.requests())
            QVERIFY2(!r.path.startsWith(QLatin1String("/v1/formas-pagamento")) ||
                         r.header("Authorization") != admin,
                     qPrintable(r.method + QLatin1Char(' ') + r.path));
        QCOMPARE(standin.requests("PUT", kBoleto).size(), size_t(1));
    }

    // A write that fails while the sign-out waits is told over the sign-in screen, naming what was not saved,
    // never as a bare service text; the one after it still went out.
    void aFailureDuringTheWaitIsToldNamingWhatWasNotSaved() {
        StandinFixture standin;
        AppOverStandin app(standin);
        standin.hang("PUT", kCartao);
        QString dono;
        AppDialog* dialog = signOutWithTwoWritesOut(app, standin, &dono);
        QVERIFY(dialog);
        const testsupport::MessagesShown told(AppSnackbarHost::root());
        standin.clearFaults(); // the held write is answered at last: 503
        QTRY_COMPARE_WITH_TIMEOUT(app.location(), QStringLiteral("/login"), 20000);
        QTRY_COMPARE(told.latest(),
                     QString("Não foi possível salvar Formas de pagamento: Servico indisponivel no momento. "
                             "Tente novamente em instantes."));
        QCOMPARE(told.count(), 1);
        QCOMPARE(standin.requestCount("PUT", kBoleto), 1);
        QVERIFY(!ativo(standin, QStringLiteral("Boleto")));
    }

    // Giving up the wait: the write still waiting is dropped unsent and the sign-in screen says how many
    // changes of what were not saved; the one already out ends on its own, as the owner's. Its failure is
    // told on the sign-in screen when it comes before anyone else signs in, and never to the next user.
    void cancelledWaitDropsTheWaitingWriteAndSaysSo_data() {
        QTest::addColumn<bool>("answeredBeforeNextSignIn");
        QTest::newRow("held write fails on the sign-in screen") << true;
        QTest::newRow("held write fails after the next sign-in") << false;
    }

    void cancelledWaitDropsTheWaitingWriteAndSaysSo() {
        QFETCH(bool, answeredBeforeNextSignIn);
        StandinFixture standin;
        AppOverStandin app(standin);
        standin.hang("PUT", kCartao);
        QString dono;
        AppDialog* dialog = signOutWithTwoWritesOut(app, standin, &dono);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(app.location(), QStringLiteral("/login"), 10000);
        QTRY_COMPARE(messageShown(), QString("1 alteração não foi salva: Formas de pagamento."));
        const QString failed =
            QStringLiteral("Não foi possível salvar Formas de pagamento: Servico indisponivel "
                           "no momento. Tente novamente em instantes.");
        if (answeredBeforeNextSignIn) {
            standin.clearFaults(); // the held write is answered at last: 503
            QTRY_COMPARE_WITH_TIMEOUT(messageShown(), failed, 20000);
        }

        signInThroughLoginScreen(*app.window, QStringLiteral("admin"));
        if (QTest::currentTestFailed())
            return;
        const QString admin = app.bearer();
        const testsupport::MessagesShown told(AppSnackbarHost::root());
        if (!answeredBeforeNextSignIn) {
            QCOMPARE(standin.requests("PUT", kCartao).size(), size_t(1));
            QCOMPARE(standin.requests("PUT", kCartao).front().header("Authorization"), dono);
            standin.clearFaults(); // answered now, under the next user's sign-in: 503
            QTRY_VERIFY_WITH_TIMEOUT(PendingWrites::instance().count() == 0, 20000);
        }
        testsupport::letStrayRequestsArrive();
        QVERIFY2(told.latest() != failed, "the previous user's failure was told to the next user");
        QCOMPARE(standin.requestCount("PUT", kBoleto), 0);
        QCOMPARE(standin.requestCount("PUT", kCartao), 0);
        for (const auto& r : standin.requests())
            QVERIFY2(!r.path.startsWith(QLatin1String("/v1/formas-pagamento")) ||
                         r.header("Authorization") != admin,
                     qPrintable(r.method + QLatin1Char(' ') + r.path));
        QVERIFY(ativo(standin, QStringLiteral("Boleto")));
    }
};

QTEST_MAIN(TstSignOutWrites)
#include "tst_sign_out_writes.moc"
