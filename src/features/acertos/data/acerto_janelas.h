#pragma once

#include "core/numeros/dinheiro.h"
#include "features/acertos/data/acerto_persistido.h"
#include "features/acertos/data/acerto_regra.h"
#include "features/acertos/data/acerto_vales.h"
#include "features/acertos/data/acerto_viagens.h"
#include "features/cadastros/data/acerto_config.h"
#include "features/cadastros/data/pescador_item.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// What the settlement engine reads. Each read is of the holder's current value; a holder that is loading or
// has failed reads as empty (no trips, no payables, no records, no allocations, no statement). An
// implementation over a holder reader also watches each holder it reads, so the caller is rebuilt when any
// changes. "Now" comes from here too, never from the machine's clock.
class AcertoLeitor {
public:
    virtual ~AcertoLeitor() = default;
    virtual QDateTime agora() const = 0;
    virtual AcertoConfigMap configuracoes() const = 0; // by boat name
    virtual QList<Viagem> viagens() const = 0;         // every trip of the organisation
    virtual QList<ContaPagar> contasPagar() const = 0; // every payable of the organisation
    virtual QList<AcertoPersistido> acertos(const QString& barcoId) const = 0;
    virtual QList<AcertoTripulacaoPersistido> acertosTripulacao(const QString& barcoId) const = 0;
    virtual QList<AcertoDonoPersistido> acertosDono(const QString& barcoId) const = 0;
    virtual std::optional<QList<BarcoAlocacao>> alocacoes(const QString& barcoNome) const = 0;
    virtual std::optional<QJsonObject> dre(const QString& viagemId) const = 0;
};

// One settlement of a boat, computed. The *Snapshot figures are those stored at closing: 0 or empty when
// none are stored.
struct Acerto {
    QString id;
    QString periodo;
    AcertoStatus status;
    QString dataInicio;
    QString dataFim;
    std::optional<QString> dataFechamento;
    int mesesAcerto = 1;
    QList<AcertoViagem> viagens;
    QList<AcertoVale> vales;
    // The owner's withdrawals paid from dataInicio to dataFim, when the engine read them with the settlement
    // in the same evaluation; none for a settlement built otherwise (the figures then read them from the
    // payables).
    std::optional<QList<AcertoVale>> retiradasDono;
    // The payables an earlier closed settlement of the boat already settled: its close took what was paid
    // up to the day it was closed, past its last trip, where this one's period may start. They stay out of
    // every list this one reads from the payables (advances, withdrawals, receivers' advances).
    QSet<QString> contasJaAcertadas;
    std::optional<QString> acertoPersistidoId;
    std::optional<QString> acertoTripulacaoId;
    std::optional<QString> acertoDonoId;
    Dinheiro saldoTripulacaoAnterior;
    Dinheiro saldoDonoAnterior;
    Dinheiro lucroBrutoSnapshot;
    double pctTripulacaoSnapshot = 0;
    double pctDonoSnapshot = 0;
    Dinheiro valorDonoBrutoSnapshot;
    Dinheiro totalRetiradasDonoSnapshot;
    Dinheiro valorDonoLiquidoSnapshot;
    Dinheiro valorTripulacaoSnapshot;
    Dinheiro totalValesSnapshot;
    Dinheiro saldoTripulacaoSnapshot;
    Dinheiro bonusMestreValor;
    double bonusMestrePartes = 0;
    QJsonObject bonusMestreSnapshot;
    Dinheiro bonusDecimoValor;
    QJsonObject bonusDecimoSnapshot;
};

// The boat's settlements, newest first: the next open one (when every window is closed, or the service holds
// one open), then the windows of viagensPorAcerto trips from the last to the first. Empty when either the
// boat's id or name is empty.
QList<Acerto> acertosCalculadosPorBarco(const AcertoLeitor& leitor, const QString& barcoId,
                                        const QString& barcoNome);

// The settlement whose id or matched record id is acertoId; else the first open one; else the newest.
std::optional<Acerto> acertoSelecionadoCalculado(const AcertoLeitor& leitor, const QString& acertoId,
                                                 const QString& barcoId, const QString& barcoNome);
