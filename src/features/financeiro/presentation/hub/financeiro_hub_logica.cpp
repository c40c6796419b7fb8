/*
 * Turns the lists read for a boat into what the finance hub draws: filtered and sorted rows, the
 * summary amounts, the collapse of a long card and the badge of a row. The functions keep no
 * state, so a caller may rerun them whenever the boat, the period or the data change. The period
 * filters come first and their results feed resumoFinanceiro, which checks neither boat nor period
 * itself.
 */
#include "features/financeiro/presentation/hub/financeiro_hub_logica.h"

#include "core/http/app_exception.h"
#include "features/financeiro/presentation/pagar/pagar_logica.h"
#include "features/financeiro/presentation/receber/receber_logica.h"
#include "shared/utils/formatters.h"

#include <algorithm>

std::optional<BarcoHub> barcoDoHub(const QList<BarcoHub>& barcos, const std::optional<QString>& selecionado) {
    if (barcos.isEmpty())
        return std::nullopt;
    if (selecionado)
        for (const BarcoHub& b : barcos)
            if (b.id == *selecionado)
                return b;
    return barcos.first();
}

QString mensagemDoErro(const QString& erro) {
    return AppException::withoutPrefix(erro);
}

QList<Viagem> viagensDoPeriodo(const QList<Viagem>& viagens, const QString& barcoId,
                               const PeriodoFinanceiro& periodo) {
    QList<Viagem> out;
    for (const Viagem& v : viagens) {
        if (v.barcoId != barcoId)
            continue;
        // The return date wins: a trip that left on 30 March and came back on 2 April belongs to
        // April only.
        const std::optional<QString>& data = v.dataRetorno ? v.dataRetorno : v.dataSaida;
        if (data && inPeriodo(*data, periodo))
            out.append(v);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Viagem& a, const Viagem& b) { return a.numero > b.numero; });
    return out;
}

QList<ContaPagar> contasPagarDoPeriodo(const QList<ContaPagar>& contas, const QString& barcoId,
                                       const PeriodoFinanceiro& periodo) {
    QList<ContaPagar> out;
    // Only paid bills are dropped, so an overdue one stays listed if its due date lies in the
    // period.
    for (const ContaPagar& c : contas)
        if (c.barcoId == barcoId && c.status != EstadoContaPagar::Paga && inPeriodo(c.vencimento, periodo))
            out.append(c);
    std::stable_sort(out.begin(), out.end(), [](const ContaPagar& a, const ContaPagar& b) {
        return a.vencimento.texto() < b.vencimento.texto();
    });
    return out;
}

QList<ContaReceber> contasReceberDoPeriodo(const QList<ContaReceber>& contas, const QString& barcoId,
                                           const PeriodoFinanceiro& periodo) {
    QList<ContaReceber> out;
    // Credits pass this filter and do get a row; resumoFinanceiro is where they are left out. The
    // date is tested before it is dereferenced, so an undated receivable is skipped.
    for (const ContaReceber& c : contas)
        if (c.barcoId == barcoId && c.status != EstadoContaReceber::Recebida && c.vencimento &&
            inPeriodo(*c.vencimento, periodo))
            out.append(c);
    std::stable_sort(out.begin(), out.end(), [](const ContaReceber& a, const ContaReceber& b) {
        return a.vencimento.value_or(QString()) < b.vencimento.value_or(QString());
    });
    return out;
}

// With 1000 in cash, 200 open to receive and 350 open to pay, resultado() gives 850.
ResumoFinanceiro resumoFinanceiro(Dinheiro saldoCaixa, const QList<ContaReceber>& receber,
                                  const QList<ContaPagar>& pagar) {
    ResumoFinanceiro r;
    r.saldoCaixa = saldoCaixa;
    for (const ContaReceber& c : receber)
        if (c.status != EstadoContaReceber::Credito)
            r.aReceber += saldoReceber(c);
    for (const ContaPagar& c : pagar)
        r.aPagar += saldoPagar(c);
    return r;
}

// Five items collapsed give 3 rows and "Expandir mais 2"; expanded they give 5 rows and
// "Recolher". Three items give 3 rows and no button.
Colapso colapso(int total, bool expandido) {
    if (total <= kHubVisiveisRecolhido)
        return {total, std::nullopt};
    if (expandido)
        return {total, QStringLiteral("Recolher")};
    return {kHubVisiveisRecolhido,
            QStringLiteral("Expandir mais ") + QString::number(total - kHubVisiveisRecolhido)};
}

BadgeHub badgeContaPagarHub(const ContaPagar& conta) {
    if (pagarPacotePendente(conta))
        return {QStringLiteral("Pacote cheque"), TomBadge::Primario};
    if (pagarParcial(conta))
        return {QStringLiteral("Parcial"), TomBadge::Primario};
    // Reached only when neither earlier test held, so a bill that counts as partly paid reads
    // "Parcial" even when it is overdue.
    if (conta.status != EstadoContaPagar::Vencida)
        return {QStringLiteral("Aberta"), TomBadge::Aviso};
    return {QStringLiteral("Vencida"), TomBadge::Perigo};
}

QString valorContaPagarHub(const ContaPagar& conta) {
    const QString valor = fmtBrlPrefixed(saldoPagar(conta));
    return pagarPacotePendente(conta) ? QStringLiteral("Saldo ") + valor : valor;
}

BadgeHub badgeContaReceberHub(const ContaReceber& conta) {
    if (conta.status == EstadoContaReceber::Vencida)
        return {QStringLiteral("Vencida"), TomBadge::Perigo};
    // Every status but Vencida ends here, credits included.
    return {QStringLiteral("Aberta"), TomBadge::Sucesso};
}

BadgeHub badgeDespesaAvulsaHub(const Despesa& despesa) {
    if (despesa.status == EstadoDespesa::Pendente)
        return {badgeDespesaAvulsa(despesa.status), TomBadge::Aviso};
    return {badgeDespesaAvulsa(despesa.status), TomBadge::Sucesso};
}
