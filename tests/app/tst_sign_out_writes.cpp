// "Sair" with a register's writes still under way, in the application as main builds it over the stand-in:
// the writes go out under the sign-in that made them before the session ends, or, when the user gives up
// waiting, the ones not yet sent are dropped and counted; none ever goes out with the next user's
// credentials.
#include "app/composition.h"
#include "app/quillmar_app.h"
#include "core/config/app_settings.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "design/fonts/fonts.h"
#include "features/ajustes/presentation/ajustes_screen.h"
#include "features/ajustes/presentation/ajustes_widgets.h"
#include "features/auth/presentation/splash_or_gate_screen.h"
#include "features/auth/presentation/widgets/entrar_button.h"
#include "server/auth.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_snackbar.h"
#include "store/store.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace {

const QString kCartao = QStringLiteral("/formas-pagamento/") + standin::stableId("pagamento:cartao");
const QString kBoleto = QStringLiteral("/formas-pagamento/") + standin::stableId("pagamento:Boleto");

struct ComposedApp {
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<SecureStorageService> storage = std::make_shared<SecureStorageService>(store);
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QuillmarApp> window;

    explicit ComposedApp(const StandinFixture& standin) {
        AppSettings settings;
        settings.apiBaseUrl = standin.baseUrl();
        std::vector<Override> overrides = applicationOverrides(settings);
        overrides.push_back(secureStorageProvider.overrideWithValue(storage));
        overrides.push_back(preferencesProvider.overrideWithValue(
            std::static_pointer_cast<Preferences>(std::make_shared<MemoryPreferences>())));
        overrides.push_back(splashMinimumDurationProvider.overrideWithValue(std::chrono::milliseconds(10)));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        window = composeApplication(*container);
        window->resize(1280, 800);
        window->show();
        window->router().go(QStringLiteral("/"));
    }
    ~ComposedApp() {
        window.reset();
        container.reset();
    }

    QString location() const { return window->router().currentLocation(); }
    QString bearer() const { return QStringLiteral("Bearer ") + storage->readToken().value_or(QString()); }
    QString message() const {
        AppSnackbarHost* host = AppSnackbarHost::root();
        return host && host->isShowing() ? host->currentMessage() : QString();
    }
    QAbstractButton* sair() const {
        for (auto* b : window->findChildren<QAbstractButton*>(QStringLiteral("chromeButton:Sair")))
            if (b->isVisibleTo(window.get()))
                return b;
        return nullptr;
    }
};

} // namespace

class TstSignOutWrites : public QObject {
    Q_OBJECT

    // Signs in through the login screen, as a user would, and waits for the landing route.
    static void signIn(ComposedApp& app, const QString& usuario) {
        QTRY_COMPARE(app.location(), QStringLiteral("/login"));
        QLineEdit* user = nullptr;
        QTRY_FIND(user, app.window->findChild<QLineEdit*>(QStringLiteral("usuario-input")));
        QLineEdit* password = app.window->findChild<QLineEdit*>(QStringLiteral("senha-input"));
        QVERIFY(password);
        user->clear();
        QTest::keyClicks(user, usuario);
        password->clear();
        QTest::keyClicks(password, StandinFixture::demoPassword());
        QTest::mouseClick(app.window->findChild<EntrarButton*>(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(app.location(), QStringLiteral("/home"), 10000);
    }

    // As the owner, on the payment methods of the settings screen: "Cartão" switched on (its write held by
    // the service as the test set it up), then "Boleto" switched off, which waits in the register's lane.
    static void toggleTwoPaymentMethods(ComposedApp& app) {
        testsupport::await(app.window->router().go(QStringLiteral("/ajustes")));
        AjustesScreen* ajustes = nullptr;
        QTRY_FIND(ajustes, app.window->findChild<AjustesScreen*>());
        QTRY_VERIFY_WITH_TIMEOUT(!ajustes->carregando(), 15000);
        ajustes->abrirSecao(QStringLiteral("pagamentos"));
        RegistroSecao* sec = ajustes->registroSecao();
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

    static AppDialog* savingDialog(const ComposedApp& app) {
        auto* d = app.window->findChild<AppDialog*>(QStringLiteral("salvandoAlteracoes"));
        return d && d->isVisible() ? d : nullptr;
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
        ComposedApp app(standin);
        signIn(app, QStringLiteral("dono"));
        if (QTest::currentTestFailed())
            return;
        const QString dono = app.bearer();
        standin.delay("PUT", kCartao, 800);
        toggleTwoPaymentMethods(app);
        if (QTest::currentTestFailed())
            return;
        QAbstractButton* sair = nullptr;
        QTRY_FIND(sair, app.sair());
        QTest::mouseClick(sair, Qt::LeftButton);
        AppDialog* dialog = nullptr;
        QTRY_FIND(dialog, savingDialog(app));
        QCOMPARE(dialog->title(), QString("Salvando alterações..."));
        QCOMPARE(standin.requestCount("PUT", kBoleto), 0); // still waiting its turn
        QTRY_COMPARE_WITH_TIMEOUT(app.location(), QStringLiteral("/login"), 10000);
        QCOMPARE(standin.requests("PUT", kCartao).size(), size_t(1));
        QCOMPARE(standin.requests("PUT", kBoleto).size(), size_t(1));
        QCOMPARE(standin.requests("PUT", kCartao).front().header("Authorization"), dono);
        QCOMPARE(standin.requests("PUT", kBoleto).front().header("Authorization"), dono);
        QVERIFY(ativo(standin, QStringLiteral("Cartão")));
        QVERIFY(!ativo(standin, QStringLiteral("Boleto")));
        QCOMPARE(app.message(), QString()); // nothing was lost, nothing to tell

        signIn(app, QStringLiteral("admin"));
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

    // Giving up the wait: the write still waiting is dropped unsent and the sign-in screen says how many
    // changes were not saved; the one already out ends on its own, as the owner's, and its failure is told
    // app-wide; the next user's sign-in sends nothing of either.
    void cancelledWaitDropsTheWaitingWriteAndSaysSo() {
        StandinFixture standin;
        ComposedApp app(standin);
        signIn(app, QStringLiteral("dono"));
        if (QTest::currentTestFailed())
            return;
        const QString dono = app.bearer();
        standin.hang("PUT", kCartao);
        toggleTwoPaymentMethods(app);
        if (QTest::currentTestFailed())
            return;
        QAbstractButton* sair = nullptr;
        QTRY_FIND(sair, app.sair());
        QTest::mouseClick(sair, Qt::LeftButton);
        AppDialog* dialog = nullptr;
        QTRY_FIND(dialog, savingDialog(app));
        QTRY_COMPARE(standin.requestCount("PUT", kCartao), 1);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(app.location(), QStringLiteral("/login"), 10000);
        QTRY_COMPARE(app.message(), QString("1 alteração não foi salva."));

        signIn(app, QStringLiteral("admin"));
        if (QTest::currentTestFailed())
            return;
        const QString admin = app.bearer();
        const auto held = standin.requests("PUT", kCartao);
        QCOMPARE(held.size(), size_t(1));
        QCOMPARE(held.front().header("Authorization"), dono);
        standin.clearFaults(); // the held write is answered at last: 503
        QTRY_COMPARE_WITH_TIMEOUT(
            app.message(),
            QString("Não foi possível salvar Formas de pagamento: Servico indisponivel no momento. Tente "
                    "novamente em instantes."),
            20000);
        testsupport::letStrayRequestsArrive();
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
