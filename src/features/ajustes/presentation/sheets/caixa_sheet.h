#pragma once

#include "features/ajustes/presentation/sheets/registro_sheet.h"
#include "features/cadastros/data/caixa_reserva_item.h"

// A cash box or reserve's sheet: name, kind and opening balance. Its own class so that the sheet can be found
// by its kind (findChild<CaixaSheet*>), which takes a class the meta-object compiler has seen.
class CaixaSheet : public RegistroSheet<CaixaReservaItem> {
    Q_OBJECT
    using RegistroSheet::RegistroSheet;
};

template <> FormaSheet<CaixaReservaItem> formaSimples<CaixaReservaItem>();
