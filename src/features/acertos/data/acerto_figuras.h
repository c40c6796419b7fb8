#pragma once

#include "core/permissions/app_permission.h"
#include "features/acertos/data/acerto_janelas.h"

#include <QList>
#include <optional>

// The one set of figures of a settlement that the detail screen shows, the document prints and the close
// request sends. An open settlement is always computed from the boat's present rule; a closed one takes its
// owner side and its crew side each from what was stored, when it matched such a record.
struct AcertoFiguras {
    QList<AcertoViagem> viagensFechadas; // the worked trips (any status but Aberta)
    double totalReceitas = 0;
    double totalDespesas = 0;
    double lucro = 0;
    AcertoRegraCalculada regra;
    bool usaSnapshotDono = false;
    bool usaSnapshotTripulacao = false;
    double pctDono = 0;
    double valorDonoBruto = 0;
    double pctTripulacao = 0;
    double valorTripulacao = 0;
    double totalVales = 0;
    double saldoTripulacao = 0; // this settlement alone, nothing carried in
    QList<AcertoReceptorCalculado> receptores;
    QList<ContaPagar> contas;
    QList<AcertoVale> retiradas;
    double totalRetiradas = 0;
    double valorDonoLiquido = 0;
    bool podeFechar = false;
    int faltam = 0;
    AcertoRegraCalculada regraExibida;
};

// The user's standing as the close decision needs it; none while the holders have no value.
struct AcertoUsuario {
    std::optional<QString> papel;
    std::optional<PermissionMap> permissoes;
};

AcertoFiguras figurasAcerto(const AcertoLeitor& leitor, const Acerto& acerto, const QString& barcoId,
                            const QString& barcoNome, const AcertoUsuario& usuario);
