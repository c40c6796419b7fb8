/*
 * Draws one haul as a card: a clickable header over a body that opens and closes. Data comes in
 * through mostrar, which rewrites the texts, matches the number of fish line widgets to the haul's
 * lines and passes each line its entry. User actions leave only as signals, and those from a fish
 * line gain its position on the way. The card does not open, lock or change itself on a click;
 * that waits for the next mostrar. Between draws it remembers the lock and the open state, the
 * latter to pick the chevron and to tell when to animate.
 */
#include "features/viagens/presentation/widgets/largada_card.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/viagens/presentation/widgets/pecas_viagem.h"
#include "features/viagens/presentation/widgets/peixe_linha.h"
#include "features/viagens/presentation/widgets/producao_textos.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// Fixed height in pixels of the "+ Peixe" button in the header.
constexpr int kBotaoPequeno = 32;

// A row the user taps as a whole (the haul card's header).
class CabecalhoClicavel : public QWidget {
public:
    // May be left empty; the release handler tests it before calling. A plain callback does the
    // work of a signal here, so the class needs no Q_OBJECT.
    std::function<void()> aoClicar;

protected:
    // Labels leave mouse events unhandled, so a tap on the title or summary reaches this handler
    // too. The buttons in the header accept their own clicks, so deleting or adding a fish does
    // not also toggle the card.
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The release must fall inside the row: pressing, dragging off and letting go cancels the
        // tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && aoClicar)
            aoClicar();
        QWidget::mouseReleaseEvent(e);
    }
};

} // namespace

// Both halves must be built before restyle, which uses widgets of the header and of the body
// without null checks.
LargadaCard::LargadaCard(QWidget* parent)
    : AppCard(nullptr, QMargins(16, 14, 16, 14), Variant::Elevated, parent) {
    setObjectName(QStringLiteral("largadaCard"));
    contentLayout()->addWidget(montarCabecalho());
    contentLayout()->addWidget(montarCorpo());
    restyle();
    // The tinted icons are pixmaps with their colour baked in, so they have to be made again when
    // the colours change.
    new TokenContextWatcher(this, [this] { restyle(); });
}

// The number, badge and actions on one row; the summary under them across the card's width. A tap anywhere
// on it opens or closes the card.
QWidget* LargadaCard::montarCabecalho() {
    auto* cab = new CabecalhoClicavel;
    cab->setObjectName(QStringLiteral("cabecalho"));
    cab->setCursor(Qt::PointingHandCursor);
    // The same signal as the chevron button, so the screen handles one kind of toggle whichever
    // was used.
    cab->aoClicar = [this] { Q_EMIT alternar(); };
    auto* cabCol = new QVBoxLayout(cab);
    cabCol->setContentsMargins(0, 0, 0, 0);
    cabCol->setSpacing(2);
    auto* cabRow = new QHBoxLayout;
    cabRow->setSpacing(8);
    m_titulo = new QLabel;
    m_titulo->setObjectName(QStringLiteral("titulo"));
    m_titulo->setFont(appFont(16, QFont::Bold));
    cabRow->addWidget(m_titulo);
    // Has no picture yet: restyle sets the pixmap and mostrar decides whether it shows.
    m_cadeado = new QLabel;
    m_cadeado->setObjectName(QStringLiteral("cadeado"));
    cabRow->addWidget(m_cadeado);
    m_selo = new AppStatusBadge(QString(), AppBadgeVariant::Success);
    m_selo->setObjectName(QStringLiteral("selo"));
    cabRow->addWidget(m_selo);
    cabRow->addStretch(1);
    m_excluir = botaoIcone(QStringLiteral("excluirLargada"), QStringLiteral("Excluir largada"));
    m_excluir->setCursor(Qt::PointingHandCursor);
    connect(m_excluir, &QToolButton::clicked, this, &LargadaCard::excluirPedido);
    cabRow->addWidget(m_excluir);
    m_adicionar = new AppButton(QStringLiteral("+ Peixe"), AppButton::Kind::Filled);
    m_adicionar->setObjectName(QStringLiteral("adicionarPeixe"));
    m_adicionar->setFont(appFont(12, QFont::DemiBold));
    m_adicionar->setFixedHeight(kBotaoPequeno);
    connect(m_adicionar, &QPushButton::clicked, this, &LargadaCard::adicionarPeixePedido);
    cabRow->addWidget(m_adicionar);
    m_expandir = botaoIcone(QStringLiteral("expandir"), QStringLiteral("Mostrar ou ocultar"));
    m_expandir->setCursor(Qt::PointingHandCursor);
    connect(m_expandir, &QToolButton::clicked, this, &LargadaCard::alternar);
    cabRow->addWidget(m_expandir);
    cabCol->addLayout(cabRow);
    m_resumo = new QLabel;
    m_resumo->setObjectName(QStringLiteral("resumo"));
    m_resumo->setFont(appFont(13));
    m_resumo->setMinimumWidth(1); // a very narrow window cuts the summary rather than widening the page
    cabCol->addWidget(m_resumo);
    return cab;
}

// The column titles, the fish lines, the subtotal and the save button.
QWidget* LargadaCard::montarCorpo() {
    // All that collapses must sit inside this widget, since the animation limits its height and
    // then hides it.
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
    // The fish lines get a layout of their own, so appending one keeps it above the subtotal and
    // the save button.
    m_linhasLayout = new QVBoxLayout;
    m_linhasLayout->setSpacing(0);
    corpo->addLayout(m_linhasLayout);
    // A wrapper around divider, title and figures, so one setVisible hides the whole subtotal.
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
    // Starts without text because the label carries the haul's number, known only in mostrar.
    m_salvar = new AppButton(QString(), AppButton::Kind::Filled);
    m_salvar->setObjectName(QStringLiteral("salvarLargada"));
    connect(m_salvar, &QPushButton::clicked, this, &LargadaCard::salvarPedido);
    corpo->addWidget(m_salvar);
    return m_corpo;
}

// Reads m_expandida for the chevron, so a caller that changes the open state must store it first.
void LargadaCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_excluir->setIcon(iconeTingido(AppGlyph::Delete, c.danger(), 20, this));
    m_expandir->setIcon(
        iconeTingido(m_expandida ? AppGlyph::ChevronUp : AppGlyph::ChevronDown, c.textSecondary(), 20, this));
    m_cadeado->setPixmap(tintedPixmap(appIcon(AppGlyph::Lock), 14, c.successText(), devicePixelRatioF()));
    setTextColor(m_titulo, c.textPrimary());
    setTextColor(m_resumo, c.textSecondary());
    setTextColor(m_colunas, c.textSecondary());
    setTextColor(m_subtotalFiguras, c.textPrimary());
}

// Safe to call on every change: existing line widgets are reused and the body moves only when the
// open state differs. The lock is worked out first because the badge, the buttons and the fish
// lines depend on it.
void LargadaCard::mostrar(const LargadaEntry& l, const QStringList& peixes, const PrevisaoMapa& previsoes,
                          bool readOnly, bool podeEditar, bool verFinanceiro) {
    // Read-only locks every haul. Otherwise only a haul with an id, saved and without edit
    // permission, is locked: with podeEditar false, salva true locks it, while salva false or a
    // missing id leaves it open.
    m_bloqueada = readOnly || (l.id && l.salva && !podeEditar);
    const QString numero = QString::number(l.numero);
    m_titulo->setText(QStringLiteral("Largada ") + numero);

    const bool salva = l.salva;
    // A haul without an id shows neither badge nor lock.
    m_selo->setVisible(l.id.has_value());
    m_cadeado->setVisible(l.id.has_value() && m_bloqueada);
    m_selo->setLabel(m_bloqueada || salva ? QStringLiteral("Salva") : QStringLiteral("Alterada"));
    // The tones are passed as colour accessors, not as fixed colours, and restyle does not touch
    // the badge.
    m_selo->setTones(salva ? AppBadgeTones{&AppColorsOf::successSoft, &AppColorsOf::successText}
                           : AppBadgeTones{&AppColorsOf::warningSoft, &AppColorsOf::warning});

    // Worked out once and used for both the collapsed summary and the subtotal, so the two agree.
    const double un = l.totalUn();
    const double kg = totalKg(l, previsoes);
    const Dinheiro rs = totalRs(l, previsoes);
    m_resumo->setText(resumoLargada(un, kg, rs, verFinanceiro));
    // Shown only while collapsed, as the open body has the subtotal, and only when there is a
    // quantity to sum up.
    m_resumo->setVisible(!l.expanded && un > 0);
    m_excluir->setVisible(!m_bloqueada);
    m_adicionar->setVisible(!m_bloqueada);

    m_colunas->setText(QStringLiteral("Peixe · Qtd · Peso previsto") +
                       (verFinanceiro ? QStringLiteral(" · Preço/kg · Total previsto") : QString()));

    // One line widget per fish line, kept while the count stays, so a field being typed in keeps its focus.
    while (m_linhas.size() < l.peixes.size()) {
        // A divider goes before each line but the first, so three lines have two dividers.
        if (!m_linhas.isEmpty()) {
            auto* d = new AppDivider;
            m_divisores.append(d);
            m_linhasLayout->addWidget(d);
        }
        auto* linha = new PeixeLinha;
        m_linhas.append(linha);
        m_linhasLayout->addWidget(linha);
        // Shown now, not at Qt's next turn: the keys go into a line just added.
        linha->show();
        // The position is looked up when the signal fires, not captured when the line is made.
        connect(linha, &PeixeLinha::peixeEscolhido, this,
                [this, linha](const QString& n) { Q_EMIT peixeEscolhido(int(m_linhas.indexOf(linha)), n); });
        connect(linha, &PeixeLinha::qtdEditada, this,
                [this, linha](const QString& t) { Q_EMIT qtdEditada(int(m_linhas.indexOf(linha)), t); });
        connect(linha, &PeixeLinha::removerPedido, this,
                [this, linha] { Q_EMIT removerPeixePedido(int(m_linhas.indexOf(linha))); });
    }
    // Widgets leave from the end whichever fish was removed, as the contents are redrawn below.
    // With A, B, C and B removed, the third widget goes and the second is redrawn with C.
    while (m_linhas.size() > l.peixes.size()) {
        // The row may be the one whose "remove" click is still being delivered: it goes after that.
        PeixeLinha* sobra = m_linhas.takeLast();
        // Hidden at once, because deleteLater leaves it alive until control returns to the event
        // loop.
        sobra->hide();
        sobra->deleteLater();
        // A divider sends no signal to the card, so it can be deleted right away. Dropping the
        // only line finds none left, hence the check.
        if (!m_divisores.isEmpty())
            delete m_divisores.takeLast();
    }
    // Both loops have made the counts equal, so the index fits both lists. A line is removable
    // only when there are at least two, which keeps the last one in place.
    for (qsizetype i = 0; i < l.peixes.size(); ++i)
        m_linhas[i]->mostrar(l.peixes[i], peixes, previsoes, m_bloqueada, l.peixes.size() >= 2,
                             verFinanceiro);

    m_subtotal->setVisible(un > 0);
    m_subtotalFiguras->setText(linhaFiguras(un, kg, rs, verFinanceiro));
    m_salvar->setVisible(!m_bloqueada);
    m_salvar->setText(
        (l.salva || l.id ? QStringLiteral("Atualizar Largada ") : QStringLiteral("Salvar Largada ")) +
        numero);

    // The first draw sets the body's visibility without animation. Later draws with the same open
    // state skip this block, so typing in a field does not restart the animation.
    if (m_primeira || m_expandida != l.expanded) {
        const bool animar = !m_primeira;
        m_primeira = false;
        m_expandida = l.expanded;
        // Runs after m_expandida is stored, so the chevron matches the new state.
        restyle();
        if (animar)
            animarAbertura(m_animacao, m_corpo, this, m_expandida);
        else
            m_corpo->setVisible(m_expandida);
    }
}

QString LargadaCard::titulo() const {
    return m_titulo->text();
}
// isHidden asks about the badge's own flag, so the answer holds even while the card's window is
// not on screen.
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
// The wrapper is what gets hidden, so it is tested rather than the label inside it.
QString LargadaCard::subtotal() const {
    return m_subtotal->isHidden() ? QString() : m_subtotalFiguras->text();
}

#include "moc_largada_card.cpp"
