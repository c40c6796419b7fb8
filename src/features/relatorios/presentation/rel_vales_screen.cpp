/*
 * Shows the advances and withdrawals report as a screen of its own. The constructor builds the
 * filters, the summary card, the lists and the export bar once; from then on render fills them.
 * Data goes round in one direction: a choice in a dropdown is written to a provider in the
 * container, render watches that provider, and the new value comes back as the dropdown's
 * selection, the key of the movements and the export query. The settlement filter also depends on
 * the scope, which both resets its choice and decides its options.
 */
#include "features/relatorios/presentation/rel_vales_screen.h"

#include "core/permissions/app_permission.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/relatorios/presentation/rel_frame.h"
#include "features/relatorios/presentation/rel_linhas.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The five filters handled by the shared filter card, built on the first call and kept. Type and
// settlement are not among them: this screen adds their dropdowns and writes their providers
// itself.
const RelFiltroHolders& valesFiltros() {
    static const RelFiltroHolders holders{relValesTipoProvider, relValesAnoProvider, relValesInicioProvider,
                                          relValesFimProvider, relValesEscopoProvider};
    return holders;
}

// A caption over a field, 6 apart. The box has no parent yet, so the caller must place it; the
// field becomes its child through the layout.
QWidget* filtroComRotulo(const QString& rotulo, QWidget* campo) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(new RelSectionLabel(rotulo));
    v->addWidget(campo);
    return box;
}

std::optional<QString> semTodos(const std::optional<QString>& v) {
    return v && *v != QLatin1String("todos") ? v : std::nullopt;
}

RelTexto saida(double valor) {
    return {valesFmtSaida(valor), &AppColorsOf::danger, true, 13};
}

} // namespace

RelValesRetiradasScreen::RelValesRetiradasScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("RelValesRetiradasScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new RelReportFrame(container, router, QStringLiteral("Vales e Retiradas"),
                                     QStringLiteral("Movimentos internos por acerto"));
    outer->addWidget(frame);

    RelFiltrosCard::Options opcoes;
    // The current year is read once and not watched, so the list of years stays as it was when the
    // screen was built.
    opcoes.anos = anosRecentes(container.read(relatoriosHojeProvider).year());
    opcoes.corrigirFiltros = false;
    m_filtros = new RelFiltrosCard(container, valesFiltros(), opcoes);
    m_tipo = new RelDropdown(QStringLiteral("Todos"));
    m_tipo->setObjectName(QStringLiteral("tipo"));
    m_acerto = new RelDropdown(QStringLiteral("Todos os acertos"));
    m_acerto->setObjectName(QStringLiteral("acerto"));
    m_filtros->addFiltroAposEscopo(filtroComRotulo(QStringLiteral("Tipo"), m_tipo));
    m_filtros->addFiltroAposEscopo(filtroComRotulo(QStringLiteral("Acerto"), m_acerto));
    // The handlers below capture this pointer by value. The screen holds the container by
    // reference only, so the container must outlive it.
    ProviderContainer* c = &m_container;
    // Another boat's settlements are not this boat's: a new scope shows every settlement again.
    connect(m_filtros->escopo(), &RelDropdown::chosen, this,
            [c] { c->set(relValesAcertoProvider, std::optional<QString>(QStringLiteral("todos"))); });
    // Only the provider is written here; render sets the dropdown's items and selection from it.
    connect(m_tipo, &RelDropdown::chosen, this,
            [c](const QVariant& v) { c->set(relValesOrigemProvider, v.toString()); });
    connect(m_acerto, &RelDropdown::chosen, this,
            [c](const QVariant& v) { c->set(relValesAcertoProvider, std::optional<QString>(v.toString())); });
    frame->setFiltros(m_filtros);

    auto* dados = new QWidget;
    dados->setObjectName(QStringLiteral("resultado"));
    auto* col = new QVBoxLayout(dados);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* navy = new RelNavyCard;
    navy->setObjectName(QStringLiteral("manchete"));
    QVBoxLayout* nc = navy->column();
    m_manchete = relNavyLabel(QString(), 11.5, QFont::Medium, relnavy::kCaption);
    m_manchete->setObjectName(QStringLiteral("mancheteTexto"));
    nc->addWidget(m_manchete);
    nc->addSpacing(6);
    m_total = new QLabel;
    m_total->setObjectName(QStringLiteral("total"));
    m_total->setFont(appFont(24, QFont::ExtraBold));
    nc->addWidget(m_total);
    nc->addSpacing(4);
    m_contagem = relNavyLabel(QString(), 11.5, QFont::Normal, relnavy::kCaption);
    m_contagem->setObjectName(QStringLiteral("contagem"));
    m_contagem->setWordWrap(true);
    nc->addWidget(m_contagem);
    col->addWidget(navy);
    col->addSpacing(12);

    // Puts a list in a titled card, with 4 of room inside under it and 12 after the card. The
    // calls below therefore fix the order of the cards on the page.
    auto card = [col](const QString& titulo, QWidget* corpo) {
        auto* c = new RelListaCard(titulo);
        c->column()->addWidget(corpo);
        c->column()->addSpacing(4);
        col->addWidget(c);
        col->addSpacing(12);
    };
    m_porTipo = new RelLinhasLista;
    m_porTipo->setObjectName(QStringLiteral("porTipo"));
    card(QStringLiteral("Resumo por tipo"), m_porTipo);
    m_porPessoa = new RelLinhasLista;
    m_porPessoa->setObjectName(QStringLiteral("porPessoa"));
    card(QStringLiteral("Resumo por pessoa"), m_porPessoa);
    auto* grupos = new QWidget;
    // Kept as a member because the person blocks are made anew by render, while the two lists
    // above are single widgets that only get new lines.
    m_gruposLayout = new QVBoxLayout(grupos);
    m_gruposLayout->setContentsMargins(0, 0, 0, 0);
    m_gruposLayout->setSpacing(0);
    card(QStringLiteral("Movimentos por pessoa"), grupos);

    m_export = new RelExportBar(container, AppPermissions::relatoriosRelValesRetiradasExportar,
                                QStringLiteral("/relatorios/vales-retiradas/exportar"),
                                QStringLiteral("vales_retiradas.pdf"));
    col->addWidget(m_export);

    m_states = new RelContentStates(dados);
    frame->setContent(m_states);
    new TokenContextWatcher(this, [this] { m_states->refresh(); });
    // Connected before the watch below, so that a first rendering is not missed.
    connect(m_states, &RelContentStates::rendered, this, &RelValesRetiradasScreen::rendered);
    // Must stay last: render writes to the dropdowns, labels, lists and export bar, which all have
    // to exist by its first call.
    m_states->watch(container, [this](AppAsyncSources& s) { render(s); });
}

// Fills the screen from the current filters and their answer. The seven filter values are watched
// before the first return, so a change in one of them is noticed even if this pass stops early for
// loading, a failure or an empty answer.
void RelValesRetiradasScreen::render(AppAsyncSources& s) {
    const QString tipo = s.consumer().watch(relValesTipoProvider);
    const int ano = s.consumer().watch(relValesAnoProvider);
    const QDate inicio = s.consumer().watch(relValesInicioProvider);
    const QDate fim = s.consumer().watch(relValesFimProvider);
    const std::optional<QString> escopo = s.consumer().watch(relValesEscopoProvider);
    const QString origem = s.consumer().watch(relValesOrigemProvider);
    const std::optional<QString> acerto = s.consumer().watch(relValesAcertoProvider);

    // The dropdowns are filled before the ready check, so they have their options while the
    // movements load or after these fail.
    QList<std::pair<QString, QVariant>> tipos;
    bool origemConhecida = false;
    for (const RelValesOrigem& o : relValesOrigens()) {
        tipos.append({o.rotulo, o.valor});
        origemConhecida = origemConhecida || o.valor == origem;
    }
    m_tipo->setItems(tipos, origemConhecida ? origem : QStringLiteral("todos"));
    // The settlements of the scope; none while they load or after a failure.
    const auto& acertos = s.consumer().watch(relValesAcertosProvider(RelValesAcertosKey{semTodos(escopo)}));
    QList<std::pair<QString, QVariant>> acertoItens{{QStringLiteral("Todos os acertos"), QStringLiteral("todos")}};
    bool acertoListado = false;
    if (acertos.hasValue() && !acertos.hasError())
        for (const RelValesAcertoFiltro& a : acertos.value()) {
            acertoItens.append({a.barco + QStringLiteral(" · ") + a.periodoLabel, a.id});
            acertoListado = acertoListado || (acerto && a.id == *acerto);
        }
    m_acerto->setItems(acertoItens, acertoListado ? QVariant(*acerto) : QVariant(QStringLiteral("todos")));

    const auto [dataInicio, dataFim] = valesDatasFiltro(tipo, ano, inicio, fim);
    // The end date goes before the start date, the reverse of the pair above.
    const ValesRetiradasKey key{semTodos(acerto), semTodos(escopo), dataFim, dataInicio, origem};
    const auto& v = s.watch(valesRetiradasProvider(key), QStringLiteral("Erro ao carregar dados"));
    if (!s.ready())
        return;
    const QList<ValeRetiradaItem> itens = v.hasValue() ? v.value() : QList<ValeRetiradaItem>{};
    // Nothing to total: the hint takes the place of the data, and the widgets below are left as
    // they were.
    if (itens.isEmpty()) {
        m_states->showHint(AppGlyph::Banknote, QStringLiteral("Nenhum movimento encontrado"),
                           QStringLiteral("Verifique período, tipo e acerto selecionado."));
        return;
    }
    const AppColorsOf c = AppColorsCtx::col(this);
    m_manchete->setText(relValesManchete(origem));
    m_total->setText(valesFmtSaida(valesTotal(itens)));
    setTextColor(m_total, c.danger());
    QString contagem = valesMovimentos(itens.size());
    // The settlement is added to the count only when the helper finds a single one for these
    // movements.
    if (const auto unico = valesPeriodoUnicoAcerto(itens))
        contagem += QStringLiteral(" · Acerto ") + *unico;
    m_contagem->setText(contagem);

    QList<RelLinha> porTipo;
    for (const auto& [rotulo, total] : valesPorTipo(itens))
        porTipo.append({rotulo, QStringLiteral("Movimentos internos"), {saida(total)}});
    m_porTipo->setLinhas(porTipo);
    const QList<ValesGrupo> grupos = valesAgruparPorPessoa(itens);
    QList<RelLinha> porPessoa;
    for (const ValesGrupo& g : grupos)
        porPessoa.append({g.pessoa, valesMovimentos(g.itens.size()), {saida(g.total)}});
    m_porPessoa->setLinhas(porPessoa);
    // The blocks are rebuilt on each filling; without this clearing they would pile up under the
    // earlier ones.
    relLimparLayout(m_gruposLayout);
    for (int i = 0; i < grupos.size(); ++i) {
        const ValesGrupo& g = grupos[i];
        // A divider goes between blocks, not before the first: 3 people give 5 widgets in the
        // layout.
        if (i > 0)
            m_gruposLayout->addWidget(new RelDivisor);
        auto* bloco = new RelLinhasLista;
        bloco->setObjectName(QStringLiteral("grupo"));
        // The person's total heads the block, so a person with 2 movements gets 3 lines.
        QList<RelLinha> linhas{{g.pessoa, valesMovimentos(g.itens.size()), {saida(g.total)}}};
        for (const ValeRetiradaItem& m : g.itens) {
            // A movement without a description takes its origin's label as title.
            RelLinha l{m.descricao.isEmpty() ? m.origemLabel : m.descricao, valesMovimentoSubtitle(m),
                       {{valesFmtSaida(m.valor), &AppColorsOf::danger, false, 12.5}}};
            l.tituloForte = false;
            linhas.append(l);
        }
        bloco->setLinhas(linhas);
        m_gruposLayout->addWidget(bloco);
    }
    m_export->setQuery(valesExportQuery(tipo, ano, inicio, fim, escopo, origem, acerto));
    m_states->showData();
}

QString RelValesRetiradasScreen::mancheteTexto() const {
    return m_manchete->text();
}
QString RelValesRetiradasScreen::totalTexto() const {
    return m_total->text();
}
QString RelValesRetiradasScreen::contagemTexto() const {
    return m_contagem->text();
}
// The layout also holds the dividers, which the cast leaves out: with 3 people it has 5 items and
// 3 are returned, in the order shown.
QList<RelLinhasLista*> RelValesRetiradasScreen::grupos() const {
    QList<RelLinhasLista*> out;
    for (int i = 0; i < m_gruposLayout->count(); ++i)
        if (auto* l = qobject_cast<RelLinhasLista*>(m_gruposLayout->itemAt(i)->widget()))
            out.append(l);
    return out;
}

#include "moc_rel_vales_screen.cpp"
