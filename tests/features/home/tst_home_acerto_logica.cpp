/*
 * Exercises the settlement and maintenance-closing calculations with hand-built data and no
 * window, database or network. The summary test feeds a fixed reader to buildAcertoPainelData and
 * passes the result on to the status, badge and document functions; the other tests call single
 * functions directly. Slots ending in _data supply rows to the slot of the same name, which
 * fetches them by column name. Dates are written out, so expected texts do not depend on the day
 * of the run. One maintenance test draws random cases and prints its seed on failure.
 */
#include "features/acertos/data/manut_fechamento_logica.h"
#include "features/home/data/home_acerto_painel.h"
#include "features/home/data/home_manutencao.h"
#include "support/dinheiro_qtest.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <QTime>
#include <QTimeZone>
#include <QVariantMap>

namespace {

// A fixed organisation: what the holders would hold, and a fixed "now" (2025-04-15 10:00 at UTC−3).
struct LeitorFixo : AcertoLeitor {
    // Keyed by the boat's name ("Mar Azul"), not by its id, so the key must match what barco()
    // puts in nome.
    AcertoConfigMap configs;
    QList<Viagem> lista;
    QList<ContaPagar> contas;
    QList<AcertoPersistido> regs;
    // Keyed by trip id; viagem() fills it together with lista, so each trip added that way has its
    // figures.
    QHash<QString, QJsonObject> dres;

    // The offset is given explicitly, so the instant is the same whatever time zone the machine
    // runs in.
    QDateTime agora() const override {
        return QDateTime(QDate(2025, 4, 15), QTime(10, 0), QTimeZone(-3 * 3600));
    }
    AcertoConfigMap configuracoes() const override { return configs; }
    QList<Viagem> viagens() const override { return lista; }
    QList<ContaPagar> contasPagar() const override { return contas; }
    QList<AcertoPersistido> acertos(const QString&) const override { return regs; }
    // Crew settlements, owner settlements and allocations are fixed as absent, and the id is
    // ignored: a test that needs them must extend this reader.
    QList<AcertoTripulacaoPersistido> acertosTripulacao(const QString&) const override { return {}; }
    QList<AcertoDonoPersistido> acertosDono(const QString&) const override { return {}; }
    std::optional<QList<BarcoAlocacao>> alocacoes(const QString&) const override { return std::nullopt; }
    // The contains check keeps "no figures for this trip" apart from an empty object, since
    // QHash::value alone would return a default one for an unknown id.
    std::optional<QJsonObject> dre(const QString& id) const override {
        if (!dres.contains(id))
            return std::nullopt;
        return dres.value(id);
    }

    // Adds a trip of boat b1 that leaves on day n of February 2025 and returns the next day, so n
    // must stay between 1 and 27 for both dates to exist.
    void viagem(int n, const char* status, double resultado) {
        Viagem v;
        v.id = QStringLiteral("v%1").arg(n);
        v.barcoId = QStringLiteral("b1");
        v.numero = n;
        v.status = ViagemStatus::fromJson(QString::fromLatin1(status));
        v.dataSaida = QStringLiteral("2025-02-%1").arg(n, 2, 10, QLatin1Char('0'));
        v.dataRetorno = QStringLiteral("2025-02-%1").arg(n + 1, 2, 10, QLatin1Char('0'));
        lista.append(v);
        // Income is twice the result and expenses equal it, so the three figures agree: a result
        // of 1000 gives 2000 − 1000.
        dres.insert(v.id, QJsonObject{{"total_receitas", resultado * 2},
                                      {"total_despesas", resultado},
                                      {"resultado", resultado}});
    }
};

Barco barco() {
    Barco b;
    b.id = QStringLiteral("b1");
    b.nome = QStringLiteral("Mar Azul");
    b.ativo = true;
    return b;
}

// Trips carry a status and nothing else, so this suits functions that look at the settlement's own
// fields and at how its trips stand, not at trip numbers or dates.
Acerto acerto(const char* id, const char* status, const char* fim, std::optional<QString> fechamento,
              QStringList viagens) {
    Acerto a;
    a.id = QString::fromLatin1(id);
    // decltype takes the type from the field itself, so the helper need not name the status type.
    a.status = decltype(a.status)::fromJson(QString::fromLatin1(status));
    a.dataFim = QString::fromLatin1(fim);
    a.dataFechamento = std::move(fechamento);
    for (const QString& s : viagens) {
        AcertoViagem v;
        v.status = ViagemStatus::fromJson(s);
        a.viagens.append(v);
    }
    return a;
}

// Unlike LeitorFixo::viagem, this builds a loose trip with no return date and no figures.
// Departure is day n of January 2025, and the creation stamp serves the test that removes the
// departure.
Viagem viagem(int n, const char* status) {
    Viagem v;
    v.id = QStringLiteral("v%1").arg(n);
    v.barcoId = QStringLiteral("b1");
    v.numero = n;
    v.status = ViagemStatus::fromJson(QString::fromLatin1(status));
    v.dataSaida = QStringLiteral("2025-01-%1").arg(n, 2, 10, QLatin1Char('0'));
    v.criadoEm = QStringLiteral("2025-01-01T08:00:00Z");
    return v;
}

// Both values stay as text because the configuration stores them that way, which lets tests pass
// blanks, fractions and other unusable input.
AcertoConfig config(const char* viagens, const char* pctDono = "") {
    AcertoConfig c;
    c.viagens = QString::fromLatin1(viagens);
    c.pctDono = QString::fromLatin1(pctDono);
    return c;
}

} // namespace

// Qt Test runs the private slots as test functions. Because the Q_OBJECT class lives in a .cpp,
// the generated .moc must be included at the end of the same file.
class TstHomeAcertoLogica : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void currentSettlement_data() {
        QTest::addColumn<QList<Acerto>>("acertos");
        QTest::addColumn<bool>("exigir");
        QTest::addColumn<QString>("esperado");
        // The open settlement has no trips and the closed one has two settled trips, so the same
        // pair of inputs gives "a" or "f" depending only on the flag.
        const Acerto fechado =
            acerto("f", "fechado", "2025-03-01", QStringLiteral("2025-03-10"), {"acertada", "acertada"});
        const Acerto aberto = acerto("a", "aberto", "", std::nullopt, {});
        QTest::newRow("open without trips is current") << QList<Acerto>{aberto, fechado} << false << "a";
        QTest::newRow("the bonus wants a worked trip") << QList<Acerto>{aberto, fechado} << true << "f";
        // Neither has a closing date, so dataFim is what separates them: 2025-02-28 beats
        // 2025-01-31. The flag is on, which rules out the open settlement without trips.
        const Acerto c1 = acerto("c1", "fechado", "2025-01-31", std::nullopt, {"fechada"});
        const Acerto c2 = acerto("c2", "fechado", "2025-02-28", std::nullopt, {"fechada"});
        QTest::newRow("later end date wins") << QList<Acerto>{aberto, c1, c2} << true << "c2";
        QTest::newRow("none") << QList<Acerto>{} << false << "";
    }
    void currentSettlement() {
        QFETCH(QList<Acerto>, acertos);
        QFETCH(bool, exigir);
        QFETCH(QString, esperado);
        const std::optional<Acerto> a = selecionarAcertoAtual(acertos, exigir);
        // A missing result is turned into an empty string, which is what the "none" row expects.
        QCOMPARE(a ? a->id : QString(), esperado);
    }

    void parseIntMinTable_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("esperado");
        // Blank, zero, negative, fractional and non-numeric text all give 3. Each text also serves
        // as its row's name.
        for (const char* t : {"", "0", "-1", "2.5", "3.0", "abc", "   "})
            QTest::newRow(t) << QString::fromLatin1(t) << 3;
        QTest::newRow("4") << "4" << 4;
        // Surrounding spaces are ignored, so " 5 " reads as 5 and does not fall back to 3.
        QTest::newRow(" 5 ") << " 5 " << 5;
    }
    void parseIntMinTable() {
        QFETCH(QString, texto);
        QFETCH(int, esperado);
        QCOMPARE(parseIntMin(texto), esperado);
    }

    void fmtDataTable_data() {
        // Rows must spell out std::optional<QString>, because Qt Test checks each streamed value's
        // type against its column and a bare QString would not match. Plain literals are fine for
        // QString columns.
        QTest::addColumn<std::optional<QString>>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("date") << std::optional<QString>(QStringLiteral("2025-03-10")) << "10/03/2025";
        QTest::newRow("date-time") << std::optional<QString>(QStringLiteral("2025-03-10T09:30:00"))
                                   << "10/03/2025";
        QTest::newRow("none") << std::optional<QString>() << "—";
        // An optional that holds an empty string must look the same as one that holds nothing.
        QTest::newRow("empty") << std::optional<QString>(QString()) << "—";
        // A date already in day/month/year order is not accepted as input; only the year-first
        // form is.
        QTest::newRow("garbage") << std::optional<QString>(QStringLiteral("10/03/2025")) << "—";
    }
    void fmtDataTable() {
        QFETCH(std::optional<QString>, texto);
        QFETCH(QString, esperado);
        QCOMPARE(fmtData(texto), esperado);
    }

    // 60 % owner, results 1.000 + 500, advances of 200 discounted: the engine's figures, the balances with
    // what each side carries in, the status and the owner document's name.
    void summaryFromTheEngine() {
        LeitorFixo l;
        // Three trips make a settlement and only two are added below, which is why the status is
        // expected to be in progress.
        AcertoConfig c = config("3", "60");
        // With this set, advances come off the crew's part: 600 − 200 = 400. Without it the
        // expected crew balance below would not follow.
        c.descontarVales = true;
        AcertoReceptor r1;
        r1.usuario = QStringLiteral("Ana");
        r1.pct = QStringLiteral("10");
        AcertoReceptor r2;
        r2.usuario = QStringLiteral("Beto");
        r2.pct = QStringLiteral("5");
        // The receivers' 10 % and 5 % come out of the owner's part, not out of the profit: 900 ×
        // 0.85 = 765 net for the owner.
        c.receptores = {r1, r2};
        l.configs.insert(QStringLiteral("Mar Azul"), c);
        l.viagem(1, "fechada", 1000);
        l.viagem(2, "fechada", 500);
        // A fully paid crew advance of boat b1, with its payment date inside trip 1 (1 to 2
        // February).
        ContaPagar vale;
        vale.id = QStringLiteral("p1");
        vale.barcoId = QStringLiteral("b1");
        vale.origem = QStringLiteral("vale_tripulacao");
        vale.descricao = QStringLiteral("Vale João");
        vale.valor = Dinheiro(200);
        vale.valorPago = Dinheiro(200);
        vale.status = EstadoContaPagar::Paga;
        vale.pagoEm = QStringLiteral("2025-02-02");
        l.contas = {vale};
        const std::optional<AcertoPainelData> d = buildAcertoPainelData(l, barco());
        // QVERIFY leaves the test on failure, so the dereferences below are reached only when
        // there is a result.
        QVERIFY(d);
        QVERIFY(d->aberto);
        QCOMPARE(d->figuras.lucro, 1500.0);
        // Profit is 1000 + 500 = 1500; 60 % gives the owner 900 and the remaining 600 goes to the
        // crew.
        QCOMPARE(d->figuras.valorDonoBruto, 900.0);
        QCOMPARE(d->figuras.valorTripulacao, 600.0);
        QCOMPARE(d->figuras.totalVales, 200.0);
        QCOMPARE(d->figuras.saldoTripulacao, 400.0);
        // The carried-in balance is read from the result itself, so this checks that it is added
        // to the period's 400 without fixing its amount.
        QCOMPARE(d->saldoTripulacaoFinal.valor(), 400.0 + d->acerto.saldoTripulacaoAnterior.valor());
        QCOMPARE(d->figuras.valorDonoLiquido, 900.0 * 0.85);
        QCOMPARE(d->saldoDono.valor(), 900.0 * 0.85 + d->acerto.saldoDonoAnterior.valor());
        QCOMPARE(acertoPainelStatus(*d), EstadoPainelAcerto::EmAndamento);
        QCOMPARE(acertoStatusBadgeTexto(acertoPainelStatus(*d)), QStringLiteral("EM ANDAMENTO"));
        // The panel is still open, so the document must come out as a preview, and the file name
        // and subject below take their wording from that flag.
        const AcertoPdfData doc = acertoPdfDataPainel(*d, AcertoPdfTipo::dono, l.agora());
        QVERIFY(doc.isPrevia);
        QCOMPARE(doc.valorDonoBruto, 900.0);
        QCOMPARE(doc.saldoTripulacao, 400.0);
        // Spaces in the boat's name become underscores in the file name but stay in the subject;
        // the preview marker appears in both and disappears from both for a final document.
        QCOMPARE(nomeArquivoAcertoPainel(AcertoPdfTipo::dono, doc.isPrevia, QStringLiteral("Mar Azul II")),
                 QStringLiteral("acerto_dono_previa_Mar_Azul_II.pdf"));
        QCOMPARE(assuntoAcertoPainel(AcertoPdfTipo::dono, true, QStringLiteral("Mar Azul II")),
                 QStringLiteral("Prévia Acerto Dono - Mar Azul II"));
        QCOMPARE(nomeArquivoAcertoPainel(AcertoPdfTipo::dono, false, QStringLiteral("Mar Azul II")),
                 QStringLiteral("acerto_dono_Mar_Azul_II.pdf"));
        QCOMPARE(assuntoAcertoPainel(AcertoPdfTipo::dono, false, QStringLiteral("Mar Azul II")),
                 QStringLiteral("Acerto Dono - Mar Azul II"));
    }

    void status_data() {
        QTest::addColumn<QStringList>("viagens");
        QTest::addColumn<QString>("badge");
        QTest::newRow("none worked") << QStringList{"aberta"} << "ABERTA";
        QTest::newRow("two of three") << QStringList{"fechada", "fechada", "aberta"} << "EM ANDAMENTO";
        QTest::newRow("three of three") << QStringList{"fechada", "fechada", "fechada"} << "FINALIZADA";
    }
    // Builds the panel by hand, bypassing the engine, so that only the number of worked trips, the
    // trips per settlement and the open flag can influence the badge.
    void status() {
        QFETCH(QStringList, viagens);
        QFETCH(QString, badge);
        AcertoPainelData d;
        d.aberto = true;
        // Every status other than "aberta" adds one blank entry: the count matters here, not the
        // trip's content. Two entries against a rule of 3 give "EM ANDAMENTO".
        for (const QString& s : viagens)
            if (s != QLatin1String("aberta"))
                d.figuras.viagensFechadas.append(AcertoViagem{});
        d.figuras.regra.viagensPorAcerto = 3;
        QCOMPARE(acertoStatusBadgeTexto(acertoPainelStatus(d)), badge);
        // Once the panel is not open, the badge reads "FECHADO" whatever the count; each row
        // repeats this with 0, 2 or 3 worked trips.
        d.aberto = false;
        QCOMPARE(acertoStatusBadgeTexto(acertoPainelStatus(d)), QStringLiteral("FECHADO"));
    }

    // Trips 1–7 in windows of 3, 1–3 settled, 4 closed, 5–7 open: the window is 4–6.
    void windowInProgress() {
        QList<Viagem> vs;
        for (int n = 1; n <= 3; ++n)
            vs.append(viagem(n, "acertada"));
        vs.append(viagem(4, "fechada"));
        for (int n = 5; n <= 7; ++n)
            vs.append(viagem(n, "aberta"));
        AcertoConfigMap configs;
        configs.insert(QStringLiteral("Mar Azul"), config("3"));
        // The settled trips 1–3 are passed over and the next three are taken even though 5 and 6
        // are still open; trip 7 is left for the following window.
        const QList<Viagem> janela = janelaEmAndamento(vs, QStringLiteral("b1"), 3);
        QCOMPARE(janela.size(), 3);
        QCOMPARE(janela.first().numero, 4);
        QCOMPARE(janela.last().numero, 6);
        const auto dono = acertosDonoEmAndamento(barco(), vs, configs);
        QCOMPARE(dono.size(), 1);
        // Only trip 4 counts as closed, giving the 1 in "1/3".
        QCOMPARE(dono.first().viagensFechadas, 1);
        QCOMPARE(mensagemSemResumoDono(true, dono), QStringLiteral("1/3 viagens fechadas."));
        const QDateTime agora(QDate(2025, 4, 15), QTime(10, 0));
        // With no stored crew settlement, the date in the summary is the day passed as now, not a
        // trip's date.
        const auto trip = acertosTripulacaoEmAndamento(barco(), vs, configs, {}, agora);
        QCOMPARE(trip.size(), 1);
        QCOMPARE(trip.first().resumo, QStringLiteral("1/3 viagens · 15/04/2025"));
        // Configured trips per settlement that are no whole number above 0 read as 3.
        for (const char* n : {"", "0", "-1", "2.5"}) {
            AcertoConfigMap m;
            m.insert(QStringLiteral("Mar Azul"), config(n));
            QCOMPARE(regraAcertoTripulacao(QStringLiteral("Mar Azul"), m).nViagens, 3);
        }
        // The trips and configuration are the ones that gave a result above, so the empty list can
        // only come from the inactive flag.
        Barco inativo = barco();
        inativo.ativo = false;
        QVERIFY(acertosDonoEmAndamento(inativo, vs, configs).isEmpty());
    }

    // With trips 1–6 all settled no window is in progress, so the owner has nothing to show and
    // the crew summary depends on a stored settlement.
    void everyTripSettled() {
        QList<Viagem> vs;
        for (int n = 1; n <= 6; ++n)
            vs.append(viagem(n, "acertada"));
        AcertoConfigMap configs;
        AcertoTripulacaoPersistido r;
        // The stored record covers trips 4 to 6, the last group of three, and its closing time
        // supplies the summary's date, 10/03/2025, in place of now.
        r.viagensSnapshot = {QJsonObject{{"num", 4}}, QJsonObject{{"num", 5}}, QJsonObject{{"num", 6}}};
        r.fechadoEm = QStringLiteral("2025-03-10T12:00:00");
        const QDateTime agora(QDate(2025, 4, 15), QTime(10, 0));
        QVERIFY(acertosDonoEmAndamento(barco(), vs, configs).isEmpty());
        QCOMPARE(mensagemSemResumoDono(true, {}),
                 QStringLiteral("A prévia do dono aparece a cada viagem fechada."));
        const auto trip = acertosTripulacaoEmAndamento(barco(), vs, configs, {r}, agora);
        QCOMPARE(trip.size(), 1);
        QCOMPARE(trip.first().resumo, QStringLiteral("3/3 viagens · 10/03/2025"));
        // The same call without the record yields nothing, which shows that the summary above came
        // from it.
        QVERIFY(acertosTripulacaoEmAndamento(barco(), vs, configs, {}, agora).isEmpty());
        // The first argument tells whether a boat is selected: with an empty list it picks between
        // "nothing in progress" and the request to select a boat.
        QCOMPARE(mensagemSemResumoTripulacao(true, {}),
                 QStringLiteral("Nenhum acerto em andamento neste barco."));
        QCOMPARE(mensagemSemResumoTripulacao(false, {}),
                 QStringLiteral("Selecione um barco para acompanhar o acerto."));
        // A window without a closed trip names its first trip and departure (else creation) date.
        QList<Viagem> abertas{viagem(7, "aberta")};
        // Trip 7 would have shown its departure, 07/01/2025; removing it makes the creation date,
        // 01/01/2025, appear instead, so the two sources cannot be confused.
        abertas.first().dataSaida.reset();
        QCOMPARE(acertosTripulacaoEmAndamento(barco(), abertas, configs, {}, agora).first().resumo,
                 QStringLiteral("Viagem #7 · 01/01/2025"));
    }

    // Pins the shape of the bonus snapshot by its number of keys as well as its values, so adding
    // or dropping a key must be matched here.
    void bonusPreviewSnapshot() {
        BonusMestreCalculo c;
        c.partesBonus = 2;
        c.mesesAcerto = 3;
        BonusMestreFaixaCalculada f;
        f.gatilho = QStringLiteral("80%");
        f.bonus = QStringLiteral("2");
        f.valorGatilho = 80;
        f.partes = 2;
        f.atingida = true;
        f.isPercentual = true;
        c.faixas = {f};
        c.faixaAtingida = f;
        const QJsonObject s = bonusSnapshotPrevia(c);
        QCOMPARE(s.size(), 13);
        // Whole numbers of parts keep one decimal, so 2 is written "2.0".
        QCOMPARE(s.value("faixa_bonus").toString(), QStringLiteral("2.0 partes"));
        QCOMPARE(s.value("faixa_label").toString(), f.label());
        QCOMPARE(s.value("faixa_gatilho").toString(), f.label());
        QCOMPARE(s.value("faixas").toArray().first().toObject().size(), 7);
        // With no tier reached the text must be empty, even though the list of tiers is still
        // filled.
        c.faixaAtingida.reset();
        QCOMPARE(bonusSnapshotPrevia(c).value("faixa_bonus").toString(), QString());
        QCOMPARE(partesDecimal(1.5), QStringLiteral("1.5"));
        QCOMPARE(partesDecimal(0.1), QStringLiteral("0.1"));
    }

    // A closed settlement shows what was stored, not what would be calculated today. The
    // calculation is given clearly different figures, 999 and 1, so that any leak from it shows
    // up.
    void closedBonusReadsItsSnapshot() {
        Acerto a = acerto("f", "fechado", "2025-03-01", QStringLiteral("2025-03-10"),
                          {"acertada", "acertada", "acertada"});
        a.acertoPersistidoId = QStringLiteral("p1");
        // A stored bonus of zero is a real value and must not be taken as missing and replaced by
        // the calculated 999.
        a.bonusMestreValor = Dinheiro(0);
        // The monthly profit is stored as text and must still be read as the number 12500.5.
        a.bonusMestreSnapshot = QJsonObject{{"lucro_mensal", "12500.5"}, {"faixa_label", "Gravada"}};
        BonusMestreCalculo c;
        c.valorBonus = Dinheiro(999);
        c.lucroMensal = Dinheiro(1);
        AcertoRegraCalculada r;
        const BonusCardVista v = bonusCardVista(a, c, r);
        QCOMPARE(v.bonus.valor(), 0.0);
        QCOMPARE(v.lucroMensal.valor(), 12500.5);
        QCOMPARE(v.faixaLabel, QStringLiteral("Gravada"));
        QCOMPARE(v.persistidoId, std::optional<QString>(QStringLiteral("p1")));
        QCOMPARE(v.k, 3);
    }

    // The yearly document runs from 1 January of the calculation's year to the day passed in,
    // takes the accumulated amount as its profit, and is a final document, not a preview.
    void yearly14th() {
        DecimoQuartoCalculo d;
        d.ano = 2025;
        d.mesesPassados = 4;
        d.acumulado = Dinheiro(45000);
        d.totalAPagar = Dinheiro(1234);
        d.viagensConsideradas = 5;
        const AcertoPdfData p = buildDecimoPdfDataAnual(QStringLiteral("Mar Azul"), d, QDate(2025, 4, 15));
        QCOMPARE(p.periodo, QStringLiteral("2025"));
        QCOMPARE(p.dataInicio, QStringLiteral("2025-01-01"));
        QCOMPARE(p.dataFim, QStringLiteral("2025-04-15"));
        QCOMPARE(p.mesesAcerto, 4);
        QCOMPARE(p.lucro, 45000.0);
        QVERIFY(!p.isPrevia);
        QCOMPARE(p.tipo, AcertoPdfTipo::bonusDecimo);
        QCOMPARE(decimoSnapshotAnual(d).size(), 12);
        QCOMPARE(nomeArquivoDecimoAnual(QStringLiteral("Mar Azul")),
                 QStringLiteral("bonus_14_anual_Mar_Azul.pdf"));
        QCOMPARE(assuntoDecimoAnual(QStringLiteral("Mar Azul")),
                 QStringLiteral("Bônus 14º anual - Mar Azul"));
    }

    // Numbers are written as doubles (0.0, not 0) because an int would not match the column's
    // type.
    void maintenanceProjection_data() {
        QTest::addColumn<QString>("novoCaixa");
        QTest::addColumn<double>("saldo");
        QTest::addColumn<double>("pctNovo");
        QTest::addColumn<double>("proximo");
        QTest::addColumn<double>("mestre");
        QTest::addColumn<double>("dono");
        // Next year keeps 30 % of 10000 = 3000; the 70 % distributed is 7000, halved into 3500 for
        // the master and 3500 for the owner.
        QTest::newRow("defaults") << "" << 10000.0 << 30.0 << 3000.0 << 3500.0 << 3500.0;
        // Only next year's percentage changes here; distribution keeps its own default of 70 %, so
        // master and owner stay at 3500. The same holds for the row above 100, which is capped at
        // 100 %.
        QTest::newRow("comma") << "25,5" << 10000.0 << 25.5 << 2550.0 << 3500.0 << 3500.0;
        QTest::newRow("above 100") << "150" << 10000.0 << 100.0 << 10000.0 << 3500.0 << 3500.0;
        QTest::newRow("no number") << "abc" << 10000.0 << 30.0 << 3000.0 << 3500.0 << 3500.0;
        // A debt is carried over whole, not at 30 %, and nothing is distributed.
        QTest::newRow("debt") << "" << -2000.0 << 30.0 << -2000.0 << 0.0 << 0.0;
        QTest::newRow("zero") << "" << 0.0 << 30.0 << 0.0 << 0.0 << 0.0;
        // Whole cents, each from the figure above it as shown: 1.234,57; 370,37; 864,20; 432,10.
        QTest::newRow("balance in fractions of a cent") << "" << 1234.567 << 30.0 << 370.37 << 432.1 << 432.1;
    }
    void maintenanceProjection() {
        QFETCH(QString, novoCaixa);
        QFETCH(double, saldo);
        QFETCH(double, pctNovo);
        QFETCH(double, proximo);
        QFETCH(double, mestre);
        QFETCH(double, dono);
        AcertoConfig c;
        c.manutPctNovoCaixa = novoCaixa;
        AcertoReceptor r;
        r.usuario = QStringLiteral("Ana");
        r.pct = QStringLiteral("40");
        c.receptores = {r};
        // Passing no stored closing makes the function project from the balance and configuration,
        // hence the unclosed result checked at the end.
        const ManutencaoFechamentoPdfData d =
            manutencaoPdfDataPainel(QStringLiteral("Mar Azul"), saldo, std::nullopt, c, 2025);
        QCOMPARE(d.pctNovoCaixa, pctNovo);
        QCOMPARE(d.valorNovoCaixa, proximo);
        QCOMPARE(saldoProximoAnoManutencao(d), proximo);
        QCOMPARE(d.valorMestre, mestre);
        QCOMPARE(d.valorDono, dono);
        // The 40 % receiver is listed only for a balance above zero; with a debt or a zero balance
        // there is nothing to share.
        QCOMPARE(d.receptoresSnapshot.size(), saldo > 0 ? 1 : 0);
        QVERIFY(!d.fechado);
    }

    // Compares the request body byte for byte, so key order and the ".0" on whole numbers matter,
    // not just the values.
    void maintenanceBodyIsExact() {
        AcertoConfig c;
        AcertoReceptor a;
        a.usuario = QStringLiteral(" Ana ");
        a.pct = QStringLiteral("40");
        AcertoReceptor semNome;
        semNome.usuario = QStringLiteral("  ");
        semNome.pct = QStringLiteral("60");
        AcertoReceptor zero;
        zero.usuario = QStringLiteral("Caio");
        zero.pct = QStringLiteral("0");
        // Only Ana survives: her name is trimmed, the receiver with a blank name is dropped
        // despite its 60 %, and Caio is dropped for having 0 %. Her 40 % of the owner's 3500 is
        // 1400.
        c.receptores = {a, semNome, zero};
        const auto d = manutencaoPdfDataPainel(QStringLiteral("Mar Azul"), 10000, std::nullopt, c, 2025);
        QCOMPARE(
            manutencaoFechamentoBody(QStringLiteral("b1"), d).toJson(),
            QByteArray(R"({"barco_id":"b1","ano":2025,"saldo_atual":10000.0,"saldo_proximo_ano":3000.0,)"
                       R"("pct_novo_caixa":30.0,"pct_distribuicao":70.0,"pct_mestre":50.0,"pct_dono":50.0,)"
                       R"("valor_novo_caixa":3000.0,"valor_distribuicao":7000.0,"valor_mestre":3500.0,)"
                       R"("valor_dono":3500.0,"receptores_snapshot":[{"nome":"Ana","perfil":"Receptor",)"
                       R"("pct":40.0,"valor":1400.0}]})"));
        // With a debt the percentages are still sent as configured, the whole −2000 goes to next
        // year, and the receiver list is empty.
        const auto divida = manutencaoPdfDataPainel(QStringLiteral("Mar Azul"), -2000, std::nullopt, c, 2025);
        QCOMPARE(
            manutencaoFechamentoBody(QStringLiteral("b1"), divida).toJson(),
            QByteArray(
                R"({"barco_id":"b1","ano":2025,"saldo_atual":-2000.0,"saldo_proximo_ano":-2000.0,)"
                R"("pct_novo_caixa":30.0,"pct_distribuicao":70.0,"pct_mestre":50.0,"pct_dono":50.0,)"
                R"("valor_novo_caixa":-2000.0,"valor_distribuicao":0.0,"valor_mestre":0.0,"valor_dono":0.0,)"
                R"("receptores_snapshot":[]})"));
        QCOMPARE(nomeArquivoManutencaoPainel(QStringLiteral("Mar Azul"), 2025),
                 QStringLiteral("fechamento_manutencao_2025_Mar_Azul.pdf"));
        QCOMPARE(assuntoManutencaoPainel(QStringLiteral("Mar Azul"), 2025),
                 QStringLiteral("Fechamento Manutenção 2025 - Mar Azul"));
    }

    // A closing is offered only with pairs that add to 100 within a hundredth of a point (the service's
    // tolerance) and receivers that share at most the whole owner's part.
    void maintenanceRefusesPercentagesThatDoNotAddUp_data() {
        QTest::addColumn<QStringList>("pcts"); // next year, distribution, master, owner ("" for the default)
        QTest::addColumn<QStringList>("receptores");
        QTest::addColumn<bool>("inconsistente");
        QTest::newRow("defaults") << QStringList{"", "", "", ""} << QStringList{} << false;
        // The blank distribution takes its default of 70, so the pair adds to 95.5. Changing one
        // side of a pair without the other is what this row catches.
        QTest::newRow("next year 25,5 with 70") << QStringList{"25,5", "", "", ""} << QStringList{} << true;
        QTest::newRow("25,5 and 74,5") << QStringList{"25,5", "74,5", "", ""} << QStringList{} << false;
        QTest::newRow("master 60 with 50") << QStringList{"", "", "60", ""} << QStringList{} << true;
        QTest::newRow("33,33 and 66,67") << QStringList{"", "", "33,33", "66,67"} << QStringList{} << false;
        // 33.33 + 66.66 = 99.99 sits right on the tolerance and must be accepted; the next row's
        // 99.91 is outside it.
        QTest::newRow("a hundredth short") << QStringList{"", "", "33,33", "66,66"} << QStringList{} << false;
        QTest::newRow("0,09 short") << QStringList{"", "", "33,33", "66,58"} << QStringList{} << true;
        QTest::newRow("receivers at 100 and 0")
            << QStringList{"", "", "", ""} << QStringList{"100", "0"} << false;
        // The receivers add to 200 % of the owner's part. The four percentages are defaults in
        // both receiver rows, so only the receivers can cause a refusal.
        QTest::newRow("receivers at 100 each")
            << QStringList{"", "", "", ""} << QStringList{"100", "100"} << true;
    }
    void maintenanceRefusesPercentagesThatDoNotAddUp() {
        QFETCH(QStringList, pcts);
        QFETCH(QStringList, receptores);
        QFETCH(bool, inconsistente);
        AcertoConfig c;
        c.manutPctNovoCaixa = pcts[0];
        c.manutPctDistribuicao = pcts[1];
        c.manutPctMestre = pcts[2];
        c.manutPctDono = pcts[3];
        for (const QString& pct : receptores) {
            AcertoReceptor r;
            r.usuario = QStringLiteral("Receptor %1").arg(c.receptores.size() + 1);
            r.pct = pct;
            c.receptores.append(r);
        }
        // The balance must be above zero: the projection lists no receivers otherwise, and the
        // receiver rows would have nothing to check.
        const auto motivo =
            manutencaoPercentuaisInconsistentes(manutencaoPdfDataPainel("M", 100, std::nullopt, c, 2025));
        QCOMPARE(motivo.has_value(), inconsistente);
        // When receivers are the cause, the reason must name them and not blame the percentage
        // pairs.
        if (motivo && !receptores.isEmpty())
            QVERIFY(motivo->contains("receptores"));
    }

    // The card and "/manut-fechamento" show the same figures for the same balance and configuration, and
    // each split adds up to what it splits: 10.060,13 at 50 / 50 keeps 5.030,07 and distributes 5.030,06.
    void maintenanceCardAndScreenAgree() {
        // A new seed is drawn on each run and included in every failure text through onde; to
        // replay a failure, set semente to the printed value.
        const quint64 semente = QRandomGenerator::global()->generate64();
        QRandomGenerator g(semente);
        Barco barco;
        barco.id = QStringLiteral("b1");
        barco.nome = QStringLiteral("Mar Azul");
        for (int caso = 0; caso < 2000; ++caso) {
            // Case 0 is the fixed rounding example; the others range from 0.00 to 999999.99 in
            // whole cents.
            const double saldo = caso == 0 ? 10060.13 : g.bounded(100000000) / 100.0;
            AcertoConfig c;
            const double novo = caso == 0 ? 50 : g.bounded(10001) / 100.0;
            // This pair is written with a decimal comma and the next one with a point, so both
            // notations are exercised. QString::number keeps six significant digits, which removes
            // the binary noise of 100 − novo.
            c.manutPctNovoCaixa = QString::number(novo).replace('.', ',');
            c.manutPctDistribuicao = QString::number(100 - novo).replace('.', ',');
            const double mestre = g.bounded(10001) / 100.0;
            c.manutPctMestre = QString::number(mestre);
            c.manutPctDono = QString::number(100 - mestre);
            // Up to three receivers, each with at most 100 / n in integer division, so together
            // they never pass 100 %. With n = 0 the body does not run and there is no division by
            // zero.
            for (int i = 0, n = g.bounded(4); i < n; ++i)
                c.receptores.append({QStringLiteral("R%1").arg(i), QString::number(g.bounded(101) / n)});
            AcertoConfigMap configs;
            configs.insert(barco.nome, c);
            const ManutencaoFechamentoPdfData card =
                manutencaoPdfDataPainel(barco.nome, saldo, std::nullopt, c, 2026);
            const ManutencaoFechamentoPdfData tela =
                pdfDataFechamento(vistaFechamentoManutencao(barco, {}, Dinheiro(saldo), configs, 2026));
            const QString onde =
                QStringLiteral("semente %1, caso %2, saldo %3").arg(semente).arg(caso).arg(saldo);
            QVERIFY2(card.valorNovoCaixa == tela.valorNovoCaixa &&
                         card.valorDistribuicao == tela.valorDistribuicao &&
                         card.valorMestre == tela.valorMestre && card.valorDono == tela.valorDono,
                     qPrintable(onde));
            // Comparing the sizes first keeps the index into tela valid in the loop below, because
            // a failed QVERIFY2 leaves the test.
            QVERIFY2(card.receptoresSnapshot.size() == tela.receptoresSnapshot.size(), qPrintable(onde));
            qint64 receptores = 0;
            for (qsizetype i = 0; i < card.receptoresSnapshot.size(); ++i) {
                QVERIFY2(card.receptoresSnapshot[i].valor == tela.receptoresSnapshot[i].valor,
                         qPrintable(onde));
                // Sums whole cents as integers, so adding several shares introduces no
                // floating-point error.
                receptores += std::llround(card.receptoresSnapshot[i].valor.valor() * 100);
            }
            auto c100 = [](Dinheiro d) { return std::llround(d.valor() * 100); };
            // Rounding each side on its own could miss by a cent: half of 10060.13 is 5030.065,
            // and rounding both halves up gives 10060.14. One side must therefore be what is left
            // of the total.
            QVERIFY2(c100(card.valorNovoCaixa) + c100(card.valorDistribuicao) == c100(card.saldoAtual),
                     qPrintable(onde));
            QVERIFY2(c100(card.valorMestre) + c100(card.valorDono) == c100(card.valorDistribuicao),
                     qPrintable(onde));
            // At most, not equal: the receivers need not share the whole of the owner's part.
            QVERIFY2(receptores <= c100(card.valorDono), qPrintable(onde));
            if (caso == 0) {
                QCOMPARE(card.valorNovoCaixa, 5030.07);
                QCOMPARE(card.valorDistribuicao, 5030.06);
            }
        }
    }

    // A stored closing takes precedence over the arguments: the balance 0 and the year 2025 passed
    // in give way to the stored 5000 and 2024.
    void maintenanceFromAStoredClosing() {
        ManutencaoFechamentoPersistido f;
        f.ano = 2024;
        f.saldoAtual = Dinheiro(5000);
        f.valorDono = Dinheiro(1750);
        // Stored rows may hold the percentage as text or as a number. The row with a blank name is
        // dropped, and a row without a profile gets "Receptor".
        f.receptoresSnapshot = {QVariantMap{{"nome", "Ana"}, {"pct", "40"}, {"valor", 700}},
                                QVariantMap{{"nome", " "}, {"pct", 60}, {"valor", 1050}}};
        f.fechadoEm = QStringLiteral("2024-12-31T10:00:00Z");
        const auto d = manutencaoPdfDataPainel(QStringLiteral("Mar Azul"), 0, f, AcertoConfig{}, 2025);
        QVERIFY(d.fechado);
        QCOMPARE(d.ano, 2024);
        QCOMPARE(d.saldoAtual, 5000.0);
        QCOMPARE(d.receptoresSnapshot.size(), 1);
        QCOMPARE(d.receptoresSnapshot.first().perfil, QStringLiteral("Receptor"));
        QCOMPARE(d.receptoresSnapshot.first().pct, 40.0);
        QCOMPARE(d.receptoresSnapshot.first().valor, 700.0);
        QVERIFY(d.fechadoEm.has_value());
        ManutencaoFechamentoPersistido g = f;
        g.ano = 2023;
        // The input starts with 2023, so the order of the result shows that it is sorted newest
        // first; the repeated 2024 closing is kept, not merged.
        const auto anteriores = fechamentosAnteriores({g, f, f}, 2025);
        QCOMPARE(anteriores.size(), 3);
        QCOMPARE(anteriores.first().ano, 2024);
        QCOMPARE(anteriores.last().ano, 2023);
    }

    // Percentages show at most one decimal, with a comma, and no decimal at all for whole numbers:
    // 33.33 becomes "33,3" and 60 stays "60".
    void fmtPct() {
        QCOMPARE(fmtPctHome(60), QStringLiteral("60"));
        QCOMPARE(fmtPctHome(33.5), QStringLiteral("33,5"));
        QCOMPARE(fmtPctHome(33.33), QStringLiteral("33,3"));
    }
};

// Starts a QCoreApplication without the GUI, so the tests run on machines with no display.
QTEST_GUILESS_MAIN(TstHomeAcertoLogica)
#include "tst_home_acerto_logica.moc"
