/*
 * Compares boats over a period: a filter card on top, then a consolidated card, ranked boat cards
 * and an export bar. The filters live in providers, not in the widgets: a click or choice writes a
 * provider, and two watchers answer, renderFiltros updating the controls and render fetching the
 * trip summaries, adding them up by boat and rebuilding the cards. m_assinatura lets render skip a
 * rebuild when nothing shown has changed, and the theme watcher clears it to force one. The
 * constructor makes the widgets before it starts either watcher, because both callbacks write to
 * them.
 */
#include "features/relatorios/presentation/rel_barco_screen.h"

#include "core/permissions/app_permission.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/presentation/rel_dre_pecas.h"
#include "features/relatorios/presentation/rel_frame.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_flow_layout.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/widget_style.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A boat to compare: its name, and a check mark in the primary colour on a light tint while chosen.
class BarcoChip final : public QAbstractButton {
public:
    explicit BarcoChip(const QString& nome) {
        setText(nome);
        setFont(appFont(12.5, QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Colours are read while painting, so a repaint is enough when the theme changes.
        new TokenContextWatcher(this, [this] { update(); });
    }
    void setEscolhido(bool e) {
        if (e == m_escolhido)
            return;
        m_escolhido = e;
        // The check mark changes sizeHint(), so the layout has to be told as well as the paint.
        updateGeometry();
        update();
    }
    bool escolhido() const { return m_escolhido; }
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        // The text has 12 px on either side, and a chosen chip adds 14 for the mark and 6 for the
        // gap after it. A text 60 px wide gives a chip of 84, or 104 while chosen.
        return {fm.horizontalAdvance(text()) + 24 + (m_escolhido ? 20 : 0), fm.height() + 14};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppColorsOf c = AppColorsCtx::col(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side centres the 1 px pen on whole pixels and keeps the outline
        // inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor tinta = c.primary();
        tinta.setAlphaF(0.10);
        p.setPen(QPen(m_escolhido ? c.primary() : c.border(), 1));
        p.setBrush(m_escolhido ? tinta : c.surfaceMuted());
        p.drawRoundedRect(box, 8, 8);
        int x = 12;
        if (m_escolhido) {
            p.drawPixmap(x, (height() - 14) / 2, tintedPixmap(appIcon(AppGlyph::Check), 14, c.primary(),
                                                               devicePixelRatioF()));
            x += 20;
        }
        p.setPen(m_escolhido ? c.primary() : c.textSecondary());
        p.setFont(font());
        // This takes back the padding counted in sizeHint(): in a chosen chip 104 px wide, x is 32
        // and the text gets 104 - 32 - 12 = 60. The two methods must keep the same numbers.
        p.drawText(QRect(x, 0, width() - x - 12, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    bool m_escolhido = false;
};

// A boat's result card: the leader's border in the success colour and its header tinted with it.
class ResultadoCard final : public QWidget {
public:
    explicit ResultadoCard(bool lider) : m_lider(lider) {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
        new TokenContextWatcher(this, [this] { update(); });
    }
    QVBoxLayout* column() const { return m_column; }
    // The header is only measured here, to know how far down the tint reaches. The caller must
    // also add it to column(), which makes it a child of the card and puts its geometry in the
    // card's coordinates.
    void setHeader(QWidget* header) { m_header = header; }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppColorsOf c = AppColorsCtx::col(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath forma;
        forma.addRoundedRect(box, 12, 12);
        p.fillPath(forma, c.surface());
        if (m_lider && m_header) {
            QColor tinta = c.success();
            tinta.setAlphaF(0.07);
            p.save();
            // Clipping to the rounded shape keeps the square tint out of the card's top corners.
            // The save and restore around it lift the clip again before the border is drawn.
            p.setClipPath(forma);
            // QRect::bottom() is the last row inside the rectangle, so one is added to get a
            // height: a header over rows 0 to 39 gives 40.
            p.fillRect(QRect(0, 0, width(), m_header->geometry().bottom() + 1), tinta);
            p.restore();
        }
        QColor borda = m_lider ? c.success() : c.divider();
        if (m_lider)
            borda.setAlphaF(0.40);
        // The border comes last, so that neither the surface nor the tint covers its inner half.
        p.setPen(QPen(borda, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(forma);
    }

private:
    bool m_lider;
    QVBoxLayout* m_column;
    QWidget* m_header = nullptr;
};

} // namespace

RelBarcoScreen::RelBarcoScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("RelBarcoScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new RelReportFrame(container, router, QStringLiteral("Por Barco"),
                                     QStringLiteral("Comparativo entre barcos"));
    outer->addWidget(frame);

    // ---- filters
    auto* filtros = new QWidget;
    filtros->setObjectName(QStringLiteral("filtros"));
    auto* fo = new QVBoxLayout(filtros);
    fo->setContentsMargins(0, 0, 0, 0);
    auto* card = new RelSurfaceCard(14);
    fo->addWidget(card);
    QVBoxLayout* fc = card->column();
    fc->addWidget(new RelSectionLabel(QStringLiteral("Período")));
    fc->addSpacing(8);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    m_chipAno = new RelTipoChip(QStringLiteral("Por Ano"));
    m_chipAno->setObjectName(QStringLiteral("chipAno"));
    m_chipPers = new RelTipoChip(QStringLiteral("Personalizado"));
    m_chipPers->setObjectName(QStringLiteral("chipPersonalizado"));
    chips->addWidget(m_chipAno, 1);
    chips->addWidget(m_chipPers, 1);
    fc->addLayout(chips);
    // The handlers below capture this pointer and the screen keeps a reference, so the container
    // must outlive the screen.
    ProviderContainer* c = &m_container;
    // The chips do not mark themselves. They write the type to its provider, and renderFiltros
    // sets the selected look from there, so the screen also follows a change made elsewhere.
    connect(m_chipAno, &QAbstractButton::clicked, this, [c] { c->set(relBarcoTipoProvider, QStringLiteral("ano")); });
    connect(m_chipPers, &QAbstractButton::clicked, this,
            [c] { c->set(relBarcoTipoProvider, QStringLiteral("personalizado")); });

    fc->addSpacing(14);
    auto* barcosTopo = new QHBoxLayout;
    barcosTopo->addWidget(new RelSectionLabel(QStringLiteral("Barcos")));
    barcosTopo->addStretch();
    m_link = new QPushButton;
    m_link->setObjectName(QStringLiteral("selecionarTodos"));
    m_link->setFlat(true);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setFont(appFont(12, QFont::DemiBold));
    barcosTopo->addWidget(m_link);
    fc->addLayout(barcosTopo);
    fc->addSpacing(6);
    // This label and the box of chips are alternatives: renderFiltros shows the label while the
    // list of boats is empty and the chips otherwise.
    m_nenhumBarco = new QLabel(QStringLiteral("Nenhum barco cadastrado"));
    m_nenhumBarco->setObjectName(QStringLiteral("nenhumBarco"));
    m_nenhumBarco->setFont(appFont(12.5));
    fc->addWidget(m_nenhumBarco);
    m_chipsBox = new QWidget;
    m_chips = new AppFlowLayout(m_chipsBox, 8);
    fc->addWidget(m_chipsBox);
    // Both the selection and the boats are read at the moment of the click, not when the handler
    // is connected. Boats without a value count as an empty list.
    connect(m_link, &QPushButton::clicked, this, [c] {
        const auto& barcos = c->read(barcosProvider);
        c->set(relBarcoSelecionadosProvider,
               relBarcoSelecionarTodos(c->read(relBarcoSelecionadosProvider), barcos.valueOr({})));
    });

    fc->addSpacing(14);
    // The year box and the custom range box below occupy the same place in the card, and
    // renderFiltros shows them according to the chosen type.
    m_anoBox = new QWidget;
    auto* anoCol = new QVBoxLayout(m_anoBox);
    anoCol->setContentsMargins(0, 0, 0, 0);
    anoCol->setSpacing(6);
    anoCol->addWidget(new RelSectionLabel(QStringLiteral("Ano")));
    m_ano = new RelDropdown(QStringLiteral("Selecione o ano"));
    m_ano->setObjectName(QStringLiteral("ano"));
    anoCol->addWidget(m_ano);
    fc->addWidget(m_anoBox);
    // The dropdown's items carry the year as an integer QVariant, put there by renderFiltros,
    // which toInt() turns back.
    connect(m_ano, &RelDropdown::chosen, this, [c](const QVariant& v) { c->set(relBarcoAnoProvider, v.toInt()); });
    m_personalizadoBox = new QWidget;
    auto* pc = new QVBoxLayout(m_personalizadoBox);
    pc->setContentsMargins(0, 0, 0, 0);
    pc->setSpacing(0);
    pc->addWidget(new RelSectionLabel(QStringLiteral("De")));
    pc->addSpacing(6);
    m_de = new RelMesAnoRow;
    m_de->setObjectName(QStringLiteral("de"));
    pc->addWidget(m_de);
    pc->addSpacing(10);
    pc->addWidget(new RelSectionLabel(QStringLiteral("Até")));
    pc->addSpacing(6);
    m_ate = new RelMesAnoRow;
    m_ate->setObjectName(QStringLiteral("ate"));
    pc->addWidget(m_ate);
    fc->addWidget(m_personalizadoBox);
    connect(m_de, &RelMesAnoRow::dateChosen, this, [c](const QDate& d) { c->set(relBarcoInicioProvider, d); });
    connect(m_ate, &RelMesAnoRow::dateChosen, this, [c](const QDate& d) { c->set(relBarcoFimProvider, d); });
    frame->setFiltros(filtros);

    // ---- content
    auto* dados = new QWidget;
    dados->setObjectName(QStringLiteral("resultado"));
    auto* col = new QVBoxLayout(dados);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The navy card and the ranking's title share this parent, so render hides both at once when
    // only one boat is compared.
    m_consolidado = new QWidget;
    auto* cons = new QVBoxLayout(m_consolidado);
    cons->setContentsMargins(0, 0, 0, 0);
    cons->setSpacing(0);
    auto* navy = new RelNavyCard;
    navy->setObjectName(QStringLiteral("consolidadoCard"));
    auto* topo = new QHBoxLayout;
    topo->addWidget(relLabelFixo(QStringLiteral("Consolidado"), 11.5, QFont::Medium, relnavy::kCaption));
    topo->addStretch();
    // The badge starts without text; render writes the count of boats into it.
    auto* badge = new RelBadge(QString(), 11, 6);
    QColor fundo(Qt::white);
    fundo.setAlphaF(0.10);
    badge->setCores(fundo, QColor::fromRgba(relnavy::kCaption));
    m_qtdBarcos = badge;
    m_qtdBarcos->setObjectName(QStringLiteral("qtdBarcos"));
    topo->addWidget(badge);
    navy->column()->addLayout(topo);
    navy->column()->addSpacing(6);
    m_resultado = new QLabel;
    m_resultado->setObjectName(QStringLiteral("resultadoConsolidado"));
    m_resultado->setFont(appFont(24, QFont::ExtraBold));
    navy->column()->addWidget(m_resultado);
    navy->column()->addSpacing(12);
    auto* cols = new QHBoxLayout;
    cols->setSpacing(12);
    m_receita = new RelNavyCol(QStringLiteral("Receita Total"));
    m_despesa = new RelNavyCol(QStringLiteral("Despesa Total"));
    cols->addWidget(m_receita, 1);
    cols->addWidget(m_despesa, 1);
    navy->column()->addLayout(cols);
    cons->addWidget(navy);
    cons->addSpacing(10);
    m_rankingTitulo = new QLabel(QStringLiteral("Ranking por resultado"));
    m_rankingTitulo->setFont(appFont(13, QFont::Bold, -0.2));
    cons->addWidget(m_rankingTitulo);
    cons->addSpacing(8);
    col->addWidget(m_consolidado);
    auto* cartoes = new QWidget;
    // render empties and refills this layout. It is kept apart from the outer column so that
    // clearing the cards leaves the consolidated section and the export bar alone.
    m_cartoesLayout = new QVBoxLayout(cartoes);
    m_cartoesLayout->setContentsMargins(0, 0, 0, 0);
    m_cartoesLayout->setSpacing(8);
    col->addWidget(cartoes);
    col->addSpacing(12);
    // The file name here is a starting value: render replaces it with one that carries the
    // period's first date.
    m_export = new RelExportBar(container, AppPermissions::relatoriosRelBarcoExportar,
                                QStringLiteral("/relatorios/barco/exportar"), QStringLiteral("por_barco.pdf"));
    col->addWidget(m_export);
    // The comparison leaves more room under it than the other reports.
    col->addSpacing(48);
    m_states = new RelContentStates(dados);
    frame->setContent(m_states);

    // These widgets hold fixed colours once set, unlike the chips and cards above that read the
    // theme while painting, so they are coloured at the start and again on each theme change.
    auto restyle = [this] {
        const AppColorsOf cc = AppColorsCtx::col(this);
        setTextColor(m_rankingTitulo, cc.textPrimary());
        setTextColor(m_nenhumBarco, cc.textSecondary());
        m_link->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                                  .arg(cc.primary().name()));
    };
    // The signature has to be cleared before the refresh. The figures are the same after a theme
    // change, so render would otherwise find a match and leave the cards with the colours of the
    // old theme.
    new TokenContextWatcher(this, [this, restyle] {
        restyle();
        m_assinatura.clear();
        m_states->refresh();
    });
    restyle();
    // renderFiltros goes through m_filtrosConsumer, so the member must be assigned before the
    // first pass, which rebuildNow() runs.
    m_filtrosConsumer = new Consumer(container, this, [this] { renderFiltros(); });
    m_filtrosConsumer->rebuildNow();
    // This is connected before watch(), so that a render set off by that call is passed on too.
    connect(m_states, &RelContentStates::rendered, this, &RelBarcoScreen::rendered);
    m_states->watch(container, [this](AppAsyncSources& s) { render(s); });
}

// Returns null for an id that has no chip. The pointer is good only until the list of boats
// changes, when renderFiltros makes the chips anew.
QAbstractButton* RelBarcoScreen::chipDe(const QString& barcoId) const {
    return m_chipPorBarco.value(barcoId);
}

// Brings the filter controls in line with the providers. It writes to no provider, so it cannot
// set itself off again; the controls' own signals do the writing.
void RelBarcoScreen::renderFiltros() {
    const QString tipo = m_filtrosConsumer->watch(relBarcoTipoProvider);
    const int ano = m_filtrosConsumer->watch(relBarcoAnoProvider);
    const QDate inicio = m_filtrosConsumer->watch(relBarcoInicioProvider);
    const QDate fim = m_filtrosConsumer->watch(relBarcoFimProvider);
    const QStringList sel = m_filtrosConsumer->watch(relBarcoSelecionadosProvider);
    const QList<Barco> barcos = m_filtrosConsumer->watch(barcosProvider).valueOr({});
    // Today's date is read, not watched, so a change of it alone does not run this again.
    const QList<int> anos = anosRecentes(m_filtrosConsumer->read(relatoriosHojeProvider).year());

    m_chipAno->setSelected(tipo == QLatin1String("ano"));
    m_chipPers->setSelected(tipo == QLatin1String("personalizado"));
    m_link->setVisible(!barcos.isEmpty());
    m_link->setText(sel.size() == barcos.size() ? QStringLiteral("Desmarcar todos")
                                                : QStringLiteral("Selecionar todos"));
    m_nenhumBarco->setVisible(barcos.isEmpty());
    m_chipsBox->setVisible(!barcos.isEmpty());

    // The chips are made again only when the boats, their names or their order change. The last
    // list is kept as a property on the box, each boat as id and name. A change of selection
    // leaves the chips in place, including the one whose click is being handled.
    QStringList ids;
    for (const Barco& b : barcos)
        ids << b.id + QLatin1Char('\n') + b.nome;
    if (ids.join(QLatin1Char('\t')) != m_chipsBox->property("ids").toString()) {
        m_chipsBox->setProperty("ids", ids.join(QLatin1Char('\t')));
        relLimparLayout(m_chips);
        // The map must be emptied together with the layout, or it would still point to chips of
        // the previous list.
        m_chipPorBarco.clear();
        ProviderContainer* c = &m_container;
        for (const Barco& b : barcos) {
            auto* chip = new BarcoChip(b.nome);
            chip->setObjectName(QStringLiteral("barcoChip"));
            chip->setProperty("barcoId", b.id);
            // The handler runs long after this loop, so it captures its own copy of the id and
            // reads the current selection when clicked.
            const QString id = b.id;
            connect(chip, &QAbstractButton::clicked, this, [c, id] {
                c->set(relBarcoSelecionadosProvider, relBarcoAlternar(c->read(relBarcoSelecionadosProvider), id));
            });
            m_chips->addWidget(chip);
            m_chipPorBarco.insert(b.id, chip);
        }
    }
    // The map is filled only by the loop above, with BarcoChip objects, which is what the cast
    // relies on.
    for (auto it = m_chipPorBarco.cbegin(); it != m_chipPorBarco.cend(); ++it)
        static_cast<BarcoChip*>(it.value())->setEscolhido(sel.contains(it.key()));
    // A chosen chip is 20 px wider, so a change of selection can wrap the row differently and
    // alter the height the box needs.
    m_chipsBox->updateGeometry();

    QList<std::pair<QString, QVariant>> anoItens;
    for (int a : anos)
        anoItens.append({QString::number(a), a});
    // A year outside the offered list shows the list's first entry; this only sets the dropdown.
    m_ano->setItems(anoItens, anos.contains(ano) ? QVariant(ano) : QVariant(anos.first()));
    m_de->setDate(inicio, anos);
    m_ate->setDate(fim, anos);
    // The two boxes are tested separately: a type that is neither of these values hides both.
    m_anoBox->setVisible(tipo == QLatin1String("ano"));
    m_personalizadoBox->setVisible(tipo == QLatin1String("personalizado"));
}

// Works in stages, each of which may end the pass: no selection, figures not ready, no boats
// found, no figures. The filters and the boats are watched before the first return, so a pass that
// ends early still runs again when one of them changes.
void RelBarcoScreen::render(AppAsyncSources& s) {
    const QString tipo = s.consumer().watch(relBarcoTipoProvider);
    const int ano = s.consumer().watch(relBarcoAnoProvider);
    const QDate inicio = s.consumer().watch(relBarcoInicioProvider);
    const QDate fim = s.consumer().watch(relBarcoFimProvider);
    const QStringList sel = s.consumer().watch(relBarcoSelecionadosProvider);
    const auto& barcosV = s.consumer().watch(barcosProvider);

    if (sel.isEmpty()) {
        m_states->showHint(AppGlyph::Boat, QStringLiteral("Selecione os barcos"),
                           QStringLiteral("Marque um ou mais barcos acima para ver a comparação."));
        return;
    }
    // The period rule of every period report: "ano" is the whole year, anything else the chosen months.
    const QString dataInicio = calcDataInicio(tipo, ano, inicio);
    const QString dataFim = calcDataFim(tipo, ano, fim);
    const QList<Barco> barcos = barcosV.valueOr({});
    const QList<Barco> escolhidos = relBarcoEscolhidos(barcos, sel);
    const QString erroDre = QStringLiteral("Erro ao carregar DRE");
    // Keyed by boat id, then by the figure's key, such as "receitas" or "resultado".
    QHash<QString, QMap<QString, double>> agregados;
    // With the whole fleet chosen, a single entry without a boat brings the trips of the period
    // and they are split by boat here. Otherwise each chosen boat has an entry of its own. Both
    // branches fill agregados in the same form, so the rest does not depend on which one ran.
    if (relBarcoTodos(barcos, sel)) {
        const auto& v =
            s.watch(relatorioDreViagensProvider(RelatorioDreKey{std::nullopt, dataFim, dataInicio}), erroDre);
        if (!s.ready())
            return;
        QHash<QString, QList<RelatorioDreViagemResumo>> grupos;
        for (const RelatorioDreViagemResumo& r : v.valueOr({}))
            grupos[r.barcoId].append(r);
        // Going through the chosen boats, not the groups, gives a boat without trips an entry too,
        // made from an empty list.
        for (const Barco& b : escolhidos)
            agregados.insert(b.id, agregarDreResumos(grupos.value(b.id)));
    } else {
        // Every chosen boat's entry is watched in one pass, so their requests leave together; "Tentar
        // novamente" reads again only the boats whose figures failed.
        QHash<QString, QList<RelatorioDreViagemResumo>> porBarco;
        for (const QString& id : sel)
            porBarco.insert(
                id, s.watch(relatorioDreViagensProvider(RelatorioDreKey{id, dataFim, dataInicio}), erroDre)
                        .valueOr({}));
        if (!s.ready())
            return;
        for (const Barco& b : escolhidos)
            agregados.insert(b.id, agregarDreResumos(porBarco.value(b.id)));
    }
    if (escolhidos.isEmpty()) {
        // Boats that could not be read are a failure to say, not boats that went missing.
        s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
        // Boats that are not ready end the pass here, so the hint below is left for a list that
        // was read and holds none of the chosen boats.
        if (!s.ready())
            return;
        m_states->showHint(AppGlyph::Boat, QStringLiteral("Barcos não encontrados"),
                           QStringLiteral("Recarregue a tela e tente novamente."));
        return;
    }
    if (!relBarcoTemFiguras(escolhidos, agregados)) {
        m_states->showHint(AppGlyph::Sailboat, QStringLiteral("Nenhuma viagem no período"),
                           QStringLiteral("Não há viagens fechadas para os barcos e período selecionados."));
        return;
    }

    // The export is set before the signature is compared. Two periods can give equal figures, and
    // the cards then stay as they are, but the file must still follow the new dates.
    m_export->setFileName(QStringLiteral("por_barco_") + dataInicio + QStringLiteral(".pdf"));
    m_export->setQuery({{QStringLiteral("data_inicio"), dataInicio},
                        {QStringLiteral("data_fim"), dataFim},
                        {QStringLiteral("barco_ids"), sel.join(QLatin1Char(','))},
                        {QStringLiteral("formato"), QStringLiteral("a4")}});

    const QList<Barco> ranking = relBarcoRanking(escolhidos, agregados);
    const bool varios = escolhidos.size() >= 2;
    // Holds what the cards show: the mode, then each boat's id, name and figures in ranking order.
    // Seventeen significant digits tell any two different doubles apart. The theme is not part of
    // it, which is why the theme watcher clears the stored value.
    QString assinatura = QString::number(varios);
    for (const Barco& b : ranking) {
        const QMap<QString, double> a = agregados.value(b.id);
        assinatura += b.id + b.nome;
        for (double v : a)
            assinatura += QString::number(v, 'g', 17) + QLatin1Char(';');
    }
    if (assinatura != m_assinatura) {
        m_assinatura = assinatura;
        const AppColorsOf c = AppColorsCtx::col(this);
        double receitas = 0, despesas = 0, resultado = 0;
        for (const Barco& b : escolhidos) {
            // A missing figure counts as 0, the default that value() returns for a double.
            receitas += agregados.value(b.id).value(QStringLiteral("receitas"));
            despesas += agregados.value(b.id).value(QStringLiteral("despesas"));
            resultado += agregados.value(b.id).value(QStringLiteral("resultado"));
        }
        m_consolidado->setVisible(varios);
        m_qtdBarcos->setText(QString::number(escolhidos.size()) + QStringLiteral(" barcos"));
        m_resultado->setText(fmtBrlSigned(resultado));
        // A result of exactly zero takes the positive colour.
        setTextColor(m_resultado, resultado >= 0 ? QColor::fromRgba(relnavy::kPositive) : c.danger());
        m_receita->setValue(fmtBrlPrefixed(receitas), QColor::fromRgba(relnavy::kPositive));
        m_despesa->setValue(fmtBrlPrefixed(despesas), c.danger());

        // The widgets and m_cartoes describe the same cards, so they are emptied together and
        // refilled in the same loop.
        relLimparLayout(m_cartoesLayout);
        m_cartoes.clear();
        for (int i = 0; i < ranking.size(); ++i) {
            const Barco& b = ranking[i];
            const QMap<QString, double> a = agregados.value(b.id);
            // With three boats, i = 0 is the leader and shows "#1", and i = 2 shows "#3". A lone
            // boat has no position and is not marked as leader.
            const bool lider = varios && i == 0;
            Cartao cartao{b.nome, varios ? QStringLiteral("#") + QString::number(i + 1) : QString(),
                          fmtBrlSigned(a.value(QStringLiteral("resultado"))), lider};
            m_cartoes.append(cartao);

            auto* card = new ResultadoCard(lider);
            card->setObjectName(QStringLiteral("barcoResultado"));
            auto* header = new QWidget;
            // The card needs the header for its tint, and the header joins the column further down
            // once it is filled.
            card->setHeader(header);
            auto* h = new QHBoxLayout(header);
            h->setContentsMargins(14, 12, 14, 10);
            h->setSpacing(10);
            if (varios) {
                auto* pos = new RelBadge(cartao.posicao, 11.5, 6);
                if (i == 0) {
                    QColor t = c.success();
                    t.setAlphaF(0.15);
                    pos->setCores(t, c.success());
                } else {
                    pos->setCores(c.border(), c.textSecondary());
                }
                h->addWidget(pos);
            }
            auto* nome = new QLabel(b.nome);
            nome->setFont(appFont(14, QFont::DemiBold));
            // The explicit minimum replaces the label's own, so a long name is squeezed instead of
            // pushing the result out of the card.
            nome->setMinimumWidth(1);
            setTextColor(nome, c.textPrimary());
            h->addWidget(nome, 1);
            auto* res = new QLabel(cartao.resultado);
            res->setFont(appFont(14, QFont::Bold));
            setTextColor(res, relCorSinal(this, a.value(QStringLiteral("resultado"))));
            h->addWidget(res);
            card->column()->addWidget(header);
            auto* corpo = new QWidget;
            auto* v = new QVBoxLayout(corpo);
            v->setContentsMargins(14, 4, 14, 10);
            v->setSpacing(6);
            // Each entry is the label, the figure's key, whether it is revenue and whether it is
            // emphasised. The loop below counts to four, so a new entry has to change it too.
            const std::tuple<const char*, const char*, bool, bool> linhas[] = {
                {"Receitas", "receitas", true, false},
                {"Desp. Variáveis", "despesas_var", false, false},
                {"Desp. Fixas", "despesas_fix", false, false},
                {"Total Despesas", "despesas", false, true}};
            for (int k = 0; k < 4; ++k) {
                // The line goes before each row but the first, which gives three lines between
                // four rows.
                if (k > 0)
                    v->addWidget(new RelLinhaBorda);
                const auto& [rotulo, chave, receita, enf] = linhas[k];
                auto* l = new RelLinhaValor(QString::fromUtf8(rotulo), 12.5, enf);
                // The colour follows the kind of figure, not its sign: revenue takes the success
                // colour and the expense rows the danger colour.
                l->setValor(fmtBrlPrefixed(a.value(QLatin1String(chave))), receita ? c.success() : c.danger());
                if (enf)
                    l->setCorRotulo(c.textPrimary());
                v->addWidget(l);
            }
            card->column()->addWidget(corpo);
            m_cartoesLayout->addWidget(card);
        }
    }
    // This runs even when the cards were not rebuilt, because an earlier pass may have left a hint
    // showing over the same figures.
    m_states->showData();
}

// Empty while a single boat is compared. isVisibleTo(this) looks only at visibility inside the
// screen, so the text can be read even when the screen itself is not shown.
QString RelBarcoScreen::consolidadoTexto() const {
    return m_consolidado->isVisibleTo(this) ? m_resultado->text() : QString();
}

#include "moc_rel_barco_screen.cpp"
