/*
 * Checks how a boat's trips are cut into settlement windows and what each window shows and carries
 * into the next. LeitorFixo stands in for the data source: a test fills its lists with trips,
 * payables, configuration and stored records, then calls acertosCalculadosPorBarco, which reads
 * them through the AcertoLeitor interface. Results come newest window first, so r[0] is the latest
 * or next open settlement and the last entry the oldest. Expected amounts follow from the trip
 * number, which sets both the return date and the result of each trip. The clock is fixed as well,
 * so the dates of open windows can be written out.
 */
#include "features/acertos/data/acerto_figuras.h"
#include "features/acertos/data/acerto_janelas.h"
#include "support/dinheiro_qtest.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTime>
#include <QTimeZone>

namespace {
// A fixed organisation: what the holders would hold, and a fixed "now" (2025-06-15 10:00 at UTC−3).
struct LeitorFixo : AcertoLeitor {
    // Keyed by the boat's name, not its id: the tests insert under kNome. A boat with no entry
    // gets the defaults.
    AcertoConfigMap configs;
    QList<Viagem> lista;
    QList<ContaPagar> contas;
    QList<AcertoPersistido> regs;
    QList<AcertoTripulacaoPersistido> tripRegs;
    QList<AcertoDonoPersistido> donoRegs;
    // Keyed by trip id, such as "v4". The viagem() helper fills it together with the trip list.
    QHash<QString, QJsonObject> dres;

    // The fixed offset makes the date independent of the machine's time zone. Open windows in
    // these tests therefore end on 2025-06-15.
    QDateTime agora() const override {
        return QDateTime(QDate(2025, 6, 15), QTime(10, 0), QTimeZone(-3 * 3600));
    }
    AcertoConfigMap configuracoes() const override { return configs; }
    QList<Viagem> viagens() const override { return lista; }
    QList<ContaPagar> contasPagar() const override { return contas; }
    // The boat id is ignored here and in the two readers below, so a test must hold records of one
    // boat only.
    QList<AcertoPersistido> acertos(const QString&) const override { return regs; }
    QList<AcertoTripulacaoPersistido> acertosTripulacao(const QString&) const override { return tripRegs; }
    QList<AcertoDonoPersistido> acertosDono(const QString&) const override { return donoRegs; }
    std::optional<QList<BarcoAlocacao>> alocacoes(const QString&) const override { return std::nullopt; }
    // No statement and an empty statement are different answers. QHash::value alone would turn a
    // missing id into an empty object, hence the check first.
    std::optional<QJsonObject> dre(const QString& id) const override {
        if (!dres.contains(id))
            return std::nullopt;
        return dres.value(id);
    }

    // Trip n returns on 2025-0m-dd with m = 1 + (n-1)/3 and dd = 10 + n; its result is 1000 × n.
    void viagem(int n, const char* status, bool importada = false, const char* barco = "b1") {
        // Adds the trip and its statement in one go. The flags and the boat have defaults, so a
        // plain call gives an ordinary trip of b1.
        Viagem v;
        v.id = QStringLiteral("v%1").arg(n);
        v.barcoId = QString::fromLatin1(barco);
        v.numero = n;
        v.status = ViagemStatus::fromJson(QString::fromLatin1(status));
        // For n = 7 the month is 1 + 6 / 3 = 3 and the day 17, so the return is 2025-03-17. The
        // integer division puts three trips in each month. Only the month needs padding, as the
        // day is at least 11 for n from 1; above n = 21 the day would pass 31.
        v.dataRetorno =
            QStringLiteral("2025-%1-%2").arg(1 + (n - 1) / 3, 2, 10, QLatin1Char('0')).arg(10 + n);
        v.importada = importada;
        lista.append(v);
        // The three figures agree with each other: trip 4 has 6000 in revenue, 2000 in expenses
        // and a result of 4000.
        dres.insert(v.id, QJsonObject{{"total_receitas", 1500.0 * n},
                                      {"total_despesas", 500.0 * n},
                                      {"resultado", 1000.0 * n}});
    }
};

QJsonObject obj(const char* json) {
    // Malformed text gives an empty object and no error, so a typing slip in a test's JSON shows
    // up as missing fields.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Joins id and status, as in "acerto-b1-v4-v6:aberto". One comparison then covers which windows
// exist, their order and their state.
QStringList ids(const QList<Acerto>& l) {
    QStringList out;
    for (const Acerto& a : l)
        out.append(a.id + QLatin1Char(':') + a.status.toJson());
    return out;
}

const QString kBarco = QStringLiteral("b1");
const QString kNome = QStringLiteral("Mar Azul");
} // namespace

class TstAcertoJanelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Trips are added from 7 down to 1, yet the windows are cut in threes from the lowest number
    // up: 1–3, 4–6 and 7 alone. Trip 8 is still under way, trip 9 is imported and trip 10 belongs
    // to another boat, so none of them enters a window.
    void windowsNewestFirst() {
        LeitorFixo l;
        for (int n = 7; n >= 1; --n)
            l.viagem(n, "fechada");
        l.viagem(8, "em_viagem");
        l.viagem(9, "fechada", true);
        l.viagem(10, "fechada", false, "b2");
        const QList<Acerto> r = acertosCalculadosPorBarco(l, kBarco, kNome);
        QCOMPARE(ids(r),
                 (QStringList{"acerto-b1-v7-v7:aberto", "acerto-b1-v4-v6:aberto", "acerto-b1-v1-v3:aberto"}));
        // The first window starts in 1900; the next the day after the latest earlier return.
        QCOMPARE(r[2].dataInicio, QStringLiteral("1900-01-01"));
        // Trip 3, the last of the window before, returned on 2025-01-13.
        QCOMPARE(r[1].dataInicio, QStringLiteral("2025-01-14"));
        QCOMPARE(r[1].dataFim, QStringLiteral("2025-06-15")); // open: today
        // The label follows the trips, which returned from 14 to 16 February, and not the dates of
        // the period, which runs from January to June.
        QCOMPARE(r[1].periodo, QStringLiteral("Fevereiro/2025"));
        // The sum of the results of trips 4, 5 and 6: 4000 + 5000 + 6000.
        QCOMPARE(r[1].lucroBrutoSnapshot, 15000.0);
        QCOMPARE(r[1].viagens.size(), 3);
        QCOMPARE(r[0].mesesAcerto, 1);
        // The oldest window has neither an earlier window nor a stored record to carry a balance
        // from.
        QCOMPARE(r[2].saldoTripulacaoAnterior, 0.0);
        QCOMPARE(r[2].saldoDonoAnterior, 0.0);
    }

    // When every trip is settled there is no window left to collect new entries, so an open one
    // without trips is put in front.
    void closedWindowsGetTheNextOpenSettlement() {
        LeitorFixo l;
        for (int n = 1; n <= 6; ++n)
            l.viagem(n, "acertada");
        // Sets no percentages, so the split stays at the default 50/50. The receiver's share is
        // text, as in the stored configuration.
        AcertoConfig c;
        c.descontarVales = true;
        c.receptores = {{"ana", "10"}};
        l.configs.insert(kNome, c);
        ContaPagar vale;
        vale.origem = QStringLiteral("vale_tripulacao");
        vale.status = EstadoContaPagar::Paga;
        // Amount and amount paid are equal, so the advance counts in full.
        vale.valor = vale.valorPago = Dinheiro(200);
        vale.pagoEm = QStringLiteral("2025-02-20");
        vale.barcoId = kBarco;
        l.contas = {vale};
        const QList<Acerto> r = acertosCalculadosPorBarco(l, kBarco, kNome);
        QCOMPARE(ids(r), (QStringList{"acerto-b1-aberto-proximo:aberto", "acerto-b1-v4-v6:fechado",
                                      "acerto-b1-v1-v3:fechado"}));
        const Acerto& prox = r[0];
        QVERIFY(prox.viagens.isEmpty());
        // With no trips to name the period, the label comes from today's date.
        QCOMPARE(prox.periodo, QStringLiteral("Junho/2025"));
        // After the last trip (2025-02-16) and up to today.
        QCOMPARE(prox.dataInicio, QStringLiteral("2025-02-17"));
        QCOMPARE(prox.dataFim, QStringLiteral("2025-06-15"));
        QCOMPARE(prox.vales, (QList<AcertoVale>{{"2025-02-20", "", Dinheiro(200)}}));
        // Window 4–6 is closed on its last return and discounted the advance paid inside it.
        QCOMPARE(r[1].dataFim, QStringLiteral("2025-02-16"));
        // The advance was paid on 20 February, four days after window 4–6 ended, so neither closed
        // window lists it. It belongs to the next settlement.
        QCOMPARE(r[1].vales.size(), 0);
        QCOMPARE(r[2].vales.size(), 0);
        // Computed carry-out of 4–6: crew 15000 × 50 % − 0 advances; owner 7500 less the receivers' 10 %.
        QCOMPARE(prox.saldoTripulacaoAnterior, 7500.0);
        // The receiver takes 10 % of the owner's 7500, that is 750, which leaves 6750. Only the
        // window just before feeds the carry: half of the 6000 from trips 1–3 is not added on top.
        QCOMPARE(prox.saldoDonoAnterior, 6750.0);
    }

    // A stored close whose receivers took 100 % kept a residue of 1.8e-12: the next settlement carries zero.
    void residueOfAStoredCloseCarriesZero() {
        LeitorFixo l;
        for (int n = 1; n <= 3; ++n)
            l.viagem(n, "acertada");
        // An unsettled trip is needed after the closed window, so that there is a trip-holding
        // window for the balance to be carried into.
        l.viagem(4, "fechada");
        // Both stored balances are less than half a cent, one above zero and one below, so each
        // has to come out as zero money and not as a tiny credit or debt.
        l.regs = {
            AcertoPersistido::fromJson(obj(R"({"id":"s1","viagens_snapshot":[{"num":1},{"num":2},{"num":3}],
            "valor_dono_liquido":1.8e-12,"saldo_tripulacao":-0.004,"status":"fechado"})"))};
        const QList<Acerto> r = acertosCalculadosPorBarco(l, kBarco, kNome);
        QCOMPARE(ids(r), (QStringList{"acerto-b1-v4-v4:aberto", "acerto-b1-v1-v3:fechado"}));
        QVERIFY2(r[0].saldoDonoAnterior == Dinheiro(0.0),
                 qPrintable(QString::number(r[0].saldoDonoAnterior.valor())));
        QVERIFY2(r[0].saldoTripulacaoAnterior == Dinheiro(0.0),
                 qPrintable(QString::number(r[0].saldoTripulacaoAnterior.valor())));
    }

    // Trips 1 and 3 are settled, but trip 2 between them keeps the whole window open. As an open
    // window exists, no further settlement is added in front of it.
    void windowWithOneUnsettledTripIsOpen() {
        LeitorFixo l;
        l.viagem(1, "acertada");
        l.viagem(2, "fechada");
        l.viagem(3, "acertada");
        const QList<Acerto> r = acertosCalculadosPorBarco(l, kBarco, kNome);
        QCOMPARE(ids(r), (QStringList{"acerto-b1-v1-v3:aberto"}));
    }

    // A stored record belongs to a window only if both hold the same trips. Record s2 and crew
    // record t2 name 4, 5 and 6 and match; s45 names only 4 and 5, a part of the window, and must
    // not.
    void storedRecordsMatchByExactTripSet() {
        LeitorFixo l;
        for (int n = 1; n <= 6; ++n)
            l.viagem(n, "acertada");
        l.regs = {
            AcertoPersistido::fromJson(obj(R"({"id":"s2","viagens_snapshot":[{"num":4},{"num":5},{"num":6}],
            "pct_dono":40,"pct_tripulacao":60,"lucro_bruto":14000,"valor_dono_liquido":5000,
            "total_retiradas_dono":1000,"saldo_tripulacao":-300,"saldo_tripulacao_anterior":100,
            "saldo_dono_anterior":50,"periodo_label":"Fevereiro/2025","status":"fechado"})")),
            AcertoPersistido::fromJson(obj(R"({"id":"s45","viagens_snapshot":[{"num":4},{"num":5}]})"))};
        l.tripRegs = {
            AcertoTripulacaoPersistido::fromJson(obj(R"({"id":"t2","viagens_snapshot":[{"num":4},{"num":5},
            {"num":6}],"saldo_tripulacao":-300,"saldo_tripulacao_anterior":100,"pct_tripulacao":60,
            "vales_snapshot":[{"data":"2025-02-01","descricao":"Vale","valor":80}]})"))};
        const QList<Acerto> r = acertosCalculadosPorBarco(l, kBarco, kNome);
        // Every trip is settled, so the next open settlement comes first and window 4–6 is at
        // index 1.
        QCOMPARE(r.size(), 3);
        const Acerto& w2 = r[1];
        QCOMPARE(w2.acertoPersistidoId, std::optional<QString>(QStringLiteral("s2")));
        QCOMPARE(w2.acertoTripulacaoId, std::optional<QString>(QStringLiteral("t2")));
        QCOMPARE(w2.acertoDonoId, std::nullopt);
        // The stored profit wins over the live one, which would be 15000 for trips 4 to 6.
        QCOMPARE(w2.lucroBrutoSnapshot, 14000.0);
        QCOMPARE(w2.pctDonoSnapshot, 40.0);
        // The advance comes from crew record t2; s2 lists none.
        QCOMPARE(w2.vales, (QList<AcertoVale>{{"2025-02-01", "Vale", Dinheiro(80)}}));
        // The balances brought in are read from the record's own fields and not worked out again
        // from window 1–3.
        QCOMPARE(w2.saldoTripulacaoAnterior, 100.0);
        QCOMPARE(w2.saldoDonoAnterior, 50.0);
        // Window 1–3 matches nothing: it carries in the first records' carry-outs.
        const Acerto& w1 = r[2];
        // The crew's carry is −300 + 100 = −200. The owner's is 5000 − 1000 + 50 = 4050, the net
        // value less the withdrawals plus the earlier balance.
        QCOMPARE(w1.acertoPersistidoId, std::nullopt);
        QCOMPARE(w1.saldoTripulacaoAnterior, -200.0);
        QCOMPARE(w1.saldoDonoAnterior, 4050.0);
        // The next open settlement carries the stored balances, not computed ones.
        QCOMPARE(r[0].saldoTripulacaoAnterior, -200.0);
        QCOMPARE(r[0].saldoDonoAnterior, 4050.0);
        // Any of the matched ids selects the window.
        QCOMPARE(acertoSelecionadoCalculado(l, QStringLiteral("t2"), kBarco, kNome)->id, w2.id);
        // An id that matches nothing falls back to the first entry, here the next open settlement.
        QCOMPARE(acertoSelecionadoCalculado(l, QStringLiteral("nada"), kBarco, kNome)->id, r[0].id);
    }

    // A window's close takes what was paid up to the day it is closed, past its last trip, where the next
    // window's period starts: what a closed record's stored lists name by payable stays out of every later
    // settlement (crew advances, withdrawals, receivers' advances), while its own window and what no record
    // names keep their place.
    void whatAnEarlierCloseSettledIsNotCountedAgain_data() {
        // The first three columns are JSON arrays for the settlement, crew and owner records. The
        // other four list the payable ids expected in the first window's advances and in the
        // second window's advances, withdrawals and receiver's advances.
        QTest::addColumn<QByteArray>("registros");
        QTest::addColumn<QByteArray>("tripulacao");
        QTest::addColumn<QByteArray>("dono");
        QTest::addColumn<QStringList>("valesDaPrimeira");
        QTest::addColumn<QStringList>("vales");
        QTest::addColumn<QStringList>("retiradas");
        QTest::addColumn<QStringList>("valesDaReceptora");

        // Records of trips 1 to 3; the payables they name are those of the test below.
        const auto registro = [](const char* chaves) {
            // The argument is the rest of the object after the trip list, without the closing
            // brace and with no comma in front.
            return QByteArray(R"([{"viagens_snapshot":[{"num":1},{"num":2},{"num":3}],)") + chaves + "}]";
        };
        // Payable ci falls inside window 1–3, which ends on 13 January. Payables cv and cb were
        // paid after that, so by date alone they would belong to the second window.
        const QByteArray noAcerto = registro(R"("id":"s1","status":"fechado",
            "vales_snapshot":[{"data":"2025-01-12","descricao":"","valor":40,"conta_pagar_id":"ci"},
                              {"data":"2025-01-20","descricao":"","valor":100,"conta_pagar_id":"cv"}],
            "receptores_snapshot":[{"usuario":"ana","vales":[{"data":"2025-01-22","descricao":"ana","valor":30,
                                                              "conta_pagar_id":"cb"}]}])");
        const QByteArray dono = registro(R"("id":"d1",
            "retiradas_snapshot":[{"data":"2025-01-21","descricao":"","valor":50,"conta_pagar_id":"cr"}])");
        const QByteArray tripulacao = registro(R"("id":"t1",
            "vales_snapshot":[{"data":"2025-01-20","descricao":"","valor":100,"conta_pagar_id":"cv"}])");
        // The same advance as in the other records, but without the payable's id.
        const QByteArray semIds = registro(R"("id":"s1","status":"fechado",
            "vales_snapshot":[{"data":"2025-01-20","descricao":"","valor":100}])");
        // An open record of trips 4 and 5 (with no start of its own): the open window's own.
        const QByteArray aberto = R"([{"id":"s2","status":"aberto","viagens_snapshot":[{"num":4},{"num":5}],
            "vales_snapshot":[{"data":"2025-01-20","descricao":"","valor":100,"conta_pagar_id":"cv"}]}])";

        // The settlement record takes out cv and cb, and the owner record takes out cr. Of the
        // payables dated after the first window only cn is left for the second.
        QTest::newRow("settled by the settlement and owner records")
            << noAcerto << QByteArray("[]") << dono << QStringList{"ci"} << QStringList{"cn"} << QStringList{}
            << QStringList{};
        // With a crew record the first window shows that record's list, so cv appears there and ci
        // does not. In the other rows it shows what was paid within its own dates. This record
        // names cv alone, so cr and cb still count in the second window.
        QTest::newRow("the crew's advance settled by the crew record")
            << QByteArray("[]") << tripulacao << QByteArray("[]") << QStringList{"cv"} << QStringList{"cn"}
            << QStringList{"cr"} << QStringList{"cb"};
        // Equal date and amount do not tie a list entry to a payable. With no id to go by, cv
        // stays in the second window.
        QTest::newRow("records that name no payable")
            << semIds << QByteArray("[]") << QByteArray("[]") << QStringList{"ci"} << QStringList{"cv", "cn"}
            << QStringList{"cr"} << QStringList{"cb"};
        // The record names cv but is the second window's own and still open, so it takes nothing
        // away from that window.
        QTest::newRow("an open record of the window's own trips")
            << aberto << QByteArray("[]") << QByteArray("[]") << QStringList{"ci"} << QStringList{"cv", "cn"}
            << QStringList{"cr"} << QStringList{"cb"};
    }
    // Fills the reader from the row's records, adds the same five payables each time and compares
    // which of them land in each window. The differences between rows thus come from the records
    // alone.
    void whatAnEarlierCloseSettledIsNotCountedAgain() {
        QFETCH(QByteArray, registros);
        QFETCH(QByteArray, tripulacao);
        QFETCH(QByteArray, dono);
        QFETCH(QStringList, valesDaPrimeira);
        QFETCH(QStringList, vales);
        QFETCH(QStringList, retiradas);
        QFETCH(QStringList, valesDaReceptora);
        LeitorFixo l;
        for (int n = 1; n <= 3; ++n)
            l.viagem(n, "acertada"); // back on 11, 12 and 13 January
        // These trips return on 14 and 15 February, but their window starts on 14 January, the day
        // after trip 3 came back. The January payables after that date therefore fall inside it.
        l.viagem(4, "fechada");
        l.viagem(5, "fechada");
        AcertoConfig c;
        c.receptores = {{"ana", "10"}};
        c.descontarValesIndividual = true;
        l.configs.insert(kNome, c);
        // Appends a fully paid payable of the boat to the reader, captured by reference so that
        // the calls below change l itself.
        const auto contaPaga = [&l](const char* id, const char* origem, const char* descricao,
                                    const char* dia, double valor) {
            ContaPagar p;
            p.id = QString::fromLatin1(id);
            p.origem = QString::fromLatin1(origem);
            p.descricao = QString::fromLatin1(descricao);
            p.status = EstadoContaPagar::Paga;
            p.valor = p.valorPago = Dinheiro(valor);
            p.pagoEm = QString::fromLatin1(dia);
            p.barcoId = kBarco;
            l.contas.append(p);
        };
        contaPaga("ci", "vale_tripulacao", "", "2025-01-12", 40);
        contaPaga("cv", "vale_tripulacao", "", "2025-01-20", 100);
        contaPaga("cr", "retirada_dono", "", "2025-01-21", 50);
        // For this origin the description names the user, which is how the advance is found for
        // the receiver "ana" at the end.
        contaPaga("cb", "vale_usuario", "ana", "2025-01-22", 30);
        contaPaga("cn", "vale_tripulacao", "", "2025-01-25", 70);
        // The text "[]" adds nothing, so a row can leave out a kind of record.
        for (const QJsonValue& r : QJsonDocument::fromJson(registros).array())
            l.regs.append(AcertoPersistido::fromJson(r.toObject()));
        for (const QJsonValue& r : QJsonDocument::fromJson(tripulacao).array())
            l.tripRegs.append(AcertoTripulacaoPersistido::fromJson(r.toObject()));
        for (const QJsonValue& r : QJsonDocument::fromJson(dono).array())
            l.donoRegs.append(AcertoDonoPersistido::fromJson(r.toObject()));
        // Reduces a list of advances or withdrawals to the ids of their payables, in order. The
        // parameter l hides the reader of the same name.
        const auto contas = [](const QList<AcertoVale>& l) {
            QStringList out;
            for (const AcertoVale& v : l)
                out << v.contaPagarId;
            return out;
        };

        const QList<Acerto> r = acertosCalculadosPorBarco(l, kBarco, kNome);
        // The windows are the same in every row: the stored records change what is counted, not
        // how the trips are cut.
        QCOMPARE(ids(r), (QStringList{"acerto-b1-v4-v5:aberto", "acerto-b1-v1-v3:fechado"}));
        QCOMPARE(contas(r[1].vales), valesDaPrimeira);
        const Acerto& segunda = r[0];
        QCOMPARE(segunda.dataInicio, QStringLiteral("2025-01-14")); // the period shown stays
        QCOMPARE(contas(segunda.vales), vales);
        QCOMPARE(contas(*segunda.retiradasDono), retiradas);
        // Works out the figures from the open settlement, so the withdrawals are checked along two
        // paths: in the settlement itself and in its figures.
        const AcertoFiguras f =
            figurasAcerto(l, segunda, kBarco, kNome, {QStringLiteral("admin"), std::nullopt});
        QCOMPARE(contas(f.retiradas), retiradas);
        // This function is given payables, a boat, dates and a user, but no stored records. As cb
        // lies within the dates, a settled cb has to be gone from f.contas already.
        QCOMPARE(contas(valesReceptorDoPeriodo(f.contas, kBarco, segunda.dataInicio, segunda.dataFim, "ana")),
                 valesDaReceptora);
    }

    // After the last closed window, the next settlement's period starts the day after its last trip: what
    // that window's close took after the trip is not counted again.
    void theNextSettlementLeavesOutWhatTheLastCloseSettled() {
        LeitorFixo l;
        for (int n = 1; n <= 3; ++n)
            l.viagem(n, "acertada");
        // Both advances are of 100 and both were paid after the last trip's return on 13 January.
        // Only the crew record below tells them apart.
        for (const auto& [id, dia] : {std::pair{"cv", "2025-01-20"}, std::pair{"cn", "2025-01-25"}}) {
            ContaPagar p;
            p.id = QString::fromLatin1(id);
            p.origem = QStringLiteral("vale_tripulacao");
            p.status = EstadoContaPagar::Paga;
            p.valor = p.valorPago = Dinheiro(100);
            p.pagoEm = QString::fromLatin1(dia);
            p.barcoId = kBarco;
            l.contas.append(p);
        }
        // A crew record is enough to settle cv, with no settlement record for the window.
        l.tripRegs = {AcertoTripulacaoPersistido::fromJson(
            obj(R"({"id":"t1","viagens_snapshot":[{"num":1},{"num":2},{"num":3}],
            "vales_snapshot":[{"data":"2025-01-20","descricao":"","valor":100,"conta_pagar_id":"cv"}]})"))};
        const QList<Acerto> r = acertosCalculadosPorBarco(l, kBarco, kNome);
        QCOMPARE(r[0].id, QStringLiteral("acerto-b1-aberto-proximo"));
        QCOMPARE(r[0].dataInicio, QStringLiteral("2025-01-14"));
        // The fourth field is the payable's id, which proves that cn is the one left.
        QCOMPARE(r[0].vales, (QList<AcertoVale>{{"2025-01-25", "", Dinheiro(100), "cn"}}));
    }

    // An open record fixes the current settlement: its start, its balances and its trips come from
    // the record. Trip 9 is finished but not named there, and no second window appears for it.
    void openStoredRecordBoundsOpenWindows() {
        LeitorFixo l;
        for (int n = 7; n <= 9; ++n)
            l.viagem(n, "fechada");
        l.regs = {AcertoPersistido::fromJson(obj(R"({"id":"ab","status":"aberto","data_inicio":"2025-04-01",
            "saldo_tripulacao_anterior":12.5,"saldo_dono_anterior":-7,
            "viagens_snapshot":[{"num":7,"lucro":1},{"num":8}]})"))};
        const QList<Acerto> r = acertosCalculadosPorBarco(l, kBarco, kNome);
        QCOMPARE(r.size(), 1);
        // The stored start is kept even though trips 7 and 8 returned in March, before it.
        QCOMPARE(r[0].dataInicio, QStringLiteral("2025-04-01"));
        QCOMPARE(r[0].acertoPersistidoId, std::optional<QString>(QStringLiteral("ab")));
        QCOMPARE(r[0].saldoTripulacaoAnterior, 12.5);
        QCOMPARE(r[0].saldoDonoAnterior, -7.0);
        QCOMPARE(r[0].viagens.size(), 2);
        // The profit stored for trip 7 wins over its live result of 7000. Trip 8 has no stored
        // profit, so the live one fills the gap.
        QCOMPARE(r[0].viagens[0].resultado, 1.0);
        QCOMPARE(r[0].viagens[1].resultado, 8000.0); // completed from the live trip 8
    }

    // An open record is shown even when it names no trips and the boat has none. With an empty id
    // of its own, the settlement's id is built from the boat and the record's number.
    void openStoredRecordWithoutTrips() {
        LeitorFixo l;
        l.regs = {
            AcertoPersistido::fromJson(obj(R"({"id":"","numero":4,"status":"aberto","meses_acerto":0})"))};
        const QList<Acerto> r = acertosCalculadosPorBarco(l, kBarco, kNome);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].id, QStringLiteral("acerto-aberto-b1-4"));
        // With no stored start the period begins today, and the stored month count of 0 is raised
        // to 1.
        QCOMPARE(r[0].dataInicio, QStringLiteral("2025-06-15"));
        QCOMPARE(r[0].mesesAcerto, 1);
        // The optional is set but holds an empty id, which is not the same as having no stored
        // record.
        QCOMPARE(r[0].acertoPersistidoId, std::optional<QString>(QString()));
    }

    // The boat's id and name are both required. Trip 1 is there so that the empty lists can only
    // come from the missing argument.
    void emptyBoatGivesNothing() {
        LeitorFixo l;
        l.viagem(1, "fechada");
        QVERIFY(acertosCalculadosPorBarco(l, QString(), kNome).isEmpty());
        QVERIFY(acertosCalculadosPorBarco(l, kBarco, QString()).isEmpty());
        LeitorFixo vazio;
        // With no settlements at all there is no first entry to fall back to, so the selection has
        // no value.
        QVERIFY(!acertoSelecionadoCalculado(vazio, QStringLiteral("x"), kBarco, kNome));
    }

    // Nothing is cached: a changed statement shows at the next evaluation.
    void changedStatementShowsAtOnce() {
        LeitorFixo l;
        l.viagem(1, "fechada");
        QCOMPARE(acertosCalculadosPorBarco(l, kBarco, kNome)[0].lucroBrutoSnapshot, 1000.0);
        // The statement is replaced under the same trip id, with the result as text. The decimal
        // comma is understood, so "250,5" counts as 250.5.
        l.dres[QStringLiteral("v1")] = QJsonObject{{"resultado", "250,5"}};
        QCOMPARE(acertosCalculadosPorBarco(l, kBarco, kNome)[0].lucroBrutoSnapshot, 250.5);
    }
};

QTEST_MAIN(TstAcertoJanelas)
#include "tst_acerto_janelas.moc"
