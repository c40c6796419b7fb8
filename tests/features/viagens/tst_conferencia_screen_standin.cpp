#include "core/clock/clock_providers.h"
#include "design/tokens/app_colors.h"
#include "features/viagens/data/models/conferencia_item.h"
#include "features/viagens/presentation/conferencia_screen.h"
#include "features/viagens/presentation/widgets/conferencia_action_row.h"
#include "features/viagens/presentation/widgets/item_conferencia_card.h"
#include "features/viagens/presentation/widgets/manutencao_conferencia_row.h"
#include "features/viagens/presentation/widgets/selecionar_peixe_sheet.h"
#include "features/viagens/presentation/widgets/somente_leitura_banner.h"
#include "features/viagens/presentation/widgets/totais_conferencia_card.h"
#include "producao_tela_standin.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_text_field.h"
#include "support/wait.h"

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

// The landing conference against the stand-in: counting against the hauls, justifying differences, the
// draft kept between visits, and the confirm, edit and reopen that move the trip.
class TstConferenciaScreenStandin : public QObject {
    Q_OBJECT

    std::unique_ptr<ProducaoTelaStandin> m_f;
    // A push completes when its page is popped: the task lives until then.
    std::vector<QCoro::Task<QVariant>> m_navegacoes;

    // Waited for until its items are read.
    std::unique_ptr<ConferenciaScreen> open(const QString& role, const QString& id) {
        // An existing session wins and `role` is then ignored. To change roles within a test,
        // reset the container first, as permissionsShapeTheScreen does.
        ProviderContainer& c = m_f->container ? *m_f->container : m_f->start(role);
        // The screen is given the container, the router and the window of m_f. The tests keep it
        // in a local, so it is gone before cleanup() frees them.
        auto s = std::make_unique<ConferenciaScreen>(c, m_f->router, id, &m_f->window);
        // The latest dialog is kept for answer() and for the tests that inspect it. lastDialog is
        // a QPointer, so it turns null if the dialog is deleted.
        connect(s.get(), &ConferenciaScreen::dialogOpened, this, [this](QDialog* d) { m_f->lastDialog = d; });
        s->resize(m_f->window.size());
        s->show();
        // Worked out from the service rather than read off the screen, so the wait below ends when
        // this trip's heading is up. A timeout just warns: the screen is returned as it stands and
        // the test's own checks fail.
        const QString heading = m_f->heading(id);
        if (!testsupport::waitFor([&] { return !s->isCarregando() && s->scaffold()->subtitle() == heading; },
                                  10000))
            qWarning("the conference did not load");
        return s;
    }
    // Position of the first item with exactly this name. It serves for cards() as well, which the
    // tests index in the same order as itens().
    int indiceDe(ConferenciaScreen* s, const QString& peixe) {
        for (int i = 0; i < s->itens().size(); ++i)
            if (s->itens()[i].peixe == peixe)
                return i;
        // The callers pass the result straight to an index, so ask for fish the trip is known to
        // have.
        return -1;
    }
    // Types the count key by key instead of setting it: QLineEdit emits textEdited for a user's
    // edit but not for setText(). Selecting everything and pressing Backspace first makes the new
    // text replace the old.
    static void contar(ItemConferenciaCard* card, const QString& qtd) {
        QLineEdit* e = card->qtd()->lineEdit();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, qtd);
    }
    static void justificar(ItemConferenciaCard* card, const QString& texto) {
        QPlainTextEdit* e = card->justificativa()->textEdit();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }
    // Checks every item still unchecked.
    static void conferirTodos(ConferenciaScreen* s) {
        // isVisibleTo(c) asks whether the button is hidden within its card, whatever the state of
        // the window around it. Cards without the button are passed over, and a divergent item
        // without a justification would stay unchecked after the click.
        for (ItemConferenciaCard* c : s->cards())
            if (c->okButton()->isVisibleTo(c))
                c->okButton()->click();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so trips moved, faults set or
    // drafts left by one test do not reach the next.
    void init() { m_f = std::make_unique<ProducaoTelaStandin>(); }
    void cleanup() {
        // The fixture goes before the tasks: a push still waiting for its page to be popped keeps
        // its task for as long as the router exists.
        m_f.reset();
        m_navegacoes.clear();
    }

    // The hauls summed by exact name; a different count asks for its justification before the item checks;
    // the confirm posts every item, moves the trip, leaves no draft and closes the screen 700 ms later.
    void divergentCountNeedsJustificationAndConfirmMovesTheTrip() {
        const QString id = m_f->tripId("descarregando");
        // Opened from the trip detail, as the app does.
        testsupport::await(m_f->router.go("/viagem-detalhe/" + id));
        // Not awaited, since it completes when the page is popped and the test would stand still
        // here. Pushed over the trip detail, it gives the closing screen a page to go back to.
        m_navegacoes.push_back(m_f->router.push("/viagens/" + id + "/conferencia"));
        auto s = open("admin", id);
        QStringList nomes;
        for (const auto& i : s->itens())
            nomes.append(i.peixe + " " + fmtQtd(i.qtdLancada));
        QCOMPARE(nomes, (QStringList{"Atum 23 un", "Dourado 40 un", "Galha 120 un", "Corvina 60 un",
                                     "Espadarte 2 un"}));
        // 23 + 40 + 120 + 60 + 2 = 245.
        QCOMPARE(s->totais()->lancado(), QString("245 un"));
        QVERIFY(!s->acoes()->habilitado());
        QCOMPARE(s->acoes()->rotulo(), QString("Confirmar Conferência"));

        ItemConferenciaCard* atum = s->cards().at(indiceDe(s.get(), "Atum"));
        contar(atum, "20");
        QTRY_VERIFY(atum->area()->isVisibleTo(atum));
        QCOMPARE(atum->justificativa()->label(), QString("Justificativa (obrigatória)"));
        // Counted minus hauled: 20 - 23 = -3.
        QCOMPARE(atum->diferenca(), QString("Diferença: -3 un"));
        QCOMPARE(atum->diferencaCor(), AppColorsCtx::col(atum).danger());
        // The four untouched items still count what was hauled, so the total differs by Atum's -3
        // alone.
        QCOMPARE(s->totais()->diferenca(), QString("-3 un"));
        atum->okButton()->click();
        QCOMPARE(m_f->mensagem(), QString("Informe a justificativa antes de confirmar"));
        justificar(atum, "   ");
        atum->okButton()->click();
        QVERIFY(!s->itens()[0].conferido); // blanks are no justification
        justificar(atum, "Tres avariados");
        atum->okButton()->click();
        QVERIFY(s->itens()[0].conferido);
        QCOMPARE(atum->corDaBorda(), AppColorsCtx::col(atum).warningBorder()); // checked but divergent

        s->acoes()->confirmar()->click(); // faded: does nothing
        // Called directly to get past the faded button: confirmar() itself must refuse while items
        // are unchecked.
        s->confirmar();
        QCOMPARE(m_f->mensagem(), QString("Confirme todos os itens antes de prosseguir"));
        // Atum is checked by now; the other four are checked at their hauled counts, which need no
        // justification.
        conferirTodos(s.get());
        QTRY_VERIFY(s->acoes()->habilitado());
        s->acoes()->confirmar()->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_f->mensagem(), QString("Conferência confirmada"), 10000);
        QVERIFY(s->banner()->isVisibleTo(s.get()));
        QCOMPARE(m_f->status(id), QString("conferencia_fechada"));

        // A single request also shows that the faded click and the refused confirm above sent
        // nothing.
        const auto posts = m_f->s.fixture.requests("POST", "/viagens/" + id + "/conferencia");
        QCOMPARE(int(posts.size()), 1);
        const QJsonObject corpo = QJsonDocument::fromJson(posts.front().body).object();
        QCOMPARE(corpo.value("data").toString(), companyToday().toString("yyyy-MM-dd"));
        const QJsonArray itens = corpo.value("itens").toArray();
        QCOMPARE(itens.size(), 5);
        // Whole objects are compared, so an extra or absent key fails. Atum differs and carries
        // its justification; Dourado, at 40 of 40, must have no such key.
        QCOMPARE(itens[0].toObject(), (QJsonObject{{"peixe", "Atum"},
                                                   {"qtd_lancada", 23},
                                                   {"qtd_conferida", 20},
                                                   {"justificativa", "Tres avariados"}}));
        QCOMPARE(itens[1].toObject(),
                 (QJsonObject{{"peixe", "Dourado"}, {"qtd_lancada", 40}, {"qtd_conferida", 40}}));
        QVERIFY(!m_f->prefs->getString(draftKey(id)));

        QTRY_COMPARE_WITH_TIMEOUT(m_f->router.currentLocation(), "/viagem-detalhe/" + id, 3000);
        s.reset(); // leaving after the confirm writes no draft
        QVERIFY(!m_f->prefs->getString(draftKey(id)));
    }

    // Checks, counts and an added fish come back from the draft after leaving the screen.
    void draftSurvivesReopening() {
        const QString id = m_f->tripId("descarregando");
        auto s = open("admin", id);
        s->cards().at(indiceDe(s.get(), "Dourado"))->okButton()->click();
        // Typed but not checked, so the draft has to carry the text of an unchecked item too.
        contar(s->cards().at(indiceDe(s.get(), "Corvina")), "58");
        s->adicionarButton()->click();
        QTRY_VERIFY(m_f->lastDialog);
        auto* sheet = qobject_cast<SelecionarPeixeSheet*>(m_f->lastDialog.data());
        QVERIFY(sheet);
        // Offered: every registered species not yet an item, inactive ones included.
        QCOMPARE(sheet->count(), 1);
        QCOMPARE(sheet->escolhido(), std::nullopt);
        // The fixture registers Atum, Dourado, Sardinha, Galha and Espadarte, and the trip already
        // has four of them. Entry 0 is therefore Sardinha, which joins the five hauled items as
        // the sixth.
        sheet->escolher(0);
        QTRY_COMPARE(s->itens().size(), 6);
        QCOMPARE(s->itens().last().peixe, QString("Sardinha"));
        QVERIFY(s->cards().last()->adicionadoVisivel());
        // Destroying the screen stands for leaving it; the draft must be stored by the time it is
        // gone.
        s.reset();

        QVERIFY(m_f->prefs->getString(draftKey(id)));
        s = open("admin", id);
        QCOMPARE(s->itens().size(), 6);
        QVERIFY(s->itens()[indiceDe(s.get(), "Dourado")].conferido);
        QVERIFY(!s->itens()[indiceDe(s.get(), "Atum")].conferido);
        QCOMPARE(s->itens()[indiceDe(s.get(), "Corvina")].qtdTexto, QString("58"));
        QCOMPARE(s->itens().last().peixe, QString("Sardinha"));
        QVERIFY(s->itens().last().adicionado);

        // Nothing left to add now.
        s->adicionarButton()->click();
        QTRY_COMPARE(m_f->mensagem(), QString("Todos os peixes cadastrados já foram adicionados"));
    }

    // Leaving before the items arrive keeps the stored draft; the next opening merges it.
    void leavingBeforeTheLoadKeepsTheStoredDraft() {
        const QString id = m_f->tripId("descarregando");
        const QString rascunho = QStringLiteral(
            R"([{"peixe":"Atum","qtd_lancada":23,"qtd_conferida":21,"conferido":false,"justificativa":"x",)"
            R"("adicionado":false}])");
        m_f->prefs->setString(draftKey(id), rascunho);
        // Holds the hauls back for 300 ms, so the screen below is destroyed before its items can
        // be complete.
        m_f->s.fixture.delay("GET", "/viagens/" + id + "/largadas", 300);
        // Built by hand because open() would wait for the load this test has to interrupt.
        auto s = std::make_unique<ConferenciaScreen>(m_f->start("admin"), m_f->router, id, &m_f->window);
        s.reset();
        // A screen that saved its items on leaving, whether loaded or not, would have replaced the
        // draft with an empty one.
        QCOMPARE(m_f->prefs->getString(draftKey(id)), std::optional<QString>(rascunho));
        m_f->s.fixture.clearFaults();
        s = open("admin", id);
        // The draft's 21 wins over the hauled 23 that an item starts from.
        QCOMPARE(s->itens()[0].qtdTexto, QString("21"));
        QCOMPARE(s->itens()[0].justificativaTexto, QString("x"));
    }

    // A species read that fails says so on the screen.
    void failedSpeciesReadShowsItsMessage() {
        auto s = open("admin", m_f->tripId("descarregando"));
        // Set once the screen has loaded, so the failure meets the read made for the species
        // sheet. The text of this 422 reaches the user as the service wrote it.
        m_f->s.fixture.failWith("GET", "/peixes", 422, QJsonObject{{"message", "Cadastro indisponível"}});
        s->adicionarButton()->click();
        QTRY_COMPARE(m_f->mensagem(), QString("Cadastro indisponível"));
        QCOMPARE(s->itens().size(), 5);
    }

    // A confirm that failed is sent again with its key: one conference, one move of the trip.
    void confirmRetriedAfterAFailureIsBookedOnce() {
        const QString id = m_f->tripId("descarregando");
        auto s = open("admin", id);
        conferirTodos(s.get());
        const QString path = "/viagens/" + id + "/conferencia";
        standin::Fault falha;
        // The fault is used up by the first POST, and the second gets through to the service.
        falha.times = 1;
        falha.status = 503;
        falha.body = R"({"message":"fora do ar"})";
        m_f->s.fixture.setFault("POST", path, falha);
        s->acoes()->confirmar()->click();
        // Unlike the 422 above, a 503 shows the client's own wording and not the "fora do ar" of
        // the body.
        QTRY_COMPARE_WITH_TIMEOUT(m_f->mensagem(),
                                  QString("Servico indisponivel no momento. Tente novamente em instantes."),
                                  10000);
        // The retry waits until the row is no longer busy with the failed attempt.
        QTRY_VERIFY(!s->acoes()->ocupado());
        QVERIFY(!s->isReadOnly());
        QVERIFY(m_f->prefs->getString(draftKey(id))); // the checks were kept as a draft
        s->acoes()->confirmar()->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_f->mensagem(), QString("Conferência confirmada"), 10000);
        const auto posts = m_f->s.fixture.requests("POST", path);
        QCOMPARE(int(posts.size()), 2);
        // The key belongs to the conference being confirmed and not to the click. With a new key,
        // a service that had carried out the first request could not tell the second was a repeat.
        QCOMPARE(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
        QCOMPARE(m_f->status(id), QString("conferencia_fechada"));
    }

    // A stored conference opens read-only; "Editar conferência" sends PUT with the stored date; "Reabrir"
    // removes it and the items come from the hauls again.
    void editKeepsTheStoredDateAndReopenReturnsTheTrip() {
        const QString id = m_f->tripId("descarregando");
        QJsonArray itens;
        for (const auto& [peixe, qtd] : std::vector<std::pair<QString, int>>{
                 {"Atum", 23}, {"Dourado", 40}, {"Galha", 120}, {"Corvina", 60}, {"Espadarte", 2}})
            itens.append(QJsonObject{{"peixe", peixe}, {"qtd_lancada", qtd}, {"qtd_conferida", qtd}});
        // Stored through the service, with a fixed past date: an edit that sent today's date
        // instead of the stored one would show up in the PUT below.
        QCOMPARE(m_f->as("POST", "/viagens/" + id + "/conferencia",
                         json({{"data", "2025-03-12"}, {"itens", itens}}), {{"Idempotency-Key", "conf-1"}})
                     .status,
                 201);
        const QString conferenciaId =
            m_f->as("GET", "/viagens/" + id + "/conferencia").object().value("id").toString();

        auto s = open("admin", id);
        QTRY_VERIFY(s->manutencao()->isVisibleTo(s.get()));
        QVERIFY(s->isReadOnly());
        QVERIFY(!s->acoes()->isVisibleTo(s.get()));
        QVERIFY(!s->cards().first()->qtd()->isEnabled());
        s->manutencao()->editar()->click();
        // Editing unlocks the screen at once, with no answer to wait for; the stored conference
        // changes when the PUT is sent.
        QVERIFY(!s->isReadOnly());
        QCOMPARE(s->acoes()->rotulo(), QString("Atualizar Conferência"));
        ItemConferenciaCard* corvina = s->cards().at(indiceDe(s.get(), "Corvina"));
        corvina->cadeado()->click(); // an editor unchecks a checked item
        QVERIFY(!s->itens()[indiceDe(s.get(), "Corvina")].conferido);
        // 62 against 60 hauled is a difference of +2, so this item needs a justification before it
        // checks again.
        contar(corvina, "62");
        justificar(corvina, "Recontagem");
        corvina->okButton()->click();
        s->acoes()->confirmar()->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_f->mensagem(), QString("Conferência confirmada"), 10000);
        const auto puts = m_f->s.fixture.requests("PUT", "/viagens/" + id + "/conferencia/" + conferenciaId);
        QCOMPARE(int(puts.size()), 1);
        QCOMPARE(QJsonDocument::fromJson(puts.front().body).object().value("data").toString(),
                 QString("2025-03-12"));
        QCOMPARE(m_f->status(id), QString("conferencia_fechada"));
        s.reset();

        s = open("admin", id);
        QTRY_VERIFY(s->manutencao()->reabrir()->isVisibleTo(s.get()));
        // The 62 now comes from the stored conference, as the screen that typed it is gone.
        QCOMPARE(s->itens()[indiceDe(s.get(), "Corvina")].qtdTexto, QString("62"));
        s->manutencao()->reabrir()->click();
        // Waits for the confirmation to be visible, then accepts it. A false result means no
        // dialog came up.
        QVERIFY(m_f->answer(true));
        QTRY_COMPARE_WITH_TIMEOUT(m_f->mensagem(), QString("Conferência reaberta"), 10000);
        QCOMPARE(m_f->status(id), QString("descarregando"));
        QVERIFY(!s->isReadOnly());
        QCOMPARE(s->acoes()->rotulo(), QString("Confirmar Conferência"));
        // Back to the hauled 60: the 62 went with the removed conference, and so did the checks.
        QCOMPARE(s->itens()[indiceDe(s.get(), "Corvina")].qtdTexto, QString("60"));
        QVERIFY(!s->itens()[0].conferido);
    }

    // Who may do what: without "confirmar" no action row; without "editar" no unchecking.
    void permissionsShapeTheScreen() {
        const QString id = m_f->tripId("descarregando");
        // A master may confirm but not edit.
        auto s = open("mestre", id);
        s->cards().first()->okButton()->click();
        QVERIFY(s->itens()[0].conferido);
        s->cards().first()->cadeado()->click();
        // The click on the lock changed nothing, as unchecking takes the edit permission.
        QVERIFY(s->itens()[0].conferido);
        QVERIFY(s->acoes()->isVisibleTo(s.get()));
        s.reset();
        // After the screen, which was built on this container. With it gone, the next open() signs
        // the new role in.
        m_f->container.reset();
        // A partner sees the items and checks them, without the action row.
        s = open("socio", id);
        // The second card is used below because the master checked the first one, and a kept draft
        // could bring that check back and hide its button.
        QVERIFY(!s->acoes()->isVisibleTo(s.get()));
        QVERIFY(s->cards().at(1)->okButton()->isVisibleTo(s->cards().at(1)));
    }

    void statusesOutsideTheConferenceAreReadOnly() {
        auto s = open("admin", m_f->tripId("em_viagem"));
        QVERIFY(s->isReadOnly());
        QVERIFY(s->banner()->isVisibleTo(s.get()));
        QVERIFY(!s->acoes()->isVisibleTo(s.get()));
        QVERIFY(!s->adicionarButton()->isVisibleTo(s.get()));
        QVERIFY(!s->cards().first()->qtd()->isEnabled());
        // Clicked from code although the screen is read-only: the check itself must be refused,
        // not just made hard to reach.
        s->cards().first()->okButton()->click();
        QVERIFY(!s->itens()[0].conferido);
    }

    // The heading names the trip's own boat ("Viagem 81 · Estrela do Sul"), whichever boat is selected:
    // numbers repeat from boat to boat.
    void headingNamesTheTripsBoat_data() {
        QTest::addColumn<QString>("barco");
        QTest::addColumn<QString>("nome");
        QTest::newRow("first boat") << "b1"
                                    << "Estrela do Mar";
        QTest::newRow("second boat") << "b2"
                                     << "Netuno";
    }
    void headingNamesTheTripsBoat() {
        QFETCH(QString, barco);
        QFETCH(QString, nome);
        const QJsonObject v = m_f->trip("descarregando", barco);
        // open() waits for a heading built from the service's data; the comparison below uses the
        // boat's name written out in the row, so a mistake shared by screen and helper still
        // shows.
        auto s = open("admin", v.value("id").toString());
        QCOMPARE(s->scaffold()->subtitle(),
                 QStringLiteral("Viagem %1 · ").arg(v.value("numero").toInt()) + nome);
    }

    void withoutATripNothingIsRead() {
        // Built directly, as open() needs a trip id for its heading.
        auto s =
            std::make_unique<ConferenciaScreen>(m_f->start("admin"), m_f->router, std::nullopt, &m_f->window);
        s->show();
        QTRY_COMPARE(s->scaffold()->subtitle(), QString("Nenhuma viagem selecionada"));
        QCOMPARE(s->vazio()->text(), QString("Abra uma viagem para conferir a produção."));
        QVERIFY(s->vazio()->isVisibleTo(s.get()));
        QVERIFY(!s->acoes()->isVisibleTo(s.get()));
    }
};

// Supplies the main() and the QApplication that widgets need. The .moc include follows because a
// Q_OBJECT class declared in a .cpp has its meta-object code compiled in there.
QTEST_MAIN(TstConferenciaScreenStandin)
#include "tst_conferencia_screen_standin.moc"
