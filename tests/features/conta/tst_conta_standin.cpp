#include "conta_harness.h"
#include "core/clock/clock_providers.h"
#include "core/http/app_exception.h"
#include "core/json/json_read_error.h"
#include "features/cadastros/data/cadastros_repository.h"
#include "features/conta/data/conta_providers.h"
#include "features/conta/data/lgpd_repository.h"
#include "features/conta/presentation/conta_logica.h"
#include "features/conta/presentation/conta_screen.h"
#include "features/conta/presentation/excluir_conta_screen.h"
#include "features/conta/presentation/exportar_dados_screen.h"
#include "features/conta/presentation/widgets/account_item.h"
#include "features/conta/presentation/widgets/conta_exclusao_banner.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "standin/standin_client.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using conta_test::Harness;
using testsupport::await;

namespace {

// Awaits the task and turns an AppException into its message, so a test can compare the text. Any
// other exception goes on to the caller. Success gives a fixed text that no test expects, so a
// call that wrongly succeeds fails the comparison.
QString falhaDe(QCoro::Task<void> task) {
    try {
        await(std::move(task));
    } catch (const AppException& e) {
        return e.message();
    }
    return QStringLiteral("no failure");
}

// The same for a task with a result, which is dropped. For a Task<void> the compiler prefers the
// plain function above to this template.
template <class T> QString falhaDe(QCoro::Task<T> task) {
    try {
        await(std::move(task));
    } catch (const AppException& e) {
        return e.message();
    }
    return QStringLiteral("no failure");
}

// The organisation's deletion, asked for by its owner outside the screens.
void agendarExclusao(StandinFixture& f) {
    // The request uses a token of its own, got by a separate login, so it works whatever user the
    // test's harness is signed in as and leaves that session's storage alone.
    const QString dono = f.signIn("dono").value("access_token").toString();
    // A mismatch here returns from this helper only: the test is marked as failed but runs on
    // after the call.
    QCOMPARE(call(f.port(), "POST", "/v1/lgpd/exclusao", {}, dono).status, 201);
}

// Sends a real press and release to the middle of the widget, so it also works for labels and
// rows, which have no click() method.
void clicar(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The date the screens should show for a deletion asked for now: the server sets it fifteen days
// after the request, counted in UTC. A request made on 5 April 2024 is shown as "20/04/2024".
QString dataEmQuinzeDias(const StandinFixture& f) {
    Q_UNUSED(f);
    return conta_logica::dataBr(QDateTime::currentDateTimeUtc().addDays(15));
}

} // namespace

class TstContaStandin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- The texts of the screens -----------------------------------------------------------------------

    void linhaSessao_data() {
        // A known role code gets its label, so "admin" becomes "Admin", and an unknown one is
        // shown as it came. The dot stands only between two parts: without a role just the account
        // is left, and without either the line is empty.
        QTest::addColumn<QString>("papel");
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("admin with account") << "admin"
                                            << "Pesca Sul"
                                            << "Admin · Pesca Sul";
        QTest::newRow("unknown role, no account") << "financeiro" << QString() << "financeiro";
        QTest::newRow("case-sensitive codes") << "Mestre" << QString() << "Mestre";
        QTest::newRow("no role") << QString() << "Pesca Sul"
                                 << "Pesca Sul";
        QTest::newRow("nothing") << QString() << QString() << QString();
    }
    void linhaSessao() {
        QFETCH(QString, papel);
        QFETCH(QString, conta);
        QFETCH(QString, esperado);
        // A null text in the column stands for no account and becomes nullopt; an empty text that
        // is not null would be passed on as an account name.
        QCOMPARE(
            conta_logica::linhaSessao(papel, conta.isNull() ? std::nullopt : std::optional<QString>(conta)),
            esperado);
    }

    void dataDoPedido_data() {
        QTest::addColumn<QString>("enviado");
        QTest::addColumn<QString>("mostrado"); // null: no date at all
        // On a machine four hours behind UTC this moment is 23:00 on the 19th, yet the 20th must
        // be shown: the result may not depend on the local time zone.
        QTest::newRow("UTC moment, no local conversion") << "2024-04-20T03:00:00Z"
                                                         << "20/04/2024";
        // In UTC this is 02:30 on the 21st, so converting it would show "21/04/2024". The day is
        // the one written in the text, whatever its offset.
        QTest::newRow("late evening with offset") << "2024-04-20T23:30:00-03:00"
                                                  << "20/04/2024";
        QTest::newRow("date only") << "2024-04-20"
                                   << "20/04/2024";
        QTest::newRow("unparsable stays as sent") << "em breve"
                                                  << "em breve";
        QTest::newRow("empty") << "" << QString();
    }
    void dataDoPedido() {
        QFETCH(QString, enviado);
        QFETCH(QString, mostrado);
        const std::optional<QString> data = conta_logica::dataDoPedido(enviado);
        // It is the null text that means no date is expected, so a null column must meet an empty
        // optional. The text itself is compared only when there is one.
        QCOMPARE(data.has_value(), !mostrado.isNull());
        if (data)
            QCOMPARE(*data, mostrado);
    }

    // A deletion counts as scheduled when its effective date can be read and it has not been
    // carried out. The request's date alone is not enough, and "exclusao_efetivada_em" ends the
    // schedule even though both earlier dates are still there.
    void bannerRule_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("agendada");
        QTest::newRow("requested, effective date")
            << QByteArray(R"({"exclusao_solicitada_em": "2024-04-05T03:00:00Z",
                              "exclusao_efetiva_em": "2024-04-20T03:00:00Z"})")
            << true;
        QTest::newRow("already carried out")
            << QByteArray(R"({"exclusao_solicitada_em": "2024-04-05T03:00:00Z",
                                                            "exclusao_efetiva_em": "2024-04-20T03:00:00Z",
                                                            "exclusao_efetivada_em": "2024-04-20T03:00:00Z"})")
            << false;
        QTest::newRow("no effective date")
            << QByteArray(R"({"exclusao_solicitada_em": "2024-04-05T03:00:00Z"})") << false;
        // A date that cannot be parsed counts as no date: the account is still read, and the
        // banner just stays away.
        QTest::newRow("unparsable effective date")
            << QByteArray(
                   R"({"exclusao_solicitada_em": "2024-04-05T03:00:00Z", "exclusao_efetiva_em": "logo"})")
            << false;
    }
    void bannerRule() {
        QFETCH(QByteArray, json);
        QFETCH(bool, agendada);
        QCOMPARE(conta_logica::exclusaoAgendada(ContaInfo::fromJson(QJsonDocument::fromJson(json).object())),
                 agendada);
    }

    // A missing date reads as an empty text, but a value of the wrong JSON kind throws: the number
    // 20240420 is not turned into text, nor is true taken as a status.
    void exclusaoAnswerKinds() {
        QCOMPARE(LgpdExclusaoResponse::fromJson({}).exclusaoEfetivaEm, QString());
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 LgpdExclusaoResponse::fromJson({{"exclusao_efetiva_em", 20240420}}));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, LgpdExclusaoResponse::fromJson({{"status", true}}));
    }

    // --- The service's requests through the client -----------------------------------------------------

    // The organisation's deletion is its owner's alone; an administrator is refused like anyone else.
    void deletionIsTheOwnersAlone_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("dono") << "dono" << true;
        QTest::newRow("admin") << "admin" << false;
        QTest::newRow("mestre") << "mestre" << false;
    }
    void deletionIsTheOwnersAlone() {
        QFETCH(QString, login);
        QFETCH(bool, permitido);
        Harness h(login);
        const testsupport::DirectWrites direct; // the repository's calls, not a screen's
        const auto repo = h.container->read(lgpdRepositoryProvider);
        const auto contas = std::make_shared<CadastrosRepository>(h.container->read(httpClientProvider));
        if (!permitido) {
            QVERIFY(falhaDe(repo->solicitarExclusao(IdempotencyKey::generate())).contains("permissão"));
            // With nothing pending, the cancellation could be refused for that reason alone. The
            // owner's request makes sure the caller's role is what gets it refused, and the read
            // below shows that the deletion is still scheduled.
            agendarExclusao(h.fixture);
            QVERIFY(falhaDe(repo->cancelarExclusao(IdempotencyKey::generate())).contains("permissão"));
            QVERIFY(conta_logica::exclusaoAgendada(await(contas->readContaInfo())));
            return;
        }
        const LgpdExclusaoResponse r = await(repo->solicitarExclusao(IdempotencyKey::generate()));
        QCOMPARE(conta_logica::dataDoPedido(r.exclusaoEfetivaEm), dataEmQuinzeDias(h.fixture));
        const ContaInfo agendada = await(contas->readContaInfo());
        QVERIFY(conta_logica::exclusaoAgendada(agendada));
        // The days are added in UTC, where each has 24 hours, so a change of the local clock
        // within the fifteen days cannot shift the result.
        QCOMPARE(agendada.exclusaoEfetivaEm->toUTC(), agendada.exclusaoSolicitadaEm->toUTC().addDays(15));
        // Asking again keeps the first request's dates.
        QCOMPARE(await(repo->solicitarExclusao(IdempotencyKey::generate())).exclusaoEfetivaEm,
                 r.exclusaoEfetivaEm);
        // Each call here takes a new key, so the server sees separate requests and not repeats of
        // one. The second cancellation is therefore judged afresh and refused, as nothing is
        // pending any more.
        await(repo->cancelarExclusao(IdempotencyKey::generate()));
        QVERIFY(!conta_logica::exclusaoAgendada(await(contas->readContaInfo())));
        QCOMPARE(falhaDe(repo->cancelarExclusao(IdempotencyKey::generate())),
                 QString("Nenhum pedido de exclusão pendente."));
    }

    // The owner exports the organisation; anyone exports their own record; no secret is part of either.
    void exportsHoldTheCallersData() {
        Harness dono("dono");
        const testsupport::DirectWrites direct; // the repository's calls, not a screen's
        const QString org = await(dono.container->read(lgpdRepositoryProvider)->exportarDados());
        const QJsonObject o = QJsonDocument::fromJson(org.toUtf8()).object();
        QCOMPARE(o.value("conta").toObject().value("nome").toString(), QString("Pescados Boa Maré Ltda"));
        QVERIFY(o.value("usuarios").toArray().size() >= 5);
        QVERIFY(!o.value("viagens").toArray().isEmpty());
        // The whole text is searched and not just the fields read above, so a forbidden word is
        // found at any depth, in a key or in a value.
        QVERIFY(!org.contains("hash") && !org.contains("senha") && !org.contains("token"));

        Harness mestre("mestre");
        const auto repo = mestre.container->read(lgpdRepositoryProvider);
        // The same user is refused the organisation's export and granted the personal one, so the
        // two permissions are separate.
        QVERIFY(falhaDe(repo->exportarDados()).contains("permissão"));
        const QString proprio = await(repo->exportarDadosUsuario(IdempotencyKey::generate()));
        const QJsonObject u = QJsonDocument::fromJson(proprio.toUtf8()).object().value("usuario").toObject();
        QCOMPARE(u.value("login").toString(), QString("mestre"));
        // The quotes are part of the search: only the exact JSON text "dono" counts, not a longer
        // word that contains it.
        QVERIFY(!proprio.contains("\"dono\"") && !proprio.contains("hash"));
    }

    // --- "/conta" ---------------------------------------------------------------------------------------

    void contaScreenForOwnerAndMestre_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("dono");
        QTest::newRow("owner") << "dono"
                               << "Admin · Pescados Boa Maré Ltda" << true;
        QTest::newRow("mestre") << "mestre"
                                << "Mestre · Pescados Boa Maré Ltda" << false;
    }
    // Opens the same screen for both roles with a deletion already scheduled. The wording of the
    // banner is the same for both; the role decides whether the buttons to request and to cancel
    // the deletion are there.
    void contaScreenForOwnerAndMestre() {
        QFETCH(QString, login);
        QFETCH(QString, linha);
        QFETCH(bool, dono);
        Harness h(login);
        agendarExclusao(h.fixture);
        const QString nome = h.fixture.signIn(login).value("nome").toString();
        auto s = h.open<ContaScreen>();
        QCOMPARE(s->nomeLabel()->text(), nome);
        QCOMPARE(s->sessaoLabel()->text(), linha);
        QVERIFY(s->pedirDados()->isVisible());
        QTRY_COMPARE(s->pedirExclusao()->isVisible(), dono);
        // Both see the scheduled deletion; only the owner may cancel it.
        QTRY_VERIFY(s->banner()->isVisible());
        QCOMPARE(s->banner()->texto(),
                 "Exclusão agendada para " + dataEmQuinzeDias(h.fixture) +
                     ". Para cancelar antes desse prazo, fale com o administrador da sua "
                     "empresa.");
        QCOMPARE(s->banner()->cancelarPedido()->isVisible(), dono);

        clicar(s->pedirDados());
        // Only the route is checked: the harness opened this screen directly, and the export
        // screen has its own tests below.
        QTRY_COMPARE(h.router.currentLocation(), QString("/conta/exportar"));
    }

    void ownerCancelsTheScheduledDeletion() {
        Harness h("dono");
        agendarExclusao(h.fixture);
        auto s = h.open<ContaScreen>();
        QTRY_VERIFY(s->banner()->isVisible());
        clicar(s->banner()->cancelarPedido());
        AppDialog* d = nullptr;
        // The dialog appears some time after the click, so the pointer is fetched anew at each try
        // until it is there and visible.
        QTRY_VERIFY((d = s->cancelDialog()) && d->isVisible());
        QCOMPARE(d->title(), QString("Cancelar exclusão?"));
        QCOMPARE(d->cancelButton()->text(), QString("Voltar"));
        QVERIFY(d->isDestructive()); // Enter never confirms it
        // Holding the answer keeps the dialog in its waiting state long enough to be looked at. It
        // has to be set before the click, or the answer could arrive first.
        h.fixture.hold("DELETE", "/lgpd/exclusao");
        d->actionButton()->click();
        QTRY_COMPARE(h.fixture.requestCount("DELETE", "/lgpd/exclusao"), 1);
        // With both buttons disabled the user can neither send the cancellation twice nor leave
        // while its outcome is unknown.
        QVERIFY(!d->cancelButton()->isEnabled() && !d->actionButton()->isEnabled());
        QTest::keyClick(d, Qt::Key_Escape); // nor does Escape close it while the answer is awaited
        testsupport::settle();
        QVERIFY(d->isVisible());
        h.fixture.release();
        QTRY_COMPARE(h.mensagem(), QString("Pedido cancelado."));
        // The count is still one after the answer: neither Escape nor the wait sent a second
        // request.
        QCOMPARE(h.fixture.requestCount("DELETE", "/lgpd/exclusao"), 1);
        QTRY_VERIFY(!s->banner()->isVisible());
        // The screen's pointer returns to null once the dialog is done, so d must not be used from
        // here on.
        QTRY_VERIFY(!s->cancelDialog());
    }

    void failedCancellationKeepsTheDeletion() {
        Harness h("dono");
        agendarExclusao(h.fixture);
        auto s = h.open<ContaScreen>();
        QTRY_VERIFY(s->banner()->isVisible());
        h.fixture.failWith("DELETE", "/lgpd/exclusao", 500, {{"message", "falhou"}});
        // Opens the dialog by the screen's own method, since the way there through the banner's
        // button is covered by the test above.
        s->abrirCancelamento();
        QTRY_VERIFY(s->cancelDialog());
        s->cancelDialog()->actionButton()->click();
        QTRY_COMPARE(h.mensagem(), QString("Não foi possível cancelar. Tente novamente."));
        // The server still holds the deletion, so the banner has to stay: hiding it would tell the
        // owner that the cancellation had worked.
        QVERIFY(s->banner()->isVisible());
    }

    void legalPagesOpenOrSayTheyCannot() {
        Harness h("mestre");
        auto s = h.open<ContaScreen>();
        clicar(s->politica());
        QCOMPARE(h.abertos.size(), 1);
        QCOMPARE(h.abertos.front(), QUrl(h.container->read(appSettingsProvider).privacyPolicyUrl));
        // From here on the launcher still records the link but reports that it could not open it,
        // which is what brings up the message.
        h.abreLinks = false;
        clicar(s->termos());
        // This is compared at once, without waiting, because the launcher answers within the click
        // itself.
        QCOMPARE(h.mensagem(), QString("Não foi possível abrir o link"));
    }

    // --- "/conta/exportar" ------------------------------------------------------------------------------

    // The file goes straight where the user chose, readable by the user alone; nothing is left in the
    // shared temporary folder.
    void exportWritesAPrivateFileWhereTheUserChose_data() {
        // The role decides the whole row: the owner fetches the organisation's data with a GET,
        // another user their own with a POST, and the title and the suggested file name change
        // along with it.
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("prefixo");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("owner: the organisation") << "dono"
                                                 << "GET"
                                                 << "/lgpd/export"
                                                 << "quillmar_dados_organizacao_"
                                                 << "Exportar dados da conta";
        QTest::newRow("mestre: own data") << "mestre"
                                          << "POST"
                                          << "/lgpd/export-usuario"
                                          << "quillmar_meus_dados_"
                                          << "Exportar meus dados";
    }
    void exportWritesAPrivateFileWhereTheUserChose() {
        QFETCH(QString, login);
        QFETCH(QString, metodo);
        QFETCH(QString, caminho);
        QFETCH(QString, prefixo);
        QFETCH(QString, titulo);
        Harness h(login);
        QTemporaryDir dir;
        h.destino->destino = dir.filePath("export.json");
        // The suggested name is the prefix followed by the day, such as
        // "quillmar_meus_dados_2024-04-20.json".
        const QString nome = prefixo + companyToday().toString("yyyy-MM-dd") + ".json";
        // A file left in the temporary folder by an earlier run would spoil the last check on it,
        // so it is removed before the screen opens.
        QFile::remove(QDir(QDir::tempPath()).filePath(nome));
        auto s = h.open<ExportarDadosScreen>();
        QTRY_COMPARE(s->tituloLabel()->text(), titulo);
        clicar(s->exportarButton());
        QTRY_VERIFY(QFile::exists(h.destino->destino));
        QCOMPARE(h.destino->sugeridos, QStringList{nome});
        QCOMPARE(h.fixture.requestCount(metodo, caminho), 1);
        QFile f(h.destino->destino);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QJsonDocument::fromJson(f.readAll()).isObject());
        // The mask keeps just the read and write bits of the group and of others, and none of them
        // may be set. The owner's bits are left out of the comparison.
        QCOMPARE(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QVERIFY(!QFile::exists(QDir(QDir::tempPath()).filePath(nome)));
        QTRY_VERIFY(!s->exportarButton()->isBusy());
        // A successful export shows no message, so the text has to be empty.
        QCOMPARE(h.mensagem(), QString());
    }

    void exportFailureShowsItsTextAndWritesNothing() {
        Harness h("dono");
        QTemporaryDir dir;
        h.destino->destino = dir.filePath("export.json");
        h.fixture.failWith("GET", "/lgpd/export", 500, {{"message", "boom"}});
        auto s = h.open<ExportarDadosScreen>();
        clicar(s->exportarButton());
        QTRY_COMPARE(h.mensagem(), QString("Servico indisponivel no momento. Tente novamente em instantes."));
        QTRY_VERIFY(!s->exportarButton()->isBusy());
        // The save dialog was never asked: the data is fetched first, and the user chooses a place
        // only once there is something to save.
        QVERIFY(h.destino->sugeridos.isEmpty());
        QVERIFY(!QFile::exists(h.destino->destino));
    }

    void exportLeftBeforeTheAnswerWritesNothing() {
        Harness h("dono");
        QTemporaryDir dir;
        h.destino->destino = dir.filePath("export.json");
        h.fixture.hold("GET", "/lgpd/export");
        auto s = h.open<ExportarDadosScreen>();
        clicar(s->exportarButton());
        QTRY_COMPARE(h.fixture.requestCount("GET", "/lgpd/export"), 1);
        // Destroys the screen while its request is still waiting. The export then has to stop at
        // the answer, without a dialog, a message or a file, since the screen it belongs to is
        // gone.
        s.reset();
        h.fixture.release();
        // The checks below mean something only once the released answer has come in; before that
        // they would hold simply because nothing had happened yet.
        QVERIFY(h.answersArrived());
        QVERIFY(h.destino->sugeridos.isEmpty());
        QCOMPARE(h.mensagem(), QString());
        QVERIFY(!QFile::exists(h.destino->destino));
    }

    // --- "/conta/excluir" -------------------------------------------------------------------------------

    void deletionRequestFromTheForm() {
        // Goes through the form as a user does: the request button follows the box, whether the
        // box is ticked through its text or directly, and success is then checked on the screen,
        // in the request sent and in the account.
        Harness h("dono");
        auto s = h.open<ExcluirContaScreen>();
        QVERIFY(!s->confirmarButton()->isInteractive());
        // The text ticks the box; a second tap unticks it and disables the request again.
        auto* texto = s->confirmacaoLinha()->findChild<QLabel*>("textoConfirmacao");
        clicar(texto);
        QVERIFY(s->confirmacao()->isChecked() && s->confirmarButton()->isInteractive());
        clicar(texto);
        QVERIFY(!s->confirmacao()->isChecked() && !s->confirmarButton()->isInteractive());
        // This time the box itself is clicked, and confirmado() has to follow it just as it
        // follows a click on the text.
        s->confirmacao()->click();
        QVERIFY(s->confirmado() && s->confirmarButton()->isInteractive());

        clicar(s->confirmarButton());
        QTRY_VERIFY(s->mostrandoSucesso());
        QCOMPARE(s->sucessoTexto()->text(), "A exclusão da sua conta está agendada para " +
                                                dataEmQuinzeDias(h.fixture) +
                                                ". Até lá, tudo continua funcionando normalmente.");
        QCOMPARE(h.fixture.requestCount("POST", "/lgpd/exclusao"), 1);
        QVERIFY(!h.fixture.requests("POST", "/lgpd/exclusao").front().header("Idempotency-Key").isEmpty());
        // Reads the account back from the server, so the success shown on the screen is matched by
        // a deletion that is really scheduled.
        const auto contas = std::make_shared<CadastrosRepository>(h.container->read(httpClientProvider));
        QVERIFY(conta_logica::exclusaoAgendada(await(contas->readContaInfo())));
    }

    void deletionAnswerWithoutADateSaysItWasRegistered() {
        Harness h("dono");
        // The scripted answer succeeds with 201 but has a null date. The screen must still report
        // success, in a sentence without a date, and neither show a gap in the text nor take the
        // answer for a failure.
        standin::Fault semData;
        semData.status = 201;
        semData.body = R"({"status": "agendada", "exclusao_efetiva_em": null})";
        h.fixture.setFault("POST", "/lgpd/exclusao", semData);
        auto s = h.open<ExcluirContaScreen>();
        s->setConfirmado(true);
        clicar(s->confirmarButton());
        QTRY_VERIFY(s->mostrandoSucesso());
        QCOMPARE(s->sucessoTexto()->text(), QString("O pedido de exclusão da sua conta foi registrado. Até a "
                                                    "exclusão, tudo continua funcionando normalmente."));
    }

    void deletionFailureKeepsTheForm() {
        Harness h("dono");
        h.fixture.failWith("POST", "/lgpd/exclusao", 500, {{"message", "boom"}}, 1);
        auto s = h.open<ExcluirContaScreen>();
        s->setConfirmado(true);
        clicar(s->confirmarButton());
        QTRY_COMPARE(h.mensagem(), QString("Servico indisponivel no momento. Tente novamente em instantes."));
        // The button has to leave its busy state before the retry. The box is still ticked, so the
        // user can send again without filling in the form anew.
        QTRY_VERIFY(!s->confirmarButton()->isBusy());
        QVERIFY(!s->mostrandoSucesso());
        QVERIFY(s->confirmarButton()->isInteractive());
        // The retry of the same request carries the same key.
        clicar(s->confirmarButton());
        QTRY_VERIFY(s->mostrandoSucesso());
        const auto pedidos = h.fixture.requests("POST", "/lgpd/exclusao");
        QCOMPARE(pedidos.size(), size_t(2));
        QVERIFY(!pedidos.at(0).header("Idempotency-Key").isEmpty());
        // If the first request had been carried out and only its answer lost, the equal key would
        // let the server recognise the second as a repeat. A new key would make it another
        // request.
        QCOMPARE(pedidos.at(1).header("Idempotency-Key"), pedidos.at(0).header("Idempotency-Key"));
    }
};

// The screens are widgets, so this needs the main function that creates a full application and not
// just a core one.
QTEST_MAIN(TstContaStandin)
#include "tst_conta_standin.moc"
