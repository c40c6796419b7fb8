#include "features/home/presentation/cards/home_kpi_grid_card.h"

#include "core/router/router.h"
#include "core/state/provider_container.h"
#include "features/financeiro/data/contas_abertas.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/data/home_figuras.h"
#include "features/home/data/home_ultima_figura.h"
#include "shared/utils/formatters.h"
#include "features/home/presentation/widgets/home_kpi_cell.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_fit_label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kTraco = QStringLiteral("—");

using IdBarco = std::optional<QString>;
struct MarcaReceber {};
struct MarcaPagar {};
struct MarcaViagens {};

Dinheiro totalReceberDoPainel(const QList<ContaReceber>& l, const IdBarco& barcoId) {
    return ultimaFigura<MarcaReceber, ContaReceber, IdBarco, Dinheiro>().de(
        l, barcoId, [&] { return totalAReceberEmAberto(l, barcoId); });
}

Dinheiro totalPagarDoPainel(const QList<ContaPagar>& l, const IdBarco& barcoId) {
    return ultimaFigura<MarcaPagar, ContaPagar, IdBarco, Dinheiro>().de(
        l, barcoId, [&] { return totalAPagarEmAberto(l, barcoId); });
}

int viagensEmFluxoDoPainel(const QList<Viagem>& l, const IdBarco& barcoId) {
    return ultimaFigura<MarcaViagens, Viagem, IdBarco, int>().de(l, barcoId,
                                                                 [&] { return nViagensEmFluxo(l, barcoId); });
}

// Puts a section over `provider` into the cell: the cell's figure while there is data, "—" before, and
// the holder's failure in place of the figure. `logar` names the holder whose failures are logged.
template <class T, class P>
AppAsyncSectionBase* seguir(HomeKpiCell* cell, ProviderContainer& container, const P& provider,
                            std::function<QString(const T&)> figura, std::function<void()> repetir,
                            std::optional<QString> logar, std::optional<QString> barcoId) {
    AppAsyncSectionBase::Options opcoes;
    opcoes.onRetry = std::move(repetir);
    auto* vazio = new QWidget;
    vazio->setFixedHeight(0);
    auto* secao = new AppAsyncSection<T>(
        container, provider, vazio, [cell, figura](const T& v) { cell->setValue(figura(v)); },
        std::move(opcoes));
    cell->bodyLayout()->addWidget(secao);
    tracoAoCarregar(secao, [cell] { cell->setValue(kTraco); });
    const auto mostrarEstado = [cell, secao, logar, barcoId](AppAsyncSectionBase::State estado) {
        const bool erro = estado == AppAsyncSectionBase::State::Error;
        cell->valueLabel()->setVisible(!erro);
        if (erro && logar)
            logErroHolderHome(*logar, barcoId, secao->errorText());
    };
    QObject::connect(secao, &AppAsyncSectionBase::rendered, cell, mostrarEstado);
    mostrarEstado(secao->state());
    return secao;
}

} // namespace

HomeKpiGridCard::HomeKpiGridCard(const HomeCardContexto& contexto, QWidget* parent)
    : QWidget(parent), m_contexto(contexto),
      m_receber(new HomeKpiCell(QStringLiteral("A receber"), kTraco, std::nullopt, kTraco)),
      m_pagar(new HomeKpiCell(QStringLiteral("A pagar"), kTraco, &AppColorsOf::danger,
                              QStringLiteral("em aberto"))),
      m_viagens(
          new HomeKpiCell(QStringLiteral("Viagens"), kTraco, std::nullopt, QStringLiteral("em andamento"))) {
    setObjectName(QStringLiteral("kpiGrid3"));
    m_receber->setObjectName(QStringLiteral("kpiReceber"));
    m_pagar->setObjectName(QStringLiteral("kpiPagar"));
    m_viagens->setObjectName(QStringLiteral("kpiViagens"));
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    // Three cells side by side fit the narrow column of a 400 px window (386 wide) only with 8 between
    // them; at 10 the row asked 388 and the whole page scrolled sideways.
    linha->setSpacing(8);
    for (HomeKpiCell* c : {m_receber, m_pagar, m_viagens})
        linha->addWidget(c, 1);

    ProviderContainer& container = *m_contexto.container;
    const std::optional<QString> barcoId = m_contexto.barcoId;
    QPointer<ProviderContainer> pc(&container);
    m_secaoReceber = seguir<QList<ContaReceber>>(
        m_receber, container, contasReceberProvider(barcoId),
        [barcoId](const QList<ContaReceber>& l) {
            return fmtBrlCompacto(totalReceberDoPainel(l, barcoId), FormaCompacta::MilharesUmaCasa);
        },
        [pc, barcoId] {
            if (pc)
                pc->invalidate(contasReceberProvider(barcoId));
        },
        QStringLiteral("contasReceberProvider"), barcoId);
    m_secaoPagar = seguir<QList<ContaPagar>>(
        m_pagar, container, contasPagarProvider(barcoId),
        [barcoId](const QList<ContaPagar>& l) {
            return fmtBrlCompacto(totalPagarDoPainel(l, barcoId), FormaCompacta::MilharesUmaCasa);
        },
        [pc, barcoId] {
            if (pc)
                pc->invalidate(contasPagarProvider(barcoId));
        },
        QStringLiteral("contasPagarProvider"), barcoId);
    m_secaoViagens = seguir<QList<Viagem>>(
        m_viagens, container, viagensProvider,
        [barcoId](const QList<Viagem>& l) { return QString::number(viagensEmFluxoDoPainel(l, barcoId)); },
        [pc] {
            if (pc)
                pc->invalidate(viagensProvider);
        },
        std::nullopt, barcoId);

    Router* router = m_contexto.router;
    const auto ir = [router](const QString& rota) {
        return [router, rota] {
            if (router)
                router->go(rota);
        };
    };
    connect(m_receber, &HomeKpiCell::clicked, this, ir(QStringLiteral("/receber")));
    connect(m_pagar, &HomeKpiCell::clicked, this, ir(QStringLiteral("/pagar")));
    connect(m_viagens, &HomeKpiCell::clicked, this, ir(QStringLiteral("/viagens")));
}

#include "moc_home_kpi_grid_card.cpp"
