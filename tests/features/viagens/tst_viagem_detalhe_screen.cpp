#include "features/viagens/presentation/dialogs/fechar_viagem_dialog.h"
#include "features/viagens/presentation/viagem_detalhe_screen.h"
#include "features/viagens/presentation/viagens_widgets.h"
#include "shared/widgets/app_text_field.h"
#include "viagens_tela_fixture.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

QStringList areaTexts(QWidget* s) {
    QStringList out;
    for (auto* row : s->findChildren<ViagemClickableRow*>("area"))
        if (row->isVisibleTo(s))
            out.append(row->property("titulo").toString() + ": " + row->findChild<QLabel*>("estado")->text());
    return out;
}

ViagemClickableRow* area(QWidget* s, const QString& titulo) {
    for (auto* row : s->findChildren<ViagemClickableRow*>("area"))
        if (row->isVisibleTo(s) && row->property("titulo").toString() == titulo)
            return row;
    return nullptr;
}

template <class T> T* visible(QWidget* s, const QString& name) {
    for (auto* w : s->findChildren<T*>(name))
        if (w->isVisibleTo(s))
            return w;
    return nullptr;
}

} // namespace

class TstViagemDetalheScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<ViagensTelaFixture> f_;
    QPointer<QDialog> lastDialog_;

    std::unique_ptr<ViagemDetalheScreen> open(const QString& status,
                                              std::optional<QString> saida = std::nullopt) {
        QJsonObject t = FakeViagemRepository::trip(7, "b1", status);
        t.insert("id", "v7");
        if (saida)
            t.insert("data_saida", *saida);
        f_->repo->trips.append(t);
        auto s = std::make_unique<ViagemDetalheScreen>(f_->start(), *f_->router, "v7", &f_->window);
        connect(s.get(), &ViagemDetalheScreen::dialogOpened, this, [this](QDialog* d) { lastDialog_ = d; });
        s->show();
        QTest::qWaitFor([&] { return s->findChild<QLabel*>("title")->text() == "Viagem 7"; });
        // Widgets added to a shown layout become visible one event-loop turn later.
        QTest::qWaitFor([&] { return !areaTexts(s.get()).isEmpty(); });
        return s;
    }

private Q_SLOTS:
    void init() {
        f_ = std::make_unique<ViagensTelaFixture>();
        QTest::qWait(0);
    }
    void cleanup() { f_.reset(); }

    void areasMatchTheStatus_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("tap");    // a row to tap
        QTest::addColumn<QString>("opened"); // where it leads ("" = nowhere)
        QTest::newRow("em_viagem") << "em_viagem"
                                   << QStringList{"Produção: Abrir →", "Conferência da Descarga: Bloqueado →",
                                                  "Despesas de Descarga: Bloqueado", "Vendas: Bloqueado",
                                                  "Financeiro da Viagem: Bloqueado"}
                                   << "Vendas"
                                   << "";
        QTest::newRow("blocked conference still opens")
            << "em_viagem" << QStringList{} << "Conferência da Descarga"
            << "/viagens/v7/conferencia";
        QTest::newRow("conferencia_fechada")
            << "conferencia_fechada"
            << QStringList{"Produção: Fechada →", "Conferência da Descarga: Fechada →",
                           "Despesas de Descarga: Lançar →", "Vendas: Lançar →",
                           "Financeiro da Viagem: Bloqueado"}
            << "Vendas"
            << "/viagens/v7/vendas";
        QTest::newRow("vendas_lancadas") << "vendas_lancadas" << QStringList{} << "Vendas"
                                         << "/viagens/v7/vendas-consolidacao";
        QTest::newRow("aberta") << "aberta" << QStringList{} << "Financeiro da Viagem"
                                << "/viagens/v7/financeiro";
    }
    void areasMatchTheStatus() {
        QFETCH(QString, status);
        QFETCH(QStringList, expected);
        QFETCH(QString, tap);
        QFETCH(QString, opened);
        auto s = open(status, "2025-03-05");
        if (!expected.isEmpty())
            QTRY_COMPARE(areaTexts(s.get()), expected);
        f_->router->go("/viagem-detalhe/v7");
        QTRY_COMPARE(f_->router->currentLocation(), QString("/viagem-detalhe/v7"));
        QTRY_VERIFY(area(s.get(), tap));
        area(s.get(), tap)->click();
        if (opened.isEmpty()) {
            QTest::qWait(10);
            QCOMPARE(f_->router->currentLocation(), QString("/viagem-detalhe/v7"));
        } else {
            QTRY_COMPARE(f_->router->currentLocation(), opened);
        }
        QCOMPARE(bool(visible<QLabel>(s.get(), "fechamentoTravado")),
                 status == "conferencia_fechada" || status == "vendas_lancadas");
    }

    void confirmationSendsOnlyNumberAndDepartureDate() {
        auto s = open("aberta");
        QTRY_VERIFY(s->confirmaCard());
        auto* card = s->confirmaCard();
        card->numeroField()->setText("12");
        card->dataField()->setText("05/03/2025");
        card->confirmarButton()->click();
        card->confirmarButton()->click(); // a second tap while saving does nothing
        QTRY_COMPARE(f_->repo->updateCalls.size(), 1);
        const auto& u = f_->repo->updateCalls.first();
        QCOMPARE(u.numero.value_or(-1), 12);
        QCOMPARE(u.dataSaida.value_or("<none>"), QString("2025-03-05"));
        QVERIFY(!u.observacoes);
        // The trip reloads with its departure date and the card goes away.
        QTRY_VERIFY(!s->confirmaCard());
        QTRY_COMPARE(s->findChild<QLabel*>("title")->text(), QString("Viagem 12"));
    }

    void confirmationRefusesWhatIsNotARealDate_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("no number") << ""
                                   << "05/03/2025"
                                   << "Informe um número de viagem válido";
        QTest::newRow("31 february") << "3"
                                     << "31/02/2025"
                                     << "Informe a data de saida em DD/MM/AAAA";
        QTest::newRow("partial date") << "3"
                                      << "12/0"
                                      << "Informe a data de saida em DD/MM/AAAA";
    }
    void confirmationRefusesWhatIsNotARealDate() {
        QFETCH(QString, numero);
        QFETCH(QString, data);
        QFETCH(QString, message);
        auto s = open("aberta");
        QTRY_VERIFY(s->confirmaCard());
        s->confirmaCard()->numeroField()->setText(numero);
        s->confirmaCard()->dataField()->setText(data);
        s->confirmaCard()->confirmarButton()->click();
        QTRY_COMPARE(f_->mensagem(), message);
        QVERIFY(f_->repo->updateCalls.isEmpty());
    }

    void permissionsDecideTheCards() {
        f_->papel = "mestre"; // vendas: ver, lancar, confirmar; neither editar nor excluir
        auto s = open("aberta");
        QVERIFY(!s->confirmaCard());
        QVERIFY(!visible<QWidget>(s.get(), "administracao"));
    }

    void deleteLandsOnTheTripsList() {
        auto s = open("fechada", "2025-03-05");
        QVERIFY(!s->confirmaCard()); // a trip with a departure date never asks for it
        visible<QPushButton>(s.get(), "excluirViagem")->click();
        QTRY_VERIFY(lastDialog_);
        lastDialog_->findChild<QPushButton*>("excluir")->click();
        QTRY_COMPARE(f_->router->currentLocation(), QString("/viagens"));
        QCOMPARE(f_->repo->deleteCalls, QStringList({"v7"}));
        QCOMPARE(f_->mensagem(), QString("Viagem excluída"));
    }

    void cancelledDeleteSendsNothing() {
        auto s = open("fechada", "2025-03-05");
        visible<QPushButton>(s.get(), "excluirViagem")->click();
        QTRY_VERIFY(lastDialog_);
        lastDialog_->findChild<QPushButton*>("cancelar")->click();
        QTest::qWait(10);
        QVERIFY(f_->repo->deleteCalls.isEmpty());
        QVERIFY(f_->mensagem().isEmpty());
    }

    void editSendsNumberAndNotesAndOnlyATypedDate_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("notas");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sentDate"); // "<none>" = no date sent; "" = no request
        QTest::newRow("unchanged") << "7"
                                   << "05/03/2025"
                                   << "casco"
                                   << "Viagem atualizada"
                                   << "2025-03-05";
        QTest::newRow("date emptied") << "7"
                                      << ""
                                      << ""
                                      << "Viagem atualizada"
                                      << "<none>";
        QTest::newRow("number 0") << "0"
                                  << "05/03/2025"
                                  << ""
                                  << "Informe um número válido"
                                  << "";
        QTest::newRow("31 february") << "7"
                                     << "31/02/2025"
                                     << ""
                                     << "Informe a data de saida em DD/MM/AAAA"
                                     << "";
    }
    void editSendsNumberAndNotesAndOnlyATypedDate() {
        QFETCH(QString, numero);
        QFETCH(QString, data);
        QFETCH(QString, notas);
        QFETCH(QString, message);
        QFETCH(QString, sentDate);
        auto s = open("em_viagem", "2025-03-05");
        visible<QPushButton>(s.get(), "editarViagem")->click();
        QTRY_VERIFY(lastDialog_);
        auto* d = qobject_cast<EditarViagemDialog*>(lastDialog_.data());
        QCOMPARE(d->dataField()->text(), QString("05/03/2025"));
        d->numeroField()->setText(numero);
        d->dataField()->setText(data);
        d->observacoesField()->setText(notas);
        d->findChild<QPushButton*>("salvar")->click();
        QTRY_COMPARE(f_->mensagem(), message);
        if (sentDate.isEmpty()) {
            QVERIFY(f_->repo->updateCalls.isEmpty());
            return;
        }
        QCOMPARE(f_->repo->updateCalls.size(), 1);
        const auto& u = f_->repo->updateCalls.first();
        QCOMPARE(u.numero.value_or(-1), numero.toInt());
        QCOMPARE(u.dataSaida.value_or("<none>"), sentDate);
        QCOMPARE(u.observacoes.value_or("<none>"), notas); // always sent, the empty text included
    }

    // Picking from the calendar fills the field as dd/mm/yyyy and the request carries it as yyyy-mm-dd.
    void pickedDatesReachTheRequest() {
        auto s = open("aberta");
        QTRY_VERIFY(s->confirmaCard());
        auto* card = s->confirmaCard();
        QPointer<QDialog> cal;
        connect(card, &ConfirmaDataCard::calendarioAberto, this, [&cal](QDialog* d) { cal = d; });
        card->findChild<QToolButton*>("calendario")->click();
        QTRY_VERIFY(cal);
        auto* w = cal->findChild<QCalendarWidget*>();
        QCOMPARE(w->maximumDate(), QDate(2030, 1, 1));
        Q_EMIT w->activated(QDate(2025, 3, 5));
        QCOMPARE(card->dataField()->text(), QString("05/03/2025"));
        QTRY_VERIFY(!cal);
        card->confirmarButton()->click();
        QTRY_COMPARE(f_->repo->updateCalls.size(), 1);
        QCOMPARE(f_->repo->updateCalls.first().dataSaida.value_or("<none>"), QString("2025-03-05"));
        QTRY_VERIFY(!s->confirmaCard());

        // The edit dialog's calendar opens on the stored date and still lets the user type afterwards.
        visible<QPushButton>(s.get(), "editarViagem")->click();
        QTRY_VERIFY(lastDialog_);
        auto* d = qobject_cast<EditarViagemDialog*>(lastDialog_.data());
        QPointer<QDialog> cal2;
        connect(d, &EditarViagemDialog::calendarioAberto, this, [&cal2](QDialog* c) { cal2 = c; });
        d->findChild<QToolButton*>("calendario")->click();
        QTRY_VERIFY(cal2);
        auto* w2 = cal2->findChild<QCalendarWidget*>();
        QCOMPARE(w2->selectedDate(), QDate(2025, 3, 5));
        QCOMPARE(w2->maximumDate(), QDate(2035, 1, 1));
        Q_EMIT w2->activated(QDate(2034, 12, 9));
        QCOMPARE(d->dataField()->text(), QString("09/12/2034"));
        d->findChild<QPushButton*>("salvar")->click();
        QTRY_COMPARE(f_->repo->updateCalls.size(), 2);
        QCOMPARE(f_->repo->updateCalls.last().dataSaida.value_or("<none>"), QString("2034-12-09"));
    }

    // A save still running when the screen and the container go away ends quietly: no message, no
    // navigation, no touch of the released holders.
    void writeEndingAfterTheScreenLeftShowsNothing() {
        f_->repo->writeDelayMs = 60;
        auto s = open("em_viagem", "2025-03-05");
        visible<QPushButton>(s.get(), "editarViagem")->click();
        QTRY_VERIFY(lastDialog_);
        lastDialog_->findChild<QPushButton*>("salvar")->click();
        QTRY_COMPARE(f_->repo->updateCalls.size(), 1);
        const QString antes = f_->router->currentLocation();
        s.reset();
        f_->container.reset();
        QTest::qWait(150);
        QVERIFY(f_->mensagem().isEmpty());
        QCOMPARE(f_->router->currentLocation(), antes);
    }

    // Narrow windows carry the heading in the top bar (back, home, no boat chip) over the bottom navigation.
    void narrowWindowHeadingFollowsTheTrip() {
        f_->window.resize(400, 860);
        auto s = open("em_viagem", "2025-03-05");
        auto* topbar = s->findChild<QWidget*>("appTopbar");
        QTRY_VERIFY(topbar->isVisible());
        QCOMPARE(topbar->findChild<QLabel*>("topbarTitle")->text(), QString("Viagem 7"));
        QCOMPARE(topbar->findChild<QLabel*>("topbarSubtitle")->text(), QString("Estrela do Mar"));
        QVERIFY(!topbar->findChild<QWidget*>("topbarChip")->isVisibleTo(topbar));
        QVERIFY(s->findChild<QWidget*>("appBottomNav")->isVisible());
        QVERIFY(!s->findChild<QLabel*>("title")->isVisible());

        f_->window.resize(1280, 800);
        QTRY_VERIFY(!topbar->isVisible());
        QTRY_VERIFY(s->findChild<QLabel*>("title")->isVisible());
    }

    void failedLoadShowsTheError() {
        auto s = std::make_unique<ViagemDetalheScreen>(f_->start(), *f_->router, "missing", &f_->window);
        s->show();
        QTRY_COMPARE(s->findChild<QLabel*>("title")->text(), QString("Erro"));
        QTRY_VERIFY(visible<QLabel>(s.get(), "erro")); // shown one event-loop turn after it is added
        QCOMPARE(s->findChild<QLabel*>("topbarTitle")->text(), QString("Erro"));
        QVERIFY(visible<QLabel>(s.get(), "erro")->text().contains("Viagem não encontrada"));
    }

    void closeDialogGivesTheShownDate_data() {
        QTest::addColumn<QString>("typed");  // "" = leave today's date
        QTest::addColumn<QString>("result"); // "" = refused
        QTest::newRow("today") << ""
                               << "2025-03-05";
        QTest::newRow("typed") << "31/12/2024"
                               << "2024-12-31";
        QTest::newRow("31 february refused") << "31/02/2025"
                                             << "";
        QTest::newRow("partial refused") << "12/05/20"
                                         << "";
    }
    void closeDialogGivesTheShownDate() {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        FecharViagemDialog d(&f_->window, QDate(2025, 3, 5));
        QCOMPARE(d.dataField()->text(), QString("05/03/2025"));
        if (!typed.isEmpty())
            d.dataField()->setText(typed);
        d.fecharButton()->click();
        if (result.isEmpty()) {
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(d.erro(), QString("Informe a data de retorno em DD/MM/AAAA"));
            QVERIFY(!d.resultado());
        } else {
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(d.resultado().value_or("<none>"), result);
        }
    }

    void closeDialogPickAndCancel() {
        FecharViagemDialog d(&f_->window, QDate(2025, 3, 5));
        d.escolherData(QDate(2026, 1, 10));
        QCOMPARE(d.dataField()->text(), QString("10/01/2026"));
        d.fecharButton()->click();
        QCOMPARE(d.resultado().value_or("<none>"), QString("2026-01-10"));
        FecharViagemDialog c(&f_->window, QDate(2025, 3, 5));
        c.cancelarButton()->click();
        QCOMPARE(c.result(), int(QDialog::Rejected));
        QVERIFY(!c.resultado());
    }
};

QTEST_MAIN(TstViagemDetalheScreen)
#include "tst_viagem_detalhe_screen.moc"
