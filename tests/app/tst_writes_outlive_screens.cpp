// Writes outlive the screen that made them, in the application as main builds it over the stand-in: each
// goes through the one write path, so the newest whole map still goes out after its screen closed or while
// "Sair" waits, and a failure after the close is told app-wide, naming what was not saved. Every write these
// tests make must be counted by that path while it is out (the application's bench fails any other).
#include "app/quillmar_app.h"
#include "core/http/http_client.h"
#include "design/fonts/fonts.h"
#include "features/ajustes/presentation/ajustes_screen.h"
#include "features/ajustes/presentation/screens/barco_cadastro_screen.h"
#include "features/ajustes/presentation/sections/acerto_section.h"
#include "features/ajustes/presentation/sections/permissoes_catalogo.h"
#include "features/ajustes/presentation/sections/permissoes_editor.h"
#include "features/ajustes/presentation/sections/permissoes_section.h"
#include "features/ajustes/presentation/sections/registro_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_text_field.h"
#include "support/app_over_standin.h"
#include "support/messages_shown.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <httplib.h>

namespace {

const QString kAcertoConfig = QStringLiteral("/ajustes/acerto-config");

// As `login`, straight to the service: the status of a GET.
int statusFor(StandinFixture& standin, const QString& login, const QString& path) {
    const QJsonObject s = standin.signIn(login);
    httplib::Client cli("127.0.0.1", standin.port());
    const auto r = cli.Get(
        ("/v1" + path).toStdString(),
        httplib::Headers{{"Authorization", "Bearer " + s.value("access_token").toString().toStdString()}});
    return r ? r->status : 0;
}

QJsonObject mapaNoServico(StandinFixture& standin, const QString& perfilId) {
    const QJsonObject s = standin.signIn(QStringLiteral("dono"));
    httplib::Client cli("127.0.0.1", standin.port());
    const auto r = cli.Get(
        ("/v1/perfis/" + perfilId + "/permissoes").toStdString(),
        httplib::Headers{{"Authorization", "Bearer " + s.value("access_token").toString().toStdString()}});
    return QJsonDocument::fromJson(QByteArray::fromStdString(r ? r->body : std::string()))
        .object()
        .value("permissoes")
        .toObject();
}

QString perfilId(const AjustesScreen& s, const QString& nome) {
    for (const PerfilItem& p : s.dados().perfis)
        if (p.nome == nome)
            return p.id.value_or(QString());
    return {};
}

} // namespace

class TstWritesOutliveScreens : public QObject {
    Q_OBJECT

    static AjustesScreen* openSettings(AppOverStandin& app, const QString& section) {
        testsupport::await(app.window->router().go(QStringLiteral("/ajustes")));
        AjustesScreen* ajustes = testsupport::waitForWidget(
            [&] { return app.window->findChild<AjustesScreen*>(); }, "the settings screen");
        if (!ajustes || !testsupport::waitFor([&] { return !ajustes->carregando(); }, 15000))
            return nullptr;
        ajustes->abrirSecao(section);
        return ajustes;
    }

    static void type(AjustesScreen* s, const QString& name, const QString& text) {
        QLineEdit* f = nullptr;
        QTRY_VERIFY((f = s->acertoSecao()->findChild<QLineEdit*>(name)) && f->isVisible());
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Return);
    }

    static PermissoesSection* chooseProfile(AjustesScreen* s, const QString& perfil) {
        PermissoesSection* secao = s->permissoesSecao();
        if (!secao)
            return nullptr;
        QComboBox* combo = secao->perfilCombo();
        const int i = combo->findText(perfil);
        if (i < 0)
            return nullptr;
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
        if (!testsupport::waitFor(
                [&] { return s->permissoesEditor()->lido() && !s->permissoesEditor()->carregando(); }))
            return nullptr;
        return secao;
    }

    static QList<QJsonObject> bodies(const StandinFixture& standin, const QString& path) {
        QList<QJsonObject> out;
        for (const auto& r : standin.requests("PUT", path))
            out.append(QJsonDocument::fromJson(r.body).object());
        return out;
    }

    // Leaves the screen that made the writes: another route, or "Sair" (then the writes are waited for,
    // and the wait shows while they are out).
    static void leave(AppOverStandin& app, bool signOut) {
        if (!signOut) {
            testsupport::await(app.window->router().go(QStringLiteral("/home")));
            QTRY_VERIFY(!app.window->findChild<AjustesScreen*>());
            return;
        }
        QAbstractButton* sair = testsupport::waitForWidget(
            [&] { return app.chromeButton(QStringLiteral("Sair")); }, "the chrome's Sair");
        QVERIFY(sair);
        QTest::mouseClick(sair, Qt::LeftButton);
        AppDialog* dialog = testsupport::waitForWidget(
            [&] {
                auto* d = app.window->findChild<AppDialog*>(QStringLiteral("salvandoAlteracoes"));
                return d && d->isVisible() ? d : nullptr;
            },
            "the saving dialog");
        QVERIFY(dialog);
    }

private Q_SLOTS:
    void initTestCase() { initAssets(); }

    // The rules held while their first write is out, then a second value, then the screen left: the second
    // value still goes out after the close, or while "Sair" waits for it, and is what the service keeps.
    void theNewestSettlementRulesGoOutAfterTheScreen_data() {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("screen closed") << false;
        QTest::newRow("Sair") << true;
    }

    void theNewestSettlementRulesGoOutAfterTheScreen() {
        QFETCH(bool, signOut);
        StandinFixture standin;
        AppOverStandin app(standin);
        signInThroughLoginScreen(*app.window, QStringLiteral("dono"));
        if (QTest::currentTestFailed())
            return;
        AjustesScreen* s = openSettings(app, QStringLiteral("acertos"));
        QVERIFY(s);
        const QString barcoId = s->dados().barcos.first().id;
        standin.hold("PUT", kAcertoConfig);
        type(s, QStringLiteral("viagens"), QStringLiteral("4"));
        QTRY_COMPARE(standin.requestCount("PUT", kAcertoConfig), 1);
        type(s, QStringLiteral("viagens"), QStringLiteral("5"));
        QTRY_COMPARE(PendingWrites::instance().count(), 2); // one out, one waiting
        leave(app, signOut);
        if (QTest::currentTestFailed())
            return;
        // Still counted with the screen gone (the next screen may add writes of its own).
        QVERIFY(PendingWrites::instance().count() >= 2);
        const testsupport::MessagesShown told(AppSnackbarHost::root());
        standin.release();
        QTRY_COMPARE(standin.requestCount("PUT", kAcertoConfig), 2);
        QTRY_COMPARE(PendingWrites::instance().count(), 0);
        const QList<QJsonObject> sent = bodies(standin, kAcertoConfig);
        QCOMPARE(sent.last().value(barcoId).toObject().value("viagens").toString(), QString("5"));
        if (signOut)
            QTRY_COMPARE_WITH_TIMEOUT(app.location(), QStringLiteral("/login"), 10000);
        testsupport::letStrayRequestsArrive();
        QCOMPARE(standin.requestCount("PUT", kAcertoConfig), 2);
        QCOMPARE(told.count(), 0); // nothing was lost, nothing to tell
    }

    // A revocation made while an earlier change of the same profile is out, then the screen left: both
    // reach the service, and the profile's users are refused what was revoked.
    void aRevocationMadeBeforeTheScreenClosedLands_data() {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("screen closed") << false;
        QTest::newRow("Sair") << true;
    }

    void aRevocationMadeBeforeTheScreenClosedLands() {
        QFETCH(bool, signOut);
        StandinFixture standin;
        AppOverStandin app(standin);
        QCOMPARE(statusFor(standin, QStringLiteral("financeiro"), QStringLiteral("/financeiro/consolidado")),
                 200);
        signInThroughLoginScreen(*app.window, QStringLiteral("dono"));
        if (QTest::currentTestFailed())
            return;
        AjustesScreen* s = openSettings(app, QStringLiteral("permissoes"));
        QVERIFY(s);
        PermissoesSection* secao = chooseProfile(s, QStringLiteral("Financeiro"));
        QVERIFY(secao);
        const QString id = perfilId(*s, QStringLiteral("Financeiro"));
        const QString path = "/perfis/" + id + "/permissoes";
        standin.hold("PUT", path);
        secao->moduloCheck(QStringLiteral("vendas"))->click();
        QTRY_COMPARE(standin.requestCount("PUT", path), 1);
        QCOMPARE(secao->moduloStatus(QStringLiteral("relatorios"))->text(), QString("Total"));
        secao->moduloCheck(QStringLiteral("relatorios"))->click();
        QTRY_COMPARE(secao->moduloStatus(QStringLiteral("relatorios"))->text(), QString("Bloqueado"));
        leave(app, signOut);
        if (QTest::currentTestFailed())
            return;
        standin.release();
        QTRY_COMPARE(standin.requestCount("PUT", path), 2);
        QTRY_COMPARE(PendingWrites::instance().count(), 0);
        const QJsonObject stored = mapaNoServico(standin, id);
        QCOMPARE(perm_catalogo::ativas(stored, *perm_catalogo::modulo(QStringLiteral("relatorios"))), 0);
        QCOMPARE(perm_catalogo::ativas(stored, *perm_catalogo::modulo(QStringLiteral("vendas"))),
                 perm_catalogo::modulo(QStringLiteral("vendas"))->totalAcoes());
        QCOMPARE(statusFor(standin, QStringLiteral("financeiro"), QStringLiteral("/financeiro/consolidado")),
                 403);
        if (signOut)
            QTRY_COMPARE_WITH_TIMEOUT(app.location(), QStringLiteral("/login"), 10000);
    }

    // A write whose screen has closed and that then fails is told app-wide, naming what was not saved.
    void aFailureAfterTheScreenClosedIsToldAppWide_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("told");
        const QString unavailable =
            QStringLiteral("Servico indisponivel no momento. Tente novamente em instantes.");
        QTest::newRow("settlement rules") << "acertos"
                                          << "Não foi possível salvar Acertos e Bônus: " + unavailable;
        QTest::newRow("permissions") << "permissoes"
                                     << "Não foi possível salvar Permissões: " + unavailable;
        QTest::newRow("new boat") << "barcos"
                                  << "Não foi possível salvar Barcos Cadastro: " + unavailable;
    }

    void aFailureAfterTheScreenClosedIsToldAppWide() {
        QFETCH(QString, write);
        QFETCH(QString, told);
        StandinFixture standin;
        AppOverStandin app(standin);
        signInThroughLoginScreen(*app.window, QStringLiteral("dono"));
        if (QTest::currentTestFailed())
            return;
        AjustesScreen* s = openSettings(app, write);
        QVERIFY(s);
        QString method = QStringLiteral("PUT");
        QString path;
        if (write == QLatin1String("acertos")) {
            path = kAcertoConfig;
            standin.hang(method, path);
            type(s, QStringLiteral("viagens"), QStringLiteral("7"));
        } else if (write == QLatin1String("permissoes")) {
            PermissoesSection* secao = chooseProfile(s, QStringLiteral("Mestre"));
            QVERIFY(secao);
            path = "/perfis/" + perfilId(*s, QStringLiteral("Mestre")) + "/permissoes";
            standin.hang(method, path);
            secao->moduloCheck(QStringLiteral("relatorios"))->click();
        } else {
            method = QStringLiteral("POST");
            path = QStringLiteral("/barcos");
            standin.hang(method, path);
            s->registroSecao()->addButton()->click();
            BarcoCadastroScreen* page = nullptr;
            QTRY_FIND(page, s->barcoPage());
            QTest::keyClicks(page->campo(QStringLiteral("nome"))->lineEdit(), QStringLiteral("Netuno III"));
            page->salvar()->click();
        }
        QTRY_COMPARE(standin.requestCount(method, path), 1);
        QTRY_COMPARE(PendingWrites::instance().count(), 1);
        leave(app, false);
        const testsupport::MessagesShown shown(AppSnackbarHost::root());
        standin.clearFaults(); // the held write is answered at last: 503
        QTRY_COMPARE_WITH_TIMEOUT(shown.latest(), told, 20000);
        QTRY_COMPARE(PendingWrites::instance().count(), 0);
    }
};

QTEST_MAIN(TstWritesOutliveScreens)
#include "tst_writes_outlive_screens.moc"
