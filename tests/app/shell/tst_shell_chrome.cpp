/*
 * Exercises the application frame: the quick actions, the search, the boat choice, the data
 * refresh, and the sidebar, hover panel, bars and dialogs as they appear in real windows. Pure
 * functions are called directly with hand-made sources. The widget tests build a ProviderContainer
 * from chromeOverrides(), which swaps storage, session and data providers for in-memory ones, and
 * then drive a QuillmarApp or a ShellWindow through its router and simulated input. Boats,
 * suppliers and buyers come from file-level lists that the fakes read when they build, so a test
 * fills them before its container first reads them. Builds are tallied in one shared map, which
 * the refresh test clears and compares before and after.
 */
#include "app/quillmar_app.h"
#include "app/shell/app_shell.h"
#include "app/shell/shell_logic.h"
#include "app/shell/shell_navigation.h"
#include "app/shell/shell_side_panel.h"
#include "app/shell/shell_sidebar.h"
#include "app/shell/shell_widgets.h"
#include "app/wrapper_chain.h"
#include "core/auth/session_providers.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/fake_financeiro_repository.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/widgets/app_page_bars.h"
#include "shared/widgets/app_snackbar.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QVariantMap>

namespace {

// Only id and name are set; the other fields keep their defaults, which is enough for the selector
// and the search.
Barco barco(const QString& id, const QString& nome) {
    Barco b;
    b.id = id;
    b.nome = nome;
    return b;
}

// The id is derived from the number, so viagem(12) has the id "v12" and a detail route can be told
// apart from one built on the number. The status is fixed to EmViagem, which the search test
// expects to read back as "em viagem".
Viagem viagem(int numero, std::optional<QString> obs = std::nullopt) {
    Viagem v;
    v.id = QStringLiteral("v%1").arg(numero);
    v.numero = numero;
    v.status = EtapaViagem::EmViagem;
    v.observacoes = std::move(obs);
    return v;
}

// Counts builds per holder, so a test sees which holders an action invalidated.
QMap<QString, int>& builds() {
    // The map lives for the whole run and init() does not empty it. A test that relies on the
    // counts has to clear it or take a snapshot first.
    static QMap<QString, int> counts;
    return counts;
}

// These three lists are copied out when a fake provider builds, not when the overrides are made.
// Changing one later leaves a list that a container has already loaded as it was, until that
// provider is rebuilt.
QList<Barco> g_barcos;
QList<FornecedorApiItem> g_fornecedores;
QList<CompradorApiItem> g_compradores;

// Serves whatever g_barcos holds at the moment of the build, and counts the build under "barcos".
class FixedBarcos : public BarcosNotifier {
public:
    QCoro::Task<QList<Barco>> build(Ref) override {
        ++builds()[QStringLiteral("barcos")];
        co_return g_barcos;
    }
};
// Stays empty on purpose of the tests' data: the trips that the search dialog finds come from the
// viagensAcertoProvider override instead. Its use here is the build count.
class FixedViagens : public ViagensNotifier {
public:
    QCoro::Task<QList<Viagem>> build(Ref) override {
        ++builds()[QStringLiteral("viagens")];
        co_return QList<Viagem>{};
    }
};
// One instance exists per boat key, and each counts under its own name: "pagar:b1" for boat b1,
// "pagar:-" for the key without a boat. That lets the refresh test see which keys were rebuilt.
class CountingPagar : public ContasPagarNotifier {
public:
    using ContasPagarNotifier::ContasPagarNotifier;
    QCoro::Task<QList<ContaPagar>> build(Ref) override {
        ++builds()[QStringLiteral("pagar:") + barcoId().value_or(QStringLiteral("-"))];
        co_return QList<ContaPagar>{};
    }
};
class CountingReceber : public ContasReceberNotifier {
public:
    // The base class is initialised first and receives a copy of id; only then is id moved into
    // m_id. Moving it into the base instead would leave m_id with an emptied string.
    explicit CountingReceber(std::optional<QString> id) : ContasReceberNotifier(id), m_id(std::move(id)) {}
    QCoro::Task<QList<ContaReceber>> build(Ref) override {
        ++builds()[QStringLiteral("receber:") + m_id.value_or(QStringLiteral("-"))];
        co_return QList<ContaReceber>{};
    }
    // The boat key this instance was made for, used to name its count; no value is written as "-".
    std::optional<QString> m_id;
};
class CountingMovimentos : public MovimentosCaixaNotifier {
public:
    QCoro::Task<QList<MovimentoCaixa>> build(Ref) override {
        ++builds()[QStringLiteral("movimentos")];
        co_return QList<MovimentoCaixa>{};
    }
};

// Builds the common set of replacements: an admin who is not the account owner, with an empty
// permission map, unless the caller says otherwise. Tests that need more push further overrides
// onto the returned vector. Passing a store keeps a handle on it, so a test can make its writes
// fail later, and passing prefs lets a test seed or inspect the saved selection.
std::vector<Override> chromeOverrides(std::shared_ptr<Preferences> prefs,
                                      QString papel = QStringLiteral("admin"), PermissionMap mapa = {},
                                      std::shared_ptr<MemorySecureStore> store = nullptr) {
    if (!store)
        store = std::make_shared<MemorySecureStore>();
    // The provider functions run long after this call has returned, so papel and mapa are captured
    // by value. A reference capture would dangle.
    return {
        preferencesProvider.overrideWithValue(prefs),
        secureStorageProvider.overrideWithValue(std::make_shared<SecureStorageService>(store)),
        currentPapelProvider.overrideWith(
            [papel](Ref) -> QCoro::Task<std::optional<QString>> { co_return papel; }),
        currentIsAccountOwnerProvider.overrideWith([](Ref) -> QCoro::Task<bool> { co_return false; }),
        minhasPermissoesProvider.overrideWith([mapa](Ref) -> QCoro::Task<PermissionMap> { co_return mapa; }),
        barcosProvider.overrideWith([] { return std::make_unique<FixedBarcos>(); }),
        viagensProvider.overrideWith([] { return std::make_unique<FixedViagens>(); }),
        contasPagarProvider.overrideWith(
            [](std::optional<QString> id) { return std::make_unique<CountingPagar>(std::move(id)); }),
        contasReceberProvider.overrideWith(
            [](std::optional<QString> id) { return std::make_unique<CountingReceber>(std::move(id)); }),
        movimentosCaixaProvider.overrideWith([] { return std::make_unique<CountingMovimentos>(); }),
        financeiroConsolidadoProvider.overrideWith([](Ref) -> QCoro::Task<QVariantMap> {
            // A plain function provider has no notifier class to count in, so the tally is taken
            // inside the function itself.
            ++builds()[QStringLiteral("consolidado")];
            co_return QVariantMap{};
        }),
        viagensAcertoProvider.overrideWith([](Ref) -> QCoro::Task<QList<Viagem>> {
            // Chosen for the query "12": trips 12, 112, 120 and 121 contain it and trip 1 does
            // not. With a limit of three per category, 121 is the one dropped.
            co_return QList<Viagem>{viagem(1), viagem(12), viagem(112), viagem(120), viagem(121)};
        }),
        fornecedoresApiProvider.overrideWith(
            [](Ref) -> QCoro::Task<QList<FornecedorApiItem>> { co_return g_fornecedores; }),
        compradoresApiProvider.overrideWith(
            [](Ref) -> QCoro::Task<QList<CompradorApiItem>> { co_return g_compradores; }),
    };
}

// A permission predicate granting exactly the listed targets ("modulo/tela/acao").
std::function<bool(const AppPermissionTarget&)> granting(QStringList allowed) {
    // The list is captured by value because the predicate outlives the argument. A target without
    // a tela is looked up with "-" in its place, as in "modulo/-/acao", and the comparison is
    // exact, with no wildcards.
    return [allowed](const AppPermissionTarget& t) {
        return allowed.contains(t.modulo + QLatin1Char('/') + t.tela.value_or(QStringLiteral("-")) +
                                QLatin1Char('/') + t.acao);
    };
}

// A wide or narrow window showing "/relatorios" inside the desktop frame.
struct ShellWindow {
    // The steps depend on their order. The shell factory is installed before navigating, so that
    // the page gets wrapped in an AppShell, and the role and the permissions are awaited before
    // the page is built.
    explicit ShellWindow(ProviderContainer& c, QSize size = {1280, 800}) : app(c) {
        app.setShellFactory([](QWidget* page, const RouteContext& context) -> QWidget* {
            return new AppShell(page, context);
        });
        app.resize(size);
        // Showing comes before the pointer is moved, because windowHandle() is null until the
        // native window exists.
        app.show();
        // Away from the sidebar, wherever an earlier test left the pointer.
        QTest::mouseMove(app.windowHandle(), QPoint(size.width() - 10, size.height() - 10));
        testsupport::await(c.future(currentPapelProvider));
        testsupport::await(c.future(minhasPermissoesProvider));
        testsupport::await(app.router().go(QStringLiteral("/relatorios")));
        // The cast gives null when the current page is not an AppShell, which is why several tests
        // check w.shell before they use it.
        shell = qobject_cast<AppShell*>(app.currentPage());
    }
    // The centre of a sidebar entry, in window coordinates; entries are rebuilt, so look each time.
    QPoint entryCentre(const QString& id) const {
        // More than one button can carry the same object name while the sidebar replaces its
        // entries, so hidden ones are skipped. The y test also skips an entry that has not been
        // laid out yet and still sits near the top of its parent.
        for (auto* b : shell->sidebar()->findChildren<QAbstractButton*>(QStringLiteral("sidebarEntry:") + id))
            if (b->isVisible() && b->y() > 100) // laid out below the logo and the boat selector
                return b->mapTo(&app, b->rect().center());
        // A null point means that no entry is ready yet. Callers wait for isNull() to turn false
        // before they aim the pointer, since otherwise they would click the window's corner.
        return {};
    }
    // The screen has slid right by the panel's width: the panel is open and fully in.
    bool panelFullyIn() const {
        // The comparison is exact, so it stays false through the intermediate positions of the
        // slide and turns true only at its end point.
        return shell->page()->mapTo(shell, QPoint(0, 0)).x() == shell->sidebar()->width() + kSidePanelWidth;
    }
    QuillmarApp app;
    // Points to the page that was current when the constructor finished. It is not updated by
    // later navigation, so tests that move to another route stop using it afterwards.
    AppShell* shell = nullptr;
};

// The name doubles as the id, so suppliers are distinct as long as their names are.
FornecedorApiItem fornecedor(const QString& nome) {
    FornecedorApiItem f;
    f.id = nome;
    f.nome = nome;
    return f;
}

// As with suppliers, the name serves as the id.
CompradorApiItem comprador(const QString& nome) {
    CompradorApiItem b;
    b.id = nome;
    b.nome = nome;
    return b;
}

} // namespace

// Each test makes its own container and windows, so provider state does not carry over from one to
// the next. What does outlast a test is the file-level lists, the build counts, the pointer
// position and the search dialog's static open state, and the tests reset or wait for these
// explicitly.
class TstShellChrome : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so boats added
    // by one row do not leak into the next.
    void init() {
        g_barcos = {};
        g_fornecedores = {};
        g_compradores = {};
    }
    // The rows settle the rule: "maria da silva" gives "MS" and not "MD", so the first and the
    // last word count, not the first two. Runs of spaces and outer spaces produce no words, and a
    // name without any word gives "?".
    void initialsAndRoleLabel_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("initials");
        QTest::newRow("two words and more") << "maria da silva"
                                            << "MS";
        QTest::newRow("one word") << "joão"
                                  << "J";
        QTest::newRow("empty") << ""
                               << "?";
        QTest::newRow("blank") << "   "
                               << "?";
        QTest::newRow("padded") << "  ana   souza "
                                << "AS";
    }
    void initialsAndRoleLabel() {
        QFETCH(QString, nome);
        QFETCH(QString, initials);
        QCOMPARE(shellInitials(nome), initials);
    }

    // Only the exact lower-case "admin" and "dono" have a label of their own. A missing or null
    // role reads "Perfil", and anything else, including "ADMIN", comes back unchanged.
    void roleLabelIsExact() {
        QCOMPARE(shellPapelLabel(std::nullopt), QStringLiteral("Perfil"));
        QCOMPARE(shellPapelLabel(QString()), QStringLiteral("Perfil"));
        QCOMPARE(shellPapelLabel(QStringLiteral("admin")), QStringLiteral("Admin"));
        QCOMPARE(shellPapelLabel(QStringLiteral("dono")), QStringLiteral("Dono"));
        QCOMPARE(shellPapelLabel(QStringLiteral("ADMIN")), QStringLiteral("ADMIN"));
        QCOMPARE(shellPapelLabel(QStringLiteral("financeiro")), QStringLiteral("financeiro"));
    }

    // Each row pairs a location with the permissions held and lists the routes offered, in order.
    // An action needs both: the permission, and a location in which it makes sense.
    void quickActionsFollowLocationAndPermissions_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<QStringList>("routes");
        // The trip id is taken from the path: "abc" ends up in "/viagens/abc/vendas-lancar". The
        // new trip needs no trip context, so its route carries no id and comes second.
        QTest::newRow("sales consolidation") << "/viagens/abc/vendas-consolidacao"
                                             << QStringList{"vendas/vendas/lancar", "vendas/viagens/criar"}
                                             << QStringList{"/viagens/abc/vendas-lancar", "/viagens?nova=1"};
        // The detail page has a different path prefix, yet its action leads to the same trip's
        // financial page under "/viagens/abc".
        QTest::newRow("trip detail") << "/viagem-detalhe/abc"
                                     << QStringList{"financeiro/viagem-financeiro/lancar"}
                                     << QStringList{"/viagens/abc/financeiro?nova=despesa"};
        // Three permissions are held and still nothing is offered: the bare trip path does not
        // count as a trip context for sales, production or trip expenses.
        QTest::newRow("trip without sub-page")
            << "/viagens/abc"
            << QStringList{"vendas/vendas/lancar", "vendas/producao/lancar",
                           "financeiro/viagem-financeiro/lancar"}
            << QStringList{};
        // The user may enter general expenses but not trip expenses, so the expense action leads
        // to "/financeiro" rather than to the trip's own financial page.
        QTest::newRow("production") << "/viagens/abc/producao"
                                    << QStringList{"vendas/producao/lancar",
                                                   "financeiro/financeiro/lancar_despesa"}
                                    << QStringList{"/viagens/abc/producao", "/financeiro?nova=despesa"};
        QTest::newRow("trip financial")
            << "/viagens/abc/financeiro" << QStringList{"financeiro/viagem-financeiro/lancar"}
            << QStringList{"/viagens/abc/financeiro?nova=despesa"};
        // With no permission held the list is empty, which is the case the add sheet answers with
        // its "Sem ações" text.
        QTest::newRow("nothing allowed") << "/home" << QStringList{} << QStringList{};
    }
    void quickActionsFollowLocationAndPermissions() {
        QFETCH(QString, path);
        QFETCH(QStringList, allowed);
        QFETCH(QStringList, routes);
        QStringList got;
        for (const auto& a : quickAddActions(path, granting(allowed)))
            got << a.route;
        // List equality also compares the order, so actions offered in a different sequence fail
        // here.
        QCOMPARE(got, routes);
    }

    // Runs the search function alone, with sources filled by hand, and checks the limit, the order
    // of the categories and what each result carries for navigation.
    void searchMatchesAtMostThreePerCategoryInOrder() {
        ShellSearchSources s;
        s.barcos = {barco("1", "Mar 12"), barco("2", "Estrela")};
        // Four of these trips contain "12". The first three in list order are kept, so trip 121 is
        // missing from the expected titles.
        s.viagens = {viagem(1), viagem(12), viagem(112), viagem(120), viagem(121)};
        ContaPagar p;
        p.descricao = QStringLiteral("Parcela 12");
        p.categoria = QStringLiteral("Gelo");
        s.contasPagar = {p};
        const auto results = shellSearch(QStringLiteral("12"), s);
        QStringList titles, categories;
        for (const auto& r : results) {
            titles << r.title;
            categories << r.category;
        }
        // Boats come before trips and trips before payables. "Estrela" and trip 1 do not match,
        // which leaves one boat, three trips and one payable.
        QCOMPARE(titles,
                 (QStringList{"Mar 12", "Viagem nº 12", "Viagem nº 112", "Viagem nº 120", "Parcela 12"}));
        QCOMPARE(categories, (QStringList{"Barcos", "Viagens", "Viagens", "Viagens", "Contas a Pagar"}));
        QCOMPARE(results[1].subtitle, std::optional<QString>(QStringLiteral("em viagem")));
        // The route is built from the trip's id, "v12", and not from its number, 12.
        QCOMPARE(results[1].route, QStringLiteral("/viagem-detalhe/v12"));
        // A boat result has no page of its own: it carries the boat's id to be selected and leads
        // to "/home".
        QCOMPARE(results[0].barcoId, std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(results[0].route, QStringLiteral("/home"));
    }

    // All rows run against one boat and four trips, so a count of 1 shows that the other entries
    // were left out. An empty query finds nothing, rather than everything.
    void searchMatching_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << "" << 0;
        // Folding has to cover "Ç" as well as the ASCII letters for this query to find "Boa
        // Esperança".
        QTest::newRow("case does not matter") << "ESPERANÇA" << 1;
        QTest::newRow("accents do") << "esperanca" << 0;
        // The query hits the fixed word in the title "Viagem nº 1" and so on. All four trips match
        // and the limit cuts them to three.
        QTest::newRow("label matches every trip, three kept") << "viagem" << 3;
        // The word appears only in the observations of trip 1, so the notes must be searched along
        // with the title.
        QTest::newRow("notes") << "norte" << 1;
    }
    void searchMatching() {
        QFETCH(QString, query);
        QFETCH(int, count);
        ShellSearchSources s;
        s.barcos = {barco("1", "Boa Esperança")};
        s.viagens = {viagem(1, QStringLiteral("Pesqueiro norte")), viagem(2), viagem(3), viagem(4)};
        QCOMPARE(shellSearch(query, s).size(), count);
    }

    // The same query is run twice, first with the crew list left at its default and then with it
    // filled, so the difference comes from that one field.
    void fishermenOnlyWithASelectedBoat() {
        ShellSearchSources s;
        PescadorItem p;
        p.nome = QStringLiteral("Zé");
        p.funcao = QStringLiteral("Cozinheiro");
        QVERIFY(shellSearch(QStringLiteral("zé"), s).isEmpty());
        s.pescadores = QList<PescadorItem>{p};
        const auto r = shellSearch(QStringLiteral("zé"), s);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].category, QStringLiteral("Pescadores"));
        QCOMPARE(r[0].route, QStringLiteral("/ajustes"));
    }

    // Walks through the cases of the boat choice: a list not there yet, an empty list, nothing
    // selected, a selection that no longer exists, and a valid one. A repairId is the id the
    // caller should store in place of the present selection.
    void boatChoiceRepairsTheSelection() {
        const QList<Barco> two{barco("a", "Mar Azul"), barco("b", "Estrela")};
        // No list at all is different from an empty one: the label is a placeholder and the choice
        // is inactive, since nothing can be picked yet.
        auto c = resolveBarcoChoice(std::nullopt, std::nullopt);
        QCOMPARE(c.label, QStringLiteral("..."));
        QVERIFY(!c.active);
        // A saved id "a" meets an empty list. There is no boat to fall back on, so no repair is
        // proposed.
        c = resolveBarcoChoice(QList<Barco>{}, QStringLiteral("a"));
        QCOMPARE(c.label, QStringLiteral("Sem barcos"));
        QVERIFY(!c.active && !c.repairId);
        // Without a selection the first boat is taken. It is both marked in the list and returned
        // for storing, so what is shown and what is saved agree.
        c = resolveBarcoChoice(two, std::nullopt);
        QCOMPARE(c.label, QStringLiteral("Mar Azul"));
        QCOMPARE(c.repairId, std::optional<QString>(QStringLiteral("a")));
        QCOMPARE(c.markedId, QStringLiteral("a"));
        // An id missing from the list is handled like no selection, and the first boat replaces
        // it.
        c = resolveBarcoChoice(two, QStringLiteral("gone"));
        QCOMPARE(c.repairId, std::optional<QString>(QStringLiteral("a")));
        // A selection found in the list is kept as it is, and the missing repairId tells the
        // caller to store nothing.
        c = resolveBarcoChoice(two, QStringLiteral("b"));
        QCOMPARE(c.label, QStringLiteral("Estrela"));
        QVERIFY(!c.repairId);
    }

    // "Atualizar dados" against its list: without a boat, the payables and receivables under every key, the
    // trips and the boats; with one, that boat's money refresh (its expenses, pending expenses, payables,
    // receivables and wallet with those of all boats, all movements, its movements, every filtered list,
    // its balances, the consolidated figures, its reserve boxes, maintenance cycle and closings), then the
    // trips and the boats. Nothing cached for another boat reloads.
    void refreshInvalidatesExactlyTheList_data() {
        // Names starting with "repo:" are calls recorded by the fake repository, and the others
        // are keys of builds(). An empty selected value stands for no boat.
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("reloaded");
        QTest::newRow("no boat") << "" << QStringList{"pagar:-",    "pagar:b1",   "pagar:b2", "receber:-",
                                                      "receber:b1", "receber:b2", "viagens",  "barcos"};
        // Duplicates count: "repo:movimentos(b1,-)" is expected twice, because more than one of
        // the boat's holders asks the repository the same question. The single b2 call belongs to
        // the filtered lists, which reload for every boat, while b2's payables and receivables
        // must not appear.
        QTest::newRow("boat b1") << "b1"
                                 << QStringList{"pagar:-",
                                                "pagar:b1",
                                                "receber:-",
                                                "receber:b1",
                                                "movimentos",
                                                "consolidado",
                                                "viagens",
                                                "barcos",
                                                "repo:despesas(-,b1,-)",
                                                "repo:despesas(pendente,b1,-)",
                                                "repo:despesas(pendente,-,-)",
                                                "repo:cheques(b1)",
                                                "repo:cheques(-)",
                                                "repo:movimentos(b1,-)",
                                                "repo:movimentos(b1,-)",
                                                "repo:movimentos(b2,-)",
                                                "repo:movimentos(b1,caixa_13)",
                                                "repo:movimentos(b1,caixa_manutencao)",
                                                "repo:fechamentos(b1)",
                                                "repo:caixaReservas(b1)"};
    }
    // Loads everything once, refreshes, loads everything again, and compares what was fetched the
    // second time with the list of the row.
    void refreshInvalidatesExactlyTheList() {
        QFETCH(QString, selected);
        QFETCH(QStringList, reloaded);
        // The shared counts still hold builds from earlier tests and rows, so the baseline starts
        // from an empty map.
        builds().clear();
        auto prefs = std::make_shared<MemoryPreferences>();
        // Without a boat the key is left unset instead of being stored as an empty string, so the
        // container starts with no saved selection.
        if (!selected.isEmpty())
            prefs->setString(kSelectedBarcoKey, selected);
        auto fake = std::make_shared<FakeFinanceiroRepository>();
        std::vector<Override> overrides = chromeOverrides(prefs);
        overrides.push_back(financeiroRepositoryProvider.overrideWithValue(
            std::static_pointer_cast<FinanceiroRepository>(fake)));
        overrides.push_back(fechamentosManutencaoPorBarcoProvider.overrideWith(
            [fake](Ref, QString b) -> QCoro::Task<QList<ManutencaoFechamentoPersistido>> {
                fake->calls << "fechamentos(" + b + ")";
                co_return QList<ManutencaoFechamentoPersistido>{};
            }));
        overrides.push_back(caixaReservasPorBarcoProvider.overrideWith(
            [fake](Ref, QString b) -> QCoro::Task<QList<CaixaReservaItem>> {
                fake->calls << "caixaReservas(" + b + ")";
                co_return QList<CaixaReservaItem>{};
            }));
        ProviderContainer c(std::move(overrides));
        // Covers the key without a boat, b1 and b2. The first pass puts each holder in the cache
        // so that there is something to invalidate, and reading b2 as well is what reveals a
        // refresh that reaches too far.
        auto readAll = [&c] {
            testsupport::await(c.future(barcosProvider));
            testsupport::await(c.future(viagensProvider));
            testsupport::await(c.future(movimentosCaixaProvider));
            testsupport::await(c.future(financeiroConsolidadoProvider));
            for (const std::optional<QString>& k :
                 {std::optional<QString>(), std::optional<QString>("b1"), std::optional<QString>("b2")}) {
                testsupport::await(c.future(contasPagarProvider(k)));
                testsupport::await(c.future(contasReceberProvider(k)));
                testsupport::await(c.future(caixaChequesProvider(k)));
                testsupport::await(c.future(despesasPendentesBarcoProvider(k)));
            }
            for (const QString& b : {QStringLiteral("b1"), QStringLiteral("b2")}) {
                testsupport::await(c.future(despesasBarcoProvider(b)));
                testsupport::await(c.future(movimentosCaixaFiltroProvider(MovimentosFiltro{b, {}, {}, {}})));
                testsupport::await(c.future(saldoCaixaPrincipalProvider(b)));
                testsupport::await(
                    c.future(saldoCaixaReservaProvider(CaixaReservaKey{b, QStringLiteral("caixa_13")})));
                testsupport::await(c.future(saldoCaixaManutencaoCicloProvider(b)));
            }
        };
        readAll();
        // This is a snapshot: QMap shares its data until one side is written to, so the later
        // increments in builds() do not change it.
        const QMap<QString, int> before = builds();
        // Drops the calls of the first pass, leaving only those caused by the refresh.
        fake->calls.clear();
        shellRefreshData(c);
        // A holder that was invalidated has to build again to answer, while one that is still
        // cached answers without a build or a repository call.
        readAll();
        QStringList got;
        // A key missing from the snapshot reads as 0, so a holder built for the first time after
        // the refresh is reported too. Each key is listed once however often it was rebuilt;
        // repository calls keep their repeats.
        for (auto it = builds().cbegin(); it != builds().cend(); ++it)
            if (it.value() != before.value(it.key()))
                got << it.key();
        for (const QString& call : std::as_const(fake->calls))
            got << "repo:" + call;
        // Map keys come out alphabetically and calls in the order they ran, so both sides are
        // sorted. Sorting keeps repeated entries, where a set would hide them.
        got.sort();
        reloaded.sort();
        QCOMPARE(got, reloaded);
    }

    // 1023 is the last narrow width and 1024 the first wide one. The test crosses the limit in
    // both directions, so the bars must react to resizing and not only to the width at creation.
    void bottomNavAndTopbarFollowTheBreakpoint() {
        auto prefs = std::make_shared<MemoryPreferences>();
        ProviderContainer c(chromeOverrides(prefs));
        QuillmarApp app(c);
        app.resize(1023, 800);
        app.show();
        testsupport::await(app.router().go(QStringLiteral("/home")));
        // A child added to a window that is already shown starts hidden, and isVisible() also
        // needs visible ancestors. The bars can therefore report visible only after host->show().
        auto* host = new QWidget(&app);
        auto* nav = new AppBottomNav(c, app.router(), QStringLiteral("home"), nullptr, host);
        AppTopbarOptions o;
        o.title = QStringLiteral("Painel");
        o.showBarcoChip = true;
        auto* top = new AppTopbar(c, app.router(), o, host);
        host->show();
        QTRY_VERIFY(nav->isVisible());
        QVERIFY(top->isVisible());
        app.resize(1024, 800);
        QTRY_VERIFY(!nav->isVisible());
        QVERIFY(!top->isVisible());
        app.resize(1023, 800);
        QTRY_VERIFY(nav->isVisible());
    }

    // Covers the three outcomes of the add button: a direct jump with one action, a sheet when
    // there is not exactly one, and a screen's own callback.
    void addButtonJumpsStraightWithOneActionAndOpensTheSheetOtherwise() {
        // Only the trip expense is allowed: the trip detail jumps straight to it; the dashboard has nothing.
        const PermissionMap mapa = QJsonDocument::fromJson(R"({
            "financeiro": {"viagem-financeiro": {"lancar": true}, "financeiro": {"lancar_despesa": false}},
            "vendas": {"viagens": {"criar": false}, "producao": {"lancar": false}, "vendas": {"lancar": false}}
        })")
                                       .object();
        ProviderContainer c(
            chromeOverrides(std::make_shared<MemoryPreferences>(), QStringLiteral("mestre"), mapa));
        QuillmarApp app(c);
        app.resize(400, 860);
        app.show();
        // The permissions and the role are awaited before the tap, since the quick actions depend
        // on them and a tap made too early would see values still loading.
        testsupport::await(c.future(minhasPermissoesProvider));
        testsupport::await(c.future(currentPapelProvider));
        testsupport::await(app.router().go(QStringLiteral("/viagem-detalhe/abc")));
        auto* nav = new AppBottomNav(c, app.router(), QStringLiteral("viagens"), nullptr, &app);
        nav->tapAdd();
        QTRY_COMPARE(app.router().currentLocation(), QStringLiteral("/viagens/abc/financeiro?nova=despesa"));
        // A jump must not leave a sheet behind, so no overlay may exist anywhere in the window.
        QVERIFY(!app.findChild<ShellOverlay*>());

        testsupport::await(app.router().go(QStringLiteral("/home")));
        auto* home = new AppBottomNav(c, app.router(), QStringLiteral("home"), nullptr, &app);
        home->tapAdd();
        // Looked up at once, without waiting, so tapAdd() has to create the sheet before it
        // returns.
        auto* title = app.findChild<QLabel*>(QStringLiteral("sheetTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Adicionar"));
        auto* none = app.findChild<QLabel*>(QStringLiteral("quickAddEmpty"));
        QVERIFY(none);
        QCOMPARE(none->text(), QStringLiteral("Sem ações rápidas liberadas para este perfil."));

        // A screen's own add action replaces the quick actions.
        bool ran = false;
        auto* own = new AppBottomNav(
            c, app.router(), QStringLiteral("viagens"), [&ran] { ran = true; }, &app);
        // The sheet opened from the dashboard may still be there, so the test compares the number
        // of overlays before and after instead of expecting none.
        const int overlays = app.findChildren<ShellOverlay*>().size();
        own->tapAdd();
        QVERIFY(ran);
        QCOMPARE(app.findChildren<ShellOverlay*>().size(), overlays);
    }

    // Follows one dialog from typing to Escape, then a second one through to choosing a result.
    void searchDialogKeysAndOneAtATime() {
        auto prefs = std::make_shared<MemoryPreferences>();
        g_barcos = {barco("a", "Mar 12"), barco("b", "Estrela")};
        ProviderContainer c(chromeOverrides(prefs));
        QuillmarApp app(c);
        app.resize(1280, 800);
        app.show();
        testsupport::await(app.router().go(QStringLiteral("/relatorios")));
        // The search only looks at data that is already loaded, so boats and trips must have
        // arrived before the dialog opens.
        testsupport::await(c.future(barcosProvider));
        testsupport::await(c.future(viagensAcertoProvider));
        QVERIFY(showGlobalSearch(c, app.router(), &app));
        QVERIFY(!showGlobalSearch(c, app.router(), &app)); // one at a time
        auto* dialog = app.findChild<GlobalSearchDialog*>();
        QVERIFY(dialog);
        QTest::keyClicks(dialog->field(), QStringLiteral("12"));
        QCOMPARE(dialog->results().size(), 0); // nothing before the pause
        // One boat, "Mar 12", and trips 12, 112 and 120 make four; trip 121 falls to the limit of
        // three per category.
        QTRY_COMPARE(dialog->results().size(), 4);
        QCOMPARE(dialog->selectedIndex(), 0);
        // The selection starts on the first row, and Up there stays put instead of wrapping to the
        // last one.
        QTest::keyClick(dialog->field(), Qt::Key_Up);
        QCOMPARE(dialog->selectedIndex(), 0);
        // Six presses over four rows end at index 3, so Down stops at the last row as well.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(dialog->field(), Qt::Key_Down);
        QCOMPARE(dialog->selectedIndex(), 3);
        QCOMPARE(dialog->results()[3].title, QStringLiteral("Viagem nº 120"));
        QTest::keyClick(dialog->field(), Qt::Key_Escape);
        // Closing takes effect later, and a new dialog is refused while one is open, so the second
        // part has to wait here.
        QTRY_VERIFY(!GlobalSearchDialog::isOpen());

        // Choosing a boat selects it and shows "/home".
        QVERIFY(showGlobalSearch(c, app.router(), &app));
        // The lookup is repeated on each try because the first dialog may still exist, hidden,
        // while it awaits deletion. The visibility check makes sure that the pointer refers to the
        // new one.
        QTRY_VERIFY((dialog = app.findChild<GlobalSearchDialog*>()) && dialog->isVisible());
        QTest::keyClicks(dialog->field(), QStringLiteral("estrela"));
        QTRY_COMPARE(dialog->results().size(), 1);
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        QTRY_COMPARE(app.router().currentLocation(), QStringLiteral("/home"));
        QCOMPARE(c.read(selectedBarcoProvider), std::optional<QString>(QStringLiteral("b")));
        QTRY_VERIFY(!GlobalSearchDialog::isOpen());
    }

    // The search looks through what screens already loaded: lists nobody read are not read for it, so a user
    // who may not see payables, receivables or registers sends no request for them by searching.
    void searchReadsNothingOfItsOwn() {
        g_barcos = {barco("a", "Mar Azul")};
        // "Marfrio" also matches the query "mar". If the search loaded the suppliers by itself, a
        // second result would show up.
        g_fornecedores = {fornecedor(QStringLiteral("Marfrio"))};
        ProviderContainer c(chromeOverrides(std::make_shared<MemoryPreferences>()));
        QuillmarApp app(c);
        app.resize(1280, 800);
        app.show();
        testsupport::await(app.router().go(QStringLiteral("/relatorios")));
        testsupport::await(c.future(barcosProvider));
        QVERIFY(showGlobalSearch(c, app.router(), &app));
        auto* dialog = app.findChild<GlobalSearchDialog*>();
        QVERIFY(dialog);
        QTest::keyClicks(dialog->field(), QStringLiteral("mar"));
        QTRY_COMPARE(dialog->results().size(), 1); // the boat, already loaded; not the supplier
        const std::optional<QString> barcoId = c.read(selectedBarcoProvider);
        // exists() only asks whether the provider has been created. Reading it instead would
        // create it and spoil the check. The payables and receivables are checked under the
        // selected boat's key, the one a search would use.
        QVERIFY(!c.exists(contasPagarProvider(barcoId)));
        QVERIFY(!c.exists(contasReceberProvider(barcoId)));
        QVERIFY(!c.exists(fornecedoresApiProvider));
        QVERIFY(!c.exists(compradoresApiProvider));
        QTest::keyClick(dialog->field(), Qt::Key_Escape);
        // The open state is static and shared by the whole run, so the dialog must be gone before
        // a later test opens its own.
        QTRY_VERIFY(!GlobalSearchDialog::isOpen());
    }

    void restingPointerKeepsThePanelOpenAndMovingSwitchesIt() {
        // The pointer rests on "Painel": the panel opens after the delay and stays open (no flicker),
        // moving to "Financeiro" switches the panel after the open delay without closing it in between.
        ProviderContainer c(chromeOverrides(std::make_shared<MemoryPreferences>()));
        ShellWindow w(c);
        QVERIFY(w.shell && w.shell->isWide());
        // Pointer events sent to a window that is not yet exposed may be lost, so the test waits
        // for the window system first.
        QVERIFY(QTest::qWaitForWindowExposed(&w.app));
        // Records each change of the open group in order. A panel that closed and reopened would
        // leave an entry without a value between two groups, which reading only the final state
        // would miss.
        QList<std::optional<QString>> groups;
        auto sub = c.listen(sidePanelGroupProvider, [&](const std::optional<QString>& g) { groups << g; });

        QTRY_VERIFY(!w.entryCentre(QStringLiteral("financeiro")).isNull());
        QTest::mouseMove(w.app.windowHandle(), w.entryCentre(QStringLiteral("home")));
        QTRY_COMPARE(c.read(sidePanelGroupProvider), std::optional<QString>(QStringLiteral("home")));
        // With the pointer resting there no hover timer is left running, so nothing can close the panel.
        auto* hover = w.shell->findChild<SidePanelHoverTimers*>();
        QVERIFY(hover);
        const auto nothingPending = [hover] {
            for (const QTimer* t : hover->findChildren<QTimer*>())
                if (t->isActive())
                    return false;
            return true;
        };
        QTRY_VERIFY(nothingPending());
        QCOMPARE(groups, (QList<std::optional<QString>>{QStringLiteral("home")}));
        // The heading follows the group in the panel's next pass; the entry's own case.
        QTRY_COMPARE(w.shell->sidePanel()->headingText(), QStringLiteral("Painel"));

        // Started before the pointer moves, so the measured time can only be longer than the real
        // delay. A slow machine therefore cannot make the lower bound fail.
        QElapsedTimer moved;
        moved.start();
        QTest::mouseMove(w.app.windowHandle(), w.entryCentre(QStringLiteral("financeiro")));
        QTRY_COMPARE(c.read(sidePanelGroupProvider), std::optional<QString>(QStringLiteral("financeiro")));
        // Not before the open delay, as Qt keeps it: a coarse timer may wake up to 5 % early, on a whole
        // millisecond.
        QVERIFY2(moved.elapsed() >= kPanelOpenDelayMs * 95 / 100 - 1,
                 qPrintable(QString::number(moved.elapsed())));
        QTRY_VERIFY(nothingPending());
        QCOMPARE(groups,
                 (QList<std::optional<QString>>{QStringLiteral("home"), QStringLiteral("financeiro")}));
        QTRY_COMPARE(w.shell->sidePanel()->headingText(), QStringLiteral("Financeiro"));
    }

    // Checks at each step of the opening and the closing slide that the sidebar, and not the
    // panel, is the widget found at the sidebar's position.
    void panelNeverCoversTheSidebarWhileSliding() {
        ProviderContainer c(chromeOverrides(std::make_shared<MemoryPreferences>()));
        ShellWindow w(c);
        QVERIFY(w.shell && w.shell->isWide());
        QList<QVariantAnimation*> anims;
        // findChildren() also returns subclasses such as QPropertyAnimation, so the meta-object is
        // compared to keep only plain QVariantAnimation objects that belong directly to the shell.
        for (auto* a : w.shell->findChildren<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly))
            if (a->metaObject() == &QVariantAnimation::staticMetaObject)
                anims << a; // the slide, not a property animation of the frame
        // More than one match would make it unclear which animation moves the panel, so the test
        // stops here rather than step the wrong one.
        QCOMPARE(anims.size(), 1);
        auto* sidebar = w.shell->sidebar();
        auto* panel = w.shell->sidePanel();
        int frames = 0;
        QStringList covered;
        // Asks the shell which child lies at the middle of the sidebar at three heights. A hit on
        // the panel or on anything inside it is recorded with its frame number, so that a failure
        // names the exact moment.
        auto probe = [&] {
            ++frames;
            for (int y : {100, 400, 700}) {
                QWidget* hit = w.shell->childAt(QPoint(sidebar->width() / 2, y));
                if (hit && (hit == panel || panel->isAncestorOf(hit)))
                    covered << QStringLiteral("frame %1 at y %2").arg(frames).arg(y);
            }
        };
        QVariantAnimation* slide = anims.first();
        // Runs after the frame's own handler has placed the panel for this value of the slide.
        QObject::connect(slide, &QVariantAnimation::valueChanged, &w.app, probe);
        // The slide is held as it starts and walked through its points here: a busy machine would draw it in
        // a frame or two, and every point must be looked at.
        QObject::connect(slide, &QAbstractAnimation::stateChanged, &w.app,
                         [slide](QAbstractAnimation::State s) {
                             if (s == QAbstractAnimation::Running)
                                 slide->pause();
                         });
        // The time is set by hand in steps of 10 ms, so the number of positions checked depends on
        // the slide's duration and not on the speed of the machine.
        const auto walk = [slide] {
            for (int t = 0; t <= slide->duration(); t += 10)
                slide->setCurrentTime(t);
        };
        c.set(sidePanelGroupProvider, std::optional<QString>(QStringLiteral("home")));
        // Probes once before the slide has been stepped, so the starting position is looked at
        // too.
        probe();
        QTRY_COMPARE(slide->state(), QAbstractAnimation::Paused);
        walk();
        QTRY_COMPARE(panel->geometry().left(), sidebar->width());
        // Remembers how many probes the opening took, so that the closing can be counted
        // separately.
        const int opening = frames;
        c.set(sidePanelGroupProvider, std::optional<QString>());
        QTRY_COMPARE(slide->state(), QAbstractAnimation::Paused);
        walk();
        QTRY_VERIFY(panel->isHidden());
        // An empty list of hits proves nothing if no positions were probed. These two checks
        // require several probes in each direction before the result is trusted.
        QVERIFY(opening > 2);
        QVERIFY(frames > opening + 2);
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral(", "))));
    }

    // Tries the three places a click can land while the panel is open: on a sidebar entry, on the
    // page, and inside the panel itself.
    void tapOutsideAnOpenPanelOnlyClosesIt() {
        ProviderContainer c(chromeOverrides(std::make_shared<MemoryPreferences>()));
        ShellWindow w(c);
        QVERIFY(w.shell && w.shell->isWide());
        auto* panel = w.shell->sidePanel();
        QTRY_VERIFY(!w.entryCentre(QStringLiteral("viagens")).isNull());
        // On a sidebar entry: the panel closes and the entry does not act.
        c.set(sidePanelGroupProvider, std::optional<QString>(QStringLiteral("financeiro")));
        // Clicking during the slide would aim at moving widgets, so each part waits until the
        // panel has come to rest.
        QTRY_VERIFY(w.panelFullyIn());
        // Through the window, as a real click: it reaches whatever widget is under the pointer.
        QTest::mouseClick(w.app.windowHandle(), Qt::LeftButton, {}, w.entryCentre(QStringLiteral("viagens")));
        QTRY_VERIFY(!c.read(sidePanelGroupProvider).has_value());
        // The location has not changed, so the click on "viagens" was used up by closing the
        // panel.
        QCOMPARE(w.app.router().currentLocation(), QStringLiteral("/relatorios"));
        QTRY_VERIFY(panel->isHidden());
        // On the screen's content.
        c.set(sidePanelGroupProvider, std::optional<QString>(QStringLiteral("financeiro")));
        QTRY_VERIFY(w.panelFullyIn());
        QTest::mouseClick(w.app.windowHandle(), Qt::LeftButton, {}, QPoint(1100, 500));
        QTRY_VERIFY(!c.read(sidePanelGroupProvider).has_value());
        QTRY_VERIFY(panel->isHidden());
        // Inside the panel: the item acts.
        c.set(sidePanelGroupProvider, std::optional<QString>(QStringLiteral("financeiro")));
        QTRY_VERIFY(w.panelFullyIn());
        auto* caixa = panel->findChild<QAbstractButton*>(QStringLiteral("panelItem:Caixa"));
        QVERIFY(caixa);
        QTest::mouseClick(caixa, Qt::LeftButton);
        // Arriving at "/caixa" shows that the rule about outside clicks does not swallow clicks on
        // the panel's own items.
        QTRY_COMPARE(w.app.router().currentLocation(), QStringLiteral("/caixa"));
    }

    void searchPanelGrowsWithItsResults_data() {
        QTest::addColumn<int>("suppliers");
        QTest::addColumn<bool>("scrolls");
        // With no suppliers the query "m" finds three boats and, through the word "Viagem", three
        // of the five trips: six rows.
        QTest::newRow("a few results: all shown, no scrolling") << 0 << false;
        // Three suppliers and three buyers add six more rows. The twelve that result are meant to
        // exceed the height limit.
        QTest::newRow("every category: up to the limit, then scrolling") << 3 << true;
    }
    void searchPanelGrowsWithItsResults() {
        QFETCH(int, suppliers);
        QFETCH(bool, scrolls);
        g_barcos = {barco("a", "Mar Azul"), barco("b", "Mar Verde"), barco("c", "Maré Alta")};
        for (int i = 0; i < suppliers; ++i) {
            g_fornecedores << fornecedor(QStringLiteral("Marfrio %1").arg(i));
            g_compradores << comprador(QStringLiteral("Mariscos %1").arg(i));
        }
        ProviderContainer c(chromeOverrides(std::make_shared<MemoryPreferences>()));
        QuillmarApp app(c);
        app.resize(1280, 800);
        app.show();
        testsupport::await(app.router().go(QStringLiteral("/relatorios")));
        testsupport::await(c.future(barcosProvider));
        testsupport::await(c.future(viagensAcertoProvider));
        // The search does not load suppliers or buyers by itself, so they are read here; without
        // this their categories would be missing and the second row could not scroll.
        testsupport::await(c.future(fornecedoresApiProvider));
        testsupport::await(c.future(compradoresApiProvider));
        QVERIFY(showGlobalSearch(c, app.router(), &app));
        auto* dialog = app.findChild<GlobalSearchDialog*>();
        QTest::keyClicks(dialog->field(), QStringLiteral("m"));
        QTRY_VERIFY(!dialog->results().isEmpty());
        auto* scroll = dialog->findChild<QScrollArea*>();
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->isVisible());
        QVERIFY(dialog->height() > 112);
        // The panel takes the height its content asks for until it meets the limit. The check
        // waits because the new size follows in a later layout pass.
        QTRY_COMPARE(dialog->height(), std::min(dialog->sizeHint().height(), kSearchPanelMaxHeight));
        QCOMPARE(dialog->width(), kSearchPanelWidth);
        // A scroll bar whose maximum is 0 has nowhere to go, which means that the whole list fits
        // in the viewport.
        QCOMPARE(scroll->verticalScrollBar()->maximum() > 0, scrolls);
        if (scrolls)
            QCOMPARE(dialog->height(), kSearchPanelMaxHeight);
        // Every row the list holds fits in the panel unless it scrolls.
        if (!scrolls)
            for (auto* row : dialog->findChildren<QAbstractButton*>())
                QVERIFY(scroll->viewport()->rect().contains(
                    QRect(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size())));
        QTest::keyClick(dialog->field(), Qt::Key_Escape);
        QTRY_VERIFY(!GlobalSearchDialog::isOpen());
    }

    // Opens the menu under the sidebar's selector, checks its rows, position and marking, then
    // dismisses it once and chooses from it once.
    void boatMenuListsTheBoatsAndMarksTheSelectedOne() {
        g_barcos = {barco("a", "Mar Azul"), barco("b", "Estrela")};
        ProviderContainer c(chromeOverrides(std::make_shared<MemoryPreferences>()));
        ShellWindow w(c);
        auto* selector = w.shell->sidebar()->barcoSelector();
        // Nothing was saved, so the selector has to adopt the first boat by itself. Waiting for
        // that fixes which row should be marked.
        QTRY_COMPARE(c.read(selectedBarcoProvider), std::optional<QString>(QStringLiteral("a")));
        selector->open();
        auto* menu = selector->findChild<BarcoMenu*>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->rowLabels(), (QStringList{QStringLiteral("Mar Azul"), QStringLiteral("Estrela")}));
        // The menu's position is compared in screen coordinates, with its top 4 pixels below the
        // selector and their left edges aligned.
        QCOMPARE(menu->geometry().topLeft(), selector->mapToGlobal(QPoint(0, selector->height() + 4)));
        QVERIFY(menu->width() >= selector->width());
        for (auto* row : menu->findChildren<QAbstractButton*>())
            QCOMPARE(row->height(), kBarcoMenuRowHeight);
        // The marked row is painted in the primary colour with its check mark; the other is not.
        const QColor primary = AppColorsCtx::col(selector).primary();
        // Renders the row and looks for one pixel of exactly the primary colour. Blended edge
        // pixels do not count, so the row needs at least one solid spot of it.
        auto hasPrimary = [&](const QString& nome) {
            auto* row = menu->findChild<QAbstractButton*>(QStringLiteral("barcoMenuRow:") + nome);
            const QImage image = row->grab().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).rgb() == primary.rgb())
                        return true;
            return false;
        };
        QVERIFY(hasPrimary(QStringLiteral("Mar Azul")));
        QVERIFY(!hasPrimary(QStringLiteral("Estrela")));

        // Dismissing changes nothing; choosing a row selects that boat.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!selector->findChild<BarcoMenu*>());
        QCOMPARE(c.read(selectedBarcoProvider), std::optional<QString>(QStringLiteral("a")));
        selector->open();
        // The first menu is gone, so the old pointer must not be used; the lookup assigns the new
        // menu and waits until it shows.
        QTRY_VERIFY((menu = selector->findChild<BarcoMenu*>()) && menu->isVisible());
        // Rows are counted from 0, so this picks "Estrela".
        menu->choose(1);
        QTRY_VERIFY(!selector->findChild<BarcoMenu*>());
        QCOMPARE(c.read(selectedBarcoProvider), std::optional<QString>(QStringLiteral("b")));
        // Choosing from this menu keeps the current page, whereas choosing a boat in the search
        // dialog leads to "/home".
        QCOMPARE(w.app.router().currentLocation(), QStringLiteral("/relatorios"));
    }

    // The two widths lie on either side of the breakpoint, because the sign-out button sits in a
    // different bar in each layout.
    void failedSignOutSaysWhyAndStays_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("identity bar") << 1280;
        QTest::newRow("top bar") << 400;
    }
    void failedSignOutSaysWhyAndStays() {
        QFETCH(int, width);
        // The test keeps its own pointer to the store, so it can switch the write failure on and
        // off while the app is running.
        auto store = std::make_shared<MemorySecureStore>();
        ProviderContainer c(
            chromeOverrides(std::make_shared<MemoryPreferences>(), QStringLiteral("admin"), {}, store));
        ShellWindow w(c, QSize(width, 800));
        QWidget* bar = w.shell->identityBar();
        // Below the breakpoint the identity bar is hidden, so a top bar is placed in the page the
        // way a screen would do it, and its button is used instead.
        if (width < kWideBreakpoint) {
            AppTopbarOptions o;
            o.title = QStringLiteral("Relatórios");
            bar = new AppTopbar(c, w.app.router(), o, w.shell->page());
            bar->show();
        }
        QTRY_VERIFY(bar->isVisible());
        // Switched on only after the window is up, so that the failure hits the sign-out and not
        // the start.
        store->setFailWrites(true);
        auto* sair = bar->findChild<QAbstractButton*>(QStringLiteral("chromeButton:Sair"));
        QVERIFY(sair);
        sair->click();
        auto* host = AppSnackbarHost::of(&w.app);
        // Only the beginning of the message is compared, so its remaining wording is free to
        // change.
        QTRY_VERIFY(host->lastMessage().startsWith(QStringLiteral("Não foi possível sair: as credenciais")));
        QCOMPARE(w.app.router().currentLocation(), QStringLiteral("/relatorios"));

        // Once the store works again the same button signs out.
        store->setFailWrites(false);
        sair->click();
        QTRY_COMPARE(w.app.router().currentLocation(), QStringLiteral("/login"));
    }

    // Places the bar in a plain window with a layout, where a bar that demanded its full text
    // width would push up the window's minimum size.
    void topbarGivesWayToTheWindow() {
        // A long subtitle is cut with an ellipsis and a long title shrinks: neither holds the window wide.
        ProviderContainer c(chromeOverrides(std::make_shared<MemoryPreferences>()));
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        AppTopbarOptions o;
        o.title = QStringLiteral("Viagem nº 1234 — Estrela do Mar do Norte");
        o.subtitle =
            QStringLiteral("Não foi possível carregar a viagem: o servidor demorou demais para responder.");
        o.onBack = [] {};
        o.onRefresh = [] {};
        QuillmarApp app(c); // only lends its router
        auto* top = new AppTopbar(c, app.router(), o, &window);
        column->addWidget(top);
        column->addStretch(1);
        window.resize(400, 860);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The layout enforces the minimum size of its content, so a hint above 400 would stop the
        // window from keeping that width.
        QVERIFY(window.minimumSizeHint().width() <= 400);
        QTRY_COMPARE(window.width(), 400);
        auto* subtitle = top->findChild<QLabel*>(QStringLiteral("topbarSubtitle"));
        QCOMPARE(subtitle->text(), *o.subtitle); // the whole text stays readable to assistive tools
        // The label's own edge is checked as well, since a label running past the bar would be
        // clipped without an ellipsis.
        QVERIFY(subtitle->geometry().right() < top->width());
        auto* title = top->findChild<QLabel*>(QStringLiteral("topbarTitle"));
        QVERIFY(title->geometry().right() < top->width());

        // The back arrow: light grey, and no tooltip of its own.
        auto* back = top->findChild<QAbstractButton*>(QStringLiteral("chromeButton:Voltar"));
        QVERIFY(back);
        QVERIFY(back->toolTip().isEmpty());
        // Grabs just the arrow's area of the bar and takes its brightest pixel as the arrow's
        // colour, which works because the arrow is lighter than what lies behind it.
        const QImage image = top->grab(back->geometry()).toImage();
        QColor brightest(Qt::black);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() > brightest.lightness())
                    brightest = image.pixelColor(x, y);
        // Red above 150 makes the colour light, and a red-blue gap under 16 makes it close to
        // grey. For example, (200, 205, 210) passes with a gap of 10, while (160, 180, 230) fails
        // with 70.
        QVERIFY2(brightest.red() > 150 && std::abs(brightest.blue() - brightest.red()) < 16,
                 qPrintable(brightest.name()));
    }

    void pageChipShowsItsTextAndRunsItsAction() {
        // A screen's own chip (a mode, a status) reaches the narrow top bar through the page bars, follows
        // the screen's data, and disappears when the screen has none to show.
        ProviderContainer c(chromeOverrides(std::make_shared<MemoryPreferences>()));
        QuillmarApp app(c);
        // Must come before appPageBars() is asked for a bar, because it is what makes the page
        // bars deliver the shell's own AppTopbar.
        installShellPageBars();
        QWidget window;
        int taps = 0;
        AppPageTopBarOptions o;
        o.title = QStringLiteral("Financeiro");
        o.chipText = QStringLiteral("Pré-saída");
        o.onChipTap = [&taps] { ++taps; };
        AppPageTopBar* bar = appPageBars().topBar(c, app.router(), o, &window);
        QVERIFY(bar);
        // Screens only see the AppPageTopBar interface; the cast reaches the concrete bar for
        // chipText() and tapChip().
        auto* top = dynamic_cast<AppTopbar*>(bar);
        QVERIFY(top);
        auto* chip = top->findChild<QWidget*>(QStringLiteral("topbarChip"));
        QVERIFY(chip);
        window.resize(400, 200);
        window.show();
        QCOMPARE(top->chipText(), QStringLiteral("Pré-saída"));
        QVERIFY(chip->isVisible());
        top->tapChip();
        QCOMPARE(taps, 1);
        bar->setChipText(QStringLiteral("Fechar"));
        QCOMPARE(top->chipText(), QStringLiteral("Fechar"));
        // Passing no value both clears the text and hides the chip, so no empty chip is left in
        // the bar.
        bar->setChipText(std::nullopt);
        QVERIFY(top->chipText().isEmpty());
        QVERIFY(!chip->isVisible());
    }

    // Uses the selector without an app or a shell, so the repair of the selection is shown to come
    // from the selector itself.
    void boatSelectorSelectsAndStoresTheFirstBoat() {
        auto prefs = std::make_shared<MemoryPreferences>();
        g_barcos = {barco("a", "Mar Azul"), barco("b", "Estrela")};
        ProviderContainer c(chromeOverrides(prefs));
        QWidget host;
        auto* selector = new ShellBarcoSelector(c, &host);
        QTRY_COMPARE(selector->label(), QStringLiteral("Mar Azul"));
        QTRY_COMPARE(c.read(selectedBarcoProvider), std::optional<QString>(QStringLiteral("a")));
        // The repaired choice is also written to the preferences, so it is there when the next
        // container reads them.
        QCOMPARE(prefs->getString(kSelectedBarcoKey), std::optional<QString>(QStringLiteral("a")));

        // Affects only the second container, because the first one has already built its list of
        // boats.
        g_barcos = {};
        ProviderContainer empty(chromeOverrides(std::make_shared<MemoryPreferences>()));
        auto* none = new ShellBarcoSelector(empty, &host);
        QTRY_COMPARE(none->label(), QStringLiteral("Sem barcos"));
        QVERIFY(!none->isActive());
    }

    // Starts exactly at the first wide width and then goes one pixel below it.
    void identityBarAtTheBreakpoint() {
        auto prefs = std::make_shared<MemoryPreferences>();
        g_barcos = {barco("a", "Mar Azul")};
        ProviderContainer c(chromeOverrides(prefs));
        QuillmarApp app(c);
        app.setShellFactory([](QWidget* page, const RouteContext& context) -> QWidget* {
            return new AppShell(page, context);
        });
        app.resize(1024, 800);
        app.show();
        testsupport::await(app.router().go(QStringLiteral("/relatorios")));
        auto* shell = qobject_cast<AppShell*>(app.currentPage());
        QVERIFY(shell);
        QTRY_VERIFY(shell->identityBar()->isVisible());
        // The overrides supply no user name, so the bar shows its fallback text.
        QCOMPARE(shell->identityBar()->nameText(), QStringLiteral("Usuario"));
        QTRY_COMPARE(shell->sidebar()->barcoSelector()->label(), QStringLiteral("Mar Azul"));
        app.resize(1023, 800);
        QTRY_VERIFY(!shell->identityBar()->isVisible());
        // Crossing the breakpoint changes the layout only; the route stays as it was.
        QCOMPARE(app.router().currentLocation(), QStringLiteral("/relatorios"));
    }
};

QTEST_MAIN(TstShellChrome)
#include "tst_shell_chrome.moc"
