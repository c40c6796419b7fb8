#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// A boat of the organization. Boats are deactivated, never deleted. Reading is strict: a missing required
// value, a number in "ano" or "comprimento_m", or a text in "ativo" fails the read.
struct Barco {
    QString id;
    QString contaId;
    QString nome;
    std::optional<QString> tieRegistro;
    std::optional<QString> ano;
    std::optional<QString> comprimentoM;
    std::optional<QString> fotoUrl;
    bool ativo = true;

    static Barco fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    bool operator==(const Barco&) const = default;
};
