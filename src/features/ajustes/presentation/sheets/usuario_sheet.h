#pragma once

#include "features/ajustes/presentation/sheets/ajuste_sheet.h"
#include "features/cadastros/data/usuario_item.h"

class QLabel;

// The sheets of the users and profiles pages. Like the register sheets they never call the service: they
// close with the record (or the new password) and the opener writes it.

// A user: name, login, profile, password and its confirmation, active flag. A new user needs a password;
// an edited one keeps the stored password when both password fields stay empty.
class UsuarioSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = UsuarioItem;
    UsuarioSheet(QWidget* context, std::optional<UsuarioItem> item, QList<PerfilItem> perfis);
    std::optional<UsuarioItem> resultado() const { return m_resultado; }
    QString perfil() const { return m_perfil; }
    void selecionarPerfil(const QString& label);
    // The error line under the password fields (empty when hidden).
    QString erro() const;
    void salvar();

private:
    std::optional<PerfilItem> perfilSelecionado() const;

    std::optional<UsuarioItem> m_item, m_resultado;
    QList<PerfilItem> m_perfis;
    QString m_perfil;
    QLabel* m_erro = nullptr;
};
