/*
 * Pure lookups over lists handed in: they read loosely typed numbers, count trips and pick the
 * boat to show.
 */
#include "features/home/data/home_figuras.h"

#include "core/json/json_numero.h"

#include <cmath>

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
    // An absent selection differs from any id, so it asks for a write, as does a stale id replaced
    // by the first boat.
    out.escrever = selecionado != out.barco->id;
    return out;
}
