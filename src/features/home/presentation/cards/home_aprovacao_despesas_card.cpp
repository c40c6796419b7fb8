/*
 * Turns the stand-alone expenses that wait for approval into rows: the constructor passes the
 * boat's holder, the matching expanded flag and the mapping to montarCartaoAprovacoes, which does
 * the wiring of loading, failure and retry and hands back the section kept in m_secao.
 */
#include "features/home/presentation/cards/home_aprovacao_despesas_card.h"

#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/presentation/cards/home_aprovacao_linhas.h"
#include "shared/utils/formatters.h"

HomeAprovacaoDespesasCard::HomeAprovacaoDespesasCard(const HomeCardContexto& contexto, QWidget* parent)
    : QWidget(parent), m_contexto(contexto),
      m_cartao(
          new HomeAprovacoesPendentesCard(QStringLiteral("Aprovação de despesas avulsas"),
                                          QStringLiteral("Nenhuma despesa avulsa aguardando aprovação."))) {
    setObjectName(QStringLiteral("aprovacaoDespesasAvulsasCard"));
    // The service lists only the pending ones.
    m_secao = montarCartaoAprovacoes<Despesa>(
        this, m_cartao, m_contexto, &HomePainelEstado::aprovacoesDespesasExpandido,
        despesasPendentesBarcoProvider(m_contexto.barcoId), [](const QList<Despesa>& despesas) {
            QList<LinhaAprovacao> out;
            // Each expense in the list gives one row, in the order received, and an empty list
            // leaves the card with a count of zero.
            for (const Despesa& d : despesas)
                out.append({tituloDespesa(d), origemLabel(d.origem), fmtBrlPrefixed(d.valor),
                            QStringLiteral("Aprovar →"), aprovacaoDaDespesa(d)});
            return out;
        });
}

#include "moc_home_aprovacao_despesas_card.cpp"
