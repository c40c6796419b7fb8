/*
 * Describes the buyer form for RegistroSheet: its object name, both titles and the shared contact
 * fields.
 */
#include "features/ajustes/presentation/sheets/comprador_sheet.h"

template <> FormaSheet<CompradorItem> formaSimples<CompradorItem>() {
    return {QStringLiteral("CompradorSheet"), QStringLiteral("Novo Comprador"),
            QStringLiteral("Editar Comprador"), campos_sheet::camposDeContato<CompradorItem>()};
}

#include "moc_comprador_sheet.cpp"
