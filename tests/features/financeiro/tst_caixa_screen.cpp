#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/clock/clock_providers.h"
#include "core/http/app_exception.h"
#include "core/state/provider_container.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "features/barcos/data/selected_barco.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/data/financeiro_saldos.h"
#include "features/financeiro/presentation/caixa/caixa_screen.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_snackbar.h"
#include "store/store.h"
#include "support/signed_in.h"
#include "support/wait.h"

#include <QComboBox>
#include <QDate>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <numeric>

using testsupport::await;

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

// Movements from "tipo valor data" texts, named m0, m1, ... in the list's order.
QList<MovimentoCaixa> movimentosDeTextos(const QStringList& textos) {
    QList<MovimentoCaixa> out;
    for (const QString& t : textos) {
        const QStringList p = t.split(QLatin1Char(' '));
        MovimentoCaixa m;
        m.id = QStringLiteral("m%1").arg(out.size());
        m.tipo = p.at(0);
        m.valor = Dinheiro(p.at(1).toDouble());
        m.descricao = QStringLiteral("Movimento");
        m.data = p.at(2);
        out << m;
    }
    return out;
}

// The cash screen in a container wired as the application wires it, signed in on the demo stand-in.
struct Harness : testsupport::SignedInWindow {
    QString barco; // the first boat of the user's organisation

    explicit Harness(const QString& login = QStringLiteral("admin")) : SignedInWindow(login) {
        barco = boatsOf(login).value(0);
        start();
    }

    std::unique_ptr<CaixaScreen> open(int width = 1280) {
        window.resize(width, 800);
        auto s = std::make_unique<CaixaScreen>(*container, router, &window);
        s->resize(width, 800);
        s->show();
        return s;
    }
};

} // namespace

class TstCaixaScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installShellPageBars(); }

    // Read as toLower() compares, also where lowering outside Latin-1 changes the length (U+0130).
    void sameTextOnceLowered_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        const QStringList textos{"Gelo",
                                 "gelo",
                                 "GELO ",
                                 "Combustível",
                                 "COMBUSTÍVEL",
                                 "combustivel",
                                 QString::fromUtf8("İ"),
                                 QString::fromUtf8("i\u0307"),
                                 "i",
                                 "",
                                 "ß",
                                 "SS",
                                 QString::fromUtf8("\u212Aelvin"), // the Kelvin sign lowers to a Latin-1 k
                                 "kelvin",
                                 "Gelo Polar",
                                 QString::fromUtf8("ÀGUA"),
                                 QString::fromUtf8("àgua"),
                                 QString::fromUtf8("\u0178"), // lowers to the Latin-1 ÿ
                                 QString::fromUtf8("ÿ"),
                                 QString::fromUtf8("Gelo \u0130")};
        for (const QString& a : textos)
            for (const QString& b : textos)
                QTest::addRow("%s|%s", qPrintable(a), qPrintable(b)) << a << b;
    }
    void sameTextOnceLowered() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QCOMPARE(mesmoTextoMinusculo(a, b), a.toLower() == b.toLower());
    }
    // Every pair of Latin-1 characters, alone and after a common start, reads as toLower() compares.
    void everyLatin1PairReadsAsToLower() {
        for (char16_t c = 0; c < 0x100; ++c)
            for (char16_t d = 0; d < 0x100; ++d) {
                const QString a = QStringLiteral("Gelo ") + QChar(c);
                const QString b = QStringLiteral("gelo ") + QChar(d);
                if (mesmoTextoMinusculo(a, b) != (a.toLower() == b.toLower()) ||
                    mesmoTextoMinusculo(QString(QChar(c)), QString(QChar(d))) !=
                        (QString(QChar(c)).toLower() == QString(QChar(d)).toLower()))
                    QFAIL(qPrintable(QStringLiteral("U+%1 U+%2").arg(int(c), 4, 16).arg(int(d), 4, 16)));
            }
    }

    // Newest first, running balance from 0 within the list; only entrada and saida count in the totals.
    void statementOrderBalancesAndTotals() {
        const QList<MovimentoCaixa> lista{mov("entrada", 100, "2024-01-02"), mov("saida", 30, "2024-01-05"),
                                          mov("entrada", 50, "2024-01-03"),
                                          mov("estorno", 200, "2024-01-06")};
        const QList<CaixaLinha> linhas = extratoCaixa(lista);
        QCOMPARE(linhas.size(), 4);
        QCOMPARE(dataLinhaCaixa(linhas.at(0).mov().data), QString("06/01"));
        QCOMPARE(valorLinhaCaixa(linhas.at(0).mov()), QString("- R$ 200,00")); // another tipo lowers it
        QCOMPARE(saldoLinhaCaixa(linhas.at(0).saldo), QString("R$ 80,00"));
        QVERIFY(linhas.at(0).saldo < Dinheiro());
        QCOMPARE(valorLinhaCaixa(linhas.at(1).mov()), QString("- R$ 30,00"));
        QCOMPARE(saldoLinhaCaixa(linhas.at(1).saldo), QString("R$ 120,00"));
        QCOMPARE(valorLinhaCaixa(linhas.at(2).mov()), QString("+ R$ 50,00"));
        QCOMPARE(linhas.at(2).saldo.valor(), 150.0);
        QCOMPARE(linhas.at(3).saldo.valor(), 100.0);
        const CaixaTotais t = totaisCaixa(lista);
        QCOMPARE(t.entradas.valor(), 150.0);
        QCOMPARE(t.saidas.valor(), 30.0);
        QCOMPARE(dataLinhaCaixa("20240105"), QString("20240105"));
        MovimentoCaixa v = mov("saida", 1, "2024-01-01");
        QCOMPARE(vinculoCaixa(v), QString());
        v.referenciaTipo = QStringLiteral("conta_pagar");
        v.referenciaId = QStringLiteral("p1");
        QCOMPARE(vinculoCaixa(v), QString("conta_pagar-p1"));
    }

    // A box opened again over the same movements reuses its statement; movements that changed, in place or
    // in a new list of the same size, never get the balances of before.
    void aStatementIsMadeAgainWhenItsMovementsChange() {
        QList<MovimentoCaixa> lista{mov("entrada", 100, "2024-01-02"), mov("saida", 30, "2024-01-05")};
        const QList<CaixaLinha> primeira = extratoCaixa(lista);
        QVERIFY(extratoCaixa(lista).isSharedWith(primeira));
        QCOMPARE(primeira.first().saldo.valor(), 70.0);

        lista[1].valor = Dinheiro(40); // detaches from the copy the statement was made from
        QCOMPARE(extratoCaixa(lista).first().saldo.valor(), 60.0);
        QCOMPARE(primeira.first().saldo.valor(), 70.0);

        const QList<MovimentoCaixa> outra{mov("entrada", 100, "2024-01-02"), mov("entrada", 5, "2024-01-05")};
        QCOMPARE(extratoCaixa(outra).first().saldo.valor(), 105.0);
        QCOMPARE(extratoCaixa(lista).first().saldo.valor(), 60.0);
        QVERIFY(extratoCaixa({}).isEmpty());

        // The copy kept of the movements goes at sign-out, with the holders.
        QVERIFY(extratoCaixa(lista).first().saldo == Dinheiro(60.0) && !lista.isDetached());
        ProviderContainer container;
        container.raise(LifetimeEvent::SignOut);
        QVERIFY(lista.isDetached());
    }

    // The statement's lines, newest first ("id balance"), and its totals, from lists the service may give:
    // dated alike, booked late, dated otherwise than "yyyy-MM-dd", with tipos other than the two.
    void statementLinesAndTotals_data() {
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<double>("entradas");
        QTest::addColumn<double>("saidas");
        QTest::newRow("empty") << QStringList() << QStringList() << 0.0 << 0.0;
        // A day's movements keep the list's order under the balance: newest first, the last listed on top.
        QTest::newRow("one day, in the list's order")
            << QStringList{"entrada 100 2024-01-02", "saida 30 2024-01-02", "entrada 5 2024-01-02",
                           "saida 1 2024-01-03"}
            << QStringList{"m3 74", "m2 75", "m1 70", "m0 100"} << 105.0 << 31.0;
        QTest::newRow("booked late") << QStringList{"entrada 100 2024-01-02", "saida 30 2024-01-05",
                                                    "entrada 7 2024-01-05", "saida 20 2024-01-01",
                                                    "entrada 1 2024-01-05"}
                                     << QStringList{"m4 58", "m2 57", "m1 50", "m0 80", "m3 -20"} << 108.0
                                     << 50.0;
        // Any other tipo lowers the balance and counts in neither total, a seven-letter one too.
        QTest::newRow("other tipos") << QStringList{"entrada 100 2024-01-02", "estorno 10 2024-01-03",
                                                    "Entrada 5 2024-01-04", "saida 1 2024-01-05"}
                                     << QStringList{"m3 84", "m2 85", "m1 90", "m0 100"} << 100.0 << 1.0;
        // One date otherwise written: the texts are compared as texts ("2024-1-4" after "2024-01-05").
        QTest::newRow("a date not yyyy-MM-dd")
            << QStringList{"entrada 10 2024-01-05", "saida 3 2024-1-4", "entrada 5 2024-01-03",
                           "entrada 2 2024-01-05"}
            << QStringList{"m1 14", "m3 17", "m0 15", "m2 5"} << 17.0 << 3.0;
        QTest::newRow("dates as the screen never reads them")
            << QStringList{"entrada 10 05/01/2024", "saida 3 04/01/2024", "entrada 1 2024-0a-05"}
            << QStringList{"m2 8", "m0 7", "m1 -3"} << 11.0 << 3.0;
    }
    void statementLinesAndTotals() {
        QFETCH(QStringList, textos);
        QFETCH(QStringList, linhas);
        QFETCH(double, entradas);
        QFETCH(double, saidas);
        const QList<MovimentoCaixa> lista = movimentosDeTextos(textos);
        const ExtratoCaixa extrato = extratoETotaisCaixa(lista);
        QStringList lidas;
        for (const CaixaLinha& l : extrato.linhas) {
            lidas << l.mov().id + QLatin1Char(' ') + QString::number(l.saldo.valor());
            // What the row keeps of its movement for the table is its own movement's.
            QCOMPARE(l.entrada(), l.mov().tipo == QLatin1String("entrada"));
            QCOMPARE(l.dataNumero(), AppSortKey::isoDateNumber(l.mov().data));
        }
        QCOMPARE(lidas, linhas);
        QCOMPARE(extrato.totais.entradas.valor(), entradas);
        QCOMPARE(extrato.totais.saidas.valor(), saidas);
        QCOMPARE(totaisCaixa(lista).entradas.valor(), entradas);
        QCOMPARE(totaisCaixa(lista).saidas.valor(), saidas);
    }

    // A long statement whose movements were booked days late here and there is ordered as a stable sort of
    // the date texts orders it, and each balance follows from the one below it.
    void aLongStatementBookedLateFollowsItsDates() {
        QStringList textos;
        for (int i = 0; i < 900; ++i) {
            const QDate dia = QDate(2023, 12, 20).addDays(i / 7 - (i % 50 == 49 ? 3 : 0));
            textos << QStringLiteral("%1 %2 %3")
                          .arg(QLatin1String(i % 3 == 0 ? "entrada" : "saida"))
                          .arg(10 + i % 17)
                          .arg(dia.toString(Qt::ISODate));
        }
        const QList<MovimentoCaixa> lista = movimentosDeTextos(textos);
        std::vector<int> esperada(size_t(lista.size()));
        std::iota(esperada.begin(), esperada.end(), 0);
        std::stable_sort(esperada.begin(), esperada.end(),
                         [&lista](int a, int b) { return lista.at(a).data < lista.at(b).data; });
        std::reverse(esperada.begin(), esperada.end());
        const QList<CaixaLinha> linhas = extratoCaixa(lista);
        QCOMPARE(linhas.size(), lista.size());
        for (qsizetype r = 0; r < linhas.size(); ++r) {
            QCOMPARE(linhas.at(r).mov().id, lista.at(esperada[size_t(r)]).id);
            const Dinheiro abaixo = r + 1 < linhas.size() ? linhas.at(r + 1).saldo : Dinheiro();
            const MovimentoCaixa& m = linhas.at(r).mov();
            QVERIFY((linhas.at(r).saldo - abaixo - (m.tipo == QLatin1String("entrada") ? m.valor : -m.valor))
                        .zeroAoCentavo());
        }
    }

    void typedAmounts_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::newRow("brazilian") << "1.234,56" << 1234.56;
        QTest::newRow("comma decimal") << "12,5" << 12.5;
        QTest::newRow("currency sign") << "R$ 10" << 10.0;
        QTest::newRow("point, no comma") << "12.5" << 12.5;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        // Nothing the ledger cannot book: these read as 0, which no money action accepts.
        QTest::newRow("three decimals") << "0,333" << 0.0;
        QTest::newRow("point with three decimals") << "1.234" << 0.0;
        QTest::newRow("minus") << "-5" << 0.0;
        QTest::newRow("exponent") << "1e15" << 0.0;
        QTest::newRow("13 integer digits") << "1234567890123" << 0.0;
        QTest::newRow("12 integer digits") << "999.999.999.999,99" << 999999999999.99;
    }
    void typedAmounts() {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QCOMPARE(parseValor(texto), valor);
    }

    void sharedTexts() {
        QCOMPARE(isoDate(QDate(2024, 1, 1)), QString("2024-01-01"));
        QCOMPARE(fmtDateFull(QDate(2024, 1, 1)), QString("01/01/2024"));
        const auto falha = [](int status) {
            return failureInfoOf(std::make_exception_ptr(AppException(QStringLiteral("x"), status)));
        };
        QCOMPARE(caixaFriendlyError("Exception: Você ainda não tem permissão para fazer isso.", falha(403)),
                 QString("Voce ainda nao tem permissao para fazer isso."));
        QCOMPARE(caixaFriendlyError("Exception: Erro ao transferir entre caixas", falha(500)),
                 QString("Erro ao transferir entre caixas"));
        QCOMPARE(caixaFriendlyError("Exception: Caixa sem permissão de saldo negativo", falha(422)),
                 QString("Caixa sem permissão de saldo negativo"));
        // A balance that rounds to zero is not negative.
        QCOMPARE(fmtBrlSigned(saldoCaixaArredondado(Dinheiro(-0.004))), QString("R$ 0,00"));
        QCOMPARE(fmtBrlSigned(saldoCaixaArredondado(Dinheiro(-25))), QString("- R$ 25,00"));
        const QDate hoje(2025, 6, 10);
        using Q = QList<std::pair<QString, QString>>;
        QCOMPARE(caixaExportQuery("b1", std::nullopt, std::nullopt, hoje), Q({{"escopo", "b1"},
                                                                              {"data_inicio", "2025-01-01"},
                                                                              {"data_fim", "2025-06-10"},
                                                                              {"origem", "principal"},
                                                                              {"formato", "a4"}}));
        QCOMPARE(caixaExportQuery("b1", std::nullopt, QDate(2025, 3, 1), hoje).at(1).second,
                 QString("2025-01-01"));
        Barco a;
        a.id = "a";
        Barco b;
        b.id = "b";
        QCOMPARE(barcoDoCaixa({a, b}, QString("zz"))->id, QString("a"));
        QCOMPARE(barcoDoCaixa({a, b}, QString("b"))->id, QString("b"));
        QVERIFY(!barcoDoCaixa({}, QString("b")));
    }

    // The screen over the demo: balance of the whole box, the statement filtered by supplier and dates, and
    // the balance card following a write made elsewhere.
    void showsTheBoxAndFollowsFiltersAndWrites() {
        Harness h;
        h.prefs->setString(kSelectedBarcoKey, h.barco);
        auto s = h.open();
        QTRY_COMPARE_WITH_TIMEOUT(s->extratoSection() ? int(s->extratoSection()->state()) : -1,
                                  int(AppAsyncSectionBase::State::Data), 10000);
        auto repo = h.container->read(financeiroRepositoryProvider);
        const QList<MovimentoCaixa> todos = await(repo->listMovimentos(h.barco));
        const Dinheiro saldo = saldoMovimentos(todos);
        QTRY_COMPARE(s->saldoLabel()->text(), fmtBrlSigned(saldoCaixaArredondado(saldo)));
        QCOMPARE(s->tabela()->rows().size(), todos.size());
        QVERIFY(s->tabela()->isVisibleTo(s.get()));
        QVERIFY(!s->lista()->isVisibleTo(s.get()));
        QVERIFY(!s->limparButton()->isVisibleTo(s.get()));
        QVERIFY(s->acoes()->isHidden()); // no operation dialogs installed

        // A supplier narrows the statement and its totals, never the box balance.
        QString fornecedor;
        for (const MovimentoCaixa& m : todos)
            if (m.referenciaTipo == QStringLiteral("conta_pagar"))
                fornecedor = h.fixture.server()
                                 .store()
                                 .scalar("SELECT fornecedor_id FROM movimentos_caixa WHERE id = ?", {m.id})
                                 .toString();
        QVERIFY(!fornecedor.isEmpty());
        QTRY_VERIFY(s->fornecedorCombo()->count() > 1);
        s->setFornecedor(fornecedor);
        const QList<MovimentoCaixa> doFornecedor =
            await(repo->listMovimentos(h.barco, std::nullopt, fornecedor));
        QTRY_COMPARE_WITH_TIMEOUT(s->tabela()->rows().size(), doFornecedor.size(), 10000);
        QTRY_COMPARE(s->extratoSection()->state(), AppAsyncSectionBase::State::Data);
        QVERIFY(s->limparButton()->isVisibleTo(s.get()));
        QVERIFY(doFornecedor.size() < todos.size());
        QCOMPARE(s->saidasLabel()->text(),
                 QStringLiteral("- ") + fmtBrlPrefixed(totaisCaixa(doFornecedor).saidas));
        QCOMPARE(s->saldoLabel()->text(), fmtBrlSigned(saldoCaixaArredondado(saldo)));
        QCOMPARE(s->fornecedorCombo()->currentData().toString(), fornecedor);

        // Dates: the buttons say what is set; clearing brings back the first list at once.
        s->setDataInicio(QDate(2020, 1, 1));
        QCOMPARE(s->inicioButton()->text(), QString("De 01/01/2020"));
        s->limparFiltros();
        QVERIFY(!s->limparButton()->isVisibleTo(s.get()));
        QCOMPARE(s->inicioButton()->text(), QString("Data inicial"));
        QCOMPARE(s->extratoSection()->state(), AppAsyncSectionBase::State::Data);
        QCOMPARE(s->tabela()->rows().size(), todos.size());

        // A write elsewhere, then the fan-out: the card shows the new balance.
        {
            const testsupport::DirectWrites elsewhere;
            await(repo->registrarAcertoCaixa(h.barco, "entrada", 250.5, "Sobra de caixa", "k-acerto-1"));
        }
        invalidateFinanceiroBarco(*h.container, h.barco);
        QTRY_COMPARE_WITH_TIMEOUT(s->saldoLabel()->text(),
                                  fmtBrlSigned(saldoCaixaArredondado(saldo + Dinheiro(250.5))), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(s->tabela()->rows().size(), todos.size() + 1, 10000);
    }

    // The wide table measures its date and tipo columns from what each row keeps of its movement: each row's
    // pieces join to its cell's text, and each column is as wide as its built cells make it.
    void wideColumnsMeasureAsTheirCells_data() {
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("service dates") << QStringList{"entrada 1 2024-12-28", "saida 2 2024-08-08",
                                                      "estorno 1 2025-01-01", "entrada 3 2024-08-08"};
        QTest::newRow("dates otherwise written")
            << QStringList{"entrada 1 2024-0a-05", "saida 1 5/3/2024", "entrada 1 2024-1-4", "saida 1 ",
                           "Entrada 1 2024-03-05"};
    }
    void wideColumnsMeasureAsTheirCells() {
        QFETCH(QStringList, textos);
        Harness h;
        auto s = h.open();
        const QList<AppDataColumn<CaixaLinha>> colunas = s->tabela()->columns();
        const QList<CaixaLinha> linhas = extratoCaixa(movimentosDeTextos(textos));
        for (const AppDataColumn<CaixaLinha>& c : colunas)
            for (const CaixaLinha& l : linhas)
                if (c.textPieces && !c.textPieces(l).buildCell)
                    QCOMPARE(c.textPieces(l).joined(), c.cell(l).text);
        QList<AppDataColumn<CaixaLinha>> semPedacos = colunas;
        for (AppDataColumn<CaixaLinha>& c : semPedacos)
            c.textPieces = {};
        // Another list of the same lines: a width kept from the first table does not answer for it.
        QList<CaixaLinha> copia = linhas;
        copia.detach();
        AppDataTable<CaixaLinha> dePedacos(colunas, linhas, appIcon(AppGlyph::Inbox), QStringLiteral("Nada"));
        AppDataTable<CaixaLinha> deCelulas(semPedacos, copia, appIcon(AppGlyph::Inbox),
                                           QStringLiteral("Nada"));
        for (int c = 0; c < colunas.size(); ++c)
            QCOMPARE(dePedacos.columnContentWidth(c), deCelulas.columnContentWidth(c));
    }

    // Thirty movements on one day: the wide statement newest first, then oldest first, and the narrow list
    // show each row's running balance following from its neighbour's and its own amount, and the day's
    // movements in the order the service booked them. The table's sort used to shuffle a day's rows, so the
    // balance read 37.323,25, 38.323,25, 28.823,25 down the page.
    void runningBalanceFollowsRowToRowWithinADay() {
        Harness h;
        h.prefs->setString(kSelectedBarcoKey, h.barco);
        auto repo = h.container->read(financeiroRepositoryProvider);
        constexpr int kNoDia = 30;
        {
            const testsupport::DirectWrites preparing;
            for (int i = 0; i < kNoDia; ++i)
                await(repo->registrarAcertoCaixa(h.barco, i % 3 == 1 ? "saida" : "entrada", 100 + 7 * i,
                                                 QStringLiteral("Acerto %1").arg(i, 2, 10, QLatin1Char('0')),
                                                 QStringLiteral("k-dia-%1").arg(i)));
        }
        auto s = h.open();
        QTRY_COMPARE_WITH_TIMEOUT(s->extratoSection() ? int(s->extratoSection()->state()) : -1,
                                  int(AppAsyncSectionBase::State::Data), 10000);
        const auto assinado = [](const CaixaLinha& l) {
            return l.mov().tipo == QLatin1String("entrada") ? l.mov().valor : -l.mov().valor;
        };
        // Down the rows, each balance is the one of the row it follows in time plus its own amount.
        const auto conferir = [&](const QList<CaixaLinha>& linhas, bool novasPrimeiro) {
            QStringList acertos;
            for (qsizetype r = 0; r + 1 < linhas.size(); ++r) {
                const CaixaLinha& depois = novasPrimeiro ? linhas.at(r) : linhas.at(r + 1);
                const CaixaLinha& antes = novasPrimeiro ? linhas.at(r + 1) : linhas.at(r);
                if (!(depois.saldo - (antes.saldo + assinado(depois))).zeroAoCentavo())
                    return QStringLiteral("row %1: %2 after %3")
                        .arg(r)
                        .arg(depois.saldo.valor())
                        .arg(antes.saldo.valor());
            }
            static const QRegularExpression nosso(QStringLiteral("Acerto \\d\\d$"));
            for (const CaixaLinha& l : linhas)
                if (const QRegularExpressionMatch m = nosso.match(l.mov().descricao); m.hasMatch())
                    acertos << m.captured();
            QStringList esperados;
            for (int i = 0; i < kNoDia; ++i)
                esperados << QStringLiteral("Acerto %1").arg(i, 2, 10, QLatin1Char('0'));
            if (novasPrimeiro)
                std::reverse(esperados.begin(), esperados.end());
            return acertos == esperados ? QString() : acertos.join(QLatin1String(", "));
        };
        QCOMPARE(conferir(s->tabela()->displayedRows(), true), QString());
        s->tabela()->tapHeader(0);
        QVERIFY(s->tabela()->ascending());
        QCOMPARE(conferir(s->tabela()->displayedRows(), false), QString());
        h.window.resize(400, 800);
        s->resize(400, 800);
        QTRY_VERIFY(s->lista()->isVisible());
        QCOMPARE(conferir(s->lista()->displayedRows(), true), QString());
    }

    // Narrow windows list the statement without sorting and offer "Voltar"; the export names the boat and
    // this year's dates.
    void narrowListAndExportQuery() {
        Harness h;
        h.prefs->setString(kSelectedBarcoKey, QStringLiteral("nao-existe"));
        auto s = h.open(400);
        QTRY_COMPARE_WITH_TIMEOUT(s->extratoSection() ? int(s->extratoSection()->state()) : -1,
                                  int(AppAsyncSectionBase::State::Data), 10000);
        QCOMPARE(s->barco()->id, h.barco); // an unknown selection shows the first boat
        QVERIFY(s->lista()->isVisibleTo(s.get()));
        QVERIFY(!s->tabela()->isVisibleTo(s.get()));
        const QList<CaixaLinha> linhas = s->lista()->displayedRows();
        QVERIFY(!linhas.isEmpty());
        for (int i = 1; i < linhas.size(); ++i)
            QVERIFY(linhas.at(i - 1).mov().data >= linhas.at(i).mov().data);
        // Nothing is wider than the window: the page never scrolls sideways.
        QStringList largos;
        for (QWidget* w : s->findChildren<QWidget*>())
            if (w->isVisibleTo(s.get()) && w->minimumSizeHint().width() > 360)
                largos << QStringLiteral("%1 %2 %3")
                              .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                              .arg(w->minimumSizeHint().width());
        QVERIFY2(largos.isEmpty(), qPrintable(largos.join(", ")));
        QCOMPARE(s->exportQuery().at(0).second, h.barco);
        QCOMPARE(s->exportQuery().at(1).second, isoDate(QDate(companyToday().year(), 1, 1)));

        // Narrower still, the operations' explanations wrap and their cards grow with them: no line is cut.
        s->setAbrirOperacao([](CaixaScreen::Operacao, const QString&) {});
        QTRY_VERIFY(s->findChild<QPushButton*>(QStringLiteral("transferencia"))->isVisible());
        h.window.resize(300, 800);
        s->resize(300, 800);
        const auto cortados = [&s] {
            QStringList out;
            for (const char* nome : {"acerto", "transferencia", "emprestimo"}) {
                QPushButton* cartao = s->findChild<QPushButton*>(QLatin1String(nome));
                for (QLabel* l : cartao->findChildren<QLabel*>())
                    if (l->height() < l->heightForWidth(l->width()) ||
                        l->geometry().bottom() >= cartao->height())
                        out << l->text();
            }
            return out;
        };
        QTRY_VERIFY2(cortados().isEmpty(), qPrintable(cortados().join(", ")));
        QVERIFY(s->findChild<QPushButton*>(QStringLiteral("transferencia"))
                    ->findChildren<QLabel*>()
                    .at(1)
                    ->height() > QFontMetrics(s->font()).height() + 4);
    }
};

QTEST_MAIN(TstCaixaScreen)
#include "tst_caixa_screen.moc"
