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

// The most characters of a boat's length as the boat page takes it.
constexpr int kComprimentoMaxCaracteres = 8;
// What the service would refuse in a typed length in metres, empty when it may be sent (an empty text clears
// the length): digits with "," or "." as the decimal mark, above zero, at most kComprimentoMaxCaracteres
// characters. A length that is no number would show on the boat's row as if it were one.
QString problemaDoComprimento(const QString& texto);
