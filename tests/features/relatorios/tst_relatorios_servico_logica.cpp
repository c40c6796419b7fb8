/*
 * Exercises the reports' plain functions without opening a window or calling a service: building
 * periods and queries, wording amounts, weights and dates, adding up and grouping rows, and
 * reading JSON answers. Inputs are structs filled by hand, movements built by vale(), or short
 * JSON texts turned into values by json(). Table-driven tests come in pairs: the slot ending in
 * _data fills the rows, and Qt Test then runs the slot of the same name once per row. No state is
 * kept in the class, so each slot stands alone. Money and dates are expected in Brazilian form,
 * while the values sent to the service stay in ISO form.
 */
#include "core/http/app_exception.h"
#include "features/relatorios/data/rel_caixas_providers.h"
#include "features/relatorios/data/rel_cliente_providers.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/data/rel_fornecedor_providers.h"
#include "features/relatorios/data/rel_producao_providers.h"
#include "features/relatorios/data/rel_vales_providers.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

using Query = QList<std::pair<QString, QString>>;

namespace {

// Text that does not parse gives a null document, which is not an array, so the result is an empty
// object and not an error. A typo in a test's JSON therefore shows up as absent fields or a
// refused list.
QJsonValue json(const char* text) {
    const QJsonDocument d = QJsonDocument::fromJson(text);
    return d.isArray() ? QJsonValue(d.array()) : QJsonValue(d.object());
}

// The settlement can be absent (nullopt), present but empty, or a named period, and the tests need
// all three apart. Date and status are left at the struct's defaults, so a test that depends on
// them sets them afterwards.
ValeRetiradaItem vale(const QString& tipo, const QString& pessoa, double valor, const QString& descricao = {},
                      std::optional<QString> acerto = std::nullopt) {
    ValeRetiradaItem i;
    i.origemLabel = tipo;
    i.pessoa = pessoa;
    i.valor = Dinheiro(valor);
    i.descricao = descricao;
    i.acertoPeriodo = std::move(acerto);
    return i;
}

} // namespace

// Qt Test finds the private slots through the meta-object, which is why the class needs Q_OBJECT
// and, being defined in a .cpp, the .moc include at the end.
class TstRelatoriosServicoLogica : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The period of the boxes report and the subtitle's wording of it.
    void caixasPeriodoAndItsText_data() {
        // The order of the columns is the order in which each row streams its values. Qt Test
        // checks the types at run time, so a column added here needs a value in each row below.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QDate>("dataInicio");
        QTest::addColumn<QDate>("dataFim");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("ate");
        QTest::addColumn<QString>("texto");
        // These dates lie outside 2024 on purpose: each row puts them in the date pairs its mode
        // must ignore, so reading the wrong pair gives a 2019 or 2020 period and fails.
        const QDate m1(2019, 5, 1), m2(2019, 7, 1), d1(2020, 1, 1), d2(2020, 2, 1);
        // The year comes from the filter's own year field, fixed at 2024 in the test body; both
        // date pairs are ignored.
        QTest::newRow("year") << "ano" << m1 << m2 << d1 << d2 << "2024-01-01"
                              << "2024-12-31"
                              << "Ano 2024";
        QTest::newRow("two dates") << "data" << m1 << m2 << QDate(2024, 2, 5) << QDate(2024, 3, 6)
                                   << "2024-02-05"
                                   << "2024-03-06"
                                   << "05/02/2024 a 06/03/2024";
        // Days chosen backwards are put in order: 6 March to 5 February becomes 2024-02-05 to
        // 2024-03-06, in the query as well as in the subtitle.
        QTest::newRow("two dates reversed")
            << "data" << m1 << m2 << QDate(2024, 3, 6) << QDate(2024, 2, 5) << "2024-02-05"
            << "2024-03-06"
            << "05/02/2024 a 06/03/2024";
        QTest::newRow("months") << "personalizado" << QDate(2024, 3, 1) << QDate(2024, 6, 1) << d1 << d2
                                << "2024-03-01"
                                << "2024-06-30"
                                << "Mar/24 a Jun/24";
        // June to March gives 1 March to 30 June, which is the result of ordering the months
        // before stretching the end to its last day. Stretching first and swapping afterwards
        // would give 2024-03-31 to 2024-06-01.
        QTest::newRow("months reversed")
            << "personalizado" << QDate(2024, 6, 1) << QDate(2024, 3, 1) << d1 << d2 << "2024-03-01"
            << "2024-06-30"
            << "Mar/24 a Jun/24";
        // The same month at both ends is a period of one month. December is also the month where
        // looking for the last day through "month + 1" would leave the year.
        QTest::newRow("december ends on the 31st")
            << "personalizado" << QDate(2024, 12, 1) << QDate(2024, 12, 1) << d1 << d2 << "2024-12-01"
            << "2024-12-31"
            << "Dez/24 a Dez/24";
        // February 2024 has 29 days, so the end has to come from the calendar and not from a fixed
        // length for each month.
        QTest::newRow("leap february")
            << "personalizado" << QDate(2024, 1, 1) << QDate(2024, 2, 1) << d1 << d2 << "2024-01-01"
            << "2024-02-29"
            << "Jan/24 a Fev/24";
    }
    void caixasPeriodoAndItsText() {
        QFETCH(QString, tipo);
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(QDate, dataInicio);
        QFETCH(QDate, dataFim);
        QFETCH(QString, de);
        QFETCH(QString, ate);
        QFETCH(QString, texto);
        // The struct is filled by position: mode, year, the two months, the two days, scope.
        // Swapping the two date pairs would still compile, and the out-of-year dates in the rows
        // are what would show it.
        const CaixasFiltros f{tipo, 2024, inicio, fim, dataInicio, dataFim, QStringLiteral("todos")};
        const auto [a, b] = caixasPeriodo(f);
        QCOMPARE(relIsoDate(a), de);
        QCOMPARE(relIsoDate(b), ate);
        QCOMPARE(caixasPeriodoTexto(f), texto);
        // The summary and the export carry the same period; the scope travels as held.
        QCOMPARE(
            caixasQuery(f, {{"origem", "principal"}}),
            (Query{{"escopo", "todos"}, {"data_inicio", de}, {"data_fim", ate}, {"origem", "principal"}}));
    }

    // A row without "saldo_atual" gives its "saldo"; with both, "saldo_atual" only. The change shows its
    // sign.
    void caixasSumsTheRows() {
        // The rows cover three ways a balance can arrive: both keys present, only "saldo" and as
        // text, and a null "saldo_atual", which counts as absent and falls back to "saldo".
        const QList<QJsonObject> linhas{
            json(R"({"saldo_atual": 100.5, "saldo": 999, "entradas": 10, "saidas": 4, "saldo_periodo": 6})")
                .toObject(),
            json(R"({"saldo": "-250.25", "entradas": "x", "saidas": 1, "saldo_periodo": -7})").toObject(),
            json(R"({"saldo_atual": null, "saldo": 1})").toObject()};
        const CaixasTotais t = somarCaixas(linhas);
        // The first row gives 100.5 and its 999 is ignored, the second gives -250.25 read from
        // text, and the third gives 1: together -148.75.
        QCOMPARE(t.saldoAtual.valor(), 100.5 - 250.25 + 1);
        // The text "x" is not a number and counts as zero, and the third row has no entradas at
        // all, so only the first row's 10 is left.
        QCOMPARE(t.entradas.valor(), 10.0);
        QCOMPARE(t.saidas.valor(), 5.0);
        // The change is the sum of saldo_periodo as sent, 6 - 7 = -1. Working it out from the
        // totals above would give 10 - 5 = 5.
        QCOMPARE(t.variacao.valor(), -1.0);
        // Zero takes the plus sign. A negative amount is written by its size after "- ", so the
        // sign stands before "R$" and not next to the digits.
        QCOMPARE(caixasVariacaoTexto(Dinheiro()), QString("+ R$ 0,00"));
        QCOMPARE(caixasVariacaoTexto(Dinheiro(-1234.5)), QString("- R$ 1.234,50"));
        QCOMPARE(caixasVariacaoTexto(Dinheiro(2)), QString("+ R$ 2,00"));
    }

    // A statement row: figures read as the service writes numbers (text too), the date's text kept as sent.
    void caixasMovementIsReadOnce() {
        const CaixaMovimentoRel a = caixaMovimentoDe(
            json(R"({"data": "2024-03-05", "descricao": " Diesel ", "tipo": "entrada", "valor": "12.5",
                     "saldo": -3})")
                .toObject());
        QCOMPARE(a.data, QString("2024-03-05"));
        // For a plain ISO date the ordering text is the date itself, and ISO texts compare in the
        // same order as the days they name.
        QCOMPARE(a.dataOrdem, QString("2024-03-05"));
        QCOMPARE(a.descricao, QString(" Diesel "));
        QVERIFY(a.credito);
        QCOMPARE(a.valor.valor(), 12.5);
        QCOMPARE(a.saldo.valor(), -3.0);
        // An incomplete row is still read: the null date becomes an empty text, and the unreadable
        // amount and the absent balance both become zero.
        const CaixaMovimentoRel b =
            caixaMovimentoDe(json(R"({"data": null, "tipo": "saida", "valor": "x"})").toObject());
        QCOMPARE(b.data, QString());
        QVERIFY(!b.credito);
        QCOMPARE(b.valor.valor(), 0.0);
        QCOMPARE(b.saldo.valor(), 0.0);
    }

    // An outflow is written with a minus whatever the sign of the input. The sign goes away when
    // the amount rounds to zero cents, so "- R$ 0,00" does not appear.
    void fmtSaida_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("zero") << 0.0 << "R$ 0,00";
        QTest::newRow("below half a cent") << 0.004 << "R$ 0,00";
        QTest::newRow("negative below half a cent") << -0.004 << "R$ 0,00";
        // This is the edge of the rule: 0.005 already counts as one cent, so it gets both the sign
        // and 0,01, while 0.004 above gets neither.
        QTest::newRow("half a cent") << 0.005 << "- R$ 0,01";
        QTest::newRow("positive") << 50.0 << "- R$ 50,00";
        QTest::newRow("negative reads the same") << -50.0 << "- R$ 50,00";
        QTest::newRow("thousands") << 1234.56 << "- R$ 1.234,56";
    }
    void fmtSaida() {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(valesFmtSaida(Dinheiro(valor)), texto);
    }

    void fmtPeso_data() {
        QTest::addColumn<double>("kg");
        QTest::addColumn<QString>("texto");
        QTest::newRow("0") << 0.0 << "0 kg";
        // One decimal at most, and dropped when it is zero: 12.04 rounds to 12.0 and prints as 12,
        // while 12.06 rounds to 12,1.
        QTest::newRow("12,04") << 12.04 << "12 kg";
        QTest::newRow("12,06") << 12.06 << "12,1 kg";
        QTest::newRow("12,96") << 12.96 << "13 kg";
        // The unit is chosen from the raw value and rounding comes after. 999.96 is below 1000, so
        // it stays in kilograms even though it prints as 1.000.
        QTest::newRow("999,96") << 999.96 << "1.000 kg";
        // Tonnes keep their decimal even when it is zero, unlike kilograms: 1,0 t here against 13
        // kg above.
        QTest::newRow("1.000") << 1000.0 << "1,0 t";
        // 1234567 / 1000 = 1234.567, which one decimal turns into 1.234,6, with the point grouping
        // the thousands.
        QTest::newRow("1.234.567") << 1234567.0 << "1.234,6 t";
        // The threshold looks at the size of the weight, so -1500 is also given in tonnes.
        QTest::newRow("-1.500") << -1500.0 << "-1,5 t";
        // -0.01 rounds to zero but would keep its minus in floating point, so the sign has to be
        // removed before the text is made.
        QTest::newRow("-0,01 is no negative zero") << -0.01 << "0 kg";
    }
    void fmtPeso() {
        QFETCH(double, kg);
        QFETCH(QString, texto);
        QCOMPARE(relFmtPeso(kg), texto);
    }

    // Shares: one decimal, a point, never a minus zero; nothing shared out of a total that is not above zero.
    void sharesHaveOneDecimalAndAPoint_data() {
        QTest::addColumn<double>("parte");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("texto");
        QTest::newRow("60 of 1000") << 600.0 << 1000.0 << "60.0%";
        QTest::newRow("a third") << 1.0 << 3.0 << "33.3%";
        QTest::newRow("two thirds") << 2.0 << 3.0 << "66.7%";
        QTest::newRow("all") << 5.0 << 5.0 << "100.0%";
        // A total of zero or less answers 0.0% without dividing. Dividing would give infinity here
        // and -50.0% for the -10 in the next row.
        QTest::newRow("zero total") << 5.0 << 0.0 << "0.0%";
        QTest::newRow("negative total") << 5.0 << -10.0 << "0.0%";
        // The share is -0.0001%, and plain formatting to one decimal would write it as -0.0%.
        QTest::newRow("tiny negative part") << -0.0001 << 100.0 << "0.0%";
    }
    void sharesHaveOneDecimalAndAPoint() {
        QFETCH(double, parte);
        QFETCH(double, total);
        QFETCH(QString, texto);
        QCOMPARE(relPct1(relShare(parte, total)), texto);
    }

    // Of the counts tried here, 1 takes the singular while 0, 2 and 3 take the plural, as in "0
    // viagens". "em aberto" is the same for any count.
    void plurals() {
        ClienteItem c;
        c.viagens = 1;
        c.qtdContasRecebidas = 1;
        c.qtdContasAbertas = 2;
        QCOMPARE(clienteContagens(c), QString("1 viagem · 1 recebida · 2 em aberto"));
        c.viagens = 0;
        c.qtdContasRecebidas = 3;
        QCOMPARE(clienteContagens(c), QString("0 viagens · 3 recebidas · 2 em aberto"));
        QCOMPARE(relContagem(1, "cliente", "clientes"), QString("1 cliente"));
        QCOMPARE(relContagem(2, "cliente", "clientes"), QString("2 clientes"));
        QCOMPARE(fornecedorContagem(1), QString("1 fornecedor"));
        QCOMPARE(fornecedorContagem(0), QString("0 fornecedores"));
        // Both words agree with the count, "conta vencida" against "contas vencidas", and the
        // amount is written even when nothing is overdue.
        QCOMPARE(fornecedorLinhaVencidas(1, Dinheiro(5)), QString("1 conta vencida · R$ 5,00"));
        QCOMPARE(fornecedorLinhaVencidas(0, Dinheiro()), QString("0 contas vencidas · R$ 0,00"));
        QCOMPARE(valesMovimentos(1), QString("1 movimento"));
        QCOMPARE(valesMovimentos(3), QString("3 movimentos"));
    }

    // Totals per type and per person: largest first, and equal totals in the order they first appeared.
    void tiesKeepTheirFirstAppearance() {
        // The amounts are chosen to tie: by type they add up to 200, 100 and 100, and by person to
        // 100 four times. Only an ordering that keeps equal totals in place gives the expected
        // lists.
        const QList<ValeRetiradaItem> itens{
            vale("Vale tripulação", "Zé", 100),        vale("Retirada do dono", "Ana", 50),
            vale("Vale receptor", "Bia", 100),         vale("Retirada do dono", "Ana", 50),
            vale("Vale tripulação", "", 30, "Rancho"), vale("Vale tripulação", "", 70, "Rancho")};
        const auto tipos = valesPorTipo(itens);
        QCOMPARE(tipos.size(), 3);
        // 100 + 30 + 70 = 200 puts this type first. The other two tie at 100, and the owner's
        // withdrawal comes before the receiver's advance because it is the second row and the
        // other the third.
        QCOMPARE(tipos[0], (std::pair<QString, Dinheiro>{"Vale tripulação", Dinheiro(200)}));
        QCOMPARE(tipos[1], (std::pair<QString, Dinheiro>{"Retirada do dono", Dinheiro(100)}));
        QCOMPARE(tipos[2], (std::pair<QString, Dinheiro>{"Vale receptor", Dinheiro(100)}));
        // When the person is empty, the description names the group, so the two "Rancho" rows form
        // one group of 30 + 70.
        const QList<ValesGrupo> grupos = valesAgruparPorPessoa(itens);
        QStringList nomes;
        // Each group is flattened to name=total/rows, so one comparison checks the order, the sums
        // and the row counts together.
        for (const ValesGrupo& g : grupos)
            nomes << g.pessoa + "=" + QString::number(g.total.valor()) + "/" +
                         QString::number(g.itens.size());
        // Zé, Ana, Bia and Rancho all total 100: the order they first appeared in.
        QCOMPARE(nomes, (QStringList{"Zé=100/1", "Ana=100/2", "Bia=100/1", "Rancho=100/2"}));
        QCOMPARE(valesTotal(itens).valor(), 400.0);
    }

    // Rows with an absent or empty settlement do not count against a single period: one named row
    // among three is enough for "Jan a Mar".
    void oneSettlementPeriodOrNone() {
        QCOMPARE(valesPeriodoUnicoAcerto(
                     {vale("a", "x", 1, {}, "Jan a Mar"), vale("a", "y", 1), vale("a", "z", 1, {}, "")}),
                 std::optional<QString>("Jan a Mar"));
        // With two different periods no single caption would be true of all the rows, so the
        // answer is none and not the first one found.
        QCOMPARE(
            valesPeriodoUnicoAcerto({vale("a", "x", 1, {}, "Jan a Mar"), vale("a", "y", 1, {}, "Abr a Jun")}),
            std::optional<QString>());
        QCOMPARE(valesPeriodoUnicoAcerto({vale("a", "x", 1)}), std::optional<QString>());
    }

    // The subtitle joins type, date, status and settlement with " · ". An absent or empty
    // settlement leaves out its separator too, while an absent date is written as "sem data".
    void movementSubtitle_data() {
        QTest::addColumn<std::optional<QString>>("data");
        QTest::addColumn<QString>("status");
        QTest::addColumn<std::optional<QString>>("acerto");
        QTest::addColumn<QString>("texto");
        using O = std::optional<QString>;
        QTest::newRow("paid, with its settlement")
            << O("2024-03-05") << "pago" << O("Jan a Mar") << "Vale · 05/03/2024 · Pago · Acerto Jan a Mar";
        // Both "aberta" and "aberto" give the same label, as this row and the next one show.
        QTest::newRow("no date, open") << O() << "aberta" << O() << "Vale · sem data · Em aberto";
        QTest::newRow("empty date, open") << O("") << "aberto" << O("") << "Vale · sem data · Em aberto";
        QTest::newRow("not a date, overdue") << O("ontem") << "vencido" << O() << "Vale · ontem · Vencido";
        // A status without a label of its own passes through unchanged, small initial included,
        // and the time after the date is cut off.
        QTest::newRow("other status as written")
            << O("2024-03-05T10:00:00") << "estornado" << O() << "Vale · 05/03/2024 · estornado";
    }
    void movementSubtitle() {
        QFETCH(std::optional<QString>, data);
        QFETCH(QString, status);
        QFETCH(std::optional<QString>, acerto);
        QFETCH(QString, texto);
        // The person "x" is in none of the expected texts: the subtitle does not repeat who the
        // movement belongs to.
        ValeRetiradaItem i = vale("Vale", "x", 1, {}, acerto);
        i.data = data;
        i.status = status;
        QCOMPARE(valesMovimentoSubtitle(i), texto);
    }

    void dateOfABill_data() {
        QTest::addColumn<std::optional<QString>>("texto");
        QTest::addColumn<QString>("mostrado");
        using O = std::optional<QString>;
        QTest::newRow("none") << O() << "sem data";
        QTest::newRow("empty") << O("") << "sem data";
        QTest::newRow("a date") << O("2024-03-05") << "05/03/2024";
        QTest::newRow("with a time") << O("2024-03-05T23:10:00") << "05/03/2024";
        // 23:10 at -03:00 is 02:10 UTC on the following day, so the 6th is shown. The row above
        // carries no offset and keeps its written day.
        QTest::newRow("an offset reads its UTC day") << O("2024-03-05T23:10:00-03:00") << "06/03/2024";
        // This text is not ISO, so it is returned as it came; it only looks formatted because it
        // already was.
        QTest::newRow("not a date") << O("05/03/2024") << "05/03/2024";
        // The shape is right but the day does not exist. The text is returned as sent and not
        // rolled over to 1 March.
        QTest::newRow("impossible day") << O("2024-02-30") << "2024-02-30";
    }
    void dateOfABill() {
        QFETCH(std::optional<QString>, texto);
        QFETCH(QString, mostrado);
        QCOMPARE(relFmtDateBr(texto), mostrado);
    }

    // The buyers' reader is strict: one bad element fails the whole answer. The suppliers' reader skips what
    // is not an object.
    void strictReaders_data() {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("clientes");     // -1: refused
        QTest::addColumn<int>("fornecedores"); // -1: refused
        // An empty object is a valid element for both readers, since its absent fields take
        // defaults.
        QTest::newRow("good") << QByteArray(R"([{"comprador": "A"}, {}])") << 2 << 2;
        QTest::newRow("an element that is not an object")
            << QByteArray(R"([{"comprador": "A"}, 7])") << -1 << 1;
        // The field "comprador" means nothing to the suppliers' reader, so the wrong type does not
        // stop the object from counting as one row there.
        QTest::newRow("a buyer that is not a text") << QByteArray(R"([{"comprador": 12}])") << -1 << 1;
        // Skipping bad elements does not extend to this field: when the open bills are present
        // they must be a list, or both readers refuse the whole answer.
        QTest::newRow("open bills that are not a list")
            << QByteArray(R"([{"comprador": "A", "contas_abertas": {"a": 1}}])") << -1 << -1;
        QTest::newRow("an object, not a list") << QByteArray(R"({"items": []})") << -1 << -1;
        // A null body is an empty list for the suppliers' reader and a refusal for the buyers'
        // one.
        QTest::newRow("null") << QByteArray("null") << -1 << 0;
    }
    void strictReaders() {
        QFETCH(QByteArray, corpo);
        QFETCH(int, clientes);
        QFETCH(int, fornecedores);
        // QJsonDocument holds only an array or an object, so the body "null" leaves it empty. The
        // fallback below turns that into a JSON null, which the helper json() would have made an
        // empty object.
        const QJsonDocument d = QJsonDocument::fromJson(corpo);
        const QJsonValue body = d.isArray()    ? QJsonValue(d.array())
                                : d.isObject() ? QJsonValue(d.object())
                                               : QJsonValue(QJsonValue::Null);
        // The reader is passed as a lambda so that it runs, and throws, inside the try. A refusal
        // with any other message gives -2, which no row expects, so a changed message fails too.
        auto contar = [](auto&& ler) -> int {
            try {
                return int(ler().size());
            } catch (const AppException& e) {
                return e.message() == QStringLiteral("Resposta inválida do serviço.") ? -1 : -2;
            }
        };
        QCOMPARE(contar([&] { return clientesFromJson(body); }), clientes);
        QCOMPARE(contar([&] { return fornecedoresFromJson(body); }), fornecedores);
    }

    void readersFillTheirDefaults() {
        // The first buyer has no name, no valor_total and no status, sends numbers as text and has
        // a stray 3 among its open bills; the second has both totals.
        const QList<ClienteItem> c = clientesFromJson(json(
            R"([{"valor": "150.5", "viagens": "2", "contas_abertas": [{"valor": 10}, 3, {"descricao": "X", "vencimento": "2024-01-02"}]},
                {"comprador": "B", "valor_total": 5, "valor": 9, "status": "parcial"}])"));
        QCOMPARE(c[0].comprador, QString());
        // "valor" fills in for an absent "valor_total". The second buyer sends both, and there 5
        // wins over 9.
        QCOMPARE(c[0].valorTotal.valor(), 150.5);
        QCOMPARE(c[0].viagens, qint64(2));
        QCOMPARE(c[0].status, QString("aberto"));
        // The strictness about elements applies to the outer list. Among the open bills the stray
        // 3 is dropped and the two objects stay.
        QCOMPARE(c[0].contasAbertas.size(), 2);
        QCOMPARE(c[0].contasAbertas[0].descricao, QString("Conta a receber"));
        QCOMPARE(c[0].contasAbertas[0].vencimento, std::optional<QString>());
        QCOMPARE(c[1].valorTotal.valor(), 5.0);
        QCOMPARE(clienteStatusChip(c[1].status).rotulo, QString("Parcial"));
        QCOMPARE(clienteStatusChip("aberto").rotulo, QString("Em aberto"));
        QCOMPARE(clienteStatusChip("Recebido").rotulo, QString("Recebido")); // as written, danger colours
        QCOMPARE(int(clienteStatusChip("Recebido").tom), int(ClienteStatusChip::Tom::Perigo));

        const QList<GastosFornecedorItem> f = fornecedoresFromJson(
            json(R"([{"valor_total": 3, "valor": 9, "contas_abertas": [{}]}, {"fornecedor_nome": ""}])"));
        // The label replaces an absent name only. The second supplier sends an empty text, which
        // is kept as it is.
        QCOMPARE(f[0].fornecedorNome, QString("(Sem fornecedor)"));
        QCOMPARE(f[0].valorTotal.valor(), 3.0);
        QCOMPARE(f[0].categoria, std::optional<QString>());
        QCOMPARE(f[0].contasAbertas[0].descricao, QString("Conta a pagar"));
        QCOMPARE(f[1].fornecedorNome, QString(""));

        const QList<ProducaoItem> p =
            producaoFromJson(json(R"([{"kg": "12.5", "valor": 10}, {"peixe": "Atum"}])"));
        QCOMPARE(p[0].peixe, QString());
        QCOMPARE(p[0].kg, 12.5);
        bool recusada = false;
        try {
            // A species that is not a text refuses the whole answer. The flag is set in the catch,
            // so the test also fails when nothing is thrown.
            producaoFromJson(json(R"([{"peixe": 3}])"));
        } catch (const AppException&) {
            recusada = true;
        }
        QVERIFY(recusada);
    }

    // Open mode ranks by what is open; the other sums never change with the mode.
    void buyerAndSupplierFigures() {
        // The first buyer still owes 40 of 100 and the second has paid all 50, which gives 150
        // sold, 110 received, 40 open and one debtor.
        const QList<ClienteItem> c =
            clientesFromJson(json(R"([{"valor_total": 100, "valor_recebido": 60, "valor_aberto": 40},
                    {"valor_total": 50, "valor_recebido": 50, "valor_aberto": 0}])"));
        ClienteTotais t = clienteTotais(c, false);
        QCOMPARE(t.total.valor(), 150.0);
        QCOMPARE(t.devedores, 1);
        t = clienteTotais(c, true);
        QCOMPARE(t.total.valor(), 40.0);
        QCOMPARE(t.vendido.valor(), 150.0);
        QCOMPARE(t.recebido.valor(), 110.0);
        QCOMPARE(t.aberto.valor(), 40.0);
        // In open mode the line's figure and the total are both open amounts, so 40 of 40 is
        // 100.0%. Dividing by the 150 sold would give 26.7%.
        QCOMPARE(relPct1(relShare(clienteValorLinha(c[0], true), t.total)), QString("100.0%"));

        const QList<GastosFornecedorItem> f = fornecedoresFromJson(json(
            R"([{"valor_total": 100, "valor_pago": 60, "valor_aberto": 40, "valor_vencido": 10, "qtd_contas_vencidas": 1},
                    {"valor_total": 20, "valor_pago": 0, "valor_aberto": 20, "valor_vencido": 20, "qtd_contas_vencidas": 2}])"));
        QCOMPARE(fornecedorTotais(f, "todos").total.valor(), 120.0);
        QCOMPARE(fornecedorTotais(f, "aberto").total.valor(), 60.0);
        const FornecedorTotais v = fornecedorTotais(f, "vencido");
        QCOMPARE(v.total.valor(), 30.0);
        // This counts overdue bills, 1 + 2, and not the two suppliers that have them.
        QCOMPARE(v.contasVencidas, qint64(3));
        QCOMPARE(fornecedorLegenda("vencido"), QString("Total vencido"));
        QCOMPARE(fornecedorLegenda("aberto"), QString("Total em aberto"));
        QCOMPARE(fornecedorLegenda("todos"), QString("Total gasto"));
    }

    // Every report's query and export, in the order the service is sent them.
    void queries() {
        // The key holds the end month before the start month, so this is November to February. The
        // period is sent backwards as chosen, unlike the boxes report, which puts its dates in
        // order.
        ClienteKey k{2024,     QStringLiteral("b1"), QDate(2024, 2, 1), QDate(2024, 11, 1),
                     "aberto", "personalizado"};
        QCOMPARE(clienteExportQuery(k), (Query{{"data_inicio", "2024-11-01"},
                                               {"data_fim", "2024-02-29"},
                                               {"barco_id", "b1"},
                                               {"somente_aberto", "true"},
                                               {"formato", "a4"}}));
        k.escopoId = QStringLiteral("todos");
        k.situacao = "todos";
        k.tipo = "ano";
        QCOMPARE(clienteQuery(k), (Query{{"data_inicio", "2024-01-01"}, {"data_fim", "2024-12-31"}}));

        // The year mode builds its period from 2024 alone, so the two months can be passed as
        // empty dates.
        const GastosFornecedorKey g =
            gastosFornecedorKey("ano", 2024, {}, {}, QStringLiteral("b1"), "vencido");
        QCOMPARE(gastosFornecedorQuery(g), (Query{{"barco_id", "b1"},
                                                  {"data_inicio", "2024-01-01"},
                                                  {"data_fim", "2024-12-31"},
                                                  {"vencidos", "true"}}));
        // Same key, different order: the read sends the boat first and the export sends the dates
        // first. Query is a list of pairs, so a changed order fails the comparison.
        QCOMPARE(fornecedorExportQuery(g), (Query{{"data_inicio", "2024-01-01"},
                                                  {"data_fim", "2024-12-31"},
                                                  {"barco_id", "b1"},
                                                  {"vencidos", "true"},
                                                  {"formato", "a4"}}));
        // "Por Ano" for a year and the months of that same year ask for the same thing once.
        QCOMPARE(gastosFornecedorKey("ano", 2024, {}, {}, std::nullopt, "todos"),
                 gastosFornecedorKey("personalizado", 1999, QDate(2024, 1, 1), QDate(2024, 12, 1),
                                     QStringLiteral("todos"), "todos"));

        // The end month again comes before the start month: June is the end and March the start.
        ProducaoKey p{2024,     QStringLiteral("b1"), QDate(2024, 6, 1), QDate(2024, 3, 1),
                      "viagem", QStringLiteral("v9")};
        // The trip mode sends a fixed range from 2000 to 2099 in place of the months in the key,
        // so those months do not narrow the trip's production.
        QCOMPARE(producaoExportQuery(p), (Query{{"data_inicio", "2000-01-01"},
                                                {"data_fim", "2099-12-31"},
                                                {"barco_id", "b1"},
                                                {"viagem_id", "v9"},
                                                {"formato", "a4"}}));
        p.tipo = "ano"; // the stored trip is not sent outside the trip mode
        QCOMPARE(producaoQuery(p),
                 (Query{{"data_inicio", "2024-01-01"}, {"data_fim", "2024-12-31"}, {"barco_id", "b1"}}));
        p.tipo = "personalizado"; // a later start month is sent as chosen
        p.escopoId = std::nullopt;
        QCOMPARE(producaoQuery(p), (Query{{"data_inicio", "2024-03-01"}, {"data_fim", "2024-06-30"}}));

        QCOMPARE(
            valesRetiradasQuery({QStringLiteral("todos"), std::nullopt, "2024-12-31", "2024-01-01", "todos"}),
            (Query{{"data_inicio", "2024-01-01"}, {"data_fim", "2024-12-31"}}));
        // Here the arguments go start first, then end. May to February is again sent as chosen,
        // with February stretched to its 29th day.
        QCOMPARE(valesExportQuery("personalizado", 2024, QDate(2024, 5, 1), QDate(2024, 2, 1),
                                  QStringLiteral("b1"), "vale_usuario", QStringLiteral("a1")),
                 (Query{{"data_inicio", "2024-05-01"},
                        {"data_fim", "2024-02-29"},
                        {"barco_id", "b1"},
                        {"origem", "vale_usuario"},
                        {"acerto_id", "a1"},
                        {"formato", "a4"}}));
        QCOMPARE(relValesManchete("vale_usuario"), QString("Total de vales de receptores"));
        // A type without a headline of its own falls back to the general one.
        QCOMPARE(relValesManchete("outro"), QString("Total de vales e retiradas"));
    }
};

QTEST_MAIN(TstRelatoriosServicoLogica)
#include "tst_relatorios_servico_logica.moc"
