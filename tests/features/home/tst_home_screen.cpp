#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/clock/clock_providers.h"
#include "core/http/http_client_provider.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/storage_providers.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/financeiro/data/contas_abertas.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/data/home_providers.h"
#include "features/home/presentation/cards/home_aprovacoes_card.h"
#include "features/home/presentation/cards/home_atalhos_cards.h"
#include "features/home/presentation/cards/home_cartao_section.h"
#include "features/home/presentation/cards/home_kpi_grid_card.h"
#include "features/home/presentation/cards/home_kpi_principal_card.h"
#include "features/home/presentation/home_aprovacao_modal.h"
#include "features/home/presentation/home_screen.h"
#include "features/home/presentation/widgets/home_aprovacoes_pendentes_card.h"
#include "features/home/presentation/widgets/home_kpi_cell.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_fit_label.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_tint_button.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/keyboard.h"
#include "support/messages_shown.h"
#include "support/signed_in.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QApplication>
#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// The dashboard in a container wired as the application wires it, signed in on the demo stand-in, the given
// boat selected.
struct Harness : testsupport::SignedInWindow {
    QString token;
    QString barco;

    explicit Harness(const QString& login = QStringLiteral("dono"),
                     const QString& nomeBarco = QStringLiteral("Mar Azul"), int largura = 1280)
        : SignedInWindow(login, largura), token(session.value("access_token").toString()) {
        barco = idDoBarco(nomeBarco);
        prefs->setString(kSelectedBarcoKey, barco);
        start();
    }

    QString idDoBarco(const QString& nome) {
        return fixture.server()
            .store()
            .scalar(QStringLiteral("SELECT id FROM barcos WHERE nome = ?"), {nome})
            .toString();
    }
    QVariant scalar(const QString& sql, const standin::Store::Params& params = {}) {
        return fixture.server().store().scalar(sql, params);
    }
    // The dashboard once its boat and the user's permission map are known: its cards are not rebuilt after.
    std::unique_ptr<HomeScreen> home() {
        auto s = std::make_unique<HomeScreen>(*container, router, std::function<QWidget*()>{}, &window);
        s->resize(window.size());
        s->show();
        [&] {
            QTRY_VERIFY(s->barco().has_value());
            QTRY_VERIFY(container->exists(minhasPermissoesProvider) &&
                        !container->read(minhasPermissoesProvider).isLoading());
        }();
        return s;
    }
};

template <class T> T* cartao(HomeScreen* s, HomeSlot slot) {
    return qobject_cast<T*>(s->cartao(slot));
}

// Taps the first row of an expanded approvals card.
void tocarPrimeiraLinha(HomeAprovacoesPendentesCard* card) {
    AppRowList* lista = card->list();
    QVERIFY(lista && lista->isVisible() && lista->model()->rowCount() > 0);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                      lista->visualRect(lista->model()->index(0, 0)).center());
}

// Expands the payables card and taps its first row once the card has them.
void abrirPrimeiraConta(HomeScreen* s) {
    auto* card =
        testsupport::waitForWidget([&] { return cartao<HomeAprovacoesCard>(s, HomeSlot::AprovacaoContas); });
    QTRY_VERIFY(!card->cartao()->isLoading() && card->cartao()->count() > 0);
    if (!card->cartao()->isExpanded())
        QTest::mouseClick(card->cartao()->footer()->button(), Qt::LeftButton);
    QTRY_COMPARE(card->cartao()->bodyState(), QStringLiteral("linhas"));
    tocarPrimeiraLinha(card->cartao());
    QTRY_VERIFY(s->modal() && s->modal()->isVisible());
}

QString caminhoAutorizar(const QString& id) {
    return QStringLiteral("/contas-pagar/") + id + QStringLiteral("/autorizar-pagamento");
}

// A dashboard card on the kit's section whose fill takes a colour of the face it is filled in.
class CartaoDeCor : public HomeCartaoSection {
public:
    explicit CartaoDeCor(const HomeCardContexto& contexto) : HomeCartaoSection(contexto, nullptr) {
        auto* conteudo = new QWidget;
        criarSecao(
            conteudo,
            [this](AppAsyncSources&) {
                ++preenchimentos;
                cor = cores().textPrimary();
            },
            AppAsyncSectionBase::Options{});
        layout()->addWidget(secao());
    }
    int preenchimentos = 0;
    QColor cor;
};

} // namespace

class TstHomeScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installShellPageBars(); }

    // The dashboard's figures, worked out away from the lists they read, are the finance engine's over those
    // lists, and a change to a list reaches them.
    void figurasDoPainelSeguemAsListas() {
        Harness h;
        const std::optional<QString> barco = h.barco;
        const std::optional<QString> todos;
        std::unique_ptr<QObject> dono;
        Consumer* olhando = nullptr;
        const auto olhar = [&] {
            dono = std::make_unique<QObject>();
            olhando = new Consumer(*h.container, dono.get(), [&] {
                olhando->watch(homeTotalPagarProvider(barco));
                olhando->watch(homeTotalReceberProvider(barco));
                olhando->watch(homeVencimentosProvider(barco));
            });
            olhando->rebuildNow();
        };
        olhar();
        const auto conferir = [&] {
            const QList<ContaPagar> doBarco =
                testsupport::await(h.container->future(contasPagarProvider(barco)));
            const QList<ContaPagar> deTodos =
                testsupport::await(h.container->future(contasPagarProvider(todos)));
            const QList<ContaReceber> aReceber =
                testsupport::await(h.container->future(contasReceberProvider(barco)));
            const Dinheiro pagar = testsupport::await(h.container->future(homeTotalPagarProvider(barco)));
            QCOMPARE(pagar, totalAPagarEmAberto(doBarco, barco));
            QCOMPARE(testsupport::await(h.container->future(homeTotalReceberProvider(barco))),
                     totalAReceberEmAberto(aReceber, barco));
            QCOMPARE(testsupport::await(h.container->future(homeVencimentosProvider(barco))),
                     selecionarVencimentos(deTodos, barco, h.container->read(clockProvider)()));
        };
        conferir();
        const Dinheiro antes = testsupport::await(h.container->future(homeTotalPagarProvider(barco)));

        // Watched again over the same lists, unchanged (the dashboard opened again), the figures are there
        // at once: its first frame shows them, not a dash.
        dono.reset();
        QTRY_VERIFY(!h.container->exists(homeTotalPagarProvider(barco)));
        olhar();
        QVERIFY(h.container->read(homeTotalPagarProvider(barco)).hasValue());
        QVERIFY(h.container->read(homeTotalReceberProvider(barco)).hasValue());
        QVERIFY(h.container->read(homeVencimentosProvider(barco)).hasValue());

        // An open payable of the boat grows by 1.000 and falls due today.
        const QString id =
            h.scalar(
                 QStringLiteral("SELECT id FROM contas_pagar WHERE barco_id = ? AND status = 'aberta' AND "
                                "valor_pago = 0 ORDER BY id LIMIT 1"),
                 {h.barco})
                .toString();
        QVERIFY(!id.isEmpty());
        h.fixture.server().store().exec(
            QStringLiteral("UPDATE contas_pagar SET valor = valor + 1000, vencimento = ? WHERE id = ?"),
            {companyToday().toString(Qt::ISODate), id});
        h.container->invalidate(contasPagarProvider(barco));
        h.container->invalidate(contasPagarProvider(todos));
        conferir();
        const Dinheiro depois = testsupport::await(h.container->future(homeTotalPagarProvider(barco)));
        QVERIFY2(qAbs((depois - antes).valor() - 1000) < 0.005, qPrintable(QString::number(depois.valor())));
        const QList<LinhaVencimento> linhas =
            testsupport::await(h.container->future(homeVencimentosProvider(barco)));
        QVERIFY(std::any_of(linhas.cbegin(), linhas.cend(),
                            [](const LinhaVencimento& l) { return l.dias == 0; }));
    }

    // A card is built before its page is shown, in the face of no window yet (narrow). Shown, then turned
    // to the other theme, it shows the colours of the face it is in: filled again whenever that face is
    // another one than the face it was filled in.
    void cartaoMostraAsCoresDaFaceEmQueEsta_data() {
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("escuro");
        QTest::newRow("estreito claro") << 400 << false;
        QTest::newRow("estreito escuro") << 400 << true;
        QTest::newRow("largo claro") << 1280 << false;
        QTest::newRow("largo escuro") << 1280 << true;
    }
    void cartaoMostraAsCoresDaFaceEmQueEsta() {
        QFETCH(int, largura);
        QFETCH(bool, escuro);
        ThemeContext::instance().setDark(escuro);
        const auto claro = qScopeGuard([] { ThemeContext::instance().setDark(false); });
        ProviderContainer container;
        HomeCardContexto contexto;
        contexto.container = &container;
        auto* cartao = new CartaoDeCor(contexto);
        QCOMPARE(cartao->preenchimentos, 1);

        QWidget janela;
        janela.resize(largura, 700);
        auto* col = new QVBoxLayout(&janela);
        col->addWidget(cartao);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QTRY_COMPARE(cartao->cor, AppColorsCtx::col(cartao).textPrimary());
        ThemeContext::instance().setDark(!escuro);
        QTRY_COMPARE(cartao->cor, AppColorsCtx::col(cartao).textPrimary());
        QCOMPARE(AppColorsCtx::isDark(cartao), !escuro);
    }

    // Tab reaches every control of the dashboard a user can act on (the cards' tiles, cells, rows, footers
    // and document buttons), wide and narrow, the figures first; and every button of the approval modal
    // opened from a card. No scroll area is a stop.
    void tabChainReachesEveryControl_data() {
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QStringList>("paradas"); // named stops, in this order round the chain
        const QStringList figuras{"kpiPrincipal", "kpiReceber", "kpiPagar", "kpiViagens"};
        QTest::newRow("/home 1280") << 1280 << false << figuras;
        QTest::newRow("/home 400") << 400 << false << figuras;
        QTest::newRow("aprovação aberta no painel")
            << 1280 << true << QStringList{"modalFechar", "recusar", "autorizar"};
    }
    void tabChainReachesEveryControl() {
        QFETCH(int, largura);
        QFETCH(bool, modal);
        QFETCH(QStringList, paradas);
        Harness h(QStringLiteral("dono"), QStringLiteral("Mar Azul"), largura);
        QApplication::setActiveWindow(&h.window);
        auto s = h.home();
        auto* kpis =
            testsupport::waitForWidget([&] { return cartao<HomeKpiGridCard>(s.get(), HomeSlot::KpiGrid3); });
        QTRY_VERIFY(kpis->secaoPagar()->state() == AppAsyncSectionBase::State::Data);
        auto* contas = testsupport::waitForWidget(
            [&] { return cartao<HomeAprovacoesCard>(s.get(), HomeSlot::AprovacaoContas); });
        QTRY_VERIFY(!contas->cartao()->isLoading() && contas->cartao()->count() > 0);
        QWidget* area = s.get();
        if (modal) {
            abrirPrimeiraConta(s.get());
            area = s->modal();
        } else {
            // Expanded, the card's rows are a stop of their own.
            QTest::mouseClick(contas->cartao()->footer()->button(), Qt::LeftButton);
            QTRY_COMPARE(contas->cartao()->bodyState(), QStringLiteral("linhas"));
        }
        testsupport::settle();
        QApplication::setActiveWindow(&h.window);
        QVERIFY(testsupport::actionableControls(area).size() >= paradas.size());
        const QString falha = testsupport::tabChainFault(&h.window, area, paradas);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
    }

    // Enter and Space act on the dashboard's painted controls as a click does: the main cash card opens the
    // cash box, a total cell its list.
    void keysActOnTheFiguresAsAClickDoes_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("rota");
        QTest::newRow("saldo, Enter") << "kpiPrincipal" << int(Qt::Key_Return) << "/caixa";
        QTest::newRow("saldo, Espaço") << "kpiPrincipal" << int(Qt::Key_Space) << "/caixa";
        QTest::newRow("a pagar, Enter") << "kpiPagar" << int(Qt::Key_Enter) << "/pagar";
        QTest::newRow("viagens, Espaço") << "kpiViagens" << int(Qt::Key_Space) << "/viagens";
    }
    void keysActOnTheFiguresAsAClickDoes() {
        QFETCH(QString, nome);
        QFETCH(int, tecla);
        QFETCH(QString, rota);
        Harness h;
        QApplication::setActiveWindow(&h.window);
        auto s = h.home();
        auto* alvo = testsupport::waitForWidget([&] { return s->findChild<QWidget*>(nome); });
        alvo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(alvo->hasFocus());
        QTest::keyClick(alvo, Qt::Key(tecla));
        QTRY_COMPARE(h.router.currentLocation(), rota);
    }

    // A box below zero shows its magnitude in a light red with "Saldo negativo" under it; a box
    // above zero shows no such line.
    void saldoNegativoSemSinal() {
        Harness h(QStringLiteral("dono"), QStringLiteral("Boa Esperança"));
        auto s = h.home();
        auto* kpi = testsupport::waitForWidget(
            [&] { return cartao<HomeKpiPrincipalCard>(s.get(), HomeSlot::KpiPrincipal); });
        QTRY_COMPARE(kpi->figura(), QStringLiteral("R$ 1.500,50"));
        QVERIFY(kpi->negativo());
        QVERIFY(kpi->negativoLabel()->isVisible());
        // The light red that reads on the blue card in every face.
        QCOMPARE(kpi->figuraLabel()->palette().color(QPalette::WindowText), QColor(0xFF, 0xE4, 0xE6));

        Harness h2(QStringLiteral("dono"), QStringLiteral("Mar Azul"));
        auto s2 = h2.home();
        auto* kpi2 = testsupport::waitForWidget(
            [&] { return cartao<HomeKpiPrincipalCard>(s2.get(), HomeSlot::KpiPrincipal); });
        QTRY_VERIFY(kpi2->figura().startsWith(QStringLiteral("R$ ")));
        QVERIFY(!kpi2->negativo());
        QVERIFY(!kpi2->negativoLabel()->isVisible());
    }

    // The open totals are the finance engine's over the boat's lists; trips count those still in flow.
    void totaisDoBarco() {
        Harness h;
        auto s = h.home();
        auto* grid =
            testsupport::waitForWidget([&] { return cartao<HomeKpiGridCard>(s.get(), HomeSlot::KpiGrid3); });
        QTRY_VERIFY(grid->receber()->value().startsWith(QStringLiteral("R$ ")));
        QTRY_VERIFY(grid->pagar()->value().startsWith(QStringLiteral("R$ ")));
        QTRY_VERIFY(grid->viagens()->value() != QStringLiteral("—"));
        // What the service holds as open for the boat, in thousands.
        const double receber =
            h.scalar(QStringLiteral("SELECT SUM(valor - valor_recebido) FROM contas_receber "
                                    "WHERE barco_id = ? AND status IN ('aberta','vencida','parcial')"),
                     {h.barco})
                .toDouble();
        QCOMPARE(grid->receber()->value(),
                 QStringLiteral("R$ %1k").arg(QString::number(receber / 1000, 'f', 1)));
        QCOMPARE(grid->receber()->caption(), QStringLiteral("—"));
        QCOMPARE(grid->pagar()->caption(), QStringLiteral("em aberto"));
    }

    // The section and its two cards are there only for a user who may approve outgoing money, in both
    // layouts.
    void pendenciasSoComAprovarSaida_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("mostra");
        for (int largura : {1280, 800}) {
            QTest::addRow("dono %d", largura) << "dono" << largura << true;
            QTest::addRow("financeiro %d", largura) << "financeiro" << largura << true;
            QTest::addRow("financeiro sem aprovar_saida %d", largura) << "financeiro2" << largura << false;
        }
    }
    void pendenciasSoComAprovarSaida() {
        QFETCH(QString, login);
        QFETCH(int, largura);
        QFETCH(bool, mostra);
        Harness h(login, QStringLiteral("Mar Azul"), largura);
        auto s = h.home();
        QTRY_COMPARE(s->layoutAtual().largo, largura >= 1024);
        // The permission map arrives after the first build; the gates follow it.
        QTRY_COMPARE(s->gates().aprovarSaida, mostra);
        QTRY_COMPARE(s->findChild<AppIconHeading*>(QStringLiteral("pendenciasTitulo")) != nullptr, mostra);
        QCOMPARE(s->cartao(HomeSlot::AprovacaoContas) != nullptr, mostra);
        QCOMPARE(s->cartao(HomeSlot::AprovacaoDespesas) != nullptr, mostra);
        QVERIFY(s->cartao(HomeSlot::KpiPrincipal));
    }

    // Authorising from the modal closes it before sending, sends once with a key, books "autorizada" once,
    // and the payables' own holder (what the payables screen shows) agrees.
    void autorizarPagamentoUmaVez() {
        Harness h;
        auto s = h.home();
        abrirPrimeiraConta(s.get());
        const QString id = *s->modal()->info().contaPagarId;
        QCOMPARE(h.scalar(QStringLiteral("SELECT status FROM contas_pagar WHERE id = ?"), {id}).toString(),
                 QStringLiteral("aguardando_autorizacao"));
        h.fixture.clearFaults();
        QTest::mouseClick(s->modal()->botaoAutorizar(), Qt::LeftButton);
        QVERIFY(!s->modal());
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Pagamento autorizado."));
        QCOMPARE(h.scalar(QStringLiteral("SELECT status FROM contas_pagar WHERE id = ?"), {id}).toString(),
                 QStringLiteral("autorizada"));
        const auto enviados = h.fixture.requests(QStringLiteral("POST"), caminhoAutorizar(id));
        QCOMPARE(int(enviados.size()), 1);
        QVERIFY(!enviados.front().header("Idempotency-Key").isEmpty());

        const std::optional<QString> barco = h.barco;
        QTRY_VERIFY(h.container->read(contasPagarProvider(barco)).hasValue() &&
                    !h.container->read(contasPagarProvider(barco)).isLoading());
        bool achou = false;
        for (const ContaPagar& c : h.container->read(contasPagarProvider(barco)).value())
            if (c.id == id) {
                achou = true;
                QCOMPARE(c.status.toJson(), QStringLiteral("autorizada"));
            }
        QVERIFY(achou);
        auto* card = cartao<HomeAprovacoesCard>(s.get(), HomeSlot::AprovacaoContas);
        QTRY_COMPARE(card->cartao()->count(), 0);
        // A success ends the intent: the next decision starts a new key.
        QVERIFY(s->chaveDaDecisao(DecisaoAprovacao::AutorizarConta, id).isEmpty());
    }

    // An authorisation whose answer was lost is retried from the same row with the same key, and a repeat of
    // that call is answered from the first booking instead of booking again.
    void autorizacaoRepetidaMantemAChave() {
        Harness h;
        auto s = h.home();
        abrirPrimeiraConta(s.get());
        const QString id = *s->modal()->info().contaPagarId;
        h.fixture.clearFaults();
        h.fixture.failWith(QStringLiteral("POST"), caminhoAutorizar(id), 503,
                           QJsonObject{{"message", "fora"}}, 1);
        QTest::mouseClick(s->modal()->botaoAutorizar(), Qt::LeftButton);
        QTRY_COMPARE(h.mensagem(),
                     QStringLiteral("Não foi possível autorizar o pagamento. Tente novamente."));
        QVERIFY(!s->modal());
        const QString chave = s->chaveDaDecisao(DecisaoAprovacao::AutorizarConta, id);
        QVERIFY(!chave.isEmpty());

        abrirPrimeiraConta(s.get());
        QCOMPARE(*s->modal()->info().contaPagarId, id);
        QTest::mouseClick(s->modal()->botaoAutorizar(), Qt::LeftButton);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Pagamento autorizado."));
        const auto enviados = h.fixture.requests(QStringLiteral("POST"), caminhoAutorizar(id));
        QCOMPARE(int(enviados.size()), 2);
        for (const auto& r : enviados)
            QCOMPARE(r.header("Idempotency-Key"), chave);
        const QVariant autorizadoEm =
            h.scalar(QStringLiteral("SELECT autorizado_pagamento_em FROM contas_pagar WHERE id = ?"), {id});

        // The same call again, as a resend of the lost answer would be: replayed, not booked twice.
        const Answer again =
            call(h.fixture.port(), "POST", ("/v1" + caminhoAutorizar(id)).toStdString(), enviados.back().body,
                 h.token, 5000, {{"Idempotency-Key", chave.toStdString()}});
        QCOMPARE(again.status, 200);
        QCOMPARE(again.header("Idempotent-Replayed"), QStringLiteral("true"));
        QCOMPARE(
            h.scalar(QStringLiteral("SELECT autorizado_pagamento_em FROM contas_pagar WHERE id = ?"), {id}),
            autorizadoEm);
        QCOMPARE(h.scalar(QStringLiteral("SELECT status FROM contas_pagar WHERE id = ?"), {id}).toString(),
                 QStringLiteral("autorizada"));
    }

    // The issue's case, for an expense and for a payable: the modal shows 100 (or 400); the finance user
    // raises it to 9.000 (or 4.000) before "Autorizar". The decision is refused with the service's words and
    // nothing leaves the box; the card reads the item again where the user was (still expanded, the keys on
    // its row), now with the new amount, and deciding on what it shows then goes through.
    void decisaoSobreItemAlteradoReleEMantemOLugar_data() {
        QTest::addColumn<bool>("ehConta");
        QTest::newRow("despesa") << false;
        QTest::newRow("conta a pagar") << true;
    }
    void decisaoSobreItemAlteradoReleEMantemOLugar() {
        QFETCH(bool, ehConta);
        Harness h;
        QApplication::setActiveWindow(&h.window);
        h.fixture.server().store().exec(
            "UPDATE perfis SET permissoes = ? WHERE codigo = 'financeiro'",
            {QStringLiteral(R"({"financeiro": {"caixa": {"ver": true, "aprovar_saida": false}}})")});
        const QString financeiro = h.fixture.signIn("financeiro").value("access_token").toString();
        const auto escrever = [&](const QString& token, const std::string& metodo, const QString& caminho,
                                  const QJsonObject& corpo) {
            return call(h.fixture.port(), metodo, ("/v1" + caminho).toStdString(),
                        QJsonDocument(corpo).toJson(), token, 5000,
                        {{"Idempotency-Key", QUuid::createUuid().toString().toStdString()}});
        };
        const QString hoje = QDate::currentDate().toString(Qt::ISODate);
        const auto campos = [&](double valor) {
            return QJsonObject{{"barco_id", h.barco},
                               {"categoria", "Teste"},
                               {"descricao", "Troca do eixo"},
                               {"valor", valor},
                               {"data", hoje},
                               {"origem", ehConta ? "vale_tripulacao" : "caixa_manutencao"}};
        };
        const double mostrado = ehConta ? 400.0 : 100.0;
        const double novo = ehConta ? 4000.0 : 9000.0;
        const Answer criada = escrever(ehConta ? h.token : financeiro, "POST", "/despesas", campos(mostrado));
        QCOMPARE(criada.status, 201);
        const QString despesa = criada.object().value("id").toString();
        const QString item = ehConta ? criada.object().value("conta_pagar_id").toString() : despesa;
        if (ehConta)
            QCOMPARE(escrever(h.token, "POST", "/contas-pagar/" + item + "/solicitar-autorizacao", {}).status,
                     200);
        const auto saidaDaCaixa = [&] {
            return h
                .scalar("SELECT COALESCE(SUM(CASE WHEN tipo = 'saida' THEN valor ELSE -valor END), 0) FROM "
                        "movimentos_caixa WHERE referencia_id IN (?, ?)",
                        {despesa, item})
                .toDouble();
        };

        auto s = h.home();
        auto* card = testsupport::waitForWidget([&] {
            return cartao<HomeAprovacoesCard>(s.get(), ehConta ? HomeSlot::AprovacaoContas
                                                               : HomeSlot::AprovacaoDespesas);
        });
        QTRY_VERIFY(!card->cartao()->isLoading() && card->cartao()->count() > 0);
        QTest::mouseClick(card->cartao()->footer()->button(), Qt::LeftButton);
        QTRY_COMPARE(card->cartao()->bodyState(), QStringLiteral("linhas"));
        AppRowList* lista = card->cartao()->list();
        auto* modelo = static_cast<AppRowListModel<LinhaAprovacao>*>(lista->rowModel());
        const auto linhaDoItem = [&] {
            for (int i = 0; i < modelo->rowCount(); ++i)
                if (modelo->record(i).info.itemId() == item)
                    return i;
            return -1;
        };
        QVERIFY(linhaDoItem() >= 0);
        QApplication::setActiveWindow(&h.window);
        lista->setFocus(Qt::TabFocusReason);
        lista->setCurrentIndex(modelo->index(linhaDoItem(), 0));
        QTest::keyClick(lista, Qt::Key_Return);
        QTRY_VERIFY(s->modal());
        QCOMPARE(s->modal()->info().itemId(), item);
        QCOMPARE(s->modal()->info().valor.valor(), mostrado);

        QCOMPARE(
            escrever(ehConta ? h.token : financeiro, "PUT", "/despesas/" + despesa + "/manual", campos(novo))
                .status,
            200);
        QTest::mouseClick(s->modal()->botaoAutorizar(), Qt::LeftButton);
        QTRY_COMPARE(h.mensagem(),
                     ehConta ? QStringLiteral("Esta conta a pagar foi alterada depois de exibida: "
                                              "confira o novo valor e autorize de novo.")
                             : QStringLiteral("Esta despesa foi alterada depois de exibida: confira "
                                              "o novo valor e aprove de novo."));
        QCOMPARE(h.scalar(ehConta ? "SELECT status FROM contas_pagar WHERE id = ?"
                                  : "SELECT status FROM despesas "
                                    "WHERE id = ?",
                          {item})
                     .toString(),
                 ehConta ? QStringLiteral("aguardando_autorizacao") : QStringLiteral("pendente"));
        QCOMPARE(saidaDaCaixa(), 0.0);

        // Read again, the user still where they were.
        QTRY_VERIFY(linhaDoItem() >= 0 &&
                    modelo->record(linhaDoItem()).valor == fmtBrlPrefixed(Dinheiro(novo)));
        QVERIFY(card->cartao()->isExpanded());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lista));
        QTRY_COMPARE(lista->currentIndex().row(), linhaDoItem());

        QTest::keyClick(lista, Qt::Key_Return);
        QTRY_VERIFY(s->modal());
        QCOMPARE(s->modal()->info().valor.valor(), novo);
        QTest::mouseClick(s->modal()->botaoAutorizar(), Qt::LeftButton);
        QTRY_COMPARE(h.mensagem(),
                     ehConta ? QStringLiteral("Pagamento autorizado.") : QStringLiteral("Despesa aprovada."));
        QTRY_COMPARE(linhaDoItem(), -1);
        if (ehConta)
            QCOMPARE(h.scalar("SELECT status FROM contas_pagar WHERE id = ?", {item}).toString(),
                     QStringLiteral("autorizada"));
        else
            QCOMPARE(saidaDaCaixa(), novo);
    }

    // Escape, the backdrop and "×" close the modal without calling anything; a tap inside the box does not.
    void fecharSemChamar() {
        Harness h;
        auto s = h.home();
        h.fixture.clearFaults();
        abrirPrimeiraConta(s.get());
        QTest::mouseClick(s->modal(), Qt::LeftButton, {}, s->modal()->caixa().center());
        QVERIFY(s->modal() && s->modal()->isVisible());
        QTest::keyClick(s->modal(), Qt::Key_Escape);
        QTRY_VERIFY(!s->modal());

        abrirPrimeiraConta(s.get());
        QTest::mouseClick(s->modal(), Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(!s->modal());

        abrirPrimeiraConta(s.get());
        QTest::mouseClick(s->modal()->botaoFechar(), Qt::LeftButton);
        QTRY_VERIFY(!s->modal());

        int posts = 0;
        for (const auto& r : h.fixture.requests())
            posts +=
                r.method == QLatin1String("POST") && !r.path.endsWith(QLatin1String("atualizar-vencidas"));
        QCOMPARE(posts, 0);
    }

    // Without the permission the modal shows what waits and no decision.
    void modalSemPermissaoSoInforma() {
        Harness h;
        auto s = h.home();
        abrirPrimeiraConta(s.get());
        QVERIFY(s->modal()->acoes()->isVisible());
        s->modal()->setPodeAprovar(false);
        QVERIFY(!s->modal()->acoes()->isVisible());
    }

    // Refusing an expense from its card takes it off the pending list.
    void recusarDespesa() {
        Harness h(QStringLiteral("dono"), QStringLiteral("Estrela do Sul"));
        auto s = h.home();
        auto* card = testsupport::waitForWidget(
            [&] { return cartao<HomeAprovacoesCard>(s.get(), HomeSlot::AprovacaoDespesas); });
        QTRY_VERIFY(!card->cartao()->isLoading() && card->cartao()->count() >= 3);
        const int antes = card->cartao()->count();
        QTest::mouseClick(card->cartao()->footer()->button(), Qt::LeftButton);
        QTRY_COMPARE(card->cartao()->bodyState(), QStringLiteral("linhas"));
        tocarPrimeiraLinha(card->cartao());
        QTRY_VERIFY(s->modal());
        const QString id = *s->modal()->info().despesaId;
        QTest::mouseClick(s->modal()->botaoRecusar(), Qt::LeftButton);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Despesa recusada."));
        QCOMPARE(h.scalar(QStringLiteral("SELECT status FROM despesas WHERE id = ?"), {id}).toString(),
                 QStringLiteral("recusada"));
        QTRY_COMPARE(card->cartao()->count(), antes - 1);
        // The expanded flag is the dashboard's and survives the card's rebuilds.
        QVERIFY(s->estado().aprovacoesDespesasExpandido);
    }

    // Refusing a payment's authorization from its card: the service hears the refusal, and the payable waits
    // no more.
    void recusarAutorizacaoDeConta() {
        Harness h;
        auto s = h.home();
        abrirPrimeiraConta(s.get());
        const QString id = *s->modal()->info().contaPagarId;
        QTest::mouseClick(s->modal()->botaoRecusar(), Qt::LeftButton);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Autorização recusada."));
        QCOMPARE(h.fixture.requestCount(QStringLiteral("POST"), QStringLiteral("/contas-pagar/") + id +
                                                                    QStringLiteral("/recusar-autorizacao")),
                 1);
    }

    // An expense approved from its card by the keys alone: Enter on its row opens the modal, the decision
    // closes it, and the keys go back to the card's rows once the card read its list again, never on to the
    // window behind the page (whose next Enter would open another screen).
    void aprovarPorTeclasDevolveOFocoAoCartao() {
        Harness h(QStringLiteral("dono"), QStringLiteral("Estrela do Sul"));
        QApplication::setActiveWindow(&h.window);
        auto s = h.home();
        auto* card = testsupport::waitForWidget(
            [&] { return cartao<HomeAprovacoesCard>(s.get(), HomeSlot::AprovacaoDespesas); });
        QTRY_VERIFY(!card->cartao()->isLoading() && card->cartao()->count() >= 2);
        const int antes = card->cartao()->count();
        QTest::mouseClick(card->cartao()->footer()->button(), Qt::LeftButton);
        QTRY_COMPARE(card->cartao()->bodyState(), QStringLiteral("linhas"));
        AppRowList* lista = card->cartao()->list();
        QApplication::setActiveWindow(&h.window);
        lista->setFocus(Qt::TabFocusReason);
        lista->setCurrentIndex(lista->model()->index(0, 0));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lista));
        QTest::keyClick(lista, Qt::Key_Return);
        QTRY_VERIFY(s->modal() && s->modal()->isAncestorOf(QApplication::focusWidget()));
        testsupport::FocusStrays desvios(lista);
        s->modal()->botaoAutorizar()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s->modal()->botaoAutorizar(), Qt::Key_Space);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Despesa aprovada."));
        QTRY_COMPARE(card->cartao()->count(), antes - 1);
        testsupport::settle();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(card->cartao()->list()));
        QVERIFY2(desvios.seen().isEmpty(), qPrintable(desvios.seen().join(QStringLiteral(", "))));
    }

    // The last payable waiting, authorised by the keys alone: its row leaves the card with it, and the keys
    // go to "Recolher", the card's nearest control still shown, not to a holder that shows nothing (from
    // which the next Tab started at the window's first stop).
    void autorizarAUltimaPorTeclasDeixaOFocoEmRecolher_data() {
        QTest::addColumn<int>("largura");
        QTest::newRow("1280") << 1280;
        QTest::newRow("400") << 400;
    }
    void autorizarAUltimaPorTeclasDeixaOFocoEmRecolher() {
        QFETCH(int, largura);
        Harness h(QStringLiteral("dono"), QStringLiteral("Mar Azul"), largura);
        QApplication::setActiveWindow(&h.window);
        auto s = h.home();
        auto* card = testsupport::waitForWidget(
            [&] { return cartao<HomeAprovacoesCard>(s.get(), HomeSlot::AprovacaoContas); });
        QTRY_VERIFY(!card->cartao()->isLoading());
        QCOMPARE(card->cartao()->count(), 1);
        AppTintButton* recolher = card->cartao()->footer()->button();
        recolher->setFocus(Qt::TabFocusReason);
        QTest::keyClick(recolher, Qt::Key_Return);
        QTRY_COMPARE(card->cartao()->bodyState(), QStringLiteral("linhas"));
        AppRowList* lista = card->cartao()->list();
        lista->setFocus(Qt::BacktabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lista));
        lista->setCurrentIndex(lista->model()->index(0, 0));
        QTest::keyClick(lista, Qt::Key_Return);
        QTRY_VERIFY(s->modal() && s->modal()->isAncestorOf(QApplication::focusWidget()));
        s->modal()->botaoAutorizar()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s->modal()->botaoAutorizar(), Qt::Key_Space);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Pagamento autorizado."));
        QTRY_COMPARE(card->cartao()->bodyState(), QStringLiteral("vazio"));
        QVERIFY(h.answersArrived());
        testsupport::settle();
        QWidget* foco = QApplication::focusWidget();
        QVERIFY2(foco == recolher,
                 qPrintable(
                     foco ? QStringLiteral("%1 \"%2\"")
                                .arg(QString::fromLatin1(foco->metaObject()->className()), foco->objectName())
                          : QStringLiteral("no focus")));
        QVERIFY(card->cartao()->isExpanded()); // the footer reads "Recolher"
    }

    // A failing source shows its error with a retry in its own cell; the cells beside it show their figures.
    // The cell's failure fits its room at every width: the text on one line (cut with "…", whole in its
    // tooltip) and the retry shown whole, acting on Enter and on a click without opening the cell's list.
    void fonteComFalhaNaoApagaAsOutras_data() {
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("tecla");
        QTest::newRow("400, Enter") << 400 << int(Qt::Key_Return);
        QTest::newRow("400, clique") << 400 << 0;
        QTest::newRow("1280, Enter") << 1280 << int(Qt::Key_Enter);
    }
    void fonteComFalhaNaoApagaAsOutras() {
        QFETCH(int, largura);
        QFETCH(int, tecla);
        Harness h(QStringLiteral("dono"), QStringLiteral("Mar Azul"), largura);
        QApplication::setActiveWindow(&h.window);
        const QString texto = QStringLiteral("Leitura recusada pelo serviço");
        h.fixture.failWith(QStringLiteral("GET"), QStringLiteral("/contas-receber"), 422,
                           QJsonObject{{"message", texto}});
        auto s = h.home();
        auto* grid =
            testsupport::waitForWidget([&] { return cartao<HomeKpiGridCard>(s.get(), HomeSlot::KpiGrid3); });
        QTRY_COMPARE(grid->secaoReceber()->state(), AppAsyncSectionBase::State::Error);
        QVERIFY(grid->secaoReceber()->errorText().contains(texto));
        QVERIFY(!grid->receber()->valueLabel()->isVisible());
        QTRY_VERIFY(grid->pagar()->value().startsWith(QStringLiteral("R$ ")));
        QTRY_VERIFY(
            cartao<HomeKpiPrincipalCard>(s.get(), HomeSlot::KpiPrincipal)->figura().startsWith("R$ "));
        testsupport::settle();

        HomeKpiCell* cell = grid->receber();
        const QRect celula = cell->rect();
        QWidget* repetir = nullptr;
        QLabel* falha = nullptr;
        for (QWidget* w : cell->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(cell))
                continue;
            if (w->accessibleName() == QStringLiteral("Tentar novamente"))
                repetir = w;
            if (auto* l = qobject_cast<QLabel*>(w);
                l && (l->text().contains(texto.left(6)) || l->toolTip().contains(texto)))
                falha = l;
        }
        QVERIFY2(repetir, "no retry shown in the cell");
        QVERIFY2(falha, "no failure text shown in the cell");
        QVERIFY2(celula.contains(QRect(repetir->mapTo(cell, QPoint()), repetir->size())),
                 "the retry reaches out of its cell");
        QVERIFY2(repetir->width() >= repetir->sizeHint().width(), "the retry is cut");
        QVERIFY2(celula.contains(QRect(falha->mapTo(cell, QPoint()), falha->size())),
                 "the failure text reaches out of its cell");
        QVERIFY2(falha->fontMetrics().horizontalAdvance(falha->text()) <= falha->width() &&
                     !falha->text().contains(QLatin1Char('\n')) && !falha->wordWrap(),
                 qPrintable(falha->text()));
        QVERIFY(falha->toolTip().contains(texto));
        QVERIFY(falha->accessibleName().contains(texto));

        h.fixture.clearFaults();
        const QString rota = h.router.currentLocation();
        if (tecla) {
            repetir->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(repetir->hasFocus());
            QTest::keyClick(repetir, Qt::Key(tecla));
        } else {
            QTest::mouseClick(repetir, Qt::LeftButton);
        }
        QTRY_VERIFY(grid->receber()->value().startsWith(QStringLiteral("R$ ")));
        QVERIFY(grid->receber()->valueLabel()->isVisible());
        QCOMPARE(h.router.currentLocation(), rota);
    }

    // A change of boat fills the cards already on the page with the new boat's figures: the control with the
    // focus keeps it, the page keeps its scroll, and no card is made again.
    void trocaDeBarcoMantemOsCartoesOFocoEOScroll_data() {
        QTest::addColumn<int>("largura");
        QTest::newRow("400") << 400;
        QTest::newRow("1280") << 1280;
    }
    void trocaDeBarcoMantemOsCartoesOFocoEOScroll() {
        QFETCH(int, largura);
        Harness h(QStringLiteral("dono"), QStringLiteral("Mar Azul"), largura);
        QApplication::setActiveWindow(&h.window);
        auto s = h.home();
        auto* grid =
            testsupport::waitForWidget([&] { return cartao<HomeKpiGridCard>(s.get(), HomeSlot::KpiGrid3); });
        auto* principal = cartao<HomeKpiPrincipalCard>(s.get(), HomeSlot::KpiPrincipal);
        QTRY_VERIFY(grid->pagar()->value().startsWith(QStringLiteral("R$ ")) &&
                    principal->figura().startsWith(QStringLiteral("R$ ")));
        const QString outro = h.idDoBarco(QStringLiteral("Estrela do Sul"));
        const QList<ContaPagar> contas =
            testsupport::await(h.container->future(contasPagarProvider(std::optional<QString>(outro))));
        const Dinheiro saldo = testsupport::await(h.container->future(saldoCaixaPrincipalProvider(outro)));
        const QString pagarDoOutro =
            fmtBrlCompacto(totalAPagarEmAberto(contas, outro), FormaCompacta::MilharesUmaCasa);
        QVERIFY2(pagarDoOutro != grid->pagar()->value(), "the two boats owe the same: nothing to see");

        QMap<HomeSlot, QPointer<QWidget>> cartoes;
        const HomeLayout layout = s->layoutAtual();
        for (HomeSlot slot : layout.esquerda + layout.direita)
            if (s->cartao(slot))
                cartoes.insert(slot, s->cartao(slot));
        QVERIFY(cartoes.size() > 5);
        // A control low on the page, scrolled to and focused.
        auto* reservas = qobject_cast<HomeReservasCard*>(
            s->cartao(largura >= kHomeLarguraPainel ? HomeSlot::DesktopReservas : HomeSlot::Reservas));
        QVERIFY(reservas && !reservas->botoes().isEmpty());
        QPointer<QWidget> focado = reservas->botoes().constLast();
        testsupport::settle();
        QScrollArea* area = s->scaffold()->scrollArea();
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        area->verticalScrollBar()->setValue(std::min(area->verticalScrollBar()->maximum(), 120));
        const int rolagem = area->verticalScrollBar()->value();
        QVERIFY(rolagem > 0);
        focado->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), focado.data());
        QSignalSpy refeita(s.get(), &HomeScreen::reconstruida);

        h.container->notifier(selectedBarcoProvider).select(outro);
        QTRY_COMPARE(s->barco()->nome, QStringLiteral("Estrela do Sul"));
        QTRY_COMPARE(grid->pagar()->value(), pagarDoOutro);
        QTRY_COMPARE(principal->figura(), fmtBrlPrefixed(saldo.absoluto()));
        testsupport::settle();

        QCOMPARE(refeita.count(), 0);
        for (auto it = cartoes.cbegin(); it != cartoes.cend(); ++it) {
            QVERIFY2(it.value(), qPrintable(homeSlotLabel(it.key())));
            QCOMPARE(s->cartao(it.key()), it.value().data());
        }
        QVERIFY(focado);
        QCOMPARE(QApplication::focusWidget(), focado.data());
        QCOMPARE(area->verticalScrollBar()->value(), rolagem);
    }

    // A card that fails while being built is logged under its label and left out; the others stay.
    void cartaoQueFalhaSome() {
        Harness h;
        auto s = h.home();
        QTest::ignoreMessage(QtDebugMsg, "[_kpiGrid3] erro: quebrou\n(pilha indisponível)");
        s->setCartao(HomeSlot::KpiGrid3,
                     [](const HomeCardContexto&) -> QWidget* { throw std::runtime_error("quebrou"); });
        QVERIFY(!s->cartao(HomeSlot::KpiGrid3));
        QVERIFY(s->cartao(HomeSlot::KpiPrincipal));
        QVERIFY(s->cartao(HomeSlot::AprovacaoContas));
    }

    // The refresh drops the boat's money, the trips and the boats; with no boat only the last two.
    void refreshInvalida() {
        QStringList semBarco;
        for (const Invalidation& i : HomeScreen::refreshInvalidations(std::nullopt))
            semBarco << i.holder;
        QCOMPARE(semBarco, (QStringList{"viagensProvider", "barcosProvider"}));
        QStringList comBarco;
        for (const Invalidation& i : HomeScreen::refreshInvalidations(QStringLiteral("b1")))
            comBarco << i.holder;
        QCOMPARE(comBarco, (QStringList{"financeiroBarcoAlterado", "viagensProvider", "barcosProvider"}));
    }

    // The layout follows the window across 1024 live; the selection follows a boat id no longer listed.
    void layoutEBarcoAcompanham() {
        Harness h;
        h.prefs->setString(kSelectedBarcoKey, QStringLiteral("nao-existe"));
        auto s = h.home();
        QTRY_VERIFY(s->barco().has_value());
        QCOMPARE(s->barco()->nome, QStringLiteral("Mar Azul"));
        QTRY_COMPARE(h.container->read(selectedBarcoProvider), std::optional<QString>(h.barco));
        QVERIFY(s->layoutAtual().largo);
        QCOMPARE(s->layoutAtual().gap, 24);
        h.window.resize(1100, 800);
        QTRY_COMPARE(s->layoutAtual().gap, 16);
        h.window.resize(800, 800);
        QTRY_VERIFY(!s->layoutAtual().largo);
        QVERIFY(s->cartao(HomeSlot::KpiPrincipal));
    }
};

QTEST_MAIN(TstHomeScreen)
#include "tst_home_screen.moc"
