#include "features/home/data/home_figuras.h"

#include "core/json/json_numero.h"

#include <cmath>

QString fmtK(double valor) {
    // One decimal of the exact thousands, never the rounding of an already rounded text.
    const QString milhares = QString::number(std::abs(valor) / 1000.0, 'f', 1);
    return (valor < 0 ? QStringLiteral("- R$\u00A0") : QStringLiteral("R$\u00A0")) + milhares +
           QLatin1Char('k');
}

double asDoubleHome(const QJsonValue& valor) {
    return jsonnum::ouZero(valor);
}

int nViagensEmFluxo(const QList<Viagem>& viagens, const std::optional<QString>& barcoId) {
    int n = 0;
    for (const Viagem& v : viagens)
        if (viagemAbertaOuEmFluxo(v.status) && (!barcoId || v.barcoId == *barcoId))
            ++n;
    return n;
}

BarcoDoPainel barcoDoPainel(const QList<Barco>& barcos, const std::optional<QString>& selecionado) {
    if (barcos.isEmpty())
        return {};
    const QString procurado = selecionado.value_or(barcos.first().id);
    BarcoDoPainel out;
    out.barco = barcos.first();
    for (const Barco& b : barcos)
        if (b.id == procurado) {
            out.barco = b;
            break;
        }
    out.escrever = selecionado != out.barco->id;
    return out;
}
