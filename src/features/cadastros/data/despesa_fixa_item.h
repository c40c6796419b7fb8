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

// A typed or held amount as the fixed-expense writes send it: only digits, ",", "." and "-" kept; with a
// comma, points are thousands separators. Anything that does not parse gives 0.
double parseMoneyValue(const QString& text);
// Whether the due day can be sent: empty (sent as day 1) or a day of the month, 1 to 31. The service refuses
// any other day, so the sheet refuses it first.
bool diaVencimentoValido(const QString& dia);

// The write bodies: the create carries the boat, the update does not; the day is a whole number, 1 when
// the text is not one.
QJsonObject despesaFixaCreatePayload(const DespesaFixaItem& d);
QJsonObject despesaFixaUpdatePayload(const DespesaFixaItem& d);
