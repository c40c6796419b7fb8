/*
 * Picks out the paid payables a settlement discounts: crew advances, receiver advances and owner
 * withdrawals. A payable must belong to the boat, have an amount to discount, be of the wanted
 * kind and be paid on a day inside the period. doPeriodo does all this for one period in a single
 * pass, while indexarValesAcerto does everything but the period test once, so that
 * valesIndexadosDoPeriodo can answer many periods cheaply. The last two functions leave out what
 * earlier settlements already took, by payable id.
 */
#include "features/acertos/data/acerto_vales.h"

#include "features/acertos/data/acerto_numeros.h"

#include <QDateTime>
#include <algorithm>
#include <functional>
#include <optional>

// Being marked paid is not enough: without a payment date the payable could not be placed in any
// period.
bool contaPagarEntraNoAcerto(const ContaPagar& c) {
    return c.status == EstadoContaPagar::Paga && c.pagoEm && !c.pagoEm->isEmpty();
}

// Zero means "nothing to discount", and callers skip the payable on it. That covers payables that
// are not paid, have no payment date or have a paid amount of zero or less.
Dinheiro valorDescontoContaAcerto(const ContaPagar& c) {
    const Dinheiro pago(c.valorPago);
    const Dinheiro face(c.valor);
    if (!contaPagarEntraNoAcerto(c) || !(pago > Dinheiro()))
        return Dinheiro();
    // A negative face value leaves no amount between 0 and it: nothing is discounted.
    if (face < Dinheiro())
        return Dinheiro();
    // The smaller amount counts: 80 paid on 100 discounts 80, and 120 paid on 100 discounts 100,
    // so anything paid above the face value is left out.
    return std::min(pago, face);
}

namespace {
// normalizarNomeAcerto(texto) == alvo (alvo plain lower-case ASCII), without building the normalised text for
// the usual case of ASCII and Portuguese accented letters; any other character takes the general way.
bool normalizadoIgual(const QString& texto, QLatin1StringView alvo) {
    // The two strings run in parallel: the letter at index k here has its plain lower-case form at
    // planos[k], capitals included. A letter added to one must be added at the same place in the
    // other.
    static const QStringView acentos = u"áàâãäéèêëíìîïóòôõöúùûüçÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇ";
    static const char planos[] = "aaaaaeeeeiiiiooooouuuucaaaaaeeeeiiiiooooouuuuc";
    qsizetype ini = 0;
    qsizetype fim = texto.size();
    while (ini < fim && texto.at(ini).isSpace())
        ++ini;
    while (fim > ini && texto.at(fim - 1).isSpace())
        --fim;
    // Since the handled letters map one to one, a different length already means a different text:
    // "Vale" against "vale_tripulacao" is refused without comparing letters.
    if (fim - ini != alvo.size()) {
        // Lower-casing keeps the length of ASCII and of these letters; only other characters could change it.
        for (qsizetype i = ini; i < fim; ++i) {
            const char16_t c = texto.at(i).unicode();
            if (c >= 0x80 && !acentos.contains(QChar(c)))
                return normalizarNomeAcerto(texto) == alvo;
        }
        return false;
    }
    for (qsizetype i = ini; i < fim; ++i) {
        char16_t c = texto.at(i).unicode();
        if (c >= 0x80) {
            const qsizetype k = acentos.indexOf(QChar(c));
            // One character outside the table hands the whole text to the general way. An accent
            // stored as a separate combining mark ends up here too, unlike the single letter "ã".
            if (k < 0)
                return normalizarNomeAcerto(texto) == alvo;
            c = char16_t(planos[k]);
        } else if (c >= u'A' && c <= u'Z') {
            c = char16_t(c - u'A' + u'a');
        }
        // "Tripulação" matches "tripulacao" this way: T is lowered to t, ç becomes c and ã becomes
        // a before each comparison.
        if (c != char16_t(alvo.at(i - ini).unicode()))
            return false;
    }
    return true;
}

bool origemIgual(const ContaPagar& c, QLatin1StringView alvo) {
    // A payable without an origin compares as an empty text, which matches none of the origins
    // asked for.
    return normalizadoIgual(c.origem.value_or(QString()), alvo);
}
} // namespace

// The origin alone is enough. Without it both category and description must match, because the
// category "vale" on its own does not say whose advance it is.
bool contaPagarEhValeTripulacao(const ContaPagar& c) {
    return origemIgual(c, QLatin1String("vale_tripulacao")) ||
           (normalizadoIgual(c.categoria, QLatin1String("vale")) &&
            normalizadoIgual(c.descricao, QLatin1String("tripulacao")));
}

bool contaPagarEhValeReceptor(const ContaPagar& c) {
    return origemIgual(c, QLatin1String("vale_usuario")) ||
           normalizadoIgual(c.categoria, QLatin1String("vale do receptor"));
}

bool contaPagarEhRetiradaDono(const ContaPagar& c) {
    return origemIgual(c, QLatin1String("retirada_dono")) ||
           normalizadoIgual(c.categoria, QLatin1String("retirada do dono"));
}

namespace {
// "yyyy-MM-dd" read digit by digit: the form nearly every payment date takes, read without the general parser
// because every window of every settlement reads every payable's date. None for any other shape.
std::optional<QDate> diaIsoSimples(QStringView t) {
    if (t.size() != 10 || t[4] != u'-' || t[7] != u'-')
        return std::nullopt;
    int partes[3] = {0, 0, 0};
    const int inicio[3] = {0, 5, 8};
    const int tamanho[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < tamanho[p]; ++i) {
            const char16_t c = t[inicio[p] + i].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            // Builds the number from left to right: the digits 1 and 5 give 1, then 1 * 10 + 5 =
            // 15.
            partes[p] = partes[p] * 10 + (c - u'0');
        }
    }
    return QDate(partes[0], partes[1], partes[2]); // invalid for a day that does not exist
}
} // namespace

// Returns the calendar day of a payment text, or an invalid QDate when it does not read. A simple
// date for a day that does not exist also comes back invalid, without trying the other parsers.
QDate diaDoPagamentoAcerto(const QString& data) {
    const QStringView t = QStringView(data).trimmed();
    if (const auto simples = diaIsoSimples(t))
        return *simples;
    if (t.size() == 10)
        return QDate::fromString(t.toString(), Qt::ISODate);
    const QString texto = t.toString();
    // The form with milliseconds is tried first, then the general ISO form.
    QDateTime m = QDateTime::fromString(texto, Qt::ISODateWithMs);
    if (!m.isValid())
        m = QDateTime::fromString(texto, Qt::ISODate);
    if (!m.isValid())
        return {};
    // A time without an offset keeps the day as written. One with an offset or Z is counted on its
    // UTC day, so 22:30 at -03:00 is 01:30 UTC and falls on the next day.
    return m.timeSpec() == Qt::LocalTime ? m.date() : m.toUTC().date();
}

bool dataDentroDoPeriodo(const QString& data, const QDate& inicio, const QDate& fim) {
    const QDate dia = diaDoPagamentoAcerto(data);
    if (!dia.isValid())
        return false;
    // Both ends belong to the period, and a period whose end precedes its start holds nothing.
    return dia >= inicio && dia <= fim;
}

// Reads each payment date once, so later period queries only compare QDate values. The filters
// must stay in step with doPeriodo for both routes to give the same result. doTipo is a plain
// function pointer and cannot carry a receiver's name, so that filter is not possible here.
ValesIndexados indexarValesAcerto(const QList<ContaPagar>& contas, const QString& barcoId,
                                  bool (*doTipo)(const ContaPagar&)) {
    ValesIndexados out;
    for (const ContaPagar& c : contas) {
        if (!c.barcoId || *c.barcoId != barcoId)
            continue;
        const Dinheiro valor = valorDescontoContaAcerto(c);
        if (!(valor > Dinheiro()) || !doTipo(c))
            continue;
        const QDate dia = diaDoPagamentoAcerto(c.pagoEm.value_or(QString()));
        // A payable whose date does not read is left out, just as dataDentroDoPeriodo refuses it
        // in the direct route.
        if (dia.isValid())
            out.itens.append({dia, AcertoVale{c.pagoEm.value_or(QString()), c.descricao, valor, c.id}});
    }
    return out;
}

QList<AcertoVale> valesIndexadosDoPeriodo(const ValesIndexados& vales, const QString& inicio,
                                          const QString& fim) {
    QList<AcertoVale> out;
    const QDate di = QDate::fromString(inicio.trimmed(), Qt::ISODate);
    const QDate df = QDate::fromString(fim.trimmed(), Qt::ISODate);
    // A bound that does not read gives an empty list; it is not treated as an open-ended period.
    if (!di.isValid() || !df.isValid())
        return out;
    for (const ValesIndexados::Item& i : vales.itens) {
        if (i.dia >= di && i.dia <= df)
            out.append(i.vale);
    }
    return out;
}

namespace {
QList<AcertoVale> doPeriodo(const QList<ContaPagar>& contas, const QString& barcoId, const QString& inicio,
                            const QString& fim, const std::function<bool(const ContaPagar&)>& doTipo) {
    QList<AcertoVale> out;
    const QDate di = QDate::fromString(inicio.trimmed(), Qt::ISODate);
    const QDate df = QDate::fromString(fim.trimmed(), Qt::ISODate);
    if (!di.isValid() || !df.isValid())
        return out;
    // The cheap tests first: the kind's text comparisons run only for the few payables of the period.
    for (const ContaPagar& c : contas) {
        if (!c.barcoId || *c.barcoId != barcoId)
            continue;
        const Dinheiro valor = valorDescontoContaAcerto(c);
        if (!(valor > Dinheiro()) || !dataDentroDoPeriodo(c.pagoEm.value_or(QString()), di, df) || !doTipo(c))
            continue;
        out.append(AcertoVale{c.pagoEm.value_or(QString()), c.descricao, valor, c.id});
    }
    return out;
}
} // namespace

QList<AcertoVale> valesTripulacaoDoPeriodo(const QList<ContaPagar>& contas, const QString& barcoId,
                                           const QString& inicio, const QString& fim) {
    return doPeriodo(contas, barcoId, inicio, fim, &contaPagarEhValeTripulacao);
}

QList<AcertoVale> valesReceptorDoPeriodo(const QList<ContaPagar>& contas, const QString& barcoId,
                                         const QString& inicio, const QString& fim, const QString& usuario) {
    // Normalised once, outside the loop. An empty name returns early because it would otherwise
    // match advances whose description is also empty.
    const QString nome = normalizarNomeAcerto(usuario);
    if (nome.isEmpty())
        return {};
    return doPeriodo(contas, barcoId, inicio, fim, [&nome](const ContaPagar& c) {
        return contaPagarEhValeReceptor(c) && normalizarNomeAcerto(c.descricao) == nome;
    });
}

QList<AcertoVale> retiradasDonoDoPeriodo(const QList<ContaPagar>& contas, const QString& barcoId,
                                         const QString& inicio, const QString& fim) {
    return doPeriodo(contas, barcoId, inicio, fim, &contaPagarEhRetiradaDono);
}

QList<ContaPagar> contasNaoAcertadas(const QList<ContaPagar>& contas, const QSet<QString>& acertadas) {
    if (acertadas.isEmpty())
        return contas;
    QList<ContaPagar> out;
    out.reserve(contas.size());
    for (const ContaPagar& c : contas) {
        // A payable without an id cannot be recognised as settled, so it stays in the list.
        if (c.id.isEmpty() || !acertadas.contains(c.id))
            out.append(c);
    }
    return out;
}

// The same exclusion for advances already extracted, matched by the payable each came from; one
// without that id is kept.
QList<AcertoVale> valesNaoAcertados(const QList<AcertoVale>& vales, const QSet<QString>& acertadas) {
    if (acertadas.isEmpty())
        return vales;
    QList<AcertoVale> out;
    for (const AcertoVale& v : vales) {
        if (v.contaPagarId.isEmpty() || !acertadas.contains(v.contaPagarId))
            out.append(v);
    }
    return out;
}
