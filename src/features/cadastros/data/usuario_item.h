#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// A user of the organization as the settings screen lists it. `perfil` is the profile's display label;
// `senha` holds only what the user typed in the user sheet: a "senha" in an answer is never read.
struct UsuarioItem {
    std::optional<QString> id;
    std::optional<QString> perfilCodigo;
    QString nome;
    QString login;
    QString perfil;
    QString senha;
    bool ativo = true;
    bool isAccountOwner = false;
    bool primeiroAcesso = false;
    std::optional<QString> pinAtivacao;

    // Strict about kinds: a text field holding another kind, or a flag that is not a boolean, fails.
    static UsuarioItem fromJson(const QJsonObject& o);
    bool operator==(const UsuarioItem&) const = default;
};

// An access profile; the code "admin" is the main administrator.
struct PerfilItem {
    std::optional<QString> id;
    std::optional<QString> codigo;
    QString nome;
    bool ativo = true;

    static PerfilItem fromJson(const QJsonObject& o);
    bool operator==(const PerfilItem&) const = default;
};

// The label of a profile code: "admin" → "Admin Principal", "socio" → "Receptor", … ; others unchanged.
QString displayPerfil(const QString& codigo);
// The profile's name trimmed, else its code trimmed.
QString perfilDisplay(const PerfilItem& p);
// Active, not the main administrator, and saved: the permission editor may offer it.
bool perfilPermissaoDisponivel(const PerfilItem& p);
// The code "admin", trimmed and in any case.
bool perfilEhAdminPrincipal(const PerfilItem& p);
// The service's profile id form (8-4-4-4-12 hexadecimal digits, nothing around it).
bool perfilIdValido(const QString& id);

// The profile code sent for a user: its code; else the code of the first profile named exactly as its label;
// else by its label ("Admin Principal" → "admin", "Receptor" or "Sócio" → "socio", …); else the label
// trimmed and lower-cased.
QString codigoPerfilUsuario(const UsuarioItem& u, const QList<PerfilItem>& perfis);
// The profiles the user sheet offers: the active ones but the main administrator, plus the user's own.
QList<PerfilItem> perfisParaUsuario(const std::optional<UsuarioItem>& u, const QList<PerfilItem>& perfis);
// The user's row without the activation PIN, which only the invitation shows.
UsuarioItem semPin(UsuarioItem u);

// App-store links appended to an invitation; empty by default.
struct LojasConvite {
    QString ios;
    QString android;
};
// The invitation text: the login and the activation PIN. The password is never in it: the text goes to the
// clipboard and into a messaging app's link.
QString montarMensagemConvite(const QString& pin, const QString& login, const LojasConvite& lojas = {});
// The messaging app's share address ("https://wa.me/"); "?text=" and the text percent-encoded follow.
QString whatsAppShareBase();
QUrl linkWhatsApp(const QString& mensagem, const QString& base = whatsAppShareBase());
