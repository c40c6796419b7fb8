#pragma once

#include "features/cadastros/data/usuario_item.h"
#include "features/ajustes/presentation/ajustes_sheets.h"

#include <QUrl>
#include <functional>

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

// How the invitation opens its link; the desktop's by default (tests put their own).
using ConviteLauncher = std::function<bool(const QUrl&)>;
ConviteLauncher& conviteLauncher();

// Shows an invitation text: copy it, send it through the messaging app's link, close.
class ConviteSheet final : public AppSheet {
    Q_OBJECT
public:
    ConviteSheet(QWidget* context, QString mensagem);
    QString mensagem() const { return m_mensagem; }
    void copiar();
    void abrirWhatsApp();

private:
    QString m_mensagem;
};

// Shows the invitation for a login and its PIN and waits until it is closed.
QCoro::Task<> mostrarConvite(QWidget* context, QString pin, QString login);
