#include "../../shared/pdf/document_fakes.h"
#include "app/app_routes.h"
#include "core/auth/session_providers.h"
#include "core/clock/clock_providers.h"
#include "core/http/app_exception.h"
#include "core/http/http_client_provider.h"
#include "core/router/router.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/storage_providers.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/acertos/data/manut_fechamento_logica.h"
#include "features/acertos/documents/acerto_documentos.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/data/home_acerto_holders.h"
#include "features/home/data/home_manutencao.h"
#include "features/home/presentation/cards/home_acerto_card.h"
#include "features/home/presentation/cards/home_bonus_mestre_card.h"
#include "features/home/presentation/cards/home_documentos.h"
#include "features/home/presentation/cards/home_manutencao_card.h"
#include "features/home/presentation/cards/home_quatorze_card.h"
#include "features/home/presentation/home_screen.h"
#include "features/home/presentation/widgets/home_pdf_export_row.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_figure_row.h"
#include "shared/widgets/app_fit_label.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_tint_button.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/built_program.h"
#include "support/dinheiro_qtest.h"
#include "support/messages_shown.h"
#include "support/signed_in.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QCoroSignal>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTime>
#include <QTimeZone>
#include <QUrl>

namespace {

// Holds every settlement document until the test opens the gate, so a test can ask for a second one while
// the first runs.
class Portao : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void abrir();
};
Portao* gPortao = nullptr;
int gChamadas = 0;
QList<AcertoPdfData> gDocumentos;

QCoro::Task<QByteArray> builderRetido(AcertoPdfData d) {
    ++gChamadas;
    gDocumentos.append(d);
    if (gPortao) {
        auto aberto = qCoro(gPortao, &Portao::abrir);
        co_await aberto;
    }
    co_return QByteArray("%PDF-1.4\n%fake\n");
}

// The dashboard, narrow, signed in on the demo stand-in with its first boat selected.
struct Harness : testsupport::SignedInWindow {
    DocumentFixture documentos;
    QString barco;

    explicit Harness(const QString& login = QStringLiteral("dono"),
                     const std::optional<QDateTime>& relogio = std::nullopt)
        : SignedInWindow(login, 400, 860) {
        barco =
            fixture.server()
                .store()
                .scalar(QStringLiteral("SELECT id FROM barcos WHERE nome = ?"), {QStringLiteral("Mar Azul")})
                .toString();
        prefs->setString(kSelectedBarcoKey, barco);
        std::vector<Override> overrides{
            documentServicesProvider.overrideWithValue(documentos.services()),
            acertoDocumentoBuilderProvider.overrideWithValue(AcertoDocumentoBuilder(&builderRetido))};
        if (relogio) {
            const QDateTime agora = *relogio;
            overrides.push_back(acertoRelogioProvider.overrideWithValue(
                std::function<QDateTime()>([agora] { return agora; })));
        }
        start(std::move(overrides));
    }

    std::unique_ptr<HomeScreen> home() {
        auto s = std::make_unique<HomeScreen>(*container, router, std::function<QWidget*()>{}, &window);
        s->resize(window.size());
        s->show();
        [&] { QTRY_VERIFY(s->barco().has_value()); }();
        return s;
    }
};

template <class T> T* cartao(HomeScreen* s, HomeSlot slot) {
    return testsupport::waitForWidget([&] { return qobject_cast<T*>(s->cartao(slot)); });
}

bool temAcoes(HomePdfExportRow* row) {
    return row && row->pdf()->options().action && row->exportar()->options().action;
}

// The widget when a click at its centre reaches it: shown, and given at least its minimum size. A card that
// has just drawn new content keeps its old height for a queued layout step or two while the page grows to
// it; meanwhile its rows are squeezed, a footer button down to no height at all.
template <class W> W* clicavel(W* w) {
    if (!w || !w->isVisible())
        return nullptr;
    const QSize minimo = w->minimumSizeHint();
    return w->width() >= minimo.width() && w->height() >= minimo.height() ? w : nullptr;
}

// The button of the footer named `nome` in what the card shows now.
template <class C> AppTintButton* rodape(C* card, const char* nome) {
    auto* f = card->conteudo()
                  ? card->conteudo()->template findChild<AppCardFooterButton*>(QString::fromLatin1(nome))
                  : nullptr;
    return f ? f->button() : nullptr;
}

// Shown inside the card: a widget built once stays, hidden, while its card has nothing for it.
bool visivel(QWidget* cartao, QWidget* w) {
    return w && w->isVisibleTo(cartao);
}

template <class T> QString textoDe(QWidget* raiz, const char* nome) {
    auto* w = raiz->findChild<T*>(QString::fromLatin1(nome));
    return w ? w->text() : QString();
}

// What the figures tool prints for the signed-in organisation at `agora` (UTC), read from the same service.
QJsonObject figurasDaFerramenta(const QString& baseUrl, const QString& login, const QDateTime& agora) {
    QProcess p;
    p.start(testsupport::builtProgram(FIGURES_EXE),
            {"--api-base-url", baseUrl, "--login", login, "--password", StandinFixture::demoPassword(),
             "--now", agora.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), "--utc-offset-minutes", "0"});
    // The fixture's server answers from this thread's event loop: wait with it running.
    bool terminou = false;
    QObject::connect(&p, &QProcess::finished, &p, [&terminou] { terminou = true; });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(terminou || p.state() == QProcess::NotRunning, 120000); }();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("acerto_figures: %s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

double numeroDe(const QJsonObject& o, const char* chave) {
    return o.value(QLatin1String(chave)).toDouble();
}

QString valorDaLinha(QWidget* raiz, const char* linha) {
    auto* w = raiz->findChild<QWidget*>(QString::fromLatin1(linha));
    auto* valor = w ? w->findChild<AppFitLabel*>(QStringLiteral("valor")) : nullptr;
    return valor ? valor->text() : QString();
}

} // namespace

class TstHomeAcertoCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        gChamadas = 0;
        gDocumentos.clear();
    }

    // The owner card shows the engine's figures for the demo boat, as the figures holder computes them.
    void ownerCardShowsTheEngineFigures() {
        Harness h;
        auto s = h.home();
        auto* dono = cartao<HomeAcertoCard>(s.get(), HomeSlot::AcertoDono);
        QTRY_VERIFY(dono->painel().has_value() && temAcoes(dono->pdfRow()));
        const AcertoPainelData& d = *dono->painel();
        auto* saldo = dono->conteudo()->findChild<QWidget*>(QStringLiteral("linhaSaldo"));
        QVERIFY(saldo);
        QCOMPARE(saldo->findChild<AppFitLabel*>(QStringLiteral("valor"))->text(),
                 fmtBrlPrefixed(d.saldoDono));
        QCOMPARE(textoDe<QLabel>(dono->conteudo(), "badgeStatus"),
                 acertoStatusBadgeTexto(acertoPainelStatus(d)));
        auto* trip = cartao<HomeAcertoCard>(s.get(), HomeSlot::AcertoTripulacao);
        QTRY_VERIFY(trip->painel().has_value() && temAcoes(trip->pdfRow()));
        QCOMPARE(trip->painel()->acerto.id, d.acerto.id);
        QCOMPARE(trip->painel()->figuras.valorTripulacao, d.figuras.valorTripulacao);
    }

    // For every boat of the demo organisation, the owner and crew cards show the settlement the figures
    // tool prints for the same boat and clock, with its figures to the cent: the cards read the engine
    // through the dashboard's own holders, the tool through its own, both over the service.
    void everyDemoBoatMatchesTheFiguresTool() {
        const QDateTime agora(QDateTime::currentDateTimeUtc().date(), QTime(12, 0), Qt::UTC);
        Harness h(QStringLiteral("admin"), agora);
        const QJsonObject saida = figurasDaFerramenta(h.fixture.baseUrl(), QStringLiteral("admin"), agora);
        const QJsonArray barcos = saida.value("barcos").toArray();
        const auto demo = h.fixture.server().store().query(
            QStringLiteral(
                "SELECT id, nome FROM barcos WHERE conta_id = (SELECT conta_id FROM barcos WHERE id = ?)"),
            {h.barco});
        QVERIFY(demo.size() >= 3);
        QCOMPARE(int(barcos.size()), int(demo.size()));
        auto s = h.home();
        int comAcerto = 0;
        for (const auto& linha : demo) {
            const QString id = linha.value("id").toString();
            const QString nome = linha.value("nome").toString();
            QJsonObject daFerramenta;
            for (const QJsonValue& b : barcos)
                if (b.toObject().value("barco_id").toString() == id)
                    daFerramenta = b.toObject();
            QVERIFY2(!daFerramenta.isEmpty(), qPrintable(nome));
            h.container->notifier(selectedBarcoProvider).select(id);
            QTRY_VERIFY(s->barco() && s->barco()->id == id);
            auto* dono = cartao<HomeAcertoCard>(s.get(), HomeSlot::AcertoDono);
            auto* trip = cartao<HomeAcertoCard>(s.get(), HomeSlot::AcertoTripulacao);
            const QJsonArray acertos = daFerramenta.value("acertos").toArray();
            if (acertos.isEmpty()) {
                // No settlement: both cards give their fallback, never figures.
                QTRY_VERIFY(
                    dono->conteudo() &&
                    !dono->conteudo()->findChild<QWidget*>(QStringLiteral("linhaSaldo"))->isVisibleTo(dono));
                QVERIFY(!dono->painel() && !trip->painel());
                continue;
            }
            ++comAcerto;
            QTRY_VERIFY2(dono->painel() && dono->painel()->barco.id == id && temAcoes(dono->pdfRow()),
                         qPrintable(nome));
            QTRY_VERIFY2(trip->painel() && trip->painel()->barco.id == id && temAcoes(trip->pdfRow()),
                         qPrintable(nome));
            const AcertoPainelData& d = *dono->painel();
            QCOMPARE(trip->painel()->acerto.id, d.acerto.id);
            QJsonObject a;
            bool algumAberto = false;
            for (const QJsonValue& v : acertos) {
                if (v.toObject().value("id").toString() == d.acerto.id)
                    a = v.toObject();
                algumAberto =
                    algumAberto || v.toObject().value("status").toString() == QLatin1String("aberto");
            }
            QVERIFY2(!a.isEmpty(), qPrintable(nome + QStringLiteral(": ") + d.acerto.id));
            // The running settlement is the one shown whenever there is one.
            QCOMPARE(a.value("status").toString() == QLatin1String("aberto"), algumAberto);
            QCOMPARE(d.aberto, algumAberto);
            QCOMPARE(d.acerto.periodo, a.value("periodo").toString());
            const QJsonObject f = a.value("figuras").toObject();
            const double saldoDono = numeroDe(f, "valorDonoLiquido") - numeroDe(f, "totalRetiradas") +
                                     numeroDe(a, "saldoDonoAnterior");
            const double saldoTrip = numeroDe(a, "saldoTripulacaoAnterior") + numeroDe(f, "saldoTripulacao");
            // The data layer, figure by figure (to the cent).
            const auto centavos = [](double v) { return qRound64(v * 100); };
            QCOMPARE(centavos(d.figuras.lucro.valor()), centavos(numeroDe(f, "lucro")));
            QCOMPARE(centavos(d.figuras.valorDonoBruto.valor()), centavos(numeroDe(f, "valorDonoBruto")));
            QCOMPARE(centavos(d.figuras.valorDonoLiquido.valor()), centavos(numeroDe(f, "valorDonoLiquido")));
            QCOMPARE(centavos(d.figuras.totalRetiradas.valor()), centavos(numeroDe(f, "totalRetiradas")));
            QCOMPARE(centavos(d.figuras.valorTripulacao.valor()), centavos(numeroDe(f, "valorTripulacao")));
            QCOMPARE(centavos(d.figuras.totalVales.valor()), centavos(numeroDe(f, "totalVales")));
            QCOMPARE(centavos(d.figuras.saldoTripulacao.valor()), centavos(numeroDe(f, "saldoTripulacao")));
            QCOMPARE(centavos(d.saldoDono.valor()), centavos(saldoDono));
            QCOMPARE(centavos(trip->painel()->saldoTripulacaoFinal.valor()), centavos(saldoTrip));
            QCOMPARE(int(d.figuras.viagensFechadas.size()), int(f.value("viagensFechadas").toArray().size()));
            // What the cards show.
            QCOMPARE(valorDaLinha(dono->conteudo(), "linhaResultado"), fmtBrlPrefixed(numeroDe(f, "lucro")));
            QCOMPARE(valorDaLinha(dono->conteudo(), "linhaParte"),
                     fmtBrlPrefixed(numeroDe(f, "valorDonoBruto")));
            QCOMPARE(valorDaLinha(dono->conteudo(), "linhaSaldo"), fmtBrlPrefixed(saldoDono));
            QCOMPARE(valorDaLinha(trip->conteudo(), "linhaResultado"), fmtBrlPrefixed(numeroDe(f, "lucro")));
            QCOMPARE(valorDaLinha(trip->conteudo(), "linhaParte"),
                     fmtBrlPrefixed(numeroDe(f, "valorTripulacao")));
            QCOMPARE(valorDaLinha(trip->conteudo(), "linhaSaldo"), fmtBrlPrefixed(saldoTrip));
            const QJsonObject regra = f.value("regra").toObject();
            const QString vales = valorDaLinha(trip->conteudo(), "linhaVales");
            if (regra.value("descontarVales").toBool() && numeroDe(f, "totalVales") > 0)
                QCOMPARE(vales, QStringLiteral("- ") + fmtBrlPrefixed(numeroDe(f, "totalVales")));
            else
                QVERIFY(vales.isEmpty());
        }
        QVERIFY(comAcerto >= 2);
    }

    // "Detalhes →" writes the settlement screens' values, then opens the detail of the same settlement;
    // The settlement cards are built once: a failed read of an input, its "Tentar novamente" and the figures
    // read again fill the very widgets the cards showed before, so a button found before a change is still
    // the one to press after it.
    void settlementCardsKeepTheirWidgetsThroughAFailure() {
        Harness h;
        auto s = h.home();
        auto* dono = cartao<HomeAcertoCard>(s.get(), HomeSlot::AcertoDono);
        auto* bonus = cartao<HomeBonusMestreCard>(s.get(), HomeSlot::BonusMestre);
        auto* decimo = cartao<HomeQuatorzeCard>(s.get(), HomeSlot::Quatorze);
        QTRY_VERIFY(dono->painel().has_value() && temAcoes(dono->pdfRow()) &&
                    clicavel(rodape(dono, "detalhes")));
        QTRY_VERIFY(bonus->secao()->state() == AppAsyncSectionBase::State::Data &&
                    decimo->secao()->state() == AppAsyncSectionBase::State::Data);
        const QList<QPointer<QWidget>> antes = {dono->conteudo(),
                                                rodape(dono, "detalhes"),
                                                dono->findChild<QWidget*>(QStringLiteral("resumoTile")),
                                                dono->pdfRow(),
                                                bonus->conteudo(),
                                                bonus->pdfRow(),
                                                decimo->conteudo(),
                                                decimo->pdfRow()};
        for (const QPointer<QWidget>& w : antes)
            QVERIFY(w);

        h.fixture.failWith("GET", "/ajustes/acerto-config", 500, {{"message", "Configuração indisponível"}});
        h.container->invalidate(acertoConfigProvider);
        QTRY_VERIFY_WITH_TIMEOUT(dono->secao()->state() == AppAsyncSectionBase::State::Error, 10000);
        QVERIFY(!dono->painel() && !temAcoes(dono->pdfRow()));
        QVERIFY(!dono->secao()->errorText().isEmpty());
        QVERIFY(dono->secao()->stateHeading()->isVisibleTo(dono));
        h.fixture.clearFaults();
        dono->secao()->retryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(dono->painel().has_value() && temAcoes(dono->pdfRow()) &&
                                     clicavel(rodape(dono, "detalhes")),
                                 10000);
        QTRY_VERIFY(bonus->secao()->state() == AppAsyncSectionBase::State::Data &&
                    decimo->secao()->state() == AppAsyncSectionBase::State::Data);
        const QList<QPointer<QWidget>> depois = {dono->conteudo(),
                                                 rodape(dono, "detalhes"),
                                                 dono->findChild<QWidget*>(QStringLiteral("resumoTile")),
                                                 dono->pdfRow(),
                                                 bonus->conteudo(),
                                                 bonus->pdfRow(),
                                                 decimo->conteudo(),
                                                 decimo->pdfRow()};
        QCOMPARE(depois, antes);
        QTest::mouseClick(rodape(dono, "detalhes"), Qt::LeftButton);
        QTRY_COMPARE(h.router.currentLocation(), QStringLiteral("/acerto-detalhe"));
    }

    // "Ver todos os acertos" opens the list on the card's side.
    void detailAndHistoryNavigate() {
        Harness h;
        auto s = h.home();
        auto* dono = cartao<HomeAcertoCard>(s.get(), HomeSlot::AcertoDono);
        QTRY_VERIFY(dono->painel().has_value() && temAcoes(dono->pdfRow()));
        const QString id = dono->painel()->acerto.id;
        AppTintButton* detalhes = nullptr;
        QTRY_FIND(detalhes, clicavel(rodape(dono, "detalhes")));
        QTest::mouseClick(detalhes, Qt::LeftButton);
        QTRY_COMPARE(h.router.currentLocation(), QStringLiteral("/acerto-detalhe"));
        QCOMPARE(h.container->read(acertoSelecionadoIdProvider), id);
        QCOMPARE(h.container->read(acertoFocoProvider), std::optional<QString>(QStringLiteral("dono")));
        QCOMPARE(h.container->read(acertoOrigemProvider), QStringLiteral("painel"));
        QCOMPARE(h.container->read(acertoTipoProvider), QStringLiteral("acerto"));
        HomeAcertoCard::abrirHistorico(*h.container, &h.router, QStringLiteral("dono"));
        QTRY_COMPARE(h.router.currentLocation(), QStringLiteral("/acerto"));
        QCOMPARE(h.container->read(acertoSelecionadoIdProvider), QString());
        QCOMPARE(h.container->read(acertoOrigemProvider), QStringLiteral("acertos"));
    }

    // One document at a time: while the owner's document is being laid out, every document row of the
    // dashboard has no actions and a second request is dropped; then the file opens under the owner name.
    // The busy flag only disables the rows: no card is drawn again and the narrow page keeps its place.
    void oneDocumentAtATime() {
        Harness h;
        Portao portao;
        gPortao = &portao;
        // A failed check returns early; the next test must not find a gate that no longer exists.
        const auto semPortao = qScopeGuard([] { gPortao = nullptr; });
        auto s = h.home();
        auto* dono = cartao<HomeAcertoCard>(s.get(), HomeSlot::AcertoDono);
        QTRY_VERIFY(dono->painel().has_value() && temAcoes(dono->pdfRow()) &&
                    clicavel(dono->pdfRow()->pdf()));
        const bool previa = dono->painel()->aberto;
        auto* trip = cartao<HomeAcertoCard>(s.get(), HomeSlot::AcertoTripulacao);
        auto* manut = cartao<HomeManutencaoCard>(s.get(), HomeSlot::FechamentoManut);
        // Every card has its inputs before the contents are taken: a card still loading refills on its
        // own answer, which is not what this test looks at.
        QTRY_VERIFY(temAcoes(trip->pdfRow()) && manut->pdfRow() && temAcoes(manut->pdfRow()));
        const QList<QPointer<QWidget>> conteudos = {dono->conteudo(), trip->conteudo(), manut->conteudo()};
        QScrollBar* barra = s->scaffold()->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(barra->maximum() > 100);
        barra->setValue(barra->maximum() / 2);
        const int posicao = barra->value();
        QTest::mouseClick(dono->pdfRow()->pdf(), Qt::LeftButton);
        QTRY_COMPARE(gChamadas, 1);
        QVERIFY(s->documentos()->ocupado());
        QCoreApplication::processEvents();
        QCOMPARE(QList<QPointer<QWidget>>({dono->conteudo(), trip->conteudo(), manut->conteudo()}),
                 conteudos);
        QCOMPARE(barra->value(), posicao);
        QTRY_VERIFY(!temAcoes(dono->pdfRow()) && !temAcoes(trip->pdfRow()));
        QVERIFY(!manut->pdfRow() || !temAcoes(manut->pdfRow()));
        // A request made meanwhile (here straight through the dashboard's runner) starts nothing.
        testsupport::await(gerarDocumentoHome(
            s->documentos(), AcertoDocumentoBuilder(&builderRetido),
            h.container->read(documentServicesProvider), DadosDocumentoHome(AcertoPdfData{}),
            PedidoDocumentoHome{AcaoDocumentoHome::Abrir, "x.pdf", {}, {}}));
        QCOMPARE(gChamadas, 1);
        Q_EMIT portao.abrir();
        QTRY_COMPARE(h.documentos.launcher->launched.size(), 1);
        const QString esperado = previa ? QStringLiteral("acerto_dono_previa_Mar_Azul.pdf")
                                        : QStringLiteral("acerto_dono_Mar_Azul.pdf");
        QCOMPARE(h.documentos.launcher->launched.first().fileName(), esperado);
        QCOMPARE(gDocumentos.first().tipo, AcertoPdfTipo::dono);
        QCOMPARE(gDocumentos.first().valorDonoBruto, dono->painel()->figuras.valorDonoBruto);
        QTRY_VERIFY(!s->documentos()->ocupado() && temAcoes(dono->pdfRow()));
        QCOMPARE(dono->conteudo(), conteudos.first().data());
        QCOMPARE(barra->value(), posicao);
        gPortao = nullptr;
    }

    // The 14th and the bonus documents share names as the dashboard gives them.
    void shareSubjectsAndNames() {
        Harness h;
        auto s = h.home();
        auto* dono = cartao<HomeAcertoCard>(s.get(), HomeSlot::AcertoDono);
        QTRY_VERIFY(dono->painel().has_value() && temAcoes(dono->pdfRow()) &&
                    clicavel(dono->pdfRow()->exportar()));
        QTest::mouseClick(dono->pdfRow()->exportar(), Qt::LeftButton);
        QTRY_COMPARE(h.documentos.share->shared.size(), 1);
        const bool previa = dono->painel()->aberto;
        QCOMPARE(h.documentos.share->shared.first().subject,
                 (previa ? QStringLiteral("Prévia ") : QString()) + QStringLiteral("Acerto Dono - Mar Azul"));
    }

    // "Fechar ano": the exact body of the projection goes out, the card then shows the closed year, and the
    // service refuses a second closing of the year.
    void closingTheMaintenanceYear() {
        Harness h;
        auto s = h.home();
        auto* manut = cartao<HomeManutencaoCard>(s.get(), HomeSlot::FechamentoManut);
        AppTintButton* fechar = nullptr;
        QTRY_FIND(fechar, clicavel(rodape(manut, "fecharAno")));
        const int ano = companyDate(h.container->read(acertoRelogioProvider)()).year();
        const double saldo = h.container->read(saldoCaixaManutencaoCicloProvider(h.barco)).value().valor();
        const auto& configs = h.container->read(acertoConfigProvider);
        const AcertoConfig config = configs.value().value(QStringLiteral("Mar Azul"), AcertoConfig{});
        const QByteArray esperado =
            manutencaoFechamentoBody(h.barco,
                                     manutencaoPdfDataPainel("Mar Azul", saldo, std::nullopt, config, ano))
                .toJson();
        QPointer<AppDialog> dialogo;
        connect(manut, &HomeManutencaoCard::dialogoAberto, this, [&](AppDialog* d) { dialogo = d; });
        QTest::mouseClick(fechar, Qt::LeftButton);
        QTRY_VERIFY(dialogo);
        QCOMPARE(dialogo->title(), QStringLiteral("Fechar manutenção %1?").arg(ano));
        dialogo->actionButton()->click();
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Fechamento de manutenção gravado."));
        const auto enviados =
            h.fixture.requests(QStringLiteral("POST"), QStringLiteral("/v1/acertos/manutencao/fechar"));
        QCOMPARE(int(enviados.size()), 1);
        QCOMPARE(enviados.front().body, esperado);
        QTRY_VERIFY(
            visivel(manut, manut->conteudo()->findChild<AppFigureRow*>(QStringLiteral("saldo"))) &&
            !visivel(manut, manut->conteudo()->findChild<AppCardFooterButton*>(QStringLiteral("fecharAno"))));
        QVERIFY(!s->documentos()->ocupado());
        // What is stored adds up to the cent (the demo's balance at its 50 / 50 and 33,33 / 66,67, the
        // receivers at 70 / 30), and "/manut-fechamento" shows the card's figures for the closed year.
        const ManutencaoFechamentoPdfData card =
            manutencaoPdfDataPainel("Mar Azul", saldo, std::nullopt, config, ano);
        const QList<ManutencaoFechamentoPersistido> fechamentos =
            testsupport::await(h.container->future(fechamentosManutencaoPorBarcoProvider(h.barco)));
        const auto gravado = fechamentoDoAno(fechamentos, ano);
        QVERIFY(gravado);
        auto c = [](Dinheiro d) { return std::llround(d.valor() * 100); };
        QCOMPARE(c(gravado->valorNovoCaixa) + c(gravado->valorDistribuicao), c(gravado->saldoAtual));
        QCOMPARE(c(gravado->valorMestre) + c(gravado->valorDono), c(gravado->valorDistribuicao));
        qint64 receptores = 0;
        for (const QVariantMap& r : gravado->receptoresSnapshot)
            receptores += std::llround(r.value(QStringLiteral("valor")).toDouble() * 100);
        QCOMPARE(receptores, c(gravado->valorDono));
        Barco barco;
        barco.id = h.barco;
        barco.nome = QStringLiteral("Mar Azul");
        const ManutencaoFechamentoPdfData tela = pdfDataFechamento(
            vistaFechamentoManutencao(barco, fechamentos, std::nullopt, configs.value(), ano));
        QVERIFY(tela.fechado);
        QCOMPARE(tela.saldoAtual, card.saldoAtual);
        QCOMPARE(tela.valorNovoCaixa, card.valorNovoCaixa);
        QCOMPARE(tela.valorDistribuicao, card.valorDistribuicao);
        QCOMPARE(tela.valorMestre, card.valorMestre);
        QCOMPARE(tela.valorDono, card.valorDono);
        QCOMPARE(tela.receptoresSnapshot.size(), card.receptoresSnapshot.size());
        for (qsizetype i = 0; i < card.receptoresSnapshot.size(); ++i)
            QCOMPARE(tela.receptoresSnapshot[i].valor, card.receptoresSnapshot[i].valor);
        // The same closing again: the year is closed.
        // The test closes straight through the repository, as another session would.
        testsupport::DirectWrites direta;
        auto repo = h.container->read(acertosRepositoryProvider);
        const QString erro = testsupport::errorText(testsupport::awaitError(
            repo->fecharManutencao(esperado, IdempotencyKey(QStringLiteral("outra-chave")))));
        QVERIFY2(erro.contains(QStringLiteral("já foi fechada")), qPrintable(erro));
    }

    // On the last evening of the year in Brazil the card closes that year, even where the next has begun: the
    // year of the open cycle is the company's own (a machine in UTC, or further east, is already in the
    // next).
    void theLastEveningClosesTheCompanysYear_data() {
        QTest::addColumn<QDateTime>("relogio");
        QTest::addColumn<int>("ano");
        const int ano = companyToday().year();
        QTest::newRow("01/01 02:30 UTC, 23:30 in Brazil")
            << QDateTime(QDate(ano + 1, 1, 1), QTime(2, 30), Qt::UTC) << ano;
        QTest::newRow("01/01 10:00 in Tokyo")
            << QDateTime(QDate(ano + 1, 1, 1), QTime(10, 0), QTimeZone(QByteArrayLiteral("Asia/Tokyo")))
            << ano;
        QTest::newRow("31/12 23:59 in Brazil")
            << QDateTime(QDate(ano, 12, 31), QTime(23, 59), companyTimeZone()) << ano;
    }
    void theLastEveningClosesTheCompanysYear() {
        QFETCH(QDateTime, relogio);
        QFETCH(int, ano);
        Harness h(QStringLiteral("dono"), relogio);
        auto s = h.home();
        auto* manut = cartao<HomeManutencaoCard>(s.get(), HomeSlot::FechamentoManut);
        AppTintButton* fechar = nullptr;
        QTRY_FIND(fechar, clicavel(rodape(manut, "fecharAno")));
        QPointer<AppDialog> dialogo;
        connect(manut, &HomeManutencaoCard::dialogoAberto, this, [&](AppDialog* d) { dialogo = d; });
        QTest::mouseClick(fechar, Qt::LeftButton);
        QTRY_VERIFY(dialogo);
        QCOMPARE(dialogo->title(), QStringLiteral("Fechar manutenção %1?").arg(ano));
        dialogo->actionButton()->click();
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Fechamento de manutenção gravado."));
        const auto enviados =
            h.fixture.requests(QStringLiteral("POST"), QStringLiteral("/v1/acertos/manutencao/fechar"));
        QCOMPARE(int(enviados.size()), 1);
        QCOMPARE(QJsonDocument::fromJson(enviados.front().body).object().value("ano").toInt(), ano);
    }

    // Only administrators close: the card never offers it to others, and the service answers 403.
    void nonAdministratorsCannotClose() {
        Harness h(QStringLiteral("financeiro"));
        auto s = h.home();
        auto* manut = cartao<HomeManutencaoCard>(s.get(), HomeSlot::FechamentoManut);
        QTRY_VERIFY(temAcoes(manut->pdfRow()) && visivel(manut, manut->pdfRow()));
        QTRY_VERIFY(h.container->read(currentPapelProvider).hasValue());
        QVERIFY(
            !visivel(manut, manut->conteudo()->findChild<AppCardFooterButton*>(QStringLiteral("fecharAno"))));
        const auto d = manutencaoPdfDataPainel("Mar Azul", 1000, std::nullopt, AcertoConfig{}, 2030);
        // The test closes straight through the repository, as another session would.
        testsupport::DirectWrites direta;
        auto repo = h.container->read(acertosRepositoryProvider);
        const QString erro = testsupport::errorText(testsupport::awaitError(repo->fecharManutencao(
            manutencaoFechamentoBody(h.barco, d).toJson(), IdempotencyKey(QStringLiteral("k1")))));
        QVERIFY2(erro.contains(QStringLiteral("apenas administradores podem fechar a manutenção anual.")),
                 qPrintable(erro));
        QCOMPARE(h.fixture.server()
                     .store()
                     .scalar("SELECT COUNT(*) FROM manutencao_fechamentos WHERE ano = 2030")
                     .toInt(),
                 0);
    }

    // Until the settings have answered, the card shows their failure (with "Tentar novamente") or
    // "Carregando..." and offers neither a projection nor "Fechar ano": defaults in place of the boat's
    // percentages and receivers would be closed for good. Once they answer, the boat's own split shows.
    void maintenanceWaitsForItsSettings_data() {
        QTest::addColumn<bool>("falhando");
        QTest::newRow("settings failing") << true;
        QTest::newRow("settings still loading") << false;
    }
    void maintenanceWaitsForItsSettings() {
        QFETCH(bool, falhando);
        Harness h;
        if (falhando)
            h.fixture.failWith("GET", "/ajustes/acerto-config", 500,
                               {{"message", "Configuração indisponível"}});
        else // held, not slowed: on a loaded machine a slowed answer could come before the test looked
            h.fixture.hold("GET", "/ajustes/acerto-config", -1);
        auto s = h.home();
        auto* manut = cartao<HomeManutencaoCard>(s.get(), HomeSlot::FechamentoManut);
        QTRY_VERIFY(visivel(manut, manut->conteudo()->findChild<QWidget*>(
                                       falhando ? QStringLiteral("falha") : QStringLiteral("carregando"))));
        for (const char* linha : {"saldo", "proximoAno", "mestre", "dono", "carrega"})
            QVERIFY2(!visivel(manut, manut->conteudo()->findChild<AppFigureRow*>(QLatin1String(linha))),
                     linha);
        QVERIFY(!visivel(manut, rodape(manut, "fecharAno")));
        QVERIFY(!visivel(manut, manut->pdfRow()) && !temAcoes(manut->pdfRow()));
        if (falhando) {
            QVERIFY(!textoDe<QLabel>(manut->conteudo(), "falhaTexto").isEmpty());
            h.fixture.clearFaults();
            auto* erro = manut->conteudo()->findChild<AppErrorState*>(QStringLiteral("falha"));
            QVERIFY(erro && erro->retryButton());
            erro->retryButton()->click();
        } else {
            h.fixture.clearFaults(); // the held settings answer now
        }
        QTRY_VERIFY_WITH_TIMEOUT(clicavel(rodape(manut, "fecharAno")), 10000);
        auto* proximo = manut->conteudo()->findChild<AppFigureRow*>(QStringLiteral("proximoAno"));
        QVERIFY(proximo);
        QVERIFY(proximo->findChild<QLabel*>() != nullptr);
        bool comDoBarco = false;
        for (QLabel* l : proximo->findChildren<QLabel*>())
            comDoBarco = comDoBarco || l->text() == QStringLiteral("50% do saldo"); // Mar Azul's, not 30
        QVERIFY(comDoBarco);
    }

    // The maintenance card is built once: a failed read of the balance (the card's own row, "!") or of the
    // settings (the kit's failure with "Tentar novamente"), and the figures read again, fill the very widgets
    // the card showed before, its receivers' and earlier closings' rows included; the expanded state stays.
    void maintenanceCardKeepsItsWidgetsThroughAFailure_data() {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("doSaldo");
        QTest::newRow("settings") << "/ajustes/acerto-config" << false;
        QTest::newRow("balance") << "/acertos/manutencao/" << true;
    }
    void maintenanceCardKeepsItsWidgetsThroughAFailure() {
        QFETCH(QString, caminho);
        QFETCH(bool, doSaldo);
        Harness h;
        auto s = h.home();
        auto* manut = cartao<HomeManutencaoCard>(s.get(), HomeSlot::FechamentoManut);
        QTRY_VERIFY(temAcoes(manut->pdfRow()) && clicavel(rodape(manut, "fecharAno")));
        QTest::mouseClick(rodape(manut, "alternar"), Qt::LeftButton);
        QTRY_VERIFY(visivel(manut, manut->conteudo()->findChild<QWidget*>(QStringLiteral("receptores"))));
        // The receivers' and the earlier closings' rows among them.
        const auto linhas = [manut](const QString& nome) {
            QList<QPointer<QWidget>> out;
            for (QWidget* r : manut->conteudo()->findChildren<QWidget*>(nome))
                if (visivel(manut, r))
                    out << r;
            return out;
        };
        const auto partes = [manut, linhas] {
            QWidget* c = manut->conteudo();
            return QList<QPointer<QWidget>>{c,
                                            manut->secaoFiguras(),
                                            c->findChild<AppFigureRow*>(QStringLiteral("saldo")),
                                            c->findChild<AppFigureRow*>(QStringLiteral("mestre")),
                                            rodape(manut, "alternar"),
                                            rodape(manut, "detalhes"),
                                            rodape(manut, "fecharAno"),
                                            manut->pdfRow()} +
                   linhas(QStringLiteral("receptor")) + linhas(QStringLiteral("anterior"));
        };
        QVERIFY(!linhas(QStringLiteral("receptor")).isEmpty() &&
                !linhas(QStringLiteral("anterior")).isEmpty());
        const QList<QPointer<QWidget>> antes = partes();
        for (const QPointer<QWidget>& w : antes)
            QVERIFY(w);

        h.fixture.failWith("GET", caminho, 500, {{"message", "Indisponível"}});
        if (doSaldo) {
            h.container->invalidate(fechamentosManutencaoPorBarcoProvider(h.barco));
            h.container->invalidate(saldoCaixaManutencaoCicloProvider(h.barco));
            QTRY_VERIFY_WITH_TIMEOUT(manut->secao()->state() == AppAsyncSectionBase::State::Error, 10000);
            bool linhaDeErro = false;
            for (AppFigureRow* r : manut->findChildren<AppFigureRow*>(QStringLiteral("semSaldo")))
                linhaDeErro = linhaDeErro ||
                              (visivel(manut, r) && r->options().value == QStringLiteral("!") &&
                               r->options().detail == QStringLiteral("Erro ao carregar Caixa Manutenção"));
            QVERIFY(linhaDeErro);
        } else {
            h.container->invalidate(acertoConfigProvider);
            QTRY_VERIFY_WITH_TIMEOUT(manut->secaoFiguras()->state() == AppAsyncSectionBase::State::Error,
                                     10000);
            QVERIFY(visivel(manut, manut->secaoFiguras()->retryButton()));
        }
        QVERIFY(!visivel(manut, manut->pdfRow()) && !temAcoes(manut->pdfRow()));
        QVERIFY(!visivel(manut, rodape(manut, "fecharAno")));
        h.fixture.clearFaults();
        if (doSaldo)
            static_cast<AppAsyncMultiSection*>(manut->secao())->retryFailed();
        else
            manut->secaoFiguras()->retryButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(temAcoes(manut->pdfRow()) && clicavel(rodape(manut, "fecharAno")), 10000);
        QCOMPARE(partes(), antes);
        QVERIFY(visivel(manut, manut->conteudo()->findChild<QWidget*>(QStringLiteral("receptores"))));
        QCOMPARE(rodape(manut, "alternar")->label(), QStringLiteral("Recolher"));
    }

    // The balance is this year's closing's when there is one, else the cycle's: the cycle's loading and
    // failure show only when the closings, once read, hold none for the year. Each row holds or fails one
    // read (with the year closed, the cycle is read for the next year, as it is after the turn of the year),
    // looks at the card, then lets the read through; a failure comes back with the section's retry.
    void maintenanceBalanceFollowsTheReadsItNeeds_data() {
        QTest::addColumn<bool>("anoFechado");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("falha");
        // "Carregando..." or the failure's detail in the balance's own row; empty: the figures show.
        QTest::addColumn<QString>("pendente");
        const QString carregando = QStringLiteral("Carregando...");
        const QString erro = QStringLiteral("Erro ao carregar Caixa Manutenção");
        QTest::newRow("closings loading") << false << "/acertos/manutencao/" << false << carregando;
        QTest::newRow("closings failed") << false << "/acertos/manutencao/" << true << erro;
        QTest::newRow("closed year, cycle loading") << true << "/caixa" << false << QString();
        QTest::newRow("closed year, cycle failed") << true << "/caixa" << true << QString();
        QTest::newRow("open year, cycle loading") << false << "/caixa" << false << carregando;
        QTest::newRow("open year, cycle failed") << false << "/caixa" << true << erro;
    }
    void maintenanceBalanceFollowsTheReadsItNeeds() {
        QFETCH(bool, anoFechado);
        QFETCH(QString, caminho);
        QFETCH(bool, falha);
        QFETCH(QString, pendente);
        Harness h;
        const int ano = companyDate(h.container->read(acertoRelogioProvider)()).year();
        const auto ciclo = saldoCaixaManutencaoCicloProvider(h.barco);
        const auto fechamentos = fechamentosManutencaoPorBarcoProvider(h.barco);
        if (anoFechado) {
            // Closed by another session: the dashboard has read nothing of the box yet.
            testsupport::SignedInContainer outraSessao;
            outraSessao.storage = h.storage;
            outraSessao.prefs = h.prefs;
            ProviderContainer& outra = outraSessao.signIn(h.fixture.baseUrl(), h.session);
            const double saldo = testsupport::await(outra.future(ciclo)).valor();
            const AcertoConfig config = testsupport::await(outra.future(acertoConfigProvider))
                                            .value(QStringLiteral("Mar Azul"), AcertoConfig{});
            const QByteArray corpo =
                manutencaoFechamentoBody(
                    h.barco, manutencaoPdfDataPainel("Mar Azul", saldo, std::nullopt, config, ano))
                    .toJson();
            testsupport::DirectWrites direta;
            testsupport::await(outra.read(acertosRepositoryProvider)
                                   ->fecharManutencao(corpo, IdempotencyKey(QStringLiteral("fechado"))));
            h.container->set(anoAtualOverrideProvider, std::optional<int>(ano + 1));
        }
        if (falha)
            h.fixture.failWith("GET", caminho, 500, {{"message", "Indisponível"}});
        else
            h.fixture.delay("GET", caminho, 60000);
        // A held read goes on when the row ends, failed or not: the service is not kept waiting for it.
        const auto soltar = qScopeGuard([&h] { h.fixture.clearFaults(); });
        auto s = h.home();
        auto* manut = cartao<HomeManutencaoCard>(s.get(), HomeSlot::FechamentoManut);
        // The read the row is about is the one the card is held by.
        if (caminho == QStringLiteral("/caixa"))
            QTRY_VERIFY_WITH_TIMEOUT(h.container->read(fechamentos).hasValue() &&
                                         (falha ? h.container->read(ciclo).hasError()
                                                : h.fixture.requestCount("GET", caminho) > 0),
                                     10000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(h.fixture.requestCount("GET", caminho) > 0, 10000);
        const auto linhaSaldo = [manut](const char* nome) -> AppFigureRow* {
            for (AppFigureRow* r : manut->findChildren<AppFigureRow*>(QLatin1String(nome)))
                if (visivel(manut, r))
                    return r;
            return nullptr;
        };
        if (pendente.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(linhaSaldo("saldo") && linhaSaldo("saldo")->options().label ==
                                                                QStringLiteral("Saldo fechado"),
                                     10000);
            QVERIFY(!linhaSaldo("semSaldo"));
            QCOMPARE(manut->secao()->state(), AppAsyncSectionBase::State::Data);
            QTRY_VERIFY(temAcoes(manut->pdfRow()));
            QVERIFY(!visivel(manut, rodape(manut, "fecharAno")));
            const auto& lido = h.container->read(ciclo);
            QVERIFY(falha ? lido.hasError() : lido.isLoading() && !lido.hasValue());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            linhaSaldo("semSaldo") && linhaSaldo("semSaldo")->options().detail == pendente, 10000);
        QCOMPARE(linhaSaldo("semSaldo")->options().value,
                 falha ? QStringLiteral("!") : QStringLiteral("..."));
        QVERIFY(!linhaSaldo("saldo"));
        QVERIFY(!visivel(manut, manut->pdfRow()) && !temAcoes(manut->pdfRow()));
        h.fixture.clearFaults();
        if (falha)
            static_cast<AppAsyncMultiSection*>(manut->secao())->retryFailed();
        QTRY_VERIFY_WITH_TIMEOUT(temAcoes(manut->pdfRow()) && clicavel(rodape(manut, "fecharAno")), 10000);
        QVERIFY(linhaSaldo("saldo"));
        QCOMPARE(linhaSaldo("saldo")->options().label, QStringLiteral("Saldo atual"));
        QVERIFY(!linhaSaldo("semSaldo"));
    }

    // A closing the service's ledger does not bear out is refused with its reason and nothing is kept: a
    // balance that is not the box's, receivers above the owner's part, a year ahead or behind the open cycle,
    // percentages a hundredth off 100, figures in fractions of a cent, parts that do not add up to what they
    // split (by a cent, or each worked out alone), or that add up but are not the split's.
    void closingRefusals_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("balance of 999.999.999.999") << "saldo:999999999999"
                                                    << "não confere com o Caixa Manutenção";
        QTest::newRow("a debt the box does not have") << "saldo:-2000"
                                                      << "não confere com o Caixa Manutenção";
        QTest::newRow("balance a real off") << "saldo:+1"
                                            << "não confere com o Caixa Manutenção";
        QTest::newRow("three receivers at 100 %") << "receptores"
                                                  << "receptores somam mais de 100%";
        QTest::newRow("year 2100") << "ano:2100"
                                   << "ainda não começou";
        QTest::newRow("a year before the last closing") << "ano:-3"
                                                        << "anterior ao último fechamento";
        QTest::newRow("pair 0,09 points off") << "pct_novo_caixa:+0.09"
                                              << "devem somar 100%";
        QTest::newRow("pairs adding to 110") << "pct_novo_caixa:+10"
                                             << "devem somar 100%";
        QTest::newRow("master's share in tenths of a cent") << "valor_mestre:+0.001"
                                                            << "duas casas decimais";
        QTest::newRow("balance in tenths of a cent") << "saldo_atual:+0.004"
                                                     << "duas casas decimais";
        QTest::newRow("master off by a real") << "valor_mestre:+1"
                                              << "O mestre e o dono somam";
        QTest::newRow("next year off") << "saldo_proximo_ano:+1000"
                                       << "confere com o saldo e os percentuais";
        // Parts that do not add up to what they split, by a cent.
        QTest::newRow("next year a cent over") << "valor_novo_caixa:+0.01;saldo_proximo_ano:+0.01"
                                               << "somam R$";
        QTest::newRow("distribution a cent short") << "valor_distribuicao:-0.01"
                                                   << "O próximo ano e a distribuição somam";
        QTest::newRow("owner a cent over") << "valor_dono:+0.01"
                                           << "O mestre e o dono somam";
        QTest::newRow("receivers of the whole owner's part a cent short") << "receptores100;receptor0:-0.01"
                                                                          << "Os receptores somam";
        // Within the pair's tolerance, each share worked out on its own adds to more than the balance.
        QTest::newRow("30 / 70,01, each share on its own") << "pct_distribuicao:+0.01;cadaUm"
                                                           << "somam";
        // Parts that add up but are not the split's: a cent moved from one to the other.
        QTest::newRow("a cent moved between the parts")
            << "valor_novo_caixa:+0.01;saldo_proximo_ano:+0.01;valor_distribuicao:-0.01;valor_dono:-0.01;"
               "receptor0:-0.01"
            << "confere com o saldo e os percentuais";
    }
    void closingRefusals() {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        Harness h;
        const int ano = companyDate(h.container->read(acertoRelogioProvider)()).year();
        double saldo =
            testsupport::await(h.container->future(saldoCaixaManutencaoCicloProvider(h.barco))).valor();
        AcertoConfig config = testsupport::await(h.container->future(acertoConfigProvider))
                                  .value(QStringLiteral("Mar Azul"), AcertoConfig{});
        QVERIFY(saldo > 0);
        const QStringList ajustes = caso.split(';');
        const QString primeira = ajustes.first().section(':', 0, 0);
        if (primeira == "saldo") {
            const QString ajuste = ajustes.first().section(':', 1);
            saldo = ajuste.startsWith('+') ? saldo + ajuste.toDouble() : ajuste.toDouble();
        }
        if (primeira == "receptores" || primeira == "receptores100") {
            if (primeira == "receptores100")
                config.receptores.clear();
            AcertoReceptor r;
            r.pct = primeira == "receptores" ? QStringLiteral("100") : QStringLiteral("50");
            for (const char* nome : {"Ana", "Bia", "Caio"}) {
                r.usuario = QString::fromLatin1(nome);
                config.receptores.append(r);
            }
            if (primeira == "receptores100")
                config.receptores.removeLast();
        }
        QJsonObject corpo =
            QJsonDocument::fromJson(
                manutencaoFechamentoBody(
                    h.barco, manutencaoPdfDataPainel("Mar Azul", saldo, std::nullopt, config, ano))
                    .toJson())
                .object();
        for (const QString& a : ajustes) {
            const QString chave = a.section(':', 0, 0);
            const QString ajuste = a.section(':', 1);
            if (chave == "ano") {
                corpo.insert("ano", ajuste.startsWith('-') ? ano + ajuste.toInt() : ajuste.toInt());
            } else if (chave.startsWith("receptor") && chave != "receptores" && chave != "receptores100") {
                QJsonArray rs = corpo.value("receptores_snapshot").toArray();
                const int i = chave.mid(8).toInt();
                QJsonObject r = rs[i].toObject();
                r.insert("valor", std::round((r.value("valor").toDouble() + ajuste.toDouble()) * 100) / 100);
                rs[i] = r;
                corpo.insert("receptores_snapshot", rs);
            } else if (chave == "cadaUm") {
                // Every share worked out alone from the figure above it, as the card once did.
                auto pct = [&](const char* k) { return corpo.value(k).toDouble() / 100; };
                auto cent = [](double v) { return std::round(v * 100) / 100; };
                const double s = corpo.value("saldo_atual").toDouble();
                const double dist = cent(s * pct("pct_distribuicao"));
                corpo.insert("valor_novo_caixa", cent(s * pct("pct_novo_caixa")));
                corpo.insert("saldo_proximo_ano", cent(s * pct("pct_novo_caixa")));
                corpo.insert("valor_distribuicao", dist);
                corpo.insert("valor_mestre", cent(dist * pct("pct_mestre")));
                corpo.insert("valor_dono", cent(dist * pct("pct_dono")));
            } else if (chave != "saldo" && chave != "receptores" && chave != "receptores100") {
                corpo.insert(chave,
                             std::round((corpo.value(chave).toDouble() + ajuste.toDouble()) * 1000) / 1000);
            }
        }
        const int antes =
            h.fixture.server().store().scalar("SELECT COUNT(*) FROM manutencao_fechamentos").toInt();
        testsupport::DirectWrites direta;
        auto repo = h.container->read(acertosRepositoryProvider);
        const QString erro = testsupport::errorText(testsupport::awaitError(repo->fecharManutencao(
            QJsonDocument(corpo).toJson(QJsonDocument::Compact), IdempotencyKey(QStringLiteral("k2")))));
        QVERIFY2(erro.contains(motivo), qPrintable(erro));
        QCOMPARE(h.fixture.server().store().scalar("SELECT COUNT(*) FROM manutencao_fechamentos").toInt(),
                 antes);
    }

    // The box moved after the card read it: "Fechar ano" is refused with the service's text, and the card
    // reads its figures again, so the next attempt closes the balance the box holds.
    void aRefusedClosingReadsTheFiguresAgain() {
        Harness h;
        auto s = h.home();
        auto* manut = cartao<HomeManutencaoCard>(s.get(), HomeSlot::FechamentoManut);
        AppTintButton* fechar = nullptr;
        QTRY_FIND(fechar, clicavel(rodape(manut, "fecharAno")));
        const double saldo = h.container->read(saldoCaixaManutencaoCicloProvider(h.barco)).value().valor();
        const auto saldoMostrado = [manut] {
            auto* linha = manut->conteudo()->findChild<AppFigureRow*>(QStringLiteral("saldo"));
            return linha ? linha->valueLabel()->text() : QString();
        };
        QCOMPARE(saldoMostrado(), fmtBrlPrefixed(saldo));
        // Spent from the box behind the card's back: the card still shows the old balance.
        const QString token = tokenOf(h.fixture.port(), QStringLiteral("dono"));
        QCOMPARE(call(h.fixture.port(), "POST", "/v1/despesas",
                      json({{"barco_id", h.barco},
                            {"categoria", "Manutenção"},
                            {"valor", 100.0},
                            {"data", companyToday().toString(Qt::ISODate)},
                            {"origem", "caixa_manutencao"}}),
                      token)
                     .status,
                 201);
        QPointer<AppDialog> dialogo;
        connect(manut, &HomeManutencaoCard::dialogoAberto, this, [&](AppDialog* d) { dialogo = d; });
        QTest::mouseClick(fechar, Qt::LeftButton);
        QTRY_VERIFY(dialogo);
        dialogo->actionButton()->click();
        QTRY_VERIFY(h.mensagem().contains(QStringLiteral("não confere com o Caixa Manutenção")));
        QTRY_COMPARE(saldoMostrado(), fmtBrlPrefixed(saldo - 100));
        QCOMPARE(h.fixture.server()
                     .store()
                     .scalar("SELECT COUNT(*) FROM manutencao_fechamentos WHERE ano = ?",
                             {companyDate(h.container->read(acertoRelogioProvider)()).year()})
                     .toInt(),
                 0);
        QTRY_FIND(fechar, clicavel(rodape(manut, "fecharAno")));
        QTest::mouseClick(fechar, Qt::LeftButton);
        QTRY_VERIFY(dialogo && dialogo->isVisible());
        dialogo->actionButton()->click();
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Fechamento de manutenção gravado."));
    }
};

QTEST_MAIN(TstHomeAcertoCards)
#include "tst_home_acerto_cards.moc"
