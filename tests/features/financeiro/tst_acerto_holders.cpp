#include "../ajustes/registers_session.h"
#include "core/clock/clock_providers.h"
#include "core/http/http_client_provider.h"
#include "domain/acertos.h"
#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/viagens/data/viagem_providers.h"
#include "server/server.h"
#include "store/store.h"
#include "support/dinheiro_qtest.h"
#include "support/wait.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTime>

namespace {
// The settlements of one boat, named "Teste", computed by a holder from the application's own holders.
const ProviderFamily<QList<Acerto>, QString> acertosDoBarco{"acertosDoBarcoTeste",
                                                            [](Ref ref, QString barcoId) {
                                                                // The reader is built from this evaluation's ref, so
                                                                // what the computation reads through it becomes an
                                                                // input of this holder. A reader kept from outside
                                                                // would not tie the result to those inputs.
                                                                AcertoLeitorHolders leitor(ref);
                                                                return acertosCalculadosPorBarco(
                                                                    leitor, barcoId, QStringLiteral("Teste"));
                                                            },
                                                            KeepAlive::Yes};

// The figures of the boat's settlement holding trip 950, by a holder over the application's holders.
const ProviderFamily<AcertoFiguras, QString> figurasDaViagem950{
    "figurasDaViagem950Teste",
    [](Ref ref, QString barco) {
        AcertoLeitorHolders leitor(ref);
        const QString nome = QStringLiteral("Mar Azul");
        // The trip number finds the window, because its id and its place in the list depend on the
        // boat's other trips.
        for (const Acerto& a : acertosCalculadosPorBarco(leitor, barco, nome)) {
            for (const AcertoViagem& v : a.viagens) {
                if (v.num == 950)
                    return figurasAcerto(leitor, a, barco, nome, leitor.usuario());
            }
        }
        // Reached while the lists are still loading, or when no window holds trip 950. Callers get
        // default figures, not an error, so they have to poll for an expected value.
        return AcertoFiguras{};
    },
    KeepAlive::Yes};
} // namespace

// The engine watches the holders it reads: a reloaded list changes the figures at the next evaluation.
class TstAcertoHolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Adds an owner record behind the holders' back and checks that the balance carried into the
    // first settlement goes from 0 to 310 once only the owner records are reloaded.
    void storedRecordsReloadChangesTheCarriedBalance() {
        RegistersSession s;
        s.signIn();
        standin::Store& store = s.standin->server().store();
        const auto row = store.queryOne(
            QStringLiteral("SELECT b.id, b.conta_id FROM barcos b JOIN usuarios u ON u.conta_id = b.conta_id "
                           "WHERE u.login = 'dono' ORDER BY b.rowid LIMIT 1"));
        const QString barco = row->value("id").toString();
        const QString conta = row->value("conta_id").toString();
        // One closed trip, so the boat has an open window whatever the demo seed holds.
        store.exec(QStringLiteral(
                       "INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_retorno, "
                       "criado_em) VALUES ('teste-v1', ?, ?, 950, 'fechada', '2025-03-01', '2025-01-01')"),
                   {conta, barco});
        // The clock is pinned to 2025-06-15, after the trip's return on 2025-03-01, so the windows
        // do not depend on the day the test runs.
        ProviderContainer c(
            {httpClientProvider.overrideWithValue(s.http), acertoRelogioProvider.overrideWithValue([] {
                 return QDateTime(QDate(2025, 6, 15), QTime(10, 0), Qt::UTC);
             })});
        // Loading holders count as empty; once everything arrives the list settles.
        QTRY_VERIFY(c.read(viagensAcertoProvider).hasValue() &&
                    c.read(acertosPorBarcoProvider(barco)).hasValue() &&
                    c.read(acertosDonoPorBarcoProvider(barco)).hasValue() &&
                    c.read(acertosTripulacaoPorBarcoProvider(barco)).hasValue() &&
                    (c.read(acertosDoBarco(barco)), true));
        // The wait above has already read this holder once, with the comma operator dropping the
        // result. It was therefore evaluated before the insert below, and the later read checks a
        // re-evaluation and not a first computation.
        const auto antes = c.read(acertosDoBarco(barco));
        for (const Acerto& a : antes)
            QCOMPARE(a.saldoDonoAnterior, 0.0);

        // The expected carry is the net value less the withdrawals plus the earlier balance: 300.5
        // − 0.5 + 10 = 310.
        standin::acertos::inserirRegistro(store, conta, QStringLiteral("dono"),
                                          {{"id", "d9"},
                                           {"barco_id", barco},
                                           {"valor_dono_liquido", 300.5},
                                           {"total_retiradas_dono", 0.5},
                                           {"saldo_dono_anterior", 10}});
        c.invalidate(acertosDonoPorBarcoProvider(barco));
        // Having a value is not enough here, as that could still be the list from before the
        // insert. A list that is not empty shows that the new record has arrived.
        QTRY_VERIFY(c.read(acertosDonoPorBarcoProvider(barco)).hasValue() &&
                    !c.read(acertosDonoPorBarcoProvider(barco)).value().isEmpty());
        const auto depois = c.read(acertosDoBarco(barco));
        // QVERIFY leaves the test on failure, so first() is not reached with an empty list.
        QVERIFY(!depois.isEmpty());
        QCOMPARE(depois.first().saldoDonoAnterior, 310.0);
    }

    // A changed statement, payable or configuration, once its holder reloads, changes the figures.
    void inputChangesTheFigures_data() {
        // The value selects the branch at the end of the test. Anything other than "dre" or
        // "conta" takes the configuration branch, so a new row needs a branch of its own.
        QTest::addColumn<QString>("entrada");
        QTest::newRow("DRE da viagem") << "dre";
        QTest::newRow("conta a pagar") << "conta";
        QTest::newRow("configuração") << "config";
    }
    // Brings the figures to a known start (profit 1000, crew 40 %), changes one input in the
    // store, invalidates that input's holder alone and waits for the figure that depends on it.
    void inputChangesTheFigures() {
        QFETCH(QString, entrada);
        RegistersSession s;
        s.signIn();
        standin::Store& store = s.standin->server().store();
        const auto row = store.queryOne(
            QStringLiteral("SELECT b.id, b.conta_id FROM barcos b JOIN usuarios u ON u.conta_id = b.conta_id "
                           "WHERE u.login = 'dono' AND b.nome = 'Mar Azul'"));
        const QString barco = row->value("id").toString();
        const QString conta = row->value("conta_id").toString();
        // The clock is not pinned in this test, so the trip and the payable are dated on the
        // company's current day. That keeps the payable inside the period of the trip's open
        // window.
        const QString hoje = companyToday().toString(Qt::ISODate);
        store.exec(
            QStringLiteral("INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_retorno, "
                           "criado_em) VALUES ('teste-v1', ?, ?, 950, 'fechada', ?, ?)"),
            {conta, barco, hoje, hoje});
        standin::acertos::gravarDre(
            store, conta, QStringLiteral("teste-v1"),
            {{"total_receitas", 3000.0}, {"total_despesas", 2000.0}, {"resultado", 1000.0}});
        ProviderContainer c({httpClientProvider.overrideWithValue(s.http)});
        // Gathers every input of the figures. Without it a figure could be taken as the baseline
        // while a list still counted as empty.
        const auto pronto = [&] {
            return c.read(viagensAcertoProvider).hasValue() &&
                   c.read(viagemDreProvider("teste-v1")).hasValue() &&
                   c.read(contasPagarProvider(std::nullopt)).hasValue() &&
                   c.read(acertoConfigProvider).hasValue() &&
                   c.read(acertosPorBarcoProvider(barco)).hasValue() &&
                   c.read(acertosDonoPorBarcoProvider(barco)).hasValue() &&
                   c.read(acertosTripulacaoPorBarcoProvider(barco)).hasValue();
        };
        // The profit is awaited together with the inputs, since the holder gives default figures
        // until trip 950 shows up in a window.
        QTRY_VERIFY_WITH_TIMEOUT(pronto() && c.read(figurasDaViagem950(barco)).lucro == Dinheiro(1000.0),
                                 20000);
        // These figures are the baseline. The advances are later compared with antes.totalVales,
        // not with a fixed sum, so those the boat already has do not matter.
        const AcertoFiguras antes = c.read(figurasDaViagem950(barco));
        QCOMPARE(antes.pctTripulacao, 40.0);

        if (entrada == QLatin1String("dre")) {
            // The new statement gives 4500 − 2000 = 2500, which cannot be mistaken for the earlier
            // 1000.
            standin::acertos::gravarDre(
                store, conta, QStringLiteral("teste-v1"),
                {{"total_receitas", 4500.0}, {"total_despesas", 2000.0}, {"resultado", 2500.0}});
            c.invalidate(viagemDreProvider("teste-v1"));
            QTRY_COMPARE(c.read(figurasDaViagem950(barco)).lucro.valor(), 2500.0);
        } else if (entrada == QLatin1String("conta")) {
            // The row sets no origem, so its category and description are what mark it as a crew
            // advance. It is paid in full today, and the total has to grow by exactly 123.
            store.exec(QStringLiteral(
                           "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, "
                           "valor_pago, vencimento, status, pago_em) VALUES ('teste-c1', ?, ?, 'Vale', "
                           "'Tripulação', 123, 123, ?, 'paga', ?)"),
                       {conta, barco, hoje, hoje});
            c.invalidate(contasPagarProvider(std::nullopt));
            QTRY_COMPARE(c.read(figurasDaViagem950(barco)).totalVales, antes.totalVales + Dinheiro(123));
        } else {
            const QString config =
                store.scalar(QStringLiteral("SELECT config FROM acerto_config WHERE barco_id = ?"), {barco})
                    .toString();
            // Only pctDono is replaced in the stored object. The other settings keep their values,
            // so the change in the figures can come from nothing else.
            QJsonObject o = QJsonDocument::fromJson(config.toUtf8()).object();
            o.insert(QStringLiteral("pctDono"), QStringLiteral("30"));
            store.exec(QStringLiteral("UPDATE acerto_config SET config = ? WHERE barco_id = ?"),
                       {QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)), barco});
            c.invalidate(acertoConfigProvider);
            // The crew gets what the owner leaves: 100 − 30 = 70, up from 40. On the unchanged
            // profit of 1000 that is 700.
            QTRY_COMPARE(c.read(figurasDaViagem950(barco)).pctTripulacao, 70.0);
            QCOMPARE(c.read(figurasDaViagem950(barco)).valorTripulacao, 70 * 1000.0 / 100);
        }
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included here,
// after the class, for the program to link.
QTEST_MAIN(TstAcertoHolders)
#include "tst_acerto_holders.moc"
