/*
 * Builds the consolidated section and a list for the ranked boat cards once, then fills them from
 * the figures given to setBarcos. setBarcos first compares a signature of its input with the last
 * one and returns when they match; otherwise it sums the chosen boats and walks the ranking, where
 * novoCartao makes a boat's card and preencherCartao writes its texts and colours. Those two are
 * tied by object names: what novoCartao names, preencherCartao finds with findChild, so a name has
 * to change in both. m_cartoes mirrors the cards in ranking order.
 */
#include "features/relatorios/presentation/rel_barco_comparativo.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_badge.h"
#include "features/relatorios/presentation/rel_linha_valor.h"
#include "features/relatorios/presentation/rel_resumo_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_keyed_rows.h"
#include "shared/widgets/app_surface_card.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RelBarcoComparativo::RelBarcoComparativo(QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The card and the ranking's title share this parent, so setBarcos hides both with one call
    // when a single boat is chosen.
    m_consolidado = new QWidget;
    auto* cons = new QVBoxLayout(m_consolidado);
    cons->setContentsMargins(0, 0, 0, 0);
    cons->setSpacing(0);
    m_resumo = new RelResumoCard;
    m_resumo->setObjectName(QStringLiteral("consolidadoCard"));
    m_resumo->topo(QStringLiteral("Consolidado"), QStringLiteral("qtdBarcos"));
    m_resumo->espaco(6);
    m_resumo->destaque(QStringLiteral("resultadoConsolidado"));
    m_resumo->espaco(12);
    m_resumo->colunas({{QStringLiteral("receita"), QStringLiteral("Receita Total")},
                       {QStringLiteral("despesa"), QStringLiteral("Despesa Total")}});
    cons->addWidget(m_resumo);
    cons->addSpacing(10);
    m_rankingTitulo = new QLabel(QStringLiteral("Ranking por resultado"));
    m_rankingTitulo->setFont(appFont(13, QFont::Bold, -0.2));
    cons->addWidget(m_rankingTitulo);
    cons->addSpacing(8);
    col->addWidget(m_consolidado);
    auto* cartoes = new QWidget;
    auto* cartoesLayout = new QVBoxLayout(cartoes);
    cartoesLayout->setContentsMargins(0, 0, 0, 0);
    cartoesLayout->setSpacing(8);
    m_cartoesPorBarco = AppKeyedRows(cartoesLayout);
    col->addWidget(cartoes);
    // This recolours the title alone. The cards take the new colours the next time setBarcos is
    // called, because the face is part of its signature.
    new TokenContextWatcher(this,
                            [this] { setTextColor(m_rankingTitulo, AppColorsCtx::col(this).textPrimary()); });
    setTextColor(m_rankingTitulo, AppColorsCtx::col(this).textPrimary());
}

// isVisibleTo(this) asks only about visibility inside this widget, so the text can be read even
// while the widget's own parents are not shown.
QString RelBarcoComparativo::consolidadoTexto() const {
    return m_consolidado->isVisibleTo(this) ? m_resumo->valor(QStringLiteral("resultadoConsolidado"))
                                            : QString();
}

void RelBarcoComparativo::setBarcos(const QList<Barco>& escolhidos,
                                    const QHash<QString, QMap<QString, Dinheiro>>& agregados,
                                    const QList<Barco>& ranking) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const bool varios = escolhidos.size() >= 2;
    // The signature holds the mode, the colour face and each ranked boat's id, name and figures,
    // in ranking order, so a swap of two places counts as a change. Seventeen significant digits
    // tell any two different doubles apart. The chosen boats enter it only through the ranking, so
    // both lists must hold the same boats.
    QString assinatura = QString::number(varios) + QString::number(c.face());
    for (const Barco& b : ranking) {
        assinatura += b.id + b.nome;
        for (Dinheiro v : agregados.value(b.id))
            assinatura += QString::number(v.valor(), 'g', 17) + QLatin1Char(';');
    }
    if (assinatura == m_assinatura)
        return;
    m_assinatura = assinatura;
    Dinheiro receitas, despesas, resultado;
    for (const Barco& b : escolhidos) {
        // value() gives a default Dinheiro for a boat or a key that is missing, so a gap in the
        // figures does not stop the sum.
        receitas += agregados.value(b.id).value(QStringLiteral("receitas"));
        despesas += agregados.value(b.id).value(QStringLiteral("despesas"));
        resultado += agregados.value(b.id).value(QStringLiteral("resultado"));
    }
    const QColor positivo = QColor::fromRgba(relnavy::kPositive);
    const QColor negativo = QColor::fromRgba(relnavy::kNegativeSoft);
    m_consolidado->setVisible(varios);
    m_resumo->set(QStringLiteral("qtdBarcos"),
                  QString::number(escolhidos.size()) + QStringLiteral(" barcos"));
    // A result equal to Dinheiro() takes the positive colour.
    m_resumo->set(QStringLiteral("resultadoConsolidado"), relDinheiroSinal(resultado),
                  resultado >= Dinheiro() ? positivo : negativo);
    m_resumo->set(QStringLiteral("receita"), relDinheiro(receitas), positivo);
    m_resumo->set(QStringLiteral("despesa"), relDinheiro(despesas), negativo);

    // preencherCartao appends one entry per card, so the list has to start empty on each refill.
    m_cartoes.clear();
    // Rows are asked for between begin() and end() in ranking order, keyed by boat id; novoCartao
    // is handed over to make the card of a boat that has none.
    m_cartoesPorBarco.begin();
    for (int i = 0; i < ranking.size(); ++i)
        preencherCartao(m_cartoesPorBarco.row(ranking[i].id, novoCartao), ranking[i],
                        agregados.value(ranking[i].id), i, varios);
    m_cartoesPorBarco.end();
}

namespace {

// Each entry is the label, the figure's key, whether it is revenue (success colour, else danger)
// and whether it is emphasised. The key is also the row's object name. The loop in novoCartao
// counts to four, so it must follow the size of this table.
const std::tuple<const char*, const char*, bool, bool> kLinhas[] = {
    {"Receitas", "receitas", true, false},
    {"Desp. Variáveis", "despesas_var", false, false},
    {"Desp. Fixas", "despesas_fix", false, false},
    {"Total Despesas", "despesas", false, true}};

} // namespace

// A boat's card, made once: its position (shown with two boats or more), name and result over its figures.
QWidget* RelBarcoComparativo::novoCartao() {
    auto* card = new AppSurfaceCard;
    card->setObjectName(QStringLiteral("barcoResultado"));
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("cabecalho"));
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(14, 12, 14, 10);
    h->setSpacing(10);
    // The badge is made even for a lone boat, since the same card may later need a position;
    // preencherCartao shows or hides it.
    auto* pos = new RelBadge(QString(), 11.5, 6);
    pos->setObjectName(QStringLiteral("posicao"));
    h->addWidget(pos);
    auto* nome = new QLabel;
    nome->setObjectName(QStringLiteral("nome"));
    nome->setFont(appFont(14, QFont::DemiBold));
    // The explicit minimum replaces the label's own, so a long name is squeezed instead of pushing
    // the result out of the card.
    nome->setMinimumWidth(1);
    h->addWidget(nome, 1);
    auto* res = new QLabel;
    res->setObjectName(QStringLiteral("resultado"));
    res->setFont(appFont(14, QFont::Bold));
    h->addWidget(res);
    card->column()->addWidget(header);
    auto* corpo = new QWidget;
    auto* v = new QVBoxLayout(corpo);
    v->setContentsMargins(14, 4, 14, 10);
    v->setSpacing(6);
    for (int k = 0; k < 4; ++k) {
        if (k > 0)
            v->addWidget(new AppDivider(&AppColorsOf::border, 1));
        const auto& [rotulo, chave, receita, enf] = kLinhas[k];
        auto* l = new RelLinhaValor(QString::fromUtf8(rotulo), 12.5, enf);
        l->setObjectName(QLatin1String(chave));
        v->addWidget(l);
    }
    card->column()->addWidget(corpo);
    return card;
}

// The widget must come from novoCartao: the cast is unchecked and the parts are looked up by name.
// A card is reused across refills, so whatever depends on position, mode or theme is set again
// here in both directions, not only when it turns on.
void RelBarcoComparativo::preencherCartao(QWidget* w, const Barco& b, const QMap<QString, Dinheiro>& a,
                                          int posicao, bool varios) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const bool lider = varios && posicao == 0;
    // With three boats, posicao 0 gives "#1" and the leader's mark, and posicao 2 gives "#3". With
    // one boat the position is empty and there is no leader.
    const Cartao cartao{b.nome, varios ? QStringLiteral("#") + QString::number(posicao + 1) : QString(),
                        relDinheiroSinal(a.value(QStringLiteral("resultado"))), lider};
    m_cartoes.append(cartao);

    auto* card = static_cast<AppSurfaceCard*>(w);
    auto* header = card->findChild<QWidget*>(QStringLiteral("cabecalho"));
    // The leader's border in the success colour and its header tinted with it.
    card->setAccent(lider ? header : nullptr, lider ? &AppColorsOf::success : nullptr);
    // On the light face the success green on the leader's tint and the secondary grey on the border colour
    // read under 4.5:1: there the texts take the darker token of their hue.
    const bool claro = !c.isDark();
    auto* pos = card->findChild<RelBadge*>(QStringLiteral("posicao"));
    pos->setVisible(varios);
    pos->setText(cartao.posicao);
    // A lone boat also has posicao 0 and gets these colours, but its badge is hidden.
    if (posicao == 0) {
        QColor t = c.success();
        t.setAlphaF(0.15);
        pos->setCores(t, claro ? c.successText() : c.success());
    } else {
        pos->setCores(c.border(), claro ? c.textPrimary() : c.textSecondary());
    }
    auto* nome = card->findChild<QLabel*>(QStringLiteral("nome"));
    nome->setText(b.nome);
    setTextColor(nome, c.textPrimary());
    auto* res = card->findChild<QLabel*>(QStringLiteral("resultado"));
    res->setText(cartao.resultado);
    const Dinheiro resultado = a.value(QStringLiteral("resultado"));
    setTextColor(res,
                 lider && claro && resultado >= Dinheiro() ? c.successText() : relCorSinal(this, resultado));
    for (const auto& [rotulo, chave, receita, enf] : kLinhas) {
        auto* l = card->findChild<RelLinhaValor*>(QLatin1String(chave));
        l->setValor(relDinheiro(a.value(QLatin1String(chave))), receita ? c.success() : c.danger());
        if (enf)
            l->setCorRotulo(&AppColorsOf::textPrimary);
    }
}

#include "moc_rel_barco_comparativo.cpp"
