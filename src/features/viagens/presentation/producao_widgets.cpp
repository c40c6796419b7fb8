/*
 * Builds and paints the widgets of the production screen: haul cards with their fish lines, the
 * trip totals, the action bar and the closed banner. Data comes in through the `mostrar` calls,
 * which rewrite texts, visibility and enabled states from the given entries; user actions leave as
 * signals, and the screen answers by calling `mostrar` again. LargadaCard passes its lock state,
 * forecasts and financial flag down to its PeixeLinha rows and adds a position to the signals they
 * send up. Theme colours are applied in `restyle`, which the cards and the banner also hand to a
 * TokenContextWatcher.
 */
#include "features/viagens/presentation/producao_widgets.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/viagens/presentation/quantidade_field.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

constexpr int kAnimacaoMs = 150;
constexpr int kLarguraQtd = 64;
constexpr int kBotaoPequeno = 32;
const QString kSemPeso = QStringLiteral("— kg");
const QString kSemPreco = QStringLiteral("— R$/kg");
const QString kSemValor = QStringLiteral("— R$");
const QString kSeparador = QStringLiteral(" · ");

// Treats a weight that is not above 0 as unknown: 12 goes through fmtPeso, while 0 or a negative
// number gives the dash text.
QString peso(double kg) {
    return kg > 0 ? fmtPeso(kg) : kSemPeso;
}

// The colour is baked into the pixmap, so an icon cannot follow a theme change by itself; the
// `restyle` methods call this again to replace it. Without a widget the pixel ratio falls back to
// 1.0.
QIcon icone(AppGlyph glyph, const QColor& cor, int tamanho, const QWidget* w) {
    return QIcon(tintedPixmap(appIcon(glyph), tamanho, cor, w ? w->devicePixelRatioF() : 1.0));
}

// The button is created without a parent. The caller has to put it in a layout, which gives it an
// owner.
QToolButton* botaoIcone(const QString& nome, const QString& dica) {
    auto* b = new QToolButton;
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(QSize(20, 20));
    return b;
}

// A row the user taps as a whole (the haul card's header).
class CabecalhoClicavel : public QWidget {
public:
    // May stay empty: the release handler tests it first, since calling an empty std::function
    // throws.
    std::function<void()> aoClicar;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The position test lets the user cancel by dragging off the row before releasing. Labels
        // in the row ignore mouse events, so a click on them arrives here, while the buttons
        // consume their own clicks and do not toggle the card as well.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && aoClicar)
            aoClicar();
        QWidget::mouseReleaseEvent(e);
    }
};

} // namespace

// Keeps a place for unknown figures, so rows stay comparable: 10 units with no weight and no
// amount give "10 un · — kg · — R$" with the financial view, and "10 un · — kg" without it.
QString linhaFiguras(double un, double kg, double rs, bool verFinanceiro) {
    QString s = fmtUnidades(un) + kSeparador + peso(kg);
    if (verFinanceiro)
        s += kSeparador + (rs > 0 ? fmtBrlPrefixed(rs) : kSemValor);
    return s;
}

// Differs from linhaFiguras in the amount alone: the same 10 units with no weight and no amount
// give "10 un · — kg" even with the financial view.
QString resumoLargada(double un, double kg, double rs, bool verFinanceiro) {
    QString s = fmtUnidades(un) + kSeparador + peso(kg);
    if (verFinanceiro && rs > 0)
        s += kSeparador + fmtBrlPrefixed(rs);
    return s;
}

// ------------------------------------------------------------------------------------------- fish line

PeixeLinha::PeixeLinha(QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 6, 0, 6);
    col->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // The kit drop-down: the app style draws it in the tokens of its face.
    m_peixe = new QComboBox;
    m_peixe->setObjectName(QStringLiteral("peixe"));
    m_peixe->setPlaceholderText(QStringLiteral("Peixe…"));
    m_peixe->setFont(appFont(14));
    m_peixe->setMinimumHeight(40);
    m_peixe->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With the size policy below, the width hint comes from six characters rather than from the
    // longest species name, so a long name cannot widen the card. The stretch in the row still
    // lets the box grow.
    m_peixe->setMinimumContentsLength(6);
    m_peixe->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // `activated` fires on a user's choice and not when `mostrar` sets the index, so redrawing
    // does not echo back as an edit. It also fires when the current species is picked again, so
    // receivers must accept a repeated name.
    connect(m_peixe, &QComboBox::activated, this, [this](int i) {
        const QString nome = m_peixe->itemText(i);
        if (!nome.isEmpty())
            Q_EMIT peixeEscolhido(nome);
    });
    row->addWidget(m_peixe, 1, Qt::AlignBottom);
    // The field reports edits through a callback instead of a signal; the lambda turns it into
    // this line's own signal.
    m_qtd = novoCampoQuantidade([this](const QString& t) { Q_EMIT qtdEditada(t); });
    m_qtd->setFixedWidth(kLarguraQtd);
    row->addWidget(m_qtd, 0, Qt::AlignBottom);
    m_remover = botaoIcone(QStringLiteral("removerPeixe"), QStringLiteral("Remover peixe"));
    connect(m_remover, &QToolButton::clicked, this, &PeixeLinha::removerPedido);
    row->addWidget(m_remover, 0, Qt::AlignBottom);
    col->addLayout(row);

    // The chips sit in a container of their own so that one call hides the whole row when the line
    // has no species.
    m_chips = new QWidget;
    auto* chips = new QHBoxLayout(m_chips);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(12);
    const auto chip = [&](const char* nome) {
        auto* l = new QLabel;
        l->setObjectName(QString::fromLatin1(nome));
        l->setFont(appFont(12));
        chips->addWidget(l);
        return l;
    };
    m_peso = chip("chipPeso");
    m_preco = chip("chipPreco");
    m_valor = chip("chipValor");
    chips->addStretch();
    col->addWidget(m_chips);
    // Needs the button and the three labels to exist already, so it comes after they are built.
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

// The amount's colour and weight depend on m_valorDestacado as well as on the theme. `mostrar`
// therefore calls this when that flag flips, and the watcher's callback keeps the highlight as it
// was.
void PeixeLinha::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_remover->setIcon(icone(AppGlyph::Delete, c.danger(), 20, this));
    setTextColor(m_peso, c.textSecondary());
    setTextColor(m_preco, c.textSecondary());
    setTextColor(m_valor, m_valorDestacado ? c.successText() : c.textSecondary());
    m_valor->setFont(appFont(12, m_valorDestacado ? QFont::DemiBold : QFont::Normal));
}

void PeixeLinha::mostrar(const PeixeEntry& linha, const QStringList& peixes, const PrevisaoMapa& previsoes,
                         bool bloqueada, bool removivel, bool verFinanceiro) {
    // A species no longer offered (inactive, the by-product) stays the line's first choice.
    QStringList opcoes = peixes;
    if (!linha.peixe.isEmpty() && !peixes.contains(linha.peixe))
        opcoes.prepend(linha.peixe);
    // Reads back what the box now offers, so that the list is rebuilt only when it differs. An
    // unchanged list is left alone when other parts of the line are redrawn.
    QStringList atuais;
    for (int i = 0; i < m_peixe->count(); ++i)
        atuais.append(m_peixe->itemText(i));
    {
        // Clearing and refilling moves the current index several times; the blocker keeps those
        // intermediate steps from reaching listeners. It ends with this block, once the final
        // index is set.
        const QSignalBlocker b(m_peixe);
        if (atuais != opcoes) {
            m_peixe->clear();
            m_peixe->addItems(opcoes);
        }
        // Index -1 shows the placeholder. Otherwise the species is sure to be found, because a
        // missing one was prepended above: with A and B on offer, a line holding C gets the list
        // C, A, B and index 0.
        m_peixe->setCurrentIndex(linha.peixe.isEmpty() ? -1 : int(opcoes.indexOf(linha.peixe)));
    }
    m_peixe->setEnabled(!bloqueada);
    // Only a text that differs is written back, so typing keeps its cursor.
    if (m_qtd->text() != linha.qtdTexto)
        m_qtd->setText(linha.qtdTexto);
    m_qtd->setEnabled(!bloqueada);
    // `removivel` comes from the card and is false for a haul's last remaining line, so the button
    // cannot empty a haul.
    m_remover->setVisible(!bloqueada && removivel);

    // The texts below are filled in even while the row is hidden. `chips` checks this container
    // first, so they are not reported for a line without a species.
    m_chips->setVisible(!linha.peixe.isEmpty());
    const double kg = pesoPrevisto(linha.peixe, linha.qtd(), previsoes);
    const double preco = precoPrevisto(linha.peixe, previsoes);
    const double valor = valorPrevisto(linha.peixe, linha.qtd(), previsoes);
    m_peso->setText(peso(kg));
    m_preco->setVisible(verFinanceiro);
    m_valor->setVisible(verFinanceiro);
    // The non-breaking space keeps the currency sign and the number together.
    m_preco->setText(preco > 0 ? QStringLiteral("R$\u00A0") + fmtDec(preco) + QStringLiteral("/kg")
                               : kSemPreco);
    m_valor->setText(valor > 0 ? fmtBrlPrefixed(valor) : kSemValor);
    // Restyles only when the amount crosses 0 in either direction. The flag has to change first,
    // because `restyle` reads it: going from 0 to 240 turns the text semi-bold and green, and
    // going from 240 to 300 changes nothing but the text.
    if (m_valorDestacado != (valor > 0)) {
        m_valorDestacado = valor > 0;
        restyle();
    }
}

// Asks for the labels' own hidden flag rather than for on-screen visibility, so the texts are
// still reported while the surrounding card is collapsed. Without the financial view the price and
// amount drop out and the weight remains.
QStringList PeixeLinha::chips() const {
    QStringList out;
    if (m_chips->isHidden())
        return out;
    for (QLabel* l : {m_peso, m_preco, m_valor})
        if (!l->isHidden())
            out.append(l->text());
    return out;
}

// ------------------------------------------------------------------------------------------- haul card

// Long on purpose: builds the haul card top to bottom as it shows (header row, summary, fish lines).
LargadaCard::LargadaCard(QWidget* parent)
    : AppCard(nullptr, QMargins(16, 14, 16, 14), Variant::Elevated, parent) {
    setObjectName(QStringLiteral("largadaCard"));
    auto* cab = new CabecalhoClicavel;
    cab->setObjectName(QStringLiteral("cabecalho"));
    cab->setCursor(Qt::PointingHandCursor);
    // The header and the chevron button both emit `alternar`. Neither flips the card: it opens or
    // closes when `mostrar` is next called with a changed `expanded`.
    cab->aoClicar = [this] { Q_EMIT alternar(); };
    // The number, badge and actions on one row; the summary under them across the card's width.
    auto* cabCol = new QVBoxLayout(cab);
    cabCol->setContentsMargins(0, 0, 0, 0);
    cabCol->setSpacing(2);
    auto* cabRow = new QHBoxLayout;
    cabRow->setSpacing(8);
    m_titulo = new QLabel;
    m_titulo->setObjectName(QStringLiteral("titulo"));
    m_titulo->setFont(appFont(16, QFont::Bold));
    cabRow->addWidget(m_titulo);
    m_cadeado = new QLabel;
    m_cadeado->setObjectName(QStringLiteral("cadeado"));
    cabRow->addWidget(m_cadeado);
    m_selo = new AppStatusBadge(QString(), AppBadgeVariant::Success);
    m_selo->setObjectName(QStringLiteral("selo"));
    cabRow->addWidget(m_selo);
    cabRow->addStretch(1);
    m_excluir = botaoIcone(QStringLiteral("excluirLargada"), QStringLiteral("Excluir largada"));
    connect(m_excluir, &QToolButton::clicked, this, &LargadaCard::excluirPedido);
    cabRow->addWidget(m_excluir);
    m_adicionar = new AppButton(QStringLiteral("+ Peixe"), AppButton::Kind::Filled);
    m_adicionar->setObjectName(QStringLiteral("adicionarPeixe"));
    m_adicionar->setFont(appFont(12, QFont::DemiBold));
    m_adicionar->setFixedHeight(kBotaoPequeno);
    connect(m_adicionar, &QPushButton::clicked, this, &LargadaCard::adicionarPeixePedido);
    cabRow->addWidget(m_adicionar);
    m_expandir = botaoIcone(QStringLiteral("expandir"), QStringLiteral("Mostrar ou ocultar"));
    connect(m_expandir, &QToolButton::clicked, this, &LargadaCard::alternar);
    cabRow->addWidget(m_expandir);
    cabCol->addLayout(cabRow);
    m_resumo = new QLabel;
    m_resumo->setObjectName(QStringLiteral("resumo"));
    m_resumo->setFont(appFont(13));
    m_resumo->setMinimumWidth(1); // a very narrow window cuts the summary rather than widening the page
    cabCol->addWidget(m_resumo);
    contentLayout()->addWidget(cab);

    m_corpo = new QWidget;
    m_corpo->setObjectName(QStringLiteral("corpo"));
    auto* corpo = new QVBoxLayout(m_corpo);
    corpo->setContentsMargins(0, 10, 0, 0);
    corpo->setSpacing(4);
    m_colunas = new QLabel;
    m_colunas->setObjectName(QStringLiteral("colunas"));
    m_colunas->setFont(appFont(12, QFont::DemiBold));
    m_colunas->setMinimumWidth(1);
    corpo->addWidget(m_colunas);
    // Holds the fish lines and their dividers. Adding it here, between the column titles and the
    // subtotal, fixes where `mostrar` later appends lines.
    m_linhasLayout = new QVBoxLayout;
    m_linhasLayout->setSpacing(0);
    corpo->addLayout(m_linhasLayout);
    m_subtotal = new QWidget;
    m_subtotal->setObjectName(QStringLiteral("subtotal"));
    auto* sub = new QVBoxLayout(m_subtotal);
    sub->setContentsMargins(0, 4, 0, 4);
    sub->addWidget(new AppDivider);
    auto* subRow = new QHBoxLayout;
    auto* subTitulo = new QLabel(QStringLiteral("Subtotal da largada"));
    subTitulo->setFont(appFont(13, QFont::DemiBold));
    subRow->addWidget(subTitulo);
    subRow->addStretch();
    m_subtotalFiguras = new QLabel;
    m_subtotalFiguras->setObjectName(QStringLiteral("subtotalFiguras"));
    m_subtotalFiguras->setFont(appFont(13, QFont::DemiBold));
    subRow->addWidget(m_subtotalFiguras);
    sub->addLayout(subRow);
    corpo->addWidget(m_subtotal);
    // Created without text because the label carries the haul number, which `mostrar` supplies.
    m_salvar = new AppButton(QString(), AppButton::Kind::Filled);
    m_salvar->setObjectName(QStringLiteral("salvarLargada"));
    connect(m_salvar, &QPushButton::clicked, this, &LargadaCard::salvarPedido);
    corpo->addWidget(m_salvar);
    contentLayout()->addWidget(m_corpo);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

// The chevron follows m_expandida, so `mostrar` has to update that flag before it calls this.
void LargadaCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_excluir->setIcon(icone(AppGlyph::Delete, c.danger(), 20, this));
    m_expandir->setIcon(
        icone(m_expandida ? AppGlyph::ChevronUp : AppGlyph::ChevronDown, c.textSecondary(), 20, this));
    m_cadeado->setPixmap(tintedPixmap(appIcon(AppGlyph::Lock), 14, c.successText(), devicePixelRatioF()));
    setTextColor(m_titulo, c.textPrimary());
    setTextColor(m_resumo, c.textSecondary());
    setTextColor(m_colunas, c.textSecondary());
    setTextColor(m_subtotalFiguras, c.textPrimary());
}

// Can be called repeatedly on the same card. The lock is worked out first because the badge, the
// buttons and the fish lines depend on it; the open or closed state comes last, because the
// animation measures a body that must already hold its new lines.
void LargadaCard::mostrar(const LargadaEntry& l, const QStringList& peixes, const PrevisaoMapa& previsoes,
                          bool readOnly, bool podeEditar, bool verFinanceiro) {
    // A haul is locked by a read-only screen, or when it has an id, is saved and may not be
    // edited. With `podeEditar` false, a haul that has an id but unsaved changes stays open, so
    // that it can still be saved.
    m_bloqueada = readOnly || (l.id && l.salva && !podeEditar);
    const QString numero = QString::number(l.numero);
    m_titulo->setText(QStringLiteral("Largada ") + numero);

    const bool salva = l.salva;
    // A haul without an id shows neither badge nor padlock, even when the screen is read-only.
    m_selo->setVisible(l.id.has_value());
    m_cadeado->setVisible(l.id.has_value() && m_bloqueada);
    m_selo->setLabel(m_bloqueada || salva ? QStringLiteral("Salva") : QStringLiteral("Alterada"));
    m_selo->setTones(salva ? AppBadgeTones{&AppColorsOf::successSoft, &AppColorsOf::successText}
                           : AppBadgeTones{&AppColorsOf::warningSoft, &AppColorsOf::warning});

    const double un = l.totalUn();
    const double kg = totalKg(l, previsoes);
    const double rs = totalRs(l, previsoes);
    m_resumo->setText(resumoLargada(un, kg, rs, verFinanceiro));
    // Shown only while collapsed, since the expanded body repeats the same figures in its
    // subtotal. A haul with no units shows neither.
    m_resumo->setVisible(!l.expanded && un > 0);
    m_excluir->setVisible(!m_bloqueada);
    m_adicionar->setVisible(!m_bloqueada);

    m_colunas->setText(QStringLiteral("Peixe · Qtd · Peso previsto") +
                       (verFinanceiro ? QStringLiteral(" · Preço/kg · Total previsto") : QString()));

    // One line widget per fish line, kept while the count stays, so a field being typed in keeps its focus.
    while (m_linhas.size() < l.peixes.size()) {
        // Dividers go between lines, so the first line gets none and n lines have n - 1 dividers.
        // The shrinking loop below relies on this count.
        if (!m_linhas.isEmpty()) {
            auto* d = new AppDivider;
            m_divisores.append(d);
            m_linhasLayout->addWidget(d);
        }
        auto* linha = new PeixeLinha;
        m_linhas.append(linha);
        m_linhasLayout->addWidget(linha);
        // The position is looked up when the signal fires, not stored when the line is created, so
        // it matches the line's place in the list at that moment.
        connect(linha, &PeixeLinha::peixeEscolhido, this,
                [this, linha](const QString& n) { Q_EMIT peixeEscolhido(int(m_linhas.indexOf(linha)), n); });
        connect(linha, &PeixeLinha::qtdEditada, this,
                [this, linha](const QString& t) { Q_EMIT qtdEditada(int(m_linhas.indexOf(linha)), t); });
        connect(linha, &PeixeLinha::removerPedido, this,
                [this, linha] { Q_EMIT removerPeixePedido(int(m_linhas.indexOf(linha))); });
    }
    // Surplus widgets go from the end, whichever fish was removed; the loop after this one hands
    // the remaining widgets the new entries. Going from 3 lines to 1 deletes two lines and both
    // dividers. Going from 1 to 0 finds no divider left, hence the check.
    while (m_linhas.size() > l.peixes.size()) {
        delete m_linhas.takeLast();
        if (!m_divisores.isEmpty())
            delete m_divisores.takeLast();
    }
    for (qsizetype i = 0; i < l.peixes.size(); ++i)
        m_linhas[i]->mostrar(l.peixes[i], peixes, previsoes, m_bloqueada, l.peixes.size() >= 2,
                             verFinanceiro);

    m_subtotal->setVisible(un > 0);
    m_subtotalFiguras->setText(linhaFiguras(un, kg, rs, verFinanceiro));
    m_salvar->setVisible(!m_bloqueada);
    // Either a saved state or an existing id makes this an update; a haul with neither gets the
    // "Salvar" wording.
    m_salvar->setText(
        (l.salva || l.id ? QStringLiteral("Atualizar Largada ") : QStringLiteral("Salvar Largada ")) +
        numero);

    // The first call always applies the state, even when `expanded` equals the initial true, and
    // does so without animation, so a new card appears in its final form. Later calls act only on
    // a change, so a redraw after a keystroke does not restart the animation.
    if (m_primeira || m_expandida != l.expanded) {
        const bool animar = !m_primeira;
        m_primeira = false;
        m_expandida = l.expanded;
        restyle();
        if (animar)
            animarCorpo(m_expandida);
        else
            m_corpo->setVisible(m_expandida);
    }
}

// The body opens and closes over 150 ms by its height.
void LargadaCard::animarCorpo(bool abrir) {
    // One animation object is reused, so a quick second toggle stops the running one instead of
    // leaving two to compete for the same height.
    if (m_animacao)
        m_animacao->stop();
    else
        m_animacao = new QPropertyAnimation(m_corpo, "maximumHeight", this);
    // Drops the handler of the previous run. Otherwise opening after a close would still carry the
    // closing handler, which would hide the body as soon as it had opened.
    m_animacao->disconnect(this);
    m_animacao->setDuration(kAnimacaoMs);
    m_animacao->setEasingCurve(QEasingCurve::OutCubic);
    if (abrir) {
        // The cap goes on before the body is shown, so it does not flash at full height. The size
        // hint used below comes from the body's layout and is not reduced by this cap.
        m_corpo->setMaximumHeight(0);
        m_corpo->show();
        m_animacao->setStartValue(0);
        m_animacao->setEndValue(std::max(1, m_corpo->sizeHint().height()));
        // Lifting the cap lets the open body grow when fish lines are added; left at the animated
        // height, it would clip them.
        connect(m_animacao, &QPropertyAnimation::finished, this,
                [this] { m_corpo->setMaximumHeight(QWIDGETSIZE_MAX); });
    } else {
        // Starts from the height on screen, so closing a body that is still opening continues from
        // there without a jump.
        m_animacao->setStartValue(m_corpo->height());
        m_animacao->setEndValue(0);
        connect(m_animacao, &QPropertyAnimation::finished, this, [this] {
            // Hidden before the cap is lifted, so the body does not spring back to full height.
            // With the cap gone, a later plain show has its natural size.
            m_corpo->hide();
            m_corpo->setMaximumHeight(QWIDGETSIZE_MAX);
        });
    }
    m_animacao->start();
}

QString LargadaCard::titulo() const {
    return m_titulo->text();
}
// Goes by the label's own hidden flag, which `mostrar` sets, so the answer does not depend on the
// window being on screen. The getters below do the same, except for the column titles, which are
// returned as they stand.
QString LargadaCard::selo() const {
    return m_selo->isHidden() ? QString() : m_selo->label();
}
bool LargadaCard::seloComCadeado() const {
    return !m_cadeado->isHidden();
}
QString LargadaCard::resumo() const {
    return m_resumo->isHidden() ? QString() : m_resumo->text();
}
QString LargadaCard::cabecalhoColunas() const {
    return m_colunas->text();
}
QString LargadaCard::subtotal() const {
    return m_subtotal->isHidden() ? QString() : m_subtotalFiguras->text();
}

// ------------------------------------------------------------------------------------------- totals card

namespace {
// The totals card is dark in both themes: its colours are the dark theme's.
const AppColorsOf kEscuro(true, false);
} // namespace

ConsolidadoCard::ConsolidadoCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("consolidado"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(18, 16, 18, 16);
    col->setSpacing(8);
    auto* titulo = new QLabel(QStringLiteral("Consolidado da viagem (prévia)"));
    titulo->setFont(appFont(15, QFont::Bold));
    setTextColor(titulo, kEscuro.textPrimary());
    col->addWidget(titulo);
    m_linhas = new QVBoxLayout;
    m_linhas->setSpacing(6);
    col->addLayout(m_linhas);
}

// Rebuilds the rows from scratch on each call, unlike the haul card, since there is no input here
// whose focus could be lost.
void ConsolidadoCard::mostrar(const Consolidado& c, bool verFinanceiro) {
    QStringList textos;
    while (QLayoutItem* item = m_linhas->takeAt(0)) {
        // A layout item does not own its widget, so both are deleted. The widget goes first
        // because it is reached through the item.
        delete item->widget();
        delete item;
    }
    // Adds a divider and a row, and records the same figures as text for `linhas`. Two species and
    // the total make three calls and six layout entries.
    const auto linha = [&](const QString& nome, const TotalEspecie& t, bool total) {
        auto* divisor = new QWidget;
        divisor->setFixedHeight(total ? 2 : 1);
        divisor->setAutoFillBackground(true);
        setBackgroundColor(divisor, kEscuro.divider());
        m_linhas->addWidget(divisor);
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        const QFont fonte = appFont(13, total ? QFont::Bold : QFont::Normal);
        auto* esquerda = new QLabel(nome);
        esquerda->setFont(fonte);
        esquerda->setMinimumWidth(1);
        setTextColor(esquerda, kEscuro.textPrimary());
        const QString figuras = linhaFiguras(t.qtd, t.kg, t.rs, verFinanceiro);
        auto* direita = new QLabel(figuras);
        direita->setFont(fonte);
        direita->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextColor(direita, kEscuro.textPrimary());
        h->addWidget(esquerda, 1);
        h->addWidget(direita);
        m_linhas->addWidget(row);
        textos.append(nome + QStringLiteral(": ") + figuras);
    };
    // Species appear in the order of `ordem`; the total comes last, in bold under a 2-pixel
    // divider.
    for (const QString& nome : c.ordem)
        linha(nome, c.total(nome), false);
    linha(QStringLiteral("TOTAL"), c.geral(), true);
    m_textos = textos;
}

QStringList ConsolidadoCard::linhas() const {
    return m_textos;
}

// Uses the fixed dark palette, so unlike the banner's painting it does not look up the current
// theme.
void ConsolidadoCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kEscuro.surface());
    p.drawRoundedRect(QRectF(rect()), AppCard::kRadius, AppCard::kRadius);
}

// ------------------------------------------------------------------------------------------- action bar

ProducaoActionBar::ProducaoActionBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("acoesProducao"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    m_nova = new AppButton(QStringLiteral("+ Nova Largada"), AppButton::Kind::Outlined);
    m_nova->setObjectName(QStringLiteral("novaLargada"));
    // An ignored width hint plus equal stretch gives both buttons the same width, however long
    // their labels are.
    m_nova->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_nova, &QPushButton::clicked, this, &ProducaoActionBar::novaLargadaPedida);
    h->addWidget(m_nova, 1);
    m_encerrar = new AppButton(QStringLiteral("Encerrar Produção"), AppButton::Kind::Danger);
    m_encerrar->setObjectName(QStringLiteral("encerrarProducao"));
    m_encerrar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_encerrar, &QPushButton::clicked, this, &ProducaoActionBar::encerrarPedido);
    h->addWidget(m_encerrar, 1);
    restyle();
}

void ProducaoActionBar::setTemAberta(bool temAberta) {
    // The enabled state must change before `restyle`, which picks the tones from it.
    m_nova->setEnabled(!temAberta);
    restyle();
}

void ProducaoActionBar::restyle() {
    m_nova->setTones(
        m_nova->isEnabled()
            ? AppBadgeTones{&AppColorsOf::surface, &AppColorsOf::textPrimary, &AppColorsOf::divider}
            : AppBadgeTones{&AppColorsOf::surfaceMuted, &AppColorsOf::textMuted, &AppColorsOf::divider});
}

// ------------------------------------------------------------------------------------------- closed banner

EncerradaBanner::EncerradaBanner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("producaoEncerrada"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(14, 12, 14, 12);
    h->setSpacing(10);
    m_icone = new QLabel;
    h->addWidget(m_icone);
    m_texto = new QLabel(QStringLiteral("Produção encerrada — somente visualização"));
    m_texto->setObjectName(QStringLiteral("texto"));
    m_texto->setFont(appFont(14));
    m_texto->setWordWrap(true);
    h->addWidget(m_texto, 1);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

// The fill and border are drawn in paintEvent from the current tokens, so new label colours alone
// are not enough; `update` asks for that repaint.
void EncerradaBanner::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_icone->setPixmap(tintedPixmap(appIcon(AppGlyph::Lock), 18, c.textSecondary(), devicePixelRatioF()));
    setTextColor(m_texto, c.textSecondary());
    update();
}

void EncerradaBanner::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.divider(), 1));
    p.setBrush(c.surfaceMuted());
    // The half-pixel inset keeps the 1-pixel border inside the widget: at a width of 100 the
    // outline runs from 0.5 to 99.5 and its stroke covers 0 to 100.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

#include "moc_producao_widgets.cpp"
