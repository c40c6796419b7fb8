/*
 * Checks how dates are derived from a list of trips: the date of one trip, the window used for
 * advances, the number of months covered and the period label. Trips are built from plain date
 * text, and every call receives the same fixed moment, which supplies both "today" and the UTC
 * offset. Undated or unreadable trips recur in the tables, because each function has its own
 * fallback for them.
 */
#include "features/acertos/data/acerto_periodo.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QTime>
#include <QTimeZone>

// Needed for the data columns below; once Viagem is known to the meta-type system, QList<Viagem>
// is usable as a column type too.
Q_DECLARE_METATYPE(Viagem)

namespace {
// 2025-06-15 10:00 at UTC−3, the service's usual local time.
QDateTime agora() {
    return QDateTime(QDate(2025, 6, 15), QTime(10, 0), QTimeZone(-3 * 3600));
}

// A null pointer leaves the optional date unset, which is not the same as unreadable text such as
// "x": that field is present but gives no date.
Viagem viagem(const char* retorno, const char* saida = nullptr, const char* criado = "") {
    Viagem v;
    if (retorno)
        v.dataRetorno = QString::fromLatin1(retorno);
    if (saida)
        v.dataSaida = QString::fromLatin1(saida);
    v.criadoEm = QString::fromLatin1(criado);
    return v;
}
} // namespace

class TstAcertoPeriodo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The return date comes first, then departure, then creation. The choice goes by which field
    // is present, not by which one can be read.
    void tripDateFallsBackInOrder_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QString>("criado");
        QTest::addColumn<QString>("dia"); // empty: no date
        QTest::newRow("retorno") << "2025-03-10"
                                 << "2025-03-01"
                                 << ""
                                 << "2025-03-10";
        QTest::newRow("saida sem retorno") << QString() << "2025-03-01"
                                           << ""
                                           << "2025-03-01";
        QTest::newRow("criacao") << QString() << QString() << "2025-02-27T12:00:00"
                                 << "2025-02-27";
        // A creation moment in UTC is the previous evening at UTC−3.
        QTest::newRow("criacao em utc") << QString() << QString() << "2025-02-27T01:30:00Z"
                                        << "2025-02-26";
        // "ontem" is present, so the search stops there and the trip has no date, although a valid
        // departure exists.
        QTest::newRow("retorno ilegivel nao cai para saida") << "ontem"
                                                             << "2025-03-01"
                                                             << ""
                                                             << "";
        QTest::newRow("nada") << QString() << QString() << ""
                              << "";
    }
    void tripDateFallsBackInOrder() {
        QFETCH(QString, retorno);
        QFETCH(QString, saida);
        QFETCH(QString, criado);
        QFETCH(QString, dia);
        Viagem v;
        // QString() in a row means the field is absent. Assigning it anyway would make the
        // optional present and block the fallback to the next date.
        if (!retorno.isNull())
            v.dataRetorno = retorno;
        if (!saida.isNull())
            v.dataSaida = saida;
        v.criadoEm = criado;
        const auto d = dataViagemAcerto(v, agora());
        QCOMPARE(d ? isoDiaAcerto(*d) : QString(), dia);
    }

    void windowPeriod_data() {
        QTest::addColumn<bool>("fechado");
        QTest::addColumn<QList<Viagem>>("anteriores");
        QTest::addColumn<QList<Viagem>>("janela");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        // Neither list is in date order, so the latest day has to be searched for: 2025-02-05 is
        // the middle entry here, and 2025-03-31 the middle one in the next list.
        const QList<Viagem> primeiras{viagem("2025-01-10"), viagem("2025-02-05"), viagem("2025-01-20")};
        const QList<Viagem> segundas{viagem("2025-03-02"), viagem("2025-03-31"), viagem("2025-03-15")};
        QTest::newRow("primeira janela desde 1900") << true << QList<Viagem>{} << primeiras << "1900-01-01"
                                                    << "2025-02-05";
        // The latest earlier trip is 2025-02-05, so the window opens on 2025-02-06 and the two
        // windows share no day.
        QTest::newRow("dia seguinte a ultima anterior") << true << primeiras << segundas << "2025-02-06"
                                                        << "2025-03-31";
        // While the settlement is open the end is today, 2025-06-15, and not its last trip.
        QTest::newRow("aberta termina hoje") << false << primeiras << segundas << "2025-02-06"
                                             << "2025-06-15";
        // Without a readable date in the window itself, the earlier trips are not used for the
        // start either: it goes back to 1900-01-01, and the end is today even though the
        // settlement is closed.
        QTest::newRow("janela sem datas")
            << true << primeiras << QList<Viagem>{viagem("x"), viagem(nullptr)} << "1900-01-01"
            << "2025-06-15";
        // Earlier trips without a readable date count as no earlier trips.
        QTest::newRow("anteriores sem datas")
            << true << QList<Viagem>{viagem("x")} << segundas << "1900-01-01"
            << "2025-03-31";
    }
    void windowPeriod() {
        QFETCH(bool, fechado);
        QFETCH(QList<Viagem>, anteriores);
        QFETCH(QList<Viagem>, janela);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        const JanelaVales j = janelaValesAcerto(fechado, anteriores, janela, agora());
        QCOMPARE(j.inicio, inicio);
        QCOMPARE(j.fim, fim);
    }

    void monthsSpanned_data() {
        QTest::addColumn<QList<Viagem>>("viagens");
        QTest::addColumn<int>("meses");
        // Both end months count and order does not matter: November, December, January and
        // February make 4.
        QTest::newRow("virada de ano") << QList<Viagem>{viagem("2025-02-03"), viagem("2024-11-28")} << 4;
        QTest::newRow("mesmo mes") << QList<Viagem>{viagem("2025-02-03"), viagem("2025-02-28")} << 1;
        // An undated or empty list still gives 1 month, never 0.
        QTest::newRow("sem datas") << QList<Viagem>{viagem("x")} << 1;
        QTest::newRow("vazia") << QList<Viagem>{} << 1;
    }
    void monthsSpanned() {
        QFETCH(QList<Viagem>, viagens);
        QFETCH(int, meses);
        QCOMPARE(mesesDoAcerto(viagens, agora()), meses);
    }

    void periodLabel_data() {
        QTest::addColumn<QList<Viagem>>("viagens");
        QTest::addColumn<QString>("rotulo");
        // The label follows the last element, not the latest date: March wins over May because it
        // stands last.
        QTest::newRow("ultima da lista")
            << QList<Viagem>{viagem("2025-05-01"), viagem("2025-03-15")} << QStringLiteral("Março/2025");
        QTest::newRow("vazia e o mes atual") << QList<Viagem>{} << QStringLiteral("Junho/2025");
        // When the last trip has no date, the label uses the current month and does not go back to
        // the December trip before it.
        QTest::newRow("ultima sem data")
            << QList<Viagem>{viagem("2024-12-01"), viagem("?")} << QStringLiteral("Junho/2025");
    }
    void periodLabel() {
        QFETCH(QList<Viagem>, viagens);
        QFETCH(QString, rotulo);
        QCOMPARE(periodoAcerto(viagens, agora()), rotulo);
    }
};

QTEST_MAIN(TstAcertoPeriodo)
#include "tst_acerto_periodo.moc"
