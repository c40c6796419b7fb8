#include "features/relatorios/presentation/rel_viagem_dre.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_resumo_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_surface_card.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A line's title and subtitle: a revenue's description; an expense's category over its month, else over its
// description when that says more.
std::pair<QString, QString> textosDoItem(const dre::Item& l, bool receita) {
    if (receita)
        return {l.descricao.value_or(QString()), QString()};
    const QString comp = l.competenciaMes.value_or(QString());
    const QString desc = l.descricao.value_or(QString());
    if (!comp.isEmpty())
        return {l.categoria, relFmtMes(comp)};
    return {l.categoria, !desc.isEmpty() && desc != l.categoria ? desc : QString()};
}

// A line of a section: its title (wrapped) over its subtitle, the amount at the right.
QWidget* linhaDaSecao(const QString& titulo, const QString& sub, const QString& valor, const QColor& cor,
                      const AppColorsOf& c) {
    auto* row = new QWidget;
    auto* rh = new QHBoxLayout(row);
    rh->setContentsMargins(14, 10, 14, 10);
    rh->setSpacing(12);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto* lt = new QLabel(titulo);
    lt->setFont(appFont(14, QFont::DemiBold, -0.1));
    lt->setWordWrap(true);
    setTextColor(lt, c.textPrimary());
    textos->addWidget(lt);
    if (!sub.isEmpty()) {
        auto* ls = new QLabel(sub);
        ls->setFont(appFont(11.5));
        ls->setWordWrap(true);
        setTextColor(ls, c.textSecondary());
        textos->addWidget(ls);
    }
    rh->addLayout(textos, 1);
    auto* lv = new QLabel(valor);
    lv->setFont(appFont(13, QFont::DemiBold));
    setTextColor(lv, cor);
    rh->addWidget(lv);
    return row;
}

} // namespace

RelViagemDre::RelViagemDre(QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_resumo = new RelResumoCard;
    m_resumo->setObjectName(QStringLiteral("headerNavy"));
    m_resumo->manchete(QStringLiteral("Resultado da viagem"), QStringLiteral("resultadoViagem"));
    m_resumo->espaco(10);
    m_resumo->colunas({{QStringLiteral("receita"), QStringLiteral("Receita Total")},
                       {QStringLiteral("despesa"), QStringLiteral("Despesa Total")}});
    col->addWidget(m_resumo);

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
    m_resultadoCard->linha(QStringLiteral("receitaLiquida"), QStringLiteral("RECEITA LÍQUIDA"), 16,
                           QFont::ExtraBold, 13, 0xFFFFFFFF, QFont::Bold);
    col->addWidget(m_resultadoCard);
}

void RelViagemDre::setDre(const ViagemDre& dre) {
    const int face = AppColorsCtx::col(this).face();
    if (m_mostrado == dre && face == m_face)
        return;
    m_mostrado = dre;
    m_face = face;
    montar(dre);
}

QString RelViagemDre::resultadoTexto() const {
    return m_resumo->valor(QStringLiteral("resultadoViagem"));
}

QString RelViagemDre::receitaTexto() const {
    return m_resumo->valor(QStringLiteral("receita"));
}

QString RelViagemDre::despesaTexto() const {
    return m_resumo->valor(QStringLiteral("despesa"));
}

QString RelViagemDre::liquidaTexto() const {
    return m_resultadoCard->valor(QStringLiteral("receitaLiquida"));
}

void RelViagemDre::montar(const ViagemDre& dre) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const QColor positivo = QColor::fromRgba(relnavy::kPositive);
    const QColor negativo = QColor::fromRgba(relnavy::kNegativeSoft);
    const Dinheiro receitas = dre.totalReceitas.value_or(Dinheiro());
    const Dinheiro despesas = dre.totalDespesas.value_or(Dinheiro());
    const Dinheiro resultado = dre.resultado.value_or(Dinheiro());
    m_resumo->set(QStringLiteral("resultadoViagem"), relDinheiroSinal(resultado),
                  resultado >= Dinheiro() ? positivo : negativo);
    m_resumo->set(QStringLiteral("receita"), relDinheiro(receitas), positivo);
    m_resumo->set(QStringLiteral("despesa"), relDinheiro(despesas), negativo);
    m_resultadoCard->set(QStringLiteral("resReceitas"), relDinheiro(receitas), positivo);
    m_resultadoCard->set(QStringLiteral("resDespesas"), relDinheiro(despesas), negativo);
    m_resultadoCard->set(QStringLiteral("receitaLiquida"), relDinheiroSinal(resultado),
                         resultado >= Dinheiro() ? positivo : negativo);

    deleteLayoutItems(m_secoes);
    m_secoesMostradas.clear();
    m_linhas.clear();
    const std::tuple<const char*, const QList<dre::Item>*, bool, int> secoes[] = {
        {"Despesas Variáveis", &dre.valores.despesasVariaveis, false, 10},
        {"Despesas Fixas", &dre.valores.despesasFixas, false, 8},
        {"Receitas", &dre.valores.receitas, true, 8}};
    for (const auto& [tituloC, itens, receita, acima] : secoes) {
        const QList<dre::Item>& linhas = *itens;
        if (linhas.isEmpty())
            continue;
        const QString titulo = QString::fromUtf8(tituloC);
        const QColor cor = receita ? c.success() : c.danger();
        Dinheiro soma;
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
        m_secoesMostradas.append({titulo, total->text()});
        for (int i = 0; i < linhas.size(); ++i) {
            const dre::Item& l = linhas[i];
            if (i > 0)
                card->column()->addWidget(new AppDivider(&AppColorsOf::border, 1));
            const auto [tituloLinha, sub] = textosDoItem(l, receita);
            const QString valor = relDinheiro(l.valor);
            m_linhas[titulo].append({tituloLinha, sub, valor});
            card->column()->addWidget(linhaDaSecao(tituloLinha, sub, valor, cor, c));
        }
        card->column()->addSpacing(4);
        m_secoes->addWidget(card);
    }
}

#include "moc_rel_viagem_dre.cpp"
