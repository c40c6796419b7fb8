/*
 * Works out a boat's settlements afresh on each call from its trips, payables and stored records.
 * Eligible trips are sorted by number and cut into consecutive windows, and a window finds its
 * stored records by its exact set of trip numbers. The crew side is filled from the crew record
 * and the owner side from the owner record, with the general record standing in for either, and
 * computed values or zero after that. If no window came out open, one open settlement without
 * trips is added, and the list is turned round at the end. Selecting a single settlement runs the
 * same computation and picks from its result.
 */
#include "features/acertos/data/acerto_janelas.h"

#include "features/acertos/data/acerto_numeros.h"
#include "features/acertos/data/acerto_periodo.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>

namespace {

// Order does not matter, but the list must hold no repeats: the size check stands in for testing
// the other direction. A record of trips 1, 2 fails against a window of 1, 2, 3 on size alone.
bool mesmoConjunto(const QList<int>& a, const QSet<int>& b) {
    if (a.size() != b.size())
        return false;
    for (int n : a) {
        if (!b.contains(n))
            return false;
    }
    return true;
}

// Each record's trip numbers, read once per evaluation rather than once per window.
template <class R> QList<QList<int>> numerosDosRegistros(const QList<R>& lista) {
    QList<QList<int>> out;
    out.reserve(lista.size());
    for (const R& r : lista)
        out.append(r.numViagensSet());
    return out;
}

// `numeros` must run parallel to `lista`, index for index. The result points into `lista`, so it
// is good only while that list lives unchanged, and it is null when nothing matches. If two
// records name the same trips, the one earlier in the list is taken.
template <class R>
const R* primeiroQueCasa(const QList<R>& lista, const QList<QList<int>>& numeros, const QSet<int>& nums) {
    for (qsizetype i = 0; i < lista.size(); ++i) {
        if (mesmoConjunto(numeros[i], nums))
            return &lista[i];
    }
    return nullptr;
}

Dinheiro somaResultados(const QList<AcertoViagem>& viagens) {
    Dinheiro s;
    for (const AcertoViagem& v : viagens)
        s += v.resultado;
    return s;
}

// A stored profit of zero counts as not stored, so the trips' results are summed instead.
Dinheiro baseResultado(const Acerto& a) {
    return a.lucroBrutoSnapshot != Dinheiro() ? a.lucroBrutoSnapshot : somaResultados(a.viagens);
}

// A stored percentage above zero means the crew side was stored, and its balance only needs the
// carried-in amount added. Otherwise the share is computed from the present rule. With a share of
// 1000, advances of 300 and -50 carried in, the result is 650 when the rule deducts advances and
// 950 when it does not.
Dinheiro saldoTripulacaoFinalCalculado(const Acerto& a, const AcertoRegraCalculada& regra) {
    if (a.pctTripulacaoSnapshot > 0)
        return a.saldoTripulacaoSnapshot + a.saldoTripulacaoAnterior;
    Dinheiro valor = dividirResultadoAcerto(baseResultado(a), regra.pctDono, regra.pctTripulacao).tripulacao;
    if (regra.descontarVales) {
        Dinheiro vales;
        for (const AcertoVale& v : a.vales)
            vales += v.valor;
        valor = valor - vales;
    }
    return valor + a.saldoTripulacaoAnterior;
}

// Withdrawals are not subtracted on this path: the owner's computed carry-out is the net share alone.
Dinheiro saldoDonoFinalCalculado(const Acerto& a, const AcertoRegraCalculada& regra) {
    // Stored figures keep the net share and the withdrawals apart, so they are subtracted here:
    // 5000 net, 1200 withdrawn and 300 carried in give 4100.
    if (a.pctDonoSnapshot > 0)
        return a.valorDonoLiquidoSnapshot - a.totalRetiradasDonoSnapshot + a.saldoDonoAnterior;
    // The receivers' percentages apply to the owner's gross share, not to the whole result, so the
    // split between owner and crew has to come first.
    const Dinheiro bruto = dividirResultadoAcerto(baseResultado(a), regra.pctDono, regra.pctTripulacao).dono;
    const Dinheiro liquido = repartirPorPercentuais(bruto, {regra.pctReceptores}).resto;
    return liquido + a.saldoDonoAnterior;
}

// What the boat's closed settlements settled, by payable: the last trip number of the earliest closed record
// whose stored lists name it. A record whose trips are not known settles nothing here.
class ContasAcertadas {
public:
    // Each number list must be parallel to its record list, since the index alone joins them. An
    // open general record has settled nothing yet and is passed over. Receivers carry advances of
    // their own inside their stored entries, so those lists are marked as well as the record's
    // main one.
    ContasAcertadas(const QList<AcertoPersistido>& registros, const QList<QList<int>>& numerosRegistros,
                    const QList<AcertoTripulacaoPersistido>& tripRegs, const QList<QList<int>>& numerosTrip,
                    const QList<AcertoDonoPersistido>& donoRegs, const QList<QList<int>>& numerosDono) {
        for (qsizetype i = 0; i < registros.size(); ++i) {
            if (registros[i].status == EstadoAcerto::Aberto)
                continue;
            marcar(registros[i].valesSnapshot, numerosRegistros[i]);
            for (const QJsonObject& r : registros[i].receptoresSnapshot)
                marcar(acerto_leitura::lista(r.value(QLatin1String("vales"))), numerosRegistros[i]);
        }
        for (qsizetype i = 0; i < tripRegs.size(); ++i)
            marcar(tripRegs[i].valesSnapshot, numerosTrip[i]);
        for (qsizetype i = 0; i < donoRegs.size(); ++i)
            marcar(donoRegs[i].retiradasSnapshot, numerosDono[i]);
    }

    // Those settled by a record whose trips all come before `primeiraViagem`.
    QSet<QString> antesDe(int primeiraViagem) const {
        // The comparison is strict. A payable settled by a record ending at trip 6 is left out of
        // a window starting at 7, but not of the window 4 to 6 that settled it.
        QSet<QString> out;
        for (auto it = m_ultimaViagem.cbegin(); it != m_ultimaViagem.cend(); ++it) {
            if (it.value() < primeiraViagem)
                out.insert(it.key());
        }
        return out;
    }

private:
    // Keeps, for each payable, the smallest of the records' highest trip numbers. If records
    // ending at trips 12 and 6 both name it, 6 stays, whichever is read first. The early return
    // also protects the dereference below, because the maximum of an empty list has no element to
    // point at.
    void marcar(const QList<QJsonObject>& itens, const QList<int>& numeros) {
        if (numeros.isEmpty())
            return;
        const int ultima = *std::max_element(numeros.cbegin(), numeros.cend());
        for (const QJsonObject& item : itens) {
            const QString id = acerto_leitura::str(item.value(QLatin1String("conta_pagar_id")));
            // Without an id the stored item cannot be tied to a payable.
            if (id.isEmpty())
                continue;
            const auto it = m_ultimaViagem.constFind(id);
            if (it == m_ultimaViagem.cend() || ultima < it.value())
                m_ultimaViagem.insert(id, ultima);
        }
    }

    QHash<QString, int> m_ultimaViagem;
};

JanelaVales janelaProximoAcertoAberto(const Acerto& ultimo, const QDateTime& agora) {
    std::optional<QDateTime> maisRecente;
    // Looks for the latest date itself rather than taking the last trip, since trips are ordered
    // by number and some may have no readable date.
    for (const AcertoViagem& v : ultimo.viagens) {
        const auto d = lerMomentoAcerto(v.data, agora);
        if (d && (!maisRecente || *d > *maisRecente))
            maisRecente = d;
    }
    // The next period begins a day after the latest dated trip, or now when no trip has a date.
    const QDateTime inicio = maisRecente ? maisRecente->addSecs(24 * 3600) : agora;
    // If the latest trip is dated today, the start falls tomorrow. Raising the end to it keeps the
    // end from coming before the start.
    const QDateTime fim = inicio > agora ? inicio : agora;
    return {isoDiaAcerto(fim), isoDiaAcerto(inicio)};
}

} // namespace

// Long on purpose: one pass cuts the boat's trips into settlements and carries each one's balances
// into the next; split, that carried state would travel through every piece.
QList<Acerto> acertosCalculadosPorBarco(const AcertoLeitor& leitor, const QString& barcoId,
                                        const QString& barcoNome) {
    if (barcoId.isEmpty() || barcoNome.isEmpty())
        return {};
    const QDateTime agora = leitor.agora();
    const AcertoRegraCalculada regra = regraAcertoCalculada(leitor.configuracoes(), barcoNome);
    const QList<Viagem> todas = leitor.viagens();
    const QList<ContaPagar> contas = leitor.contasPagar();
    const QList<AcertoPersistido> registros = leitor.acertos(barcoId);
    const QList<AcertoTripulacaoPersistido> tripRegs = leitor.acertosTripulacao(barcoId);
    const QList<AcertoDonoPersistido> donoRegs = leitor.acertosDono(barcoId);
    // The floor of 1 keeps the window loop advancing: a step of zero would never end, and the loop
    // body relies on each window having a first trip.
    const int n = std::max(1, regra.viagensPorAcerto);

    // Points into `registros`, which stays unchanged for the whole function. The first open record
    // in the reader's order is the one used.
    const AcertoPersistido* abertoReg = nullptr;
    for (const AcertoPersistido& r : registros) {
        if (r.status == EstadoAcerto::Aberto) {
            abertoReg = &r;
            break;
        }
    }

    // Trips at other stages, imported ones and those of other boats take no place in a window, so
    // they do not count towards its size.
    QList<Viagem> acertaveis;
    for (const Viagem& v : todas) {
        if (v.barcoId == barcoId && !v.importada &&
            (v.status == EtapaViagem::Aberta || v.status.financeiroFechado()))
            acertaveis.append(v);
    }
    // Stability keeps trips with equal numbers in the order they were read, so the same input cuts
    // into the same windows.
    std::stable_sort(acertaveis.begin(), acertaveis.end(),
                     [](const Viagem& a, const Viagem& b) { return a.numero < b.numero; });

    // Read once per evaluation: the same for every window.
    const QList<QList<int>> numerosRegistros = numerosDosRegistros(registros);
    const QList<QList<int>> numerosTrip = numerosDosRegistros(tripRegs);
    const QList<QList<int>> numerosDono = numerosDosRegistros(donoRegs);
    const ContasAcertadas acertadas(registros, numerosRegistros, tripRegs, numerosTrip, donoRegs,
                                    numerosDono);
    // Both indexes are built once from the same payables. The predicate alone separates crew
    // advances from owner withdrawals.
    const ValesIndexados valesDoBarco = indexarValesAcerto(contas, barcoId, &contaPagarEhValeTripulacao);
    const ValesIndexados retiradasDoBarco = indexarValesAcerto(contas, barcoId, &contaPagarEhRetiradaDono);
    const std::optional<QList<BarcoAlocacao>> alocacoes = leitor.alocacoes(barcoNome);
    const QList<QJsonObject> tripulacaoPadrao =
        alocacoes ? tripulacaoSnapshotDeAlocacoes(*alocacoes) : QList<QJsonObject>{};

    QList<Acerto> lista;
    std::optional<QDateTime> ultimaAnterior; // the latest dated trip before the window
    // With 8 trips and 3 per settlement the windows hold 3, 3 and 2 trips. The last is short, so
    // it is open whatever its trips' status.
    for (qsizetype inicio = 0; inicio < acertaveis.size(); inicio += n) {
        const QList<Viagem> janela = acertaveis.mid(inicio, n);
        // Closed needs both a full window and every trip in it settled. A single unsettled trip
        // leaves a full window open, even with later windows after it.
        bool fechado = janela.size() == n;
        for (const Viagem& v : janela)
            fechado = fechado && v.status == EtapaViagem::Acertada;

        // The period must be taken before the loop below adds this window's dates to
        // `ultimaAnterior`; otherwise the window would count as its own predecessor.
        JanelaVales periodo = janelaValesAcerto(fechado, ultimaAnterior, janela, agora);
        for (const Viagem& v : janela) {
            const auto d = dataViagemAcerto(v, agora);
            if (d && (!ultimaAnterior || *d > *ultimaAnterior))
                ultimaAnterior = d;
        }
        // The start date stored on the open record wins over the computed one, and must be in
        // place before the advances and withdrawals are looked up by period.
        if (!fechado && abertoReg && !abertoReg->dataInicio.isEmpty())
            periodo.inicio = abertoReg->dataInicio;
        // The window is sorted, so its first trip has the lowest number.
        const QSet<QString> jaAcertadas = acertadas.antesDe(janela.first().numero);
        const QList<AcertoVale> valesCalculados = valesNaoAcertados(
            valesIndexadosDoPeriodo(valesDoBarco, periodo.inicio, periodo.fim), jaAcertadas);

        QSet<int> nums;
        for (const Viagem& v : janela)
            nums.insert(v.numero);
        // An exact match comes first. Only an open window may fall back to the open record; a
        // closed one without a match goes on with no general record.
        const AcertoPersistido* s = primeiroQueCasa(registros, numerosRegistros, nums);
        if (!s && !fechado)
            s = abertoReg;
        const AcertoTripulacaoPersistido* c = primeiroQueCasa(tripRegs, numerosTrip, nums);
        const AcertoDonoPersistido* o = primeiroQueCasa(donoRegs, numerosDono, nums);

        Acerto a;
        // For an open window the open record's carried-in balance outranks even a matched crew
        // record. Next come the matched crew record, the balance carried out of the first crew
        // record, and the general records in the same manner. The `first()` calls depend on the
        // order in which the reader delivers the lists. With no record at all the balance stays
        // zero.
        if (!fechado && abertoReg)
            a.saldoTripulacaoAnterior = abertoReg->saldoTripulacaoAnterior;
        else if (c)
            a.saldoTripulacaoAnterior = c->saldoTripulacaoAnterior;
        else if (!tripRegs.isEmpty())
            a.saldoTripulacaoAnterior = tripRegs.first().saldoTripulacaoCarregado();
        else if (s)
            a.saldoTripulacaoAnterior = s->saldoTripulacaoAnterior;
        else if (!registros.isEmpty())
            a.saldoTripulacaoAnterior = registros.first().saldoTripulacaoCarregado();

        // Chosen in the same order but independently of the crew side, so the two balances of one
        // settlement can come from different records.
        if (!fechado && abertoReg)
            a.saldoDonoAnterior = abertoReg->saldoDonoAnterior;
        else if (o)
            a.saldoDonoAnterior = o->saldoDonoAnterior;
        else if (!donoRegs.isEmpty())
            a.saldoDonoAnterior = donoRegs.first().saldoDonoCarregado();
        else if (s)
            a.saldoDonoAnterior = s->saldoDonoAnterior;
        else if (!registros.isEmpty())
            a.saldoDonoAnterior = registros.first().saldoDonoCarregado();
        a.saldoTripulacaoAnterior = semResiduoAcerto(a.saldoTripulacaoAnterior);
        a.saldoDonoAnterior = semResiduoAcerto(a.saldoDonoAnterior);

        QList<AcertoViagem> calculadas;
        for (const Viagem& v : janela)
            calculadas.append(viagemParaAcerto(v, leitor.dre(v.id), tripulacaoPadrao));
        // The owner record is not consulted for trips: the stored ones come from the crew record,
        // then the general one. The freshly computed trips are passed along in either case.
        a.viagens = viagensAcertoDeSnapshot(c   ? c->viagensSnapshot
                                            : s ? s->viagensSnapshot
                                                : QList<QJsonObject>{},
                                            calculadas);
        // Only a crew record replaces the advances with its stored list. A match on the general
        // record alone still uses the payables of the period.
        a.vales = c ? valesTripulacaoFromSnapshot(c->valesSnapshot) : valesCalculados;

        // The id depends on the first and last trip, so an open window gets another id when a trip
        // joins it.
        a.id = QStringLiteral("acerto-%1-%2-%3").arg(barcoId, janela.first().id, janela.last().id);
        a.periodo = c   ? c->periodoLabel
                    : o ? o->periodoLabel
                    : s ? s->periodoLabel
                        : periodoAcerto(janela, agora);
        a.status = fechado ? EstadoAcerto::Fechado : EstadoAcerto::Aberto;
        a.dataInicio = periodo.inicio;
        a.dataFim = periodo.fim;
        a.retiradasDono = valesNaoAcertados(
            valesIndexadosDoPeriodo(retiradasDoBarco, a.dataInicio, a.dataFim), jaAcertadas);
        a.contasJaAcertadas = jaAcertadas;
        if (c)
            a.dataFechamento = c->fechadoEm;
        else if (o)
            a.dataFechamento = o->fechadoEm;
        else if (s)
            a.dataFechamento = s->fechadoEm;
        a.mesesAcerto = mesesDoAcerto(janela, agora);
        if (s)
            a.acertoPersistidoId = s->id;
        if (c)
            a.acertoTripulacaoId = c->id;
        if (o)
            a.acertoDonoId = o->id;
        // The one stored figure with a computed fallback; it needs `a.viagens` to be filled
        // already. The others stay at zero without a record, and a zero percentage is what sends
        // the final balance functions to the present rule.
        a.lucroBrutoSnapshot = o ? o->lucroBruto : s ? s->lucroBruto : somaResultados(a.viagens);
        a.pctTripulacaoSnapshot = c ? c->pctTripulacao : s ? s->pctTripulacao : 0;
        a.pctDonoSnapshot = o ? o->pctDono : s ? s->pctDono : 0;
        a.valorDonoBrutoSnapshot = o ? o->valorDonoBruto : s ? s->valorDonoBruto : Dinheiro();
        a.totalRetiradasDonoSnapshot = o ? o->totalRetiradasDono : s ? s->totalRetiradasDono : Dinheiro();
        a.valorDonoLiquidoSnapshot = o ? o->valorDonoLiquido : s ? s->valorDonoLiquido : Dinheiro();
        a.valorTripulacaoSnapshot = c ? c->valorTripulacao : s ? s->valorTripulacao : Dinheiro();
        a.totalValesSnapshot = c ? c->totalVales : s ? s->totalVales : Dinheiro();
        a.saldoTripulacaoSnapshot = c ? c->saldoTripulacao : s ? s->saldoTripulacao : Dinheiro();
        // The `bonusMestre` fields exist on the general record alone, and `s` may be the open
        // record, so an open window shows them too.
        if (s) {
            a.bonusMestreValor = s->bonusMestreValor;
            a.bonusMestrePartes = s->bonusMestrePartes;
            a.bonusMestreSnapshot = s->bonusMestreSnapshot;
        }
        a.bonusDecimoValor = o ? o->bonusDecimoValor : s ? s->bonusDecimoValor : Dinheiro();
        a.bonusDecimoSnapshot = o ? o->bonusDecimoSnapshot : s ? s->bonusDecimoSnapshot : QJsonObject{};
        lista.append(a);
    }

    const bool temAberto = std::any_of(lista.cbegin(), lista.cend(),
                                       [](const Acerto& a) { return a.status == EstadoAcerto::Aberto; });
    if (!temAberto) {
        // After every window: whatever a closed settlement settled.
        const QSet<QString> jaAcertadas = acertadas.antesDe(std::numeric_limits<int>::max());
        if (abertoReg) {
            const AcertoPersistido& r = *abertoReg;
            Acerto a;
            const QString hoje = isoDiaAcerto(agora);
            a.dataFim = hoje;
            // A record without a start date gets a period of a single day, today.
            a.dataInicio = r.dataInicio.isEmpty() ? hoje : r.dataInicio;
            a.vales = valesNaoAcertados(valesIndexadosDoPeriodo(valesDoBarco, a.dataInicio, a.dataFim),
                                        jaAcertadas);
            a.retiradasDono = valesNaoAcertados(
                valesIndexadosDoPeriodo(retiradasDoBarco, a.dataInicio, a.dataFim), jaAcertadas);
            a.contasJaAcertadas = jaAcertadas;
            // The record's own id is preferred; the fallback is built from the boat and the
            // record's number.
            a.id = !r.id.isEmpty() ? r.id : QStringLiteral("acerto-aberto-%1-%2").arg(barcoId).arg(r.numero);
            a.periodo = !r.periodoLabel.isEmpty() ? r.periodoLabel : periodoAcerto({}, agora);
            // A stored count below 1 is read as one month.
            a.mesesAcerto = r.mesesAcerto >= 1 ? r.mesesAcerto : 1;
            a.saldoTripulacaoAnterior = semResiduoAcerto(r.saldoTripulacaoAnterior);
            a.saldoDonoAnterior = semResiduoAcerto(r.saldoDonoAnterior);
            a.status = EstadoAcerto::Aberto;
            a.acertoPersistidoId = r.id;
            a.bonusMestreValor = r.bonusMestreValor;
            a.bonusMestrePartes = r.bonusMestrePartes;
            a.bonusMestreSnapshot = r.bonusMestreSnapshot;
            a.bonusDecimoValor = r.bonusDecimoValor;
            a.bonusDecimoSnapshot = r.bonusDecimoSnapshot;
            lista.append(a);
        } else if (!lista.isEmpty()) {
            // This reference points into `lista`, so the new settlement may be appended only after
            // its last use: appending can move the elements.
            const Acerto& ultimo = lista.last();
            Acerto a;
            const JanelaVales j = janelaProximoAcertoAberto(ultimo, agora);
            a.dataInicio = j.inicio;
            a.dataFim = j.fim;
            a.vales = valesNaoAcertados(valesIndexadosDoPeriodo(valesDoBarco, j.inicio, j.fim), jaAcertadas);
            a.retiradasDono =
                valesNaoAcertados(valesIndexadosDoPeriodo(retiradasDoBarco, j.inicio, j.fim), jaAcertadas);
            a.contasJaAcertadas = jaAcertadas;
            a.id = QStringLiteral("acerto-%1-aberto-proximo").arg(barcoId);
            a.periodo = periodoAcerto({}, agora);
            a.mesesAcerto = 1;
            // The carried-out balance of a stored record is preferred. The last window's balance
            // is computed only when there is neither a crew record nor a general one.
            a.saldoTripulacaoAnterior = !tripRegs.isEmpty()    ? tripRegs.first().saldoTripulacaoCarregado()
                                        : !registros.isEmpty() ? registros.first().saldoTripulacaoCarregado()
                                                               : saldoTripulacaoFinalCalculado(ultimo, regra);
            // Decided apart from the crew side: owner records come first here, so one side may be
            // stored while the other is computed.
            a.saldoDonoAnterior = !donoRegs.isEmpty()    ? donoRegs.first().saldoDonoCarregado()
                                  : !registros.isEmpty() ? registros.first().saldoDonoCarregado()
                                                         : saldoDonoFinalCalculado(ultimo, regra);
            a.saldoTripulacaoAnterior = semResiduoAcerto(a.saldoTripulacaoAnterior);
            a.saldoDonoAnterior = semResiduoAcerto(a.saldoDonoAnterior);
            a.status = EstadoAcerto::Aberto;
            lista.append(a);
        }
    }
    // The windows were built oldest first and the extra open settlement was added last, so
    // reversing puts it in front. With no eligible trips and no open record the list is empty.
    std::reverse(lista.begin(), lista.end());
    return lista;
}

std::optional<Acerto> acertoSelecionadoCalculado(const AcertoLeitor& leitor, const QString& acertoId,
                                                 const QString& barcoId, const QString& barcoNome) {
    const QList<Acerto> lista = acertosCalculadosPorBarco(leitor, barcoId, barcoNome);
    if (lista.isEmpty())
        return std::nullopt;
    // An unset record id never equals `acertoId`, not even an empty one, because an empty optional
    // differs from any string.
    for (const Acerto& a : lista) {
        if (a.id == acertoId || a.acertoPersistidoId == acertoId || a.acertoTripulacaoId == acertoId ||
            a.acertoDonoId == acertoId)
            return a;
    }
    // The list runs newest first, so with several open windows this finds the newest of them.
    for (const Acerto& a : lista) {
        if (a.status == EstadoAcerto::Aberto)
            return a;
    }
    return lista.first();
}
