/*
 * Picks out of a list of payables the ones that count as advances or withdrawals in a settlement
 * and turns each into a dated amount. The three period functions share one loop, doPeriodo, and
 * differ in the predicate they hand it. For each payable the loop checks the boat, the kind, the
 * discountable amount and the payment day, in that order, and one failed check drops the payable.
 * Category, description, origin and receiver name are compared normalised, while the status and
 * the boat id must match exactly.
 */
#include "features/financeiro/data/acerto_vales.h"

#include "features/financeiro/data/acerto_numeros.h"

#include <QDateTime>
#include <algorithm>
#include <functional>

bool contaPagarEntraNoAcerto(const ContaPagar& c) {
    return c.status == QLatin1String("paga") && c.pagoEm && !c.pagoEm->isEmpty();
}

double valorDescontoContaAcerto(const ContaPagar& c) {
    if (!contaPagarEntraNoAcerto(c) || !(c.valorPago > 0))
        return 0;
    // A negative face value leaves no amount between 0 and it: nothing is discounted.
    if (c.valor < 0)
        return 0;
    // With valor 500, a payment of 620 discounts 500 and one of 200 discounts 200.
    return std::min(c.valorPago, c.valor);
}

namespace {
QString origemNormalizada(const ContaPagar& c) {
    return normalizarNomeAcerto(c.origem.value_or(QString()));
}
} // namespace

bool contaPagarEhValeTripulacao(const ContaPagar& c) {
    // The origin is enough by itself; without it, the category "vale" counts only together with
    // the description "tripulacao".
    return origemNormalizada(c) == QLatin1String("vale_tripulacao") ||
           (normalizarNomeAcerto(c.categoria) == QLatin1String("vale") &&
            normalizarNomeAcerto(c.descricao) == QLatin1String("tripulacao"));
}

bool contaPagarEhValeReceptor(const ContaPagar& c) {
    return origemNormalizada(c) == QLatin1String("vale_usuario") ||
           normalizarNomeAcerto(c.categoria) == QLatin1String("vale do receptor");
}

bool contaPagarEhRetiradaDono(const ContaPagar& c) {
    return origemNormalizada(c) == QLatin1String("retirada_dono") ||
           normalizarNomeAcerto(c.categoria) == QLatin1String("retirada do dono");
}

bool dataDentroDoPeriodo(const QString& data, const QDate& inicio, const QDate& fim) {
    const QString t = data.trimmed();
    QDate dia;
    if (t.size() == 10) {
        dia = QDate::fromString(t, Qt::ISODate);
    } else {
        QDateTime m = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (!m.isValid())
            m = QDateTime::fromString(t, Qt::ISODate);
        // "2024-03-31T22:30:00-03:00" is 01:30 UTC on 1 April, so it falls outside a period that
        // ends on 31 March; the same text without its zone would stay on 31 March.
        if (m.isValid())
            dia = m.timeSpec() == Qt::LocalTime ? m.date() : m.toUTC().date();
    }
    if (!dia.isValid())
        return false;
    // With inicio after fim no day passes.
    return dia >= inicio && dia <= fim;
}

namespace {
QList<AcertoVale> doPeriodo(const QList<ContaPagar>& contas, const QString& barcoId, const QString& inicio,
                            const QString& fim, const std::function<bool(const ContaPagar&)>& doTipo) {
    QList<AcertoVale> out;
    const QDate di = QDate::fromString(inicio.trimmed(), Qt::ISODate);
    const QDate df = QDate::fromString(fim.trimmed(), Qt::ISODate);
    if (!di.isValid() || !df.isValid())
        return out;
    for (const ContaPagar& c : contas) {
        if (!c.barcoId || *c.barcoId != barcoId || !doTipo(c))
            continue;
        const double valor = valorDescontoContaAcerto(c);
        // A payable that is not paid has the amount 0 and stops here, before its date is parsed.
        if (!(valor > 0) || !dataDentroDoPeriodo(c.pagoEm.value_or(QString()), di, df))
            continue;
        out.append(AcertoVale{c.pagoEm.value_or(QString()), c.descricao, valor});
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
    const QString nome = normalizarNomeAcerto(usuario);
    if (nome.isEmpty())
        return {};
    // The capture by reference holds because doPeriodo calls the predicate only while it runs and
    // keeps no copy of it.
    return doPeriodo(contas, barcoId, inicio, fim, [&nome](const ContaPagar& c) {
        return contaPagarEhValeReceptor(c) && normalizarNomeAcerto(c.descricao) == nome;
    });
}

QList<AcertoVale> retiradasDonoDoPeriodo(const QList<ContaPagar>& contas, const QString& barcoId,
                                         const QString& inicio, const QString& fim) {
    return doPeriodo(contas, barcoId, inicio, fim, &contaPagarEhRetiradaDono);
}
