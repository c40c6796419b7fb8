#pragma once

#include "core/numeros/dinheiro.h"
#include "core/permissions/app_permission.h"
#include "features/acertos/data/acerto_janelas.h"

#include <QList>
#include <optional>

// The one set of figures of a settlement that the detail screen shows, the document prints and the close
// request sends. An open settlement is always computed from the boat's present rule; a closed one takes its
// owner side and its crew side each from what was stored, when it matched such a record.
struct AcertoFiguras {
    QList<AcertoViagem> viagensFechadas; // the worked trips (any status but Aberta)
    Dinheiro totalReceitas;
    Dinheiro totalDespesas;
    Dinheiro lucro;
    AcertoRegraCalculada regra;
    bool usaSnapshotDono = false;
    bool usaSnapshotTripulacao = false;
    double pctDono = 0;
    Dinheiro valorDonoBruto;
    double pctTripulacao = 0;
    Dinheiro valorTripulacao;
    Dinheiro totalVales;
    Dinheiro saldoTripulacao; // this settlement alone, nothing carried in
    QList<AcertoReceptorCalculado> receptores;
    QList<ContaPagar> contas;
    QList<AcertoVale> retiradas;
    Dinheiro totalRetiradas;
    Dinheiro valorDonoLiquido;
    bool podeFechar = false;
    int faltam = 0;
    AcertoRegraCalculada regraExibida;
};

// The statements' totals of a settlement's worked trips (any status but Aberta), summed in the trips' order:
// the one sum the figures show and send and the service checks a close against, to the last bit.
struct TotaisViagensAcerto {
    Dinheiro receitas;
    Dinheiro despesas;
    Dinheiro lucro;
};
TotaisViagensAcerto totaisViagensAcerto(const QList<AcertoViagem>& viagens);

// The user's standing as the close decision needs it; none while the holders have no value.
struct AcertoUsuario {
    std::optional<QString> papel;
    std::optional<PermissionMap> permissoes;
};

AcertoFiguras figurasAcerto(const AcertoLeitor& leitor, const Acerto& acerto, const QString& barcoId,
                            const QString& barcoNome, const AcertoUsuario& usuario);
