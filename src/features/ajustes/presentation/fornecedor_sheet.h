#pragma once

#include "features/cadastros/data/cadastro_items.h"
#include "features/ajustes/presentation/registro_sheet.h"

// A supplier's sheet: name, contact, payment method and notes.
class FornecedorSheet final : public RegistroSheet<FornecedorItem> {
    Q_OBJECT
public:
    // `formas`: the payment-method names offered; the supplier's own method is added when missing.
    FornecedorSheet(QWidget* context, std::optional<FornecedorItem> item, QStringList formas);
    QString forma() const { return escolha(QStringLiteral("forma")); }
};
