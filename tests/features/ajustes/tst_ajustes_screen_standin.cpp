/*
 * Drives the whole settings screen against a test service and checks both what the user sees and
 * what was sent. Each slot builds its own Harness, opens the screen with openLoaded, goes to a
 * page by its key, acts on rows, sheets or dialogs, and then reads the page, the message shown and
 * the requests the fixture recorded. Faults and held answers are set on the fixture before the
 * action they should meet. Answers arrive through the event loop, so results are awaited with the
 * QTRY macros, and a sheet that may have been deleted is watched through a QPointer.
 */
#include "ajustes_screen_harness.h"
#include "core/state/domain_events.h"
#include "features/ajustes/presentation/ajuste_menu_card.h"
#include "features/ajustes/presentation/sheets/comprador_sheet.h"
#include "features/ajustes/presentation/sheets/pagamento_sheet.h"
#include "features/ajustes/presentation/sheets/peixe_sheet.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "store/store.h"
#include "support/wait.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>

using namespace ajustes_test;

class TstAjustesScreenStandin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once, before the first test, so each screen opened below finds the
    // shell's page bars in place.
    void initTestCase() { installShellPageBars(); }

    void readsEveryRegisterInOrderOneAfterAnother() {
        Harness h;
        // Done before the screen opens, so that the list of requests examined below holds the
        // screen's own reads.
        h.fixture.clearFaults();
        auto s = h.openLoaded();
        QVERIFY(!s->carregando());
        const QStringList esperado{"/conta",
                                   "/barcos",
                                   "/perfis",
                                   "/usuarios",
                                   "/funcoes",
                                   "/pescadores",
                                   "/peixes",
                                   "/compradores",
                                   "/fornecedores",
                                   "/formas-pagamento",
                                   "/despesas-fixas-mensais",
                                   "/despesa-categorias",
                                   "/ajustes/caixa-reservas",
                                   "/ajustes/acerto-config",
                                   "/ajustes/barcos-adm"};
        QStringList lidas;
        // The profile maps and the user's own permissions are not registers, so they are taken
        // out. What remains must equal the list exactly, which also fails on a register read twice
        // or out of turn.
        for (const QString& p : h.gets())
            if (!p.startsWith("/perfis/") && p != "/permissoes/me")
                lidas.append(p);
        QCOMPARE(lidas, esperado);
        // Then the first profile the permission editor offers, whose map is read.
        QVERIFY(h.gets().filter(QRegularExpression("^/perfis/.+/permissoes$")).size() == 1);
        QVERIFY(!s->dados().usuarios.isEmpty());
        QVERIFY(!s->dados().permPerfil.isEmpty());
        QCOMPARE(s->dados().conta.nome, QString("Pescados Boa Maré Ltda"));
        // The cash page keeps its boat by name, not by id, and starts on the first boat that was
        // read.
        QCOMPARE(s->dados().caixaBarco, s->dados().barcos.first().nome);
        // No password travels in the users' answer.
        for (const UsuarioItem& u : s->dados().usuarios)
            QVERIFY(u.senha.isEmpty());
    }

    void aFailedReadShowsItsTextAndTheOthersFill() {
        Harness h;
        // Both reads fail in one load. Roles are read before buyers, so the buyers' text is the
        // later one and the one left on screen.
        h.fixture.failWith("GET", "/funcoes", 500, QJsonObject{{"detail", "x"}});
        h.fixture.failWith("GET", "/compradores", 400, QJsonObject{});
        auto s = h.openLoaded();
        QVERIFY(s->dados().funcoes.isEmpty());
        QVERIFY(s->dados().compradores.isEmpty());
        QVERIFY(!s->dados().peixes.isEmpty());
        QVERIFY(!s->dados().fornecedores.isEmpty());
        // The last failure stays on screen, without "Exception: ".
        QTRY_COMPARE(h.mensagem(), QString("Erro ao carregar compradores"));
        // Two messages were shown, one for each failed read: the second took the place of the
        // first, it did not suppress it.
        QCOMPARE(h.snackbar->shownCount(), 2);
    }

    // A page whose read failed is not a form nor an empty list: it shows the failure and "Tentar novamente"
    // (no "Salvar", no "+ Adicionar", no empty hint), writes nothing, and becomes the page once a new read
    // succeeds. A read that passes the HTTP client's own failure shows no raw text.
    void aPageWhoseReadFailedShowsTheFailureInstead_data() {
        // pagina is the key of the page to open, leitura the route whose read fails, and texto the
        // whole text expected on that page.
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("leitura");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("texto");
        QTest::newRow("company data") << "administracao"
                                      << "/conta" << 400 << "Erro ao carregar dados da conta";
        QTest::newRow("buyers") << "compradores"
                                << "/compradores" << 400 << "Erro ao carregar compradores";
        QTest::newRow("fixed expenses, unmapped")
            << "despesasFixas"
            << "/despesas-fixas-mensais" << 400 << "Não foi possível carregar estes dados.";
        // A 503 gives the text for an unavailable service instead of one that names the register,
        // as the 400 rows for company data and buyers do.
        QTest::newRow("service down")
            << "pagamentos"
            << "/formas-pagamento" << 503 << "Servico indisponivel no momento. Tente novamente em instantes.";
    }
    void aPageWhoseReadFailedShowsTheFailureInstead() {
        QFETCH(QString, pagina);
        QFETCH(QString, leitura);
        QFETCH(int, status);
        QFETCH(QString, texto);
        Harness h;
        h.fixture.failWith("GET", leitura, status, QJsonObject{});
        auto s = h.openLoaded();
        s->abrirSecao(pagina);
        // Kept so that the page after the retry can be told from this one. Once the retry is
        // clicked the pointer is only compared, not read, since the old page may be gone.
        QWidget* page = s->paginaAtual();
        QVERIFY(page);
        auto* falha = page->findChild<AppErrorState*>("falhaLeitura");
        QVERIFY(falha);
        QCOMPARE(falha->text(), texto);
        QVERIFY(falha->retryButton());
        QCOMPARE(falha->retryButton()->text(), QString("Tentar novamente"));
        // Neither kind of page may have been built: registroSecao is null without a register list,
        // and campoEmpresa is null without the company form.
        QVERIFY(!s->registroSecao());
        QVERIFY(!s->campoEmpresa("nome"));
        QVERIFY(!s->salvarEmpresa() || !s->salvarEmpresa()->isVisibleTo(page));
        for (AppButton* b : page->findChildren<AppButton*>())
            QVERIFY2(b->text() != "Salvar" && !b->text().contains("Adicionar"), qPrintable(b->text()));
        // An empty hint such as "Nenhum..." would tell the user that there are no records, when in
        // fact it is not known whether there are.
        for (QLabel* l : page->findChildren<QLabel*>())
            QVERIFY2(!l->text().startsWith("Nenhum"), qPrintable(l->text()));

        // The fault has to go before the click, or the new read would fail like the first and the
        // page would never change.
        h.fixture.clearFaults();
        falha->retryButton()->click();
        QTRY_VERIFY(s->paginaAtual() && s->paginaAtual() != page);
        QVERIFY(!s->paginaAtual()->findChild<AppErrorState*>("falhaLeitura"));
        // The company page is a form and has no register section, so its success is seen in a
        // filled, read-only field; the other pages must show rows.
        if (pagina == "administracao") {
            QCOMPARE(s->campoEmpresa("nome")->text(), QString("Pescados Boa Maré Ltda"));
            QVERIFY(!s->editandoEmpresa());
        } else {
            QVERIFY(s->registroSecao());
            QVERIFY(!s->registroSecao()->lista()->linhas().isEmpty());
        }
        QCOMPARE(h.fixture.requests("PUT", "/conta").size(), size_t(0));
    }

    // Two saves made quickly on one register both arrive, one after the other in the order made, and both
    // rows show their values; the sheet of the second stays open and busy until its own write answers.
    void twoQuickSavesOnOneRegisterBothArriveInOrder() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("pagamentos");
        RegistroSection* sec = s->registroSecao();
        // sid turns a seed name into the id the service uses, so the route can be written without
        // knowing the id itself.
        const QString cartao = "/formas-pagamento/" + sid("pagamento:cartao");
        const QString boleto = "/formas-pagamento/" + sid("pagamento:Boleto");
        h.fixture.clearFaults();
        // One minute is far longer than the waits below, so the answer cannot arrive by itself
        // while the screen is examined; release lets it go.
        h.fixture.delay("PUT", cartao, 60000); // held until let go below
        // The toggle takes the lane first. The sheet's save, made while that write is still held,
        // has to queue behind it.
        sec->lista()->acionar(linhaDe(sec, "Cartão"), AcaoRegistro::Alternar);
        sec->lista()->acionar(linhaDe(sec, "Boleto"), AcaoRegistro::Editar);
        PagamentoSheet* sheet = nullptr;
        // The sheet opens through the event loop, so the lookup is repeated until it finds one;
        // the single = is meant and keeps the pointer for the lines below.
        QTRY_VERIFY(sheet = h.sheet<PagamentoSheet>());
        sheet->campo("nome")->lineEdit()->clear();
        QTest::keyClicks(sheet->campo("nome")->lineEdit(), "Boleto do banco");
        sheet->acoes()->saveButton()->click();
        QVERIFY(sheet->ocupado());
        QVERIFY(sheet->isVisible());
        QTRY_COMPARE(h.fixture.requestCount("PUT", cartao), 1);
        // Gives a second write sent too early the time to reach the service. Without this pause
        // the zero count below would prove nothing.
        testsupport::settle();
        QVERIFY(sheet->ocupado());
        QVERIFY(sheet->isVisible());
        QCOMPARE(h.fixture.requestCount("PUT", boleto), 0);
        h.fixture.release();
        // A closed sheet is deleted soon after: read it only while it lives.
        const QPointer<PagamentoSheet> vivo(sheet);
        QTRY_VERIFY(!vivo || !vivo->isVisible());
        // Cartão starts inactive, so true here means that the first write's answer reached its row
        // although another write followed it.
        QCOMPARE(ativoDe(sec, "Cartão"), std::optional<bool>(true));
        QVERIFY(linhaDe(sec, "Boleto do banco") >= 0);
        QStringList puts;
        // Recorded paths begin with /v1 and the constants above do not, so the prefix is cut
        // before comparing. The comparison is on order as well as content.
        for (const auto& r : h.fixture.requests())
            if (r.method == "PUT")
                puts << QString(r.path).remove(QRegularExpression("^/v1"));
        QCOMPARE(puts, (QStringList{cartao, boleto}));
    }

    // Writes still waiting in a register's lane when the settings screen closes are not dropped: they go out
    // in their turn, one after another, and the service holds them.
    void queuedWritesStillArriveAfterTheScreenCloses() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("pagamentos");
        RegistroSection* sec = s->registroSecao();
        const QString cartao = "/formas-pagamento/" + sid("pagamento:cartao");
        const QString boleto = "/formas-pagamento/" + sid("pagamento:Boleto");
        h.fixture.clearFaults();
        h.fixture.delay("PUT", cartao, 60000); // held until let go below
        // The two start with opposite states, so toggling both must give true for Cartão and false
        // for Boleto; the new screen at the end looks for exactly that.
        QCOMPARE(ativoDe(sec, "Cartão"), std::optional<bool>(false));
        QCOMPARE(ativoDe(sec, "Boleto"), std::optional<bool>(true));
        sec->lista()->acionar(linhaDe(sec, "Cartão"), AcaoRegistro::Alternar);
        sec->lista()->acionar(linhaDe(sec, "Boleto"), AcaoRegistro::Alternar);
        // This destroys the screen, and sec with it, so from here on only the fixture may be asked
        // about the writes.
        s.reset(); // closed while the first write runs and the second waits
        QTRY_COMPARE(h.fixture.requestCount("PUT", cartao), 1);
        h.fixture.release();
        // The second write starts only after the first has been answered, hence the longer wait of
        // ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(h.fixture.requestCount("PUT", boleto), 1, 10000);
        QStringList puts;
        for (const auto& r : h.fixture.requests())
            if (r.method == "PUT")
                puts << QString(r.path).remove(QRegularExpression("^/v1"));
        QCOMPARE(puts, (QStringList{cartao, boleto}));
        // A new screen reads both changes back.
        auto aberta = h.openLoaded();
        aberta->abrirSecao("pagamentos");
        QTRY_COMPARE(ativoDe(aberta->registroSecao(), "Cartão"), std::optional<bool>(true));
        QCOMPARE(ativoDe(aberta->registroSecao(), "Boleto"), std::optional<bool>(false));
    }

    // The write waiting in a register's lane fails after the settings screen closed: the service refuses it,
    // or the sign-in it was made under ends first (the session expired and another user signed in on this
    // window), and then it is never sent with the new user's credentials. Either way the user is told
    // through the application-wide message host what was not saved and why; the write already out finishes
    // as the first user's.
    void waitingWriteFailingAfterTheScreenClosedIsToldAppWide_data() {
        // outraSessao chooses how the waiting write fails: false lets it go out and be refused,
        // true changes the signed-in user before its turn comes.
        QTest::addColumn<bool>("outraSessao");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("refused by the service") << false << "Recusado pelo teste.";
        QTest::newRow("its sign-in ended") << true << "A sessão terminou antes do envio; nada foi enviado.";
    }
    void waitingWriteFailingAfterTheScreenClosedIsToldAppWide() {
        QFETCH(bool, outraSessao);
        QFETCH(QString, motivo);
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("pagamentos");
        RegistroSection* sec = s->registroSecao();
        const QString cartao = "/formas-pagamento/" + sid("pagamento:cartao");
        const QString boleto = "/formas-pagamento/" + sid("pagamento:Boleto");
        // Read before the storage is given the other user's token, since afterwards the first
        // user's could no longer be found there to compare with.
        const QString dono = "Bearer " + h.storage->readToken().value_or(QString());
        h.fixture.clearFaults();
        h.fixture.delay("PUT", cartao, 60000); // held until let go below
        // Only the refused row needs this fault. In the other one the write must not reach the
        // service at all, so there is nothing to answer.
        if (!outraSessao)
            h.fixture.failWith("PUT", boleto, 422, {{"message", "Recusado pelo teste."}});
        sec->lista()->acionar(linhaDe(sec, "Cartão"), AcaoRegistro::Alternar);
        sec->lista()->acionar(linhaDe(sec, "Boleto"), AcaoRegistro::Alternar);
        s.reset(); // closed while the first write runs and the second waits
        QTRY_COMPARE(h.fixture.requestCount("PUT", cartao), 1);
        // The change of user has to happen while the first write is still held. After release the
        // second would already have gone out under the sign-in it was made with.
        if (outraSessao) {
            const QJsonObject admin = h.fixture.signIn("admin");
            h.storage->clearAuth();
            SecureStorageService::Auth auth;
            auth.token = admin.value("access_token").toString();
            auth.papel = admin.value("papel").toString();
            auth.contaId = admin.value("conta_id").toString();
            // The new sign-in is stored directly, without the login page; the queue must notice by
            // itself that the session is no longer the one the write was made under.
            h.storage->saveAuth(auth);
        }
        h.fixture.release();
        // The text names the register as well as the reason, because the user has left the page
        // and would not know what the reason refers to.
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), "Não foi possível salvar Formas de pagamento: " + motivo,
                                  10000);
        // Refused means it was sent once and not repeated; a finished sign-in means it was never
        // sent.
        QCOMPARE(h.fixture.requestCount("PUT", boleto), outraSessao ? 0 : 1);
        const auto puts = h.fixture.requests("PUT", cartao);
        QCOMPARE(puts.size(), size_t(1));
        // The write already out keeps the first user's token even though another one is stored by
        // the time it is answered.
        QCOMPARE(puts.front().header("Authorization"), dono);
        // The first change was kept; the second was not.
        const auto ativo = [&h](const char* nome) {
            return h.fixture.server().store().scalar("SELECT ativo FROM formas_pagamento WHERE id = ?",
                                                     {sid(nome)});
        };
        QCOMPARE(ativo("pagamento:cartao").toBool(), true);
        // Boleto was active from the start and its toggle failed, so it is still active; Cartão
        // went from inactive to active.
        QCOMPARE(ativo("pagamento:Boleto").toBool(), true);
    }

    // The menu's cards stay through a reload of the permission map, a register write and a search: the card
    // the user is on keeps the focus, and its count follows the registers.
    void menuCardsKeepTheFocusThroughRefreshes() {
        Harness h;
        auto s = h.openLoaded();
        QTRY_COMPARE(s->menuCards().size(), 17);
        // A QPointer turns null when its object is deleted, so the checks below can tell a card
        // that was kept from a new one with the same key.
        QPointer<AjusteMenuCard> peixes;
        for (auto* c : s->menuCards())
            if (c->item().key == "peixes")
                peixes = c;
        QVERIFY(peixes);
        // Qt reports a focus widget only for the active window, so the window is activated before
        // the focus is given and compared.
        h.window.activateWindow();
        peixes->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), peixes.data());
        // Two refreshes at once: the permission map is read again, and the registers are announced
        // as changed. Either could tempt the menu to rebuild its cards.
        h.container->invalidate(minhasPermissoesProvider);
        h.container->raise(cadastrosAlterados);
        // Waits until the answers of both refreshes have come in, so that the search below acts on
        // a menu that has already been refreshed.
        QVERIFY(h.answersArrived());
        QTest::keyClicks(s->buscaField(), "pei");
        QTRY_COMPARE(s->menuCards().size(), 1);
        QVERIFY(peixes);
        // Compares the address, not the key: the card found by the search must be the very object
        // that was there before.
        QCOMPARE(s->menuCards().first(), peixes.data());
        peixes->setFocus(Qt::TabFocusReason);
        // clear changes the text without moving the focus to the field. If the card still has the
        // focus with 17 cards back, their return did not take it away.
        s->buscaField()->clear();
        QTRY_COMPARE(s->menuCards().size(), 17);
        QCOMPARE(QApplication::focusWidget(), peixes.data());
    }

    void menuSearchAndCounts() {
        Harness h;
        auto s = h.openLoaded();
        QTRY_COMPARE(s->menuCards().size(), 17); // the owner is an administrator: the import is offered
        // The harness's usual width falls in the range that gives two columns; the narrow cases
        // are in the last test.
        QCOMPARE(s->colunasMenu(), 2);
        AjusteMenuCard* peixes = nullptr;
        for (auto* c : s->menuCards())
            if (c->item().key == "peixes")
                peixes = c;
        QVERIFY(peixes);
        // The count on the card is text and equals the number of records loaded.
        QCOMPARE(peixes->contagem(), std::optional<QString>(QString::number(s->dados().peixes.size())));
        // Permissions are not a list of records, so their card has no count at all, which is
        // different from a count of zero.
        for (auto* c : s->menuCards())
            if (c->item().key == "permissoes")
                QVERIFY(!c->contagem());
        // This word matches no title, so the menu is left without cards and the notice takes their
        // place.
        QTest::keyClicks(s->buscaField(), "regras");
        QTRY_VERIFY(s->menuVazio()->isVisible());
        QCOMPARE(qobject_cast<QLabel*>(s->menuVazio())->text(), QString("Nenhum ajuste encontrado."));
        s->buscaField()->clear();
        QTest::keyClicks(s->buscaField(), "forn");
        QTRY_COMPARE(s->menuCards().size(), 1);
        QTest::mouseClick(s->menuCards().first(), Qt::LeftButton);
        QCOMPARE(s->secao(), QString("fornecedores"));
        s->voltarAoMenu();
        QCOMPARE(s->buscaField()->text(), QString("forn")); // the search survives the page
    }

    void aNonAdminHasNoImport() {
        // The argument is the role to sign in with; without one the harness uses the owner.
        Harness h("financeiro");
        auto s = h.openLoaded();
        QTRY_COMPARE(s->menuCards().size(), 16);
        // Opening the key directly goes around the menu. A page is still shown, but it must not be
        // a register.
        s->abrirSecao("integracao");
        QVERIFY(s->paginaAtual());
        QVERIFY(!s->registroSecao());
        // An unknown key leads back to the menu, where the current section is the empty string.
        s->abrirSecao("nada-disso");
        QTRY_COMPARE(s->secao(), QString());
    }

    void aMestreCannotAddBuyers() {
        Harness h("mestre");
        auto s = h.openLoaded();
        s->abrirSecao("compradores");
        RegistroSection* sec = s->registroSecao();
        QVERIFY(sec);
        // isVisibleTo asks whether the button would show if the section did, so the answer does
        // not depend on the window. It is retried because the rights may be applied after the page
        // is built.
        QTRY_VERIFY(!sec->addButton()->isVisibleTo(sec));
        // The row must exist first: with -1 the check on its actions would be about no record at
        // all.
        const int i = linhaDe(sec, "Peixaria Central");
        QVERIFY(i >= 0);
        QVERIFY(sec->lista()->acoesDe(i).isEmpty());
        // Categories offer every action whatever the role.
        s->abrirSecao("despesasVariaveis");
        QVERIFY(s->registroSecao()->addButton()->isVisibleTo(s->registroSecao()));
        QCOMPARE(s->registroSecao()->lista()->acoesDe(0), (QStringList{"Editar", "Inativar", "Excluir"}));
    }

    void buyersAreGroupedAndCreatedEditedAndDeleted() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("compradores");
        RegistroSection* sec = s->registroSecao();
        QCOMPARE(titulos(sec), (QStringList{"[C]", "Comprador Antigo", "[J]", "José Atacadista", "[M]",
                                            "Mercado do Porto", "[P]", "Peixaria Central"}));
        QCOMPARE(ativoDe(sec, "Comprador Antigo"), std::optional<bool>(false));
        QCOMPARE(sec->lista()->linhas().at(linhaDe(sec, "Peixaria Central")).subtitulo,
                 QString("12.345.678/0001-90 · Itajaí/SC"));
        QCOMPARE(sec->lista()->acoesDe(linhaDe(sec, "Comprador Antigo")),
                 (QStringList{"Editar", "Ativar", "Excluir"}));

        // Create.
        sec->addButton()->click();
        CompradorSheet* sheet = nullptr;
        QTRY_VERIFY(sheet = h.sheet<CompradorSheet>());
        // The spaces around the name are typed on purpose; the saved record appears without them.
        QTest::keyClicks(sheet->campo("nome")->lineEdit(), "  7 Mares Pescados ");
        sheet->acoes()->saveButton()->click();
        // Looks at the last two titles only: a name that starts with a digit goes under #, and
        // that group closes the list.
        QTRY_COMPARE(titulos(sec).mid(titulos(sec).size() - 2), (QStringList{"[#]", "7 Mares Pescados"}));
        const auto posts = h.fixture.requests("POST", "/compradores");
        QCOMPARE(posts.size(), size_t(1));
        // The key lets the service recognise a repeated creation as the same one, so it must be
        // sent with the first attempt already.
        QVERIFY(!posts.front().header("Idempotency-Key").isEmpty());
        // The creation's sheet is deleted soon after it closes; the edit's sheet is another.
        const QPointer<CompradorSheet> criacao(sheet);
        // Until the old sheet is deleted, the search for the edit sheet could find it instead, and
        // the test would type into a closed form.
        QTRY_VERIFY(!criacao);

        // Edit: the answer replaces the record with its id.
        sec->lista()->acionar(linhaDe(sec, "Mercado do Porto"), AcaoRegistro::Editar);
        QTRY_VERIFY(sheet = h.sheet<CompradorSheet>());
        QCOMPARE(sheet->title(), QString("Editar Comprador"));
        sheet->campo("nome")->lineEdit()->clear();
        QTest::keyClicks(sheet->campo("nome")->lineEdit(), "Mercado Novo");
        sheet->acoes()->saveButton()->click();
        QTRY_VERIFY(linhaDe(sec, "Mercado Novo") >= 0);
        // The old name must be gone as well: an answer appended as a new record would pass the
        // check above and leave both rows.
        QCOMPARE(linhaDe(sec, "Mercado do Porto"), -1);

        // Delete after the final confirmation.
        sec->lista()->acionar(linhaDe(sec, "José Atacadista"), AcaoRegistro::Excluir);
        confirmarDialogo(h.window);
        QTRY_COMPARE(linhaDe(sec, "José Atacadista"), -1);
        // The route carries the id of the row that was chosen, so this also proves that the
        // grouped row led to the right record.
        QCOMPARE(h.fixture.requests("DELETE", "/compradores/" + sid("comprador:jose-atacado")).size(),
                 size_t(1));
    }

    // Each register's page creates, edits and deletes as a user does, and the write leaves through the
    // register's lane (the benches' watcher holds it to the way the write table says): one row a write the
    // rest of the suite does not make through a screen.
    void eachRegisterWritesThroughItsLane_data() {
        QTest::addColumn<QString>("secao");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("escrita"); // the method and the route's fixed start
        // Names each row after its page and action, so a failure says which register broke.
        const auto linha = [](const char* secao, const char* acao, const char* escrita) {
            QTest::addRow("%s, %s", secao, acao) << QString(secao) << QString(acao) << QString(escrita);
        };
        linha("fornecedores", "criar", "POST /fornecedores");
        // The slash at the end matters: the routes that edit and delete go on with an id, while
        // those that create stop at the register's name.
        linha("fornecedores", "editar", "PUT /fornecedores/");
        linha("fornecedores", "excluir", "DELETE /fornecedores/");
        linha("funcoes", "criar", "POST /funcoes");
        linha("funcoes", "editar", "PUT /funcoes/");
        linha("funcoes", "excluir", "DELETE /funcoes/");
        linha("pescadores", "criar", "POST /pescadores");
        linha("pescadores", "excluir", "DELETE /pescadores/");
        linha("peixes", "editar", "PUT /peixes/");
        linha("peixes", "excluir", "DELETE /peixes/");
        linha("pagamentos", "criar", "POST /formas-pagamento");
        linha("pagamentos", "excluir", "DELETE /formas-pagamento/");
        linha("despesasVariaveis", "excluir", "DELETE /despesa-categorias/");
        linha("despesasFixas", "excluir", "DELETE /despesas-fixas-mensais/");
        linha("caixa", "editar", "PUT /ajustes/caixa-reservas/");
        linha("caixa", "excluir", "DELETE /ajustes/caixa-reservas/");
        linha("barcosAdm", "criar", "POST /ajustes/barcos-adm");
        linha("barcosAdm", "excluir", "DELETE /ajustes/barcos-adm/");
        linha("perfil", "editar", "PUT /perfis/");
        linha("usuarios", "excluir", "DELETE /usuarios/");
    }
    void eachRegisterWritesThroughItsLane() {
        QFETCH(QString, secao);
        QFETCH(QString, acao);
        QFETCH(QString, escrita);
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao(secao);
        RegistroSection* sec = s->registroSecao();
        QVERIFY(sec);
        // The crew of a boat: a row of its own with its button.
        const bool alocacao = secao == QLatin1String("barcosAdm");
        // The last record, so that the owner's own user and the first of a list are left alone.
        int registro = -1;
        // Rows may come in after the page opens, so the search is repeated. It runs from the end,
        // skips group headers, and stops at the first record it meets; allocations have no such
        // list and pass at once.
        QTRY_VERIFY(alocacao || [&] {
            const auto& linhas = sec->lista()->linhas();
            for (int i = int(linhas.size()) - 1; i >= 0 && registro < 0; --i)
                if (!linhas[i].isHeader())
                    registro = i;
            return registro >= 0;
        }());
        // Searches by the base class, since each register has its own kind of sheet, and takes the
        // visible one because a closed sheet may not be deleted yet.
        const auto abertaSheet = [&h]() -> AjusteSheet* {
            for (AjusteSheet* sheet : h.window.findChildren<AjusteSheet*>())
                if (sheet->isVisible())
                    return sheet;
            return nullptr;
        };
        if (acao == QLatin1String("excluir")) {
            if (alocacao) {
                QPushButton* excluir = nullptr;
                // The crew page has no row actions; its delete button is found by object name and
                // must be visible before it is clicked.
                QTRY_VERIFY((excluir = s->findChild<QPushButton*>(QStringLiteral("excluirAlocacao"))) &&
                            excluir->isVisibleTo(s.get()));
                excluir->click();
            } else {
                sec->lista()->acionar(registro, AcaoRegistro::Excluir);
            }
            AppDialog* d = nullptr;
            // The assignment comes first and the visibility second, so the dialog is only asked
            // once it has been found. Confirming it is what sends the deletion.
            QTRY_VERIFY((d = h.window.findChild<AppDialog*>()) && d->isVisible());
            d->actionButton()->click();
        } else {
            if (acao == QLatin1String("criar"))
                sec->addButton()->click();
            else
                sec->lista()->acionar(registro, AcaoRegistro::Editar);
            AjusteSheet* sheet = nullptr;
            QTRY_VERIFY(sheet = abertaSheet());
            if (alocacao) {
                QComboBox* pescador = sheet->dropdown(QStringLiteral("pescador"));
                // The fishermen fill the list after the sheet opens; with one entry or none there
                // is nobody to choose yet.
                QTRY_VERIFY(pescador->count() > 1);
                pescador->setCurrentIndex(pescador->count() - 1);
                // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
                // user, so it is sent by hand for the sheet to take the choice.
                Q_EMIT pescador->activated(pescador->count() - 1);
                QTest::keyClicks(sheet->campo(QStringLiteral("partes"))->lineEdit(), QStringLiteral("1"));
            } else if (acao == QLatin1String("criar")) {
                QTest::keyClicks(sheet->campo(QStringLiteral("nome"))->lineEdit(),
                                 QStringLiteral("Caminho Teste"));
            }
            sheet->acoes()->saveButton()->click();
        }
        // "PUT /funcoes/" is split at its space into the method PUT and the route's start
        // /funcoes/.
        const QString metodo = escrita.section(u' ', 0, 0);
        const QString rota = escrita.section(u' ', 1);
        // Counts the requests that have the method and begin with the route, whatever id follows
        // it.
        const auto feitas = [&] {
            int n = 0;
            for (const auto& r : h.fixture.requests())
                if (r.method == metodo && QString(r.path).remove(QRegularExpression("^/v1")).startsWith(rota))
                    ++n;
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(feitas(), 1, 10000);
    }

    // The service deleted the buyer but every answer was cut, and the list could not be read again, so the
    // row stays: deleting it again is the same intent, carries the same key, and is answered as done instead
    // of "not found".
    void aDeletionRetriedAfterItsAnswersWereCutIsDone() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("compradores");
        RegistroSection* sec = s->registroSecao();
        const QString path = "/compradores/" + sid("comprador:jose-atacado");
        // The service carries out the deletion and then cuts the connection, so the client cannot
        // know that it was done.
        standin::Fault drop;
        drop.dropAfterHandling = true;
        h.fixture.setFault("DELETE", path, drop);
        // If this read worked, the list would come back without the buyer and there would be no
        // row left to delete again.
        h.fixture.failWith("GET", "/compradores", 503, QJsonObject{{"message", "indisponível"}});
        sec->lista()->acionar(linhaDe(sec, "José Atacadista"), AcaoRegistro::Excluir);
        confirmarDialogo(h.window);
        QTRY_VERIFY(!h.mensagem().isEmpty());
        // At least one, not exactly one: the client may repeat the request by itself when its
        // answer is cut.
        QTRY_VERIFY(h.fixture.requestCount("DELETE", path) >= 1);
        // Lets any repeats arrive before the faults are cleared, so that none of them is counted
        // with the second deletion below.
        testsupport::letStrayRequestsArrive();
        QVERIFY(linhaDe(sec, "José Atacadista") >= 0);
        const QString firstKey = h.fixture.requests("DELETE", path).front().header("Idempotency-Key");
        QVERIFY(!firstKey.isEmpty());

        h.fixture.clearFaults();
        h.messages.mark();
        sec->lista()->acionar(linhaDe(sec, "José Atacadista"), AcaoRegistro::Excluir);
        confirmarDialogo(h.window);
        QTRY_COMPARE(linhaDe(sec, "José Atacadista"), -1);
        testsupport::letStrayRequestsArrive();
        // The stem covers both "encontrado" and "encontrada", so a "not found" text is caught
        // whatever the gender of its noun.
        QVERIFY2(!h.mensagem().contains(QStringLiteral("encontrad")), qPrintable(h.mensagem()));
        const auto retried = h.fixture.requests("DELETE", path);
        // Exactly one counts from the second deletion on, as clearing the faults also empties the
        // list of recorded requests.
        QCOMPARE(retried.size(), size_t(1));
        // The same key is what lets the service answer from the first deletion; a new one would
        // make it look for a buyer that no longer exists.
        QCOMPARE(retried.front().header("Idempotency-Key"), firstKey);
    }

    void deletingAnUnsavedBuyerSendsNothing() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("compradores");
        RegistroSection* sec = s->registroSecao();
        // The service answers a create without an id: the record is on the page but was never saved.
        h.fixture.failWith("POST", "/compradores", 201, QJsonObject{{"nome", "Sem Id"}, {"ativo", true}}, 1);
        sec->addButton()->click();
        CompradorSheet* sheet = nullptr;
        QTRY_VERIFY(sheet = h.sheet<CompradorSheet>());
        QTest::keyClicks(sheet->campo("nome")->lineEdit(), "Sem Id");
        sheet->acoes()->saveButton()->click();
        QTRY_VERIFY(linhaDe(sec, "Sem Id") >= 0);
        h.fixture.clearFaults();
        sec->lista()->acionar(linhaDe(sec, "Sem Id"), AcaoRegistro::Excluir);
        confirmarDialogo(h.window);
        // Without an id there is no route to delete, so the screen says that the record was not
        // saved and keeps the row.
        QTRY_COMPARE(h.mensagem(), QString("Comprador ainda não foi salvo no banco."));
        QVERIFY(linhaDe(sec, "Sem Id") >= 0);
        for (const auto& r : h.fixture.requests())
            QVERIFY(r.method != "DELETE");
    }

    void cancellingTheFinalConfirmationDeletesNothing() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("pagamentos");
        RegistroSection* sec = s->registroSecao();
        sec->lista()->acionar(linhaDe(sec, "PIX"), AcaoRegistro::Excluir);
        AppDialog* d = nullptr;
        QTRY_VERIFY((d = h.window.findChild<AppDialog*>()) && d->isVisible());
        d->cancelButton()->click();
        // That nothing was sent can only be said after a request sent by mistake has had the time
        // to arrive.
        testsupport::letStrayRequestsArrive();
        QVERIFY(linhaDe(sec, "PIX") >= 0);
        QCOMPARE(h.fixture.requests("DELETE", "/formas-pagamento/" + sid("pagamento:PIX")).size(), size_t(0));
    }

    void togglingAPaymentMethodWaitsForTheAnswer() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("pagamentos");
        RegistroSection* sec = s->registroSecao();
        QCOMPARE(ativoDe(sec, "Cartão"), std::optional<bool>(false));
        const QString path = "/formas-pagamento/" + sid("pagamento:cartao");
        // The answer is held back until the screen was looked at in between, then let go.
        h.fixture.delay("PUT", path, 60000);
        sec->lista()->acionar(linhaDe(sec, "Cartão"), AcaoRegistro::Alternar);
        // Makes sure that the write is out before the row is looked at, so that the unchanged
        // state means waiting and not a click that did nothing.
        QTRY_COMPARE(h.fixture.requestCount("PUT", path), 1);
        QCOMPARE(ativoDe(sec, "Cartão"), std::optional<bool>(false)); // unchanged until the answer
        const auto puts = h.fixture.requests("PUT", path);
        QCOMPARE(puts.size(), size_t(1));
        // The body carries the state being asked for, true, while the row still shows the old one.
        QCOMPARE(QJsonDocument::fromJson(puts.front().body).object().value("ativo"), QJsonValue(true));
        // Clearing the faults also ends the delay, so the held answer comes back and only then
        // does the row change.
        h.fixture.clearFaults();
        QTRY_COMPARE(ativoDe(sec, "Cartão"), std::optional<bool>(true));
    }

    void aRefusedSaveShowsTheServicesMessage() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("peixes");
        RegistroSection* sec = s->registroSecao();
        QVERIFY(sec->findChild<QLabel*>("nota")->text().contains("alimentada automaticamente"));
        QVERIFY(!ativoDe(sec, "Espadarte")); // no badge on species
        // The last argument limits the fault to one request; the next creation meets whatever is
        // set after it.
        h.fixture.failWith("POST", "/peixes", 409, QJsonObject{{"detail", "Espécie já cadastrada."}}, 1);
        sec->addButton()->click();
        PeixeSheet* sheet = nullptr;
        QTRY_VERIFY(sheet = h.sheet<PeixeSheet>());
        QTest::keyClicks(sheet->campo("nome")->lineEdit(), "Atum");
        sheet->acoes()->saveButton()->click();
        // In the open sheet, beside what was typed.
        QTRY_COMPARE(sheet->falha(), QString("Espécie já cadastrada."));
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->campo("nome")->text(), QString("Atum"));
        // Taken after the refusal, as the base for the rows below: one row per species shows that
        // "Atum" was not added and that this list has no group headers.
        const int antes = int(s->dados().peixes.size());
        QCOMPARE(sec->lista()->linhas().size(), antes);
        // The empty body gives the client no text of its own, so the sheet shows the general one
        // for an unavailable service.
        h.fixture.failWith("POST", "/peixes", 503, QJsonObject{}, 1);
        sheet->campo("nome")->lineEdit()->clear();
        QTest::keyClicks(sheet->campo("nome")->lineEdit(), "Tainha");
        sheet->acoes()->saveButton()->click();
        QTRY_COMPARE(sheet->falha(),
                     QString("Servico indisponivel no momento. Tente novamente em instantes."));
        // The retry goes through and closes the sheet.
        sheet->acoes()->saveButton()->click();
        QTRY_COMPARE(int(s->dados().peixes.size()), antes + 1);
        QTRY_VERIFY(!h.sheet<PeixeSheet>() || !h.sheet<PeixeSheet>()->isVisible());
    }

    void categoriesSortAfterAddAndEditButNotAfterToggle() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("despesasVariaveis");
        RegistroSection* sec = s->registroSecao();
        // An inactive category keeps its place in the alphabet, between "Isca" and "Rancho", and
        // is told apart only by its subtitle.
        QCOMPARE(titulos(sec), (QStringList{"Combustível", "Gelo", "Isca", "Manutenção antiga", "Rancho"}));
        QCOMPARE(sec->lista()->linhas().at(3).subtitulo, QString("Inativa"));
        sec->addButton()->click();
        AppDialog* d = nullptr;
        QTRY_VERIFY((d = h.window.findChild<AppDialog*>("CategoriaDialog")) && d->isVisible());
        auto* campo = d->findChild<AppTextField*>("nome");
        QTest::keyClicks(campo->lineEdit(), "   ");
        d->actionButton()->click();
        QVERIFY(d->isVisible()); // blank: stays open
        // Typed after the three spaces already in the field, so the name is "   Diesel"; it is
        // saved and sorted as "Diesel".
        QTest::keyClicks(campo->lineEdit(), "Diesel");
        d->actionButton()->click();
        QTRY_COMPARE(titulos(sec),
                     (QStringList{"Combustível", "Diesel", "Gelo", "Isca", "Manutenção antiga", "Rancho"}));
        const auto post = h.fixture.requests("POST", "/despesa-categorias");
        // A category created on this page is marked as not monthly; the variable expenses leave
        // monthly ones out, so with true it would vanish from the list.
        QCOMPARE(QJsonDocument::fromJson(post.front().body).object().value("mensal"), QJsonValue(false));
        // Toggling keeps the place.
        sec->lista()->acionar(0, AcaoRegistro::Alternar);
        QTRY_COMPARE(sec->lista()->linhas().at(0).subtitulo, QString("Inativa"));
        QCOMPARE(sec->lista()->linhas().at(0).titulo, QString("Combustível"));
    }

    // The category name dialog stays open and busy until its write answers; a refusal shows in the dialog
    // with the name kept, and the retry closes it.
    void categoryDialogWaitsForItsWrite() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("despesasVariaveis");
        RegistroSection* sec = s->registroSecao();
        h.fixture.clearFaults();
        // Only the first creation is refused, so the same button pressed again succeeds.
        h.fixture.failWith("POST", "/despesa-categorias", 409,
                           {{"message", "Já existe uma categoria com este nome."}}, 1);
        sec->addButton()->click();
        AppDialog* d = nullptr;
        QTRY_VERIFY((d = h.window.findChild<AppDialog*>("CategoriaDialog")) && d->isVisible());
        auto* campo = d->findChild<AppTextField*>("nome");
        QTest::keyClicks(campo->lineEdit(), "Diesel");
        d->actionButton()->click();
        QVERIFY(d->isVisible());
        // Both buttons are off while the write runs: a second click would send it twice, and a
        // cancel would suggest that it could still be taken back.
        QVERIFY(!d->actionButton()->isEnabled());
        QVERIFY(!d->cancelButton()->isEnabled());
        d->reject(); // Escape or a click outside while the write runs: ignored
        QVERIFY(d->isVisible());
        auto* falha = d->findChild<QLabel*>("falha");
        // The label is there from the start and becomes visible with the refusal, so it can be
        // looked up before the answer comes.
        QTRY_VERIFY(falha->isVisible());
        QCOMPARE(falha->text(), QString("Já existe uma categoria com este nome."));
        QVERIFY(d->isVisible());
        QCOMPARE(campo->text(), QString("Diesel"));
        QVERIFY(d->actionButton()->isEnabled());
        QCOMPARE(h.messages.count(), 0); // told in the dialog alone
        // Set before the retry, because the dialog may be deleted as soon as it closes and d must
        // not be read after that.
        QPointer<AppDialog> aberto(d);
        d->actionButton()->click();
        QTRY_VERIFY(!aberto || !aberto->isVisible());
        QTRY_VERIFY(titulos(sec).contains("Diesel"));
        // One refused attempt and one accepted, with no hidden repeat between them.
        QCOMPARE(h.fixture.requestCount("POST", "/despesa-categorias"), 2);
    }

    void companyDataIsSavedAndReadBack() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("administracao");
        AppTextField* nome = s->campoEmpresa("nome");
        QVERIFY(nome->lineEdit()->isReadOnly());
        QCOMPARE(s->campoEmpresa("validade")->text(), QString("31/12/2027")); // as the service sent it
        // Saving is possible only while editing, and the button that starts the editing is off
        // during it, so the form is in one state at a time.
        QVERIFY(!s->salvarEmpresa()->isEnabled());
        s->alterarEmpresa()->click();
        QVERIFY(!nome->lineEdit()->isReadOnly());
        QVERIFY(!s->alterarEmpresa()->isEnabled());
        nome->lineEdit()->clear();
        QTest::keyClicks(nome->lineEdit(), "Nova Pesca");
        s->cancelarEmpresa()->click(); // back to the loaded texts, read-only
        QCOMPARE(nome->text(), QString("Pescados Boa Maré Ltda"));
        QVERIFY(nome->lineEdit()->isReadOnly());

        s->alterarEmpresa()->click();
        nome->lineEdit()->clear();
        QTest::keyClicks(nome->lineEdit(), "Nova Pesca Ltda");
        s->campoEmpresa("licenca")->lineEdit()->clear();
        // The mask turns letters into capitals and puts in the separators itself: "ab1234567890"
        // becomes AB-123.456.789-0.
        QTest::keyClicks(s->campoEmpresa("licenca")->lineEdit(), "ab1234567890");
        QCOMPARE(s->campoEmpresa("licenca")->text(), QString("AB-123.456.789-0"));
        s->campoEmpresa("validade")->lineEdit()->clear();
        // Nine digits are typed where a date has eight; the last 9 is dropped and 31/12/2029
        // remains.
        QTest::keyClicks(s->campoEmpresa("validade")->lineEdit(), "311220299");
        QCOMPARE(s->campoEmpresa("validade")->text(), QString("31/12/2029"));
        s->salvarEmpresa()->click();
        // Editing ends when the service has accepted the data, so this waits for the answer and
        // not just for the click.
        QTRY_VERIFY(!s->editandoEmpresa());
        // A later cancel restores what was saved.
        s->alterarEmpresa()->click();
        nome->lineEdit()->clear();
        s->cancelarEmpresa()->click();
        // Had cancel gone back to the texts of the first load, the old company name would return
        // here although the service holds the new one.
        QCOMPARE(nome->text(), QString("Nova Pesca Ltda"));

        // Reads the company again through the application's own client, so the values compared are
        // those the service kept and not those in the form.
        auto http = h.container->read(httpClientProvider);
        const QJsonObject conta = testsupport::await(http->get("/conta")).object();
        QCOMPARE(conta.value("nome").toString(), QString("Nova Pesca Ltda"));
        QCOMPARE(conta.value("licenca_pesca_numero").toString(), QString("AB-123.456.789-0"));
        QCOMPARE(conta.value("licenca_pesca_validade").toString(), QString("31/12/2029"));
        // This field was not edited; it must come through the save with its value, not be blanked
        // because the user left it alone.
        QCOMPARE(conta.value("licenca_pesca_orgao").toString(), QString("MPA"));
    }

    void aFailedCompanySaveKeepsTheForm() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("administracao");
        s->alterarEmpresa()->click();
        // The service's own "Conflito." is not what the user sees: this page answers a refused
        // save with its general text.
        h.fixture.failWith("PUT", "/conta", 409, QJsonObject{{"detail", "Conflito."}}, 1);
        s->campoEmpresa("resp")->lineEdit()->clear();
        QTest::keyClicks(s->campoEmpresa("resp")->lineEdit(), "Outro");
        s->salvarEmpresa()->click();
        QTRY_COMPARE(h.mensagem(), QString("Não foi possível salvar. Tente novamente."));
        QVERIFY(s->editandoEmpresa());
        QCOMPARE(s->campoEmpresa("resp")->text(), QString("Outro"));
        s->cancelarEmpresa()->click();
        // Cancel after a failure still goes back to the loaded text, so the failed attempt must
        // not have been kept as saved.
        QVERIFY(s->campoEmpresa("resp")->text() != QString("Outro"));
    }

    void deactivatingAFishermanFlipsBackWhenTheServiceFails() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("pescadores");
        RegistroSection* sec = s->registroSecao();
        QVERIFY(sec->lista()
                    ->linhas()
                    .at(linhaDe(sec, "Carlos Nunes"))
                    .subtitulo.startsWith("Motorista · 123.456."));
        const QString path = "/pescadores/" + sid("pescador:carlos");
        // Built by hand because it needs both a status and a delay: the write is held first and
        // then fails.
        h.fixture.setFault("PUT", path, [] {
            standin::Fault f;
            f.status = 503;
            f.body = "{}";
            f.delayMs = 60000; // held until let go below
            return f;
        }());
        sec->lista()->acionar(linhaDe(sec, "Carlos Nunes"), AcaoRegistro::Alternar);
        // Fishermen change on the click, before any answer, unlike payment methods, which wait for
        // theirs. That is why a failure has to turn the row back.
        QCOMPARE(ativoDe(sec, "Carlos Nunes"), std::optional<bool>(false)); // at once
        QTRY_COMPARE(h.fixture.requestCount("PUT", path), 1);
        // Gives a premature turn back the time to show, so the next check really covers the period
        // in which the write is out.
        testsupport::settle();
        QCOMPARE(ativoDe(sec, "Carlos Nunes"), std::optional<bool>(false)); // while the write is out
        h.fixture.release();
        QTRY_COMPARE(ativoDe(sec, "Carlos Nunes"), std::optional<bool>(true));
        QCOMPARE(h.mensagem(), QString("Servico indisponivel no momento. Tente novamente em instantes."));
    }

    // A base salary can go back to zero, typed as 0 or erased (an empty salary is none, 0, never the salary
    // the record had), for a fisherman and for a role. (The money mask types no negative; one stored is still
    // refused by the sheet, tst_ajustes_sheets.)
    void aBaseSalaryGoesBackToZero_data() {
        QTest::addColumn<QString>("secao");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("digitado");
        QTest::newRow("fisherman, typed 0") << "pescadores"
                                            << "Carlos Nunes"
                                            << "pescador:carlos"
                                            << "0";
        QTest::newRow("fisherman, erased") << "pescadores"
                                           << "Carlos Nunes"
                                           << "pescador:carlos"
                                           << "";
        QTest::newRow("role, typed 0") << "funcoes"
                                       << "Motorista"
                                       << "funcao:motorista"
                                       << "0";
        QTest::newRow("role, erased") << "funcoes"
                                      << "Motorista"
                                      << "funcao:motorista"
                                      << "";
    }
    void aBaseSalaryGoesBackToZero() {
        QFETCH(QString, secao);
        QFETCH(QString, linha);
        QFETCH(QString, id);
        QFETCH(QString, digitado);
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao(secao);
        RegistroSection* sec = s->registroSecao();
        // For the two pages used here the section's key is also the name of the table, so it can
        // go straight into the query.
        const QString tabela = secao;
        const auto salario = [&] {
            // A table's name cannot be a bound value, so it is put into the text, while the id is
            // bound as usual.
            return h.fixture.server().store().scalar(
                QStringLiteral("SELECT salario_base FROM %1 WHERE id = ?").arg(tabela), {sid(id)});
        };
        // The starting salary must not be zero, or a save that did nothing would pass the checks
        // at the end.
        QCOMPARE(salario().toDouble(), 2800.0);
        sec->lista()->acionar(linhaDe(sec, linha), AcaoRegistro::Editar);
        AjusteSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = h.window.findChild<AjusteSheet*>()) && sheet->isVisible());
        // The sheet closes and is deleted after the save, so the wait below goes through this
        // pointer and not through sheet.
        const QPointer<AjusteSheet> primeira(sheet);
        QLineEdit* campo = sheet->campo("salario")->lineEdit();
        campo->clear();
        // In the erased rows the text is empty and no key is sent, which leaves the field as clear
        // left it.
        QTest::keyClicks(campo, digitado);
        sheet->acoes()->saveButton()->click();
        QTRY_VERIFY(!primeira || !primeira->isVisible());
        QVERIFY(h.answersArrived());
        // A null value also converts to 0.0, so this check is what tells a stored zero from a
        // salary that was removed.
        QVERIFY(!salario().isNull());
        QCOMPARE(salario().toDouble(), 0.0);
    }

    void narrowWindowsUseButtonsAndOneColumnUnder340() {
        // A window 400 wide is narrow, yet above the 340 at which the menu goes down to one
        // column.
        Harness h(QStringLiteral("dono"), 400);
        auto s = h.openLoaded();
        QTRY_COMPARE(s->colunasMenu(), 2);
        s->abrirSecao("pagamentos");
        RegistroSection* sec = s->registroSecao();
        QVERIFY(!sec->lista()->isWide());
        // In the narrow layout a row shows its actions as buttons, here three for PIX.
        QCOMPARE(sec->lista()->botoes(linhaDe(sec, "PIX")).size(), 3);
        s->voltarAoMenu();
        h.window.resize(330, 800);
        // The screen is resized together with its window, so the column count is taken from the
        // new width: 330 is under 340 and gives one column.
        s->resize(330, 800);
        QTRY_COMPARE(s->colunasMenu(), 1);
    }
};

// Unlike the tests of the plain functions, these need widgets, so the main is the one that creates
// a full QApplication.
QTEST_MAIN(TstAjustesScreenStandin)
#include "tst_ajustes_screen_standin.moc"
