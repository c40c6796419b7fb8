/*
 * Shows one trip's income statement as two bordered tables, expenses then revenue, above a navy
 * summary with the net result. The functions in dre turn sections into printed lines with a
 * running balance, and DreTabela writes those lines into keyed rows that it fills again on later
 * passes. Control starts in DreScreen::render, which watches the trip and its statement, sets the
 * subtitle and calls fill when the values differ from those in m_mostrado. fill makes the tables
 * and the summary on its first call and afterwards just hands them new figures and colours. A
 * theme or width change clears m_mostrado, so that equal values are drawn again in the new
 * colours.
 */
#include "features/financeiro/presentation/resultados/dre_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_keyed_rows.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/widget_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

namespace dre {

// The test is strict, so zero prints the dash too. The dash hides an amount but not its effect: an
// expense of -10 shows "—" while linhas still raises the balance by 10.
QString valorTexto(Dinheiro valor) {
    return valor > Dinheiro() ? fmtBrlPrefixed(valor) : QStringLiteral("—");
}

QString saldoTexto(Dinheiro saldo) {
    return fmtBrlSigned(saldo);
}

// The balance starts at zero once for the whole list and is not reset between sections. Variable
// expenses of 100 and 50 followed by a fixed one of 30 give -100, -150 and -180. A section without
// items adds no line, and its index is simply absent from the result.
QList<Linha> linhas(const QList<Secao>& secoes) {
    QList<Linha> out;
    Dinheiro saldo;
    for (int s = 0; s < secoes.size(); ++s) {
        for (const Item& item : secoes[s].itens) {
            // Revenue adds and expenses subtract, whatever the sign the service gave the line.
            saldo += secoes[s].tipo == Tipo::Receita ? item.valor : -item.valor;
            // The index s ties the line to its section, so preencher can split the flat list again
            // even when two sections share a title.
            out.append({s, item, secoes[s].tipo, saldo, valorTexto(item.valor), saldoTexto(saldo)});
        }
    }
    return out;
}

// The lines are not summed here, so the result follows the two totals even if a table's last
// balance differs from them. Totals of 500 and 180 give 320.
Dinheiro liquido(const Valores& v) {
    return v.totalReceitas - v.totalDespesas;
}

// The missing trip is tested first, so a number passed without a trip id is ignored.
QString subtitulo(const std::optional<QString>& viagemId, std::optional<qint64> numero) {
    if (!viagemId)
        return QStringLiteral("Nenhuma viagem selecionada");
    if (!numero)
        return QStringLiteral("Carregando viagem...");
    return QStringLiteral("Viagem ") + QString::number(*numero);
}

} // namespace dre

namespace {

constexpr int kLargura = 1200;
// These two widths are the least the amount columns take; preencher widens them when a text needs
// more.
constexpr int kColunaValor = 80;
constexpr int kColunaSaldo = 72;
const QColor kNavy = appFixed(AppFixed::kStatementNavy);
const QColor kNavyTexto = appFixed(AppFixed::kOnNavyCaption);
const QColor kLiquidoPositivo = appFixed(AppFixed::kOnNavyPositive);
const QColor kLiquidoNegativo = appFixed(AppFixed::kOnNavyNegativeStrong);

// The label has no parent until a layout takes it. The object name is how preencherRotulo finds it
// later, so a label built without one keeps its first text. Rows that are coloured on each fill
// pass an invalid QColor() here as a placeholder.
QLabel* rotulo(const QString& texto, const QFont& fonte, const QColor& cor, const char* nome = nullptr) {
    auto* l = new QLabel(texto);
    l->setFont(fonte);
    setTextColor(l, cor);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

// A label of a kept row filled again: its text and colour, its width when it keeps a column's.
void preencherRotulo(QWidget* dono, const char* nome, const QString& texto, const QColor& cor,
                     int largura = 0) {
    // The search goes through all descendants of dono, so labels inside nested layouts are found.
    // The name has to be one that the row's builder gave to a label, because the pointer is used
    // at once.
    auto* l = dono->findChild<QLabel*>(QLatin1String(nome));
    l->setText(texto);
    setTextColor(l, cor);
    // A width of 0, the default, leaves the label to the layout, as for the category, the
    // description and the totals.
    if (largura > 0)
        l->setFixedWidth(largura);
}

// Sets a style sheet only when it differs: setting one polishes the widget and its children again.
void estilo(QWidget* w, const QString& folha) {
    if (w->styleSheet() != folha)
        w->setStyleSheet(folha);
}

// Both the first build and every refill take the sheet from here, so an unchanged colour gives an
// identical text and estilo can skip it.
QString folhaDaRegua(const QColor& cor) {
    return QStringLiteral("background: %1; border: none;").arg(cor.name());
}

QFrame* regua(const QColor& cor, int espessura) {
    auto* r = new QFrame;
    r->setFixedHeight(espessura);
    r->setStyleSheet(folhaDaRegua(cor));
    return r;
}

// Builds an empty row; preencher then supplies its texts, colours and column widths through the
// four object names. The account column has the stretch factor and takes the spare width, which
// keeps the two fixed-width amount columns lined up from row to row.
QWidget* linhaDaTabela() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("linha"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(14, 8, 14, 8);
    auto* conta = new QVBoxLayout;
    conta->setSpacing(2);
    conta->addWidget(rotulo(QString(), appFont(13, QFont::Medium), QColor(), "categoria"));
    conta->addWidget(rotulo(QString(), appFont(11.5), QColor(), "descricao"));
    h->addLayout(conta, 1);
    h->addWidget(rotulo(QString(), appFont(13), QColor(), "valor"));
    auto* saldo = rotulo(QString(), appFont(13), QColor(), "saldo");
    saldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(saldo);
    return row;
}

} // namespace

// A bordered table of sections with one running balance, then the statement's own total. Built once; each
// fill gives its kept rows their texts and colours (a reload, the theme, the window's width), so nothing
// in it is made again while the statement keeps its lines.
class DreTabela final : public QFrame {
public:
    // The name is kept as well as set, because preencher writes it into the style sheet selector
    // that limits the border to this frame.
    explicit DreTabela(const QString& nome) : m_nome(nome) {
        setObjectName(nome);
        auto* layout = new QVBoxLayout(this);
        // One pixel on each side keeps the rows from covering the 1px border drawn by the style
        // sheet.
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(0);
        // The member starts with a null layout, since the layout is made in this body. It must get
        // the real one before the first preencher.
        m_rows = AppKeyedRows(layout);
    }

    // Fills the table from top to bottom: heading, then for each section its caption and its
    // lines, then a thick rule and the total. Rows are asked for by keys made of positions, not
    // contents, so a line whose amount changed keeps its key and gets a new text. All requests
    // must fall between begin() and end().
    void preencher(const AppColorsOf& c, const QList<dre::Secao>& secoes, const QString& totalRotulo,
                   Dinheiro total, const QColor& totalCor) {
        estilo(this,
               QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                   .arg(m_nome, c.surfaceRaised().name(), c.border().name()));
        const QList<dre::Linha> todas = dre::linhas(secoes);
        // The columns keep their widths down the table and widen for the longest amount they hold.
        const QFontMetrics fm(appFont(13));
        int larguraValor = kColunaValor, larguraSaldo = kColunaSaldo;
        for (const dre::Linha& l : todas) {
            // The amounts are measured in the 13 font their labels use. A text 95 wide gives a
            // column of 103, while one 60 wide would give 68 and leaves the minimum of 80 in
            // place. The maximum runs over all sections, so they share the same columns.
            larguraValor = std::max(larguraValor, fm.horizontalAdvance(l.valorTexto) + 8);
            larguraSaldo = std::max(larguraSaldo, fm.horizontalAdvance(l.saldoTexto) + 4);
        }
        m_rows.begin();
        // The heading takes its word from the first section, so the sections of one table should
        // share a type. For an empty list value(0) returns a default Secao, which reads as an
        // expense.
        cabecalho(c, secoes.value(0).tipo, larguraValor, larguraSaldo);
        const QFont pequenaNegrito = appFont(11.5, QFont::Bold);
        // Runs on across sections, which works because linhas emits its lines in section order.
        // With sections of two and three lines, the first takes positions 0 and 1 and the second 2
        // to 4, while i starts again at 0 for the keys.
        int proxima = 0;
        for (int s = 0; s < secoes.size(); ++s) {
            const QString chave = QString::number(s);
            auto* legenda = m_rows.row<QLabel>(QStringLiteral("secao") + chave, [&] {
                auto* l = rotulo(QString(), pequenaNegrito, QColor(), "secao");
                l->setContentsMargins(14, 10, 14, 6);
                return l;
            });
            legenda->setText(secoes[s].titulo);
            setTextColor(legenda, c.textMuted());
            for (int i = 0; proxima < todas.size() && todas[proxima].secao == s; ++proxima, ++i) {
                const dre::Linha& linha = todas[proxima];
                const QString chaveLinha = chave + QLatin1Char(':') + QString::number(i);
                estilo(
                    m_rows.row(QStringLiteral("regua") + chaveLinha, [&] { return regua(c.divider(), 1); }),
                    folhaDaRegua(c.divider()));
                QWidget* row = m_rows.row(QStringLiteral("linha") + chaveLinha, linhaDaTabela);
                preencherRotulo(row, "categoria", linha.item.categoria, c.textPrimary());
                preencherRotulo(row, "descricao", linha.item.descricao.value_or(QString()), c.textMuted());
                // The row may have served a line with a description before, so visibility is set
                // both ways. Hiding the label also removes the gap an empty second line would
                // leave.
                row->findChild<QLabel*>(QStringLiteral("descricao"))
                    ->setVisible(linha.item.descricao.has_value());
                // The colour here comes from the line's type and not from its sign, so an expense
                // that prints the dash is still in the danger colour.
                preencherRotulo(row, "valor", linha.valorTexto,
                                linha.tipo == dre::Tipo::Receita ? c.success() : c.danger(), larguraValor);
                // The balance is coloured by its sign instead, and exactly zero counts as
                // positive.
                preencherRotulo(row, "saldo", linha.saldoTexto,
                                linha.saldo >= Dinheiro() ? c.success() : c.danger(), larguraSaldo);
            }
        }
        estilo(m_rows.row(QStringLiteral("fim"), [&] { return regua(c.border(), 2); }),
               folhaDaRegua(c.border()));
        QWidget* totalRow = m_rows.row(QStringLiteral("total"), [] {
            auto* w = new QWidget;
            auto* t = new QHBoxLayout(w);
            t->setContentsMargins(14, 10, 14, 10);
            t->addWidget(rotulo(QString(), appFont(13, QFont::Bold), QColor(), "totalRotulo"), 1);
            t->addWidget(rotulo(QString(), appFont(13, QFont::Bold), QColor(), "total"));
            return w;
        });
        // The total is passed in and not taken from the last line. In an expenses table the
        // balance runs downwards, for example to -180, while the total row prints the amount it
        // was given.
        preencherRotulo(totalRow, "totalRotulo", totalRotulo, c.textPrimary());
        preencherRotulo(totalRow, "total", fmtBrlPrefixed(total), totalCor);
        m_rows.end();
    }

private:
    // Must be called right after begin() so that the heading is the first row. It receives the
    // widths computed for the lines, which puts the headings over their columns.
    void cabecalho(const AppColorsOf& c, dre::Tipo tipo, int larguraValor, int larguraSaldo) {
        QWidget* cab = m_rows.row(QStringLiteral("cabecalho"), [] {
            const QFont pequenaNegrito = appFont(11.5, QFont::Bold);
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("cabecalho"));
            w->setAttribute(Qt::WA_StyledBackground);
            auto* h = new QHBoxLayout(w);
            h->setContentsMargins(14, 8, 14, 8);
            h->addWidget(rotulo(QStringLiteral("Conta"), pequenaNegrito, QColor(), "cabecalhoConta"), 1);
            h->addWidget(rotulo(QString(), pequenaNegrito, QColor(), "cabecalhoTipo"));
            auto* saldo = rotulo(QStringLiteral("Saldo"), pequenaNegrito, QColor(), "cabecalhoSaldo");
            saldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            h->addWidget(saldo);
            return w;
        });
        // The radius is 11 because the frame has a 12px corner and the heading sits 1px inside it.
        estilo(cab, QStringLiteral("#cabecalho { background: %1; border-top-left-radius: 11px; "
                                   "border-top-right-radius: 11px; }")
                        .arg(c.surfaceMuted().name()));
        // The text stays the same from fill to fill; the call is here for the colour, which
        // follows the theme.
        preencherRotulo(cab, "cabecalhoConta", QStringLiteral("Conta"), c.textMuted());
        preencherRotulo(cab, "cabecalhoTipo",
                        tipo == dre::Tipo::Receita ? QStringLiteral("Receita") : QStringLiteral("Despesa"),
                        c.textMuted(), larguraValor);
        preencherRotulo(cab, "cabecalhoSaldo", QStringLiteral("Saldo"), c.textMuted(), larguraSaldo);
    }

    QString m_nome;
    AppKeyedRows m_rows{nullptr};
};

namespace {

// The caption on the left is final. The amount on the right starts empty and carries the name by
// which preencherResumo finds it.
QWidget* linhaNavy(const QString& rotuloTexto, const char* nome) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(rotulo(rotuloTexto, appFont(11.5), kNavyTexto), 1);
    h->addWidget(rotulo(QString(), appFont(11.5), kNavyTexto, nome));
    return w;
}

// The navy summary keeps its colours in both themes; only its figures are filled.
QWidget* resumo() {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("resumo"));
    // The selector names this card, so the navy background and the rounded corners do not pass to
    // the frames and labels inside it.
    card->setStyleSheet(
        QStringLiteral("QFrame#resumo { background: %1; border-radius: 12px; }").arg(kNavy.name()));
    auto* l = new QVBoxLayout(card);
    l->setContentsMargins(16, 14, 16, 14);
    l->setSpacing(6);
    l->addWidget(linhaNavy(QStringLiteral("Receitas"), "resumoReceitas"));
    l->addWidget(linhaNavy(QStringLiteral("Despesas"), "resumoDespesas"));
    QColor rule = kNavyTexto;
    rule.setAlphaF(0.35f);
    l->addWidget(regua(rule, 1));
    auto* net = new QWidget;
    auto* h = new QHBoxLayout(net);
    h->setContentsMargins(0, 4, 0, 0);
    h->addWidget(
        rotulo(QStringLiteral("RECEITA LÍQUIDA"), appFont(13, QFont::Bold), appFixed(AppFixed::kWhite)), 1);
    h->addWidget(rotulo(QString(), appFont(22, QFont::Bold), kLiquidoPositivo, "liquido"));
    l->addWidget(net);
    return card;
}

// Needs a card built by resumo, whose three amount labels it looks up by name. A net result of
// exactly zero takes the positive colour; revenue of 180 against expenses of 500 gives -320 and
// the negative one.
void preencherResumo(QWidget* card, const dre::Valores& v) {
    card->findChild<QLabel*>(QStringLiteral("resumoReceitas"))->setText(fmtBrlPrefixed(v.totalReceitas));
    card->findChild<QLabel*>(QStringLiteral("resumoDespesas"))->setText(fmtBrlPrefixed(v.totalDespesas));
    const Dinheiro liquido = dre::liquido(v);
    preencherRotulo(card, "liquido", fmtBrlSigned(liquido),
                    liquido >= Dinheiro() ? kLiquidoPositivo : kLiquidoNegativo);
}

} // namespace

// Builds the page around the statement, but not the tables, which wait for the first values in
// fill. The order matters: render uses the scaffold, the top bar, the stack and its two pages, so
// these exist before the section that receives it as a callback. The watcher comes last because
// its callback uses m_voltar and m_secao.
DreScreen::DreScreen(ProviderContainer& container, Router& router, std::optional<QString> viagemId,
                     QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_viagemId(std::move(viagemId)) {
    setObjectName(QStringLiteral("DreScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(kLargura);
    outer->addWidget(m_scaffold);

    // The trip's number is not known yet, so with a trip id this gives the loading text until
    // render replaces it.
    const QString sub = dre::subtitulo(m_viagemId, std::nullopt);
    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("DRE");
    topbar.subtitle = sub;
    Router* r = &m_router;
    topbar.onBack = [r] {
        // When there is no page to go back to, the press does nothing.
        if (r->canPop())
            r->pop();
    };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_scaffold->useAppBottomNav(container, router, QStringLiteral("financeiro"));
    m_scaffold->setTitle(QStringLiteral("DRE"));
    m_scaffold->setSubtitle(sub);

    auto* pages = new QWidget;
    m_stack = new QStackedLayout(pages);
    m_empty =
        new AppEmptyState(appIcon(AppGlyph::BarChart), QStringLiteral("Abra uma viagem para ver o DRE."));
    m_empty->setObjectName(QStringLiteral("vazio"));
    // The first widget added to a QStackedLayout becomes the current one, so this page shows until
    // render chooses.
    m_stack->addWidget(m_empty);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("dre"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(12);
    m_stack->addWidget(m_content);
    // The statement keeps showing while it reloads, and after a reload that failed.
    AppAsyncSectionBase::Options options;
    options.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    m_secao = new AppAsyncMultiSection(
        container, pages, [this](AppAsyncSources& s) { render(s); }, options);
    m_secao->setObjectName(QStringLiteral("secaoDre"));
    m_scaffold->addSection(m_secao);

    // Narrow windows only: a full-width way back under the statement.
    auto* voltar = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Outlined);
    voltar->setObjectName(QStringLiteral("voltar"));
    connect(voltar, &QPushButton::clicked, this, [r] {
        if (r->canPop())
            r->pop();
    });
    m_voltar = voltar;
    m_scaffold->addSpacing(12);
    m_scaffold->addSection(voltar);
    m_scaffold->addStretch();
    new TokenContextWatcher(this, [this] {
        m_voltar->setVisible(!AppColorsCtx::isWide(this));
        m_mostrado.reset(); // colours follow the theme: drawn again
        // The reset has to come before this: with the old values still in m_mostrado, render would
        // find them equal and skip fill.
        m_secao->refresh();
    });
    m_voltar->setVisible(!AppColorsCtx::isWide(this));
}

DreScreen::~DreScreen() = default;

// Chooses between the empty page and the statement. Without a trip id it returns before watching
// any provider. Otherwise the subtitle is updated ahead of the ready() test, so the trip's number
// can appear while the statement is still loading.
void DreScreen::render(AppAsyncSources& s) {
    if (!m_viagemId) {
        m_empty->setMessage(QStringLiteral("Abra uma viagem para ver o DRE."));
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    const auto& viagem = s.consumer().watch(viagemDetalheProvider(*m_viagemId));
    const QString sub = dre::subtitulo(
        m_viagemId, viagem.hasValue() ? std::optional<qint64>(viagem.value().numero) : std::nullopt);
    m_scaffold->setSubtitle(sub);
    if (m_topbar)
        m_topbar->setSubtitle(sub);

    const auto& estado = s.watch(viagemDreProvider(*m_viagemId));
    // The statement's value is read only past this point. Returning here leaves the stack and
    // m_mostrado as they were.
    if (!s.ready())
        return;
    const dre::Valores& valores = estado.value().valores;
    // render can run again for reasons other than new figures, such as the trip's detail arriving.
    // Comparing the values avoids filling both tables for an equal statement.
    if (!m_mostrado || *m_mostrado != valores) {
        m_mostrado = valores;
        fill(valores);
    }
    m_stack->setCurrentWidget(m_content);
}

void DreScreen::fill(const dre::Valores& v) {
    // The three parts are made together, so testing one pointer is enough. The order of the
    // addWidget calls is their order on the page.
    if (!m_despesas) {
        m_despesas = new DreTabela(QStringLiteral("tabelaDespesas"));
        m_receitas = new DreTabela(QStringLiteral("tabelaReceitas"));
        m_resumo = resumo();
        m_contentLayout->addWidget(m_despesas);
        m_contentLayout->addWidget(m_receitas);
        m_contentLayout->addWidget(m_resumo);
    }
    const AppColorsOf c = AppColorsCtx::col(this);
    // Both expense groups go into one call, so the balance continues from the variable expenses
    // into the fixed ones. The revenue table below starts again from zero.
    m_despesas->preencher(c,
                          {{QStringLiteral("Despesas Variáveis"), v.despesasVariaveis, dre::Tipo::Despesa},
                           {QStringLiteral("Despesas Fixas"), v.despesasFixas, dre::Tipo::Despesa}},
                          QStringLiteral("Total Despesas"), v.totalDespesas, c.danger());
    m_receitas->preencher(c, {{QStringLiteral("Receitas"), v.receitas, dre::Tipo::Receita}},
                          QStringLiteral("Total Receitas"), v.totalReceitas, c.success());
    preencherResumo(m_resumo, v);
}

#include "moc_dre_screen.cpp"
