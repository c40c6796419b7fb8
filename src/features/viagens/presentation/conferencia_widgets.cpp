/*
 * Builds the widgets that show a fish count against the recorded amount: a card per fish, a totals
 * card, a confirmed banner, two rows of buttons and a sheet for picking a species. The cards and
 * button rows are passive: their owner pushes state in through mostrar, and clicks and edits go
 * back out as signals without changing the item here. Cards and banner keep colour work in
 * restyle, which the constructor runs once the children exist and which also serves as the
 * callback of a TokenContextWatcher. It must therefore work from stored members alone. The sheet
 * instead keeps the chosen species and closes itself.
 */
#include "features/viagens/presentation/conferencia_widgets.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/viagens/presentation/quantidade_field.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kAnimacaoMs = 150;
constexpr int kLarguraQtd = 64;
constexpr int kJustificativaMax = 300;

// For a card's border a divergence outranks a checked item, so a checked fish whose count differs
// still gets the warning border.
enum Borda { BordaNeutra, BordaSucesso, BordaAviso };
enum CorDiferenca { DiferencaSucesso, DiferencaAviso, DiferencaPerigo };

// The button comes back without an icon or a parent. The icon depends on theme and state, so
// restyle sets it, and the layout that receives the button gives it its parent.
QToolButton* botaoIcone(const QString& nome, const QString& dica) {
    auto* b = new QToolButton;
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    b->setIconSize(QSize(20, 20));
    return b;
}

// Anything other than the first two states falls to danger, so a new state needs its own case
// here.
QColor corDiferenca(const AppColorsOf& c, int estado) {
    switch (estado) {
    case DiferencaSucesso:
        return c.success();
    case DiferencaAviso:
        return c.warning();
    default:
        return c.danger();
    }
}

// Zero is success, above zero a warning, below zero danger.
int estadoDiferenca(double d) {
    return d == 0 ? DiferencaSucesso : (d > 0 ? DiferencaAviso : DiferencaPerigo);
}

// Must run inside the widget's paintEvent, since it opens a painter on the widget. The half pixel
// inset puts the centre of the one pixel pen on pixel centres, so the outline stays sharp and is
// not cut at the widget's edge.
void pintarFaixa(QWidget* w, const QColor& fill, const QColor& borda, qreal raio) {
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(borda, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), raio, raio);
}

} // namespace

// Zero takes the plus sign too. Below zero nothing is added, and the text is just what fmtQtd
// returns.
QString fmtDiferenca(double diferenca) {
    return (diferenca >= 0 ? QStringLiteral("+") : QString()) + fmtQtd(diferenca);
}

// ------------------------------------------------------------------------------------------- item card

ItemConferenciaCard::ItemConferenciaCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("itemConferencia"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 12, 12);
    col->setSpacing(6);
    // This row has no parent widget until addLayout hands it to the card's own layout. That step
    // reparents the widgets placed in it, which is how the card comes to own children created
    // without a parent.
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto* linhaNome = new QHBoxLayout;
    linhaNome->setSpacing(8);
    m_nome = new QLabel;
    m_nome->setObjectName(QStringLiteral("nome"));
    m_nome->setFont(appFont(15, QFont::DemiBold));
    m_nome->setWordWrap(true);
    linhaNome->addWidget(m_nome);
    m_adicionado = new AppStatusBadge(QStringLiteral("Adicionado"),
                                      AppBadgeTones{&AppColorsOf::primarySoft, &AppColorsOf::primary});
    m_adicionado->setObjectName(QStringLiteral("adicionado"));
    linhaNome->addWidget(m_adicionado);
    linhaNome->addStretch();
    textos->addLayout(linhaNome);
    m_lancado = new QLabel;
    m_lancado->setObjectName(QStringLiteral("lancado"));
    m_lancado->setFont(appFont(13));
    textos->addWidget(m_lancado);
    row->addLayout(textos, 1);
    // Typed text is only passed on. The card shows the result when its owner calls mostrar with
    // the updated item.
    m_qtd = novoCampoQuantidade([this](const QString& t) { Q_EMIT qtdEditada(t); });
    m_qtd->setFixedWidth(kLarguraQtd);
    row->addWidget(m_qtd, 0, Qt::AlignVCenter);
    m_ok = new AppButton(QStringLiteral("OK"), AppButton::Kind::Outlined);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setFixedWidth(56);
    // The button stays visible in read-only mode for an unchecked item, so this test is what keeps
    // a click from being reported.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (!m_readOnly)
            Q_EMIT conferir();
    });
    row->addWidget(m_ok, 0, Qt::AlignVCenter);
    m_check = new QLabel;
    m_check->setObjectName(QStringLiteral("conferido"));
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    m_cadeado = botaoIcone(QStringLiteral("desbloquear"), QStringLiteral("Desmarcar"));
    // The lock is shown on every checked item, even where it may not be undone. The flag computed
    // in mostrar decides whether a click counts.
    connect(m_cadeado, &QToolButton::clicked, this, [this] {
        if (m_desbloqueavel)
            Q_EMIT desbloquear();
    });
    row->addWidget(m_cadeado, 0, Qt::AlignVCenter);
    m_seta = botaoIcone(QStringLiteral("seta"), QStringLiteral("Justificativa"));
    connect(m_seta, &QToolButton::clicked, this, &ItemConferenciaCard::alternar);
    // The counts line up down the list whether or not a card has its arrow.
    QSizePolicy guardaLugar = m_seta->sizePolicy();
    guardaLugar.setRetainSizeWhenHidden(true);
    m_seta->setSizePolicy(guardaLugar);
    row->addWidget(m_seta, 0, Qt::AlignVCenter);
    col->addLayout(row);

    m_area = new QWidget;
    m_area->setObjectName(QStringLiteral("areaJustificativa"));
    auto* area = new QVBoxLayout(m_area);
    area->setContentsMargins(0, 4, 0, 0);
    area->setSpacing(6);
    area->addWidget(new AppDivider);
    m_diferenca = new QLabel;
    m_diferenca->setObjectName(QStringLiteral("diferenca"));
    m_diferenca->setFont(appFont(13, QFont::DemiBold));
    area->addWidget(m_diferenca);
    AppTextFieldOptions o;
    o.maxLines = 2;
    o.maxLength = kJustificativaMax;
    o.counterText = QString();
    o.capitalization = TextCapitalization::Sentences;
    o.onChanged = [this](const QString& t) { Q_EMIT justificativaEditada(t); };
    m_justificativa = new AppTextField(QStringLiteral("Justificativa"), o);
    m_justificativa->setObjectName(QStringLiteral("justificativa"));
    area->addWidget(m_justificativa);
    col->addWidget(m_area);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

// Turns the states stored by mostrar into colours and icons. Tinted pixmaps have their colour
// baked in, so they are made again each time, at the current device pixel ratio. The border colour
// is kept in m_borda for paintEvent, hence the update at the end.
void ItemConferenciaCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_borda = m_bordaEstado == BordaAviso     ? c.warningBorder()
              : m_bordaEstado == BordaSucesso ? c.successBorder()
                                              : c.border();
    m_corDiferenca = corDiferenca(c, m_diferencaEstado);
    setTextColor(m_nome, c.textPrimary());
    setTextColor(m_lancado, c.textSecondary());
    setTextColor(m_diferenca, m_corDiferenca);
    m_check->setPixmap(tintedPixmap(appIcon(AppGlyph::Check), 22, c.success(), devicePixelRatioF()));
    m_cadeado->setIcon(QIcon(tintedPixmap(
        appIcon(AppGlyph::Lock), 20, m_desbloqueavel ? c.textSecondary() : c.border(), devicePixelRatioF())));
    m_seta->setIcon(QIcon(tintedPixmap(appIcon(m_expandido ? AppGlyph::ChevronUp : AppGlyph::ChevronDown), 20,
                                       c.textSecondary(), devicePixelRatioF())));
    m_ok->setTones(m_readOnly ? AppBadgeTones{&AppColorsOf::surfaceMuted, &AppColorsOf::textSecondary,
                                              &AppColorsOf::border}
                              : AppBadgeTones{&AppColorsOf::successSoft, &AppColorsOf::successText,
                                              &AppColorsOf::successBorder});
    update();
}

// Redraws the whole card from one item and may be called repeatedly. The flags are stored first
// because the click handlers and restyle read them later, when the item is no longer at hand.
void ItemConferenciaCard::mostrar(const ItemConferencia& item, bool readOnly, bool podeDesbloquear) {
    const bool divergente = item.temDivergencia();
    // A justification already written keeps the arrow available after the count comes to match, so
    // the text does not become unreachable.
    const bool mostraJustificativa = divergente || !item.justificativaTexto.isEmpty();
    m_readOnly = readOnly;
    m_conferido = item.conferido;
    m_desbloqueavel = item.conferido && podeDesbloquear && !readOnly;
    // The border warns of a divergence in either direction, while the difference text is coloured
    // by its sign. A shortage can thus show a warning border around a danger text.
    m_bordaEstado = divergente ? BordaAviso : (item.conferido ? BordaSucesso : BordaNeutra);
    // Counted minus recorded: 12 counted against 10 recorded gives 2, a warning, while 8 against
    // 10 gives -2, danger.
    const double dif = item.qtdConferida() - item.qtdLancada;
    m_diferencaEstado = estadoDiferenca(dif);

    m_nome->setText(item.peixe);
    m_adicionado->setVisible(item.adicionado);
    m_lancado->setText(QStringLiteral("Lançado: ") + fmtQtd(item.qtdLancada));
    // Only a text that differs is written back, so typing keeps its cursor.
    if (m_qtd->text() != item.qtdTexto)
        m_qtd->setText(item.qtdTexto);
    // A checked item is locked: both the count and the justification need it unchecked again
    // before they accept input.
    const bool editavel = !readOnly && !item.conferido;
    m_qtd->setEnabled(editavel);
    m_ok->setVisible(!item.conferido);
    m_check->setVisible(item.conferido);
    m_cadeado->setVisible(item.conferido);
    m_seta->setVisible(mostraJustificativa);

    m_diferenca->setVisible(divergente);
    m_diferenca->setText(QStringLiteral("Diferença: ") + fmtDiferenca(dif));
    const QString rotulo =
        divergente ? QStringLiteral("Justificativa (obrigatória)") : QStringLiteral("Justificativa");
    if (m_justificativa->label() != rotulo)
        m_justificativa->setLabel(rotulo);
    if (m_justificativa->text() != item.justificativaTexto)
        m_justificativa->setText(item.justificativaTexto);
    m_justificativa->setEnabled(editavel);

    // The item's wish to be expanded counts only while there is something to justify. If the count
    // comes to match and the text is empty, the area closes even with expandido still set.
    const bool aberta = mostraJustificativa && item.expandido;
    // The first call sets the visibility directly, so a new card appears in its final shape. Later
    // calls animate, and only on a real change, so a refresh on each keystroke does not restart
    // the movement.
    if (m_primeira || m_expandido != aberta) {
        const bool animar = !m_primeira;
        m_primeira = false;
        m_expandido = aberta;
        if (animar)
            animarArea(aberta);
        else
            m_area->setVisible(aberta);
    }
    // Comes last because the arrow direction depends on m_expandido, which was settled just above.
    restyle();
}

// Slides the justification area by animating its maximum height. One animation object is created
// on first use, owned by the card and reused, so a quick second toggle stops the running movement
// instead of competing with it.
void ItemConferenciaCard::animarArea(bool abrir) {
    if (m_animacao)
        m_animacao->stop();
    else
        m_animacao = new QPropertyAnimation(m_area, "maximumHeight", this);
    // Drops the finished handler of the previous run. Without this, a handler left from closing
    // would hide the area at the end of the next opening.
    m_animacao->disconnect(this);
    m_animacao->setDuration(kAnimacaoMs);
    m_animacao->setEasingCurve(QEasingCurve::OutCubic);
    if (abrir) {
        // The height is capped before the area is shown, otherwise it could appear at full size
        // before the slide begins.
        m_area->setMaximumHeight(0);
        m_area->show();
        m_animacao->setStartValue(0);
        // The lower bound of 1 keeps the end above the start even if the size hint is zero or
        // negative.
        m_animacao->setEndValue(std::max(1, m_area->sizeHint().height()));
        // Lifting the cap at the end lets the area follow its layout again, for instance when its
        // contents need more height later.
        connect(m_animacao, &QPropertyAnimation::finished, this,
                [this] { m_area->setMaximumHeight(QWIDGETSIZE_MAX); });
    } else {
        // Starts from the height reached so far, so closing during an unfinished opening does not
        // jump.
        m_animacao->setStartValue(m_area->height());
        m_animacao->setEndValue(0);
        connect(m_animacao, &QPropertyAnimation::finished, this, [this] {
            m_area->hide();
            // The cap is lifted once the area is hidden, so the zero height does not linger on it.
            m_area->setMaximumHeight(QWIDGETSIZE_MAX);
        });
    }
    // The default policy keeps the animation object after it ends, which the reuse through
    // m_animacao relies on.
    m_animacao->start();
}

QString ItemConferenciaCard::nome() const {
    return m_nome->text();
}
QString ItemConferenciaCard::lancado() const {
    return m_lancado->text();
}
bool ItemConferenciaCard::adicionadoVisivel() const {
    // isHidden reflects the widget's own flag, so the answer holds even when the card's window is
    // not on screen. isVisible would be false there.
    return !m_adicionado->isHidden();
}
QString ItemConferenciaCard::diferenca() const {
    // Gives the text only when both the label and its area are unhidden. During a closing slide
    // the text is still returned, because the area is hidden only at the end.
    return m_diferenca->isHidden() || m_area->isHidden() ? QString() : m_diferenca->text();
}

void ItemConferenciaCard::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    pintarFaixa(this, c.surfaceRaised(), m_borda, 14);
}

// ------------------------------------------------------------------------------------------- totals

TotaisConferenciaCard::TotaisConferenciaCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("totais"));
    auto* inner = new QWidget;
    auto* h = new QHBoxLayout(inner);
    h->setContentsMargins(0, 0, 0, 0);
    // Builds one caption above one value and returns the value label for mostrar to fill. The
    // caption goes into m_rotulos so restyle can colour it, and equal stretch shares the width
    // among the columns.
    const auto coluna = [&](const QString& rotulo, const char* nome) {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        auto* r = new QLabel(rotulo);
        r->setFont(appFont(12));
        r->setAlignment(Qt::AlignCenter);
        m_rotulos.append(r);
        auto* valor = new QLabel;
        valor->setObjectName(QString::fromLatin1(nome));
        valor->setFont(appFont(16, QFont::Bold));
        valor->setAlignment(Qt::AlignCenter);
        v->addWidget(r);
        v->addWidget(valor);
        h->addWidget(w, 1);
        return valor;
    };
    m_lancado = coluna(QStringLiteral("Lançado"), "totalLancado");
    m_conferido = coluna(QStringLiteral("Conferido"), "totalConferido");
    m_diferenca = coluna(QStringLiteral("Diferença"), "totalDiferenca");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(AppCard::elevated(inner, QMargins(14, 12, 14, 12)));
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void TotaisConferenciaCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    for (QLabel* r : std::as_const(m_rotulos))
        setTextColor(r, c.textSecondary());
    setTextColor(m_lancado, c.textPrimary());
    setTextColor(m_conferido, c.textPrimary());
    setTextColor(m_diferenca, diferencaCor());
}

// The difference is taken as given, not computed from the other two. Its number is kept beside the
// text because the colour is chosen from the value.
void TotaisConferenciaCard::mostrar(double lancado, double conferido, double diferenca) {
    m_lancado->setText(fmtQtd(lancado));
    m_conferido->setText(fmtQtd(conferido));
    m_diferenca->setText(fmtDiferenca(diferenca));
    m_valorDiferenca = diferenca;
    restyle();
}

QString TotaisConferenciaCard::lancado() const {
    return m_lancado->text();
}
QString TotaisConferenciaCard::conferido() const {
    return m_conferido->text();
}
QString TotaisConferenciaCard::diferenca() const {
    return m_diferenca->text();
}
// Worked out on each call from the stored number and the current theme, so it needs no cached
// colour to keep in step.
QColor TotaisConferenciaCard::diferencaCor() const {
    return corDiferenca(AppColorsCtx::col(this), estadoDiferenca(m_valorDiferenca));
}

// ------------------------------------------------------------------------------------------- banner

ConfirmadaBanner::ConfirmadaBanner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("conferenciaConfirmada"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(14, 12, 14, 12);
    h->setSpacing(10);
    m_icone = new QLabel;
    h->addWidget(m_icone);
    m_texto = new QLabel(QStringLiteral("Conferência confirmada — somente visualização"));
    m_texto->setObjectName(QStringLiteral("texto"));
    m_texto->setFont(appFont(14, QFont::DemiBold));
    m_texto->setWordWrap(true);
    h->addWidget(m_texto, 1);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void ConfirmadaBanner::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_icone->setPixmap(
        tintedPixmap(appIcon(AppGlyph::CheckCircle), 20, c.successText(), devicePixelRatioF()));
    setTextColor(m_texto, c.successText());
    // The background and border colours are read in paintEvent, so a theme change needs this
    // repaint as well as the new icon and text colours.
    update();
}

void ConfirmadaBanner::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    pintarFaixa(this, c.successSoft(), c.successBorder(), 12);
}

// ------------------------------------------------------------------------------------------- maintenance

ManutencaoConferenciaRow::ManutencaoConferenciaRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("manutencaoConferencia"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    m_editar = new AppButton(QStringLiteral("Editar conferência"), AppButton::Kind::Outlined);
    m_editar->setObjectName(QStringLiteral("editarConferencia"));
    m_editar->setTones({&AppColorsOf::primarySoft, &AppColorsOf::primary, &AppColorsOf::primaryBorder});
    // Both buttons ignore their width hint and have equal stretch, so they split the row evenly
    // whatever their labels. When one is hidden, the other takes the full width.
    m_editar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_editar, &QPushButton::clicked, this, &ManutencaoConferenciaRow::editarPedido);
    h->addWidget(m_editar, 1);
    m_reabrir = new AppButton(QStringLiteral("Reabrir"), AppButton::Kind::Outlined);
    m_reabrir->setObjectName(QStringLiteral("reabrirConferencia"));
    m_reabrir->setTones({&AppColorsOf::dangerSoft, &AppColorsOf::danger, &AppColorsOf::danger});
    m_reabrir->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_reabrir, &QPushButton::clicked, this, &ManutencaoConferenciaRow::reabrirPedido);
    h->addWidget(m_reabrir, 1);
}

// Only the buttons are shown or hidden. With both permissions false the row widget itself keeps
// its own visibility.
void ManutencaoConferenciaRow::mostrar(bool podeEditar, bool podeExcluir) {
    m_editar->setVisible(podeEditar);
    m_reabrir->setVisible(podeExcluir);
}

// ------------------------------------------------------------------------------------------- action row

ConferenciaActionRow::ConferenciaActionRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("acoesConferencia"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    m_confirmar = new AppButton(QString(), AppButton::Kind::Filled);
    m_confirmar->setObjectName(QStringLiteral("confirmarConferencia"));
    m_confirmar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The button takes ownership of the effect. mostrar casts graphicsEffect back to this exact
    // type, so replacing it with another kind of effect would break that cast.
    m_confirmar->setGraphicsEffect(new QGraphicsOpacityEffect(m_confirmar));
    connect(m_confirmar, &QPushButton::clicked, this, [this] {
        // The button is never disabled in this class, only dimmed, so these flags are what stop a
        // click while confirming is not allowed or already under way.
        if (m_habilitado && !m_ocupado)
            Q_EMIT confirmarPedido();
    });
    h->addWidget(m_confirmar, 1);
    // A child of the button but in no layout, so mostrar has to place it by hand.
    m_spinner = new AppSpinner(18, m_confirmar);
    m_spinner->hide();
    m_cancelar = new AppButton(QStringLiteral("Cancelar"), AppButton::Kind::Outlined);
    m_cancelar->setObjectName(QStringLiteral("cancelarConferencia"));
    m_cancelar->setTones({&AppColorsOf::surface, &AppColorsOf::textPrimary, &AppColorsOf::divider});
    // "Cancelar" keeps its own width and the confirmation takes the rest: at 400 "Confirmar Conferência"
    // fits whole instead of both halves being equal and the longer label cut.
    m_cancelar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_cancelar, &QPushButton::clicked, this, &ConferenciaActionRow::cancelarPedido);
    h->addWidget(m_cancelar, 0);
}

// Being busy takes precedence over being enabled: the label gives way to the spinner and the
// opacity is 0.6 either way. Otherwise it is 1.0 or 0.4. The cancel button is left untouched and
// still reports clicks while busy.
void ConferenciaActionRow::mostrar(const QString& rotulo, bool habilitado, bool ocupado) {
    m_rotulo = rotulo;
    m_habilitado = habilitado;
    m_ocupado = ocupado;
    m_confirmar->setText(ocupado ? QString() : rotulo);
    static_cast<QGraphicsOpacityEffect*>(m_confirmar->graphicsEffect())
        ->setOpacity(ocupado ? 0.6 : (habilitado ? 1.0 : 0.4));
    m_spinner->setVisible(ocupado);
    if (ocupado) {
        const QSize s = m_spinner->sizeHint();
        // Centres the spinner using the button's size at the time of this call. A button 200 wide
        // and a spinner 18 wide give x = (200 - 18) / 2 = 91.
        m_spinner->setGeometry(QRect(
            QPoint((m_confirmar->width() - s.width()) / 2, (m_confirmar->height() - s.height()) / 2), s));
    }
}

// ------------------------------------------------------------------------------------------- species sheet

SelecionarPeixeSheet::SelecionarPeixeSheet(QWidget* context, QList<PeixeItem> especies)
    : AppSheet(context, QStringLiteral("Selecionar peixe")), m_especies(std::move(especies)) {
    setObjectName(QStringLiteral("selecionarPeixe"));
    bodyLayout()->addWidget(new AppDivider);
    auto* model = new AppRowListModel<PeixeItem>(
        [](const PeixeItem& p) {
            AppListRow row;
            row.title = p.nome;
            row.activatable = true;
            return row;
        },
        this);
    // Uses the member because the parameter was moved from in the initialiser list. The model must
    // hold the same order as m_especies, since escolher uses the activated row as an index into
    // that list.
    model->setRecords(m_especies);
    auto* lista = new AppRowList;
    lista->setObjectName(QStringLiteral("especies"));
    lista->setRowModel(model);
    connect(lista, &AppRowList::rowActivated, this, &SelecionarPeixeSheet::escolher);
    bodyLayout()->addWidget(lista);
}

void SelecionarPeixeSheet::escolher(int row) {
    // An index outside the list is ignored and leaves the sheet open, which also covers an empty
    // list.
    if (row < 0 || row >= m_especies.size())
        return;
    // The choice is stored before accept, so it is already in place when the sheet's acceptance is
    // announced.
    m_escolhido = m_especies.at(row);
    accept();
}

#include "moc_conferencia_widgets.cpp"
