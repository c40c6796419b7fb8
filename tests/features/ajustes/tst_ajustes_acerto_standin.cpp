#include "acerto_pagina_teste.h"
#include "features/ajustes/presentation/sections/acerto_section.h"
#include "features/ajustes/presentation/sheets/receptor_sheet.h"
#include "shared/widgets/app_page_scaffold.h"
#include "support/wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

using namespace ajustes_test;

namespace {

// Tries an editable field first, then a label. A missing widget gives "<ausente>", so a comparison
// fails with readable text instead of dereferencing null.
QString texto(AjustesScreen* s, const QString& nome) {
    if (auto* f = achar<QLineEdit>(s, nome))
        return f->text();
    if (auto* l = achar<QLabel>(s, nome))
        return l->text();
    return QStringLiteral("<ausente>");
}

} // namespace

// Each test body builds its own Harness, so its write counts start at zero and its edits do not
// carry over to the next test.
class TstAjustesAcertoStandin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installShellPageBars(); }

    void ownerShareIsNormalisedAndSentWholeByBoatId() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("acertos");
        const QString barco = s->dados().barcos.first().nome;
        // 150 is above the whole, so the owner's side is stored as 100 and the trip's side becomes
        // 100 - 100 = 0. No boat is chosen first: the page opens on the first one, which is why
        // the checks read that boat's entry.
        digitar(s.get(), "pctDono", "150");
        QTRY_COMPARE(corposPut(h).size(), 1);
        const QJsonObject corpo = corposPut(h).first();
        // Every configured boat is in the write, keyed by its id.
        QCOMPARE(corpo.size(), s->dados().acertoConfigs.size());
        for (const QString& chave : corpo.keys())
            QVERIFY2(std::any_of(s->dados().barcos.cbegin(), s->dados().barcos.cend(),
                                 [&](const Barco& b) { return b.id == chave; }),
                     qPrintable(chave));
        const QJsonObject cfg = corpo.value(s->dados().barcos.first().id).toObject();
        QCOMPARE(cfg.value("pctDono").toString(), QString("100"));
        QCOMPARE(cfg.value("pctTrip").toString(), QString("0"));
        // The normalised pair must also reach the fields and the screen's own data, or the page
        // would go on showing 150 while the service holds 100.
        QTRY_COMPARE(texto(s.get(), "pctDono"), QString("100"));
        QCOMPARE(texto(s.get(), "pctTrip"), QString("0"));
        QCOMPARE(acertoConfigDoBarco(s->dados().acertoConfigs, barco).pctTrip, QString("0"));

        // The balance works from the other side too, with a decimal comma: 100 - 37,5 leaves 62,5
        // for the owner.
        digitar(s.get(), "pctTrip", "37,5");
        QTRY_COMPARE(texto(s.get(), "pctDono"), QString("62,5"));
        QTRY_COMPARE(corposPut(h).size(), 2);
    }

    void aFailedWriteRestoresTheValuesAndSaysSo() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("acertos");
        QTRY_VERIFY(achar<QLineEdit>(s.get(), "viagens"));
        // Read before the edit, because this is the value the field must return to once the write
        // is refused.
        const QString antes = texto(s.get(), "viagens");
        h.fixture.failWith("PUT", "/ajustes/acerto-config", 400, QJsonObject{}, 1);
        digitar(s.get(), "viagens", "9");
        QTRY_COMPARE(h.mensagem(), QString("Erro ao salvar configuração de acerto"));
        QTRY_COMPARE(texto(s.get(), "viagens"), antes);
    }

    // The money mask holds at most 12 integer digits, but lets a zero through, which the service refuses as
    // it refuses a negative salary: the section says so beside the field without sending, keeps what was
    // typed there to correct, and stores nothing until a goal it takes is typed.
    void anAmountTheServiceRefusesIsNotSent() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("acertos");
        QTRY_VERIFY(achar<QLineEdit>(s.get(), "decimoMeta"));
        const QString barco = s->acertoSecao()->estado().barco;
        const QString antes = acertoConfigDoBarco(s->dados().acertoConfigs, barco).decimoMeta;
        QVERIFY(!antes.isEmpty());
        // The mask reads typed digits as cents: "0" becomes R$ 0,00, and the "15000000" typed
        // later becomes R$ 150.000,00.
        digitar(s.get(), "decimoMeta", "0");
        QLabel* erro = nullptr;
        QTRY_VERIFY((erro = achar<QLabel>(s.get(), "erro_decimoMeta")) && erro->isVisible());
        QCOMPARE(erro->text(), QString("A meta anual da parte do dono deve ser maior que zero."));
        QCOMPARE(texto(s.get(), "decimoMeta"), QString("R$ 0,00"));
        // The refused amount lives only in the field; the screen's data keeps the earlier goal, so
        // a later write cannot carry the zero.
        QCOMPARE(acertoConfigDoBarco(s->dados().acertoConfigs, barco).decimoMeta, antes);
        // The absence of a request cannot be waited for directly, so time is given for a wrongly
        // sent one to arrive before counting.
        testsupport::letStrayRequestsArrive();
        QCOMPARE(corposPut(h).size(), 0);
        QVERIFY(h.mensagem().isEmpty());

        // A valid goal typed over the refused one is sent as the first write and hides the
        // message, so a refusal does not block the field.
        digitar(s.get(), "decimoMeta", "15000000");
        QTRY_COMPARE(corposPut(h).size(), 1);
        QTRY_VERIFY(!achar<QLabel>(s.get(), "erro_decimoMeta")->isVisible());
        QCOMPARE(corposPut(h)
                     .first()
                     .value(s->dados().barcos.first().id)
                     .toObject()
                     .value("decimoMeta")
                     .toString(),
                 QString("R$ 150.000,00"));
    }

    // A trip count the settlements would not count is refused without sending, said beside the field where
    // it stays to be corrected: settings that show "abc" while the settlements close every 3 trips are not
    // written.
    void aTripCountThatIsNoWholeNumberIsNotSent_data() {
        QTest::addColumn<QString>("viagens");
        QTest::newRow("letters") << "abc";
        QTest::newRow("huge") << "1e308";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-2";
        // One above the upper limit of 999, the closest value that must be refused on that side.
        QTest::newRow("beyond the bound") << "1000";
    }
    void aTripCountThatIsNoWholeNumberIsNotSent() {
        QFETCH(QString, viagens);
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("acertos");
        QTRY_VERIFY(achar<QLineEdit>(s.get(), "viagens"));
        const QString antes = texto(s.get(), "viagens");
        QVERIFY(!antes.isEmpty());
        digitar(s.get(), "viagens", viagens);
        QTRY_VERIFY(achar<QLabel>(s.get(), "erro_viagens") &&
                    achar<QLabel>(s.get(), "erro_viagens")->isVisible());
        QCOMPARE(achar<QLabel>(s.get(), "erro_viagens")->text(),
                 QString("O acerto a cada (viagens) deve ser um número inteiro de 1 a 999."));
        // Unlike a failed write, which puts the old value back, a refusal on the page leaves the
        // typed text in place.
        QCOMPARE(texto(s.get(), "viagens"), viagens);
        testsupport::letStrayRequestsArrive();
        QCOMPARE(corposPut(h).size(), 0);
        // The count is still zero here, so the single write expected next can only come from the
        // corrected value.
        digitar(s.get(), "viagens", "12");
        QTRY_COMPARE(corposPut(h).size(), 1);
        QTRY_VERIFY(!achar<QLabel>(s.get(), "erro_viagens")->isVisible());
        QCOMPARE(
            corposPut(h).first().value(s->dados().barcos.first().id).toObject().value("viagens").toString(),
            QString("12"));
    }

    void receiversSumIsOnlyWarnedAbout() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("acertos");
        // Three receivers of 33,333 each, added through the sheet.
        QTRY_VERIFY(achar<QWidget>(s.get(), "pctDono"));
        const QString usuario = s->dados().usuarios.first().nome;
        // The boat may already have receivers, so the final count is checked relative to this
        // number.
        const int jaHavia =
            acertoConfigDoBarco(s->dados().acertoConfigs, s->acertoSecao()->estado().barco).receptores.size();
        for (int i = 0; i < 3; ++i) {
            AppButton* add = nullptr;
            QTRY_VERIFY((add = achar<AppButton>(s.get(), "adicionarReceptor")));
            add->click();
            ReceptorSheet* sheet = nullptr;
            QTRY_VERIFY((sheet = h.sheet<ReceptorSheet>()));
            // The same user is picked on all three rounds, and each round must add a row of its
            // own rather than replace the previous one.
            sheet->selecionarUsuario(usuario);
            sheet->campo("pct")->setText("33,333");
            sheet->acoes()->saveButton()->click();
            // The closed sheet may still exist but hidden, so either state counts as closed.
            // Waiting here keeps the next round from filling in the old sheet.
            QTRY_VERIFY(!h.sheet<ReceptorSheet>() || !h.sheet<ReceptorSheet>()->isVisible());
            QTRY_COMPARE(corposPut(h).size(), i + 1);
        }
        const AcertoConfig cfg =
            acertoConfigDoBarco(s->dados().acertoConfigs, s->acertoSecao()->estado().barco);
        QCOMPARE(cfg.receptores.size(), jaHavia + 3);
        // 33,333 is kept with two decimals as 33,33.
        QCOMPARE(cfg.receptores.last().pct, QString("33,33"));
        // Only with no earlier receivers is the total known: 3 x 33,33 = 99,99. It falls short of
        // 100, so the label is marked as not right, yet all three writes were sent.
        if (jaHavia == 0) {
            QTRY_COMPARE(texto(s.get(), "somaReceptores"), QString("99,99%"));
            QCOMPARE(achar<QLabel>(s.get(), "somaReceptores")->property("certa").toBool(), false);
        }
    }

    void quickEditsEndWithTheServiceHoldingTheLast() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("acertos");
        // Holding the answer keeps the first write pending while its request is still recorded,
        // which opens the gap where the second edit is made.
        h.fixture.hold("PUT", "/ajustes/acerto-config");
        digitar(s.get(), "viagens", "4");
        QTRY_COMPARE(texto(s.get(), "viagens"), QString("4"));
        QTRY_COMPARE(corposPut(h).size(), 1);
        digitar(s.get(), "viagens", "5"); // while the first write is out
        testsupport::letStrayRequestsArrive();
        // Still one: the edit to 5 waits for the first answer instead of overtaking it, so the two
        // writes cannot arrive in the wrong order.
        QCOMPARE(corposPut(h).size(), 1);
        h.fixture.release();
        QTRY_COMPARE(corposPut(h).size(), 2);
        // Waiting until nothing is being sent makes the next count final; a third write would show
        // there.
        QTRY_VERIFY(!s->enviandoAcerto());
        QCOMPARE(corposPut(h).size(), 2); // one write at a time, the second one carrying the latest map
        const QString id = s->dados().barcos.first().id;
        QCOMPARE(corposPut(h).last().value(id).toObject().value("viagens").toString(), QString("5"));
    }

    // A clerk types on while a save is out: Enter (or Tab) commits the field and the focus goes to the next
    // one; what is typed there is neither replaced by the save's answer nor sent half-typed.
    void typingWhileASaveIsOutIsKept_data() {
        QTest::addColumn<int>("tecla");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }

    // The first write is held while "4" is typed into the next field, then released, so the answer
    // lands in the middle of the typing.
    void typingWhileASaveIsOutIsKept() {
        QFETCH(int, tecla);
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("acertos");
        QLineEdit* viagens = nullptr;
        QTRY_VERIFY((viagens = achar<QLineEdit>(s.get(), "viagens")) && viagens->isVisible());
        // Qt reports a focus widget only for the active window, and the focus checks below depend
        // on it.
        h.window.activateWindow();
        viagens->setFocus();
        viagens->selectAll();
        h.fixture.hold("PUT", "/ajustes/acerto-config");
        QTest::keyClicks(viagens, "5");
        QTest::keyClick(viagens, Qt::Key(tecla));
        QTRY_COMPARE(corposPut(h).size(), 1);
        // QPointer turns null if the page deletes the field when the answer arrives, so the later
        // check fails cleanly instead of touching a dangling pointer.
        QPointer<QLineEdit> dono = achar<QLineEdit>(s.get(), "pctDono");
        QTRY_VERIFY(dono && QApplication::focusWidget() == dono);
        dono->selectAll();
        QTest::keyClicks(dono, "4");
        h.fixture.release();
        QVERIFY(h.answersArrived());
        QVERIFY2(dono, "the field being typed in was thrown away");
        QCOMPARE(QApplication::focusWidget(), dono.data());
        QCOMPARE(dono->text(), QString("4"));
        // The answer must not commit the unfinished "4", so the first write is still the only one.
        QCOMPARE(corposPut(h).size(), 1);
        // Added to the kept "4" this makes 45, so the trip's side becomes 55. The second write
        // must also still carry the 5 trips from the first.
        QTest::keyClicks(dono, "5");
        QTest::keyClick(dono, Qt::Key_Return);
        QTRY_COMPARE(corposPut(h).size(), 2);
        const QJsonObject cfg = corposPut(h).last().value(s->dados().barcos.first().id).toObject();
        QCOMPARE(cfg.value("viagens").toString(), QString("5"));
        QCOMPARE(cfg.value("pctDono").toString(), QString("45"));
        QCOMPARE(cfg.value("pctTrip").toString(), QString("55"));
        // Enter again moves the focus on, this time from the owner's side to the trip's.
        QTRY_COMPARE(QApplication::focusWidget(), achar<QLineEdit>(s.get(), "pctTrip"));
    }

    // Leaving the page while a field holds typing (the page is hidden) sends nothing.
    void hidingAFieldNeverSavesIt() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("acertos");
        QLineEdit* dono = nullptr;
        QTRY_VERIFY((dono = achar<QLineEdit>(s.get(), "pctDono")) && dono->isVisible());
        h.window.activateWindow();
        dono->setFocus();
        dono->selectAll();
        QTest::keyClicks(dono, "4");
        // Hiding a focused line edit takes its focus away, which Qt signals as the end of editing,
        // just as when Tab leaves it. The half-typed "4" must not be saved on that signal.
        s->voltarAoMenu();
        testsupport::letStrayRequestsArrive();
        QCOMPARE(corposPut(h).size(), 0);
    }

    // The rules page over a map that was not read is no form: the failure in its place, nothing to type
    // into, nothing sent.
    void anUnreadMapIsNeverWrittenOver() {
        Harness h;
        // Set before the screen opens, because the map is read while it loads.
        h.fixture.failWith("GET", "/ajustes/acerto-config", 503, QJsonObject{});
        auto s = h.openLoaded();
        s->abrirSecao("acertos");
        // Searched from the current page rather than through achar(), since the failure stands in
        // place of the form.
        auto* falha = s->paginaAtual()->findChild<AppErrorState*>("falhaLeitura");
        QVERIFY(falha);
        QCOMPARE(falha->text(), QString("Servico indisponivel no momento. Tente novamente em instantes."));
        QVERIFY(!s->paginaAtual()->findChild<QLineEdit*>("viagens"));
        QVERIFY(!s->enviandoAcerto()); // no write started, so none can reach the service later
        QCOMPARE(corposPut(h).size(), 0);
    }

    // The click itself goes through; what must happen is that the box returns to its earlier state
    // and no write starts.
    void withoutThePermissionNothingChangesOrIsSent() {
        Harness h("mestre");
        auto s = h.openLoaded();
        s->abrirSecao("acertos");
        QCheckBox* box = nullptr;
        QTRY_VERIFY((box = achar<QCheckBox>(s.get(), "pagar14")));
        const bool antes = box->isChecked();
        box->click();
        // Looked up again rather than read through box, so the check holds even if the page has
        // replaced the checkbox.
        QTRY_VERIFY(achar<QCheckBox>(s.get(), "pagar14") &&
                    achar<QCheckBox>(s.get(), "pagar14")->isChecked() == antes);
        QVERIFY(!s->enviandoAcerto()); // no write started, so none can reach the service later
        QCOMPARE(corposPut(h).size(), 0);
    }

    // A 400-wide window scrolls the rules page down only, never sideways.
    void narrowPageFitsTheWidth() {
        Harness h(QStringLiteral("dono"), 400);
        auto s = h.openLoaded();
        s->abrirSecao("acertos");
        QTRY_VERIFY(achar<QCheckBox>(s.get(), "carregarSaldoNegativo"));
        auto* scaffold = qobject_cast<AppPageScaffold*>(s->paginaAtual());
        QVERIFY(scaffold);
        QScrollBar* barra = scaffold->scrollArea()->horizontalScrollBar();
        // A scroll bar's maximum is also 0 before the layout has run. Waiting for a vertical range
        // first makes the horizontal 0 below mean that the content fits.
        QVERIFY(scaffold->scrollArea()->verticalScrollBar()->maximum() > 0 || testsupport::waitFor([&] {
                    return scaffold->scrollArea()->verticalScrollBar()->maximum() > 0;
                }));
        QCOMPARE(barra->maximum(), 0);
        QVERIFY(!barra->isVisible());
    }
};

QTEST_MAIN(TstAjustesAcertoStandin)
#include "tst_ajustes_acerto_standin.moc"
