/*
 * Shows gross revenue by year for the chosen scope, on a screen of its own. The constructor builds
 * the frame, the scope card and the result column once, then hands render to a RelContentStates
 * that calls it with the data sources. render works out the yearly totals and compares a signature
 * of what would be shown with m_assinatura, rebuilding the rows only when it differs. The rows
 * take their colours as they are built, so a theme change has to clear that signature first.
 */
#include "features/relatorios/presentation/rel_fiscal_screen.h"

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
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The note to the accountant: primary text on the soft primary fill, in a border-coloured outline.
class NotaFiscal final : public QLabel {
public:
    NotaFiscal()
        : QLabel(QStringLiteral(
              "Relatório destinado à contabilidade. Exibe faturamento bruto (receitas) por ano.")) {
        setWordWrap(true);
        setFont(appFont(12));
        // Keeps the text clear of the outline, which paintEvent draws around the full rectangle.
        setContentsMargins(12, 10, 12, 10);
        new TokenContextWatcher(this, [this] { setTextColor(this, AppColorsCtx::col(this).primary()); });
        setTextColor(this, AppColorsCtx::col(this).primary());
    }

protected:
    // Paints the box first and lets QLabel put its text on top. The inner block ends the painter
    // before QLabel opens its own, as a widget may have just one active painter at a time.
    void paintEvent(QPaintEvent* e) override {
        {
            const AppColorsOf c = AppColorsCtx::col(this);
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(c.border(), 1));
            p.setBrush(c.primarySoft());
            // Half a pixel inwards puts the 1-wide pen on whole pixels: a width of 200 is outlined
            // from 0.5 to 199.5, so the line stays sharp and is not cut at the edges.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        }
        QLabel::paintEvent(e);
    }
};

} // namespace

RelFiscalScreen::RelFiscalScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("RelFiscalScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new RelReportFrame(container, router, QStringLiteral("Fiscal/Contábil"),
                                     QStringLiteral("Comparativo anual por barco"));
    outer->addWidget(frame);
    // Bound to the same provider that render watches, which is how a choice here reaches the table
    // without a signal between them.
    auto* filtros =
        new RelEscopoCard(container, relFiscalEscopoProvider, QStringLiteral("Consolidado (todos)"));
    m_escopo = filtros->dropdown();
    frame->setFiltros(filtros);

    // Holds what belongs to the result, the note and the export bar included, so that m_states can
    // replace it as a whole while the scope card outside stays usable.
    auto* dados = new QWidget;
    dados->setObjectName(QStringLiteral("resultado"));
    auto* col = new QVBoxLayout(dados);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* navy = new RelNavyCard;
    navy->setObjectName(QStringLiteral("resumoNavy"));
    navy->column()->addWidget(
        relLabelFixo(QStringLiteral("Faturamento acumulado"), 11.5, QFont::Medium, relnavy::kCaption));
    navy->column()->addSpacing(6);
    // Empty until render has data; the member is kept so that the text can change without building
    // the card again.
    m_acumulado = relLabelFixo(QString(), 24, QFont::ExtraBold, relnavy::kPositive);
    m_acumulado->setObjectName(QStringLiteral("acumulado"));
    navy->column()->addWidget(m_acumulado);
    navy->column()->addSpacing(8);
    m_resumo = relLabelFixo(QString(), 11.5, QFont::Normal, relnavy::kCaption);
    m_resumo->setObjectName(QStringLiteral("resumoLabel"));
    navy->column()->addWidget(m_resumo);
    col->addWidget(navy);
    col->addSpacing(12);
    col->addWidget(new NotaFiscal);
    col->addSpacing(12);

    auto* tabela = new RelSurfaceCard(0);
    tabela->setObjectName(QStringLiteral("tabelaAnos"));
    auto* cab = new QHBoxLayout;
    cab->setContentsMargins(14, 12, 14, 8);
    auto* cabAno = new QLabel(QStringLiteral("Ano"));
    auto* cabFat = new QLabel(QStringLiteral("Faturamento"));
    for (QLabel* l : {cabAno, cabFat})
        l->setFont(appFont(11.5, QFont::Bold));
    cab->addWidget(cabAno);
    cab->addStretch();
    cab->addWidget(cabFat);
    tabela->column()->addLayout(cab);
    tabela->column()->addWidget(new RelLinhaBorda);
    auto* linhas = new QWidget;
    // Takes the year rows alone. The header and its line sit in the column around it, so render
    // can empty this layout without losing them.
    m_tabela = new QVBoxLayout(linhas);
    m_tabela->setContentsMargins(0, 0, 0, 0);
    m_tabela->setSpacing(0);
    tabela->column()->addWidget(linhas);
    col->addWidget(tabela);
    col->addSpacing(12);

    m_export = new RelExportBar(container, AppPermissions::relatoriosRelFiscalExportar,
                                QStringLiteral("/relatorios/fiscal/exportar"), QStringLiteral("fiscal.pdf"));
    col->addWidget(m_export);

    m_states = new RelContentStates(dados);
    frame->setContent(m_states);

    auto cores = [this, cabAno, cabFat] {
        for (QLabel* l : {cabAno, cabFat})
            setTextColor(l, AppColorsCtx::col(this).textSecondary());
    };
    // Refreshing alone would find the same figures and keep the rows in their old colours; the
    // cleared signature makes render build them again. The header labels are not rebuilt, so cores
    // recolours them directly.
    new TokenContextWatcher(this, [this, cores] {
        cores();
        m_assinatura.clear();
        m_states->refresh();
    });
    cores();
    // Connected before watch, so that a first pass made at once is not missed. watch itself comes
    // last because render uses the labels, the table layout and the export bar made above.
    connect(m_states, &RelContentStates::rendered, this, &RelFiscalScreen::rendered);
    m_states->watch(container, [this](AppAsyncSources& s) { render(s); });
}

void RelFiscalScreen::render(AppAsyncSources& s) {
    const std::optional<QString> escopo = s.consumer().watch(relFiscalEscopoProvider);
    const RelatorioDreKey key{relBarcoIdDoEscopo(escopo), std::nullopt, std::nullopt};
    const auto& dre = s.watch(relatorioDreViagensProvider(key), QStringLiteral("Erro ao carregar DRE"));
    // Boats that could not be read are a failure to say, not an empty fleet.
    const auto& barcos = s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    const int anoAtual = s.consumer().watch(relatoriosHojeProvider).year();
    // Stands after the watches, so that trips and boats are requested together and not one after
    // the other.
    if (!s.ready())
        return;
    const QList<Barco> escopoBarcos = relBarcosDoEscopo(barcos.valueOr({}), escopo);
    const QMap<int, QHash<QString, double>> porAno = relFiscalDadosPorAno(dre.valueOr({}), escopoBarcos);
    // The rows and the signature are left alone here: the hint takes their place, and if the same
    // figures come back the old rows still hold.
    if (escopoBarcos.isEmpty() || porAno.isEmpty()) {
        m_states->showHint(AppGlyph::BarChart, QStringLiteral("Nenhum dado disponível"),
                           QStringLiteral("Não há viagens fechadas para gerar o comparativo."));
        return;
    }
    QList<std::pair<QString, QString>> query;
    if (const auto id = relBarcoIdDoEscopo(escopo))
        query.append({QStringLiteral("barco_id"), *id});
    query.append({QStringLiteral("formato"), QStringLiteral("a4")});
    // Set before the signature test and not inside it: two scopes may give the same figures, and
    // the export still has to follow the scope.
    m_export->setQuery(query);

    QList<Linha> linhas;
    double acumulado = 0;
    const QList<int> anos = porAno.keys();
    // The keys rise, so the reverse walk lists the newest year first.
    for (auto it = anos.crbegin(); it != anos.crend(); ++it) {
        const QHash<QString, double>& m = porAno[*it];
        Linha l;
        l.ano = QString::number(*it);
        l.parcial = *it == anoAtual;
        double total = 0;
        for (double v : m)
            total += v;
        acumulado += total;
        l.total = fmtBrlPrefixed(total);
        // A breakdown takes at least two boats in scope; with one, l.barcos stays empty and the
        // row has no second line.
        if (escopoBarcos.size() >= 2) {
            QStringList partes;
            // Boats are named in the list's order. With 1000 for one boat and nothing for another,
            // the first alone appears.
            for (const Barco& b : escopoBarcos)
                if (m.value(b.id) > 0)
                    partes << b.nome + QLatin1Char(' ') + fmtBrlPrefixed(m.value(b.id));
            l.barcos = partes.join(QStringLiteral(" · "));
        }
        linhas.append(l);
    }
    // Joins what the summary and the rows show. The boat count is part of it because the summary
    // label uses it, and the p or - mark makes a row rebuild when its year stops being the current
    // one, even with the same total.
    const QString assinatura = fmtBrlPrefixed(acumulado) + QString::number(linhas.size()) +
                               QString::number(escopoBarcos.size()) + [&] {
                                   QString s;
                                   for (const Linha& l : linhas)
                                       s += l.ano + l.barcos + l.total + (l.parcial ? u'p' : u'-');
                                   return s;
                               }();
    if (assinatura != m_assinatura) {
        m_assinatura = assinatura;
        m_linhas = linhas;
        m_acumulado->setText(fmtBrlPrefixed(acumulado));
        m_resumo->setText(relFiscalResumoLabel(int(linhas.size()), int(escopoBarcos.size())));
        // Old rows and their lines go first, or the new ones would be added below them.
        relLimparLayout(m_tabela);
        const AppColorsOf c = AppColorsCtx::col(this);
        for (int i = 0; i < linhas.size(); ++i) {
            // Lines go between rows: three years get two, as the header already has its own.
            if (i > 0)
                m_tabela->addWidget(new RelLinhaBorda);
            const Linha& l = linhas[i];
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("anoRow"));
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(14, 11, 14, 11);
            auto* esquerda = new QVBoxLayout;
            esquerda->setSpacing(2);
            auto* topo = new QHBoxLayout;
            topo->setSpacing(8);
            auto* ano = new QLabel(l.ano);
            ano->setFont(appFont(14, QFont::DemiBold));
            setTextColor(ano, c.textPrimary());
            topo->addWidget(ano);
            if (l.parcial) {
                auto* badge = new RelBadge(QStringLiteral("parcial"), 10.5, 4);
                badge->setObjectName(QStringLiteral("parcial"));
                badge->setCores(c.surfaceMuted(), c.textMuted());
                topo->addWidget(badge);
            }
            topo->addStretch();
            esquerda->addLayout(topo);
            if (!l.barcos.isEmpty()) {
                auto* barcosLinha = new QLabel(l.barcos);
                barcosLinha->setWordWrap(true);
                barcosLinha->setFont(appFont(11.5));
                setTextColor(barcosLinha, c.textSecondary());
                esquerda->addWidget(barcosLinha);
            }
            // The left side takes the spare width, so a long list of boats wraps there and does
            // not squeeze the total.
            h->addLayout(esquerda, 1);
            auto* total = new QLabel(l.total);
            total->setFont(appFont(13, QFont::Bold));
            setTextColor(total, c.textPrimary());
            // Aligned to the top, so the total stays level with the year when the boats' text runs
            // over several lines.
            h->addWidget(total, 0, Qt::AlignTop);
            m_tabela->addWidget(row);
        }
    }
    // Outside the signature test, since the screen may be coming back from a hint or a loading
    // view with unchanged figures.
    m_states->showData();
}

// Read back from the label, so it is empty before the first data and keeps the last figure while a
// hint is shown.
QString RelFiscalScreen::acumuladoTexto() const {
    return m_acumulado->text();
}

QString RelFiscalScreen::resumoTexto() const {
    return m_resumo->text();
}

#include "moc_rel_fiscal_screen.cpp"
