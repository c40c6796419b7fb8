/*
 * Decides what the sidebar and its side panel offer, which of it counts as active for a path, and
 * when hovering opens or closes a panel. The lookups are tied together by the entry id: "home" or
 * "financeiro" must be spelled alike in the entry list, the extra routes and the panel items,
 * since an unknown id quietly yields an empty result. SidePanelHoverTimers turns enter and leave
 * events into writes to sidePanelGroupProvider, with panelHoveredProvider recording whether the
 * pointer is still over an entry or the panel.
 */
#include "app/shell/shell_navigation.h"

#include <QTimer>

const QList<ShellNavEntry>& shellNavEntries() {
    // Built on the first call and kept for the run, so the returned reference stays valid. The
    // order here is the order of the buttons in the sidebar and of its Tab chain.
    static const QList<ShellNavEntry> entries{
        {QStringLiteral("home"), QStringLiteral("Painel"), ShellIcon::House, QStringLiteral("/home"),
         AppPermissions::painelVer},
        {QStringLiteral("ajustes"), QStringLiteral("Ajustes"), ShellIcon::Gear, QStringLiteral("/ajustes"),
         AppPermissions::ajustesVer},
        {QStringLiteral("viagens"), QStringLiteral("Viagens"), ShellIcon::Sailboat,
         QStringLiteral("/viagens"), AppPermissions::vendasViagensVer},
        {QStringLiteral("financeiro"), QStringLiteral("Financeiro"), ShellIcon::Wallet,
         QStringLiteral("/financeiro"), AppPermissions::financeiroFinanceiroVer},
        {QStringLiteral("relatorios"), QStringLiteral("Relatórios"), ShellIcon::BarChart,
         QStringLiteral("/relatorios"), AppPermissions::relatoriosRelatoriosVer},
    };
    return entries;
}

// Screens that belong to an entry although their path does not lie below its route: "/receber"
// lights "financeiro", whose own route is "/financeiro".
QStringList shellExtraActiveRoutes(const QString& entryId) {
    if (entryId == QLatin1String("home"))
        return {QStringLiteral("/acerto"),           QStringLiteral("/acerto-bonus"),
                QStringLiteral("/acerto-detalhe"),   QStringLiteral("/acerto-receptor"),
                QStringLiteral("/consolidado"),      QStringLiteral("/decimo-quarto"),
                QStringLiteral("/manut-fechamento"), QStringLiteral("/caixa-13"),
                QStringLiteral("/caixa-ferias"),     QStringLiteral("/caixa-manut")};
    if (entryId == QLatin1String("financeiro"))
        return {QStringLiteral("/caixa"), QStringLiteral("/receber"), QStringLiteral("/pagar"),
                QStringLiteral("/despesas-viagens"), QStringLiteral("/despesas-avulsas")};
    return {};
}

QList<ShellPanelItem> shellPanelItems(const QString& group) {
    // The two Acerto items share the path "/acerto" and differ in their query alone, which is why
    // shellPanelItemIsActive() treats such routes apart.
    if (group == QLatin1String("home"))
        return {
            {QStringLiteral("Visão geral"), QStringLiteral("Dashboard operacional e financeiro"),
             QStringLiteral("/home")},
            {QStringLiteral("Acerto Tripulação"), QStringLiteral("Divisão do lado tripulação"),
             QStringLiteral("/acerto?foco=tripulacao")},
            {QStringLiteral("Acerto Dono"), QStringLiteral("Divisão do lado dono"),
             QStringLiteral("/acerto?foco=dono")},
            {QStringLiteral("Bônus Mestre"), QStringLiteral("Bônus por desempenho"),
             QStringLiteral("/acerto-bonus")},
            {QStringLiteral("Bônus 14"), QStringLiteral("14º salário da tripulação"),
             QStringLiteral("/decimo-quarto")},
            {QStringLiteral("Fech. Manutenção"), QStringLiteral("Fechamento da caixa de manutenção"),
             QStringLiteral("/manut-fechamento")},
        };
    if (group == QLatin1String("financeiro"))
        return {
            {QStringLiteral("Resumo do período"), QStringLiteral("Visão financeira do período selecionado"),
             QStringLiteral("/financeiro")},
            {QStringLiteral("Caixa"), QStringLiteral("Movimentação financeira do barco"),
             QStringLiteral("/caixa")},
            {QStringLiteral("A Receber"), QStringLiteral("Contas a receber pendentes"),
             QStringLiteral("/receber")},
            {QStringLiteral("A Pagar"), QStringLiteral("Contas a pagar pendentes"), QStringLiteral("/pagar")},
            {QStringLiteral("Despesas de Viagens"), QStringLiteral("Custos operacionais por viagem"),
             QStringLiteral("/despesas-viagens")},
            {QStringLiteral("Despesas Avulsas"), QStringLiteral("Lançamentos avulsos e retiradas"),
             QStringLiteral("/despesas-avulsas")},
        };
    return {};
}

bool shellHasPanel(const QString& entryId) {
    return !shellPanelItems(entryId).isEmpty();
}

QString shellEntryLabel(const QString& entryId) {
    for (const auto& e : shellNavEntries())
        if (e.id == entryId)
            return e.label;
    return {};
}

// Matches whole path segments. "/caixa/5" is under "/caixa" but "/caixa-13" is not, and a bare
// prefix test would light "financeiro" for a screen that belongs to "home".
static bool atOrUnder(const QString& path, const QString& route) {
    return path == route || path.startsWith(route + QLatin1Char('/'));
}

bool shellEntryIsActive(const QString& path, const QString& route, const QString& entryId) {
    if (atOrUnder(path, route))
        return true;
    for (const auto& extra : shellExtraActiveRoutes(entryId))
        if (atOrUnder(path, extra))
            return true;
    return false;
}

// The path comes without its query, so at "/acerto" nothing could tell the "tripulacao" item from
// the "dono" item; both stay unlit rather than both lit.
bool shellPanelItemIsActive(const QString& path, const QString& itemRoute) {
    return !itemRoute.contains(QLatin1Char('?')) && atOrUnder(path, itemRoute);
}

SidePanelHoverTimers::SidePanelHoverTimers(ProviderContainer& container, QObject* parent, int openDelayMs,
                                           int closeDelayMs)
    : QObject(parent), m_container(container), m_open(new QTimer(this)), m_close(new QTimer(this)) {
    m_open->setSingleShot(true);
    m_open->setInterval(openDelayMs);
    m_close->setSingleShot(true);
    m_close->setInterval(closeDelayMs);
    // The group is read when the timer fires, not when it starts, so the entry entered last is the
    // one that opens.
    connect(m_open, &QTimer::timeout, this,
            [this] { m_container.set(sidePanelGroupProvider, std::optional<QString>(m_pendingGroup)); });
    connect(m_close, &QTimer::timeout, this, [this] {
        // Checked again at the time of firing, so the panel closes only if the pointer is on
        // neither an entry nor the panel by then.
        if (!m_container.read(panelHoveredProvider))
            m_container.set(sidePanelGroupProvider, std::optional<QString>());
    });
}

void SidePanelHoverTimers::entryEntered(const QString& group) {
    m_container.set(panelHoveredProvider, true);
    // Drops both a pending close and an earlier entry's pending open. Moving to a second entry
    // after 150 ms therefore starts a full new delay, and a panel already open stays until the new
    // group replaces it.
    cancel();
    m_pendingGroup = group;
    m_open->start();
}

void SidePanelHoverTimers::entryLeft() {
    m_container.set(panelHoveredProvider, false);
    // A pass over the entry shorter than the open delay ends here and opens nothing.
    cancel();
    m_close->start();
}

void SidePanelHoverTimers::panelEntered() {
    m_container.set(panelHoveredProvider, true);
    // Bridges the gap between entry and panel: entryLeft() started the close timer, and arriving
    // here within 300 ms by default keeps the panel open. The open timer needs no stop, as
    // entryLeft() already stopped it.
    m_close->stop();
}

void SidePanelHoverTimers::panelLeft() {
    m_container.set(panelHoveredProvider, false);
    m_close->start();
}

void SidePanelHoverTimers::cancel() {
    m_open->stop();
    m_close->stop();
}

// An empty optional means that no panel is wanted; a value is the id of the entry whose panel is
// to show.
const StateProvider<std::optional<QString>> sidePanelGroupProvider{
    "sidePanelGroupProvider", [](Ref) { return std::optional<QString>{}; }};

const StateProvider<bool> sidebarCollapsedProvider{"sidebarCollapsedProvider", [](Ref) { return false; },
                                                   KeepAlive::Yes, Lifetime::wholeRun()};

const StateProvider<bool> panelHoveredProvider{"panelHoveredProvider", [](Ref) { return false; }};

#include "moc_shell_navigation.cpp"
