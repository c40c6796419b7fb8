#pragma once

#include "features/financeiro/data/financeiro_models.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// What the dashboard's approval cards and modal show, decided apart from the widgets.

// The content of one open approval modal. Exactly one id is set; without contaPagarId it is an expense.
struct AprovacaoInfo {
    QString titulo;
    Dinheiro valor;
    QList<QPair<QString, QString>> linhas;
    std::optional<QString> despesaId;
    std::optional<QString> contaPagarId;
    // The item's version as listed: "Autorizar" approves what the modal showed, not what the item may have
    // become since.
    std::optional<qint64> versao;

    bool ehContaPagar() const { return contaPagarId.has_value(); }
    // The item the modal is about: its payable's id, else its expense's.
    QString itemId() const { return contaPagarId.value_or(despesaId.value_or(QString())); }
};

// A payable waits for the user's authorisation.
bool contaPendente(const ContaPagar& conta);
// The payables waiting for authorisation, in the order received.
QList<ContaPagar> contasPendentes(const QList<ContaPagar>& contas);

// Where a boat-level expense comes from, as the dashboard names it.
QString origemLabel(const std::optional<QString>& origem);
// yyyy-MM-dd as dd/MM/yyyy; "sem vencimento" when absent or empty; fewer than three parts unchanged.
QString fmtDateBr(const std::optional<QString>& texto);

// The amount a waiting payable asks for: its open balance when above 0, else its value.
Dinheiro valorAprovacaoConta(const ContaPagar& conta);
// An expense's heading: its description, or its category when the description is empty.
QString tituloDespesa(const Despesa& despesa);

AprovacaoInfo aprovacaoDaConta(const ContaPagar& conta);
AprovacaoInfo aprovacaoDaDespesa(const Despesa& despesa);

// The four decisions and what each says and drops.
enum class DecisaoAprovacao { AprovarDespesa, AutorizarConta, RecusarDespesa, RecusarConta };
// "Autorizar" and "Recusar" for the kind of item the modal holds.
DecisaoAprovacao decisaoAutorizar(const AprovacaoInfo& info);
DecisaoAprovacao decisaoRecusar(const AprovacaoInfo& info);
// The id the decision needs from the info; none when it lacks it (nothing is sent then).
std::optional<QString> idDaDecisao(DecisaoAprovacao decisao, const AprovacaoInfo& info);
QString textoSucesso(DecisaoAprovacao decisao);
QString textoFalha(DecisaoAprovacao decisao);
// Whether the service refused the decision because the item changed since it was shown (its code): the card
// reads it again and the service's own words say so.
bool itemAlteradoDesdeExibido(DecisaoAprovacao decisao, const std::optional<QString>& codigo);
// What a decision drops when the dashboard has no boat (with a boat: that boat's whole money fan-out).
enum class HolderTodos { DespesasPendentes, ContasPagar };
QList<HolderTodos> invalidacoesSemBarco(DecisaoAprovacao decisao);
