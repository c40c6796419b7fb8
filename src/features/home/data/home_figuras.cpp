#include "features/home/data/home_figuras.h"

#include <cmath>

QString fmtK(double valor) {
    // One decimal of the exact thousands, never the rounding of an already rounded text.
    const QString milhares = QString::number(std::abs(valor) / 1000.0, 'f', 1);
    return (valor < 0 ? QStringLiteral("-\u00A0R$\u00A0") : QStringLiteral("R$\u00A0")) + milhares +
           QLatin1Char('k');
}

double asDoubleHome(const QJsonValue& valor) {
    if (valor.isDouble())
        return valor.toDouble();
    QString texto;
    if (valor.isNull() || valor.isUndefined())
        texto = QStringLiteral("null");
    else if (valor.isBool())
        texto = valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else
        texto = valor.toString();
    bool ok = false;
    const double lido = texto.trimmed().toDouble(&ok); // QString::toDouble reads the C locale
    return ok && std::isfinite(lido) ? lido : 0.0;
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
