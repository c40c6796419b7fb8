/*
 * Shows the payables or the stand-alone expenses that wait for a decision, one kind per card,
 * chosen by the constructor's Tipo. The constructor picks the texts, expanded flag and fill for
 * that kind and builds one section over the card's body. Each fill watches the list of the boat in
 * m_barcoId and gives the card a count and a function that makes the rows. The section reads the
 * boat through a pointer to that member, so seguirBarco only has to change it and refresh.
 */
#include "features/home/presentation/cards/home_aprovacoes_card.h"

#include "core/state/provider_container.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/data/home_ultima_figura.h"
#include "features/home/presentation/widgets/home_aprovacoes_pendentes_card.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"

#include <QVBoxLayout>

namespace {

QList<LinhaAprovacao> linhasContas(const QList<ContaPagar>& pendentes) {
    QList<LinhaAprovacao> out;
    out.reserve(pendentes.size());
    for (const ContaPagar& c : pendentes)
        out.append({c.descricao, c.categoria + QStringLiteral(" · aguardando autorização"),
                    fmtBrlPrefixed(valorAprovacaoConta(c)), QStringLiteral("Autorizar →"),
                    aprovacaoDaConta(c)});
    return out;
}

QList<LinhaAprovacao> linhasDespesas(const QList<Despesa>& despesas) {
    QList<LinhaAprovacao> out;
    out.reserve(despesas.size());
    for (const Despesa& d : despesas)
        out.append({tituloDespesa(d), origemLabel(d.origem), fmtBrlPrefixed(d.valor),
                    QStringLiteral("Aprovar →"), aprovacaoDaDespesa(d)});
    return out;
}

} // namespace

HomeAprovacoesCard::HomeAprovacoesCard(const HomeCardContexto& contexto, Tipo tipo, QWidget* parent)
    : QWidget(parent), m_barcoId(contexto.barcoId) {
    const bool contas = tipo == Tipo::Contas;
    setObjectName(contas ? QStringLiteral("aprovacaoContasPagarCard")
                         : QStringLiteral("aprovacaoDespesasAvulsasCard"));
    m_cartao =
        contas
            ? new HomeAprovacoesPendentesCard(QStringLiteral("Aprovação de contas a pagar"),
                                              QStringLiteral("Nenhuma conta a pagar aguardando autorização."))
            : new HomeAprovacoesPendentesCard(QStringLiteral("Aprovação de despesas avulsas"),
                                              QStringLiteral("Nenhuma despesa avulsa aguardando aprovação."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_cartao);

    HomePainelEstado* estado = contexto.estado;
    // A pointer to the flag's member lets both kinds share the toggle code below.
    bool HomePainelEstado::*expandido = contas ? &HomePainelEstado::aprovacoesContasExpandido
                                               : &HomePainelEstado::aprovacoesDespesasExpandido;
    m_cartao->setExpanded(estado && estado->*expandido);
    connect(m_cartao, &HomeAprovacoesPendentesCard::toggled, this, [this, estado, expandido] {
        // Without the dashboard's state there is nowhere to keep the choice, and the card stays
        // collapsed as set above.
        if (!estado)
            return;
        estado->*expandido = !(estado->*expandido);
        m_cartao->setExpanded(estado->*expandido);
    });
    connect(m_cartao, &HomeAprovacoesPendentesCard::rowActivated, this,
            [abrir = contexto.abrirAprovacao](const AprovacaoInfo& info) {
                if (abrir)
                    abrir(info);
            });

    AppAsyncSectionBase::Options opcoes;
    // While a list reloads its rows give way to the spinner, even with the earlier list at hand.
    opcoes.whileReloading = AppAsyncSectionBase::WhileReloading::ShowLoading;
    opcoes.loadingView = [cartao = m_cartao] { return cartao->takeLoadingView(); };
    // A failed read says nothing about how many items wait, so the count is marked unknown; the
    // other states need nothing here.
    opcoes.placeholder = [cartao = m_cartao](AppAsyncSectionBase::State estado) {
        if (estado == AppAsyncSectionBase::State::Error)
            cartao->setCountUnknown();
    };
    HomeAprovacoesPendentesCard* cartao = m_cartao;
    // The address is taken, not the value: a copy would tie the fill to the first boat after
    // seguirBarco changes it. It stays valid as long as the card, whose member it points to.
    const std::optional<QString>* barcoId = &m_barcoId;
    AppAsyncMultiSection::Fill preencher;
    if (contas) {
        preencher = [cartao, barcoId](AppAsyncSources& s) {
            const auto& v = s.watch(contasPagarProvider(*barcoId));
            if (!s.ready())
                return;
            // The list alone decides them: its holder is already the boat's.
            auto pendentes = std::make_shared<QList<ContaPagar>>(
                ultimaFigura<struct MarcaPendentes, ContaPagar, bool, QList<ContaPagar>>().de(
                    v.value(), true, [&] { return contasPendentes(v.value()); }));
            // Only the count is handed over at once; the rows come from the function, which holds
            // the list through the shared pointer after this fill has returned.
            cartao->setItems(int(pendentes->size()), [pendentes] { return linhasContas(*pendentes); });
        };
    } else {
        // The service lists only the pending ones.
        preencher = [cartao, barcoId](AppAsyncSources& s) {
            const auto& v = s.watch(despesasPendentesBarcoProvider(*barcoId));
            if (!s.ready())
                return;
            const QList<Despesa> despesas = v.value();
            cartao->setItems(int(despesas.size()), [despesas] { return linhasDespesas(despesas); });
        };
    }
    m_secao = new AppAsyncMultiSection(*contexto.container, m_cartao->body(), std::move(preencher),
                                       std::move(opcoes));
    m_cartao->setSection(m_secao);
}

void HomeAprovacoesCard::seguirBarco(const std::optional<QString>& barcoId) {
    // The same boat needs no new read. Two missing ids compare equal, but a missing id differs
    // from an empty one.
    if (barcoId == m_barcoId)
        return;
    // Set before the refresh, since the fill reads the id through the pointer at that moment.
    m_barcoId = barcoId;
    m_secao->refresh();
}

#include "moc_home_aprovacoes_card.cpp"
