/*
 * Draws the annual report's two sections from lines already computed: one card with a block per
 * year and per summary line, another with a block per receiver. setLinhas() compares the new data
 * and the face with what was last drawn and goes on to montar() only on a difference. Each fill
 * walks the keyed rows between begin() and end(): a builder makes a block's labels, and the code
 * after it sets the values, so a block kept from an earlier fill gets fresh figures too. Lines are
 * found again inside their block by object name, so builders and fills must agree on those names.
 * The formatted values also go into m_textos, which textoDe() reads.
 */
#include "features/relatorios/presentation/rel_anual_quadro.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_linha_valor.h"
#include "features/relatorios/presentation/rel_secao_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_keyed_rows.h"
#include "shared/widgets/text_token.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Gives back two things: the box as the result and its layout through `layout`. The box has no
// parent yet, so the caller must hand it to a widget that takes it.
QWidget* blocos(QVBoxLayout** layout) {
    auto* box = new QWidget;
    *layout = new QVBoxLayout(box);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(0);
    return box;
}

} // namespace

// The keyed rows can only be made after the card, because blocos() sets the layout pointer while
// the card's arguments are evaluated; until then it is null.
RelAnualQuadro::RelAnualQuadro(QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QVBoxLayout* anuais = nullptr;
    col->addWidget(new RelSecaoCard(QStringLiteral("Resumo anual"), blocos(&anuais)));
    m_blocosAnuais = AppKeyedRows(anuais);
    // The 12 px gap above the second card belongs to this wrapper, so hiding the wrapper removes
    // the gap together with the card.
    m_receptoresBox = new QWidget;
    auto* rb = new QVBoxLayout(m_receptoresBox);
    rb->setContentsMargins(0, 12, 0, 0);
    QVBoxLayout* receptores = nullptr;
    rb->addWidget(new RelSecaoCard(QStringLiteral("Divisão dos receptores"), blocos(&receptores)));
    m_blocosReceptores = AppKeyedRows(receptores);
    col->addWidget(m_receptoresBox);
}

// The members are stored before montar() runs because montarReceptores() reads m_receptores, not a
// parameter.
void RelAnualQuadro::setLinhas(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo,
                               const QList<AcertoReceptor>& receptores) {
    // Colours are resolved during a fill, so the same figures under another face still need a new
    // one.
    const int face = AppColorsCtx::col(this).face();
    const QList<RelLinhaAnual> todas = anos + resumo;
    // m_montado forces the first fill even when the incoming lists equal the empty members.
    if (m_montado && todas == m_linhas && receptores == m_receptores && face == m_face)
        return;
    m_linhas = todas;
    m_receptores = receptores;
    m_face = face;
    m_montado = true;
    montar(anos, resumo);
}

// The key is the line's label, a bar and the metric, as in "2024|Tripulação"; a pair that was not
// shown gives an empty string.
QString RelAnualQuadro::textoDe(const QString& linha, const QString& metrica) const {
    return m_textos.value(linha + QLatin1Char('|') + metrica);
}

// A block of lines inside a section card, made once for its key; a receiver's block keeps its year lines
// by year.
class RelAnualBloco final : public QWidget {
public:
    RelAnualBloco() {
        m_v = new QVBoxLayout(this);
        m_v->setContentsMargins(14, 10, 14, 10);
        m_v->setSpacing(4);
    }
    QVBoxLayout* v() const { return m_v; }
    // The label doubles as the object name by which RelAnualQuadro::linha() finds the line later.
    // The line goes into `onde` when one is given, otherwise into the block's own layout.
    RelLinhaValor* linha(const QString& rotulo, qreal size, bool enfatizada, QVBoxLayout* onde = nullptr) {
        auto* l = new RelLinhaValor(rotulo, size, enfatizada);
        l->setObjectName(rotulo);
        if (enfatizada)
            l->setCorRotulo(&AppColorsOf::textPrimary);
        (onde ? onde : m_v)->addWidget(l);
        return l;
    }
    AppKeyedRows& anos() { return m_anos; }
    // Only the receivers' blocks call this; in the others m_anos keeps its null layout and must
    // not be filled.
    void setAnos(QVBoxLayout* layout) { m_anos = AppKeyedRows(layout); }

private:
    QVBoxLayout* m_v;
    AppKeyedRows m_anos{nullptr};
};

namespace {

// A line may carry fewer shares than there are receivers; an index past its list reads as a zero
// amount.
Dinheiro valorDoReceptor(const RelLinhaAnual& l, int i) {
    return i < l.receptores.size() ? l.receptores[i] : Dinheiro();
}

// These texts are both the visible labels and the object names, so they must stay equal to the
// literals montarAnos() passes to linha(). "Receitas" must stay first: the year blocks start at
// index 1 because their heading line already shows the receipts.
const QString kMetricas[] = {QStringLiteral("Receitas"), QStringLiteral("Despesas"), QStringLiteral("TT"),
                             QStringLiteral("Tripulação"), QStringLiteral("LL")};

} // namespace

// The block's builder must have made a line with this very label, since the widget found is used
// directly.
void RelAnualQuadro::linha(QWidget* bloco, const QString& dono, const QString& rotulo, Dinheiro valor,
                           const QColor& cor) {
    auto* l = bloco->findChild<RelLinhaValor*>(rotulo);
    l->setValor(relDinheiro(valor), cor);
    m_textos.insert(dono + QLatin1Char('|') + rotulo, relDinheiro(valor));
}

// The texts are cleared first, so a year or receiver that left the report no longer answers in
// textoDe().
void RelAnualQuadro::montar(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo) {
    m_textos.clear();
    montarAnos(anos, resumo);
    montarReceptores(anos, resumo);
}

// One pass over the rows from top to bottom: the years with thin dividers between them, a thicker
// divider, then the summary blocks.
void RelAnualQuadro::montarAnos(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_blocosAnuais.begin();
    for (int i = 0; i < anos.size(); ++i) {
        const RelLinhaAnual& a = anos[i];
        // The divider is keyed by the year below it, and the leading bar keeps it apart from that
        // year's block: "|ano2024" beside "ano2024". The first year has none.
        if (i > 0)
            m_blocosAnuais.row(QStringLiteral("|ano") + a.label,
                               [] { return new AppDivider(&AppColorsOf::border, 1); });
        QWidget* bloco = m_blocosAnuais.row(QStringLiteral("ano") + a.label, [&a] {
            auto* b = new RelAnualBloco;
            // The heading is renamed from its label to "topo", the fixed name under which the fill
            // looks it up.
            b->linha(a.label, 14, true)->setObjectName(QStringLiteral("topo"));
            for (int k = 1; k < 5; ++k)
                b->linha(kMetricas[k], 12.5, false);
            return b;
        });
        bloco->findChild<RelLinhaValor*>(QStringLiteral("topo"))
            ->setValor(relDinheiro(a.receitas), c.success());
        // Stored by hand because the heading is labelled with the year; linha() would look for a
        // line called "Receitas", which a year block does not have.
        m_textos.insert(a.label + QStringLiteral("|Receitas"), relDinheiro(a.receitas));
        linha(bloco, a.label, QStringLiteral("Despesas"), a.despesas, c.danger());
        linha(bloco, a.label, QStringLiteral("TT"), a.tt, relCorSinal(this, a.tt));
        linha(bloco, a.label, QStringLiteral("Tripulação"), a.tripulacao, relCorSinal(this, a.tripulacao));
        linha(bloco, a.label, QStringLiteral("LL"), a.ll, relCorSinal(this, a.ll));
    }
    m_blocosAnuais.row(QStringLiteral("fim"), [] { return new AppDivider(&AppColorsOf::border, 2); });
    for (int i = 0; i < resumo.size(); ++i) {
        const RelLinhaAnual& t = resumo[i];
        if (i > 0)
            m_blocosAnuais.row(QStringLiteral("|resumo") + t.label,
                               [] { return new AppDivider(&AppColorsOf::border, 1); });
        // The "resumo" prefix keeps the summary keys apart from the "ano" keys in the same set of
        // rows.
        QWidget* bloco = m_blocosAnuais.row(QStringLiteral("resumo") + t.label, [&t] {
            auto* b = new RelAnualBloco;
            auto* titulo = new QLabel(t.label);
            titulo->setObjectName(QStringLiteral("titulo"));
            titulo->setFont(appFont(13, QFont::Bold));
            setTextToken(titulo, &AppColorsOf::textPrimary);
            b->v()->addWidget(titulo);
            // Here all five metrics get a line, since the heading is a plain title without a
            // value; only the crew line is not emphasised.
            for (const QString& m : kMetricas)
                b->linha(m, 12.5, m != QStringLiteral("Tripulação"));
            return b;
        });
        linha(bloco, t.label, QStringLiteral("Receitas"), t.receitas, c.success());
        linha(bloco, t.label, QStringLiteral("Despesas"), t.despesas, c.danger());
        linha(bloco, t.label, QStringLiteral("TT"), t.tt, relCorSinal(this, t.tt));
        linha(bloco, t.label, QStringLiteral("Tripulação"), t.tripulacao, relCorSinal(this, t.tripulacao));
        linha(bloco, t.label, QStringLiteral("LL"), t.ll, relCorSinal(this, t.ll));
    }
    m_blocosAnuais.end();
}

// `resumo` must hold the accumulated line, the yearly average and the monthly average in that
// order, as they are read by position. Receiver r of m_receptores is matched to share r of each
// line.
void RelAnualQuadro::montarReceptores(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo) {
    // With no receivers the card is hidden, and the pass below still runs without adding a row.
    m_receptoresBox->setVisible(!m_receptores.isEmpty());
    m_blocosReceptores.begin();
    for (int r = 0; r < m_receptores.size(); ++r) {
        const QString nome = m_receptores[r].usuario;
        if (r > 0)
            m_blocosReceptores.row(QLatin1Char('|') + nome,
                                   [] { return new AppDivider(&AppColorsOf::border, 1); });
        // The averages' lines carry their names from the figures: a block is kept while they are the same.
        const QString chave = nome + QChar(0x1f) + resumo[1].label + QChar(0x1f) + resumo[2].label;
        auto* bloco = m_blocosReceptores.row<RelAnualBloco>(chave, [&] {
            auto* b = new RelAnualBloco;
            b->linha(nome, 14, true)->setObjectName(QStringLiteral("topo"));
            auto* pct = new QLabel;
            pct->setObjectName(QStringLiteral("pct"));
            pct->setFont(appFont(11.5));
            setTextToken(pct, &AppColorsOf::textSecondary);
            b->v()->addWidget(pct);
            // The year lines have a box of their own, so they can change in number while the
            // divider and the averages stay below them.
            auto* anosBox = new QWidget;
            anosBox->setObjectName(QStringLiteral("anos"));
            auto* anosLayout = new QVBoxLayout(anosBox);
            anosLayout->setContentsMargins(0, 0, 0, 0);
            // Copies the block's spacing so the nested year lines sit as far apart as the lines
            // around them.
            anosLayout->setSpacing(b->v()->spacing());
            b->setAnos(anosLayout);
            b->v()->addWidget(anosBox);
            b->v()->addWidget(new AppDivider(&AppColorsOf::border, 1));
            for (int k : {1, 2})
                b->linha(resumo[k].label, 12.5, false);
            return b;
        });
        const Dinheiro total = valorDoReceptor(resumo[0], r);
        bloco->findChild<RelLinhaValor*>(QStringLiteral("topo"))
            ->setValor(relDinheiro(total), relCorSinal(this, total));
        m_textos.insert(nome + QStringLiteral("|Acumulado"), relDinheiro(total));
        bloco->findChild<QLabel*>(QStringLiteral("pct"))
            ->setText(m_receptores[r].pct + QStringLiteral("% do lado dono"));
        auto* anosBox = bloco->findChild<QWidget*>(QStringLiteral("anos"));
        anosBox->setVisible(!anos.isEmpty());
        // A second pass nested in the receiver's row: each block holds its own year rows, so the
        // same year label can appear under several receivers.
        bloco->anos().begin();
        for (const RelLinhaAnual& a : anos) {
            auto* l = bloco->anos().row<RelLinhaValor>(a.label, [&a] {
                auto* l = new RelLinhaValor(a.label, 12.5, false);
                l->setObjectName(a.label);
                return l;
            });
            l->setValor(relDinheiro(valorDoReceptor(a, r)), relCorSinal(this, valorDoReceptor(a, r)));
            m_textos.insert(nome + QLatin1Char('|') + a.label, relDinheiro(valorDoReceptor(a, r)));
        }
        bloco->anos().end();
        // The labels come from the same two summary lines the builder used, and they are part of
        // the block's key, so the lookup by name finds them in a kept block as well.
        for (int k : {1, 2})
            linha(bloco, nome, resumo[k].label, valorDoReceptor(resumo[k], r),
                  relCorSinal(this, valorDoReceptor(resumo[k], r)));
    }
    m_blocosReceptores.end();
}

#include "moc_rel_anual_quadro.cpp"
