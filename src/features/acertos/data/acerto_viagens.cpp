/*
 * Turns trips, live or read back from a stored snapshot, into AcertoViagem values and works out
 * from their crew rows what each crew member is paid. viagemParaAcerto and viagensAcertoDeSnapshot
 * build the trips; pescadoresSnapshotParaViagem then pays the rows of one trip,
 * pescadoresAcertoSnapshot sums those rows over several trips, and tripulantesAcerto gives the
 * sums as typed lines. Crew rows stay JSON objects until that last step and pass through
 * normalizarTripulacaoSnapshot before any pay is worked out. No state is kept between calls.
 */
#include "features/acertos/data/acerto_viagens.h"

#include "features/acertos/data/acerto_numeros.h"
#include "features/acertos/data/acerto_persistido.h"

#include <QHash>
#include <QJsonArray>
#include <cmath>

using acerto_leitura::inteiro;
using acerto_leitura::str;

namespace {
// A key holding null counts as missing, so the fallbacks below apply to it; an empty text or a 0
// counts as present and wins over them.
bool presente(const QJsonObject& o, const char* chave) {
    const QJsonValue v = o.value(QLatin1String(chave));
    return !v.isNull() && !v.isUndefined();
}
// The order of the keys is their precedence: {"num": null, "numero": 7} gives 7. Undefined is
// returned when no key is present, and callers test for it to choose their own fallback.
QJsonValue primeiro(const QJsonObject& o, std::initializer_list<const char*> chaves) {
    for (const char* c : chaves) {
        if (presente(o, c))
            return o.value(QLatin1String(c));
    }
    return QJsonValue(QJsonValue::Undefined);
}
// The list's maps when it is a list holding at least one map.
std::optional<QList<QJsonObject>> listaComMapas(const QJsonValue& v) {
    const QList<QJsonObject> l = acerto_leitura::lista(v);
    if (l.isEmpty())
        return std::nullopt;
    return l;
}
} // namespace

Dinheiro dreResultadoAcerto(const std::optional<QJsonObject>& dre) {
    return dre ? dreDinheiro(dre->value(QLatin1String("resultado"))) : Dinheiro();
}

AcertoViagem viagemParaAcerto(const Viagem& v, const std::optional<QJsonObject>& dre,
                              const QList<QJsonObject>& tripulacaoPadrao) {
    AcertoViagem a;
    a.id = v.id;
    a.num = v.numero;
    if (dre) {
        a.receitas = dreDinheiro(dre->value(QLatin1String("total_receitas")));
        a.despesas = dreDinheiro(dre->value(QLatin1String("total_despesas")));
    }
    // Outside the check above because dreResultadoAcerto handles a missing statement itself.
    a.resultado = dreResultadoAcerto(dre);
    // A settlement knows its trips as open, closed or settled: every stage in between reads as closed.
    const bool propria = v.status == EtapaViagem::Acertada || v.status == EtapaViagem::Aberta;
    a.status = propria ? v.status : ViagemStatus(EtapaViagem::Fechada);
    // Return date first, then departure, then creation. decimoQuartoCalculado dates trips in the
    // same order, so a change here without one there would place a trip on different days.
    a.data = v.dataRetorno ? *v.dataRetorno : v.dataSaida ? *v.dataSaida : v.criadoEm;
    // The trip's own crew replaces the standard one as a whole; the two are not merged.
    a.tripulacao = v.tripulacaoSnapshot.isEmpty() ? tripulacaoPadrao : v.tripulacaoSnapshot;
    return a;
}

QList<AcertoViagem> viagensAcertoDeSnapshot(const QList<QJsonObject>& snapshot,
                                            const QList<AcertoViagem>& fallback) {
    if (snapshot.isEmpty())
        return fallback;
    // Points into `fallback`, which outlives this map, so no trip is copied. If two live trips
    // share a number, the later one is used.
    QHash<int, const AcertoViagem*> porNum;
    for (const AcertoViagem& f : fallback)
        porNum.insert(f.num, &f);
    QList<AcertoViagem> out;
    for (const QJsonObject& item : snapshot) {
        const int num = inteiro(primeiro(item, {"num", "numero", "viagem_numero"}));
        // The number is the only link to a live trip, so an item without a positive one is dropped
        // even when it has an id.
        if (num < 1)
            continue;
        const AcertoViagem* viva = porNum.value(num, nullptr);
        AcertoViagem a;
        a.num = num;
        // The first key whose list holds a map wins. An empty list does not mean "no crew": it
        // falls through to the next key and at last to the live trip's crew.
        if (auto l = listaComMapas(item.value(QLatin1String("pescadores"))))
            a.tripulacao = *l;
        else if (auto l2 = listaComMapas(item.value(QLatin1String("tripulacao_snapshot"))))
            a.tripulacao = *l2;
        else if (auto l3 = listaComMapas(item.value(QLatin1String("tripulacao"))))
            a.tripulacao = *l3;
        else if (viva)
            a.tripulacao = viva->tripulacao;
        const QJsonValue id = primeiro(item, {"id", "viagem_id"});
        a.id = !id.isUndefined() ? str(id) : viva ? viva->id : QString();
        const QJsonValue status = primeiro(item, {"status"});
        // An item with no status and no live trip is taken as settled, so pescadoresAcertoSnapshot
        // still counts its crew.
        a.status = !status.isUndefined() ? ViagemStatus::fromJson(str(status))
                   : viva                ? viva->status
                                         : ViagemStatus(EtapaViagem::Acertada);
        const QJsonValue data = primeiro(item, {"data", "data_retorno", "data_saida"});
        a.data = !data.isUndefined() ? str(data) : viva ? viva->data : QString();
        // Each figure falls back on its own, and the result is not recomputed from the other two.
        // An item {"num": 5, "lucro": 100} takes its result from the snapshot and its receipts and
        // expenses from live trip 5, or zeros when there is none.
        a.receitas = presente(item, "receita") ? acertoSnapshotDinheiro(item.value(QLatin1String("receita")))
                     : viva                    ? viva->receitas
                                               : Dinheiro();
        a.despesas = presente(item, "despesa") ? acertoSnapshotDinheiro(item.value(QLatin1String("despesa")))
                     : viva                    ? viva->despesas
                                               : Dinheiro();
        a.resultado = presente(item, "lucro") ? acertoSnapshotDinheiro(item.value(QLatin1String("lucro")))
                      : viva                  ? viva->resultado
                                              : Dinheiro();
        out.append(a);
    }
    return out.isEmpty() ? fallback : out;
}

QList<QJsonObject> tripulacaoSnapshotDeAlocacoes(const QList<BarcoAlocacao>& alocacoes) {
    QList<QJsonObject> out;
    for (const BarcoAlocacao& a : alocacoes) {
        const QString nome = a.pescador.trimmed();
        const double partes = parsePartesBonus(a.partes);
        if (nome.isEmpty() || partes <= 0)
            continue;
        // The id is left empty, so pescadoresAcertoSnapshot tells these rows apart by name and
        // role.
        out.append(QJsonObject{
            {"pescador_id", QString()}, {"nome", nome}, {"funcao", a.funcao.trimmed()}, {"partes", partes}});
    }
    return out;
}

// Keeps one item per row, with nothing filtered out. The values are given by position, so they
// must follow the field order of AcertoVale: the first, second and fourth are all texts, and a
// swap would still compile.
QList<AcertoVale> valesTripulacaoFromSnapshot(const QList<QJsonObject>& snapshot) {
    QList<AcertoVale> out;
    for (const QJsonObject& m : snapshot)
        out.append({str(m.value(QLatin1String("data"))), str(m.value(QLatin1String("descricao"))),
                    dreDinheiro(m.value(QLatin1String("valor"))),
                    str(m.value(QLatin1String("conta_pagar_id")))});
    return out;
}

QList<QJsonObject> normalizarTripulacaoSnapshot(const QJsonValue& rows) {
    return normalizarTripulacaoSnapshot(acerto_leitura::lista(rows));
}

// Can be run again on its own output: the names it writes are the first ones it looks for, and a
// row without pay keys stays without them. pescadoresSnapshotParaViagem relies on this, as a
// trip's crew may already be normalised.
QList<QJsonObject> normalizarTripulacaoSnapshot(const QList<QJsonObject>& rows) {
    QList<QJsonObject> out;
    for (const QJsonObject& m : rows) {
        const QString nome = str(primeiro(m, {"nome", "pescador"})).trimmed();
        const double partes = acertoSnapshotNum(m.value(QLatin1String("partes")));
        if (nome.isEmpty() || partes <= 0)
            continue;
        QJsonObject row{{"pescador_id", str(primeiro(m, {"pescador_id", "id"}))},
                        {"nome", nome},
                        {"funcao", str(m.value(QLatin1String("funcao")))},
                        {"partes", partes}};
        // A key present with null still marks a row with its own pay.
        if (m.contains(QLatin1String("salario")) || m.contains(QLatin1String("valor"))) {
            // A null "salario" gives way to "valor", and both keys then get the same number:
            // {"salario": null, "valor": 300} becomes 300 in both.
            const double valor = presente(m, "salario") ? acertoSnapshotNum(m.value(QLatin1String("salario")))
                                                        : acertoSnapshotNum(m.value(QLatin1String("valor")));
            row.insert(QStringLiteral("salario"), valor);
            row.insert(QStringLiteral("valor"), valor);
        }
        out.append(row);
    }
    return out;
}

QList<QJsonObject> pescadoresSnapshotParaViagem(const AcertoViagem& v, double pctTripulacao) {
    const QList<QJsonObject> rows = normalizarTripulacaoSnapshot(v.tripulacao);
    // Rows with their own pay count in the total too, so their shares are not spread over the
    // others. With a result of 10000 at 40%, the crew amount is 4000; shares 2, 1 and 1 give 2000,
    // 1000 and 1000. If the first row carries its own pay of 500, the others still get 1000 each.
    double totalPartes = 0;
    for (const QJsonObject& r : rows)
        totalPartes += acertoSnapshotNum(r.value(QLatin1String("partes")));
    // There is no floor at zero: a trip that closed at a loss gives negative pay to the rows paid
    // by shares.
    const Dinheiro valorTripulacao = v.resultado * pctTripulacao / 100;
    QList<QJsonObject> out;
    for (QJsonObject r : rows) {
        double pagamento = 0;
        // Tests that the key exists, not that its value is above 0, so an own pay of 0 stays 0
        // instead of turning into a part by shares.
        if (r.contains(QLatin1String("salario")) || r.contains(QLatin1String("valor")))
            pagamento = presente(r, "salario") ? acertoSnapshotNum(r.value(QLatin1String("salario")))
                                               : acertoSnapshotNum(r.value(QLatin1String("valor")));
        else if (totalPartes > 0)
            pagamento =
                (valorTripulacao * acertoSnapshotNum(r.value(QLatin1String("partes"))) / totalPartes).valor();
        r.insert(QStringLiteral("salario"), pagamento);
        r.insert(QStringLiteral("valor"), pagamento);
        r.insert(QStringLiteral("viagem_num"), v.num);
        r.insert(QStringLiteral("viagem_data"), v.data);
        out.append(r);
    }
    return out;
}

QList<QJsonObject> pescadoresAcertoSnapshot(const QList<AcertoViagem>& viagens, double pctTripulacao) {
    QList<QJsonObject> entradas;
    // Holds positions, not pointers, because `entradas` may move its items as it grows.
    QHash<QString, qsizetype> indice;
    for (const AcertoViagem& v : viagens) {
        if (!v.status.financeiroFechado())
            continue;
        for (const QJsonObject& row : pescadoresSnapshotParaViagem(v, pctTripulacao)) {
            const QString id = str(row.value(QLatin1String("pescador_id")));
            const QString nome = str(row.value(QLatin1String("nome")));
            const QString funcao = str(row.value(QLatin1String("funcao")));
            // With an id, a person has one entry whatever the role. Without one, the role is part
            // of the key, so the same name as cook on one trip and as deckhand on another makes
            // two entries.
            const QString chave = !id.isEmpty() ? id : normalizarNomeAcerto(nome) + QLatin1Char('|') + funcao;
            const double partes = acertoSnapshotNum(row.value(QLatin1String("partes")));
            auto it = indice.constFind(chave);
            qsizetype pos;
            if (it == indice.constEnd()) {
                pos = entradas.size();
                indice.insert(chave, pos);
                // Starts at zero because the code below adds the trip for new and known entries
                // alike; putting the first pay here would count it twice.
                entradas.append(QJsonObject{{"pescador_id", id},
                                            {"nome", nome},
                                            {"funcao", funcao},
                                            {"partes", partes},
                                            {"salario", 0.0},
                                            {"valor", 0.0},
                                            {"qtd_viagens", 0},
                                            {"viagens", QJsonArray()}});
            } else {
                pos = *it;
            }
            // Taken after the append above, which could leave an earlier reference dangling.
            QJsonObject& e = entradas[pos];
            const double pagamento = acertoSnapshotNum(row.value(QLatin1String("salario")));
            e.insert(QStringLiteral("salario"), e.value(QLatin1String("salario")).toDouble() + pagamento);
            e.insert(QStringLiteral("valor"), e.value(QLatin1String("valor")).toDouble() + pagamento);
            // Replaced, not summed: 2 shares on the first trip and 1.5 on the second leave 1.5.
            // The name and role stay those of the first row seen.
            e.insert(QStringLiteral("partes"), partes);
            e.insert(QStringLiteral("qtd_viagens"), e.value(QLatin1String("qtd_viagens")).toInt() + 1);
            // toArray gives a copy, so the longer list has to be put back into the entry below or
            // the trip would be lost.
            QJsonArray lista = e.value(QLatin1String("viagens")).toArray();
            lista.append(
                QJsonObject{{"num", v.num}, {"data", v.data}, {"valor", pagamento}, {"partes", partes}});
            e.insert(QStringLiteral("viagens"), lista);
        }
    }
    return entradas;
}

// Converts the summed rows and works out no pay of its own, so a change to how pay is calculated
// belongs in pescadoresSnapshotParaViagem.
QList<AcertoTripulante> tripulantesAcerto(const QList<AcertoViagem>& viagens, double pctTripulacao) {
    QList<AcertoTripulante> out;
    for (const QJsonObject& m : pescadoresAcertoSnapshot(viagens, pctTripulacao)) {
        AcertoTripulante t;
        t.nome = m.value(QLatin1String("nome")).toVariant().toString();
        t.funcao = m.value(QLatin1String("funcao")).toVariant().toString().trimmed();
        t.partes = acertoSnapshotNum(m.value(QLatin1String("partes")));
        const QJsonValue qv = m.value(QLatin1String("qtd_viagens"));
        t.qtdViagens = qv.isDouble() && qv.toDouble() == std::round(qv.toDouble()) ? qv.toInt() : 0;
        const QJsonValue s = m.value(QLatin1String("salario"));
        t.valor = acertoSnapshotDinheiro(s.isUndefined() || s.isNull() ? m.value(QLatin1String("valor")) : s);
        out.append(t);
    }
    return out;
}
