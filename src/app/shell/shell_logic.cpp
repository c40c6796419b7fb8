/*
 * Decides what the shell's navigation, search, boat chooser and identity texts show, mostly as
 * functions from plain values to plain values. The rest go through the ProviderContainer to read
 * lists, refresh data or sign out. A search takes two steps: readShellSearchSources() copies the
 * lists the providers already hold, then shellSearch() filters that snapshot without touching the
 * container. Nothing is remembered between calls except constant tables and compiled patterns.
 */
#include "app/shell/shell_logic.h"

#include "core/state/provider.h"
#include "core/storage/secure_store.h"
#include "features/auth/data/session_actions.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/viagens/data/viagem_providers.h"

#include <QRegularExpression>

// Uses the first and the last word and ignores those between; a single word such as "ana" gives
// just "A".
QString shellInitials(const QString& nome) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Skipping empty parts makes a blank name give an empty list, which the check below must catch
    // before first() is called.
    const QStringList parts = nome.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("?");
    QString out = parts.first().left(1);
    if (parts.size() > 1)
        out += parts.last().left(1);
    return out.toUpper();
}

// A missing or empty role reads "Perfil". A value outside the four known ones is returned as
// stored, so "ADMIN" stays "ADMIN" while "admin" becomes "Admin".
QString shellPapelLabel(const std::optional<QString>& papel) {
    if (!papel || papel->isEmpty())
        return QStringLiteral("Perfil");
    if (*papel == QLatin1String("admin"))
        return QStringLiteral("Admin");
    if (*papel == QLatin1String("mestre"))
        return QStringLiteral("Mestre");
    if (*papel == QLatin1String("tripulante"))
        return QStringLiteral("Tripulante");
    if (*papel == QLatin1String("dono"))
        return QStringLiteral("Dono");
    return *papel;
}

namespace {

// Tells "no match" apart from a captured text. In both patterns used below the group needs at
// least one character, so a returned id is not empty.
std::optional<QString> firstGroup(const QRegularExpression& re, const QString& path) {
    const auto m = re.match(path);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

} // namespace

QList<QuickAddAction> quickAddActions(const QString& path,
                                      const std::function<bool(const AppPermissionTarget&)>& permitted) {
    // The id must be followed by a slash or the end: "/viagens/42" and "/viagens/42/producao" both
    // give "42", while "/viagens" gives nothing. The detail pattern accepts nothing after its id.
    // Their prefixes differ, so at most one of the two ids is set.
    static const QRegularExpression tripRe(QStringLiteral("^/viagens/([^/]+)(?:/|$)"));
    static const QRegularExpression detailRe(QStringLiteral("^/viagem-detalhe/([^/]+)$"));
    const auto lancarDespesa = AppPermissions::financeiroViagemFinanceiroLancar;
    const std::optional<QString> viagemId = firstGroup(tripRe, path);
    const std::optional<QString> detalheId = firstGroup(detailRe, path);
    QList<QuickAddAction> out;
    // The detail page has its own path, but the action leads to the finance page under
    // "/viagens/": "/viagem-detalhe/42" gives "/viagens/42/financeiro?nova=despesa".
    if (detalheId && permitted(lancarDespesa))
        out.append({QuickAddIcon::Receipt, QStringLiteral("Lançar despesa"),
                    QStringLiteral("Lança despesa pré-saída nesta viagem"),
                    QStringLiteral("/viagens/") + *detalheId + QStringLiteral("/financeiro?nova=despesa")});
    // The path's ending picks the action, and the endings exclude each other, so one trip path
    // adds at most one action here. "/viagens/42" alone matches none and gets just the general
    // actions.
    if (viagemId) {
        const QString base = QStringLiteral("/viagens/") + *viagemId;
        if (path.endsWith(QLatin1String("/producao")) && permitted(AppPermissions::vendasProducaoLancar))
            out.append({QuickAddIcon::MealPlate, QStringLiteral("Lançar produção"),
                        QStringLiteral("Inclui produção na viagem aberta"),
                        base + QStringLiteral("/producao")});
        // Three sales pages share one action, which leads to the entry page even when that page is
        // already open.
        const bool vendas = path.endsWith(QLatin1String("/vendas")) ||
                            path.endsWith(QLatin1String("/vendas-lancar")) ||
                            path.endsWith(QLatin1String("/vendas-consolidacao"));
        if (vendas && permitted(AppPermissions::vendasVendasLancar))
            out.append({QuickAddIcon::PointOfSale, QStringLiteral("Lançar venda"),
                        QStringLiteral("Inclui uma venda nesta viagem"),
                        base + QStringLiteral("/vendas-lancar")});
        if (path.endsWith(QLatin1String("/financeiro")) && permitted(lancarDespesa))
            out.append({QuickAddIcon::Receipt, QStringLiteral("Lançar despesa"),
                        QStringLiteral("Inclui despesa nesta viagem"),
                        base + QStringLiteral("/financeiro?nova=despesa")});
    }
    // From here on the path plays no part: these two are offered everywhere the permission allows.
    // The standalone expense is checked against a different target than the trip expense.
    if (permitted(AppPermissions::vendasViagensCriar))
        out.append({QuickAddIcon::Sailboat, QStringLiteral("Nova viagem"),
                    QStringLiteral("Cria uma viagem para o barco selecionado"),
                    QStringLiteral("/viagens?nova=1")});
    if (permitted(AppPermissions::financeiroFinanceiroLancarDespesa))
        out.append({QuickAddIcon::Receipt, QStringLiteral("Despesa avulsa"),
                    QStringLiteral("Inclui uma despesa avulsa do barco"),
                    QStringLiteral("/financeiro?nova=despesa")});
    return out;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. It is not filtered by permission; each entry carries the target to check.
const QList<BottomNavEntry>& bottomNavEntries() {
    static const QList<BottomNavEntry> entries{
        {QStringLiteral("home"), QStringLiteral("Painel"), QStringLiteral("/home"),
         AppPermissions::painelVer},
        {QStringLiteral("viagens"), QStringLiteral("Viagens"), QStringLiteral("/viagens"),
         AppPermissions::vendasViagensVer},
        {QStringLiteral("financeiro"), QStringLiteral("Finanças"), QStringLiteral("/financeiro"),
         AppPermissions::financeiroFinanceiroVer},
        {QStringLiteral("relatorios"), QStringLiteral("Relatórios"), QStringLiteral("/relatorios"),
         AppPermissions::relatoriosRelatoriosVer},
    };
    return entries;
}

namespace {

// Walks `items` in order and adds a result for each match, stopping after the third.
template <class T, class Match, class Make>
void searchSource(const QList<T>& items, Match matches, Make make, QList<ShellSearchResult>& out) {
    int found = 0;
    for (const T& item : items) {
        if (!matches(item))
            continue;
        out.append(make(item));
        // Ends the walk of this source only. With five matching boats and one matching trip, the
        // search lists three boats and then the trip.
        if (++found == kSearchMaxPerCategory)
            return;
    }
}

// Takes a copy because replace() edits the string in place; "a_b" becomes "a b".
QString blanksForUnderscores(QString s) {
    return s.replace(QLatin1Char('_'), QLatin1Char(' '));
}

} // namespace

// Long on purpose: one block per kind of result, in the order the results are listed.
QList<ShellSearchResult> shellSearch(const QString& query, const ShellSearchSources& s) {
    QList<ShellSearchResult> out;
    // Every string contains the empty string, so without this return an empty query would match
    // every item.
    if (query.isEmpty())
        return out;
    const QString lower = query.toLower();
    // Lowercases both sides, with the query converted once for the whole search. It refers to the
    // local `lower`, so it must not outlive this call.
    auto has = [&lower](const QString& text) { return text.toLower().contains(lower); };

    // Boats are the one source that fills the last field, the boat id; the other blocks leave it
    // empty.
    searchSource(
        s.barcos, [&](const Barco& b) { return has(b.nome); },
        [](const Barco& b) {
            return ShellSearchResult{
                b.nome, std::nullopt, QStringLiteral("Barcos"), SearchIcon::Sailboat, QStringLiteral("/home"),
                b.id};
        },
        out);
    // The number matches as text, so "12" finds trips 12, 112 and 120. The label is searched as
    // well: "viagem" matches every trip, of which the first three in list order are kept. Notes
    // are optional and are tested before use.
    searchSource(
        s.viagens,
        [&](const Viagem& v) {
            const QString numero = QString::number(v.numero);
            return has(QStringLiteral("Viagem nº ") + numero) || has(numero) ||
                   (v.observacoes && has(*v.observacoes));
        },
        [](const Viagem& v) {
            return ShellSearchResult{QStringLiteral("Viagem nº ") + QString::number(v.numero),
                                     blanksForUnderscores(v.status.toJson()),
                                     QStringLiteral("Viagens"),
                                     SearchIcon::Compass,
                                     QStringLiteral("/viagem-detalhe/") + v.id,
                                     std::nullopt};
        },
        out);
    // Matches on the category too, so a payable can be listed although its title does not contain
    // the query.
    searchSource(
        s.contasPagar, [&](const ContaPagar& c) { return has(c.descricao) || has(c.categoria); },
        [](const ContaPagar& c) {
            return ShellSearchResult{c.descricao,
                                     c.categoria,
                                     QStringLiteral("Contas a Pagar"),
                                     SearchIcon::Receipt,
                                     QStringLiteral("/pagar"),
                                     std::nullopt};
        },
        out);
    // The status is shown as the subtitle but is not searched.
    searchSource(
        s.contasReceber, [&](const ContaReceber& c) { return has(c.descricao); },
        [](const ContaReceber& c) {
            return ShellSearchResult{c.descricao,
                                     blanksForUnderscores(c.status.toJson()),
                                     QStringLiteral("Contas a Receber"),
                                     SearchIcon::Quote,
                                     QStringLiteral("/receber"),
                                     std::nullopt};
        },
        out);
    // Only the name is searched; the category is just shown.
    searchSource(
        s.fornecedores, [&](const FornecedorApiItem& f) { return has(f.nome); },
        [](const FornecedorApiItem& f) {
            return ShellSearchResult{f.nome,
                                     f.categoria,
                                     QStringLiteral("Fornecedores"),
                                     SearchIcon::Store,
                                     QStringLiteral("/ajustes"),
                                     std::nullopt};
        },
        out);
    searchSource(
        s.compradores, [&](const CompradorApiItem& c) { return has(c.nome); },
        [](const CompradorApiItem& c) {
            return ShellSearchResult{c.nome,
                                     std::nullopt,
                                     QStringLiteral("Compradores"),
                                     SearchIcon::People,
                                     QStringLiteral("/ajustes"),
                                     std::nullopt};
        },
        out);
    // An unset list means no boat was selected. It adds nothing, the same outcome as an empty
    // list.
    if (s.pescadores)
        searchSource(
            *s.pescadores, [&](const PescadorItem& p) { return has(p.nome); },
            [](const PescadorItem& p) {
                return ShellSearchResult{p.nome,
                                         p.funcao,
                                         QStringLiteral("Pescadores"),
                                         SearchIcon::Person,
                                         QStringLiteral("/ajustes"),
                                         std::nullopt};
            },
            out);
    return out;
}

namespace {

// The last list a holder loaded (also while it reloads or after a failed reload); empty without one. A
// holder no screen has read is not started here: the search sends no request of its own (and the service
// would refuse a user the lists no screen of theirs reads). A holder that cannot even start its load counts
// as empty too.
template <class P> auto currentList(ProviderContainer& c, const P& provider) {
    using List = std::decay_t<decltype(c.read(provider).value())>;
    // Must come before the read, because reading a holder that does not exist would create it and
    // start its load. The read inside decltype above is never evaluated.
    if (!c.exists(provider))
        return List{};
    try {
        const auto& v = c.read(provider);
        if (v.hasValue())
            return v.value();
    } catch (const std::exception&) {
    }
    return List{};
}

} // namespace

// Returns copies, so later changes in the holders do not alter a search already under way.
ShellSearchSources readShellSearchSources(ProviderContainer& c) {
    ShellSearchSources s;
    std::optional<QString> barcoId;
    // If the selection cannot be read, the search goes on as if no boat were selected instead of
    // failing as a whole.
    try {
        barcoId = c.read(selectedBarcoProvider);
    } catch (const std::exception&) {
    }
    s.barcos = currentList(c, barcosProvider);
    s.viagens = currentList(c, viagensAcertoProvider);
    // Payables and receivables are held per boat id, with "no boat" as a key too. Only the holder
    // under the current key is looked up, so lists loaded for another boat are not searched.
    s.contasPagar = currentList(c, contasPagarProvider(barcoId));
    s.contasReceber = currentList(c, contasReceberProvider(barcoId));
    s.fornecedores = currentList(c, fornecedoresApiProvider);
    s.compradores = currentList(c, compradoresApiProvider);
    // Fishermen are looked up by a definite boat id, so without one the field stays unset.
    if (barcoId)
        s.pescadores = currentList(c, pescadoresPorBarcoProvider(*barcoId));
    return s;
}

void shellRefreshData(ProviderContainer& c) {
    // The holders declare what "Atualizar dados" drops; with a boat selected it is also that boat's money
    // refresh, which every holder of the boat's money data declares.
    const std::optional<QString> barcoId = c.read(selectedBarcoProvider);
    if (barcoId)
        invalidateFinanceiroBarco(c, *barcoId);
    // Raised with or without a boat; when none is selected the event carries an empty id.
    c.raise(LifetimeEvent::Refresh, barcoId);
}

BarcoChoice resolveBarcoChoice(const std::optional<QList<Barco>>& barcos,
                               const std::optional<QString>& selected) {
    BarcoChoice c;
    // No list and an empty list are separate cases: the first shows "...", the second "Sem
    // barcos". Both return with `active` false and neither id set.
    if (!barcos) {
        c.label = QStringLiteral("...");
        return c;
    }
    if (barcos->isEmpty()) {
        c.label = QStringLiteral("Sem barcos");
        return c;
    }
    // The list has at least one boat here, and the lines below rely on the resolver returning a
    // boat for such a list, as they dereference the result unchecked.
    const std::optional<Barco> shown = resolverBarcoSelecionado(*barcos, selected);
    c.active = true;
    c.label = shown->nome;
    // The mark follows the stored selection, not the boat shown. If the selection is "x" and the
    // resolver answers with boat "a", the label is a's name, the mark stays "x" and repairId is
    // "a". Once the selection equals the shown boat, repairId stays empty, so applying the repair
    // does not ask for another one.
    c.markedId = selected.value_or(barcos->first().id);
    if (!selected || *selected != shown->id)
        c.repairId = shown->id;
    return c;
}

// The container is taken by reference and must stay alive until the task finishes. `leave` is
// taken by value, so the coroutine owns it across suspensions.
QCoro::Task<std::optional<QString>> shellPerformLogout(ProviderContainer& container,
                                                       std::function<QCoro::Task<>()> leave) {
    // A failed sign-out must not look like one that worked: the user stays where they are and is told why.
    try {
        co_await performLogout(&container, std::move(leave));
    } catch (const SecureStoreError&) {
        co_return QStringLiteral(
            "Não foi possível sair: as credenciais salvas neste computador não puderam ser apagadas. "
            "Tente novamente.");
    } catch (const std::exception&) {
        co_return QStringLiteral(
            "Não foi possível sair: os dados desta sessão não puderam ser limpos. Tente novamente.");
    }
    // Reached only when performLogout() completed without throwing, so an empty result means the
    // sign-out succeeded.
    co_return std::nullopt;
}
