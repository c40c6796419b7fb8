#pragma once

#include "features/ajustes/presentation/sheets/registro_sheet.h"
#include "features/cadastros/data/cadastro_items.h"

// A payment method's sheet: its name. Its own class so that the sheet can be found by its kind
// (findChild<PagamentoSheet*>), which takes a class the meta-object compiler has seen.
class PagamentoSheet : public RegistroSheet<PagamentoItem> {
    Q_OBJECT
    using RegistroSheet::RegistroSheet;
};

template <> FormaSheet<PagamentoItem> formaSimples<PagamentoItem>();
