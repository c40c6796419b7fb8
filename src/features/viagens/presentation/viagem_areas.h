#pragma once

#include "features/viagens/data/models/viagem_status.h"

#include <QList>
#include <QString>
#include <optional>

// The five areas of a trip on its detail screen and their state for the trip's status.

enum class AreaCor { Neutra, Laranja, Verde, Azul };

struct AreaViagem {
    QString titulo;
    QString subtitulo;
    QString estado; // "Bloqueado", "Abrir", "Fechada", …
    AreaCor cor;
    std::optional<QString> destino; // the path pushed on a tap, with the trip id in place; none: inert
};

QList<AreaViagem> areasDaViagem(const ViagemStatus& status, const QString& viagemId);

// The amber palette marks the steps between production and the financial close.
bool statusPaletaAmbar(const ViagemStatus& status);
