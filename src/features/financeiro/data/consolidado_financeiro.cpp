/*
 * Turns the service's loosely typed map into plain money fields and a list of boats. ler reads the
 * totals first and the boats after them, and passes each figure through num, so a bad number costs
 * that one figure and not the whole reading.
 */
#include "features/financeiro/data/consolidado_financeiro.h"

#include "core/json/json_numero.h"

#include <cmath>

namespace consolidado {

double num(const QVariant& value) {
    return jsonnum::ouZero(value);
}

Leitura ler(const QVariantMap& map) {
    Leitura l;
    const QVariant totaisV = map.value(QStringLiteral("totais"));
    const QVariantMap totais = totaisV.typeId() == QMetaType::QVariantMap ? totaisV.toMap() : QVariantMap{};
    l.receitas = Dinheiro(num(totais.value(QStringLiteral("receitas"))));
    l.aReceber = Dinheiro(num(totais.value(QStringLiteral("a_receber"))));
    l.aPagar = Dinheiro(num(totais.value(QStringLiteral("a_pagar"))));
    l.resultado = Dinheiro(num(totais.value(QStringLiteral("resultado"))));
    const QVariant lista = map.value(QStringLiteral("por_barco"));
    // The totals already read are kept when the list is missing or of another type.
    if (lista.typeId() != QMetaType::QVariantList)
        return l;
    for (const QVariant& e : lista.toList()) {
        if (e.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap m = e.toMap();
        Barco b;
        const QVariant nome = m.value(QStringLiteral("barco"));
        // A boat without a name stays in the list with an empty one, so its figures still show.
        b.barco = nome.isNull() ? QString() : nome.toString();
        b.receita = Dinheiro(num(m.value(QStringLiteral("receita"))));
        b.lucro = Dinheiro(num(m.value(QStringLiteral("lucro"))));
        // A count that is not a number reads 0.
        b.viagens = int(std::trunc(num(m.value(QStringLiteral("viagens")))));
        l.porBarco.append(b);
    }
    return l;
}

} // namespace consolidado
