#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// The organization's account record of "/conta": the company data the settings screen edits and the moments
// of a requested deletion. The six texts are never null (empty when the service sends nothing).
struct ContaInfo {
    QString nome;
    QString cpfCnpj;
    QString responsavelAdm;
    QString licencaPescaNumero;
    QString licencaPescaValidade;
    QString licencaPescaOrgao;
    std::optional<QDateTime> exclusaoSolicitadaEm;
    std::optional<QDateTime> exclusaoEfetivaEm;
    std::optional<QDateTime> exclusaoEfetivadaEm;

    // A text key holding another kind of value fails the read (JsonReadError); a date that does not parse is
    // none.
    static ContaInfo fromJson(const QJsonObject& o);
    bool operator==(const ContaInfo&) const = default;
};

// The form of the company section, keyed "nome", "cnpj", "resp", "licenca", "validade" and "orgao"; the PUT
// of "/conta" maps it to the record's JSON keys. Texts travel exactly as typed, masks included.
struct EmpresaForm {
    QString nome, cnpj, resp, licenca, validade, orgao;
    QJsonObject toJson() const;
    ContaInfo toContaInfo() const;
    static EmpresaForm of(const ContaInfo& c);
    bool operator==(const EmpresaForm&) const = default;
};
