#pragma once

#include "core/state/provider_container.h"
#include "features/home/presentation/cards/home_card_contexto.h"
#include "features/home/presentation/widgets/home_widgets.h"
#include "shared/widgets/app_async_section.h"

#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <functional>

// One waiting item as an approval row shows it.
struct LinhaAprovacao {
    QString titulo;
    QString detalhe;
    QString valor;
    QString acao; // "Autorizar →" or "Aprovar →"
    AprovacaoInfo info;
};

// A tappable row: heading and detail at the left; amount (danger, bold) over the action (warning text) at the
// right.
QWidget* linhaAprovacaoWidget(const LinhaAprovacao& linha, std::function<void(const AprovacaoInfo&)> abrir);

// Drives an approvals card from a section of its list holder: count, loading (also while reloading, the
// rows giving way to the indicator), rows, and the holder's failure shown in the card with its retry.
void ligarCartaoAprovacoes(HomeAprovacoesPendentesCard* cartao, AppAsyncSectionBase* secao,
                           std::function<QList<LinhaAprovacao>()> linhas, std::function<bool()> carregando,
                           std::function<void(const AprovacaoInfo&)> abrir);

// Builds an approvals card into `dono`: the collapsible card (expanded by the dashboard's flag `expandido`,
// so the choice survives the card's rebuilds), over a section of the list holder `fonte` (its failure with a
// retry that reads it again), with one row per item `linhas` gives.
template <class T, class P>
AppAsyncSection<QList<T>>*
montarCartaoAprovacoes(QWidget* dono, HomeAprovacoesPendentesCard* cartao, const HomeCardContexto& contexto,
                       bool HomePainelEstado::*expandido, const P& fonte,
                       std::function<QList<LinhaAprovacao>(const QList<T>&)> linhas) {
    auto* layout = new QVBoxLayout(dono);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cartao);
    HomePainelEstado* estado = contexto.estado;
    cartao->setExpanded(estado && estado->*expandido);
    QObject::connect(cartao, &HomeAprovacoesPendentesCard::toggled, dono, [cartao, estado, expandido] {
        if (!estado)
            return;
        estado->*expandido = !(estado->*expandido);
        cartao->setExpanded(estado->*expandido);
    });
    QPointer<ProviderContainer> pc(contexto.container);
    AppAsyncSectionBase::Options opcoes;
    opcoes.onRetry = [pc, fonte] {
        if (pc)
            pc->invalidate(fonte);
    };
    auto* vazio = new QWidget;
    vazio->setFixedHeight(0);
    auto* secao = new AppAsyncSection<QList<T>>(*contexto.container, fonte, vazio, {}, std::move(opcoes));
    tracoAoCarregar(secao, {});
    ligarCartaoAprovacoes(
        cartao, secao,
        [secao, linhas] {
            const auto& v = secao->value();
            return v.hasValue() ? linhas(v.value()) : QList<LinhaAprovacao>{};
        },
        [secao] { return secao->value().isLoading(); }, contexto.abrirAprovacao);
    return secao;
}
