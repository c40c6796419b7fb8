#include "app/app_routes.h"
#include "core/auth/session_providers.h"
#include "core/clock/clock_providers.h"
#include "core/http/http_client_provider.h"
#include "core/router/router.h"
#include "despesas_standin.h"
#include "features/barcos/data/selected_barco.h"
#include "features/financeiro/presentation/viagem/fechar_viagem_dialog.h"
#include "features/financeiro/presentation/viagem/viagem_financeiro_screen.h"
#include "features/viagens/presentation/viagem_areas.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "support/wait.h"

#include <QComboBox>
#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

// The trip financial screen against the stand-in over HTTP: what reaches the service for each action, what
// the user reads, and what each status of the trip shows.
class TstViagemFinanceiroScreen : public QObject {
    Q_OBJECT

    struct SemBarco : SelectedBarcoNotifier {
        // No boat is chosen, so the screen has to work from its trip id alone.
        std::optional<QString> build(Ref) override { return std::nullopt; }
    };

    std::unique_ptr<DespesasTela> m_b;
    DespesasStandin* m_s = nullptr;
    // Set by open() and null until then, so a test that needs the container must call open()
    // first.
    ProviderContainer* m_container = nullptr;
    // Follows the last dialog the screen announced and turns null by itself when that dialog is
    // destroyed. Clear it before an action that opens another one, or a wait could be met by the
    // old dialog.
    QPointer<QDialog> m_lastDialog;

    // The latest message, kept after its seconds on screen (each test has a host of its own).
    QString mensagem() const { return m_b->mensagem(); }

    // The screen with `login` signed in, taken for the account's owner or not; `papelTexto` "<erro>": a role
    // that cannot be read.
    std::unique_ptr<ViagemFinanceiroScreen> open(const std::optional<QString>& id,
                                                 const QString& login = "admin", bool dono = false,
                                                 bool novaDespesa = false,
                                                 const QString& papelTexto = "admin") {
        std::vector<Override> extra{
            selectedBarcoProvider.overrideWith([] { return std::make_unique<SemBarco>(); })};
        if (papelTexto == QStringLiteral("<erro>"))
            extra.push_back(currentPapelProvider.overrideWith([](Ref) -> QCoro::Task<std::optional<QString>> {
                // The throw ends the body, but the co_return after it is what makes the lambda a
                // coroutine: the exception then travels in the task, as a failed read would,
                // instead of leaving the call directly.
                throw std::runtime_error("papel");
                co_return std::nullopt;
            }));
        // The sign-in comes before the screen is built, because the screen takes the container it
        // returns. The overrides must be in place by then too.
        m_container = &m_b->signInAs(login, dono, std::move(extra));
        auto s = std::make_unique<ViagemFinanceiroScreen>(*m_container, m_b->router, id, novaDespesa,
                                                          &m_b->window);
        // Connected before the screen is shown, so no dialog can open unnoticed.
        connect(s.get(), &ViagemFinanceiroScreen::dialogOpened, this,
                [this](QDialog* d) { m_lastDialog = d; });
        s->resize(m_b->window.size());
        s->show();
        // With an id, the router is put on the matching address; without one it stays where it was
        // and the test navigates itself.
        if (id)
            m_b->router.go("/viagens/" + *id + "/financeiro");
        return s;
    }

    static bool carregada(ViagemFinanceiroScreen* s) {
        // Access must be resolved, and a section that does not exist counts as loaded; otherwise a
        // screen without a trip or without rights would never be ready. An existing section must
        // be in the Data state, so one in error keeps the wait going until it times out.
        return s->acessoResolvido() &&
               (!s->viagemSection() || s->viagemSection()->state() == AppAsyncSectionBase::State::Data) &&
               (!s->despesasSection() || s->despesasSection()->state() == AppAsyncSectionBase::State::Data);
    }

    // Picks `texto` once the combo's register has brought it.
    static void escolher(QComboBox* combo, const QString& texto) {
        // The test is > 0 and not >= 0: index 0 is the entry the form falls back to when emptied,
        // never a choice to pick. The list is filled from the service, hence the wait.
        QTRY_VERIFY2(combo->findText(texto) > 0, qPrintable(texto));
        const int i = combo->findText(texto);
        combo->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, so it is sent by hand after
        // setting the index.
        Q_EMIT combo->activated(i);
    }

    void preencher(ViagemFinanceiroScreen* s, const QString& categoria, const QString& valor) {
        // The form appears once the open phase is known, so it is awaited before anything is
        // filled in.
        QTRY_VERIFY(s->form()->isVisible());
        escolher(s->form()->categoria(), categoria);
        s->form()->valor()->setText(valor);
    }

    // The icon of one expense row, found afresh: a row is rebuilt when the list changes.
    static QToolButton* icone(ViagemFinanceiroScreen* s, const QString& despesaId, const char* nome) {
        // Gives null when either the row or the icon is missing, so callers wait for a non-null
        // result before they click.
        auto* row = s->findChild<QWidget*>("despesa_" + despesaId);
        return row ? row->findChild<QToolButton*>(nome) : nullptr;
    }

    QStringList chavesPost(const QString& path) const {
        // Collects one entry per request received, repeats included, in the order of the log. A
        // request without the header should leave an empty text in its place, so the list length
        // is also the number of attempts.
        QStringList out;
        for (const auto& r : m_s->fixture.requests("POST", path))
            out << r.header("Idempotency-Key");
        return out;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each row of a data-driven one, so
    // no row sees the expenses another has written.
    void init() {
        m_b = std::make_unique<DespesasTela>();
        m_s = &m_b->s;
    }
    void cleanup() { m_b.reset(); }

    // A save whose answer was lost is repeated with its key and booked once; the next expense gets a new
    // key; the list, the total and the form follow.
    void savedAfterDroppedAnswerIsBookedOnce() {
        const QJsonObject trip = m_s->trip("aberta");
        const QString id = trip.value("id").toString();
        // Count and total are taken before the screen opens, so the checks below measure the
        // change and do not depend on the starting data.
        const int antes = int(m_s->despesas(id).size());
        double totalAntes = 0;
        for (const QJsonValue& v : m_s->despesas(id))
            totalAntes += v.toObject().value("valor").toDouble();
        auto s = open(id);
        QTRY_VERIFY(carregada(s.get()));
        // The screen has one form and moves it into the section of the open phase; its parent
        // therefore tells where an expense would be posted.
        QCOMPARE(s->form()->parentWidget(), static_cast<QWidget*>(s->secao(viagem_financeiro::kPreSaida)));

        // The checks come first and send nothing.
        s->form()->salvar()->click();
        // Compared without waiting, as the check answers during the click.
        QCOMPARE(mensagem(), QString("Selecione uma categoria"));
        preencher(s.get(), "Gelo", "0,00");
        s->form()->salvar()->click();
        QCOMPARE(mensagem(), QString("Informe um valor válido"));
        // Two refused clicks and still no POST.
        QCOMPARE(m_s->fixture.requestCount("POST", "/despesas"), 0);

        preencher(s.get(), "Gelo", "1.234,56");
        escolher(s->form()->fornecedor(), "Gelo Sul");
        escolher(s->form()->formaPagamento(), "PIX");
        s->form()->observacao()->setText("  escamas ");
        standin::Fault drop;
        // The service handles the request and then drops the answer, once. The expense is already
        // booked while the client cannot know it, which is the case the key exists for.
        drop.dropAfterHandling = true;
        drop.times = 1;
        m_s->fixture.setFault("POST", "/despesas", drop);
        s->form()->salvar()->click();
        // The save button being enabled again marks the end of the attempt, whether it worked or
        // not.
        QTRY_VERIFY(s->form()->salvar()->isEnabled());
        // Two courses are accepted. If the request was repeated below the screen, success is
        // already showing; if not, the user reads an error and clicks again. The checks after this
        // hold for both.
        if (mensagem() != QStringLiteral("Despesa lançada")) {
            // The lost answer reached the user: nothing typed is lost, and the retry repeats the key.
            QVERIFY2(!mensagem().isEmpty() && !mensagem().startsWith("Exception: "), qPrintable(mensagem()));
            QCOMPARE(s->form()->valor()->text(), QString("1.234,56"));
            s->form()->salvar()->click();
        }
        QTRY_COMPARE(mensagem(), QString("Despesa lançada"));
        const QStringList chaves = chavesPost("/despesas");
        QVERIFY(chaves.size() >= 2); // the first answer really was lost
        // Each key must equal the first. With two requests under one key the count is 2 and so is
        // the size; a new key on the retry would make it 1.
        QCOMPARE(chaves.count(chaves[0]), chaves.size());
        QVERIFY(!chaves[0].isEmpty());
        // Two or more requests arrived, yet the list grew by one.
        QCOMPARE(m_s->despesas(id).size(), antes + 1);
        const QJsonObject salva = m_s->despesas(id).last().toObject();
        // The note was typed as "  escamas " and is saved without the outer spaces, joined to the
        // supplier's name.
        QCOMPARE(salva.value("descricao").toString(), QString("Gelo Sul - escamas"));
        QCOMPARE(salva.value("fornecedor_nome").toString(), QString("Gelo Sul"));
        QCOMPARE(salva.value("origem").toString(), QString("viagem_variavel"));
        // The due date was left empty, so the company's current day is sent.
        QCOMPARE(salva.value("data").toString(), companyToday().toString(Qt::ISODate));
        // The form starts again keeping the category; the list and the total show the new expense.
        QCOMPARE(s->form()->valor()->text(), QString());
        QCOMPARE(s->form()->categoria()->currentText(), QString("Gelo"));
        // 1.234,56 is added to the earlier total. The label is awaited because the list is read
        // again after the save.
        QTRY_COMPARE(s->totalLabel()->text(), fmtBrlPrefixed(totalAntes + 1234.56));
        QVERIFY(s->secao(viagem_financeiro::kPreSaida)->findChild<QWidget*>("pre_Gelo"));

        // The category is still selected from the first expense, so an amount and a date are
        // enough for a second one.
        s->form()->valor()->setText("0,10");
        s->form()->vencimento()->setText("05/03/2026");
        s->form()->salvar()->click();
        QTRY_COMPARE(m_s->despesas(id).size(), antes + 2);
        const QStringList todas = chavesPost("/despesas");
        // Exactly one more request, under a key different from the first: had the old key been
        // used again, the service could take this expense for the earlier one.
        QCOMPARE(todas.size(), chaves.size() + 1);
        QVERIFY(todas.last() != chaves[0]);
        QCOMPARE(m_s->despesas(id).last().toObject().value("data").toString(), QString("2026-03-05"));
        // 1234.56 + 0.10 = 1234.66 over the starting total.
        QTRY_COMPARE(s->totalLabel()->text(), fmtBrlPrefixed(totalAntes + 1234.66));
    }

    // Editing loads the expense with its note and sends no key; deleting the expense in the form asks
    // first, removes it and its open payable, and empties the form.
    void editAndDeleteKeepTheNoteAndThePayables() {
        const QJsonObject trip = m_s->trip("aberta");
        const QString id = trip.value("id").toString();
        auto s = open(id);
        QTRY_VERIFY(carregada(s.get()));
        preencher(s.get(), "Rancho", "300,00");
        escolher(s->form()->fornecedor(), "Rancho Bom Mercado");
        s->form()->observacao()->setText("carne");
        s->form()->salvar()->click();
        QTRY_COMPARE(mensagem(), QString("Despesa lançada"));
        const QJsonObject salva = m_s->despesas(id).last().toObject();
        const QString despesaId = salva.value("id").toString();
        // A saved expense carries the id of the payable made with it; that id is followed through
        // the edit and the deletion.
        const QString contaId = salva.value("conta_pagar_id").toString();
        QVERIFY(!m_s->contaPagar(contaId).isEmpty());

        QTRY_VERIFY(icone(s.get(), despesaId, "editar"));
        icone(s.get(), despesaId, "editar")->click();
        QCOMPARE(s->form()->titulo()->text(), QString("Editar despesa"));
        QCOMPARE(s->form()->salvar()->text(), QString("Atualizar"));
        // The stored description is "Rancho Bom Mercado - carne"; the form must show just the
        // note, or saving would add the supplier a second time.
        QCOMPARE(s->form()->observacao()->text(), QString("carne"));
        QCOMPARE(s->form()->valor()->text(), QString("300,00"));
        s->form()->valor()->setText("320,00");
        s->form()->salvar()->click();
        QTRY_COMPARE(mensagem(), QString("Despesa atualizada"));
        const auto puts = m_s->fixture.requests("PUT", "/despesas/" + despesaId);
        QCOMPARE(puts.size(), size_t(1));
        // The key belongs to creating an expense. An update names its expense in the path, so it
        // goes without one.
        QVERIFY(puts[0].header("Idempotency-Key").isEmpty());
        // The note was not touched during the edit and is still there after the save.
        QCOMPARE(m_s->despesas(id).last().toObject().value("descricao").toString(),
                 QString("Rancho Bom Mercado - carne"));
        // The payable takes the new amount, 320, along with the expense.
        QCOMPARE(m_s->contaPagar(contaId).value("valor").toDouble(), 320.0);

        // The expense is loaded into the form again before it is deleted, so the end of the test
        // can show that the form does not go on editing something that is gone.
        QTRY_VERIFY(icone(s.get(), despesaId, "editar"));
        icone(s.get(), despesaId, "editar")->click();
        // Cancelling the question sends nothing.
        icone(s.get(), despesaId, "excluir")->click();
        QTRY_VERIFY(m_lastDialog);
        QCOMPARE(static_cast<AppDialog*>(m_lastDialog.data())->actionButton()->text(), QString("Excluir"));
        static_cast<AppDialog*>(m_lastDialog.data())->cancelButton()->click();
        // Closing may hide the dialog or destroy it; either one counts.
        QTRY_VERIFY(!m_lastDialog || !m_lastDialog->isVisible());
        QCOMPARE(m_s->fixture.requestCount("DELETE", "/despesas/" + despesaId), 0);
        // Forgets the cancelled dialog, so the next wait is met by the new one.
        m_lastDialog.clear();
        icone(s.get(), despesaId, "excluir")->click();
        QTRY_VERIFY(m_lastDialog && m_lastDialog->isVisible());
        static_cast<AppDialog*>(m_lastDialog.data())->actionButton()->click();
        QTRY_COMPARE(mensagem(), QString("Despesa excluída"));
        // Read from the service's data: the open payable went with its expense.
        QVERIFY(m_s->contaPagar(contaId).isEmpty());
        // The form is back to a new expense, so the next save would create one and not update the
        // deleted id.
        QCOMPARE(s->editandoId(), std::optional<QString>());
        QCOMPARE(s->form()->titulo()->text(), QString("Nova despesa"));
        QCOMPARE(s->form()->categoria()->currentIndex(), 0);
    }

    // Releasing production moves the trip to sea.
    void releaseMovesTheTripToSea() {
        const QString id = m_s->trip("aberta").value("id").toString();
        auto s = open(id);
        QTRY_VERIFY(carregada(s.get()));
        // The starting trip allows the release, so there is no reason to show. Compare the next
        // test, which removes the expenses first.
        QTRY_VERIFY(s->liberarButton()->isEnabled());
        QVERIFY(!s->liberarMotivo()->isVisibleTo(s.get()));
        s->liberarButton()->click();
        QTRY_COMPARE(mensagem(), QString("Produção liberada"));
        // Asked from the service itself and not read from the screen, so the change is known to be
        // stored.
        QCOMPARE(m_s->as("admin", "GET", "/viagens/" + id).object().value("status").toString(),
                 QString("em_viagem"));
    }

    // Without a pre-departure expense the release is refused, and the screen says why beside the button.
    void releaseWithoutAnExpenseSaysWhy() {
        const QString id = m_s->trip("aberta").value("id").toString();
        // Each expense is deleted through the service before the screen opens, and each deletion
        // must answer 204; a leftover would keep the button enabled.
        for (const QJsonValue& d : m_s->despesas(id))
            QCOMPARE(m_s->as("admin", "DELETE", "/despesas/" + d.toObject().value("id").toString()).status,
                     204);
        auto s = open(id);
        QTRY_VERIFY(carregada(s.get()));
        // The reason and the disabled button go together, so the user is not left with a dead
        // button and no explanation.
        QTRY_VERIFY(s->liberarMotivo()->isVisibleTo(s.get()));
        QVERIFY(!s->liberarButton()->isEnabled());
        QCOMPARE(s->liberarMotivo()->text(),
                 QString("Lance ao menos uma despesa de pré-saída para liberar a produção."));
    }

    // Closing: a cancelled dialog sends nothing; a failed close is retried with the screen's key; the trip
    // ends closed with its return date.
    void closeRepeatsTheScreensKey() {
        const QString id = m_s->trip("vendas_lancadas").value("id").toString();
        auto s = open(id);
        QTRY_VERIFY(carregada(s.get()));
        QTRY_VERIFY(s->fecharButton()->isVisible());
        QVERIFY(s->dreCard()->isVisible());
        const QString path = "/viagens/" + id + "/fechar";

        s->fecharButton()->click();
        QTRY_VERIFY(m_lastDialog);
        static_cast<FecharViagemDialog*>(m_lastDialog.data())->cancelarButton()->click();
        QTRY_VERIFY(!m_lastDialog || !m_lastDialog->isVisible());
        QCOMPARE(m_s->fixture.requestCount("POST", path), 0);
        // After a cancel the button must work again, as the same screen is used for the rest of
        // the test.
        QVERIFY(s->fecharButton()->isEnabled());

        // The first close fails with status 500, just once, so the second reaches the service
        // normally.
        m_s->fixture.failWith("POST", path, 500, QJsonObject{{"message", "falhou"}}, 1);
        m_lastDialog.clear();
        s->fecharButton()->click();
        QTRY_VERIFY(m_lastDialog);
        auto* dialog = static_cast<FecharViagemDialog*>(m_lastDialog.data());
        // The failed attempt uses another date than the successful one, so the date checked at the
        // end can come from the second attempt alone.
        dialog->dataField()->setText("31/12/2024");
        dialog->fecharButton()->click();
        // An error text is shown, without the raw "Exception: " prefix.
        QTRY_VERIFY(!mensagem().isEmpty() && !mensagem().startsWith("Exception: "));
        // Once enabled again, the button accepts the second try.
        QTRY_VERIFY(s->fecharButton()->isEnabled());

        m_lastDialog.clear();
        s->fecharButton()->click();
        QTRY_VERIFY(m_lastDialog);
        dialog = static_cast<FecharViagemDialog*>(m_lastDialog.data());
        dialog->dataField()->setText("02/01/2025");
        dialog->fecharButton()->click();
        QTRY_COMPARE(mensagem(), QString("Financeiro fechado"));
        const auto pedidos = m_s->fixture.requests("POST", path);
        QCOMPARE(pedidos.size(), size_t(2));
        // Both requests carry the key held by the screen, although the dialog was opened anew and
        // the date changed. A key made per dialog would differ between the two.
        QCOMPARE(pedidos[0].header("Idempotency-Key"), s->chaveFechamento());
        QCOMPARE(pedidos[1].header("Idempotency-Key"), s->chaveFechamento());
        const QJsonObject fechada = m_s->as("admin", "GET", "/viagens/" + id).object();
        QCOMPARE(fechada.value("status").toString(), QString("fechada"));
        // 02/01/2025 is read day first, giving 2 January.
        QCOMPARE(fechada.value("data_retorno").toString(), QString("2025-01-02"));
    }

    // What each status shows: where the form is, which sections, the footer's actions, the banner.
    void statusShapesTheScreen_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("dono");
        QTest::addColumn<QString>("form"); // the section holding the form, "" for none
        QTest::addColumn<bool>("descarga");
        QTest::addColumn<bool>("posChegada");
        QTest::addColumn<QString>("acao"); // the footer's action button
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("dre");
        QTest::newRow("aberta") << "aberta" << false << "viagem_variavel" << false << false
                                << "liberarProducao" << false << false;
        // At sea the after-arrival section is shown but there is no form: being shown and being
        // open for posting are separate things.
        QTest::newRow("em_viagem") << "em_viagem" << false << "" << false << true << "" << false << false;
        // The form sits in the unloading section while after-arrival is already visible beside it.
        QTest::newRow("conferencia_fechada") << "conferencia_fechada" << false << "viagem_descarga" << true
                                             << true << "continuarVendas" << false << false;
        QTest::newRow("vendas_lancadas") << "vendas_lancadas" << false << "viagem_pos_chegada" << true << true
                                         << "fecharViagem" << false << true;
        QTest::newRow("fechada") << "fechada" << false << "" << true << true << "" << true << true;
        // The owner starts with the same view as the user above, without a form; the difference is
        // the add buttons checked at the end of the test.
        QTest::newRow("fechada, owner") << "fechada" << true << "" << true << true << "" << true << true;
        // A settled trip gives the owner nothing extra: donoFechada is false here, so no add
        // button may show.
        QTest::newRow("acertada, owner") << "acertada" << true << "" << true << true << "" << true << true;
    }
    void statusShapesTheScreen() {
        QFETCH(QString, status);
        QFETCH(bool, dono);
        QFETCH(QString, form);
        QFETCH(bool, descarga);
        QFETCH(bool, posChegada);
        QFETCH(QString, acao);
        QFETCH(bool, banner);
        QFETCH(bool, dre);
        const QString id = m_s->trip(status).value("id").toString();
        auto s = open(id, dono ? "dono" : "admin", dono);
        QTRY_VERIFY(carregada(s.get()));
        QTRY_COMPARE(s->form()->isVisible(), !form.isEmpty());
        // With no form expected there is no section to look up, so its parent is not checked.
        if (!form.isEmpty())
            QCOMPARE(s->form()->parentWidget(), static_cast<QWidget*>(s->secao(form)));
        QCOMPARE(s->secao(viagem_financeiro::kDescarga)->isVisible(), descarga);
        QCOMPARE(s->secao(viagem_financeiro::kPosChegada)->isVisible(), posChegada);
        // At most one footer button shows, found by its object name. An empty acao is meant to
        // match none of the three, so they must all be hidden.
        for (QPushButton* b : {s->liberarButton(), s->continuarButton(), s->fecharButton()})
            QCOMPARE(b->isVisible(), b->objectName() == acao);
        QCOMPARE(s->banner()->isVisible(), banner);
        // Needs both the owner flag and the status "fechada", the same pair that opens the three
        // phases in the status rules.
        QCOMPARE(s->dreCard()->isVisible(), dre);
        // The owner of a closed trip opens one phase at a time with "Adicionar despesa".
        const bool donoFechada = dono && status == "fechada";
        for (const QString& origem :
             {viagem_financeiro::kPreSaida, viagem_financeiro::kDescarga, viagem_financeiro::kPosChegada})
            QCOMPARE(s->secao(origem)->adicionar()->isVisible(), donoFechada);
        if (donoFechada) {
            // The click moves the form into that section and hides its add button, while the
            // others keep theirs so the owner can switch phase.
            s->secao(viagem_financeiro::kDescarga)->adicionar()->click();
            QTRY_VERIFY(s->form()->isVisible());
            QCOMPARE(s->form()->parentWidget(),
                     static_cast<QWidget*>(s->secao(viagem_financeiro::kDescarga)));
            QVERIFY(!s->secao(viagem_financeiro::kDescarga)->adicionar()->isVisible());
            QVERIFY(s->secao(viagem_financeiro::kPreSaida)->adicionar()->isVisible());
        }
    }

    // Each write control follows its own permission; the owner flag counts for posting, editing and deleting
    // but not for closing; an unknown role shows none.
    void permissionsShapeTheControls_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("papel");
        QTest::addColumn<bool>("dono");
        QTest::addColumn<bool>("form");
        QTest::addColumn<bool>("editar");
        QTest::addColumn<bool>("excluir");
        QTest::addColumn<bool>("fechar");
        QTest::addColumn<QStringList>("atalhos"); // the shortcuts offered: the screens the role may open
        // The full set of shortcuts, in the order in which the test collects them; the lists are
        // compared as a whole, so the order matters.
        const QStringList todos{"DRE", "Caixa", "Contas a Receber", "Contas a Pagar"};
        QTest::newRow("admin") << "aberta"
                               << "admin" << false << true << true << true << false << todos;
        QTest::newRow("master posts only")
            << "aberta"
            << "mestre" << false << true << false << false << false << QStringList{};
        // Editing and deleting are separate permissions: this role gets the first icon and not the
        // second.
        QTest::newRow("finance edits, never deletes")
            << "aberta"
            << "financeiro" << false << true << true << false << false << todos;
        QTest::newRow("partner only looks") << "aberta"
                                            << "socio" << false << false << false << false << false << todos;
        // The owner flag is true here on purpose: while the role cannot be read, it alone must not
        // bring back any control.
        QTest::newRow("role not known yet")
            << "aberta"
            << "<erro>" << true << false << false << false << false << QStringList{};
        QTest::newRow("finance closes") << "vendas_lancadas"
                                        << "financeiro" << false << true << true << false << true << todos;
        QTest::newRow("master may not close")
            << "vendas_lancadas"
            << "mestre" << false << true << false << false << false << QStringList{};
        // The owner flag grants form, editing and deleting, yet the close button stays hidden,
        // since closing needs the role's own permission.
        QTest::newRow("owner without the close permission")
            << "vendas_lancadas"
            << "operador" << true << true << true << true << false << todos;
    }
    void permissionsShapeTheControls() {
        QFETCH(QString, status);
        QFETCH(QString, papel);
        QFETCH(bool, dono);
        QFETCH(bool, form);
        QFETCH(bool, editar);
        QFETCH(bool, excluir);
        QFETCH(bool, fechar);
        QFETCH(QStringList, atalhos);
        const QJsonObject trip = m_s->trip(status);
        const QString id = trip.value("id").toString();
        // The open phase has an expense, so its row shows the icons the reader may use.
        const QString origem =
            status == "aberta" ? viagem_financeiro::kPreSaida : viagem_financeiro::kPosChegada;
        // Written directly as admin before the screen opens, so a row exists even for roles that
        // may not post. The 201 makes sure a missing row is not the reason for a missing icon.
        QCOMPARE(m_s->as("admin", "POST", "/despesas",
                         corpo({{"barco_id", trip.value("barco_id")},
                                {"viagem_id", id},
                                {"categoria", "Gelo"},
                                {"descricao", "Gelo"},
                                {"valor", 10},
                                {"data", "2025-03-10"},
                                {"origem", origem}}))
                     .status,
                 201);
        // "<erro>" is no login: the session is admin's and only the reading of the role fails. In
        // the other rows the role's name is also the login.
        auto s = open(id, papel == "<erro>" ? QString("admin") : papel, dono, false, papel);
        QTRY_VERIFY(carregada(s.get()));
        // Rows are named "despesa_" plus the id; the pattern finds them without knowing which id
        // the service gave.
        QTRY_VERIFY(!s->secao(origem)->findChildren<QWidget*>(QRegularExpression("^despesa_")).isEmpty());
        QTRY_COMPARE(s->form()->isVisible(), form);
        QWidget* row = s->secao(origem)->findChildren<QWidget*>(QRegularExpression("^despesa_")).constFirst();
        // An icon the role may not use is not created at all, so the check is for its presence and
        // not for its visibility.
        QCOMPARE(row->findChild<QToolButton*>("editar") != nullptr, editar);
        QCOMPARE(row->findChild<QToolButton*>("excluir") != nullptr, excluir);
        QCOMPARE(s->fecharButton()->isVisible(), fechar);
        // The chip reads "Fechar" and closes only for those who may close; others read the status.
        if (status == "vendas_lancadas")
            QCOMPARE(s->chip()->label(), fechar ? QString("Fechar") : QString("Vendas fechadas"));
        QStringList oferecidos;
        // isVisibleTo asks whether the shortcut would show with the screen, so the result does not
        // depend on the window itself being visible.
        for (const char* chave : {"DRE", "Caixa", "Contas a Receber", "Contas a Pagar"})
            if (s->atalho(QString::fromUtf8(chave))->isVisibleTo(s.get()))
                oferecidos << QString::fromUtf8(chave);
        QCOMPARE(oferecidos, atalhos);
        // With no shortcut left the whole card goes, so no empty box remains.
        QCOMPARE(s->findChild<QWidget*>("atalhosCard")->isVisibleTo(s.get()), !atalhos.isEmpty());
        // The chip is a second way into closing and must follow the same permission: the dialog
        // appears exactly in the rows where the close button does.
        QTest::mouseClick(s->chip(), Qt::LeftButton);
        QCOMPARE(m_lastDialog != nullptr, fechar);
        if (m_lastDialog)
            static_cast<FecharViagemDialog*>(m_lastDialog.data())->cancelarButton()->click();
    }

    // Without a trip id: nothing to post, the no-trip box, and the statement shortcut goes nowhere.
    void withoutATrip() {
        auto s = open(std::nullopt);
        // open() leaves the router alone when there is no id, so the starting address is set here;
        // going back is checked against it below.
        m_b->router.go("/viagem-financeiro");
        QTRY_COMPARE(m_b->router.currentLocation(), QString("/viagem-financeiro"));
        QCOMPARE(s->chip()->label(), QString("Sem viagem"));
        QVERIFY(s->subtitulo().startsWith("Financeiro · "));
        QVERIFY(!s->form()->isVisible());
        QVERIFY(!s->secao(viagem_financeiro::kDescarga)->isVisible());
        QVERIFY(!s->secao(viagem_financeiro::kPosChegada)->isVisible());
        QCOMPARE(s->secao(viagem_financeiro::kPreSaida)->vazio()->message(),
                 QString("Nenhuma viagem selecionada"));
        // No trip, so neither release, sales nor close is offered in the footer.
        QVERIFY(!s->temAcaoNoRodape());
        // Awaited because the shortcuts depend on the role, which is read asynchronously.
        QTRY_VERIFY(s->atalho("Caixa")->isVisibleTo(s.get()));
        QVERIFY(!s->atalho("DRE")->isVisibleTo(s.get())); // no trip, no statement to open
        // click() works on a hidden button too, so this proves that the handler itself does
        // nothing. The pop further down confirms it: had a page been pushed, going back from
        // "/caixa" would land there.
        s->atalho("DRE")->click();
        s->atalho("Caixa")->click();
        QTRY_COMPARE(m_b->router.currentLocation(), QString("/caixa"));
        m_b->router.pop();
        QCOMPARE(m_b->router.currentLocation(), QString("/viagem-financeiro"));
    }

    // The trip detail's financial area leads here, and the route's "nova=despesa" opens the form of the
    // trip's open phase.
    void detailAreaOpensThisScreen() {
        const QString id = m_s->trip("aberta").value("id").toString();
        bool leva = false;
        // Looks for the exact address among the areas of an open trip; their order and number do
        // not matter.
        for (const AreaViagem& a : areasDaViagem(EtapaViagem::Aberta, id))
            leva = leva || a.destino == "/viagens/" + id + "/financeiro";
        QVERIFY(leva);
        // The screen it returns is destroyed at the end of this statement; what stays is the
        // signed-in session in m_container, used for the route below.
        open(std::nullopt); // the container and the session of the test
        const QString location = "/viagens/" + id + "/financeiro?nova=despesa";
        // The route is matched and built by hand, so the query goes through the route's own
        // arguments instead of a flag passed to the constructor.
        const RouteState state = m_b->router.match(location);
        const RouteDefinition* rota = m_b->router.definitionFor(state);
        QVERIFY(rota && rota->build);
        std::unique_ptr<QWidget> tela(
            rota->build(RouteContext{*m_container, m_b->router, state}, rota->arguments(state)));
        // Shows that the address leads to this screen and not to another widget.
        auto* s = qobject_cast<ViagemFinanceiroScreen*>(tela.get());
        QVERIFY(s);
        // Setting a parent hides a widget in Qt, so show() has to follow it. The unique_ptr still
        // deletes the screen at the end of the test, before the window goes.
        s->setParent(&m_b->window);
        s->show();
        // Awaited because the phase is known only once the trip has been read; an open trip gives
        // pre-departure.
        QTRY_COMPARE(s->formOrigem(), std::optional<QString>(viagem_financeiro::kPreSaida));
        QVERIFY(s->form()->isVisible());
    }

    // The statement card reads again after an expense write.
    void statementFollowsTheWrites() {
        const QString id = m_s->trip("vendas_lancadas").value("id").toString();
        // The service's own statement is the starting figure, since the trip already has expenses
        // of its own.
        const double antes = m_s->dre(id).value("total_despesas").toDouble();
        auto s = open(id);
        QTRY_VERIFY(carregada(s.get()));
        QTRY_COMPARE(s->dreValor("total_despesas")->text(), fmtBrlPrefixed(antes));
        preencher(s.get(), "Combustível", "10,05");
        s->form()->salvar()->click();
        // 10,05 is added without reopening the screen, so the card must have read the statement
        // again after the write.
        QTRY_COMPARE(s->dreValor("total_despesas")->text(), fmtBrlPrefixed(antes + 10.05));
        // The result is compared with the service's value read now, after the new expense. It
        // needs no wait of its own: the line above has already waited for the new statement.
        QCOMPARE(s->dreValor("resultado")->text(),
                 fmtBrlPrefixed(m_s->dre(id).value("resultado").toDouble()));
    }
};

// The .moc include must follow the class, because a Q_OBJECT class defined in a .cpp gets its
// meta-object code from there.
QTEST_MAIN(TstViagemFinanceiroScreen)
#include "tst_viagem_financeiro_screen.moc"
