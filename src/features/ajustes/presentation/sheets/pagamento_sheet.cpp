/*
 * Describes the payment method form for RegistroSheet, whose single field is a name of up to 50
 * characters.
 */
#include "features/ajustes/presentation/sheets/pagamento_sheet.h"

template <> FormaSheet<PagamentoItem> formaSimples<PagamentoItem>() {
    return {QStringLiteral("PagamentoSheet"),
            QStringLiteral("Nova Forma de Pagamento"),
            QStringLiteral("Editar Pagamento"),
            {campos_sheet::campoTexto("nome", "Nome (ex: PIX)", &PagamentoItem::nome, 50)}};
}

#include "moc_pagamento_sheet.cpp"
