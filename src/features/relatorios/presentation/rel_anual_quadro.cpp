#include "features/relatorios/presentation/rel_anual_quadro.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_linha_valor.h"
#include "features/relatorios/presentation/rel_secao_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* blocos(QVBoxLayout** layout) {
    auto* box = new QWidget;
    *layout = new QVBoxLayout(box);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(0);
    return box;
}

} // namespace

RelAnualQuadro::RelAnualQuadro(QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new RelSecaoCard(QStringLiteral("Resumo anual"), blocos(&m_resumoAnual)));
    m_receptoresBox = new QWidget;
    auto* rb = new QVBoxLayout(m_receptoresBox);
    rb->setContentsMargins(0, 12, 0, 0);
    rb->addWidget(new RelSecaoCard(QStringLiteral("Divisão dos receptores"), blocos(&m_receptoresLista)));
    col->addWidget(m_receptoresBox);
}

void RelAnualQuadro::setLinhas(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo,
                               const QList<AcertoReceptor>& receptores) {
    const int face = AppColorsCtx::col(this).face();
    const QList<RelLinhaAnual> todas = anos + resumo;
    if (m_montado && todas == m_linhas && receptores == m_receptores && face == m_face)
        return;
    m_linhas = todas;
    m_receptores = receptores;
    m_face = face;
    m_montado = true;
    montar(anos, resumo);
}

QString RelAnualQuadro::textoDe(const QString& linha, const QString& metrica) const {
    return m_textos.value(linha + QLatin1Char('|') + metrica);
}

namespace {

// A block of lines inside a section card.
QVBoxLayout* bloco(QVBoxLayout* destino) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(14, 10, 14, 10);
    v->setSpacing(4);
    destino->addWidget(w);
    return v;
}

Dinheiro valorDoReceptor(const RelLinhaAnual& l, int i) {
    return i < l.receptores.size() ? l.receptores[i] : Dinheiro();
}

} // namespace

void RelAnualQuadro::linha(QVBoxLayout* v, const QString& dono, const QString& rotulo, Dinheiro valor,
                           const QColor& cor, bool enfatizada) {
    const AppColorsOf c = AppColorsCtx::col(this);
    auto* l = new RelLinhaValor(rotulo, 12.5, enfatizada);
    l->setValor(relDinheiro(valor), cor);
    l->setCorRotulo(enfatizada ? c.textPrimary() : c.textSecondary());
    v->addWidget(l);
    m_textos.insert(dono + QLatin1Char('|') + rotulo, relDinheiro(valor));
}

void RelAnualQuadro::montar(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo) {
    m_textos.clear();
    montarAnos(anos, resumo);
    montarReceptores(anos, resumo);
}

void RelAnualQuadro::montarAnos(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    deleteLayoutItems(m_resumoAnual);
    for (int i = 0; i < anos.size(); ++i) {
        const RelLinhaAnual& a = anos[i];
        if (i > 0)
            m_resumoAnual->addWidget(new AppDivider(&AppColorsOf::border, 1));
        QVBoxLayout* v = bloco(m_resumoAnual);
        auto* topo = new RelLinhaValor(a.label, 14, true);
        topo->setCorRotulo(c.textPrimary());
        topo->setValor(relDinheiro(a.receitas), c.success());
        v->addWidget(topo);
        m_textos.insert(a.label + QStringLiteral("|Receitas"), relDinheiro(a.receitas));
        linha(v, a.label, QStringLiteral("Despesas"), a.despesas, c.danger(), false);
        linha(v, a.label, QStringLiteral("TT"), a.tt, relCorSinal(this, a.tt), false);
        linha(v, a.label, QStringLiteral("Tripulação"), a.tripulacao, relCorSinal(this, a.tripulacao), false);
        linha(v, a.label, QStringLiteral("LL"), a.ll, relCorSinal(this, a.ll), false);
    }
    m_resumoAnual->addWidget(new AppDivider(&AppColorsOf::border, 2));
    for (int i = 0; i < resumo.size(); ++i) {
        const RelLinhaAnual& t = resumo[i];
        if (i > 0)
            m_resumoAnual->addWidget(new AppDivider(&AppColorsOf::border, 1));
        QVBoxLayout* v = bloco(m_resumoAnual);
        auto* titulo = new QLabel(t.label);
        titulo->setFont(appFont(13, QFont::Bold));
        setTextColor(titulo, c.textPrimary());
        v->addWidget(titulo);
        linha(v, t.label, QStringLiteral("Receitas"), t.receitas, c.success(), true);
        linha(v, t.label, QStringLiteral("Despesas"), t.despesas, c.danger(), true);
        linha(v, t.label, QStringLiteral("TT"), t.tt, relCorSinal(this, t.tt), true);
        linha(v, t.label, QStringLiteral("Tripulação"), t.tripulacao, relCorSinal(this, t.tripulacao), false);
        linha(v, t.label, QStringLiteral("LL"), t.ll, relCorSinal(this, t.ll), true);
    }
}

void RelAnualQuadro::montarReceptores(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    deleteLayoutItems(m_receptoresLista);
    m_receptoresBox->setVisible(!m_receptores.isEmpty());
    for (int r = 0; r < m_receptores.size(); ++r) {
        if (r > 0)
            m_receptoresLista->addWidget(new AppDivider(&AppColorsOf::border, 1));
        QVBoxLayout* v = bloco(m_receptoresLista);
        const QString nome = m_receptores[r].usuario;
        auto* topo = new RelLinhaValor(nome, 14, true);
        topo->setCorRotulo(c.textPrimary());
        const Dinheiro total = valorDoReceptor(resumo[0], r);
        topo->setValor(relDinheiro(total), relCorSinal(this, total));
        v->addWidget(topo);
        m_textos.insert(nome + QStringLiteral("|Acumulado"), relDinheiro(total));
        auto* pct = new QLabel(m_receptores[r].pct + QStringLiteral("% do lado dono"));
        pct->setFont(appFont(11.5));
        setTextColor(pct, c.textSecondary());
        v->addWidget(pct);
        for (const RelLinhaAnual& a : anos)
            linha(v, nome, a.label, valorDoReceptor(a, r), relCorSinal(this, valorDoReceptor(a, r)), false);
        v->addWidget(new AppDivider(&AppColorsOf::border, 1));
        for (int k : {1, 2})
            linha(v, nome, resumo[k].label, valorDoReceptor(resumo[k], r),
                  relCorSinal(this, valorDoReceptor(resumo[k], r)), false);
    }
}

#include "moc_rel_anual_quadro.cpp"
