#include "server/auth.h"
#include "server/permissions.h"
#include "server/router.h"
#include "standin_client.h"
#include "support/standin_fixture.h"

#include <QJsonDocument>
#include <QtTest>

using standin::perm::Target;

namespace {

// A probe route that asks requirePermission for the target in its query.
void addProbe(standin::Router& router) {
    router.get("/teste/permissao", [](standin::Request& req) {
        standin::requirePermission(req, req.query("modulo").value_or(""), req.query("tela").value_or(""),
                                   req.query("acao").value_or(""), req.query("admin").has_value());
        return standin::jsonReply(QJsonObject{{"ok", true}});
    });
}

QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TstStandinPermissoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        StandinFixture::Config config;
        config.extraRoutes = &addProbe;
        fixture_ = std::make_unique<StandinFixture>(config);
    }
    void cleanupTestCase() { fixture_.reset(); }

    // The decision rules themselves, on the cases that separate them.
    void decision_data() {
        QTest::addColumn<QString>("map"); // "none" for no map
        QTest::addColumn<QString>("papel");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("adminOnly");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("owner with operador role, admin only") << "none"
                                                              << "operador" << true << "ajustes"
                                                              << ""
                                                              << "ver" << true << true;
        QTest::newRow("Admin Principal") << "{}"
                                         << " Admin Principal " << false << "ajustes"
                                         << ""
                                         << "ver" << true << true;
        QTest::newRow("admin only refused to financeiro") << "none"
                                                          << "financeiro" << false << "ajustes"
                                                          << ""
                                                          << "ver" << true << false;
        QTest::newRow("Sócio painel ver") << "none"
                                          << "Sócio" << false << "painel"
                                          << "caixa-13"
                                          << "ver" << false << true;
        QTest::newRow("Sócio painel montar_pacote") << "none"
                                                    << "Sócio" << false << "painel"
                                                    << "caixa-cheque"
                                                    << "montar_pacote" << false << false;
        QTest::newRow("socio exporta relatorio") << "none"
                                                 << "socio" << false << "relatorios"
                                                 << "rel-anual"
                                                 << "exportar" << false << true;
        QTest::newRow("socio cadastros criar") << "none"
                                               << "socio" << false << "cadastros"
                                               << "peixes"
                                               << "criar" << false << false;
        QTest::newRow("financeiro module refused") << R"({"financeiro": false})"
                                                   << "financeiro" << false << "financeiro"
                                                   << "pagar"
                                                   << "ver" << false << false;
        QTest::newRow("financeiro refused, relatorios default") << R"({"financeiro": false})"
                                                                << "financeiro" << false << "relatorios"
                                                                << "rel-barco"
                                                                << "ver" << false << true;
        QTest::newRow("lone grant") << R"({"financeiro": {"pagar": {"aprovar": true}}})"
                                    << "operador" << false << "financeiro"
                                    << "pagar"
                                    << "aprovar" << false << true;
        QTest::newRow("lone grant, other action by default")
            << R"({"financeiro": {"pagar": {"aprovar": true}}})"
            << "operador" << false << "financeiro"
            << "pagar"
            << "pagar" << false << false;
        QTest::newRow("empty map, role without defaults") << "{}"
                                                          << "tripulante" << false << "painel"
                                                          << ""
                                                          << "ver" << false << false;
        QTest::newRow("no map, role without defaults, painel") << "none"
                                                               << "tripulante" << false << "painel"
                                                               << "acerto"
                                                               << "ver" << false << true;
        QTest::newRow("no map, role without defaults, vendas") << "none"
                                                               << "tripulante" << false << "vendas"
                                                               << "viagens"
                                                               << "ver" << false << false;
        QTest::newRow("blank role, no map: refused") << "none"
                                                     << "  " << false << "painel"
                                                     << ""
                                                     << "ver" << false << false;
        QTest::newRow("blank role, explicit grant") << R"({"vendas": true})"
                                                    << "" << false << "vendas"
                                                    << "viagens"
                                                    << "ver" << false << true;
        QTest::newRow("painel module, one true action") << R"({"painel": {"saldo-caixa": {"ver": false},
                                                            "kpi-pagar": {"ver": true}}})"
                                                        << "mestre" << false << "painel"
                                                        << ""
                                                        << "ver" << false << true;
        QTest::newRow("painel module, all false") << R"({"painel": {"saldo-caixa": {"ver": false}}})"
                                                  << "financeiro" << false << "painel"
                                                  << ""
                                                  << "ver" << false << false;
        QTest::newRow("alias viagens -> vendas") << R"({"vendas": {"viagens": {"criar": true}}})"
                                                 << "operador" << false << "viagens"
                                                 << "viagens"
                                                 << "criar" << false << true;
        QTest::newRow("alias dashboard -> painel") << "none"
                                                   << "mestre" << false << "dashboard"
                                                   << ""
                                                   << "ver" << false << false;
        QTest::newRow("financeiro fecha viagem") << "none"
                                                 << "financeiro" << false << "financeiro"
                                                 << "viagem-financeiro"
                                                 << "fechar" << false << true;
        QTest::newRow("financeiro exclui pagar") << "none"
                                                 << "financeiro" << false << "financeiro"
                                                 << "pagar"
                                                 << "excluir" << false << false;
        QTest::newRow("financeiro aprova saida") << "none"
                                                 << "financeiro" << false << "financeiro"
                                                 << "caixa"
                                                 << "aprovar_saida" << false << true;
        QTest::newRow("financeiro despesas fixas") << "none"
                                                   << "financeiro" << false << "financeiro"
                                                   << "despesas-fixas"
                                                   << "lancar" << false << false;
        QTest::newRow("mestre acerto fechado") << "none"
                                               << "mestre" << false << "relatorios"
                                               << "acerto-fechado"
                                               << "ver" << false << true;
        QTest::newRow("operador acerto fechado") << "none"
                                                 << "operador" << false << "relatorios"
                                                 << "acerto-fechado"
                                                 << "ver" << false << false;
    }
    void decision() {
        QFETCH(QString, map);
        QFETCH(QString, papel);
        QFETCH(bool, owner);
        QFETCH(QString, modulo);
        QFETCH(QString, tela);
        QFETCH(QString, acao);
        QFETCH(bool, adminOnly);
        QFETCH(bool, allowed);
        std::optional<QJsonObject> m;
        if (map != QLatin1String("none"))
            m = QJsonDocument::fromJson(map.toUtf8()).object();
        QCOMPARE(standin::perm::hasPermission(m, Target{modulo, tela, acao, adminOnly}, papel, owner),
                 allowed);
    }

    void permissoesMeSendsTheProfileMap_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("operador") << "operador"
                                  << parse(R"({"vendas": {"viagens": {"ver": true, "criar": false},
                                     "producao": {"ver": true, "lancar": true},
                                     "conferencia": {"ver": true, "confirmar": true}}})");
        QTest::newRow("operador2") << "operador2" << QJsonObject{};
        QTest::newRow("financeiro2") << "financeiro2" << parse(R"({"financeiro": false})");
        QTest::newRow("operador3") << "operador3" << parse(R"({"financeiro": {"pagar": {"aprovar": true}}})");
        QTest::newRow("sempapel") << "sempapel" << QJsonObject{};
    }
    void permissoesMeSendsTheProfileMap() {
        QFETCH(QString, usuario);
        QFETCH(QJsonObject, expected);
        const Answer a =
            call(fixture_->port(), "GET", "/v1/permissoes/me", {}, tokenOf(fixture_->port(), usuario));
        QCOMPARE(a.status, 200);
        QVERIFY(a.object().value("permissoes").isObject());
        QCOMPARE(a.object().value("permissoes").toObject(), expected);
    }

    void requirePermissionOverHttp_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::newRow("dono, admin only") << "dono"
                                          << "modulo=ajustes&acao=ver&admin=1" << 200;
        QTest::newRow("admin, cadastros") << "admin"
                                          << "modulo=cadastros&tela=peixes&acao=excluir" << 200;
        QTest::newRow("operador refused criar by map") << "operador"
                                                       << "modulo=vendas&tela=viagens&acao=criar" << 403;
        QTest::newRow("operador ver by map") << "operador"
                                             << "modulo=vendas&tela=viagens&acao=ver" << 200;
        QTest::newRow("operador default viagem-financeiro")
            << "operador"
            << "modulo=financeiro&tela=viagem-financeiro&acao=lancar" << 200;
        QTest::newRow("operador default pagar") << "operador"
                                                << "modulo=financeiro&tela=pagar&acao=ver" << 403;
        QTest::newRow("operador2 empty map, defaults") << "operador2"
                                                       << "modulo=vendas&tela=producao&acao=lancar" << 200;
        QTest::newRow("financeiro2 module refused") << "financeiro2"
                                                    << "modulo=financeiro&tela=pagar&acao=ver" << 403;
        QTest::newRow("financeiro2 relatorios default")
            << "financeiro2"
            << "modulo=relatorios&tela=rel-anual&acao=exportar" << 200;
        QTest::newRow("financeiro map refuses excluir") << "financeiro"
                                                        << "modulo=financeiro&tela=pagar&acao=excluir" << 403;
        QTest::newRow("financeiro admin only") << "financeiro"
                                               << "modulo=ajustes&acao=ver&admin=1" << 403;
        QTest::newRow("mestre no financeiro screen") << "mestre"
                                                     << "modulo=financeiro&tela=financeiro&acao=ver" << 403;
        QTest::newRow("tripulante empty map") << "tripulante"
                                              << "modulo=painel&acao=ver" << 403;
        QTest::newRow("sem papel") << "sempapel"
                                   << "modulo=painel&acao=ver" << 403;
        QTest::newRow("socio painel ver") << "socio"
                                          << "modulo=painel&tela=caixa-13&acao=ver" << 200;
    }
    void requirePermissionOverHttp() {
        QFETCH(QString, usuario);
        QFETCH(QString, query);
        QFETCH(int, status);
        const Answer a = call(fixture_->port(), "GET", "/v1/teste/permissao?" + query.toStdString(), {},
                              tokenOf(fixture_->port(), usuario));
        QCOMPARE(a.status, status);
        if (status == 403) {
            QVERIFY(a.object().value("message").toString().contains(QStringLiteral("permiss")));
            QVERIFY(!a.object().contains("error")); // not mistaken for a closed account
        }
    }

private:
    std::unique_ptr<StandinFixture> fixture_;
};

QTEST_MAIN(TstStandinPermissoes)
#include "tst_standin_permissoes.moc"
