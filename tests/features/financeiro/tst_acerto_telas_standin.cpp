#include "../../shared/pdf/document_fakes.h"
#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/clock/clock_providers.h"
#include "core/http/app_exception.h"
#include "core/http/http_client_provider.h"
#include "core/http/http_messages.h"
#include "core/http/token_refresher.h"
#include "core/state/domain_events.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "domain/acertos.h"
#include "features/acertos/data/acerto_fechar.h"
#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/acertos/documents/acerto_documentos.h"
#include "features/acertos/presentation/acerto_bonus_screen.h"
#include "features/acertos/presentation/acerto_detalhe_screen.h"
#include "features/acertos/presentation/acerto_fechado_screen.h"
#include "features/acertos/presentation/acerto_lista.h"
#include "features/acertos/presentation/acerto_receptor_screen.h"
#include "features/acertos/presentation/acerto_screen.h"
#include "features/acertos/presentation/acerto_telas_logica.h"
#include "features/acertos/presentation/decimo_quarto_screen.h"
#include "features/barcos/data/selected_barco.h"
#include "features/viagens/data/viagem_providers.h"
#include "fechamento_redividido.h"
#include "server/auth.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_info_row.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"
#include "store/store.h"
#include "support/dinheiro_qtest.h"
#include "support/messages_shown.h"
#include "support/signed_in.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QUrl>

namespace {

// The widget of that name while the screen shows it: the screens build their widgets once and hide those
// they have nothing for.
template <class T = QWidget> T* mostrado(QWidget* tela, const char* nome) {
    for (T* w : tela->findChildren<T*>(QLatin1String(nome)))
        if (w->isVisibleTo(tela))
            return w;
    return nullptr;
}

const QString kConta = QStringLiteral("c-tela");
const QString kBarco = QStringLiteral("b-tela");
const QString kNomeBarco = QStringLiteral("Mar Azul II");

// The labels a widget shows, in layout order, visible ones only.
QStringList textos(QWidget* w) {
    QStringList out;
    for (auto* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && !l->text().isEmpty())
            out << l->text();
    return out;
}

// The settlement rows a list screen paints (the list is made again as each holder answers).
template <class Tela> QList<AcertoLinhaVista> linhasDe(Tela& tela) {
    QList<AcertoLinhaVista> out;
    if (AcertoLista* l = tela.lista())
        for (int i = 0; i < l->linhas(); ++i)
            out << l->linha(i);
    return out;
}

// A click in the middle of a painted row.
void clicarLinha(AcertoLista* lista, int row) {
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->retangulo(row).center());
}

QString valorDe(QWidget* tela, const QString& nome) {
    for (auto* w : tela->findChildren<QWidget*>(nome))
        if (w->isVisibleTo(tela))
            if (auto* v = w->findChild<QLabel*>(QStringLiteral("valor")))
                return v->text();
    return {};
}

// The settlement clock of the screens, which the service's clock shows too: a close is dated on the
// service's day.
const QDateTime kAgora(QDate(2025, 6, 15), QTime(10, 0), companyTimeZone());

StandinFixture::Config servicoNoRelogioDasTelas() {
    StandinFixture::Config c{15 * 60, false, false};
    c.clock = kAgora;
    return c;
}

// A boat of its own in an organisation of its own on a stand-in: three trips worked to "fechada" through
// the service, a 60/40 rule with one owner-side receiver, and the screens in a container wired as the
// application wires it. The stand-in has no trip statements yet, so the statement holder alone is fixed here.
struct Harness : testsupport::SignedInWindow {
    DocumentFixture documentos;
    QString token;
    QStringList viagemIds;

    explicit Harness(QString papel = QStringLiteral("admin")) : SignedInWindow(servicoNoRelogioDasTelas()) {
        installShellPageBars();
        standin::Store& store = fixture.server().store();
        const qint64 now = fixture.server().nowSecs();
        store.exec("INSERT INTO contas (id, nome) VALUES (?, 'Pesqueira Tela')", {kConta});
        store.exec("INSERT INTO barcos (id, conta_id, nome) VALUES (?, ?, ?)", {kBarco, kConta, kNomeBarco});
        store.exec("INSERT INTO usuarios (id, conta_id, nome, login, login_norm, senha_hash, papel) "
                   "VALUES ('u-tela', ?, 'Tela', 'tela', 'tela', 'x', ?)",
                   {kConta, papel});
        token = standin::issueTokens(store, QStringLiteral("u-tela"), now, 3600, 3600).access;
        AcertoConfig regra;
        regra.viagens = QStringLiteral("3");
        regra.pctDono = QStringLiteral("60");
        regra.descontarVales = true;
        regra.receptores = {{QStringLiteral("Ana"), QStringLiteral("10")}};
        store.exec("INSERT INTO acerto_config (barco_id, conta_id, config) VALUES (?, ?, ?)",
                   {kBarco, kConta,
                    QString::fromUtf8(QJsonDocument(regra.toJson()).toJson(QJsonDocument::Compact))});
        const char* datas[] = {"2025-03-05", "2025-03-12", "2025-03-20"};
        for (int i = 0; i < 3; ++i) {
            const QString id = QStringLiteral("vt-%1").arg(901 + i);
            viagemIds << id;
            store.exec("INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_saida, criado_em) "
                       "VALUES (?, ?, ?, ?, 'vendas_lancadas', ?, '2025-03-01T00:00:00Z')",
                       {id, kConta, kBarco, 901 + i, QString::fromLatin1(datas[i])});
        }
        // The trips' statements as the service holds them; the close is checked against them.
        const double resultados[] = {10000.10, -2000.05, 3333.33};
        for (int i = 0; i < 3; ++i) {
            const double receitas = std::max(0.0, resultados[i]) + 1000;
            standin::acertos::gravarDre(store, kConta, viagemIds[i],
                                        {{"total_receitas", receitas},
                                         {"total_despesas", receitas - resultados[i]},
                                         {"resultado", resultados[i]}});
        }
        SecureStorageService::Auth auth;
        auth.token = token;
        auth.papel = papel;
        auth.contaId = kConta;
        prefs->setString(kSelectedBarcoKey, kBarco);
        // The trips reach "fechada" through the service's own close.
        auto http = client();
        const testsupport::DirectWrites preparo;
        for (int i = 0; i < 3; ++i)
            testsupport::await(http->post(QStringLiteral("/viagens/%1/fechar?data_retorno=%2")
                                              .arg(viagemIds[i], QString::fromLatin1(datas[i])),
                                          QJsonObject{}, IdempotencyKey::generate()));
        signIn(fixture.baseUrl(), auth,
               {acertoRelogioProvider.overrideWithValue([] { return kAgora; }),
                documentServicesProvider.overrideWithValue(documentos.services())});
    }

    std::shared_ptr<HttpClient> client() {
        auto s = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
        s->saveTokens(token, std::nullopt, std::nullopt);
        HttpClientOptions options;
        options.baseUrl = QUrl(fixture.baseUrl());
        return buildSessionHttpClient(options, s, {});
    }
    template <class S> std::unique_ptr<S> open() {
        auto s = std::make_unique<S>(*container, router, &window);
        s->resize(1280, 800);
        s->show();
        return s;
    }
    // Every read the screen started has been answered and none is about to start. A screen shows a failed
    // read while its other reads are still out: counts cleared before they land would count them too.
    // With `retidas`: every read but those held back.
    void semLeiturasPendentes(int retidas = 0) {
        const std::shared_ptr<HttpClient> http = container->read(httpClientProvider);
        QVERIFY(testsupport::waitFor([&http, retidas] {
            testsupport::settle();
            return http->requestsInFlight() == retidas;
        }));
    }
    int registros() {
        return fixture.server()
            .store()
            .queryOne("SELECT COUNT(*) AS n FROM acertos_registros WHERE barco_id = ? AND tipo = 'acerto'",
                      {kBarco})
            ->value("n")
            .toInt();
    }
    QStringList statusDasViagens() {
        QStringList out;
        for (const auto& r : fixture.server().store().query(
                 "SELECT status FROM viagens WHERE barco_id = ? ORDER BY numero", {kBarco}))
            out << r.value("status").toString();
        return out;
    }
    // The close body the detail screen shows the figures of, as it would send it.
    QJsonObject corpoDaTela() {
        const std::optional<AcertoDetalhe> d = container->read(acertoDetalheProvider(
            chaveAcertoSelecionado(container->read(acertoSelecionadoIdProvider), kBarco, kNomeBarco)));
        if (!d || !d->figurasFinais)
            return {};
        return corpoFecharAcerto(d->acerto, kBarco, d->figuras, d->agora).toQJson().toObject();
    }
    static QPushButton* botaoFechar(AcertoDetalheScreen& tela) {
        return mostrado<QPushButton>(&tela, "fecharAcerto");
    }
    // Waits for "Fechar Acerto" to be usable, presses it and confirms.
    void fechar(AcertoDetalheScreen& tela) {
        // The button shows before every holder the figures read has answered, but it can be pressed only
        // once they all have: the figures are then the final ones, those the service checks the close with.
        QTRY_VERIFY_WITH_TIMEOUT(botaoFechar(tela) && botaoFechar(tela)->isEnabled(), 15000);
        QVERIFY(textos(&tela).contains(QStringLiteral("Acerto do Dono (60%)")));
        QCOMPARE(valorDe(&tela, QStringLiteral("saldoDono")), QStringLiteral("R$ 6.120,03"));
        QPointer<QDialog> dialogo;
        QObject::connect(&tela, &AcertoDetalheScreen::dialogOpened, &tela,
                         [&dialogo](QDialog* d) { dialogo = d; });
        auto* botao = botaoFechar(tela);
        // Filled green, not the theme's blue.
        const QColor fundo = botao->grab().toImage().pixelColor(botao->width() / 2, 4);
        QVERIFY2(fundo.green() > fundo.red() + 60 && fundo.green() > fundo.blue() + 20,
                 qPrintable(fundo.name()));
        QTest::mouseClick(botao, Qt::LeftButton);
        QTRY_VERIFY(dialogo);
        auto* d = qobject_cast<AppDialog*>(dialogo.data());
        QCOMPARE(d->title(), QStringLiteral("Fechar acerto?"));
        QVERIFY(
            textos(d).contains(QStringLiteral("O acerto com 3 viagen(s) será consolidado e os valores ficam "
                                              "registrados. Esta ação não pode ser desfeita.")));
        QCOMPARE(d->actionButton()->text(), QStringLiteral("Confirmar"));
        d->actionButton()->click();
    }
};

} // namespace

class TstAcertoTelasStandin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listaAbreODetalheComOsNumerosDoMotor() {
        Harness h;
        auto lista = h.open<AcertoScreen>();
        // The rows are rebuilt as each holder answers: look the row up again on every try.
        const auto resumo = [&lista] {
            const auto linhas = linhasDe(*lista);
            return linhas.isEmpty() ? QString() : linhas.first().resumo;
        };
        QTRY_COMPARE(resumo(), QStringLiteral("3 viagens · Lucro R$ 11.333,38"));
        QCOMPARE(linhasDe(*lista).size(), 1);
        QVERIFY(linhasDe(*lista).first().titulo.startsWith(QStringLiteral("Acerto ")));
        QCOMPARE(linhasDe(*lista).first().badge, QStringLiteral("Em andamento"));
        // One settlement: no toggle; the note names the rule's size.
        QVERIFY(!lista->findChild<QWidget*>(QStringLiteral("alternar"))->isVisible());
        QCOMPARE(lista->findChild<QWidget*>(QStringLiteral("nota"))
                     ->findChild<QLabel*>(QStringLiteral("texto"))
                     ->text(),
                 QStringLiteral("Acerto fecha a cada 3 viagens (configurável em Ajustes)."));

        clicarLinha(lista->lista(), 0);
        QTRY_COMPARE(h.router.current().path, QStringLiteral("/acerto-detalhe"));
        QVERIFY(h.container->read(acertoSelecionadoIdProvider).startsWith(QStringLiteral("acerto-")));
        QCOMPARE(h.container->read(acertoOrigemProvider), QStringLiteral("acertos"));

        // Owner side (the start value): the engine's figures, to the cent, once every holder it reads
        // (the boat's rule among them) has answered.
        auto tela = h.open<AcertoDetalheScreen>();
        QTRY_VERIFY(mostrado<QWidget>(tela.get(), "resultado"));
        QTRY_VERIFY(textos(tela.get()).contains(QStringLiteral("Acerto do Dono (60%)")));
        QCOMPARE(mostrado<QWidget>(tela.get(), "resultado")
                     ->findChild<QLabel*>(QStringLiteral("navyValor"))
                     ->text(),
                 QStringLiteral("R$ 11.333,38"));
        QCOMPARE(mostrado<QWidget>(tela.get(), "resultado")
                     ->findChild<QLabel*>(QStringLiteral("navySubtitulo"))
                     ->text(),
                 QStringLiteral("3 de 3 viagens fechadas"));
        QCOMPARE(valorDe(tela.get(), QStringLiteral("dono")), QStringLiteral("R$ 6.800,03"));
        QCOMPARE(valorDe(tela.get(), QStringLiteral("receptores")), QStringLiteral("- R$ 680,00"));
        QCOMPARE(valorDe(tela.get(), QStringLiteral("saldoDono")), QStringLiteral("R$ 6.120,03"));
        QVERIFY(textos(tela.get()).contains(QStringLiteral("Acerto do Dono (60%)")));
        QVERIFY(mostrado<QPushButton>(tela.get(), "fecharAcerto"));

        // Crew side.
        h.container->set(acertoFocoProvider, std::optional<QString>(QStringLiteral("tripulacao")));
        tela->render();
        QCOMPARE(valorDe(tela.get(), QStringLiteral("tripulacaoTotal")), QStringLiteral("R$ 4.533,35"));
        QCOMPARE(valorDe(tela.get(), QStringLiteral("saldoFinal")), QStringLiteral("R$ 4.533,35"));
        QCOMPARE(
            mostrado<QWidget>(tela.get(), "saldoFinal")->findChild<QLabel*>(QStringLiteral("rotulo"))->text(),
            QStringLiteral("SALDO A FAVOR DA TRIPULAÇÃO"));
    }

    // The dashboard left the master's bonus as the kind: a row opens the bonus screen, and the side stays.
    // The list is built once and filled: a reload of what it reads and a new face leave the same card and
    // rows on screen (the pointer's row, the focus and the rows shown live in them).
    void listaPreencheOsMesmosWidgets() {
        Harness h;
        auto lista = h.open<AcertoScreen>();
        QTRY_VERIFY(!linhasDe(*lista).isEmpty());
        const QPointer<QWidget> card = lista->findChild<QWidget*>(QStringLiteral("acertosCard"));
        const QPointer<AcertoLista> linhas = lista->lista();
        const int leituras = h.fixture.requestCount(QStringLiteral("GET"), QStringLiteral("/acertos/"));
        h.container->invalidate(acertosPorBarcoProvider(kBarco));
        QTRY_VERIFY(h.fixture.requestCount(QStringLiteral("GET"), QStringLiteral("/acertos/")) > leituras);
        h.semLeiturasPendentes();
        lista->render(); // what a change of theme or width does
        testsupport::settle();
        QVERIFY(card && linhas);
        QCOMPARE(lista->findChild<QWidget*>(QStringLiteral("acertosCard")), card.data());
        QCOMPARE(lista->lista(), linhas.data());
        QCOMPARE(linhasDe(*lista).size(), 1);
    }

    // The boat's rule sizes the windows and the note: while it cannot be read the list shows the failure
    // with its retry, never windows and a note of a default size.
    void listaEsperaARegraDoBarco() {
        Harness h;
        h.fixture.failWith(QStringLiteral("GET"), QStringLiteral("/ajustes/acerto-config"), 500,
                           QJsonObject{{"message", "Fora do ar"}});
        auto lista = h.open<AcertoScreen>();
        const auto visivel = [&lista](const char* nome) {
            const auto* w = lista->findChild<QWidget*>(QLatin1String(nome));
            return w && w->isVisible();
        };
        QTRY_COMPARE_WITH_TIMEOUT(lista->secao()->state(), AppAsyncSectionBase::State::Error, 15000);
        QVERIFY(!visivel("nota"));
        QVERIFY(!visivel("acertosCard"));
        h.fixture.clearFaults();
        QVERIFY(lista->secao()->retryButton());
        lista->secao()->retryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(visivel("nota"), 15000);
        QCOMPARE(lista->findChild<QWidget*>(QStringLiteral("nota"))
                     ->findChild<QLabel*>(QStringLiteral("texto"))
                     ->text(),
                 QStringLiteral("Acerto fecha a cada 3 viagens (configurável em Ajustes)."));
        QVERIFY(!linhasDe(*lista).isEmpty());
    }

    void linhaAbreOBonusQuandoOPainelPediu() {
        Harness h;
        h.container->set(acertoTipoProvider, QStringLiteral("bonusMestre"));
        h.container->set(acertoSelecionadoIdProvider, QStringLiteral("antigo"));
        h.container->set(acertoFocoProvider, std::optional<QString>(QStringLiteral("tripulacao")));
        auto lista = h.open<AcertoScreen>();
        QTRY_VERIFY(!linhasDe(*lista).isEmpty());
        clicarLinha(lista->lista(), 0);
        QTRY_COMPARE(h.router.current().path, QStringLiteral("/acerto-bonus"));
        QVERIFY(h.container->read(bonusAcertoIdProvider).startsWith(QStringLiteral("acerto-")));
        QCOMPARE(h.container->read(acertoSelecionadoIdProvider), QString());
        QCOMPARE(h.container->read(acertoFocoProvider), std::optional<QString>(QStringLiteral("tripulacao")));
        QCOMPARE(h.container->read(acertoTipoProvider), QStringLiteral("bonusMestre"));
    }

    void fechaPeloDialogoEOAcertoFicaFechado() {
        Harness h;
        {
            // Opened from its row, so the screen keeps showing this settlement once it is closed.
            auto lista = h.open<AcertoScreen>();
            QTRY_VERIFY(!linhasDe(*lista).isEmpty());
            clicarLinha(lista->lista(), 0);
            QVERIFY(!h.container->read(acertoSelecionadoIdProvider).isEmpty());
        }
        auto tela = h.open<AcertoDetalheScreen>();
        QTRY_VERIFY(mostrado<QPushButton>(tela.get(), "fecharAcerto"));
        h.fechar(*tela);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Acerto fechado com sucesso."));
        QCOMPARE(h.registros(), 1);
        QCOMPARE(h.statusDasViagens(), QStringList(3, QStringLiteral("acertada")));
        // The request: the screen's figures, computed from the present rule.
        const auto pedidos = h.fixture.requests(QStringLiteral("POST"), QStringLiteral("/acertos/fechar"));
        QCOMPARE(int(pedidos.size()), 1);
        const QJsonObject corpo = QJsonDocument::fromJson(pedidos.front().body).object();
        QCOMPARE(corpo.value("lucro_bruto").toDouble(), 11333.38);
        QCOMPARE(corpo.value("pct_dono").toDouble(), 60.0);
        QCOMPARE(corpo.value("data_inicio").toString(), QStringLiteral("2025-03-05"));
        QCOMPARE(corpo.value("viagem_ids").toArray().size(), 3);
        // The bytes as they reached the service: the keys in the close's own order, and whole-number figures
        // written as decimals ("pct": 10.0), not as a JSON object would reorder and shorten them.
        const QByteArray bruto = pedidos.front().body;
        QVERIFY2(bruto.startsWith("{\"barco_id\":\""), bruto.left(60).constData());
        qsizetype pos = 0;
        for (const char* chave :
             {"barco_id", "viagem_ids", "periodo_label", "meses_acerto", "data_inicio", "data_fim",
              "pct_dono", "pct_tripulacao", "descontar_vales", "total_receitas", "lucro_bruto",
              "valor_dono_liquido", "saldo_tripulacao", "viagens_snapshot", "pescadores_snapshot",
              "receptores_snapshot", "vales_snapshot", "retiradas_dono_snapshot"}) {
            const qsizetype at = bruto.indexOf(QByteArray("\"") + chave + "\":", pos);
            QVERIFY2(at >= pos, chave);
            pos = at;
        }
        QVERIFY2(bruto.contains("\"pct_dono\":60.0,\"pct_tripulacao\":40.0,"), bruto.constData());
        QVERIFY2(bruto.contains("{\"usuario\":\"Ana\",\"perfil\":"), bruto.constData());
        QVERIFY2(bruto.contains("\"pct\":10.0,\"parte\":"), bruto.constData());
        // Reread: the same window now shows its stored figures and "Fechado".
        QTRY_VERIFY(mostrado<QWidget>(tela.get(), "fechado"));
        QVERIFY(!mostrado<QPushButton>(tela.get(), "fecharAcerto"));
        QVERIFY(tela->scaffold()->subtitle().endsWith(QStringLiteral("· Fechado")));
        QCOMPARE(valorDe(tela.get(), QStringLiteral("dono")), QStringLiteral("R$ 6.800,03"));

        // The list: the closed window and the next open settlement.
        auto lista = h.open<AcertoScreen>();
        QTRY_VERIFY(lista->findChild<QWidget*>(QStringLiteral("alternar"))->isVisible());
        QCOMPARE(lista->findChild<QWidget*>(QStringLiteral("alternar"))
                     ->findChild<QLabel*>(QStringLiteral("texto"))
                     ->text(),
                 QStringLiteral("Ver todos os acertos (2)"));
        QCOMPARE(linhasDe(*lista).size(), 1);
        AcertoLista* antes = lista->lista();
        QTest::mouseClick(lista->findChild<QWidget*>(QStringLiteral("alternar")), Qt::LeftButton);
        QTRY_COMPARE(linhasDe(*lista).size(), 2);
        // The toggle changed the rows shown, not the card: the same list shows them.
        QCOMPARE(lista->lista(), antes);
        QTRY_COMPARE(lista->lista()->height(), lista->lista()->alturaDasLinhas());
        QStringList badges;
        for (const AcertoLinhaVista& l : linhasDe(*lista))
            badges << l.badge;
        QCOMPARE(badges, (QStringList{QStringLiteral("Em andamento"), QStringLiteral("Fechado")}));
        QCOMPARE(lista->findChild<QWidget*>(QStringLiteral("alternar"))
                     ->findChild<QLabel*>(QStringLiteral("texto"))
                     ->text(),
                 QStringLiteral("Recolher"));
    }

    void fecharSoComTodasAsEntradas_data() {
        QTest::addColumn<bool>("falha");
        QTest::newRow("statement slow to answer") << false;
        QTest::newRow("statement failed, then read again") << true;
    }

    // The last trip's statement has not answered: the screen waits for it. It failed: the figures shown
    // lack its result beside the failure, and the close cannot be started from them. Once it is read, the
    // close goes out once, with the final figures.
    void fecharSoComTodasAsEntradas() {
        QFETCH(bool, falha);
        Harness h;
        const QString ultima = h.viagemIds.last();
        const QString caminho = QStringLiteral("/viagens/%1/dre").arg(ultima);
        // Held until the test lets it go: every other input answers first, however busy the machine.
        if (falha)
            h.fixture.failWith(QStringLiteral("GET"), caminho, 500, QJsonObject{{"message", "Fora do ar"}});
        else
            h.fixture.hold(QStringLiteral("GET"), caminho, -1);
        auto tela = h.open<AcertoDetalheScreen>();
        int perguntas = 0;
        const QMetaObject::Connection contar = QObject::connect(
            tela.get(), &AcertoDetalheScreen::dialogOpened, tela.get(), [&perguntas](QDialog* d) {
                ++perguntas;
                d->reject();
            });
        if (falha) {
            // 10000.10 - 2000.05 without the third trip: owner 60% is 4800.03, less the receiver's 480.00,
            // shown beside the failure that keeps them from being final.
            QTRY_COMPARE_WITH_TIMEOUT(valorDe(tela.get(), QStringLiteral("saldoDono")),
                                      QStringLiteral("R$ 4.320,03"), 7000);
            QTRY_VERIFY_WITH_TIMEOUT(h.container->read(viagemDreProvider(ultima)).hasError(), 15000);
            QVERIFY(Harness::botaoFechar(*tela));
            QVERIFY(!Harness::botaoFechar(*tela)->isEnabled());
            // A document of the partial figures would go out as if it were the settlement's.
            for (const char* nome : {"pdf", "compartilhar"})
                QVERIFY2(!mostrado(tela.get(), nome), nome);
        } else {
            // Every other input answers meanwhile; still loading is no failure, and no figure of two trips,
            // no close and no document of one is shown.
            QTRY_COMPARE_WITH_TIMEOUT(h.fixture.requestCount(QStringLiteral("GET"), caminho), 1, 7000);
            h.semLeiturasPendentes(1);
            QCOMPARE(tela->secao()->state(), AppAsyncSectionBase::State::Loading);
            for (const char* nome : {"resultado", "divisao", "fecharAcerto", "pdf", "falhaFiguras"})
                QVERIFY2(!mostrado(tela.get(), nome), nome);
        }
        QVERIFY(h.fixture.requestCount(QStringLiteral("GET"), caminho) >= 1);
        testsupport::await(tela->fecharAcerto());
        QCOMPARE(perguntas, 0);
        QVERIFY(!tela->fechando());

        // The held answer arrives; the failed one is read again, as a refresh does.
        h.fixture.clearFaults();
        if (falha)
            h.container->invalidate(viagemDreProvider(ultima));
        QObject::disconnect(contar);
        h.fechar(*tela);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Acerto fechado com sucesso."));
        QCOMPARE(h.registros(), 1);
        const auto pedidos = h.fixture.requests(QStringLiteral("POST"), QStringLiteral("/acertos/fechar"));
        QCOMPARE(int(pedidos.size()), 1);
        QCOMPARE(QJsonDocument::fromJson(pedidos.front().body).object().value("lucro_bruto").toDouble(),
                 11333.38);
    }

    // A settlement screen reads the boats, then the boat's trips and settlements: a read that fails shows the
    // kit's error state with the service's text, and "Tentar novamente" reads again only what failed.
    void leituraQueFalhouMostraOErroEReleSoEla_data() {
        QTest::addColumn<QStringList>("falhos");
        QTest::newRow("the boats") << QStringList{QStringLiteral("/barcos")};
        QTest::newRow("the trips") << QStringList{QStringLiteral("/viagens")};
        QTest::newRow("trips and settlements")
            << QStringList{QStringLiteral("/viagens"), QStringLiteral("/acertos/")};
    }
    void leituraQueFalhouMostraOErroEReleSoEla() {
        QFETCH(QStringList, falhos);
        Harness h;
        for (const QString& caminho : falhos)
            h.fixture.failWith(QStringLiteral("GET"), caminho, 500, QJsonObject{{"message", "Fora do ar"}});
        auto tela = h.open<AcertoScreen>();
        AppAsyncMultiSection* secao = tela->secao();
        QVERIFY(secao);
        QTRY_COMPARE_WITH_TIMEOUT(secao->state(), AppAsyncSectionBase::State::Error, 15000);
        QVERIFY(!secao->errorText().isEmpty());
        QVERIFY(secao->errorLabel()->isVisibleTo(tela.get()));
        QVERIFY(!secao->content()->isVisibleTo(tela.get()));
        QCOMPARE(secao->retryButton()->text(), QStringLiteral("Tentar novamente"));

        // Read in the first pass and answered: not asked again.
        QStringList lidas;
        if (!falhos.contains(QStringLiteral("/barcos")))
            for (const QString& c :
                 {QStringLiteral("/barcos"), QStringLiteral("/viagens"), QStringLiteral("/acertos/")})
                if (!falhos.contains(c))
                    lidas << c;
        h.semLeiturasPendentes();
        h.fixture.clearFaults();
        QTest::mouseClick(secao->retryButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(secao->state(), AppAsyncSectionBase::State::Data, 15000);
        QVERIFY(tela->corpo()->isVisibleTo(tela.get()));
        for (const QString& caminho : falhos)
            QVERIFY2(h.fixture.requestCount(QStringLiteral("GET"), caminho) == 1,
                     qPrintable(caminho + ": " + QString::number(h.fixture.requestCount("GET", caminho))));
        for (const QString& caminho : lidas)
            QVERIFY2(h.fixture.requestCount(QStringLiteral("GET"), caminho) == 0, qPrintable(caminho));
    }

    void entradaQueFalhouDizPorQueEReleSoEla_data() {
        QTest::addColumn<QString>("caminho"); // "%1" is the last trip's id
        QTest::addColumn<QString>("texto");
        const QString indisponivel =
            QStringLiteral("Servico indisponivel no momento. Tente novamente em instantes.");
        QTest::newRow("a trip's statement") << QStringLiteral("/viagens/%1/dre") << indisponivel;
        QTest::newRow("the boat's rule") << QStringLiteral("/ajustes/acerto-config") << indisponivel;
        QTest::newRow("the payables") << QStringLiteral("/contas-pagar") << indisponivel;
        QTest::newRow("the allocations") << QStringLiteral("/ajustes/barcos-adm") << indisponivel;
    }

    // An input of the figures fails: the screen says why where the close is, and its retry reads that input
    // alone again; the figures become final and the close goes out once.
    void entradaQueFalhouDizPorQueEReleSoEla() {
        QFETCH(QString, caminho);
        QFETCH(QString, texto);
        Harness h;
        const QString falho =
            caminho.contains(QLatin1String("%1")) ? caminho.arg(h.viagemIds.last()) : caminho;
        h.fixture.failWith(QStringLiteral("GET"), falho, 500, QJsonObject{{"message", "Fora do ar"}});
        auto tela = h.open<AcertoDetalheScreen>();
        const auto bloco = [&tela] { return mostrado<QWidget>(tela.get(), "falhaFiguras"); };
        QTRY_VERIFY_WITH_TIMEOUT(bloco(), 15000);
        QCOMPARE(bloco()
                     ->findChild<QWidget*>(QStringLiteral("falhaTexto"))
                     ->findChild<QLabel*>(QStringLiteral("texto"))
                     ->text(),
                 texto);
        auto* botao = Harness::botaoFechar(*tela);
        QVERIFY(!botao || !botao->isEnabled());
        const auto retry = [&bloco] {
            return bloco() ? bloco()->findChild<QPushButton*>(QStringLiteral("tentarNovamente")) : nullptr;
        };
        QVERIFY(retry());
        QCOMPARE(retry()->text(), QStringLiteral("Tentar novamente"));

        h.semLeiturasPendentes();
        h.fixture.clearFaults(); // and the counts: from here on only the retry's reads
        // The failure block may have been drawn again while the other reads landed: press the one shown now.
        QVERIFY(retry());
        QTest::mouseClick(retry(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Harness::botaoFechar(*tela) && Harness::botaoFechar(*tela)->isEnabled(),
                                 15000);
        QVERIFY(!bloco());
        QCOMPARE(h.fixture.requestCount(QStringLiteral("GET"), falho), 1);
        QStringList outras{QStringLiteral("/ajustes/acerto-config"), QStringLiteral("/contas-pagar"),
                           QStringLiteral("/ajustes/barcos-adm"), QStringLiteral("/viagens")};
        for (const QString& id : h.viagemIds)
            outras << QStringLiteral("/viagens/%1/dre").arg(id);
        for (const QString& outra : outras)
            if (outra != falho)
                QVERIFY2(h.fixture.requestCount(QStringLiteral("GET"), outra) == 0, qPrintable(outra));

        int perguntas = 0;
        QObject::connect(tela.get(), &AcertoDetalheScreen::dialogOpened, tela.get(),
                         [&perguntas](QDialog*) { ++perguntas; });
        h.fechar(*tela);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Acerto fechado com sucesso."));
        QCOMPARE(perguntas, 1);
        QCOMPARE(h.registros(), 1);
        const auto pedidos = h.fixture.requests(QStringLiteral("POST"), QStringLiteral("/acertos/fechar"));
        QCOMPARE(int(pedidos.size()), 1);
        QCOMPARE(QJsonDocument::fromJson(pedidos.front().body).object().value("lucro_bruto").toDouble(),
                 11333.38);
    }

    // The service refuses trips already settled: its message is shown and the button comes back.
    void segundoFechamentoMostraARecusa() {
        Harness h;
        auto tela = h.open<AcertoDetalheScreen>();
        QTRY_VERIFY_WITH_TIMEOUT(Harness::botaoFechar(*tela) && Harness::botaoFechar(*tela)->isEnabled(),
                                 15000);
        // Someone else closes the same trips first, with the very close this screen would send.
        {
            // Another session's close, straight through the service.
            const testsupport::DirectWrites outraSessao;
            testsupport::await(h.client()->post(QStringLiteral("/acertos/fechar"), h.corpoDaTela(),
                                                IdempotencyKey::generate()));
        }
        h.fechar(*tela);
        QTRY_VERIFY(h.mensagem().startsWith(QStringLiteral("A viagem ")));
        QVERIFY(h.mensagem().contains(QStringLiteral("não está fechada")) ||
                h.mensagem().contains(QStringLiteral("já está em um acerto fechado")));
        QCOMPARE(h.registros(), 1);
        QTRY_VERIFY(!tela->fechando());
    }

    void falhaUmaVezEORetryFechaUmaVez() {
        Harness h;
        auto tela = h.open<AcertoDetalheScreen>();
        QTRY_VERIFY(mostrado<QPushButton>(tela.get(), "fecharAcerto"));
        h.fixture.failWith(QStringLiteral("POST"), QStringLiteral("/acertos/fechar"), 422,
                           QJsonObject{{"message", "Campo saldo_tripulacao deve ser um número."}}, 1);
        h.fechar(*tela);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Campo saldo_tripulacao deve ser um número."));
        QCOMPARE(h.registros(), 0);
        QTRY_VERIFY(mostrado<QPushButton>(tela.get(), "fecharAcerto") &&
                    mostrado<QPushButton>(tela.get(), "fecharAcerto")->isEnabled());
        h.fechar(*tela);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Acerto fechado com sucesso."));
        QCOMPARE(h.registros(), 1);
    }

    // Leaving the screen while the close is in flight: no crash, and the holders are read again.
    void fecharComATelaFechada() {
        Harness h;
        auto tela = h.open<AcertoDetalheScreen>();
        QTRY_VERIFY(mostrado<QPushButton>(tela.get(), "fecharAcerto"));
        // Held, not slowed: a loaded machine cannot outrun the answer before the screen is closed.
        h.fixture.hold(QStringLiteral("POST"), QStringLiteral("/acertos/fechar"));
        h.fechar(*tela);
        QTRY_COMPARE(h.fixture.requestCount(QStringLiteral("POST"), QStringLiteral("/acertos/fechar")), 1);
        QVERIFY(tela->fechando());
        tela.reset();
        h.fixture.release();
        QTRY_COMPARE_WITH_TIMEOUT(h.registros(), 1,
                                  15000); // the answer is held back; the machine may be busy
        const int antes = h.fixture.requestCount(QStringLiteral("GET"), QStringLiteral("/acertos/"));
        // The boat's records were dropped: the next reader fetches them again.
        auto lista = h.open<AcertoScreen>();
        QTRY_VERIFY(h.fixture.requestCount(QStringLiteral("GET"), QStringLiteral("/acertos/")) > antes);
        QTRY_VERIFY(lista->findChild<QWidget*>(QStringLiteral("alternar"))->isVisible());
        QVERIFY(h.mensagem().isEmpty());
    }

    // The boat's rule is 60 % / 40 %: a direct call that sends the screen's own close at 100 % / 0 %, the
    // sides and the receiver's part re-split so that it adds up, is refused and stores nothing; the screen's
    // own close is then kept.
    void fechamentoForaDaRegraDoBarcoERecusado() {
        Harness h;
        auto tela = h.open<AcertoDetalheScreen>();
        QTRY_VERIFY_WITH_TIMEOUT(Harness::botaoFechar(*tela) && Harness::botaoFechar(*tela)->isEnabled(),
                                 15000);
        const QJsonObject proprio = h.corpoDaTela();
        QCOMPARE(proprio.value("pct_dono").toDouble(), 60.0);
        const QJsonObject tudoAoDono = redividirFechamento(proprio, 100);
        QCOMPARE(tudoAoDono.value("valor_tripulacao").toDouble(), 0.0);
        QCOMPARE(tudoAoDono.value("valor_dono_bruto").toDouble(), proprio.value("lucro_bruto").toDouble());
        std::exception_ptr erro;
        {
            const testsupport::DirectWrites chamadaDireta;
            erro = testsupport::awaitError(
                h.client()->post(QStringLiteral("/acertos/fechar"), tudoAoDono, IdempotencyKey::generate()));
        }
        QCOMPARE(failureInfoOf(erro).status, std::optional<int>(422));
        const QString recusa = userTextOf(erro, QString());
        QVERIFY2(recusa.contains(QStringLiteral(
                     "Os percentuais do acerto não são os da regra do barco (dono 60%, tripulação 40%).")),
                 qPrintable(recusa));
        QCOMPARE(h.registros(), 0);
        h.fechar(*tela);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Acerto fechado com sucesso."));
        QCOMPARE(h.registros(), 1);
        const QJsonObject guardado =
            QJsonDocument::fromJson(h.fixture.server()
                                        .store()
                                        .queryOne("SELECT json FROM acertos_registros WHERE barco_id = ? "
                                                  "AND tipo = 'acerto'",
                                                  {kBarco})
                                        ->value("json")
                                        .toByteArray())
                .object();
        QCOMPARE(guardado.value("pct_dono").toDouble(), 60.0);
        QCOMPARE(guardado.value("valor_tripulacao").toDouble(), proprio.value("valor_tripulacao").toDouble());
    }

    void receptorMostraSuaParte() {
        Harness h;
        h.container->set(receptorSelecionadoProvider, QStringLiteral("Ana"));
        auto tela = h.open<AcertoReceptorScreen>();
        QTRY_VERIFY(mostrado<QWidget>(tela.get(), "saldoFinal"));
        // The card may show before its figures arrive.
        QTRY_COMPARE(valorDe(tela.get(), QStringLiteral("saldoFinal")), QStringLiteral("R$ 680,00"));
        QCOMPARE(
            mostrado<QWidget>(tela.get(), "saldoFinal")->findChild<QLabel*>(QStringLiteral("rotulo"))->text(),
            QStringLiteral("SALDO A PAGAR"));
        QCOMPARE(valorDe(tela.get(), QStringLiteral("lucroMes")), QStringLiteral("R$ 226,67"));
        QCOMPARE(valorDe(tela.get(), QStringLiteral("vales")), QStringLiteral("—"));

        h.container->set(receptorSelecionadoProvider, QStringLiteral("Beto"));
        tela->render();
        QVERIFY(textos(tela.get()).contains(QStringLiteral("Receptor não encontrado neste acerto.")));
    }

    // Receivers adding to more than 100 %: each is paid its own percentage of the owner's gross share (60 %
    // of 6.800,03 each: 8.160,04 in all, rounded to the cent, split in halves), and the owner's net is what
    // that leaves, below nothing. The receiver screen, the close the detail sends and the stored close agree.
    void receptoresAcimaDe100RecebemCadaUmSeuPercentual() {
        Harness h;
        AcertoConfig regra;
        regra.viagens = QStringLiteral("3");
        regra.pctDono = QStringLiteral("60");
        regra.descontarVales = true;
        regra.receptores = {{QStringLiteral("Ana"), QStringLiteral("60")},
                            {QStringLiteral("Beto"), QStringLiteral("60")}};
        h.fixture.server().store().exec("UPDATE acerto_config SET config = ? WHERE barco_id = ?",
                                        {QString::fromUtf8(QJsonDocument(regra.toJson()).toJson()), kBarco});
        h.container->set(receptorSelecionadoProvider, QStringLiteral("Ana"));
        auto tela = h.open<AcertoReceptorScreen>();
        const auto parteDoResumo = [&tela]() -> QString {
            for (auto* rotulo : tela->findChildren<QLabel*>(QStringLiteral("rotulo")))
                if (rotulo->text() == QLatin1String("Parte do lucro (60%)"))
                    return rotulo->parentWidget()
                        ->findChild<QLabel*>(QStringLiteral("valor"))
                        ->text()
                        .replace(QChar(0xA0), QLatin1Char(' '));
            return {};
        };
        QTRY_COMPARE(parteDoResumo(), QStringLiteral("R$ 4.080,02"));
        QCOMPARE(valorDe(tela.get(), QStringLiteral("parte")).replace(QChar(0xA0), QLatin1Char(' ')),
                 QStringLiteral("R$ 4.080,02"));
        tela.reset();

        auto detalhe = h.open<AcertoDetalheScreen>();
        QTRY_VERIFY_WITH_TIMEOUT(
            Harness::botaoFechar(*detalhe) && Harness::botaoFechar(*detalhe)->isEnabled(), 15000);
        const QJsonObject corpo = h.corpoDaTela();
        QCOMPARE(corpo.value("valor_dono_bruto").toDouble(), 6800.03);
        QCOMPARE(corpo.value("valor_dono_liquido").toDouble(), -1360.01);
        for (const QJsonValue& r : corpo.value("receptores_snapshot").toArray())
            QCOMPARE(r.toObject().value("parte").toDouble(), 4080.02);
        {
            const testsupport::DirectWrites mesmoFechamento;
            testsupport::await(
                h.client()->post(QStringLiteral("/acertos/fechar"), corpo, IdempotencyKey::generate()));
        }
        QCOMPARE(h.registros(), 1);
    }

    void documentoComONomeDoAcerto() {
        Harness h;
        auto tela = h.open<AcertoDetalheScreen>();
        QTRY_VERIFY(mostrado<AppAsyncActionButton>(tela.get(), "pdf"));
        testsupport::await(mostrado<AppAsyncActionButton>(tela.get(), "pdf")->handleTap());
        QTRY_COMPARE(h.documentos.files->appFiles(),
                     QStringList{QStringLiteral("acerto_dono_previa_Mar_Azul_II.pdf")});
        QVERIFY(!tela->gerandoPdf());
        testsupport::await(mostrado<AppAsyncActionButton>(tela.get(), "compartilhar")->handleTap());
        QTRY_COMPARE(h.documentos.share->shared.size(), 1);
        QCOMPARE(h.documentos.share->shared.first().subject,
                 QStringLiteral("Prévia Acerto Dono - Mar Azul II"));

        // A document that cannot be made: the message, and both buttons back.
        h.container->set(acertoDocumentoBuilderProvider,
                         AcertoDocumentoBuilder([](AcertoPdfData) -> QCoro::Task<QByteArray> {
                             throw AppException(QStringLiteral("sem fontes"));
                             co_return QByteArray();
                         }));
        tela->render();
        testsupport::await(mostrado<AppAsyncActionButton>(tela.get(), "pdf")->handleTap());
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Erro ao gerar PDF: sem fontes"));
        QVERIFY(mostrado<AppAsyncActionButton>(tela.get(), "pdf")->isInteractive());
        QVERIFY(mostrado<AppAsyncActionButton>(tela.get(), "compartilhar")->isInteractive());
    }

    // A settlement's row on the list: its worked trips (not "aberta") and their summed result.
    void linhaDoAcerto_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("viagens"); // "status:resultado"
        QTest::addColumn<QString>("resumo");
        QTest::addColumn<QString>("badge");
        QTest::newRow("open, every trip still open")
            << "aberto" << QStringList{"aberta:500", "aberta:-20"} << "0 viagens · Lucro R$ 0,00"
            << "Em andamento";
        QTest::newRow("closed, a loss") << "fechado" << QStringList{"acertada:-1000.5", "acertada:-234.067"}
                                        << "2 viagens · Lucro - R$ 1.234,57"
                                        << "Fechado";
        QTest::newRow("one worked, one open")
            << "aberto" << QStringList{"fechada:10.10", "aberta:99"} << "1 viagens · Lucro R$ 10,10"
            << "Em andamento";
    }
    void linhaDoAcerto() {
        QFETCH(QString, status);
        QFETCH(QStringList, viagens);
        QFETCH(QString, resumo);
        QFETCH(QString, badge);
        Acerto a;
        a.periodo = QStringLiteral("Março/2025");
        a.status = decltype(a.status)::fromJson(status);
        for (const QString& v : viagens) {
            AcertoViagem av;
            av.status = ViagemStatus::fromJson(v.section(QLatin1Char(':'), 0, 0));
            av.resultado = Dinheiro(v.section(QLatin1Char(':'), 1).toDouble());
            a.viagens.append(av);
        }
        const AcertoLinhaVista l = AcertoScreen::vistaDoAcerto(a);
        QCOMPARE(l.titulo, QStringLiteral("Acerto Março/2025"));
        QCOMPARE(l.resumo, resumo);
        QCOMPARE(l.badge, badge);
        QVERIFY(l.clicavel);
    }

    // A closed settlement's stored figures as its row shows them.
    void linhaDoFechado_data() {
        QTest::addColumn<double>("pct");
        QTest::addColumn<double>("vales");
        QTest::addColumn<double>("saldo");
        QTest::addColumn<QString>("rotuloParte");
        QTest::addColumn<QString>("valesTexto"); // empty: no line
        QTest::addColumn<QString>("saldoTexto");
        QTest::addColumn<bool>("saldoVerde");
        QTest::newRow("no advances, zero balance") << 40.0 << 0.0 << 0.0 << "Parte tripulação (40%)"
                                                   << ""
                                                   << "R$ 0,00" << true;
        QTest::newRow("advances, negative balance") << 49.6 << 250.5 << -80.0 << "Parte tripulação (50%)"
                                                    << "− R$ 250,50"
                                                    << "- R$ 80,00" << false;
    }
    void linhaDoFechado() {
        QFETCH(double, pct);
        QFETCH(double, vales);
        QFETCH(double, saldo);
        QFETCH(QString, rotuloParte);
        QFETCH(QString, valesTexto);
        QFETCH(QString, saldoTexto);
        QFETCH(bool, saldoVerde);
        Acerto a;
        a.periodo = QStringLiteral("Abril/2025");
        a.status = EstadoAcerto::Fechado;
        a.viagens.resize(2);
        a.lucroBrutoSnapshot = Dinheiro(1000);
        a.pctTripulacaoSnapshot = pct;
        a.valorTripulacaoSnapshot = Dinheiro(400);
        a.totalValesSnapshot = Dinheiro(vales);
        a.saldoTripulacaoSnapshot = Dinheiro(saldo);
        const AcertoLinhaVista l = AcertoFechadoScreen::vistaDoFechado(a);
        QStringList rotulos;
        for (const auto& i : l.infos)
            rotulos << i.rotulo;
        QStringList esperados{QStringLiteral("Viagens"), QStringLiteral("Lucro bruto"), rotuloParte};
        if (!valesTexto.isEmpty())
            esperados << QStringLiteral("Vales descontados");
        QCOMPARE(rotulos, esperados);
        if (!valesTexto.isEmpty())
            QCOMPARE(l.infos.last().valor, valesTexto);
        QCOMPARE(l.saldoValor, saldoTexto);
        QCOMPARE(l.saldoCor, AppColorToken(saldoVerde ? &AppColorsOf::success : &AppColorsOf::danger));
        QVERIFY(!l.clicavel);
    }

    // Every text of a row stays on one line: a long period neither grows the row nor changes its height.
    void linhasTemAlturaFixa() {
        Acerto curto, longo;
        curto.periodo = QStringLiteral("Março/2025");
        longo.periodo = QString(400, QLatin1Char('M'));
        QCOMPARE(AcertoLista::alturaDe(AcertoScreen::vistaDoAcerto(longo)),
                 AcertoLista::alturaDe(AcertoScreen::vistaDoAcerto(curto)));
        curto.status = longo.status = EstadoAcerto::Fechado;
        QCOMPARE(AcertoLista::alturaDe(AcertoFechadoScreen::vistaDoFechado(longo)),
                 AcertoLista::alturaDe(AcertoFechadoScreen::vistaDoFechado(curto)));
    }

    // The closed list shows the figures stored at closing.
    void fechadosMostramOsNumerosGuardados() {
        Harness h;
        auto tela = h.open<AcertoFechadoScreen>();
        QTRY_VERIFY(textos(tela.get()).contains(QStringLiteral("Nenhum acerto fechado ainda.")));
        standin::Store& store = h.fixture.server().store();
        QJsonArray viagens;
        for (int n : {901, 902, 903})
            viagens.append(QJsonObject{{"num", n}});
        standin::acertos::inserirRegistro(store, kConta, QStringLiteral("acerto"),
                                          {{"id", "reg-1"},
                                           {"barco_id", kBarco},
                                           {"numero", 1},
                                           {"periodo_label", "Março/2025"},
                                           {"status", "fechado"},
                                           {"data_inicio", "2025-03-05"},
                                           {"data_fim", "2025-03-20"},
                                           {"lucro_bruto", 11333.38},
                                           {"pct_tripulacao", 49.6},
                                           {"valor_tripulacao", 5621.36},
                                           {"total_vales", 250.5},
                                           {"saldo_tripulacao", -80.0},
                                           {"bonus_mestre_valor", 500.0},
                                           {"viagens_snapshot", viagens},
                                           {"fechado_em", "2025-03-21T10:00:00Z"}});
        store.exec("UPDATE viagens SET status = 'acertada' WHERE barco_id = ?", {kBarco});
        invalidarViagens(*h.container);
        h.container->invalidate(acertosPorBarcoProvider(kBarco));
        QTRY_COMPARE(linhasDe(*tela).size(), 1);
        // The row is filled as the settlement and its trips answer; read it once all four lines are in.
        QTRY_COMPARE(linhasDe(*tela).first().infos.size(), 4);
        const AcertoLinhaVista fechado = linhasDe(*tela).first();
        QCOMPARE(fechado.titulo, QStringLiteral("Acerto Março/2025"));
        QCOMPARE(fechado.badge, QStringLiteral("Fechado"));
        QStringList linhas;
        for (const auto& i : fechado.infos)
            linhas << i.rotulo + QStringLiteral("=") + i.valor;
        QCOMPARE(linhas, (QStringList{QStringLiteral("Viagens=3"), QStringLiteral("Lucro bruto=R$ 11.333,38"),
                                      QStringLiteral("Parte tripulação (50%)=R$ 5.621,36"),
                                      QStringLiteral("Vales descontados=− R$ 250,50")}));
        QCOMPARE(fechado.infos.last().cor, AppColorToken(&AppColorsOf::danger));
        QCOMPARE(fechado.saldoRotulo, QStringLiteral("Saldo tripulação"));
        QCOMPARE(fechado.saldoValor, QStringLiteral("- R$ 80,00"));
        QCOMPARE(fechado.saldoCor, AppColorToken(&AppColorsOf::danger));

        // The master's bonus of that settlement: the stored amount, with an empty stored detail.
        h.container->set(bonusAcertoIdProvider, QStringLiteral("reg-1"));
        auto bonus = h.open<AcertoBonusScreen>();
        QTRY_VERIFY(mostrado<QWidget>(bonus.get(), "resumo"));
        QCOMPARE(
            mostrado<QWidget>(bonus.get(), "resumo")->findChild<QLabel*>(QStringLiteral("navyValor"))->text(),
            QStringLiteral("R$ 500,00"));
        QVERIFY(mostrado<QWidget>(bonus.get(), "calculoBonus"));
        QCOMPARE(valorDe(bonus.get(), QStringLiteral("lucro")), QStringLiteral("R$ 11.333,38"));

        // Both documents are written under the boat's name, blanks as "_".
        testsupport::await(mostrado<AppAsyncActionButton>(bonus.get(), "pdf")->handleTap());
        QTRY_VERIFY(h.documentos.files->appFiles().contains(QStringLiteral("bonus_mestre_Mar_Azul_II.pdf")));
        auto decimo = h.open<DecimoQuartoScreen>();
        QTRY_VERIFY(decimo->findChild<AppAsyncActionButton*>(QStringLiteral("pdf"))->isVisible());
        testsupport::await(decimo->findChild<AppAsyncActionButton*>(QStringLiteral("pdf"))->handleTap());
        QTRY_VERIFY(h.documentos.files->appFiles().contains(QStringLiteral("bonus_14_Mar_Azul_II.pdf")));
        QVERIFY(h.mensagem().isEmpty());
    }
    // A figure made of the trips' statements waits for all of them: while one statement is held back the
    // screen shows its loading state, neither a partial sum nor its document buttons, and the first figure
    // it shows is the whole one.
    void figurasEsperamTodasAsViagens_data() {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("bonus") << "bonus"
                               << "lucro" << QStringLiteral("R$ 11.333,38");
        QTest::newRow("decimo") << "decimo"
                                << "acumulado" << QStringLiteral("R$ 6.800,03");
    }
    void figurasEsperamTodasAsViagens() {
        QFETCH(QString, tela);
        QFETCH(QString, linha);
        QFETCH(QString, esperado);
        Harness h;
        const QString segura = QStringLiteral("/viagens/%1/dre").arg(h.viagemIds.first());
        h.fixture.delay(QStringLiteral("GET"), segura, 600000);
        std::unique_ptr<AcertoScreenBase> w;
        if (tela == "bonus")
            w = h.open<AcertoBonusScreen>();
        else
            w = h.open<DecimoQuartoScreen>();
        // Every figure the screen shows from its first fill on, looked at on every pass of the event loop.
        QStringList vistos;
        QTimer amostra;
        QObject::connect(&amostra, &QTimer::timeout, [&] {
            const QString v = valorDe(w.get(), linha);
            // The document button beside another figure would print it.
            const QString visto =
                mostrado(w.get(), "pdf") && v != esperado ? QStringLiteral("PDF com ") + v : v;
            if (!visto.isEmpty() && (vistos.isEmpty() || vistos.last() != visto))
                vistos << visto;
        });
        amostra.start(0);
        QTRY_COMPARE_WITH_TIMEOUT(h.fixture.requestCount(QStringLiteral("GET"), segura), 1, 15000);
        // Every other read answers while that statement is held.
        h.semLeiturasPendentes(1);
        QCOMPARE(w->secao()->state(), AppAsyncSectionBase::State::Loading);
        for (const char* nome : {"resumo", "pdf", "compartilhar"})
            QVERIFY2(!mostrado(w.get(), nome), nome);
        QCOMPARE(vistos, QStringList{});
        h.fixture.release();
        QTRY_VERIFY_WITH_TIMEOUT(mostrado(w.get(), "pdf"), 15000);
        QCOMPARE(valorDe(w.get(), linha), esperado);
        QCOMPARE(vistos, QStringList{esperado});
    }

    // Every figure of the 14th salary is made of the crew's salaries: while the crew cannot be read the
    // screen shows the failure with its retry, never a total of an empty crew; then the same cards fill.
    void decimoEsperaATripulacao() {
        Harness h;
        h.fixture.failWith(QStringLiteral("GET"), QStringLiteral("/pescadores"), 500,
                           QJsonObject{{"message", "Fora do ar"}});
        auto decimo = h.open<DecimoQuartoScreen>();
        const auto visivel = [&decimo](const char* nome) {
            const auto* w = decimo->findChild<QWidget*>(QLatin1String(nome));
            return w && w->isVisible();
        };
        QTRY_COMPARE_WITH_TIMEOUT(decimo->secao()->state(), AppAsyncSectionBase::State::Error, 15000);
        for (const char* nome : {"resumo", "pescadores", "pdf", "semPescadores"})
            QVERIFY2(!visivel(nome), nome);
        h.fixture.clearFaults();
        QVERIFY(decimo->secao()->retryButton());
        decimo->secao()->retryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(visivel("resumo"), 15000);
        QVERIFY(visivel("pescadores") && visivel("pdf"));
        const QPointer<QWidget> card = decimo->findChild<QWidget*>(QStringLiteral("pescadores"));
        decimo->render(); // what a change of theme or width does
        testsupport::settle();
        QVERIFY(card);
        QCOMPARE(decimo->findChild<QWidget*>(QStringLiteral("pescadores")), card.data());
    }

    // The settlement detail and the master's bonus are built once: a failed first read with its "Tentar
    // novamente", the settlements read again after a write elsewhere, and a new theme or width fill the very
    // cards shown before.
    void telasDoAcertoGuardamSeusWidgets_data() {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QStringList>("partes");
        QTest::newRow("detalhe") << "detalhe" << QStringList{"resultado",    "viagens", "divisao",
                                                             "fecharAcerto", "pdf",     "compartilhar"};
        QTest::newRow("bonus") << "bonus" << QStringList{"resumo", "base", "faixas", "pdf", "compartilhar"};
    }
    void telasDoAcertoGuardamSeusWidgets() {
        QFETCH(QString, tela);
        QFETCH(QStringList, partes);
        Harness h;
        h.fixture.failWith(QStringLiteral("GET"), QStringLiteral("/barcos"), 500,
                           QJsonObject{{"message", "Fora do ar"}});
        std::unique_ptr<AcertoScreenBase> w;
        if (tela == "detalhe")
            w = h.open<AcertoDetalheScreen>();
        else
            w = h.open<AcertoBonusScreen>();
        const auto achar = [&w, &partes] {
            QList<QPointer<QWidget>> out;
            for (const QString& nome : partes)
                out << mostrado(w.get(), qPrintable(nome));
            return out;
        };
        QTRY_COMPARE_WITH_TIMEOUT(w->secao()->state(), AppAsyncSectionBase::State::Error, 15000);
        for (const QPointer<QWidget>& p : achar())
            QVERIFY(!p);
        h.fixture.clearFaults();
        w->secao()->retryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!achar().contains(nullptr), 15000);
        const QList<QPointer<QWidget>> antes = achar();

        h.container->raise(acertosAlterados, kBarco);
        h.semLeiturasPendentes();
        w->render(); // what a change of theme or width does
        testsupport::settle();
        QCOMPARE(achar(), antes);
    }

    // Reading a settlement again (a write elsewhere) and repainting it (a new face or width) fill the rows
    // of the detail's lists in place: the same widgets, the focus on the row that had it, the page scrolled
    // where it was.
    void linhasDoAcertoFicamNoRecarregar_data() {
        QTest::addColumn<QStringList>("nomes");
        QTest::newRow("viagens") << QStringList{"viagemLinha"};
        QTest::newRow("divisao") << QStringList{"dono", "receptor", "resultadoDono"};
    }
    void linhasDoAcertoFicamNoRecarregar() {
        QFETCH(QStringList, nomes);
        Harness h;
        std::unique_ptr<AcertoDetalheScreen> w = h.open<AcertoDetalheScreen>();
        w->resize(1280, 300);
        QVERIFY(QTest::qWaitForWindowActive(&h.window));
        const auto linhas = [&w, &nomes] {
            QList<QPointer<QWidget>> out;
            for (QWidget* l : w->findChildren<QWidget*>())
                if (nomes.contains(l->objectName()) && l->isVisibleTo(w.get()))
                    out << l;
            return out;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!linhas().isEmpty(), 15000);
        h.semLeiturasPendentes();
        testsupport::settle();
        const QList<QPointer<QWidget>> antes = linhas();
        QWidget* focada = antes.last();
        focada->setFocusPolicy(Qt::StrongFocus);
        focada->setFocus();
        auto* rolagem = w->findChild<QAbstractScrollArea*>();
        QVERIFY(rolagem && rolagem->verticalScrollBar()->maximum() > 0);
        rolagem->verticalScrollBar()->setValue(rolagem->verticalScrollBar()->maximum());
        const int rolado = rolagem->verticalScrollBar()->value();

        h.container->raise(acertosAlterados, kBarco);
        h.semLeiturasPendentes();
        w->render(); // what a change of face or width does
        testsupport::settle();
        QCOMPARE(linhas(), antes);
        QCOMPARE(QApplication::focusWidget(), focada);
        QCOMPARE(rolagem->verticalScrollBar()->value(), rolado);
    }

    // The narrow top bar of the settlement screens has a back arrow and no start-page icon; only the closed
    // settlements list, reached from the menu, keeps the icon.
    void barraEstreitaSoComIconeDeInicioNosFechados_data() {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<bool>("icone");
        QTest::newRow("Acertos") << "lista" << false;
        QTest::newRow("Acerto") << "detalhe" << false;
        QTest::newRow("receptor") << "receptor" << false;
        QTest::newRow("Bônus do Mestre") << "bonus" << false;
        QTest::newRow("14º Salário") << "decimo" << false;
        QTest::newRow("Meus Acertos") << "fechados" << true;
    }
    void barraEstreitaSoComIconeDeInicioNosFechados() {
        QFETCH(QString, tela);
        QFETCH(bool, icone);
        Harness h;
        std::unique_ptr<QWidget> w;
        if (tela == "lista")
            w = h.open<AcertoScreen>();
        else if (tela == "detalhe")
            w = h.open<AcertoDetalheScreen>();
        else if (tela == "receptor")
            w = h.open<AcertoReceptorScreen>();
        else if (tela == "bonus")
            w = h.open<AcertoBonusScreen>();
        else if (tela == "decimo")
            w = h.open<DecimoQuartoScreen>();
        else
            w = h.open<AcertoFechadoScreen>();
        auto* barra = w->findChild<AppTopbar*>();
        QVERIFY(barra);
        bool temIcone = false;
        bool temVoltar = false;
        for (auto* b : barra->findChildren<QAbstractButton*>()) {
            temIcone = temIcone || b->accessibleName() == QStringLiteral("Tela inicial");
            temVoltar = temVoltar || b->accessibleName() == QStringLiteral("Voltar");
        }
        QCOMPARE(temIcone, icone);
        QVERIFY(temVoltar);
    }
};

QTEST_MAIN(TstAcertoTelasStandin)
#include "tst_acerto_telas_standin.moc"
