#pragma once

#include "features/ajustes/presentation/sheets/registro_sheet.h"
#include "features/cadastros/data/cadastro_items.h"

// A fish species' sheet: its name; unit, default price and the active flag pass through. Its own class so
// that the sheet can be found by its kind (findChild<PeixeSheet*>), which takes a class the meta-object
// compiler has seen.
class PeixeSheet : public RegistroSheet<PeixeItem> {
    Q_OBJECT
    using RegistroSheet::RegistroSheet;
};

template <> FormaSheet<PeixeItem> formaSimples<PeixeItem>();
