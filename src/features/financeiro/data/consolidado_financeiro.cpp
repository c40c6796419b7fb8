#include "features/financeiro/data/consolidado_financeiro.h"

#include "shared/utils/numero_texto.h"

#include <cmath>

namespace consolidado {

double num(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        break;
    }
    // A decimal point whatever the machine's locale; "1.500,75" does not read.
    return numtexto::finito(numtexto::lerC(value.toString().trimmed())).value_or(0);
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
    if (lista.typeId() != QMetaType::QVariantList)
        return l;
    for (const QVariant& e : lista.toList()) {
        if (e.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap m = e.toMap();
        Barco b;
        const QVariant nome = m.value(QStringLiteral("barco"));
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
