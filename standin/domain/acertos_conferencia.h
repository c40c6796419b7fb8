#pragma once

#include "core/numeros/dinheiro.h"
#include "features/acertos/data/acerto_viagens.h"
#include "features/cadastros/data/acerto_config.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace standin {
class Store;
namespace acertos {

// A boat's settlement settings as stored, or the default record for a boat without any.
AcertoConfig configDoBarco(Store& store, const QString& contaId, const QString& barcoId);

// What the service holds about one close: the boat's settings, the trips in the body's order with their
// statements' results and crew rows, and the owner's balance carried in from the last closed settlement.
struct FechamentoGuardado {
    QString contaId;
    QString barcoId;
    AcertoConfig config;
    QList<Viagem> viagens;
    QList<AcertoViagem> acertoViagens;
    Dinheiro saldoDonoAnterior;
    QDateTime agora; // the service's clock, in the company's zone
};

// Every figure of a close body the service can work out from what it holds, as the client works it out:
// the statements' totals, the sides (split from those totals) and the receivers from the boat's settings, the
// parts, the balances, the carried owner balance's parts, the trips' numbers, results, dates and crew, the
// months and the label, the period, and the advances and withdrawals paid in it. The first figure that
// differs is refused (422, naming it).
void conferirFechamento(Store& store, const FechamentoGuardado& guardado, const QJsonObject& body);

} // namespace acertos
} // namespace standin
