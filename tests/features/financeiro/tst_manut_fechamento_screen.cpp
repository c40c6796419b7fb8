#include "../../shared/pdf/document_fakes.h"
#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/clock/clock_providers.h"
#include "core/http/http_client_provider.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/storage_providers.h"
#include "design/tokens/app_colors.h"
#include "features/acertos/data/manut_fechamento_logica.h"
#include "features/acertos/presentation/manut_fechamento_screen.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "shared/pdf/document_io.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "store/store.h"
#include "support/signed_in.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QDate>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QUrl>
#include <QVariantMap>
#include <cmath>

using testsupport::await;

namespace {

// The closing screen in a container wired as the application wires it, signed in as admin on the demo
// stand-in, with the first boat selected.
struct Harness : testsupport::SignedInWindow {
    DocumentFixture documentos;
    QString barco;
    QString barcoNome;
    QString contaId;
    int ano = companyToday().year();

    Harness() : SignedInWindow(QStringLiteral("admin")) {
        barco = selectFirstBoat(QStringLiteral("admin"));
        barcoNome = fixture.server()
                        .store()
                        .scalar(QStringLiteral("SELECT nome FROM barcos WHERE id = ?"), {barco})
                        .toString();
        contaId = session.value("conta_id").toString();
        start({documentServicesProvider.overrideWithValue(documentos.services())});
    }

    std::unique_ptr<ManutFechamentoScreen> open() {
        auto s = std::make_unique<ManutFechamentoScreen>(*container, router, &window);
        s->resize(1280, 800);
        s->show();
        return s;
    }

    // The year's closing as the dashboard records it: balance 1000 split 20 / 80, then 25 / 75.
    void fecharAno(double saldo, const QString& receptores) {
        fixture.server().store().exec(
            "INSERT INTO manutencao_fechamentos (id, conta_id, barco_id, ano, saldo_atual, "
            "saldo_proximo_ano, "
            "pct_novo_caixa, pct_distribuicao, pct_mestre, pct_dono, valor_novo_caixa, valor_distribuicao, "
            "valor_mestre, valor_dono, receptores_snapshot, fechado_em) "
            "VALUES ('fech-teste', ?, ?, ?, ?, 200, 20, 80, 25, 75, 200, 800, 200, 600, ?, ?)",
            {contaId, barco, ano, saldo, receptores, QStringLiteral("%1-12-31T18:00:00Z").arg(ano)});
    }
};

QString subtitulo(const ManutFechamentoScreen& s) {
    return s.findChild<AppPageScaffold*>()->subtitle();
}

// A card's texts in reading order ("label=value" for its rows); empty when the card is not shown. The
// screen's widgets are built once: a card without figures stays, hidden, and rows made again leave at once.
QStringList linhas(const ManutFechamentoScreen& s, const QString& card) {
    QStringList out;
    if (!s.conteudo())
        return out;
    const QWidget* c = s.conteudo()->findChild<QWidget*>(card);
    if (!c || !c->isVisibleTo(&s))
        return out;
    for (const QLabel* l : c->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(c))
            continue;
        if (l->objectName() == QLatin1String("valor") && !out.isEmpty())
            out.last() += QLatin1Char('=') + l->text();
        else
            out << l->text();
    }
    return out;
}

QString texto(const ManutFechamentoScreen& s, const QString& nome) {
    const auto* l = s.conteudo() ? s.conteudo()->findChild<QLabel*>(nome) : nullptr;
    return l && l->isVisibleTo(&s) ? l->text() : QString();
}

// WCAG contrast ratio of two opaque colours.
double contraste(const QColor& a, const QColor& b) {
    auto lum = [](const QColor& c) {
        auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A label's text colour laid over the card's fill.
QColor sobre(const QLabel* l, const QColor& fundo) {
    const QColor t = l->palette().color(QPalette::WindowText);
    const double a = t.alphaF();
    return QColor::fromRgbF(t.redF() * a + fundo.redF() * (1 - a), t.greenF() * a + fundo.greenF() * (1 - a),
                            t.blueF() * a + fundo.blueF() * (1 - a));
}

void tocar(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

class TstManutFechamentoScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installShellPageBars(); }
    void cleanup() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1); }

    // Before the year is closed: the cycle balance distributed by the boat's configuration, and the two
    // closed years newest first.
    void previewShowsTheCycleBalanceAndEarlierClosings() {
        Harness h;
        const double saldo = await(h.container->future(saldoCaixaManutencaoCicloProvider(h.barco))).valor();
        auto s = h.open();
        QTRY_COMPARE_WITH_TIMEOUT(texto(*s, QStringLiteral("saldo")), fmtBrlSigned(saldo), 10000);
        QVERIFY(!s->vista().fechado());
        QCOMPARE(subtitulo(*s), QStringLiteral("Prévia anual · ") + h.barcoNome);
        QTRY_COMPARE(linhas(*s, QStringLiteral("anteriores")).size(), 3);
        const QStringList anteriores = linhas(*s, QStringLiteral("anteriores"));
        QCOMPARE(anteriores.at(0), QStringLiteral("Fechamentos anteriores"));
        QVERIFY(anteriores.at(1).startsWith(QStringLiteral("Fechamento %1=").arg(h.ano - 1)));
        QVERIFY(anteriores.at(2).startsWith(QStringLiteral("Fechamento %1=").arg(h.ano - 2)));
        const QStringList dist = linhas(*s, QStringLiteral("distribuicao"));
        QCOMPARE(dist.size(), 5);
        QVERIFY(dist.at(1).startsWith(QStringLiteral("Próximo ano (")));
        QVERIFY(dist.at(2).startsWith(QStringLiteral("Total distribuído (")));
        QVERIFY(!texto(*s, QStringLiteral("nota")).isEmpty());
        QVERIFY(linhas(*s, QStringLiteral("divida")).isEmpty());
    }

    // The closings the service keeps name each receiver under "nome" with its amount under "valor": the
    // demo's earlier years read back with their receivers' names, as the year's closing would show them.
    void earlierClosingsKeepTheirReceiversNames() {
        Harness h;
        const QList<ManutencaoFechamentoPersistido> fechamentos =
            await(h.container->future(fechamentosManutencaoPorBarcoProvider(h.barco)));
        QCOMPARE(fechamentos.size(), 2);
        for (const ManutencaoFechamentoPersistido& f : fechamentos) {
            QStringList nomes;
            for (const ManutReceptorLinha& r : receptoresFechados(f))
                nomes << r.usuario + QLatin1Char(' ') + QString::number(r.pct);
            QCOMPARE(nomes, (QStringList{QStringLiteral("Mestre 30"), QStringLiteral("Dono 70")}));
            // Each receiver's amount is its share of the owner's part, as the closing document reads it, and
            // every split adds up to what it splits, to the cent.
            auto c = [](double v) { return std::llround(v * 100); };
            qint64 soma = 0;
            for (const QVariantMap& r : f.receptoresSnapshot)
                soma += c(r.value(QStringLiteral("valor")).toDouble());
            QCOMPARE(soma, c(f.valorDono.valor()));
            QCOMPARE(c(f.valorNovoCaixa.valor()) + c(f.valorDistribuicao.valor()), c(f.saldoAtual.valor()));
            QCOMPARE(c(f.valorMestre.valor()) + c(f.valorDono.valor()), c(f.valorDistribuicao.valor()));
        }
    }

    // The year's closing replaces the preview: its stored percentages and amounts, its own receivers (the
    // configured ones are not used), and it is not listed among the earlier closings.
    void closedYearShowsItsRecord() {
        Harness h;
        h.fecharAno(1000, QStringLiteral(R"([{"nome":"Ana","perfil":"Sócio","pct":60},)"
                                         R"({"nome":"Caio","pct":"40"},{"nome":" ","pct":10}])"));
        auto s = h.open();
        QTRY_COMPARE_WITH_TIMEOUT(subtitulo(*s),
                                  QStringLiteral("Fechado %1 · %2").arg(h.ano).arg(h.barcoNome), 10000);
        QCOMPARE(texto(*s, QStringLiteral("saldo")), QStringLiteral("R$ 1.000,00"));
        QCOMPARE(linhas(*s, QStringLiteral("distribuicao")),
                 (QStringList{"Cálculo da distribuição", "Próximo ano (20%)=R$ 200,00",
                              "Total distribuído (80%)=R$ 800,00", "Mestre (25%)=R$ 200,00",
                              "Dono (75%)=R$ 600,00"}));
        QCOMPARE(linhas(*s, QStringLiteral("receptores")),
                 (QStringList{"Distribuição do lado Dono", "Ana\n60% · Sócio=R$ 360,00",
                              "Caio\n40% · Receptor=R$ 240,00"}));
        QTRY_COMPARE(linhas(*s, QStringLiteral("anteriores")).size(), 3);
        QVERIFY(!linhas(*s, QStringLiteral("anteriores")).join('|').contains(QString::number(h.ano) + '='));
    }

    // A negative balance is a debt: the debt section instead of the distribution, and no receivers.
    void negativeBalanceShowsTheDebt() {
        Harness h;
        h.fecharAno(-250, QStringLiteral(R"([{"nome":"Ana","pct":100}])"));
        auto s = h.open();
        QTRY_COMPARE_WITH_TIMEOUT(texto(*s, QStringLiteral("saldo")), QStringLiteral("- R$ 250,00"), 10000);
        QCOMPARE(
            texto(*s, QStringLiteral("dividaTexto")),
            QStringLiteral("O caixa de manutenção está negativo em R$ 250,00. Este valor será descontado "
                           "do próximo fechamento antes de qualquer distribuição."));
        QCOMPARE(texto(*s, QStringLiteral("avisoDivida")),
                 QStringLiteral("Nenhuma distribuição será feita enquanto o caixa estiver negativo."));
        QVERIFY(linhas(*s, QStringLiteral("distribuicao")).isEmpty());
        QVERIFY(linhas(*s, QStringLiteral("receptores")).isEmpty());
    }

    // The balance card is dark navy whatever the theme; its texts and the balance, green when it is zero or
    // more and red below, stay readable on it.
    void balanceCardIsNavyAndReadable_data() {
        QTest::addColumn<double>("saldo");
        QTest::addColumn<bool>("verde");
        QTest::newRow("positive") << 1000.0 << true;
        QTest::newRow("zero") << 0.0 << true;
        QTest::newRow("negative") << -250.0 << false;
    }
    void balanceCardIsNavyAndReadable() {
        QFETCH(double, saldo);
        QFETCH(bool, verde);
        Harness h;
        h.fecharAno(saldo, QStringLiteral("[]"));
        auto s = h.open();
        QTRY_COMPARE_WITH_TIMEOUT(texto(*s, QStringLiteral("saldo")), fmtBrlSigned(saldo), 10000);
        auto* card = s->conteudo()->findChild<QWidget*>(QStringLiteral("saldoCard"));
        QVERIFY(card);
        QTRY_VERIFY(card->isVisible() && card->width() > 40);
        const QImage img = card->grab().toImage();
        const QColor fundo = img.pixelColor(card->width() - 12, card->height() / 2);
        QVERIFY2(fundo.lightnessF() < 0.2 && fundo.blue() > fundo.red(), qPrintable(fundo.name()));
        for (const char* nome : {"saldoTitulo", "saldo", "saldoLegenda"}) {
            const auto* l = card->findChild<QLabel*>(QLatin1String(nome));
            QVERIFY2(l, nome);
            QVERIFY2(contraste(sobre(l, fundo), fundo) >= 4.5, nome);
        }
        const QColor valor =
            card->findChild<QLabel*>(QStringLiteral("saldo"))->palette().color(QPalette::WindowText);
        QCOMPARE(valor.green() > valor.red(), verde);
    }

    // Until the settlement settings have answered, the screen shows their failure (with "Tentar novamente")
    // or "Carregando..." and offers neither the projection nor its document: defaults in place of the boat's
    // percentages and receivers would be wrong money. Once they answer, the boat's own split shows.
    void projectionWaitsForTheSettings_data() {
        QTest::addColumn<bool>("falhando");
        QTest::newRow("settings failing") << true;
        QTest::newRow("settings still loading") << false;
    }
    void projectionWaitsForTheSettings() {
        QFETCH(bool, falhando);
        Harness h;
        if (falhando)
            h.fixture.failWith("GET", "/ajustes/acerto-config", 500,
                               {{"message", "Configuração indisponível"}});
        else
            h.fixture.hang("GET", "/ajustes/acerto-config");
        auto s = h.open();
        auto* secao = s->findChild<AppAsyncSectionBase*>(QStringLiteral("secaoFechamento"));
        QVERIFY(secao);
        const auto esperado =
            falhando ? AppAsyncSectionBase::State::Error : AppAsyncSectionBase::State::Loading;
        QTRY_COMPARE_WITH_TIMEOUT(secao->state(), esperado, 10000);
        // The other reads have answered too: only the settings hold the projection back.
        QTRY_VERIFY(h.fixture.requestCount("GET", "/ajustes/acerto-config") >= 1);
        QCOMPARE(secao->state(), esperado);
        if (falhando) {
            QVERIFY(secao->errorState()->isVisible());
            QCOMPARE(secao->errorState()->title(), QStringLiteral("Erro ao carregar configuração de acerto"));
            QVERIFY(!secao->errorText().isEmpty());
            QVERIFY(secao->retryButton() && secao->retryButton()->isVisible());
        } else {
            QVERIFY(secao->loadingCaption());
            QVERIFY(secao->loadingCaption()->isVisible());
            QCOMPARE(secao->loadingCaption()->text(), QStringLiteral("Carregando..."));
        }
        QVERIFY(!s->conteudo() || !s->conteudo()->isVisible());
        QVERIFY(linhas(*s, QStringLiteral("distribuicao")).isEmpty());
        QVERIFY(!s->pdfButton()->isVisible());
        QVERIFY(!s->compartilharButton()->isVisible());

        h.fixture.clearFaults();
        if (falhando)
            tocar(secao->retryButton());
        else
            h.container->invalidate(acertoConfigProvider);
        QTRY_COMPARE_WITH_TIMEOUT(secao->state(), AppAsyncSectionBase::State::Data, 10000);
        QVERIFY(s->pdfButton()->isVisible());
        QVERIFY(s->compartilharButton()->isVisible());
        // The demo's first boat keeps half of its balance for the next year, not the default 30 %.
        const QStringList dist = linhas(*s, QStringLiteral("distribuicao"));
        QVERIFY2(dist.size() == 5 && dist.at(1).startsWith(QStringLiteral("Próximo ano (50%)=")),
                 qPrintable(dist.join('|')));
        QVERIFY(!linhas(*s, QStringLiteral("receptores")).isEmpty());
    }

    // The screen is built once: a failed read of the settings, its "Tentar novamente" and a window narrowed
    // past 1024 px fill the very cards shown before, the amounts in the new face's colours.
    void screenKeepsItsWidgetsThroughAFailureAndANewFace() {
        Harness h;
        auto s = h.open();
        auto* secao = s->findChild<AppAsyncSectionBase*>(QStringLiteral("secaoFechamento"));
        QTRY_COMPARE_WITH_TIMEOUT(secao->state(), AppAsyncSectionBase::State::Data, 10000);
        QTRY_VERIFY(!linhas(*s, QStringLiteral("receptores")).isEmpty() &&
                    !linhas(*s, QStringLiteral("anteriores")).isEmpty());
        const auto partes = [&s] {
            QList<QPointer<QWidget>> out{s->conteudo(), s->pdfButton()};
            for (const char* nome :
                 {"saldoCard", "saldo", "distribuicao", "receptores", "nota", "anteriores"})
                out.append(s->conteudo()->findChild<QWidget*>(QLatin1String(nome)));
            return out;
        };
        const QList<QPointer<QWidget>> antes = partes();
        for (const QPointer<QWidget>& w : antes)
            QVERIFY(w);
        const QStringList distribuicao = linhas(*s, QStringLiteral("distribuicao"));

        h.fixture.failWith("GET", "/ajustes/acerto-config", 500, {{"message", "Configuração indisponível"}});
        h.container->invalidate(acertoConfigProvider);
        QTRY_COMPARE_WITH_TIMEOUT(secao->state(), AppAsyncSectionBase::State::Error, 10000);
        h.fixture.clearFaults();
        tocar(secao->retryButton());
        QTRY_COMPARE_WITH_TIMEOUT(secao->state(), AppAsyncSectionBase::State::Data, 10000);
        h.window.resize(400, 860);
        s->resize(400, 860);
        QTRY_VERIFY(!AppColorsCtx::col(s.get()).isDesktopLight());
        auto* total = s->conteudo()
                          ->findChild<QWidget*>(QStringLiteral("distribuicao"))
                          ->findChildren<QLabel*>(QStringLiteral("valor"))
                          .value(1);
        QVERIFY(total);
        QTRY_COMPARE(total->styleSheet(),
                     QStringLiteral("color: %1;").arg(AppColorsCtx::col(s.get()).success().name()));
        QCOMPARE(partes(), antes);
        QCOMPARE(linhas(*s, QStringLiteral("distribuicao")), distribuicao);
    }

    // A double tap on export writes once, also when the document is ready before the second tap; the file
    // takes the boat's name with blanks as "_" and nothing that leaves the documents folder.
    void doubleTapOnExportWritesOnce() {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(60000);
        Harness h;
        h.fixture.server().store().exec("UPDATE barcos SET nome = 'Mar Azul/../Norte' WHERE id = ?",
                                        {h.barco});
        auto s = h.open();
        QTRY_COMPARE_WITH_TIMEOUT(subtitulo(*s), QStringLiteral("Prévia anual · Mar Azul/../Norte"), 10000);
        tocar(s->pdfButton());
        QVERIFY(s->pdfButton()->isBusy());
        tocar(s->pdfButton());
        QTRY_VERIFY_WITH_TIMEOUT(!s->pdfButton()->isBusy(), 10000);
        tocar(s->pdfButton()); // the double tap's second half, after the document was written
        QTRY_VERIFY(!s->pdfButton()->isBusy());
        QCOMPARE(h.documentos.launcher->launched.size(), 1);
        QCOMPARE(h.documentos.launcher->launched.at(0).fileName(),
                 QStringLiteral("manutencao_Mar_Azul_Norte_%1.pdf").arg(h.ano));
        QCOMPARE(h.documentos.files->appFiles(),
                 QStringList{h.documentos.launcher->launched.at(0).fileName()});
        QVERIFY(h.documentos.messages().isEmpty());
    }
};

QTEST_MAIN(TstManutFechamentoScreen)
#include "tst_manut_fechamento_screen.moc"
