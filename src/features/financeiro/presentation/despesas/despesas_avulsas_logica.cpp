/*
 * Decides which expenses count as boat-level within a period, and turns their origin codes into
 * the texts shown and sent. inPeriodo reduces a date text to a calendar day, and
 * despesasAvulsasDoBarco uses it with the origin table to pick and order a boat's rows. When an
 * expense is entered, validarDespesaAvulsa gives the reason to stop and descricaoAvulsa composes
 * the description from the origin and the chosen names. The only lasting data is the constant
 * origin table, so the functions can be called in any order.
 */
#include "features/financeiro/presentation/despesas/despesas_avulsas_logica.h"

#include "shared/utils/num_parse.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <algorithm>

PeriodoFinanceiro periodoDoMes(const QDate& hoje) {
    const QDate inicio(hoje.year(), hoje.month(), 1);
    // The end is the first day plus the month's length less one, so leap years need no case of
    // their own: 1 February 2028 plus 28 days is the 29th.
    return {inicio, inicio.addDays(inicio.daysInMonth() - 1)};
}

namespace {

// The calendar date a date text names, by the rule of inPeriodo.
std::optional<QDate> dataDoTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Exactly ten characters are read as a date alone; any other length must read as a date-time,
    // or the text names no day.
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        return std::nullopt;
    // A zone-less text is the date as written; "Z" or an offset is that instant's date in UTC.
    if (dt.timeSpec() == Qt::LocalTime)
        return dt.date();
    // "2026-03-31T23:30:00-03:00" is 02:30 UTC on 1 April, so it falls outside March although the
    // text says the 31st.
    return dt.toUTC().date();
}

} // namespace

bool inPeriodo(const QString& dataTexto, const PeriodoFinanceiro& periodo) {
    const auto d = dataDoTexto(dataTexto);
    return d && *d >= periodo.inicio && *d <= periodo.fim;
}

QString fmtDataCurta(const QString& texto) {
    const QStringList partes = texto.split(QLatin1Char('-'));
    if (partes.size() < 3)
        return texto;
    return partes[2] + QLatin1Char('/') + partes[1] + QLatin1Char('/') + partes[0].mid(2);
}

QString periodoLabel(const PeriodoFinanceiro& periodo) {
    const auto texto = [](const QDate& d) {
        // Month and day are padded because fmtDataCurta copies the parts as they are: 1 March 2026
        // has to arrive as "2026-03-01" to read "01/03/26".
        return QStringLiteral("%1-%2-%3")
            .arg(d.year())
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'));
    };
    return fmtDataCurta(texto(periodo.inicio)) + QStringLiteral(" a ") + fmtDataCurta(texto(periodo.fim));
}

const QList<OrigemAvulsa>& origensAvulsas() {
    // Built once on the first call, so the returned reference stays valid. An origin added here
    // also passes isOrigemAvulsa and the list filter, but needs its own branch in categoriaAuto
    // and fornecedorAuto, which otherwise hand back the raw code.
    static const QList<OrigemAvulsa> origens{
        {QStringLiteral("caixa_13"), QStringLiteral("Caixa 13º")},
        {QStringLiteral("caixa_ferias"), QStringLiteral("Caixa férias")},
        {QStringLiteral("caixa_manutencao"), QStringLiteral("Caixa manutenção")},
        {QStringLiteral("vale_tripulacao"), QStringLiteral("Vale tripulação")},
        {QStringLiteral("vale_usuario"), QStringLiteral("Vale do receptor")},
        {QStringLiteral("retirada_dono"), QStringLiteral("Retirada do dono")},
    };
    return origens;
}

bool isOrigemAvulsa(const QString& origem) {
    const auto& o = origensAvulsas();
    return std::any_of(o.begin(), o.end(), [&](const OrigemAvulsa& x) { return x.value == origem; });
}

// These texts are not the labels of the origin table: caixa_manutencao is offered as "Caixa
// manutenção" but gives the category "Manutenção".
QString categoriaAuto(const QString& origem) {
    if (origem == u"vale_tripulacao")
        return QStringLiteral("Vale");
    if (origem == u"vale_usuario")
        return QStringLiteral("Vale do receptor");
    if (origem == u"retirada_dono")
        return QStringLiteral("Retirada do dono");
    if (origem == u"caixa_13")
        return QStringLiteral("Caixa 13º");
    if (origem == u"caixa_ferias")
        return QStringLiteral("Caixa Férias");
    if (origem == u"caixa_manutencao")
        return QStringLiteral("Manutenção");
    return origem;
}

QString fornecedorAuto(const QString& origem) {
    if (origem == u"vale_tripulacao")
        return QStringLiteral("Tripulação");
    if (origem == u"vale_usuario")
        return QStringLiteral("Receptor");
    if (origem == u"retirada_dono")
        return QStringLiteral("Dono");
    if (origem == u"caixa_13")
        return QStringLiteral("Caixa 13º");
    if (origem == u"caixa_ferias")
        return QStringLiteral("Caixa Férias");
    if (origem == u"caixa_manutencao")
        return QStringLiteral("Caixa Manutenção");
    return origem;
}

QString origemAvulsaLabel(const std::optional<QString>& origem) {
    if (origem)
        for (const OrigemAvulsa& o : origensAvulsas())
            if (o.value == *origem)
                return o.label;
    return QStringLiteral("Despesa avulsa");
}

std::optional<double> parseValorAvulsa(const QString& texto) {
    return lerValorDigitado(texto).valor;
}

QString descricaoAvulsa(const DescricaoAvulsaEntrada& e) {
    if (e.origem == u"vale_tripulacao")
        return QStringLiteral("Tripulação");
    if (e.origem == u"retirada_dono")
        return QStringLiteral("Dono");
    const QString servico = e.descricao.trimmed();
    if (e.origem == u"vale_usuario")
        return e.receptor ? *e.receptor : servico;
    // When editing, the field already holds the whole beneficiary text, so it goes out as it is;
    // adding the name again would double it.
    if (e.editando)
        return servico.isEmpty() ? fornecedorAuto(e.origem) : servico;
    std::optional<QString> nome;
    if (e.origem == u"caixa_manutencao")
        nome = e.fornecedorNome;
    else if (e.origem == u"caixa_13" || e.origem == u"caixa_ferias")
        nome = e.pescadorNome;
    if (!nome || nome->isEmpty())
        return categoriaAuto(e.origem);
    // "Oficina" with the service "pintura" gives "Oficina: pintura"; without a service the name
    // stands alone.
    return servico.isEmpty() ? *nome : *nome + QStringLiteral(": ") + servico;
}

QString validarDespesaAvulsa(const DescricaoAvulsaEntrada& e, const QString& valorTexto,
                             const std::optional<QString>& fornecedorId,
                             const std::optional<QString>& pescador) {
    const auto valor = parseValorAvulsa(valorTexto);
    // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
    if (!valor || !(*valor > 0))
        return QStringLiteral("Informe um valor válido.");
    if (e.editando)
        return {};
    if (e.origem == u"caixa_manutencao" && !fornecedorId)
        return QStringLiteral("Selecione um fornecedor.");
    if ((e.origem == u"caixa_13" || e.origem == u"caixa_ferias") && !pescador)
        return QStringLiteral("Selecione um pescador.");
    if (e.origem == u"vale_usuario" && (!e.receptor || e.receptor->trimmed().isEmpty()))
        return QStringLiteral("Selecione um receptor.");
    return {};
}

QList<Despesa> despesasAvulsasDoBarco(const QList<Despesa>& despesas, const QString& barcoId,
                                      const PeriodoFinanceiro& periodo) {
    QList<Despesa> out;
    // The origin is tested for presence before it is dereferenced, so expenses without one drop
    // out here.
    for (const Despesa& d : despesas)
        if (d.barcoId == barcoId && !d.viagemId && d.status != EstadoDespesa::Recusada && d.origem &&
            isOrigemAvulsa(*d.origem) && inPeriodo(d.data, periodo))
            out.append(d);
    // Dates are compared as text, which gives newest first because they begin with the year. Equal
    // texts keep the order in which they came.
    std::stable_sort(out.begin(), out.end(),
                     [](const Despesa& a, const Despesa& b) { return a.data > b.data; });
    return out;
}

// A refused expense would also read "Aprovada", so callers must leave those out first, as
// despesasAvulsasDoBarco does.
QString badgeDespesaAvulsa(const DespesaStatus& status) {
    return status == EstadoDespesa::Pendente ? QStringLiteral("Pendente") : QStringLiteral("Aprovada");
}
