/*
 * Checks a settlement close sent by a client against figures worked out again from the stored
 * trips, statements, rule and paid payables, and refuses it with a 422 at the first difference.
 * conferirFechamento derives the boat's rule, receivers and totals, then runs the exigir checks in
 * turn; each returns quietly or throws, and the checks here read the store without writing to it.
 * The order matters, because once a check has tied a body field to stored data, later checks
 * compute from that field and index the receivers by position. The period found on the way cuts
 * the lists of advances and withdrawals that the last two checks compare.
 */
#include "domain/acertos_conferencia.h"

#include "features/acertos/data/acerto_fechar.h"
#include "features/acertos/data/acerto_figuras.h"
#include "features/acertos/data/acerto_numeros.h"
#include "features/acertos/data/acerto_periodo.h"
#include "features/acertos/data/acerto_regra.h"
#include "features/acertos/data/acerto_vales.h"
#include "features/financeiro/data/financeiro_models.h"
#include "server/http.h"
#include "store/store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace standin::ajustes {
QList<BarcoAlocacao> alocacoesDoBarco(Store& store, const QString& contaId, const QString& barcoId);
}

namespace standin::acertos {

// The default rule stands in when the boat has no row of its own. A row whose text does not parse
// as a JSON object does not fall back to it: fromJson then receives an empty object.
AcertoConfig configDoBarco(Store& store, const QString& contaId, const QString& barcoId) {
    const auto row =
        store.queryOne(QStringLiteral("SELECT config FROM acerto_config WHERE barco_id = ? AND conta_id = ?"),
                       {barcoId, contaId});
    if (!row)
        return AcertoConfig::padrao();
    return AcertoConfig::fromJson(QJsonDocument::fromJson(row->value("config").toByteArray()).object());
}

namespace {

// Builds the error without throwing it, so each caller writes the throw itself and the compiler
// sees where the flow ends.
HttpError recusa(const QString& texto) {
    return httpError(422, texto);
}

// Twelve significant digits in 'g' form drop trailing zeros and hide binary noise, so 60 reads
// "60" and 33.5 reads "33,5".
QString pctTexto(double p) {
    return QString::number(p, 'g', 12).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A figure as a split gives it: whole cents, the same cents.
bool mesmoValor(const QJsonValue& v, Dinheiro esperado) {
    if (!v.isDouble())
        return false;
    // The product is compared with its nearest integer because cents are rarely exact in binary:
    // 0.29 * 100 gives 28.999999999999996, which passes and counts as 29 cents. An amount of
    // 10.005 gives 1000.5, half a cent away from any integer, and is refused instead of being
    // rounded into a match.
    const double c = v.toDouble() * 100.0;
    return std::fabs(c - std::round(c)) < 1e-6 && std::llround(c) == std::llround(esperado.valor() * 100.0);
}

// A figure the client works out with the same functions from the same inputs: the same number.
bool mesmoNumero(const QJsonValue& v, double esperado) {
    // Unlike mesmoValor this does not ask for whole cents, so it also suits percentages, counts
    // and unrounded sums. The tolerance absorbs the noise of a sum and stays far below a cent.
    return v.isDouble() && std::fabs(v.toDouble() - esperado) < 1e-6;
}

// Equal sizes plus the presence of each listed key mean the object has no extra key either. This
// holds as long as the list names no key twice.
bool mesmasChaves(const QJsonObject& o, std::initializer_list<const char*> chaves) {
    if (o.size() != qsizetype(chaves.size()))
        return false;
    for (const char* k : chaves) {
        if (!o.contains(QLatin1String(k)))
            return false;
    }
    return true;
}

// --- The window
// ---------------------------------------------------------------------------------------------

// A settlement closes one window of the boat's trips: its settleable trips (not imported, "aberta", "fechada"
// or "acertada") in number order, cut every `n` from the first; a window closes with all its `n` trips
// worked. So the close holds `n` trips, after a whole number of windows and with no settleable trip among
// them left out.
void exigirJanela(Store& store, const FechamentoGuardado& g, int n) {
    // The trips may come in any order, so both ends are searched for. With no trips the two limits
    // stay as they are, and the size test below refuses the close for any n above zero.
    int primeiro = std::numeric_limits<int>::max();
    int ultimo = std::numeric_limits<int>::min();
    for (const Viagem& v : g.viagens) {
        primeiro = std::min(primeiro, v.numero);
        ultimo = std::max(ultimo, v.numero);
    }
    // The text ends in AND so that both counts share one definition of a settleable trip and add
    // just their own condition on the number.
    const QString settleaveis = QStringLiteral(
        "SELECT COUNT(*) FROM viagens WHERE conta_id = ? AND barco_id = ? AND importada = 0 AND status IN "
        "('aberta', 'fechada', 'acertada') AND ");
    const int antes =
        store.scalar(settleaveis + QStringLiteral("numero < ?"), {g.contaId, g.barcoId, primeiro}).toInt();
    const int dentro = store
                           .scalar(settleaveis + QStringLiteral("numero BETWEEN ? AND ?"),
                                   {g.contaId, g.barcoId, primeiro, ultimo})
                           .toInt();
    // Windows are counted by position, not by trip number. With n = 3 and settleable trips 1, 2,
    // 4, 5, 6, 7 the windows are 1-2-4 and 5-6-7. Closing 5-6-7 gives antes = 3 and dentro = 3 and
    // passes; 4-5-6 gives antes = 2, and 2 % 3 is not 0; 1-2-5 gives dentro = 4, because trip 4
    // was left out.
    if (g.viagens.size() != n || antes % n != 0 || dentro != n)
        throw recusa(
            QStringLiteral("As viagens do acerto não são uma janela de %1 viagens do barco, na ordem dos "
                           "números.")
                .arg(n));
}

// --- The statements ---------------------------------------------------------------------------------------

// The totals are the trips' statements summed as the client sums them, so they are the same number: a cent
// apart would be booked and carried on as profit no statement has.
void exigirTotais(const QJsonObject& body, const TotaisViagensAcerto& totais) {
    const std::pair<const char*, Dinheiro> esperados[] = {{"total_receitas", totais.receitas},
                                                          {"total_despesas", totais.despesas},
                                                          {"lucro_bruto", totais.lucro}};
    for (const auto& [chave, esperado] : esperados) {
        if (!mesmoNumero(body.value(QLatin1String(chave)), esperado.valor()))
            throw recusa(
                QStringLiteral("O campo %1 não confere com o DRE das viagens.").arg(QLatin1String(chave)));
    }
}

// --- The boat's rule --------------------------------------------------------------------------------------

void exigirRegra(const QJsonObject& body, const AcertoRegraCalculada& regra,
                 const QList<AcertoReceptorCalculado>& receptores) {
    // Once these match, exigirDivisaoExata can take both percentages from the body.
    if (!mesmoNumero(body.value(QLatin1String("pct_dono")), regra.pctDono) ||
        !mesmoNumero(body.value(QLatin1String("pct_tripulacao")), regra.pctTripulacao))
        throw recusa(QStringLiteral("Os percentuais do acerto não são os da regra do barco (dono %1%, "
                                    "tripulação %2%).")
                         .arg(pctTexto(regra.pctDono), pctTexto(regra.pctTripulacao)));
    // The type is tested first because toBool() turns a missing or non-boolean value into false,
    // which would pass as agreement with a rule that does not discount.
    const QJsonValue descontar = body.value(QLatin1String("descontar_vales"));
    if (!descontar.isBool() || descontar.toBool() != regra.descontarVales)
        throw recusa(QStringLiteral("O desconto dos vales da tripulação não é o da regra do barco."));
    const QJsonArray enviados = body.value(QLatin1String("receptores_snapshot")).toArray();
    // Receivers are compared by position, so the same people in another order are refused. The
    // equal size and order settled here are what let exigirDivisaoExata and
    // exigirContasDosReceptores use one index for the sent list and for the rule's list.
    bool iguais = enviados.size() == receptores.size();
    for (qsizetype i = 0; iguais && i < enviados.size(); ++i) {
        const QJsonObject r = enviados.at(i).toObject();
        iguais = r.value(QLatin1String("usuario")).toString() == receptores.at(i).usuario &&
                 r.value(QLatin1String("perfil")).toString() == receptores.at(i).perfil &&
                 mesmoNumero(r.value(QLatin1String("pct")), receptores.at(i).pct);
    }
    if (!iguais) {
        QStringList nomes;
        for (const AcertoReceptorCalculado& r : receptores)
            nomes << QStringLiteral("%1 (%2%)").arg(r.usuario).arg(r.pct);
        throw recusa(QStringLiteral("Os receptores do acerto não são os da regra do barco: %1.")
                         .arg(nomes.isEmpty() ? QStringLiteral("nenhum") : nomes.join(QStringLiteral(", "))));
    }
}

// The owner side and the crew, and the receivers' parts of the owner side, are booked and carried on: each
// must be the one split of what it divides, so the parts add up to their whole to the cent.
void exigirDivisaoExata(const QJsonObject& body, Dinheiro lucro,
                        const QList<AcertoReceptorCalculado>& receptores) {
    const auto v = [&body](const char* k) { return body.value(QLatin1String(k)); };
    // The percentages come from the body, already matched to the rule by exigirRegra, while the
    // profit is the recomputed one.
    const DivisaoAcerto divisao =
        dividirResultadoAcerto(lucro, v("pct_dono").toDouble(), v("pct_tripulacao").toDouble());
    if (!mesmoValor(v("valor_dono_bruto"), divisao.dono) ||
        !mesmoValor(v("valor_tripulacao"), divisao.tripulacao))
        throw recusa(QStringLiteral("Os valores do dono e da tripulação não conferem com a divisão do "
                                    "lucro bruto."));
    const QJsonArray enviados = v("receptores_snapshot").toArray();
    // The split starts from the sent owner value, which the test above has just tied to the
    // recomputed one to the cent. What the receivers' parts leave over must be the sent
    // valor_dono_liquido.
    const Reparticao partes = repartirEntreReceptores(Dinheiro(v("valor_dono_bruto").toDouble()), receptores);
    bool confere = mesmoValor(v("valor_dono_liquido"), partes.resto);
    for (qsizetype i = 0; confere && i < enviados.size(); ++i)
        confere = mesmoValor(enviados.at(i).toObject().value(QLatin1String("parte")), partes.partes.at(i));
    if (!confere)
        throw recusa(QStringLiteral("As partes dos receptores não conferem com a divisão do valor do dono."));
}

// The crew's value is already tied to the split, but total_vales is still the client's own figure
// here; exigirValesERetiradas compares it with the paid advances later, and the close passes only
// if both checks do. With a crew value of 1000.00 and advances of 250.00, semResiduoAcerto
// receives 750.00 when the rule discounts advances and 1000.00 when it does not.
void exigirSaldoTripulacao(const QJsonObject& body, const AcertoRegraCalculada& regra) {
    const Dinheiro valor(body.value(QLatin1String("valor_tripulacao")).toDouble());
    const Dinheiro vales(body.value(QLatin1String("total_vales")).toDouble());
    const Dinheiro esperado = semResiduoAcerto(regra.descontarVales ? valor - vales : valor);
    if (!mesmoValor(body.value(QLatin1String("saldo_tripulacao")), esperado))
        throw recusa(
            QStringLiteral("O saldo da tripulação não confere com o valor da tripulação e os vales."));
}

// --- The trips ---------------------------------------------------------------------------------------------

// A crew row as the client builds it from the same rows: the same keys, texts and numbers.
bool mesmaLinha(const QJsonObject& enviada, const QJsonObject& esperada) {
    // Equal sizes plus a match for each expected key leave no room for extra keys. A missing key
    // reads as an undefined value, which fails each of the three branches below, even where null
    // is expected.
    if (enviada.size() != esperada.size())
        return false;
    for (auto it = esperada.begin(); it != esperada.end(); ++it) {
        const QJsonValue e = it.value();
        const QJsonValue v = enviada.value(it.key());
        // Numbers get the tolerance of mesmoNumero, since an exact comparison would refuse a row
        // over the last binary digit.
        if (e.isDouble()) {
            if (!mesmoNumero(v, e.toDouble()))
                return false;
        } else if (e.isArray()) {
            const QJsonArray ea = e.toArray();
            const QJsonArray va = v.toArray();
            // toArray() gives an empty list for anything that is not an array, so without
            // isArray() a missing field would match an expected empty list.
            if (!v.isArray() || va.size() != ea.size())
                return false;
            for (qsizetype i = 0; i < ea.size(); ++i) {
                // Array items are compared as rows of their own, by position, so nested lists
                // follow the same rules as the outer row.
                if (!va.at(i).isObject() || !mesmaLinha(va.at(i).toObject(), ea.at(i).toObject()))
                    return false;
            }
        } else if (v != e) {
            return false;
        }
    }
    return true;
}

// Rows must come in the same order as the expected ones. A value that is not an array is refused
// even when no row is expected.
bool mesmasLinhas(const QJsonValue& enviadas, const QList<QJsonObject>& esperadas) {
    if (!enviadas.isArray() || enviadas.toArray().size() != esperadas.size())
        return false;
    const QJsonArray lista = enviadas.toArray();
    for (qsizetype i = 0; i < lista.size(); ++i) {
        if (!lista.at(i).isObject() || !mesmaLinha(lista.at(i).toObject(), esperadas.at(i)))
            return false;
    }
    return true;
}

void exigirViagens(const QJsonObject& body, const FechamentoGuardado& g, double pctTripulacao) {
    // A missing or mistyped snapshot reads as an empty list and fails the size comparison when
    // there are trips. Trips are matched by position, so the client must send them in the order of
    // g.acertoViagens.
    const QJsonArray snapshot = body.value(QLatin1String("viagens_snapshot")).toArray();
    bool confere = snapshot.size() == g.acertoViagens.size();
    for (qsizetype i = 0; confere && i < snapshot.size(); ++i) {
        const QJsonObject item = snapshot.at(i).toObject();
        const AcertoViagem& v = g.acertoViagens.at(i);
        // Exact keys keep unchecked fields out of the snapshot. The isString() test on the date
        // matters when the stored date is empty, because toString() on a missing value also gives
        // an empty string.
        confere = mesmasChaves(item, {"num", "data", "lucro", "pescadores"}) &&
                  mesmoNumero(item.value(QLatin1String("num")), v.num) &&
                  item.value(QLatin1String("data")).toString() == v.data &&
                  item.value(QLatin1String("data")).isString() &&
                  mesmoNumero(item.value(QLatin1String("lucro")), v.resultado.valor());
        // Each trip's crew paid from the trip's crew share, by shares or their own pay.
        confere = confere && mesmasLinhas(item.value(QLatin1String("pescadores")),
                                          pescadoresSnapshotParaViagem(v, pctTripulacao));
    }
    if (!confere)
        throw recusa(
            QStringLiteral("As viagens do acerto não conferem com as viagens, os DREs e a tripulação "
                           "guardados."));
    // The loop above checked the crew trip by trip; this list is worked out over the trips
    // together, from the same crew percentage, and is compared separately.
    if (!mesmasLinhas(body.value(QLatin1String("pescadores_snapshot")),
                      pescadoresAcertoSnapshot(g.acertoViagens, pctTripulacao)))
        throw recusa(QStringLiteral("A tripulação do acerto não confere com a das viagens."));
    // Months, label and period are judged by g.agora rather than by a fresh clock reading, so a
    // close handled around midnight is measured against a single moment.
    const QJsonValue meses = body.value(QLatin1String("meses_acerto"));
    if (!mesmoNumero(meses, mesesDoAcerto(g.viagens, g.agora)))
        throw recusa(QStringLiteral("O número de meses do acerto não confere com as datas das viagens."));
    if (body.value(QLatin1String("periodo_label")).toString() != periodoAcerto(g.viagens, g.agora))
        throw recusa(
            QStringLiteral("O período do acerto deve ser %1.").arg(periodoAcerto(g.viagens, g.agora)));
}

// --- The period and what was paid in it -------------------------------------------------------------------

struct Periodo {
    QString inicio; // 1900-01-01 when no earlier trip bounds it, as the advances are cut
    // The client's closing day, as the ten characters exigirPeriodo accepted. It goes with inicio
    // to the functions that pick advances and withdrawals.
    QString fim;
};

// From the day after the boat's latest earlier trip (the settleable trips numbered below the close's) to
// the close's day: the company's today, or yesterday for a screen built before midnight and sent after, and
// never before the last trip.
Periodo exigirPeriodo(Store& store, const QJsonObject& body, const FechamentoGuardado& g) {
    int primeiro = std::numeric_limits<int>::max();
    for (const Viagem& v : g.viagens)
        primeiro = std::min(primeiro, v.numero);
    // Just the three date columns are read, so the other fields of these trips keep their defaults
    // and must not be relied on here. The list stays empty for the boat's first window.
    QList<Viagem> anteriores;
    for (const auto& r : store.query(
             QStringLiteral("SELECT data_saida, data_retorno, criado_em FROM viagens WHERE conta_id = ? AND "
                            "barco_id = ? AND importada = 0 AND status IN ('aberta', 'fechada', 'acertada') "
                            "AND numero < ?"),
             {g.contaId, g.barcoId, primeiro})) {
        Viagem v;
        // Keeps a NULL date apart from an empty text, so the date functions see it as absent.
        const auto texto = [&r](const char* k) -> std::optional<QString> {
            const QVariant x = r.value(k);
            return x.isNull() || !x.isValid() ? std::nullopt : std::optional<QString>(x.toString());
        };
        v.dataSaida = texto("data_saida");
        v.dataRetorno = texto("data_retorno");
        v.criadoEm = r.value("criado_em").toString();
        anteriores.append(v);
    }
    const JanelaVales janela = janelaValesAcerto(false, anteriores, g.viagens, g.agora);

    Periodo p{janela.inicio, body.value(QLatin1String("data_fim")).toString()};
    const QDate fim = QDate::fromString(p.fim, Qt::ISODate);
    // Trips for which dataViagemAcerto gives no date are skipped. If none has one, ultima stays
    // empty and the last trip sets no lower limit.
    std::optional<QDate> ultima;
    for (const Viagem& v : g.viagens) {
        if (const auto d = dataViagemAcerto(v, g.agora); d && (!ultima || d->date() > *ultima))
            ultima = d->date();
    }
    const QDate hoje = g.agora.date();
    // The length test is needed because ISO parsing accepts text after the date, such as a time,
    // and the raw string is what goes on to the filters. If today is the 10th, an end on the 10th
    // or the 9th passes, but a last trip dated the 10th rules out the 9th.
    if (!fim.isValid() || p.fim.size() != 10 || (ultima && fim < *ultima) || fim > hoje ||
        fim < hoje.addDays(-1))
        throw recusa(
            QStringLiteral("O fim do período do acerto deve ser o dia do fechamento, depois da última "
                           "viagem."));

    // A scratch settlement holding what this check supplies to dataInicioExibicaoAcerto. The start
    // shown to the user can differ from the start of the window, so data_inicio is compared with
    // the shown one, while the returned period keeps janela.inicio for cutting the advances.
    Acerto a;
    a.dataInicio = p.inicio;
    a.dataFim = p.fim;
    a.viagens = g.acertoViagens;
    const QString inicioExibido = dataInicioExibicaoAcerto(a, g.agora);
    if (body.value(QLatin1String("data_inicio")).toString() != inicioExibido)
        throw recusa(QStringLiteral("O início do período do acerto deve ser %1.").arg(inicioExibido));
    return p;
}

// The boat's paid payables: the advances and withdrawals the close's lists are cut from. Those an earlier
// closed settlement settled stay out: its close took what was paid up to the day it was closed, past its
// last trip, where this close's period starts.
QList<ContaPagar> contasPagasDoBarco(Store& store, const FechamentoGuardado& g) {
    int primeiro = std::numeric_limits<int>::max();
    for (const Viagem& v : g.viagens)
        primeiro = std::min(primeiro, v.numero);
    // A payable is left out when it was settled by a settlement whose last trip comes before this
    // close's first. With a first trip of 7, one recorded with ultima_viagem 6 is dropped, while
    // one recorded with 9 stays in the list.
    QList<ContaPagar> out;
    for (const auto& r : store.query(
             QStringLiteral(
                 "SELECT id, COALESCE(categoria, '') AS categoria, COALESCE(descricao, '') AS descricao, "
                 "CAST(valor AS REAL) AS valor, CAST(valor_pago AS REAL) AS valor_pago, status, barco_id, "
                 "origem, pago_em FROM contas_pagar c WHERE conta_id = ? AND barco_id = ? AND status = "
                 "'paga' AND NOT EXISTS (SELECT 1 FROM acertos_contas_acertadas a WHERE a.conta_id = "
                 "c.conta_id AND a.barco_id = c.barco_id AND a.conta_pagar_id = c.id AND "
                 "a.ultima_viagem < ?) ORDER BY seq"),
             {g.contaId, g.barcoId, primeiro})) {
        QJsonObject o;
        // Each row is rebuilt as JSON so that ContaPagar::fromJson does the reading. These names
        // must match the columns and aliases of the query; the casts to REAL make the amounts
        // arrive as JSON numbers.
        for (const char* k : {"id", "categoria", "descricao", "valor", "valor_pago", "status", "barco_id",
                              "origem", "pago_em"})
            o.insert(QLatin1String(k), QJsonValue::fromVariant(r.value(k)));
        out.append(ContaPagar::fromJson(o));
    }
    return out;
}

using ValeChave = std::tuple<QString, QString, qint64, QString>;

// The same advances, in any order: each with its date, description, amount in whole cents and payable.
bool mesmosVales(const QJsonValue& enviados, const QList<AcertoVale>& esperados) {
    if (!enviados.isArray() || enviados.toArray().size() != esperados.size())
        return false;
    QList<ValeChave> a, b;
    // Each sent item is turned into a tuple that can be sorted and compared exactly, with its
    // amount as an integer number of cents.
    for (const QJsonValue& v : enviados.toArray()) {
        const QJsonObject o = v.toObject();
        // The amount is compared with itself on purpose: this tests that it is a number of whole
        // cents. Without it, 10.004 would round to 1000 cents below and match an advance of 10.00.
        if (!v.isObject() || !mesmasChaves(o, {"descricao", "data", "valor", "conta_pagar_id"}) ||
            !o.value(QLatin1String("data")).isString() || !o.value(QLatin1String("descricao")).isString() ||
            !o.value(QLatin1String("conta_pagar_id")).isString() ||
            !mesmoValor(o.value(QLatin1String("valor")),
                        Dinheiro(o.value(QLatin1String("valor")).toDouble())))
            return false;
        a.append({o.value(QLatin1String("data")).toString(), o.value(QLatin1String("descricao")).toString(),
                  std::llround(o.value(QLatin1String("valor")).toDouble() * 100.0),
                  o.value(QLatin1String("conta_pagar_id")).toString()});
    }
    for (const AcertoVale& v : esperados)
        b.append({v.data, v.descricao, std::llround(v.valor.valor() * 100.0), v.contaPagarId});
    // Sorting both sides makes the sending order irrelevant while still counting repeats: two
    // equal advances and a third do not match one of the first and two of the third.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

Dinheiro somaVales(const QList<AcertoVale>& vales) {
    Dinheiro s;
    for (const AcertoVale& v : vales)
        s += v.valor;
    return s;
}

void exigirValesERetiradas(const QJsonObject& body, const QList<ContaPagar>& contas, const QString& barcoId,
                           const Periodo& p) {
    // The expected list is cut from the stored payables, and the sent total is compared with the
    // sum of that list, not with the sum of what was sent.
    const QList<AcertoVale> vales = valesTripulacaoDoPeriodo(contas, barcoId, p.inicio, p.fim);
    if (!mesmosVales(body.value(QLatin1String("vales_snapshot")), vales) ||
        !mesmoValor(body.value(QLatin1String("total_vales")), somaVales(vales)))
        throw recusa(QStringLiteral("Os vales da tripulação não conferem com os vales pagos no período do "
                                    "acerto."));
    const QList<AcertoVale> retiradas = retiradasDonoDoPeriodo(contas, barcoId, p.inicio, p.fim);
    if (!mesmosVales(body.value(QLatin1String("retiradas_dono_snapshot")), retiradas) ||
        !mesmoValor(body.value(QLatin1String("total_retiradas_dono")), somaVales(retiradas)))
        throw recusa(QStringLiteral("As retiradas do dono não conferem com as retiradas pagas no período do "
                                    "acerto."));
}

// Each receiver's own advances (when the rule discounts them), its part of the owner's balance carried in,
// and what it is owed: part less advances plus that balance.
void exigirContasDosReceptores(const QJsonObject& body, const FechamentoGuardado& g,
                               const AcertoRegraCalculada& regra,
                               const QList<AcertoReceptorCalculado>& receptores,
                               const QList<ContaPagar>& contas, const Periodo& p) {
    const QJsonArray enviados = body.value(QLatin1String("receptores_snapshot")).toArray();
    // The owner's balance from before is divided by the same function and receivers as the owner's
    // value, so each receiver carries in the share its percentage gives. An index here refers to
    // the same receiver as in receptores.
    const QList<Dinheiro> saldos = repartirEntreReceptores(g.saldoDonoAnterior, receptores).partes;
    for (qsizetype i = 0; i < enviados.size(); ++i) {
        const QJsonObject r = enviados.at(i).toObject();
        const QString& usuario = receptores.at(i).usuario;
        if (!mesmasChaves(
                r, {"usuario", "perfil", "pct", "parte", "total_vales", "saldo_anterior", "valor", "vales"}))
            throw recusa(QStringLiteral("Os dados de %1 no acerto não são os de um receptor.").arg(usuario));
        // When the rule does not discount individual advances the expected list is empty, so the
        // client must send an empty list and a zero total; advances paid to that receiver in the
        // period are then refused if listed.
        const QList<AcertoVale> vales =
            regra.descontarValesIndividual
                ? valesReceptorDoPeriodo(contas, g.barcoId, p.inicio, p.fim, usuario)
                : QList<AcertoVale>{};
        const Dinheiro totalVales = somaVales(vales);
        if (!mesmosVales(r.value(QLatin1String("vales")), vales) ||
            !mesmoValor(r.value(QLatin1String("total_vales")), totalVales))
            throw recusa(QStringLiteral("Os vales de %1 não conferem com os pagos no período do acerto.")
                             .arg(usuario));
        if (!mesmoValor(r.value(QLatin1String("saldo_anterior")), saldos.at(i)))
            throw recusa(QStringLiteral("O saldo anterior de %1 não confere com o saldo do dono carregado do "
                                        "último acerto.")
                             .arg(usuario));
        // The part can be read from the body because exigirDivisaoExata has already matched it to
        // the split. With a part of 600.00, advances of 150.00 and a carried balance of 20.00, the
        // amount passed to semResiduoAcerto is 470.00.
        const Dinheiro parte(r.value(QLatin1String("parte")).toDouble());
        if (!mesmoValor(r.value(QLatin1String("valor")), semResiduoAcerto(parte - totalVales + saldos.at(i))))
            throw recusa(QStringLiteral("O valor de %1 não confere com a parte, os vales e o saldo anterior.")
                             .arg(usuario));
    }
}

} // namespace

// In the order the figures depend on each other: each is checked before a later check reads it.
void conferirFechamento(Store& store, const FechamentoGuardado& g, const QJsonObject& body) {
    // Rule and receivers are derived once from g.config and handed to the checks, so they judge
    // the close by one rule.
    const AcertoRegraCalculada regra = regraAcertoDeConfig(g.config);
    const QList<AcertoReceptorCalculado> receptores = receptoresAcertoDeConfig(g.config);
    const TotaisViagensAcerto totais = totaisViagensAcerto(g.acertoViagens);
    exigirTotais(body, totais);
    exigirJanela(store, g, regra.viagensPorAcerto);
    exigirRegra(body, regra, receptores);
    // Must follow exigirRegra, which ties the percentages to the rule and guarantees as many sent
    // receivers as expected ones; the loop over their parts depends on that count.
    exigirDivisaoExata(body, totais.lucro, receptores);
    exigirSaldoTripulacao(body, regra);
    exigirViagens(body, g, regra.pctTripulacao);
    const Periodo periodo = exigirPeriodo(store, body, g);
    // Loaded once, so the crew's advances, the owner's withdrawals and each receiver's advances
    // are picked from the same rows and over the same period.
    const QList<ContaPagar> contas = contasPagasDoBarco(store, g);
    exigirValesERetiradas(body, contas, g.barcoId, periodo);
    exigirContasDosReceptores(body, g, regra, receptores, contas, periodo);
}

} // namespace standin::acertos
