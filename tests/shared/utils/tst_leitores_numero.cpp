// Every number reader of the client against the same tricky texts: what each accepts, refuses and reads.
// The readers share one set of steps (currency and blanks, pt-BR marks, C-locale read, finite check); this
// table pins each one's own composition of them.

#include "features/acertos/data/acerto_numeros.h"
#include "features/acertos/data/manut_fechamento_logica.h"
#include "features/ajustes/presentation/ajustes_logica.h"
#include "features/ajustes/presentation/sections/acerto_regras.h"
#include "features/cadastros/data/decimal_text.h"
#include "features/cadastros/data/despesa_fixa_item.h"
#include "features/financeiro/data/financeiro_saldos.h"
#include "features/financeiro/presentation/caixa/caixa_logica.h"
#include "features/financeiro/presentation/despesas/despesas_avulsas_logica.h"
#include "features/financeiro/presentation/viagem/viagem_financeiro_logica.h"
#include "features/home/data/home_acerto_painel.h"
#include "features/home/data/home_pacote_cheque.h"
#include "features/viagens/data/venda_entry.h"
#include "shared/utils/formatters.h"
#include "shared/utils/num_parse.h"

#include <QJsonValue>
#include <QMap>
#include <QSet>
#include <QTest>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

// A read number as text that keeps every bit ("-" for none), so a changed composition shows as a changed row.
QString mostrar(std::optional<double> v) {
    // Seventeen significant digits are enough to tell any two doubles apart, so 0.1 shows as
    // 0.10000000000000001 and a difference in the last bit changes the text. A refusal gives a
    // lone "-", which no number prints as.
    return v ? QString::number(*v, 'g', 17) : QStringLiteral("-");
}
// Chosen by overload for readers that return a plain double. It has no "-" case: whatever number
// such a reader gives for a text it can't read goes into the table as that number.
QString mostrar(double v) {
    return QString::number(v, 'g', 17);
}
// Money is compared through its valor(), so it gets the same 17 digits as the other readers and is
// not first formatted to cents.
QString mostrar(Dinheiro v) {
    return mostrar(v.valor());
}

using Leitor = std::function<QString(const QString&)>;

// Built once, on the first call. The keys are the names the table rows use, so renaming one here
// means renaming its rows. The return type of each reader picks the mostrar overload;
// normalizarNumero already answers with text and goes in unchanged, and partesValidas answers
// "sim" or "nao".
const QMap<QString, Leitor>& leitores() {
    static const QMap<QString, Leitor> m{
        {"parseBrlAmount", [](const QString& t) { return mostrar(parseBrlAmount(t)); }},
        {"lerValorDigitado", [](const QString& t) { return mostrar(lerValorDigitado(t).valor); }},
        {"lerValorDigitadoNeg", [](const QString& t) { return mostrar(lerValorDigitado(t, true).valor); }},
        {"parseValor", [](const QString& t) { return mostrar(parseValor(t)); }},
        {"pacote::parseValor", [](const QString& t) { return mostrar(pacote::parseValor(t)); }},
        {"parseValorAvulsa", [](const QString& t) { return mostrar(parseValorAvulsa(t)); }},
        {"normalizarNumero", [](const QString& t) { return normalizarNumero(t); }},
        {"parseNum", [](const QString& t) { return mostrar(parseNum(t)); }},
        {"parseNumConsolidacao", [](const QString& t) { return mostrar(parseNumConsolidacao(t)); }},
        {"lerPercentual", [](const QString& t) { return mostrar(acerto_regras::lerPercentual(t)); }},
        {"partesValor", [](const QString& t) { return mostrar(ajustes_logica::partesValor(t)); }},
        {"partesValidas",
         [](const QString& t) { return ajustes_logica::partesValidas(t) ? QStringLiteral("sim") : QStringLiteral("nao"); }},
        {"parseMoneyValue", [](const QString& t) { return mostrar(parseMoneyValue(t)); }},
        {"decimalFromText", [](const QString& t) { return mostrar(decimalFromText(t)); }},
        {"lerMoedaAjuste", [](const QString& t) { return mostrar(lerMoedaAjuste(t)); }},
        {"parsePercentHome", [](const QString& t) { return mostrar(parsePercentHome(t)); }},
        {"valorDigitado", [](const QString& t) { return mostrar(viagem_financeiro::valorDigitado(t)); }},
        {"parseSaldoInicial", [](const QString& t) { return mostrar(parseSaldoInicial(t)); }},
        {"parseNumeroAcerto", [](const QString& t) { return mostrar(parseNumeroAcerto(t)); }},
        {"parsePercentualAcerto", [](const QString& t) { return mostrar(parsePercentualAcerto(t)); }},
        {"parsePartesBonus", [](const QString& t) { return mostrar(parsePartesBonus(t)); }},
        {"lerDecimalAcerto", [](const QString& t) { return mostrar(lerDecimalAcerto(t)); }},
        {"acertoSnapshotNum", [](const QString& t) { return mostrar(acertoSnapshotNum(QJsonValue(t))); }},
        {"dreNumToDouble", [](const QString& t) { return mostrar(dreNumToDouble(QJsonValue(t))); }},
        {"parsePercentManutencao", [](const QString& t) { return mostrar(parsePercentManutencao(t)); }},
    };
    return m;
}

const QStringList& entradas() {
    static const QStringList e{
        "1.234,56", "R$ 1.234,56", "R$1.234,56", "1,5", "1.5", "", "   ", "abc", "-3", "-1,25", "+7", "1e3",
        "1E-2", "  2 ", "inf", "nan", "Infinity", "NaN", "1.234", "1.234.567", "1,2,3", "12,345", "0,005",
        "1 234,56", "12%", "R$ -5,00", "5-", ",5", ".5", "1.", "10.000,00", "150", "100,5", "2 partes",
        "1\u00a0234,5", "١٢", "+-1", "1e400", "0x10", "R$ 1.234,56 ", "5\u00a0%",
    };
    return e;
}

// One row of the table. The order of the fields matters, because the rows are brace-initialised
// and the dump below prints them in this order. The input is UTF-16 so that characters outside
// ASCII survive; the other two are read as Latin-1.
struct Linha {
    const char* leitor;
    const char16_t* entrada;
    const char* esperado;
};

// What each reader gives for each text ("-": refused).
const std::vector<Linha> kTabela = {
#include "leitores_numero_tabela.inc"
};

} // namespace

// The two tests depend on each other: leitura can only check the rows that exist, and
// tabelaCobreTodos finds the pairs of reader and text that have none.
class TstLeitoresNumero : public QObject {
    Q_OBJECT
private slots:
    void leitura_data();
    void leitura();
    void tabelaCobreTodos();
};

// Qt Test runs this before leitura because of the _data suffix. The column names and types must
// match the QFETCH lines there.
void TstLeitoresNumero::leitura_data() {
    QTest::addColumn<QString>("leitor");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("esperado");
    for (const Linha& l : kTabela)
        QTest::addRow("%s %s", l.leitor, qPrintable(QString::fromUtf16(l.entrada)))
            << QString::fromLatin1(l.leitor) << QString::fromUtf16(l.entrada) << QString::fromLatin1(l.esperado);
}

void TstLeitoresNumero::leitura() {
    QFETCH(QString, leitor);
    QFETCH(QString, entrada);
    QFETCH(QString, esperado);
    // Must come before the call: for an unknown name value() returns an empty std::function, and
    // calling that throws. QVERIFY2 leaves the function when it fails.
    QVERIFY2(leitores().contains(leitor), qPrintable(leitor));
    // Both sides are text, so the comparison is exact; QCOMPARE on doubles would accept nearly
    // equal values.
    QCOMPARE(leitores().value(leitor)(entrada), esperado);
}

// Every reader meets every text: a reader or a text added above without its rows fails here. With
// LEITORES_DUMP set it prints the rows as the readers answer now, to review a deliberate change against the table.
void TstLeitoresNumero::tabelaCobreTodos() {
    // Being set is enough, even to an empty value. A run that dumps returns before the coverage
    // check.
    if (qEnvironmentVariableIsSet("LEITORES_DUMP")) {
        for (auto it = leitores().cbegin(); it != leitores().cend(); ++it)
            for (const QString& e : entradas()) {
                QString lit = e;
                // Backslashes are doubled first; done after the quotes, this would also double the
                // ones added to escape them.
                lit.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""));
                QString esc;
                for (QChar c : lit)
                    esc += c.unicode() < 128 ? QString(c) : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                const QString got = it.value()(e);
                std::printf("    {\"%s\", u\"%s\", \"%s\"},\n", qPrintable(it.key()), qPrintable(esc),
                            qPrintable(got));
            }
        return;
    }
    // The keys have the form reader|text, the same as the lookup below builds. Only missing pairs
    // fail: a row whose text is not in entradas() passes here and is still run by leitura.
    QSet<QString> vistos;
    for (const Linha& l : kTabela)
        vistos.insert(QString::fromLatin1(l.leitor) + QLatin1Char('|') + QString::fromUtf16(l.entrada));
    for (auto it = leitores().cbegin(); it != leitores().cend(); ++it)
        for (const QString& e : entradas())
            QVERIFY2(vistos.contains(it.key() + QLatin1Char('|') + e), qPrintable(it.key() + QStringLiteral(" ") + e));
}

// No application object is created, so a reader that needs one can't be tested from this main.
QTEST_APPLESS_MAIN(TstLeitoresNumero)
#include "tst_leitores_numero.moc"
