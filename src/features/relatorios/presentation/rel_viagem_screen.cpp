/*
 * Shows the income statement of one trip, picked by boat and then by trip. The constructor builds
 * the filters and the cards once and hands render to the content states. render fills the two
 * dropdowns, settles on a hint, an error or the statement, and calls montar only when the
 * statement or the theme has changed. A choice in a dropdown touches no widget directly: it
 * changes the report's filters, which render watches and reads back. The text getters read what
 * the cards, or the records montar keeps, hold at that moment.
 */
#include "features/relatorios/presentation/rel_viagem_screen.h"

#include "core/permissions/app_permission.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_content_states.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_report_frame.h"
#include "features/relatorios/presentation/rel_resumo_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_surface_card.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A field that cannot be used yet, with the reason as its text.
class DropdownDesabilitado final : public QLabel {
public:
    // The colour is set once here and again by the watcher, since it is a fixed value on the label
    // and would otherwise stay that of the old theme. The margins keep the text clear of the
    // outline drawn in paintEvent.
    DropdownDesabilitado() {
        setFont(appFont(13));
        setContentsMargins(12, 11, 12, 11);
        new TokenContextWatcher(this, [this] { setTextColor(this, AppColorsCtx::col(this).textMuted()); });
        setTextColor(this, AppColorsCtx::col(this).textMuted());
    }

protected:
    // Draws the box first and lets QLabel put the text over it. The inner block ends the painter
    // before QLabel opens its own, because Qt allows only one active painter on a widget at a
    // time.
    void paintEvent(QPaintEvent* e) override {
        {
            const AppColorsOf c = AppColorsCtx::col(this);
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(c.border(), 1));
            p.setBrush(c.surfaceMuted());
            // A pen one pixel wide is centred on its path, so the half-pixel inset makes the
            // outline fill whole pixels: at a width of 200 the path runs from 0.5 to 199.5 and the
            // stroke covers 0 to 1 and 199 to 200.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
        }
        QLabel::paintEvent(e);
    }
};

QLabel* rotuloFiltro(const QString& texto) {
    auto* l = new QLabel(texto);
    l->setFont(appFont(10, QFont::Medium));
    new TokenContextWatcher(l, [l] { setTextColor(l, AppColorsCtx::col(l).textSecondary()); });
    setTextColor(l, AppColorsCtx::col(l).textSecondary());
    return l;
}

} // namespace

// The order matters at the end: watch is the last call because render uses the filters, cards,
// export bar and states created before it.
RelViagemScreen::RelViagemScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("RelViagemScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new RelReportFrame(container, router, QStringLiteral("Por Viagem"),
                                 QStringLiteral("Selecione barco e viagem"));
    outer->addWidget(m_frame);

    // ---- filters
    m_filtros = new QWidget;
    m_filtros->setObjectName(QStringLiteral("filtros"));
    auto* fo = new QVBoxLayout(m_filtros);
    fo->setContentsMargins(0, 0, 0, 0);
    AppSurfaceCardOptions opcoes;
    opcoes.inset = QMargins(16, 16, 16, 16);
    auto* card = new AppSurfaceCard(opcoes);
    fo->addWidget(card);
    QVBoxLayout* fc = card->column();
    auto* titulo = new QLabel(QStringLiteral("Filtros"));
    titulo->setFont(appFont(13, QFont::Bold, -0.2));
    new TokenContextWatcher(titulo, [titulo] { setTextColor(titulo, AppColorsCtx::col(titulo).textPrimary()); });
    setTextColor(titulo, AppColorsCtx::col(this).textPrimary());
    fc->addWidget(titulo);
    fc->addSpacing(14);
    fc->addWidget(rotuloFiltro(QStringLiteral("Barco")));
    fc->addSpacing(4);
    m_barco = new AppDropdown(QStringLiteral("Selecione um barco"));
    m_barco->setObjectName(QStringLiteral("barco"));
    fc->addWidget(m_barco);
    fc->addSpacing(12);
    fc->addWidget(rotuloFiltro(QStringLiteral("Viagem")));
    fc->addSpacing(4);
    m_viagem = new AppDropdown(QStringLiteral("Selecione uma viagem"));
    m_viagem->setObjectName(QStringLiteral("viagem"));
    fc->addWidget(m_viagem);
    // Takes the same place as the trip dropdown; render shows exactly one of the two, depending on
    // whether there is a reason not to choose.
    m_viagemDesabilitada = new DropdownDesabilitado;
    m_viagemDesabilitada->setObjectName(QStringLiteral("viagemDesabilitada"));
    fc->addWidget(m_viagemDesabilitada);
    // The handlers below hold this pointer to the caller's container, so the container must
    // outlive the screen.
    ProviderContainer* c = &m_container;
    // Boat and trip change inside one edit of the filters, so the pair "new boat, old trip" is
    // never written.
    connect(m_barco, &AppDropdown::chosen, this, [c](const QVariant& v) {
        relAlterarFiltros(*c, RelRelatorio::Viagem, [&](RelFiltros& f) {
            f.escopo = v.toString();
            // Another boat never keeps a trip of the one before.
            f.viagemId.reset();
        });
    });
    connect(m_viagem, &AppDropdown::chosen, this, [c](const QVariant& v) {
        relAlterarFiltros(*c, RelRelatorio::Viagem, [&](RelFiltros& f) { f.viagemId = v.toString(); });
    });
    m_frame->setFiltros(m_filtros);

    // ---- content
    m_dados = new QWidget;
    m_dados->setObjectName(QStringLiteral("resultado"));
    auto* dcol = new QVBoxLayout(m_dados);
    dcol->setContentsMargins(0, 0, 0, 0);
    m_dreBox = new QWidget;
    dcol->addWidget(m_dreBox);
    auto* col = new QVBoxLayout(m_dreBox);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // The first strings given to destaque, colunas and linha are keys: montar writes the values
    // under them and the getters read them back, so a key changed here must change there too.
    m_resumo = new RelResumoCard;
    m_resumo->setObjectName(QStringLiteral("headerNavy"));
    m_resumo->texto({}, 11.5, QFont::Medium, relnavy::kCaption, QStringLiteral("Resultado da viagem"));
    m_resumo->espaco(6);
    m_resumo->destaque(QStringLiteral("resultadoViagem"));
    m_resumo->espaco(10);
    m_resumo->colunas({{QStringLiteral("receita"), QStringLiteral("Receita Total")},
                       {QStringLiteral("despesa"), QStringLiteral("Despesa Total")}});
    col->addWidget(m_resumo);

    // The sections have a container and layout of their own, so montar can empty that layout
    // without touching the summary above or the result card below.
    auto* secoes = new QWidget;
    m_secoes = new QVBoxLayout(secoes);
    m_secoes->setContentsMargins(0, 0, 0, 0);
    m_secoes->setSpacing(0);
    col->addWidget(secoes);
    col->addSpacing(12);

    m_resultadoCard = new RelResumoCard;
    m_resultadoCard->setObjectName(QStringLiteral("resultadoCard"));
    m_resultadoCard->linha(QStringLiteral("resReceitas"), QStringLiteral("Receitas"), 11.5, QFont::DemiBold);
    m_resultadoCard->espaco(8);
    m_resultadoCard->linha(QStringLiteral("resDespesas"), QStringLiteral("Despesas"), 11.5, QFont::DemiBold);
    m_resultadoCard->espaco(10);
    m_resultadoCard->regua(0.15);
    m_resultadoCard->espaco(10);
    m_resultadoCard->linha(QStringLiteral("receitaLiquida"), QStringLiteral("RECEITA LÍQUIDA"), 16, QFont::ExtraBold,
                           13, 0xFFFFFFFF, QFont::Bold);
    col->addWidget(m_resultadoCard);
    col->addSpacing(12);
    // Starts without a path, as there is no trip yet; render sets it once a statement is ready.
    m_export = new RelExportBar(container, AppPermissions::relatoriosRelViagemExportar, QString(),
                                QStringLiteral("dre_viagem.pdf"));
    col->addWidget(m_export);

    m_states = new RelContentStates(m_dados);
    m_frame->setContent(m_states);

    // montar writes plain colours into the labels, so a new theme needs them built again. Clearing
    // the flag is what forces that: the statement itself is unchanged, and the comparison in
    // render alone would skip it.
    new TokenContextWatcher(this, [this] {
        m_montado = false;
        m_states->refresh();
    });
    connect(m_states, &RelContentStates::rendered, this, &RelViagemScreen::rendered);
    m_states->watch(container, [this](AppAsyncSources& s) { render(s); });
}

AppErrorState* RelViagemScreen::erro() const {
    return m_states->error();
}

// Runs in a fixed order: boats, trip field, subtitle, then the content. It leaves early when the
// boats are not ready, when no trip is chosen, or when the statement is not ready, and only the
// full path ends in showData.
void RelViagemScreen::render(AppAsyncSources& s) {
    const RelFiltros filtros = s.consumer().watch(relFiltrosProvider(RelRelatorio::Viagem));
    const std::optional<QString> barcoId = filtros.escopo;
    const std::optional<QString> viagemId = filtros.viagemId;
    const auto& barcos = s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    // Without boats there is nothing to filter by, so the whole filter card is hidden instead of
    // showing an empty dropdown.
    if (!s.ready()) {
        m_filtros->hide();
        m_frame->setSubtitle(QStringLiteral("Selecione barco e viagem"));
        return;
    }
    m_filtros->show();
    // One pass collects the dropdown's entries and the chosen boat's name; the name stays empty
    // when the chosen id is not in the list.
    QList<std::pair<QString, QVariant>> itens;
    QString nomeBarco;
    for (const Barco& b : barcos.value()) {
        itens.append({b.nome, b.id});
        if (barcoId && b.id == *barcoId)
            nomeBarco = b.nome;
    }
    m_barco->setItems(itens, barcoId ? QVariant(*barcoId) : QVariant());

    // The trip field: what can be chosen, or why nothing can.
    const AsyncValue<QList<Viagem>>* lista = nullptr;
    // Doubles as the state of the trip field: empty means a trip can be chosen, any text is the
    // reason it cannot.
    QString desabilitado;
    if (!barcoId) {
        desabilitado = QStringLiteral("Selecione um barco primeiro");
    } else {
        lista = &s.consumer().watch(relViagemListProvider(*barcoId));
        // The order of the tests decides the text. Loading comes first and wins even when a value
        // is already there; an error counts only without a value, so a list that was read before
        // stays usable after a failed read.
        if (lista->isLoading())
            desabilitado = QStringLiteral("Carregando viagens...");
        else if (!lista->hasValue() && lista->hasError())
            desabilitado = QStringLiteral("Erro ao carregar viagens");
        else if (lista->valueOr({}).isEmpty())
            desabilitado = QStringLiteral("Nenhuma viagem fechada");
    }
    m_viagem->setVisible(desabilitado.isEmpty());
    m_viagemDesabilitada->setVisible(!desabilitado.isEmpty());
    m_viagemDesabilitada->setText(desabilitado);
    std::optional<int> numero;
    // With no reason set, a boat is chosen and its list has a value with at least one trip, so
    // lista can be used here without another test.
    if (desabilitado.isEmpty()) {
        QList<std::pair<QString, QVariant>> viagens;
        for (const Viagem& v : lista->value()) {
            viagens.append({relViagemLabel(v), v.id});
            if (viagemId && v.id == *viagemId)
                numero = v.numero;
        }
        m_viagem->setItems(viagens, viagemId ? QVariant(*viagemId) : QVariant());
    } else if (lista && lista->hasValue()) {
        // The field is disabled but the list still holds a value, as during a reload. Looking the
        // number up here keeps a subtitle such as "Viagem 12 · " with the boat's name from falling
        // back to the prompt meanwhile.
        for (const Viagem& v : lista->value())
            if (viagemId && v.id == *viagemId)
                numero = v.numero;
    }
    // Needs both parts. The test on numero asks whether a number was found, not whether it is
    // zero, so a trip numbered 0 would still be named; a chosen trip that is not in the list gives
    // the prompt.
    m_frame->setSubtitle(numero && !nomeBarco.isEmpty()
                             ? QStringLiteral("Viagem ") + QString::number(*numero) + QStringLiteral(" · ") + nomeBarco
                             : QStringLiteral("Selecione barco e viagem"));

    if (!viagemId) {
        // A list that could not be read is said so, never shown as a boat without closed trips.
        if (lista && !lista->hasValue() && lista->hasError() && !lista->isLoading()) {
            // The list was read above only for the trip field. Watching it again through s, with
            // an error text, makes its failure one of the content's sources. lista is set only
            // when a boat is chosen, so barcoId has a value here.
            s.watch(relViagemListProvider(*barcoId), QStringLiteral("Erro ao carregar viagens"));
            return;
        }
        if (!barcoId)
            m_states->showHint(AppGlyph::Sailboat, QStringLiteral("Selecione um barco"),
                               QStringLiteral("Escolha um barco para listar as viagens fechadas."));
        else
            m_states->showHint(AppGlyph::Sailboat, QStringLiteral("Selecione uma viagem"),
                               QStringLiteral("Escolha uma viagem fechada para ver o DRE."));
        return;
    }
    // Depends on the trip's id alone, so the statement is shown even while the trip list is
    // loading or has failed.
    const auto& dre = s.watch(viagemDreProvider(*viagemId), QStringLiteral("Erro ao carregar DRE"));
    if (!s.ready())
        return;
    // The statement's PDF is the trip's: no dates, no format, only the trip in the path.
    m_export->setPath(QStringLiteral("/relatorios/dre-viagem/") + *viagemId + QStringLiteral("/exportar"));
    m_export->setQuery({});
    // render also runs for changes that leave the statement alone, such as a reloaded boat list;
    // the cards are then kept. They are built the first time, after a theme change, and when the
    // statement differs from the one last built.
    if (!m_montado || m_mostrado != dre.value()) {
        m_mostrado = dre.value();
        m_montado = true;
        montar(*m_mostrado);
    }
    m_states->showData();
}

// Fills both cards and builds the sections anew. The totals on the cards come from the statement's
// own fields, while each section's total is added up from its lines.
void RelViagemScreen::montar(const ViagemDre& dre) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const QColor positivo = QColor::fromRgba(relnavy::kPositive);
    // A total the statement does not carry is shown as zero, not left blank.
    const double receitas = dre.totalReceitas.value_or(0);
    const double despesas = dre.totalDespesas.value_or(0);
    const double resultado = dre.resultado.value_or(0);
    // Zero counts as a positive result: only a value below zero takes the danger colour, here and
    // in the result card.
    m_resumo->set(QStringLiteral("resultadoViagem"), relDinheiroSinal(resultado),
                  resultado >= 0 ? positivo : c.danger());
    m_resumo->set(QStringLiteral("receita"), relDinheiro(receitas), positivo);
    m_resumo->set(QStringLiteral("despesa"), relDinheiro(despesas), c.danger());
    m_resultadoCard->set(QStringLiteral("resReceitas"), relDinheiro(receitas), positivo);
    m_resultadoCard->set(QStringLiteral("resDespesas"), relDinheiro(despesas), c.danger());
    m_resultadoCard->set(QStringLiteral("receitaLiquida"), relDinheiroSinal(resultado),
                         resultado >= 0 ? positivo : c.danger());

    // The cards and both records go together. Lines are appended to m_linhas by title, so without
    // the clear a second build would list the old lines before the new ones.
    deleteLayoutItems(m_secoes);
    m_secoesMostradas.clear();
    m_linhas.clear();
    // One entry per section, in screen order: title, lines, whether it is revenue, and the space
    // above its card. The pointers refer into dre and are used only during this call.
    const std::tuple<const char*, const QList<dre::Item>*, bool, int> secoes[] = {
        {"Despesas Variáveis", &dre.valores.despesasVariaveis, false, 10},
        {"Despesas Fixas", &dre.valores.despesasFixas, false, 8},
        {"Receitas", &dre.valores.receitas, true, 8}};
    for (const auto& [tituloC, itens, receita, acima] : secoes) {
        const QList<dre::Item>& linhas = *itens;
        // A section without lines gets no card, no spacing and no entry in secoes().
        if (linhas.isEmpty())
            continue;
        // The titles are plain char literals with accented letters, so they are decoded as UTF-8
        // explicitly.
        const QString titulo = QString::fromUtf8(tituloC);
        const QColor cor = receita ? c.success() : c.danger();
        // The section's total is the plain sum of its lines: 100.50 and 49.50 give 150.00.
        double soma = 0;
        for (const dre::Item& l : linhas)
            soma += l.valor;
        m_secoes->addSpacing(acima);
        auto* card = new AppSurfaceCard;
        card->setObjectName(QStringLiteral("secao"));
        auto* h = new QHBoxLayout;
        h->setContentsMargins(14, 10, 14, 8);
        auto* t = new QLabel(titulo);
        t->setFont(appFont(11.5, QFont::Bold));
        setTextColor(t, c.textPrimary());
        auto* total = new QLabel(relDinheiro(soma));
        total->setFont(appFont(13, QFont::Bold));
        setTextColor(total, cor);
        h->addWidget(t);
        h->addStretch();
        h->addWidget(total);
        card->column()->addLayout(h);
        card->column()->addWidget(new AppDivider(&AppColorsOf::border, 1));
        // Records the very text of the label, so secoes() reports the total exactly as formatted
        // on screen.
        m_secoesMostradas.append({titulo, total->text()});
        for (int i = 0; i < linhas.size(); ++i) {
            const dre::Item& l = linhas[i];
            // Dividers go between lines only: three lines get two, besides the one under the
            // section's header.
            if (i > 0)
                card->column()->addWidget(new AppDivider(&AppColorsOf::border, 1));
            // Revenue shows its description alone. An expense shows its category, with the month
            // below it if it has one, otherwise the description. A description equal to the
            // category is dropped: category "Gelo" with description "Gelo" and no month gives a
            // single line of text.
            QString tituloLinha, sub;
            if (receita) {
                tituloLinha = l.descricao.value_or(QString());
            } else {
                tituloLinha = l.categoria;
                const QString comp = l.competenciaMes.value_or(QString());
                const QString desc = l.descricao.value_or(QString());
                if (!comp.isEmpty())
                    sub = relFmtMes(comp);
                else if (!desc.isEmpty() && desc != tituloLinha)
                    sub = desc;
            }
            const QString valor = relDinheiro(l.valor);
            m_linhas[titulo].append({tituloLinha, sub, valor});
            auto* row = new QWidget;
            auto* rh = new QHBoxLayout(row);
            rh->setContentsMargins(14, 10, 14, 10);
            rh->setSpacing(12);
            auto* textos = new QVBoxLayout;
            textos->setSpacing(2);
            auto* lt = new QLabel(tituloLinha);
            lt->setFont(appFont(14, QFont::DemiBold, -0.1));
            lt->setWordWrap(true);
            setTextColor(lt, c.textPrimary());
            textos->addWidget(lt);
            // The second label is made only when it has text; an empty one would still take a
            // line's height and the spacing.
            if (!sub.isEmpty()) {
                auto* ls = new QLabel(sub);
                ls->setFont(appFont(11.5));
                ls->setWordWrap(true);
                setTextColor(ls, c.textSecondary());
                textos->addWidget(ls);
            }
            // The texts take all the spare width and wrap within it, which keeps the value at the
            // right edge.
            rh->addLayout(textos, 1);
            auto* lv = new QLabel(valor);
            lv->setFont(appFont(13, QFont::DemiBold));
            setTextColor(lv, cor);
            rh->addWidget(lv);
            card->column()->addWidget(row);
        }
        card->column()->addSpacing(4);
        m_secoes->addWidget(card);
    }
}

// isVisibleTo asks whether the label would show if the screen did, so the answer is right even
// before the screen itself is shown. An empty result means the label is hidden.
QString RelViagemScreen::viagemDesabilitadaTexto() const {
    return m_viagemDesabilitada->isVisibleTo(this) ? m_viagemDesabilitada->text() : QString();
}

// False also while the boats are not ready, because the filter card around the field is hidden
// then.
bool RelViagemScreen::viagemHabilitada() const {
    return m_viagem->isVisibleTo(this);
}

QString RelViagemScreen::subtitulo() const {
    return m_frame->scaffold()->subtitle();
}

QString RelViagemScreen::resultadoTexto() const {
    return m_resumo->valor(QStringLiteral("resultadoViagem"));
}

QString RelViagemScreen::receitaTexto() const {
    return m_resumo->valor(QStringLiteral("receita"));
}

QString RelViagemScreen::despesaTexto() const {
    return m_resumo->valor(QStringLiteral("despesa"));
}

// The same figure as resultadoTexto, but read from the result card at the bottom.
QString RelViagemScreen::liquidaTexto() const {
    return m_resultadoCard->valor(QStringLiteral("receitaLiquida"));
}

// Only montar changes this record, so it keeps the last statement built while a hint or an error
// is on screen.
QList<std::pair<QString, QString>> RelViagemScreen::secoes() const {
    return m_secoesMostradas;
}

// An unknown title, or a section left out for having no lines, gives an empty list and adds
// nothing to the hash.
QList<QStringList> RelViagemScreen::linhasDe(const QString& secao) const {
    return m_linhas.value(secao);
}
