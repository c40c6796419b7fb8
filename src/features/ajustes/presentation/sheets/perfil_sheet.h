#pragma once

#include "features/ajustes/presentation/sheets/ajuste_sheet.h"
#include "features/cadastros/data/usuario_item.h"

// A profile's name and active flag; the main administrator's profile stays active.
class PerfilSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = PerfilItem;
    PerfilSheet(QWidget* context, std::optional<PerfilItem> item);
    std::optional<PerfilItem> resultado() const { return m_resultado; }

private:
    std::optional<PerfilItem> m_item, m_resultado;
};
