/*
 * Drives the fleet, shares, reserve box and fixed expense sections of a settings screen through
 * real clicks and key strokes, and checks the outcome on three sides: what the screen shows, what
 * its loaded data holds and which HTTP requests the fixture recorded. Each test builds its own
 * harness, opens the loaded screen, picks a section by its key and then works a page, a sheet or a
 * list row. Answers come back through the event loop, so results of a request are awaited with the
 * QTRY macros, while refusals made on the page itself are mostly compared at once. The boat photo
 * picker is the state shared between tests: it is set before a photo is chosen and reset after
 * each test.
 */
#include "ajustes_screen_harness.h"
#include "core/storage/preferences.h"
#include "features/ajustes/presentation/screens/barco_cadastro_screen.h"
#include "features/ajustes/presentation/sheets/caixa_sheet.h"
#include "features/ajustes/presentation/sheets/despesa_sheet.h"
#include "support/wait.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace ajustes_test;

namespace {

// Writes a real PNG of 40 by 30 pixels, because the form shows the chosen file as an image and a
// mere file name would not do. The file lives in the caller's temporary directory, so that
// directory must outlive each use of the returned path.
QString pngEm(const QTemporaryDir& dir, const QString& nome) {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString path = dir.filePath(nome);
    img.save(path, "PNG");
    return path;
}

// A picker that answers with a fixed path in place of a file dialog. The path is taken by value so
// that the coroutine frame owns its copy; a reference could outlive the string it points to.
QCoro::Task<QString> devolve(QString path) {
    co_return path;
}

// A body that is no JSON object gives an empty object, so a later look at a field fails as a
// comparison and does not crash.
QJsonObject corpo(const standin::RecordedRequest& r) {
    return QJsonDocument::fromJson(r.body).object();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. Counts are compared with a
// baseline read from the loaded screen, so these tests don't depend on how many boats the fixture
// starts with.
class TstAjustesFrotaStandin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installShellPageBars(); }
    // Runs after each test function, also after one that failed half way. The picker is static and
    // the lambdas given to it hold a path in a temporary directory that is gone by then, so it
    // must not leak into the next test.
    void cleanup() { BarcoCadastroScreen::setFotoPicker(nullptr); }

    void aNewBoatWithAPhotoIsCreatedUploadedAndListed() {
        QTemporaryDir dir;
        const QString foto = pngEm(dir, "barco.png");
        BarcoCadastroScreen::setFotoPicker([foto](QWidget*) { return devolve(foto); });
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("barcos");
        RegistroSection* sec = s->registroSecao();
        QCOMPARE(sec->titulo(), QString("BARCOS CADASTRO"));
        const int antes = int(s->dados().barcos.size());
        sec->addButton()->click();
        QTRY_VERIFY(s->barcoPage());
        BarcoCadastroScreen* page = s->barcoPage();
        QTest::keyClicks(page->campo("nome")->lineEdit(), "Netuno II");
        // The year field takes digits only and at most four: the x is dropped and the 9 is one
        // digit too many, which leaves 2018.
        QTest::keyClicks(page->campo("ano")->lineEdit(), "2018x9");
        QCOMPARE(page->campo("ano")->text(), QString("2018"));
        QTest::keyClicks(page->campo("comp")->lineEdit(), "18,5");
        page->escolherFoto();
        QTRY_VERIFY(page->fotoBox()->temImagem());
        // The choice is stored as a draft before anything is saved. A boat not yet created has no
        // id, so its key ends in "new"; an existing boat's key ends in its id.
        QCOMPARE(h.container->read(preferencesProvider)->getString("barco_foto_draft_new"),
                 std::optional<QString>(foto));
        page->salvar()->click();
        QTRY_COMPARE(int(s->dados().barcos.size()), antes + 1);
        // The upload address contains the id the service gave the boat, so the photo can only
        // follow the creation. A longer list proves just the first step; the end of the saving
        // state has to be awaited before the photo and the draft are checked.
        QTRY_VERIFY(!s->salvandoBarco());
        const Barco novo = s->dados().barcos.last();
        QCOMPARE(novo.nome, QString("Netuno II"));
        QVERIFY(novo.fotoUrl && !novo.fotoUrl->isEmpty());
        QCOMPARE(h.fixture.requests("POST", "/barcos/" + novo.id + "/foto").size(), size_t(1));
        QCOMPARE(sec->lista()->linhas().last().subtitulo, QString("2018 · 18,5m"));
        // Both reached the service: the draft is gone.
        QVERIFY(!h.container->read(preferencesProvider)->getString("barco_foto_draft_new"));
    }

    // The service keeps a year of build of four digits: a year half typed is refused on the page, nothing is
    // sent, and the typed form stays.
    void aHalfTypedYearIsRefusedBeforeSending() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("barcos");
        const int antes = int(s->dados().barcos.size());
        s->registroSecao()->addButton()->click();
        QTRY_VERIFY(s->barcoPage());
        BarcoCadastroScreen* page = s->barcoPage();
        QTest::keyClicks(page->campo("nome")->lineEdit(), "Netuno III");
        QTest::keyClicks(page->campo("ano")->lineEdit(), "20");
        page->salvar()->click();
        // Compared without waiting: the refusal is set during the click itself.
        QCOMPARE(page->falha(), QString("Informe o ano de construção com quatro dígitos."));
        QCOMPARE(h.fixture.requests("POST", "/barcos").size(), size_t(0));
        QCOMPARE(page->campo("nome")->text(), QString("Netuno III"));
        // Typed after the "20" still in the field, so the year becomes 2021 without clearing it
        // first.
        QTest::keyClicks(page->campo("ano")->lineEdit(), "21");
        page->salvar()->click();
        QTRY_COMPARE(int(s->dados().barcos.size()), antes + 1);
        QCOMPARE(s->dados().barcos.last().ano, std::optional<QString>("2021"));
    }

    // A length the service would refuse is refused on the page as the year is: nothing is sent, what was
    // typed stays, and a length of metres goes through once mended.
    void aLengthThatIsNoNumberIsRefusedBeforeSending_data() {
        QTest::addColumn<QString>("comprimento");
        QTest::addColumn<QString>("falha");
        const QString numero = QStringLiteral("Informe o comprimento em metros com um número, como 18,5.");
        QTest::newRow("two decimal marks") << "1.2.3" << numero;
        QTest::newRow("a mark alone") << "," << numero;
        QTest::newRow("a mark at the end") << "18." << numero;
        // This one reads as a number, so it passes the check the other rows fail and is stopped by
        // the next, hence its own message.
        QTest::newRow("zero") << "0,0" << QStringLiteral("O comprimento deve ser maior que zero.");
    }
    void aLengthThatIsNoNumberIsRefusedBeforeSending() {
        QFETCH(QString, comprimento);
        QFETCH(QString, falha);
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("barcos");
        const int antes = int(s->dados().barcos.size());
        s->registroSecao()->addButton()->click();
        QTRY_VERIFY(s->barcoPage());
        BarcoCadastroScreen* page = s->barcoPage();
        QTest::keyClicks(page->campo("nome")->lineEdit(), "Netuno IV");
        QTest::keyClicks(page->campo("comp")->lineEdit(), comprimento);
        page->salvar()->click();
        QCOMPARE(page->falha(), falha);
        // A request sent by mistake would reach the fixture only later. Without this pause the
        // count of zero could pass merely because it was read too early.
        testsupport::letStrayRequestsArrive();
        QCOMPARE(h.fixture.requests("POST", "/barcos").size(), size_t(0));
        QCOMPARE(page->campo("comp")->text(), comprimento);
        page->campo("comp")->lineEdit()->clear();
        QTest::keyClicks(page->campo("comp")->lineEdit(), "12,5");
        page->salvar()->click();
        QTRY_COMPARE(int(s->dados().barcos.size()), antes + 1);
        // The length is kept as the text that was typed, decimal comma included, not as a
        // converted number.
        QCOMPARE(s->dados().barcos.last().comprimentoM, std::optional<QString>("12,5"));
    }

    // The boat form with keys only: Tab walks its fields in reading order (the photo among them; Enter on
    // it opens the picker), Shift+Tab walks back, and the page around the form is no stop of its own.
    void theBoatFormWalksWithTabInReadingOrder() {
        QTemporaryDir dir;
        const QString foto = pngEm(dir, "t.png");
        BarcoCadastroScreen::setFotoPicker([foto](QWidget*) { return devolve(foto); });
        Harness h;
        // Key focus follows the active window, so the harness window is made active before Tab is
        // tried.
        QApplication::setActiveWindow(&h.window);
        auto s = h.openLoaded();
        s->abrirSecao("barcos");
        s->registroSecao()->addButton()->click();
        QTRY_VERIFY(s->barcoPage());
        BarcoCadastroScreen* page = s->barcoPage();
        const auto focado = [&h] { return h.window.focusWidget(); };
        // Used only for failure texts: class, object name and parent's object name tell which
        // widget took the focus, where a bare pointer would say nothing.
        const auto nomeDe = [](QWidget* w) {
            return w ? QByteArray(w->metaObject()->className()) + " " + w->objectName().toUtf8() +
                           (w->parentWidget() ? " in " + w->parentWidget()->objectName().toUtf8() : "")
                     : QByteArray("nothing");
        };
        QLineEdit* nome = page->campo("nome")->lineEdit();
        nome->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focado(), static_cast<QWidget*>(nome));
        // The stops after the name field, which already holds the focus. The walk below sends one
        // Tab for each entry, so a widget added to the form between two of these breaks the test
        // until it is listed here.
        const QList<QWidget*> ordem{page->campo("tie")->lineEdit(),
                                    page->campo("ano")->lineEdit(),
                                    page->campo("comp")->lineEdit(),
                                    page->fotoBox(),
                                    page->findChild<QComboBox*>("status"),
                                    page->salvar(),
                                    page->cancelar()};
        for (QWidget* proximo : ordem) {
            QTest::keyClick(focado(), Qt::Key_Tab);
            QVERIFY2(focado() == proximo, nomeDe(focado()) + " instead of " + nomeDe(proximo));
        }
        // The walk ended on the cancel button, so one step back must land on the save button.
        QTest::keyClick(focado(), Qt::Key_Backtab);
        QCOMPARE(focado(), static_cast<QWidget*>(page->salvar()));
        // Tab, strong and wheel focus all include being reached by Tab, so a scroll area with one
        // of them would add a stop between the fields. Click focus or none is accepted.
        for (auto* area : page->findChildren<QAbstractScrollArea*>())
            // (a drop-down's list is a window of its own)
            QVERIFY2(area->window() != &h.window ||
                         (area->focusPolicy() != Qt::TabFocus && area->focusPolicy() != Qt::StrongFocus &&
                          area->focusPolicy() != Qt::WheelFocus),
                     nomeDe(area));
        page->fotoBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(page->fotoBox(), Qt::Key_Return);
        QTRY_VERIFY(page->fotoBox()->temImagem());
    }

    void aFailedUploadKeepsTheDraft() {
        QTemporaryDir dir;
        const QString foto = pngEm(dir, "b.png");
        BarcoCadastroScreen::setFotoPicker([foto](QWidget*) { return devolve(foto); });
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("barcos");
        const Barco primeiro = s->dados().barcos.first();
        // Only the photo address fails. The update of the boat's fields goes through, so the test
        // meets the half done case: boat saved, photo not.
        h.fixture.failWith("POST", "/barcos/" + primeiro.id + "/foto", 503, QJsonObject{});
        s->registroSecao()->lista()->acionar(linhaDe(s->registroSecao(), primeiro.nome),
                                             AcaoRegistro::Editar);
        QTRY_VERIFY(s->barcoPage());
        QCOMPARE(s->barcoPage()->campo("nome")->text(), primeiro.nome);
        s->barcoPage()->escolherFoto();
        QTRY_VERIFY(s->barcoPage()->fotoEscolhida());
        s->barcoPage()->salvar()->click();
        QTRY_COMPARE(h.mensagem(), QString("Não foi possível enviar a foto. Tente novamente."));
        QTRY_VERIFY(!s->salvandoBarco());
        // The same kind of key as for a new boat, with the id in place of "new", so drafts of
        // different boats don't overwrite each other.
        const QString chave = "barco_foto_draft_" + primeiro.id;
        QCOMPARE(h.container->read(preferencesProvider)->getString(chave), std::optional<QString>(foto));
        // The update carried all four texts and the status.
        const QJsonObject put = corpo(h.fixture.requests("PUT", "/barcos/" + primeiro.id).front());
        QVERIFY(put.contains("tie_registro") && put.contains("ano") && put.contains("comprimento_m"));
        // Opening it again shows the drafted photo; a draft that is no picture is ignored.
        s->registroSecao()->lista()->acionar(linhaDe(s->registroSecao(), primeiro.nome),
                                             AcaoRegistro::Editar);
        QTRY_VERIFY(s->barcoPage());
        QCOMPARE(s->barcoPage()->fotoEscolhida(), std::optional<QString>(foto));
        s->barcoPage()->cancelar()->click();
        // Three paths that cannot serve as a draft: a file that does not exist, a text file that
        // merely ends in .png, and a directory. The second shows that the content is judged and
        // not the extension.
        QVERIFY(!BarcoCadastroScreen::draftUtilizavel(dir.filePath("nada.png")));
        QFile texto(dir.filePath("texto.png"));
        QVERIFY(texto.open(QIODevice::WriteOnly));
        texto.write("not a picture");
        texto.close();
        QVERIFY(!BarcoCadastroScreen::draftUtilizavel(texto.fileName()));
        QVERIFY(!BarcoCadastroScreen::draftUtilizavel(dir.path()));
    }

    void deactivatingABoatSendsOnlyTheFlag() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("barcos");
        RegistroSection* sec = s->registroSecao();
        const Barco b = s->dados().barcos.first();
        // The row offers "Excluir", yet confirming it removes nothing from the list: the boat
        // stays and is marked inactive.
        QCOMPARE(sec->lista()->acoesDe(linhaDe(sec, b.nome)), (QStringList{"Editar", "Excluir"}));
        sec->lista()->acionar(linhaDe(sec, b.nome), AcaoRegistro::Excluir);
        confirmarDialogo(h.window);
        QTRY_COMPARE(ativoDe(sec, b.nome), std::optional<bool>(false));
        const auto puts = h.fixture.requests("PUT", "/barcos/" + b.id);
        QCOMPARE(puts.size(), size_t(1));
        // The whole body is compared, so any further field sent along would fail here.
        // Deactivating must not write back the boat's other values.
        QCOMPARE(corpo(puts.front()), (QJsonObject{{"ativo", false}}));
    }

    // The refusal of a name already in use is shown on the page, which stays open with what was typed; a
    // failure the service does not explain shows the fixed text there too.
    void aSecondBoatWithTheSameNameIsRefusedOnTheOpenPage() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("barcos");
        const int antes = int(s->dados().barcos.size());
        s->registroSecao()->addButton()->click();
        QTRY_VERIFY(s->barcoPage());
        BarcoCadastroScreen* page = s->barcoPage();
        QTest::keyClicks(page->campo("nome")->lineEdit(), s->dados().barcos.first().nome);
        QTest::keyClicks(page->campo("ano")->lineEdit(), "2019");
        QTest::keyClicks(page->campo("comp")->lineEdit(), "21,5");
        // Holds the answer back so that the busy state can be seen; otherwise it could be over
        // before the checks below run. The release further down lets the refusal arrive.
        h.fixture.hold("POST", "/barcos");
        page->salvar()->click();
        QTRY_COMPARE(h.fixture.requestCount("POST", "/barcos"), 1);
        QVERIFY(page->ocupado());
        QVERIFY(!page->cancelar()->isEnabled()); // waits for the answer
        h.fixture.release();
        QTRY_COMPARE(page->falha(), QString("Já existe um barco com este nome."));
        // The same page object, not a new one filled in again.
        QCOMPARE(s->barcoPage(), page);
        QVERIFY(!page->ocupado());
        QCOMPARE(page->campo("nome")->text(), s->dados().barcos.first().nome);
        QCOMPARE(page->campo("ano")->text(), QString("2019"));
        QCOMPARE(page->campo("comp")->text(), QString("21,5"));
        QCOMPARE(int(s->dados().barcos.size()), antes);
        QCOMPARE(h.fixture.requests("POST", "/barcos").size(), size_t(1));
        // The refusal appears on the page alone and is not repeated as a screen message.
        QVERIFY(h.mensagem().isEmpty());

        // The last argument limits the failure to one request, so the second click on save, with
        // the form untouched, gets a normal answer.
        h.fixture.failWith("POST", "/barcos", 503, QJsonObject{}, 1);
        page->campo("nome")->lineEdit()->clear();
        QTest::keyClicks(page->campo("nome")->lineEdit(), "Netuno III");
        page->salvar()->click();
        QTRY_COMPARE(page->falha(), QString("Não foi possível salvar o barco. Tente novamente."));
        // The fix and the retry: saved, and the page closes.
        page->salvar()->click();
        QTRY_VERIFY(!s->barcoPage());
        QTRY_COMPARE(int(s->dados().barcos.size()), antes + 1);
        QCOMPARE(s->dados().barcos.last().nome, QString("Netuno III"));
    }

    void sharesAreCheckedBeforeTheyAreSent() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("barcosAdm");
        QCOMPARE(s->barcoDe("barcosAdm")->currentText(), s->dados().alocacaoBarco);
        QList<QLineEdit*> campos;
        // The assignment sits inside the macro so that the fields are read anew at each try, until
        // all four are there; the list then holds the last reading.
        QTRY_COMPARE((campos = s->camposPartes()).size(), 4);
        QCOMPARE(s->totalDe("barcosAdm")->text(), QString("5.50")); // 2 + 1,5 + 1 + 1
        // Replaces a share and confirms it with Return. The field is looked up again on each call,
        // so no pointer from before an earlier save is reused.
        const auto commit = [&](int i, const QString& texto) {
            QLineEdit* f = s->camposPartes().at(i);
            f->setFocus();
            f->selectAll();
            QTest::keyClicks(f, texto);
            QTest::keyClick(f, Qt::Key_Return);
        };
        commit(0, "1");
        // The first share goes from 2 to 1: 1 + 1,5 + 1 + 1 = 4.50.
        QTRY_COMPARE(s->totalDe("barcosAdm")->text(), QString("4.50"));
        // Counts PUT requests to any address, so a share sent to an unexpected place would show up
        // too.
        const auto puts = [&h] {
            int n = 0;
            for (const auto& r : h.fixture.requests())
                n += r.method == "PUT" ? 1 : 0;
            return n;
        };
        // The second share already was 1,5, so the total cannot show that anything happened. The
        // request count can: the value is sent again, which makes two.
        commit(1, "1,5");
        QTRY_COMPARE(puts(), 2);
        commit(2, "x");
        QTRY_COMPARE(h.mensagem(), QString("Informe as partes com um número."));
        testsupport::letStrayRequestsArrive();
        QCOMPARE(puts(), 2);
        QCOMPARE(s->totalDe("barcosAdm")->text(), QString("4.50"));
    }

    void aReserveBoxIsSentAsANumberAndShownBack() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("caixa");
        RegistroSection* sec = s->registroSecao();
        QTRY_VERIFY(sec->addButton()->isVisibleTo(sec));
        QCOMPARE(sec->lista()->linhas().first().subtitulo,
                 QString("Provisão anual · Saldo inicial R$ 1.500,00"));
        sec->addButton()->click();
        CaixaSheet* sheet = nullptr;
        // Assigns while it polls: the sheet pointer stays null until the sheet exists.
        QTRY_VERIFY(sheet = h.sheet<CaixaSheet>());
        QTest::keyClicks(sheet->campo("nome")->lineEdit(), "Reserva Fiscal");
        // Typed digits fill the amount from the cents up: 200000 becomes R$ 2.000,00.
        QTest::keyClicks(sheet->campo("saldoInicial")->lineEdit(), "200000");
        QCOMPARE(sheet->campo("saldoInicial")->text(), QString("R$ 2.000,00"));
        sheet->acoes()->saveButton()->click();
        QTRY_COMPARE(sec->lista()->linhas().last().titulo, QString("Reserva Fiscal"));
        QCOMPARE(sec->lista()->linhas().last().subtitulo, QString(" · Saldo inicial R$ 2.000,00"));
        const QJsonObject post = corpo(h.fixture.requests("POST", "/ajustes/caixa-reservas").front());
        // The formatted text is turned back into a plain number of reais, neither the 200000 typed
        // digits nor the masked text.
        QCOMPARE(post.value("saldo_inicial"), QJsonValue(2000));
        // No boat is picked in the sheet, so this is the preset one: the first of the list.
        QCOMPARE(post.value("barco_id").toString(), s->dados().barcos.first().id);
    }

    void fixedExpensesTotalAndSupplierResolution() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("despesasFixas");
        RegistroSection* sec = s->registroSecao();
        QCOMPARE(titulos(sec), (QStringList{"Seguro do casco", "Rastreador"}));
        // Made of 850,00 for the hull insurance and 120,90 for the tracker.
        QCOMPARE(s->totalDe("despesasFixas")->text(), QString("R$ 970,90"));
        QCOMPARE(sec->lista()->linhas().at(1).subtitulo, QString("R$ 120.9 · vence dia 5 · Posto do Cais"));

        // A name that matches no supplier and a due day out of 1..31 are refused in the open sheet, before
        // anything is sent; what was typed stays.
        auto* add = sec->findChild<AppButton*>("adicionarDespesa");
        add->click();
        DespesaSheet* sheet = nullptr;
        QTRY_VERIFY(sheet = h.sheet<DespesaSheet>());
        QTest::keyClicks(sheet->campo("nome")->lineEdit(), "Gelo");
        QTest::keyClicks(sheet->campo("valor")->lineEdit(), "25050");
        QTest::keyClicks(sheet->campo("fornecedor")->lineEdit(), "Ninguem Daqui");
        sheet->acoes()->saveButton()->click();
        QTRY_VERIFY(sheet->falha().contains("não encontrado"));
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->campo("valor")->text(), QString("R$ 250,50"));
        sheet->campo("fornecedor")->lineEdit()->clear();
        QTest::keyClicks(sheet->campo("dia")->lineEdit(), "0");
        sheet->acoes()->saveButton()->click();
        QTRY_COMPARE(sheet->falha(), QString("Informe um dia de vencimento entre 1 e 31."));
        // Covers both refused attempts, the unknown supplier and the day 0.
        QCOMPARE(h.fixture.requests("POST", "/despesas-fixas-mensais").size(), size_t(0));
        QVERIFY(h.mensagem().isEmpty());

        // Any case and blanks find the supplier; an empty day is day 1.
        sheet->campo("dia")->lineEdit()->clear();
        QTest::keyClicks(sheet->campo("fornecedor")->lineEdit(), "  gelo SUL ");
        sheet->acoes()->saveButton()->click();
        QTRY_COMPARE(titulos(sec).size(), 3);
        // A sheet that is closed may still exist for a moment, so either gone or hidden counts as
        // closed.
        QTRY_VERIFY(!h.sheet<DespesaSheet>() || !h.sheet<DespesaSheet>()->isVisible());
        const QJsonObject post = corpo(h.fixture.requests("POST", "/despesas-fixas-mensais").front());
        QCOMPARE(post.value("fornecedor_id").toString(), sid("fornecedor:gelo-sul"));
        // 25050 typed digits are 250,50 on screen and the number 250.5 in the body.
        QCOMPARE(post.value("valor"), QJsonValue(250.5));
        QCOMPARE(post.value("dia_vencimento"), QJsonValue(1));
        // 970,90 + 250,50 = 1.221,40.
        QCOMPARE(s->totalDe("despesasFixas")->text(), QString("R$ 1.221,40"));

        // An inactive entry leaves the total.
        sec->lista()->acionar(0, AcaoRegistro::Alternar);
        QTRY_COMPARE(ativoDe(sec, "Seguro do casco"), std::optional<bool>(false));
        // Row 0 was the hull insurance: 1.221,40 - 850,00 = 371,40, while the entry itself stays
        // in the list as inactive.
        QCOMPARE(s->totalDe("despesasFixas")->text(), QString("R$ 371,40"));
    }
};

// Supplies main with a QApplication, which the widgets need. The class is declared in this .cpp,
// so the generated moc file has to be included after it.
QTEST_MAIN(TstAjustesFrotaStandin)
#include "tst_ajustes_frota_standin.moc"
