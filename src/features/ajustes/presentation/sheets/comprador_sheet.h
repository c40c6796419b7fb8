#pragma once

#include "features/ajustes/presentation/sheets/registro_sheet.h"
#include "features/cadastros/data/cadastro_items.h"

// A buyer's sheet: name and contact. Its own class so that the sheet can be found by its kind
// (findChild<CompradorSheet*>), which takes a class the meta-object compiler has seen.
class CompradorSheet : public RegistroSheet<CompradorItem> {
    Q_OBJECT
    using RegistroSheet::RegistroSheet;
};

template <> FormaSheet<CompradorItem> formaSimples<CompradorItem>();
