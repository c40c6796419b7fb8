#pragma once

#include "features/cadastros/data/despesa_fixa_item.h"
#include "features/ajustes/presentation/registro_sheet.h"

// A fixed expense's sheet: description, value, supplier and due day. Its own class so that the sheet can be
// found by its kind (findChild<DespesaSheet*>), which takes a class the meta-object compiler has seen.
class DespesaSheet : public RegistroSheet<DespesaFixaItem> {
    Q_OBJECT
    using RegistroSheet::RegistroSheet;
};

template <> FormaSheet<DespesaFixaItem> formaSimples<DespesaFixaItem>();
