#pragma once

#include "features/ajustes/presentation/sheets/registro_sheet.h"
#include "features/cadastros/data/despesa_fixa_item.h"

// A fixed expense's sheet: description, value, supplier and due day. Its own class so that the sheet can be
// found by its kind (findChild<DespesaSheet*>), which takes a class the meta-object compiler has seen.
class DespesaSheet : public RegistroSheet<DespesaFixaItem> {
    Q_OBJECT
    using RegistroSheet::RegistroSheet;
};

template <> FormaSheet<DespesaFixaItem> formaSimples<DespesaFixaItem>();
