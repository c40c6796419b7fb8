/*
 * Converts the finance records between the service's JSON and typed structs. Each fromJson reads
 * key by key through the small helpers at the top, and the choice of helper sets how strict a
 * field is: required, optional, empty when missing, or a lenient number. Texts that repeat across
 * a list go through sharedText. Writing goes the other way through OrderedJson, which keeps the
 * keys in the order they were put, and nested records are read by records and written by written.
 * Several records are only read and have no toJson here.
 */
#include "features/financeiro/data/financeiro_models.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace jsonfields;

namespace {

QString required(const QJsonObject& o, const char* key) {
    return requiredText(o, QLatin1String(key));
}

std::optional<QString> optional(const QJsonObject& o, const char* key) {
    return optText(o, QLatin1String(key));
}

// Carries absence over, so a payable without a payment date is written with a null "pago_em" and
// not an empty text.
std::optional<QString> textoDaData(const std::optional<DataDoServico>& data) {
    return data ? std::optional(data->texto()) : std::nullopt;
}

// The texts many records of a list repeat, held once (see sharedText).
QString requiredShared(const QJsonObject& o, const char* key) {
    return sharedText(required(o, key));
}

std::optional<QString> optionalShared(const QJsonObject& o, const char* key) {
    return sharedText(optional(o, key));
}

QString orEmpty(const QJsonObject& o, const char* key) {
    return text(o, QLatin1String(key));
}

// Returns a bare double, for percentages; amounts of money go through lenientDinheiro below.
double lenient(const QJsonObject& o, const char* key) {
    return lenientNumber(o.value(QLatin1String(key)));
}

Dinheiro lenientDinheiro(const QJsonObject& o, const char* key) {
    return Dinheiro(lenient(o, key));
}

// A list every element of which must be an object read by R::fromJson; `absentIsEmpty` says whether a
// missing key or null gives an empty list or fails the read.
template <class R> QList<R> records(const QJsonObject& o, const char* key, bool absentIsEmpty) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (absentIsEmpty && (v.isUndefined() || v.isNull()))
        return {};
    const QJsonArray array = requireArray(v, QLatin1String(key));
    QList<R> out;
    out.reserve(array.size());
    // Elements are not skipped: one that is not an object goes to requireObject like the rest, so
    // a list is never quietly shortened.
    for (const QJsonValue& element : array)
        out.append(R::fromJson(requireObject(element, QLatin1String(key))));
    return out;
}

// The counterpart of records: each element becomes an OrderedJson, so nested objects keep their
// key order too.
template <class R> QList<OrderedJson> written(const QList<R>& list) {
    QList<OrderedJson> out;
    out.reserve(list.size());
    for (const R& r : list)
        out.append(r.toJson());
    return out;
}

void appendValue(QByteArray& out, const QJsonValue& v) {
    // A one-element array is the shortest way to have Qt write any scalar with its own escaping.
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // Cuts off the array's brackets: [12.5] has six characters, and the four from index 1 are
    // 12.5.
    out += wrapped.mid(1, wrapped.size() - 2);
}

// A whole number the service may leave out (missing or null).
std::optional<qint64> inteiroOpcional(const QJsonObject& o, const char* key) {
    // Keeps "not sent" apart from 0, which a lenient read alone would not show to the caller.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return lenientInteger(v);
}

} // namespace

// Appends without looking for the key, so each key must be put once: a second put would write it
// twice, while value would go on finding the first. Returning the object itself is what lets
// toJson methods chain their calls.
OrderedJson& OrderedJson::put(const QString& key, const QJsonValue& value) {
    m_entries.append({key, value, {}, false});
    return *this;
}

// An absent text is written as an explicit null and its key stays in the output. A key that must
// be left out has to be skipped by the caller, as is done for "versao".
OrderedJson& OrderedJson::put(const QString& key, const std::optional<QString>& value) {
    return put(key, value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null));
}

OrderedJson& OrderedJson::put(const QString& key, const QList<OrderedJson>& list) {
    // The flag and not the list's content marks the entry as a list, so an empty list is written
    // as [] and not as null.
    m_entries.append({key, {}, list, true});
    return *this;
}

QStringList OrderedJson::keys() const {
    QStringList out;
    for (const Entry& e : m_entries)
        out.append(e.key);
    return out;
}

bool OrderedJson::contains(const QString& key) const {
    for (const Entry& e : m_entries) {
        if (e.key == key)
            return true;
    }
    return false;
}

// Gives one entry as a Qt value. Qt's objects sort their keys, so the order inside list items is
// lost here; only toJson keeps it.
QJsonValue OrderedJson::value(const QString& key) const {
    for (const Entry& e : m_entries) {
        if (e.key != key)
            continue;
        if (!e.isList)
            return e.value;
        QJsonArray array;
        // Each item is written to text and parsed back, which also converts the lists nested
        // inside it. The cost grows with the size of the list.
        for (const OrderedJson& item : e.list)
            array.append(QJsonDocument::fromJson(item.toJson()).object());
        return array;
    }
    // Undefined means the key was never put; a key put without a value comes back as null.
    return QJsonValue(QJsonValue::Undefined);
}

// Builds the text by hand because a QJsonObject would sort the keys. Entries come out in the order
// they were put, and lists call toJson on each item, so nesting of any depth works. Putting
// "valor" 10 and then "id" "a" gives {"valor":10,"id":"a"}.
QByteArray OrderedJson::toJson() const {
    QByteArray out = "{";
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (i > 0)
            out += ',';
        // The key goes through the same writer as the values, so quotes and control characters in
        // it are escaped.
        appendValue(out, QJsonValue(e.key));
        out += ':';
        if (e.isList) {
            out += '[';
            for (qsizetype j = 0; j < e.list.size(); ++j) {
                if (j > 0)
                    out += ',';
                out += e.list[j].toJson();
            }
            out += ']';
        } else {
            appendValue(out, e.value);
        }
    }
    out += '}';
    return out;
}

// A cheque inside a payable's bundle. Its due date is required here, while CaixaCheque below
// accepts a cheque without one.
ContaPagarPacoteCheque ContaPagarPacoteCheque::fromJson(const QJsonObject& o) {
    ContaPagarPacoteCheque c;
    c.id = required(o, "id");
    c.numeroCheque = required(o, "numero_cheque");
    c.valor = lenientDinheiro(o, "valor");
    c.vencimento = required(o, "vencimento");
    c.descricao = required(o, "descricao");
    c.compradorNome = optional(o, "comprador_nome");
    return c;
}

OrderedJson ContaPagarPacoteCheque::toJson() const {
    OrderedJson j;
    j.put(QStringLiteral("id"), id)
        .put(QStringLiteral("numero_cheque"), numeroCheque)
        .put(QStringLiteral("valor"), valor)
        .put(QStringLiteral("vencimento"), vencimento)
        .put(QStringLiteral("descricao"), descricao)
        .put(QStringLiteral("comprador_nome"), compradorNome);
    return j;
}

// Supplier and originating bundle may be absent, and are then written back as null.
ContaPagarPacoteCredito ContaPagarPacoteCredito::fromJson(const QJsonObject& o) {
    ContaPagarPacoteCredito c;
    c.id = required(o, "id");
    c.valor = lenientDinheiro(o, "valor");
    c.descricao = required(o, "descricao");
    c.fornecedorId = optional(o, "fornecedor_id");
    c.fornecedorNome = optional(o, "fornecedor_nome");
    c.origemPacoteId = optional(o, "origem_pacote_id");
    return c;
}

OrderedJson ContaPagarPacoteCredito::toJson() const {
    OrderedJson j;
    j.put(QStringLiteral("id"), id)
        .put(QStringLiteral("valor"), valor)
        .put(QStringLiteral("descricao"), descricao)
        .put(QStringLiteral("fornecedor_id"), fornecedorId)
        .put(QStringLiteral("fornecedor_nome"), fornecedorNome)
        .put(QStringLiteral("origem_pacote_id"), origemPacoteId);
    return j;
}

// The totals are taken as the service sent them and not added up again from the cheques and
// credits, so the two can differ if the service's answer does.
ContaPagarPacote ContaPagarPacote::fromJson(const QJsonObject& o) {
    ContaPagarPacote p;
    p.id = required(o, "id");
    p.contaPagarId = required(o, "conta_pagar_id");
    p.fornecedorId = optional(o, "fornecedor_id");
    p.barcoId = optional(o, "barco_id");
    p.complementoDinheiro = lenientDinheiro(o, "complemento_dinheiro");
    p.totalCheques = lenientDinheiro(o, "total_cheques");
    p.totalCreditos = lenientDinheiro(o, "total_creditos");
    p.totalPacote = lenientDinheiro(o, "total_pacote");
    p.pagoEm = optional(o, "pago_em");
    // A bundle must bring both lists, even if empty; a missing one fails the read of the bundle
    // and with it that of the payable holding it.
    p.cheques = records<ContaPagarPacoteCheque>(o, "cheques", false);
    p.creditos = records<ContaPagarPacoteCredito>(o, "creditos", false);
    return p;
}

OrderedJson ContaPagarPacote::toJson() const {
    OrderedJson j;
    j.put(QStringLiteral("id"), id)
        .put(QStringLiteral("conta_pagar_id"), contaPagarId)
        .put(QStringLiteral("fornecedor_id"), fornecedorId)
        .put(QStringLiteral("barco_id"), barcoId)
        .put(QStringLiteral("complemento_dinheiro"), complementoDinheiro)
        .put(QStringLiteral("total_cheques"), totalCheques)
        .put(QStringLiteral("total_creditos"), totalCreditos)
        .put(QStringLiteral("total_pacote"), totalPacote)
        .put(QStringLiteral("pago_em"), pagoEm)
        .put(QStringLiteral("cheques"), written(cheques))
        .put(QStringLiteral("creditos"), written(creditos));
    return j;
}

// Category, description, boat, supplier and dates repeat over a long list and are shared. The
// payable's own id and the expense id are read without sharing.
ContaPagar ContaPagar::fromJson(const QJsonObject& o) {
    ContaPagar c;
    c.id = required(o, "id");
    c.categoria = requiredShared(o, "categoria");
    c.descricao = requiredShared(o, "descricao");
    c.valor = lenientDinheiro(o, "valor");
    c.valorPago = lenientDinheiro(o, "valor_pago");
    c.saldoPendente = lenientDinheiro(o, "saldo_pendente");
    // A missing due date reads as an empty text, whereas a missing status goes through the
    // required read.
    c.vencimento = sharedText(orEmpty(o, "vencimento"));
    c.status = ContaPagarStatus::fromJson(required(o, "status"));
    c.barcoId = optionalShared(o, "barco_id");
    c.fornecedorId = optionalShared(o, "fornecedor_id");
    c.origem = optionalShared(o, "origem");
    // The seven fields about where the payable came from and who requested and authorised it are
    // gathered in one block, apart from the fields the lists and balances work with.
    ContaPagarTramite t;
    t.despesaId = optional(o, "despesa_id");
    t.competenciaMes = optionalShared(o, "competencia_mes");
    t.despesaFixaMensalId = optionalShared(o, "despesa_fixa_mensal_id");
    t.solicitadoPor = optionalShared(o, "solicitado_por");
    t.solicitadoEm = optional(o, "solicitado_em");
    t.autorizadoPagamentoEm = optional(o, "autorizado_pagamento_em");
    t.autorizadoPagamentoPor = optionalShared(o, "autorizado_pagamento_por");
    // The block is moved from here, so t must not be used below this line.
    c.tramite = BlocoPartilhado<ContaPagarTramite>(std::move(t));
    c.pagoEm = optionalShared(o, "pago_em");
    // Unlike the lists inside a bundle, this one may be missing: a payable without bundles reads
    // as an empty list.
    c.pacotes = records<ContaPagarPacote>(o, "pacotes", true);
    c.versao = inteiroOpcional(o, "versao");
    return c;
}

// Writes the flat form fromJson reads: the fields held in tramite go back among the others under
// their own keys, with "origem" between them. The nesting exists only in memory.
OrderedJson ContaPagar::toJson() const {
    OrderedJson j;
    j.put(QStringLiteral("id"), id)
        .put(QStringLiteral("categoria"), categoria)
        .put(QStringLiteral("descricao"), descricao)
        .put(QStringLiteral("valor"), valor)
        .put(QStringLiteral("valor_pago"), valorPago)
        .put(QStringLiteral("saldo_pendente"), saldoPendente)
        .put(QStringLiteral("vencimento"), vencimento.texto())
        .put(QStringLiteral("status"), status.toJson())
        .put(QStringLiteral("barco_id"), barcoId)
        .put(QStringLiteral("fornecedor_id"), fornecedorId)
        .put(QStringLiteral("despesa_id"), tramite->despesaId)
        .put(QStringLiteral("origem"), origem)
        .put(QStringLiteral("competencia_mes"), tramite->competenciaMes)
        .put(QStringLiteral("despesa_fixa_mensal_id"), tramite->despesaFixaMensalId)
        .put(QStringLiteral("solicitado_por"), tramite->solicitadoPor)
        .put(QStringLiteral("solicitado_em"), tramite->solicitadoEm)
        .put(QStringLiteral("autorizado_pagamento_em"), tramite->autorizadoPagamentoEm)
        .put(QStringLiteral("autorizado_pagamento_por"), tramite->autorizadoPagamentoPor)
        .put(QStringLiteral("pago_em"), textoDaData(pagoEm))
        .put(QStringLiteral("pacotes"), written(pacotes));
    // Left out when absent, where the optional texts above are written as null; fromJson reads
    // both forms as none. The double is exact for whole numbers up to 2^53.
    if (versao)
        j.put(QStringLiteral("versao"), double(*versao));
    return j;
}

ContaReceber ContaReceber::fromJson(const QJsonObject& o) {
    ContaReceber c;
    c.id = required(o, "id");
    // May be missing here, while a payable's category is required.
    c.categoria = sharedText(orEmpty(o, "categoria"));
    c.descricao = requiredShared(o, "descricao");
    c.valor = lenientDinheiro(o, "valor");
    c.valorRecebido = lenientDinheiro(o, "valor_recebido");
    c.saldoPendente = lenientDinheiro(o, "saldo_pendente");
    c.creditoGerado = lenientDinheiro(o, "credito_gerado");
    // A receivable can have no due date at all; it stays absent and is written as null, not as an
    // empty text.
    c.vencimento = optionalShared(o, "vencimento");
    c.status = ContaReceberStatus::fromJson(required(o, "status"));
    c.barcoId = optionalShared(o, "barco_id");
    c.compradorId = optionalShared(o, "comprador_id");
    c.compradorNome = optionalShared(o, "comprador_nome");
    c.fornecedorId = optionalShared(o, "fornecedor_id");
    c.fornecedorNome = optionalShared(o, "fornecedor_nome");
    c.vendaId = optional(o, "venda_id");
    c.recebidoEm = optionalShared(o, "recebido_em");
    return c;
}

// Writes every key each time, with null for the absent ones, so the output has the same keys for
// each receivable.
OrderedJson ContaReceber::toJson() const {
    OrderedJson j;
    j.put(QStringLiteral("id"), id)
        .put(QStringLiteral("categoria"), categoria)
        .put(QStringLiteral("descricao"), descricao)
        .put(QStringLiteral("valor"), valor)
        .put(QStringLiteral("valor_recebido"), valorRecebido)
        .put(QStringLiteral("saldo_pendente"), saldoPendente)
        .put(QStringLiteral("credito_gerado"), creditoGerado)
        .put(QStringLiteral("vencimento"), vencimento)
        .put(QStringLiteral("status"), status.toJson())
        .put(QStringLiteral("barco_id"), barcoId)
        .put(QStringLiteral("comprador_id"), compradorId)
        .put(QStringLiteral("comprador_nome"), compradorNome)
        .put(QStringLiteral("fornecedor_id"), fornecedorId)
        .put(QStringLiteral("fornecedor_nome"), fornecedorNome)
        .put(QStringLiteral("venda_id"), vendaId)
        .put(QStringLiteral("recebido_em"), recebidoEm);
    return j;
}

// Type, description and date are required, so a movement lacking one of them is not read as a
// blank row.
MovimentoCaixa MovimentoCaixa::fromJson(const QJsonObject& o) {
    MovimentoCaixa m;
    m.id = required(o, "id");
    m.tipo = requiredShared(o, "tipo");
    m.valor = lenientDinheiro(o, "valor");
    m.descricao = requiredShared(o, "descricao");
    m.data = requiredShared(o, "data");
    m.caixaOrigem = optionalShared(o, "caixa_origem");
    m.origem = optionalShared(o, "origem");
    m.referenciaTipo = optionalShared(o, "referencia_tipo");
    m.referenciaId = optional(o, "referencia_id");
    // Checked before the number is read, so a movement outside a yearly closing keeps no year
    // instead of the year 0.
    const QJsonValue fechamento = o.value(QLatin1String("fechamento_ano"));
    if (!fechamento.isNull() && !fechamento.isUndefined())
        m.fechamentoAno = int(lenientInteger(fechamento));
    return m;
}

OrderedJson MovimentoCaixa::toJson() const {
    OrderedJson j;
    j.put(QStringLiteral("id"), id)
        .put(QStringLiteral("tipo"), tipo)
        .put(QStringLiteral("valor"), valor)
        .put(QStringLiteral("descricao"), descricao)
        .put(QStringLiteral("data"), data)
        .put(QStringLiteral("caixa_origem"), caixaOrigem)
        .put(QStringLiteral("origem"), origem)
        .put(QStringLiteral("referencia_tipo"), referenciaTipo)
        .put(QStringLiteral("referencia_id"), referenciaId);
    // The key appears only for a movement that has a year, which matches how fromJson treats a
    // missing one.
    if (fechamentoAno)
        j.put(QStringLiteral("fechamento_ano"), double(*fechamentoAno));
    return j;
}

// More forgiving than the payable: category, description, date and status read as empty texts when
// missing, and only the expense's id and its boat are required.
Despesa Despesa::fromJson(const QJsonObject& o) {
    Despesa d;
    d.id = required(o, "id");
    d.barcoId = required(o, "barco_id");
    d.viagemId = optional(o, "viagem_id");
    d.fornecedorId = optional(o, "fornecedor_id");
    d.fornecedorNome = optional(o, "fornecedor_nome");
    d.formaPagamentoId = optional(o, "forma_pagamento_id");
    d.formaPagamentoNome = optional(o, "forma_pagamento_nome");
    d.categoria = orEmpty(o, "categoria");
    d.descricao = orEmpty(o, "descricao");
    d.valor = lenientDinheiro(o, "valor");
    d.data = orEmpty(o, "data");
    // A missing status reaches the status reader as an empty text.
    d.status = DespesaStatus::fromJson(orEmpty(o, "status"));
    d.origem = optional(o, "origem");
    d.competenciaMes = optional(o, "competencia_mes");
    d.versao = inteiroOpcional(o, "versao");
    if (const std::optional<qint64> ano = inteiroOpcional(o, "fechamento_ano"))
        d.fechamentoAno = int(*ano);
    return d;
}

CaixaCheque CaixaCheque::fromJson(const QJsonObject& o) {
    CaixaCheque c;
    // A record without "tipo" counts as a cheque.
    c.tipo = text(o, QStringLiteral("tipo"), QStringLiteral("cheque"));
    c.id = required(o, "id");
    c.numeroCheque = required(o, "numero_cheque");
    // Read strictly, unlike the amounts of the other records here, which go through the lenient
    // read.
    c.valor = Dinheiro(strictNumber(o, QStringLiteral("valor")));
    c.vencimento = optional(o, "vencimento");
    c.descricao = required(o, "descricao");
    c.barcoId = optional(o, "barco_id");
    c.compradorNome = optional(o, "comprador_nome");
    c.fornecedorId = optional(o, "fornecedor_id");
    c.fornecedorNome = optional(o, "fornecedor_nome");
    // Not kept, but a value of the wrong kind still means an answer the client does not understand.
    for (const char* key : {"conta_receber_id", "comprador_id", "venda_id", "pacote_id", "origem_pacote_id"})
        optional(o, key);
    return c;
}

// Percentages and amounts are both taken from the answer. No amount is worked out again from its
// percentage, so a stored closing shows the figures it was closed with.
ManutencaoFechamentoPersistido ManutencaoFechamentoPersistido::fromJson(const QJsonObject& o) {
    ManutencaoFechamentoPersistido f;
    f.barcoId = orEmpty(o, "barco_id");
    f.ano = int(lenientInteger(o.value(QLatin1String("ano"))));
    f.saldoAtual = lenientDinheiro(o, "saldo_atual");
    f.saldoProximoAno = lenientDinheiro(o, "saldo_proximo_ano");
    f.pctNovoCaixa = lenient(o, "pct_novo_caixa");
    f.pctDistribuicao = lenient(o, "pct_distribuicao");
    f.pctMestre = lenient(o, "pct_mestre");
    f.pctDono = lenient(o, "pct_dono");
    f.valorNovoCaixa = lenientDinheiro(o, "valor_novo_caixa");
    f.valorDistribuicao = lenientDinheiro(o, "valor_distribuicao");
    f.valorMestre = lenientDinheiro(o, "valor_mestre");
    f.valorDono = lenientDinheiro(o, "valor_dono");
    const QJsonValue snapshot = o.value(QLatin1String("receptores_snapshot"));
    // Lenient where records is strict: anything but an array leaves the snapshot empty, and
    // elements that are not objects are skipped. The objects are kept as plain maps, with no fixed
    // set of fields.
    if (snapshot.isArray()) {
        for (const QJsonValue& element : snapshot.toArray()) {
            if (element.isObject())
                f.receptoresSnapshot.append(element.toObject().toVariantMap());
        }
    }
    f.fechadoEm = orEmpty(o, "fechado_em");
    // Read for the check of kind alone, as in CaixaCheque; the values are dropped.
    for (const char* key : {"id", "conta_id", "status", "fechado_por", "criado_em"})
        optional(o, key);
    return f;
}

// The two cheque keys are sent only when set, so a payment without a cheque goes out with just
// "forma_pagamento" and "valor", not with nulls.
OrderedJson RecebimentoPagamento::toJson() const {
    OrderedJson j;
    j.put(QStringLiteral("forma_pagamento"), formaPagamento).put(QStringLiteral("valor"), valor);
    if (numeroCheque)
        j.put(QStringLiteral("numero_cheque"), *numeroCheque);
    if (vencimentoCheque)
        j.put(QStringLiteral("vencimento_cheque"), *vencimentoCheque);
    return j;
}
