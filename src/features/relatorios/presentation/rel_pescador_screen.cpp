/*
 * Ranks fishermen by their settlement shares and shows the total, the head count, the average and
 * one row per fisherman. The constructor builds the frame, filters, summary, list and export bar
 * once, then registers render() with the content states. render() reads the filters and the loaded
 * sources, computes the ranking and ends in a hint or in the data. m_mostrado and m_montado let it
 * skip refilling the widgets when the ranking is the one already displayed. The list is a single
 * widget that paints its rows from a fixed row height, so its height has to follow the ranking.
 */
#include "features/relatorios/presentation/rel_pescador_screen.h"

#include "core/permissions/app_permission.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/ajustes_registros_providers.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/presentation/rel_dre_pecas.h"
#include "features/relatorios/presentation/rel_frame.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// ---------------------------------------------------------------- ranking list

RelPescadorLista::RelPescadorLista(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rankingLista"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Colours are looked up inside paintEvent, so a repaint is enough to take on a new theme.
    new TokenContextWatcher(this, [this] { update(); });
}

void RelPescadorLista::setRanking(QList<RelPescadorDado> ranking, double total) {
    m_ranking = std::move(ranking);
    m_total = total;
    const int n = int(m_ranking.size());
    // The height is the rows plus a one-pixel divider between neighbours: 3 fishermen give 3 * 60
    // + 2 = 182, and an empty ranking gives 0. paintEvent relies on the same arithmetic.
    setFixedHeight(std::max(0, n * kRowHeight + std::max(0, n - 1)));
    updateGeometry();
    update();
}

// The height is the one setRanking fixed; 320 is just a starting width, as the horizontal policy
// lets the list expand.
QSize RelPescadorLista::sizeHint() const {
    return {320, height()};
}

void RelPescadorLista::paintEvent(QPaintEvent* event) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    // A row starts 61 pixels after the one before it: 60 of content and 1 of divider.
    const int passo = kRowHeight + 1;
    const QRect area = event->rect();
    // Rows outside the exposed area are skipped. An area from y 100 to y 200 gives 100 / 61 = 1
    // and 200 / 61 = 3, so rows 1 to 3 are painted. With an empty ranking the last index is -1 and
    // the loop does not run.
    const int primeira = std::max(0, area.top() / passo);
    const int ultima = std::min(int(m_ranking.size()) - 1, area.bottom() / passo);
    const QFont tituloFont = appFont(14, QFont::DemiBold);
    const QFont subFont = appFont(11.5);
    const QFont valorFont = appFont(13, QFont::DemiBold);
    const QFont pctFont = appFont(11);
    const QFontMetrics tituloFm(tituloFont), subFm(subFont), valorFm(valorFont), pctFm(pctFont);
    for (int i = primeira; i <= ultima; ++i) {
        const RelPescadorDado& d = m_ranking[i];
        const int top = i * passo;
        // The divider takes the spare pixel above the row: row 1 starts at 61 and its line is at y
        // 60. The first row has none.
        if (i > 0)
            p.fillRect(QRect(0, top - 1, width(), 1), c.border());
        const QString valor = fmtBrlPrefixed(d.valor);
        const QString pct = relPescadorParticipacao(d.valor, m_total);
        // The right block is as wide as the longer of the value and the share, and the name gets
        // what remains, so the two sides do not overlap at ordinary widths.
        const int direita = std::max(valorFm.horizontalAdvance(valor), pctFm.horizontalAdvance(pct));
        const int blocoD = valorFm.height() + pctFm.height();
        const int yD = top + (kRowHeight - blocoD) / 2;
        p.setFont(valorFont);
        p.setPen(c.success());
        p.drawText(QRect(width() - 14 - direita, yD, direita, valorFm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, valor);
        p.setFont(pctFont);
        p.setPen(c.textSecondary());
        p.drawText(QRect(width() - 14 - direita, yD + valorFm.height(), direita, pctFm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, pct);

        const int x = 14;
        // With a width of 400 and a right block of 90, the text gets 400 - 14 - 90 - 12 - 14 =
        // 270. The floor of 1 keeps the width positive when the widget is very narrow.
        const int w = std::max(1, width() - 14 - direita - 12 - x);
        const int bloco = tituloFm.height() + subFm.height();
        const int y = top + (kRowHeight - bloco) / 2;
        p.setFont(tituloFont);
        p.setPen(c.textPrimary());
        // The position is the index plus one, so the order passed to setRanking is the ranking,
        // and equal values still get different numbers.
        p.drawText(
            QRect(x, y, w, tituloFm.height()), Qt::AlignVCenter | Qt::AlignLeft,
            tituloFm.elidedText(QString::number(i + 1) + QStringLiteral(". ") + d.nome, Qt::ElideRight, w));
        p.setFont(subFont);
        p.setPen(c.textSecondary());
        p.drawText(QRect(x, y + tituloFm.height(), w, subFm.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   subFm.elidedText(relPescadorSubtitulo(d), Qt::ElideRight, w));
    }
}

// ---------------------------------------------------------------- screen

namespace {

// The strip over the ranking: its name in small bold letters on the muted surface.
class FaixaRanking final : public QLabel {
public:
    FaixaRanking() : QLabel(QStringLiteral("Ranking de pescadores")) {
        setFont(appFont(11.5, QFont::Bold));
        setContentsMargins(14, 10, 14, 10);
        new TokenContextWatcher(this, [this] { restyle(); });
        restyle();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        {
            // The inner block ends this painter before QLabel opens its own, because Qt allows one
            // active painter per widget at a time.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath forma;
            // A rounded rectangle joined with a plain one over the lower half gives round top
            // corners and square bottom ones, where the list continues. simplified() merges the
            // two; without it the default odd-even rule would leave their overlap unfilled.
            forma.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, 0), 11, 11);
            forma.addRect(QRectF(1, height() / 2.0, width() - 2, height() / 2.0));
            p.fillPath(forma.simplified(), AppColorsCtx::col(this).surfaceMuted());
        }
        QLabel::paintEvent(e);
    }

private:
    void restyle() {
        // The text colour is stored on the label, so it must be set again on a theme change, while
        // the background is read at each paint.
        setTextColor(this, AppColorsCtx::col(this).textSecondary());
        update();
    }
};

} // namespace

RelPescadorScreen::RelPescadorScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("RelPescadorScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new RelReportFrame(container, router, QStringLiteral("Pescadores"),
                                     QStringLiteral("Acertos por pescador"));
    outer->addWidget(frame);

    RelFiltrosCard::Options opcoes;
    // The year filter starts with the current year alone; render() replaces the list once it has
    // the trips.
    opcoes.anos = {container.read(relatoriosHojeProvider).year()};
    // A scope or type this report does not know is left as stored: none reads as the whole fleet.
    opcoes.corrigirFiltros = false;
    m_filtros = new RelFiltrosCard(container, relPescadorFiltros(), opcoes);
    frame->setFiltros(m_filtros);

    auto* dados = new QWidget;
    dados->setObjectName(QStringLiteral("resultado"));
    auto* col = new QVBoxLayout(dados);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* navy = new RelNavyCard;
    navy->setObjectName(QStringLiteral("resumoNavy"));
    navy->column()->addWidget(
        relLabelFixo(QStringLiteral("Total pago em acertos"), 11.5, QFont::Medium, relnavy::kCaption));
    navy->column()->addSpacing(6);
    m_total = relLabelFixo(QString(), 24, QFont::ExtraBold, relnavy::kPositive);
    m_total->setObjectName(QStringLiteral("totalPago"));
    navy->column()->addWidget(m_total);
    navy->column()->addSpacing(12);
    auto* cols = new QHBoxLayout;
    cols->setSpacing(12);
    m_quantidade = new RelNavyCol(QStringLiteral("Pescadores"));
    m_media = new RelNavyCol(QStringLiteral("Média por pescador"));
    cols->addWidget(m_quantidade, 1);
    cols->addWidget(m_media, 1);
    navy->column()->addLayout(cols);
    col->addWidget(navy);
    col->addSpacing(10);
    auto* ranking = new RelSurfaceCard(0);
    ranking->setObjectName(QStringLiteral("rankingCard"));
    ranking->column()->addWidget(new FaixaRanking);
    m_lista = new RelPescadorLista;
    ranking->column()->addWidget(m_lista);
    ranking->column()->addSpacing(4);
    col->addWidget(ranking);
    col->addSpacing(12);
    m_export =
        new RelExportBar(container, AppPermissions::relatoriosRelPescadorExportar,
                         QStringLiteral("/relatorios/pescador/exportar"), QStringLiteral("por_pescador.pdf"));
    col->addWidget(m_export);
    m_states = new RelContentStates(dados);
    frame->setContent(m_states);

    // Clearing the flag before refresh() makes the next render with data refill the widgets, even
    // though the ranking itself has not changed.
    new TokenContextWatcher(this, [this] {
        m_montado = false;
        m_states->refresh();
    });
    connect(m_states, &RelContentStates::rendered, this, &RelPescadorScreen::rendered);
    // render() uses the filter card, the labels, the list and the export bar, so watching starts
    // after they all exist and after the rendered signal is connected.
    m_states->watch(container, [this](AppAsyncSources& s) { render(s); });
}

// All filters and sources are watched before the first return, so a change in one of them counts
// even while another is still loading.
void RelPescadorScreen::render(AppAsyncSources& s) {
    const QString tipo = s.consumer().watch(relPescadorTipoProvider);
    const int ano = s.consumer().watch(relPescadorAnoProvider);
    const QDate inicio = s.consumer().watch(relPescadorInicioProvider);
    const QDate fim = s.consumer().watch(relPescadorFimProvider);
    const std::optional<QString> escopo = s.consumer().watch(relPescadorEscopoProvider);
    // Settings and crews are waited for too: before they arrive every boat would be skipped and the ranking
    // would look empty. A failed input is said, never shown as a fleet without boats or a period without
    // shares.
    const RelatorioDreKey key{relBarcoIdDoEscopo(escopo), std::nullopt, std::nullopt};
    // The statements are requested by boat and not by period; the period is applied later, in
    // relCalcularRanking.
    const auto& dre = s.watch(relatorioDreViagensProvider(key), QStringLiteral("Erro ao carregar DRE"));
    const auto& barcos = s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    const auto& viagens = s.watch(viagensAcertoProvider, QStringLiteral("Erro ao carregar viagens"));
    const auto& configs =
        s.watch(acertoConfigProvider, QStringLiteral("Erro ao carregar configuração de acerto"));
    const auto& alocacoes = s.watch(barcosAdmProvider, QStringLiteral("Erro ao carregar tripulação"));

    // This stands before the ready check on purpose: the year filter is filled even while other
    // sources load or fail, with an empty trip list standing in for trips that have no value.
    m_filtros->setAnos(
        relPescadorAnos(viagens.valueOr({}), s.consumer().watch(relatoriosHojeProvider).year()));
    if (!s.ready())
        return;
    const QList<Barco> escopoBarcos = relBarcosDoEscopo(barcos.valueOr({}), escopo);
    if (escopoBarcos.isEmpty()) {
        m_states->showHint(AppGlyph::Person, QStringLiteral("Nenhum barco selecionado"),
                           QStringLiteral("Selecione um barco ou o consolidado."));
        return;
    }
    // Indexed by trip id for the ranking to look up. If an id came twice, the later statement
    // would replace the earlier one.
    QHash<QString, RelatorioDreViagemResumo> porViagem;
    for (const RelatorioDreViagemResumo& r : dre.value())
        porViagem.insert(r.viagemId, r);
    // The end month is passed before the start month; both are QDate, so swapping them would still
    // compile. Each is cut to the first of its month: 17 May becomes 1 May.
    const QList<RelPescadorDado> ranking = relCalcularRanking(
        viagens.value(), ano, alocacoes.value(), escopoBarcos, configs.value(),
        QDate(fim.year(), fim.month(), 1), QDate(inicio.year(), inicio.month(), 1), porViagem, tipo);
    // This return also keeps the average below from dividing by zero.
    if (ranking.isEmpty()) {
        m_states->showHint(AppGlyph::Person, QStringLiteral("Nenhum pescador com acertos no período"),
                           QStringLiteral("Verifique o período selecionado."));
        return;
    }
    // Any type but "ano" is a range of months, as the ranking reads it.
    const QString dataInicio = calcDataInicio(tipo, ano, inicio);
    const QString dataFim = calcDataFim(tipo, ano, fim);
    QList<std::pair<QString, QString>> query{{QStringLiteral("data_inicio"), dataInicio},
                                             {QStringLiteral("data_fim"), dataFim}};
    // The boat is added to the query when the scope resolves to an id; otherwise the parameter is
    // left out.
    if (const auto id = relBarcoIdDoEscopo(escopo))
        query.append({QStringLiteral("barco_id"), *id});
    query.append({QStringLiteral("formato"), QStringLiteral("a4")});
    // Set outside the check below, because two periods can give the same ranking while the PDF
    // still needs the new dates.
    m_export->setQuery(query);

    if (!m_montado || ranking != m_mostrado) {
        m_mostrado = ranking;
        m_montado = true;
        // The total is summed from the ranked rows themselves, so the shares in the list, the
        // summary and the average rest on one number: 3 fishermen and 900 in total give an average
        // of 300.
        double total = 0;
        for (const RelPescadorDado& d : ranking)
            total += d.valor;
        m_total->setText(fmtBrlPrefixed(total));
        m_quantidade->setValue(QString::number(ranking.size()), Qt::white);
        m_media->setValue(fmtBrlPrefixed(total / double(ranking.size())), Qt::white);
        m_lista->setRanking(ranking, total);
    }
    m_states->showData();
}

// This and the two getters below return the formatted text on display, which is updated when a
// render refills the summary.
QString RelPescadorScreen::totalTexto() const {
    return m_total->text();
}

QString RelPescadorScreen::mediaTexto() const {
    return m_media->value();
}

QString RelPescadorScreen::quantidadeTexto() const {
    return m_quantidade->value();
}

#include "moc_rel_pescador_screen.cpp"
