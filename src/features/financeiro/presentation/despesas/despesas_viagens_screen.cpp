/*
 * Builds a page that lists one boat's trips within a chosen period and opens a trip's detail when
 * its row is activated. Changes of the boats or of the selected boat reach onInputs() through
 * m_consumer, and changes of the period reach it through the period card's signal. It works out
 * m_barco and the card's title, then refreshes the trips card, whose fill callback,
 * mostrarViagens(), turns trips, boat and period into rows. The widgets must exist before the
 * consumer's first run, which ends the constructor.
 */
#include "features/financeiro/presentation/despesas/despesas_viagens_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/financeiro/presentation/hub/financeiro_hub_cards.h"
#include "features/financeiro/presentation/widgets/periodo_filtro_card.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_page_scaffold.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kConteudoMaximo = 800;

const QString kTitulo = QStringLiteral("Despesas de Viagens");
const QString kSubtitulo = QStringLiteral("Custos operacionais por viagem");

} // namespace

DespesasViagensScreen::DespesasViagensScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router) {
    setObjectName(QStringLiteral("DespesasViagensScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(kConteudoMaximo);
    outer->addWidget(m_scaffold);

    AppPageTopBarOptions topbar;
    topbar.title = kTitulo;
    topbar.subtitle = kSubtitulo;
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_nav = m_scaffold->useAppBottomNav(container, router, QStringLiteral("financeiro"));
    m_scaffold->setTitle(kTitulo);
    m_scaffold->setSubtitle(kSubtitulo);

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_periodo = new PeriodoFiltroCard;
    // onInputs() reads m_consumer, which is created at the end of this constructor, so the card
    // must not emit before then.
    connect(m_periodo, &PeriodoFiltroCard::periodoAlterado, this, [this] { onInputs(); });
    layout->addWidget(m_periodo);
    m_viagens = new HubListaCard(QStringLiteral("viagensCard"), QStringLiteral("Viagens"), QString(),
                                 QStringLiteral("Nenhuma viagem no período selecionado."));
    // The lambda holds the router's address and not this screen's, so the router has to outlive
    // the connection.
    Router* r = &m_router;
    connect(m_viagens, &HubListaCard::rowActivated, this,
            [r](const QString& id) { r->push(QStringLiteral("/viagem-detalhe/") + id); });
    layout->addWidget(m_viagens);
    layout->addStretch();

    // The boats decide which trips: their loading or failure shows in place of the page.
    AppAsyncSectionBase::Options barcos;
    barcos.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    // A retry may come long after construction, when the container is gone; the guarded pointer
    // then turns it into a no-op.
    QPointer<ProviderContainer> pc(&container);
    barcos.onRetry = [pc] {
        if (pc)
            pc->invalidate(barcosProvider);
    };
    m_barcosSection =
        new AppAsyncSection<QList<Barco>>(container, barcosProvider, body, {}, std::move(barcos));
    m_barcosSection->setObjectName(QStringLiteral("barcosSection"));
    m_scaffold->addSection(m_barcosSection, 1);
    m_scaffold->addSpacing(80);

    // The trips card shows their loading (also while they reload) and their failure; the boat and the
    // period choose its rows.
    AppAsyncSectionBase::Options viagens;
    viagens.whileReloading = AppAsyncSectionBase::WhileReloading::ShowLoading;
    viagens.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    viagens.errorText = [](const QString& erro, const FailureInfo&) { return mensagemDoErro(erro); };
    m_viagens->watch(
        container, [this](AppAsyncSources& s) { mostrarViagens(s); }, std::move(viagens));

    // Created last because rebuildNow() runs onInputs() at once, and that uses m_topbar, m_viagens
    // and the section watch() gave the card.
    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
}

DespesasViagensScreen::~DespesasViagensScreen() = default;

void DespesasViagensScreen::onInputs() {
    const auto& barcos = m_consumer->watch(barcosProvider);
    const std::optional<QString> selecionado = m_consumer->watch(selectedBarcoProvider);
    if (m_topbar)
        m_topbar->setShowBarcoChip(barcos.hasValue());
    // Stays empty while the boats have no value, so barcoDoHub() is then asked with no candidates.
    QList<BarcoHub> refs;
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            refs.append({b.id, b.nome});
    m_barco = barcoDoHub(refs, selecionado);
    m_viagens->setTitle(m_barco ? QStringLiteral("Viagens do ") + m_barco->nome : QStringLiteral("Viagens"));

    // m_barco and the period are plain state that the card's section cannot watch, so without this
    // call the rows would stay those of the previous boat or period.
    m_viagens->refresh();
}

void DespesasViagensScreen::mostrarViagens(AppAsyncSources& s) {
    // Watched before the early return, so the trips count as a source that ready() judges;
    // returning leaves the rows as they were.
    const auto& viagens = s.watch(viagensProvider);
    if (!s.ready())
        return;
    // With no boat the list stays empty and setRows() shows the card's empty text.
    QList<HubLinha> linhas;
    if (m_barco)
        for (const Viagem& v : viagensDoPeriodo(viagens.value(), m_barco->id, m_periodo->periodo()))
            linhas.append(linhaViagemHub(v));
    m_viagens->setRows(std::move(linhas));
}

#include "moc_despesas_viagens_screen.cpp"
