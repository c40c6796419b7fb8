#pragma once

#include "features/ajustes/presentation/sheets/ajuste_sheet.h"
#include "features/cadastros/data/acerto_config.h"

// One receiver of the owner side: a user among those offered and a percentage (normalised by the opener).
class ReceptorSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = AcertoReceptor;
    ReceptorSheet(QWidget* context, QStringList usuarios);
    std::optional<AcertoReceptor> resultado() const { return m_resultado; }
    void selecionarUsuario(const QString& nome);

private:
    QString m_usuario;
    std::optional<AcertoReceptor> m_resultado;
};
