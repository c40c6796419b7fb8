#pragma once

#include "features/ajustes/presentation/sheets/registro_sheet.h"
#include "features/cadastros/data/cadastro_items.h"

// A crew role's sheet: name, description and base salary. Its own class so that the sheet can be found by its
// kind (findChild<FuncaoSheet*>), which takes a class the meta-object compiler has seen.
class FuncaoSheet : public RegistroSheet<FuncaoItem> {
    Q_OBJECT
    using RegistroSheet::RegistroSheet;
};

template <> FormaSheet<FuncaoItem> formaSimples<FuncaoItem>();
