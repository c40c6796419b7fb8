/*
 * Shows a period's trip results as a dark summary card above a painted list, with filters on top
 * and an export bar below. The constructor builds the widgets once and starts the watch last; from
 * then on render reads the filters, asks for the matching trips and either shows a hint or fills
 * the labels and the list. The last list shown is remembered, so a render with equal data leaves
 * the widgets as they are. A theme change drops that memory, because label colours are fixed when
 * they are set. The date and count texts are free functions with no state.
 */
#include "features/relatorios/presentation/rel_periodo_screen.h"

#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/presentation/rel_frame.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Indexed by month - 1, so the order is fixed. The entries must stay plain ASCII or Latin-1, since
// they are read with fromLatin1.
const char* const kMesesCurtos[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                    "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

QLabel* navyLabel(const QString& text, qreal size, QFont::Weight weight, QRgb color) {
    auto* l = new QLabel(text);
    l->setFont(appFont(size, weight));
    setTextColor(l, QColor::fromRgba(color));
    return l;
}

// A white line at the given opacity across the dark card.
class NavyRule final : public QWidget {
public:
    explicit NavyRule(qreal opacity) : m_opacity(opacity) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QColor c(Qt::white);
        c.setAlphaF(m_opacity);
        // The temporary painter ends with this statement, so it is closed before the paint event
        // returns.
        QPainter(this).fillRect(rect(), c);
    }

private:
    qreal m_opacity;
};

// The small count chip of the dark card.
class NavyChip final : public QLabel {
public:
    NavyChip() {
        setFont(appFont(11, QFont::DemiBold));
        // The margins pad the text inside the rounded background, which is drawn over the whole
        // widget rectangle.
        setContentsMargins(8, 3, 8, 3);
        setTextColor(this, QColor::fromRgba(relnavy::kCaption));
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        {
            // The inner block ends this painter before QLabel::paintEvent opens its own, as a
            // widget can have only one active painter at a time. The background has to come first
            // or it would cover the text.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            QColor fill(Qt::white);
            fill.setAlphaF(0.10);
            p.setBrush(fill);
            p.drawRoundedRect(rect(), 6, 6);
        }
        QLabel::paintEvent(e);
    }
};

class BorderLine final : public QWidget {
public:
    BorderLine() {
        setFixedHeight(1);
        // The border colour is looked up at each paint, so a theme change needs nothing more than
        // a repaint.
        new TokenContextWatcher(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), AppColorsCtx::col(this).border()); }
};

} // namespace

QString relFmtDateShort(const QString& text) {
    const QString cabeca = text.left(10);
    const QDate d = QDate::fromString(cabeca, QStringLiteral("yyyy-MM-dd"));
    // Accepts a bare date, or a date followed by "T" or a space. "2024-03-05T10:00" passes, while
    // "2024-03-05x" comes back whole although its first ten characters are a valid date.
    const bool comHora = text.size() == 10 || (text.size() > 10 && (text[10] == u'T' || text[10] == u' '));
    if (!d.isValid() || !comHora)
        return text;
    // For 2024-03-05 the day is padded to "05", month 3 picks entry 2, "Mar", and the year loses
    // its first two digits: "05 Mar/24".
    return QStringLiteral("%1 %2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(kMesesCurtos[d.month() - 1]))
        .arg(QString::number(d.year()).mid(2));
}

QString relViagensChip(int n) {
    // Only exactly 1 takes the singular, so 0 reads "0 viagens".
    return QString::number(n) + (n == 1 ? QStringLiteral(" viagem") : QStringLiteral(" viagens"));
}

// ---------------------------------------------------------------- trip list

RelViagensLista::RelViagensLista(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("viagensLista"));
    // The height is fixed because setResumos works it out from the row count; only the width
    // follows the layout.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    new TokenContextWatcher(this, [this] { update(); });
}

void RelViagensLista::setResumos(QList<RelatorioDreViagemResumo> resumos) {
    m_resumos = std::move(resumos);
    // Rows plus one pixel between neighbours: 3 trips give 3 * 56 + 2 = 170. The inner max keeps
    // an empty list from counting -1 separators, so it gets height 0.
    setFixedHeight(std::max(0, int(m_resumos.size()) * kRowHeight + std::max(0, int(m_resumos.size()) - 1)));
    updateGeometry();
    update();
}

QSize RelViagensLista::sizeHint() const {
    // The height repeats what setResumos fixed, so the hint is only meaningful after it; 320 is
    // just a preferred width.
    return {320, height()};
}

void RelViagensLista::paintEvent(QPaintEvent* event) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Distance from one row's top to the next: the row and its separator pixel. It must agree with
    // the height set in setResumos.
    const int passo = kRowHeight + 1;
    const QRect area = event->rect();
    // Turns the area to repaint into row indexes: from y 120 to 300 with a step of 57, rows 120 /
    // 57 = 2 to 300 / 57 = 5 are drawn. For an empty list the last index is -1 and the loop does
    // not run.
    const int primeira = std::max(0, area.top() / passo);
    const int ultima = std::min(int(m_resumos.size()) - 1, area.bottom() / passo);
    const QFont numeroFont = appFont(12, QFont::Bold);
    const QFont tituloFont = appFont(14, QFont::DemiBold);
    const QFont dataFont = appFont(11.5);
    const QFont valorFont = appFont(13, QFont::DemiBold);
    const QFontMetrics tituloFm(tituloFont), dataFm(dataFont), valorFm(valorFont);
    for (int i = primeira; i <= ultima; ++i) {
        const RelatorioDreViagemResumo& r = m_resumos[i];
        const int top = i * passo;
        // The separator takes the pixel just above the row: row 1 starts at 57 and its line is at
        // 56. The first row has nothing above it to be parted from.
        if (i > 0)
            p.fillRect(QRect(0, top - 1, width(), 1), c.border());
        const QRect box(14, top + (kRowHeight - 32) / 2, 32, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(c.primarySoft());
        p.drawRoundedRect(box, 8, 8);
        p.setFont(numeroFont);
        p.setPen(c.primary());
        p.drawText(box, Qt::AlignCenter, QString::number(r.numero));

        const QString valor = fmtBrlSigned(r.resultado);
        // Measured first, since the title's width below is whatever the amount leaves free.
        const int valorW = valorFm.horizontalAdvance(valor);
        p.setFont(valorFont);
        p.setPen(r.resultado >= 0 ? c.success() : c.danger());
        p.drawText(QRect(width() - 14 - valorW, top, valorW, kRowHeight), Qt::AlignVCenter | Qt::AlignRight,
                   valor);

        const int x = box.right() + 1 + 10;
        // With a width of 360 and an 80-pixel amount, the title gets 360 - 14 - 80 - 12 - 56 = 198
        // pixels. The floor of 1 covers a widget too narrow for both.
        const int w = std::max(1, width() - 14 - valorW - 12 - x);
        const QString data = r.dataReferencia ? relFmtDateShort(*r.dataReferencia) : QString();
        const QString titulo = tituloFm.elidedText(QStringLiteral("Viagem ") + QString::number(r.numero),
                                                   Qt::ElideRight, w);
        p.setFont(tituloFont);
        p.setPen(c.textPrimary());
        // A trip without a date has its title centred over the whole row, and the two-line layout
        // is skipped.
        if (data.isEmpty()) {
            p.drawText(QRect(x, top, w, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft, titulo);
            continue;
        }
        const int bloco = tituloFm.height() + dataFm.height();
        const int y = top + (kRowHeight - bloco) / 2;
        p.drawText(QRect(x, y, w, tituloFm.height()), Qt::AlignVCenter | Qt::AlignLeft, titulo);
        p.setFont(dataFont);
        p.setPen(c.textSecondary());
        p.drawText(QRect(x, y + tituloFm.height(), w, dataFm.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   dataFm.elidedText(data, Qt::ElideRight, w));
    }
}

// ---------------------------------------------------------------- screen

RelPeriodoScreen::RelPeriodoScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("RelPeriodoScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new RelReportFrame(container, router, QStringLiteral("Período"),
                                     QStringLiteral("Ano ou personalizado"));
    outer->addWidget(frame);

    RelFiltrosCard::Options opcoes;
    // The provider is read once, not watched, so the years on offer are those worked out when the
    // screen was built.
    opcoes.anos = anosRecentes(container.read(relatoriosHojeProvider).year());
    m_filtros = new RelFiltrosCard(container, relPeriodoFiltros(), opcoes);
    frame->setFiltros(m_filtros);

    auto* dados = new QWidget;
    dados->setObjectName(QStringLiteral("resultado"));
    // Spacing is zero because the gaps between the cards are added one by one below.
    auto* col = new QVBoxLayout(dados);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* navy = new RelNavyCard;
    navy->setObjectName(QStringLiteral("resumoNavy"));
    QVBoxLayout* nc = navy->column();
    auto* topo = new QHBoxLayout;
    topo->addWidget(navyLabel(QStringLiteral("Resultado do período"), 11.5, QFont::Medium, relnavy::kCaption));
    topo->addStretch();
    m_chip = new NavyChip;
    m_chip->setObjectName(QStringLiteral("chipViagens"));
    topo->addWidget(m_chip);
    nc->addLayout(topo);
    nc->addSpacing(6);
    m_resultado = new QLabel;
    m_resultado->setObjectName(QStringLiteral("resultadoPeriodo"));
    m_resultado->setFont(appFont(24, QFont::ExtraBold));
    nc->addWidget(m_resultado);
    nc->addSpacing(12);
    auto* cols = new QHBoxLayout;
    cols->setSpacing(12);
    m_receita = new RelNavyCol(QStringLiteral("Receita Total"));
    m_receita->setObjectName(QStringLiteral("receitaTotal"));
    m_despesa = new RelNavyCol(QStringLiteral("Despesa Total"));
    m_despesa->setObjectName(QStringLiteral("despesaTotal"));
    cols->addWidget(m_receita, 1);
    cols->addWidget(m_despesa, 1);
    nc->addLayout(cols);
    nc->addSpacing(10);
    nc->addWidget(new NavyRule(0.12));
    nc->addSpacing(10);
    // Adds one caption-and-value row to the dark card and returns the value label, which render
    // fills later; the label's colour is also left to render.
    auto linhaNavy = [nc](const QString& rotulo, const char* nome) {
        auto* h = new QHBoxLayout;
        h->addWidget(navyLabel(rotulo, 10, QFont::Normal, relnavy::kCaption));
        h->addStretch();
        auto* v = new QLabel;
        v->setObjectName(QLatin1String(nome));
        v->setFont(appFont(10, QFont::DemiBold));
        h->addWidget(v);
        nc->addLayout(h);
        return v;
    };
    m_despVar = linhaNavy(QStringLiteral("Desp. Variáveis"), "despVariaveis");
    nc->addSpacing(4);
    m_despFix = linhaNavy(QStringLiteral("Desp. Fixas"), "despFixas");
    col->addWidget(navy);
    col->addSpacing(10);

    auto* viagens = new RelSurfaceCard(0);
    viagens->setObjectName(QStringLiteral("viagensCard"));
    auto* header = new QLabel(QStringLiteral("Viagens no período"));
    header->setFont(appFont(13, QFont::Bold, -0.2));
    header->setContentsMargins(14, 12, 14, 8);
    viagens->column()->addWidget(header);
    viagens->column()->addWidget(new BorderLine);
    m_lista = new RelViagensLista;
    viagens->column()->addWidget(m_lista);
    viagens->column()->addSpacing(4);
    col->addWidget(viagens);
    col->addSpacing(12);

    m_export = new RelExportBar(container, AppPermissions::relatoriosRelPeriodoExportar,
                                QStringLiteral("/relatorios/periodo/exportar"), QStringLiteral("periodo.pdf"));
    col->addWidget(m_export);

    // The states wrapper takes the finished data widget, and the wrapper, not the widget itself,
    // goes into the frame. From here on, what is visible is chosen through showHint and showData.
    m_states = new RelContentStates(dados);
    frame->setContent(m_states);

    // Clearing the flag before the refresh matters: the trips have not changed, so render would
    // otherwise skip the block that sets the theme-dependent label colours.
    new TokenContextWatcher(this, [this, header] {
        setTextColor(header, AppColorsCtx::col(this).textPrimary());
        m_temMostrados = false;
        m_states->refresh();
    });
    setTextColor(header, AppColorsCtx::col(this).textPrimary());
    // Connected before the watch starts, so a render that happens during that call is passed on as
    // well.
    connect(m_states, &RelContentStates::rendered, this, &RelPeriodoScreen::rendered);
    // Must stay last: render uses the labels, the list and the export bar, which all have to exist
    // by then.
    m_states->watch(container, [this](AppAsyncSources& s) { render(s); });
}

void RelPeriodoScreen::render(AppAsyncSources& s) {
    // The filters are read through the consumer's watch, so a changed filter brings render round
    // again with the new value.
    const QString tipo = relTipoEfetivo(s.consumer().watch(relPeriodoTipoProvider));
    const int ano = s.consumer().watch(relPeriodoAnoProvider);
    const QDate inicio = s.consumer().watch(relPeriodoInicioProvider);
    const QDate fim = s.consumer().watch(relPeriodoFimProvider);
    const std::optional<QString> escopo = s.consumer().watch(relPeriodoEscopoProvider);
    // A boat that left the organisation (or boats not known yet) is no scope: nothing is asked for it.
    if (!relEscopoValido(escopo, s.consumer().watch(barcosProvider))) {
        m_states->showHint(AppGlyph::Calendar, QStringLiteral("Configure os filtros"),
                           QStringLiteral("Escolha o período e o escopo acima para ver o relatório."));
        return;
    }
    const QString dataInicio = calcDataInicio(tipo, ano, inicio);
    const QString dataFim = calcDataFim(tipo, ano, fim);
    const RelatorioDreKey key{*escopo == QLatin1String("todos") ? std::nullopt : escopo, dataFim, dataInicio};
    const auto& v = s.watch(relatorioDreViagensProvider(key), QStringLiteral("Erro ao carregar DRE"));
    // Nothing below may run before the trips are ready; the labels and the remembered list keep
    // their earlier contents meanwhile.
    if (!s.ready())
        return;
    const QList<RelatorioDreViagemResumo> lista = v.hasValue() ? v.value() : QList<RelatorioDreViagemResumo>{};
    if (lista.isEmpty()) {
        m_states->showHint(
            AppGlyph::Sailboat, QStringLiteral("Nenhuma viagem no período"),
            QStringLiteral("Não há viagens fechadas ou acertadas para os filtros selecionados."));
        return;
    }
    // Set on each render with trips, outside the comparison below, because two different filters
    // can yield equal lists and the export must still follow the filters.
    m_export->setQuery(relExportQuery(escopo, dataInicio, dataFim));
    // The labels are rewritten only for a different list or after the theme watcher has cleared
    // the flag.
    if (!m_temMostrados || m_mostrados != lista) {
        // The list is remembered in the order it arrived, not sorted, so the next comparison sets
        // like against like.
        m_mostrados = lista;
        m_temMostrados = true;
        const AppColorsOf c = AppColorsCtx::col(this);
        const QMap<QString, double> t = agregarDreResumos(lista);
        const double resultado = t.value(QStringLiteral("resultado"));
        m_chip->setText(relViagensChip(int(lista.size())));
        m_resultado->setText(fmtBrlSigned(resultado));
        // Zero counts as positive. The positive colour is a fixed one of the dark card, while the
        // negative one comes from the theme, which is why a theme change has to run this block
        // again.
        setTextColor(m_resultado, resultado >= 0 ? QColor::fromRgba(relnavy::kPositive) : c.danger());
        m_receita->setValue(fmtBrlPrefixed(t.value(QStringLiteral("receitas"))),
                            QColor::fromRgba(relnavy::kPositive));
        m_despesa->setValue(fmtBrlPrefixed(t.value(QStringLiteral("despesas"))), c.danger());
        m_despVar->setText(fmtBrlPrefixed(t.value(QStringLiteral("despesas_var"))));
        m_despFix->setText(fmtBrlPrefixed(t.value(QStringLiteral("despesas_fix"))));
        setTextColor(m_despVar, c.danger());
        setTextColor(m_despFix, c.danger());
        // Sorting works on what goes to the painted list alone; the sums above come from the same
        // trips in any order.
        m_lista->setResumos(ordenarPorDataDesc(lista));
    }
    // Called even when nothing was rewritten: a hint may have been showing since the last data,
    // and the labels still hold the right values for an equal list.
    m_states->showData();
}

QString RelPeriodoScreen::resultadoTexto() const {
    return m_resultado->text();
}

QColor RelPeriodoScreen::resultadoCor() const {
    // Reads the colour from the label's palette; WindowText is the role QLabel draws its plain
    // text with.
    return m_resultado->palette().color(QPalette::WindowText);
}

QString RelPeriodoScreen::chipTexto() const {
    return m_chip->text();
}

QString RelPeriodoScreen::receitaTexto() const {
    return m_receita->value();
}

QString RelPeriodoScreen::despesaTexto() const {
    return m_despesa->value();
}

#include "moc_rel_periodo_screen.cpp"
