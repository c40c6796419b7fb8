/*
 * Gathers the figures of one settlement for showing and closing it. Trips that are no longer open
 * are summed, the result is split by the boat's rule, and the owner's side and the crew's side
 * each take either that split or the values stored when the side was closed. Later steps read
 * fields set by earlier ones: the snapshot flags come before the amounts, and the receivers before
 * the owner's net. The permission to close and the rule to show come last.
 */
#include "features/acertos/data/acerto_figuras.h"

#include "features/acertos/data/acerto_numeros.h"

TotaisViagensAcerto totaisViagensAcerto(const QList<AcertoViagem>& viagens) {
    TotaisViagensAcerto t;
    for (const AcertoViagem& v : viagens) {
        // Open trips are left out here as well, so a caller may pass an unfiltered list;
        // figurasAcerto passes a filtered one and gets the same sums.
        if (v.status == EtapaViagem::Aberta)
            continue;
        t.receitas += v.receitas;
        t.despesas += v.despesas;
        t.lucro += v.resultado;
    }
    return t;
}

AcertoFiguras figurasAcerto(const AcertoLeitor& leitor, const Acerto& acerto, const QString& barcoId,
                            const QString& barcoNome, const AcertoUsuario& usuario) {
    AcertoFiguras f;
    for (const AcertoViagem& v : acerto.viagens) {
        if (v.status != EtapaViagem::Aberta)
            f.viagensFechadas.append(v);
    }
    const TotaisViagensAcerto totais = totaisViagensAcerto(f.viagensFechadas);
    f.totalReceitas = totais.receitas;
    f.totalDespesas = totais.despesas;
    f.lucro = totais.lucro;
    const AcertoConfigMap configs = leitor.configuracoes();
    f.regra = regraAcertoCalculada(configs, barcoNome);
    const int n = f.regra.viagensPorAcerto;
    const bool fechado = acerto.status != EstadoAcerto::Aberto;
    // Each side has its own flag, set by its own record or by the shared one. With only
    // acertoDonoId present, the owner's figures come from the snapshot while the crew's are still
    // computed.
    f.usaSnapshotDono = fechado && (acerto.acertoDonoId || acerto.acertoPersistidoId);
    f.usaSnapshotTripulacao = fechado && (acerto.acertoTripulacaoId || acerto.acertoPersistidoId);

    // Both sides are booked and carried: the result split in whole cents that add up to it.
    const DivisaoAcerto divisao = dividirResultadoAcerto(f.lucro, f.regra.pctDono, f.regra.pctTripulacao);
    f.pctDono = f.usaSnapshotDono ? acerto.pctDonoSnapshot : f.regra.pctDono;
    f.valorDonoBruto = f.usaSnapshotDono ? acerto.valorDonoBrutoSnapshot : divisao.dono;
    // A stored percentage of zero gives way to the rule's, but the crew's amount below still comes
    // from the snapshot.
    f.pctTripulacao = f.usaSnapshotTripulacao && acerto.pctTripulacaoSnapshot > 0
                          ? acerto.pctTripulacaoSnapshot
                          : f.regra.pctTripulacao;
    f.valorTripulacao = f.usaSnapshotTripulacao ? acerto.valorTripulacaoSnapshot : divisao.tripulacao;
    if (f.usaSnapshotTripulacao) {
        f.totalVales = acerto.totalValesSnapshot;
    } else {
        for (const AcertoVale& v : acerto.vales)
            f.totalVales += v.valor;
    }
    // Advances reduce the balance only when the rule says so: 20000 with 3000 in advances leaves
    // 17000, or 20000 without the discount.
    f.saldoTripulacao = f.usaSnapshotTripulacao  ? acerto.saldoTripulacaoSnapshot
                        : f.regra.descontarVales ? f.valorTripulacao - f.totalVales
                                                 : f.valorTripulacao;
    f.receptores = receptoresAcertoCalculados(configs, barcoNome);
    // Payables already settled are removed first, so the search below cannot count them again as
    // withdrawals of this period.
    f.contas = contasNaoAcertadas(leitor.contasPagar(), acerto.contasJaAcertadas);
    // A list held by the settlement wins by being present, even if it is empty; only its absence
    // starts the search.
    f.retiradas = acerto.retiradasDono
                      ? *acerto.retiradasDono
                      : retiradasDonoDoPeriodo(f.contas, barcoId, acerto.dataInicio, acerto.dataFim);
    if (f.usaSnapshotDono) {
        f.totalRetiradas = acerto.totalRetiradasDonoSnapshot;
    } else {
        for (const AcertoVale& v : f.retiradas)
            f.totalRetiradas += v.valor;
    }
    if (f.usaSnapshotDono) {
        f.valorDonoLiquido = acerto.valorDonoLiquidoSnapshot;
    } else {
        // What the receivers' parts leave of the gross share, so the parts and the owner's net add up to it.
        f.valorDonoLiquido = repartirEntreReceptores(f.valorDonoBruto, f.receptores).resto;
    }
    // Applied after both branches, so stored and computed balances go through the same step.
    f.valorDonoLiquido = semResiduoAcerto(f.valorDonoLiquido);
    f.saldoTripulacao = semResiduoAcerto(f.saldoTripulacao);

    // While the role is not known yet the close stays refused: no default may allow it by accident.
    const bool permitido =
        usuario.papel &&
        hasAppPermission(usuario.permissoes, AppPermissions::painelAcertoDetalheFechar, *usuario.papel);
    const int k = int(f.viagensFechadas.size());
    f.podeFechar = permitido && acerto.status == EstadoAcerto::Aberto && k >= n;
    // With 3 trips required and 2 finished, 1 is missing. It turns negative when there are more
    // than required: 5 finished give -2.
    f.faltam = n - k;

    // The rule shown takes the percentages actually used, so they match the amounts beside them,
    // while f.regra keeps the boat's configured ones.
    if (f.usaSnapshotDono || f.usaSnapshotTripulacao) {
        f.regraExibida = f.regra;
        f.regraExibida.pctDono = f.pctDono;
        f.regraExibida.pctTripulacao = f.pctTripulacao;
    } else {
        f.regraExibida = f.regra;
    }
    return f;
}
