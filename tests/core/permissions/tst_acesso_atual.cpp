/*
 * Checks how a role, a permission map and an owner flag, each of which may still be loading or
 * have failed, settle into one access value. mapaEm builds the map's state from a name, and the
 * first table pairs those states with the two reload policies. The second table holds the map
 * fixed and varies the role and the owner flag. Both end by asking the resulting access for the
 * dashboard, which the map refuses, so the answer shows which source decided.
 */
#include "core/permissions/acesso_atual.h"

#include <QTest>

namespace {

// The flag refuses the whole module, which the finance role's defaults open. Whether the map was
// used therefore shows in the answer and not just in the stored value.
const PermissionMap kMapa{{QStringLiteral("painel"), false}};

// The holder's states by name; every one that carries a value carries kMapa.
AsyncValue<PermissionMap> mapaEm(const QString& estado) {
    const auto lido = AsyncValue<PermissionMap>::data(kMapa);
    // The failure is derived from the successful read, so it still carries the old value. The
    // state built with error() at the end has none.
    const auto falhou = lido.failedWith(QStringLiteral("Erro"), {});
    if (estado == u"carregando")
        return AsyncValue<PermissionMap>::loading();
    if (estado == u"lido")
        return lido;
    if (estado == u"relendo")
        return lido.reloading();
    if (estado == u"falhou")
        return falhou;
    if (estado == u"relendo após falha")
        return falhou.reloading();
    if (estado == u"falhou sem valor")
        return AsyncValue<PermissionMap>::error(QStringLiteral("Erro"));
    // qFatal aborts the run, so a misspelt state in a row cannot pass as some other state.
    qFatal("unknown state");
}

} // namespace

class TstAcessoAtual : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mapaSegueAPolitica_data() {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<bool>("manter");
        QTest::addColumn<bool>("comMapa");
        QTest::newRow("first read, drop") << "carregando" << false << false;
        QTest::newRow("first read, keep") << "carregando" << true << false;
        QTest::newRow("read, drop") << "lido" << false << true;
        QTest::newRow("read, keep") << "lido" << true << true;
        // Here the policies part. Dropping the map during a reload leaves the finance defaults,
        // which open the dashboard; keeping it leaves the map's false in force, which closes it.
        QTest::newRow("reloading, drop") << "relendo" << false << false;
        QTest::newRow("reloading, keep") << "relendo" << true << true;
        // A failed read counts as no map under both: the role's defaults decide.
        QTest::newRow("failed keeping its value, drop") << "falhou" << false << false;
        QTest::newRow("failed keeping its value, keep") << "falhou" << true << false;
        // Keeping a map through a reload applies after a good read. After a failure the old value
        // stays out of use even though the state still carries it.
        QTest::newRow("reloading after a failure, keep") << "relendo após falha" << true << false;
        QTest::newRow("failed without value, keep") << "falhou sem valor" << true << false;
    }
    void mapaSegueAPolitica() {
        QFETCH(QString, estado);
        QFETCH(bool, manter);
        QFETCH(bool, comMapa);
        // The role is already read in each row, so a difference in the result comes from the map's
        // state or the policy.
        const AcessoUsuario a =
            acessoDe(AsyncValue<std::optional<QString>>::data(QStringLiteral("financeiro")), mapaEm(estado),
                     manter ? MapaEmRecarga::Manter : MapaEmRecarga::Descartar);
        QCOMPARE(a.permissoes.has_value(), comMapa);
        if (comMapa)
            QCOMPARE(*a.permissoes, kMapa);
        // The map's explicit "no" wins over the role's default "yes" only while the map counts.
        QCOMPARE(a.pode(AppPermissions::painelVer), !comMapa);
    }

    void papelEDono_data() {
        QTest::addColumn<QString>("papel"); // "-" loading, "!" failed, "0" no role
        QTest::addColumn<QString>("dono");  // "-" loading, "!" failed, "1"/"0", "" not read
        QTest::addColumn<QString>("papelLido");
        QTest::addColumn<bool>("donoLido");
        QTest::newRow("role and owner read") << "financeiro"
                                             << "1"
                                             << "financeiro" << true;
        // A role still loading, absent or failed ends as the empty text in each case, so the
        // access value does not tell the three apart.
        QTest::newRow("role loading") << "-"
                                      << "0"
                                      << "" << false;
        QTest::newRow("no role") << "0"
                                 << "0"
                                 << "" << false;
        QTest::newRow("role failed") << "!"
                                     << "0"
                                     << "" << false;
        QTest::newRow("owner loading reads as not the owner") << "mestre"
                                                              << "-"
                                                              << "mestre" << false;
        QTest::newRow("owner failed reads as not the owner") << "mestre"
                                                             << "!"
                                                             << "mestre" << false;
        QTest::newRow("owner flag not asked for") << "mestre"
                                                  << ""
                                                  << "mestre" << false;
    }
    void papelEDono() {
        QFETCH(QString, papel);
        QFETCH(QString, dono);
        QFETCH(QString, papelLido);
        QFETCH(bool, donoLido);
        using Papel = AsyncValue<std::optional<QString>>;
        // The one-character marks stand for states, and any other text is taken as a role that was
        // read.
        const Papel p = papel == u"-"   ? Papel::loading()
                        : papel == u"!" ? Papel::error(QStringLiteral("Erro"))
                        : papel == u"0" ? Papel::data(std::nullopt)
                                        : Papel::data(papel);
        // An empty mark also lands in the last branch, as false, but that value is not used: the
        // call below passes a null pointer instead.
        const AsyncValue<bool> d = dono == u"-"   ? AsyncValue<bool>::loading()
                                   : dono == u"!" ? AsyncValue<bool>::error(QStringLiteral("Erro"))
                                                  : AsyncValue<bool>::data(dono == u"1");
        // The map is always read and refuses the dashboard, so in these rows the owner flag is the
        // one way in.
        const AcessoUsuario a = acessoDe(p, AsyncValue<PermissionMap>::data(kMapa), MapaEmRecarga::Descartar,
                                         dono.isEmpty() ? nullptr : &d);
        QCOMPARE(a.papel, papelLido);
        QCOMPARE(a.dono, donoLido);
        // The owner passes a check the map refuses only when the check counts the owner.
        QCOMPARE(a.pode(AppPermissions::painelVer, true), donoLido);
        QVERIFY(!a.pode(AppPermissions::painelVer, false));
    }
};

QTEST_APPLESS_MAIN(TstAcessoAtual)
#include "tst_acesso_atual.moc"
