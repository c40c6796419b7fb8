/*
 * Builds a card of report filters and keeps it in step with the filters held in a provider. The
 * constructor creates the fields the options ask for, then a Consumer whose callback, render,
 * copies the stored filters and the boat list into those widgets. A user's choice takes the other
 * direction: the handlers pass an edit to alterar, and the watched provider brings the result back
 * through render. In the single-trip layout the trip field is filled by an async section running
 * preencherViagem, in the others by render. Fields that were not asked for stay null, so they are
 * tested before use.
 */
#include "features/relatorios/presentation/rel_filtros_card.h"

#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/presentation/rel_data_botao.h"
#include "features/relatorios/presentation/rel_mes_ano_row.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_chip.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_flow_layout.h"
#include "shared/widgets/app_surface_card.h"
#include "shared/widgets/widget_style.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kViagem = QStringLiteral("viagem");
// Used both by the section's views and by viagemIndisponivel, so the text shown and the text
// reported stay the same.
const QString kCarregandoViagens = QStringLiteral("Carregando viagens...");
const QString kErroViagens = QStringLiteral("Erro ao carregar viagens");

// A caption over its field, 6 apart.
QWidget* secao(const QString& rotulo, QWidget* campo) {
    // The layout gives the caption and campo to the box, so hiding or deleting the box takes both
    // along. montarPorTipo relies on this to treat a captioned field as one unit.
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(relRotuloFiltro(rotulo));
    v->addWidget(campo);
    return box;
}

// "De" over the first field, "Até" over the second.
QWidget* par(QWidget* de, QWidget* ate) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    // The layout's own spacing is zero below because the gaps differ: 6 ties a caption to its
    // field, 10 parts the two pairs.
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(relRotuloFiltro(QStringLiteral("De")));
    v->addSpacing(6);
    v->addWidget(de);
    v->addSpacing(10);
    v->addWidget(relRotuloFiltro(QStringLiteral("Até")));
    v->addSpacing(6);
    v->addWidget(ate);
    return box;
}

// A small caption over a field of the titled card.
QLabel* rotuloPequeno(const QString& texto) {
    auto* l = new QLabel(texto);
    l->setFont(appFont(10, QFont::Medium));
    // The direct call after the watcher gives the label its first colour without depending on when
    // the callback runs.
    new TokenContextWatcher(l, [l] { setTextColor(l, AppColorsCtx::col(l).textSecondary()); });
    setTextColor(l, AppColorsCtx::col(l).textSecondary());
    return l;
}

// A field that cannot be used yet, with the reason as its text.
QWidget* campoIndisponivel(const QString& texto, QLabel** label = nullptr) {
    auto* campo = new AppSurfaceCard({.fill = &AppColorsOf::surfaceMuted,
                                      .border = &AppColorsOf::border,
                                      .radius = 9,
                                      .inset = QMargins(12, 11, 12, 11)});
    auto* l = new QLabel(texto);
    l->setFont(appFont(13));
    new TokenContextWatcher(l, [l] { setTextColor(l, AppColorsCtx::col(l).textMuted()); });
    setTextColor(l, AppColorsCtx::col(l).textMuted());
    campo->column()->addWidget(l);
    // The label is handed out for a caller that changes the text later. It still belongs to the
    // card, so the pointer is good for as long as the card lives.
    if (label)
        *label = l;
    return campo;
}

// The text is for display; the int is the value that comes back through chosen, where the year
// handler reads it with toInt.
QList<std::pair<QString, QVariant>> itensDeAnos(const QList<int>& anos) {
    QList<std::pair<QString, QVariant>> itens;
    for (int a : anos)
        itens.append({QString::number(a), a});
    return itens;
}

} // namespace

// The label has no parent yet and is owned once a layout takes it. Captions made here share one
// object name, so a lookup by that name can find several.
QLabel* relRotuloFiltro(const QString& texto) {
    auto* l = new QLabel(texto);
    l->setObjectName(QStringLiteral("secao"));
    l->setFont(appFont(12, QFont::DemiBold));
    new TokenContextWatcher(l, [l] { setTextColor(l, AppColorsCtx::col(l).textSecondary()); });
    setTextColor(l, AppColorsCtx::col(l).textSecondary());
    return l;
}

RelFiltrosCard::RelFiltrosCard(ProviderContainer& container, RelRelatorio relatorio, Options options,
                               QWidget* parent)
    : QWidget(parent), m_container(container), m_relatorio(relatorio), m_options(std::move(options)) {
    setObjectName(QStringLiteral("filtros"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    AppSurfaceCardOptions o;
    const int inset = m_options.viagemDoBarco ? 16 : 14;
    o.inset = QMargins(inset, inset, inset, inset);
    auto* card = new AppSurfaceCard(o);
    outer->addWidget(card);
    QVBoxLayout* col = card->column();
    // Has to come before the other steps, because it changes the m_options that they test.
    if (m_options.viagemDoBarco)
        montarViagemDoBarco(col);
    montarPeriodos(col);
    if (m_options.barcos)
        montarBarcos(col);
    if (m_options.escopo)
        montarEscopo(col);
    for (const RelFiltroExtra& extra : m_options.extras) {
        auto* d = new AppDropdown(extra.dica);
        d->setObjectName(extra.nome);
        // Keyed by nome, which therefore has to be unique among the extras: a second one of the
        // same name would replace the first here, and render would fill that one drop-down twice.
        m_extras.insert(extra.nome, d);
        col->addSpacing(14);
        col->addWidget(secao(extra.rotulo, d));
        // Copied into the connection, so the handler does not hold on to the loop's reference.
        const auto escolher = extra.escolher;
        connect(d, &AppDropdown::chosen, this,
                [this, escolher](const QVariant& v) { alterar([&](RelFiltros& f) { escolher(f, v); }); });
    }
    montarPorTipo(col);
    // Created after the fields, since render fills them but does not create them. The immediate
    // rebuild gives the card its values without waiting for a provider to change.
    m_consumer = new Consumer(container, this, [this] { render(); });
    m_consumer->rebuildNow();
}

void RelFiltrosCard::montarPeriodos(QVBoxLayout* col) {
    // A card without period types gets neither the caption nor the gap below, and m_chips stays
    // empty.
    if (m_options.periodos.isEmpty())
        return;
    col->addWidget(relRotuloFiltro(QStringLiteral("Período")));
    col->addSpacing(8);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const RelPeriodoOpcao& p : m_options.periodos) {
        auto* chip = new AppChip(p.rotulo, AppChip::Look::Filled);
        // Upper-cases the first letter alone: "ano" names the chip chipAno and "personalizado"
        // names it chipPersonalizado.
        chip->setObjectName(QStringLiteral("chip") + p.valor.left(1).toUpper() + p.valor.mid(1));
        // render and chip() recognise a chip's type by this property, not by its text or object
        // name.
        chip->setProperty("valor", p.valor);
        chips->addWidget(chip, 1);
        m_chips.append(chip);
        const QString tipo = p.valor;
        // Writes the type and, for a trip, the scope. The year, the dates and the trip chosen
        // under another type are not touched here, so they are still there when the user switches
        // back.
        connect(chip, &QAbstractButton::clicked, this, [this, tipo] {
            alterar([&](RelFiltros& f) {
                f.tipo = tipo;
                // A trip belongs to one boat: all boats is no scope for it.
                if (tipo == kViagem && f.escopo == std::optional<QString>(QStringLiteral("todos")))
                    f.escopo.reset();
            });
        });
    }
    col->addLayout(chips);
    col->addSpacing(14);
}

void RelFiltrosCard::montarEscopo(QVBoxLayout* col) {
    col->addWidget(relRotuloFiltro(QStringLiteral("Escopo")));
    col->addSpacing(6);
    // Starts without items; render supplies them, as they depend on the boats read and on the
    // period type.
    m_escopo = new AppDropdown(QStringLiteral("Selecione o escopo"));
    m_escopo->setObjectName(QStringLiteral("escopo"));
    col->addWidget(m_escopo);
    connect(m_escopo, &AppDropdown::chosen, this, [this](const QVariant& v) {
        alterar([&](RelFiltros& f) {
            f.escopo = v.toString();
            // Another boat's trips and settlements are not this boat's: a new scope lists them all again.
            f.viagemId.reset();
            f.acerto = QStringLiteral("todos");
        });
    });
}

void RelFiltrosCard::montarViagemDoBarco(QVBoxLayout* col) {
    // An empty periodos makes montarPeriodos and montarPorTipo add nothing, and escopo switched
    // off keeps montarEscopo from putting a second drop-down into m_escopo. The compared boats and
    // the extras are left as the report set them.
    m_options.periodos.clear();
    m_options.escopo = false;
    auto* titulo = new QLabel(QStringLiteral("Filtros"));
    titulo->setFont(appFont(13, QFont::Bold, -0.2));
    new TokenContextWatcher(titulo,
                            [titulo] { setTextColor(titulo, AppColorsCtx::col(titulo).textPrimary()); });
    setTextColor(titulo, AppColorsCtx::col(this).textPrimary());
    col->addWidget(titulo);
    col->addSpacing(14);
    col->addWidget(rotuloPequeno(QStringLiteral("Barco")));
    col->addSpacing(4);
    // Reuses m_escopo, so render fills the boat list and the escopo() accessor works in this
    // layout too.
    m_escopo = new AppDropdown(QStringLiteral("Selecione um barco"));
    m_escopo->setObjectName(QStringLiteral("barco"));
    col->addWidget(m_escopo);
    connect(m_escopo, &AppDropdown::chosen, this, [this](const QVariant& v) {
        alterar([&](RelFiltros& f) {
            f.escopo = v.toString();
            // Another boat never keeps a trip of the one before.
            f.viagemId.reset();
        });
    });
    col->addSpacing(12);
    col->addWidget(rotuloPequeno(QStringLiteral("Viagem")));
    col->addSpacing(4);
    // Holds the drop-down and the notice in the same place; preencherViagem shows exactly one of
    // the two.
    m_campoViagem = new QWidget;
    auto* v = new QVBoxLayout(m_campoViagem);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_viagem = new AppDropdown(QStringLiteral("Selecione uma viagem"));
    m_viagem->setObjectName(QStringLiteral("viagem"));
    v->addWidget(m_viagem);
    v->addWidget(campoIndisponivel(QString(), &m_viagemIndisponivel));
    m_viagemIndisponivel->setObjectName(QStringLiteral("viagemDesabilitada"));
    connect(m_viagem, &AppDropdown::chosen, this,
            [this](const QVariant& id) { alterar([&](RelFiltros& f) { f.viagemId = id.toString(); }); });
    // The boat's trips load, or could not be read: the field says so in place of the list.
    AppAsyncSectionBase::Options opcoes;
    // While the trips are read again the loading view takes the field's place, whereas a failed
    // second read leaves the trips already there in use.
    opcoes.whileReloading = AppAsyncSectionBase::WhileReloading::ShowLoading;
    opcoes.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    opcoes.loadingView = [] { return campoIndisponivel(kCarregandoViagens); };
    // The error itself is ignored: whatever the cause, the field shows the same fixed text.
    opcoes.failureLook = [](AppErrorState*) { return campoIndisponivel(kErroViagens); };
    m_secaoViagem = new AppAsyncMultiSection(
        m_container, m_campoViagem, [this](AppAsyncSources& s) { preencherViagem(s); }, opcoes);
    col->addWidget(m_secaoViagem);
}

void RelFiltrosCard::preencherViagem(AppAsyncSources& s) {
    // Watched through the section's own consumer, so choosing another boat runs this fill again
    // and not just render.
    const RelFiltros f = s.consumer().watch(relFiltrosProvider(m_relatorio));
    QString indisponivel;
    QList<std::pair<QString, QVariant>> viagens;
    if (!f.escopo) {
        // Without a boat no trip list is watched, so there is nothing to wait for and the reason
        // can be shown at once.
        indisponivel = QStringLiteral("Selecione um barco primeiro");
    } else {
        const auto& lista = s.watch(relViagemListProvider(*f.escopo));
        // Loading and failure have views of their own in the section; the list's value may be read
        // only past this point.
        if (!s.ready())
            return;
        for (const Viagem& v : lista.value())
            viagens.append({relViagemLabel(v), v.id});
        if (viagens.isEmpty())
            indisponivel = QStringLiteral("Nenhuma viagem fechada");
    }
    // Set even when the list is empty, which removes the trips of the boat before. An invalid
    // QVariant stands for no trip chosen.
    m_viagem->setItems(viagens, f.viagemId ? QVariant(*f.viagemId) : QVariant());
    m_viagem->setVisible(indisponivel.isEmpty());
    m_viagemIndisponivel->setText(indisponivel);
    // The label's parent is hidden and not the label alone, so that the surface around the text
    // goes with it.
    m_viagemIndisponivel->parentWidget()->setVisible(!indisponivel.isEmpty());
}

QString RelFiltrosCard::viagemIndisponivel() const {
    if (!m_secaoViagem)
        return {};
    // The loading and failure views are made by the section and not kept here, so their texts are
    // told from its state; the notice is asked only when there is data.
    switch (m_secaoViagem->state()) {
    case AppAsyncSectionBase::State::Loading:
        return kCarregandoViagens;
    case AppAsyncSectionBase::State::Error:
        return kErroViagens;
    case AppAsyncSectionBase::State::Data:
        break;
    }
    // isVisibleTo asks whether the notice would show if this card were shown, so the answer holds
    // before the card is on screen, where isVisible() would give false.
    return m_viagemIndisponivel->isVisibleTo(this) ? m_viagemIndisponivel->text() : QString();
}

void RelFiltrosCard::montarBarcos(QVBoxLayout* col) {
    auto* topo = new QHBoxLayout;
    topo->addWidget(relRotuloFiltro(QStringLiteral("Barcos")));
    topo->addStretch();
    m_link = new QPushButton;
    m_link->setObjectName(QStringLiteral("selecionarTodos"));
    m_link->setFlat(true);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setFont(appFont(12, QFont::DemiBold));
    topo->addWidget(m_link);
    col->addLayout(topo);
    col->addSpacing(6);
    m_nenhumBarco = new QLabel(QStringLiteral("Nenhum barco cadastrado"));
    m_nenhumBarco->setObjectName(QStringLiteral("nenhumBarco"));
    m_nenhumBarco->setFont(appFont(12.5));
    col->addWidget(m_nenhumBarco);
    // Left empty here; renderBarcos creates the chips and replaces them when the fleet changes.
    m_chipsBox = new QWidget;
    m_chipsBarcos = new AppFlowLayout(m_chipsBox, 8);
    col->addWidget(m_chipsBox);
    connect(m_link, &QPushButton::clicked, this, [this] {
        // Read at the click and not captured at build time, so the link works on the boats known
        // now. A list without a value counts as empty.
        const QList<Barco> barcos = m_container.read(barcosProvider).valueOr({});
        // One call serves both wordings of the link: it gets the current choice and the fleet, and
        // its result becomes the new choice.
        alterar([&](RelFiltros& f) { f.barcos = relBarcoSelecionarTodos(f.barcos, barcos); });
    });
    // The link's colour is written into its style sheet as text, so a new theme needs the sheet
    // built again, not just a colour set.
    auto restyle = [this] {
        const AppColorsOf c = AppColorsCtx::col(this);
        setTextColor(m_nenhumBarco, c.textSecondary());
        m_link->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                .arg(c.primary().name()));
    };
    new TokenContextWatcher(this, restyle);
    restyle();
}

// Builds one box for each type it knows among those offered, stacked in the same column and stored
// under its valor; render then shows the matching one and hides the others. A valor that fits none
// of the branches has a chip but no box.
void RelFiltrosCard::montarPorTipo(QVBoxLayout* col) {
    if (m_options.periodos.isEmpty())
        return;
    col->addSpacing(14);
    for (const RelPeriodoOpcao& p : m_options.periodos) {
        QWidget* box = nullptr;
        if (p.valor == QLatin1String("ano")) {
            m_ano = new AppDropdown(QStringLiteral("Selecione o ano"));
            m_ano->setObjectName(QStringLiteral("ano"));
            box = secao(QStringLiteral("Ano"), m_ano);
            connect(m_ano, &AppDropdown::chosen, this,
                    [this](const QVariant& v) { alterar([&](RelFiltros& f) { f.ano = v.toInt(); }); });
        } else if (p.valor == QLatin1String("personalizado")) {
            // The two ends are created together, so render tests m_de alone before using both; the
            // same holds for m_dataDe and m_dataAte.
            m_de = new RelMesAnoRow;
            m_de->setObjectName(QStringLiteral("de"));
            m_ate = new RelMesAnoRow;
            m_ate->setObjectName(QStringLiteral("ate"));
            box = par(m_de, m_ate);
            connect(m_de, &RelMesAnoRow::dateChosen, this,
                    [this](const QDate& d) { alterar([&](RelFiltros& f) { f.inicio = d; }); });
            connect(m_ate, &RelMesAnoRow::dateChosen, this,
                    [this](const QDate& d) { alterar([&](RelFiltros& f) { f.fim = d; }); });
        } else if (p.valor == QLatin1String("data")) {
            m_dataDe = new RelDataBotao;
            m_dataDe->setObjectName(QStringLiteral("dataDe"));
            m_dataAte = new RelDataBotao;
            m_dataAte->setObjectName(QStringLiteral("dataAte"));
            box = par(m_dataDe, m_dataAte);
            // Both buttons share escolherData; the flag says which end of the range receives the
            // day.
            connect(m_dataDe, &QAbstractButton::clicked, this, [this] { escolherData(m_dataDe, true); });
            connect(m_dataAte, &QAbstractButton::clicked, this, [this] { escolherData(m_dataAte, false); });
        } else if (p.valor == kViagem) {
            m_viagem = new AppDropdown(QStringLiteral("Selecione a viagem"));
            m_viagem->setObjectName(QStringLiteral("viagem"));
            box = secao(QStringLiteral("Viagem"), m_viagem);
            connect(m_viagem, &AppDropdown::chosen, this, [this](const QVariant& v) {
                alterar([&](RelFiltros& f) { f.viagemId = v.toString(); });
            });
        }
        if (box) {
            col->addWidget(box);
            m_porTipo.insert(p.valor, box);
        }
    }
}

// The handlers and the queued corrections go through here. Each passes an edit and not a whole new
// set of filters, so it names just the fields it means to change.
void RelFiltrosCard::alterar(const std::function<void(RelFiltros&)>& mudanca) {
    relAlterarFiltros(m_container, m_relatorio, mudanca);
}

// The first call counts even if it brings the same years as m_anos, because the flag is what stops
// render from working out its own. Later calls with unchanged years return early and spare a
// render.
void RelFiltrosCard::setAnos(const QList<int>& anos) {
    if (m_anosProprios && m_anos == anos)
        return;
    m_anosProprios = true;
    m_anos = anos;
    // m_anos is a plain member that the consumer does not watch, so the render has to be asked for
    // by hand.
    m_consumer->rebuildNow();
}

// Gives nullptr for a type the report does not offer, so chipAno() is null on a card without
// "ano".
AppChip* RelFiltrosCard::chip(const QString& tipo) const {
    for (AppChip* c : m_chips)
        if (c->property("valor").toString() == tipo)
            return c;
    return nullptr;
}

// Do not keep the pointer across a change of the fleet: renderBarcos deletes the chips and makes
// new ones.
QAbstractButton* RelFiltrosCard::chipDe(const QString& barcoId) const {
    return m_chipPorBarco.value(barcoId);
}

void RelFiltrosCard::escolherData(RelDataBotao* botao, bool inicio) {
    // One picker at a time.
    if (m_escolhendo)
        return;
    // Set before the picker opens and cleared in the continuation, with or without a day chosen;
    // left set, it would block both date buttons for good.
    m_escolhendo = true;
    QCoro::Task<std::optional<QDate>> escolha =
        AppDatePickerDialog::pick(botao, botao->data(), QDate(2020, 1, 1), QDate(2100, 1, 1));
    // The card is the context of the continuation, which is therefore not run on a card already
    // destroyed.
    QCoro::connect(std::move(escolha), this, [this, inicio](std::optional<QDate> data) {
        m_escolhendo = false;
        // The conditional selects the field assigned to: inicio true writes dataInicio, false
        // writes dataFim. No day chosen leaves both as they were.
        if (data)
            alterar([&](RelFiltros& f) { (inicio ? f.dataInicio : f.dataFim) = *data; });
    });
}

// Copies the stored filters into the fields that exist. Where a stored value does not fit the card
// it shows a substitute, and the only writes back to the filters are the queued corrections at the
// end.
void RelFiltrosCard::render() {
    const RelFiltros f = m_consumer->watch(relFiltrosProvider(m_relatorio));
    const auto& barcos = m_consumer->watch(barcosProvider);
    bool oferecido = false;
    for (const RelPeriodoOpcao& p : m_options.periodos)
        oferecido = oferecido || p.valor == f.tipo;
    // Drives the chips, the boxes and the trip mode from here on, in place of f.tipo. With no
    // periods offered it comes out as "ano" whatever is stored, so a stored "viagem" does not
    // switch such a card to trip mode.
    const QString efetivo = oferecido ? f.tipo : QStringLiteral("ano");
    const bool modoViagem = efetivo == kViagem;
    for (AppChip* c : m_chips)
        c->setSelected(c->property("valor").toString() == efetivo);

    const bool escopoValido = relEscopoValido(f.escopo, barcos);
    if (m_escopo) {
        QList<std::pair<QString, QVariant>> itens;
        if (!modoViagem && !m_options.viagemDoBarco)
            itens.append({m_options.textoTodos, QStringLiteral("todos")});
        if (barcos.hasValue())
            for (const Barco& b : barcos.value())
                itens.append({b.nome, b.id});
        // The single-trip layout keeps the placeholder it was built with.
        if (!m_options.viagemDoBarco)
            m_escopo->setPlaceholderText(modoViagem ? QStringLiteral("Selecione o barco")
                                                    : QStringLiteral("Selecione o escopo"));
        m_escopo->setItems(itens, f.escopo ? QVariant(*f.escopo) : QVariant());
    }
    for (const RelFiltroExtra& extra : m_options.extras) {
        // The callback gets this same consumer, so what it watches also brings render round again.
        const auto [itens, atual] = extra.itens(*m_consumer, f);
        m_extras.value(extra.nome)->setItems(itens, atual);
    }
    // Filled just while the trip type is in effect, so a report by year does not watch a trip
    // list. The single-trip layout has preencherViagem for this.
    if (m_viagem && modoViagem && !m_options.viagemDoBarco) {
        QList<std::pair<QString, QVariant>> viagens;
        if (f.escopo && *f.escopo != QLatin1String("todos")) {
            // A list that is read again offers nothing until it is in.
            AppAsyncSectionBase::Options recarrega;
            recarrega.whileReloading = AppAsyncSectionBase::WhileReloading::ShowLoading;
            // A null result leaves viagens empty, and setItems below then clears the drop-down.
            if (const auto* lista = AppAsyncSectionBase::shownValue(
                    m_consumer->watch(relViagemListProvider(*f.escopo)), recarrega))
                for (const Viagem& v : *lista)
                    viagens.append({QStringLiteral("Viagem ") + QString::number(v.numero), v.id});
        }
        m_viagem->setPlaceholderText(f.escopo ? QStringLiteral("Selecione a viagem")
                                              : QStringLiteral("Selecione o barco primeiro"));
        m_viagem->setItems(viagens, f.viagemId ? QVariant(*f.viagemId) : QVariant());
    }
    // The years run up to today's: a new year joins the list on its first day.
    if (!m_anosProprios)
        m_anos = anosRecentes(m_consumer->watch(relatoriosHojeProvider).year(), m_options.anosAnteriores);
    // Either the report's own years or the ones just worked out; with its own, today's date is not
    // watched here.
    const QList<int>& anos = m_anos;
    // A stored year that is not in the list is shown as the first one: 2015 stored against 2024
    // and 2023 shows 2024. This affects the display alone; f.ano stays 2015.
    if (m_ano)
        m_ano->setItems(itensDeAnos(anos), anos.contains(f.ano)
                                               ? QVariant(f.ano)
                                               : (anos.isEmpty() ? QVariant() : QVariant(anos.first())));
    if (m_de) {
        m_de->setDate(f.inicio, anos);
        m_ate->setDate(f.fim, anos);
    }
    if (m_dataDe) {
        m_dataDe->setData(f.dataInicio);
        m_dataAte->setData(f.dataFim);
    }
    // The keys are distinct, so at most one box is visible at a time.
    for (auto it = m_porTipo.cbegin(); it != m_porTipo.cend(); ++it)
        it.value()->setVisible(it.key() == efetivo);
    if (m_options.barcos)
        renderBarcos(f);

    // Without this option the stored filters keep values that do not fit. With it, the type
    // settles after one write: once tipo is "ano", efetivo equals it and nothing more is queued,
    // even where "ano" is not offered.
    if (!m_options.corrigirFiltros)
        return;
    // Corrections go after the current frame, never from inside a build.
    if (efetivo != f.tipo)
        QTimer::singleShot(0, this,
                           [this] { alterar([](RelFiltros& g) { g.tipo = QStringLiteral("ano"); }); });
    // Only a boat list that was read can show a boat gone; one still out or failed keeps the choice.
    if (m_escopo && f.escopo && !escopoValido && barcos.hasValue())
        QTimer::singleShot(0, this, [this] { alterar([](RelFiltros& g) { g.escopo.reset(); }); });
}

void RelFiltrosCard::renderBarcos(const RelFiltros& f) {
    const auto& lidos = m_consumer->watch(barcosProvider);
    const QList<Barco> barcos = lidos.valueOr({});
    m_link->setVisible(!barcos.isEmpty());
    m_link->setText(f.barcos.size() == barcos.size() ? QStringLiteral("Desmarcar todos")
                                                     : QStringLiteral("Selecionar todos"));
    // Only a fleet read and empty is none registered; a read still out or failed is said by the report.
    m_nenhumBarco->setVisible(barcos.isEmpty() && lidos.hasValue() && !lidos.hasError());
    m_chipsBox->setVisible(!barcos.isEmpty());

    // A signature of the fleet: id, newline and name for each boat, with tabs between boats. A
    // rename or a new order changes it just as a boat added or removed does.
    QStringList ids;
    for (const Barco& b : barcos)
        ids << b.id + QLatin1Char('\n') + b.nome;
    // A click on a chip changes the choice and not this signature, so the chips, the clicked one
    // included, live on.
    if (ids.join(QLatin1Char('\t')) != m_barcosMostrados) {
        m_barcosMostrados = ids.join(QLatin1Char('\t'));
        // takeAt gives up the item but does not delete its widget, so both are deleted here, the
        // widget first because it is reached through the item.
        while (QLayoutItem* item = m_chipsBarcos->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // The map still points to the chips just deleted and is read again below.
        m_chipPorBarco.clear();
        for (const Barco& b : barcos) {
            auto* chip = new AppChip(b.nome, AppChip::Look::Checked);
            chip->setObjectName(QStringLiteral("barcoChip"));
            chip->setProperty("barcoId", b.id);
            // Copied for the handler, since b refers to a list that ends with this call.
            const QString id = b.id;
            connect(chip, &QAbstractButton::clicked, this, [this, id] {
                alterar([&](RelFiltros& g) { g.barcos = relBarcoAlternar(g.barcos, id); });
            });
            m_chipsBarcos->addWidget(chip);
            m_chipPorBarco.insert(b.id, chip);
        }
    }
    // Outside the rebuild, because this is how a changed choice reaches chips that are kept.
    for (auto it = m_chipPorBarco.cbegin(); it != m_chipPorBarco.cend(); ++it)
        it.value()->setSelected(f.barcos.contains(it.key()));
    // Has the parent layout ask for the box's size again, as other chips may wrap into another
    // number of rows.
    m_chipsBox->updateGeometry();
}

#include "moc_rel_filtros_card.cpp"
