#pragma once

#include "features/ajustes/presentation/sheets/registro_sheet.h"
#include "features/cadastros/data/cadastro_items.h"

// A supplier's sheet: name, contact, payment method and notes.
class FornecedorSheet final : public RegistroSheet<FornecedorItem> {
    Q_OBJECT
public:
    // `formas`: the payment-method names offered; the supplier's own method is added when missing.
    FornecedorSheet(QWidget* context, std::optional<FornecedorItem> item, QStringList formas);
    QString forma() const { return escolha(QStringLiteral("forma")); }
};
