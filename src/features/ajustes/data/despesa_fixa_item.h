#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// A fixed monthly expense of one boat; the amount and the due day are held as the service sent them.
struct DespesaFixaItem {
    std::optional<QString> id;
    std::optional<QString> barcoId;
    std::optional<QString> fornecedorId;
    QString nome;
    QString valor;
    QString fornecedor;
    QString dia;
    bool ativo = true;

    static DespesaFixaItem fromJson(const QJsonObject& o);
    // "dia" as held and "dia_vencimento" as the day read as an integer, null when it is not one.
    QJsonObject toJson() const;
    bool operator==(const DespesaFixaItem&) const = default;
};
