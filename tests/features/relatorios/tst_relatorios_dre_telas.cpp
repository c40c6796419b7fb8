#include "core/clock/clock_providers.h"
#include "features/acertos/data/acerto_figuras.h"
#include "features/acertos/data/acerto_viagens.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/presentation/rel_anual_quadro.h"
#include "features/relatorios/presentation/rel_barco_comparativo.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_fiscal_tabela.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/relatorios/presentation/rel_viagem_dre.h"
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
#include "support/dinheiro_qtest.h"
#include "support/wait.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <cmath>

using testsupport::await;

namespace {

// The closing "-" sends the text to standard output, so no second file is left behind. With -raw,
// pdftotext keeps the order in which the text was written to the page and does not rebuild the
// layout, which the searches for "label: value" lean on.
QString textoDoPdf(const QString& path) {
    return pdftest::folded(
        pdftest::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")}));
}

// Sums of doubles carry binary noise, such as 0.1 + 0.2 against 0.3, so amounts from different
// calculations are compared as whole cents. llround rounds halves away from zero, for losses as
// well.
qint64 cents(double v) {
    return std::llround(v * 100);
}
qint64 cents(Dinheiro v) {
    return cents(v.valor());
}

// Finds the entry by its stored value, so a change of label does not matter, and emits the signal
// itself in place of opening the list. A value that is not offered fails here with its text,
// before an index of -1 could reach the screen.
void escolher(AppDropdown* d, const QVariant& valor) {
    const int i = d->findData(valor);
    QVERIFY2(i >= 0, qPrintable(valor.toString()));
    Q_EMIT d->activated(i);
}

// Presses the export and waits for the document the viewer is asked to open.
QString exportar(RelatoriosHarness& h, RelExportBar* bar, const QString& arquivo) {
    // On failure the Qt Test macros return without a value, which a function returning a QString
    // does not allow, so they sit in lambdas that return nothing. A failure is recorded for the
    // test, but the helper carries on to the next step.
    [&] { QTRY_VERIFY(bar->allowed()); }();
    QTest::mouseClick(bar->button(), Qt::LeftButton);
    // The expected path is built here from the folder and the file name the caller passes, so the
    // compare below also checks the name the export chose.
    const QString path = QDir(h.docs.files->appFolder()).filePath(arquivo);
    // The list must hold exactly one launch, so the helper suits one export per harness; a second
    // would find the first still counted. The wait is long because the document has to be made,
    // fetched and stored first.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(h.docs.launcher->launched.size(), qsizetype(1), 20000); }();
    [&] { QCOMPARE(h.docs.launcher->launched.front(), QUrl::fromLocalFile(path)); }();
    [&] { QCOMPARE(h.docs.messages(), QStringList()); }();
    // No figure, date or title is cut over two lines.
    [&] {
        // Text searches would still pass if another figure on the page were broken over two lines,
        // so the layout is checked for the whole document before its text is returned.
        const QStringList cortes = pdftest::cutLines(path);
        QVERIFY2(cortes.isEmpty(), qPrintable(cortes.join(QStringLiteral(" | "))));
    }();
    return textoDoPdf(path);
}

// A settlement reader over fixed inputs: the configuration and nothing else.
class LeitorFixo final : public AcertoLeitor {
public:
    // Filled by the test before the reader is used. The engine then works with the very settings
    // the screen has read, and a difference in the figures can only come from the calculation.
    AcertoConfigMap configs;
    QDateTime agora() const override { return QDateTime::currentDateTime(); }
    AcertoConfigMap configuracoes() const override { return configs; }
    QList<Viagem> viagens() const override { return {}; }
    QList<ContaPagar> contasPagar() const override { return {}; }
    QList<AcertoPersistido> acertos(const QString&) const override { return {}; }
    QList<AcertoTripulacaoPersistido> acertosTripulacao(const QString&) const override { return {}; }
    QList<AcertoDonoPersistido> acertosDono(const QString&) const override { return {}; }
    // These two answer nullopt, not an empty list or object, which keeps "nothing known" apart
    // from "known and empty". The trips and their statements reach the engine inside the
    // settlement that the test builds.
    std::optional<QList<BarcoAlocacao>> alocacoes(const QString&) const override { return std::nullopt; }
    std::optional<QJsonObject> dre(const QString&) const override { return std::nullopt; }
};

// Parts of a report are found by type and name, so renaming one in the screen breaks the lookup
// here. The tests call these helpers anew for each check and so hold no pointer across a change of
// filters.
RelBarcoComparativo* comparativoDe(const RelRelatorioScreen& s) {
    return s.corpo()->peca<RelBarcoComparativo>(QStringLiteral("comparativo"));
}

RelAnualQuadro* quadroDe(const RelRelatorioScreen& s) {
    return s.corpo()->peca<RelAnualQuadro>(QStringLiteral("quadro"));
}

RelViagemDre* dreDe(const RelRelatorioScreen& s) {
    return s.corpo()->peca<RelViagemDre>(QStringLiteral("dre"));
}

RelFiscalTabela* tabelaDe(const RelRelatorioScreen& s) {
    return s.corpo()->peca<RelFiscalTabela>(QStringLiteral("tabelaAnos"));
}

} // namespace

// Each test makes its own harness or fixture, so faults, stored rows and clock changes made in one
// do not reach the next.
class TstRelatoriosDreTelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the first test, so the page bars are in place before any
    // screen is opened.
    void initTestCase() { installShellPageBars(); }

    // ---------------------------------------------------------------- Por Viagem

    void viagemShowsTheTripsOwnStatement() {
        RelatoriosHarness h(QStringLiteral("financeiro"));
        const QList<Barco> barcos = await(h.container->future(barcosProvider));
        auto s = h.open(relViagemDescricao());
        QTRY_VERIFY(s->filtros()->isVisibleTo(s.get()));
        // Without a boat there is nothing to list trips for, so the hint and the text in place of
        // the trip choice both send the user to the boat first.
        QCOMPARE(s->content()->hint()->title(), QString("Selecione um barco"));
        QCOMPARE(s->filtros()->viagemIndisponivel(), QString("Selecione um barco primeiro"));
        QCOMPARE(s->subtitulo(), QString("Selecione barco e viagem"));

        // Choosing a boat loads its trips but picks none, so the hint moves on to the next missing
        // choice and no statement is shown yet.
        escolher(s->filtros()->escopo(), barcos.front().id);
        QTRY_VERIFY(s->filtros()->viagem()->isVisibleTo(s.get()));
        QCOMPARE(s->content()->hint()->title(), QString("Selecione uma viagem"));
        // This reads the provider's present value without waiting, which works because the trip
        // choice is already visible and so the list has arrived.
        const QList<Viagem> fechadas = h.container->read(relViagemListProvider(barcos.front().id)).value();
        QVERIFY(!fechadas.isEmpty());
        // The compare is strict, so a number that appeared twice would fail as well as a wrong
        // order.
        for (int i = 1; i < fechadas.size(); ++i)
            QVERIFY(fechadas[i - 1].numero > fechadas[i].numero);
        const Viagem& v = fechadas.front();
        QCOMPARE(s->filtros()->viagem()->itemText(0), relViagemLabel(v));
        escolher(s->filtros()->viagem(), v.id);
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        QCOMPARE(s->subtitulo(), QStringLiteral("Viagem %1 · %2").arg(v.numero).arg(barcos.front().nome));

        // The figures are the trip's own statement as "/viagens/{id}/dre" answers it.
        const ViagemDre dre = await(h.container->read(viagemRepositoryProvider)->getDre(v.id));
        // The statement is read a second time through the repository, apart from the screen. A
        // field missing from the answer counts as zero, and the result appears in two places that
        // must agree.
        QCOMPARE(dreDe(*s)->resultadoTexto(), fmtBrlSigned(dre.resultado.value_or(Dinheiro())));
        QCOMPARE(dreDe(*s)->liquidaTexto(), fmtBrlSigned(dre.resultado.value_or(Dinheiro())));
        QCOMPARE(dreDe(*s)->receitaTexto(), fmtBrlPrefixed(dre.totalReceitas.value_or(Dinheiro())));
        QCOMPARE(dreDe(*s)->despesaTexto(), fmtBrlPrefixed(dre.totalDespesas.value_or(Dinheiro())));
        // Adding up the single lines of both expense groups must give the total the service
        // states. A group missing from the JSON reads as an empty array and adds nothing.
        double somaDespesas = 0;
        for (const char* chave : {"despesas_variaveis", "despesas_fixas"})
            for (const QJsonValue& l : dre.json.value(chave).toArray())
                somaDespesas += l.toObject().value("valor").toDouble();
        QCOMPARE(cents(somaDespesas), cents(dre.totalDespesas.value_or(Dinheiro())));
        QVERIFY(!dreDe(*s)->secoes().isEmpty());
        QCOMPARE(dreDe(*s)->secoes().back().first, QString("Receitas"));
        QCOMPARE(dreDe(*s)->secoes().back().second, fmtBrlPrefixed(dre.totalReceitas.value_or(Dinheiro())));

        // The export names the trip in its path and sends nothing else.
        const QString texto = exportar(h, s->exportBar(), QStringLiteral("dre_viagem.pdf"));
        const auto pedidos = h.fixture.requests("GET", "/relatorios/dre-viagem/" + v.id + "/exportar");
        QCOMPARE(pedidos.size(), size_t(1));
        QCOMPARE(pedidos[0].query, QString());
        QVERIFY2(texto.contains("DRE da Viagem"), qPrintable(texto.left(300)));
        // The document is made by the service and the screen formats its own figures, so finding
        // the screen's exact text in the PDF shows that both agree on amount, sign and format. The
        // cut to 600 characters shortens the failure message, not the search.
        QVERIFY2(texto.contains("Receita líquida: " + dreDe(*s)->liquidaTexto()),
                 qPrintable(texto.left(600)));
        QVERIFY2(texto.contains("Receita Total: " + dreDe(*s)->receitaTexto()), qPrintable(texto.left(600)));

        // Another boat always drops the trip.
        escolher(s->filtros()->escopo(), barcos.back().id);
        // The trip is checked without waiting, so the filter must lose it in the same step that
        // changes the boat. Kept any longer, it would pair the new boat with a trip that belongs
        // to the old one.
        QCOMPARE(h.filtros(RelRelatorio::Viagem).viagemId, std::optional<QString>());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Hint);
        QCOMPARE(s->content()->hint()->title(), QString("Selecione uma viagem"));
    }

    // A list or statement that could not be read says so and offers to read it again; it is never shown as a
    // boat without closed trips.
    void viagemFailedReadsOfferRetry() {
        RelatoriosHarness h;
        const QList<Barco> barcos = await(h.container->future(barcosProvider));
        // The fault is in place before the screen opens, but the trip list is not needed until a
        // boat is chosen, so the boats load normally and the error appears after that choice.
        h.fixture.failWith("GET", "/viagens", 500, QJsonObject{{"message", "fora"}});
        auto s = h.open(relViagemDescricao());
        QTRY_VERIFY(s->filtros()->isVisibleTo(s.get()));
        escolher(s->filtros()->escopo(), barcos.front().id);
        QTRY_VERIFY(s->content()->error()->isVisibleTo(s.get()));
        QCOMPARE(s->content()->error()->title(), QString("Erro ao carregar viagens"));
        QVERIFY(!s->content()->error()->text().isEmpty());
        // The place of the trip choice repeats the error. A text saying that there are no trips
        // would be a claim about data nobody has read.
        QCOMPARE(s->filtros()->viagemIndisponivel(), QString("Erro ao carregar viagens"));

        // The fault goes before the click, because the retry sends its request at once and would
        // otherwise meet the same answer.
        h.fixture.clearFaults();
        QTest::mouseClick(s->content()->error()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(s->filtros()->viagem()->isVisibleTo(s.get()));
        QCOMPARE(s->content()->hint()->title(), QString("Selecione uma viagem"));

        const QString id = s->filtros()->viagem()->itemData(0).toString();
        // The fault is tied to this one trip's statement, so the list stays readable and the error
        // must name the statement and not the trips.
        h.fixture.failWith("GET", "/viagens/" + id + "/dre", 500, QJsonObject{{"message", "fora"}});
        escolher(s->filtros()->viagem(), id);
        QTRY_VERIFY(s->content()->error()->isVisibleTo(s.get()));
        QCOMPARE(s->content()->error()->title(), QString("Erro ao carregar DRE"));
        // There is nothing to export while the statement is missing. Its return after the retry is
        // also the sign used to wait for the new figures.
        QVERIFY(!s->exportBar()->isVisibleTo(s.get()));
        h.fixture.clearFaults();
        QTest::mouseClick(s->content()->error()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(s->exportBar()->isVisibleTo(s.get()));
        QVERIFY(!s->content()->error()->isVisibleTo(s.get()));
        QVERIFY(!dreDe(*s)->resultadoTexto().isEmpty());
    }

    // ---------------------------------------------------------------- Por Barco

    void barcoConsolidatedEqualsThePeriodReport() {
        RelatoriosHarness h;
        // Last year is complete whatever day the test runs on, so the range is a full year and the
        // service has no partial period to deal with.
        const int ano = companyToday().year() - 1;
        const QList<Barco> barcos = await(h.container->future(barcosProvider));
        QVERIFY(barcos.size() >= 3);
        // The year is set before the screen is opened, so no read for another period is started
        // and the request counts below stay exact.
        h.filtrar(RelRelatorio::Barco, [&](RelFiltros& f) { f.ano = ano; });
        auto s = h.open(relBarcoDescricao());
        QCOMPARE(s->content()->hint()->title(), QString("Selecione os barcos"));
        QTRY_VERIFY(s->filtros()->linkTodos()->isVisibleTo(s.get()));
        QCOMPARE(s->filtros()->linkTodos()->text(), QString("Selecionar todos"));
        QVERIFY(!s->exportBar()->isVisibleTo(s.get()));
        // With no boat chosen the report must not ask for anything; a request here would be one
        // for the whole fleet.
        QCOMPARE(h.fixture.requestCount("GET", "/relatorios/dre-viagens"), 0);

        // The whole fleet: one request without a boat.
        QTest::mouseClick(s->filtros()->linkTodos(), Qt::LeftButton);
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        QCOMPARE(s->filtros()->linkTodos()->text(), QString("Desmarcar todos"));
        auto pedidos = h.fixture.requests("GET", "/relatorios/dre-viagens");
        QCOMPARE(pedidos.size(), size_t(1));
        // The query holds the dates and no boat. Choosing every boat is sent as the fleet, in one
        // request, and not as one request per boat.
        QCOMPARE(pedidos[0].query, QStringLiteral("data_inicio=%1-01-01&data_fim=%1-12-31").arg(ano));
        const QList<RelBarcoComparativo::Cartao> cartoes = comparativoDe(*s)->cartoes();
        QCOMPARE(cartoes.size(), barcos.size());
        QCOMPARE(cartoes.front().posicao, QString("#1"));
        QVERIFY(cartoes.front().lider);
        const QString consolidado = comparativoDe(*s)->consolidadoTexto();

        // The period report of the same year for every boat shows the same result.
        h.filtrar(RelRelatorio::Periodo, [&](RelFiltros& f) {
            // The period report reaches its figure by its own path, through a scope and not a set
            // of boats. Equal texts show that adding up the boat cards loses no trip and counts
            // none twice.
            f.escopo = QStringLiteral("todos");
            f.ano = ano;
        });
        auto periodo = h.open(relPeriodoDescricao());
        QTRY_COMPARE(periodo->content()->shown(), RelContentStates::Shown::Data);
        QCOMPARE(figura(*periodo, "resultadoPeriodo"), consolidado);
        // The second screen is closed before the export, so the boat report is the one screen left
        // when the button is pressed.
        periodo.reset();

        const QString texto = exportar(h, s->exportBar(), QStringLiteral("por_barco_%1-01-01.pdf").arg(ano));
        const auto exp = h.fixture.requests("GET", "/relatorios/barco/exportar");
        QCOMPARE(exp.size(), size_t(1));
        QStringList ids;
        for (const Barco& b : barcos)
            ids << b.id;
        // The export does name the boats, in list order, even when all are chosen, unlike the read
        // above. The query is decoded first because the commas between the ids may be sent as
        // percent codes.
        QCOMPARE(QUrl::fromPercentEncoding(exp[0].query.toUtf8()),
                 QStringLiteral("data_inicio=%1-01-01&data_fim=%1-12-31&barco_ids=%2&formato=a4")
                     .arg(ano)
                     .arg(ids.join(',')));
        QVERIFY2(texto.contains("Resultado consolidado: " + consolidado), qPrintable(texto.left(600)));

        // One boat alone: its own request, no consolidated card, no position.
        QTest::mouseClick(s->filtros()->linkTodos(), Qt::LeftButton);
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Hint);
        QCOMPARE(s->content()->hint()->title(), QString("Selecione os barcos"));
        QTest::mouseClick(s->filtros()->chipDe(barcos[1].id), Qt::LeftButton);
        // The earlier request for the fleet starts with the dates, so a last request that starts
        // with the boat is the new one. The wait for a single card that follows makes sure its
        // answer has been drawn.
        QTRY_VERIFY(
            h.fixture.requests("GET", "/relatorios/dre-viagens").back().query.startsWith("barco_id="));
        QTRY_COMPARE(comparativoDe(*s)->cartoes().size(), qsizetype(1));
        QCOMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        QCOMPARE(
            h.fixture.requests("GET", "/relatorios/dre-viagens").back().query,
            QStringLiteral("barco_id=%1&data_inicio=%2-01-01&data_fim=%2-12-31").arg(barcos[1].id).arg(ano));
        QCOMPARE(comparativoDe(*s)->cartoes().size(), qsizetype(1));
        // A rank needs something to be compared with. For one boat the position is empty, the
        // leader mark is off and the consolidated text is empty, as it would repeat the card.
        QCOMPARE(comparativoDe(*s)->cartoes().front().posicao, QString());
        QVERIFY(!comparativoDe(*s)->cartoes().front().lider);
        QCOMPARE(comparativoDe(*s)->consolidadoTexto(), QString());
    }

    void barcoPeriodWithoutTrips() {
        RelatoriosHarness h;
        const QList<Barco> barcos = await(h.container->future(barcosProvider));
        h.filtrar(RelRelatorio::Barco, [&](RelFiltros& f) {
            // No trip falls in this year, so the read succeeds and comes back with nothing. That
            // is a hint of its own, not the hint to choose boats and not an error.
            f.ano = 1990;
            f.barcos = QStringList{barcos.front().id};
        });
        auto s = h.open(relBarcoDescricao());
        QTRY_COMPARE(s->content()->hint()->title(), QString("Nenhuma viagem no período"));
        QVERIFY(!s->exportBar()->isVisibleTo(s.get()));
        h.fixture.failWith("GET", "/relatorios/dre-viagens", 500, QJsonObject{{"message", "fora"}});
        // The change of year starts a read for a new period, and this one meets the fault. It must
        // show an error although the period before was simply empty.
        h.filtrar(RelRelatorio::Barco, [](RelFiltros& f) { f.ano = 1991; });
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Error);
        QCOMPARE(s->content()->error()->title(), QString("Erro ao carregar DRE"));
    }

    // ---------------------------------------------------------------- Anual Acumulado

    // A boat's yearly split is the settlement engine's split of the same trips under the same rule.
    void anualSplitEqualsTheSettlementEngine() {
        RelatoriosHarness h;
        const QList<Barco> barcos = await(h.container->future(barcosProvider));
        const Barco barco = barcos.front();
        AcertoConfig regra;
        // The owner's 62.5% leaves 37.5% to the crew, and Carla's 10% comes out of the owner's
        // part. A result of 1000 would give 625, 375 and 62.50, so rounding to whole percents
        // would show.
        regra.pctDono = QStringLiteral("62,5");
        regra.receptores = {{QStringLiteral("Carla"), QStringLiteral("10")}};
        // The rule is written straight into the service's store before the screen opens, so the
        // first read of the settings already has it. REPLACE takes the place of a row the boat may
        // already have.
        h.fixture.server().store().exec(
            "INSERT OR REPLACE INTO acerto_config (barco_id, conta_id, config) VALUES (?, ?, ?)",
            {barco.id, barco.contaId, QString::fromUtf8(QJsonDocument(regra.toJson()).toJson())});
        h.filtrar(RelRelatorio::Anual, [&](RelFiltros& f) { f.escopo = barco.id; });
        auto s = h.open(relAnualDescricao());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        QCOMPARE(quadroDe(*s)->receptores().size(), qsizetype(1));

        const QList<Viagem> viagens = await(h.container->future(viagensAcertoProvider));
        // This key has the boat and no dates, so it covers the trips of all years. Its value is
        // taken without waiting, which relies on the open screen having loaded it.
        const QList<RelatorioDreViagemResumo> resumos =
            h.container
                ->read(relatorioDreViagensProvider(RelatorioDreKey{barco.id, std::nullopt, std::nullopt}))
                .value();
        LeitorFixo leitor;
        leitor.configs = h.container->read(acertoConfigProvider).value();
        // Checks that the stored rule is really in force, decimal comma included. If both sides
        // fell back to the same default split, the compares below would agree and prove nothing.
        QCOMPARE(regraAcertoCalculada(leitor.configs, barco.nome).pctDono, 62.5);
        int anosConferidos = 0;
        for (const RelLinhaAnual& linha : quadroDe(*s)->linhas()) {
            bool ok = false;
            // The lines hold years first and then the accumulated and mean lines, whose labels are
            // no numbers. A label that does not convert is how those are passed over.
            const int ano = linha.label.toInt(&ok);
            if (!ok)
                continue;
            Acerto janela;
            janela.status = EstadoAcerto::Aberto;
            for (const RelatorioDreViagemResumo& r : resumos) {
                // The first four characters serve as the year, which holds for plain dates; a time
                // with an offset can belong to another year by its UTC day. A missing date gives 0
                // and matches no line.
                if (r.dataReferencia.value_or("").left(4).toInt() != ano)
                    continue;
                const auto v = std::find_if(viagens.begin(), viagens.end(),
                                            [&](const Viagem& x) { return x.id == r.viagemId; });
                // A summary whose trip is not among the settlement trips would make the engine's
                // sum too small, so it fails here and not later as a wrong amount.
                QVERIFY(v != viagens.end());
                const ViagemDre dre = await(h.container->read(viagemRepositoryProvider)->getDre(v->id));
                janela.viagens.append(viagemParaAcerto(*v, dre.json, {}));
            }
            // The engine gets the trips of one year as if they were a single open settlement and
            // works out the split from their full statements. The screen starts from the
            // summaries, so the two share the rule but not the way to the figures.
            const AcertoFiguras f = figurasAcerto(leitor, janela, barco.id, barco.nome, {});
            QCOMPARE(cents(linha.tt), cents(f.lucro.valor()));
            QCOMPARE(cents(linha.tripulacao), cents(f.valorTripulacao.valor()));
            QCOMPARE(cents(linha.ll), cents(f.valorDonoBruto.valor()));
            // The receiver's share is taken from the owner's gross part, as the engine gives it,
            // and not from the whole result.
            QCOMPARE(cents(linha.receptores.value(0)), cents((f.valorDonoBruto * 10 / 100).valor()));
            QCOMPARE(quadroDe(*s)->textoDe(linha.label, "Tripulação"), fmtBrlPrefixed(f.valorTripulacao));
            QCOMPARE(quadroDe(*s)->textoDe(linha.label, "LL"), fmtBrlPrefixed(f.valorDonoBruto));
            ++anosConferidos;
        }
        // Without this the test would pass if no label were a year and the loop compared nothing.
        QVERIFY(anosConferidos >= 2);

        // The count of years doubles as the index of the next line, since the years come first and
        // each was counted above. The label check guards that assumption.
        const RelLinhaAnual acumulado = quadroDe(*s)->linhas().at(anosConferidos);
        QCOMPARE(acumulado.label, QString("Acumulado"));
        const QString texto = exportar(h, s->exportBar(), QStringLiteral("anual_acumulado.pdf"));
        QCOMPARE(h.fixture.requests("GET", "/relatorios/anual/exportar").front().query,
                 QStringLiteral("barco_id=%1&formato=a4").arg(barco.id));
        QVERIFY2(texto.contains("TT acumulado: " + fmtBrlPrefixed(acumulado.tt)),
                 qPrintable(texto.left(800)));
        QVERIFY2(texto.contains("Carla (10% do lado dono): " + fmtBrlPrefixed(acumulado.receptores.value(0))),
                 qPrintable(texto.left(800)));
        QVERIFY2(texto.contains(figura(*s, "receitaAcumulada")), qPrintable(texto.left(800)));
    }

    // The fleet without a chosen scope, its export without a boat; settings that cannot be read are an error,
    // never a 50/50 split.
    void anualFleetAndFailedSettings() {
        RelatoriosHarness h;
        // Holding the answer keeps the screen in its loading state for as long as the test needs,
        // so the state can be checked without a race against the reply.
        h.fixture.hold("GET", "/relatorios/dre-viagens");
        auto s = h.open(relAnualDescricao());
        QTRY_VERIFY(h.fixture.requestCount("GET", "/relatorios/dre-viagens") >= 1);
        // The pending events run before the check, so a screen that left the loading state too
        // early would be caught.
        testsupport::settle();
        QCOMPARE(s->content()->shown(), RelContentStates::Shown::Loading);
        h.fixture.release();
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        // An index of -1 means that no scope is chosen, and the report shows the fleet all the
        // same. The fleet has no receiver columns, since receivers belong to the rule of a single
        // boat.
        QCOMPARE(s->filtros()->escopo()->currentIndex(), -1);
        QVERIFY(quadroDe(*s)->receptores().isEmpty());
        exportar(h, s->exportBar(), QStringLiteral("anual_acumulado.pdf"));
        QCOMPARE(h.fixture.requests("GET", "/relatorios/anual/exportar").front().query,
                 QString("formato=a4"));

        // A second harness starts with nothing read, so the failed settings cannot be covered by
        // values loaded in the first half.
        RelatoriosHarness falha;
        falha.fixture.failWith("GET", "/ajustes/acerto-config", 500, QJsonObject{{"message", "fora"}});
        auto f = falha.open(relAnualDescricao());
        QTRY_COMPARE(f->content()->shown(), RelContentStates::Shown::Error);
        QCOMPARE(f->content()->error()->title(), QString("Erro ao carregar configuração de acerto"));
    }

    // ---------------------------------------------------------------- Por Pescador

    void pescadorRankingAndItsPdf() {
        RelatoriosHarness h;
        const int ano = companyToday().year() - 1;
        h.filtrar(RelRelatorio::Pescador, [&](RelFiltros& f) { f.ano = ano; });
        auto s = h.open(relPescadorDescricao());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        QList<RelPescadorDado> ranking;
        // The figures are taken from the list's model and not from its rows on screen, so entries
        // that are scrolled out of view are counted too.
        for (const auto& p : s->corpo()->modelo<RelPescadorPosicao>("rankingLista")->linhas())
            ranking.append(p.dado);
        QVERIFY(ranking.size() >= 2);
        Dinheiro total;
        for (int i = 0; i < ranking.size(); ++i) {
            total += ranking[i].valor;
            // The order is by whole cents, with names deciding between equals. Two raw amounts
            // within the same cent may stand the other way round, so comparing them unrounded
            // could fail on a correct list.
            if (i > 0)
                QVERIFY(relCentavos(ranking[i - 1].valor) >= relCentavos(ranking[i].valor));
        }
        // The total is added up again from the lines, so it fails if the list leaves out someone
        // whose pay is in the total.
        QCOMPARE(figura(*s, "totalPago"), fmtBrlPrefixed(total));
        QCOMPARE(figura(*s, "quantidade"), QString::number(ranking.size()));
        // The year choices come from the trips.
        QVERIFY(s->filtros()->ano()->findData(ano) >= 0);

        const QString texto = exportar(h, s->exportBar(), QStringLiteral("por_pescador.pdf"));
        // The chosen year is sent as its first and last day; the export has no parameter for a
        // year.
        QCOMPARE(h.fixture.requests("GET", "/relatorios/pescador/exportar").front().query,
                 QStringLiteral("data_inicio=%1-01-01&data_fim=%1-12-31&formato=a4").arg(ano));
        QVERIFY2(texto.contains("Total pago em acertos: " + figura(*s, "totalPago")),
                 qPrintable(texto.left(800)));
        QVERIFY2(texto.contains(ranking.front().nome), qPrintable(texto.left(800)));
    }

    void pescadorFailedTripsAreAnError() {
        RelatoriosHarness h;
        h.fixture.failWith("GET", "/viagens", 500, QJsonObject{{"message", "fora"}});
        auto s = h.open(relPescadorDescricao());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Error);
        QCOMPARE(s->content()->error()->title(), QString("Erro ao carregar viagens"));
        // Another year must not turn unread trips into an empty ranking, so the error has to be
        // there right after the change, without a wait.
        h.filtrar(RelRelatorio::Pescador, [](RelFiltros& f) { f.ano = 1990; });
        QCOMPARE(s->content()->error()->title(), QString("Erro ao carregar viagens"));
    }

    // ---------------------------------------------------------------- Fiscal/Contábil

    void fiscalYearsNewestFirstWithTheirPdf() {
        RelatoriosHarness h;
        h.fixture.hold("GET", "/relatorios/dre-viagens");
        auto s = h.open(relFiscalDescricao());
        QTRY_VERIFY(h.fixture.requestCount("GET", "/relatorios/dre-viagens") >= 1);
        testsupport::settle();
        QCOMPARE(s->content()->shown(), RelContentStates::Shown::Loading);
        h.fixture.release();
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        const QList<RelFiscalTabela::Linha> linhas = tabelaDe(*s)->linhas();
        QVERIFY(linhas.size() >= 2);
        const QList<Barco> barcos = h.container->read(barcosProvider).value();
        // The label counts the years shown and the boats of the fleet, so it is built here from
        // the table and the boat list with the same function the screen's rules offer.
        QCOMPARE(figura(*s, "resumoLabel"), relFiscalResumoLabel(int(linhas.size()), int(barcos.size())));
        const QString anoAtual = QString::number(companyToday().year());
        for (int i = 0; i < linhas.size(); ++i) {
            if (i > 0)
                QVERIFY(linhas[i - 1].ano > linhas[i].ano);
            // The mark has to match in both directions: the current year is partial and a past
            // year is not. With no row for the current year, every row must be unmarked.
            QCOMPARE(linhas[i].parcial, linhas[i].ano == anoAtual);
            QVERIFY(!linhas[i].barcos.isEmpty());
        }
        const QString texto = exportar(h, s->exportBar(), QStringLiteral("fiscal.pdf"));
        QCOMPARE(h.fixture.requests("GET", "/relatorios/fiscal/exportar").front().query,
                 QString("formato=a4"));
        QVERIFY2(texto.contains("Faturamento acumulado: " + figura(*s, "acumulado")),
                 qPrintable(texto.left(800)));

        // One boat: no second line, and its revenue is its share of the fleet's.
        escolher(s->filtros()->escopo(), barcos.front().id);
        QTRY_VERIFY(figura(*s, "resumoLabel").endsWith(" · 1 barco"));
        for (const RelFiscalTabela::Linha& l : tabelaDe(*s)->linhas())
            QVERIFY(l.barcos.isEmpty());
    }

    // "Today" follows the date: past New Year the old year is no longer partial on the open report, and the
    // new year joins the year choices of a report already open.
    void theNewYearReachesTheReports() {
        RelatoriosHarness h;
        // The newest year in the data is found through a first screen that closes with this block.
        // The clock is moved to the end of that year afterwards, so the test does not depend on
        // the year it is run in.
        int ano = 0;
        {
            auto s = h.open(relFiscalDescricao());
            QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
            QVERIFY(!tabelaDe(*s)->linhas().isEmpty());
            ano = tabelaDe(*s)->linhas().front().ano.toInt();
        }
        // The company's New Year, in Brazil's time.
        *h.agora = QDateTime(QDate(ano, 12, 31), QTime(23, 59, 50), companyTimeZone());
        // A year without a row also gives false. The check before midnight needs true, and that is
        // what shows that the row exists and carried the mark.
        const auto parcial = [](const RelRelatorioScreen& s, int a) {
            for (const RelFiscalTabela::Linha& l : tabelaDe(s)->linhas())
                if (l.ano == QString::number(a))
                    return l.parcial;
            return false;
        };
        // The clock stands ten seconds before midnight in the company's zone, while in UTC the new
        // year has already begun. A partial mark that followed the UTC date would be gone here.
        auto s = h.open(relFiscalDescricao());
        QTRY_VERIFY(parcial(*s, ano));
        auto periodo = h.open(relPeriodoDescricao());
        QTRY_VERIFY(periodo->filtros()->ano() &&
                    periodo->filtros()->ano()->itemTexts().contains(QString::number(ano)));
        // The next year must not be offered yet; otherwise finding it after midnight would show
        // nothing.
        QVERIFY(!periodo->filtros()->ano()->itemTexts().contains(QString::number(ano + 1)));
        *h.agora = QDateTime(QDate(ano + 1, 1, 1), QTime(0, 0, 10), companyTimeZone());
        // Nothing is reopened or refreshed between the two times. Both screens have to notice the
        // new day by themselves, one by dropping the mark and the other by adding a year to its
        // choices.
        QTRY_VERIFY(!parcial(*s, ano));
        QTRY_VERIFY(periodo->filtros()->ano()->itemTexts().contains(QString::number(ano + 1)));
    }

    // A report open within a sign-in follows "Atualizar dados" and the money and trip writes: its figures
    // are read again, never kept stale until the next sign-in.
    void reportsReadAgainAfterRefreshAndWrites_data() {
        // The number is the position in the event list of the test below, so a new row and a new
        // event must be added at the same place in both.
        QTest::addColumn<int>("evento");
        QTest::newRow("Atualizar dados") << 0;
        QTest::newRow("money of a boat") << 1;
        QTest::newRow("settlement closed") << 2;
        QTest::newRow("trip changed") << 3;
        QTest::newRow("sales saved") << 4;
    }

    void reportsReadAgainAfterRefreshAndWrites() {
        QFETCH(int, evento);
        const LifetimeEvent eventos[] = {LifetimeEvent::Refresh, financeiroBarcoAlterado, acertosAlterados,
                                         viagemAlterada, vendasAlteradas};
        RelatoriosHarness h;
        auto s = h.open(relFiscalDescricao());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        // The requests made so far are counted, because the first load has already sent some and a
        // fixed number would tie the test to that load.
        const size_t antes = h.fixture.requests("GET", "/relatorios/dre-viagens").size();
        // The id is not one taken from the boat list. The fleet's report is open here, and it must
        // read again although the event names some boat.
        h.container->raise(eventos[evento], QStringLiteral("algum-barco"));
        // More requests than before is enough, since how many reads an event causes is not the
        // point. The wait for data afterwards shows that the screen recovers from the new read.
        QTRY_VERIFY(h.fixture.requests("GET", "/relatorios/dre-viagens").size() > antes);
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
    }

    void fiscalFailedReadIsNeverEmpty() {
        RelatoriosHarness h;
        h.fixture.failWith("GET", "/relatorios/dre-viagens", 500, QJsonObject{{"message", "fora"}});
        auto s = h.open(relFiscalDescricao());
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Error);
        QCOMPARE(s->content()->error()->title(), QString("Erro ao carregar DRE"));
        // A failed read and a year without revenue must look different. An empty table here would
        // tell the accountant that there was nothing to declare.
        QVERIFY(!s->content()->error()->text().isEmpty());
        // "Tentar novamente" reads the statement again; the boats, which answered, are not asked again.
        h.fixture.clearFaults();
        QTest::mouseClick(s->content()->error()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(s->content()->shown(), RelContentStates::Shown::Data);
        QCOMPARE(h.fixture.requestCount("GET", "/barcos"), 0);
    }

    // ---------------------------------------------------------------- the service's side

    void exportsCheckAccessAndValues_data() {
        // The marks %1, %2 and %3 stand for a closed trip, an open trip and a boat, whose ids are
        // known once the service runs. Refused access answers 403, an unknown trip in the path 404
        // and a value that cannot be used 422.
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("trip, no permission") << "mestre"
                                             << "/v1/relatorios/dre-viagem/%1/exportar" << 403;
        QTest::newRow("trip unknown") << "admin"
                                      << "/v1/relatorios/dre-viagem/nao-existe/exportar" << 404;
        QTest::newRow("trip not closed") << "admin"
                                         << "/v1/relatorios/dre-viagem/%2/exportar" << 422;
        QTest::newRow("boats, no permission")
            << "mestre"
            << "/v1/relatorios/barco/exportar?barco_ids=%3&formato=a4" << 403;
        // An unknown boat is a bad value in the query and gives 422, where an unknown trip is a
        // missing resource in the path and gives 404.
        QTest::newRow("boats unknown") << "admin"
                                       << "/v1/relatorios/barco/exportar?barco_ids=x" << 422;
        // Leaving the boats out is refused and not read as the whole fleet. The revenue export
        // below differs: without a boat it answers with a document.
        QTest::newRow("boats none") << "admin"
                                    << "/v1/relatorios/barco/exportar?data_inicio=2024-01-01" << 422;
        QTest::newRow("boats format") << "admin"
                                      << "/v1/relatorios/barco/exportar?barco_ids=%3&formato=a3" << 422;
        QTest::newRow("yearly, no permission") << "mestre"
                                               << "/v1/relatorios/anual/exportar" << 403;
        QTest::newRow("yearly, unknown boat") << "admin"
                                              << "/v1/relatorios/anual/exportar?barco_id=x" << 422;
        QTest::newRow("fishermen without a period") << "admin"
                                                    << "/v1/relatorios/pescador/exportar" << 422;
        QTest::newRow("fishermen, no permission")
            << "mestre"
            << "/v1/relatorios/pescador/exportar?data_inicio=2024-01-01&data_fim=2024-12-31" << 403;
        QTest::newRow("revenue, no permission") << "mestre"
                                                << "/v1/relatorios/fiscal/exportar" << 403;
        QTest::newRow("revenue") << "admin"
                                 << "/v1/relatorios/fiscal/exportar?formato=a4" << 200;
        QTest::newRow("trip") << "admin"
                              << "/v1/relatorios/dre-viagem/%1/exportar" << 200;
    }
    void exportsCheckAccessAndValues() {
        QFETCH(QString, usuario);
        QFETCH(QString, path);
        QFETCH(int, status);
        // No screen takes part, so these answers come from the service's own checks and not from a
        // button that is hidden or disabled.
        StandinFixture fixture;
        const int port = fixture.port();
        const QString admin = tokenOf(port, "admin");
        QString fechada, aberta;
        // The first trip of each kind is taken from one page of up to 200. A page without one
        // would leave its id empty and send the request to a different path.
        for (const QJsonValue& v :
             call(port, "GET", "/v1/viagens?page=1&size=200", {}, admin).object()["items"].toArray()) {
            const QString st = v.toObject().value("status").toString();
            if (fechada.isEmpty() && (st == "fechada" || st == "acertada"))
                fechada = v.toObject().value("id").toString();
            if (aberta.isEmpty() && st == "aberta")
                aberta = v.toObject().value("id").toString();
        }
        const QString barco =
            call(port, "GET", "/v1/barcos", {}, admin).json.toArray()[0].toObject()["id"].toString();
        // Rows without a given mark pass through unchanged, so the same line serves all paths.
        path.replace("%1", fechada).replace("%2", aberta).replace("%3", barco);
        // The ids were read as admin, but the request is sent with the row's own user. The longer
        // limit leaves time for the rows that produce a document.
        const Answer a = call(port, "GET", path.toStdString(), {}, tokenOf(port, usuario), 20000);
        QCOMPARE(a.status, status);
        if (status == 200) {
            // A status of 200 does not prove a document, so the type and the signature at the
            // start of a PDF are checked as well. The error rows have no document to look at.
            QCOMPARE(a.header("Content-Type"), QString("application/pdf"));
            QVERIFY(a.body.startsWith("%PDF-"));
        }
    }
};

// QTEST_MAIN creates the application object first, which has to exist before any widget is made.
QTEST_MAIN(TstRelatoriosDreTelas)
#include "tst_relatorios_dre_telas.moc"
