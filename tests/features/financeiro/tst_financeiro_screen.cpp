#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/clock/clock_providers.h"
#include "core/router/router.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/financeiro/presentation/despesas/despesa_avulsa_sheet.h"
#include "features/financeiro/presentation/despesas/despesas_viagens_screen.h"
#include "features/financeiro/presentation/hub/financeiro_hub_cards.h"
#include "features/financeiro/presentation/hub/financeiro_screen.h"
#include "features/financeiro/presentation/hub/hub_metric_box.h"
#include "features/financeiro/presentation/widgets/periodo_filtro_card.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_text_field.h"
#include "store/store.h"
#include "support/signed_in.h"
#include "support/wait.h"

#include <QDate>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <cmath>

namespace {

// Every date the demo holds.
const PeriodoFinanceiro kTudo{QDate(2020, 1, 1), QDate(2031, 12, 31)};

// The finance screens in a container wired as the application wires it, signed in on the demo stand-in.
struct Harness : testsupport::SignedInWindow {
    QString barco; // the first boat of the user's organisation, the selected one

    explicit Harness(const QString& login = QStringLiteral("admin")) : SignedInWindow(login) {
        barco = selectFirstBoat(login);
        start();
    }
    DespesaAvulsaSheet* sheet() {
        for (DespesaAvulsaSheet* d : window.findChildren<DespesaAvulsaSheet*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    QVariant scalar(const QString& sql, const standin::Store::Params& params = {}) {
        return fixture.server().store().scalar(sql, params);
    }

    std::unique_ptr<FinanceiroScreen> hub(std::optional<QString> section = std::nullopt, bool nova = false) {
        auto s = std::make_unique<FinanceiroScreen>(*container, router, nova, std::move(section), &window);
        s->resize(1280, 800);
        s->show();
        return s;
    }
};

// The period step that is up, by its caption.
AppDatePickerDialog* passo(QWidget* janela, const QString& legenda) {
    for (AppDatePickerDialog* d : janela->findChildren<AppDatePickerDialog*>())
        if (d->isVisible() && d->caption() == legenda)
            return d;
    return nullptr;
}

bool carregando(const HubListaCard* c) {
    return c->estado() == HubListaCard::Estado::Carregando;
}

// The hub once every card and the balance have settled.
bool assentado(const FinanceiroScreen* s) {
    return s->barco() && !carregando(s->viagensCard()) && !carregando(s->receberCard()) &&
           !carregando(s->pagarCard()) && !carregando(s->despesasCard()) &&
           s->saldoBox()->valueText() != QLatin1String("Carregando");
}

} // namespace

class TstFinanceiroScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installShellPageBars(); }

    // The period is asked in two steps, the last day from the first on; cancelling either changes nothing.
    void periodPickerStepsAndCancel() {
        QWidget janela;
        janela.resize(800, 700);
        janela.show();
        auto* card = new PeriodoFiltroCard(&janela);
        card->show();
        card->setPeriodo({QDate(2026, 3, 1), QDate(2026, 3, 31)});
        QCOMPARE(card->label(), QString("01/03/26 a 31/03/26"));
        QSignalSpy mudou(card, &PeriodoFiltroCard::periodoAlterado);

        card->selecionar();
        AppDatePickerDialog* inicio = nullptr;
        QTRY_VERIFY((inicio = passo(&janela, QStringLiteral("Início do período"))));
        inicio->reject();
        QTRY_VERIFY(!passo(&janela, QStringLiteral("Início do período")));
        QVERIFY(!passo(&janela, QStringLiteral("Fim do período")));
        QTRY_VERIFY(!card->escolhendo());

        card->selecionar();
        QTRY_VERIFY((inicio = passo(&janela, QStringLiteral("Início do período"))));
        QCOMPARE(inicio->selectedDate(), QDate(2026, 3, 1));
        inicio->calendar()->setSelectedDate(QDate(2026, 2, 27));
        inicio->accept();
        AppDatePickerDialog* fim = nullptr;
        QTRY_VERIFY((fim = passo(&janela, QStringLiteral("Fim do período"))));
        QCOMPARE(fim->calendar()->minimumDate(), QDate(2026, 2, 27));
        QCOMPARE(fim->selectedDate(), QDate(2026, 3, 31));
        fim->reject(); // the second step cancelled: still nothing
        QTRY_VERIFY(!card->escolhendo());
        QVERIFY(!passo(&janela, QStringLiteral("Fim do período")));
        QCOMPARE(mudou.count(), 0);
        QCOMPARE(card->label(), QString("01/03/26 a 31/03/26"));

        card->selecionar();
        QTRY_VERIFY((inicio = passo(&janela, QStringLiteral("Início do período"))));
        inicio->calendar()->setSelectedDate(QDate(2026, 2, 27));
        inicio->accept();
        QTRY_VERIFY((fim = passo(&janela, QStringLiteral("Fim do período"))));
        fim->calendar()->setSelectedDate(QDate(2026, 3, 2));
        fim->accept();
        QTRY_COMPARE(mudou.count(), 1);
        QCOMPARE(card->periodo().inicio, QDate(2026, 2, 27));
        QCOMPARE(card->periodo().fim, QDate(2026, 3, 2));
        QCOMPARE(card->label(), QString("27/02/26 a 02/03/26"));
    }

    // The summary against the ledger itself: the whole main box, plus what is still open of each receivable
    // due in the period (a partly received sale counts only its rest), less each open payable's balance.
    void summaryEqualsTheLedger() {
        Harness h;
        // One receivable half received, so its full value and its rest differ.
        const QString parcial = h.scalar("SELECT id FROM contas_receber WHERE barco_id = ? AND status = "
                                         "'aberta' ORDER BY seq LIMIT 1",
                                         {h.barco})
                                    .toString();
        QVERIFY(!parcial.isEmpty());
        h.fixture.server().store().exec(
            "UPDATE contas_receber SET valor_recebido = valor / 2, status = 'parcial' WHERE id = ?",
            {parcial});

        auto s = h.hub();
        QCOMPARE(s->periodoCard()->label(), periodoLabel(periodoDoMes(companyToday())));
        s->periodoCard()->setPeriodo(kTudo);
        QTRY_VERIFY_WITH_TIMEOUT(assentado(s.get()), 15000);

        const double caixa =
            h.scalar(
                 "SELECT COALESCE(SUM(CASE tipo WHEN 'entrada' THEN valor WHEN 'saida' THEN -valor ELSE 0 "
                 "END), "
                 "0) FROM movimentos_caixa WHERE barco_id = ? AND COALESCE(origem, '') NOT IN ('caixa_13', "
                 "'caixa_ferias', 'caixa_manutencao')",
                 {h.barco})
                .toDouble();
        const double receber =
            h.scalar(
                 "SELECT COALESCE(SUM(CASE status WHEN 'credito' THEN valor ELSE valor - valor_recebido "
                 "END), 0) "
                 "FROM contas_receber WHERE barco_id = ? AND status <> 'recebida' AND vencimento IS NOT NULL",
                 {h.barco})
                .toDouble();
        const double pagar = h.scalar("SELECT COALESCE(SUM(valor - valor_pago), 0) FROM contas_pagar "
                                      "WHERE barco_id = ? AND status <> 'paga'",
                                      {h.barco})
                                 .toDouble();
        const double metade =
            h.scalar("SELECT valor - valor_recebido FROM contas_receber WHERE id = ?", {parcial}).toDouble();
        QVERIFY(metade > 0);
        QVERIFY(receber > 0 && pagar > 0);
        QCOMPARE(std::round(s->resumo().saldoCaixa.valor() * 100), std::round(caixa * 100));
        QCOMPARE(std::round(s->resumo().aReceber.valor() * 100), std::round(receber * 100));
        QCOMPARE(std::round(s->resumo().aPagar.valor() * 100), std::round(pagar * 100));
        QCOMPARE(s->saldoBox()->valueText(), fmtBrlPrefixed(caixa));
        QCOMPARE(s->aReceberBox()->valueText(), fmtBrlPrefixed(receber));
        QCOMPARE(s->aPagarBox()->valueText(), fmtBrlPrefixed(pagar));
        QCOMPARE(s->resultadoBox()->valueText(), fmtBrlPrefixed(caixa + receber - pagar));

        // The receivables card lists at most five but its total covers them all; the payables card
        // collapses to three with the button counting the rest.
        const int nReceber =
            h.scalar("SELECT COUNT(*) FROM contas_receber WHERE barco_id = ? AND status <> 'recebida' "
                     "AND vencimento IS NOT NULL",
                     {h.barco})
                .toInt();
        QCOMPARE(s->receberCard()->rows()->rowCount(), std::min(nReceber, kHubReceberMaximo));
        QVERIFY(s->receberCard()->toggleButton()->isHidden());
        const int nPagar =
            h.scalar("SELECT COUNT(*) FROM contas_pagar WHERE barco_id = ? AND status <> 'paga'", {h.barco})
                .toInt();
        QVERIFY(nPagar >= 4);
        QCOMPARE(s->pagarCard()->rows()->rowCount(), 3);
        QCOMPARE(s->pagarCard()->toggleButton()->text(), QStringLiteral("Expandir mais %1").arg(nPagar - 3));
        QTest::mouseClick(s->pagarCard()->toggleButton(), Qt::LeftButton);
        QCOMPARE(s->pagarCard()->rows()->rowCount(), nPagar);
        QCOMPARE(s->pagarCard()->toggleButton()->text(), QString("Recolher"));
        QVERIFY(s->erroPagar()->isHidden());

        // A period with nothing in it empties the lists and leaves only the box in the result.
        s->periodoCard()->setPeriodo({QDate(2020, 1, 1), QDate(2020, 1, 31)});
        QTRY_COMPARE(s->receberCard()->estado(), HubListaCard::Estado::Vazio);
        QCOMPARE(s->pagarCard()->estado(), HubListaCard::Estado::Vazio);
        QCOMPARE(s->viagensCard()->estado(), HubListaCard::Estado::Vazio);
        QCOMPARE(s->resultadoBox()->valueText(), fmtBrlPrefixed(caixa));
    }

    // Trips of the period, highest number first; "section=viagens" opens the card with every trip shown, and
    // a row opens the trip.
    void tripsCardSectionAndOpen() {
        Harness h;
        h.router.go(QStringLiteral("/financeiro"));
        auto s = h.hub(QStringLiteral("viagens"));
        s->periodoCard()->setPeriodo(kTudo);
        QTRY_VERIFY_WITH_TIMEOUT(assentado(s.get()), 15000);
        const int n = h.scalar("SELECT COUNT(*) FROM viagens WHERE barco_id = ? AND "
                               "COALESCE(data_retorno, data_saida) IS NOT NULL",
                               {h.barco})
                          .toInt();
        QVERIFY(n > 3);
        HubListaCard* card = s->viagensCard();
        QCOMPARE(card->rows()->rowCount(), n);
        QCOMPARE(card->toggleButton()->text(), QString("Recolher"));
        const int maior = h.scalar("SELECT MAX(numero) FROM viagens WHERE barco_id = ? AND "
                                   "COALESCE(data_retorno, data_saida) IS NOT NULL",
                                   {h.barco})
                              .toInt();
        QCOMPARE(card->rows()->row(0).title, QStringLiteral("Viagem %1").arg(maior));
        QVERIFY(card->titleLabel()->text().startsWith(QStringLiteral("Viagens do ")));
        QVERIFY(card->rows()->activate(0));
        QCOMPARE(h.router.currentLocation(), QStringLiteral("/viagem-detalhe/") + card->linhas().at(0).id);
    }

    // With the boats already known, "section=despesas-avulsas" opens that card expanded and brings it up.
    void sectionScrollsToTheExpenses() {
        Harness h;
        testsupport::await(h.container->future(barcosProvider));
        auto s = h.hub(QStringLiteral("despesas-avulsas"));
        QVERIFY(s->despesasCard()->isExpanded());
        QVERIFY(!s->viagensCard()->isExpanded());
        QScrollBar* barra = s->findChild<QScrollArea*>()->verticalScrollBar();
        QTRY_VERIFY(barra->value() > 0);
    }

    // "?nova=despesa" opens the expense sheet once the boat is known, and only once; what it books shows in
    // the card with its message.
    void newExpenseRequestOpensTheSheetOnce() {
        Harness h;
        auto s = h.hub(std::nullopt, true);
        DespesaAvulsaSheet* sheet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sheet = h.sheet()), 15000);
        QVERIFY(!sheet->editando());
        QCOMPARE(s->despesasCard()->linkButton()->text(), QString("+ Nova"));
        QTRY_VERIFY_WITH_TIMEOUT(!carregando(s->despesasCard()), 15000);
        const int antes = s->despesasCard()->linhas().size();
        sheet->setOrigem(QStringLiteral("vale_tripulacao"));
        sheet->valorField()->setText(QStringLiteral("80,00"));
        sheet->salvarButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QString("Despesa lançada."), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(s->despesasCard()->linhas().size(), antes + 1, 15000);
        bool achou = false;
        for (const HubLinha& l : s->despesasCard()->linhas())
            achou = achou || (l.row.subtitle.startsWith(QStringLiteral("Vale tripulação")) &&
                              l.row.trailing == QStringLiteral("R$ 80,00"));
        QVERIFY(achou);
        QVERIFY(s->despesasCard()->linhas().first().row.activatable); // admin may edit and delete
        // Later changes of the page do not bring the request back.
        s->periodoCard()->setPeriodo(kTudo);
        QTRY_VERIFY_WITH_TIMEOUT(assentado(s.get()), 15000);
        QVERIFY(!h.sheet());
    }

    // Without the right to enter expenses the request is dropped silently, "+ Nova" is not offered, and
    // without the rights to edit or delete the rows do not open.
    void withoutRightsNothingOpens() {
        Harness h(QStringLiteral("socio"));
        auto s = h.hub(std::nullopt, true);
        s->periodoCard()->setPeriodo(kTudo);
        QTRY_VERIFY_WITH_TIMEOUT(assentado(s.get()), 15000);
        QVERIFY(!h.sheet());
        QVERIFY(s->despesasCard()->linkButton()->isHidden());
        QCOMPARE(h.mensagem(), QString());
        if (!s->despesasCard()->linhas().isEmpty()) {
            QVERIFY(!s->despesasCard()->linhas().first().row.activatable);
            s->abrirDespesa(s->despesasCard()->linhas().first().id);
            QVERIFY(!h.sheet());
        }
    }

    // A failed payables list says so above its card, and the rest of the page still shows.
    void payablesFailureShowsItsLine() {
        Harness h;
        h.fixture.failWith("GET", "/v1/contas-pagar", 500, QJsonObject{{"message", "Banco fora do ar"}});
        auto s = h.hub();
        QTRY_VERIFY_WITH_TIMEOUT(s->erroPagar()->isVisibleTo(s.get()), 15000);
        QVERIFY(s->erroPagar()->text().startsWith(QStringLiteral("Erro ao carregar contas a pagar: ")));
        QCOMPARE(s->pagarCard()->estado(), HubListaCard::Estado::Erro);
        QTRY_VERIFY_WITH_TIMEOUT(s->saldoBox()->valueText().startsWith(QStringLiteral("R$")), 15000);
    }

    // The trip expenses screen: the boat's trips of the period, all of them, highest number first; a trip
    // is placed by its return day (any hour of it), or by its departure while it has no return.
    void tripExpensesListsThePeriod() {
        Harness h;
        const QString conta = h.scalar("SELECT conta_id FROM barcos WHERE id = ?", {h.barco}).toString();
        struct Fixa {
            int numero;
            const char* saida;
            const char* retorno;
        };
        for (const Fixa& f :
             {Fixa{900, "2021-01-31", "2021-02-01"}, Fixa{901, "2021-02-20", "2021-02-28T23:30:00"},
              Fixa{902, "2021-02-25", "2021-03-01"}, Fixa{903, "2021-02-27", nullptr},
              Fixa{904, nullptr, nullptr}})
            h.fixture.server().store().exec(
                "INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_saida, data_retorno, "
                "criado_em) "
                "VALUES (?, ?, ?, ?, 'fechada', ?, ?, '2021-01-01T00:00:00.000Z')",
                {QStringLiteral("fim-de-mes-%1").arg(f.numero), conta, h.barco, f.numero,
                 f.saida ? QVariant(QString::fromLatin1(f.saida)) : QVariant(),
                 f.retorno ? QVariant(QString::fromLatin1(f.retorno)) : QVariant()});
        h.router.go(QStringLiteral("/despesas-viagens"));
        auto s = std::make_unique<DespesasViagensScreen>(*h.container, h.router, &h.window);
        s->resize(1280, 800);
        s->show();
        s->periodoCard()->setPeriodo(kTudo);
        QTRY_VERIFY_WITH_TIMEOUT(s->barco() && s->viagensCard()->estado() == HubListaCard::Estado::Linhas,
                                 15000);
        const int n = h.scalar("SELECT COUNT(*) FROM viagens WHERE barco_id = ? AND "
                               "COALESCE(data_retorno, data_saida) IS NOT NULL",
                               {h.barco})
                          .toInt();
        HubListaCard* card = s->viagensCard();
        QCOMPARE(card->rows()->rowCount(), n);
        QVERIFY(card->toggleButton()->isHidden());
        const auto numero = [card](int row) { return card->rows()->row(row).title.section(' ', 1).toInt(); };
        for (int i = 1; i < n; ++i)
            QVERIFY(numero(i - 1) > numero(i));
        QVERIFY(card->rows()->activate(n - 1));
        QCOMPARE(h.router.currentLocation(), QStringLiteral("/viagem-detalhe/") + card->linhas().last().id);

        s->periodoCard()->setPeriodo({QDate(2021, 2, 1), QDate(2021, 2, 28)});
        QStringList mostradas;
        for (int i = 0; i < card->rows()->rowCount(); ++i)
            mostradas << card->rows()->row(i).title;
        QCOMPARE(mostradas, QStringList({"Viagem 903", "Viagem 901", "Viagem 900"}));
    }
};

QTEST_MAIN(TstFinanceiroScreen)
#include "tst_financeiro_screen.moc"
