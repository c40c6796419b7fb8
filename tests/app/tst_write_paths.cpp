// Every write the service takes has its way through the client's one write path, and the benches that drive
// the application hold every write they see to that path.
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "design/fonts/fonts.h"
#include "server/router.h"
#include "shared/widgets/app_mutation.h"
#include "support/app_over_standin.h"
#include "support/standin_fixture.h"
#include "support/uncounted_writes.h"
#include "support/wait.h"

#include <QJsonObject>
#include <QTest>
#include <map>
#include <set>

namespace {

// How the client counts a write while it is out, so that "Sair" waits for it and a failure after its
// screen closed is told app-wide.
enum class Path {
    Lane,     // a register's queued lane, named by its subject; outlives its screen
    Mutation, // the screen's AppMutation (busy state, intent key, messages)
    Tracked,  // PendingWrites::track in a screen's own flow, named by its subject
    Counted,  // PendingWrites::count: made by the client itself, nothing to tell
    SignIn,   // the sign-in and the token renewal: not counted, by design
};

struct Way {
    Path path;
    const char* where;
};

// Each write route of the service, with the way the client makes it. A route the service gains without a row
// here fails the test: a new write must say how it is counted.
const std::map<std::string, Way>& ways() {
    static const std::map<std::string, Way> table{
        {"POST /auth/login", {Path::SignIn, "sign-in screen"}},
        {"POST /auth/refresh", {Path::SignIn, "token renewal"}},
        {"PUT /conta", {Path::Mutation, "Ajustes › Empresa"}},
        {"POST /despesa-categorias", {Path::Lane, "Despesas variáveis"}},
        {"PUT /despesa-categorias/:id", {Path::Lane, "Despesas variáveis"}},
        {"DELETE /despesa-categorias/:id", {Path::Lane, "Despesas variáveis"}},
        {"PUT /ajustes/acerto-config", {Path::Lane, "Acertos e Bônus"}},
        {"POST /usuarios", {Path::Lane, "Usuários"}},
        {"PUT /usuarios/:id", {Path::Lane, "Usuários"}},
        {"DELETE /usuarios/:id", {Path::Lane, "Usuários"}},
        {"POST /usuarios/:id/regenerar-pin", {Path::Lane, "Usuários"}},
        {"POST /perfis", {Path::Lane, "Perfis"}},
        {"PUT /perfis/:id", {Path::Lane, "Perfis"}},
        {"DELETE /perfis/:id", {Path::Lane, "Perfis"}},
        {"PUT /perfis/:id/permissoes", {Path::Lane, "Permissões, one lane per profile"}},
        {"POST /ajustes/barcos-adm", {Path::Lane, "Alocações"}},
        {"PUT /ajustes/barcos-adm/:id", {Path::Lane, "Alocações"}},
        {"DELETE /ajustes/barcos-adm/:id", {Path::Lane, "Alocações"}},
        {"POST /ajustes/caixa-reservas", {Path::Lane, "Caixas e reservas"}},
        {"PUT /ajustes/caixa-reservas/:id", {Path::Lane, "Caixas e reservas"}},
        {"DELETE /ajustes/caixa-reservas/:id", {Path::Lane, "Caixas e reservas"}},
        {"POST /barcos", {Path::Lane, "Barcos Cadastro"}},
        {"PUT /barcos/:id", {Path::Lane, "Barcos Cadastro (save, deactivate)"}},
        {"POST /barcos/:id/foto", {Path::Lane, "Barcos Cadastro (photo)"}},
        {"POST /compradores", {Path::Lane, "Compradores"}},
        {"PUT /compradores/:id", {Path::Lane, "Compradores"}},
        {"DELETE /compradores/:id", {Path::Lane, "Compradores"}},
        {"POST /fornecedores", {Path::Lane, "Fornecedores"}},
        {"PUT /fornecedores/:id", {Path::Lane, "Fornecedores"}},
        {"DELETE /fornecedores/:id", {Path::Lane, "Fornecedores"}},
        {"POST /peixes", {Path::Lane, "Peixes"}},
        {"PUT /peixes/:id", {Path::Lane, "Peixes"}},
        {"DELETE /peixes/:id", {Path::Lane, "Peixes"}},
        {"POST /formas-pagamento", {Path::Lane, "Formas de pagamento"}},
        {"PUT /formas-pagamento/:id", {Path::Lane, "Formas de pagamento"}},
        {"DELETE /formas-pagamento/:id", {Path::Lane, "Formas de pagamento"}},
        {"POST /funcoes", {Path::Lane, "Funções"}},
        {"PUT /funcoes/:id", {Path::Lane, "Funções"}},
        {"DELETE /funcoes/:id", {Path::Lane, "Funções"}},
        {"POST /pescadores", {Path::Lane, "Pescadores"}},
        {"PUT /pescadores/:id", {Path::Lane, "Pescadores"}},
        {"DELETE /pescadores/:id", {Path::Lane, "Pescadores"}},
        {"POST /despesas-fixas-mensais", {Path::Lane, "Despesas fixas"}},
        {"PUT /despesas-fixas-mensais/:id", {Path::Lane, "Despesas fixas"}},
        {"DELETE /despesas-fixas-mensais/:id", {Path::Lane, "Despesas fixas"}},
        {"POST /contas-pagar/atualizar-vencidas", {Path::Counted, "the payables' list marks overdue ones"}},
        {"POST /contas-pagar/:id/solicitar-autorizacao", {Path::Mutation, "/pagar"}},
        {"POST /contas-pagar/:id/autorizar-pagamento", {Path::Mutation, "/pagar, dashboard approvals"}},
        {"POST /contas-pagar/:id/recusar-autorizacao", {Path::Mutation, "/pagar, dashboard approvals"}},
        {"POST /contas-pagar/:id/pagar", {Path::Mutation, "/pagar (pay dialog)"}},
        {"DELETE /contas-pagar/:id", {Path::Mutation, "/pagar"}},
        {"POST /contas-pagar/:id/reabrir", {Path::Mutation, "/pagar"}},
        {"POST /contas-pagar/pacotes-cheque", {Path::Mutation, "dashboard cheque card"}},
        {"POST /contas-receber/:id/receber", {Path::Mutation, "/receber (receive dialog)"}},
        {"POST /contas-receber/:id/reabrir", {Path::Mutation, "/receber"}},
        {"DELETE /contas-receber/:id", {Path::Mutation, "/receber"}},
        {"POST /caixa/acertos", {Path::Mutation, "box adjustment"}},
        {"POST /caixa/transferencias", {Path::Mutation, "box transfer"}},
        {"POST /caixa/emprestimos", {Path::Mutation, "box loan"}},
        {"POST /caixa-cheques/:id/compensar", {Path::Mutation, "dashboard cheque card"}},
        {"POST /acertos/fechar", {Path::Mutation, "settlement detail"}},
        {"POST /acertos/manutencao/fechar", {Path::Mutation, "maintenance closing"}},
        {"POST /viagens", {Path::Mutation, "/viagens"}},
        {"PATCH /viagens/:id", {Path::Mutation, "trip detail (edit, dates)"}},
        {"DELETE /viagens/:id", {Path::Mutation, "trip detail"}},
        {"POST /viagens/:id/iniciar", {Path::Mutation, "trip finance"}},
        {"POST /viagens/:id/encerrar-producao", {Path::Mutation, "production"}},
        {"POST /viagens/:id/largada", {Path::Tracked, "Produção (haul save)"}},
        {"PUT /viagens/:id/largadas/:lid", {Path::Tracked, "Produção (haul save)"}},
        {"DELETE /viagens/:id/largadas/:lid", {Path::Tracked, "Produção (haul delete)"}},
        {"POST /viagens/:id/conferencia", {Path::Mutation, "checking"}},
        {"PUT /viagens/:id/conferencia/:cid", {Path::Mutation, "checking"}},
        {"DELETE /viagens/:id/conferencia/:cid", {Path::Tracked, "Conferência (reopen)"}},
        {"POST /viagens/:id/fechar", {Path::Mutation, "trip finance"}},
        {"POST /viagens/:id/vendas", {Path::Mutation, "sale entry"}},
        {"PUT /viagens/:id/vendas/:vid", {Path::Mutation, "sale entry; Consolidação tracks its edit"}},
        {"DELETE /viagens/:id/vendas/:vid", {Path::Mutation, "sale entry; Consolidação tracks its delete"}},
        {"POST /viagens/:id/vendas/fechar", {Path::Mutation, "sale entry"}},
        {"POST /despesas", {Path::Mutation, "trip finance, stand-alone expense sheet"}},
        {"PUT /despesas/:id", {Path::Mutation, "trip finance"}},
        {"DELETE /despesas/:id", {Path::Mutation, "trip finance"}},
        {"POST /despesas/:id/aprovar", {Path::Mutation, "dashboard and reserve approvals"}},
        {"POST /despesas/:id/recusar", {Path::Mutation, "dashboard and reserve approvals"}},
        {"PUT /despesas/:id/manual", {Path::Mutation, "stand-alone expenses"}},
        {"DELETE /despesas/:id/manual", {Path::Mutation, "stand-alone expenses"}},
        {"POST /admin/importacao-dre/validar", {Path::Counted, "DRE import, validation"}},
        {"POST /admin/importacao-dre/importar", {Path::Tracked, "Importação DRE"}},
        {"POST /lgpd/exclusao", {Path::Tracked, "account deletion request"}},
        {"DELETE /lgpd/exclusao", {Path::Tracked, "Cancelamento da exclusão da conta"}},
        {"POST /lgpd/export-usuario", {Path::Counted, "data export"}},
    };
    return table;
}

std::vector<std::string> g_serviceRoutes;

void keepRoutes(standin::Router& router) {
    g_serviceRoutes = router.table().signatures();
}

} // namespace

class TstWritePaths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initAssets(); }

    // The service's write routes and the table name the same writes.
    void everyWriteOfTheServiceSaysHowItIsCounted() {
        StandinFixture::Config config;
        config.extraRoutes = &keepRoutes;
        StandinFixture standin(config);
        QStringList unnamed;
        std::set<std::string> writes;
        for (const std::string& route : g_serviceRoutes) {
            if (route.rfind("GET ", 0) == 0)
                continue;
            writes.insert(route);
            if (!ways().count(route))
                unnamed << QString::fromStdString(route);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable("writes without their way: " + unnamed.join(", ")));
        QStringList gone;
        for (const auto& [route, way] : ways())
            if (!writes.count(route))
                gone << QString::fromStdString(route);
        QVERIFY2(gone.isEmpty(),
                 qPrintable("rows for writes the service no longer takes: " + gone.join(", ")));
    }

    // The application's bench fails a test whose write leaves while nothing counts it, and lets one through
    // that the write path counts or that the test makes itself.
    void theBenchFailsAWriteOutsideThePath_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("fails");
        QTest::newRow("outside the path") << "outside" << true;
        QTest::newRow("counted") << "counted" << false;
        QTest::newRow("the test's own") << "direct" << false;
    }
    void theBenchFailsAWriteOutsideThePath() {
        QFETCH(QString, how);
        QFETCH(bool, fails);
        StandinFixture standin;
        AppOverStandin app(standin);
        signInThroughLoginScreen(*app.window, QStringLiteral("dono"));
        if (QTest::currentTestFailed())
            return;
        // A write the application counts while it is out hides any other then: the check is on an idle one.
        QTRY_COMPARE_WITH_TIMEOUT(PendingWrites::instance().count(), 0, 10000);
        const std::shared_ptr<HttpClient> client = app.container->read(httpClientProvider);
        const std::function<QCoro::Task<HttpResponse>()> enviar = [client] {
            return client->put(QStringLiteral("/conta"), HttpBody(QJsonObject{{"nome", "Pesqueira Teste"}}));
        };
        if (fails)
            QEXPECT_FAIL("", "a write nothing counts fails the running test", Continue);
        // Whatever the service answers: the bench judges the write as it leaves.
        const auto send = [&] {
            try {
                if (how == "counted")
                    testsupport::await(PendingWrites::count<HttpResponse>(enviar));
                else
                    testsupport::await(enviar());
            } catch (const std::exception&) {
            }
        };
        if (how == "direct") {
            const testsupport::DirectWrites direct;
            send();
        } else {
            send();
        }
        // With the expected failure still pending (the bench let the write through), this passing check is an
        // unexpected pass, which fails the test.
        QVERIFY(true);
        QCOMPARE(standin.requestCount("PUT", "/conta"), 1);
    }
};

QTEST_MAIN(TstWritePaths)
#include "tst_write_paths.moc"
