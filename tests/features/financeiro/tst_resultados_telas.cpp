// The trip statement (DRE) and the consolidated screens: their number readers and texts as tables, then
// both screens against the stand-in over HTTP, whose figures must be the ledger's.
#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/storage/preferences.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/presentation/resultados/consolidado_screen.h"
#include "features/financeiro/presentation/resultados/dre_screen.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_page_scaffold.h"
#include "store/store.h"
#include "support/signed_in.h"
#include "support/wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// Text that fails to parse gives an empty object instead of an error, so a typo in a literal shows
// up as missing lists and zero totals in the checks that follow.
QJsonObject jsonDe(const char* texto) {
    return QJsonDocument::fromJson(QByteArray(texto)).object();
}

// The search goes through all descendants, hidden ones too, and gives an empty list when nothing
// has the name. Callers compare whole lists, so the order of the labels in the widget tree counts
// as well as their texts.
QStringList textos(QWidget* raiz, const QString& nome) {
    QStringList out;
    for (auto* l : raiz->findChildren<QLabel*>(nome))
        out << l->text();
    return out;
}

// A missing label comes back as a marker text, so the comparison fails with a readable message
// instead of following a null pointer.
QString texto(QWidget* raiz, const QString& nome) {
    auto* l = raiz->findChild<QLabel*>(nome);
    return l ? l->text() : QStringLiteral("<none>");
}

// A window signed in on a stand-in with the demo organisation, and a container wired as the app wires it.
struct Harness : testsupport::SignedInWindow {
    Harness() : SignedInWindow(QStringLiteral("admin")) {
        installShellPageBars();
        start();
    }
    standin::Store& store() { return fixture.server().store(); }
    // Picks the trip with the lowest seq in the admin's account, so the choice does not depend on
    // the order the rows happen to come in.
    QString umaViagem() {
        return store()
            .scalar("SELECT v.id FROM viagens v JOIN usuarios u ON u.conta_id = v.conta_id "
                    "WHERE u.login = 'admin' ORDER BY v.seq LIMIT 1")
            .toString();
    }
};

} // namespace

class TstResultadosTelas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each value is wrapped in a one-element array because a JSON document needs an array or an
    // object at its top level; the test then takes element 0.
    void dreNumero_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("esperado");
        QTest::newRow("number") << "[1234.5]" << 1234.5;
        QTest::newRow("text with a point") << "[\"1234.5\"]" << 1234.5;
        // Only a point counts as the decimal mark. An amount written the Brazilian way reads as
        // zero, not as 1234.5, and the totals further down rely on the same rule.
        QTest::newRow("text with a comma") << "[\"1.234,50\"]" << 0.0;
        QTest::newRow("null") << "[null]" << 0.0;
        QTest::newRow("bool") << "[true]" << 0.0;
        QTest::newRow("not a number") << "[\"abc\"]" << 0.0;
        QTest::newRow("negative text") << "[\"-20\"]" << -20.0;
    }
    void dreNumero() {
        QFETCH(QString, json);
        QFETCH(double, esperado);
        const QJsonValue v = QJsonDocument::fromJson(json.toUtf8()).array().at(0);
        // For doubles this comparison allows a tiny relative difference, but against 0.0 it leaves
        // no room, so the unreadable rows must give exactly zero.
        QCOMPARE(dre::numero(v), esperado);
    }

    void dreSaldoCorreEntreSecoes() {
        // Variable 100, then fixed 50 and a refund of -20: one balance across both sections.
        const dre::Valores v = dre::valoresDe(jsonDe(R"({
            "despesas_variaveis": [{"categoria": "Diesel", "descricao": "Saída", "valor": 100}, 7, null],
            "despesas_fixas": [{"categoria": "Seguro", "valor": "50"}, {"valor": -20}],
            "receitas": [{"categoria": "Venda", "valor": 0}, {"categoria": "Venda 2", "valor": 300}],
            "total_despesas": "999", "total_receitas": "1.234,50"})"));
        // The balance starts at zero and each expense is taken from it: 0 - 100 = -100, then -100
        // - 50 = -150, then -150 + 20 = -130. The second section carries on from the first only
        // because both go into one call.
        const QList<dre::Linha> despesas = dre::linhas(
            {{"V", v.despesasVariaveis, dre::Tipo::Despesa}, {"F", v.despesasFixas, dre::Tipo::Despesa}});
        QCOMPARE(despesas.size(), 3); // what is not a map is skipped
        QCOMPARE(despesas[0].saldoTexto, QString("- R$ 100,00"));
        QCOMPARE(despesas[0].valorTexto, QString("R$ 100,00"));
        QCOMPARE(despesas[1].saldoTexto, QString("- R$ 150,00"));
        // The section is the index in the list handed to the call, so the fixed expenses are 1.
        QCOMPARE(despesas[1].secao, 1);
        QCOMPARE(despesas[2].valorTexto, QString("—"));           // a negative expense shows a dash...
        QCOMPARE(despesas[2].saldoTexto, QString("- R$ 130,00")); // ...and raises the balance
        // A missing category becomes an empty text, while a missing description stays absent, so
        // the two have to be tested differently.
        QCOMPARE(despesas[2].item.categoria, QString());
        QVERIFY(!despesas[1].item.descricao.has_value());
        QCOMPARE(*despesas[0].item.descricao, QString("Saída"));
        // A separate call starts a new balance: the receipts begin at zero, not at the -130 where
        // the expenses ended, and here amounts are added.
        const QList<dre::Linha> receitas = dre::linhas({{"R", v.receitas, dre::Tipo::Receita}});
        // A zero amount shows the dash too, yet the line is kept and still carries a balance.
        QCOMPARE(receitas[0].valorTexto, QString("—"));
        QCOMPARE(receitas[0].saldoTexto, QString("R$ 0,00"));
        QCOMPARE(receitas[1].saldoTexto, QString("R$ 300,00"));
        // The totals are the statement's, not the lines' sums.
        QCOMPARE(v.totalDespesas.valor(), 999.0);
        // The comma text reads as zero, and it stays zero although the receipt lines add up to
        // 300; nothing falls back to the sum.
        QCOMPARE(v.totalReceitas.valor(), 0.0);
    }

    void dreLiquido_data() {
        QTest::addColumn<double>("receitas");
        QTest::addColumn<double>("despesas");
        QTest::addColumn<QString>("texto");
        QTest::newRow("loss") << 1000.0 << 1500.0 << "- R$ 500,00";
        // The sign comes from the amount before rounding: 0 - 0.004 is below zero, so the minus
        // stays although the digits round to 0,00.
        QTest::newRow("tiny loss keeps its sign") << 0.0 << 0.004 << "- R$ 0,00";
        QTest::newRow("zero") << 10.0 << 10.0 << "R$ 0,00";
    }
    void dreLiquido() {
        QFETCH(double, receitas);
        QFETCH(double, despesas);
        QFETCH(QString, texto);
        // The line lists stay empty, so the expected net can come only from the two totals.
        dre::Valores v;
        v.totalReceitas = Dinheiro(receitas);
        v.totalDespesas = Dinheiro(despesas);
        QCOMPARE(dre::saldoTexto(dre::liquido(v)), texto);
    }

    void consolidadoLeitura() {
        // Zero takes the singular here, as one does; the plural starts at two.
        QCOMPARE(consolidado::viagensTexto(0), QString("0 viagem"));
        QCOMPARE(consolidado::viagensTexto(1), QString("1 viagem"));
        QCOMPARE(consolidado::viagensTexto(2), QString("2 viagens"));
        // The widths sit inside each range, not on its edge: the step to three columns lies
        // somewhere above 700 and up to 1300, the step to four above 1300 and up to 1440.
        QCOMPARE(consolidado::colunas(700), 2);
        QCOMPARE(consolidado::colunas(1300), 3);
        QCOMPARE(consolidado::colunas(1440), 4);

        // An empty answer is a valid input and reads as zeros and no boats.
        const consolidado::Leitura vazio = consolidado::ler({});
        QCOMPARE(fmtBrlCompacto(vazio.receitas, FormaCompacta::MilhaoMilReais), QString("R$ 0,00"));
        QVERIFY(vazio.porBarco.isEmpty());

        const consolidado::Leitura l = consolidado::ler(
            jsonDe(R"({"totais": {"receitas": "1500.75", "resultado": "1.500,75", "a_pagar": null},
                       "por_barco": [3, {"receita": 125000, "viagens": 1, "lucro": -800},
                                     {"barco": "Netuno", "viagens": 2.9}]})")
                .toVariantMap());
        // The compact form drops the decimals of the thousands: 1500.75 is about 1.5 thousand and
        // shows as 2k.
        QCOMPARE(fmtBrlCompacto(l.receitas, FormaCompacta::MilhaoMilReais), QString("R$ 2k"));
        QCOMPARE(fmtBrlCompacto(l.resultado, FormaCompacta::MilhaoMilReais), QString("R$ 0,00"));
        // The bare 3 is skipped, leaving two boats; the one without a name is kept with an empty
        // name.
        QCOMPARE(l.porBarco.size(), 2);
        QCOMPARE(l.porBarco[0].barco, QString());
        QCOMPARE(l.porBarco[0].viagens, 1);
        QCOMPARE(l.porBarco[1].barco, QString("Netuno"));
        // A fractional count is cut, not rounded: 2.9 gives 2.
        QCOMPARE(l.porBarco[1].viagens, 2);
    }

    void dreSemViagemPedeUmaViagem() {
        Harness h;
        // The screen is declared after the harness, so it is destroyed first and leaves its parent
        // window before that window goes. Turning the order round would have the window delete a
        // screen that lives on the stack.
        DreScreen s(*h.container, h.router, std::nullopt, &h.window);
        s.show();
        auto* vazio = s.findChild<AppEmptyState*>("vazio");
        // isVisibleTo asks whether the widget would show if the screen did, so the check does not
        // depend on the parent window being open.
        QVERIFY(vazio && vazio->isVisibleTo(&s));
        QCOMPARE(vazio->message(), QString("Abra uma viagem para ver o DRE."));
        QCOMPARE(s.findChild<AppPageScaffold*>()->subtitle(), QString("Nenhuma viagem selecionada"));
        // Never loading, the section never makes its loading look.
        const auto* carregando = s.findChild<QWidget*>("carregando");
        QVERIFY(!carregando || !carregando->isVisibleTo(&s));
        QCOMPARE(h.fixture.requestCount("GET", "/viagens"), 0);
    }

    void dreMostraOsNumerosDoServico() {
        Harness h;
        const QString id = h.umaViagem();
        QVERIFY(!id.isEmpty());
        DreScreen s(*h.container, h.router, id, &h.window);
        s.resize(1280, 800);
        s.show();
        // The wait runs the event loop, which the HTTP reply needs in order to arrive. The checks
        // below start only once the expense table exists.
        QTRY_VERIFY(s.findChild<QWidget*>("tabelaDespesas"));
        // The service's own statement, read apart from the screen.
        const QJsonObject json = testsupport::await(h.container->future(viagemDreProvider(id))).json;
        const dre::Valores v = dre::valoresDe(json);
        QCOMPARE(textos(&s, "total"),
                 QStringList({fmtBrlPrefixed(v.totalDespesas), fmtBrlPrefixed(v.totalReceitas)}));
        QCOMPARE(texto(&s, "liquido"), fmtBrlSigned(v.totalReceitas - v.totalDespesas));
        QCOMPARE(textos(&s, "saldo").size(),
                 v.despesasVariaveis.size() + v.despesasFixas.size() + v.receitas.size());
        // Two headers against three section titles: the variable and fixed expenses share the one
        // "Despesa" header.
        QCOMPARE(textos(&s, "cabecalhoTipo"), QStringList({"Despesa", "Receita"}));
        QCOMPARE(textos(&s, "secao"), QStringList({"Despesas Variáveis", "Despesas Fixas", "Receitas"}));
        const QString numero = h.store().scalar("SELECT numero FROM viagens WHERE id = ?", {id}).toString();
        // Waited for on its own, since a table on screen does not prove that the trip's number has
        // arrived too.
        QTRY_COMPARE(s.findChild<AppPageScaffold*>()->subtitle(), "Viagem " + numero);
    }

    void dreFalhaMostraOTexto() {
        Harness h;
        const QString id = h.umaViagem();
        // The fault has to be in place before the screen is built, or its first read could
        // succeed.
        h.fixture.failWith("GET", "/viagens/" + id + "/dre", 500, QJsonObject{{"detail", "x"}});
        DreScreen s(*h.container, h.router, id, &h.window);
        s.show();
        // The failure is the kit's error state with the holder's text, never the empty state.
        // Made when the failure is first shown.
        AppErrorState* erro = nullptr;
        // The assignment sits inside the condition so that every poll searches again; the pointer
        // found last is the one the checks below use.
        QTRY_VERIFY((erro = s.findChild<AppErrorState*>()) && erro->isVisibleTo(&s));
        QVERIFY(!erro->text().startsWith("Exception: "));
        QVERIFY(!s.findChild<AppEmptyState*>("vazio")->isVisibleTo(&s));
        QVERIFY(erro->retryButton());
    }

    void consolidadoMostraOsTotaisDoServico() {
        Harness h;
        ConsolidadoScreen s(*h.container, h.router, &h.window);
        s.resize(1280, 800);
        s.show();
        QTRY_VERIFY(s.findChild<QWidget*>("consolidado")->isVisibleTo(&s));
        QTRY_VERIFY(!textos(&s, "barco").isEmpty());
        const consolidado::Leitura l =
            consolidado::ler(testsupport::await(h.container->future(financeiroConsolidadoProvider)));
        // Every tile names its figure label "valor", so the search has to start from the tile and
        // not from the screen.
        const auto kpi = [&](const char* nome) {
            return s.findChild<QWidget*>(nome)->findChild<QLabel*>("valor")->text();
        };
        QCOMPARE(kpi("kpiReceitas"), fmtBrlCompacto(l.receitas, FormaCompacta::MilhaoMilReais));
        QCOMPARE(kpi("kpiResultado"), fmtBrlCompacto(l.resultado, FormaCompacta::MilhaoMilReais));
        QCOMPARE(kpi("kpiPagar"), fmtBrlCompacto(l.aPagar, FormaCompacta::MilhaoMilReais));
        QCOMPARE(kpi("kpiReceber"), fmtBrlCompacto(l.aReceber, FormaCompacta::MilhaoMilReais));
        QStringList nomes, lucros;
        for (const auto& b : l.porBarco) {
            nomes << b.barco;
            // The boats' profits use a different compact form from the tiles above, so the
            // expected texts must be built with that one.
            lucros << fmtBrlCompacto(b.lucro, FormaCompacta::MilReais);
        }
        QCOMPARE(textos(&s, "barco"), nomes); // in the service's order
        QCOMPARE(textos(&s, "lucro"), lucros);
        const QVariant conta = h.store().scalar("SELECT conta_id FROM usuarios WHERE login = 'admin'");
        // Ties the list to the database: as many boats as the account owns, so one left out by the
        // service would be noticed.
        QCOMPARE(nomes.size(),
                 h.store().scalar("SELECT COUNT(*) FROM barcos WHERE conta_id = ?", {conta}).toInt());
        // "A pagar" opens the payables.
        QTest::mouseClick(s.findChild<QWidget*>("kpiPagar"), Qt::LeftButton);
        QCOMPARE(h.router.currentLocation(), QString("/pagar"));
    }

    void consolidadoFalhaMostraErroEZeros() {
        Harness h;
        h.fixture.failWith("GET", "/financeiro/consolidado", 500, QJsonObject{});
        ConsolidadoScreen s(*h.container, h.router, &h.window);
        s.resize(1280, 800);
        s.show();
        // The label is looked up before it is asked about, so a poll that runs before it exists
        // counts as not yet instead of following a null pointer.
        QTRY_VERIFY(s.findChild<QLabel*>("erro") && s.findChild<QLabel*>("erro")->isVisibleTo(&s));
        // The failure's text as the holder the screen watches has it, unchanged.
        QCOMPARE(s.findChild<QLabel*>("erro")->text(),
                 h.container->read(financeiroConsolidadoProvider).error());
        QVERIFY(!s.findChild<QLabel*>("erro")->text().startsWith("Exception: "));
        // With no figures to show, the tile falls back to the same zero text that an empty answer
        // gives.
        QCOMPARE(s.findChild<QWidget*>("kpiReceitas")->findChild<QLabel*>("valor")->text(),
                 QString("R$ 0,00"));
        QVERIFY(s.findChild<QWidget*>("semBarcos")->isVisibleTo(&s));
        // "Tentar novamente" reads the figures again.
        h.fixture.clearFaults();
        auto* retry = s.findChild<QPushButton*>("tentarNovamente");
        QVERIFY(retry && retry->isVisibleTo(&s));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(!s.findChild<QLabel*>("erro")->isVisibleTo(&s));
        // The error leaves as the read starts; the service sees the request a moment later.
        QTRY_COMPARE(h.fixture.requestCount("GET", "/financeiro/consolidado"), 1);
    }
};

// Creates the application object and runs the private slots in the order they are declared, each
// table test once per row of its _data slot. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TstResultadosTelas)
#include "tst_resultados_telas.moc"
