/*
 * A complete screen for the annual report, which builds its frame, cards and export bar once and
 * then follows its data. RelContentStates calls render(), which watches the scope and three
 * sources, computes the year and summary lines, and shows either a hint or the data. When the
 * lines or receivers differ from the last ones drawn, montar() empties both sections and makes
 * their rows anew. m_montado, m_linhas and m_receptores remember what is on screen, and m_textos
 * keeps the formatted values for textoDe().
 */
#include "features/relatorios/presentation/rel_anual_screen.h"

#include "core/permissions/app_permission.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/ajustes_registros_providers.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/presentation/rel_dre_pecas.h"
#include "features/relatorios/presentation/rel_frame.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A card with a section heading over its blocks.
RelSurfaceCard* secao(const QString& titulo, QVBoxLayout** blocos, QWidget* dono) {
    // The heading has no parent yet when it is coloured, so the first colour is taken from `dono`;
    // the watcher's callback later asks the heading itself.
    auto* card = new RelSurfaceCard(0);
    auto* header = new QLabel(titulo);
    header->setFont(appFont(13, QFont::Bold, -0.2));
    header->setContentsMargins(14, 12, 14, 8);
    setTextColor(header, AppColorsCtx::col(dono).textPrimary());
    new TokenContextWatcher(header, [header] { setTextColor(header, AppColorsCtx::col(header).textPrimary()); });
    card->column()->addWidget(header);
    card->column()->addWidget(new RelLinhaBorda);
    // The rows get a box apart from the heading, so montar() can empty `*blocos` without touching
    // the heading or its border.
    auto* box = new QWidget;
    *blocos = new QVBoxLayout(box);
    (*blocos)->setContentsMargins(0, 0, 0, 0);
    (*blocos)->setSpacing(0);
    card->column()->addWidget(box);
    card->column()->addSpacing(4);
    return card;
}

} // namespace

// Builds everything that outlasts a single set of figures; the two sections' layouts stay empty
// until montar() fills them.
RelAnualScreen::RelAnualScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("RelAnualScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new RelReportFrame(container, router, QStringLiteral("Anual Acumulado"),
                                     QStringLiteral("Receitas, TT, LL e divisão por ano"));
    outer->addWidget(frame);
    auto* filtros =
        new RelEscopoCard(container, relAnualEscopoProvider, QStringLiteral("Consolidado (todos os barcos)"));
    m_escopo = filtros->dropdown();
    frame->setFiltros(filtros);

    // All that depends on the data sits in this one widget, which RelContentStates takes as its
    // content; the filters go to the frame separately and are not part of it.
    auto* dados = new QWidget;
    dados->setObjectName(QStringLiteral("resultado"));
    auto* col = new QVBoxLayout(dados);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* navy = new RelNavyCard;
    navy->setObjectName(QStringLiteral("resumoNavy"));
    navy->column()->addWidget(relLabelFixo(QStringLiteral("Acumulado"), 11.5, QFont::Medium, relnavy::kCaption));
    navy->column()->addSpacing(6);
    // Starts without text; montar() writes the first figure.
    m_receitaAcumulada = relLabelFixo(QString(), 24, QFont::ExtraBold, relnavy::kPositive);
    m_receitaAcumulada->setObjectName(QStringLiteral("receitaAcumulada"));
    navy->column()->addWidget(m_receitaAcumulada);
    navy->column()->addSpacing(12);
    auto* cols = new QHBoxLayout;
    cols->setSpacing(12);
    m_tt = new RelNavyCol(QStringLiteral("TT Acumulado"));
    m_ll = new RelNavyCol(QStringLiteral("LL Acumulado"));
    m_anos = new RelNavyCol(QStringLiteral("Anos"));
    // Equal stretch gives the three columns the same share of the width, however long their values
    // are.
    for (RelNavyCol* c : {m_tt, m_ll, m_anos})
        cols->addWidget(c, 1);
    navy->column()->addLayout(cols);
    col->addWidget(navy);
    col->addSpacing(12);

    col->addWidget(secao(QStringLiteral("Resumo anual"), &m_resumoAnual, this));
    // Carries the section's top margin, so hiding it without receivers leaves no empty gap above
    // the export bar.
    m_receptoresBox = new QWidget;
    auto* rb = new QVBoxLayout(m_receptoresBox);
    rb->setContentsMargins(0, 12, 0, 0);
    rb->addWidget(secao(QStringLiteral("Divisão dos receptores"), &m_receptoresLista, this));
    col->addWidget(m_receptoresBox);
    col->addSpacing(12);

    m_export = new RelExportBar(container, AppPermissions::relatoriosRelAnualExportar,
                                QStringLiteral("/relatorios/anual/exportar"), QStringLiteral("anual_acumulado.pdf"));
    col->addWidget(m_export);

    m_states = new RelContentStates(dados);
    frame->setContent(m_states);

    // The rows hold colours resolved when they were made. Clearing m_montado before the refresh
    // makes the next render() that reaches the figures rebuild them, even if no figure changed.
    new TokenContextWatcher(this, [this] {
        m_montado = false;
        m_states->refresh();
    });
    connect(m_states, &RelContentStates::rendered, this, &RelAnualScreen::rendered);
    // Comes last because render() uses the widgets and layouts set up above.
    m_states->watch(container, [this](AppAsyncSources& s) { render(s); });
}

// May run many times: it recomputes the lines on each run with data, but rebuilds the rows only
// when the outcome differs.
void RelAnualScreen::render(AppAsyncSources& s) {
    // The scope is watched too, so choosing another boat brings a new render, and with it another
    // summaries key.
    const std::optional<QString> escopo = s.consumer().watch(relAnualEscopoProvider);
    // The split needs each boat's rule: figures computed before the settings arrive would show 50/50 and
    // then change.
    const RelatorioDreKey key{relBarcoIdDoEscopo(escopo), std::nullopt, std::nullopt};
    // The key leaves both dates out, so trips of all years are asked for. The three watches come
    // before the ready() check, so none of them waits for another to finish.
    const auto& dre = s.watch(relatorioDreViagensProvider(key), QStringLiteral("Erro ao carregar DRE"));
    const auto& barcos = s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    const auto& configs =
        s.watch(acertoConfigProvider, QStringLiteral("Erro ao carregar configuração de acerto"));
    // Nothing is computed from a partial set; the rows and the remembered lines stay as they were.
    if (!s.ready())
        return;
    const bool consolidado = !relBarcoIdDoEscopo(escopo).has_value();
    const QList<Barco> escopoBarcos = relBarcosDoEscopo(barcos.valueOr({}), escopo);
    // Both hints return without touching m_linhas or m_montado, so coming back to the same figures
    // afterwards needs no rebuild.
    if (escopoBarcos.isEmpty()) {
        m_states->showHint(AppGlyph::TrendingUp, QStringLiteral("Nenhum barco encontrado"),
                           QStringLiteral("Selecione um barco ou o consolidado."));
        return;
    }
    const QList<RelatorioDreViagemResumo> resumos = dre.valueOr({});
    const QList<int> anos = relAnualAnos(resumos, escopoBarcos);
    if (anos.isEmpty()) {
        m_states->showHint(AppGlyph::TrendingUp, QStringLiteral("Nenhum dado disponível"),
                           QStringLiteral("Não há viagens fechadas para gerar o relatório."));
        return;
    }
    const AcertoConfigMap mapa = configs.valueOr({});
    const QList<AcertoReceptor> receptores = relAnualReceptores(escopoBarcos, mapa, consolidado);
    // Takes the receiver list just computed, so share r of a line belongs to receiver r; montar()
    // relies on that pairing.
    const QList<RelLinhaAnual> linhasAno = relAnualLinhas(anos, escopoBarcos, receptores, mapa, resumos);
    const RelLinhaAnual acumulado = relAnualSomar(linhasAno);
    const int n = int(linhasAno.size());
    // montar() reads this list by position: accumulated, yearly average, monthly average. With two
    // years the divisors are 2 and 24, whether or not the latest year is complete.
    const QList<RelLinhaAnual> resumo{acumulado, relAnualDividir(acumulado, n, QStringLiteral("Média anual")),
                                      relAnualDividir(acumulado, n * 12, QStringLiteral("Média mensal"))};

    // The boat is sent only when a single one is chosen; the consolidated export carries just the
    // paper format.
    QList<std::pair<QString, QString>> query;
    if (const auto id = relBarcoIdDoEscopo(escopo))
        query.append({QStringLiteral("barco_id"), *id});
    query.append({QStringLiteral("formato"), QStringLiteral("a4")});
    m_export->setQuery(query);

    const QList<RelLinhaAnual> todas = linhasAno + resumo;
    // Years and summary are compared as one list, so a changed label or amount in any line is
    // enough to rebuild.
    if (!m_montado || todas != m_linhas || receptores != m_receptores) {
        m_linhas = todas;
        // Must be stored before montar(), which takes the receivers from the member.
        m_receptores = receptores;
        m_montado = true;
        montar(linhasAno, resumo);
    }
    // Needed even when the rebuild was skipped, since the previous render may have left a hint on
    // screen.
    m_states->showData();
}

// Rebuilds everything from the given lines instead of updating rows in place. `resumo` must hold
// its three lines, as the receivers' section reads indexes 0 to 2.
void RelAnualScreen::montar(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const RelLinhaAnual& acumulado = resumo.front();
    m_receitaAcumulada->setText(fmtBrlPrefixed(acumulado.receitas));
    m_tt->setValue(fmtBrlPrefixed(acumulado.tt), Qt::white);
    m_ll->setValue(fmtBrlPrefixed(acumulado.ll), Qt::white);
    // Counts the year lines only; the summary lines come in a separate list.
    m_anos->setValue(QString::number(anos.size()), Qt::white);
    // Emptied before the rows are made, so texts of years or receivers no longer shown do not
    // linger.
    m_textos.clear();

    // Adds one labelled value and records its text under "owner|label", for example "2024|TT";
    // emphasis also decides the label's colour.
    auto linha = [this, &c](QVBoxLayout* v, const QString& dono, const QString& rotulo, double valor,
                            const QColor& cor, bool enfatizada, qreal size = 12.5) {
        auto* l = new RelLinhaValor(rotulo, size, enfatizada);
        l->setValor(fmtBrlPrefixed(valor), cor);
        l->setCorRotulo(enfatizada ? c.textPrimary() : c.textSecondary());
        v->addWidget(l);
        m_textos.insert(dono + QLatin1Char('|') + rotulo, fmtBrlPrefixed(valor));
    };
    // Adds a padded block to the section and returns its inner layout; the widget around it
    // belongs to the section from then on.
    auto bloco = [](QVBoxLayout* destino) {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(14, 10, 14, 10);
        v->setSpacing(4);
        destino->addWidget(w);
        return v;
    };

    // The old rows must go first, or each rebuild would add a second set below them.
    relLimparLayout(m_resumoAnual);
    for (int i = 0; i < anos.size(); ++i) {
        const RelLinhaAnual& a = anos[i];
        if (i > 0)
            m_resumoAnual->addWidget(new RelLinhaBorda);
        QVBoxLayout* v = bloco(m_resumoAnual);
        // The year's heading doubles as its receipts line. It is labelled with the year, so its
        // text is recorded by hand under "Receitas" instead of through the helper.
        auto* topo = new RelLinhaValor(a.label, 14, true);
        topo->setCorRotulo(c.textPrimary());
        topo->setValor(fmtBrlPrefixed(a.receitas), c.success());
        v->addWidget(topo);
        m_textos.insert(a.label + QStringLiteral("|Receitas"), fmtBrlPrefixed(a.receitas));
        linha(v, a.label, QStringLiteral("Despesas"), a.despesas, c.danger(), false);
        linha(v, a.label, QStringLiteral("TT"), a.tt, relCorSinal(this, a.tt), false);
        linha(v, a.label, QStringLiteral("Tripulação"), a.tripulacao, relCorSinal(this, a.tripulacao), false);
        linha(v, a.label, QStringLiteral("LL"), a.ll, relCorSinal(this, a.ll), false);
    }
    // The double-width border marks where the years end and the summary begins.
    m_resumoAnual->addWidget(new RelLinhaBorda(2));
    for (int i = 0; i < resumo.size(); ++i) {
        const RelLinhaAnual& t = resumo[i];
        if (i > 0)
            m_resumoAnual->addWidget(new RelLinhaBorda);
        QVBoxLayout* v = bloco(m_resumoAnual);
        auto* titulo = new QLabel(t.label);
        titulo->setFont(appFont(13, QFont::Bold));
        setTextColor(titulo, c.textPrimary());
        v->addWidget(titulo);
        // Unlike a year block, a summary block has a title without a value, so the receipts need a
        // line of their own.
        linha(v, t.label, QStringLiteral("Receitas"), t.receitas, c.success(), true);
        linha(v, t.label, QStringLiteral("Despesas"), t.despesas, c.danger(), true);
        linha(v, t.label, QStringLiteral("TT"), t.tt, relCorSinal(this, t.tt), true);
        linha(v, t.label, QStringLiteral("Tripulação"), t.tripulacao, relCorSinal(this, t.tripulacao), false);
        linha(v, t.label, QStringLiteral("LL"), t.ll, relCorSinal(this, t.ll), true);
    }

    relLimparLayout(m_receptoresLista);
    // Without receivers the whole section disappears, and the loop below adds nothing.
    m_receptoresBox->setVisible(!m_receptores.isEmpty());
    auto valorDe = [](const RelLinhaAnual& l, int i) { return i < l.receptores.size() ? l.receptores[i] : 0.0; };
    for (int r = 0; r < m_receptores.size(); ++r) {
        if (r > 0)
            m_receptoresLista->addWidget(new RelLinhaBorda);
        QVBoxLayout* v = bloco(m_receptoresLista);
        // The receiver's name is the owner part of the text keys in this block, as the year's
        // label is in the first section.
        const QString nome = m_receptores[r].usuario;
        auto* topo = new RelLinhaValor(nome, 14, true);
        topo->setCorRotulo(c.textPrimary());
        const double total = valorDe(resumo[0], r);
        topo->setValor(fmtBrlPrefixed(total), relCorSinal(this, total));
        v->addWidget(topo);
        // The heading shows the name, so the total is recorded under the word "Acumulado", which
        // appears on no line of this block.
        m_textos.insert(nome + QStringLiteral("|Acumulado"), fmtBrlPrefixed(total));
        auto* pct = new QLabel(m_receptores[r].pct + QStringLiteral("% do lado dono"));
        pct->setFont(appFont(11.5));
        setTextColor(pct, c.textSecondary());
        v->addWidget(pct);
        for (const RelLinhaAnual& a : anos)
            linha(v, nome, a.label, valorDe(a, r), relCorSinal(this, valorDe(a, r)), false);
        v->addWidget(new RelLinhaBorda);
        // The label is fixed here while the value is picked by position, so the two agree only as
        // long as render() keeps its order of the averages.
        linha(v, nome, QStringLiteral("Média anual"), valorDe(resumo[1], r), relCorSinal(this, valorDe(resumo[1], r)),
              false);
        linha(v, nome, QStringLiteral("Média mensal"), valorDe(resumo[2], r),
              relCorSinal(this, valorDe(resumo[2], r)), false);
    }
}

// Read from the label itself: empty before the first montar(), and still the last figure while a
// hint is showing.
QString RelAnualScreen::receitaAcumuladaTexto() const {
    return m_receitaAcumulada->text();
}

// Answers for the last rebuild; a pair of label and metric that was not drawn gives an empty
// string.
QString RelAnualScreen::textoDe(const QString& linha, const QString& metrica) const {
    return m_textos.value(linha + QLatin1Char('|') + metrica);
}

#include "moc_rel_anual_screen.cpp"
