/*
 * Turns the payables that wait for authorisation into approval rows: the constructor gives
 * montarCartaoAprovacoes the list holder, the flag that keeps the card expanded and the row
 * mapping, and that template places the card here and redraws it each time the section renders.
 */
#include "features/home/presentation/cards/home_aprovacao_contas_card.h"

#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/presentation/cards/home_aprovacao_linhas.h"
#include "shared/utils/formatters.h"

HomeAprovacaoContasCard::HomeAprovacaoContasCard(const HomeCardContexto& contexto, QWidget* parent)
    : QWidget(parent), m_contexto(contexto),
      m_cartao(
          new HomeAprovacoesPendentesCard(QStringLiteral("Aprovação de contas a pagar"),
                                          QStringLiteral("Nenhuma conta a pagar aguardando autorização."))) {
    setObjectName(QStringLiteral("aprovacaoContasPagarCard"));
    m_secao = montarCartaoAprovacoes<ContaPagar>(
        this, m_cartao, m_contexto, &HomePainelEstado::aprovacoesContasExpandido,
        contasPagarProvider(m_contexto.barcoId), [](const QList<ContaPagar>& contas) {
            QList<LinhaAprovacao> out;
            // The holder's list is filtered here, so the count shown is that of the rows and not
            // of the list.
            for (const ContaPagar& c : contasPendentes(contas))
                out.append({c.descricao, c.categoria + QStringLiteral(" · aguardando autorização"),
                            fmtBrlPrefixed(valorAprovacaoConta(c)), QStringLiteral("Autorizar →"),
                            aprovacaoDaConta(c)});
            return out;
        });
}

#include "moc_home_aprovacao_contas_card.cpp"
