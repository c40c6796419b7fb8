#pragma once

#include "app/app_routes.h"
#include "app/navigation_guard.h"
#include "app/shell/shell_widgets.h"
#include "core/http/http_client_provider.h"
#include "core/router/router.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "features/acertos/presentation/acerto_detalhe_screen.h"
#include "features/acertos/presentation/acerto_lista.h"
#include "features/acertos/presentation/acerto_screen.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/financeiro/presentation/viagem/fechar_viagem_dialog.h"
#include "features/financeiro/presentation/viagem/viagem_financeiro_screen.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/conferencia_screen.h"
#include "features/viagens/presentation/producao_screen.h"
#include "features/viagens/presentation/vendas_lancar_screen.h"
#include "features/viagens/presentation/viagem_detalhe_screen.h"
#include "features/viagens/presentation/viagens_screen.h"
#include "features/viagens/presentation/widgets/conferencia_action_row.h"
#include "features/viagens/presentation/widgets/consolidado_card.h"
#include "features/viagens/presentation/widgets/item_conferencia_card.h"
#include "features/viagens/presentation/widgets/largada_card.h"
#include "features/viagens/presentation/widgets/manutencao_conferencia_row.h"
#include "features/viagens/presentation/widgets/peixe_linha.h"
#include "features/viagens/presentation/widgets/producao_action_bar.h"
#include "features/viagens/presentation/widgets/selecionar_peixe_sheet.h"
#include "features/viagens/presentation/widgets/somente_leitura_banner.h"
#include "features/viagens/presentation/widgets/totais_conferencia_card.h"
#include "server/auth.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/signed_in.h"
#include "support/wait.h"
#include "viagens_card_util.h"

#include <QComboBox>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <map>
#include <memory>
#include <vector>

// A step that failed has already recorded why; the road stops there.
#define PASSO(chamada)                                                                                       \
    do {                                                                                                     \
        chamada;                                                                                             \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (false)

// The main road of a trip through the screens themselves, on the demo organisation of a stand-in: every
// step opens the screen a user opens, presses its controls and reads the figures it shows. The boat is one
// of its own ("Boa Ventura": no trips yet, a crew of two, a 60/40 rule closing every trip) so each figure can
// be worked out by hand:
//
//   hauls        Atum 10 un (32 kg/un at R$ 28,50), Dourado 5 un (6,4 kg/un at R$ 19,90)
//                → forecast 15 un · 352 kg · R$ 9.120,00 + R$ 636,80 = R$ 9.756,80
//   conference   Atum counted 9 (one short, justified), Dourado 5
//   sales        Peixaria Central: Atum 9 un 290 kg × 28,50 = 8.265,00; Dourado 5 un 32 kg × 19,90 = 636,80
//                → 14 un · 322 kg · R$ 8.901,80, the balance closed (nothing to justify)
//   expenses     pre-departure Gelo 500,00; unloading Combustível 1.234,56; after arrival Rancho 120,40
//                → R$ 1.854,96
//   statement    8.901,80 − 1.854,96 = R$ 7.046,84
//   settlement   one trip of one: owner 60 % = 4.228,104 → R$ 4.228,10; crew 40 % = 2.818,736 → R$ 2.818,74
//
// Each demo login has a session of its own (storage, container, router with the navigation guard), wired
// as the application wires it, so the role, the owner flag and the permission map are the service's.
struct CaminhoPrincipal {
    struct Sessao : testsupport::SignedInContainer { // the container outlives the router and its guard
        std::unique_ptr<Router> router;
        // A push completes when its page is popped: the task lives until then.
        std::vector<QCoro::Task<QVariant>> navegacoes;
    };

    StandinFixture fixture;
    QString conta;
    const QString barco = QStringLiteral("b-boa-ventura");
    const QString barcoNome = QStringLiteral("Boa Ventura");
    QString viagemId;
    std::map<QString, std::unique_ptr<Sessao>> sessoes;
    QString ultimoLogin;
    QMap<QString, QJsonObject> entradas; // the sign-in answers, one per login
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    AppSnackbarHost* snackbar = new AppSnackbarHost(window.get());
    QPointer<QDialog> dialogo;

    CaminhoPrincipal() {
        installShellPageBars();
        standin::Store& store = fixture.server().store();
        conta = store.scalar("SELECT conta_id FROM usuarios WHERE login = 'dono'").toString();
        store.exec("INSERT INTO barcos (id, conta_id, nome, ativo, ordem) VALUES (?, ?, ?, 1, 99)",
                   {barco, conta, barcoNome});
        store.exec("INSERT INTO acerto_config (barco_id, conta_id, config) VALUES (?, ?, ?)",
                   {barco, conta, QStringLiteral(R"({"viagens":"1","pctDono":"60","pctTrip":"40"})")});
        // The crew: Mar Azul's master and engine man, with their shares.
        store.exec("INSERT INTO alocacoes (id, conta_id, barco_id, pescador_id, funcao_id, partes, ordem) "
                   "SELECT 'bv-' || a.id, a.conta_id, ?, a.pescador_id, a.funcao_id, a.partes, a.ordem + 100 "
                   "FROM alocacoes a JOIN barcos b ON b.id = a.barco_id WHERE b.nome = 'Mar Azul' "
                   "ORDER BY a.ordem LIMIT 2",
                   {barco});
        AppSnackbarHost::setRoot(snackbar);
        window->resize(1280, 800);
        window->show();
    }
    ~CaminhoPrincipal() {
        AppSnackbarHost::setRoot(nullptr);
        sessoes.clear();
    }

    // The session of a demo login. When another login acted in between, the session starts afresh, as a
    // user opening the app again would: what it held of the trip is the other user's past.
    Sessao& sessao(const QString& login) {
        if (!ultimoLogin.isEmpty() && ultimoLogin != login)
            sessoes.erase(login);
        ultimoLogin = login;
        auto& s = sessoes[login];
        if (!s) {
            s = std::make_unique<Sessao>();
            s->prefs->setString(kSelectedBarcoKey, barco);
            s->signIn(fixture.baseUrl(), entrada(login));
            s->router = std::make_unique<Router>(appRoutes());
            installNavigationGuard(*s->router, *s->container);
        }
        return *s;
    }

    // ------------------------------------------------------------------ reading the service and the screen

    QJsonObject entrada(const QString& login) {
        if (!entradas.contains(login))
            entradas.insert(login, fixture.signIn(login));
        return entradas.value(login);
    }
    Answer as(const QString& login, const std::string& method, const QString& path,
              const QByteArray& body = {}) {
        return call(fixture.port(), method, "/v1" + path.toStdString(), body,
                    entrada(login).value("access_token").toString());
    }
    QString status() {
        return fixture.server()
            .store()
            .scalar("SELECT status FROM viagens WHERE id = ?", {viagemId})
            .toString();
    }
    QString idDe(const QString& registro, const QString& nome) {
        const Answer a = as("dono", "GET", "/" + registro);
        const QJsonArray lista = a.json.isArray() ? a.json.toArray() : a.object().value("items").toArray();
        for (const QJsonValue& v : lista)
            if (v.toObject().value("nome").toString() == nome)
                return v.toObject().value("id").toString();
        return {};
    }
    // The latest message, kept after its two seconds on screen: each step's message differs from the
    // one before it, and a loaded machine may look only after the message has gone.
    QString mensagem() const { return snackbar->lastMessage(); }
    QString cabecalho() const { return QStringLiteral("Viagem 1 · ") + barcoNome; }
    // Where the guard lets this login land when it opens `location`.
    QString abrir(const QString& login, const QString& location) {
        Router& r = *sessao(login).router;
        testsupport::await(r.go(location));
        return r.currentLocation();
    }
    // The trip's areas on its detail screen as "title: state".
    static QStringList areas(ViagemDetalheScreen* s) {
        QStringList out;
        for (int i = 0; s->areas() && i < s->areas()->rowCount(); ++i)
            out << s->areas()->row(i).title + QStringLiteral(": ") + s->areas()->row(i).trailing;
        return out;
    }
    // The trip detail as `login` sees it: its areas once they settle to `esperadas`, and whether the
    // departure card is offered. Every area it offers must open for that login: the guard lands on its
    // screen.
    void detalhe(const QString& login, const QStringList& esperadas, bool cartaoSaida) {
        Sessao& s = sessao(login);
        auto tela =
            mostrar(std::make_unique<ViagemDetalheScreen>(*s.container, *s.router, viagemId, window.get()));
        QTRY_COMPARE_WITH_TIMEOUT(areas(tela.get()), esperadas, 10000);
        QTRY_COMPARE(bool(tela->confirmaCard()), cartaoSaida);
        for (int i = 0; i < tela->areas()->rowCount(); ++i)
            if (tela->areas()->row(i).activatable) {
                const QString destino = areasDestino(tela->areas()->row(i).title);
                QCOMPARE(abrir(login, destino), destino);
            }
    }
    // Where an area leads, by its title (as the trip detail pushes it).
    QString areasDestino(const QString& titulo) {
        const QString base = QStringLiteral("/viagens/") + viagemId;
        if (titulo == QStringLiteral("Produção"))
            return base + QStringLiteral("/producao");
        if (titulo == QStringLiteral("Conferência da Descarga"))
            return base + QStringLiteral("/conferencia");
        if (titulo == QStringLiteral("Vendas"))
            return base + (status() == QStringLiteral("conferencia_fechada")
                               ? QStringLiteral("/vendas")
                               : QStringLiteral("/vendas-consolidacao"));
        return base + QStringLiteral("/financeiro");
    }
    // Waits until each holder of the session has answered (a value or a failure) and is not reading again,
    // and what the screens do with the answers has run: a step types or reads figures only then, as a user
    // who sees the screen filled. False when they did not come.
    template <class... P> static bool responderam(Sessao& s, const P&... holders) {
        const auto veio = [](const auto& v) { return !v.isLoading() && (v.hasValue() || v.hasError()); };
        const bool ok =
            testsupport::waitFor([&] { return (veio(s.container->read(holders)) && ...); }, 10000);
        testsupport::settle();
        return ok;
    }
    template <class S> std::unique_ptr<S> mostrar(std::unique_ptr<S> s) {
        QObject::connect(s.get(), &S::dialogOpened, s.get(), [this](QDialog* d) { dialogo = d; });
        s->resize(window->size());
        s->show();
        return s;
    }
    // Answers the last dialog with its action.
    bool confirmar() {
        if (!testsupport::waitFor([this] { return !dialogo.isNull() && dialogo->isVisible(); }))
            return false;
        QDialog* d = dialogo;
        dialogo = nullptr;
        d->accept();
        return true;
    }
    static void escolher(QComboBox* combo, const QString& texto) {
        QTRY_VERIFY2(combo->findText(texto) >= 0, qPrintable(texto));
        combo->setCurrentIndex(combo->findText(texto));
        Q_EMIT combo->activated(combo->findText(texto));
    }
    static void digitar(QLineEdit* e, const QString& texto) {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }

    // ------------------------------------------------------------------ the steps, one screen each

    // "Viagens": the boat's first trip, created by the add button; the app lands on its detail.
    void criarViagem(const QString& login) {
        Sessao& s = sessao(login);
        auto tela = std::make_unique<ViagensScreen>(*s.container, *s.router, false, 0, window.get());
        tela->show();
        QTRY_VERIFY_WITH_TIMEOUT(tela->addButton() && tela->addButton()->isVisible(), 10000);
        tela->addButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QStringLiteral("Viagem 1 criada."), 10000);
        QTRY_VERIFY(s.router->currentLocation().startsWith(QStringLiteral("/viagem-detalhe/")));
        viagemId = s.router->currentLocation().mid(QStringLiteral("/viagem-detalhe/").size());
        QTRY_COMPARE_WITH_TIMEOUT(viagens_test::rowTitles(tela.get()).value(0), QStringLiteral("Viagem 1"),
                                  10000);
        QCOMPARE(status(), QStringLiteral("aberta"));
    }

    // Trip detail: the departure date confirmed on its card, where the role may edit the trip.
    void confirmarSaida(const QString& login, const QDate& saida) {
        Sessao& s = sessao(login);
        auto tela =
            mostrar(std::make_unique<ViagemDetalheScreen>(*s.container, *s.router, viagemId, window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(tela->confirmaCard() && tela->confirmaCard()->isVisible(), 10000);
        QCOMPARE(tela->confirmaCard()->numeroField()->text(), QStringLiteral("1"));
        tela->confirmaCard()->dataField()->setText(saida.toString(QStringLiteral("dd/MM/yyyy")));
        tela->confirmaCard()->confirmarButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!tela->confirmaCard(), 10000);
        QCOMPARE(as(login, "GET", "/viagens/" + viagemId).object().value("data_saida").toString(),
                 saida.toString(Qt::ISODate));
    }

    std::unique_ptr<ViagemFinanceiroScreen> financeiro(const QString& login) {
        Sessao& s = sessao(login);
        testsupport::await(s.router->go("/viagem-detalhe/" + viagemId));
        s.navegacoes.push_back(s.router->push("/viagens/" + viagemId + "/financeiro"));
        auto tela = mostrar(
            std::make_unique<ViagemFinanceiroScreen>(*s.container, *s.router, viagemId, false, window.get()));
        if (!testsupport::waitFor(
                [&] {
                    return tela->acessoResolvido() && tela->viagemSection() &&
                           tela->viagemSection()->state() == AppAsyncSectionBase::State::Data &&
                           tela->despesasSection() &&
                           tela->despesasSection()->state() == AppAsyncSectionBase::State::Data;
                },
                10000))
            qWarning("the trip's financials did not load");
        return tela;
    }
    void lancarDespesa(ViagemFinanceiroScreen* tela, const QString& origem, const QString& categoria,
                       const QString& valor) {
        QTRY_VERIFY(tela->form() && tela->form()->isVisible());
        QCOMPARE(tela->form()->parentWidget(), static_cast<QWidget*>(tela->secao(origem)));
        escolher(tela->form()->categoria(), categoria);
        tela->form()->valor()->setText(valor);
        tela->form()->salvar()->click();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QStringLiteral("Despesa lançada"), 10000);
    }

    // Trip financials at "aberta": the pre-departure expense, then "Liberar produção".
    void liberarProducao(const QString& login) {
        auto tela = financeiro(login);
        QTRY_COMPARE(tela->subtitulo(), cabecalho() + QStringLiteral(" · Financeiro da pré-saída"));
        QVERIFY(!tela->liberarButton()->isEnabled());
        QVERIFY(tela->liberarMotivo()->isVisibleTo(tela.get()));
        PASSO(lancarDespesa(tela.get(), QStringLiteral("viagem_variavel"), QStringLiteral("Gelo"),
                            QStringLiteral("500,00")));
        QTRY_COMPARE(tela->totalLabel()->text(), QStringLiteral("R$ 500,00"));
        QTRY_VERIFY(tela->liberarButton()->isEnabled());
        tela->liberarButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QStringLiteral("Produção liberada"), 10000);
        QCOMPARE(status(), QStringLiteral("em_viagem"));
    }

    // Production: one haul of two lines, its forecast (money only with the financial view), then closed.
    void largadas(const QString& login, bool verFinanceiro) {
        Sessao& s = sessao(login);
        auto tela =
            mostrar(std::make_unique<ProducaoScreen>(*s.container, *s.router, viagemId, window.get()));
        QTRY_COMPARE_WITH_TIMEOUT(tela->scaffold()->subtitle(), cabecalho(), 10000);
        QTRY_VERIFY(!tela->carregando()->isVisibleTo(tela.get()));
        QTRY_VERIFY(tela->acoes()->novaLargada()->isEnabled());
        QVERIFY2(responderam(s, viagemDetalheProvider(viagemId), viagemLargadasProvider(viagemId),
                             viagemProducaoPrevisaoProvider(viagemId), peixesProvider),
                 "the production screen did not receive its answers");
        tela->acoes()->novaLargada()->click();
        QTRY_COMPARE(tela->cards().size(), 1);
        LargadaCard* card = tela->cards().first();
        QCOMPARE(card->titulo(), QStringLiteral("Largada 1"));
        PASSO(escolher(card->linhas().at(0)->peixe(), QStringLiteral("Atum")));
        digitar(card->linhas().at(0)->qtd()->lineEdit(), QStringLiteral("10"));
        card->adicionarPeixeButton()->click();
        QTRY_COMPARE(card->linhas().size(), 2);
        PASSO(escolher(card->linhas().at(1)->peixe(), QStringLiteral("Dourado")));
        digitar(card->linhas().at(1)->qtd()->lineEdit(), QStringLiteral("5"));
        QTRY_COMPARE(card->linhas().at(0)->chips(),
                     verFinanceiro ? (QStringList{"320 kg", "R$ 28,50/kg", "R$ 9.120,00"})
                                   : QStringList{"320 kg"});
        QTRY_COMPARE(card->linhas().at(1)->chips(), verFinanceiro
                                                        ? (QStringList{"32 kg", "R$ 19,90/kg", "R$ 636,80"})
                                                        : QStringList{"32 kg"});
        card->salvarButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QStringLiteral("Largada 1 salva"), 10000);
        // The save reads the hauls and the forecast again: the figures are read once they are back.
        QVERIFY2(responderam(s, viagemLargadasProvider(viagemId), viagemProducaoPrevisaoProvider(viagemId)),
                 "the hauls and the forecast did not come back after the save");
        card = tela->cards().first();
        QTRY_COMPARE(card->resumo(), verFinanceiro ? QStringLiteral("15 un · 352 kg · R$ 9.756,80")
                                                   : QStringLiteral("15 un · 352 kg"));
        QCOMPARE(
            tela->consolidado()->linhas(),
            verFinanceiro
                ? (QStringList{"Atum: 10 un · 320 kg · R$ 9.120,00", "Dourado: 5 un · 32 kg · R$ 636,80",
                               "TOTAL: 15 un · 352 kg · R$ 9.756,80"})
                : (QStringList{"Atum: 10 un · 320 kg", "Dourado: 5 un · 32 kg", "TOTAL: 15 un · 352 kg"}));
        tela->acoes()->encerrar()->click();
        QVERIFY(confirmar());
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QStringLiteral("Produção encerrada"), 10000);
        QCOMPARE(status(), QStringLiteral("descarregando"));
    }

    // Conference: Atum counted one short, which must be justified before it checks; then confirmed.
    void conferencia(const QString& login) {
        Sessao& s = sessao(login);
        testsupport::await(s.router->go("/viagem-detalhe/" + viagemId));
        s.navegacoes.push_back(s.router->push("/viagens/" + viagemId + "/conferencia"));
        auto tela =
            mostrar(std::make_unique<ConferenciaScreen>(*s.container, *s.router, viagemId, window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(!tela->isCarregando() && tela->scaffold()->subtitle() == cabecalho(), 10000);
        QVERIFY2(responderam(s, viagemDetalheProvider(viagemId), viagemLargadasProvider(viagemId),
                             viagemConferenciaProvider(viagemId)),
                 "the conference screen did not receive its answers");
        QTRY_COMPARE(tela->cards().size(), 2);
        QCOMPARE(tela->totais()->lancado(), QStringLiteral("15 un"));
        ItemConferenciaCard* atum = tela->cards().at(0);
        QCOMPARE(tela->itens().at(0).peixe, QStringLiteral("Atum"));
        digitar(atum->qtd()->lineEdit(), QStringLiteral("9"));
        QTRY_VERIFY(atum->area()->isVisibleTo(atum));
        QCOMPARE(atum->diferenca(), QStringLiteral("Diferença: -1 un"));
        atum->okButton()->click();
        QCOMPARE(mensagem(), QStringLiteral("Informe a justificativa antes de confirmar"));
        QPlainTextEdit* j = atum->justificativa()->textEdit();
        j->selectAll();
        QTest::keyClicks(j, QStringLiteral("Um atum avariado na descarga"));
        atum->okButton()->click();
        QVERIFY(tela->itens().at(0).conferido);
        tela->cards().at(1)->okButton()->click();
        QTRY_VERIFY(tela->acoes()->habilitado());
        QCOMPARE(tela->totais()->conferido(), QStringLiteral("14 un"));
        QCOMPARE(tela->totais()->diferenca(), QStringLiteral("-1 un"));
        QCOMPARE(tela->acoes()->rotulo(), QStringLiteral("Confirmar Conferência"));
        tela->acoes()->confirmar()->click();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QStringLiteral("Conferência confirmada"), 10000);
        QCOMPARE(status(), QStringLiteral("conferencia_fechada"));
        // Confirmed: no edit or reopen for a role the service refuses them to.
        QTRY_VERIFY(tela->isReadOnly());
    }

    // Trip financials at "conferencia_fechada": the unloading expense, then on to the sales.
    void despesaDescarga(const QString& login) {
        auto tela = financeiro(login);
        QTRY_COMPARE(tela->subtitulo(), cabecalho() + QStringLiteral(" · Despesas de descarga"));
        PASSO(lancarDespesa(tela.get(), QStringLiteral("viagem_descarga"), QStringLiteral("Combustível"),
                            QStringLiteral("1.234,56")));
        QTRY_COMPARE(tela->totalLabel()->text(), QStringLiteral("R$ 1.734,56"));
        QVERIFY(tela->continuarButton()->isVisibleTo(tela.get()));
        tela->continuarButton()->click();
        QTRY_COMPARE(sessao(login).router->currentLocation(), "/viagens/" + viagemId + "/vendas-lancar");
    }

    // Sale entry: one buyer, both species, as counted; the balance closes, so the sales finish without a
    // justification.
    void vendas(const QString& login) {
        Sessao& s = sessao(login);
        auto tela = mostrar(
            std::make_unique<VendasLancarScreen>(*s.container, *s.router, viagemId, false, window.get()));
        tela->setAtrasoSaida(50);
        QTRY_COMPARE_WITH_TIMEOUT(tela->modo(), QStringLiteral("Pendente"), 10000);
        // The mode shows with the trip alone; the sale is typed once the conference, the stored sales and
        // the registers it picks from came too.
        QVERIFY2(responderam(s, viagemDetalheProvider(viagemId), viagemConferenciaProvider(viagemId),
                             viagemVendasProvider(viagemId), peixesProvider, compradoresProvider),
                 "the sales screen did not receive its answers");
        QVERIFY(tela->scaffold()->subtitle().startsWith(cabecalho()));
        QTRY_VERIFY(tela->adicionarButton()->isVisibleTo(tela.get()));
        tela->adicionarButton()->click();
        QTRY_COMPARE(tela->vendas().size(), 1);
        tela->escolherCliente(0,
                              {QStringLiteral("Peixaria Central"), idDe("compradores", "Peixaria Central")});
        tela->escolherProduto(0, 0, {QStringLiteral("Atum"), idDe("peixes", "Atum")});
        tela->editarTexto(0, 0, 0, QStringLiteral("9"));
        tela->editarTexto(0, 0, 1, QStringLiteral("290"));
        tela->editarTexto(0, 0, 2, QStringLiteral("28,50"));
        tela->adicionarItem(0);
        tela->escolherProduto(0, 1, {QStringLiteral("Dourado"), idDe("peixes", "Dourado")});
        tela->editarTexto(0, 1, 0, QStringLiteral("5"));
        tela->editarTexto(0, 1, 1, QStringLiteral("32"));
        tela->editarTexto(0, 1, 2, QStringLiteral("19,90"));
        tela->salvar(0);
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QStringLiteral("Venda salva"), 10000);
        QCOMPARE(tela->totalLabel()->text(), QStringLiteral("14 un · 322 kg · R$ 8.901,80"));
        QVERIFY(!tela->divergencia()->isVisibleTo(tela.get()));
        const QJsonArray salvas =
            as(login, "GET", "/viagens/" + viagemId + "/vendas").object().value("items").toArray();
        QCOMPARE(salvas.size(), 1);
        QCOMPARE(salvas.first().toObject().value("total").toDouble(), 8901.80);
        QTRY_VERIFY(tela->finalizarButton()->isEnabled());
        tela->finalizarButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(
            mensagem(), QStringLiteral("Vendas finalizadas — viagem marcada como vendas fechadas"), 10000);
        QCOMPARE(status(), QStringLiteral("vendas_lancadas"));
    }

    // Trip financials at "vendas_lancadas": the after-arrival expense and the trip's statement. Closing is
    // offered only to who may close: the others read the status on the chip.
    void despesaPosChegada(const QString& login, bool podeFechar) {
        auto tela = financeiro(login);
        // The trip may still be reloading after the sales were closed (the screen keeps the status it had
        // until the new one arrives), so the heading is waited for, as at the other steps.
        QTRY_COMPARE(tela->subtitulo(), cabecalho() + QStringLiteral(" · Fechamento financeiro"));
        PASSO(lancarDespesa(tela.get(), QStringLiteral("viagem_pos_chegada"), QStringLiteral("Rancho"),
                            QStringLiteral("120,40")));
        QTRY_COMPARE(tela->totalLabel()->text(), QStringLiteral("R$ 1.854,96"));
        PASSO(demonstrativo(tela.get()));
        QTRY_COMPARE(tela->chip()->label(),
                     podeFechar ? QStringLiteral("Fechar") : QStringLiteral("Vendas fechadas"));
        QCOMPARE(tela->fecharButton()->isVisibleTo(tela.get()), podeFechar);
    }
    // The statement card: the service's figures, which are the ones worked out by hand.
    void demonstrativo(ViagemFinanceiroScreen* tela) {
        QTRY_COMPARE_WITH_TIMEOUT(tela->dreValor("total_despesas")->text(), QStringLiteral("R$ 1.854,96"),
                                  10000);
        QCOMPARE(tela->dreValor("total_receitas")->text(), QStringLiteral("R$ 8.901,80"));
        QCOMPARE(tela->dreValor("resultado")->text(), QStringLiteral("R$ 7.046,84"));
    }

    // Trip financials at "vendas_lancadas": "Fechar viagem" with its dialog's return date.
    void fecharViagem(const QString& login, const QDate& retorno) {
        auto tela = financeiro(login);
        PASSO(demonstrativo(tela.get()));
        QTRY_VERIFY(tela->fecharButton()->isVisibleTo(tela.get()));
        tela->fecharButton()->click();
        QTRY_VERIFY(dialogo);
        auto* d = static_cast<FecharViagemDialog*>(dialogo.data());
        d->dataField()->setText(retorno.toString(QStringLiteral("dd/MM/yyyy")));
        d->fecharButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QStringLiteral("Financeiro fechado"), 10000);
        QCOMPARE(status(), QStringLiteral("fechada"));
    }

    // Settlements: the boat's one-trip settlement with the trip's result, and its detail's shares.
    void acertos(const QString& login) {
        Sessao& s = sessao(login);
        auto lista = std::make_unique<AcertoScreen>(*s.container, *s.router, window.get());
        lista->resize(window->size());
        lista->show();
        // The list paints its rows from a model: the first row's summary line, then a click on that row.
        const auto resumo = [&lista] {
            AcertoLista* l = lista->lista();
            return l && l->linhas() > 0 ? l->linha(0).resumo : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(resumo(), QStringLiteral("1 viagens · Lucro R$ 7.046,84"), 15000);
        AcertoLista* linhas = lista->lista();
        QTest::mouseClick(linhas->viewport(), Qt::LeftButton, {}, linhas->retangulo(0).center());
        QTRY_COMPARE(s.router->current().path, QStringLiteral("/acerto-detalhe"));
        auto tela = mostrar(std::make_unique<AcertoDetalheScreen>(*s.container, *s.router, window.get()));
        const auto valor = [&tela](const QString& nome) {
            for (auto* w : tela->findChildren<QWidget*>(nome))
                if (w->isVisibleTo(tela.get()))
                    if (auto* v = w->findChild<QLabel*>(QStringLiteral("valor")))
                        return v->text();
            return QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(valor(QStringLiteral("dono")), QStringLiteral("R$ 4.228,10"), 15000);
        QCOMPARE(tela->findChild<QWidget*>(QStringLiteral("resultado"))
                     ->findChild<QLabel*>(QStringLiteral("navyValor"))
                     ->text(),
                 QStringLiteral("R$ 7.046,84"));
    }
};
