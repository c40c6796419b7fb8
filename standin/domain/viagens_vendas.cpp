/*
 * Stores, lists, edits and closes the sales of a trip over HTTP, and ties each one to a row of
 * contas_receber through the link table vendas_recebiveis. A new or edited sale passes the
 * permission check, the trip lookup, the status window and body validation, then the sale row and
 * its receivable are written in one transaction and the sale is read back as the reply. Reading
 * and closing share one comparison: counts per species from the conference against counts from the
 * stored sales. The trip's status is the state that governs it all, since it decides who may write
 * and how a new sale starts. The tables must exist before any handler runs, and the seeding
 * expects trips and demo buyers to be there already.
 */
#include "domain/viagens_vendas.h"

#include "domain/financeiro_ledger.h"
#include "domain/vendas_recebivel.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/router.h"
#include "server/server.h"
#include "store/store.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <cmath>

namespace standin::viagens {
// Declared here by hand because fechar answers with the whole trip after moving its status on.
QJsonObject viagemJson(Store& store, const QString& contaId, const QString& id);
}

namespace standin {

// ------------------------------------------------------------------------------------------- receivables

void gravarRecebivelDaVenda(Store& store, const RecebivelVenda& r) {
    // The link row decides between update and insert. Its primary key is (conta_id, venda_id), so
    // a sale leads to at most one receivable however often it is edited.
    const auto link = store.queryOne(
        QStringLiteral("SELECT conta_receber_id FROM vendas_recebiveis WHERE conta_id = ? AND venda_id = ?"),
        {r.contaId, r.vendaId});
    const QVariant existente = link ? link->value(QStringLiteral("conta_receber_id")) : QVariant();
    if (!existente.isNull() && existente.isValid()) {
        // The amount already received is left alone and the status is worked out again from it.
        // With 300 received on 1000 the row is 'parcial'; if an edit lowers the sale to 250, then
        // 300 >= 250 makes it 'recebida'. With nothing received, 'vencida' is kept and any other
        // status becomes 'aberta'.
        store.exec(
            QStringLiteral(
                "UPDATE contas_receber SET descricao = ?, comprador_nome = ?, valor = ?, vencimento = ?, "
                "status = CASE WHEN valor_recebido >= ? AND valor_recebido > 0 THEN 'recebida' "
                "WHEN valor_recebido > 0 THEN 'parcial' WHEN status = 'vencida' THEN 'vencida' "
                "ELSE 'aberta' END WHERE conta_id = ? AND id = ?"),
            {r.descricao, r.compradorNome.isEmpty() ? QVariant() : QVariant(r.compradorNome), r.valor,
             r.vencimento, r.valor, r.contaId, existente});
        return;
    }
    // Reached when there is no link row, or when there is one whose conta_receber_id is null.
    const QString id = store.newId();
    store.exec(QStringLiteral("INSERT INTO contas_receber (id, conta_id, barco_id, categoria, descricao, "
                              "comprador_nome, valor, valor_recebido, vencimento, status) "
                              "VALUES (?, ?, ?, 'venda', ?, ?, ?, 0, ?, 'aberta')"),
               {id, r.contaId, r.barcoId, r.descricao,
                r.compradorNome.isEmpty() ? QVariant() : QVariant(r.compradorNome), r.valor, r.vencimento});
    // OR REPLACE covers the link row that exists with a null conta_receber_id; a plain INSERT
    // would collide with its primary key.
    store.exec(QStringLiteral("INSERT OR REPLACE INTO vendas_recebiveis (conta_id, venda_id, viagem_id, "
                              "conta_receber_id) VALUES (?, ?, ?, ?)"),
               {r.contaId, r.vendaId, r.viagemId, id});
}

// Drops the link in every case, but deletes the receivable only while nothing has been received on
// it and it is still open or overdue. One with money on it stays in the ledger, no longer tied to
// a sale. Returns true only when a ledger row was really deleted.
bool removerRecebivelDaVenda(Store& store, const QString& contaId, const QString& vendaId) {
    // Read before the delete below, because the link row is the only place that holds the
    // receivable's id.
    const auto link = store.queryOne(
        QStringLiteral("SELECT conta_receber_id FROM vendas_recebiveis WHERE conta_id = ? AND venda_id = ?"),
        {contaId, vendaId});
    store.exec(QStringLiteral("DELETE FROM vendas_recebiveis WHERE conta_id = ? AND venda_id = ?"),
               {contaId, vendaId});
    if (!link || link->value(QStringLiteral("conta_receber_id")).isNull())
        return false;
    return store.exec(QStringLiteral("DELETE FROM contas_receber WHERE conta_id = ? AND id = ? AND "
                                     "valor_recebido = 0 AND status IN ('aberta', 'vencida')"),
                      {contaId, link->value(QStringLiteral("conta_receber_id"))}) > 0;
}

// The inner join gives no row both when the sale has no link and when the linked receivable is
// gone, so nullopt covers the two cases alike.
std::optional<QString> statusRecebivelDaVenda(Store& store, const QString& contaId, const QString& vendaId) {
    const auto row = store.queryOne(
        QStringLiteral("SELECT c.status FROM vendas_recebiveis l JOIN contas_receber c ON c.id = "
                       "l.conta_receber_id WHERE l.conta_id = ? AND l.venda_id = ?"),
        {contaId, vendaId});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("status")).toString();
}

} // namespace standin

// A trip's sales: one row per buyer's sale with its lines, written while the sales are open (after the
// landing conference), each feeding one receivable; and the finishing that checks them against the
// conference and moves the trip on. The trip's income statement reads its revenue from this table. Species
// are joined by id; names compare exactly, as the conference stores them.
namespace standin::viagens_vendas {

namespace {

// Machine-readable code sent along with the 409 replies, so a client can recognise a wrong trip
// status without parsing the message.
const QString kStatusInvalido = QStringLiteral("status_invalido");

// Ignores case and outer spaces and takes singular or plural, so " Galhas " matches. The same test
// admits by-product lines in validar and keeps the by-product out of both sides of the count
// comparison.
bool isGalha(const QString& nome) {
    const QString n = nome.trimmed().toLower();
    return n == QLatin1String("galha") || n == QLatin1String("galhas");
}

QString textoJson(const QJsonArray& a) {
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// Null, empty or malformed text parses to an empty array, so callers loop over nothing instead of
// handling an error.
QJsonArray listaJson(const QVariant& texto) {
    return QJsonDocument::fromJson(texto.toString().toUtf8()).array();
}

// The few trip columns the handlers need: the status for the window checks, the boat and the
// number for the receivable.
struct ViagemRow {
    QString status;
    QString barcoId;
    qint64 numero = 0;
};

// Filters by account as well as id, so a trip of another account answers 404 just like one that
// does not exist. Handlers call it first, which makes it their existence check too.
ViagemRow viagemDe(Store& store, const QString& contaId, const QString& viagemId) {
    const auto row = store.queryOne(
        QStringLiteral("SELECT status, barco_id, numero FROM viagens WHERE conta_id = ? AND id = ?"),
        {contaId, viagemId});
    if (!row)
        throw notFound(QStringLiteral("Viagem não encontrada."));
    return {row->value(QStringLiteral("status")).toString(),
            row->value(QStringLiteral("barco_id")).toString(),
            row->value(QStringLiteral("numero")).toLongLong()};
}

// Sales are written after the conference and until the trip's finances close; the account owner may still
// correct them on a closed trip.
void exigirJanelaVendas(const CurrentUser& user, const QString& status) {
    if (status == QLatin1String("conferencia_fechada") || status == QLatin1String("vendas_lancadas"))
        return;
    // 'fechada' passes for the account owner only; for other users it falls through to the 409
    // below, as does any further status.
    if (status == QLatin1String("fechada") && user.isAccountOwner)
        return;
    throw httpError(
        409,
        QStringLiteral("As vendas não podem ser alteradas: a viagem está com status \"%1\".").arg(status),
        QJsonObject{{QStringLiteral("error"), kStatusInvalido}});
}

// The sale entry writes with vendas/vendas/lancar; the consolidation edits and deletes with its own
// targets. Either one lets the call through.
void exigirUma(Request& req, const QString& acaoConsolidacao) {
    // The first refusal is swallowed, so a caller who holds neither permission sees the error of
    // the vendas-consolidacao check. Only HttpError is caught; any other exception passes straight
    // through.
    try {
        requirePermission(req, QStringLiteral("vendas"), QStringLiteral("vendas"), QStringLiteral("lancar"));
    } catch (const HttpError&) {
        requirePermission(req, QStringLiteral("vendas"), QStringLiteral("vendas-consolidacao"),
                          acaoConsolidacao);
    }
}

// Loads a whole register in one query so that sale lines can be named from memory instead of one
// query per line. Looking up an id that is not in the map yields an empty name, which callers
// treat as unknown.
QHash<QString, QString> nomesPorId(Store& store, const QString& tabela, const QString& contaId) {
    QHash<QString, QString> out;
    // The table name is one of two literals of this file, never input.
    for (const auto& r :
         store.query(QStringLiteral("SELECT id, nome FROM %1 WHERE conta_id = ?").arg(tabela), {contaId}))
        out.insert(r.value(QStringLiteral("id")).toString(), r.value(QStringLiteral("nome")).toString());
    return out;
}

// A positive JSON number of a line, else 422 naming what is missing.
double positivo(const QJsonObject& o, const char* chave, const QString& mensagem) {
    // An absent key, null and a numeric string such as "12" all fail isDouble, so they get the
    // same 422 as zero or a negative number.
    const QJsonValue v = o.value(QLatin1String(chave));
    if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() <= 0)
        throw httpError(422, mensagem);
    return v.toDouble();
}

// A request body after validation, ready to be written. An empty optional means that the client
// gave no buyer or no justification, and it is stored as null on insert.
struct VendaValida {
    std::optional<QString> compradorId;
    QString data;
    QJsonArray itens; // stored form: tipo_item, peixe_id | produto_nome, quantidade?, quantidade_kg, preco_kg
    // Plain sum of weight times price, not rounded; gravarRecebivel rounds it to cents for the
    // ledger.
    double total = 0;
    std::optional<QString> justificativa;
};

// Turns the body into a VendaValida or throws before anything is written. The total is computed
// from the lines and never read from the client, so the two cannot disagree.
VendaValida validar(Request& req, Store& store, const QString& contaId) {
    const QJsonObject body = req.jsonObject();
    VendaValida out;
    const QJsonValue comprador = body.value(QStringLiteral("comprador_id"));
    // Absent, null and empty string all mean a sale without a buyer. A string must name a buyer of
    // this account, and any other JSON type is a validation error.
    if (comprador.isString() && !comprador.toString().isEmpty()) {
        if (!store.queryOne(QStringLiteral("SELECT 1 FROM compradores WHERE conta_id = ? AND id = ?"),
                            {contaId, comprador.toString()}))
            throw httpError(422, QStringLiteral("Comprador não encontrado."));
        out.compradorId = comprador.toString();
    } else if (!comprador.isNull() && !comprador.isUndefined() && !comprador.isString()) {
        throw validationError(QStringLiteral("comprador_id"), QStringLiteral("Comprador inválido."));
    }
    const auto data = optionalText(body, QStringLiteral("data"));
    // Checks the length and the calendar, so "2025-02-30" is refused. gravarRecebivel later parses
    // the same text to work out the due date and relies on it being valid.
    if (data && (data->size() != 10 || !QDate::fromString(*data, QStringLiteral("yyyy-MM-dd")).isValid()))
        throw httpError(422, QStringLiteral("Data da venda inválida; use AAAA-MM-DD."));
    // Without a date in the body the sale takes the request's current day.
    out.data = data.value_or(req.today().toString(Qt::ISODate));
    // A blank justification counts as none. That matters on edit, where none means that the stored
    // text is kept.
    if (const auto j = optionalText(body, QStringLiteral("justificativa_divergencia"));
        j && !j->trimmed().isEmpty())
        out.justificativa = j->trimmed();

    const QJsonValue itens = body.value(QStringLiteral("itens"));
    if (!itens.isArray() || itens.toArray().isEmpty())
        throw httpError(422, QStringLiteral("Informe ao menos um item na venda."));
    for (const QJsonValue& e : itens.toArray()) {
        if (!e.isObject())
            throw httpError(422, QStringLiteral("Item da venda inválido."));
        const QJsonObject o = e.toObject();
        const QString tipo = o.value(QStringLiteral("tipo_item")).toString();
        // The stored line is built up from known keys rather than copied from the body, so extra
        // keys sent by a client do not reach the database.
        QJsonObject linha;
        // Weight and price are required for both kinds of line and checked before the type, so a
        // line with several errors reports the missing weight first.
        const double kg =
            positivo(o, "quantidade_kg", QStringLiteral("Informe o peso de cada item da venda."));
        const double preco =
            positivo(o, "preco_kg", QStringLiteral("Informe o preço de cada item da venda."));
        if (tipo == QLatin1String("subproduto")) {
            if (!isGalha(o.value(QStringLiteral("produto_nome")).toString()))
                throw httpError(422, QStringLiteral("Subproduto desconhecido."));
            linha.insert(QStringLiteral("tipo_item"), QStringLiteral("subproduto"));
            // Stored under one fixed spelling whichever accepted variant came in.
            linha.insert(QStringLiteral("produto_nome"), QStringLiteral("Galha"));
            // The count is optional for the by-product, which is sold by weight and left out of
            // the comparison. A value that is not a positive number is dropped without an error.
            const QJsonValue q = o.value(QStringLiteral("quantidade"));
            if (q.isDouble() && q.toDouble() > 0)
                linha.insert(QStringLiteral("quantidade"), q.toDouble());
        } else if (tipo == QLatin1String("peixe")) {
            const QString peixeId = o.value(QStringLiteral("peixe_id")).toString();
            if (peixeId.isEmpty() ||
                !store.queryOne(QStringLiteral("SELECT 1 FROM peixes WHERE conta_id = ? AND id = ?"),
                                {contaId, peixeId}))
                throw httpError(422, QStringLiteral("Espécie não encontrada no cadastro."));
            linha.insert(QStringLiteral("tipo_item"), QStringLiteral("peixe"));
            linha.insert(QStringLiteral("peixe_id"), peixeId);
            // For fish the count is mandatory, because sales are compared with the conference by
            // number of fish and not by weight.
            linha.insert(
                QStringLiteral("quantidade"),
                positivo(o, "quantidade", QStringLiteral("Informe a quantidade de cada peixe da venda.")));
        } else {
            throw httpError(422, QStringLiteral("Tipo de item da venda inválido."));
        }
        linha.insert(QStringLiteral("quantidade_kg"), kg);
        linha.insert(QStringLiteral("preco_kg"), preco);
        // For example, 310.5 kg at 28.5 adds 8849.25 to the total.
        out.total += kg * preco;
        out.itens.append(linha);
    }
    return out;
}

using Mapa = QList<QPair<QString, double>>;

// Adds to the entry of that exact name or appends a new one. The list keeps first-seen order,
// which is also the order in which divergences come out; the linear search suits the few species
// of one trip.
void somar(Mapa& m, const QString& nome, double q) {
    for (auto& p : m)
        if (p.first == nome) {
            p.second += q;
            return;
        }
    m.append({nome, q});
}

// Returns 0 for a name that is not there. Callers that must tell a missing species from a zero
// pass achou.
double valorDe(const Mapa& m, const QString& nome, bool* achou = nullptr) {
    for (const auto& p : m)
        if (p.first == nome) {
            if (achou)
                *achou = true;
            return p.second;
        }
    if (achou)
        *achou = false;
    return 0;
}

Mapa conferido(Store& store, const QString& contaId, const QString& viagemId) {
    Mapa out;
    const auto row = store.queryOne(
        QStringLiteral("SELECT itens FROM viagens_conferencias WHERE conta_id = ? AND viagem_id = ?"),
        {contaId, viagemId});
    // No conference yields an empty map. fechar refuses to go on with it, while a listing reports
    // the counted species sold as not conferred.
    if (!row)
        return out;
    for (const QJsonValue& e : listaJson(row->value(QStringLiteral("itens")))) {
        const QJsonObject o = e.toObject();
        const QString peixe = o.value(QStringLiteral("peixe")).toString();
        const QJsonValue c = o.value(QStringLiteral("qtd_conferida"));
        // A conferred count wins whenever it is a number, even 0; the launched count is used only
        // when it is missing. With 23 launched and 0 conferred the species drops out below, and
        // selling it then shows as 'nao_conferido'. With 23 launched and no conferred value it
        // counts as 23.
        const double q = c.isDouble() ? c.toDouble() : o.value(QStringLiteral("qtd_lancada")).toDouble();
        if (!peixe.isEmpty() && !isGalha(peixe) && q > 0)
            somar(out, peixe, q);
    }
    return out;
}

// One stored sale as read back, with null columns turned into empty optionals and the lines
// already parsed.
struct VendaRow {
    QString id;
    std::optional<QString> compradorId;
    QString data;
    QString status;
    double total = 0;
    std::optional<QString> justificativa;
    QJsonArray itens;
};

std::vector<VendaRow> vendasDe(Store& store, const QString& contaId, const QString& viagemId) {
    std::vector<VendaRow> out;
    // Ordering by seq returns sales in the order they were entered; fechar depends on this when it
    // falls back to the first sale.
    for (const auto& r : store.query(
             QStringLiteral("SELECT id, comprador_id, data, status, total, justificativa_divergencia, itens "
                            "FROM viagens_vendas WHERE conta_id = ? AND viagem_id = ? ORDER BY seq"),
             {contaId, viagemId})) {
        VendaRow v;
        v.id = r.value(QStringLiteral("id")).toString();
        if (!r.value(QStringLiteral("comprador_id")).isNull())
            v.compradorId = r.value(QStringLiteral("comprador_id")).toString();
        v.data = r.value(QStringLiteral("data")).toString();
        v.status = r.value(QStringLiteral("status")).toString();
        v.total = r.value(QStringLiteral("total")).toDouble();
        if (!r.value(QStringLiteral("justificativa_divergencia")).isNull())
            v.justificativa = r.value(QStringLiteral("justificativa_divergencia")).toString();
        v.itens = listaJson(r.value(QStringLiteral("itens")));
        out.push_back(v);
    }
    return out;
}

// Counts sold per species name over the stored sales; the by-product stays out.
Mapa vendido(const std::vector<VendaRow>& vendas, const QHash<QString, QString>& peixes) {
    Mapa out;
    for (const VendaRow& v : vendas)
        for (const QJsonValue& e : v.itens) {
            const QJsonObject o = e.toObject();
            if (o.value(QStringLiteral("tipo_item")).toString() != QLatin1String("peixe"))
                continue;
            // A fish that is no longer in the register gets an empty name here and is skipped,
            // since it could not be matched with the conference by name.
            const QString nome = peixes.value(o.value(QStringLiteral("peixe_id")).toString());
            // A line without a count reads as 0 and adds nothing, which is the case for the lines
            // written by venderReceitaDemo.
            const double q = o.value(QStringLiteral("quantidade")).toDouble();
            if (!nome.isEmpty() && !isGalha(nome) && q > 0)
                somar(out, nome, q);
        }
    return out;
}

// Every difference between what was conferred and what is sold, by species: sold above the conference,
// still to sell, and sold without being conferred.
QJsonArray divergencias(const Mapa& conf, const Mapa& vend) {
    QJsonArray out;
    for (const auto& [peixe, c] : conf) {
        // With 23 conferred, selling 25 gives 'vendido_acima' with excesso 2, selling 20 gives
        // 'falta_vender' with falta 3, and selling 23 gives nothing. A species never sold reads as
        // 0, so its whole count is missing.
        const double s = valorDe(vend, peixe);
        if (s > c)
            out.append(QJsonObject{{"tipo", "vendido_acima"},
                                   {"peixe", peixe},
                                   {"qtd_conferida", c},
                                   {"qtd_vendida", s},
                                   {"excesso", s - c}});
        else if (c > s)
            out.append(QJsonObject{{"tipo", "falta_vender"},
                                   {"peixe", peixe},
                                   {"qtd_conferida", c},
                                   {"qtd_vendida", s},
                                   {"falta", c - s}});
    }
    // The first pass walks only conferred species, so those found in the sales alone need this
    // second one. achou is what matters here, not the returned value.
    for (const auto& [peixe, s] : vend) {
        bool achou = false;
        valorDe(conf, peixe, &achou);
        if (!achou)
            out.append(QJsonObject{{"tipo", "nao_conferido"},
                                   {"peixe", peixe},
                                   {"qtd_conferida", 0},
                                   {"qtd_vendida", s},
                                   {"excesso", s}});
    }
    return out;
}

// The trip's sales as the client reads them, names joined and each sale's divergences (those of the
// species it sells) worked out once for the trip.
QJsonArray vendasJson(Store& store, const QString& contaId, const QString& viagemId) {
    // The sales and registers are read once and handed on, so the number of queries does not grow
    // with the number of sales.
    const std::vector<VendaRow> vendas = vendasDe(store, contaId, viagemId);
    const QHash<QString, QString> peixes = nomesPorId(store, QStringLiteral("peixes"), contaId);
    const QHash<QString, QString> compradores = nomesPorId(store, QStringLiteral("compradores"), contaId);
    QHash<QString, QString> recebiveis; // sale id -> receivable status
    for (const auto& r : store.query(
             QStringLiteral("SELECT l.venda_id, c.status FROM vendas_recebiveis l JOIN contas_receber c ON "
                            "c.id = l.conta_receber_id WHERE l.conta_id = ? AND l.viagem_id = ?"),
             {contaId, viagemId}))
        recebiveis.insert(r.value(QStringLiteral("venda_id")).toString(),
                          r.value(QStringLiteral("status")).toString());
    // The comparison covers the whole trip, not one sale: two sales of 12 and 11 against 23
    // conferred show no divergence on either.
    const QJsonArray todas = divergencias(conferido(store, contaId, viagemId), vendido(vendas, peixes));

    QJsonArray out;
    for (const VendaRow& v : vendas) {
        QJsonArray itens;
        QSet<QString> nomes;
        for (const QJsonValue& e : v.itens) {
            QJsonObject o = e.toObject();
            if (o.value(QStringLiteral("tipo_item")).toString() == QLatin1String("peixe")) {
                const QString nome = peixes.value(o.value(QStringLiteral("peixe_id")).toString());
                o.insert(QStringLiteral("peixe_nome"), nome);
                nomes.insert(nome);
            }
            // The line total is worked out on reading and is not part of the stored line.
            o.insert(QStringLiteral("total"), o.value(QStringLiteral("quantidade_kg")).toDouble() *
                                                  o.value(QStringLiteral("preco_kg")).toDouble());
            itens.append(o);
        }
        // A divergence is repeated on each sale that sells the species. One for a species that no
        // sale contains appears on none of them.
        QJsonArray proprias;
        for (const QJsonValue& d : todas)
            if (nomes.contains(d.toObject().value(QStringLiteral("peixe")).toString()))
                proprias.append(d);
        QString status = v.status;
        // A fully received receivable overrides the status in the reply only; the stored row is
        // not touched. A sale without a link finds nothing in the map and shows its own status.
        if (recebiveis.value(v.id) == QLatin1String("recebida"))
            status = QStringLiteral("Pago");
        // If the buyer has left the register, the id is still sent and the name is null.
        const QJsonValue compradorId = v.compradorId ? QJsonValue(*v.compradorId) : QJsonValue();
        const QJsonValue compradorNome = v.compradorId && compradores.contains(*v.compradorId)
                                             ? QJsonValue(compradores.value(*v.compradorId))
                                             : QJsonValue();
        out.append(QJsonObject{
            {"id", v.id},
            {"viagem_id", viagemId},
            {"comprador_id", compradorId},
            {"comprador_nome", compradorNome},
            {"data", v.data},
            {"total", v.total},
            {"status", status},
            {"divergencias", proprias},
            {"justificativa_divergencia", v.justificativa ? QJsonValue(*v.justificativa) : QJsonValue()},
            {"itens", itens},
        });
    }
    return out;
}

// Builds the list for the whole trip and picks one sale out of it, because that sale's divergences
// depend on what the other sales sold.
QJsonObject vendaJson(Store& store, const QString& contaId, const QString& viagemId, const QString& id) {
    for (const QJsonValue& v : vendasJson(store, contaId, viagemId))
        if (v.toObject().value(QStringLiteral("id")).toString() == id)
            return v.toObject();
    throw notFound(QStringLiteral("Venda não encontrada."));
}

// Shared by criar and editar. It always fills the complete RecebivelVenda, and
// gravarRecebivelDaVenda decides whether that becomes an insert or an update.
void gravarRecebivel(Store& store, const QString& contaId, const QString& viagemId, const ViagemRow& viagem,
                     const QString& vendaId, const VendaValida& venda) {
    RecebivelVenda r;
    r.contaId = contaId;
    r.vendaId = vendaId;
    r.viagemId = viagemId;
    r.barcoId = viagem.barcoId;
    // The result is dereferenced without a test because validar has found this buyer earlier in
    // the same transaction. Call it only with a VendaValida that came from there.
    if (venda.compradorId)
        r.compradorNome =
            store
                .queryOne(QStringLiteral("SELECT nome FROM compradores WHERE conta_id = ? AND id = ?"),
                          {contaId, *venda.compradorId})
                ->value(QStringLiteral("nome"))
                .toString();
    // Gives "Venda Viagem 7 - " followed by the buyer's name for trip 7, or just "Venda Viagem 7"
    // without a buyer.
    r.descricao = QStringLiteral("Venda Viagem %1").arg(viagem.numero) +
                  (r.compradorNome.isEmpty() ? QString() : QStringLiteral(" - ") + r.compradorNome);
    // Kilograms times price may leave fractions of a cent; the ledger is owed whole cents.
    r.valor = ledger::centavos(venda.total);
    // The receivable falls due 30 days after the date of the sale: 2025-01-15 gives 2025-02-14.
    // Editing the date moves the due date with it.
    r.vencimento = QDate::fromString(venda.data, Qt::ISODate).addDays(30).toString(Qt::ISODate);
    gravarRecebivelDaVenda(store, r);
}

Reply listar(Request& req) {
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    Store& store = req.store();
    // Held over all the queries of the listing, so that the sales, the conference and the
    // receivables belong to the same state.
    std::lock_guard lock(store.mutex());
    // Called only for its 404; without it an unknown trip would answer with an empty list.
    viagemDe(store, user.contaId, viagemId);
    const QJsonArray items = vendasJson(store, user.contaId, viagemId);
    return jsonReply(QJsonObject{{"items", items}, {"total", items.size()}});
}

// Enters a new sale. Unlike edit and delete, this accepts only the lancar permission, not the
// consolidation ones.
Reply criar(Request& req) {
    requirePermission(req, QStringLiteral("vendas"), QStringLiteral("vendas"), QStringLiteral("lancar"));
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    Store& store = req.store();
    return store.transaction([&] {
        const ViagemRow viagem = viagemDe(store, user.contaId, viagemId);
        // Comes before the body is validated, so a trip outside the window answers 409 even when
        // the body is wrong as well.
        exigirJanelaVendas(user, viagem.status);
        const VendaValida venda = validar(req, store, user.contaId);
        const QString id = store.newId();
        // The starting status follows the trip. Before the sales are finished it is 'lancada',
        // which fechar later turns into 'A receber'. On a trip already past that point fechar
        // refuses to run, so the sale starts as 'A receber' at once.
        store.exec(QStringLiteral(
                       "INSERT INTO viagens_vendas (id, conta_id, viagem_id, comprador_id, data, "
                       "status, total, justificativa_divergencia, itens) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, user.contaId, viagemId, venda.compradorId ? QVariant(*venda.compradorId) : QVariant(),
                    venda.data,
                    viagem.status == QLatin1String("conferencia_fechada") ? QStringLiteral("lancada")
                                                                          : QStringLiteral("A receber"),
                    venda.total, venda.justificativa ? QVariant(*venda.justificativa) : QVariant(),
                    textoJson(venda.itens)});
        gravarRecebivel(store, user.contaId, viagemId, viagem, id, venda);
        // Read back after the receivable exists, so the reply carries the joined names, the
        // ledger's status and the divergences with this sale included.
        return jsonReply(vendaJson(store, user.contaId, viagemId, id), 201);
    });
}

Reply editar(Request& req) {
    exigirUma(req, QStringLiteral("editar"));
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    const QString id = req.param(QStringLiteral("vid"));
    Store& store = req.store();
    return store.transaction([&] {
        const ViagemRow viagem = viagemDe(store, user.contaId, viagemId);
        // Matches the trip as well as the sale, so a sale id under the wrong trip's path answers
        // 404. After this check the update can go by account and id alone.
        if (!store.queryOne(
                QStringLiteral(
                    "SELECT 1 FROM viagens_vendas WHERE conta_id = ? AND viagem_id = ? AND id = ?"),
                {user.contaId, viagemId, id}))
            throw notFound(QStringLiteral("Venda não encontrada."));
        exigirJanelaVendas(user, viagem.status);
        // An edit replaces buyer, date and lines as a whole, so a body without a buyer clears the
        // stored one. The status column is not part of the update.
        const VendaValida venda = validar(req, store, user.contaId);
        // A justification is kept unless the edit brings another one.
        store.exec(
            QStringLiteral("UPDATE viagens_vendas SET comprador_id = ?, data = ?, total = ?, itens = ?, "
                           "justificativa_divergencia = COALESCE(?, justificativa_divergencia) "
                           "WHERE conta_id = ? AND id = ?"),
            {venda.compradorId ? QVariant(*venda.compradorId) : QVariant(), venda.data, venda.total,
             textoJson(venda.itens), venda.justificativa ? QVariant(*venda.justificativa) : QVariant(),
             user.contaId, id});
        // Brings the linked receivable in line with the new amount, buyer and date, keeping what
        // has been received on it.
        gravarRecebivel(store, user.contaId, viagemId, viagem, id, venda);
        return jsonReply(vendaJson(store, user.contaId, viagemId, id));
    });
}

// Deletes a sale under the same window as an edit, so a closed trip admits it for the account
// owner only.
Reply excluir(Request& req) {
    exigirUma(req, QStringLiteral("excluir"));
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    const QString id = req.param(QStringLiteral("vid"));
    Store& store = req.store();
    store.transaction([&] {
        const ViagemRow viagem = viagemDe(store, user.contaId, viagemId);
        if (!store.queryOne(
                QStringLiteral(
                    "SELECT 1 FROM viagens_vendas WHERE conta_id = ? AND viagem_id = ? AND id = ?"),
                {user.contaId, viagemId, id}))
            throw notFound(QStringLiteral("Venda não encontrada."));
        exigirJanelaVendas(user, viagem.status);
        // No foreign key joins these tables, so the link must be removed explicitly. The result is
        // not looked at: the sale goes even when its receivable stays because money was received
        // on it.
        removerRecebivelDaVenda(store, user.contaId, id);
        store.exec(QStringLiteral("DELETE FROM viagens_vendas WHERE conta_id = ? AND id = ?"),
                   {user.contaId, id});
    });
    return noContent();
}

// Finishes the trip's sales: compares them with the conference, asks for a justification if they
// differ, and moves both the sales and the trip to their next status in one transaction.
Reply fechar(Request& req) {
    requirePermission(req, QStringLiteral("vendas"), QStringLiteral("vendas"), QStringLiteral("lancar"));
    const CurrentUser& user = currentUser(req);
    const QString viagemId = req.param(QStringLiteral("id"));
    const QJsonObject body = req.jsonObject();
    const auto justificativa = optionalText(body, QStringLiteral("justificativa_divergencia"));
    Store& store = req.store();
    return store.transaction([&] {
        const ViagemRow viagem = viagemDe(store, user.contaId, viagemId);
        // Narrower than the window for writing sales: only the status right after the conference
        // passes, for the owner too. A second call therefore gets 409, as the first has changed
        // the status.
        if (viagem.status != QLatin1String("conferencia_fechada"))
            throw httpError(
                409,
                QStringLiteral("Não é possível finalizar as vendas: a viagem está com status \"%1\".")
                    .arg(viagem.status),
                QJsonObject{{QStringLiteral("error"), kStatusInvalido}});
        const std::vector<VendaRow> vendas = vendasDe(store, user.contaId, viagemId);
        if (vendas.empty())
            throw httpError(422, QStringLiteral("Lance pelo menos uma venda antes de finalizar."));
        const Mapa conf = conferido(store, user.contaId, viagemId);
        // Without a single conferred count each species sold would be reported as not conferred,
        // so the call stops here instead of asking for a justification.
        if (conf.isEmpty())
            throw httpError(422, QStringLiteral("Nenhuma conferência encontrada para venda."));
        const QJsonArray divs =
            divergencias(conf, vendido(vendas, nomesPorId(store, QStringLiteral("peixes"), user.contaId)));
        const QString texto = justificativa.value_or(QString()).trimmed();
        // The refusal carries the divergences themselves, so the client can show them and send the
        // request again with a text. When the counts match, no text is needed and one that was
        // sent is not stored.
        if (!divs.isEmpty() && texto.isEmpty())
            throw HttpError(jsonReply(
                QJsonObject{
                    {"detail",
                     QJsonObject{{"message", QStringLiteral("Vendas divergem da conferência; informe a "
                                                            "justificativa da divergência.")},
                                 {"details", QJsonObject{{"divergencias", divs}}}}}},
                422));
        if (!divs.isEmpty()) {
            // The justification belongs to the sales whose species diverge; a divergence no sale carries
            // (a species conferred and never sold) keeps it on the first sale, so the text is not lost.
            QSet<QString> divergentes;
            for (const QJsonValue& d : divs)
                divergentes.insert(d.toObject().value(QStringLiteral("peixe")).toString());
            // A by-product line has no peixe_id and resolves to an empty name. Divergences never
            // carry an empty name, because conferido and vendido both skip it, so such lines do
            // not select a sale.
            const QHash<QString, QString> peixes = nomesPorId(store, QStringLiteral("peixes"), user.contaId);
            QStringList alvo;
            for (const VendaRow& v : vendas)
                for (const QJsonValue& e : v.itens)
                    if (divergentes.contains(
                            peixes.value(e.toObject().value(QStringLiteral("peixe_id")).toString()))) {
                        // One matching line is enough; leaving the loop keeps a sale from being
                        // listed twice.
                        alvo.append(v.id);
                        break;
                    }
            if (alvo.isEmpty())
                alvo.append(vendas.front().id);
            // The IS NULL condition leaves alone a text that was given for one sale when it was
            // entered or edited; only sales without one receive the text sent here.
            for (const QString& id : alvo)
                store.exec(QStringLiteral("UPDATE viagens_vendas SET justificativa_divergencia = ? WHERE "
                                          "conta_id = ? AND id = ? AND justificativa_divergencia IS NULL"),
                           {texto, user.contaId, id});
        }
        // Only 'lancada' moves on, so a sale in any other status keeps it.
        store.exec(QStringLiteral("UPDATE viagens_vendas SET status = 'A receber' WHERE conta_id = ? AND "
                                  "viagem_id = ? AND status = 'lancada'"),
                   {user.contaId, viagemId});
        // From here on fechar refuses the trip, while sales may still be added, edited and deleted
        // in the 'vendas_lancadas' window.
        store.exec(
            QStringLiteral("UPDATE viagens SET status = 'vendas_lancadas' WHERE conta_id = ? AND id = ?"),
            {user.contaId, viagemId});
        return jsonReply(viagens::viagemJson(store, user.contaId, viagemId));
    });
}

} // namespace

// Every statement is IF NOT EXISTS, so running it again changes nothing. seq records the order of
// entry, and the index on (conta_id, viagem_id, seq) serves the filter and order used by vendasDe.
// itens holds the lines as JSON text. The link's primary key is what limits a sale to one
// receivable.
void schema(Store& store) {
    store.execScript(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS viagens_vendas (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    conta_id TEXT NOT NULL,
    viagem_id TEXT NOT NULL,
    comprador_id TEXT,
    data TEXT NOT NULL,
    status TEXT NOT NULL,
    total REAL NOT NULL,
    justificativa_divergencia TEXT,
    itens TEXT NOT NULL DEFAULT '[]'
);
CREATE INDEX IF NOT EXISTS viagens_vendas_viagem ON viagens_vendas(conta_id, viagem_id, seq);
CREATE TABLE IF NOT EXISTS vendas_recebiveis (
    conta_id TEXT NOT NULL,
    venda_id TEXT NOT NULL,
    viagem_id TEXT,
    conta_receber_id TEXT,
    PRIMARY KEY (conta_id, venda_id)
);
CREATE INDEX IF NOT EXISTS vendas_recebiveis_viagem ON vendas_recebiveis(conta_id, viagem_id);
)sql"));
}

// The fixed path ending in fechar shares its shape with the :vid routes but not their method: it
// is POST, while those are PUT and DELETE, so it cannot be taken for a sale id.
void routes(Router& router) {
    router.get("/viagens/:id/vendas", listar);
    router.post("/viagens/:id/vendas", criar);
    router.put("/viagens/:id/vendas/:vid", editar);
    router.del("/viagens/:id/vendas/:vid", excluir);
    router.post("/viagens/:id/vendas/fechar", fechar);
}

// Trips from the landing conference on get their conference and sales: a trip still selling has one sale
// (so its balance shows what is left), later trips the whole catch sold to three buyers. Seeded sales carry
// no receivable: the demo ledger has its own.
void venderReceitaDemo(Store& store, const QString& contaId, const QString& viagemId, double receita,
                       const QString& data) {
    // Rebuilds an id from its kind and key, such as "comprador:peixaria-central", so demo buyers
    // and fish are referred to without looking them up.
    auto id = [](const char* tipo, const char* chave) {
        return stableId(QStringLiteral("%1:").arg(QLatin1String(tipo)) + QLatin1String(chave));
    };
    // One demo buyer stands for the whole demo register: without it the account gets no sales.
    if (!store.queryOne(QStringLiteral("SELECT 1 FROM compradores WHERE conta_id = ? AND id = ?"),
                        {contaId, id("comprador", "peixaria-central")}))
        return;
    // The ids depend only on the trip and the position, so a repeated call finds its own earlier
    // rows. The prefix differs from the one in seed, which keeps the two sets apart.
    auto vendaId = [&viagemId](int n) {
        return stableId(QStringLiteral("venda-receita:%1:%2").arg(viagemId).arg(n));
    };
    // All three are cleared even though fewer may be written below; otherwise a smaller revenue
    // could leave an old sale behind, and the inserts would collide with the unique id.
    store.exec(QStringLiteral("DELETE FROM viagens_vendas WHERE conta_id = ? AND id IN (?, ?, ?)"),
               {contaId, vendaId(1), vendaId(2), vendaId(3)});
    // Kilograms in tenths at fixed prices take most of it; the last species, at R$ 10,00 a kilogram (weighed
    // to the gram), takes the cents that are left.
    struct Linha {
        const char* comprador;
        const char* peixe;
        // Share of the revenue aimed at; 0 marks the line that takes whatever remains, so it has
        // to come last.
        double parte;
        double preco;
    };
    const Linha linhas[] = {{"peixaria-central", "Atum", 0.45, 28.5},
                            {"mercado-do-porto", "Dourado", 0.30, 19.9},
                            {"jose-atacado", "Corvina", 0, 10.0}};
    double resto = ledger::centavos(receita);
    int n = 0;
    for (const Linha& l : linhas) {
        // For a revenue of 10000, Atum gets floor(1578.9) / 10 = 157.8 kg, or 4497.30, and Dourado
        // 150.7 kg, or 2998.93. The remaining 2503.77 becomes 250.377 kg of Corvina at 10.0, and
        // the three add up to exactly 10000. Rounding down keeps the first two from taking more
        // than their share.
        const double kg = l.parte > 0 ? std::floor(receita * l.parte / l.preco * 10) / 10 : resto / l.preco;
        const double total = l.parte > 0 ? ledger::centavos(kg * l.preco) : resto;
        // Rounded again after each subtraction so that binary fractions do not build up in the
        // remainder.
        resto = ledger::centavos(resto - total);
        // Skips a line too small for a tenth of a kilogram before n advances, so the ids stay
        // consecutive. With a revenue of 1.00 the first two are skipped and Corvina takes it all
        // as 0.1 kg. The amount skipped stays in the remainder.
        if (!(kg > 0))
            continue;
        // No count is given, so these lines add nothing to the species counts. Three decimals are
        // enough for the weight, since one cent at 10.0 a kilogram is one gram.
        const QJsonArray itens{QJsonObject{{"tipo_item", "peixe"},
                                           {"peixe_id", id("peixe", l.peixe)},
                                           {"quantidade_kg", std::round(kg * 1000) / 1000},
                                           {"preco_kg", l.preco}}};
        store.exec(
            QStringLiteral("INSERT INTO viagens_vendas (id, conta_id, viagem_id, comprador_id, data, status, "
                           "total, itens) VALUES (?, ?, ?, ?, ?, 'Pago', ?, ?)"),
            {vendaId(++n), contaId, viagemId, id("comprador", l.comprador), data, total, textoJson(itens)});
    }
}

void seed(Store& store, const SeedContext&) {
    // The fish counts equal those of the three sales below, so a trip with all of them has no
    // divergence. The Galha entry is ignored by conferido.
    const QJsonArray conferencia{
        QJsonObject{{"peixe", "Atum"}, {"qtd_lancada", 23}, {"qtd_conferida", 23}},
        QJsonObject{{"peixe", "Dourado"}, {"qtd_lancada", 40}, {"qtd_conferida", 40}},
        QJsonObject{{"peixe", "Corvina"}, {"qtd_lancada", 60}, {"qtd_conferida", 60}},
        QJsonObject{{"peixe", "Galha"}, {"qtd_lancada", 120}, {"qtd_conferida", 120}},
    };
    const auto viagens = store.query(QStringLiteral(
        "SELECT id, conta_id, status, data_saida FROM viagens WHERE status IN ('conferencia_fechada', "
        "'vendas_lancadas', 'fechada') ORDER BY seq"));
    for (const auto& v : viagens) {
        const QString viagemId = v.value(QStringLiteral("id")).toString();
        const QString contaId = v.value(QStringLiteral("conta_id")).toString();
        const QString status = v.value(QStringLiteral("status")).toString();
        const QDate saida = QDate::fromString(v.value(QStringLiteral("data_saida")).toString(), Qt::ISODate);
        if (!store.queryOne(QStringLiteral("SELECT 1 FROM compradores WHERE conta_id = ? AND id = ?"),
                            {contaId, stableId(QStringLiteral("comprador:peixaria-central"))}))
            continue; // an organisation without the demo registers sells nothing
        // Dated 13 days after departure, so 2025-01-10 gives 2025-01-23; a missing or unreadable
        // departure falls back to a fixed day. The conference and the sales share this date.
        const QString data = (saida.isValid() ? saida.addDays(13) : QDate(2025, 1, 1)).toString(Qt::ISODate);
        // OR IGNORE leaves an existing conference as it is when the new row would break a unique
        // key.
        store.exec(
            QStringLiteral("INSERT OR IGNORE INTO viagens_conferencias (id, conta_id, viagem_id, data, "
                           "itens) VALUES (?, ?, ?, ?, ?)"),
            {stableId(QStringLiteral("conferencia:%1").arg(viagemId)), contaId, viagemId, data,
             textoJson(conferencia)});
        auto peixe = [](const char* nome) {
            return stableId(QStringLiteral("peixe:") + QLatin1String(nome));
        };
        auto comprador = [](const char* k) {
            return stableId(QStringLiteral("comprador:") + QLatin1String(k));
        };
        // A sale waiting to be inserted; its total is left out because it is computed from the
        // lines at the end.
        struct Semente {
            QString comprador;
            QJsonArray itens;
            QString status;
        };
        // The first sale is made for every trip and takes its status from it: 'lancada' while
        // selling is open, 'Pago' on a closed trip and 'A receber' in between. It covers all 23
        // Atum, for 310.5 x 28.5 = 8849.25.
        QList<Semente> sementes{{comprador("peixaria-central"),
                                 QJsonArray{QJsonObject{{"tipo_item", "peixe"},
                                                        {"peixe_id", peixe("Atum")},
                                                        {"quantidade", 23},
                                                        {"quantidade_kg", 310.5},
                                                        {"preco_kg", 28.5}}},
                                 status == QLatin1String("conferencia_fechada") ? QStringLiteral("lancada")
                                 : status == QLatin1String("fechada")           ? QStringLiteral("Pago")
                                                                      : QStringLiteral("A receber")}};
        // Only trips past the selling stage get the other two sales. A trip still open keeps its
        // 40 Dourado and 60 Corvina unsold.
        if (status != QLatin1String("conferencia_fechada")) {
            // Mixes both kinds of line in one sale: 212 x 19.9 plus 120 x 1.5 makes 4398.80.
            sementes.append({comprador("mercado-do-porto"),
                             QJsonArray{QJsonObject{{"tipo_item", "peixe"},
                                                    {"peixe_id", peixe("Dourado")},
                                                    {"quantidade", 40},
                                                    {"quantidade_kg", 212},
                                                    {"preco_kg", 19.9}},
                                        QJsonObject{{"tipo_item", "subproduto"},
                                                    {"produto_nome", "Galha"},
                                                    {"quantidade_kg", 120},
                                                    {"preco_kg", 1.5}}},
                             status == QLatin1String("fechada") ? QStringLiteral("Pago")
                                                                : QStringLiteral("Cheque pendente")});
            // Stays 'A receber' even on a closed trip, so such a trip shows an unpaid sale next to
            // paid ones.
            sementes.append({comprador("jose-atacado"),
                             QJsonArray{QJsonObject{{"tipo_item", "peixe"},
                                                    {"peixe_id", peixe("Corvina")},
                                                    {"quantidade", 60},
                                                    {"quantidade_kg", 180},
                                                    {"preco_kg", 14}}},
                             QStringLiteral("A receber")});
        }
        int n = 0;
        for (const Semente& s : sementes) {
            // Computed from the lines just as validar does it, so seeded and entered sales hold
            // totals of the same kind.
            double total = 0;
            for (const QJsonValue& e : s.itens)
                total += e.toObject().value("quantidade_kg").toDouble() *
                         e.toObject().value("preco_kg").toDouble();
            // A plain INSERT on a unique id: the trip must not hold these seeded sales yet, or the
            // statement fails. The number in the id follows the order of the list above.
            store.exec(
                QStringLiteral("INSERT INTO viagens_vendas (id, conta_id, viagem_id, comprador_id, data, "
                               "status, total, itens) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {stableId(QStringLiteral("venda:%1:%2").arg(viagemId).arg(++n)), contaId, viagemId,
                 s.comprador, data, s.status, total, textoJson(s.itens)});
        }
    }
}

} // namespace standin::viagens_vendas
