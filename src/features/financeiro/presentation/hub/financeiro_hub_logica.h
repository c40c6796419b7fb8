#pragma once

#include "features/financeiro/data/financeiro_models.h"
#include "features/financeiro/presentation/despesas/despesas_avulsas_logica.h"
#include "features/viagens/data/models/viagem.h"

#include <QList>
#include <QString>
#include <optional>

// What the finance hub and the trip expenses screen show of a boat in a period, decided apart from the
// widgets: the lists with their filters and order, the summary figures, the collapsing of long cards and
// the marks of a payable row. Plain functions of their arguments.

// A boat as these screens name it.
struct BarcoHub {
    QString id;
    QString nome;
};
// The boat whose id is selected; with none selected or an id no longer among the boats, the first boat;
// none without boats.
std::optional<BarcoHub> barcoDoHub(const QList<BarcoHub>& barcos, const std::optional<QString>& selecionado);

// A holder's failure as the screens show it, without the exception's type before it.
QString mensagemDoErro(const QString& erro);

// The boat's trips that came back in the period (or, without a return, left in it); highest number first.
// A trip with neither date is never listed.
QList<Viagem> viagensDoPeriodo(const QList<Viagem>& viagens, const QString& barcoId,
                               const PeriodoFinanceiro& periodo);
// The boat's payables still to pay that fall due in the period; earliest due date first.
QList<ContaPagar> contasPagarDoPeriodo(const QList<ContaPagar>& contas, const QString& barcoId,
                                       const PeriodoFinanceiro& periodo);
// The boat's receivables not yet received that fall due in the period; earliest due date first.
QList<ContaReceber> contasReceberDoPeriodo(const QList<ContaReceber>& contas, const QString& barcoId,
                                           const PeriodoFinanceiro& periodo);

// The summary card: the whole main cash box against what is open in the period. "A receber" adds the open
// amount of each receivable, so a partly received sale is not counted again with what already came in; a
// customer credit is money owed to the customer and is not added.
struct ResumoFinanceiro {
    Dinheiro saldoCaixa;
    Dinheiro aReceber;
    Dinheiro aPagar;
    Dinheiro resultado() const { return saldoCaixa + aReceber - aPagar; }
};
ResumoFinanceiro resumoFinanceiro(Dinheiro saldoCaixa, const QList<ContaReceber>& receber,
                                  const QList<ContaPagar>& pagar);

// A long card shows its first three items until expanded; from four items on a button under the rows
// reads "Expandir mais N" (the hidden ones) or "Recolher".
inline constexpr int kHubVisiveisRecolhido = 3;
// The receivables card shows at most five and has no button.
inline constexpr int kHubReceberMaximo = 5;
struct Colapso {
    int visiveis = 0;
    std::optional<QString> botao; // none: no button
};
Colapso colapso(int total, bool expandido);

// The mark under a payable's amount, first match wins: a pending cheque bundle, something already paid,
// then open or overdue.
enum class TomBadge { Primario, Aviso, Perigo, Sucesso };
struct BadgeHub {
    QString texto;
    TomBadge tom;
};
BadgeHub badgeContaPagarHub(const ContaPagar& conta);
// The amount a payable row shows: its open balance, "Saldo " before it while a cheque bundle is pending.
QString valorContaPagarHub(const ContaPagar& conta);
BadgeHub badgeContaReceberHub(const ContaReceber& conta);
BadgeHub badgeDespesaAvulsaHub(const Despesa& despesa);
