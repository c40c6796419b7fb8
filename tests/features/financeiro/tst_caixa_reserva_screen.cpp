#include "../../shared/pdf/document_fakes.h"
#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/state/domain_events.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/documents/caixa_extrato_pdf_builder.h"
#include "features/financeiro/presentation/caixa/caixa_reserva_screen.h"
#include "shared/pdf/document_io.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_snackbar.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/signed_in.h"
#include "support/wait.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTime>
#include <QUrl>
#include <cmath>

namespace {

MovimentoCaixa mov(const char* tipo, double valor, const char* data) {
    MovimentoCaixa m;
    m.id = QString::fromLatin1(data) + QString::fromLatin1(tipo);
    m.tipo = QString::fromLatin1(tipo);
    m.valor = Dinheiro(valor);
    m.descricao = QStringLiteral("Movimento");
    m.data = QString::fromLatin1(data);
    return m;
}

Despesa despesa(const char* id, std::optional<QString> origem) {
    Despesa d;
    d.id = QString::fromLatin1(id);
    d.origem = std::move(origem);
    return d;
}

qint64 centavos(double v) {
    return std::llround(v * 100.0);
}

double valorDe(const QLabel* l) {
    // "R$ 1.234,56" / "- R$ 1.234,56" → reais, without the machine's locale.
    QString t = l->text();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    t.remove(QStringLiteral("R$"))
        .remove(QLatin1Char('-'))
        .remove(QLatin1Char('.'))
        .replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = t.trimmed().toDouble();
    return negativo ? -v : v;
}

// A reserve screen in a container wired as the application wires it, signed in on the demo stand-in.
struct Harness : testsupport::SignedInWindow {
    DocumentFixture documentos;

    explicit Harness(const QString& login = QStringLiteral("admin")) : SignedInWindow(login) {
        start({documentServicesProvider.overrideWithValue(documentos.services())});
    }

    std::unique_ptr<CaixaReservaScreen> open(const CaixaReservaConfig& config) {
        auto s = std::make_unique<CaixaReservaScreen>(*container, router, config, &window);
        s->resize(1280, 800);
        s->show();
        return s;
    }

    int movimentosDaDespesa(const QString& id) {
        return fixture.server()
            .store()
            .scalar("SELECT COUNT(*) FROM movimentos_caixa WHERE referencia_tipo = 'despesa' AND "
                    "referencia_id = ?",
                    {id})
            .toInt();
    }
};

// The statement laid out at a fixed time, its first page's text operations in drawing order.
std::vector<pdf::DrawOp> textosDoExtrato(const CaixaExtratoPdfData& d) {
    const pdf::DocumentLayout layout =
        caixaExtratoDocumento(d, PdfTheme::imagesFromAssets(), PdfTheme::pageThemeFromAssets(),
                              QDateTime(QDate(2024, 3, 1), QTime(10, 30)))
            .layout();
    std::vector<pdf::DrawOp> out;
    for (const auto& op : layout.pages.at(0).layout.ops)
        if (op.kind == pdf::DrawOp::Kind::Text)
            out.push_back(op);
    return out;
}

QStringList textos(const std::vector<pdf::DrawOp>& ops) {
    QStringList out;
    for (const auto& op : ops)
        out << op.text;
    return out;
}

// The last drawn text op with this text (the table comes after the summary card).
const pdf::DrawOp* ultimo(const std::vector<pdf::DrawOp>& ops, const QString& texto) {
    const pdf::DrawOp* achado = nullptr;
    for (const auto& op : ops)
        if (op.text == texto)
            achado = &op;
    return achado;
}

} // namespace

class TstCaixaReservaScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installShellPageBars(); }
    void cleanup() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1); }

    // Rows newest first with the running balance from 0, whatever the box's opening balance: an opening
    // balance of 100, +50 then −30 shows 20 and 50 under the rows.
    void rowsRunFromZero() {
        const QList<MovimentoCaixa> lista{mov("saida", 30, "2024-05-20"), mov("entrada", 50, "2024-05-17")};
        const QList<CaixaLinha> linhas = extratoCaixa(lista);
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(fmtBrlPrefixed(linhas.at(0).saldo), QString("R$ 20,00"));
        QCOMPARE(fmtBrlPrefixed(linhas.at(1).saldo), QString("R$ 50,00"));
        QCOMPARE(dataLinhaCaixa(linhas.at(1).mov().data), QString("17/05"));
        QCOMPARE(dataLinhaCaixa("17/05/2024"), QString("17/05/2024"));
        const CaixaTotais t = totaisCaixa(lista);
        QCOMPARE(t.entradas.valor(), 50.0);
        QCOMPARE(t.saidas.valor(), 30.0);
    }

    void boatChoice_data() {
        QTest::addColumn<QStringList>("barcos");
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QString>("escolhido");
        QTest::newRow("first open") << QStringList{"a", "b", "c"} << ""
                                    << "a";
        QTest::newRow("chosen stays") << QStringList{"a", "b", "c"} << "b"
                                      << "b";
        QTest::newRow("chosen gone") << QStringList{"a", "c"} << "b"
                                     << "a";
        QTest::newRow("no boats") << QStringList{} << "b"
                                  << "";
    }
    void boatChoice() {
        QFETCH(QStringList, barcos);
        QFETCH(QString, atual);
        QFETCH(QString, escolhido);
        QList<Barco> lista;
        for (const QString& id : barcos) {
            Barco b;
            b.id = id;
            lista.append(b);
        }
        QCOMPARE(barcoDaReserva(lista, atual), escolhido);
    }

    // Plain equality on the origin; an expense without one belongs to no box.
    void pendingByOrigin() {
        const QList<Despesa> todas{despesa("1", QStringLiteral("caixa_ferias")), despesa("2", std::nullopt),
                                   despesa("3", QStringLiteral("caixa_13")),
                                   despesa("4", QStringLiteral("caixa_ferias"))};
        const QList<Despesa> ferias = pendentesDaReserva(todas, QStringLiteral("caixa_ferias"));
        QCOMPARE(ferias.size(), 2);
        QCOMPARE(ferias.at(0).id, QString("1"));
        QCOMPARE(ferias.at(1).id, QString("4"));
        QCOMPARE(pendentesDaReserva(todas, QStringLiteral("caixa_13")).size(), 1);
        QCOMPARE(pendentesDaReserva(todas, QStringLiteral("caixa_manutencao")).size(), 0);
    }

    // A failed read of the boats or of the movements is said, with "Tentar novamente", never shown as a
    // company without boats or an empty statement; the retry reads again what failed and shows the movements.
    void failedReadsShowTheErrorAndRetry_data() {
        QTest::addColumn<QString>("caminho");
        QTest::newRow("boats") << QStringLiteral("/barcos");
        QTest::newRow("movements") << QStringLiteral("/caixa");
    }
    void failedReadsShowTheErrorAndRetry() {
        QFETCH(QString, caminho);
        Harness h;
        h.fixture.failWith("GET", caminho, 500, QJsonObject{{"message", "fora do ar"}});
        auto s = h.open(kCaixa13Config);
        AppAsyncSectionBase* secao = s->movimentosSecao();
        QTRY_COMPARE(secao->state(), AppAsyncSectionBase::State::Error);
        QVERIFY(secao->errorState()->isVisibleTo(s.get()));
        QVERIFY(!secao->errorText().isEmpty());
        QVERIFY(!s->movimentos()->isVisibleTo(s.get()));
        QVERIFY(!s->findChild<QLabel*>(QStringLiteral("semBarco"))->isVisibleTo(s.get()));
        h.fixture.clearFaults();
        QTest::mouseClick(secao->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(secao->state(), AppAsyncSectionBase::State::Data);
        QTRY_VERIFY(!s->movimentos()->rows().isEmpty());
        QVERIFY(s->movimentos()->isVisibleTo(s.get()));
    }

    // The screen opens on the first boat whatever is selected elsewhere, and its chips leave that selection.
    void opensOnFirstBoatAndLeavesSelection() {
        Harness h;
        const QList<Barco> barcos = testsupport::await(h.container->future(barcosProvider));
        QVERIFY(barcos.size() >= 2);
        testsupport::await(h.container->notifier(selectedBarcoProvider).select(barcos.at(1).id));
        auto s = h.open(kCaixa13Config);
        QTRY_COMPARE(s->barcoId(), barcos.at(0).id);
        QTRY_VERIFY(!s->movimentos()->rows().isEmpty());
        const double saldo =
            testsupport::await(
                h.container->future(saldoCaixaReservaProvider(CaixaReservaKey{barcos.at(0).id, "caixa_13"})))
                .valor();
        QTRY_COMPARE(centavos(valorDe(s->saldoLabel())), centavos(saldo));

        QVERIFY(s->chips()->findChild<QPushButton*>(QStringLiteral("chip_") + barcos.at(1).id));
        QTest::mouseClick(s->chips()->findChild<QPushButton*>(QStringLiteral("chip_") + barcos.at(1).id),
                          Qt::LeftButton);
        QCOMPARE(s->barcoId(), barcos.at(1).id);
        testsupport::await(h.container->notifier(selectedBarcoProvider).select(barcos.at(0).id));
        QTest::mouseClick(s->chips()->findChild<QPushButton*>(QStringLiteral("chip_") + barcos.at(1).id),
                          Qt::LeftButton);
        QCOMPARE(h.container->read(selectedBarcoProvider), std::optional<QString>(barcos.at(0).id));
        // The 13th box has no pending spending in the demo; holidays has one.
        QTRY_VERIFY(!s->pendentesCard()->isVisible());
        auto f = h.open(kCaixaFeriasConfig);
        QTRY_VERIFY(f->pendentesCard()->isVisible());
        QCOMPARE(f->pendentesTitulo()->text(), QString("Despesas pendentes de aprovação (1)"));
    }

    // In a narrow window the boat chips wrap onto more lines instead of widening the page, and the chosen
    // boat's chip is the navy one; the balance card is navy too.
    void narrowWindowWrapsTheBoatChips() {
        Harness h;
        const QList<Barco> barcos = testsupport::await(h.container->future(barcosProvider));
        QVERIFY(barcos.size() >= 3);
        h.window.resize(320, 860);
        auto s = h.open(kCaixa13Config);
        s->resize(320, 860);
        QTRY_COMPARE(s->barcoId(), barcos.at(0).id);
        QTRY_VERIFY(s->chips()->isVisible());
        QVERIFY2(s->minimumSizeHint().width() <= 320,
                 qPrintable(QString::number(s->minimumSizeHint().width())));
        const QList<QPushButton*> chips = s->chips()->findChildren<QPushButton*>();
        QCOMPARE(chips.size(), barcos.size());
        int linhas = 0, ultimoTopo = -1;
        for (QPushButton* chip : chips) {
            QVERIFY2(s->chips()->rect().contains(chip->geometry()), qPrintable(chip->text()));
            if (chip->y() != ultimoTopo) {
                ++linhas;
                ultimoTopo = chip->y();
            }
        }
        QVERIFY(linhas >= 2);
        auto fundo = [](QWidget* w) { return w->grab().toImage().pixelColor(w->width() / 2, 3); };
        QTRY_VERIFY(
            s->chips()->findChild<QPushButton*>(QStringLiteral("chip_") + barcos.at(0).id)->isChecked());
        QTRY_VERIFY(fundo(s->chips()->findChild<QPushButton*>(QStringLiteral("chip_") + barcos.at(0).id))
                        .lightnessF() < 0.2);
        QTRY_VERIFY(fundo(s->chips()->findChild<QPushButton*>(QStringLiteral("chip_") + barcos.at(1).id))
                        .lightnessF() > 0.6);
        auto* cartao = s->findChild<QWidget*>(QStringLiteral("saldoCard"));
        QVERIFY(cartao);
        QTRY_VERIFY(
            cartao->grab().toImage().pixelColor(cartao->width() - 10, cartao->height() / 2).lightnessF() <
            0.2);
    }

    // Approving moves the money out of the box once, however often it is tapped; the list drops the expense.
    void approveChangesBalanceOnce() {
        Harness h;
        // Two seeded maintenance spendings and one boat-level expense drawn on the box await approval.
        auto s = h.open(kCaixaManutConfig);
        QTRY_VERIFY(s->pendentesCard()->isVisible());
        QCOMPARE(s->pendentesTitulo()->text(), QString("Despesas pendentes de aprovação (3)"));
        // Until the box's balance has loaded, the card shows entries minus exits, without the opening
        // balance: the approval is measured from the loaded balance.
        const double carregado =
            testsupport::await(h.container->future(saldoCaixaReservaProvider(
                                   CaixaReservaKey{s->barcoId(), kCaixaManutConfig.origem})))
                .valor();
        QTRY_COMPARE(centavos(valorDe(s->saldoLabel())), centavos(carregado));
        const qint64 antes = centavos(carregado);
        QWidget* primeiro = nullptr;
        for (QWidget* w : s->pendentesCard()->findChildren<QWidget*>())
            if (w->objectName().startsWith(QLatin1String("pendente_")) && !primeiro)
                primeiro = w;
        QVERIFY(primeiro);
        const QString id = primeiro->objectName().mid(QStringLiteral("pendente_").size());
        auto* aprovar = primeiro->findChild<QPushButton*>(QStringLiteral("aprovar"));
        QVERIFY(aprovar);
        QTest::mouseClick(aprovar, Qt::LeftButton);
        QVERIFY(s->processando(id));
        // A second approval of the same expense while the first runs sends nothing.
        Despesa d;
        d.id = id;
        s->aprovar(d);
        QTRY_VERIFY(!s->processando(id));
        QTRY_COMPARE(s->pendentesTitulo()->text(), QString("Despesas pendentes de aprovação (2)"));
        const double debitado =
            h.fixture.server().store().scalar("SELECT valor FROM despesas WHERE id = ?", {id}).toDouble();
        QTRY_COMPARE(centavos(valorDe(s->saldoLabel())), antes - centavos(debitado));
        QCOMPARE(h.movimentosDaDespesa(id), 1);
        QCOMPARE(
            h.fixture.server().store().scalar("SELECT status FROM despesas WHERE id = ?", {id}).toString(),
            QString("aprovada"));
        QTRY_COMPARE(h.mensagem(), QString("Despesa aprovada."));
    }

    // The balance card carries the box's own icon; pending entries are ruled apart, each with an outlined red
    // refusal on the card's amber and a navy approval.
    void pendingCardAndBalanceAsDrawn() {
        QVERIFY(kCaixa13Config.icone != kCaixaFeriasConfig.icone &&
                kCaixaFeriasConfig.icone != kCaixaManutConfig.icone &&
                kCaixa13Config.icone != kCaixaManutConfig.icone);
        Harness h;
        auto s = h.open(kCaixaManutConfig);
        QTRY_VERIFY(s->pendentesCard()->isVisible());
        QCOMPARE(s->pendentesTitulo()->text(), QString("Despesas pendentes de aprovação (3)"));

        auto* icone = s->findChild<QLabel*>(QStringLiteral("saldoIcone"));
        QVERIFY(icone);
        const QImage desenho = icone->pixmap().toImage();
        bool tinta = false;
        for (int y = 0; y < desenho.height() && !tinta; ++y)
            for (int x = 0; x < desenho.width() && !tinta; ++x)
                tinta = qAlpha(desenho.pixel(x, y)) > 0;
        QVERIFY(tinta);

        // Blocks laid into a shown card show one event-loop turn after they were added.
        const auto blocosVisiveis = [&s] {
            QList<QWidget*> visiveis;
            for (QWidget* w : s->pendentesCard()->findChildren<QWidget*>())
                if (w->objectName().startsWith(QLatin1String("pendente_")) && w->isVisibleTo(s.get()))
                    visiveis << w;
            return visiveis;
        };
        QTRY_COMPARE(blocosVisiveis().size(), 3);
        const QList<QWidget*> blocos = blocosVisiveis();
        QCOMPARE(blocos.first()
                     ->parentWidget()
                     ->findChildren<AppDivider*>(QString(), Qt::FindDirectChildrenOnly)
                     .size(),
                 2);
        const auto fundo = [](QWidget* w) { return w->grab().toImage().pixelColor(w->width() / 2, 4); };
        for (QWidget* bloco : blocos) {
            auto* recusar = bloco->findChild<AppButton*>(QStringLiteral("recusar"));
            auto* aprovar = bloco->findChild<AppButton*>(QStringLiteral("aprovar"));
            QVERIFY(recusar && aprovar);
            QCOMPARE(recusar->kind(), AppButton::Kind::Outlined);
            QVERIFY(recusar->tones() && recusar->tones()->text == &AppColorsOf::danger &&
                    recusar->tones()->border == &AppColorsOf::danger);
            // Read as painted once the card settled: a button still taking its face repaints in between.
            QTRY_VERIFY(fundo(recusar).lightnessF() > 0.8); // not a red fill
            const auto borda = [recusar] {
                return recusar->grab().toImage().pixelColor(recusar->width() / 2, 0);
            };
            QTRY_VERIFY2(borda().red() > borda().blue() + 60, qPrintable(borda().name()));
            QCOMPARE(aprovar->kind(), AppButton::Kind::Navy);
            QTRY_VERIFY2(fundo(aprovar).lightnessF() < 0.2 && fundo(aprovar).blue() > fundo(aprovar).red(),
                         qPrintable(fundo(aprovar).name()));
        }
    }

    // The running balance starts from the opening balance; the rows run oldest first whatever order they
    // came in; the negative final balance is red in the table, its total and the summary.
    void statementFromOpeningBalance() {
        CaixaExtratoPdfData d;
        d.titulo = QStringLiteral("Caixa 13º");
        d.subtitulo = QStringLiteral("Reserva acumulada por viagem");
        d.barcoNome = QStringLiteral("Mar Azul");
        d.saldoInicial = Dinheiro(100);
        MovimentoCaixa saida = mov("saida", 150, "2024-02-01");
        saida.descricao = QStringLiteral("Pagamento");
        MovimentoCaixa entrada = mov("entrada", 20, "2024-01-15");
        entrada.descricao = QStringLiteral("Provisão");
        d.movimentos = {saida, entrada};
        const auto ops = textosDoExtrato(d);
        const QStringList t = textos(ops);
        QVERIFY(t.contains("Total Saías"));
        QVERIFY(t.join(' ').contains("Extrato de movimentos (2)")); // the title wraps inside its column
        QVERIFY(t.contains("Reserva acumulada por viagem · Mar Azul"));
        const int inicial = t.indexOf("Saldo inicial");
        const int provisao = t.indexOf("Provisão");
        const int pagamento = t.indexOf("Pagamento");
        QVERIFY(inicial >= 0 && inicial < provisao && provisao < pagamento);
        QCOMPARE(t.at(provisao - 1), QString("15/01/2024"));
        QCOMPARE(t.at(provisao + 3), QString("R$ 120,00"));
        QCOMPARE(t.at(pagamento + 3), QString("- R$ 30,00"));
        QCOMPARE(t.count("- R$ 30,00"), 4); // the row, the total, the card's right side, the summary
        for (const auto& op : ops)
            if (op.text == QStringLiteral("- R$ 30,00"))
                QCOMPARE(op.style.color, std::optional<QColor>(PdfTheme::colorNegative));
        QCOMPARE(ultimo(ops, "R$ 120,00")->style.color, std::optional<QColor>(PdfTheme::colorPositive));
    }

    // No movements: the opening row and the totals only; an empty boat name keeps the separator; a date that
    // is not ISO stays as written; another tipo lowers the balance but counts in no total.
    void statementEdges() {
        CaixaExtratoPdfData vazio;
        vazio.titulo = QStringLiteral("Caixa Férias");
        vazio.subtitulo = QStringLiteral("Reserva de férias da tripulação");
        vazio.saldoInicial = Dinheiro(50);
        QStringList t = textos(textosDoExtrato(vazio));
        QVERIFY(t.join(' ').contains("Extrato de movimentos"));
        QVERIFY(!t.join(' ').contains("Extrato de movimentos ("));
        QVERIFY(t.join(' ').trimmed().endsWith("Reserva de férias da tripulação ·") ||
                t.join(' ').contains("tripulação · "));
        QVERIFY(t.contains("Saldo inicial"));
        const int total = t.indexOf("Total");
        QVERIFY(total > 0);
        QCOMPARE(t.mid(total + 1, 3), QStringList({"R$ 0,00", "R$ 0,00", "R$ 50,00"}));

        CaixaExtratoPdfData outro = vazio;
        MovimentoCaixa estorno = mov("estorno", 10, "05/01/2024");
        estorno.descricao = QStringLiteral("Estorno");
        outro.movimentos = {estorno};
        QCOMPARE(outro.totalSaidas().valor(), 0.0);
        QCOMPARE(outro.saldoFinal().valor(), 50.0);
        t = textos(textosDoExtrato(outro));
        const int linha = t.indexOf("Estorno");
        QCOMPARE(t.at(linha - 1), QString("05/01/2024"));
        QCOMPARE(t.mid(linha + 1, 3), QStringList({"—", "R$ 10,00", "R$ 40,00"}));
        const int tot = t.lastIndexOf("Total");
        QCOMPARE(t.at(tot + 3), QString("R$ 50,00"));
    }

    // A double tap on export writes one statement, opened under the box's file name, also when it is
    // written before the second tap arrives.
    void doubleTapOnExportWritesOnce() {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(60000);
        Harness h;
        auto s = h.open(kCaixa13Config);
        QTRY_VERIFY_WITH_TIMEOUT(s->pdfButton()->isVisible(), 10000);
        QTest::mouseClick(s->pdfButton(), Qt::LeftButton);
        QVERIFY(s->gerandoPdf());
        QCOMPARE(s->pdfButton()->text(), QString("Gerando PDF..."));
        s->exportarPdf();
        QTRY_VERIFY_WITH_TIMEOUT(!s->gerandoPdf(), 10000);
        QCOMPARE(s->pdfButton()->text(), QString("Exportar PDF"));
        QTest::mouseClick(s->pdfButton(), Qt::LeftButton);
        QVERIFY(!s->gerandoPdf());
        QCOMPARE(h.documentos.launcher->launched.size(), 1);
        QCOMPARE(h.documentos.launcher->launched.at(0).fileName(), QString("caixa_13_extrato.pdf"));
        QCOMPARE(h.documentos.files->appFiles(), QStringList{"caixa_13_extrato.pdf"});
    }

    // A reload of the box keeps the pending rows: the button the user is on keeps the focus, and one
    // expense's write leaves the other rows' buttons where they are.
    void aReloadKeepsThePendingRowsAndTheFocus() {
        Harness h;
        auto s = h.open(kCaixaManutConfig);
        QTRY_VERIFY(s->pendentesCard()->isVisible());
        QList<QPointer<QPushButton>> aprovar;
        QTRY_VERIFY([&] {
            aprovar.clear();
            for (auto* b : s->pendentesCard()->findChildren<QPushButton*>(QStringLiteral("aprovar")))
                if (b->isVisibleTo(s.get()))
                    aprovar << b;
            return aprovar.size() == 3;
        }());
        h.window.activateWindow();
        aprovar.at(1)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), aprovar.at(1).data());
        h.container->raise(caixaReservaAlterada, s->barcoId());
        h.container->raise(financeiroBarcoAlterado, s->barcoId());
        QVERIFY(h.answersArrived());
        for (const auto& b : aprovar)
            QVERIFY(b && b->isVisibleTo(s.get()));
        QCOMPARE(QApplication::focusWidget(), aprovar.at(1).data());
    }

    // An expense changed after its row was shown (raised from 480 to 9.000) is not approved: the service's
    // words say so, nothing leaves the box, the row reads the new amount and keeps the keys on its
    // "Aprovar"; approving what it shows then goes through.
    void anApprovalOfAChangedExpenseReadsItAgain() {
        Harness h;
        QApplication::setActiveWindow(&h.window);
        auto s = h.open(kCaixaManutConfig);
        QTRY_VERIFY(s->pendentesCard()->isVisible());
        QWidget* linha = nullptr;
        QTRY_VERIFY([&] {
            for (QWidget* w : s->pendentesCard()->findChildren<QWidget*>())
                if (w->objectName().startsWith(QLatin1String("pendente_")) && !linha &&
                    w->findChild<QPushButton*>(QStringLiteral("aprovar")))
                    linha = w;
            return linha != nullptr;
        }());
        const QString id = linha->objectName().mid(QStringLiteral("pendente_").size());
        auto* valor = linha->findChild<QLabel*>(QStringLiteral("valor"));
        const double mostrado = valorDe(valor);
        QVERIFY(mostrado > 0);
        const qint64 antes =
            centavos(testsupport::await(h.container->future(saldoCaixaReservaProvider(
                                            CaixaReservaKey{s->barcoId(), kCaixaManutConfig.origem})))
                         .valor());
        const Answer edicao =
            call(h.fixture.port(), "PUT", ("/v1/despesas/" + id + "/manual").toStdString(),
                 QJsonDocument(QJsonObject{{"barco_id", s->barcoId()},
                                           {"categoria", "Manutenção"},
                                           {"descricao", "Troca do eixo"},
                                           {"valor", 9000.0},
                                           {"data", QDate::currentDate().toString(Qt::ISODate)},
                                           {"origem", "caixa_manutencao"}})
                     .toJson(),
                 h.session.value("access_token").toString());
        QCOMPARE(edicao.status, 200);
        QCOMPARE(edicao.object().value("status").toString(), QString("pendente"));

        auto* aprovar = linha->findChild<QPushButton*>(QStringLiteral("aprovar"));
        aprovar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(aprovar, Qt::Key_Space);
        QTRY_COMPARE(
            h.mensagem(),
            QString("Esta despesa foi alterada depois de exibida: confira o novo valor e aprove de novo."));
        QCOMPARE(h.movimentosDaDespesa(id), 0);
        QTRY_COMPARE(valorDe(valor), 9000.0);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(aprovar));
        QCOMPARE(centavos(valorDe(s->saldoLabel())), antes);

        QTest::keyClick(aprovar, Qt::Key_Space);
        QTRY_COMPARE(h.mensagem(), QString("Despesa aprovada."));
        QTRY_COMPARE(centavos(valorDe(s->saldoLabel())), antes - 900000);
        QCOMPARE(h.movimentosDaDespesa(id), 1);
    }

    // Without the approval right the expenses are listed without their buttons: the partner opens the box's
    // screen but may not approve its spending.
    void noApprovalRightNoButtons() {
        Harness h(QStringLiteral("socio"));
        auto s = h.open(kCaixaManutConfig);
        QTRY_VERIFY(s->pendentesCard()->isVisible());
        QVERIFY(!s->pendentesCard()->findChild<QPushButton*>(QStringLiteral("aprovar")));
        QVERIFY(!s->pendentesCard()->findChild<QPushButton*>(QStringLiteral("recusar")));
    }
};

QTEST_MAIN(TstCaixaReservaScreen)
#include "tst_caixa_reserva_screen.moc"
