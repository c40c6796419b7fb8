#pragma once

#include "features/ajustes/presentation/sheets/ajuste_sheet.h"

class QLabel;

// The new password with which a user's activation PIN is made again; returned exactly as typed.
class RegenerarPinSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = QString;
    explicit RegenerarPinSheet(QWidget* context);
    std::optional<QString> resultado() const { return m_resultado; }
    QString erro() const;
    void salvar();

private:
    std::optional<QString> m_resultado;
    QLabel* m_erro = nullptr;
};
