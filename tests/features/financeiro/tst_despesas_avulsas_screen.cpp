#include "app/app_routes.h"
#include "core/auth/session_providers.h"
#include "core/clock/clock_providers.h"
#include "core/http/http_client_provider.h"
#include "core/router/router.h"
#include "despesas_standin.h"
#include "features/barcos/data/selected_barco.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/presentation/despesas/despesa_avulsa_sheet.h"
#include "features/financeiro/presentation/despesas/despesas_avulsas_screen.h"
#include "features/financeiro/presentation/widgets/periodo_filtro_card.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_text_field.h"
#include "store/store.h"
#include "support/keyboard.h"
#include "support/wait.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The stand-alone boat-level expenses screen against the stand-in over HTTP: the rows of the period, what
// each permission offers, and what the user reads after each kind of write made in the sheet.
class TstDespesasAvulsasScreen : public QObject {
    Q_OBJECT

    struct SemBarco : SelectedBarcoNotifier {
        // Starts the session with no boat chosen, so the tests do not depend on an earlier
        // selection. The screen must still arrive at a boat by itself, which rowsOfThePeriod
        // checks through barco().
        std::optional<QString> build(Ref) override { return std::nullopt; }
    };

    std::unique_ptr<DespesasTela> m_b;
    DespesasStandin* m_s = nullptr;
    ProviderContainer* m_container = nullptr;

    // The latest message, kept after its seconds on screen (each test has a host of its own).
    QString mensagem() const { return m_b->mensagem(); }

    // The boat override has to be passed at sign-in, because that call returns the container the
    // screen reads its providers from. The width is a parameter so that a test can also run the
    // screen narrow.
    std::unique_ptr<DespesasAvulsasScreen> open(const QString& login = "admin", int largura = 1280) {
        m_container =
            &m_b->signInAs(login, std::nullopt,
                           {selectedBarcoProvider.overrideWith([] { return std::make_unique<SemBarco>(); })});
        m_b->window.resize(largura, 800);
        // The window is the Qt parent, but the unique_ptr is the owner. The screen is a local of
        // the test, so it is destroyed before cleanup() destroys the window and has by then
        // removed itself from the window's children. Keeping it longer than the test would have it
        // deleted twice.
        auto s = std::make_unique<DespesasAvulsasScreen>(*m_container, m_b->router, &m_b->window);
        s->resize(largura, 800);
        s->show();
        return s;
    }

    // The section can still be null just after open(), so it is tested first. That makes the
    // function fit for polling from the very start.
    static bool carregada(DespesasAvulsasScreen* s) {
        return s->despesasSection() && s->despesasSection()->state() == AppAsyncSectionBase::State::Data;
    }

    // The finance profile with these rights of the boat-level expenses (and no direct approval of cash-outs).
    void perfilFinanceiro(bool lancar, bool editar, bool excluir) {
        // Only the rights the tests vary are parameters. The right to enter from this screen,
        // "lancar" under "despesa-avulsa", stays on, so a hidden "+ Nova" can only come from
        // lancar_despesa.
        const QJsonObject mapa{
            {"financeiro",
             QJsonObject{
                 {"financeiro", QJsonObject{{"ver", true}, {"lancar_despesa", lancar}}},
                 {"despesa-avulsa",
                  QJsonObject{{"ver", true}, {"lancar", true}, {"editar", editar}, {"excluir", excluir}}},
                 {"caixa", QJsonObject{{"ver", true}, {"aprovar_saida", false}}}}}};
        // The rights are written straight into the store, past the service. The tests call this
        // before open("financeiro"), so the new rights are in place when the user signs in.
        m_s->fixture.server().store().exec(
            "UPDATE perfis SET permissoes = ? WHERE codigo = 'financeiro'",
            {QString::fromUtf8(QJsonDocument(mapa).toJson(QJsonDocument::Compact))});
    }

    // A closed sheet can remain a child of the window for a while, so only a visible one counts.
    // The result is null when none is open, and it should be fetched again after a sheet has
    // closed.
    DespesaAvulsaSheet* sheetAberta() const {
        for (DespesaAvulsaSheet* s : m_b->window.findChildren<DespesaAvulsaSheet*>())
            if (s->isVisible())
                return s;
        return nullptr;
    }

    // The list of beneficiaries arrives after the origin is set. The combo is asked for again on
    // each pass, as it may not exist yet, and an empty one does not count as ready. On a timeout
    // qFail records the failure but does not leave the function, so the caller still has to check
    // the pointer.
    static QComboBox* lista(DespesaAvulsaSheet* s) {
        QComboBox* c = nullptr;
        if (!testsupport::waitFor([&] {
                c = s->beneficiarioCombo();
                return c && c->count() > 0;
            }))
            QTest::qFail("the beneficiary list did not arrive", __FILE__, __LINE__);
        return c;
    }

private Q_SLOTS:
    // QTest runs this before every test and before every row of a table, so an expense entered in
    // one row is not there for the next and the counts start from the same data.
    void init() {
        m_b = std::make_unique<DespesasTela>();
        m_s = &m_b->s;
    }
    void cleanup() { m_b.reset(); }

    // The boat's expenses as the service lists them, kept by plain reading: no trip, not refused, one of the
    // six types, dated inside the period.
    QList<QJsonObject> esperadas(const QString& barcoId, const PeriodoFinanceiro& p) {
        // Although it stands among the slots, QTest does not run this as a test, because it takes
        // parameters. The conditions are written out again here instead of calling
        // despesasAvulsasDoBarco, so a mistake in that function cannot hide in the expected values
        // too.
        static const QStringList tipos{"caixa_13",        "caixa_ferias", "caixa_manutencao",
                                       "vale_tripulacao", "vale_usuario", "retirada_dono"};
        QList<QJsonObject> out;
        // Read as admin whatever user the screen has, so the expected rows do not depend on the
        // rights under test. The large page size is meant to bring them all in one answer.
        for (const QJsonValue& v : m_s->as("admin", "GET", "/despesas?page=1&size=1000&barco_id=" + barcoId)
                                       .object()
                                       .value("items")
                                       .toArray()) {
            const QJsonObject d = v.toObject();
            // The first ten characters are the date, with any time cut off. ISO dates sort as text
            // in calendar order, "2026-03-31" before "2026-04-01", so the bounds can be compared
            // as strings, both ends included.
            const QString data = d.value("data").toString().left(10);
            if (d.value("viagem_id").toString().isEmpty() && d.value("status").toString() != "recusada" &&
                tipos.contains(d.value("origem").toString()) && data >= p.inicio.toString(Qt::ISODate) &&
                data <= p.fim.toString(Qt::ISODate))
                out.append(d);
        }
        return out;
    }

    // The month's boat-level expenses of the boat, newest first, each with its amount and badge; the last day
    // of the month before belongs to another period, where the 13th-box payment of that day comes first.
    void rowsOfThePeriod() {
        auto s = open();
        QTRY_VERIFY(carregada(s.get()));
        QVERIFY(s->barco());
        // The screen opens on the current month by the company's clock, so the expected period
        // must come from companyToday() and not from a date of the machine.
        const PeriodoFinanceiro mes = periodoDoMes(companyToday());
        QCOMPARE(s->periodoCard()->label(), periodoLabel(mes));
        const QList<QJsonObject> doMes = esperadas(s->barco()->id, mes);
        // With no expected rows the comparisons below would pass on an empty list and prove
        // nothing.
        QVERIFY(!doMes.isEmpty());
        QTRY_COMPARE(s->linhas().size(), doMes.size());
        QCOMPARE(s->lista()->rowCount(), int(doMes.size()));
        QVERIFY(s->lista()->isVisible());
        QVERIFY(!s->vazioLabel()->isVisible());
        int pendentes = 0;
        // Each row that is not pending must read as approved. With five rows of which two wait,
        // there must be two "Pendente" and three "Aprovada" badges, which leaves no room for a
        // third text.
        for (const QJsonObject& d : doMes)
            pendentes += d.value("status").toString() == "pendente";
        QStringList badges;
        for (int i = 0; i < s->lista()->rowCount(); ++i) {
            badges << s->lista()->row(i).trailingBadge;
            // Row i of the list and linhas().at(i) must be the same expense, since abrirLinha and
            // the other tests take the index of one for the other.
            QCOMPARE(s->lista()->row(i).trailing, fmtBrlPrefixed(s->linhas().at(i).valor));
            // Expenses of the same day may follow each other, so equal dates are accepted.
            if (i > 0)
                QVERIFY(s->linhas().at(i - 1).data >= s->linhas().at(i).data);
        }
        QCOMPARE(int(badges.count("Pendente")), pendentes);
        QCOMPARE(int(badges.count("Aprovada")), int(doMes.size()) - pendentes);
        // The withdrawal of the month's last day is the newest.
        QCOMPARE(s->linhas().at(0).origem, std::optional<QString>("retirada_dono"));
        QCOMPARE(s->lista()->row(0).subtitle, "Retirada do dono · " + mes.fim.toString("dd/MM/yy"));

        // The day before the first of this month is the last day of the month before, whatever its
        // length and also across a new year. From 1 April it gives 31 March, and the period
        // becomes 1 to 31 March.
        const QDate anterior = mes.inicio.addDays(-1);
        s->setPeriodo({periodoDoMes(anterior).inicio, anterior});
        QCOMPARE(s->periodoCard()->label(), periodoLabel({periodoDoMes(anterior).inicio, anterior}));
        // Compared without waiting: setPeriodo has to have the rows of the new period ready when
        // it returns.
        QCOMPARE(s->linhas().size(),
                 esperadas(s->barco()->id, {periodoDoMes(anterior).inicio, anterior}).size());
        QCOMPARE(s->lista()->row(0).subtitle, "Caixa 13º · " + anterior.toString("dd/MM/yy"));
        // A month expected to hold no expenses. The list must give way to the empty text, which is
        // the opposite of what was checked for the current month.
        s->setPeriodo({QDate(2020, 1, 1), QDate(2020, 1, 31)});
        QVERIFY(s->linhas().isEmpty());
        QVERIFY(!s->lista()->isVisible());
        QVERIFY(s->vazioLabel()->isVisible());
        QCOMPARE(s->vazioLabel()->text(), QString("Nenhuma despesa avulsa lançada."));
    }

    // "+ Nova" needs lancar_despesa; a row opens the sheet only with editar or excluir, and the sheet then
    // offers only what is allowed.
    void whatEachPermissionOffers_data() {
        // The rows separate the three rights. Entering alone must not make the rows open, and
        // either editing or deleting is enough to open them.
        QTest::addColumn<bool>("lancar");
        QTest::addColumn<bool>("editar");
        QTest::addColumn<bool>("excluir");
        QTest::newRow("everything") << true << true << true;
        QTest::newRow("only enter new ones") << true << false << false;
        QTest::newRow("edit, not delete") << false << true << false;
        QTest::newRow("delete, not edit") << false << false << true;
    }
    void whatEachPermissionOffers() {
        QFETCH(bool, lancar);
        QFETCH(bool, editar);
        QFETCH(bool, excluir);
        perfilFinanceiro(lancar, editar, excluir);
        auto s = open("financeiro");
        QTRY_VERIFY(carregada(s.get()));
        QTRY_COMPARE(s->novaButton()->isVisible(), lancar);
        QTRY_COMPARE(s->linhasAbrem(), editar || excluir);
        QTRY_VERIFY(!s->linhas().isEmpty());
        // The first row carries the same answer as linhasAbrem(), so the look of the list and what
        // a click does cannot drift apart.
        QCOMPARE(s->lista()->row(0).activatable, editar || excluir);
        // Called directly, past the row's own state, so the screen itself must refuse to open the
        // sheet when neither right is given.
        s->abrirLinha(0);
        if (!editar && !excluir) {
            QVERIFY(!sheetAberta());
            return;
        }
        QTRY_VERIFY(sheetAberta());
        DespesaAvulsaSheet* sheet = sheetAberta();
        QCOMPARE(sheet->salvarButton()->isVisible(), editar);
        // The two buttons are withheld in different ways: the save button exists but is hidden,
        // while the delete button is not created, so its pointer is null. Code using
        // excluirButton() must check it first.
        QCOMPARE(bool(sheet->excluirButton()), excluir);
        sheet->fecharButton()->click();
        QTRY_VERIFY(!sheetAberta());
        // Closing the sheet without a write must not leave a message behind.
        QCOMPARE(mensagem(), QString());
    }

    // Each type entered from "+ Nova" by the finance profile that may not approve cash-outs: the reserve
    // boxes wait for approval, the rest is entered at once; the list shows the new row.
    void eachTypeSaysWhatHappened_data() {
        // The message and the badge must agree: what was sent for approval shows as pending, and
        // what was entered at once shows as approved.
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("badge");
        QTest::newRow("13th box") << "caixa_13"
                                  << "Despesa enviada para aprovação."
                                  << "Pendente";
        QTest::newRow("holiday box") << "caixa_ferias"
                                     << "Despesa enviada para aprovação."
                                     << "Pendente";
        QTest::newRow("maintenance box") << "caixa_manutencao"
                                         << "Despesa enviada para aprovação."
                                         << "Pendente";
        QTest::newRow("crew advance") << "vale_tripulacao"
                                      << "Despesa lançada."
                                      << "Aprovada";
        QTest::newRow("receptor advance") << "vale_usuario"
                                          << "Despesa lançada."
                                          << "Aprovada";
        QTest::newRow("owner withdrawal") << "retirada_dono"
                                          << "Despesa lançada."
                                          << "Aprovada";
    }
    void eachTypeSaysWhatHappened() {
        QFETCH(QString, origem);
        QFETCH(QString, mensagem);
        QFETCH(QString, badge);
        perfilFinanceiro(true, true, true);
        auto s = open("financeiro");
        QTRY_VERIFY(carregada(s.get()));
        QTRY_VERIFY(s->novaButton()->isVisible());
        // The number of rows differs with the month's data, so the new row is recognised as one
        // more than before and not by a fixed count.
        const int antes = int(s->linhas().size());
        s->novaButton()->click();
        QTRY_VERIFY(sheetAberta());
        DespesaAvulsaSheet* sheet = sheetAberta();
        sheet->setOrigem(origem);
        // The three boxes and the receptor advance need a beneficiary, and for them the list is
        // awaited even if the combo is not there yet. The crew advance and the owner withdrawal
        // need none and skip this step.
        if (sheet->beneficiarioCombo() || origem.startsWith("caixa") || origem == "vale_usuario") {
            QComboBox* c = lista(sheet);
            QVERIFY(c);
            c->setCurrentIndex(0);
            // QComboBox sends activated only for a choice made by the user, not for
            // setCurrentIndex, so the signal is sent by hand to act as that choice.
            Q_EMIT c->activated(0);
        }
        // An unusual amount, by which the new row is found below wherever the sorting puts it.
        sheet->valorField()->setText("7.777,77");
        sheet->salvarButton()->click();
        // The column fetched above has the same name as the method and hides it, so this-> is
        // needed to reach the message on screen.
        QTRY_COMPARE(this->mensagem(), mensagem);
        QTRY_COMPARE(s->linhas().size(), antes + 1);
        bool achou = false;
        for (int i = 0; i < s->lista()->rowCount(); ++i)
            if (s->lista()->row(i).trailing == fmtBrlPrefixed(7777.77)) {
                achou = true;
                QCOMPARE(s->lista()->row(i).trailingBadge, badge);
            }
        QVERIFY(achou);
    }

    // From a row: an update and a deletion, each followed by the list and its message.
    void updateAndDeleteFromARow() {
        auto s = open();
        QTRY_VERIFY(carregada(s.get()));
        QTRY_VERIFY(!s->linhas().isEmpty());
        const int n = int(s->linhas().size());
        // Kept so that the checks after the update and the deletion follow this expense and not
        // just whatever is first.
        const QString id = s->linhas().at(0).id;
        s->abrirLinha(0);
        QTRY_VERIFY(sheetAberta());
        DespesaAvulsaSheet* sheet = sheetAberta();
        QCOMPARE(sheet->tituloLabel()->text(), QString("Editar despesa"));
        sheet->valorField()->setText("1.600,00");
        sheet->salvarButton()->click();
        QTRY_COMPARE(mensagem(), QString("Despesa atualizada."));
        // The message can come before the list has been read again, so the new amount is awaited.
        // The date was not changed, so the expense must still be in the first row.
        QTRY_COMPARE(s->lista()->row(0).trailing, fmtBrlPrefixed(1600));
        QCOMPARE(s->linhas().at(0).id, id);

        s->abrirLinha(0);
        QTRY_VERIFY(sheetAberta());
        // The pointer from the update belongs to the sheet that has closed, so the one now open is
        // fetched anew.
        sheet = sheetAberta();
        // A QPointer turns null when its widget is destroyed, so a dialog that has gone is not
        // used by mistake. The connection is made before the click, or the signal could be missed.
        QPointer<QWidget> dialogo;
        connect(sheet, &DespesaAvulsaSheet::dialogOpened, this, [&dialogo](QWidget* d) { dialogo = d; });
        sheet->excluirButton()->click();
        QTRY_VERIFY(dialogo);
        qobject_cast<AppDialog*>(dialogo.data())->actionButton()->click();
        QTRY_COMPARE(mensagem(), QString("Despesa excluída."));
        QTRY_COMPARE(s->linhas().size(), n - 1);
        // The count alone would also fit if another expense had been removed, so the id is looked
        // for as well.
        for (const Despesa& d : s->linhas())
            QVERIFY(d.id != id);
    }

    // An expense edited from its row by the keys: after the save the list reads itself again and the keys
    // are back on the row of that expense, so the next Enter opens it again, not the first row's.
    void theKeysStayOnTheEditedExpense_data() {
        QTest::addColumn<int>("largura");
        QTest::newRow("400") << 400;
        QTest::newRow("1280") << 1280;
    }
    void theKeysStayOnTheEditedExpense() {
        QFETCH(int, largura);
        auto s = open("admin", largura);
        // focusWidget() reports the focus of the active window only, so without this the focus
        // check further down could fail even with the keys in the right place.
        QApplication::setActiveWindow(&m_b->window);
        QTRY_VERIFY(carregada(s.get()));
        QTRY_VERIFY(s->linhas().size() > 2);
        // The last row, with at least two others above it, cannot be confused with the first one,
        // where a list that lost its place might start again.
        const int alvo = int(s->linhas().size()) - 1;
        const QString id = s->linhas().at(alvo).id;
        // Reading the list again may move the expense, so its row is found by id each time it is
        // needed. The result is -1 while it is not in the list.
        const auto linhaDaDespesa = [&] {
            for (int i = 0; i < s->linhas().size(); ++i)
                if (s->linhas().at(i).id == id)
                    return i;
            return -1;
        };
        AppRowList* lista = s->lista();
        lista->setFocus(Qt::TabFocusReason);
        testsupport::moveToRowWithKeys(lista, alvo);
        QTest::keyClick(lista, Qt::Key_Return);
        QTRY_VERIFY(sheetAberta());
        QCOMPARE(sheetAberta()->tituloLabel()->text(), QString("Editar despesa"));
        sheetAberta()->valorField()->setText("1.234,56");
        sheetAberta()->salvarButton()->click();
        QTRY_COMPARE(mensagem(), QString("Despesa atualizada."));
        // The old sheet must be gone before Enter is pressed again, or the wait for the second
        // sheet would be met by the first.
        QTRY_VERIFY(!sheetAberta());
        // Waits until the new amount is in the rows, which proves that the list was read again.
        // Checking the focus earlier could pass on the old rows.
        QTRY_VERIFY(carregada(s.get()) && linhaDaDespesa() >= 0 &&
                    s->linhas().at(linhaDaDespesa()).valor == Dinheiro(1234.56));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lista));
        QVERIFY(lista->currentIndex().isValid());
        QCOMPARE(lista->currentIndex().row(), linhaDaDespesa());
        QTest::keyClick(lista, Qt::Key_Return);
        QTRY_VERIFY(sheetAberta());
        // Only the edited expense was given this amount, so the text proves which row Enter
        // opened.
        QCOMPARE(sheetAberta()->valorField()->text(), QString("1.234,56"));
    }

    // The finance profile that may not approve cash-outs edits an approved expense: taking more reserve money
    // sends it back to wait, and the sheet's outcome says so; lowering it is a plain update.
    void reserveEditSaysWhetherItWaits_data() {
        // The expense starts at 850 and already approved. Raising the 13th box to 20.000,00 takes
        // more from the reserve, and so does moving a crew advance into the maintenance box, so
        // both must wait. Going down from 850 to 300,00 takes nothing more and stays approved.
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("badge");
        QTest::newRow("13th box raised") << "caixa_13"
                                         << "caixa_13"
                                         << "20.000,00"
                                         << "A alteração aguarda aprovação."
                                         << "Pendente";
        QTest::newRow("crew advance moved into the maintenance box") << "vale_tripulacao"
                                                                     << "caixa_manutencao"
                                                                     << "9.000,00"
                                                                     << "A alteração aguarda aprovação."
                                                                     << "Pendente";
        QTest::newRow("13th box lowered") << "caixa_13"
                                          << "caixa_13"
                                          << "300,00"
                                          << "Despesa atualizada."
                                          << "Aprovada";
    }
    void reserveEditSaysWhetherItWaits() {
        QFETCH(QString, de);
        QFETCH(QString, para);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        QFETCH(QString, badge);
        perfilFinanceiro(true, true, true);
        auto s = open("financeiro");
        QTRY_VERIFY(carregada(s.get()));
        QVERIFY(s->barco());
        const QString barcoId = s->barco()->id;
        // Entered as admin, because the finance profile's own entry into a reserve box would begin
        // as pending. The check below makes sure that it starts approved, otherwise a pending
        // badge at the end would say nothing about the edit.
        const Answer criada = m_s->as("admin", "POST", "/despesas",
                                      corpo({{"barco_id", barcoId},
                                             {"categoria", "Teste"},
                                             {"descricao", "Beneficiário"},
                                             {"valor", 850},
                                             {"data", companyToday().toString(Qt::ISODate)},
                                             {"origem", de}}));
        QCOMPARE(criada.status, 201);
        QCOMPARE(criada.object().value("status").toString(), QString("aprovada"));
        const QString id = criada.object().value("id").toString();
        // The expense was created past the screen, so the list it has loaded does not hold it.
        // Invalidating the provider makes it read again.
        m_container->invalidate(despesasBarcoProvider(barcoId));
        const auto linha = [&] {
            for (int i = 0; i < s->linhas().size(); ++i)
                if (s->linhas().at(i).id == id)
                    return i;
            return -1;
        };
        QTRY_VERIFY(linha() >= 0);
        s->abrirLinha(linha());
        QTRY_VERIFY(sheetAberta());
        DespesaAvulsaSheet* sheet = sheetAberta();
        // No supplier is picked after the move into the maintenance box: the beneficiary is
        // required only for a new expense, so an edit can be saved without one.
        if (para != de)
            sheet->setOrigem(para);
        sheet->valorField()->setText(valor);
        sheet->salvarButton()->click();
        QTRY_COMPARE(this->mensagem(), mensagem);
        // The row is looked up again on each try, because the list may be read anew in between.
        // The first condition keeps row() from being called with -1.
        QTRY_VERIFY(linha() >= 0 && s->lista()->row(linha()).trailingBadge == badge);
    }

    // The expenses failing to load show the failure and a retry, not an empty list.
    void aFailedLoadIsNotAnEmptyList() {
        // Set before open() so that it meets the screen's first load. The last argument limits it
        // to one request, so the retry below gets a normal answer.
        m_s->fixture.failWith("GET", "/despesas", 500, QJsonObject{{"message", "fora do ar"}}, 1);
        auto s = open();
        QTRY_VERIFY(s->despesasSection());
        // The section must reach its error state with a retry button; the empty text would tell
        // the user that there are no expenses when they are just not known.
        QTRY_COMPARE(s->despesasSection()->state(), AppAsyncSectionBase::State::Error);
        QVERIFY(s->despesasSection()->retryButton());
        s->despesasSection()->retryButton()->click();
        QTRY_VERIFY(carregada(s.get()));
        // The rows after the retry show that the screen recovers in place, without being opened
        // again.
        QTRY_VERIFY(!s->linhas().isEmpty());
    }
};

// Widgets, focus and key events need a full QApplication, which this macro creates.
QTEST_MAIN(TstDespesasAvulsasScreen)
#include "tst_despesas_avulsas_screen.moc"
