#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// A fisherman of the organization. Text fields are strict about kind; shares and salary accept any JSON value
// and keep its text form, parsed only where computed.
struct PescadorItem {
    std::optional<QString> id;
    std::optional<QString> barcoId;
    std::optional<QString> funcaoId;
    QString nome;
    QString funcao;
    QString partes;
    QString doc;
    QString telefone;
    QString salario;
    bool ativo = true;

    static PescadorItem fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    bool operator==(const PescadorItem&) const = default;
};

// The write body: "documento" and "salario_base" instead of the keys that are read, numbers for shares and
// salary; the shares only when typed, the salary always (0 when empty).
QJsonObject pescadorPayload(const PescadorItem& p);

// One fisherman in the crew of one boat with a number of shares, held as typed ("1,5" stays "1,5").
struct BarcoAlocacao {
    std::optional<QString> id;
    std::optional<QString> barcoId;
    std::optional<QString> pescadorId;
    std::optional<QString> funcaoId;
    QString pescador;
    QString funcao;
    QString partes;

    static BarcoAlocacao fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    bool operator==(const BarcoAlocacao&) const = default;
};

QJsonObject alocacaoCreatePayload(const BarcoAlocacao& a);
QJsonObject alocacaoUpdatePayload(const BarcoAlocacao& a);
