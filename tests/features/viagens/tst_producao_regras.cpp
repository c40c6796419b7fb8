/*
 * Table-driven checks of plain functions; no screen is built and no service is started. Each data
 * row lists the inputs and, in its last columns, the expected answers, and the matching test turns
 * the row into a status, a haul entry or figures before calling the rule. An empty status text
 * becomes an empty optional, so "trip not read" stays distinct from a status the program does not
 * know. The rows carry the meaning: a changed rule shows up here as a named row that fails.
 */
#include "features/viagens/presentation/producao_regras.h"
#include "features/viagens/presentation/widgets/conferencia_diferenca.h"
#include "features/viagens/presentation/widgets/producao_textos.h"

#include <QTest>

// Who may change production and the conference, by status, role and owner flag, and the figure texts the
// production cards show.
class TstProducaoRegras : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Read-only = production closed and not kept open for this user.
    void productionEditRules_data() {
        // The first four columns feed the two rules; readOnly is the expected outcome of both
        // together.
        QTest::addColumn<QString>("status"); // "" = trip not read yet
        QTest::addColumn<QString>("papel");
        QTest::addColumn<bool>("dono");
        QTest::addColumn<bool>("encerradaAqui");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("at sea") << "em_viagem"
                                << "mestre" << false << false << false;
        QTest::newRow("trip not read yet") << ""
                                           << "mestre" << false << false << false;
        // Being admin does not help here: without a status nothing tells that the trip is
        // unloading, so a production closed on this screen stays locked until the trip is read.
        QTest::newRow("closed here, trip not read") << ""
                                                    << "admin" << false << true << true;
        QTest::newRow("closed here, still at sea in the cache") << "em_viagem"
                                                                << "mestre" << false << true << true;
        // The pair to the two rows above: production counts as closed, yet an admin may keep it
        // open while unloading, so the result is not read-only.
        QTest::newRow("closed here, admin while unloading") << "descarregando"
                                                            << "admin" << false << true << false;
        QTest::newRow("open trip") << "aberta"
                                   << "admin" << true << false << true;
        // The role carries blanks and a capital on purpose: it has to match "admin" regardless of
        // case and surrounding space.
        QTest::newRow("unloading, admin") << "descarregando"
                                          << " Admin " << false << false << false;
        QTest::newRow("unloading, owner not admin") << "descarregando"
                                                    << "socio" << true << false << true;
        QTest::newRow("conference closed, admin") << "conferencia_fechada"
                                                  << "admin" << true << false << true;
        QTest::newRow("sales, admin owner") << "vendas_lancadas"
                                            << "admin" << true << false << true;
        // From here the owner flag decides instead of the role: on a "fechada" trip an owner who
        // is "socio" may edit, while an admin who is not the owner may not.
        QTest::newRow("closed, owner") << "fechada"
                                       << "socio" << true << false << false;
        QTest::newRow("closed, admin not owner") << "fechada"
                                                 << "admin" << false << false << true;
        // After "acertada" even an admin who is also the owner is locked out.
        QTest::newRow("settled, owner") << "acertada"
                                        << "admin" << true << false << true;
    }
    void productionEditRules() {
        QFETCH(QString, status);
        QFETCH(QString, papel);
        QFETCH(bool, dono);
        QFETCH(bool, encerradaAqui);
        QFETCH(bool, readOnly);
        const std::optional<ViagemStatus> s =
            status.isEmpty() ? std::nullopt : std::optional<ViagemStatus>(ViagemStatus::fromJson(status));
        const bool encerrada = producaoEncerrada(encerradaAqui, s);
        // A row expecting false passes either because production is not closed or because this
        // user may keep it open. Row "closed here, admin while unloading": closed is true, may
        // keep is true, so true && !true gives false.
        QCOMPARE(encerrada && !podeManterProducaoEncerrada(s, papel, dono), readOnly);
    }

    // A saved haul locks for a user without "editar"; a new or changed one never does; read-only locks all.
    void haulLock_data() {
        QTest::addColumn<bool>("temId");
        QTest::addColumn<bool>("salva");
        QTest::addColumn<bool>("podeEditar");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("bloqueada");
        QTest::newRow("new") << false << false << false << false << false;
        QTest::newRow("saved, may not edit") << true << true << false << false << true;
        QTest::newRow("saved, may edit") << true << true << true << false << false;
        // The haul has an id but its lines differ from what was stored; the lock follows salva and
        // not the id, or the user could not send the change.
        QTest::newRow("changed after save, may not edit") << true << false << false << false << false;
        // The other inputs all speak for an open haul (no id, unsaved, may edit), which shows that
        // read-only wins over them.
        QTest::newRow("read-only") << false << false << true << true << true;
    }
    void haulLock() {
        QFETCH(bool, temId);
        QFETCH(bool, salva);
        QFETCH(bool, podeEditar);
        QFETCH(bool, readOnly);
        QFETCH(bool, bloqueada);
        LargadaEntry l(1, {.id = temId ? std::optional<QString>("l1") : std::nullopt, .salva = salva});
        QCOMPARE(largadaBloqueada(readOnly, l, podeEditar), bloqueada);
    }

    // The last two columns are expectations: readOnly is compared with confirmada and manutencao
    // with podeManterConferencia. They vary separately, so a stored conference can be read-only
    // and still offer its maintenance.
    void conferenceState_data() {
        QTest::addColumn<QString>("status"); // "" = trip not read yet
        QTest::addColumn<bool>("confirmadaAqui");
        QTest::addColumn<bool>("temConferencia");
        QTest::addColumn<bool>("dono");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("manutencao");
        QTest::newRow("unloading, new") << "descarregando" << false << false << false << false << false;
        QTest::newRow("unloading, stored") << "descarregando" << true << true << false << true << false;
        QTest::newRow("closed conference, stored")
            << "conferencia_fechada" << true << true << false << true << true;
        // Same trip as the row above after editing starts: confirmadaAqui falls to false, which
        // unlocks the fields, while maintenance stays on because a conference is stored.
        QTest::newRow("closed conference, editing")
            << "conferencia_fechada" << false << true << false << false << true;
        QTest::newRow("closed conference, none stored")
            << "conferencia_fechada" << false << false << false << false << false;
        // The service refuses an edit or a reopen once the sales are finished, the owner's closed trip too.
        QTest::newRow("closed trip, owner") << "fechada" << true << true << true << true << false;
        QTest::newRow("closed trip, owner editing stays read-only")
            << "fechada" << false << true << true << true << false;
        QTest::newRow("closed trip, not owner") << "fechada" << true << true << false << true << false;
        QTest::newRow("at sea") << "em_viagem" << false << false << true << true << false;
        // An unknown status locks the conference, whereas the empty status in the next row leaves
        // a new one open.
        QTest::newRow("unknown status") << "outro" << false << false << false << true << false;
        QTest::newRow("trip not read, new") << "" << false << false << false << false << false;
        QTest::newRow("trip not read, stored") << "" << true << true << true << true << false;
    }
    void conferenceState() {
        QFETCH(QString, status);
        QFETCH(bool, confirmadaAqui);
        QFETCH(bool, temConferencia);
        QFETCH(bool, dono);
        QFETCH(bool, readOnly);
        QFETCH(bool, manutencao);
        const std::optional<ViagemStatus> s =
            status.isEmpty() ? std::nullopt : std::optional<ViagemStatus>(ViagemStatus::fromJson(status));
        const EstadoConferencia e = resolveEstadoConferencia(confirmadaAqui, temConferencia, dono, s);
        QCOMPARE(e.confirmada, readOnly);
        QCOMPARE(e.podeManterConferencia, manutencao);
    }

    // The same figures go through two functions: linha marks a missing price with a dash, resumo
    // leaves the price out. A missing weight is marked in both.
    void figureTexts_data() {
        QTest::addColumn<double>("un");
        QTest::addColumn<double>("kg");
        QTest::addColumn<double>("rs");
        QTest::addColumn<bool>("financeiro");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("resumo");
        QTest::newRow("forecast with price") << 10.0 << 12.0 << 240.0 << true << "10 un · 12 kg · R$ 240,00"
                                             << "10 un · 12 kg · R$ 240,00";
        QTest::newRow("no price") << 10.0 << 12.0 << 0.0 << true << "10 un · 12 kg · — R$"
                                  << "10 un · 12 kg";
        QTest::newRow("no forecast") << 10.0 << 0.0 << 0.0 << true << "10 un · — kg · — R$"
                                     << "10 un · — kg";
        // Three rules in one row: 10.9 units are cut to 10, not rounded to 11; 1234.5 kg switches
        // to tonnes as 1,2 t; and the 99.0 of money is dropped because the financial view is off.
        QTest::newRow("no financial view") << 10.9 << 1234.5 << 99.0 << false << "10 un · 1,2 t"
                                           << "10 un · 1,2 t";
    }
    void figureTexts() {
        QFETCH(double, un);
        QFETCH(double, kg);
        QFETCH(double, rs);
        QFETCH(bool, financeiro);
        QFETCH(QString, linha);
        QFETCH(QString, resumo);
        QCOMPARE(linhaFiguras(un, kg, Dinheiro(rs), financeiro), linha);
        QCOMPARE(resumoLargada(un, kg, Dinheiro(rs), financeiro), resumo);
    }

    // The sign is written for zero and gains too, whole numbers carry no decimals, and a fraction
    // uses the decimal comma.
    void differenceTexts() {
        QCOMPARE(fmtDiferenca(0), QString("+0 un"));
        QCOMPARE(fmtDiferenca(4), QString("+4 un"));
        QCOMPARE(fmtDiferenca(-4), QString("-4 un"));
        QCOMPARE(fmtDiferenca(2.5), QString("+2,5 un"));
    }
};

// The class with Q_OBJECT lives in this .cpp, so its generated moc code has to be included below,
// after the class is defined.
QTEST_MAIN(TstProducaoRegras)
#include "tst_producao_regras.moc"
