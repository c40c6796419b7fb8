/*
 * Shows the catch per species for a year, a range of months or one trip, together with the filters
 * that choose it. The filter card and the report do not call each other to pass values: the card
 * writes each choice to a provider, and both watch those providers and render again. The card's
 * render() also decides which fields are visible. The report's render() gathers the filters into a
 * key, loads the items for it and fills the summary, the rows and the export query before showing
 * the data.
 */
#include "features/relatorios/presentation/rel_producao_screen.h"

#include "core/permissions/app_permission.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/presentation/rel_frame.h"
#include "features/relatorios/presentation/rel_linhas.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Label and field share one box, so hiding the box hides both. The box has no parent until the
// caller adds it to a layout.
QWidget* secao(const QString& rotulo, QWidget* campo) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(new RelSectionLabel(rotulo));
    v->addWidget(campo);
    return box;
}

} // namespace

RelProducaoFiltros::RelProducaoFiltros(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("filtros"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new RelSurfaceCard(14);
    outer->addWidget(card);
    QVBoxLayout* col = card->column();
    // The handlers below capture this pointer and not the widget's members, so the container has
    // to outlive the card.
    ProviderContainer* c = &m_container;

    col->addWidget(new RelSectionLabel(QStringLiteral("Período")));
    col->addSpacing(8);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    const QList<std::pair<QString, QString>> tipos{{QStringLiteral("Por Ano"), QStringLiteral("ano")},
                                                   {QStringLiteral("Personalizado"), QStringLiteral("personalizado")},
                                                   {QStringLiteral("Por Viagem"), QStringLiteral("viagem")}};
    for (const auto& [rotulo, valor] : tipos) {
        auto* chip = new RelTipoChip(rotulo);
        // The provider value travels with the chip as a property; chip() and render() compare
        // against it, not against the visible label.
        chip->setProperty("valor", valor);
        chips->addWidget(chip, 1);
        m_chips.append(chip);
        // Before C++20 a lambda cannot capture a structured binding, hence the plain copy.
        const QString v = valor;
        // A click just writes to the container. Which chip looks selected is decided in render(),
        // so a type set from elsewhere is shown as well.
        connect(chip, &QAbstractButton::clicked, this, [c, v] {
            c->set(relProducaoTipoProvider, v);
            // A trip belongs to one boat: all boats is no scope for it.
            if (v == QLatin1String("viagem") &&
                c->read(relProducaoEscopoProvider) == std::optional<QString>(QStringLiteral("todos")))
                c->set(relProducaoEscopoProvider, std::optional<QString>{});
        });
    }
    col->addLayout(chips);

    col->addSpacing(14);
    m_escopo = new RelDropdown(QStringLiteral("Selecione o escopo"));
    m_escopo->setObjectName(QStringLiteral("escopo"));
    col->addWidget(secao(QStringLiteral("Escopo"), m_escopo));
    // A chosen trip belongs to the previous boat, so a new scope drops it. Otherwise the key would
    // pair one boat with another boat's trip.
    connect(m_escopo, &RelDropdown::chosen, this, [c](const QVariant& v) {
        c->set(relProducaoEscopoProvider, std::optional<QString>(v.toString()));
        c->set(relProducaoViagemIdProvider, std::optional<QString>{});
    });
    col->addSpacing(14);

    m_viagem = new RelDropdown(QStringLiteral("Selecione a viagem"));
    m_viagem->setObjectName(QStringLiteral("viagem"));
    m_viagemBox = secao(QStringLiteral("Viagem"), m_viagem);
    col->addWidget(m_viagemBox);
    connect(m_viagem, &RelDropdown::chosen, this,
            [c](const QVariant& v) { c->set(relProducaoViagemIdProvider, std::optional<QString>(v.toString())); });

    m_ano = new RelDropdown(QStringLiteral("Selecione o ano"));
    m_ano->setObjectName(QStringLiteral("ano"));
    m_anoBox = secao(QStringLiteral("Ano"), m_ano);
    col->addWidget(m_anoBox);
    connect(m_ano, &RelDropdown::chosen, this, [c](const QVariant& v) { c->set(relProducaoAnoProvider, v.toInt()); });

    // Both month rows sit in one box, so a single call shows or hides the range.
    m_mesesBox = new QWidget;
    auto* mv = new QVBoxLayout(m_mesesBox);
    mv->setContentsMargins(0, 0, 0, 0);
    mv->setSpacing(0);
    m_de = new RelMesAnoRow;
    m_de->setObjectName(QStringLiteral("de"));
    m_ate = new RelMesAnoRow;
    m_ate->setObjectName(QStringLiteral("ate"));
    mv->addWidget(secao(QStringLiteral("De"), m_de));
    mv->addSpacing(10);
    mv->addWidget(secao(QStringLiteral("Até"), m_ate));
    col->addWidget(m_mesesBox);
    connect(m_de, &RelMesAnoRow::dateChosen, this, [c](const QDate& d) { c->set(relProducaoInicioProvider, d); });
    connect(m_ate, &RelMesAnoRow::dateChosen, this, [c](const QDate& d) { c->set(relProducaoFimProvider, d); });

    // Created last, because render() touches all the fields above. The first run is a separate
    // call since render() reads m_consumer, which must be assigned by then.
    m_consumer = new Consumer(container, this, [this] { render(); });
    m_consumer->rebuildNow();
}

// Returns null when no chip carries the given type, so callers must check a value they did not
// take from the list above.
RelTipoChip* RelProducaoFiltros::chip(const QString& tipo) const {
    for (RelTipoChip* c : m_chips)
        if (c->property("valor").toString() == tipo)
            return c;
    return nullptr;
}

// Rebuilds the choices from the providers on each run; it writes nothing back to them, so it
// cannot trigger itself.
void RelProducaoFiltros::render() {
    const QString tipo = m_consumer->watch(relProducaoTipoProvider);
    const int ano = m_consumer->watch(relProducaoAnoProvider);
    const QDate inicio = m_consumer->watch(relProducaoInicioProvider);
    const QDate fim = m_consumer->watch(relProducaoFimProvider);
    const std::optional<QString> escopo = m_consumer->watch(relProducaoEscopoProvider);
    const std::optional<QString> viagemId = m_consumer->watch(relProducaoViagemIdProvider);
    const auto& barcos = m_consumer->watch(barcosProvider);
    const bool modoViagem = tipo == QLatin1String("viagem");

    for (RelTipoChip* c : m_chips)
        c->setSelected(c->property("valor").toString() == tipo);
    QList<std::pair<QString, QVariant>> itens;
    // The entry for all boats is left out in trip mode, matching the chip handler that clears that
    // scope.
    if (!modoViagem)
        itens.append({QStringLiteral("Consolidado (todos)"), QStringLiteral("todos")});
    // While the boats have no value the list just lacks them; the card shows no error of its own.
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            itens.append({b.nome, b.id});
    m_escopo->setPlaceholderText(modoViagem ? QStringLiteral("Selecione o barco") : QStringLiteral("Selecione o escopo"));
    // Without a scope an invalid QVariant is passed, so no entry is named as the current one.
    m_escopo->setItems(itens, escopo ? QVariant(*escopo) : QVariant());

    m_viagemBox->setVisible(modoViagem);
    if (modoViagem) {
        QList<std::pair<QString, QVariant>> viagens;
        if (escopo && *escopo != QLatin1String("todos")) {
            const auto& lista = m_consumer->watch(relViagemListProvider(*escopo));
            // A list that is reloading or has failed is not offered even if it still holds a
            // value, so a trip cannot be picked from old data.
            if (lista.hasValue() && !lista.isLoading() && !lista.hasError())
                for (const Viagem& v : lista.value())
                    viagens.append({QStringLiteral("Viagem ") + QString::number(v.numero), v.id});
        }
        m_viagem->setPlaceholderText(escopo ? QStringLiteral("Selecione a viagem")
                                            : QStringLiteral("Selecione o barco primeiro"));
        m_viagem->setItems(viagens, viagemId ? QVariant(*viagemId) : QVariant());
    }
    // The same years serve the year field and both month rows. They are read, not watched, so a
    // change of the current date alone does not run this again.
    const QList<int> anos = anosRecentes(m_container.read(relatoriosHojeProvider).year(), 4);
    QList<std::pair<QString, QVariant>> anoItens;
    for (int a : anos)
        anoItens.append({QString::number(a), a});
    // A stored year outside the list is displayed as the first one offered. The fallback concerns
    // the field; the provider keeps its value.
    m_ano->setItems(anoItens, anos.contains(ano) ? QVariant(ano) : QVariant(anos.first()));
    m_de->setDate(inicio, anos);
    m_ate->setDate(fim, anos);
    m_anoBox->setVisible(tipo == QLatin1String("ano"));
    // One of three fields is visible: "viagem" shows the trip, "ano" the year, and any other type,
    // such as "personalizado", the months.
    m_mesesBox->setVisible(!modoViagem && tipo != QLatin1String("ano"));
}

RelProducaoScreen::RelProducaoScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("RelProducaoScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new RelReportFrame(container, router, QStringLiteral("Produção"),
                                     QStringLiteral("Quantidade pescada por tipo"));
    outer->addWidget(frame);
    m_filtros = new RelProducaoFiltros(container);
    frame->setFiltros(m_filtros);

    auto* dados = new QWidget;
    dados->setObjectName(QStringLiteral("resultado"));
    auto* col = new QVBoxLayout(dados);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* navy = new RelNavyCard;
    navy->setObjectName(QStringLiteral("resumoNavy"));
    QVBoxLayout* nc = navy->column();
    nc->addWidget(relNavyLabel(QStringLiteral("Total pescado"), 11.5, QFont::Medium, relnavy::kCaption));
    nc->addSpacing(6);
    // Empty until the first render with data sets it.
    m_peso = relNavyLabel(QString(), 24, QFont::ExtraBold, relnavy::kPositive);
    m_peso->setObjectName(QStringLiteral("peso"));
    nc->addWidget(m_peso);
    nc->addSpacing(12);
    auto* cols = new QHBoxLayout;
    cols->setSpacing(12);
    m_faturamento = new RelNavyCol(QStringLiteral("Faturamento"));
    m_especies = new RelNavyCol(QStringLiteral("Tipos de peixe"));
    cols->addWidget(m_faturamento, 1);
    cols->addWidget(m_especies, 1);
    nc->addLayout(cols);
    col->addWidget(navy);
    col->addSpacing(12);

    auto* card = new RelListaCard(QStringLiteral("Produção por tipo"));
    m_lista = new RelLinhasLista;
    m_lista->setObjectName(QStringLiteral("especies"));
    card->column()->addWidget(m_lista);
    card->column()->addSpacing(4);
    col->addWidget(card);
    col->addSpacing(12);
    m_export = new RelExportBar(container, AppPermissions::relatoriosRelProducaoExportar,
                                QStringLiteral("/relatorios/producao/exportar"), QStringLiteral("producao.pdf"));
    col->addWidget(m_export);

    // The content states wrap the finished result column, so a hint can stand in for the summary,
    // rows and export bar together.
    m_states = new RelContentStates(dados);
    frame->setContent(m_states);
    connect(m_states, &RelContentStates::rendered, this, &RelProducaoScreen::rendered);
    // Watching starts last, since render() writes to the labels, the list and the export bar
    // created above.
    m_states->watch(container, [this](AppAsyncSources& s) { render(s); });
}

// All six filters go into the key, so changing one asks for the data of another key. Fields that
// the current type does not use are passed on as they stand.
void RelProducaoScreen::render(AppAsyncSources& s) {
    ProducaoKey key;
    key.tipo = s.consumer().watch(relProducaoTipoProvider);
    key.ano = s.consumer().watch(relProducaoAnoProvider);
    key.inicio = s.consumer().watch(relProducaoInicioProvider);
    key.fim = s.consumer().watch(relProducaoFimProvider);
    key.escopoId = s.consumer().watch(relProducaoEscopoProvider);
    key.viagemId = s.consumer().watch(relProducaoViagemIdProvider);
    const auto& v = s.watch(relProducaoDataProvider(key), QStringLiteral("Erro ao carregar dados"));
    if (!s.ready())
        return;
    // A ready source without a value counts as no production and leads to the hint.
    const QList<ProducaoItem> itens = v.hasValue() ? v.value() : QList<ProducaoItem>{};
    if (itens.isEmpty()) {
        m_states->showHint(AppGlyph::Fish, QStringLiteral("Nenhuma produção no período"),
                           QStringLiteral("Verifique os filtros e o período."));
        return;
    }
    // Needed before the loop, as each row's share is measured against the total weight.
    const ProducaoTotais t = producaoTotais(itens);
    m_peso->setText(relFmtPeso(t.kg));
    m_faturamento->setValue(fmtBrlPrefixed(t.valor), Qt::white);
    m_especies->setValue(QString::number(t.especies), Qt::white);
    QList<RelLinha> linhas;
    for (int i = 0; i < itens.size(); ++i) {
        const ProducaoItem& p = itens[i];
        // Numbers start at 1 and follow the order of the items. The colours are given as pointers
        // to AppColorsOf members instead of resolved colours, so the row data does not depend on
        // the theme.
        linhas.append({QString::number(i + 1) + QStringLiteral(". ") + p.peixe,
                       fmtBrlPrefixed(p.precoMedio) + QStringLiteral("/kg · ") + fmtBrlPrefixed(p.valor),
                       {{relFmtPeso(p.kg), &AppColorsOf::textPrimary, true, 13},
                        {relPct1(relShare(p.kg, t.kg)), &AppColorsOf::textSecondary, false, 11.5}}});
    }
    m_lista->setLinhas(linhas);
    // Uses the key that loaded the rows, so the PDF is asked for with the filters on display.
    m_export->setQuery(producaoExportQuery(key));
    // Comes last, so the result is shown with its labels, rows and export query already up to
    // date.
    m_states->showData();
}

// These getters return the formatted text on display, not the raw numbers, and a hint does not
// reset it.
QString RelProducaoScreen::pesoTexto() const {
    return m_peso->text();
}
QString RelProducaoScreen::faturamentoTexto() const {
    return m_faturamento->value();
}
QString RelProducaoScreen::especiesTexto() const {
    return m_especies->value();
}

#include "moc_rel_producao_screen.cpp"
