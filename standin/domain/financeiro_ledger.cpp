/*
 * Gives the payables and receivables code its shared rules and bookings: amount checks, inserts of
 * movements and receivables, the undoing of a payable's payments, version checks and the JSON copy
 * of a payable's cheque bundles. Request values are checked first and refused with httpError, then
 * the writes go straight to the store on whatever transaction the caller holds. The booking calls
 * don't update the payable's own paid amount or status, so the caller sets those in the same
 * transaction. The bundle tables are the source and pacotes_json a copy, so a change to bundles
 * must be followed by atualizarPacotesDaConta.
 */
#include "domain/financeiro_ledger.h"

#include "server/http.h"
#include "store/store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace standin::ledger {

std::optional<QString> problemaDoValor(double valor, const QString& rotulo, Sinal sinal) {
    // Comes first because NaN would slip through a plain comparison, and an infinite or huge value
    // has no meaningful cents for the last test.
    if (!std::isfinite(valor) || std::abs(valor) > kValorMaximo)
        return rotulo + QStringLiteral(" passa do limite de 12 dígitos inteiros.");
    // Zero fails here but passes under NaoNegativo, which is how montarPacote accepts a bundle
    // with a cash complement of 0.
    if (sinal == Sinal::Positivo && !(valor > 0))
        return rotulo + QStringLiteral(" deve ser maior que zero.");
    if (sinal == Sinal::NaoNegativo && valor < 0)
        return rotulo + QStringLiteral(" não pode ser negativo.");
    // A value sent as cents reads back exactly as its cents over 100; 0,001 or 12,345 do not.
    if (centavos(valor) != valor)
        return rotulo + QStringLiteral(" deve ter no máximo duas casas decimais.");
    return std::nullopt;
}

double valorDoCorpo(const QJsonValue& v, const QString& rotulo, Sinal sinal) {
    if (!v.isDouble())
        throw httpError(422, rotulo + QStringLiteral(" deve ser um número."));
    const double valor = v.toDouble();
    if (const auto problema = problemaDoValor(valor, rotulo, sinal))
        throw httpError(422, *problema);
    return valor;
}

// Stores m.valor as given, without rounding. The reference pair is what later finds the row again:
// desfazerPagamentosDaConta deletes by 'conta_pagar' and the payable's id, so a payment booked
// without them would survive a reopening.
QString lancarMovimento(Store& store, const NovoMovimento& m) {
    const QString id = store.newId();
    // An absent optional becomes a null QVariant, stored as NULL. For origem that matters:
    // kSqlCaixaPrincipal reads NULL as the main box.
    auto opt = [](const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); };
    store.exec(
        QStringLiteral("INSERT INTO movimentos_caixa (id, conta_id, barco_id, tipo, valor, descricao, data, "
                       "origem, fornecedor_id, referencia_tipo, referencia_id) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, m.contaId, m.barcoId, m.tipo, m.valor, m.descricao, m.data, opt(m.origem), opt(m.fornecedorId),
         opt(m.referenciaTipo), opt(m.referenciaId)});
    return id;
}

// The status is always 'aberta', even when the due date is already past; statusEmAberto is not
// consulted here.
QString inserirContaReceber(Store& store, const NovaContaReceber& c) {
    const QString id = store.newId();
    auto opt = [](const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); };
    store.exec(
        QStringLiteral("INSERT INTO contas_receber (id, conta_id, barco_id, categoria, descricao, valor, "
                       "vencimento, status, comprador_id, comprador_nome, venda_id) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, 'aberta', ?, ?, ?)"),
        {id, c.contaId, c.barcoId, c.categoria, c.descricao, c.valor, opt(c.vencimento), opt(c.compradorId),
         opt(c.compradorNome), opt(c.vendaId)});
    return id;
}

// An exact match on the same three names that kSqlCaixaPrincipal excludes; the two lists must
// change together. An empty origem counts as the main box.
bool origemDeCaixaReserva(const QString& origem) {
    return origem == QLatin1String("caixa_13") || origem == QLatin1String("caixa_ferias") ||
           origem == QLatin1String("caixa_manutencao");
}

void exigirPagavelPeloCaixa(const QString& origemDaConta) {
    if (origemDeCaixaReserva(origemDaConta))
        throw httpError(
            409,
            QStringLiteral("Esta conta foi paga pela caixa de reserva ao aprovar a despesa; ela não "
                           "recebe pagamento do caixa. Para corrigi-la, altere ou exclua a despesa."),
            QJsonObject{{QStringLiteral("error"), QStringLiteral("conta_da_reserva")}});
}

void desfazerPagamentosDaConta(Store& store, const QString& contaPagarId) {
    // A credit left by a paid bundle may already have paid another payable.
    const int creditosUsados =
        store
            .scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM caixa_cheques WHERE status <> 'carteira' AND "
                        "origem_pacote_id IN (SELECT id FROM pacotes_cheque WHERE conta_pagar_id = ?)"),
                    {contaPagarId})
            .toInt();
    // Counts any credit no longer in 'carteira', so one merely put aside in an unpaid bundle
    // blocks the undoing too. The check precedes the writes, so a refusal leaves nothing changed.
    if (creditosUsados > 0)
        throw httpError(
            409, QStringLiteral("O saldo positivo do pacote desta conta já foi usado em outra conta."));
    // A payable of 100 paid with cheques of 120 left a credit of 20. The cheques return whole
    // below, so keeping that credit would leave 140 in the wallet.
    store.exec(QStringLiteral("DELETE FROM caixa_cheques WHERE origem_pacote_id IN "
                              "(SELECT id FROM pacotes_cheque WHERE conta_pagar_id = ?)"),
               {contaPagarId});
    // Frees items of paid and pending bundles alike. This and the delete above find their rows
    // through pacotes_cheque, so the bundles themselves must go after both.
    store.exec(
        QStringLiteral("UPDATE caixa_cheques SET status = 'carteira', pacote_id = NULL WHERE pacote_id IN "
                       "(SELECT id FROM pacotes_cheque WHERE conta_pagar_id = ?)"),
        {contaPagarId});
    store.exec(QStringLiteral("DELETE FROM pacotes_cheque WHERE conta_pagar_id = ?"), {contaPagarId});
    // Covers payments by value and the cash complements of bundles, since lancarSaida books both
    // with this reference.
    store.exec(QStringLiteral("DELETE FROM movimentos_caixa WHERE referencia_tipo = 'conta_pagar' AND "
                              "referencia_id = ?"),
               {contaPagarId});
    atualizarPacotesDaConta(store, contaPagarId);
}

// A body that is not a JSON object ends as a missing version, with the same 422. 3 passes; "3", 0
// and 2.5 do not.
qint64 versaoDoCorpo(const QByteArray& corpo, const QString& semVersao) {
    const QJsonDocument doc = QJsonDocument::fromJson(corpo);
    const QJsonValue v = doc.isObject() ? doc.object().value(QStringLiteral("versao")) : QJsonValue();
    const double n = v.toDouble(-1);
    // Beyond the upper bound a double can no longer tell neighbouring whole numbers apart, so two
    // versions could compare equal.
    if (!v.isDouble() || n < 1 || n > 9007199254740991.0 || n != std::floor(n))
        throw httpError(422, semVersao,
                        QJsonObject{{QStringLiteral("error"), QStringLiteral("versao_ausente")}});
    return qint64(n);
}

// Any difference refuses, higher or lower. The answer carries the current version. The caller must
// hold the store's lock or transaction from reading atual to its own write, as autorizarPagamento
// does.
void exigirVersaoExibida(qint64 atual, qint64 exibida, const QString& mensagem, const QString& codigo) {
    if (atual != exibida)
        throw httpError(409, mensagem,
                        QJsonObject{{QStringLiteral("error"), codigo}, {QStringLiteral("versao"), atual}});
}

// The due day itself still counts as open: due on the 10th, a payable is "vencida" from the 11th.
// An empty or unreadable date gives "aberta".
QString statusEmAberto(const QString& vencimento, const QDate& hoje) {
    const QDate v = QDate::fromString(vencimento, Qt::ISODate);
    return v.isValid() && v < hoje ? QStringLiteral("vencida") : QStringLiteral("aberta");
}

// Rebuilds the whole list from the tables rather than patching it, so it can be called again at no
// risk of duplicates.
void atualizarPacotesDaConta(Store& store, const QString& contaPagarId) {
    QJsonArray pacotes;
    for (const auto& p :
         store.query(QStringLiteral("SELECT * FROM pacotes_cheque WHERE conta_pagar_id = ? ORDER BY seq"),
                     {contaPagarId})) {
        QJsonArray cheques;
        QJsonArray creditos;
        // Paid bundles still list their items, because payment changes the status but keeps
        // pacote_id. A credit left by an excess is linked through origem_pacote_id instead, so it
        // does not appear under the bundle that produced it.
        for (const auto& i :
             store.query(QStringLiteral("SELECT * FROM caixa_cheques WHERE pacote_id = ? ORDER BY seq"),
                         {p.value("id")})) {
            // Keeps NULL as JSON null, distinct from an empty text.
            auto texto = [&](const char* k) {
                const QVariant v = i.value(k);
                return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
            };
            if (i.value("tipo").toString() == QLatin1String("credito_fornecedor"))
                creditos.append(QJsonObject{{"id", i.value("id").toString()},
                                            {"valor", i.value("valor").toDouble()},
                                            {"descricao", i.value("descricao").toString()},
                                            {"fornecedor_id", texto("fornecedor_id")},
                                            {"fornecedor_nome", texto("fornecedor_nome")},
                                            {"origem_pacote_id", texto("origem_pacote_id")}});
            else
                cheques.append(QJsonObject{{"id", i.value("id").toString()},
                                           {"numero_cheque", i.value("numero_cheque").toString()},
                                           {"valor", i.value("valor").toDouble()},
                                           {"vencimento", i.value("vencimento").toString()},
                                           {"descricao", i.value("descricao").toString()},
                                           {"comprador_nome", texto("comprador_nome")}});
        }
        // Same conversion for the bundle's row; a null pago_em marks a bundle still waiting to be
        // paid.
        auto texto = [&](const char* k) {
            const QVariant v = p.value(k);
            return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
        };
        pacotes.append(QJsonObject{{"id", p.value("id").toString()},
                                   {"conta_pagar_id", contaPagarId},
                                   {"fornecedor_id", texto("fornecedor_id")},
                                   {"barco_id", texto("barco_id")},
                                   {"complemento_dinheiro", p.value("complemento_dinheiro").toDouble()},
                                   {"total_cheques", p.value("total_cheques").toDouble()},
                                   {"total_creditos", p.value("total_creditos").toDouble()},
                                   {"total_pacote", p.value("total_pacote").toDouble()},
                                   {"pago_em", texto("pago_em")},
                                   {"cheques", cheques},
                                   {"creditos", creditos}});
    }
    // Without bundles this writes exactly "[]", the text excluir compares with before deleting a
    // payable; an indented format would make it refuse them all.
    store.exec(QStringLiteral("UPDATE contas_pagar SET pacotes_json = ? WHERE id = ?"),
               {QString::fromUtf8(QJsonDocument(pacotes).toJson(QJsonDocument::Compact)), contaPagarId});
}

} // namespace standin::ledger
