#pragma once

#include "features/ajustes/presentation/sheets/ajuste_sheet.h"
#include "features/cadastros/data/acerto_config.h"

// One band of the master's bonus; the trigger is a percentage of the goal under the metric "meta", else
// money.
class FaixaSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = AcertoFaixa;
    FaixaSheet(QWidget* context, QString metrica, std::optional<AcertoFaixa> faixa);
    std::optional<AcertoFaixa> resultado() const { return m_resultado; }

private:
    std::optional<AcertoFaixa> m_resultado;
};
