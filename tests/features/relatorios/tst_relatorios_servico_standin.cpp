/*
 * Opens each report screen against a local test service and compares what it shows with the same
 * facts reached another way: cash box balances, receivables, payables, sale lines, raw HTTP
 * answers and the text of exported PDFs. Most tests build a RelatoriosHarness, set the filters,
 * open a screen and then work its dropdowns and chips as a user would. Answers arrive through the
 * event loop, so the first check after an action polls with a QTRY_ macro and the plain checks
 * after it rely on that wait. The loaded rows are read back from the harness's container with a
 * key equal to the one the screen uses.
 */
#include "core/clock/clock_providers.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_caixas_extrato.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_linha_pintor.h"
#include "features/relatorios/presentation/rel_ranking_pintor.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/viagens/data/viagem_providers.h"
#include "relatorios_harness.h"
#include "shared/pdf/pdf_test_document.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_error_state.h"
#include "standin/standin_client.h"
#include "support/drawn_text.h"
#include "support/wait.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <vector>

using testsupport::await;

namespace {

// Rounds to whole cents so that sums of doubles added in a different order compare equal: 0.1 +
// 0.2 and 0.3 both become 0.3.
double centavos(double v) {
    return std::round(v * 100) / 100;
}
double centavos(Dinheiro v) {
    return centavos(v.valor());
}

// Finds the option by its stored value, not by its label, and then emits activated, the signal a
// combo box sends for a user's choice and not for an index set in code. The QVERIFY2 leaves only
// this helper: the calling test is marked as failed but goes on running.
void escolher(AppDropdown* d, const QString& valor) {
    const int i = d->findData(valor);
    QVERIFY2(i >= 0, qPrintable(valor));
    Q_EMIT d->activated(i);
}

// The document's text in reading order.
QString textoDoPdf(const QString& path) {
    // Runs the pdftotext tool, which has to be available on the machine; the final "-" sends the
    // text to standard output instead of a file.
    return pdftest::folded(
        pdftest::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")}));
}

// Presses the report's export and answers the text of the PDF it opened.
QString exportar(RelatoriosHarness& h, RelExportBar* bar, QWidget* screen, const QString& arquivo) {
    // Each failure comes back as a marker in angle brackets and not as an assertion. The caller's
    // contains() check then fails and prints the marker, which tells at which step the export
    // stopped. The right to export may arrive after the screen opens, hence the wait.
    if (!testsupport::waitFor([&] { return bar->allowed(); }))
        return QStringLiteral("<sem permissão>");
    // isVisibleTo asks whether the button would show whenever the screen does, so the answer does
    // not depend on the window itself being visible.
    if (!bar->button()->isVisibleTo(screen))
        return QStringLiteral("<sem botão>");
    QTest::mouseClick(bar->button(), Qt::LeftButton);
    if (!testsupport::waitFor([&] { return h.docs.launcher->launched.size() == 1; }, 20000))
        return QStringLiteral("<nada aberto: %1>").arg(h.docs.messages().join("; "));
    const QString path = QDir(h.docs.files->appFolder()).filePath(arquivo);
    // The launched address has to be exactly the expected file in the app's folder, so an export
    // saved under another report's name is told apart from one that did not open.
    if (h.docs.launcher->launched.front() != QUrl::fromLocalFile(path))
        return QStringLiteral("<outro arquivo>");
    // No figure, date or title is cut over two lines.
    if (const QStringList cortes = pdftest::cutLines(path); !cortes.isEmpty())
        return QStringLiteral("<cortado: %1>").arg(cortes.join(QStringLiteral(" | ")));
    return textoDoPdf(path);
}

RelCaixasExtrato* extratoDe(const RelRelatorioScreen& s) {
    return s.corpo()->peca<RelCaixasExtrato>(QStringLiteral("extrato"));
}

// This refers to the widget's own list, so call it again after a filter change and do not hold on
// to the result.
const QList<RelRankingLinha>& ranking(const RelRelatorioScreen& s) {
    return s.corpo()->ranking(QStringLiteral("linhas"))->linhas();
}

// The people of "Movimentos por pessoa": each group opens with its person's line.
qsizetype gruposDe(const RelRelatorioScreen& s) {
    qsizetype n = 0;
    for (const RelLinha& l : s.corpo()->linhas(QStringLiteral("grupos"))->linhas())
        n += l.tituloForte ? 1 : 0;
    return n;
}

} // namespace

// Each test builds its own harness or fixture, so changed filters, rows written to the service's
// tables and forced failures end with the test that made them.
class TstRelatoriosServicoStandin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once, by its name, before the first test, so the page bars are in place
    // before any screen is opened.
    void initTestCase() { installShellPageBars(); }

    // Caixas: the balance now is the cash box screen's balance for each boat, the statement's running balance
    // ends on it, and all boats together add up.
    void boxesAgreeWithTheCashBox() {
        RelatoriosHarness h;
        const QList<Barco> barcos = await(h.container->future(barcosProvider));
        // With a single boat the consolidated figure would equal that boat's balance, and the sum
        // at the end would prove nothing.
        QVERIFY(barcos.size() >= 2);
        // The period has to take in all the movements, those dated after today too: the
        // statement's last running balance can match the balance now only if none is cut off.
        h.filtrar(RelRelatorio::Caixas, [](RelFiltros& f) {
            f.tipo = QStringLiteral("data");
            f.dataInicio = QDate(2000, 1, 1);
            f.dataFim = companyToday().addYears(5);
        });
        auto s = h.open(relCaixasDescricao());
        QCOMPARE(s->content()->hint()->title(), QString("Selecione o escopo"));
        // With no scope chosen the screen shows its hint, and it must not have asked the service
        // for anything yet.
        QCOMPARE(h.fixture.requestCount("GET", "/relatorios/caixas"), 0);
        double soma = 0;
        for (const Barco& b : barcos) {
            // The expected figure comes from the cash box's provider and not from the report, so
            // two separate readings check each other.
            const double saldo = await(h.container->future(saldoCaixaPrincipalProvider(b.id))).valor();
            soma += saldo;
            // The options depend on the list of boats, which arrives by its own read, so wait for
            // this boat before picking it.
            QTRY_VERIFY(s->filtros()->escopo()->findData(b.id) >= 0);
            escolher(s->filtros()->escopo(), b.id);
            // The subtitle is awaited first because from the second boat on the content is already
            // in the Data state. Checking the state alone could pass while the previous boat is
            // still shown.
            QTRY_VERIFY(s->subtitulo().startsWith(b.nome + " · "));
            QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
            QTRY_COMPARE(figura(*s, "saldoAtual"), fmtBrlSigned(saldo));
            // The statement comes from its own request, /relatorios/caixas/movimentos, so it can
            // be ready later than the summary figure and needs its own wait.
            QTRY_COMPARE(extratoDe(*s)->mostrado(), RelCaixasExtrato::Extrato::Tabela);
            // The statement's running balance ends on the same figure.
            QTRY_COMPARE(centavos(extratoDe(*s)->tabela()->rows().last().saldo), centavos(saldo));
            // rows() keeps the order in which the balance runs, which is why the closing balance
            // is its last element, while displayedRow() follows the order on screen. The dates are
            // ISO texts, so comparing them as text compares the days.
            const QList<CaixaMovimentoRel> movs = extratoDe(*s)->tabela()->rows();
            // Newest first on the wide table.
            QVERIFY(extratoDe(*s)->tabela()->displayedRow(0).data >=
                    extratoDe(*s)->tabela()->displayedRow(int(movs.size()) - 1).data);
        }
        escolher(s->filtros()->escopo(), "todos");
        QTRY_VERIFY(s->subtitulo().startsWith("Consolidado · "));
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        // The sum gathered boat by boat in the loop has to equal the figure the service works out
        // for all boats at once.
        QTRY_COMPARE(figura(*s, "saldoAtual"), fmtBrlSigned(soma));
        // The end date is left out of the check because it depends on the day the test runs; what
        // stands before and after it is fixed.
        const auto pedidos = h.fixture.requests("GET", "/relatorios/caixas");
        QVERIFY(pedidos.back().query.startsWith("escopo=todos&data_inicio=2000-01-01&data_fim="));
        QVERIFY(pedidos.back().query.endsWith("&origem=principal"));
        // The summary is limited with origem=principal, but the statement's request must not carry
        // that parameter.
        QVERIFY(!h.fixture.requests("GET", "/relatorios/caixas/movimentos").back().query.contains("origem"));
    }

    // The narrow statement lists the movements in the service's order with a signed balance.
    void boxesStatementIsAListWhenNarrow() {
        RelatoriosHarness h;
        const QList<Barco> barcos = await(h.container->future(barcosProvider));
        // The scope is set before opening, so the screen goes straight to its data without a
        // choice being made.
        h.filtrar(RelRelatorio::Caixas, [&](RelFiltros& f) {
            f.tipo = QStringLiteral("data");
            f.dataInicio = QDate(2000, 1, 1);
            f.dataFim = companyToday();
            f.escopo = barcos.front().id;
        });
        auto s = h.open(relCaixasDescricao(), 400);
        QTRY_COMPARE(extratoDe(*s)->mostrado(), RelCaixasExtrato::Extrato::Lista);
        QVERIFY(!extratoDe(*s)->lista()->linhas().isEmpty());
        // Of the pieces on the right side of a line, the first tells credit from debit and the
        // third is the running balance. A negative balance has its minus before "R$".
        const RelLinha& l = extratoDe(*s)->lista()->linhas().front();
        QVERIFY(l.direita[0].texto == "Crédito" || l.direita[0].texto == "Débito");
        QVERIFY(l.direita[2].texto.startsWith("Saldo R$ ") || l.direita[2].texto.startsWith("Saldo - R$ "));
        // Crossing the breakpoint switches to the table.
        h.window.resize(1280, 800);
        s->resize(1280, 800);
        // The screen already open has to change from list to table by itself; it is not opened
        // again at the new size.
        QTRY_COMPARE(extratoDe(*s)->mostrado(), RelCaixasExtrato::Extrato::Tabela);
    }

    // Por Cliente: received and open make up each buyer's total, and what is open is what the receivables
    // screen holds open for that buyer.
    void buyersAgreeWithTheReceivables() {
        RelatoriosHarness h;
        // This mode works in whole months, so an end of 1 December 2099 covers the period up to
        // the 31st.
        h.filtrar(RelRelatorio::Cliente, [](RelFiltros& f) {
            f.tipo = QStringLiteral("personalizado");
            f.inicio = QDate(2000, 1, 1);
            f.fim = QDate(2099, 12, 1);
        });
        auto s = h.open(relClienteDescricao());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        // Providers are looked up by key, so this one must equal the screen's own key or read()
        // would reach an entry the screen did not load. The end month comes before the start
        // month, and the year is copied from the filter although this mode takes its period from
        // the months.
        const ClienteKey key{h.filtros(RelRelatorio::Cliente).ano,
                             std::nullopt,
                             QDate(2099, 12, 1),
                             QDate(2000, 1, 1),
                             "todos",
                             "personalizado"};
        // read() takes the value as it is now, without waiting, which works because the Data state
        // was awaited above.
        const QList<ClienteItem> itens = h.container->read(relClienteDataProvider(key)).value();
        QVERIFY(itens.size() >= 2);
        const QList<ContaReceber> contas = await(h.container->future(contasReceberProvider(std::nullopt)));
        Dinheiro abertoTotal;
        for (const ClienteItem& c : itens) {
            QCOMPARE(centavos(c.valorRecebido + c.valorAberto), centavos(c.valorTotal));
            double aberto = 0;
            // A receivable without a buyer is compared as an empty name, the same text the
            // report's reader gives for an absent buyer, so those bills are matched as well.
            for (const ContaReceber& r : contas)
                if (r.compradorNome.value_or(QString()) == c.comprador)
                    aberto += r.saldoPendente.valor();
            QCOMPARE(centavos(c.valorAberto), centavos(aberto));
            abertoTotal += c.valorAberto;
        }
        // Were all the open amounts zero, the comparisons in the loop would pass as 0 = 0.
        QVERIFY2(abertoTotal > Dinheiro(), "the demo has open receivables");
        QCOMPARE(figura(*s, "aberto"), fmtBrlPrefixed(abertoTotal));
        QCOMPARE(ranking(*s).size(), itens.size());
        QVERIFY(ranking(*s).front().cabecalho.startsWith("1. "));
        QVERIFY(ranking(*s).front().share.endsWith("%"));
        // Only what is open: the caption, the colour of the big figure and the bills under each buyer.
        escolher(s->filtros()->extra("situacao"), "aberto");
        // The caption changes with the filter, so it is awaited before the state: Data alone could
        // still belong to the answer from before the choice.
        QTRY_COMPARE(figura(*s, "legenda"), QString("Total em aberto"));
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        // In open mode the big figure becomes the amount that was under "aberto" before, so the
        // total added up from the first answer serves again.
        QCOMPARE(figura(*s, "total"), fmtBrlPrefixed(abertoTotal));
        QVERIFY(figura(*s, "rodape").startsWith("Total vendido: "));
        // Which buyer has an open bill with a due date depends on the data, so the texts of all
        // the rows are searched and one bill is enough.
        bool comConta = false;
        for (const RelRankingLinha& r : ranking(*s))
            for (const QString& l : r.textos())
                comConta = comConta || l.contains(" · vence ");
        QVERIFY(comConta);
        QVERIFY(h.fixture.requests("GET", "/relatorios/vendas-por-comprador")
                    .back()
                    .query.endsWith("&somente_aberto=true"));
    }

    // On the narrow ranking rows an amount stays with its label: "aberto" never ends a line with its figure
    // on the next.
    void rankingLabelsKeepTheirFigures_data() {
        // The enum travels as an int and is cast back in the test, so it needs no metatype
        // declaration of its own.
        QTest::addColumn<int>("relatorio");
        QTest::newRow("cliente") << int(RelRelatorio::Cliente);
        QTest::newRow("fornecedor") << int(RelRelatorio::Fornecedor);
    }
    void rankingLabelsKeepTheirFigures() {
        QFETCH(int, relatorio);
        RelatoriosHarness h;
        h.filtrar(RelRelatorio(relatorio), [](RelFiltros& f) {
            f.tipo = QStringLiteral("personalizado");
            f.inicio = QDate(2000, 1, 1);
            f.fim = QDate(2099, 12, 1);
        });
        auto s = h.open(RelRelatorio(relatorio) == RelRelatorio::Cliente ? relClienteDescricao()
                                                                         : relFornecedorDescricao(),
                        400);
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        // The Data state says what is to be shown, not that it is painted already, and the check
        // below reads the texts actually drawn.
        testsupport::settle();
        // A label that ends its run with the next run (the next line) opening on an amount.
        static const QRegularExpression rotulo(
            QStringLiteral("^(recebido|aberto|\\d+ (pagas?|em aberto))( ·)?$"));
        QStringList cortes;
        int linhas = 0;
        // The runs come in the order they are drawn. A label with its amount on the same line is
        // one run, such as "aberto R$ 40,00", and does not match the pattern, which is anchored at
        // both ends. A broken line leaves a run with the label alone, followed by one that opens
        // with "R$".
        const QList<testsupport::DrawnText> runs = testsupport::drawnTexts(&h.window);
        // Each run is compared with the one after it, so the loop stops one short of the end. With
        // no runs or just one it does not execute at all.
        for (qsizetype i = 0; i + 1 < runs.size(); ++i) {
            const QString t = runs[i].text.simplified();
            linhas += t.contains(QLatin1String("R$"));
            if (rotulo.match(t).hasMatch() && runs[i + 1].text.simplified().startsWith(QLatin1String("R$")))
                cortes << t + QStringLiteral(" / ") + runs[i + 1].text.simplified();
        }
        // At least one amount must have been seen; otherwise an empty drawing would pass as having
        // no broken lines.
        QVERIFY(linhas > 0);
        QVERIFY2(cortes.isEmpty(), qPrintable(cortes.join(QStringLiteral(" | "))));
    }

    // Por Fornecedor: each supplier's open amount is what the payables screen holds open for it.
    void suppliersAgreeWithThePayables() {
        RelatoriosHarness h;
        h.filtrar(RelRelatorio::Fornecedor, [](RelFiltros& f) {
            f.tipo = QStringLiteral("personalizado");
            f.inicio = QDate(2000, 1, 1);
            f.fim = QDate(2099, 12, 1);
        });
        auto s = h.open(relFornecedorDescricao());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        // The year can be 0 because this mode takes its period from the months, and the helper
        // gives equal keys for equal periods. That is how this key finds the entry the screen
        // loaded.
        const GastosFornecedorKey key = gastosFornecedorKey("personalizado", 0, QDate(2000, 1, 1),
                                                            QDate(2099, 12, 1), std::nullopt, "todos");
        const QList<GastosFornecedorItem> itens = h.container->read(gastosFornecedorProvider(key)).value();
        QVERIFY(!itens.isEmpty());
        const QList<ContaPagar> contas = await(h.container->future(contasPagarProvider(std::nullopt)));
        // A payable holds its supplier's id while the report gives only the name, so the names are
        // fetched directly from the service and mapped by id.
        const QString token = tokenOf(h.fixture.port(), "admin");
        QHash<QString, QString> nomes;
        for (const QJsonValue& f :
             call(h.fixture.port(), "GET", "/v1/fornecedores", {}, token).json.toArray())
            nomes.insert(f.toObject().value("id").toString(), f.toObject().value("nome").toString());
        Dinheiro abertoTotal;
        for (const GastosFornecedorItem& f : itens) {
            // Paid and open must make up the total for each supplier before the open part is
            // compared with the payables.
            QCOMPARE(centavos(f.valorPago + f.valorAberto), centavos(f.valorTotal));
            double aberto = 0;
            for (const ContaPagar& p : contas) {
                // Bills without a supplier go under the same label the report gives them. An id
                // that is not in the map gives an empty name.
                const QString nome =
                    p.fornecedorId ? nomes.value(*p.fornecedorId) : QStringLiteral("(Sem fornecedor)");
                // Bills with the paid status are left out, so a remainder still recorded on one of
                // them is not counted as open.
                if (nome == f.fornecedorNome && p.status.toJson() != QLatin1String("paga"))
                    aberto += p.saldoPendente.valor();
            }
            QCOMPARE(centavos(f.valorAberto), centavos(aberto));
            abertoTotal += f.valorAberto;
        }
        QCOMPARE(figura(*s, "aberto"), fmtBrlPrefixed(abertoTotal));
        QCOMPARE(figura(*s, "contagem"), fornecedorContagem(itens.size()));
        // The overdue choice must change the caption on screen and also reach the service, where
        // it is the last parameter of the newest request.
        escolher(s->filtros()->extra("situacao"), "vencido");
        QTRY_COMPARE(figura(*s, "legenda"), QString("Total vencido"));
        QVERIFY(h.fixture.requests("GET", "/relatorios/gastos-por-fornecedor")
                    .back()
                    .query.endsWith("&vencidos=true"));
    }

    // Produção: each species' kilograms are the sum of the sale lines of that species.
    void productionIsTheSaleLines() {
        RelatoriosHarness h;
        h.filtrar(RelRelatorio::Producao, [](RelFiltros& f) { f.tipo = QStringLiteral("viagem"); });
        auto s = h.open(relProducaoDescricao());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        // Until a trip is chosen the trip mode shows the whole production.
        QCOMPARE(h.fixture.requests("GET", "/relatorios/producao-por-peixe").back().query,
                 QString("data_inicio=2000-01-01&data_fim=2099-12-31"));
        QHash<QString, double> kg;
        // Every trip's sales are asked for first and awaited after: the reads run side by side.
        const QList<Viagem> viagens = await(h.container->future(viagensAcertoProvider));
        // The type of the pending read is taken from the call itself. decltype does not run its
        // expression, so the empty id is never asked for.
        std::vector<decltype(h.container->future(viagemVendasProvider(QString())))> vendas;
        for (const Viagem& v : viagens)
            vendas.push_back(h.container->future(viagemVendasProvider(v.id)));
        // Each pending read is handed over and awaited once. Of the sale lines only those of type
        // "peixe" count, and their kilograms are added up under the name of the species.
        for (auto& pedido : vendas)
            for (const Venda& venda : await(std::move(pedido)).items)
                for (const VendaItem& i : venda.itens)
                    if (i.tipoItem == QLatin1String("peixe"))
                        kg[i.peixeNome] += i.quantidadeKg;
        const RelFiltros f = h.filtros(RelRelatorio::Producao);
        // The months come from the filters the screen is using, end before start, so that the key
        // equals its own even though the trip mode does not send them.
        const ProducaoKey key{f.ano, std::nullopt, f.fim, f.inicio, "viagem", std::nullopt};
        const QList<ProducaoItem> itens = h.container->read(relProducaoDataProvider(key)).value();
        // Equal counts, together with the check of each species, mean that none is absent on
        // either side: a species without sale lines reads as 0 kg from the hash and would fail in
        // the loop.
        QCOMPARE(itens.size(), kg.size());
        double total = 0;
        for (const ProducaoItem& p : itens) {
            // Weights are compared in whole grams, because the two sums add their doubles in
            // different orders and may differ in the last digits.
            QCOMPARE(std::round(p.kg * 1000), std::round(kg.value(p.peixe) * 1000));
            total += p.kg;
        }
        QCOMPARE(figura(*s, "peso"), relFmtPeso(total));
        QCOMPARE(figura(*s, "tipos"), QString::number(itens.size()));
    }

    // The trip mode offers the chosen boat's closed trips and asks for the one chosen.
    void productionOfOneTrip() {
        RelatoriosHarness h;
        const QList<Barco> barcos = await(h.container->future(barcosProvider));
        // The test starts from all boats, a scope the trip mode cannot keep, so that the click on
        // the chip has something to clear.
        h.filtrar(RelRelatorio::Producao, [](RelFiltros& f) { f.escopo = QStringLiteral("todos"); });
        auto s = h.open(relProducaoDescricao(), 400);
        QTest::mouseClick(s->filtros()->chip("viagem"), Qt::LeftButton);
        // All boats is no scope for a trip.
        QTRY_COMPARE(h.filtros(RelRelatorio::Producao).escopo, std::optional<QString>());
        QTRY_COMPARE(s->filtros()->viagem()->placeholderText(), QString("Selecione o barco primeiro"));
        // The option leaves the dropdown as well, so all boats cannot be chosen again while the
        // trip mode is on.
        QCOMPARE(s->filtros()->escopo()->findData("todos"), -1);
        escolher(s->filtros()->escopo(), barcos.front().id);
        const QList<Viagem> fechadas = await(h.container->future(relViagemListProvider(barcos.front().id)));
        QVERIFY(!fechadas.isEmpty());
        // The numbers must fall strictly: the highest comes first and no trip is listed twice.
        for (int i = 1; i < fechadas.size(); ++i)
            QVERIFY(fechadas[i - 1].numero > fechadas[i].numero);
        // The list holds the closed trips and nothing else. There is no entry for all trips in
        // front, so item 0 is the first trip.
        QTRY_COMPARE(s->filtros()->viagem()->count(), fechadas.size());
        QCOMPARE(s->filtros()->viagem()->itemText(0), "Viagem " + QString::number(fechadas.front().numero));
        escolher(s->filtros()->viagem(), fechadas.front().id);
        // Only the newest request is looked at, and it is polled because choosing the boat had
        // already sent one without the trip. The boat has to come before the trip in the query.
        QTRY_VERIFY(
            h.fixture.requests("GET", "/relatorios/producao-por-peixe")
                .back()
                .query.endsWith("&barco_id=" + barcos.front().id + "&viagem_id=" + fechadas.front().id));
        // Another boat clears the trip.
        escolher(s->filtros()->escopo(), barcos.back().id);
        // If the old trip were kept, the next request would combine it with a boat it does not
        // belong to.
        QTRY_COMPARE(h.filtros(RelRelatorio::Producao).viagemId, std::optional<QString>());
    }

    // Vales e Retiradas: the screen's total and groups are the service's movements; a new scope shows every
    // settlement again.
    void advancesTotalTheirMovements() {
        RelatoriosHarness h;
        // An owner's withdrawal the settlements count: a paid payable of that kind.
        h.fixture.server().store().exec(
            "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, valor_pago, "
            "vencimento, "
            "status, pago_em, origem) SELECT 'retirada', conta_id, id, 'Retirada do dono', 'Dono', 1500, "
            "1500, "
            "'2025-06-10', 'paga', '2025-06-10', 'retirada_dono' FROM barcos ORDER BY rowid LIMIT 1");
        // The withdrawal above is written straight into the service's tables before anything is
        // read, so the first answer already holds it. It borrows the account and id of the first
        // boat, and LIMIT 1 keeps it to a single row.
        const QList<Barco> barcos = await(h.container->future(barcosProvider));
        h.filtrar(RelRelatorio::ValesRetiradas, [](RelFiltros& f) {
            f.tipo = QStringLiteral("personalizado");
            f.inicio = QDate(2000, 1, 1);
            f.fim = QDate(2099, 12, 1);
            f.acerto = QStringLiteral("nao-listado");
        });
        auto s = h.open(relValesRetiradasDescricao());
        // No scope: all boats, and a settlement not listed still filters but shows as all of them.
        QTRY_VERIFY(h.fixture.requestCount("GET", "/relatorios/vales-retiradas") > 0);
        QVERIFY(h.fixture.requests("GET", "/relatorios/vales-retiradas")
                    .back()
                    .query.contains("acerto_id=nao-listado"));
        // The dropdown has no entry for the unknown id, so it shows its general option while the
        // filter itself still holds the id.
        QTRY_COMPARE(s->filtros()->extra("acerto")->currentText(), QString("Todos os acertos"));
        escolher(s->filtros()->escopo(), "todos");
        // Checked without waiting: picking a scope resets the settlement within the same signal,
        // before any answer arrives.
        QCOMPARE(h.filtros(RelRelatorio::ValesRetiradas).acerto, std::optional<QString>("todos"));
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        // This key holds its dates as texts, with the last day of December already worked out and
        // the end before the start. The nullopts mean no limit by boat or by settlement.
        const ValesRetiradasKey key{std::nullopt, std::nullopt, "2099-12-31", "2000-01-01", "todos"};
        const QList<ValeRetiradaItem> itens = h.container->read(valesRetiradasProvider(key)).value();
        QVERIFY(!itens.isEmpty());
        // The expected texts are made from the loaded rows with the same functions the logic tests
        // cover, so what is checked here is that the screen shows those rows and no others.
        QCOMPARE(figura(*s, "total"), valesFmtSaida(valesTotal(itens)));
        QVERIFY(figura(*s, "contagem").startsWith(valesMovimentos(itens.size())));
        // Two parts of the body must agree on the people: "porPessoa" has one line for each
        // person, and "grupos" opens one group for each.
        QCOMPARE(s->corpo()->linhas("porPessoa")->linhas().size(), valesAgruparPorPessoa(itens).size());
        QCOMPARE(gruposDe(*s), valesAgruparPorPessoa(itens).size());
        escolher(s->filtros()->extra("tipo"), "retirada_dono");
        QTRY_COMPARE(figura(*s, "mancheteTexto"), QString("Total de retiradas do dono"));
        QVERIFY(h.fixture.requests("GET", "/relatorios/vales-retiradas")
                    .back()
                    .query.endsWith("&origem=retirada_dono"));
        // The settlements of one boat, each labelled with its boat.
        const QJsonObject acerto = call(h.fixture.port(), "GET", "/v1/relatorios/vales-retiradas/acertos", {},
                                        tokenOf(h.fixture.port(), "admin"))
                                       .json.toArray()
                                       .first()
                                       .toObject();
        escolher(s->filtros()->escopo(), acerto.value("barco_id").toString());
        // Entry 0 is the option for all settlements, so more than one entry means the list has
        // arrived. Checking the label of entry 1 makes sure it is this boat's list and not the one
        // from before.
        QTRY_VERIFY(
            s->filtros()->extra("acerto")->count() > 1 &&
            s->filtros()->extra("acerto")->itemText(1).startsWith(acerto.value("barco").toString() + " · "));
        for (int i = 1; i < s->filtros()->extra("acerto")->count(); ++i)
            QVERIFY(s->filtros()->extra("acerto")->itemText(i).startsWith(acerto.value("barco").toString() +
                                                                          " · "));
    }

    // Every export opens as a PDF of its report, holding the figures the screen shows.
    void exportsHoldTheScreensTotals() {
        // One harness serves the five reports in turn. Each block owns its screen, which is gone
        // before the next one opens, while the launcher and the messages are shared.
        RelatoriosHarness h;
        const QList<Barco> barcos = await(h.container->future(barcosProvider));
        {
            // The boxes report reads nothing until a scope is chosen, so this one needs a boat
            // first; the others open with the filters they have.
            h.filtrar(RelRelatorio::Caixas, [&](RelFiltros& f) { f.escopo = barcos.front().id; });
            auto s = h.open(relCaixasDescricao());
            QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
            const QString texto = exportar(h, s->exportBar(), s.get(), "caixas.pdf");
            QVERIFY2(texto.contains("Saldo atual: " + figura(*s, "saldoAtual")), qPrintable(texto.left(500)));
            QVERIFY2(texto.contains(barcos.front().nome), qPrintable(texto.left(300)));
            QVERIFY(h.fixture.requests("GET", "/relatorios/caixas/exportar")
                        .back()
                        .query.endsWith("&origem=principal&formato=a4"));
        }
        // exportar() waits until exactly one document has been launched. An entry left from the
        // previous report would end that wait at once, with the wrong file.
        h.docs.launcher->launched.clear();
        {
            auto s = h.open(relClienteDescricao());
            QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
            const QString texto = exportar(h, s->exportBar(), s.get(), "por_cliente.pdf");
            QVERIFY2(texto.contains("Total vendido: " + figura(*s, "total")), qPrintable(texto.right(300)));
        }
        h.docs.launcher->launched.clear();
        {
            auto s = h.open(relFornecedorDescricao());
            QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
            const QString texto = exportar(h, s->exportBar(), s.get(), "por_fornecedor.pdf");
            QVERIFY2(texto.contains("Total: " + figura(*s, "total")), qPrintable(texto.right(300)));
        }
        h.docs.launcher->launched.clear();
        {
            auto s = h.open(relValesRetiradasDescricao());
            QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
            const QString texto = exportar(h, s->exportBar(), s.get(), "vales_retiradas.pdf");
            // The screen writes the total as an outflow and the PDF without the sign, so mid(2)
            // drops the leading "- ": "- R$ 50,00" becomes "R$ 50,00". This needs a total other
            // than zero, since zero is written without the minus.
            QVERIFY2(texto.contains("Total: " + figura(*s, "total").mid(2)), qPrintable(texto.right(300)));
        }
        h.docs.launcher->launched.clear();
        {
            auto s = h.open(relProducaoDescricao());
            QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
            const QString texto = exportar(h, s->exportBar(), s.get(), "producao.pdf");
            QVERIFY2(texto.contains(figura(*s, "faturamento")), qPrintable(texto.right(300)));
        }
        // No message may have been shown during any of the five exports, even if the files opened.
        QCOMPARE(h.docs.messages(), QStringList());
    }

    // The boxes export checks its own right, as the other exports do, and covers all boats.
    void boxesExportChecksItsRight() {
        // No screen is involved: the requests go straight to the service, so the right is checked
        // there and not by a hidden button.
        StandinFixture fixture;
        const int port = fixture.port();
        const std::string todos =
            "/v1/relatorios/caixas/exportar?escopo=todos&data_inicio=2000-01-01&data_fim="
            "2099-12-31&origem=principal&formato=a4";
        const Answer pdf = call(port, "GET", todos, {}, tokenOf(port, "admin"), 20000);
        QCOMPARE(pdf.status, 200);
        // A PDF file starts with this signature, so an error page answered with status 200 would
        // not pass.
        QVERIFY(pdf.body.startsWith("%PDF-"));
        QCOMPARE(call(port, "GET", todos, {}, tokenOf(port, "mestre")).status, 403);
        // A profile that may see the boxes report but not export it, nor open the cash screen.
        fixture.server().store().exec(
            "UPDATE perfis SET permissoes = ? WHERE codigo = 'financeiro'",
            {QStringLiteral(R"({"relatorios": {"rel-caixas": {"ver": true, "exportar": false}},
                                "financeiro": {"caixa": {"ver": false}}})")});
        // Both the export right and the cash screen are refused in this profile, and the right to
        // see the report is not enough. A token is taken after the change, so the request is made
        // under the profile as it now stands.
        QCOMPARE(call(port, "GET", todos, {}, tokenOf(port, "financeiro")).status, 403);
        // The cash screen offers its statement's PDF to whoever opens it, through this same export.
        fixture.server().store().exec(
            "UPDATE perfis SET permissoes = ? WHERE codigo = 'financeiro'",
            {QStringLiteral(R"({"relatorios": {"rel-caixas": {"ver": true, "exportar": false}}})")});
        // The only difference from the profile above is that the entry for the cash screen is
        // gone, and the export passes although its own right is still false. An absent entry is
        // therefore not read as a refusal.
        QCOMPARE(call(port, "GET", todos, {}, tokenOf(port, "financeiro"), 20000).status, 200);
        // The last two characters, "a4", are replaced by "a3". The caller is the admin, who was
        // given the PDF above, so the 422 is about the paper size and not about rights.
        QCOMPARE(
            call(port, "GET", todos.substr(0, todos.size() - 2) + "a3", {}, tokenOf(port, "admin")).status,
            422);
    }

    // A failed read, or an answer that is not a list, is an error on every report; never its empty state.
    void failedReadsAreErrors_data() {
        QTest::addColumn<QString>("relatorio");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("lista");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto"); // empty: the error's own text
        // Two kinds of failure for five reports make ten rows, named like "caixas, failed" and
        // "caixas, not a list".
        for (bool lista : {false, true}) {
            const char* como = lista ? "not a list" : "failed";
            QTest::addRow("caixas, %s", como) << "caixas"
                                              << "/relatorios/caixas" << lista << "Erro ao carregar caixas"
                                              << "";
            QTest::addRow("cliente, %s", como)
                << "cliente"
                << "/relatorios/vendas-por-comprador" << lista << "Erro ao carregar dados"
                << "";
            // This report shows a fixed piece of advice in both cases, while the other four leave
            // the column empty and show the text of the error itself.
            QTest::addRow("fornecedor, %s", como)
                << "fornecedor"
                << "/relatorios/gastos-por-fornecedor" << lista << "Erro ao carregar dados"
                << "Verifique sua conexão e tente novamente.";
            QTest::addRow("vales, %s", como)
                << "vales"
                << "/relatorios/vales-retiradas" << lista << "Erro ao carregar dados"
                << "";
            QTest::addRow("producao, %s", como)
                << "producao"
                << "/relatorios/producao-por-peixe" << lista << "Erro ao carregar dados"
                << "";
        }
    }
    void failedReadsAreErrors() {
        QFETCH(QString, relatorio);
        QFETCH(QString, caminho);
        QFETCH(bool, lista);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        RelatoriosHarness h;
        // A valid JSON object answered with status 200 gets through the request and fails only in
        // the reader. The other case fails in the request itself, with status 500.
        if (lista)
            h.fixture.failWithRaw("GET", caminho, 200, R"({"items": []})");
        else
            h.fixture.failWith("GET", caminho, 500, QJsonObject{{"message", "Banco fora do ar"}});
        // Only the boxes report uses this filter. Without a scope it would show its hint and never
        // send the request that is meant to fail.
        h.filtrar(RelRelatorio::Caixas, [](RelFiltros& f) { f.escopo = QStringLiteral("todos"); });
        // The map keeps addresses, which works because each description is returned by reference
        // and outlives the test. A name that is not in the map would give a null pointer to the
        // open() call below, so the names here must match those in the data rows.
        const QHash<QString, const RelDescricao*> relatorios{{"caixas", &relCaixasDescricao()},
                                                             {"cliente", &relClienteDescricao()},
                                                             {"fornecedor", &relFornecedorDescricao()},
                                                             {"vales", &relValesRetiradasDescricao()},
                                                             {"producao", &relProducaoDescricao()}};
        auto s = h.open(*relatorios.value(relatorio));
        RelContentStates* states = s->content();
        QTRY_COMPARE(states->shown(), RelContentStates::Shown::Error);
        QCOMPARE(states->error()->title(), titulo);
        // A retry button must be offered for both kinds of failure, the unreadable answer
        // included.
        QVERIFY(states->error()->retryButton());
        // Three expectations follow: the fixed text where the row gives one, the reader's own
        // message for an answer of the wrong shape, and for a failed request just some text,
        // whatever its wording.
        if (!texto.isEmpty())
            QCOMPARE(states->error()->text(), texto);
        else if (lista)
            QVERIFY2(states->error()->text().contains("Resposta inválida do serviço"),
                     qPrintable(states->error()->text()));
        else
            QVERIFY2(!states->error()->text().isEmpty(), "the error's own text");
    }
};

QTEST_MAIN(TstRelatoriosServicoStandin)
#include "tst_relatorios_servico_standin.moc"
