/*
 * Turns payables and expenses into the content of an approval modal, and the user's choice there
 * into an id, a message and the lists to drop. aprovacaoDaConta and aprovacaoDaDespesa each fill
 * one of the two ids, and that id settles the item's kind from then on: decisaoAutorizar and
 * decisaoRecusar pick the decision by it, and idDaDecisao reads the matching id back. The decision
 * alone then selects the texts and the invalidations. The functions keep no state and send nothing
 * themselves.
 */
#include "features/home/presentation/home_view_models.h"

#include "features/financeiro/data/financeiro_repository.h"
#include "shared/utils/formatters.h"

bool contaPendente(const ContaPagar& conta) {
    return conta.status == EstadoContaPagar::AguardandoAutorizacao;
}

QList<ContaPagar> contasPendentes(const QList<ContaPagar>& contas) {
    QList<ContaPagar> out;
    for (const ContaPagar& c : contas)
        if (contaPendente(c))
            out.append(c);
    return out;
}

QString origemLabel(const std::optional<QString>& origem) {
    // An absent origin becomes an empty string, which matches none of the codes below and so ends
    // as "Despesa avulsa", as does a code not listed here.
    const QString o = origem.value_or(QString());
    if (o == QLatin1String("caixa_13"))
        return QStringLiteral("Caixa 13º");
    if (o == QLatin1String("caixa_ferias"))
        return QStringLiteral("Caixa Férias");
    if (o == QLatin1String("caixa_manutencao"))
        return QStringLiteral("Caixa Manutenção");
    if (o == QLatin1String("vale_tripulacao"))
        return QStringLiteral("Vale Tripulação");
    if (o == QLatin1String("vale_usuario"))
        return QStringLiteral("Vale do receptor");
    if (o == QLatin1String("retirada_dono"))
        return QStringLiteral("Retirada do dono");
    return QStringLiteral("Despesa avulsa");
}

QString fmtDateBr(const std::optional<QString>& texto) {
    if (!texto || texto->isEmpty())
        return QStringLiteral("sem vencimento");
    // "2024-05-09" splits into 2024, 05 and 09 and is joined backwards as "09/05/2024", while
    // "2024-05" has two parts and comes back as it is. The parts are not checked to be numbers.
    const QStringList partes = texto->split(QLatin1Char('-'));
    if (partes.size() < 3)
        return *texto;
    return partes[2] + QLatin1Char('/') + partes[1] + QLatin1Char('/') + partes[0];
}

Dinheiro valorAprovacaoConta(const ContaPagar& conta) {
    // With a value of 500 and an open balance of 200 this gives 200; a balance of zero or below
    // gives the full 500.
    return conta.saldoPendente > Dinheiro() ? conta.saldoPendente : conta.valor;
}

QString tituloDespesa(const Despesa& despesa) {
    return despesa.descricao.isEmpty() ? despesa.categoria : despesa.descricao;
}

AprovacaoInfo aprovacaoDaConta(const ContaPagar& conta) {
    AprovacaoInfo info;
    info.titulo = conta.descricao;
    info.valor = valorAprovacaoConta(conta);
    info.linhas = {{QStringLiteral("Tipo"), conta.categoria},
                   {QStringLiteral("Vencimento"), fmtDateBr(conta.vencimento)},
                   {QStringLiteral("Status"), QStringLiteral("Aguardando autorização de pagamento")}};
    // Setting this id is what makes ehContaPagar() true, so the modal's buttons lead to the
    // payable decisions; despesaId stays unset.
    info.contaPagarId = conta.id;
    info.versao = conta.versao;
    return info;
}

AprovacaoInfo aprovacaoDaDespesa(const Despesa& despesa) {
    AprovacaoInfo info;
    info.titulo = tituloDespesa(despesa);
    info.valor = despesa.valor;
    info.linhas = {{QStringLiteral("Tipo"), origemLabel(despesa.origem)},
                   {QStringLiteral("Data"), fmtDateBr(despesa.data)},
                   {QStringLiteral("Status"), QStringLiteral("Aguardando aprovação")}};
    // contaPagarId is left unset on purpose of the kind test: ehContaPagar() is then false and the
    // expense decisions are chosen.
    info.despesaId = despesa.id;
    info.versao = despesa.versao;
    return info;
}

DecisaoAprovacao decisaoAutorizar(const AprovacaoInfo& info) {
    return info.ehContaPagar() ? DecisaoAprovacao::AutorizarConta : DecisaoAprovacao::AprovarDespesa;
}

DecisaoAprovacao decisaoRecusar(const AprovacaoInfo& info) {
    return info.ehContaPagar() ? DecisaoAprovacao::RecusarConta : DecisaoAprovacao::RecusarDespesa;
}

std::optional<QString> idDaDecisao(DecisaoAprovacao decisao, const AprovacaoInfo& info) {
    // The id is chosen by the decision, not by the kind of item in the info. A payable decision on
    // an expense's info therefore yields no id instead of passing the expense's id as a payable's.
    switch (decisao) {
    case DecisaoAprovacao::AprovarDespesa:
    case DecisaoAprovacao::RecusarDespesa:
        return info.despesaId;
    case DecisaoAprovacao::AutorizarConta:
    case DecisaoAprovacao::RecusarConta:
        return info.contaPagarId;
    }
    return std::nullopt;
}

QString textoSucesso(DecisaoAprovacao decisao) {
    switch (decisao) {
    case DecisaoAprovacao::AprovarDespesa:
        return QStringLiteral("Despesa aprovada.");
    case DecisaoAprovacao::AutorizarConta:
        return QStringLiteral("Pagamento autorizado.");
    case DecisaoAprovacao::RecusarDespesa:
        return QStringLiteral("Despesa recusada.");
    case DecisaoAprovacao::RecusarConta:
        return QStringLiteral("Autorização recusada.");
    }
    return {};
}

QString textoFalha(DecisaoAprovacao decisao) {
    switch (decisao) {
    case DecisaoAprovacao::AprovarDespesa:
        return QStringLiteral("Não foi possível aprovar a despesa. Tente novamente.");
    case DecisaoAprovacao::AutorizarConta:
        return QStringLiteral("Não foi possível autorizar o pagamento. Tente novamente.");
    case DecisaoAprovacao::RecusarDespesa:
        return QStringLiteral("Não foi possível recusar a despesa. Tente novamente.");
    case DecisaoAprovacao::RecusarConta:
        return QStringLiteral("Não foi possível recusar a autorização. Tente novamente.");
    }
    return {};
}

// Names the lists whose content the decision changes. Approving an expense touches both, refusing
// one only takes it off the pending expenses, and either payable decision touches the payables
// alone.
QList<HolderTodos> invalidacoesSemBarco(DecisaoAprovacao decisao) {
    switch (decisao) {
    case DecisaoAprovacao::AprovarDespesa:
        // Approving creates the payable of the expense.
        return {HolderTodos::DespesasPendentes, HolderTodos::ContasPagar};
    case DecisaoAprovacao::RecusarDespesa:
        return {HolderTodos::DespesasPendentes};
    case DecisaoAprovacao::AutorizarConta:
    case DecisaoAprovacao::RecusarConta:
        return {HolderTodos::ContasPagar};
    }
    return {};
}

bool itemAlteradoDesdeExibido(DecisaoAprovacao decisao, const std::optional<QString>& codigo) {
    // Without a code the failure can't be told to come from a changed item, so it counts as an
    // ordinary one.
    if (!codigo)
        return false;
    // The code must be the one belonging to the decision: the changed-payable code on an expense
    // approval gives false. The two refusals give false whatever the code is.
    switch (decisao) {
    case DecisaoAprovacao::AprovarDespesa:
        return *codigo == QLatin1String(kCodigoDespesaAlterada);
    case DecisaoAprovacao::AutorizarConta:
        return *codigo == QLatin1String(kCodigoContaAlterada);
    case DecisaoAprovacao::RecusarDespesa:
    case DecisaoAprovacao::RecusarConta:
        return false;
    }
    return false;
}
