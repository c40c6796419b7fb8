#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/producao_screen.h"
#include "features/viagens/presentation/widgets/consolidado_card.h"
#include "features/viagens/presentation/widgets/largada_card.h"
#include "features/viagens/presentation/widgets/peixe_linha.h"
#include "features/viagens/presentation/widgets/producao_action_bar.h"
#include "features/viagens/presentation/widgets/somente_leitura_banner.h"
#include "producao_tela_standin.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_text_field.h"
#include "support/wait.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// The production screen against the stand-in: what a user at sea reads and changes, what reaches the
// service, and what the user reads when it refuses.
class TstProducaoScreenStandin : public QObject {
    Q_OBJECT

    std::unique_ptr<ProducaoTelaStandin> m_f;

    // Shows the screen without waiting for any data, so a test can watch the loading, error or
    // no-trip state itself. It takes the window's size at this moment, so a test that wants
    // another width resizes the window first. The connection keeps the latest dialog in the
    // fixture, where a question opened by a later click can be found.
    std::unique_ptr<ProducaoScreen> open(const QString& role, const std::optional<QString>& id) {
        auto s = std::make_unique<ProducaoScreen>(m_f->start(role), m_f->router, id, &m_f->window);
        connect(s.get(), &ProducaoScreen::dialogOpened, this, [this](QDialog* d) { m_f->lastDialog = d; });
        s->resize(m_f->window.size());
        s->show();
        return s;
    }
    // Opens a trip and waits for its hauls and its heading.
    std::unique_ptr<ProducaoScreen> openTrip(const QString& role, const QString& id) {
        auto s = open(role, id);
        // The heading names the trip's own boat, not the one selected.
        const QString heading = m_f->heading(id);
        // Both conditions are needed: the loading sign can be hidden while the heading is not yet
        // that of this trip. After ten seconds this only warns and still returns the screen, so
        // the failure shows in the caller's own checks.
        if (!testsupport::waitFor(
                [&] {
                    return !s->carregando()->isVisibleTo(s.get()) && s->scaffold()->subtitle() == heading;
                },
                10000))
            qWarning("the trip did not load");
        return s;
    }
    // Emits activated() itself because Qt sends that signal for a user's choice only, not when
    // code sets the index. If the species never arrives, the macro marks the test as failed but
    // returns from this helper alone; the caller runs on.
    static void escolher(LargadaCard* card, int linha, const QString& peixe) {
        QComboBox* combo = card->linhas().at(linha)->peixe();
        // The species arrive on their own.
        QTRY_VERIFY2(combo->findText(peixe) >= 0, qPrintable(peixe));
        Q_EMIT combo->activated(combo->findText(peixe));
    }
    // Types with real key events so the field's own input handling runs. The old text is selected
    // and removed first, so an empty texto leaves the count blank instead of unchanged.
    static void digitar(LargadaCard* card, int linha, const QString& texto) {
        QLineEdit* e = card->linhas().at(linha)->qtd()->lineEdit();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }
    // Opens a new haul with one line and waits for its card.
    LargadaCard* novaLargada(ProducaoScreen* s, const QString& peixe, const QString& qtd) {
        // Counted before the click, since the card is awaited as one more than this.
        const int antes = int(s->cards().size());
        s->acoes()->novaLargada()->click();
        // Gives null on a timeout; callers check the pointer before using the card.
        if (!testsupport::waitFor([&] { return s->cards().size() == antes + 1; }))
            return nullptr;
        // A new haul goes to the end of the list, so the last card is the one just opened.
        LargadaCard* card = s->cards().last();
        escolher(card, 0, peixe);
        digitar(card, 0, qtd);
        return card;
    }
    // Visibility is judged relative to w, so labels inside a folded or hidden part are left out
    // even though they still exist as children.
    QStringList textosVisiveis(QWidget* w) {
        QStringList out;
        for (auto* l : w->findChildren<QLabel*>())
            if (l->isVisibleTo(w))
                out.append(l->text());
        return out;
    }

private Q_SLOTS:
    // Qt Test calls this before every data row as well as every test, so hauls booked or trips
    // closed by one row do not reach the next.
    void init() { m_f = std::make_unique<ProducaoTelaStandin>(); }
    // Runs after the test function has returned, when its local screen is already destroyed.
    // Dropping the fixture earlier would take the window away from under the screen.
    void cleanup() { m_f.reset(); }

    // The seeded hauls read back collapsed with their forecast; money only with the financial view.
    void savedHaulsShowTheirForecast_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("resumo");
        QTest::addColumn<QStringList>("consolidado");
        // Fish without a forecast count in the units but add neither weight nor money to the
        // total: 23 + 40 + 120 + 60 + 2 = 245 un, 736 + 256 = 992 kg, and 20.976,00 + 5.094,40 =
        // R$ 26.070,40.
        QTest::newRow("admin") << "admin"
                               << "174 un · 704 kg · R$ 17.862,40"
                               << QStringList{"Atum: 23 un · 736 kg · R$ 20.976,00",
                                              "Dourado: 40 un · 256 kg · R$ 5.094,40",
                                              "Galha: 120 un · — kg · — R$",
                                              "Corvina: 60 un · — kg · — R$",
                                              "Espadarte: 2 un · — kg · — R$",
                                              "TOTAL: 245 un · 992 kg · R$ 26.070,40"};
        QTest::newRow("without the financial view")
            << "mestre"
            << "174 un · 704 kg"
            << QStringList{"Atum: 23 un · 736 kg",  "Dourado: 40 un · 256 kg", "Galha: 120 un · — kg",
                           "Corvina: 60 un · — kg", "Espadarte: 2 un · — kg",  "TOTAL: 245 un · 992 kg"};
    }
    void savedHaulsShowTheirForecast() {
        QFETCH(QString, role);
        QFETCH(QString, resumo);
        QFETCH(QStringList, consolidado);
        auto s = openTrip(role, m_f->tripId("em_viagem"));
        QTRY_COMPARE(s->cards().size(), 2);
        LargadaCard* primeira = s->cards().first();
        QCOMPARE(primeira->titulo(), QString("Largada 1"));
        QVERIFY(!primeira->expandida());
        QTRY_COMPARE(primeira->resumo(), resumo); // the forecast arrives on its own
        // Compared without a wait, which relies on the line above: once the first haul shows its
        // weight, the forecast has arrived.
        QCOMPARE(s->consolidado()->linhas(), consolidado);
        QVERIFY(s->acoes()->isVisibleTo(s.get()));

        // Expanded: the column heading and the line chips follow the financial view as well.
        primeira->expandirButton()->click();
        QTRY_VERIFY(primeira->corpo()->isVisibleTo(primeira));
        const bool financeiro = role == "admin";
        QCOMPARE(primeira->cabecalhoColunas(),
                 financeiro ? QString("Peixe · Qtd · Peso previsto · Preço/kg · Total previsto")
                            : QString("Peixe · Qtd · Peso previsto"));
        // The total is weight times price per kilo: 448 × 28,50 = 12.768,00. Without the financial
        // view the price and total chips are absent, not blank.
        QCOMPARE(primeira->linhas().first()->chips(),
                 (financeiro ? QStringList{"448 kg", "R$ 28,50/kg", "R$ 12.768,00"} : QStringList{"448 kg"}));
        // Galha: no forecast, shown by its dashes; its name stays though the by-product is never offered.
        QCOMPARE(primeira->linhas().at(2)->peixe()->currentText(), QString("Galha"));
        QCOMPARE(primeira->linhas().at(2)->chips(),
                 (financeiro ? QStringList{"— kg", "— R$/kg", "— R$"} : QStringList{"— kg"}));
        // Looks through the visible labels of the whole screen, so an amount that slips in outside
        // the cards checked above fails too, with its text in the message.
        if (!financeiro)
            for (const QString& t : textosVisiveis(s.get()))
                QVERIFY2(!t.contains("R$"), qPrintable(t));
    }

    // A create whose first attempt fails is sent again with the same key and booked once; after the success
    // the haul holds a new key and, for a user who may not edit saved hauls, locks.
    void haulSavedAfterFailedAttemptIsBookedOnce_data() {
        QTest::addColumn<bool>("respostaPerdida");
        QTest::newRow("service unavailable") << false;
        QTest::newRow("saved but the answer lost") << true;
    }
    // Both rows fail the first attempt only. In one the service never books the haul, in the other
    // it does but the client cannot know; from the client's side the right answer is the same, to
    // repeat the request under the same key.
    void haulSavedAfterFailedAttemptIsBookedOnce() {
        QFETCH(bool, respostaPerdida);
        const QString id = m_f->tripId("em_viagem");
        auto s = openTrip("mestre", id);
        QTRY_COMPARE(s->cards().size(), 2);
        LargadaCard* card = novaLargada(s.get(), "Atum", "10");
        QVERIFY(card);
        QCOMPARE(card->titulo(), QString("Largada 3"));
        QVERIFY(!s->acoes()->novaLargada()->isEnabled()); // one unsaved haul at a time
        // The forecast follows from the count: the seeded tuna weighs 736 kg for 23 fish, 32 kg
        // each, so 10 fish give 320 kg.
        QTRY_COMPARE(card->linhas().first()->chips(), QStringList{"320 kg"});
        QCOMPARE(card->salvarButton()->text(), QString("Salvar Largada 3"));
        // Taken before the first attempt, so that every later request can be compared with it.
        const QString chave = s->largadas().last().idempotencyKey;

        const QString path = "/viagens/" + id + "/largada";
        standin::Fault falha;
        falha.times = 1;
        if (respostaPerdida) {
            // The request is handled and the haul stored, then the answer is cut off. Without the
            // key a repeat would store a second haul.
            falha.dropAfterHandling = true;
        } else {
            falha.status = 503;
            falha.body = R"({"message":"fora do ar"})";
        }
        m_f->s.fixture.setFault("POST", path, falha);
        // Clicks until the success text appears, three times at most, so the test does not fix how
        // many clicks the repeat takes. The save must have ended before the next round, or the
        // click would fall into a running one.
        for (int tentativa = 0; tentativa < 3 && m_f->mensagem() != "Largada 3 salva"; ++tentativa) {
            card->salvarButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(!s->isSalvando(), 15000);
            // Only the refused attempt has a certain outcome to check here: the haul is still
            // unsaved and has kept its key for the repeat.
            if (tentativa == 0 && !respostaPerdida) {
                QCOMPARE(m_f->mensagem(), QString("Servico indisponivel no momento. Tente novamente em "
                                                  "instantes."));
                QCOMPARE(card->salvarButton()->text(), QString("Salvar Largada 3")); // still unsaved
                QCOMPARE(s->largadas().last().idempotencyKey, chave);
            }
        }
        QCOMPARE(m_f->mensagem(), QString("Largada 3 salva"));
        const auto posts = m_f->s.fixture.requests("POST", path);
        // At least two requests prove that a repeat really happened; with a single one the key
        // comparison would show nothing.
        QVERIFY(posts.size() >= 2);
        for (const auto& p : posts)
            QCOMPARE(p.header("Idempotency-Key"), chave);
        // Two seeded hauls and one new one: a fourth would mean that the repeat was booked again.
        QCOMPARE(m_f->as("GET", "/viagens/" + id + "/largadas").json.toArray().size(), 3);

        const LargadaEntry salva = s->largadas().last();
        QVERIFY(salva.id && salva.salva && !salva.expanded);
        QVERIFY(salva.idempotencyKey != chave);
        QVERIFY(card->bloqueada()); // a master enters hauls but does not edit saved ones
        QCOMPARE(card->selo(), QString("Salva"));
        QVERIFY(card->seloComCadeado());
        QVERIFY(s->acoes()->novaLargada()->isEnabled());
    }

    // A haul entered and saved by the keys alone: Enter on "+ Nova Largada" (which turns itself off while
    // the haul is open) takes the keys into the new haul's first line, not on to "Encerrar Produção"; the
    // save folds the haul (and hides its button for a master) and the keys stay on the haul, never thrown
    // to the window's first stop or out of the page.
    void haulByKeysKeepsTheKeysOnIt_data() {
        QTest::addColumn<QString>("papel");
        QTest::addColumn<int>("largura");
        QTest::newRow("master 1280") << "mestre" << 1280;
        QTest::newRow("master 400") << "mestre" << 400;
        QTest::newRow("owner 1280") << "dono" << 1280;
        QTest::newRow("owner 400") << "dono" << 400;
    }
    void haulByKeysKeepsTheKeysOnIt() {
        QFETCH(QString, papel);
        QFETCH(int, largura);
        // Has to come before openTrip, because the screen copies the window's size when it opens.
        m_f->window.resize(largura, 860);
        // Keyboard focus belongs to the active window; without one, focusWidget() would be null
        // and the checks below would have nothing to compare.
        QApplication::setActiveWindow(&m_f->window);
        const QString id = m_f->tripId("em_viagem");
        auto s = openTrip(papel, id);
        QTRY_COMPARE(s->cards().size(), 2);
        QStringList fora; // where the keys went outside the page
        connect(qApp, &QApplication::focusChanged, s.get(), [&](QWidget*, QWidget* agora) {
            // Focus passing to no widget at all is not recorded here; the null check on foco at
            // the end catches it if it lasts.
            if (agora && !s->isAncestorOf(agora))
                fora << QString::fromLatin1(agora->metaObject()->className()) + " " + agora->objectName();
        });

        AppButton* nova = s->acoes()->novaLargada();
        nova->setFocus(Qt::TabFocusReason);
        QTest::keyClick(nova, Qt::Key_Return);
        QTRY_COMPARE(s->cards().size(), 3);
        LargadaCard* card = s->cards().last();
        // The cast gives both sides the same type, which QCOMPARE requires.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(card->linhas().first()->peixe()));
        QVERIFY(QApplication::focusWidget() != s->acoes()->encerrar());

        QComboBox* peixe = card->linhas().first()->peixe();
        // Keys typed before the species are loaded would find nothing to match.
        QTRY_VERIFY(peixe->findText("Atum") >= 0);
        QTest::keyClicks(peixe, "Atum");
        QTRY_COMPARE(s->largadas().last().peixes.first().peixe, QString("Atum"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(card->linhas().first()->qtd()->lineEdit()));
        QTest::keyClicks(QApplication::focusWidget(), "10");
        QStringList passos;
        // The number of stops before the save button depends on the layout, so the loop tabs until
        // it gets there. The limit of 60 ends it if the button is never reached, and the names
        // collected in passos then show the path taken.
        for (int i = 0; i < 60 && QApplication::focusWidget() != card->salvarButton(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            passos << QApplication::focusWidget()->objectName();
        }
        QVERIFY2(QApplication::focusWidget() == card->salvarButton(), qPrintable(passos.join(", ")));
        QTest::keyClick(card->salvarButton(), Qt::Key_Return);
        QTRY_COMPARE(m_f->mensagem(), QString("Largada 3 salva"));
        QTRY_VERIFY(!card->corpo()->isVisible()); // folded once its animation ends
        // Lets pending events run before the focus is read, since folding the haul can still move
        // it.
        testsupport::settle();
        QWidget* foco = QApplication::focusWidget();
        QVERIFY2(
            foco && card->isAncestorOf(foco),
            qPrintable(foco ? QString::fromLatin1(foco->metaObject()->className()) + " " + foco->objectName()
                            : QStringLiteral("no focus")));
        // Staying inside the card is not enough: focus on a hidden or disabled widget would leave
        // the user's next key without effect.
        QVERIFY(foco->isVisible() && foco->isEnabled());
        QVERIFY2(fora.isEmpty(), qPrintable(fora.join(", ")));
    }

    // Hauls that could not be read are said, with "Tentar novamente", never shown as a trip without hauls;
    // the retry reads them again and shows them.
    void failedHaulsReadOffersRetry() {
        const QString id = m_f->tripId("em_viagem");
        // Set before the screen opens, so its very first read of the hauls fails.
        m_f->s.fixture.failWith("GET", "/viagens/" + id + "/largadas", 500, QJsonObject{{"message", "fora"}});
        auto s = open("admin", id);
        auto* secao = s->findChild<AppAsyncSectionBase*>(QStringLiteral("secaoLargadas"));
        QVERIFY(secao);
        QTRY_COMPARE(secao->state(), AppAsyncSectionBase::State::Error);
        QVERIFY(secao->errorState()->isVisibleTo(s.get()));
        // The text for a trip without hauls must stay hidden, as a failed read says nothing about
        // whether hauls exist.
        QVERIFY(!s->findChild<QLabel*>(QStringLiteral("vazio"))->isVisibleTo(s.get()));
        // Lifted before the click, so the retry meets a working service.
        m_f->s.fixture.clearFaults();
        QTest::mouseClick(secao->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(s->cards().size(), 2);
        QCOMPARE(secao->state(), AppAsyncSectionBase::State::Data);
    }

    // For a 409 the user reads the service's own message word for word. This differs from the 503
    // in the repeated-save test, where the body's text gives way to a general one.
    void serviceRefusalShowsItsText() {
        const QString id = m_f->tripId("em_viagem");
        auto s = openTrip("admin", id);
        QTRY_COMPARE(s->cards().size(), 2);
        LargadaCard* card = novaLargada(s.get(), "Dourado", "4");
        QVERIFY(card);
        m_f->s.fixture.failWith("POST", "/viagens/" + id + "/largada", 409,
                                QJsonObject{{"message", "Viagem bloqueada para produção."}});
        card->salvarButton()->click();
        QTRY_COMPARE(m_f->mensagem(), QString("Viagem bloqueada para produção."));
        // The refused haul stays on the screen as unsaved, with its lines, which the next step
        // goes on to use.
        QVERIFY(!s->largadas().last().salva);

        // A line with a species and no count is not a haul.
        digitar(card, 0, "");
        card->salvarButton()->click();
        // No wait is needed: the missing count is found before any request is sent, so the message
        // is there as soon as the click returns.
        QCOMPARE(m_f->mensagem(), QString("Adicione pelo menos um peixe com quantidade"));
    }

    // An admin changes a saved haul, removes a line after the question, and deletes the first haul; the
    // others keep their numbers and the next haul takes the number after the highest one.
    void editAndDeleteHauls() {
        const QString id = m_f->tripId("em_viagem");
        auto s = openTrip("admin", id);
        QTRY_COMPARE(s->cards().size(), 2);
        LargadaCard* segunda = s->cards().at(1);
        segunda->expandirButton()->click();
        QTRY_VERIFY(segunda->corpo()->isVisibleTo(segunda));
        QCOMPARE(segunda->salvarButton()->text(), QString("Atualizar Largada 2"));
        segunda->linhas().at(2)->remover()->click();
        QVERIFY(m_f->answer(true));
        QTRY_COMPARE(segunda->linhas().size(), 2);
        QCOMPARE(segunda->selo(), QString("Alterada"));
        // The removed third line held two fish without a forecast, so only the units drop, from 71
        // to 69. Weight and money come from the nine tuna: 9 × 32 = 288 kg, and 288 × 28,50 =
        // 8.208,00.
        QCOMPARE(segunda->subtotal(), QString("69 un · 288 kg · R$ 8.208,00"));
        segunda->salvarButton()->click();
        QTRY_COMPARE(m_f->mensagem(), QString("Largada 2 salva"));
        // A saved haul must not go out through the create route, or the service would get it as a
        // new one.
        QCOMPARE(m_f->s.fixture.requestCount("POST", "/viagens/" + id + "/largada"), 0);
        const QJsonArray guardadas = m_f->as("GET", "/viagens/" + id + "/largadas").json.toArray();
        QCOMPARE(guardadas.at(1).toObject().value("tripulacao").toArray().size(), 2);

        s->cards().first()->excluirButton()->click();
        QVERIFY(m_f->answer(true));
        QTRY_COMPARE(m_f->mensagem(), QString("Largada excluída"));
        QCOMPARE(s->cards().size(), 1);
        QCOMPARE(s->cards().first()->titulo(), QString("Largada 2"));
        QCOMPARE(m_f->as("GET", "/viagens/" + id + "/largadas").json.toArray().size(), 1);
        s->acoes()->novaLargada()->click();
        QTRY_COMPARE(s->cards().size(), 2);
        // One haul is left, numbered 2, so the next takes 2 + 1 = 3. Numbering by the count of
        // cards would give a second "Largada 2".
        QCOMPARE(s->cards().last()->titulo(), QString("Largada 3"));
        QCOMPARE(m_f->mensagem(), QString("Largada 3 aberta"));
    }

    // Closing needs every haul saved (checked after the question); then the trip is unloading, and only an
    // administrator still changes its production.
    void closingProductionNeedsEveryHaulSaved_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("segueEditavel");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("owner, not admin") << "dono" << false;
    }
    // Walks one trip through the refusal, the discarded haul, the cancelled question and the real
    // closing. The order matters: the unsaved haul has to be gone before the last attempt can
    // pass.
    void closingProductionNeedsEveryHaulSaved() {
        QFETCH(QString, role);
        QFETCH(bool, segueEditavel);
        const QString id = m_f->tripId("em_viagem");
        auto s = openTrip(role, id);
        QTRY_COMPARE(s->cards().size(), 2);
        LargadaCard* nova = novaLargada(s.get(), "Atum", "3");
        QVERIFY(nova);
        s->acoes()->encerrar()->click();
        QVERIFY(m_f->answer(true));
        QTRY_COMPARE(m_f->mensagem(), QString("Salve todas as largadas antes de encerrar produção"));
        // The unsaved haul is found on the client's side; the service is not asked to close
        // anything.
        QCOMPARE(m_f->s.fixture.requestCount("POST", "/viagens/" + id + "/encerrar-producao"), 0);

        // A haul never saved goes without a request.
        nova->excluirButton()->click();
        QVERIFY(m_f->answer(true));
        QTRY_COMPARE(s->cards().size(), 2);
        QCOMPARE(m_f->s.fixture.requestCount("DELETE", "/viagens/" + id + "/largadas/"), 0);

        s->acoes()->encerrar()->click();
        QVERIFY(m_f->answer(false)); // "Cancelar" sends nothing
        s->acoes()->encerrar()->click();
        QVERIFY(m_f->answer(true));
        QTRY_COMPARE_WITH_TIMEOUT(m_f->mensagem(), QString("Produção encerrada"), 10000);
        QCOMPARE(m_f->status(id), QString("descarregando"));
        // The new status reaches the screen after the message, hence the wait. The checks that
        // follow are one rule seen in three places: banner shown, action bar hidden and cards
        // locked go together.
        QTRY_COMPARE(s->isReadOnly(), !segueEditavel);
        QCOMPARE(s->banner()->isVisibleTo(s.get()), !segueEditavel);
        QCOMPARE(s->acoes()->isVisibleTo(s.get()), segueEditavel);
        QCOMPARE(s->cards().first()->bloqueada(), !segueEditavel);
    }

    // An empty trip is refused with the same text as one with unsaved hauls, so the check asks for
    // at least one haul and not just for none unsaved.
    void closingProductionWithoutHaulsIsRefused() {
        const QString id = m_f->tripId("em_viagem", "b2");
        // The hauls are deleted straight at the service before the screen opens, so the screen's
        // first read already finds the trip empty.
        for (const QJsonValue& l : m_f->as("GET", "/viagens/" + id + "/largadas").json.toArray())
            QCOMPARE(m_f->as("DELETE", "/viagens/" + id + "/largadas/" + l.toObject().value("id").toString())
                         .status,
                     204);
        auto s = openTrip("admin", id);
        QTRY_VERIFY(s->vazio()->isVisibleTo(s.get()));
        QCOMPARE(s->vazio()->text(), QString("Nenhuma largada lançada."));
        QVERIFY(!s->consolidado()->isVisibleTo(s.get()));
        s->acoes()->encerrar()->click();
        QVERIFY(m_f->answer(true));
        QTRY_COMPARE(m_f->mensagem(), QString("Salve todas as largadas antes de encerrar produção"));
        QCOMPARE(m_f->status(id), QString("em_viagem"));
    }

    // Takes the status and role combinations through a real sign-in and a loaded trip. The
    // "fechada" rows show the two rights crossing over: the owner may edit where the admin may
    // not, the reverse of unloading.
    void closedStatusesOpenReadOnly_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("open trip") << "aberta"
                                   << "admin" << true;
        QTest::newRow("unloading, admin") << "descarregando"
                                          << "admin" << false;
        QTest::newRow("unloading, master") << "descarregando"
                                           << "mestre" << true;
        QTest::newRow("closed, owner") << "fechada"
                                       << "dono" << false;
        QTest::newRow("closed, admin") << "fechada"
                                       << "admin" << true;
    }
    void closedStatusesOpenReadOnly() {
        QFETCH(QString, status);
        QFETCH(QString, role);
        QFETCH(bool, readOnly);
        auto s = openTrip(role, m_f->tripId(status));
        // Waits because the screen can only decide once the trip's status is known; the widgets
        // checked below follow from that decision.
        QTRY_COMPARE(s->isReadOnly(), readOnly);
        QCOMPARE(s->banner()->isVisibleTo(s.get()), readOnly);
        QCOMPARE(s->acoes()->isVisibleTo(s.get()), !readOnly);
        for (LargadaCard* c : s->cards()) {
            QCOMPARE(c->bloqueada(), readOnly);
            QCOMPARE(c->excluirButton()->isVisibleTo(c), !readOnly);
        }
    }

    // Leaving while a create is on its way: no crash, and the trip's hauls holder still hears of it.
    void closingTheScreenWhileASaveIsInFlight() {
        const QString id = m_f->tripId("em_viagem");
        auto s = openTrip("admin", id);
        QTRY_COMPARE(s->cards().size(), 2);
        ProviderContainer& c = *m_f->container;
        // Reads the holder once while the screen is open, fixing its starting point at two hauls,
        // so the three expected later can only come from the save.
        QCOMPARE(testsupport::await(c.future(viagemLargadasProvider(id))).size(), 2);
        LargadaCard* card = novaLargada(s.get(), "Atum", "5");
        QVERIFY(card);
        // Holds the answer back for 400 ms, long enough for the screen to be destroyed while the
        // request is still open.
        m_f->s.fixture.delay("POST", "/viagens/" + id + "/largada", 400);
        card->salvarButton()->click();
        // Deletes the screen and its cards; card and the other pointers into it must not be used
        // after this line.
        s.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_f->s.fixture.requestCount("POST", "/viagens/" + id + "/largada"), 1,
                                  5000);
        // The container belongs to the fixture and outlives the screen, so the hauls can still be
        // read from it: two seeded plus the one saved.
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::await(c.future(viagemLargadasProvider(id))).size(), 3, 5000);
    }

    // A count typed while the create is on its way was not sent: the haul keeps it, unsaved, for the update.
    void linesChangedDuringASaveStayUnsaved() {
        const QString id = m_f->tripId("em_viagem");
        auto s = openTrip("admin", id);
        QTRY_COMPARE(s->cards().size(), 2);
        LargadaCard* card = novaLargada(s.get(), "Atum", "5");
        QVERIFY(card);
        // The delay opens the gap in which the count changes: 5 has been sent, 7 is typed, and
        // only then does the success for 5 arrive.
        m_f->s.fixture.delay("POST", "/viagens/" + id + "/largada", 500);
        card->salvarButton()->click();
        digitar(card, 0, "7");
        QTRY_COMPARE_WITH_TIMEOUT(m_f->mensagem(), QString("Largada 3 salva"), 5000);
        // The success marks the haul as stored but not as up to date, so the seal says changed and
        // the button offers an update instead of a second create.
        QCOMPARE(card->selo(), QString("Alterada"));
        QCOMPARE(card->salvarButton()->text(), QString("Atualizar Largada 3"));
        QCOMPARE(card->linhas().first()->qtd()->text(), QString("7"));
        card->salvarButton()->click();
        QTRY_VERIFY(s->largadas().last().salva);
        // Still a single create after two saves: the second one went out as an update of the same
        // haul.
        QCOMPARE(m_f->s.fixture.requestCount("POST", "/viagens/" + id + "/largada"), 1);
        const QJsonArray guardadas = m_f->as("GET", "/viagens/" + id + "/largadas").json.toArray();
        QCOMPARE(guardadas.size(), 3);
        // The new haul is third in the stored list, and its first line must hold the later count
        // of 7 and not the 5 of the create.
        QCOMPARE(
            guardadas.at(2).toObject().value("tripulacao").toArray().at(0).toObject().value("qtd").toDouble(),
            7.0);
    }

    // With no trip id the screen has to explain itself in the heading and the empty text instead
    // of loading.
    void withoutATripNothingIsRead() {
        auto s = open("admin", std::nullopt);
        QTRY_COMPARE(s->scaffold()->subtitle(), QString("Nenhuma viagem selecionada"));
        QCOMPARE(s->vazio()->text(), QString("Abra uma viagem para lançar produção."));
        // Called on the screen itself and not through the button, so the refusal is checked in the
        // method, whatever state the action bar is in.
        s->novaLargada();
        QCOMPARE(m_f->mensagem(), QString("Abra uma viagem para lançar produção"));
        QVERIFY(s->cards().isEmpty());
    }
};

QTEST_MAIN(TstProducaoScreenStandin)
#include "tst_producao_screen_standin.moc"
