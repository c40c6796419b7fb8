#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// A reserve box of one boat: a named money pot with a type and an opening balance held as the service sent
// it.
struct CaixaReservaItem {
    std::optional<QString> id;
    std::optional<QString> barcoId;
    QString nome;
    QString tipo;
    QString saldoInicial;
    bool ativo = true;

    static CaixaReservaItem fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    bool operator==(const CaixaReservaItem&) const = default;
};

// The types offered when editing; a type read from the service outside this list is kept and sent back.
QStringList caixaReservaTipos();

QJsonObject caixaReservaPayload(const CaixaReservaItem& c);
