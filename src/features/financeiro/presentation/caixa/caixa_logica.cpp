#include "features/financeiro/presentation/caixa/caixa_logica.h"

#include "core/http/app_exception.h"
#include "core/state/lifetime.h"
#include "features/financeiro/presentation/lista/financeiro_ordem.h"
#include "shared/utils/formatters.h"
#include "shared/utils/num_parse.h"
#include "shared/utils/ordem_estavel.h"
#include "shared/widgets/app_data_table.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

QString isoDate(const QDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QChar('0'))
        .arg(date.day(), 2, 10, QChar('0'));
}

QString fmtDateFull(const QDate& date) {
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QChar('0'))
        .arg(date.month(), 2, 10, QChar('0'))
        .arg(date.year());
}

double parseValor(const QString& text) {
    // Money fields take no negative amounts: a refused text reads as 0, which no action accepts.
    return lerValorDigitado(text).valor.value_or(0.0);
}

QString caixaFriendlyError(const QString& errorText, const FailureInfo& falha) {
    if (falha.forbidden())
        return QStringLiteral("Voce ainda nao tem permissao para fazer isso.");
    return AppException::withoutPrefix(errorText);
}

namespace {

// What a tipo adds to the totals: "entrada" to the entradas, "saida" to the saidas, any other nothing.
enum class TipoMovimento : std::uint8_t { Entrada, Saida, Outro };

TipoMovimento tipoDe(const QString& tipo) {
    if (tipo == QLatin1String("entrada"))
        return TipoMovimento::Entrada;
    return tipo == QLatin1String("saida") ? TipoMovimento::Saida : TipoMovimento::Outro;
}

void somarAosTotais(CaixaTotais& t, TipoMovimento tipo, Dinheiro valor) {
    if (tipo == TipoMovimento::Entrada)
        t.entradas += valor;
    else if (tipo == TipoMovimento::Saida)
        t.saidas += valor;
}

// A hint that `p` is read soon, so its memory is on the way before then; nothing where the compiler has none.
inline void pedirAdiante(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

ExtratoCaixa calcularExtrato(const QList<MovimentoCaixa>& movimentos) {
    // Each movement is read once, in the list's order, for all the statement needs of it: its date, what it
    // adds to the balance and to the totals. A large list's movements lie far apart in memory (each text
    // apart from its movement), so every further pass over them was mostly time spent waiting on memory.
    const auto n = size_t(movimentos.size());
    ExtratoCaixa extrato;
    constexpr std::uint32_t kSemDia = UINT32_MAX;
    std::vector<std::uint32_t> dias(n, kSemDia);
    std::vector<Dinheiro> soma(n);
    std::vector<bool> entradas(n, false);
    // Dates written "yyyy-MM-dd" (the service's) compare as the numbers of their digits do: sorted by those,
    // the order is the one comparing the texts gives, without comparing texts.
    bool soDatas = true;
    // The texts of a movement a few places on are asked for while this one is read: read one after the
    // other, each wait on memory came after the last.
    constexpr size_t kAdiante = 8;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAdiante < n) {
            const MovimentoCaixa& adiante = movimentos.at(qsizetype(i + kAdiante));
            pedirAdiante(adiante.data.constData());
            pedirAdiante(adiante.tipo.constData());
        }
        const MovimentoCaixa& m = movimentos.at(qsizetype(i));
        if (const std::optional<qint32> d = AppSortKey::isoDateNumber(m.data))
            dias[i] = std::uint32_t(*d);
        else
            soDatas = false;
        const TipoMovimento tipo = tipoDe(m.tipo);
        entradas[i] = tipo == TipoMovimento::Entrada;
        soma[i] = entradas[i] ? m.valor : -m.valor;
        somarAosTotais(extrato.totais, tipo, m.valor);
    }
    // Positions are sorted, not the movements. The service lists the movements by date, so a list already in
    // order is left as it is. Movements of one day keep the service's order, so the running balance is the
    // same on every reading of the same list.
    std::vector<int> ordem(n);
    std::iota(ordem.begin(), ordem.end(), 0);
    if (soDatas) {
        const auto antes = [&dias](int a, int b) { return dias[size_t(a)] < dias[size_t(b)]; };
        if (!std::is_sorted(ordem.begin(), ordem.end(), antes))
            ordenarPorChave(ordem, dias);
    } else {
        std::stable_sort(ordem.begin(), ordem.end(), [&movimentos](int a, int b) {
            return movimentos.at(a).data < movimentos.at(b).data;
        });
    }
    std::vector<Dinheiro> saldoApos(n);
    Dinheiro saldo;
    for (const int i : ordem) {
        saldo += soma[size_t(i)];
        saldoApos[size_t(i)] = saldo;
    }
    // Newest first, each line made in place.
    extrato.linhas.reserve(qsizetype(n));
    for (auto i = ordem.rbegin(); i != ordem.rend(); ++i) {
        const std::uint32_t dia = dias[size_t(*i)];
        extrato.linhas.emplaceBack(movimentos, *i, saldoApos[size_t(*i)], dia == kSemDia ? -1 : qint32(dia),
                                   entradas[size_t(*i)]);
    }
    return extrato;
}

// The last statement made, with a shared copy of the movements it was made from.
struct UltimoExtrato {
    QList<MovimentoCaixa> movimentos;
    ExtratoCaixa extrato;
};

UltimoExtrato& ultimoExtrato() {
    static UltimoExtrato ultimo = [] {
        recordCaches::registerForget([] { ultimoExtrato() = {}; });
        return UltimoExtrato();
    }();
    return ultimo;
}

} // namespace

ExtratoCaixa extratoETotaisCaixa(const QList<MovimentoCaixa>& movimentos) {
    // A box opened again over the movements its holder still keeps gets the statement it had. A shared copy
    // of the movements is kept, so a match is the same unchanged list (a changed one has detached), never
    // another list at the same address.
    UltimoExtrato& ultimo = ultimoExtrato(); // the interface thread's alone
    if (!movimentos.isEmpty() && movimentos.isSharedWith(ultimo.movimentos))
        return ultimo.extrato;
    ultimo = {movimentos, calcularExtrato(movimentos)};
    return ultimo.extrato;
}

QList<CaixaLinha> extratoCaixa(const QList<MovimentoCaixa>& movimentos) {
    return extratoETotaisCaixa(movimentos).linhas;
}

CaixaTotais totaisCaixa(const QList<MovimentoCaixa>& movimentos) {
    CaixaTotais t;
    for (const MovimentoCaixa& m : movimentos)
        somarAosTotais(t, tipoDe(m.tipo), m.valor);
    return t;
}

QString dataLinhaCaixa(const QString& data) {
    // Read in place (no list of pieces): the statement formats the date of every movement it measures. The
    // usual "yyyy-MM-dd" is written straight into its five characters.
    if (formaDataIso(data)) {
        QString out(5, Qt::Uninitialized);
        QChar* o = out.data();
        const QChar* i = data.constData();
        o[0] = i[8], o[1] = i[9], o[2] = QLatin1Char('/'), o[3] = i[5], o[4] = i[6];
        return out;
    }
    const PedacosData p = pedacosData(data);
    if (!p.valida)
        return data;
    QString out;
    out.reserve(p.dia.size() + 1 + p.mes.size());
    out.append(p.dia).append(QLatin1Char('/')).append(p.mes);
    return out;
}

QString vinculoCaixa(const MovimentoCaixa& m) {
    AppCellPieces p;
    vinculoEmPedacos(m, p);
    return p.joined();
}

void vinculoEmPedacos(const MovimentoCaixa& m, AppCellPieces& pedacos) {
    if (m.referenciaTipo)
        pedacos << *m.referenciaTipo;
    if (m.referenciaTipo && m.referenciaId)
        pedacos << u"-";
    if (m.referenciaId)
        pedacos << *m.referenciaId;
}

AppCellPieces descricaoEmPedacos(const MovimentoCaixa& m) {
    AppCellPieces vinculo;
    vinculoEmPedacos(m, vinculo);
    AppCellPieces p;
    p << m.descricao;
    if (vinculo.size() > 0) {
        p << u"  ·  ";
        for (int i = 0; i < vinculo.count; ++i)
            p << vinculo.pieces[size_t(i)];
    }
    return p;
}

QString valorLinhaCaixa(const MovimentoCaixa& m) {
    return (m.tipo == QLatin1String("entrada") ? QStringLiteral("+ ") : QStringLiteral("- ")) +
           fmtBrlPrefixed(m.valor);
}

QString saldoLinhaCaixa(Dinheiro saldo) {
    return fmtBrlPrefixed(saldo.absoluto());
}

namespace {

// A Latin-1 character lowered as QChar::toLower() lowers it: A to Z and À to Þ (but ×) move up by 32, the
// others stay.
char16_t minusculaLatina(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? char16_t(c + 32) : c;
}

} // namespace

bool mesmoTextoMinusculo(const QString& a, const QString& b) {
    // Read side by side while both are Latin-1, whose letters lower one to one: the first pair that differs
    // once lowered tells them apart, whatever follows (most rows, read on every measuring of a table). Only
    // outside Latin-1 can lowering change the length (as U+0130 does) or reach a Latin-1 letter (as the
    // Kelvin sign does): from there the lowered texts are compared.
    const qsizetype n = std::min(a.size(), b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = pa[i].unicode();
        const char16_t cb = pb[i].unicode();
        if (ca >= 0x100 || cb >= 0x100)
            return a.toLower() == b.toLower();
        if (minusculaLatina(ca) != minusculaLatina(cb))
            return false;
    }
    const QString& maior = a.size() > b.size() ? a : b;
    for (qsizetype i = n; i < maior.size(); ++i)
        if (maior.at(i).unicode() >= 0x100)
            return a.toLower() == b.toLower();
    return a.size() == b.size();
}

Dinheiro saldoCaixaArredondado(Dinheiro saldo) {
    const Dinheiro r = saldo.aoCentavo();
    return r == Dinheiro() ? Dinheiro() : r; // no negative zero
}

std::optional<Barco> barcoDoCaixa(const QList<Barco>& barcos, const std::optional<QString>& selecionado) {
    if (barcos.isEmpty())
        return std::nullopt;
    if (selecionado)
        for (const Barco& b : barcos)
            if (b.id == *selecionado)
                return b;
    return barcos.first();
}

QList<std::pair<QString, QString>> caixaExportQuery(const QString& barcoId,
                                                    const std::optional<QDate>& inicio,
                                                    const std::optional<QDate>& fim, const QDate& hoje) {
    return {{QStringLiteral("escopo"), barcoId},
            {QStringLiteral("data_inicio"), isoDate(inicio.value_or(QDate(hoje.year(), 1, 1)))},
            {QStringLiteral("data_fim"), isoDate(fim.value_or(hoje))},
            {QStringLiteral("origem"), QStringLiteral("principal")},
            {QStringLiteral("formato"), QStringLiteral("a4")}};
}
