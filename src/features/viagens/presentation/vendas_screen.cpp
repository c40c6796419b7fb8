/*
 * Lists the trips released for sales, with counts of pending and closed ones, and sends a tapped
 * row to sales entry or to consolidation. The constructor builds the figures and the list first,
 * then hands render to an async section. Render reads either the one trip named by the id or the
 * whole list, filters it, puts pending trips first, and stores the titles before filling the
 * model, because the row builder looks them up. The free functions hold the filtering, status text
 * and title rules without touching any widget.
 */
#include "features/viagens/presentation/vendas_screen.h"

#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/vendas_comum.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A range test: it stays true for the stages after the closed conference, while pendente below
// matches that one stage alone. A released trip that is not pending therefore counts as closed
// throughout this screen.
bool liberada(const ViagemStatus& s) {
    return s.desde(EtapaViagem::ConferenciaFechada);
}

bool pendente(const Viagem& v) {
    return v.status == EtapaViagem::ConferenciaFechada;
}

// A figure tile: the title over a large value.
QWidget* kpi(const QString& titulo, QLabel* valor) {
    // The layout puts valor under this widget, so the tile owns the label; the caller keeps its
    // pointer only to change the text later.
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* t = new QLabel(titulo);
    t->setFont(appFont(13));
    t->setObjectName(QStringLiteral("kpiTitulo"));
    l->addWidget(t);
    valor->setFont(appFont(26, QFont::Bold));
    l->addWidget(valor);
    return AppCard::flat(w);
}

} // namespace

QList<Viagem> viagensLiberadas(const QList<Viagem>& viagens) {
    QList<Viagem> out;
    for (const Viagem& v : viagens)
        if (liberada(v.status))
            out.append(v);
    return out;
}

// Only the four stages from the closed conference on have their own wording; another status falls
// through to its raw JSON text instead of an empty line.
QString statusLinhaVenda(const ViagemStatus& status) {
    if (status == EtapaViagem::ConferenciaFechada)
        return QStringLiteral("Conferência fechada · aguardando venda");
    if (status == EtapaViagem::VendasLancadas)
        return QStringLiteral("Vendas fechadas · aguardando financeiro");
    if (status == EtapaViagem::Fechada)
        return QStringLiteral("Financeiro fechado");
    if (status == EtapaViagem::Acertada)
        return QStringLiteral("Viagem acertada");
    return status.toJson();
}

QHash<QString, QString> titulosLinhasVenda(const QList<Viagem>& viagens,
                                           const QHash<QString, QString>& barcos) {
    // A set per number, so that two trips of one boat with the same number count as one boat. Trip
    // 12 on boats A and B gives size 2 and both titles ask for the boat; trip 12 twice on boat A
    // gives size 1 and neither does.
    QHash<int, QSet<QString>> barcosDoNumero;
    for (const Viagem& v : viagens)
        barcosDoNumero[v.numero].insert(v.barcoId);
    QHash<QString, QString> out;
    for (const Viagem& v : viagens) {
        const bool ambigua = barcosDoNumero.value(v.numero).size() > 1;
        // A boat missing from barcos yields an empty name, the same argument an unambiguous trip
        // passes.
        out.insert(v.id, viagemComBarco(v.numero, ambigua ? barcos.value(v.barcoId) : QString()));
    }
    return out;
}

VendasScreen::VendasScreen(ProviderContainer& container, Router& router, std::optional<QString> viagemId,
                           QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_id(std::move(viagemId)) {
    setObjectName(QStringLiteral("VendasScreen"));
    // An empty id means no id, so the screen lists all released trips instead of asking for a trip
    // with an empty key.
    if (m_id && m_id->isEmpty())
        m_id.reset();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(800);
    outer->addWidget(m_scaffold);
    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("Vendas");
    topbar.subtitle = m_id ? QStringLiteral("Carregando viagem...")
                           : QStringLiteral("Lançamento e consolidação por viagem");
    Router* r = &router;
    topbar.onBack = [r] {
        if (r->canPop())
            r->pop();
    };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_scaffold->useAppBottomNav(container, router, QStringLiteral("viagens"));
    m_scaffold->setTitle(QStringLiteral("Vendas"));
    // Both branches above set the subtitle, so reading it here cannot hit an empty optional.
    m_scaffold->setSubtitle(*topbar.subtitle);

    // The figures go into the scaffold before the list's card, which places them above it. Render
    // writes to these labels, the message and the model, so all of them must exist before the
    // section receives its callback.
    montarFiguras();

    auto* corpo = new QWidget;
    auto* cl = new QVBoxLayout(corpo);
    cl->setContentsMargins(0, 0, 0, 0);
    montarLista(cl);
    // The one trip keeps showing while it reloads or after a reload failed; the list says its failure.
    AppAsyncSectionBase::Options opcoes;
    if (m_id)
        opcoes.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    m_secao = new AppAsyncMultiSection(
        container, corpo, [this](AppAsyncSources& s) { render(s); }, opcoes);
    m_secao->setObjectName(QStringLiteral("secaoViagens"));
    m_scaffold->addSection(AppCard::titled(QStringLiteral("Viagens liberadas para vendas"), m_secao));
    m_scaffold->addSpacing(80);
    m_scaffold->addStretch();

    auto restyle = [this] {
        const AppColorsOf c = AppColorsCtx::col(this);
        setTextColor(m_pendentes, c.warning());
        setTextColor(m_fechadas, c.successText());
        setTextColor(m_mensagem, c.textSecondary());
    };
    // Applied once now for the first colours, then handed to the watcher, a child of this screen,
    // for later changes.
    restyle();
    new TokenContextWatcher(this, restyle);
}

void VendasScreen::montarFiguras() {
    m_pendentes = new QLabel(QStringLiteral("0"));
    m_pendentes->setObjectName(QStringLiteral("pendentes"));
    m_fechadas = new QLabel(QStringLiteral("0"));
    m_fechadas->setObjectName(QStringLiteral("fechadas"));
    auto* kpis = new QWidget;
    auto* kl = new QHBoxLayout(kpis);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->setSpacing(12);
    kl->addWidget(kpi(QStringLiteral("Pendentes de venda"), m_pendentes), 1);
    kl->addWidget(kpi(QStringLiteral("Vendas fechadas"), m_fechadas), 1);
    m_scaffold->addSection(kpis);
}

// Builds the message and the list in the same column; render later shows one of the two. The row
// builder captures this and reads m_titulos when a row is made, so the titles must match the
// records in the model.
void VendasScreen::montarLista(QVBoxLayout* cl) {
    m_mensagem = new QLabel;
    m_mensagem->setObjectName(QStringLiteral("mensagem"));
    m_mensagem->setText(QStringLiteral("Nenhuma viagem liberada para vendas."));
    m_mensagem->setWordWrap(true);
    cl->addWidget(m_mensagem);
    m_modelo = new AppRowListModel<Viagem>(
        [this](const Viagem& v) {
            AppListRow row;
            // The plain number stands in when the trip has no entry in m_titulos.
            row.title = m_titulos.value(v.id, QStringLiteral("Viagem ") + QString::number(v.numero));
            row.subtitle = statusLinhaVenda(v.status) +
                           (pendente(v) ? QStringLiteral(" · Pendente") : QStringLiteral(" · Fechada"));
            row.trailing = pendente(v) ? QStringLiteral("Pendente venda") : QStringLiteral("Vendas fechadas");
            row.trailingTones = pendente(v)
                                    ? AppBadgeTones{&AppColorsOf::warningSoft, &AppColorsOf::warning}
                                    : AppBadgeTones{&AppColorsOf::successSoft, &AppColorsOf::successText};
            row.activatable = true;
            return row;
        },
        this);
    m_lista = new AppRowList;
    m_lista->setObjectName(QStringLiteral("viagens"));
    m_lista->setRowModel(m_modelo);
    connect(m_lista, &AppRowList::rowActivated, this, [this](int row) {
        // The row index refers to the model's current, reordered records. A pending trip with id 7
        // opens /viagens/7/vendas-lancar; once its sales are closed it opens
        // /viagens/7/vendas-consolidacao.
        const Viagem& v = m_modelo->record(row);
        m_router.push(
            QStringLiteral("/viagens/") + v.id +
            (pendente(v) ? QStringLiteral("/vendas-lancar") : QStringLiteral("/vendas-consolidacao")));
    });
    cl->addWidget(m_lista);
}

VendasScreen::~VendasScreen() = default;

AppAsyncSectionBase* VendasScreen::secao() const {
    // Defined here because the header only forward-declares the section type, and converting its
    // pointer to the base needs the full class.
    return m_secao;
}

// Recomputes everything from the watched providers on each call and keeps no trips between calls.
// Without a value the trip list stays empty, so both figures fall to 0.
void VendasScreen::render(AppAsyncSources& s) {
    QList<Viagem> viagens;
    if (m_id) {
        const auto& v = s.watch(viagemDetalheProvider(*m_id));
        if (v.hasValue())
            viagens.append(v.value());
        const QString sub = v.hasValue()
                                ? viagemComBarco(v.value().numero, nomeBarco(s.consumer(), v.value().barcoId))
                                : QStringLiteral("Carregando viagem...");
        m_scaffold->setSubtitle(sub);
        if (m_topbar)
            m_topbar->setSubtitle(sub);
    } else {
        const auto& v = s.watch(viagensProvider);
        if (v.hasValue())
            viagens = v.value();
    }
    // The filter applies to the single trip too: one not yet released leaves the list empty, and
    // the message shows once the data is ready.
    QList<Viagem> liberadas = viagensLiberadas(viagens);
    // The few trips still waiting for their sales come first, not scattered among hundreds of closed ones.
    std::stable_partition(liberadas.begin(), liberadas.end(), pendente);
    QHash<QString, QString> nomes;
    // One trip cannot share its number with another in the list, so its title needs no boat names
    // and the boats are not watched here.
    if (!m_id) {
        const auto& barcos = s.consumer().watch(barcosProvider);
        if (barcos.hasValue())
            for (const Barco& b : barcos.value())
                nomes.insert(b.id, b.nome);
    }
    m_titulos = titulosLinhasVenda(liberadas, nomes);
    int pend = 0;
    for (const Viagem& v : liberadas)
        pend += pendente(v) ? 1 : 0;
    m_pendentes->setText(QString::number(pend));
    // Whatever is released and not pending: 5 released trips with 2 pending show 2 and 3.
    m_fechadas->setText(QString::number(liberadas.size() - pend));
    // Until the sources are ready the rows are cleared, and the message and list keep their
    // visibility, so the empty-list message is not newly shown for data that has not arrived.
    if (!s.ready()) {
        m_modelo->setRecords({});
        return;
    }
    m_mensagem->setVisible(liberadas.isEmpty());
    m_lista->setVisible(!liberadas.isEmpty());
    m_modelo->setRecords(liberadas);
}

#include "moc_vendas_screen.cpp"
