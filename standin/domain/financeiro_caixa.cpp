/*
 * Books manual cash movements for boats, clears cheques and reads the results back as JSON lists
 * or a PDF statement. A write handler checks the permission, then opens one store transaction in
 * which the boat or cheque is looked up and the movement is handed to ledger::lancarMovimento, so
 * a refusal thrown midway leaves no half-done booking. The queries are tied to the caller's
 * conta_id, which comes from the session user and not from the request. No balance is stored here:
 * the statement rebuilds it from the movements on each call. The maintenance closings are only
 * read by these handlers, and schema must have created their table before the list is asked for.
 */
#include "core/clock/clock_providers.h"
#include "domain/financeiro_ledger.h"
#include "domain/relatorios.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/router.h"
#include "server/server.h"
#include "shared/pdf/pdf_theme.h"
#include "store/store.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The main box's manual operations (adjustment, transfer between two boats as one atomic pair, a loan taken
// as an entry plus the open payable of its return), the cheque wallet with clearing, and the maintenance
// box's yearly closings. Every write checks the caller's permission and answers 403, 404, 409 or 422 with a
// Portuguese "message"; resends with one Idempotency-Key are answered by the router's gate.
namespace standin::financeiro_caixa {

namespace {

// The day comes from the request's clock, not from the system's, so a movement and the due-date
// status worked out in the same call agree on what today is. The yyyy-MM-dd form matters: the
// statement sorts and compares days as text.
QString hoje(Request& req) {
    return req.today().toString(Qt::ISODate);
}

double valorPositivo(const QJsonObject& body) {
    return ledger::valorDoCorpo(body.value(QStringLiteral("valor")), QStringLiteral("O valor"));
}

// A missing key, a null and a value that is not a string all give an empty text from toString(),
// so each ends in the same 422 as a blank one. The caller gets the trimmed text, which then goes
// into the movement's description.
QString textoObrigatorio(const QJsonObject& body, const QString& chave, const QString& mensagem) {
    const QString t = body.value(chave).toString().trimmed();
    if (t.isEmpty())
        throw httpError(422, mensagem);
    return t;
}

// The boat's name, when it is one of the caller's organisation.
QString nomeDoBarco(Request& req, const QString& barcoId) {
    // Filtering by conta_id as well as id makes another organisation's boat look the same as one
    // that does not exist. Callers that drop the returned name still need the call: it is their
    // only check that the boat belongs to the caller.
    const QVariant nome =
        req.store().scalar(QStringLiteral("SELECT nome FROM barcos WHERE id = ? AND conta_id = ?"),
                           {barcoId, currentUser(req).contaId});
    if (!nome.isValid() || nome.isNull())
        throw httpError(422, QStringLiteral("Barco não encontrado."));
    return nome.toString();
}

Reply acerto(Request& req) {
    requirePermission(req, "financeiro", "caixa", "acertar");
    const QJsonObject body = req.jsonObject();
    const QString barcoId = requiredText(body, QStringLiteral("barco_id"));
    const QString tipo = body.value(QStringLiteral("tipo")).toString();
    // The comparison is exact, with no trimming or case folding, so "Entrada" is refused. The
    // accepted text is passed on unchanged as the movement's direction; the amount itself carries
    // no sign.
    if (tipo != QLatin1String("entrada") && tipo != QLatin1String("saida"))
        throw httpError(422, QStringLiteral("O tipo deve ser entrada ou saida."));
    const double valor = valorPositivo(body);
    const QString justificativa =
        textoObrigatorio(body, QStringLiteral("justificativa"), QStringLiteral("Informe a justificativa."));
    Store& store = req.store();
    return store.transaction([&] {
        nomeDoBarco(req, barcoId);
        // The values are matched to the movement's fields by position, so the empty optionals hold
        // their places and cannot be dropped. The last two say what caused the movement and which
        // record it belongs to; an adjustment has a cause but no record, hence the empty one at
        // the end.
        const QString id = ledger::lancarMovimento(
            store, {currentUser(req).contaId, barcoId, tipo, valor,
                    QStringLiteral("Acerto de caixa: %1").arg(justificativa), hoje(req), std::nullopt,
                    std::nullopt, QStringLiteral("acerto_caixa"), std::nullopt});
        return jsonReply(QJsonObject{{"ok", true}, {"id", id}}, 201);
    });
}

Reply transferencia(Request& req) {
    requirePermission(req, "financeiro", "caixa", "acertar");
    const QJsonObject body = req.jsonObject();
    const QString origem = requiredText(body, QStringLiteral("barco_origem_id"));
    const QString destino = requiredText(body, QStringLiteral("barco_destino_id"));
    // With the same boat on both sides the pair would cancel itself out in one box and leave two
    // meaningless lines in its statement.
    if (origem == destino)
        throw httpError(422, QStringLiteral("Escolha um barco de destino diferente do barco de origem."));
    const double valor = valorPositivo(body);
    const QString justificativa =
        textoObrigatorio(body, QStringLiteral("justificativa"), QStringLiteral("Informe a justificativa."));
    Store& store = req.store();
    return store.transaction([&] {
        // Both names are read before anything is booked, because each side's description names the
        // other boat. The two lookups also prove that both boats belong to the caller.
        const QString nomeOrigem = nomeDoBarco(req, origem);
        const QString nomeDestino = nomeDoBarco(req, destino);
        const QString contaId = currentUser(req).contaId;
        // One new id is shared by the two movements and is what the caller receives, so the reply
        // identifies the pair and not either movement. A transfer of 250.00 books a "saida" of
        // 250.00 on the origin and an "entrada" of 250.00 on the destination, which together add
        // up to zero.
        const QString transferencia = store.newId();
        // Both sides or neither: the transaction holds them together.
        ledger::lancarMovimento(
            store, {contaId, origem, QStringLiteral("saida"), valor,
                    QStringLiteral("Transferência para %1: %2").arg(nomeDestino, justificativa), hoje(req),
                    std::nullopt, std::nullopt, QStringLiteral("transferencia"), transferencia});
        ledger::lancarMovimento(
            store, {contaId, destino, QStringLiteral("entrada"), valor,
                    QStringLiteral("Transferência de %1: %2").arg(nomeOrigem, justificativa), hoje(req),
                    std::nullopt, std::nullopt, QStringLiteral("transferencia"), transferencia});
        return jsonReply(QJsonObject{{"ok", true}, {"id", transferencia}}, 201);
    });
}

// The money lent enters the boat's main box now; its return is an open payable due on the given date.
Reply emprestimo(Request& req) {
    requirePermission(req, "financeiro", "caixa", "acertar");
    const QJsonObject body = req.jsonObject();
    const QString barcoId = requiredText(body, QStringLiteral("barco_id"));
    const std::optional<QString> fornecedorId = optionalText(body, QStringLiteral("fornecedor_id"));
    const double valor = valorPositivo(body);
    const QString vencimento = body.value(QStringLiteral("vencimento")).toString();
    // The due date is checked before the transaction because it is stored as the text that came
    // and also decides the payable's opening status. A missing date reads as an empty text and is
    // refused here too.
    if (!QDate::fromString(vencimento, Qt::ISODate).isValid())
        throw httpError(422, QStringLiteral("Informe o vencimento (aaaa-mm-dd)."));
    const QString descricao = textoObrigatorio(body, QStringLiteral("descricao"),
                                               QStringLiteral("Informe a origem do empréstimo."));
    Store& store = req.store();
    return store.transaction([&] {
        nomeDoBarco(req, barcoId);
        const QString contaId = currentUser(req).contaId;
        // The supplier is optional: the first test keeps the query from reading an absent id, and
        // a loan without a supplier is stored with a null one. An id that is sent must belong to
        // the same organisation.
        if (fornecedorId &&
            !store.queryOne(QStringLiteral("SELECT id FROM fornecedores WHERE id = ? AND conta_id = ?"),
                            {*fornecedorId, contaId}))
            throw httpError(422, QStringLiteral("Fornecedor não encontrado."));
        // The payable's id is made first because the cash entry booked after it refers to it. For
        // a loan of 5000.00 the boat gets an "entrada" of 5000.00 dated today, and the payable
        // carries the same 5000.00 with the due date sent, so the two records can be matched
        // later.
        const QString contaPagar = store.newId();
        store.exec(
            QStringLiteral("INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, "
                           "vencimento, status, fornecedor_id, origem) "
                           "VALUES (?, ?, ?, 'Empréstimo', ?, ?, ?, ?, ?, 'emprestimo')"),
            {contaPagar, contaId, barcoId, QStringLiteral("Devolução de empréstimo: %1").arg(descricao),
             valor, vencimento, ledger::statusEmAberto(vencimento, req.today()),
             fornecedorId ? QVariant(*fornecedorId) : QVariant()});
        ledger::lancarMovimento(store,
                                {contaId, barcoId, QStringLiteral("entrada"), valor,
                                 QStringLiteral("Empréstimo: %1").arg(descricao), hoje(req), std::nullopt,
                                 fornecedorId, QStringLiteral("emprestimo"), contaPagar});
        return jsonReply(QJsonObject{{"ok", true}, {"conta_pagar_id", contaPagar}}, 201);
    });
}

QJsonValue textoOuNulo(const QVariant& v) {
    // A default QJsonValue is a JSON null, so an empty column reaches the client as null and not
    // as an empty string.
    return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
}

// What the wallet holds now (cheques not yet cleared or bundled, and supplier credits), as one array.
Reply listarCarteira(Request& req) {
    const CurrentUser& user = currentUser(req);
    QString sql = QStringLiteral("SELECT * FROM caixa_cheques WHERE conta_id = ? AND status = 'carteira'");
    Store::Params params{user.contaId};
    // A blank barco_id counts as no filter and lists every boat of the organisation. The clause
    // and its parameter are added together, since the values are bound in the order of the
    // question marks.
    if (const auto barco = req.query(QStringLiteral("barco_id")); barco && !barco->trimmed().isEmpty()) {
        sql += QStringLiteral(" AND barco_id = ?");
        params.push_back(barco->trimmed());
    }
    QJsonArray itens;
    for (const auto& r : req.store().query(sql + QStringLiteral(" ORDER BY seq"), params))
        itens.append(QJsonObject{{"tipo", r.value("tipo").toString()},
                                 {"id", r.value("id").toString()},
                                 {"numero_cheque", r.value("numero_cheque").toString()},
                                 {"valor", r.value("valor").toDouble()},
                                 {"vencimento", textoOuNulo(r.value("vencimento"))},
                                 {"descricao", r.value("descricao").toString()},
                                 {"barco_id", textoOuNulo(r.value("barco_id"))},
                                 {"comprador_nome", textoOuNulo(r.value("comprador_nome"))},
                                 {"fornecedor_id", textoOuNulo(r.value("fornecedor_id"))},
                                 {"fornecedor_nome", textoOuNulo(r.value("fornecedor_nome"))},
                                 {"conta_receber_id", textoOuNulo(r.value("conta_receber_id"))},
                                 {"origem_pacote_id", textoOuNulo(r.value("origem_pacote_id"))}});
    return jsonReply(itens);
}

// A cleared cheque leaves the wallet and its value enters the boat's main box.
Reply compensar(Request& req) {
    requirePermission(req, "painel", "caixa-cheque", "compensar_cheque");
    Store& store = req.store();
    return store.transaction([&] {
        // The cheque is read inside the same transaction that changes it, so the status tested
        // below is the one the update replaces. A repeated call finds "compensado" and gets 409
        // instead of booking the value twice.
        const auto item =
            store.queryOne(QStringLiteral("SELECT * FROM caixa_cheques WHERE id = ? AND conta_id = ?"),
                           {req.param(QStringLiteral("id")), currentUser(req).contaId});
        if (!item)
            throw httpError(404, QStringLiteral("Item do Caixa Cheque não encontrado."));
        if (item->value("tipo").toString() != QLatin1String("cheque"))
            throw httpError(409, QStringLiteral("Um crédito de fornecedor não é compensado."));
        if (item->value("status").toString() != QLatin1String("carteira"))
            throw httpError(409, QStringLiteral("Este cheque já saiu do Caixa Cheque."));
        // The id alone is enough here, as the row was already matched to the caller's organisation
        // above.
        store.exec(
            QStringLiteral("UPDATE caixa_cheques SET status = 'compensado', compensado_em = ? WHERE id = ?"),
            {hoje(req), item->value("id")});
        // The boat, the amount and the number come from the stored cheque; the request supplies
        // only the id. Clearing cheque 357 of 1200.00 books an "entrada" of 1200.00 described as
        // "Cheque compensado: CH 357", and the cheque's id is kept as the movement's reference.
        ledger::lancarMovimento(
            store, {item->value("conta_id").toString(), item->value("barco_id").toString(),
                    QStringLiteral("entrada"), item->value("valor").toDouble(),
                    QStringLiteral("Cheque compensado: CH %1").arg(item->value("numero_cheque").toString()),
                    hoje(req), std::nullopt, std::nullopt, QStringLiteral("caixa_cheque"),
                    item->value("id").toString()});
        return jsonReply(QJsonObject{{"ok", true}});
    });
}

// The boat's closed maintenance years, oldest first.
Reply listarFechamentosManutencao(Request& req) {
    const CurrentUser& user = currentUser(req);
    QString sql = QStringLiteral("SELECT * FROM manutencao_fechamentos WHERE conta_id = ?");
    Store::Params params{user.contaId};
    if (const auto barco = req.query(QStringLiteral("barco_id")); barco && !barco->trimmed().isEmpty()) {
        sql += QStringLiteral(" AND barco_id = ?");
        params.push_back(barco->trimmed());
    }
    QJsonArray itens;
    for (const auto& r : req.store().query(sql + QStringLiteral(" ORDER BY ano, seq"), params)) {
        // The status is a constant because the table has no such column: a row exists only for a
        // closed year. The recipients are stored as JSON text and parsed back here; text that does
        // not hold a JSON array comes out as an empty array.
        QJsonObject o{{"id", r.value("id").toString()},
                      {"conta_id", r.value("conta_id").toString()},
                      {"barco_id", r.value("barco_id").toString()},
                      {"ano", r.value("ano").toInt()},
                      {"status", QStringLiteral("fechado")},
                      {"fechado_em", r.value("fechado_em").toString()},
                      {"receptores_snapshot",
                       QJsonDocument::fromJson(r.value("receptores_snapshot").toString().toUtf8()).array()}};
        // Each name serves both as the column read and as the JSON key, so renaming a column in
        // the schema means changing it here and in what clients read.
        for (const char* k :
             {"saldo_atual", "saldo_proximo_ano", "pct_novo_caixa", "pct_distribuicao", "pct_mestre",
              "pct_dono", "valor_novo_caixa", "valor_distribuicao", "valor_mestre", "valor_dono"})
            o.insert(QLatin1String(k), r.value(k).toDouble());
        itens.append(o);
    }
    return jsonReply(itens);
}

// The statement of a box between two dates as a PDF ("escopo" a boat or "todos" for every boat's main box,
// "origem" "principal" for the main box or a reserve box's origem), rendered with the client's own document
// layer: the balance now, the period's credits, debits and change, and each movement with the balance after
// it (the movements before the period included), as the cash box report shows them.
Reply exportarExtrato(Request& req) {
    relatorios::exigirFormatoA4(req);
    const CurrentUser& user = currentUser(req);
    const QString escopo = req.query(QStringLiteral("escopo")).value_or(QString()).trimmed();
    const bool todos = escopo == QLatin1String("todos");
    const QString nome = todos ? QStringLiteral("Consolidado (todos os barcos)") : nomeDoBarco(req, escopo);
    const QString inicio = req.query(QStringLiteral("data_inicio")).value_or(QString());
    const QString fim = req.query(QStringLiteral("data_fim")).value_or(QString());
    // Both ends are required. The checked texts are later compared with each movement's day as
    // they are, which works because yyyy-MM-dd sorts in calendar order.
    if (!QDate::fromString(inicio, Qt::ISODate).isValid() || !QDate::fromString(fim, Qt::ISODate).isValid())
        throw httpError(422, QStringLiteral("Informe o período (aaaa-mm-dd)."));
    const QString origem = req.query(QStringLiteral("origem")).value_or(QStringLiteral("principal"));
    QString sql = QStringLiteral("SELECT tipo, valor, descricao, data FROM movimentos_caixa WHERE conta_id = ? AND ");
    Store::Params params{user.contaId};
    // The main box is picked by the ledger's own condition, which binds no value, while a reserve
    // box is picked by its origem as a parameter. An origem that matches no movement yields a
    // statement with no lines and a zero balance, not an error.
    if (origem == QLatin1String("principal")) {
        sql += QLatin1String(ledger::kSqlCaixaPrincipal);
    } else {
        sql += QStringLiteral("origem = ?");
        params.push_back(origem);
    }
    if (!todos) {
        sql += QStringLiteral(" AND barco_id = ?");
        params.push_back(escopo);
    }
    const QList<Qt::Alignment> al{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight};
    std::vector<pdf::TableRow> rows{
        PdfTheme::tableHeader({QStringLiteral("Data"), QStringLiteral("Descrição"), QStringLiteral("Valor"),
                               QStringLiteral("Saldo")},
                              al)};
    double saldo = 0, entradas = 0, saidas = 0;
    int n = 0;
    // Held until the method returns, so the rendering below also runs under the store's lock.
    std::lock_guard lock(req.store().mutex());
    // The order decides the balance printed on each line: by day first, then by insertion within
    // the day, whatever time the date may carry.
    for (const auto& m : req.store().query(sql + QStringLiteral(" ORDER BY substr(data, 1, 10), seq"), params)) {
        const bool entrada = m.value("tipo").toString() == QLatin1String("entrada");
        const double valor = m.value("valor").toDouble();
        // The running balance goes through ledger::centavos at every step, while the period's two
        // sums do so only when printed. With +100.00 before the period, -50.00 inside it and
        // +30.00 after it, the one listed line shows a balance of 50.00, the heading shows 80.00
        // as the current balance and the change reads -50.00.
        saldo = ledger::centavos(saldo + (entrada ? valor : -valor));
        const QString dia = m.value("data").toString().left(10);
        // Every movement counts in the balance; only the period's are listed and summed.
        if (dia < inicio || dia > fim)
            continue;
        (entrada ? entradas : saidas) += valor;
        // The counter advances only for listed lines, so the alternate shading stays regular
        // however many movements the period skips: the first line gets false, the second true.
        rows.push_back(PdfTheme::tableDataRow(
            al,
            {PdfTheme::fmtDate(m.value("data").toString()), m.value("descricao").toString(),
             PdfTheme::fmtBrl(entrada ? valor : -valor), PdfTheme::fmtBrl(saldo)},
            {}, false, n++ % 2 == 1));
    }
    // One instant, converted to the company's time zone, feeds both the footer and the "Gerado em"
    // line, so the two cannot differ.
    const QDateTime agora = req.now().toTimeZone(companyTimeZone());
    const PdfImages images = PdfTheme::imagesFromAssets();
    pdf::Document doc;
    doc.addPage(
        {.theme = PdfTheme::pageThemeFromAssets(),
         .footer = PdfTheme::footerBuilder(agora),
         .content = {
             PdfTheme::header(
                 images.icon, images.logo,
                 {QStringLiteral("Período: %1 a %2").arg(PdfTheme::fmtDate(inicio), PdfTheme::fmtDate(fim)),
                  QStringLiteral("Saldo atual: ") + PdfTheme::fmtBrl(saldo),
                  QStringLiteral("Créditos no período: ") + PdfTheme::fmtBrl(ledger::centavos(entradas)) +
                      QStringLiteral(" · Débitos no período: ") + PdfTheme::fmtBrl(ledger::centavos(saidas)),
                  QStringLiteral("Gerado em ") + PdfTheme::fmtDateTime(agora)},
                 nome, QStringLiteral("Extrato do caixa")),
             pdf::gap(12),
             // A dd/MM/yyyy date needs 72 points; the closing line shares its row with the card's title.
             PdfTheme::tableCard({{0, pdf::ColumnWidth::fixed(72)},
                                  {1, pdf::ColumnWidth::flex(1)},
                                  {2, pdf::ColumnWidth::fixed(90)},
                                  {3, pdf::ColumnWidth::fixed(90)}},
                                 std::move(rows), PdfTheme::textBody,
                                 QStringLiteral("Variação: ") + PdfTheme::fmtBrl(ledger::centavos(entradas - saidas)),
                                 QStringLiteral("Movimentações"))}});
    return bytesReply(doc.save(), "application/pdf");
}

} // namespace

void schema(Store& store) {
    // Every statement is conditional, so running it again on an existing database changes nothing.
    // For the same reason a column added to this text does not reach a table that already exists;
    // that takes an ALTER TABLE. The index follows the closings list filtered by boat, and it
    // allows several rows for one year, which the list then orders by seq.
    store.execScript(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS manutencao_fechamentos (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    conta_id TEXT NOT NULL,
    barco_id TEXT NOT NULL,
    ano INTEGER NOT NULL,
    saldo_atual REAL NOT NULL,
    saldo_proximo_ano REAL NOT NULL,
    pct_novo_caixa REAL NOT NULL,
    pct_distribuicao REAL NOT NULL,
    pct_mestre REAL NOT NULL,
    pct_dono REAL NOT NULL,
    valor_novo_caixa REAL NOT NULL,
    valor_distribuicao REAL NOT NULL,
    valor_mestre REAL NOT NULL,
    valor_dono REAL NOT NULL,
    receptores_snapshot TEXT NOT NULL DEFAULT '[]',
    fechado_em TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS manutencao_fechamentos_barco ON manutencao_fechamentos(conta_id, barco_id, ano);
)sql"));
}

void routes(Router& router) {
    router.post("/caixa/acertos", &acerto);
    router.post("/caixa/transferencias", &transferencia);
    router.post("/caixa/emprestimos", &emprestimo);
    router.get("/caixa-cheques", &listarCarteira);
    // The ":id" segment is what compensar reads with req.param, so the two names must stay the
    // same.
    router.post("/caixa-cheques/:id/compensar", &compensar);
    router.get("/acertos/manutencao/", &listarFechamentosManutencao);
    router.get("/relatorios/caixas/exportar", &exportarExtrato);
}

// No demo rows are added for this domain, so both parameters are left unnamed.
void seed(Store&, const SeedContext&) {}

} // namespace standin::financeiro_caixa
