#include "features/financeiro/data/financeiro_models.h"

#include <QJsonValue>

namespace {

QString required(const QJsonObject& o, const char* key, const char* record) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        throw FinanceiroReadError(
            QStringLiteral("%1: \"%2\" deve ser um texto").arg(QLatin1String(record), QLatin1String(key)));
    return v.toString();
}

std::optional<QString> optional(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

// Amounts come as numbers or as numeric texts; anything else counts as 0.
double lenient(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

} // namespace

ContaPagar ContaPagar::fromJson(const QJsonObject& o) {
    ContaPagar c;
    c.id = required(o, "id", "ContaPagar");
    c.categoria = required(o, "categoria", "ContaPagar");
    c.descricao = required(o, "descricao", "ContaPagar");
    c.valor = lenient(o, "valor");
    c.valorPago = lenient(o, "valor_pago");
    c.saldoPendente = lenient(o, "saldo_pendente");
    c.vencimento = required(o, "vencimento", "ContaPagar");
    c.status = required(o, "status", "ContaPagar");
    c.barcoId = optional(o, "barco_id");
    c.fornecedorId = optional(o, "fornecedor_id");
    c.despesaId = optional(o, "despesa_id");
    c.origem = optional(o, "origem");
    c.pagoEm = optional(o, "pago_em");
    return c;
}

ContaReceber ContaReceber::fromJson(const QJsonObject& o) {
    ContaReceber c;
    c.id = required(o, "id", "ContaReceber");
    c.categoria = optional(o, "categoria").value_or(QString());
    c.descricao = required(o, "descricao", "ContaReceber");
    c.valor = lenient(o, "valor");
    c.valorRecebido = lenient(o, "valor_recebido");
    c.saldoPendente = lenient(o, "saldo_pendente");
    c.creditoGerado = lenient(o, "credito_gerado");
    c.vencimento = optional(o, "vencimento");
    c.status = required(o, "status", "ContaReceber");
    c.barcoId = optional(o, "barco_id");
    c.compradorId = optional(o, "comprador_id");
    c.compradorNome = optional(o, "comprador_nome");
    c.vendaId = optional(o, "venda_id");
    c.recebidoEm = optional(o, "recebido_em");
    return c;
}

MovimentoCaixa MovimentoCaixa::fromJson(const QJsonObject& o) {
    MovimentoCaixa m;
    m.id = required(o, "id", "MovimentoCaixa");
    m.tipo = required(o, "tipo", "MovimentoCaixa");
    m.valor = lenient(o, "valor");
    m.descricao = required(o, "descricao", "MovimentoCaixa");
    m.data = required(o, "data", "MovimentoCaixa");
    m.caixaOrigem = optional(o, "caixa_origem");
    m.origem = optional(o, "origem");
    m.referenciaTipo = optional(o, "referencia_tipo");
    m.referenciaId = optional(o, "referencia_id");
    return m;
}
