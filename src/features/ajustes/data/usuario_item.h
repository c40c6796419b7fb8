#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// A user of the organization as the settings screen lists it. `perfil` is the profile's display label;
// `senha` holds only what the user typed in the user sheet (the service never answers a password).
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
