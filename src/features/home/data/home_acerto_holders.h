#pragma once

#include "core/state/provider.h"
#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/home/data/home_acerto_painel.h"

#include <QDateTime>
#include <QList>
#include <optional>

// The settlement cards' readings of one boat, computed over the engine's holder reader: each rebuilds when
// trips, statements, payables, stored records, configuration or allocations change. `completo` is false
// while an input has not answered; `falhas` lists the inputs whose read failed (the card then shows the
// failure, never its "no settlement" text). Keyed by chaveBarcoHome.

struct HomeAcertoLeitura {
    std::optional<AcertoPainelData> painel;
    QList<AcertoDonoItem> donoItens;
    QList<AcertoTripulacaoItem> tripulacaoItens;
    bool completo = false;
    QList<AcertoEntradaFalha> falhas;
    QDateTime agora;
};

struct HomeBonusLeitura {
    std::optional<Acerto> acerto; // the bonus card's settlement
    BonusMestreCalculo calculo;
    AcertoRegraCalculada regra;
    std::optional<AcertoPdfData> previa; // the preview document, for a settlement without a stored id
    bool completo = false;
    QList<AcertoEntradaFalha> falhas;
};

struct HomeDecimoLeitura {
    DecimoQuartoCalculo calculo;
    bool completo = false;
    QList<AcertoEntradaFalha> falhas;
    QDate hoje;
};

// The key of a boat's readings: its id, name and active flag.
QString chaveBarcoHome(const Barco& barco);

extern const ProviderFamily<HomeAcertoLeitura, QString> homeAcertoLeituraProvider;
extern const ProviderFamily<HomeBonusLeitura, QString> homeBonusLeituraProvider;
extern const ProviderFamily<HomeDecimoLeitura, QString> homeDecimoLeituraProvider;
