#include "core/clock/clock_providers.h"
#include "domain/financeiro_ledger.h"
#include "features/financeiro/data/financeiro_saldos.h"
#include "features/home/data/home_manutencao.h"
#include "server/server.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/standin_fixture.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <chrono>
#include <cmath>

namespace {

qint64 cents(double v) {
    return std::llround(v * 100.0);
}

// What an expense nets out of each box, "barco|origem" to cents.
using Liquido = QMap<QString, qint64>;

// One boat with no closing and no opening balance, signed in as its administrator; the maintenance box's
// movements are booked straight into the ledger, at any date, as every path that books the box does.
struct Caixa {
    StandinFixture f;
    QString token;
    QString contaId;
    const QString id = QStringLiteral("barco-t");

    static StandinFixture::Config config() {
        StandinFixture::Config c;
        c.seedDocument = QByteArray(
            R"({"barcos": [{"id": "barco-t", "nome": "Tainha"}, {"id": "barco-u", "nome": "Ubarana"}]})");
        return c;
    }
    Caixa() : f(config()) {
        token = f.signIn("dono").value("access_token").toString();
        contaId = f.server().store().scalar("SELECT conta_id FROM barcos WHERE id = ?", {id}).toString();
    }

    // The company's calendar year, the one its open cycle is of.
    int anoAtual() { return companyDate(f.server().now()).year(); }
    // Moves the service's clock to the middle of next year.
    void proximoAno() {
        const QDateTime meio(QDate(anoAtual() + 1, 7, 1), QTime(12, 0), Qt::UTC);
        avancar(std::chrono::seconds(f.server().now().secsTo(meio)));
    }
    // The session lasts minutes: a new one after the clock moves.
    void avancar(std::chrono::seconds quanto) {
        f.advanceClock(quanto);
        token = f.signIn("dono").value("access_token").toString();
    }

    void movimento(const QDate& data, double valor) {
        standin::ledger::lancarMovimento(
            f.server().store(),
            {contaId, id, valor < 0 ? QStringLiteral("saida") : QStringLiteral("entrada"), std::fabs(valor),
             QStringLiteral("Teste"), data.toString(Qt::ISODate), kCaixaManutencao});
    }

    Answer como(const std::string& metodo, const QString& caminho, const QJsonObject& corpo = {}) {
        httplib::Headers h{
            {"Idempotency-Key", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()}};
        return call(f.port(), metodo, "/v1" + caminho.toStdString(),
                    metodo == "DELETE" ? QByteArray() : QJsonDocument(corpo).toJson(), token, 10000, h);
    }
    // A boat-level expense's fields as its sheet sends them; the administrator's is approved at once and
    // leaves the box today.
    QJsonObject camposDespesa(double valor, const QString& origem = kCaixaManutencao,
                              const QString& descricao = QStringLiteral("Reparo"),
                              const QString& barco = {}) {
        return {{"barco_id", barco.isEmpty() ? id : barco},
                {"categoria", "Manutenção"},
                {"descricao", descricao},
                {"valor", valor},
                {"data", companyDate(f.server().now()).toString(Qt::ISODate)},
                {"origem", origem}};
    }
    QString despesa(double valor) {
        const Answer a = como("POST", "/despesas", camposDespesa(valor));
        return a.status == 201 ? a.object().value("id").toString() : QString();
    }

    QList<MovimentoCaixa> movimentos(const QString& origem = kCaixaManutencao, const QString& barco = {}) {
        QList<MovimentoCaixa> out;
        const Answer a = call(f.port(), "GET",
                              QStringLiteral("/v1/caixa?page=1&size=1000&origem=%1&barco_id=%2")
                                  .arg(origem, barco.isEmpty() ? id : barco)
                                  .toStdString(),
                              {}, token);
        for (const QJsonValue& v : a.object().value("items").toArray())
            out << MovimentoCaixa::fromJson(v.toObject());
        return out;
    }
    // What the expense's movements took out of each reserve box of both boats ("barco|origem"), in cents:
    // boxes it nets nothing in are left out.
    QMap<QString, qint64> liquidoDaDespesa(const QString& despesa) { return liquidos().value(despesa); }
    // The same for every expense at once, by its id.
    QMap<QString, QMap<QString, qint64>> liquidos() {
        QMap<QString, QMap<QString, qint64>> out;
        for (const QString& barco : {id, QStringLiteral("barco-u")})
            for (const QString& origem :
                 {QString(kCaixa13), QString(kCaixaFerias), QString(kCaixaManutencao)})
                for (const MovimentoCaixa& m : movimentos(origem, barco))
                    if (m.referenciaTipo == QLatin1String("despesa") && m.referenciaId)
                        out[*m.referenciaId][barco + QLatin1Char('|') + origem] +=
                            (m.tipo == "saida" ? 1 : -1) * cents(m.valor.valor());
        for (QMap<QString, qint64>& caixas : out)
            for (auto it = caixas.begin(); it != caixas.end();)
                it = it.value() == 0 ? caixas.erase(it) : std::next(it);
        return out;
    }
    QJsonObject despesaListada(const QString& despesa) {
        const Answer a = call(f.port(), "GET", "/v1/despesas?page=1&size=1000", {}, token);
        for (const QJsonValue& v : a.object().value("items").toArray())
            if (v.toObject().value("id").toString() == despesa)
                return v.toObject();
        return {};
    }
    QList<ManutencaoFechamentoPersistido> fechamentos() {
        QList<ManutencaoFechamentoPersistido> out;
        const Answer a =
            call(f.port(), "GET", "/v1/acertos/manutencao/?barco_id=" + id.toStdString(), {}, token);
        for (const QJsonValue& v : a.json.toArray())
            out << ManutencaoFechamentoPersistido::fromJson(v.toObject());
        return out;
    }
    // The cycle balance the card shows for `ano` while it has no closing.
    double saldoDoCiclo(int ano) {
        return saldoManutencaoCicloSemFechamento(fechamentos(), {}, movimentos(), ano).valor();
    }
    // The closing the card sends for `ano` with this balance.
    QJsonObject corpo(int ano, double saldo, const AcertoConfig& config = {}) {
        return QJsonDocument::fromJson(
                   manutencaoFechamentoBody(
                       id, manutencaoPdfDataPainel("Tainha", saldo, std::nullopt, config, ano))
                       .toJson())
            .object();
    }
    Answer fechar(const QJsonObject& corpo) {
        httplib::Headers h{
            {"Idempotency-Key", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()}};
        return call(f.port(), "POST", "/v1/acertos/manutencao/fechar", QJsonDocument(corpo).toJson(), token,
                    10000, h);
    }
};

// Each movement in exactly one cycle, and each closed cycle's balance its carried balance plus its own
// movements; the stored parts add up to what they split. Empty when all hold, else what broke.
QString invarianteQuebrada(Caixa& b) {
    const QList<MovimentoCaixa> movs = b.movimentos();
    QList<ManutencaoFechamentoPersistido> fs = b.fechamentos();
    std::sort(fs.begin(), fs.end(), [](const auto& x, const auto& y) { return x.ano < y.ano; });
    QMap<int, qint64> porCiclo;
    for (const MovimentoCaixa& m : movs) {
        const qint64 v = (m.tipo == "entrada" ? 1 : -1) * cents(m.valor.valor());
        if (!m.fechamentoAno)
            continue;
        const bool existe =
            std::any_of(fs.begin(), fs.end(), [&](const auto& f) { return f.ano == *m.fechamentoAno; });
        if (!existe)
            return QStringLiteral("movimento %1 marcado com %2, ano sem fechamento")
                .arg(m.id)
                .arg(*m.fechamentoAno);
        if (QDate::fromString(m.data, Qt::ISODate).year() > *m.fechamentoAno)
            return QStringLiteral("movimento de %1 no fechamento de %2").arg(m.data).arg(*m.fechamentoAno);
        porCiclo[*m.fechamentoAno] += v;
    }
    qint64 carregado = 0;
    for (const ManutencaoFechamentoPersistido& f : fs) {
        if (cents(f.saldoAtual.valor()) != carregado + porCiclo.value(f.ano))
            return QStringLiteral("fechamento de %1: saldo %2, ciclo %3")
                .arg(f.ano)
                .arg(cents(f.saldoAtual.valor()))
                .arg(carregado + porCiclo.value(f.ano));
        if (f.saldoAtual > Dinheiro() &&
            (cents(f.valorNovoCaixa.valor()) + cents(f.valorDistribuicao.valor()) !=
                 cents(f.saldoAtual.valor()) ||
             cents(f.valorMestre.valor()) + cents(f.valorDono.valor()) != cents(f.valorDistribuicao.valor())))
            return QStringLiteral("fechamento de %1: partes que não somam").arg(f.ano);
        carregado = cents(f.saldoProximoAno.valor());
    }
    return {};
}

} // namespace

// The maintenance box's yearly cycles: every movement belongs to exactly one, whatever order movements and
// closings come in.
class TstStandinManutencaoCiclos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A past year with no movement of its own closes with nothing, never with the later movements; those stay
    // for the cycle after it, counted once.
    void pastYearBeforeEveryMovement() {
        Caixa b;
        const int ano = b.anoAtual();
        b.movimento(QDate(ano, 3, 10), -500);
        const Answer comTudo = b.fechar(b.corpo(2010, -500));
        QCOMPARE(comTudo.status, 422);
        QVERIFY2(comTudo.object().value("message").toString().contains("não confere com o Caixa Manutenção"),
                 comTudo.body.constData());
        QCOMPARE(b.saldoDoCiclo(2010), 0.0);
        QCOMPARE(b.fechar(b.corpo(2010, 0)).status, 201);
        QCOMPARE(b.saldoDoCiclo(ano), -500.0);
        QCOMPARE(b.fechar(b.corpo(ano, -1000)).status, 422);
        QCOMPARE(b.fechar(b.corpo(ano, -500)).status, 201);
        QCOMPARE(invarianteQuebrada(b), QString());
    }

    // A movement booked after its year's closing is in the next cycle; one dated after the year waits for
    // its own, counted there and not in the year closed before it.
    void lateAndFutureMovementsGoToTheNextCycle() {
        Caixa b;
        const int ano = b.anoAtual();
        b.movimento(QDate(ano, 1, 5), 1000);
        b.movimento(QDate(ano + 1, 1, 2), -50);
        QCOMPARE(b.saldoDoCiclo(ano), 1000.0);
        QCOMPARE(b.fechar(b.corpo(ano, 1000)).status, 201);
        b.movimento(QDate(ano, 12, 20), -2300);
        QCOMPARE(invarianteQuebrada(b), QString());
        b.proximoAno();
        // 30 % of 1.000 carried, the late 2.300 and the next year's 50 out.
        QCOMPARE(b.saldoDoCiclo(ano + 1), 300.0 - 2300 - 50);
        QCOMPARE(b.fechar(b.corpo(ano + 1, 300.0 - 2300 - 50)).status, 201);
        QCOMPARE(invarianteQuebrada(b), QString());
    }

    // The open cycle's year is the company's calendar year: on 31/12 it is still that year in Brazil,
    // whatever year has begun in UTC or further east, so the next year is not closed before it begins there.
    void theOpenCyclesYearIsTheCompanys_data() {
        QTest::addColumn<QDateTime>("momento"); // in the year after the current one, less `anosAntes`
        QTest::addColumn<int>("anosAntes");
        QTest::addColumn<int>("fechado"); // the year closed: the current one plus this
        QTest::addColumn<bool>("aceito");
        const auto utc = [](int mes, int dia, int hora, int minuto) {
            return QDateTime(QDate(2000, mes, dia), QTime(hora, minuto), Qt::UTC);
        };
        QTest::newRow("31/12, UTC morning: the next year") << utc(12, 31, 10, 30) << 1 << 1 << false;
        QTest::newRow("31/12, UTC evening: the next year") << utc(12, 31, 23, 0) << 1 << 1 << false;
        QTest::newRow("01/01 02:30 UTC, 23:30 of the 31st in Brazil: the next year")
            << utc(1, 1, 2, 30) << 0 << 1 << false;
        QTest::newRow("01/01 02:30 UTC, 23:30 of the 31st in Brazil: this year")
            << utc(1, 1, 2, 30) << 0 << 0 << true;
        QTest::newRow("01/01 03:30 UTC, the new year in Brazil: the new year")
            << utc(1, 1, 3, 30) << 0 << 1 << true;
    }
    void theOpenCyclesYearIsTheCompanys() {
        QFETCH(QDateTime, momento);
        QFETCH(int, anosAntes);
        QFETCH(int, fechado);
        QFETCH(bool, aceito);
        Caixa b;
        const int ano = b.anoAtual();
        const QDateTime alvo(QDate(ano + 1 - anosAntes, momento.date().month(), momento.date().day()),
                             momento.time(), Qt::UTC);
        b.avancar(std::chrono::seconds(b.f.server().now().secsTo(alvo)));
        const Answer a = b.fechar(b.corpo(ano + fechado, 0));
        if (aceito) {
            QVERIFY2(a.status == 201, a.body.constData());
            return;
        }
        QCOMPARE(a.status, 422);
        QVERIFY2(a.object().value("message").toString().contains(
                     QStringLiteral("O ano %1 ainda não começou").arg(ano + fechado)),
                 a.body.constData());
        QVERIFY(b.fechamentos().isEmpty());
    }

    // A database file from before the marks gets them from its closings when the service starts on it: the
    // demo's own provisions and spending (booked before its closings) end up marked as a fresh demo marks
    // them.
    void aFileFromBeforeTheMarksGetsThem() {
        QTemporaryDir dir;
        standin::Options options;
        options.dbPath = dir.filePath("manutencao.sqlite");
        options.fastHashing = true;
        options.seedDemo = true;
        const QString marcas = QStringLiteral(
            "SELECT group_concat(id || '=' || COALESCE(fechamento_ano, '-'), ',') FROM (SELECT id, "
            "fechamento_ano FROM movimentos_caixa WHERE origem = 'caixa_manutencao' AND referencia_tipo IS "
            "NULL "
            "ORDER BY id)");
        QString antes;
        {
            standin::Server server(options);
            antes = server.store().scalar(marcas).toString();
            QVERIFY(antes.contains(QStringLiteral("=%1").arg(companyDate(server.now()).year() - 1)));
            server.store().execScript(
                QStringLiteral("DROP TRIGGER despesas_fechamento; "
                               "ALTER TABLE movimentos_caixa DROP COLUMN fechamento_ano;"));
        }
        standin::Server server(options);
        QCOMPARE(server.store().scalar(marcas).toString(), antes);
    }

    void aCountedExpenseIsCorrectedInTheOpenCycle_data() {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("barco");
        // What the expense then nets out of each box ("barco|origem", cents), and this boat's maintenance
        // cycle after the closing.
        QTest::addColumn<Liquido>("liquido");
        QTest::addColumn<double>("ciclo");
        const QString manut = QStringLiteral("barco-t|caixa_manutencao");
        QTest::newRow("raised") << "PUT" << 900.0 << QString(kCaixaManutencao) << "barco-t"
                                << Liquido{{manut, 90000}} << -900.0;
        QTest::newRow("lowered") << "PUT" << 100.0 << QString(kCaixaManutencao) << "barco-t"
                                 << Liquido{{manut, 10000}} << -100.0;
        QTest::newRow("a cent less") << "PUT" << 399.99 << QString(kCaixaManutencao) << "barco-t"
                                     << Liquido{{manut, 39999}} << -399.99;
        QTest::newRow("moved to another box") << "PUT" << 450.0 << QStringLiteral("caixa_13") << "barco-t"
                                              << Liquido{{QStringLiteral("barco-t|caixa_13"), 45000}} << 0.0;
        QTest::newRow("moved to another boat")
            << "PUT" << 400.0 << QString(kCaixaManutencao) << "barco-u"
            << Liquido{{QStringLiteral("barco-u|caixa_manutencao"), 40000}} << 0.0;
        QTest::newRow("made a crew advance")
            << "PUT" << 400.0 << QStringLiteral("vale_tripulacao") << "barco-t" << Liquido{} << 0.0;
        QTest::newRow("deleted") << "DELETE" << 0.0 << QString() << "barco-t" << Liquido{} << 0.0;
        QTest::newRow("only its wording")
            << "PUT" << 400.0 << QString(kCaixaManutencao) << "barco-t" << Liquido{{manut, 40000}} << -400.0;
    }
    // An approved expense whose outflow a closing counted can still be corrected: the closed cycle keeps
    // its movement as it was, and the difference enters the open cycle as a correction of the expense dated
    // today (an outflow, or money given back; another box or boat gives the counted amount back to the old
    // box and takes the new one from the new box). The expense's movements net to its amount, and its
    // payable follows it.
    void aCountedExpenseIsCorrectedInTheOpenCycle() {
        QFETCH(QString, metodo);
        QFETCH(double, valor);
        QFETCH(QString, origem);
        QFETCH(QString, barco);
        QFETCH(Liquido, liquido);
        QFETCH(double, ciclo);
        Caixa b;
        const int ano = b.anoAtual();
        const QString despesa = b.despesa(400);
        QVERIFY(!despesa.isEmpty());
        QCOMPARE(b.saldoDoCiclo(ano), -400.0);
        QCOMPARE(b.fechar(b.corpo(ano, -400)).status, 201);
        QCOMPARE(b.despesaListada(despesa).value("fechamento_ano").toInt(), ano);
        const QList<MovimentoCaixa> contados = b.movimentos();
        QCOMPARE(contados.size(), 1);
        const auto fechamentosAntes = b.fechamentos();

        const Answer a =
            metodo == "DELETE"
                ? b.como("DELETE", "/despesas/" + despesa + "/manual")
                : b.como("PUT", "/despesas/" + despesa + "/manual",
                         b.camposDespesa(valor, origem, QStringLiteral("Reparo do guincho"), barco));
        QVERIFY2(a.status == (metodo == "DELETE" ? 204 : 200), a.body.constData());
        QCOMPARE(b.liquidoDaDespesa(despesa), liquido);
        // The closed cycle as it was: its closing, and its counted movement untouched.
        QCOMPARE(int(b.fechamentos().size()), int(fechamentosAntes.size()));
        QCOMPARE(b.fechamentos().first().saldoAtual, fechamentosAntes.first().saldoAtual);
        const QList<MovimentoCaixa> depois = b.movimentos();
        QVERIFY(std::any_of(depois.begin(), depois.end(), [&](const MovimentoCaixa& m) {
            return m.id == contados.first().id && m.valor == contados.first().valor &&
                   m.fechamentoAno == std::optional<int>(ano) && m.descricao == contados.first().descricao;
        }));
        // A correction is today's, in the open cycle.
        const QString hoje = b.f.server().now().toUTC().date().toString(Qt::ISODate);
        for (const QString& o : {QString(kCaixa13), QString(kCaixaManutencao)})
            for (const QString& barcoId : {QStringLiteral("barco-t"), QStringLiteral("barco-u")})
                for (const MovimentoCaixa& m : b.movimentos(o, barcoId))
                    if (m.id != contados.first().id)
                        QVERIFY2(m.data == hoje && !m.fechamentoAno, qPrintable(m.data));
        if (metodo == "PUT") {
            const QJsonObject d = b.despesaListada(despesa);
            const Answer contas = call(b.f.port(), "GET", "/v1/contas-pagar?page=1&size=1000", {}, b.token);
            QJsonObject conta;
            for (const QJsonValue& v : contas.object().value("items").toArray())
                if (v.toObject().value("id") == d.value("conta_pagar_id"))
                    conta = v.toObject();
            QCOMPARE(conta.value("valor").toDouble(), valor);
            QCOMPARE(conta.value("valor_pago").toDouble(), liquido.isEmpty() ? 0.0 : valor);
        }
        QCOMPARE(invarianteQuebrada(b), QString());
        b.proximoAno();
        // The −400 closed is carried whole (a debt); the next cycle holds the correction.
        QCOMPARE(b.saldoDoCiclo(ano + 1), ciclo);
    }

    // Random histories of movements (any date from three years back to next year), approved maintenance
    // expenses edited (now and then into another box) and deleted before and after the closings that count
    // them, closings of the years the service allows, with the figures the card sends (and a cent off
    // first), and the clock moving into next year: after every step each movement is in exactly one cycle,
    // the closed cycles stay as they were closed, and each expense's movements net to its amount out of its
    // box (nothing, once deleted). MANUT_SEED reruns one history.
    void randomHistoriesKeepOneCyclePerMovement() {
        const quint64 semente = qEnvironmentVariableIsSet("MANUT_SEED")
                                    ? qEnvironmentVariable("MANUT_SEED").toULongLong()
                                    : QRandomGenerator::global()->generate64();
        QRandomGenerator g(semente);
        Caixa b;
        int ultimo = 0;                 // the newest closing's year
        QMap<QString, double> despesas; // the approved maintenance expenses not deleted, by id: their amounts
        QMap<QString, QString> caixas;  // their box
        QStringList excluidas;
        int corrigidas = 0;
        for (int passo = 0; passo < 80; ++passo) {
            const int ano = b.anoAtual();
            const int acao = g.bounded(14);
            QString feito;
            if (acao >= 10 && (acao == 10 || despesas.isEmpty())) {
                const double valor = (1 + g.bounded(300000)) / 100.0;
                const QString id = b.despesa(valor);
                QVERIFY2(!id.isEmpty(),
                         qPrintable(QStringLiteral("semente %1, passo %2: despesa de %3 recusada")
                                        .arg(semente)
                                        .arg(passo)
                                        .arg(valor)));
                despesas.insert(id, valor);
                caixas.insert(id, kCaixaManutencao);
                feito = QStringLiteral("despesa %1 de %2").arg(id).arg(valor);
            } else if (acao >= 10) {
                // An edit of the amount (now and then to the same one, or into the 13th-salary box), or a
                // delete, of any expense so far: taken, whether or not a closing counted its outflow.
                const QString id = despesas.keys().at(g.bounded(int(despesas.size())));
                bool contada = false;
                for (const MovimentoCaixa& m : b.movimentos())
                    contada = contada || (m.referenciaId == id && m.fechamentoAno.has_value());
                Answer a;
                if (acao == 13) {
                    a = b.como("DELETE", "/despesas/" + id + "/manual");
                    if (a.status == 204) {
                        despesas.remove(id);
                        excluidas << id;
                    }
                    feito = QStringLiteral("exclusão de %1: %2").arg(id).arg(a.status);
                } else {
                    const double valor =
                        g.bounded(3) == 0 ? despesas.value(id) : (1 + g.bounded(300000)) / 100.0;
                    const QString origem = g.bounded(5) == 0 ? QString(kCaixa13) : QString(kCaixaManutencao);
                    a = b.como("PUT", "/despesas/" + id + "/manual",
                               b.camposDespesa(valor, origem, QStringLiteral("Reparo")));
                    if (a.status == 200) {
                        despesas.insert(id, valor);
                        caixas.insert(id, origem);
                    }
                    feito = QStringLiteral("despesa %1 para %2 em %3: %4")
                                .arg(id)
                                .arg(valor)
                                .arg(origem)
                                .arg(a.status);
                }
                corrigidas += contada;
                QVERIFY2(a.status == 200 || a.status == 204,
                         qPrintable(QStringLiteral("semente %1, passo %2 (%3, %4): %5")
                                        .arg(semente)
                                        .arg(passo)
                                        .arg(feito, contada ? "contada" : "não contada",
                                             QString::fromUtf8(a.body))));
            } else if (acao < 6) {
                const QDate data(ano - 3 + g.bounded(5), 1 + g.bounded(12), 1 + g.bounded(28));
                const double valor = (g.bounded(2) ? 1 : -1) * (1 + g.bounded(500000)) / 100.0;
                b.movimento(data, valor);
                feito = QStringLiteral("movimento %1 em %2").arg(valor).arg(data.toString(Qt::ISODate));
            } else if (acao < 9 && ultimo < ano) {
                // A year after the newest closing (sometimes one long before every movement), up to this one.
                const int desde = ultimo ? ultimo + 1 : ano - 20;
                const int alvo = desde + g.bounded(ano - desde + 1);
                const double saldo = b.saldoDoCiclo(alvo);
                AcertoConfig c;
                c.manutPctNovoCaixa = QString::number(g.bounded(10001) / 100.0);
                c.manutPctDistribuicao = QString::number(100 - c.manutPctNovoCaixa.toDouble());
                c.manutPctMestre = QStringLiteral("33,33");
                c.manutPctDono = QStringLiteral("66,67");
                c.receptores = {{QStringLiteral("Ana"), QStringLiteral("40")},
                                {QStringLiteral("Bia"), QStringLiteral("60")}};
                const Answer errado = b.fechar(b.corpo(alvo, saldo + (g.bounded(2) ? 0.01 : -0.01), c));
                QVERIFY2(errado.status == 422,
                         qPrintable(QStringLiteral("semente %1, passo %2: saldo um centavo errado aceito")
                                        .arg(semente)
                                        .arg(passo)));
                const Answer a = b.fechar(b.corpo(alvo, saldo, c));
                QVERIFY2(a.status == 201,
                         qPrintable(QStringLiteral("semente %1, passo %2: fechar %3 com %4: %5")
                                        .arg(semente)
                                        .arg(passo)
                                        .arg(alvo)
                                        .arg(saldo)
                                        .arg(QString::fromUtf8(a.body))));
                ultimo = alvo;
                feito = QStringLiteral("fechamento de %1 com %2").arg(alvo).arg(saldo);
            } else {
                b.avancar(std::chrono::hours(24 * (30 + g.bounded(300))));
                feito = QStringLiteral("relógio até %1").arg(b.f.server().now().toString(Qt::ISODate));
            }
            QString quebra = invarianteQuebrada(b);
            const auto liquidos = b.liquidos();
            for (auto it = despesas.cbegin(); it != despesas.cend() && quebra.isEmpty(); ++it) {
                const QMap<QString, qint64> esperado{
                    {"barco-t|" + caixas.value(it.key()), cents(it.value())}};
                if (liquidos.value(it.key()) != esperado)
                    quebra = QStringLiteral("despesa %1 de %2 não sai da caixa pelo seu valor")
                                 .arg(it.key())
                                 .arg(it.value());
            }
            for (const QString& id : std::as_const(excluidas))
                if (quebra.isEmpty() && !liquidos.value(id).isEmpty())
                    quebra = QStringLiteral("despesa excluída %1 ainda tira dinheiro da caixa").arg(id);
            QVERIFY2(quebra.isEmpty(), qPrintable(QStringLiteral("semente %1, passo %2 (%3): %4")
                                                      .arg(semente)
                                                      .arg(passo)
                                                      .arg(feito, quebra)));
        }
        qInfo("semente %llu: %d correções de despesas contadas", semente, corrigidas);
    }
};

QTEST_GUILESS_MAIN(TstStandinManutencaoCiclos)
#include "tst_standin_manutencao_ciclos.moc"
