/*
 * Moves the account data between JSON, the full record and the editable form. The form's toJson
 * writes the same six keys that ContaInfo::fromJson reads, so a key renamed in one must be renamed
 * in the other. The deletion moments are read into the record and never pass through the form.
 */
#include "features/cadastros/data/conta_info.h"

#include "core/json/json_fields.h"

namespace {
// A missing key, a null, another kind of value and an unreadable date all give none, so a bad
// moment does not fail the whole record.
std::optional<QDateTime> momento(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        return std::nullopt;
    const QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!d.isValid())
        return std::nullopt;
    return d;
}
} // namespace

ContaInfo ContaInfo::fromJson(const QJsonObject& o) {
    ContaInfo c;
    c.nome = jsonfields::text(o, "nome");
    c.cpfCnpj = jsonfields::text(o, "cpf_cnpj");
    c.responsavelAdm = jsonfields::text(o, "responsavel_adm");
    c.licencaPescaNumero = jsonfields::text(o, "licenca_pesca_numero");
    c.licencaPescaValidade = jsonfields::text(o, "licenca_pesca_validade");
    c.licencaPescaOrgao = jsonfields::text(o, "licenca_pesca_orgao");
    c.exclusaoSolicitadaEm = momento(o, "exclusao_solicitada_em");
    c.exclusaoEfetivaEm = momento(o, "exclusao_efetiva_em");
    c.exclusaoEfetivadaEm = momento(o, "exclusao_efetivada_em");
    return c;
}

QJsonObject EmpresaForm::toJson() const {
    return {{"nome", nome},
            {"cpf_cnpj", cnpj},
            {"responsavel_adm", resp},
            {"licenca_pesca_numero", licenca},
            {"licenca_pesca_validade", validade},
            {"licenca_pesca_orgao", orgao}};
}

// The three moments stay empty, so the result differs from a record that holds one, even when all
// six texts match.
ContaInfo EmpresaForm::toContaInfo() const {
    ContaInfo c;
    c.nome = nome;
    c.cpfCnpj = cnpj;
    c.responsavelAdm = resp;
    c.licencaPescaNumero = licenca;
    c.licencaPescaValidade = validade;
    c.licencaPescaOrgao = orgao;
    return c;
}

// Filled by position: the order must follow the form's member declaration, and since all six are
// QString a swap would still compile.
EmpresaForm EmpresaForm::of(const ContaInfo& c) {
    return {c.nome,
            c.cpfCnpj,
            c.responsavelAdm,
            c.licencaPescaNumero,
            c.licencaPescaValidade,
            c.licencaPescaOrgao};
}
