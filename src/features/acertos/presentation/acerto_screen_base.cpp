/*
 * Gives the settlement screens their page frame and runs their build and fill steps. The first
 * render() builds the body and the section that tracks the reads; later calls only refresh that
 * section. The section calls aoMudar(), which lends its sources to preencher() for the length of
 * that call, so consumer(), fontes() and the helpers built on them work only there. Those helpers
 * register reads and then ask whether everything is ready.
 */
#include "features/acertos/presentation/acerto_screen_base.h"

#include "core/state/consumer.h"
#include "design/tokens/theme_context.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/acertos/presentation/acerto_pecas.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_page_scaffold.h"

#include <QPointer>
#include <QVBoxLayout>

// Leaves the first render() to the derived constructor, because construir() and preencher() would
// not yet resolve to the derived class here.
AcertoScreenBase::AcertoScreenBase(ProviderContainer& container, Router& router, const QString& nome,
                                   const QString& titulo, std::function<void()> voltar, QWidget* parent,
                                   bool iconeInicio)
    : QWidget(parent), m_container(container), m_router(router) {
    setObjectName(nome);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(1200);
    outer->addWidget(m_scaffold);
    AppPageTopBarOptions topbar;
    topbar.title = titulo;
    topbar.onBack = std::move(voltar);
    topbar.showHomeIcon = iconeInicio;
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    if (m_topbar)
        m_topbar->setShowBarcoChip(false); // the settlement screens follow the chosen boat without a chip
    m_scaffold->useAppBottomNav(container, router, QStringLiteral("home"));
    m_scaffold->setTitle(titulo);
    // The watcher is a child of the screen, so it goes when the screen goes and its callback does
    // not outlive what it captures.
    new TokenContextWatcher(this, [this] { render(); });
}

Consumer& AcertoScreenBase::consumer() {
    Q_ASSERT(m_fontes);
    return m_fontes->consumer();
}

AppAsyncSources& AcertoScreenBase::fontes() {
    Q_ASSERT(m_fontes);
    return *m_fontes;
}

// Sets the wide heading and the narrow bar together. An empty subtitle becomes no value for the
// bar.
void AcertoScreenBase::setTitulos(const QString& titulo, const QString& subtitulo) {
    m_scaffold->setTitle(titulo);
    m_scaffold->setSubtitle(subtitulo);
    if (m_topbar) {
        m_topbar->setTitle(titulo);
        m_topbar->setSubtitle(subtitulo.isEmpty() ? std::nullopt : std::optional<QString>(subtitulo));
    }
}

void AcertoScreenBase::setChip(const std::optional<QString>& texto) {
    if (m_topbar)
        m_topbar->setChipText(texto);
}

bool AcertoScreenBase::estreita() const {
    return !AppColorsCtx::isDesktopLight(this);
}

void AcertoScreenBase::render() {
    // The section exists only after a first render, so it also marks the body as built;
    // construir() is not run twice.
    if (m_secao) {
        m_secao->refresh();
        return;
    }
    // Made at the first render, not in the constructor: construir() is the derived screen's.
    m_corpo = new QWidget;
    m_corpo->setObjectName(QStringLiteral("corpo"));
    auto* cl = new QVBoxLayout(m_corpo);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(14);
    construir(cl);
    // Added after construir(), so the spare height falls below the screen's widgets and keeps them
    // at the top.
    cl->addStretch();
    m_host = new QWidget;
    m_host->setObjectName(QStringLiteral("corpoHost"));
    auto* l = new QVBoxLayout(m_host);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(m_corpo);
    AppAsyncSectionBase::Options o;
    // What was read stays on screen while it reloads and after a reload failed.
    o.whileReloading = AppAsyncSectionBase::WhileReloading::KeepData;
    o.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    // Made after the body because its callback runs preencher(), which uses the widgets
    // construir() created.
    m_secao = new AppAsyncMultiSection(
        m_container, m_host, [this](AppAsyncSources& f) { aoMudar(f); }, o);
    m_secao->setObjectName(QStringLiteral("secao"));
    m_scaffold->addSection(m_secao, 1);
}

void AcertoScreenBase::construir(QVBoxLayout*) {}
void AcertoScreenBase::preencher() {}

void AcertoScreenBase::aoMudar(AppAsyncSources& fontes) {
    // The pointer is set only around the fill. Clearing it afterwards makes a later use of
    // consumer() or fontes() hit the assertion instead of a stale object.
    m_fontes = &fontes;
    preencher();
    m_fontes = nullptr;
}

std::optional<Barco> AcertoScreenBase::barcoDaTela(QVBoxLayout* corpo, const QString& semBarco) {
    // Both values are watched before the readiness test, so a change in the selection is followed
    // even while the boats load.
    const auto& barcos = fontes().watch(barcosProvider);
    const std::optional<QString> selecionado = consumer().watch(selectedBarcoProvider);
    if (!fontes().ready())
        return std::nullopt;
    const std::optional<Barco> b = resolverBarcoSelecionado(barcos.value(), selecionado);
    if (!b && corpo)
        corpo->addWidget(acerto_pecas::mensagemCentral(AppColorsCtx::col(this), semBarco));
    return b;
}

bool AcertoScreenBase::fontesProntas(QVBoxLayout*, const QString& barcoId) {
    // Both reads are registered before readiness is asked, so the second need not wait for the
    // first to finish. Their values are not used here.
    fontes().watch(viagensAcertoProvider);
    fontes().watch(acertosPorBarcoProvider(barcoId));
    return fontes().ready();
}

bool AcertoScreenBase::figurasProntas(bool prontas, const QList<AcertoEntradaFalha>& falhas) {
    std::vector<AppAsyncSources::Failure> lista;
    // A retry may be pressed long after this call, so it holds a guarded pointer and does nothing
    // if the container is gone or the failure came without a retry function.
    QPointer<ProviderContainer> container(&m_container);
    for (const AcertoEntradaFalha& f : falhas)
        lista.push_back({f.texto, [container, reler = f.reler] {
                             if (container && reler)
                                 reler(*container);
                         }});
    // The computed figures are counted in before asking, so the answer covers them as well as the
    // direct reads.
    fontes().account(prontas, lista);
    return fontes().ready();
}

#include "moc_acerto_screen_base.cpp"
