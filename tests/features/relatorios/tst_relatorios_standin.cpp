/*
 * Exercises the report screens, their data providers, the PDF export and the service behind them,
 * all against a demo service started by the test. Screen tests set filters through a harness, open
 * a report, wait for its state and then compare the figures on screen with the requests the
 * service recorded. Service tests skip the interface: they sign in for a token, read the endpoints
 * directly and check that one report's sums agree with another's. Each test builds its own harness
 * or fixture, so faults, filters and cached reads set in one do not reach the next. Screens and
 * providers work asynchronously, so a state is waited for before anything that depends on it is
 * checked.
 */
#include "core/clock/clock_providers.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/relatorios/presentation/relatorios_screen.h"
#include "features/viagens/data/viagem_providers.h"
#include "relatorios_harness.h"
#include "shared/pdf/pdf_test_document.h"
#include "shared/pdf/pdf_theme.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_error_state.h"
#include "standin/standin_client.h"
#include "support/page_reading.h"
#include "support/wait.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <map>

using testsupport::await;

namespace {

// The menu entries a layout shows, in order.
QStringList rotasVisiveis(QWidget* screen, const QString& objectName) {
    // Positions are mapped to the screen's own coordinates, because a widget's pos() is relative
    // to its parent and could not be compared between entries that sit in different containers.
    QList<std::pair<QPoint, QString>> found;
    // Both layouts use their own object name, and isVisibleTo(screen) drops entries hidden by any
    // parent below the screen, so the result is empty for a layout that is not the one in use.
    for (QWidget* w : screen->findChildren<QWidget*>(objectName))
        if (w->isVisibleTo(screen))
            found.append({w->mapTo(screen, QPoint(0, 0)), w->property("rota").toString()});
    // findChildren follows the object tree, not the picture, so the entries are sorted top to
    // bottom and then left to right. Entries at (0,0), (300,0) and (0,120) come out in that order.
    // Cards of one row have to share the same y exactly, or a card one pixel higher would move
    // ahead of its neighbours.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    QStringList out;
    for (const auto& f : found)
        out << f.second;
    return out;
}

void escolherEscopo(RelRelatorioScreen& s, const QString& valor) {
    AppDropdown* d = s.filtros()->escopo();
    const int i = d->findData(valor);
    // A missing value fails the test here, but the macro returns only from this helper and the
    // calling test carries on to its next line.
    QVERIFY2(i >= 0, qPrintable(valor));
    // The signal is emitted by hand, so the code listening for a choice runs without a popup being
    // opened. Emitting it does not by itself move the dropdown's current index.
    Q_EMIT d->activated(i);
}

// The document's text in reading order (the layout mode interleaves a card's title with its closing line).
QString textoDoPdf(const QByteArray& bytes) {
    // pdftotext is a separate program that is given a path here, so the bytes go through a file.
    // The directory and the file in it are removed when this object goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QFile f(path);
    // Without a file the text is empty, and the contains() checks of the callers then fail instead
    // of passing by accident.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    // Closing flushes what QFile still buffers. Without it the tool, which opens the file on its
    // own, could read a cut PDF.
    f.close();
    return pdftest::folded(
        pdftest::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")}));
}

// Rounds to two decimals so that sums added up in a different order compare equal. 0.1 + 0.2 gives
// 0.30000000000000004, which becomes 30 after scaling and rounding and then 0.3. It also turns a
// tiny remainder near zero into a real zero, which a relative comparison of doubles would not
// forgive.
double centavos(double v) {
    return std::round(v * 100) / 100;
}
double centavos(Dinheiro v) {
    return centavos(v.valor());
}

// A closed trip's reference date: its return, else its departure, else its creation.
QString dataReferencia(const Viagem& v) {
    // An empty string counts as no date, just like an absent one. The first ten characters keep
    // the day of a longer timestamp: "2024-12-30T18:00:00" gives "2024-12-30", and callers take
    // the year from its first four.
    if (v.dataRetorno && !v.dataRetorno->isEmpty())
        return v.dataRetorno->left(10);
    if (v.dataSaida && !v.dataSaida->isEmpty())
        return v.dataSaida->left(10);
    return v.criadoEm.left(10);
}

bool fechada(const Viagem& v) {
    return v.status.financeiroFechado();
}

} // namespace

// A slot whose name ends in _data fills the table for the test of the same name, and Qt Test runs
// that test once per row. The class has no data members, so there is nothing to reset between
// tests.
class TstRelatoriosStandin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this slot once, before the first test, so the page bars are installed ahead of
    // every screen opened below.
    void initTestCase() { installShellPageBars(); }

    // The widths sit on both sides of each change of layout: 1280 against 1279 for three or two
    // columns, and 1024 against 1023 for cards or rows. A breakpoint moved by a single pixel fails
    // one of these rows. Zero columns means that the count is not checked, as the narrow list has
    // none to compare.
    void menuListsTheElevenReports_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("columns");
        QTest::newRow("wide, three columns") << 1280 << "tipoCard" << 3;
        QTest::newRow("wide, two columns") << 1279 << "tipoCard" << 2;
        QTest::newRow("exactly the breakpoint") << 1024 << "tipoCard" << 2;
        QTest::newRow("narrow list") << 1023 << "tipoRow" << 0;
    }
    void menuListsTheElevenReports() {
        QFETCH(int, width);
        QFETCH(QString, layout);
        QFETCH(int, columns);
        RelatoriosHarness h;
        auto s = h.open<RelatoriosScreen>(width);
        // The order is the one seen on the screen, row by row, and it has to be the same in all
        // the layouts. With three columns the first row holds the trip, period and boat reports;
        // with two columns the boat report starts the second row.
        const QStringList esperado{"/rel-viagem",          "/rel-periodo",  "/rel-barco",   "/rel-caixas",
                                   "/rel-vales-retiradas", "/rel-pescador", "/rel-cliente", "/rel-fornecedor",
                                   "/rel-producao",        "/rel-fiscal",   "/rel-anual"};
        // The positions settle only after the event loop has laid the widgets out, so the
        // comparison is repeated until it holds or times out.
        QTRY_COMPARE(rotasVisiveis(s.get(), layout), esperado);
        QCOMPARE(s->isDesktopLayout(), layout == "tipoCard");
        if (columns > 0)
            QTRY_COMPARE(s->columns(), columns);
        // Any entry opens its report, whatever the user may see: the route's guard decides.
        QWidget* periodo = nullptr;
        // The entry is found by its route and not by its index, so the click still lands on the
        // period report if the menu order changes.
        for (QWidget* w : s->findChildren<QWidget*>(layout))
            if (w->property("rota") == "/rel-periodo")
                periodo = w;
        QVERIFY(periodo);
        QTest::mouseClick(periodo, Qt::LeftButton);
        QTRY_COMPARE(h.router.currentLocation(), QString("/rel-periodo"));
    }

    void firstVisitAsksForTheFilters() {
        RelatoriosHarness h;
        auto s = h.open(relPeriodoDescricao());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Hint);
        QCOMPARE(s->content()->hint()->title(), QString("Configure os filtros"));
        QCOMPARE(s->content()->hint()->subtitle(),
                 QString("Escolha o período e o escopo acima para ver o relatório."));
        QVERIFY(s->filtros()->chipAno()->isSelected());
        QVERIFY(!s->filtros()->chipPersonalizado()->isSelected());
        // The year comes from the company's clock, the same source the default filters are
        // compared with here. Taking it from another clock could give a different year around New
        // Year.
        const int ano = companyToday().year();
        QCOMPARE(s->filtros()->ano()->currentData().toInt(), ano);
        QCOMPARE(h.filtros(RelRelatorio::Periodo).inicio, QDate(ano, 1, 1));
        // The end of the range is held as the first day of its month. It becomes the last day only
        // when a request is built: aYearForAllBoatsAndBack sets 2025-02-01 and sees 2025-02-28
        // sent.
        QCOMPARE(h.filtros(RelRelatorio::Periodo).fim, QDate(ano, companyToday().month(), 1));
        // The scope lists all boats first, then each boat once the boats are known.
        QTRY_VERIFY(s->filtros()->escopo()->count() > 1);
        QCOMPARE(s->filtros()->escopo()->itemText(0), QString("Consolidado (todos)"));
        // Index -1 means nothing is chosen. The "all boats" entry is offered, but it is not taken
        // as a default.
        QCOMPARE(s->filtros()->escopo()->currentIndex(), -1);
        // Without a scope the report must not be read at all, even though the year and its dates
        // are already filled in.
        QCOMPARE(h.fixture.requestCount("GET", "/relatorios/dre-viagens"), 0);
    }

    void aYearForAllBoatsAndBack() {
        RelatoriosHarness h;
        h.filtrar(RelRelatorio::Periodo, [](RelFiltros& f) { f.ano = 2024; });
        auto s = h.open(relPeriodoDescricao());
        // The year was put in the filters before the screen opened, so choosing the scope is what
        // completes them and sets off the first read.
        escolherEscopo(*s, "todos");
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        auto pedidos = h.fixture.requests("GET", "/relatorios/dre-viagens");
        QCOMPARE(pedidos.size(), size_t(1));
        QCOMPARE(pedidos[0].query, QString("data_inicio=2024-01-01&data_fim=2024-12-31"));
        // Kept so that the figure can be compared after going to 2025 and back.
        const QString resultado2024 = figura(*s, "resultadoPeriodo");

        Q_EMIT s->filtros()->ano()->activated(s->filtros()->ano()->findData(2025));
        // The request count is waited for before the state. Right after the signal the screen may
        // still show the 2024 data, and a check for Data alone could then pass before the new year
        // was even asked for.
        QTRY_COMPARE(h.fixture.requestCount("GET", "/relatorios/dre-viagens"), 2);
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        // A combination already read shows its figures again without asking.
        Q_EMIT s->filtros()->ano()->activated(s->filtros()->ano()->findData(2024));
        QTRY_COMPARE(figura(*s, "resultadoPeriodo"), resultado2024);
        QCOMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        // Still two requests after three choices of year: 2024 came back from the container, not
        // from the service.
        QCOMPARE(h.fixture.requestCount("GET", "/relatorios/dre-viagens"), 2);

        // A custom range across the year turn, sent as chosen.
        h.filtrar(RelRelatorio::Periodo, [](RelFiltros& f) { f.tipo = QStringLiteral("personalizado"); });
        h.filtrar(RelRelatorio::Periodo, [](RelFiltros& f) { f.inicio = QDate(2024, 11, 1); });
        h.filtrar(RelRelatorio::Periodo, [](RelFiltros& f) { f.fim = QDate(2025, 2, 1); });
        // The type, the start and the end change in three steps, yet the third request already
        // carries all of them. The combinations passed through on the way cost no read of their
        // own.
        QTRY_COMPARE(h.fixture.requestCount("GET", "/relatorios/dre-viagens"), 3);
        pedidos = h.fixture.requests("GET", "/relatorios/dre-viagens");
        // The start goes out as the first day of its month and the end as the last day of its
        // month, so February 2025 is covered up to the 28th.
        QCOMPARE(pedidos.back().query, QString("data_inicio=2024-11-01&data_fim=2025-02-28"));
        // A custom range swaps the year picker for the month pickers; the two are not shown
        // together.
        QVERIFY(s->filtros()->de()->isVisibleTo(s.get()));
        QVERIFY(!s->filtros()->ano()->isVisibleTo(s.get()));

        // The filters outlive the screen and the user; the summaries do not outlive the user.
        const RelatorioDreKey chave{std::nullopt, QString("2024-12-31"), QString("2024-01-01")};
        QVERIFY(h.container->exists(relatorioDreViagensProvider(chave)));
        // The screen goes first, so that no listener is left that could bring the provider back to
        // life while the sign-out is being checked.
        s.reset();
        h.container->raise(LifetimeEvent::SignOut);
        QVERIFY(!h.container->exists(relatorioDreViagensProvider(chave)));
        QCOMPARE(h.filtros(RelRelatorio::Periodo).escopo, std::optional<QString>("todos"));
        QCOMPARE(h.filtros(RelRelatorio::Periodo).tipo, QString("personalizado"));
    }

    // Every boat and year of the demo: the report's totals are the sums of the trips' own statements read one
    // by one, over the same closed trips "/viagens" lists, dated by return, else departure, else creation.
    void totalsAgreeWithEachTripsStatement() {
        RelatoriosHarness h;
        ProviderContainer& c = *h.container;
        const QList<Barco> barcos = await(c.future(barcosProvider));
        QVERIFY(barcos.size() >= 2);
        // This list is the test's own source of truth: the closed trips in it decide which lines
        // every report should hold.
        const QList<Viagem> viagens = await(c.future(viagensAcertoProvider));
        QMap<QString, ViagemDre> dres;
        QSet<int> anos;
        bool negativo = false, zero = false, importada = false, semRetorno = false;
        // The statements are asked for first and awaited after: the reads run side by side.
        std::map<QString, QCoro::Task<ViagemDre>> pedidos;
        // Only closed trips are asked for, matching the filter of the loop that awaits them. The
        // tasks sit in a std::map because a QCoro task can be moved but not copied.
        for (const Viagem& v : viagens)
            if (fechada(v))
                pedidos.emplace(v.id, c.read(viagemRepositoryProvider)->getDre(v.id));
        for (const Viagem& v : viagens) {
            if (!fechada(v))
                continue;
            // The year is that of the reference date, not of the departure. A trip that left on
            // 2024-12-28 and returned on 2025-01-05 belongs to 2025.
            anos.insert(dataReferencia(v).left(4).toInt());
            // A task can be awaited once, so it is moved out of the map here and the statement is
            // kept in dres for the sums further down.
            dres.insert(v.id, await(std::move(pedidos.at(v.id))));
            // An absent result counts as zero, here and in the sums below.
            const double r = dres[v.id].resultado.value_or(Dinheiro()).valor();
            negativo = negativo || r < 0;
            zero = zero || r == 0;
            importada = importada || v.importada;
            semRetorno = semRetorno || !v.dataRetorno || v.dataRetorno->isEmpty();
        }
        // These five checks are about the demo data and not about the report. If it lost its trips
        // with a loss, a zero result, an import or no return date, the comparison below would
        // still pass but would no longer cover those cases.
        QVERIFY2(anos.size() >= 3, qPrintable(QString::number(anos.size())));
        QVERIFY(negativo);
        QVERIFY(zero);
        QVERIFY(importada);
        QVERIFY(semRetorno);

        QStringList escopos{QStringLiteral("todos")};
        for (const Barco& b : barcos)
            escopos << b.id;
        // Builds the key of a whole calendar year, end date first. For 2024 that is "2024-12-31"
        // followed by "2024-01-01".
        const auto chave = [](const QString& escopo, int ano) {
            return RelatorioDreKey{escopo, QStringLiteral("%1-12-31").arg(ano),
                                   QStringLiteral("%1-01-01").arg(ano)};
        };
        // The value type is whatever the provider's future returns, taken with decltype. The call
        // inside is not evaluated, so the empty scope and the year 0 read nothing.
        std::map<std::pair<QString, int>, decltype(c.future(relatorioDreViagensProvider(chave({}, 0))))>
            relatorios;
        // Every scope and year is asked for before the first answer is awaited, as with the
        // statements above. With three boats and three years that makes 4 × 3 = 12 reads in
        // flight.
        for (const QString& escopo : escopos)
            for (int ano : anos)
                relatorios.emplace(std::pair(escopo, ano),
                                   c.future(relatorioDreViagensProvider(chave(escopo, ano))));
        for (const QString& escopo : escopos)
            for (int ano : anos) {
                const QList<RelatorioDreViagemResumo> lista = await(std::move(relatorios.at({escopo, ano})));
                QSet<QString> esperadas;
                double receitas = 0, despesas = 0, resultado = 0;
                // Rebuilds by hand what the report should contain: the closed trips of this scope
                // and year, with their amounts added from the statements. A pair with no trips is
                // checked as well, and then expects an empty list and zero totals.
                for (const Viagem& v : viagens)
                    if (fechada(v) && (escopo == "todos" || v.barcoId == escopo) &&
                        dataReferencia(v).left(4).toInt() == ano) {
                        esperadas.insert(v.id);
                        receitas += dres[v.id].totalReceitas.value_or(Dinheiro()).valor();
                        despesas += dres[v.id].totalDespesas.value_or(Dinheiro()).valor();
                        resultado += dres[v.id].resultado.value_or(Dinheiro()).valor();
                    }
                QSet<QString> ids;
                for (const RelatorioDreViagemResumo& r : lista) {
                    ids.insert(r.viagemId);
                    QCOMPARE(
                        r.dataReferencia.value_or(""),
                        dataReferencia(*std::find_if(viagens.begin(), viagens.end(),
                                                     [&](const Viagem& v) { return v.id == r.viagemId; })));
                }
                // A set would hide a trip listed twice, but its amounts would then be counted
                // twice in the totals compared next.
                QCOMPARE(ids, esperadas);
                const QMap<QString, Dinheiro> t = agregarDreResumos(lista);
                QCOMPARE(centavos(t.value("receitas")), centavos(receitas));
                QCOMPARE(centavos(t.value("despesas")), centavos(despesas));
                QCOMPARE(centavos(t.value("resultado")), centavos(resultado));
                // Variable and fixed expenses together have to make up all expenses, so an expense
                // that falls in neither group shows up as a difference.
                QCOMPARE(centavos(t.value("despesas_var") + t.value("despesas_fix")), centavos(despesas));
            }
    }

    void exportWritesTheReportsPdf() {
        RelatoriosHarness h(QStringLiteral("financeiro"));
        const QList<Barco> barcos = await(h.container->future(barcosProvider));
        // Last year is used because its range runs to December whatever today's date is, so the
        // expected query needs no current month.
        h.filtrar(RelRelatorio::Periodo, [](RelFiltros& f) { f.ano = companyToday().year() - 1; });
        auto s = h.open(relPeriodoDescricao());
        QTRY_VERIFY(s->filtros()->escopo()->count() > 1);
        escolherEscopo(*s, barcos.front().id);
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        // The permissions arrive on their own, after the data or before it. The button may be
        // clicked only once they allow the export.
        QTRY_VERIFY(s->exportBar()->allowed());
        QVERIFY(s->exportBar()->button()->isVisibleTo(s.get()));
        const QString resultado = figura(*s, "resultadoPeriodo");
        QTest::mouseClick(s->exportBar()->button(), Qt::LeftButton);
        const QString path = QDir(h.docs.files->appFolder()).filePath("periodo.pdf");
        // One launch marks the end of the whole chain: request, PDF, file on disk and opening. The
        // longer timeout leaves room for the PDF to be made.
        QTRY_COMPARE_WITH_TIMEOUT(h.docs.launcher->launched.size(), qsizetype(1), 15000);
        QCOMPARE(h.docs.launcher->launched.front(), QUrl::fromLocalFile(path));
        QCOMPARE(h.docs.messages(), QStringList());
        const auto pedidos = h.fixture.requests("GET", "/relatorios/periodo/exportar");
        QCOMPARE(pedidos.size(), size_t(1));
        const int ano = companyToday().year() - 1;
        // The first arg() fills %1 with the boat's id, and the second fills both places of %2 with
        // the year. The export has to carry the same boat and dates as the figures on the screen.
        QCOMPARE(pedidos[0].query,
                 QStringLiteral("barco_id=%1&data_inicio=%2-01-01&data_fim=%2-12-31&formato=a4")
                     .arg(barcos.front().id)
                     .arg(ano));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The text comes from the saved file, the same one the launcher was given, so the check
        // covers what the user would open. The expected amounts come from the screen, which ties
        // the PDF to the figures shown there.
        const QString texto = textoDoPdf(saved.readAll());
        QVERIFY2(texto.contains("Relatório por Período"), qPrintable(texto.left(300)));
        QVERIFY2(texto.contains(barcos.front().nome), qPrintable(texto.left(300)));
        QVERIFY2(texto.contains("Resultado do período: " + resultado), qPrintable(texto.left(600)));
        QVERIFY2(texto.contains(figura(*s, "receitaTotal")), qPrintable(texto.left(600)));
    }

    // Every text of a report with data reads on what is behind it and shows whole, in both widths of the
    // light face (the one where the danger red is darkest): the dark summary's expenses, debts and losses on
    // its navy fill too.
    void reportsWithDataReadWell_data() {
        QTest::addColumn<int>("relatorio");
        QTest::addColumn<int>("width");
        // Six reports in two widths make twelve rows. A report added here also needs its entry in
        // the map of the test below, where it is looked up.
        const std::pair<const char*, RelRelatorio> relatorios[] = {
            {"periodo", RelRelatorio::Periodo}, {"barco", RelRelatorio::Barco},
            {"caixas", RelRelatorio::Caixas},   {"vales", RelRelatorio::ValesRetiradas},
            {"cliente", RelRelatorio::Cliente}, {"fornecedor", RelRelatorio::Fornecedor}};
        for (const auto& [nome, relatorio] : relatorios)
            for (const int width : {1280, 400})
                QTest::addRow("%s at %d", nome, width) << int(relatorio) << width;
    }
    void reportsWithDataReadWell() {
        QFETCH(int, relatorio);
        QFETCH(int, width);
        RelatoriosHarness h;
        const QList<Barco> barcos = await(h.container->future(barcosProvider));
        QStringList ids;
        for (const Barco& b : barcos)
            ids << b.id;
        const RelRelatorio r = RelRelatorio(relatorio);
        // One set of filters serves all six reports, so it fills the scope, the list of boats and
        // both pairs of dates. The range is wide enough to take in all the demo's records, since a
        // report without data would leave little text to check.
        h.filtrar(r, [&](RelFiltros& f) {
            f.escopo = QStringLiteral("todos");
            f.barcos = ids;
            f.tipo = r == RelRelatorio::Caixas ? QStringLiteral("data") : QStringLiteral("personalizado");
            f.inicio = QDate(2000, 1, 1);
            f.fim = QDate(2099, 12, 1);
            f.dataInicio = QDate(2000, 1, 1);
            f.dataFim = companyToday().addYears(5);
        });
        // The map holds addresses of the descriptions and makes no copies. value() gives a null
        // pointer for a report that is not listed, and the call below dereferences it.
        const QMap<RelRelatorio, const RelDescricao*> descricoes{
            {RelRelatorio::Periodo, &relPeriodoDescricao()},
            {RelRelatorio::Barco, &relBarcoDescricao()},
            {RelRelatorio::Caixas, &relCaixasDescricao()},
            {RelRelatorio::ValesRetiradas, &relValesRetiradasDescricao()},
            {RelRelatorio::Cliente, &relClienteDescricao()},
            {RelRelatorio::Fornecedor, &relFornecedorDescricao()}};
        auto s = h.open(*descricoes.value(r), width);
        QTRY_COMPARE_WITH_TIMEOUT(s->content()->shown(), RelContentStates::Shown::Data, 15000);
        // The picture has to be taken after layout and painting have come to rest. A grab made too
        // early could show text that is half laid out and report faults that no user would see.
        testsupport::settle();
        const QImage grab = h.window.grab().toImage();
        const QStringList faults =
            testsupport::contrastFaults(&h.window, grab) + testsupport::cutTextFaults(&h.window);
        // All faults are joined into one message, so a single run shows everything that needs
        // attention in this report and width.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void exportNeedsItsOwnPermission() {
        // The harness starts signed in with a profile whose permissions are then rewritten in the
        // service's store. The sign-in that follows makes the session start over with the new
        // ones.
        RelatoriosHarness h(QStringLiteral("financeiro"));
        // A profile that may see the report but not export it.
        h.fixture.server().store().exec(
            "UPDATE perfis SET permissoes = ? WHERE codigo = 'financeiro'",
            {QStringLiteral(R"({"relatorios": {"rel-periodo": {"ver": true, "exportar": false}}})")});
        h.signInAgain(QStringLiteral("financeiro"));
        h.filtrar(RelRelatorio::Periodo, [](RelFiltros& f) { f.escopo = std::optional<QString>("todos"); });
        h.filtrar(RelRelatorio::Periodo, [](RelFiltros& f) { f.ano = companyToday().year() - 1; });
        auto s = h.open(relPeriodoDescricao());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        // The report itself still shows its figures, so the missing button below is due to the
        // export permission and not to a screen that failed to load.
        QVERIFY(!figura(*s, "chipViagens").isEmpty());
        // allowed() can be false simply because the permissions have not arrived yet. Waiting for
        // them first makes the checks below speak of a real refusal.
        QTRY_VERIFY(h.container->read(minhasPermissoesProvider).hasValue());
        QVERIFY(!s->exportBar()->allowed());
        QVERIFY(!s->exportBar()->button()->isVisibleTo(s.get()));
        // The bar also gives up its space, so no empty strip is left on a screen without the
        // export.
        QCOMPARE(s->exportBar()->sizeHint(), QSize(0, 0));
        // The service refuses the export on its own as well.
        const QString token = tokenOf(h.fixture.port(), "financeiro");
        // The same token gets 403 for the export and 200 for the report's data, so the refusal is
        // tied to the one permission and not to the session.
        QCOMPARE(call(h.fixture.port(), "GET", "/v1/relatorios/periodo/exportar", {}, token).status, 403);
        QCOMPARE(call(h.fixture.port(), "GET", "/v1/relatorios/dre-viagens", {}, token).status, 200);
    }

    void aRefusedExportSaysSo() {
        RelatoriosHarness h;
        h.filtrar(RelRelatorio::Periodo, [](RelFiltros& f) { f.escopo = std::optional<QString>("todos"); });
        h.filtrar(RelRelatorio::Periodo, [](RelFiltros& f) { f.ano = companyToday().year() - 1; });
        auto s = h.open(relPeriodoDescricao());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        QTRY_VERIFY(s->exportBar()->allowed());
        // The fault is set after the report has loaded and only for the export's path. The message
        // shown is the application's own text, not the "Negado" sent in the answer.
        h.fixture.failWith("GET", "/relatorios/periodo/exportar", 403, QJsonObject{{"message", "Negado"}});
        QTest::mouseClick(s->exportBar()->button(), Qt::LeftButton);
        QTRY_COMPARE(h.docs.messages(), QStringList{"Sem permissão para exportar este relatório."});
        QVERIFY(h.docs.launcher->launched.isEmpty());
    }

    void notAPdfIsNeverWritten() {
        RelatoriosHarness h;
        h.filtrar(RelRelatorio::Periodo, [](RelFiltros& f) { f.escopo = std::optional<QString>("todos"); });
        h.filtrar(RelRelatorio::Periodo, [](RelFiltros& f) { f.ano = companyToday().year() - 1; });
        auto s = h.open(relPeriodoDescricao());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        QTRY_VERIFY(s->exportBar()->allowed());
        // The status is 200 on purpose: only the body tells that this is no PDF, so checking the
        // status alone would save a web page as periodo.pdf.
        h.fixture.failWithRaw("GET", "/relatorios/periodo/exportar", 200, "<html>portal</html>");
        QTest::mouseClick(s->exportBar()->button(), Qt::LeftButton);
        QTRY_COMPARE(h.docs.messages(), QStringList{"Erro ao gerar PDF"});
        QVERIFY(h.docs.launcher->launched.isEmpty());
        // Nothing may be left in the folder, not even an empty or partly written file.
        QCOMPARE(h.docs.files->appFiles(), QStringList());
    }

    void aFailedReadShowsItsOwnError() {
        RelatoriosHarness h;
        // The fault has to be in place before the screen opens, because with a scope already set
        // the screen reads at once.
        h.fixture.failWith("GET", "/relatorios/dre-viagens", 500,
                           QJsonObject{{"message", "Banco fora do ar"}});
        h.filtrar(RelRelatorio::Periodo, [](RelFiltros& f) { f.escopo = std::optional<QString>("todos"); });
        auto s = h.open(relPeriodoDescricao());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Error);
        QCOMPARE(s->content()->error()->title(), QString("Erro ao carregar DRE"));
        const int ano = companyToday().year();
        const RelatorioDreKey key{std::nullopt, QStringLiteral("%1-12-31").arg(ano),
                                  QStringLiteral("%1-01-01").arg(ano)};
        // Reads the error from the same provider entry the screen uses, with its end date first
        // and no boat. The text is compared with that entry, so the test does not depend on how
        // the error is worded.
        const QString erro = h.container->read(relatorioDreViagensProvider(key)).error();
        QVERIFY(!erro.isEmpty());
        QCOMPARE(s->content()->error()->text(), erro);
        // The service must answer again before the retry is clicked, or the second read would fail
        // as the first did.
        h.fixture.clearFaults();
        QTest::mouseClick(s->content()->error()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
    }

    // The scope is chosen among the boats: when they cannot be read each report that offers a scope says so
    // with its retry (asking nothing of its own meanwhile), for the whole organisation as for one boat, and
    // the scope chosen before is still the scope once they come back.
    void boatsThatFailToLoadAreSaidAndRetried_data() {
        QTest::addColumn<int>("relatorio");
        QTest::addColumn<bool>("umBarco");
        QTest::addColumn<QString>("leitura");
        QTest::addColumn<QString>("figuraMostrada");
        // Empty: the boats' own user text.
        QTest::addColumn<QString>("texto");
        // The names and texts are plain char pointers that may hold accented letters, so they are
        // turned into QString with fromUtf8 when the rows are made.
        struct Relatorio {
            const char* nome;
            RelRelatorio relatorio;
            const char* leitura;
            const char* figura;
            const char* texto;
        };
        const Relatorio relatorios[] = {
            {"Período", RelRelatorio::Periodo, "/relatorios/dre-viagens", "resultadoPeriodo", ""},
            {"Vales e Retiradas", RelRelatorio::ValesRetiradas, "/relatorios/vales-retiradas", "total", ""},
            {"Por Cliente", RelRelatorio::Cliente, "/relatorios/vendas-por-comprador", "total", ""},
            // This report words every failure of its own.
            {"Por Fornecedor", RelRelatorio::Fornecedor, "/relatorios/gastos-por-fornecedor", "total",
             "Verifique sua conexão e tente novamente."},
            {"Produção", RelRelatorio::Producao, "/relatorios/producao-por-peixe", "peso", ""}};
        // Five reports, each with one boat and with all of them, make ten rows.
        for (const Relatorio& r : relatorios)
            for (const bool umBarco : {false, true})
                QTest::addRow("%s, %s", r.nome, umBarco ? "one boat" : "consolidated")
                    << int(r.relatorio) << umBarco << QString::fromUtf8(r.leitura)
                    << QString::fromUtf8(r.figura) << QString::fromUtf8(r.texto);
    }
    void boatsThatFailToLoadAreSaidAndRetried() {
        QFETCH(int, relatorio);
        QFETCH(bool, umBarco);
        QFETCH(QString, leitura);
        QFETCH(QString, figuraMostrada);
        QFETCH(QString, texto);
        const RelRelatorio r = RelRelatorio(relatorio);
        RelatoriosHarness h;
        // Read while the service still answers. The list provides the boat's id for the filter
        // and, at the end, the number of entries the dropdown should have.
        const QList<Barco> barcos = await(h.container->future(barcosProvider));
        // The demo's boat with records of every kind: each report has figures for it.
        const auto cheio = std::find_if(barcos.begin(), barcos.end(), [](const Barco& b) {
            return b.nome == QLatin1String("Estrela do Sul");
        });
        // Checked before the iterator is used, so a demo without this boat fails here with a clear
        // line.
        QVERIFY(cheio != barcos.end());
        const QString escopo = umBarco ? cheio->id : QStringLiteral("todos");
        h.filtrar(r, [&](RelFiltros& f) {
            f.escopo = escopo;
            f.tipo = QStringLiteral("personalizado");
            f.inicio = QDate(2000, 1, 1);
            f.fim = QDate(2099, 12, 1);
        });
        // As after a change of organisation: no boats kept from before to show.
        h.fixture.failWith("GET", "/barcos", 503, QJsonObject{{"message", "Serviço em manutenção"}});
        // Drops the boats read above. The fault has to be set before this, or the list could be
        // read again successfully and the screen would have no error to show.
        h.container->raise(LifetimeEvent::OrganizationChange);
        auto s = h.open(relDescricaoDe(r));
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Error);
        QCOMPARE(s->content()->error()->title(), QString("Erro ao carregar barcos"));
        // Most of these reports show the boats' own error, read here from the provider. A report
        // with a text in its row shows that fixed text instead.
        QCOMPARE(s->content()->error()->text(),
                 texto.isEmpty() ? h.container->read(barcosProvider).error() : texto);
        QVERIFY(!s->content()->error()->text().isEmpty());
        QVERIFY(s->content()->error()->retryButton()->isVisibleTo(s.get()));
        // Gives a stray request the time to go out, so that the zero count below is not just a
        // check made too early.
        testsupport::settle();
        // Boats that could not be read say nothing about whether the chosen boat still exists, so
        // the scope must stay. Only a list that did load may clear it, as aStaleScopeIsCleared
        // shows.
        QCOMPARE(h.filtros(r).escopo, std::optional<QString>(escopo));
        QCOMPARE(h.fixture.requestCount("GET", leitura), 0);

        h.fixture.clearFaults();
        QTest::mouseClick(s->content()->error()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        QCOMPARE(h.filtros(r).escopo, std::optional<QString>(escopo));
        QCOMPARE(s->filtros()->escopo()->currentData().toString(), escopo);
        // One entry for each boat plus the one for all of them: with four boats the dropdown holds
        // five.
        QCOMPARE(s->filtros()->escopo()->count(), int(barcos.size()) + 1);
        QVERIFY(!figura(*s, figuraMostrada).isEmpty());
    }

    void aStaleScopeIsCleared() {
        RelatoriosHarness h;
        // Neither value fits the period report: the boat is not in the list, and "viagem" is
        // replaced by the default "ano". The filters correct themselves once the screen is open.
        h.filtrar(RelRelatorio::Periodo,
                  [](RelFiltros& f) { f.escopo = std::optional<QString>("barco-que-saiu"); });
        h.filtrar(RelRelatorio::Periodo, [](RelFiltros& f) { f.tipo = QStringLiteral("viagem"); });
        auto s = h.open(relPeriodoDescricao());
        QTRY_COMPARE(h.filtros(RelRelatorio::Periodo).escopo, std::optional<QString>());
        QTRY_COMPARE(h.filtros(RelRelatorio::Periodo).tipo, QString("ano"));
        QTRY_COMPARE(s->content()->hint()->title(), QString("Configure os filtros"));
        // The unknown boat must be dropped before anything is read, so the service does not get a
        // request for it.
        QCOMPARE(h.fixture.requestCount("GET", "/relatorios/dre-viagens"), 0);
    }

    // The boxes report agrees with the organisation's figures and with its own statement.
    void boxesAgreeWithTheLedger() {
        StandinFixture fixture;
        const int port = fixture.port();
        const QString token = tokenOf(port, "admin");
        // The consolidated figures give one entry per boat. They supply both the boats to walk
        // through and the balance each one is expected to have.
        const QJsonArray porBarco =
            call(port, "GET", "/v1/financeiro/consolidado", {}, token).object().value("por_barco").toArray();
        QVERIFY(porBarco.size() >= 2);
        const QString ano = QString::number(companyToday().year());
        double somaSaldos = 0, somaEntradas = 0;
        for (const QJsonValue& v : porBarco) {
            const QString barco = v.toObject().value("barco_id").toString();
            const Answer a = call(port, "GET",
                                  ("/v1/relatorios/caixas?escopo=" + barco + "&data_inicio=" + ano +
                                   "-01-01&data_fim=" + ano + "-12-31&origem=principal")
                                      .toStdString(),
                                  {}, token);
            QCOMPARE(a.status, 200);
            // A single boat as the scope gives exactly one line, which is then compared field by
            // field.
            const QJsonArray linhas = a.json.toArray();
            QCOMPARE(linhas.size(), 1);
            const QJsonObject l = linhas[0].toObject();
            QCOMPARE(centavos(l.value("saldo_atual").toDouble()),
                     centavos(v.toObject().value("saldo_caixa").toDouble()));
            // The period's balance is what came in less what went out: 5000.00 in and 3200.00 out
            // leave 1800.00. It differs from saldo_atual, which is checked against the current
            // balance.
            QCOMPARE(centavos(l.value("saldo_periodo").toDouble()),
                     centavos(l.value("entradas").toDouble() - l.value("saidas").toDouble()));
            somaSaldos += l.value("saldo_atual").toDouble();
            somaEntradas += l.value("entradas").toDouble();
            // The statement of the same period adds up to the same credits and debits, and its last balance
            // is the balance at the period's end.
            const QJsonArray movs = call(port, "GET",
                                         ("/v1/relatorios/caixas/movimentos?escopo=" + barco +
                                          "&data_inicio=" + ano + "-01-01&data_fim=" + ano + "-12-31")
                                             .toStdString(),
                                         {}, token)
                                        .json.toArray();
            // Each movement goes to one of two sums: "entrada" to e and any other type to s. An
            // entry of 500, an exit of 120 and an entry of 30 give e = 530 and s = 120.
            double e = 0, s = 0;
            for (const QJsonValue& m : movs) {
                const QJsonObject o = m.toObject();
                QVERIFY(o.value("data").toString().left(4) == ano);
                (o.value("tipo").toString() == "entrada" ? e : s) += o.value("valor").toDouble();
            }
            QCOMPARE(centavos(e), centavos(l.value("entradas").toDouble()));
            QCOMPARE(centavos(s), centavos(l.value("saidas").toDouble()));
            // The same statement over the widest range. It runs in order of date with a running
            // balance, so its last line has to end on the boat's current balance.
            const QJsonArray tudo = call(port, "GET",
                                         ("/v1/relatorios/caixas/movimentos?escopo=" + barco +
                                          "&data_inicio=2000-01-01&data_fim=2099-12-31")
                                             .toStdString(),
                                         {}, token)
                                        .json.toArray();
            // A boat without movements has no last line, so there is nothing to compare.
            if (!tudo.isEmpty())
                QCOMPARE(centavos(tudo.last().toObject().value("saldo").toDouble()),
                         centavos(l.value("saldo_atual").toDouble()));
        }
        // This read leaves origem out, yet it has to match the sums of the reads above, which
        // asked for "principal".
        const QJsonArray todos = call(port, "GET",
                                      ("/v1/relatorios/caixas?escopo=todos&data_inicio=" + ano +
                                       "-01-01&data_fim=" + ano + "-12-31")
                                          .toStdString(),
                                      {}, token)
                                     .json.toArray();
        // One line for each boat. Together with the sums below, this shows that no boat is missing
        // or merged with another.
        QCOMPARE(todos.size(), porBarco.size());
        double saldos = 0, entradas = 0;
        for (const QJsonValue& v : todos) {
            saldos += v.toObject().value("saldo_atual").toDouble();
            entradas += v.toObject().value("entradas").toDouble();
        }
        QCOMPARE(centavos(saldos), centavos(somaSaldos));
        QCOMPARE(centavos(entradas), centavos(somaEntradas));
    }

    // Buyers and suppliers: each line's total is what was received (paid) plus what is open, and the lines
    // of all boats add up to the lines of each boat.
    void buyersAndSuppliersAddUp_data() {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("feito");
        QTest::newRow("buyers") << "/v1/relatorios/vendas-por-comprador"
                                << "valor_recebido";
        QTest::newRow("suppliers") << "/v1/relatorios/gastos-por-fornecedor"
                                   << "valor_pago";
    }
    void buyersAndSuppliersAddUp() {
        QFETCH(QString, caminho);
        QFETCH(QString, feito);
        StandinFixture fixture;
        const int port = fixture.port();
        const QString token = tokenOf(port, "admin");
        // Reads one list over the wide range. The query passed in is appended to dates already
        // there, so it starts with "&". A refused request gives an empty list, which the first
        // read below does not accept.
        auto ler = [&](const QString& query) {
            const Answer a = call(
                port, "GET", (caminho + "?data_inicio=2000-01-01&data_fim=2099-12-31" + query).toStdString(),
                {}, token);
            return a.status == 200 ? a.json.toArray() : QJsonArray{};
        };
        auto soma = [](const QJsonArray& linhas, const char* campo) {
            double t = 0;
            for (const QJsonValue& l : linhas)
                t += l.toObject().value(campo).toDouble();
            return centavos(t);
        };
        const QJsonArray todos = ler({});
        QVERIFY(!todos.isEmpty());
        for (const QJsonValue& v : todos) {
            const QJsonObject o = v.toObject();
            // The same rule holds for both tables, with only the field of the settled part
            // changing: a total of 900.00 with 650.00 received has to leave 250.00 open.
            QCOMPARE(centavos(o.value("valor_total").toDouble()),
                     centavos(o.value(feito).toDouble() + o.value("valor_aberto").toDouble()));
        }
        // Every boat's lines are read on their own and added up. A buyer or supplier who deals
        // with two boats has a line in each, and the two together have to equal the single line
        // for all boats.
        double totalBarcos = 0, abertoBarcos = 0;
        for (const QJsonValue& b : call(port, "GET", "/v1/barcos", {}, token).json.toArray()) {
            const QJsonArray linhas = ler("&barco_id=" + b.toObject().value("id").toString());
            totalBarcos += soma(linhas, "valor_total");
            abertoBarcos += soma(linhas, "valor_aberto");
        }
        // The sum of amounts already rounded per boat can still pick up a binary remainder, so it
        // is rounded once more before the comparison.
        QCOMPARE(centavos(totalBarcos), soma(todos, "valor_total"));
        QCOMPARE(centavos(abertoBarcos), soma(todos, "valor_aberto"));
        // Only the open ones.
        for (const QJsonValue& v : ler("&somente_aberto=true"))
            QVERIFY(v.toObject().value("valor_aberto").toDouble() > 0);
    }

    // Advances and withdrawals: every boat's lines make up the lines of all boats, and a settlement filter
    // keeps only the lines of that settlement, of its own boat.
    void advancesFollowTheirSettlements() {
        StandinFixture fixture;
        const int port = fixture.port();
        const QString token = tokenOf(port, "admin");
        // A refused request becomes a list with the status as its only element, for example [422].
        // The loops that compare fields then meet an empty object and fail, where an empty list
        // would be skipped in silence.
        auto get = [&](const QString& path) {
            const Answer a = call(port, "GET", path.toStdString(), {}, token);
            return a.status == 200 ? a.json.toArray() : QJsonArray{QJsonValue(a.status)};
        };
        const QJsonArray todos = get("/v1/relatorios/vales-retiradas");
        QVERIFY(!todos.isEmpty());
        int somaLinhas = 0, comAcerto = 0;
        for (const QJsonValue& b : get("/v1/barcos")) {
            const QString barco = b.toObject().value("id").toString();
            const QJsonArray linhas = get("/v1/relatorios/vales-retiradas?barco_id=" + barco);
            somaLinhas += int(linhas.size());
            // Walks each boat's settlements and asks for the lines of each one. Every line must
            // name the settlement it was asked by, and comAcerto counts them all for the
            // comparison at the end.
            for (const QJsonValue& a : get("/v1/relatorios/vales-retiradas/acertos?barco_id=" + barco)) {
                QCOMPARE(a.toObject().value("barco_id").toString(), barco);
                const QString id = a.toObject().value("id").toString();
                for (const QJsonValue& l :
                     get("/v1/relatorios/vales-retiradas?barco_id=" + barco + "&acerto_id=" + id)) {
                    QCOMPARE(l.toObject().value("acerto_id").toString(), id);
                    ++comAcerto;
                }
            }
            for (const QJsonValue& l :
                 get("/v1/relatorios/vales-retiradas?barco_id=" + barco + "&origem=retirada_dono"))
                QCOMPARE(l.toObject().value("origem_label").toString(), QString("Retirada do dono"));
        }
        // The counts match only if each line belongs to one boat: a line without a boat would be
        // missing from the sum, and one given to two boats would be counted twice.
        QCOMPARE(somaLinhas, int(todos.size()));
        int esperadoComAcerto = 0;
        // Lines outside any settlement have no string in acerto_id and are left out. The rest must
        // be as many as were found by going through the settlements one by one.
        for (const QJsonValue& l : todos)
            esperadoComAcerto += l.toObject().value("acerto_id").isString() ? 1 : 0;
        QCOMPARE(comAcerto, esperadoComAcerto);
    }

    // Each species' average price is its value over its weight, and the boats' weights add up to all boats'.
    void productionAddsUpPerSpecies() {
        StandinFixture fixture;
        const int port = fixture.port();
        const QString token = tokenOf(port, "admin");
        const QJsonArray todos =
            call(port, "GET", "/v1/relatorios/producao-por-peixe?data_inicio=2000-01-01&data_fim=2099-12-31",
                 {}, token)
                .json.toArray();
        QVERIFY(!todos.isEmpty());
        double kg = 0;
        for (const QJsonValue& v : todos) {
            const QJsonObject o = v.toObject();
            // The weight has to be above zero before it is used as a divisor on the next line.
            QVERIFY(o.value("kg").toDouble() > 0);
            // The average is weighted by the total and is not a mean of single prices: 1200.00 for
            // 80 kg gives 15.00 per kg. Both sides are rounded to cents.
            QCOMPARE(centavos(o.value("preco_medio").toDouble()),
                     centavos(o.value("valor").toDouble() / o.value("kg").toDouble()));
            kg += o.value("kg").toDouble();
        }
        double porBarco = 0;
        for (const QJsonValue& b : call(port, "GET", "/v1/barcos", {}, token).json.toArray())
            for (const QJsonValue& v :
                 call(port, "GET",
                      ("/v1/relatorios/"
                       "producao-por-peixe?data_inicio=2000-01-01&data_fim=2099-12-31&barco_id=" +
                       b.toObject().value("id").toString())
                          .toStdString(),
                      {}, token)
                     .json.toArray())
                porBarco += v.toObject().value("kg").toDouble();
        // Weights are compared to three decimals, so 12.3456 kg counts as 12346 on both sides.
        // This absorbs the differences that come from adding the same numbers in another order.
        QCOMPARE(std::round(porBarco * 1000), std::round(kg * 1000));
    }

    // Each export is a PDF of its own report: its title and the total the report's own query gives.
    void exportsAreTheirReports_data() {
        QTest::addColumn<QString>("exportar");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("dados");
        QTest::addColumn<QString>("campo");
        // The export and the data query share this period. With different dates the total looked
        // for in the PDF would not be the one it was made from.
        const QString periodo = "data_inicio=2000-01-01&data_fim=2099-12-31";
        QTest::newRow("por cliente") << "/v1/relatorios/cliente/exportar?" + periodo + "&formato=a4"
                                     << "Relatório por Cliente"
                                     << "/v1/relatorios/vendas-por-comprador?" + periodo << "valor_total";
        QTest::newRow("por fornecedor") << "/v1/relatorios/fornecedor/exportar?" + periodo + "&formato=a4"
                                        << "Relatório por Fornecedor"
                                        << "/v1/relatorios/gastos-por-fornecedor?" + periodo << "valor_total";
        // This report is asked for without dates on both sides, so the two still cover the same
        // lines.
        QTest::newRow("vales e retiradas") << "/v1/relatorios/vales-retiradas/exportar?formato=a4"
                                           << "Vales e Retiradas"
                                           << "/v1/relatorios/vales-retiradas"
                                           << "valor";
        QTest::newRow("producao") << "/v1/relatorios/producao/exportar?" + periodo + "&formato=a4"
                                  << "Relatório de Produção"
                                  << "/v1/relatorios/producao-por-peixe?" + periodo << "valor";
    }
    void exportsAreTheirReports() {
        QFETCH(QString, exportar);
        QFETCH(QString, titulo);
        QFETCH(QString, dados);
        QFETCH(QString, campo);
        StandinFixture fixture;
        const int port = fixture.port();
        const QString token = tokenOf(port, "admin");
        const Answer pdf = call(port, "GET", exportar.toStdString(), {}, token, 20000);
        QCOMPARE(pdf.status, 200);
        QCOMPARE(pdf.header("Content-Type"), QString("application/pdf"));
        // The header alone could be set on any body; the first bytes show that the content really
        // is a PDF.
        QVERIFY(pdf.body.startsWith("%PDF-"));
        double total = 0;
        for (const QJsonValue& v : call(port, "GET", dados.toStdString(), {}, token).json.toArray())
            total += v.toObject().value(campo).toDouble();
        const QString texto = textoDoPdf(pdf.body);
        QVERIFY2(texto.contains(titulo), qPrintable(texto.left(300)));
        // The total is formatted with the PDF theme's own function, so the currency sign,
        // separators and spacing are those the document uses.
        QVERIFY2(texto.contains(PdfTheme::fmtBrl(total)), qPrintable(texto.left(600)));
        // The same address is asked again as a user without the permission, who must get 403
        // instead of a document.
        QCOMPARE(call(port, "GET", exportar.toStdString(), {}, tokenOf(port, "mestre")).status, 403);
    }

    // Each row is one request with the status it must get: 422 for a value that is not accepted,
    // 403 for a user without the permission and 200 for a valid read. The dates cover three
    // different mistakes: month 13, missing zeros as in "2024-2-1", and 2024-02-30, which is well
    // formed but does not exist.
    void serviceChecksEveryValue_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("month out of range") << "admin"
                                            << "/v1/relatorios/dre-viagens?data_inicio=2024-13-01" << 422;
        QTest::newRow("short date") << "admin"
                                    << "/v1/relatorios/dre-viagens?data_fim=2024-2-1" << 422;
        QTest::newRow("impossible day") << "admin"
                                        << "/v1/relatorios/dre-viagens?data_fim=2024-02-30" << 422;
        QTest::newRow("unknown boat") << "admin"
                                      << "/v1/relatorios/dre-viagens?barco_id=nao-existe" << 422;
        // The value is percent-encoded so that its quotes and spaces arrive whole. It must be
        // treated like any other unknown boat and not widen the answer to all boats.
        QTest::newRow("sql in the boat")
            << "admin"
            << "/v1/relatorios/dre-viagens?barco_id=x%27%20OR%20%271%27%3D%271" << 422;
        QTest::newRow("no report to see") << "operador"
                                          << "/v1/relatorios/dre-viagens" << 403;
        QTest::newRow("plain read") << "financeiro"
                                    << "/v1/relatorios/dre-viagens?data_inicio=2024-01-01" << 200;
        QTest::newRow("boxes without a scope")
            << "admin"
            << "/v1/relatorios/caixas?data_inicio=2024-01-01&data_fim=2024-12-31" << 422;
        QTest::newRow("boxes of a reserve")
            << "admin"
            << "/v1/relatorios/caixas?escopo=todos&data_inicio=2024-01-01&data_fim=2024-12-31&origem=caixa_13"
            << 422;
        QTest::newRow("statement without dates") << "admin"
                                                 << "/v1/relatorios/caixas/movimentos?escopo=todos" << 422;
        QTest::newRow("boxes without permission")
            << "mestre"
            << "/v1/relatorios/caixas?escopo=todos&data_inicio=2024-01-01&data_fim=2024-12-31" << 403;
        QTest::newRow("buyers without a period") << "admin"
                                                 << "/v1/relatorios/vendas-por-comprador" << 422;
        // The flag takes the word "true", as buyersAndSuppliersAddUp sends it; a 1 is refused
        // instead of being read as yes.
        QTest::newRow("buyers, not a yes or no")
            << "admin"
            << "/v1/relatorios/"
               "vendas-por-comprador?data_inicio=2024-01-01&data_fim=2024-12-31&somente_aberto=1"
            << 422;
        QTest::newRow("suppliers without permission")
            << "mestre"
            << "/v1/relatorios/gastos-por-fornecedor?data_inicio=2024-01-01&data_fim=2024-12-31" << 403;
        QTest::newRow("advances of an unknown kind") << "admin"
                                                     << "/v1/relatorios/vales-retiradas?origem=bonus" << 422;
        QTest::newRow("advances of an unknown settlement")
            << "admin"
            << "/v1/relatorios/vales-retiradas?acerto_id=nao-existe" << 422;
        QTest::newRow("production of an unknown trip")
            << "admin"
            << "/v1/relatorios/producao-por-peixe?data_inicio=2000-01-01&data_fim=2099-12-31&viagem_id=x"
            << 422;
        QTest::newRow("production")
            << "financeiro"
            << "/v1/relatorios/producao-por-peixe?data_inicio=2000-01-01&data_fim=2099-12-31" << 200;
        QTest::newRow("export format") << "admin"
                                       << "/v1/relatorios/periodo/exportar?formato=a3" << 422;
        QTest::newRow("export without permission") << "mestre"
                                                   << "/v1/relatorios/periodo/exportar" << 403;
    }
    void serviceChecksEveryValue() {
        QFETCH(QString, usuario);
        QFETCH(QString, path);
        QFETCH(int, status);
        StandinFixture fixture;
        const Answer a =
            call(fixture.port(), "GET", path.toStdString(), {}, tokenOf(fixture.port(), usuario));
        QCOMPARE(a.status, status);
        // A refused value must come with a message for the user. The whole body is printed if it
        // does not.
        if (status == 422)
            QVERIFY2(!a.object().value("message").toString().isEmpty(), a.body.constData());
        if (status == 200)
            QVERIFY(a.json.isArray());
    }
};

// Supplies main() and runs the slots above. The .moc file comes after it because the class with
// Q_OBJECT is declared in this source and not in a header, so its generated code has to be
// compiled here.
QTEST_MAIN(TstRelatoriosStandin)
#include "tst_relatorios_standin.moc"
