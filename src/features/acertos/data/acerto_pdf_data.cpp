/*
 * Gathers everything a settlement document prints into one AcertoPdfData, whether the settlement
 * was computed or read from storage. For a computed one, acertoPdfAbertoDeFiguras fills an
 * AcertoPdfAberto from the figure set, the caller adjusts its preview flag and optional values,
 * and fromAcertoAberto joins it with the settlement. For a stored one, fromPersistido copies the
 * record and rebuilds only the crew rows, when the record has none. The totals are taken as given
 * and not added up again here, so they must agree with the settlement passed along with them.
 */
#include "features/acertos/data/acerto_pdf_data.h"

#include "features/acertos/data/acerto_fechar.h"
#include "features/acertos/data/acerto_numeros.h"
#include "features/acertos/data/acerto_vales.h"
#include "features/acertos/data/acerto_viagens.h"

#include <QJsonArray>

// The switch covers the four kinds; a value outside the enumeration gives an empty text. A new
// kind needs its case here and in both functions of AcertoPdfTipoLabel.
QString acertoPdfTipoTexto(AcertoPdfTipo tipo) {
    switch (tipo) {
    case AcertoPdfTipo::tripulacao:
        return QStringLiteral("AcertoPdfTipo.tripulacao");
    case AcertoPdfTipo::dono:
        return QStringLiteral("AcertoPdfTipo.dono");
    case AcertoPdfTipo::bonusMestre:
        return QStringLiteral("AcertoPdfTipo.bonusMestre");
    case AcertoPdfTipo::bonusDecimo:
        return QStringLiteral("AcertoPdfTipo.bonusDecimo");
    }
    return {};
}

QString AcertoPdfTipoLabel::label(AcertoPdfTipo tipo) {
    switch (tipo) {
    case AcertoPdfTipo::tripulacao:
        return QStringLiteral("Acerto Tripulação");
    case AcertoPdfTipo::dono:
        return QStringLiteral("Acerto Dono");
    case AcertoPdfTipo::bonusMestre:
        return QStringLiteral("Bônus do Mestre");
    case AcertoPdfTipo::bonusDecimo:
        return QStringLiteral("Bônus 14º");
    }
    return {};
}

QString AcertoPdfTipoLabel::filenamePrefix(AcertoPdfTipo tipo) {
    switch (tipo) {
    case AcertoPdfTipo::tripulacao:
        return QStringLiteral("acerto_tripulacao");
    case AcertoPdfTipo::dono:
        return QStringLiteral("acerto_dono");
    case AcertoPdfTipo::bonusMestre:
        return QStringLiteral("bonus_mestre");
    case AcertoPdfTipo::bonusDecimo:
        return QStringLiteral("bonus_14");
    }
    return {};
}

QString _dataInicioExibicaoPdf(const Acerto& acerto, const QDateTime& agora) {
    return dataInicioExibicaoAcerto(acerto, agora);
}

namespace {
// One shape for an advance, used for the settlement's own list and for each receiver's, so both
// can be read with the same keys. The amount goes in as a plain number, not as formatted text.
QJsonObject valeMapa(const AcertoVale& v) {
    return {{QStringLiteral("descricao"), v.descricao},
            {QStringLiteral("data"), v.data},
            {QStringLiteral("valor"), v.valor.valor()}};
}
} // namespace

// Trips, period, end date, months and the settlement's advances come from `acerto`; the totals,
// percentages and receivers come from `p`. Only the receivers' rows are calculated here, from the
// owner's gross value, the earlier balance and the payables.
AcertoPdfData AcertoPdfData::fromAcertoAberto(const Acerto& acerto, const AcertoPdfAberto& p,
                                              const QDateTime& agora) {
    AcertoPdfData d;
    const double pctTrip = p.regra.pctTripulacao;
    for (const AcertoViagem& v : acerto.viagens) {
        // A trip whose finances are still open gets no row and does not count in qtdViagens: five
        // trips with two open give three rows and a count of 3.
        if (!v.status.financeiroFechado())
            continue;
        QJsonArray pescadores;
        for (const QJsonObject& row : pescadoresSnapshotParaViagem(v, pctTrip))
            pescadores.append(row);
        d.viagens.append({{QStringLiteral("num"), v.num},
                          {QStringLiteral("data"), v.data},
                          {QStringLiteral("lucro"), v.resultado.valor()},
                          {QStringLiteral("pescadores"), pescadores}});
    }
    d.qtdViagens = int(d.viagens.size());
    // This call is handed the settlement's whole trip list, not the rows filtered above.
    d.pescadores = (pescadoresAcertoSnapshot(acerto.viagens, pctTrip));

    // The owner's gross value and the earlier balance are split over the same receiver list, so
    // index i means the same receiver in `partes`, `saldos` and `p.receptores`. The loop relies on
    // both splits returning one entry per receiver, in that order.
    const QList<Dinheiro> partes = repartirEntreReceptores(p.valorDonoBruto, p.receptores).partes;
    const QList<Dinheiro> saldos = repartirEntreReceptores(acerto.saldoDonoAnterior, p.receptores).partes;
    for (qsizetype i = 0; i < p.receptores.size(); ++i) {
        const AcertoReceptorCalculado& r = p.receptores.at(i);
        // Advances are looked up per receiver only when the rule discounts them individually.
        // Otherwise the list stays empty, the total is 0 and the receiver's value is the share
        // plus the earlier balance.
        const QList<AcertoVale> vales =
            p.regra.descontarValesIndividual
                ? valesReceptorDoPeriodo(p.contas, p.barcoId, acerto.dataInicio, acerto.dataFim, r.usuario)
                : QList<AcertoVale>{};
        const double pct = r.pct;
        const Dinheiro parte = partes.at(i);
        Dinheiro totalVales;
        QJsonArray valesMapa;
        for (const AcertoVale& v : vales) {
            totalVales += v.valor;
            valesMapa.append(valeMapa(v));
        }
        const Dinheiro saldoAnterior = saldos.at(i);
        // The value is the share less the advances plus the earlier balance: 1000 - 300 + 50 gives
        // 750. A remainder that is zero to the cent is cleared, so a receiver who is paid up does
        // not show a stray balance.
        d.receptores.append(
            {{QStringLiteral("usuario"), r.usuario},
             {QStringLiteral("perfil"), r.perfil},
             {QStringLiteral("pct"), pct},
             {QStringLiteral("parte"), parte.valor()},
             {QStringLiteral("total_vales"), totalVales.valor()},
             {QStringLiteral("saldo_anterior"), saldoAnterior.valor()},
             {QStringLiteral("valor"), semResiduoAcerto(parte - totalVales + saldoAnterior).valor()},
             {QStringLiteral("vales"), valesMapa}});
    }
    // These are the settlement's own advances, listed apart from the receivers'. d.totalVales is
    // not summed from them but taken from `p`.
    for (const AcertoVale& v : acerto.vales)
        d.vales.append(valeMapa(v));

    d.tipo = p.tipo;
    d.barcoNome = p.barcoNome;
    d.periodo = acerto.periodo;
    d.numero = 0;
    // A start date given by the caller wins as it stands, even an empty one; the displayed date is
    // worked out only when none was given.
    d.dataInicio = p.dataInicio ? *p.dataInicio : _dataInicioExibicaoPdf(acerto, agora);
    d.dataFim = acerto.dataFim;
    d.fechadoEm = p.fechadoEm;
    // Zero or negative months become 1, the same floor fromPersistido applies.
    d.mesesAcerto = acerto.mesesAcerto > 0 ? acerto.mesesAcerto : 1;
    d.pctDono = p.regra.pctDono;
    d.pctTripulacao = p.regra.pctTripulacao;
    d.lucro = p.lucro;
    d.saldoTripulacao = p.saldoTripulacao;
    d.totalDespesas = p.totalDespesas;
    d.totalReceitas = p.totalReceitas;
    d.totalRetiradas = p.totalRetiradas;
    d.totalVales = p.totalVales;
    d.valorDonoBruto = p.valorDonoBruto;
    d.valorDonoLiquido = p.valorDonoLiquido;
    d.valorTripulacao = p.valorTripulacao;
    // An unset optional keeps the settlement's own bonus figure, while a set one replaces it even
    // when it is zero: a calculated bonus of 0 prints as 0, not as the settlement's value.
    d.bonusDecimoSnapshot = p.bonusDecimoSnapshot.value_or(acerto.bonusDecimoSnapshot);
    d.bonusDecimoValor = p.bonusDecimoValor.value_or(acerto.bonusDecimoValor);
    d.bonusMestrePartes = p.bonusMestrePartes.value_or(acerto.bonusMestrePartes);
    d.bonusMestreSnapshot = p.bonusMestreSnapshot.value_or(acerto.bonusMestreSnapshot);
    d.bonusMestreValor = p.bonusMestreValor.value_or(acerto.bonusMestreValor);
    d.isPrevia = p.isPrevia;
    return d;
}

// The stored figures and snapshots are copied without recalculation, so the document repeats what
// the record holds even if the boat's configuration has changed since.
AcertoPdfData AcertoPdfData::fromPersistido(const AcertoPersistido& r, const QString& barcoNome) {
    AcertoPdfData d;
    d.tipo = AcertoPdfTipo::bonusMestre;
    d.isPrevia = false;
    d.barcoNome = barcoNome;
    d.periodo = r.periodoLabel;
    d.numero = r.numero;
    d.dataInicio = r.dataInicio;
    d.dataFim = r.dataFim;
    d.fechadoEm = r.fechadoEm;
    d.lucro = r.lucroBruto;
    d.qtdViagens = r.qtdViagens;
    d.mesesAcerto = r.mesesAcerto >= 1 ? r.mesesAcerto : 1;
    d.totalReceitas = r.totalReceitas;
    d.totalDespesas = r.totalDespesas;
    d.pctDono = r.pctDono;
    d.pctTripulacao = r.pctTripulacao;
    d.valorDonoBruto = r.valorDonoBruto;
    d.totalRetiradas = r.totalRetiradasDono;
    d.valorDonoLiquido = r.valorDonoLiquido;
    d.valorTripulacao = r.valorTripulacao;
    d.totalVales = r.totalVales;
    d.saldoTripulacao = r.saldoTripulacao;
    d.viagens = r.viagensSnapshot;
    d.receptores = r.receptoresSnapshot;
    d.vales = r.valesSnapshot;
    // A record without crew rows gets them rebuilt from its own trip snapshot and its stored crew
    // percentage, not from current data.
    d.pescadores =
        !r.pescadoresSnapshot.isEmpty()
            ? r.pescadoresSnapshot
            : pescadoresAcertoSnapshot(viagensAcertoDeSnapshot(r.viagensSnapshot), r.pctTripulacao);
    d.bonusMestreValor = r.bonusMestreValor;
    d.bonusMestrePartes = r.bonusMestrePartes;
    d.bonusMestreSnapshot = r.bonusMestreSnapshot;
    d.bonusDecimoValor = r.bonusDecimoValor;
    d.bonusDecimoSnapshot = r.bonusDecimoSnapshot;
    return d;
}

// Leaves the optional values unset and isPrevia at true, so a caller printing a closed settlement
// must set isPrevia and fechadoEm itself. The percentages come from the rule on display,
// f.regraExibida.
AcertoPdfAberto acertoPdfAbertoDeFiguras(const QString& barcoId, const QString& barcoNome,
                                         const AcertoFiguras& f, AcertoPdfTipo tipo) {
    AcertoPdfAberto p;
    p.barcoId = barcoId;
    p.barcoNome = barcoNome;
    p.contas = f.contas;
    p.receptores = f.receptores;
    p.lucro = f.lucro;
    p.saldoTripulacao = f.saldoTripulacao;
    p.totalDespesas = f.totalDespesas;
    p.totalReceitas = f.totalReceitas;
    p.totalRetiradas = f.totalRetiradas;
    p.totalVales = f.totalVales;
    p.valorDonoBruto = f.valorDonoBruto;
    p.valorDonoLiquido = f.valorDonoLiquido;
    p.valorTripulacao = f.valorTripulacao;
    p.regra = f.regraExibida;
    p.tipo = tipo;
    return p;
}

AcertoPdfData acertoPdfBonusMestre(const Acerto& acerto, const QString& barcoId, const QString& barcoNome,
                                   const AcertoFiguras& figuras, const BonusMestreCalculo& calculo,
                                   const QDateTime& agora) {
    AcertoPdfAberto p = acertoPdfAbertoDeFiguras(barcoId, barcoNome, figuras, AcertoPdfTipo::bonusMestre);
    const bool fechado = acerto.status == EstadoAcerto::Fechado;
    p.isPrevia = !fechado;
    p.fechadoEm = acerto.dataFechamento;
    // For a closed settlement the three optionals stay unset and fromAcertoAberto falls back to
    // the figures in `acerto`. For an open one they are set together, so the value, the shares and
    // the snapshot come from the same calculation.
    if (!fechado) {
        p.bonusMestreValor = calculo.valorBonus;
        p.bonusMestrePartes = calculo.partesBonus;
        p.bonusMestreSnapshot = bonusMestreSnapshot(calculo);
    }
    return AcertoPdfData::fromAcertoAberto(acerto, p, agora);
}
