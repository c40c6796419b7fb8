/*
 * Shows a trip's income statement: a dark summary on top, one card for each section that has
 * lines, and a dark card with the closing figures. The constructor builds the two dark cards and
 * an empty place for the sections; setDre then passes a changed statement to montar, which fills
 * the figures by name and asks for the sections by title. Each section in turn fills its rows and
 * hands back the texts it showed, which montar records beside the section's total. Sections and
 * rows both go through keyed rows, with requests made between begin() and end().
 */
#include "features/relatorios/presentation/rel_viagem_dre.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_resumo_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_keyed_rows.h"
#include "shared/widgets/app_surface_card.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A line's title and subtitle: a revenue's description; an expense's category over its month, else over its
// description when that says more.
std::pair<QString, QString> textosDoItem(const dre::Item& l, bool receita) {
    // A revenue without a description gets an empty title.
    if (receita)
        return {l.descricao.value_or(QString()), QString()};
    const QString comp = l.competenciaMes.value_or(QString());
    const QString desc = l.descricao.value_or(QString());
    if (!comp.isEmpty())
        return {l.categoria, relFmtMes(comp)};
    // A description equal to the category would repeat the title, so the subtitle stays empty:
    // category "Gelo" with description "Gelo" gives "Gelo" alone, while "Gelo em escama" would
    // show under it.
    return {l.categoria, !desc.isEmpty() && desc != l.categoria ? desc : QString()};
}

// A line of a section: its title (wrapped) over its subtitle, the amount at the right.
QWidget* linhaDaSecao() {
    // Only the frame of the row is made here. The object names given to the three labels are how
    // preencherLinha finds them again, so a name has to change in both places.
    auto* row = new QWidget;
    auto* rh = new QHBoxLayout(row);
    rh->setContentsMargins(14, 10, 14, 10);
    rh->setSpacing(12);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto* lt = new QLabel;
    lt->setObjectName(QStringLiteral("titulo"));
    lt->setFont(appFont(14, QFont::DemiBold, -0.1));
    lt->setWordWrap(true);
    textos->addWidget(lt);
    auto* ls = new QLabel;
    ls->setObjectName(QStringLiteral("sub"));
    ls->setFont(appFont(11.5));
    ls->setWordWrap(true);
    textos->addWidget(ls);
    // The stretch gives the spare width to the texts, which keeps the amount at the right edge.
    rh->addLayout(textos, 1);
    auto* lv = new QLabel;
    lv->setObjectName(QStringLiteral("valor"));
    lv->setFont(appFont(13, QFont::DemiBold));
    rh->addWidget(lv);
    return row;
}

// Writes the texts and colours of a row made by linhaDaSecao. The labels are used without a null
// check, so a row from elsewhere, lacking one of the names, must not be passed.
void preencherLinha(QWidget* row, const QString& titulo, const QString& sub, const QString& valor,
                    const QColor& cor, const AppColorsOf& c) {
    auto* lt = row->findChild<QLabel*>(QStringLiteral("titulo"));
    lt->setText(titulo);
    setTextColor(lt, c.textPrimary());
    auto* ls = row->findChild<QLabel*>(QStringLiteral("sub"));
    ls->setText(sub);
    setTextColor(ls, c.textSecondary());
    // Hidden when empty, so that a line without a subtitle leaves no gap under its title; set on
    // each filling, since the same row may have a subtitle next time.
    ls->setVisible(!sub.isEmpty());
    auto* lv = row->findChild<QLabel*>(QStringLiteral("valor"));
    lv->setText(valor);
    setTextColor(lv, cor);
}

} // namespace

// A section of the statement: its title and total over its lines, kept while the section has lines.
class RelViagemDreSecao final : public QWidget {
public:
    explicit RelViagemDreSecao(int acima) {
        auto* v = new QVBoxLayout(this);
        // The room above the section is its own, so that the section and its room come and go together.
        v->setContentsMargins(0, acima, 0, 0);
        v->setSpacing(0);
        auto* card = new AppSurfaceCard;
        card->setObjectName(QStringLiteral("secao"));
        auto* h = new QHBoxLayout;
        h->setContentsMargins(14, 10, 14, 8);
        m_titulo = new QLabel;
        m_titulo->setFont(appFont(11.5, QFont::Bold));
        m_total = new QLabel;
        m_total->setFont(appFont(13, QFont::Bold));
        h->addWidget(m_titulo);
        h->addStretch();
        h->addWidget(m_total);
        card->column()->addLayout(h);
        card->column()->addWidget(new AppDivider(&AppColorsOf::border, 1));
        auto* linhas = new QWidget;
        auto* lv = new QVBoxLayout(linhas);
        lv->setContentsMargins(0, 0, 0, 0);
        lv->setSpacing(0);
        // The rows get a layout of their own inside the card, so the heading and its rule stay
        // outside what the keyed rows manage.
        m_linhas = AppKeyedRows(lv);
        card->column()->addWidget(linhas);
        card->column()->addSpacing(4);
        v->addWidget(card);
    }

    // Fills the section; answers its lines' texts (title, subtitle, value).
    QList<QStringList> mostrar(const QString& titulo, const QList<dre::Item>& itens, bool receita,
                                 const AppColorsOf& c) {
        // One colour serves the total and the amounts: success for revenues, danger for expenses.
        const QColor cor = receita ? c.success() : c.danger();
        // The section's total is added up from its own lines and not taken from the statement's
        // totals.
        Dinheiro soma;
        for (const dre::Item& l : itens)
            soma += l.valor;
        m_titulo->setText(titulo);
        setTextColor(m_titulo, c.textPrimary());
        m_total->setText(relDinheiro(soma));
        setTextColor(m_total, cor);
        QList<QStringList> textos;
        // Rows are requested in the order they show, with the line's position as key. Three lines
        // give the keys 0, |1, 1, |2, 2: the bar keeps a divider's key apart from that of the line
        // it precedes.
        m_linhas.begin();
        for (int i = 0; i < itens.size(); ++i) {
            const QString n = QString::number(i);
            if (i > 0)
                m_linhas.row(QLatin1Char('|') + n,
                             [] { return new AppDivider(&AppColorsOf::border, 1); });
            const auto [tituloLinha, sub] = textosDoItem(itens[i], receita);
            const QString valor = relDinheiro(itens[i].valor);
            textos.append({tituloLinha, sub, valor});
            // The function only makes the row; its content is written on each pass, so a row that
            // already existed does not keep old texts or colours.
            preencherLinha(m_linhas.row(n, linhaDaSecao), tituloLinha, sub, valor, cor, c);
        }
        m_linhas.end();
        return textos;
    }
    QString totalTexto() const { return m_total->text(); }

private:
    QLabel* m_titulo;
    QLabel* m_total;
    // Starts without a layout and is bound in the constructor once the rows' layout exists;
    // mostrar relies on that.
    AppKeyedRows m_linhas{nullptr};
};

namespace {} // namespace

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
    auto* secoesLayout = new QVBoxLayout(secoes);
    secoesLayout->setContentsMargins(0, 0, 0, 0);
    secoesLayout->setSpacing(0);
    // Bound to a layout between the two dark cards, so sections can come and go without moving
    // around them.
    m_secoes = AppKeyedRows(secoesLayout);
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
    // The closing line stands out from the two above: value at 16 in extra bold, caption at 13 in
    // bold white instead of the default caption colour.
    m_resultadoCard->linha(QStringLiteral("receitaLiquida"), QStringLiteral("RECEITA LÍQUIDA"), 16,
                           QFont::ExtraBold, 13, AppFixed::kWhite, QFont::Bold);
    col->addWidget(m_resultadoCard);
}

// Does nothing when both the statement and the theme's face are those already shown. The face is
// compared too because montar resolves the section colours itself, so the same statement has to be
// filled again after the theme changes.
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

// Refills the whole view. The three headline amounts come from the statement as given: the result
// is not worked out here from revenues and expenses, and a missing amount counts as zero.
void RelViagemDre::montar(const ViagemDre& dre) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const QColor positivo = QColor::fromRgba(relnavy::kPositive);
    const QColor negativo = QColor::fromRgba(relnavy::kNegativeSoft);
    const Dinheiro receitas = dre.totalReceitas.value_or(Dinheiro());
    const Dinheiro despesas = dre.totalDespesas.value_or(Dinheiro());
    const Dinheiro resultado = dre.resultado.value_or(Dinheiro());
    // Zero takes the positive colour, and so does a missing result. The closing card repeats this
    // figure under the same rule, so the two should change together.
    m_resumo->set(QStringLiteral("resultadoViagem"), relDinheiroSinal(resultado),
                  resultado >= Dinheiro() ? positivo : negativo);
    m_resumo->set(QStringLiteral("receita"), relDinheiro(receitas), positivo);
    m_resumo->set(QStringLiteral("despesa"), relDinheiro(despesas), negativo);
    m_resultadoCard->set(QStringLiteral("resReceitas"), relDinheiro(receitas), positivo);
    m_resultadoCard->set(QStringLiteral("resDespesas"), relDinheiro(despesas), negativo);
    m_resultadoCard->set(QStringLiteral("receitaLiquida"), relDinheiroSinal(resultado),
                         resultado >= Dinheiro() ? positivo : negativo);

    // Emptied first, so a section that has lost its lines does not linger in these records.
    m_secoesMostradas.clear();
    m_linhas.clear();
    // Title, lines, whether they are revenues, and the room above, in the order shown. The
    // pointers refer into dre and are used only within this call.
    const std::tuple<const char*, const QList<dre::Item>*, bool, int> secoes[] = {
        {"Despesas Variáveis", &dre.valores.despesasVariaveis, false, 10},
        {"Despesas Fixas", &dre.valores.despesasFixas, false, 8},
        {"Receitas", &dre.valores.receitas, true, 8}};
    m_secoes.begin();
    for (const auto& [tituloC, itens, receita, acima] : secoes) {
        // An empty section is not requested at all, so it gets neither a card nor a record.
        if (itens->isEmpty())
            continue;
        const QString titulo = QString::fromUtf8(tituloC);
        // The title is the key, so the titles must differ from one another. The room above is
        // fixed when the section is made; acima is captured by an initializer because C++17 does
        // not let a lambda capture a structured binding directly.
        auto* secao =
            m_secoes.row<RelViagemDreSecao>(titulo, [acima = acima] { return new RelViagemDreSecao(acima); });
        // The total is read after mostrar has set it, so these two steps cannot be swapped.
        m_linhas.insert(titulo, secao->mostrar(titulo, *itens, receita, c));
        m_secoesMostradas.append({titulo, secao->totalTexto()});
    }
    m_secoes.end();
}

#include "moc_rel_viagem_dre.cpp"
