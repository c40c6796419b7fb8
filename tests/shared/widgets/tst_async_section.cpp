#include "core/http/app_exception.h"
#include "core/http/http_failure.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_sign_out_wait.h"
#include "shared/widgets/app_snackbar.h"
#include "support/wait.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QJsonValue>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace {

// What the next load of the test holder answers.
struct Next {
    int value = 1;
    bool fail = false;
    int loads = 0;
};
Next g_next;

QCoro::Task<int> carregar(Next next) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    if (next.fail)
        throw std::runtime_error("Sem conexão");
    co_return next.value;
}

inline const FutureProvider<int> numeroProvider{"numeroProvider",
                                                [](Ref) {
                                                    ++g_next.loads;
                                                    return carregar(g_next);
                                                },
                                                KeepAlive::Yes};

inline const FutureProviderFamily<int, int> dobroProvider{"dobroProvider", [](Ref, int n) {
                                                              Next next = g_next;
                                                              next.value = 2 * n;
                                                              return carregar(next);
                                                          }};

using Section = AppAsyncSectionBase;

// Holders of the section over several holders, one per name, each told what its next load answers.
struct Fonte {
    int value = 1;
    bool fail = false;
    bool hold = false; // answers only when the gate opens
    int loads = 0;
};
QMap<QString, Fonte> g_fontes;
class Gate;

QCoro::Task<int> carregarFonte(QString nome, Fonte f);

inline const FutureProviderFamily<int, QString> fonteProvider{"fonteProvider",
                                                              [](Ref, QString nome) {
                                                                  ++g_fontes[nome].loads;
                                                                  return carregarFonte(nome, g_fontes[nome]);
                                                              },
                                                              KeepAlive::No, Lifetime::perUser()};

// a + b + c, each watched with the title that names its failure.
int somaNomeada(AppAsyncSources& src) {
    int soma = 0;
    for (const QString& n : QStringList{"a", "b", "c"})
        soma += src.watch(fonteProvider(n), "Erro ao carregar " + n).valueOr(0);
    return soma;
}

// Holds a write open until the test answers it.
class Gate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

QPointer<Gate> g_gate;

QCoro::Task<int> carregarFonte(QString nome, Fonte f) {
    if (f.hold) {
        QPointer<Gate> gate = g_gate;
        auto opened = qCoro(gate.data(), &Gate::opened);
        co_await opened;
    } else {
        co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    }
    if (f.fail)
        throw std::runtime_error((nome + " falhou").toStdString());
    co_return f.value;
}

// A write that fails as `how` names, once the gate opens.
QCoro::Task<int> falhar(QPointer<Gate> gate, QString how) {
    auto opened = qCoro(gate.data(), &Gate::opened);
    co_await opened;
    if (how == "receive timeout")
        throw HttpFailure(HttpFailureKind::ReceiveTimeout);
    if (how == "cut")
        throw HttpFailure(HttpFailureKind::Unknown, "connection closed");
    if (how == "unreadable answer")
        throw AppException("Erro ao pagar conta",
                           HttpFailure(HttpFailureKind::Unknown, "malformed", 200, QJsonValue("x")), true);
    if (how == "unreadable record")
        throw std::runtime_error("campo ausente");
    if (how == "refused")
        throw AppException("Valor inválido", HttpFailure(HttpFailureKind::BadResponse, {}, 422));
    if (how == "service failure")
        throw HttpFailure(HttpFailureKind::BadResponse, {}, 503);
    if (how == "no connection")
        throw HttpFailure(HttpFailureKind::ConnectionError);
    if (how == "connect timeout")
        throw HttpFailure(HttpFailureKind::ConnectionTimeout);
    if (how == "not sent")
        throw AppException::notSent(QStringLiteral("Comprador ainda não foi salvo no banco."));
    throw HttpFailure(HttpFailureKind::SignInEnded);
}

QCoro::Task<> falharSemResultado(QPointer<Gate> gate, QString how) {
    co_await falhar(gate, how);
}

// A write that the service refuses without a text of its own when `fail`: known not carried out.
QCoro::Task<int> escrever(QPointer<Gate> gate, bool fail, int value) {
    auto opened = qCoro(gate.data(), &Gate::opened);
    co_await opened;
    if (fail)
        throw HttpFailure(HttpFailureKind::BadResponse, QStringLiteral("Bad Request"), 400);
    co_return value;
}

// A read that fails the way `kind` says: 0 the service, 1 a refused connection, 2 an answer with nothing to
// say, 3 a failure of another kind in a text form.
QCoro::Task<int> falharCom(int kind) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    switch (kind) {
    case 0:
        throw AppException(QStringLiteral("Servico indisponivel no momento. Tente novamente em instantes."));
    case 1:
        throw HttpFailure(HttpFailureKind::ConnectionError, QStringLiteral("Connection refused"));
    case 2:
        throw HttpFailure(HttpFailureKind::BadResponse, QStringLiteral("Bad Request"), 400);
    default:
        throw std::runtime_error("Exception: Recusado");
    }
}

// Keeps what a task answers, for a test that goes on while it runs.
QCoro::Task<> guardar(QCoro::Task<int> task, std::shared_ptr<std::optional<int>> out) {
    *out = co_await std::move(task);
}

} // namespace

class TstAsyncSection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { g_next = Next{}; }

    void stateFollowsTheOptions_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<bool>("hasError");
        QTest::addColumn<int>("whileReloading");    // 0 keep data, 1 show loading
        QTest::addColumn<int>("afterFailedReload"); // 0 show error, 1 keep data
        QTest::addColumn<int>("state");
        const int L = int(Section::State::Loading), E = int(Section::State::Error),
                  D = int(Section::State::Data);
        QTest::newRow("first load") << true << false << false << 0 << 0 << L;
        QTest::newRow("data") << false << true << false << 0 << 0 << D;
        QTest::newRow("first load failed") << false << false << true << 0 << 1 << E;
        QTest::newRow("reload keeping data") << true << true << false << 0 << 0 << D;
        QTest::newRow("reload showing the indicator") << true << true << false << 1 << 0 << L;
        QTest::newRow("failed reload shows the error") << false << true << true << 0 << 0 << E;
        QTest::newRow("failed reload keeps the data") << false << true << true << 0 << 1 << D;
        QTest::newRow("retry after a first failure") << true << false << true << 0 << 1 << L;
    }
    void stateFollowsTheOptions() {
        QFETCH(bool, loading);
        QFETCH(bool, hasValue);
        QFETCH(bool, hasError);
        QFETCH(int, whileReloading);
        QFETCH(int, afterFailedReload);
        QFETCH(int, state);
        Section::Options o;
        o.whileReloading = Section::WhileReloading(whileReloading);
        o.afterFailedReload = Section::AfterFailedReload(afterFailedReload);
        QCOMPARE(int(Section::stateFor(loading, hasValue, hasError, o)), state);
    }

    // Loading, the error with its text and a retry, then the data: one content widget, filled each time.
    void showsTheHoldersStatesInOneContent() {
        ProviderContainer container;
        g_next.fail = true;
        auto* content = new QLabel;
        int fills = 0;
        Section::Options o;
        o.onRetry = [&container] { container.invalidate(numeroProvider); };
        AppAsyncSection<int> s(
            container, numeroProvider, content,
            [&](const int& v) {
                ++fills;
                content->setText(QString::number(v));
            },
            o);
        s.show();
        QCOMPARE(s.state(), Section::State::Loading);
        QVERIFY(s.loadingIndicator()->isVisible());
        QVERIFY(!content->isVisible());
        QTRY_COMPARE(s.state(), Section::State::Error);
        QCOMPARE(s.errorText(), QString("Sem conexão"));
        QVERIFY(s.errorLabel()->isVisible());
        QVERIFY(!s.loadingIndicator()->isVisible());
        g_next = Next{7, false, g_next.loads};
        s.retryButton()->click();
        QTRY_COMPARE(s.state(), Section::State::Data);
        QCOMPARE(content->text(), QString("7"));
        QVERIFY(content->isVisible());
        QVERIFY(!s.errorLabel()->isVisible());
        QCOMPARE(s.content(), content);
        // A reload keeps the content shown and fills the same widget.
        g_next.value = 8;
        container.invalidate(numeroProvider);
        QTRY_COMPARE(content->text(), QString("8"));
        QVERIFY(content->isVisible());
        QCOMPARE(fills, 2);
        // Refilling on demand (another input of the content changed).
        s.refresh();
        QCOMPARE(fills, 3);
    }

    // Without a retry of the screen's own, "Tentar novamente" reads the holder again; a second section of the
    // same holder shows only its content.
    void quietSectionsAndTheirOwnRetry() {
        ProviderContainer container;
        g_next.fail = true;
        AppAsyncSection<int> a(container, dobroProvider(3), new QLabel, {});
        Section::Options quiet;
        quiet.shows = AppAsyncSectionBase::Shows::ContentOnly;
        AppAsyncSection<int> b(container, dobroProvider(3), new QLabel, {}, quiet);
        a.show();
        b.show();
        QVERIFY(!b.loadingIndicator()->isVisible());
        QTRY_COMPARE(b.state(), Section::State::Error);
        QVERIFY(a.errorLabel()->isVisible());
        QVERIFY(a.retryButton() && a.retryButton()->isVisible());
        QVERIFY(!b.errorLabel()->isVisible());
        QVERIFY(!b.content()->isVisible());
        g_next.fail = false;
        a.retryButton()->click();
        QTRY_COMPARE(b.state(), Section::State::Data);
        QCOMPARE(a.state(), Section::State::Data);
        QVERIFY(b.content()->isVisible());
    }

    // What a failed read says is its user text, never a failure's text form or a transport's own words.
    void failedReadShowsTheUserText_data() {
        QTest::addColumn<int>("kind"); // 0 service, 1 transport, 2 transport without a text, 3 other
        QTest::addColumn<QString>("shown");
        QTest::newRow("service") << 0 << "Servico indisponivel no momento. Tente novamente em instantes.";
        QTest::newRow("refused") << 1
                                 << "Sem conexao com a internet. Verifique sua conexao e tente novamente.";
        QTest::newRow("bare 400") << 2 << "Não foi possível carregar estes dados.";
        QTest::newRow("text form") << 3 << "Recusado";
    }

    void failedReadShowsTheUserText() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        const FutureProvider<int> falha{"falhaProvider", [kind](Ref) { return falharCom(kind); }};
        ProviderContainer container;
        AppAsyncSection<int> s(container, falha, new QLabel, {});
        s.show();
        QTRY_COMPARE(s.state(), Section::State::Error);
        QCOMPARE(s.errorText(), shown);
        QCOMPARE(s.errorState()->text(), shown);
    }

    // "Tentar novamente" on a holder built over another that failed reads that one again too: rebuilt alone,
    // it would meet the same cached failure.
    void retryReadsAgainTheFailedHolderUnderneath() {
        const FutureProvider<int> derivado{"derivadoProvider", [](Ref ref) -> QCoro::Task<int> {
                                               ref.watch(numeroProvider);
                                               co_return 10 * co_await ref.container().future(numeroProvider);
                                           }};
        ProviderContainer container;
        g_next.fail = true;
        AppAsyncSection<int> s(container, derivado, new QLabel, {});
        s.show();
        QTRY_COMPARE(s.state(), Section::State::Error);
        g_next = Next{4, false, g_next.loads};
        s.retryButton()->click();
        QTRY_COMPARE(s.state(), Section::State::Data);
        QCOMPARE(s.value().value(), 40);
    }

    // A text nobody wrote to fit (a query the service echoes) wraps inside its word rather than widen the
    // page.
    void anUnbreakableErrorTextNeverWidensItsPage() {
        QScrollArea page;
        auto* state = new AppErrorState([] {});
        state->setText(QStringLiteral("filtro=") + QString(300, QLatin1Char('x')) +
                       QStringLiteral("&pagina=1"));
        QVERIFY2(state->minimumSizeHint().width() < 200,
                 qPrintable(QString::number(state->minimumSizeHint().width())));
        page.setWidgetResizable(true);
        page.setWidget(state);
        page.resize(400, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(state->width() <= page.viewport()->width());
        QVERIFY(!page.horizontalScrollBar()->isVisible());
        // Every character is still there, over several lines.
        QCOMPARE(state->text().size(), qsizetype(316));
        QVERIFY(state->label()->height() > 3 * state->label()->fontMetrics().height());
    }

    // A part with looks of its own shows them in place of the spinner and of the error state; one whose
    // failure is said elsewhere shows nothing at all for it.
    void partsWithTheirOwnLooks() {
        ProviderContainer container;
        g_next.fail = true;
        Section::Options proprias;
        proprias.loadingView = [] { return new QLabel(QStringLiteral("Carregando...")); };
        proprias.failureLook = [](AppErrorState*) {
            return new QLabel(QStringLiteral("Não foi possível ler"));
        };
        AppAsyncSection<int> s(container, dobroProvider(4), new QLabel, {}, proprias);
        Section::Options calada;
        calada.shows = AppAsyncSectionBase::Shows::LoadingOnly;
        AppAsyncSection<int> c(container, dobroProvider(4), new QLabel, {}, calada);
        s.show();
        c.show();
        QCOMPARE(qobject_cast<QLabel*>(s.loadingIndicator())->text(), QString("Carregando..."));
        QVERIFY(s.loadingIndicator()->isVisible());
        QTRY_COMPARE(s.state(), Section::State::Error);
        QTRY_COMPARE(c.state(), Section::State::Error);
        QVERIFY(!s.errorState()->isVisible());
        QVERIFY(!s.loadingIndicator()->isVisible());
        const QList<QLabel*> vistos = s.findChildren<QLabel*>();
        QVERIFY(std::any_of(vistos.begin(), vistos.end(), [](QLabel* l) {
            return l->isVisible() && l->text() == QStringLiteral("Não foi possível ler");
        }));
        QCOMPARE(s.errorText(), QString("Sem conexão"));
        QVERIFY(!c.errorState()->isVisible());
        QVERIFY(!c.content()->isVisible());
    }

    // A holder watched for its failure alone leaves the section as it is while it loads or has data, and
    // shows its failure, with a retry that reads it again.
    void aHolderWatchedForItsFailureAlone() {
        ProviderContainer container;
        g_fontes.clear();
        g_fontes["a"].fail = true;
        auto* content = new QLabel;
        AppAsyncMultiSection s(container, content, [](AppAsyncSources& src) {
            src.watchFailure(fonteProvider(QStringLiteral("a")), QStringLiteral("Erro ao carregar a"));
        });
        s.show();
        QCOMPARE(s.state(), Section::State::Data);
        QTRY_COMPARE(s.state(), Section::State::Error);
        QCOMPARE(s.errorState()->title(), QString("Erro ao carregar a"));
        g_fontes["a"].fail = false;
        s.retryButton()->click();
        QTRY_COMPARE(s.state(), Section::State::Data);
        QCOMPARE(g_fontes["a"].loads, 2);
    }

    // A section over three holders shows the failure of any (the first watched one's text) even while another
    // still loads, loading while any loads, and its content, filled from all three, when each has data.
    void multiSectionShowsTheCombinedState_data() {
        QTest::addColumn<QString>("a"); // o: answers, f: fails, h: still loading
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("error");
        const int L = int(Section::State::Loading), E = int(Section::State::Error),
                  D = int(Section::State::Data);
        QTest::newRow("all answer") << "o"
                                    << "o"
                                    << "o" << D << "";
        QTest::newRow("the first fails") << "f"
                                         << "o"
                                         << "o" << E << "a falhou";
        QTest::newRow("the last fails") << "o"
                                        << "o"
                                        << "f" << E << "c falhou";
        QTest::newRow("two fail: the first watched") << "o"
                                                     << "f"
                                                     << "f" << E << "b falhou";
        QTest::newRow("one still loads") << "o"
                                         << "h"
                                         << "o" << L << "";
        QTest::newRow("all still load") << "h"
                                        << "h"
                                        << "h" << L << "";
        QTest::newRow("a failure while another loads") << "h"
                                                       << "o"
                                                       << "f" << E << "c falhou";
    }
    void multiSectionShowsTheCombinedState() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(int, state);
        QFETCH(QString, error);
        Gate gate;
        g_gate = &gate;
        g_fontes.clear();
        const QStringList nomes{"a", "b", "c"};
        const QStringList modos{a, b, c};
        for (int i = 0; i < 3; ++i)
            g_fontes[nomes[i]] = Fonte{i + 1, modos[i] == "f", modos[i] == "h", 0};
        ProviderContainer container;
        auto* content = new QLabel;
        int fills = 0;
        AppAsyncMultiSection s(container, content, [&](AppAsyncSources& src) {
            int soma = 0;
            for (const QString& n : nomes) {
                const auto& v = src.watch(fonteProvider(n));
                soma += v.valueOr(0);
            }
            if (!src.ready())
                return;
            ++fills;
            content->setNum(soma);
        });
        s.show();
        QCOMPARE(s.state(), Section::State::Loading);
        // Every load that can answer has answered.
        QTRY_VERIFY(
            std::all_of(nomes.begin(), nomes.end(), [](const QString& n) { return g_fontes[n].loads == 1; }));
        testsupport::settle();
        QTRY_COMPARE(int(s.state()), state);
        QCOMPARE(s.errorText(), error);
        QCOMPARE(s.errorLabel()->isVisible(), state == int(Section::State::Error));
        QCOMPARE(s.loadingIndicator()->isVisible(), state == int(Section::State::Loading));
        QCOMPARE(content->isVisible(), state == int(Section::State::Data));
        QCOMPARE(fills > 0, state == int(Section::State::Data));
        if (state == int(Section::State::Data))
            QCOMPARE(content->text(), QString("6"));
        if (state == int(Section::State::Error))
            QVERIFY(s.retryButton() && s.retryButton()->isVisible());
        gate.open();
    }

    // "Tentar novamente" reads again only the holders that failed; the one that answered is not asked again.
    void multiSectionRetriesOnlyTheFailed() {
        g_fontes.clear();
        g_fontes["a"] = Fonte{1, false, false, 0};
        g_fontes["b"] = Fonte{2, true, false, 0};
        g_fontes["c"] = Fonte{3, true, false, 0};
        ProviderContainer container;
        auto* content = new QLabel;
        int retried = 0;
        Section::Options o;
        o.onRetry = [&retried] { ++retried; }; // the screen's own follow-up, after the failed ones
        AppAsyncMultiSection s(
            container, content,
            [&](AppAsyncSources& src) {
                const int soma = src.watch(fonteProvider("a")).valueOr(0) +
                                 src.watch(fonteProvider("b")).valueOr(0) +
                                 src.watch(fonteProvider("c")).valueOr(0);
                if (src.ready())
                    content->setNum(soma);
            },
            o);
        s.show();
        QTRY_COMPARE(s.state(), Section::State::Error);
        QCOMPARE(s.errorText(), QString("b falhou"));
        g_fontes["b"].fail = false;
        g_fontes["c"].fail = false;
        QTest::mouseClick(s.retryButton(), Qt::LeftButton);
        QTRY_COMPARE(s.state(), Section::State::Data);
        QCOMPARE(content->text(), QString("6"));
        QCOMPARE(g_fontes["a"].loads, 1);
        QCOMPARE(g_fontes["b"].loads, 2);
        QCOMPARE(g_fontes["c"].loads, 2);
        QCOMPARE(retried, 1);
    }

    // The error names what failed (the title given with the first failing holder), and a screen whose figures
    // read as empty under the failure keeps its content shown below the error, filled in the error state too.
    void multiSectionNamesTheFailureAndMayKeepTheContent_data() {
        QTest::addColumn<bool>("contentUnderError");
        QTest::newRow("content replaced") << false;
        QTest::newRow("content under the error") << true;
    }
    void multiSectionNamesTheFailureAndMayKeepTheContent() {
        QFETCH(bool, contentUnderError);
        // a answers first, then b and c fail together: the error shown is b's, and its retry reads both
        // again.
        Gate gate;
        g_gate = &gate;
        g_fontes.clear();
        g_fontes["a"] = Fonte{1, false, false, 0};
        g_fontes["b"] = Fonte{2, true, true, 0};
        g_fontes["c"] = Fonte{3, true, true, 0};
        ProviderContainer container;
        auto* content = new QLabel;
        Section::Options o;
        o.contentUnderError = contentUnderError;
        AppAsyncMultiSection s(
            container, content,
            [&](AppAsyncSources& src) {
                const int soma = somaNomeada(src);
                if (src.state() != Section::State::Loading)
                    content->setNum(soma);
            },
            o);
        s.show();
        QTRY_VERIFY(container.read(fonteProvider("a")).hasValue());
        gate.open();
        QTRY_COMPARE(s.state(), Section::State::Error);
        QCOMPARE(s.errorState()->title(), QString("Erro ao carregar b"));
        QVERIFY(s.errorState()->titleLabel()->isVisible());
        QCOMPARE(s.errorText(), QString("b falhou"));
        QCOMPARE(content->isVisible(), contentUnderError);
        QCOMPARE(content->text(), QString("1"));
        for (const char* n : {"b", "c"})
            g_fontes[n].fail = g_fontes[n].hold = false;
        QTest::mouseClick(s.retryButton(), Qt::LeftButton);
        QTRY_COMPARE(s.state(), Section::State::Data);
        QVERIFY(content->isVisible());
        QVERIFY(!s.errorState()->isVisible());
        QCOMPARE(content->text(), QString("6"));
    }

    // "Tentar novamente" clicked while another holder still loads reads again only the failed one; the other,
    // failing afterwards, shows its own failure with a retry of its own, never a section left loading.
    void multiSectionRetriedWhileAnotherStillLoads() {
        Gate gate;
        g_gate = &gate;
        g_fontes.clear();
        g_fontes["a"] = Fonte{1, false, false, 0};
        g_fontes["b"] = Fonte{2, true, false, 0};
        g_fontes["c"] = Fonte{3, true, true, 0};
        ProviderContainer container;
        auto* content = new QLabel;
        AppAsyncMultiSection s(container, content, [&](AppAsyncSources& src) {
            const int soma = somaNomeada(src);
            if (src.ready())
                content->setNum(soma);
        });
        s.show();
        QTRY_COMPARE(s.state(), Section::State::Error);
        QCOMPARE(s.errorText(), QString("b falhou"));
        g_fontes["b"].fail = false;
        QTest::mouseClick(s.retryButton(), Qt::LeftButton);
        QTRY_VERIFY(container.read(fonteProvider("b")).hasValue());
        testsupport::settle();
        QCOMPARE(s.state(), Section::State::Loading);
        QCOMPARE(g_fontes["c"].loads, 1);

        gate.open();
        QTRY_COMPARE(s.state(), Section::State::Error);
        QCOMPARE(s.errorState()->title(), QString("Erro ao carregar c"));
        QCOMPARE(s.errorText(), QString("c falhou"));
        g_fontes["c"].fail = g_fontes["c"].hold = false;
        QTest::mouseClick(s.retryButton(), Qt::LeftButton);
        QTRY_COMPARE(s.state(), Section::State::Data);
        QCOMPARE(content->text(), QString("6"));
        QCOMPARE(g_fontes["a"].loads, 1);
        QCOMPARE(g_fontes["b"].loads, 2);
        QCOMPARE(g_fontes["c"].loads, 2);
    }

    // A holder chosen by the value of another: the section follows the choice and lets the old one go.
    void multiSectionFollowsAChosenHolder() {
        g_fontes.clear();
        g_fontes["x"] = Fonte{10, false, false, 0};
        g_fontes["y"] = Fonte{20, false, false, 0};
        ProviderContainer container;
        auto* content = new QLabel;
        QString escolha = "x";
        AppAsyncMultiSection s(container, content, [&](AppAsyncSources& src) {
            const auto& v = src.watch(fonteProvider(escolha));
            if (src.ready())
                content->setNum(v.value());
        });
        s.show();
        QTRY_COMPARE(content->text(), QString("10"));
        escolha = "y";
        s.refresh();
        QTRY_COMPARE(content->text(), QString("20"));
        QCOMPARE(s.state(), Section::State::Data);
    }

    // Gone while its holders load: the answers reach nothing. Signed out with data shown: a render of the
    // leaving screen shows loading, never the previous user's figures, and loads nothing without a user.
    void sectionsOutliveNothing_data() {
        QTest::addColumn<bool>("several");
        QTest::newRow("one holder") << false;
        QTest::newRow("several holders") << true;
    }
    void sectionsOutliveNothing() {
        QFETCH(bool, several);
        Gate gate;
        g_gate = &gate;
        g_fontes.clear();
        g_fontes["a"] = Fonte{1, false, true, 0};
        g_fontes["b"] = Fonte{2, false, true, 0};
        ProviderContainer container;
        int fills = 0;
        QPointer<QLabel> content = new QLabel;
        auto fill = [&fills, content](int v) {
            ++fills;
            content->setNum(v);
        };
        auto make = [&]() -> Section* {
            if (several)
                return new AppAsyncMultiSection(container, content, [fill](AppAsyncSources& src) {
                    const int v =
                        src.watch(fonteProvider("a")).valueOr(0) + src.watch(fonteProvider("b")).valueOr(0);
                    if (src.ready())
                        fill(v);
                });
            return new AppAsyncSection<int>(container, fonteProvider("a"), content,
                                            [fill](const int& v) { fill(v); });
        };
        QPointer<Section> s = make();
        s->show();
        QCOMPARE(s->state(), Section::State::Loading);
        delete s;
        QVERIFY(!content);
        gate.open();
        testsupport::settle();
        QCOMPARE(fills, 0);

        // The same with data shown, then a sign-out.
        g_fontes["a"].hold = g_fontes["b"].hold = false;
        container.invalidate(fonteProvider);
        content = new QLabel;
        auto fill2 = [&fills, content](int v) {
            ++fills;
            content->setNum(v);
        };
        std::unique_ptr<Section> s2(several ? static_cast<Section*>(new AppAsyncMultiSection(
                                                  container, content,
                                                  [fill2](AppAsyncSources& src) {
                                                      const int v = src.watch(fonteProvider("a")).valueOr(0) +
                                                                    src.watch(fonteProvider("b")).valueOr(0);
                                                      if (src.ready())
                                                          fill2(v);
                                                  }))
                                            : new AppAsyncSection<int>(container, fonteProvider("a"), content,
                                                                       [fill2](const int& v) { fill2(v); }));
        s2->show();
        QTRY_COMPARE(s2->state(), Section::State::Data);
        const int before = fills;
        container.raise(LifetimeEvent::SignOut);
        s2->refresh(); // the leaving screen renders once more
        QCOMPARE(s2->state(), Section::State::Loading);
        QVERIFY(!content->isVisible());
        testsupport::settle();
        QCOMPARE(s2->state(), Section::State::Loading);
        QCOMPARE(fills, before);
    }

    // A reload redraws the section only: a field beside it keeps its focus and its text.
    void aReloadLeavesTheFormBesideItAlone() {
        ProviderContainer container;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* campo = new QLineEdit;
        auto* content = new QLabel;
        layout->addWidget(new AppAsyncSection<int>(container, numeroProvider, content,
                                                   [content](const int& v) { content->setNum(v); }));
        layout->addWidget(campo);
        window.show();
        window.activateWindow();
        QTRY_COMPARE(content->text(), QString("1"));
        campo->setFocus();
        QTest::keyClicks(campo, "abc");
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(campo));
        g_next.value = 2;
        container.invalidate(numeroProvider);
        QTRY_COMPARE(content->text(), QString("2"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(campo));
        QCOMPARE(campo->text(), QString("abc"));
    }

    // The scaffold's bars and heading are set once; the heading shows only in wide windows.
    void scaffoldKeepsItsBars() {
        QWidget window;
        window.resize(400, 800);
        auto* layout = new QVBoxLayout(&window);
        auto* scaffold = new AppPageScaffold;
        layout->addWidget(scaffold);
        auto* top = new QLabel("top");
        auto* bottom = new QLabel("bottom");
        scaffold->setTopBar(top);
        scaffold->setBottomBar(bottom);
        scaffold->setTitle("Viagens");
        scaffold->setSubtitle("Carregando...");
        scaffold->addSection(new QLabel("body"));
        window.show();
        QVERIFY(!scaffold->header()->isVisible());
        window.resize(1280, 800);
        QTRY_VERIFY(scaffold->header()->isVisible());
        scaffold->setSubtitle("Controle por número sequencial");
        QCOMPARE(scaffold->topBar(), top);
        QCOMPARE(scaffold->bottomBar(), bottom);
        QCOMPARE(scaffold->subtitle(), QString("Controle por número sequencial"));
        QVERIFY(top->y() < scaffold->scrollArea()->y());
        QVERIFY(bottom->y() > scaffold->scrollArea()->y());
    }

    // The narrow bars come from what the application installed, with what the screen asked for; with
    // nothing installed the page simply has none.
    void scaffoldTakesTheInstalledBars() {
        struct FakeTop : QLabel, AppPageTopBar {
            QWidget* widget() override { return this; }
            void setTitle(const QString& t) override { setText(t); }
            void setSubtitle(const std::optional<QString>&) override {}
            void setShowBarcoChip(bool) override {}
            void setChipText(const std::optional<QString>&) override {}
        };
        struct FakeNav : QLabel, AppPageBottomNav {
            std::function<void()> add;
            QWidget* widget() override { return this; }
            void setAddAction(std::function<void()> a) override { add = std::move(a); }
            bool hasAddAction() const override { return bool(add); }
        };
        ProviderContainer container;
        Router router(std::vector<RouteDefinition>{});
        AppPageTopBarOptions options;
        options.title = "Viagem";
        int backs = 0;
        options.onBack = [&backs] { ++backs; };

        installAppPageBars({});
        AppPageScaffold bare;
        QCOMPARE(bare.useAppTopBar(container, router, options), nullptr);
        QCOMPARE(bare.useAppBottomNav(container, router, "viagens"), nullptr);
        QCOMPARE(bare.topBar(), nullptr);
        QCOMPARE(bare.bottomBar(), nullptr);

        QString navFor;
        AppPageBars bars;
        bars.topBar = [](ProviderContainer&, Router&, const AppPageTopBarOptions& o, QWidget* parent) {
            auto* top = new FakeTop;
            top->setParent(parent);
            top->setText(o.title);
            if (o.onBack)
                o.onBack();
            return static_cast<AppPageTopBar*>(top);
        };
        bars.bottomNav = [&navFor](ProviderContainer&, Router&, const QString& id, QWidget* parent) {
            navFor = id;
            auto* nav = new FakeNav;
            nav->setParent(parent);
            return static_cast<AppPageBottomNav*>(nav);
        };
        installAppPageBars(std::move(bars));
        AppPageScaffold scaffold;
        AppPageTopBar* top = scaffold.useAppTopBar(container, router, options);
        AppPageBottomNav* nav = scaffold.useAppBottomNav(container, router, "viagens");
        installAppPageBars({});
        QVERIFY(top && nav);
        QCOMPARE(scaffold.topBar(), top->widget());
        QCOMPARE(scaffold.bottomBar(), nav->widget());
        QCOMPARE(top->widget()->parentWidget(), &scaffold);
        QCOMPARE(qobject_cast<QLabel*>(top->widget())->text(), QString("Viagem"));
        QCOMPARE(backs, 1);
        QCOMPARE(navFor, QString("viagens"));
        top->setTitle("Viagem 7"); // the screen speaks to the bar through the interface
        QCOMPARE(qobject_cast<QLabel*>(scaffold.topBar())->text(), QString("Viagem 7"));
    }

    // One intent keeps its key across retries after failures; a success ends it; a changed intent starts
    // another. A second run while one is under way is refused.
    void mutationKeysFollowTheIntent() {
        QWidget owner;
        AppSnackbarHost host(&owner);
        owner.show();
        AppMutation m(&owner);
        QList<QString> keys;
        Gate gate;
        const auto write = [&](QString intent, bool fail) {
            AppWrite<int> w;
            w.intent = intent;
            QPointer<Gate> g(&gate);
            w.send = [&keys, g, fail](QString key) {
                keys.append(key);
                return escrever(g, fail, 1);
            };
            return w;
        };
        QVERIFY(m.run(write("a", true)));
        QVERIFY(m.isBusy());
        QVERIFY(!m.run(write("a", true))); // refused while busy: nothing sent
        QCOMPARE(keys.size(), 1);
        gate.open();
        QTRY_VERIFY(!m.isBusy());
        QCOMPARE(host.lastMessage(), QString("Não foi possível concluir a operação."));
        QVERIFY(m.run(write("a", false))); // the retry of the same intent
        gate.open();
        QTRY_VERIFY(!m.isBusy());
        QCOMPARE(keys.at(1), keys.at(0));
        QVERIFY(m.idempotencyKey().isEmpty()); // the success ended the intent
        QVERIFY(m.run(write("a", true)));
        gate.open();
        QTRY_VERIFY(!m.isBusy());
        QVERIFY(keys.at(2) != keys.at(1)); // a new intent after a success
        QVERIFY(m.run(write("b", false))); // changed what is sent after a failure: a new key too
        gate.open();
        QTRY_VERIFY(!m.isBusy());
        QVERIFY(keys.at(3) != keys.at(2));
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 3);
    }

    // The screen closes while its write runs: `settle` still drops what changed; no message, no follow-up.
    void mutationOutlivingItsScreen_data() {
        QTest::addColumn<bool>("fail");
        QTest::newRow("success") << false;
        QTest::newRow("failure") << true;
    }
    void mutationOutlivingItsScreen() {
        QFETCH(bool, fail);
        QWidget window;
        AppSnackbarHost host(&window);
        auto* screen = new QWidget(&window);
        auto* m = new AppMutation(screen);
        Gate gate;
        int settled = 0, followed = 0, failed = 0;
        AppWrite<int> w;
        w.intent = "x";
        QPointer<Gate> g(&gate);
        w.send = [g, fail](QString) { return escrever(g, fail, 5); };
        w.settle = [&settled](const int& v) { settled += v; };
        w.successText = [](const int&) { return QStringLiteral("Feito"); };
        w.onSuccess = [&followed](const int&) { ++followed; };
        w.onFailure = [&failed](const QString&) { ++failed; };
        QVERIFY(m->run(std::move(w)));
        delete screen;
        gate.open();
        testsupport::settle();
        QCOMPARE(settled, fail ? 0 : 5);
        QCOMPARE(followed, 0);
        QCOMPARE(failed, 0);
        QCOMPARE(host.shownCount(), 0);
    }

    // A write whose outcome is unknown (it may have been carried out) reads again what it may have changed,
    // also once its screen has gone, and says so, never as a plain failure that invites a retry; one the
    // service refused, or that never left, reads nothing again and tells its own text. Without its own
    // `reread`, a write without a result runs its `settle`.
    void mutationRereadsAfterAnUnknownOutcome_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("reread");
        QTest::addColumn<QString>("told");
        const QString desconhecido = QStringLiteral("Não foi possível confirmar a operação; a lista foi "
                                                    "atualizada com o que o serviço registrou.");
        QTest::newRow("receive timeout") << "receive timeout" << true << desconhecido;
        QTest::newRow("cut answer") << "cut" << true << desconhecido;
        QTest::newRow("unreadable answer") << "unreadable answer" << true << desconhecido;
        QTest::newRow("unreadable record") << "unreadable record" << true << desconhecido;
        QTest::newRow("refused") << "refused" << false << "Valor inválido";
        QTest::newRow("service failure")
            << "service failure" << false << "Servico indisponivel no momento. Tente novamente em instantes.";
        QTest::newRow("no connection")
            << "no connection" << false
            << "Sem conexao com a internet. Verifique sua conexao e tente novamente.";
        QTest::newRow("connect timeout")
            << "connect timeout" << false << "Tempo de conexao esgotado. Tente novamente.";
        QTest::newRow("sign-in ended")
            << "sign-in ended" << false << "A sessão terminou antes do envio; nada foi enviado.";
        QTest::newRow("refused before sending")
            << "not sent" << false << "Comprador ainda não foi salvo no banco.";
    }
    void mutationRereadsAfterAnUnknownOutcome() {
        QFETCH(QString, how);
        QFETCH(bool, reread);
        QFETCH(QString, told);
        QWidget window;
        AppSnackbarHost host(&window);
        auto* screen = new QWidget(&window);
        AppMutation shown(&window);
        auto* leaving = new AppMutation(screen);
        Gate gate;
        QPointer<Gate> g(&gate);
        int reread1 = 0, reread2 = 0, settled = 0;
        AppWrite<int> withResult;
        withResult.intent = "x";
        withResult.send = [g, how](QString) { return falhar(g, how); };
        withResult.settle = [&settled](const int&) { ++settled; };
        withResult.reread = [&reread1] { ++reread1; };
        QVERIFY(leaving->run(std::move(withResult)));
        AppWrite<void> withoutResult;
        withoutResult.intent = "y";
        withoutResult.send = [g, how](QString) { return falharSemResultado(g, how); };
        withoutResult.settle = [&reread2] { ++reread2; };
        WriteFailure heard;
        withoutResult.onFailure = [&heard](const WriteFailure& f) { heard = f; };
        QVERIFY(shown.run(std::move(withoutResult)));
        delete screen;
        gate.open();
        testsupport::settle();
        QVERIFY(!shown.isBusy());
        QCOMPARE(reread1, reread ? 1 : 0);
        QCOMPARE(reread2, reread ? 1 : 0);
        QCOMPARE(settled, 0);
        QCOMPARE(host.lastMessage(), told);
        // The screen hears the same text, and what failed as it was.
        QCOMPARE(heard.text, told);
        QCOMPARE(heard.info.outcomeUnknown(), reread);
        QCOMPARE(heard.textOr(QStringLiteral("Erro ao pagar conta")),
                 reread ? told : QStringLiteral("Erro ao pagar conta"));
    }

    // Where nothing was read again after an unknown outcome (a write with a result and no `reread`, a flow's
    // tracked write), the text says to look before repeating it; a lane's write whose screen has gone is told
    // app-wide as not confirmed, never as "not saved"; a tracked write's flow hears the same failure, what
    // failed kept.
    void anUnknownOutcomeReadNothingAgainSaysToLook() {
        const QString confira = QStringLiteral(
            "Não foi possível confirmar a operação; confira se ela foi registrada antes de repeti-la.");
        QWidget window;
        auto* root = new AppSnackbarHost(&window);
        AppSnackbarHost::setRoot(root);
        window.show();
        Gate gate;
        QPointer<Gate> g(&gate);
        {
            AppMutation m(&window);
            AppWrite<int> w;
            w.intent = "x";
            w.send = [g](QString) { return falhar(g, QStringLiteral("cut")); };
            QVERIFY(m.run(std::move(w)));
            gate.open();
            QTRY_VERIFY(!m.isBusy());
            QCOMPARE(root->lastMessage(), confira);
        }
        {
            std::function<QCoro::Task<int>()> send = [g] {
                return falhar(g, QStringLiteral("receive timeout"));
            };
            auto tracked = PendingWrites::track<int>(&window, QStringLiteral("Produção"), send);
            gate.open();
            const std::exception_ptr failure = testsupport::awaitError(std::move(tracked));
            QVERIFY(failure);
            QCOMPARE(userTextOf(failure, QStringLiteral("Erro")), confira);
            QVERIFY(failureInfoOf(failure).kind == HttpFailureKind::ReceiveTimeout);
            QVERIFY(failureInfoOf(failure).outcomeUnknown());
        }
        {
            std::function<QCoro::Task<int>()> send = [g] { return falhar(g, QStringLiteral("refused")); };
            auto tracked = PendingWrites::track<int>(&window, QStringLiteral("Produção"), send);
            gate.open();
            const std::exception_ptr failure = testsupport::awaitError(std::move(tracked));
            QCOMPARE(userTextOf(failure, QStringLiteral("Erro")), QStringLiteral("Valor inválido"));
        }
        {
            auto owner = std::make_unique<QWidget>();
            auto* lane = new AppMutation(
                owner.get(), AppMutation::Messages{AppMutation::successStyle(), AppMutation::failureStyle(),
                                                   false, AppMutation::WhileBusy::Queue,
                                                   QStringLiteral("Falhou."), QStringLiteral("Compradores")});
            QPointer<AppMutation> vivo(lane);
            AppWrite<void> w;
            w.intent = "y";
            w.send = [g](QString) { return falharSemResultado(g, QStringLiteral("cut")); };
            QVERIFY(lane->run(std::move(w)));
            owner.reset();
            gate.open();
            QTRY_VERIFY(!vivo);
            QCOMPARE(root->lastMessage(),
                     QStringLiteral("Não foi possível confirmar a gravação de Compradores; "
                                    "confira o que o serviço registrou."));
        }
        AppSnackbarHost::setRoot(nullptr);
    }

    // A queued lane (a register's): a write made while another runs is neither refused nor dropped; it goes
    // out after the one before has answered and told its screen, in the order made, each with its own key;
    // a failure in between does not stop the ones after it, and a raw failure reads as the lane's fallback.
    void queuedMutationSendsEveryWriteInOrder() {
        QWidget owner;
        AppSnackbarHost host(&owner);
        owner.show();
        AppMutation m(&owner,
                      AppMutation::Messages{AppMutation::successStyle(), AppMutation::failureStyle(), false,
                                            AppMutation::WhileBusy::Queue, QStringLiteral("Falhou.")});
        QStringList sent, done;
        QStringList keys;
        Gate gate;
        const auto write = [&](QString intent, bool fail) {
            AppWrite<int> w;
            w.intent = intent;
            QPointer<Gate> g(&gate);
            w.send = [&sent, &keys, g, fail, intent](QString key) {
                sent.append(intent);
                keys.append(key);
                return escrever(g, fail, 1);
            };
            w.onSuccess = [&done, intent](const int&) { done.append(intent + ":ok"); };
            w.onFailure = [&done, intent](const QString& text) { done.append(intent + ":" + text); };
            return w;
        };
        QVERIFY(m.run(write("criar", false)));
        QVERIFY(m.run(write("editar", true)));
        QVERIFY(m.run(write("alternar", false)));
        QCOMPARE(sent, QStringList{"criar"}); // one at a time
        QCOMPARE(m.pending(), 2);
        gate.open();
        QTRY_COMPARE(sent, (QStringList{"criar", "editar"}));
        QCOMPARE(done, QStringList{"criar:ok"}); // the first told its screen before the second went out
        gate.open();
        QTRY_COMPARE(sent, (QStringList{"criar", "editar", "alternar"}));
        gate.open();
        QTRY_VERIFY(!m.isBusy());
        // The refusal says nothing of its own: the lane shows its own text instead.
        QCOMPARE(done, (QStringList{"criar:ok", "editar:Falhou.", "alternar:ok"}));
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 3);
        QCOMPARE(m.pending(), 0);
    }

    // A queued lane whose screen closes while a write runs and two more wait: the waiting writes still go
    // out, in their order and each after the one before has answered; only their `settle` runs (the screen
    // is gone); the lane then goes away by itself.
    void queuedWritesOutliveTheirScreen() {
        auto owner = std::make_unique<QWidget>();
        auto* m = new AppMutation(owner.get(), AppMutation::Messages{AppMutation::successStyle(),
                                                                     AppMutation::failureStyle(), false,
                                                                     AppMutation::WhileBusy::Queue,
                                                                     QStringLiteral("Falhou.")});
        QPointer<AppMutation> lane(m);
        QStringList sent, settled, told;
        Gate gate;
        const auto write = [&](QString intent) {
            AppWrite<int> w;
            w.intent = intent;
            QPointer<Gate> g(&gate);
            w.send = [&sent, g, intent](QString) {
                sent.append(intent);
                return escrever(g, false, 1);
            };
            w.settle = [&settled, intent](const int&) { settled.append(intent); };
            w.onSuccess = [&told, intent](const int&) { told.append(intent); };
            return w;
        };
        QVERIFY(m->run(write("criar")));
        QVERIFY(m->run(write("editar")));
        QVERIFY(m->run(write("alternar")));
        owner.reset(); // the screen closes before the second's turn
        QVERIFY(lane);
        QCOMPARE(sent, QStringList{"criar"});
        gate.open();
        QTRY_COMPARE(sent, (QStringList{"criar", "editar"}));
        gate.open();
        QTRY_COMPARE(sent, (QStringList{"criar", "editar", "alternar"}));
        gate.open();
        QTRY_COMPARE(settled, (QStringList{"criar", "editar", "alternar"}));
        QVERIFY(told.isEmpty());
        QTRY_VERIFY(!lane);
    }

    // A lane's write refused after its screen closed is told through the application-wide message host,
    // naming what was not saved; one that succeeds says nothing, and a lane without a name stays silent.
    void queuedFailureAfterTheScreenClosedIsToldAppWide_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("told");
        QTest::newRow("refused") << "Formas de pagamento" << true
                                 << "Não foi possível salvar Formas de pagamento: Falhou.";
        QTest::newRow("saved") << "Formas de pagamento" << false << "";
        QTest::newRow("no name") << "" << true << "";
    }
    void queuedFailureAfterTheScreenClosedIsToldAppWide() {
        QFETCH(QString, subject);
        QFETCH(bool, fail);
        QFETCH(QString, told);
        QWidget window;
        auto* root = new AppSnackbarHost(&window);
        AppSnackbarHost::setRoot(root);
        window.show();
        auto owner = std::make_unique<QWidget>();
        auto* m = new AppMutation(owner.get(), AppMutation::Messages{AppMutation::successStyle(),
                                                                     AppMutation::failureStyle(), false,
                                                                     AppMutation::WhileBusy::Queue,
                                                                     QStringLiteral("Falhou."), subject});
        QPointer<AppMutation> lane(m);
        Gate gate;
        const auto write = [&gate](bool falha) {
            AppWrite<int> w;
            w.intent = falha ? "b" : "a";
            QPointer<Gate> g(&gate);
            w.send = [g, falha](QString) { return escrever(g, falha, 1); };
            return w;
        };
        QVERIFY(m->run(write(false)));
        QVERIFY(m->run(write(fail)));
        owner.reset(); // the screen closes while the first runs and the second waits
        gate.open();
        testsupport::settle();
        gate.open();
        QTRY_VERIFY(!lane);
        QCOMPARE(root->lastMessage(), told);
        AppSnackbarHost::setRoot(nullptr);
    }

    // The writes under way in the whole application: running ones and those waiting in lanes, whatever
    // screen made them. Dropping the waiting ones sends none of them and runs nothing of theirs; the running
    // one goes on.
    void pendingWritesCountsAndDropsWhatWaits() {
        PendingWrites& pending = PendingWrites::instance();
        QCOMPARE(pending.count(), 0);
        QWidget a, b;
        const AppMutation::Messages queue{AppMutation::successStyle(), AppMutation::failureStyle(), false,
                                          AppMutation::WhileBusy::Queue, QStringLiteral("Falhou.")};
        AppMutation lane(&a, queue);
        AppMutation dialog(&b);
        Gate gate;
        QStringList sent, settled;
        const auto write = [&](QString intent) {
            AppWrite<int> w;
            w.intent = intent;
            QPointer<Gate> g(&gate);
            w.send = [&sent, g, intent](QString) {
                sent.append(intent);
                return escrever(g, false, 1);
            };
            w.settle = [&settled, intent](const int&) { settled.append(intent); };
            return w;
        };
        int changes = 0;
        const QMetaObject::Connection c =
            connect(&pending, &PendingWrites::changed, this, [&changes] { ++changes; });
        QVERIFY(lane.run(write("cartao")));
        QVERIFY(lane.run(write("boleto")));
        QVERIFY(lane.run(write("pix")));
        QVERIFY(dialog.run(write("conta")));
        QCOMPARE(pending.count(), 4);
        QVERIFY(changes > 0);
        QCOMPARE(pending.dropWaiting(), 2);
        QCOMPARE(pending.count(), 2);
        gate.open(); // both running writes answer
        QTRY_COMPARE(pending.count(), 0);
        testsupport::settle();
        QCOMPARE(sent, (QStringList{"cartao", "conta"}));
        QCOMPARE(settled, (QStringList{"cartao", "conta"}));
        disconnect(c);
    }

    // Before a sign-out: nothing under way, no dialog; writes under way, "Salvando alterações..." until they
    // end (then none dropped); its "Cancelar" drops the writes still waiting and says how many.
    void signOutWaitsForTheWritesUnderWay_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("dropped");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("all go out") << false << 0 << QStringList{"cartao", "boleto"};
        QTest::newRow("cancelled") << true << 1 << QStringList{"cartao"};
    }
    void signOutWaitsForTheWritesUnderWay() {
        QFETCH(bool, cancel);
        QFETCH(int, dropped);
        QFETCH(QStringList, sent);
        QWidget window;
        window.resize(800, 600);
        window.show();
        QCOMPARE(testsupport::await(awaitWritesBeforeSignOut(&window)), 0);
        QVERIFY(!window.findChild<AppDialog*>());

        auto* screen = new QWidget(&window);
        auto* lane = new AppMutation(
            screen, AppMutation::Messages{AppMutation::successStyle(), AppMutation::failureStyle(), false,
                                          AppMutation::WhileBusy::Queue, QStringLiteral("Falhou.")});
        Gate gate;
        QStringList out;
        const auto write = [&](QString intent) {
            AppWrite<int> w;
            w.intent = intent;
            QPointer<Gate> g(&gate);
            w.send = [&out, g, intent](QString) {
                out.append(intent);
                return escrever(g, false, 1);
            };
            return w;
        };
        QVERIFY(lane->run(write("cartao")));
        QVERIFY(lane->run(write("boleto")));
        auto m_dropped = std::make_shared<std::optional<int>>();
        guardar(awaitWritesBeforeSignOut(&window), m_dropped);
        AppDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window.findChild<AppDialog*>("salvandoAlteracoes")) && dialog->isVisible());
        QCOMPARE(dialog->title(), QString("Salvando alterações..."));
        QVERIFY(!dialog->actionButton()->isVisible());
        if (cancel) {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY(m_dropped->has_value());
            gate.open(); // the write already sent still answers
        } else {
            gate.open();
            QTRY_COMPARE(out.size(), 2);
            QVERIFY(!m_dropped->has_value()); // the second is still out
            gate.open();
            QTRY_VERIFY(m_dropped->has_value());
        }
        QCOMPARE(**m_dropped, dropped);
        QTRY_COMPARE(PendingWrites::instance().count(), 0);
        QCOMPARE(out, sent);
        delete screen;
    }

    // A write without a result: success message and follow-up while the screen is shown.
    void mutationWithoutAResult() {
        QWidget owner;
        AppSnackbarHost host(&owner);
        owner.show();
        AppMutation m(&owner);
        bool followed = false;
        AppWrite<void> w;
        w.intent = "v7";
        w.send = [](QString) -> QCoro::Task<void> { return QCoro::sleepFor(std::chrono::milliseconds(1)); };
        w.successText = [] { return QStringLiteral("Viagem excluída"); };
        w.onSuccess = [&followed] { followed = true; };
        QVERIFY(m.run(std::move(w)));
        QTRY_VERIFY(followed);
        QCOMPARE(host.lastMessage(), QString("Viagem excluída"));
    }
};

QTEST_MAIN(TstAsyncSection)
#include "tst_async_section.moc"
