/*
 * Turns a trip's statement into two tables, expenses and revenue, and a summary with the net
 * result. The functions in `dre` make the texts and the running balance, and those of the unnamed
 * namespace build widgets from them. The section calls render() with its sources; render() settles
 * the subtitle, waits for the statement and calls fill() when the values differ from m_mostrado. A
 * theme change clears m_mostrado first, since the widgets take their colours when they are built.
 */
#include "features/financeiro/presentation/dre_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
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

// Zero and negative amounts both become a dash, so the text does not tell them apart; the running
// balance still counts the amount itself.
QString valorTexto(Dinheiro valor) {
    return valor > Dinheiro() ? fmtBrlPrefixed(valor) : QStringLiteral("—");
}

QString saldoTexto(Dinheiro saldo) {
    return fmtBrlSigned(saldo);
}

// Flattens the sections into lines in section order, which tabela() relies on. The balance starts
// at zero and carries over from one section to the next: expenses of 30 and 20 in the first and 10
// in the second give -30, -50 and -60.
QList<Linha> linhas(const QList<Secao>& secoes) {
    QList<Linha> out;
    Dinheiro saldo;
    for (int s = 0; s < secoes.size(); ++s) {
        for (const Item& item : secoes[s].itens) {
            // Revenue adds and expenses subtract, whatever the sign the service gave the line.
            saldo += secoes[s].tipo == Tipo::Receita ? item.valor : -item.valor;
            out.append({s, item, secoes[s].tipo, saldo, valorTexto(item.valor), saldoTexto(saldo)});
        }
    }
    return out;
}

// Taken from the two totals as given, not summed from the lines.
Dinheiro liquido(const Valores& v) {
    return v.totalReceitas - v.totalDespesas;
}

// A missing id wins over a missing number; an id without a number reads as loading.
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
constexpr int kColunaValor = 80;
constexpr int kColunaSaldo = 72;
const QColor kNavy(0x0B, 0x1B, 0x3A);
const QColor kNavyTexto(0xCB, 0xD5, 0xE1);
const QColor kLiquidoPositivo(0x86, 0xEF, 0xAC);
const QColor kLiquidoNegativo(0xF8, 0x71, 0x71);

QLabel* rotulo(const QString& texto, const QFont& fonte, const QColor& cor, const char* nome = nullptr) {
    auto* l = new QLabel(texto);
    l->setFont(fonte);
    setTextColor(l, cor);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

QFrame* regua(const QColor& cor, int espessura) {
    auto* r = new QFrame;
    r->setFixedHeight(espessura);
    r->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cor.name()));
    return r;
}

// A bordered table of sections with one running balance, then the statement's own total.
QWidget* tabela(const AppColorsOf& c, const QString& nome, const QList<dre::Secao>& secoes,
                const QString& totalRotulo, Dinheiro total, const QColor& totalCor) {
    auto* card = new QFrame;
    card->setObjectName(nome);
    // The selector names this card, so the border and radius do not spread to the QFrames inside
    // it, such as the rules and the labels.
    card->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
            .arg(nome, c.surfaceRaised().name(), c.border().name()));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    const QFont pequenaNegrito = appFont(11.5, QFont::Bold);
    const QList<dre::Linha> todas = dre::linhas(secoes);
    // The columns keep their widths down the table and widen for the longest amount they hold.
    const QFontMetrics fm(appFont(13));
    // An amount 90 pixels wide makes its column 98, while one of 60 needs 68 and leaves it at 80.
    // Header and row labels are fixed to these widths, so they line up.
    int larguraValor = kColunaValor, larguraSaldo = kColunaSaldo;
    for (const dre::Linha& l : todas) {
        larguraValor = std::max(larguraValor, fm.horizontalAdvance(l.valorTexto) + 8);
        larguraSaldo = std::max(larguraSaldo, fm.horizontalAdvance(l.saldoTexto) + 4);
    }
    auto* cabecalho = new QWidget;
    cabecalho->setObjectName(QStringLiteral("cabecalho"));
    cabecalho->setAttribute(Qt::WA_StyledBackground);
    // The radius is the card's 12 less its 1 pixel border, so the header follows the inner corner.
    cabecalho->setStyleSheet(QStringLiteral("#cabecalho { background: %1; border-top-left-radius: 11px; "
                                            "border-top-right-radius: 11px; }")
                                 .arg(c.surfaceMuted().name()));
    auto* cab = new QHBoxLayout(cabecalho);
    cab->setContentsMargins(14, 8, 14, 8);
    cab->addWidget(rotulo(QStringLiteral("Conta"), pequenaNegrito, c.textMuted()), 1);
    // The first section's type names the column for the whole table, so one table should hold one
    // type. value(0) gives a default section when the list is empty.
    auto* tipo = rotulo(secoes.value(0).tipo == dre::Tipo::Receita ? QStringLiteral("Receita")
                                                                   : QStringLiteral("Despesa"),
                        pequenaNegrito, c.textMuted(), "cabecalhoTipo");
    tipo->setFixedWidth(larguraValor);
    cab->addWidget(tipo);
    auto* saldo = rotulo(QStringLiteral("Saldo"), pequenaNegrito, c.textMuted());
    saldo->setFixedWidth(larguraSaldo);
    saldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cab->addWidget(saldo);
    layout->addWidget(cabecalho);

    // Runs on through all the sections: with two lines in the first and one in the second, the
    // inner loop stops at 2, then goes on from there to 3. An empty section shows its heading
    // alone.
    int proxima = 0;
    for (int s = 0; s < secoes.size(); ++s) {
        auto* legenda = rotulo(secoes[s].titulo, pequenaNegrito, c.textMuted(), "secao");
        legenda->setContentsMargins(14, 10, 14, 6);
        layout->addWidget(legenda);
        for (; proxima < todas.size() && todas[proxima].secao == s; ++proxima) {
            const dre::Linha& linha = todas[proxima];
            layout->addWidget(regua(c.divider(), 1));
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("linha"));
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(14, 8, 14, 8);
            auto* conta = new QVBoxLayout;
            conta->setSpacing(2);
            conta->addWidget(
                rotulo(linha.item.categoria, appFont(13, QFont::Medium), c.textPrimary(), "categoria"));
            if (linha.item.descricao)
                conta->addWidget(rotulo(*linha.item.descricao, appFont(11.5), c.textMuted(), "descricao"));
            h->addLayout(conta, 1);
            // The amount's colour follows the line's type; the balance's, below, follows its sign,
            // with zero counted as positive.
            auto* valor = rotulo(linha.valorTexto, appFont(13),
                                 linha.tipo == dre::Tipo::Receita ? c.success() : c.danger(), "valor");
            valor->setFixedWidth(larguraValor);
            h->addWidget(valor);
            auto* s2 = rotulo(linha.saldoTexto, appFont(13),
                              linha.saldo >= Dinheiro() ? c.success() : c.danger(), "saldo");
            s2->setFixedWidth(larguraSaldo);
            s2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            h->addWidget(s2);
            layout->addWidget(row);
        }
    }
    layout->addWidget(regua(c.border(), 2));
    auto* totalRow = new QWidget;
    auto* t = new QHBoxLayout(totalRow);
    t->setContentsMargins(14, 10, 14, 10);
    t->addWidget(rotulo(totalRotulo, appFont(13, QFont::Bold), c.textPrimary(), "totalRotulo"), 1);
    // Prints the total passed in, without comparing it with the last balance; for positive
    // expenses that balance runs negative.
    t->addWidget(rotulo(fmtBrlPrefixed(total), appFont(13, QFont::Bold), totalCor, "total"));
    layout->addWidget(totalRow);
    return card;
}

QWidget* linhaNavy(const QString& rotuloTexto, const QString& valor, const char* nome) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(rotulo(rotuloTexto, appFont(11.5), kNavyTexto), 1);
    h->addWidget(rotulo(valor, appFont(11.5), kNavyTexto, nome));
    return w;
}

// Uses fixed colours instead of the theme's, so the card looks the same whatever the theme.
QWidget* resumo(const dre::Valores& v) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("resumo"));
    card->setStyleSheet(
        QStringLiteral("QFrame#resumo { background: %1; border-radius: 12px; }").arg(kNavy.name()));
    auto* l = new QVBoxLayout(card);
    l->setContentsMargins(16, 14, 16, 14);
    l->setSpacing(6);
    l->addWidget(linhaNavy(QStringLiteral("Receitas"), fmtBrlPrefixed(v.totalReceitas), "resumoReceitas"));
    l->addWidget(linhaNavy(QStringLiteral("Despesas"), fmtBrlPrefixed(v.totalDespesas), "resumoDespesas"));
    QColor rule = kNavyTexto;
    rule.setAlphaF(0.35f);
    l->addWidget(regua(rule, 1));
    auto* net = new QWidget;
    auto* h = new QHBoxLayout(net);
    h->setContentsMargins(0, 4, 0, 0);
    h->addWidget(rotulo(QStringLiteral("RECEITA LÍQUIDA"), appFont(13, QFont::Bold), Qt::white), 1);
    const Dinheiro liquido = dre::liquido(v);
    h->addWidget(rotulo(fmtBrlSigned(liquido), appFont(22, QFont::Bold),
                        liquido >= Dinheiro() ? kLiquidoPositivo : kLiquidoNegativo, "liquido"));
    l->addWidget(net);
    return card;
}

} // namespace

// `viagemId` is moved into the member, so the body must read m_viagemId and not the parameter.
DreScreen::DreScreen(ProviderContainer& container, Router& router, std::optional<QString> viagemId,
                     QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_viagemId(std::move(viagemId)) {
    setObjectName(QStringLiteral("DreScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(kLargura);
    outer->addWidget(m_scaffold);

    // No number is known yet, so this gives the loading text, or the no-trip text when there is no
    // id; render() puts the number in later.
    const QString sub = dre::subtitulo(m_viagemId, std::nullopt);
    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("DRE");
    topbar.subtitle = sub;
    // Both ways back, the top bar's and the button's, capture this pointer, so the router has to
    // outlive them.
    Router* r = &m_router;
    topbar.onBack = [r] {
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
        // Comes after the reset: render() would otherwise find equal values and keep the widgets
        // in the old colours.
        m_secao->refresh();
    });
    m_voltar->setVisible(!AppColorsCtx::isWide(this));
}

DreScreen::~DreScreen() = default;

void DreScreen::render(AppAsyncSources& s) {
    // Without an id nothing is watched and ready() is not asked, so the section has no source to
    // wait for.
    if (!m_viagemId) {
        m_empty->setMessage(QStringLiteral("Abra uma viagem para ver o DRE."));
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    // Watched through the consumer and not through s.watch(), since the trip gives just the
    // subtitle: the statement can show while its number is still missing.
    const auto& viagem = s.consumer().watch(viagemDetalheProvider(*m_viagemId));
    const QString sub = dre::subtitulo(
        m_viagemId, viagem.hasValue() ? std::optional<qint64>(viagem.value().numero) : std::nullopt);
    m_scaffold->setSubtitle(sub);
    if (m_topbar)
        m_topbar->setSubtitle(sub);

    const auto& estado = s.watch(viagemDreProvider(*m_viagemId));
    // Leaves the stack and m_mostrado as they are while there is no statement to draw.
    if (!s.ready())
        return;
    const dre::Valores& valores = estado.value().valores;
    // A rerun caused by the trip alone brings the same values, and comparing them spares
    // rebuilding both tables and the summary.
    if (!m_mostrado || *m_mostrado != valores) {
        m_mostrado = valores;
        fill(valores);
    }
    m_stack->setCurrentWidget(m_content);
}

void DreScreen::fill(const dre::Valores& v) {
    // takeAt() hands over the item, and deleting an item does not delete its widget, so both are
    // deleted. The loop ends when the layout is empty and takeAt() gives null.
    while (QLayoutItem* item = m_contentLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppColorsOf c = AppColorsCtx::col(this);
    m_contentLayout->addWidget(
        tabela(c, QStringLiteral("tabelaDespesas"),
               {{QStringLiteral("Despesas Variáveis"), v.despesasVariaveis, dre::Tipo::Despesa},
                {QStringLiteral("Despesas Fixas"), v.despesasFixas, dre::Tipo::Despesa}},
               QStringLiteral("Total Despesas"), v.totalDespesas, c.danger()));
    // A separate tabela() call starts its own balance at zero, so the revenue table does not
    // continue from the expenses.
    m_contentLayout->addWidget(tabela(c, QStringLiteral("tabelaReceitas"),
                                      {{QStringLiteral("Receitas"), v.receitas, dre::Tipo::Receita}},
                                      QStringLiteral("Total Receitas"), v.totalReceitas, c.success()));
    m_contentLayout->addWidget(resumo(v));
}

#include "moc_dre_screen.cpp"
