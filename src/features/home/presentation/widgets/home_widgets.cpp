/*
 * Builds the dashboard's cards, rows, buttons and titles from shared helpers. Clicks travel up
 * through signals: HomeToque filters a widget's mouse events and emits tapped, the widget re-emits
 * it as clicked, and cards forward that to their owner, which decides what happens. Colours are
 * looked up from the tokens, either in a restyle function run at once and again on a context
 * change, or while painting after a plain update. Several cards build their content in a free
 * function that runs while the base class is constructed and hands the inner widgets back through
 * pointers to members.
 */
#include "features/home/presentation/widgets/home_widgets.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/box_shadow_painter.h"
#include "shared/widgets/widget_style.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Runs `restyle` now and again whenever the widget's token context changes.
void seguirTokens(QWidget* widget, const std::function<void()>& restyle) {
    // The first run happens right here, usually inside a constructor, so everything restyle
    // touches must already exist when this is called.
    restyle();
    new TokenContextWatcher(widget, restyle);
}

// The locale is fixed to Brazilian Portuguese, so the machine's regional settings don't affect the
// capitals. The result is what the labels store, so title() and label() return "SALDO" for a
// "Saldo" passed in.
QString maiusculas(const QString& texto) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(texto);
}

QLabel* iconeLabel(AppGlyph glyph, int size, QWidget* owner) {
    auto* icone = new QLabel;
    icone->setFixedSize(size, size);
    // The lambda keeps a raw pointer to the icon while the refresh hangs on the owner, so the icon
    // has to live inside that owner. The callers ensure it by placing the returned line in the
    // owner's own layout.
    seguirTokens(owner, [icone, glyph, size] {
        icone->setPixmap(tintedPixmap(appIcon(glyph), size, AppColorsCtx::col(icone).textSecondary(),
                                      icone->devicePixelRatioF()));
    });
    return icone;
}

// The icon and a capitalised title in textSecondary, on one line.
QHBoxLayout* linhaDeTitulo(QWidget* owner, AppGlyph glyph, int iconSize, QLabel* titulo, qreal fonte) {
    // The line is returned without a parent. The labels get theirs when the caller adds it to a
    // layout installed on the owner, so a line that is never added would leave them unowned.
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(6);
    linha->addWidget(iconeLabel(glyph, iconSize, owner), 0, Qt::AlignVCenter);
    titulo->setFont(appFont(fonte, QFont::Bold, 0.6));
    linha->addWidget(titulo, 1, Qt::AlignVCenter);
    seguirTokens(owner, [titulo] { setTextColor(titulo, AppColorsCtx::col(titulo).textSecondary()); });
    return linha;
}

} // namespace

// ---------------------------------------------------------------- HomeFitLabel

HomeFitLabel::HomeFitLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Shrinks in proportion to the missing width: at a base of 20, a text 200 wide in 150 of room is
// drawn at 20 * 150 / 200 = 15. With 300 of room it stays at 20.
qreal HomeFitLabel::shownPixelSize() const {
    const QFont f = font();
    // pixelSize() is -1 for a font that was set in points, so the point size stands in as the
    // base.
    const qreal base = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF();
    const int natural = QFontMetrics(f).horizontalAdvance(text());
    const int room = contentsRect().width();
    // The test for zero keeps an empty text out of the division below even when the margins leave
    // a negative room.
    if (natural <= room || natural == 0)
        return base;
    // Size 6 is the floor: 20 * 100 / 400 would give 5, so 6 is used, and a text that long can
    // still be wider than its room.
    return std::max<qreal>(6, base * room / natural);
}

// A minimum width of 0 lets layouts squeeze the label below its text width. With QLabel's own hint
// the text would hold the width open and the scaling would never start.
QSize HomeFitLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void HomeFitLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = font();
    // Truncating rounds down, so 15.8 is drawn at 15 and the text doesn't outgrow the room just
    // computed. The lower bound of 1 is there because setPixelSize needs a positive size.
    f.setPixelSize(std::max(1, int(shownPixelSize())));
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, text());
}

// ---------------------------------------------------------------- HomeToque, HomeTappable

HomeToque::HomeToque(QWidget* alvo) : QObject(alvo), m_alvo(alvo) {
    // The helper is a child of the widget it watches, so it is destroyed with it and m_alvo stays
    // valid for its lifetime.
    alvo->setCursor(Qt::PointingHandCursor);
    alvo->setAttribute(Qt::WA_Hover);
    alvo->installEventFilter(this);
}

void HomeToque::pintarTinta(QPainter& p, const QWidget* w, const QRectF& box, qreal raio) {
    QColor tint = AppColorsCtx::col(w).textPrimary();
    // The tint is translucent, so it must be painted after the background it darkens or lightens,
    // and before any text that should stay clear.
    tint.setAlphaF(0.08);
    QPainterPath path;
    path.addRoundedRect(box, raio, raio);
    p.fillPath(path, tint);
}

// A tap needs two steps kept in m_pressed: a left press arms it, and a left release within the
// widget's rectangle fires it. Hover events are noted but passed on, so the widget still handles
// them itself.
bool HomeToque::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_alvo)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_hovered = true;
        m_alvo->update();
        break;
    case QEvent::Leave:
        m_hovered = false;
        // Leaving also disarms a pending press, so a release that arrives afterwards is no tap.
        m_pressed = false;
        m_alvo->update();
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_pressed = true;
            // Consuming the press stops Qt from offering it to the parent widget, so a tappable
            // inside another tappable doesn't arm both.
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        const bool toque =
            m_pressed && e->button() == Qt::LeftButton && m_alvo->rect().contains(e->position().toPoint());
        // Disarmed before the signal goes out, whatever the outcome, so one press yields at most
        // one tap and a slot sees the state already reset.
        m_pressed = false;
        if (toque) {
            Q_EMIT tapped();
            return true;
        }
        break;
    }
    // The second press of a double click arrives as MouseButtonDblClick and ends here without
    // arming, so a double click counts as one tap.
    default:
        break;
    }
    return false;
}

HomeTappable::HomeTappable(int radius, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_toque(new HomeToque(this)) {
    connect(m_toque, &HomeToque::tapped, this, &HomeTappable::clicked);
}

// Draws nothing unless hovered, so subclasses call it unconditionally at the point in their
// painting where the tint belongs.
void HomeTappable::paintTint(QPainter& p, const QRectF& box) const {
    if (isHovered())
        HomeToque::pintarTinta(p, this, box, m_radius);
}

void HomeTappable::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintTint(p, rect());
}

// ---------------------------------------------------------------- HomeKpiCell

namespace {
// Creates the cell's content and hands each inner widget back through the pointers. It runs before
// the cell's own members are initialised, so it may only write to those addresses and must not
// read from them.
QWidget* conteudoKpi(QLabel** label, HomeFitLabel** value, QLabel** caption, QVBoxLayout** body,
                     const QString& l, const QString& v, const QString& c) {
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    *label = new QLabel(maiusculas(l));
    (*label)->setObjectName(QStringLiteral("kpiLabel"));
    (*label)->setFont(appFont(11, QFont::DemiBold, 0.5));
    col->addWidget(*label);
    *body = new QVBoxLayout;
    (*body)->setContentsMargins(0, 0, 0, 0);
    (*body)->setSpacing(2);
    *value = new HomeFitLabel(v);
    (*value)->setObjectName(QStringLiteral("kpiValor"));
    (*value)->setFont(appFont(20, QFont::Bold));
    (*body)->addWidget(*value);
    *caption = new QLabel(c);
    (*caption)->setObjectName(QStringLiteral("kpiLegenda"));
    (*caption)->setFont(appFont(11.5));
    (*body)->addWidget(*caption);
    col->addLayout(*body);
    // The stretch takes up spare height, so the texts stay at the top when a taller neighbour
    // makes the card grow.
    col->addStretch();
    return inner;
}
} // namespace

// conteudoKpi fills m_label, m_value, m_caption and m_body while the AppCard base is being built,
// before the members' own turn. They must therefore stay without initialisers in the class: an
// added "= nullptr" would run afterwards and wipe the pointers.
HomeKpiCell::HomeKpiCell(const QString& label, const QString& value, std::optional<AppColorToken> valueColor,
                         const QString& caption, QWidget* parent)
    : AppCard(conteudoKpi(&m_label, &m_value, &m_caption, &m_body, label, value, caption),
              QMargins(14, 14, 14, 14), Variant::Elevated, parent),
      m_toque(new HomeToque(this)), m_valueToken(valueColor) {
    connect(m_toque, &HomeToque::tapped, this, &HomeKpiCell::clicked);
    seguirTokens(this, [this] { restyle(); });
}

// Changes the text alone. The colour token is fixed at construction, so a figure that turns
// negative keeps its colour, and the new text is scaled to the width at the next paint.
void HomeKpiCell::setValue(const QString& value) {
    m_value->setText(value);
}

void HomeKpiCell::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

QString HomeKpiCell::label() const {
    return m_label->text();
}
QString HomeKpiCell::value() const {
    return m_value->text();
}
QString HomeKpiCell::caption() const {
    return m_caption->text();
}

// The token is a pointer to a method of AppColorsOf rather than a colour, so each call resolves it
// against the current context and the result changes with the theme.
QColor HomeKpiCell::valueColor() const {
    return (AppColorsCtx::col(this).*(m_valueToken.value_or(&AppColorsOf::textPrimary)))();
}

void HomeKpiCell::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTextColor(m_label, c.textSecondary());
    setTextColor(m_caption, c.textSecondary());
    setTextColor(m_value, valueColor());
}

// The card paints itself first and the tint goes over it. Child widgets are painted after their
// parent, so the label, value and caption stay untinted. The tint follows boxRect() rather than
// the whole widget to stay on the card's own box.
void HomeKpiCell::paintEvent(QPaintEvent* event) {
    AppCard::paintEvent(event);
    if (!isHovered())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    HomeToque::pintarTinta(p, this, QRectF(boxRect()), kRadius);
}

// ---------------------------------------------------------------- section title, form card, card title

HomeDashSectionTitle::HomeDashSectionTitle(AppGlyph icon, const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(maiusculas(title))) {
    m_title->setObjectName(QStringLiteral("secaoTitulo"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 18, 4, 4);
    layout->addLayout(linhaDeTitulo(this, icon, 14, m_title, 11.5));
}

QString HomeDashSectionTitle::title() const {
    return m_title->text();
}

// Wraps the child in a card whose variant is settled here; no setter changes it later. The gap of
// 12 above belongs to this widget, so it is taller than the card it holds.
HomeFormCard::HomeFormCard(QWidget* child, bool alert, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    m_card = alert ? AppCard::alert(child, QMargins(16, 14, 16, 14))
                   : AppCard::flat(child, QMargins(16, 14, 16, 14));
    layout->addWidget(m_card);
}

HomeCardTitle::HomeCardTitle(AppGlyph icon, const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(maiusculas(title))) {
    m_title->setObjectName(QStringLiteral("cartaoTitulo"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addLayout(linhaDeTitulo(this, icon, 13, m_title, 11));
}

QString HomeCardTitle::title() const {
    return m_title->text();
}

// ---------------------------------------------------------------- buttons

HomeTintButton::HomeTintButton(std::optional<AppGlyph> icon, const QString& label, int radius, int iconSize,
                               QWidget* parent)
    : HomeTappable(radius, parent), m_icon(icon), m_label(label), m_iconSize(iconSize) {
    // Set before anything is measured, because both sizeHint and paintEvent measure the label with
    // font().
    setFont(appFont(13, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // No colour is stored: paintEvent reads the tokens each time, so a repaint is all that a theme
    // change needs.
    new TokenContextWatcher(this, [this] { update(); });
}

// Text, icon with its gap of 6, and 24 of padding: a label 60 wide with an icon of 14 asks for 60
// + 20 + 24 = 104, and for 84 without the icon.
QSize HomeTintButton::sizeHint() const {
    const int texto = QFontMetrics(font()).horizontalAdvance(m_label);
    return {texto + (m_icon ? m_iconSize + 6 : 0) + 24, 40};
}

// Much less than most labels need, so a row of buttons can be squeezed; paintEvent then shortens
// the label with an ellipsis.
QSize HomeTintButton::minimumSizeHint() const {
    return {48, 40};
}

void HomeTintButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppColorsOf c = AppColorsCtx::col(this);
    // The half-pixel inset keeps the outline inside the widget: a pen 1 wide is centred on its
    // path, so on the bare rectangle half of the line would be cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, m_radius, m_radius);
    p.fillPath(path, c.surfaceRaised());
    p.setPen(QPen(c.divider(), 1));
    p.drawPath(path);
    // Painted over the fill and outline but before the icon and label, which therefore keep their
    // full colour while hovered.
    paintTint(p, box);

    const QFontMetrics fm(font());
    const int espaco = m_icon ? m_iconSize + 6 : 0;
    // Leaves 8 free on each side. At a width of 100 with an icon of 14, the icon takes 20 and the
    // label may use 64. A button at its hinted width shows the label whole, as sizeHint reserves
    // 24 rather than 16.
    const int disponivel = width() - 16 - espaco;
    const QString texto = fm.elidedText(m_label, Qt::ElideRight, std::max(0, disponivel));
    const int largura = espaco + fm.horizontalAdvance(texto);
    // Icon and label are centred as one group: in a button 100 wide, an icon part of 20 and a text
    // of 40 make 60, so the icon starts at 20 and the text at 40.
    int x = (width() - largura) / 2;
    if (m_icon) {
        const QPixmap px = tintedPixmap(appIcon(*m_icon), m_iconSize, c.textPrimary(), devicePixelRatioF());
        p.drawPixmap(x, (height() - m_iconSize) / 2, px);
        x += espaco;
    }
    p.setFont(font());
    p.setPen(c.textPrimary());
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               texto);
}

HomeReservaBtn::HomeReservaBtn(AppGlyph icon, const QString& label, QWidget* parent)
    : HomeTintButton(icon, label, 10, 16, parent) {}

HomeDesktopActionButton::HomeDesktopActionButton(const QString& label, AppGlyph icon, QWidget* parent)
    : HomeTintButton(icon, label, 8, 14, parent) {
    // An explicit fixed height overrides the 40 that sizeHint and minimumSizeHint report.
    setFixedHeight(34);
}

HomeCardFooterBtn::HomeCardFooterBtn(const QString& label, std::optional<AppGlyph> icon, QWidget* parent)
    : QWidget(parent), m_line(new QWidget), m_layout(new QVBoxLayout(this)),
      m_button(new HomeTintButton(icon, label, 10, 14)) {
    m_layout->setContentsMargins(0, 10, 0, 0);
    m_layout->setSpacing(10);
    m_line->setFixedHeight(1);
    // A plain child QWidget doesn't fill its background from the palette unless this is set, and
    // the background is all that draws this line.
    m_line->setAutoFillBackground(true);
    m_layout->addWidget(m_line);
    m_button->setObjectName(QStringLiteral("rodapeBotao"));
    m_layout->addWidget(m_button);
    connect(m_button, &HomeTappable::clicked, this, &HomeCardFooterBtn::clicked);
    seguirTokens(this, [this] { setBackgroundColor(m_line, AppColorsCtx::col(this).divider()); });
}

// Swaps in a new button, since HomeTintButton has no way to change its label or icon. A pointer
// obtained earlier from button() is stale afterwards, so callers should fetch it again or connect
// to the footer's clicked instead.
void HomeCardFooterBtn::setLabel(const QString& label, std::optional<AppGlyph> icon) {
    auto* novo = new HomeTintButton(icon, label, 10, 14);
    novo->setObjectName(QStringLiteral("rodapeBotao"));
    // The connection made in the constructor goes away with the old button, so the new one needs
    // its own.
    connect(novo, &HomeTappable::clicked, this, &HomeCardFooterBtn::clicked);
    m_layout->replaceWidget(m_button, novo);
    // Deferred because this can run inside the old button's own clicked signal, as when a click
    // leads to setExpanded. Deleting it at once would destroy an object whose event handling is
    // still on the stack.
    m_button->deleteLater();
    m_button = novo;
}

// ---------------------------------------------------------------- rows and shortcut card

HomeLinkableRow::HomeLinkableRow(QWidget* child, QWidget* parent) : HomeTappable(0, parent), m_child(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 16);
    // Mouse events skip the child and everything in it and go to the row, so hover and taps work
    // over the whole width. Consequently, a button placed inside the child would not receive
    // clicks.
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(child);
    new TokenContextWatcher(this, [this] { update(); });
}

void HomeLinkableRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTint(p, rect());
    // The rule is drawn after the tint, so hovering doesn't change its colour.
    p.fillRect(QRect(0, height() - 1, width(), 1), AppColorsCtx::col(this).border());
}

namespace {
// Stacks the title over a HomeLinkableRow and returns that row through the pointer. The title
// stays outside the row, so it neither shows the hover tint nor reacts to a tap.
QWidget* conteudoAtalho(AppGlyph icon, const QString& title, const QString& subtitle, HomeLinkableRow** row) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new HomeCardTitle(icon, title));
    auto* linha = new QWidget;
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    auto* sub = new QLabel(subtitle);
    sub->setObjectName(QStringLiteral("atalhoSubtitulo"));
    sub->setWordWrap(true);
    sub->setFont(appFont(13));
    auto* seta = new QLabel(QStringLiteral("→"));
    seta->setFont(appFont(15, QFont::Bold));
    h->addWidget(sub, 1);
    h->addWidget(seta);
    seguirTokens(linha, [sub, seta] {
        setTextColor(sub, AppColorsCtx::col(sub).textSecondary());
        setTextColor(seta, AppColorsCtx::col(seta).textSecondary());
    });
    *row = new HomeLinkableRow(linha);
    col->addWidget(*row);
    return w;
}
} // namespace

HomeAtalhoPainelCard::HomeAtalhoPainelCard(AppGlyph icon, const QString& title, const QString& subtitle,
                                           QWidget* parent)
    : HomeFormCard(conteudoAtalho(icon, title, subtitle, &m_row), false, parent) {
    // The only source of the card's clicked is the row; a press on the title or on the card's
    // padding does nothing.
    connect(m_row, &HomeTappable::clicked, this, &HomeAtalhoPainelCard::clicked);
}

// ---------------------------------------------------------------- document buttons

HomeSecBtn::HomeSecBtn(AppGlyph icon, const QString& label, AsyncAction onTap, const QString& busyLabel,
                       QWidget* parent)
    : AppAsyncActionButton({.label = label,
                            .icon = appIcon(icon),
                            .action = std::move(onTap),
                            .busyLabel = busyLabel,
                            .enabled = true,
                            .verticalInset = 8,
                            .iconSize = 14,
                            .fontSize = 12},
                           parent) {
    new TokenContextWatcher(this, [this] { restyle(); });
    // The options given to the base carry no colours and claim the button is enabled; this first
    // run fills in the colours and settles the enabled state.
    restyle();
}

// Reads the current options, replaces the three colours and the enabled flag, and hands the whole
// set back, so the label, action and sizes survive a theme change.
void HomeSecBtn::restyle() {
    AppAsyncActionButtonOptions o = options();
    const AppColorsOf c = AppColorsCtx::col(this);
    o.fill = c.surfaceRaised();
    o.foreground = c.textPrimary();
    o.border = c.divider();
    // Derived from the action on each run, so an empty action leaves the button disabled in spite
    // of the "true" passed at construction.
    o.enabled = bool(o.action);
    setOptions(std::move(o));
}

// The two buttons are independent: each has its own action and busy label, and an empty action
// disables just its own button.
HomePdfExportRow::HomePdfExportRow(AsyncAction onPdf, AsyncAction onExport, QWidget* parent)
    : QWidget(parent), m_pdf(new HomeSecBtn(AppGlyph::Document, QStringLiteral("PDF"), std::move(onPdf),
                                            QStringLiteral("Gerando..."))),
      m_exportar(new HomeSecBtn(AppGlyph::Download, QStringLiteral("Exportar"), std::move(onExport),
                                QStringLiteral("Exportando..."))) {
    m_pdf->setObjectName(QStringLiteral("pdf"));
    m_exportar->setObjectName(QStringLiteral("exportar"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addWidget(m_pdf, 1);
    h->addWidget(m_exportar, 1);
}

// ---------------------------------------------------------------- figures table

namespace {
// Fixed colours outside the tokens, so they don't follow the theme by themselves.
constexpr QRgb kNavy = 0xFF0A1733;
constexpr QRgb kDetalheClaro = 0xFF475569;
} // namespace

HomeDreSectionHeader::HomeDreSectionHeader(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(maiusculas(title))) {
    auto* layout = new QVBoxLayout(this);
    // The top margin is 14 of gap above the bar plus 8 of padding inside it. paintEvent skips the
    // same 14, so the two numbers have to change together.
    layout->setContentsMargins(12, 14 + 8, 12, 8);
    m_title->setFont(appFont(11.5, QFont::Bold, 0.5));
    // Set once without following the tokens, because the navy behind it is fixed as well.
    setTextColor(m_title, Qt::white);
    layout->addWidget(m_title);
}

QString HomeDreSectionHeader::title() const {
    return m_title->text();
}

void HomeDreSectionHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect().adjusted(0, 14, 0, 0), QColor::fromRgba(kNavy));
}

// The options are moved into m_options first and the labels read from there, not from the emptied
// parameter. This depends on m_options being declared before the labels, since members are
// initialised in declaration order.
HomeDreRow::HomeDreRow(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_label(new QLabel(m_options.label)),
      m_detail(new QLabel(m_options.detail)), m_value(new HomeFitLabel(m_options.value)) {
    auto* h = new QHBoxLayout(this);
    // A row with a divider gets one more pixel at the bottom for the rule, so the padding around
    // its text is still 8.
    h->setContentsMargins(m_options.indent, 8, 12, m_options.divider ? 9 : 8);
    h->setSpacing(10);
    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(1);
    m_label->setFont(appFont(13, QFont::DemiBold));
    m_label->setWordWrap(true);
    esquerda->addWidget(m_label);
    QFont italico = appFont(11.5);
    italico.setItalic(true);
    m_detail->setFont(italico);
    m_detail->setWordWrap(true);
    // A hidden widget takes no space in a layout, so a row without a detail is only as tall as its
    // label needs.
    m_detail->setVisible(!m_options.detail.isEmpty());
    esquerda->addWidget(m_detail);
    h->addLayout(esquerda, 1);
    m_value->setObjectName(QStringLiteral("dreValor"));
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setFont(appFont(13.5, m_options.bold ? QFont::Bold : QFont::DemiBold));
    // The 2 extra keeps a text that fits from being scaled by a rounding difference. A natural
    // width of 60 gives 62 and is raised to 88; 120 gives 122 and is drawn in full; 200 gives 202,
    // is cut to 136 and the text shrinks to about 68 %. It is measured once, as the value has no
    // setter.
    const int natural = QFontMetrics(m_value->font()).horizontalAdvance(m_options.value) + 2;
    m_value->setFixedWidth(std::clamp(natural, kValorMinimo, kValorMaximo));
    h->addWidget(m_value);
    seguirTokens(this, [this] { restyle(); });
}

void HomeDreRow::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTextColor(m_label, (c.*(m_options.labelColor.value_or(&AppColorsOf::textPrimary)))());
    // On a dark narrow screen the detail takes textSecondary's dark value; elsewhere a fixed slate.
    const bool escuroEstreito = c.isDark() && !c.isDesktopLight();
    setTextColor(m_detail, escuroEstreito ? c.textSecondary() : QColor::fromRgba(kDetalheClaro));
    setTextColor(m_value, (c.*(m_options.valueColor))());
    // The divider takes its colour in paintEvent and not through a label, so it needs a repaint of
    // the row itself.
    update();
}

void HomeDreRow::paintEvent(QPaintEvent*) {
    if (!m_options.divider)
        return;
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), AppColorsCtx::col(this).surfaceMuted());
}

// ---------------------------------------------------------------- wide panel pieces

HomePanelTitle::HomePanelTitle(AppGlyph icon, const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(maiusculas(title))) {
    m_title->setObjectName(QStringLiteral("painelTitulo"));
    m_title->setMinimumWidth(0);
    // With Ignored the layout disregards the width of the text, so a long title can't force the
    // panel to be wider.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(linhaDeTitulo(this, icon, 13, m_title, 11));
}

QString HomePanelTitle::title() const {
    return m_title->text();
}

HomePanelCard::HomePanelCard(AppGlyph icon, const QString& title, std::function<void()> onToggle,
                             QWidget* trailing, QWidget* parent)
    : QWidget(parent), m_onToggle(std::move(onToggle)), m_header(new QWidget), m_content(new QVBoxLayout) {
    auto* outer = new QVBoxLayout(this);
    // The room for the small shadow, then the gap below the panel.
    outer->setContentsMargins(16 + 4, 14 + 2, 16 + 4, 14 + 14);
    outer->setSpacing(8);
    auto* h = new QHBoxLayout(m_header);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new HomePanelTitle(icon, title), 1);
    if (trailing)
        h->addWidget(trailing);
    outer->addWidget(m_header);
    m_content->setSpacing(8);
    outer->addLayout(m_content);
    // Without a toggle action the header gets neither the pointing cursor nor the filter, so it
    // behaves as plain text.
    if (m_onToggle) {
        m_header->setCursor(Qt::PointingHandCursor);
        m_header->installEventFilter(this);
    }
    new TokenContextWatcher(this, [this] { update(); });
}

// Only the header is filtered, so clicks in the panel's content don't toggle it. Releases on
// widgets inside the header arrive when those leave them unhandled; a trailing widget that accepts
// its own clicks keeps them.
bool HomePanelCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease && m_onToggle) {
        m_onToggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HomePanelCard::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // These insets mirror the outer part of the constructor's margins, 4 at the sides, 2 above and
    // 14 below, plus half a pixel for the outline. A widget of 200 by 100 gets a box from 4.5 to
    // 195.5 across and from 2.5 to 85.5 down. Change both places together.
    const QRectF box = QRectF(rect()).adjusted(4.5, 2.5, -4.5, -14.5);
    // The shadow comes first so that the opaque parts of the fill cover whatever falls under the
    // panel.
    paintBoxShadows(p, box, 16, AppShadowsCtx::shadows(this).smallShadow(), event->rect());
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainterPath path;
    path.addRoundedRect(box, 16, 16);
    p.fillPath(path, c.surface());
    p.setPen(QPen(c.border(), 1));
    p.drawPath(path);
}

HomeDesktopInfoRow::HomeDesktopInfoRow(const QString& title, const QString& subtitle, const QString& trailing,
                                       QWidget* parent)
    : HomeTappable(8, parent), m_title(new QLabel(title)), m_subtitle(new QLabel(subtitle)) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(12, 8, 12, 8);
    h->setSpacing(8);
    auto* col = new QVBoxLayout;
    col->setSpacing(1);
    for (QLabel* l : {m_title, m_subtitle}) {
        // Lets the labels become narrower than their texts; otherwise they would hold the row open
        // and there would be nothing to cut in paintEvent.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Keeps Qt from detecting markup, so a text containing tags is shown as written and
        // matches what the elision measures.
        l->setTextFormat(Qt::PlainText);
    }
    m_title->setFont(appFont(13, QFont::Bold));
    m_subtitle->setFont(appFont(11.5));
    col->addWidget(m_title);
    col->addWidget(m_subtitle);
    h->addLayout(col, 1);
    // An empty trailing text creates no label at all; m_trailing stays null, which is what restyle
    // and hasTrailing() test.
    if (!trailing.isEmpty()) {
        m_trailing = new QLabel(trailing);
        m_trailing->setObjectName(QStringLiteral("infoTrailing"));
        m_trailing->setFont(appFont(12));
        h->addWidget(m_trailing);
    }
    seguirTokens(this, [this] { restyle(); });
}

void HomeDesktopInfoRow::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTextColor(m_title, c.textPrimary());
    setTextColor(m_subtitle, c.textSecondary());
    if (m_trailing)
        setTextColor(m_trailing, c.textSecondary());
    update();
}

void HomeDesktopInfoRow::paintEvent(QPaintEvent*) {
    // Long texts are cut to the room they get, so a resize cuts them again.
    for (QLabel* l : {m_title, m_subtitle}) {
        const QString cheio =
            l->property("textoCheio").isValid() ? l->property("textoCheio").toString() : l->text();
        // The full text is saved at the first paint, because afterwards text() may hold the
        // shortened one. Cutting that again would lose the rest for good; from the saved text, a
        // row that widens gets its missing words back.
        l->setProperty("textoCheio", cheio);
        const QString cortado = QFontMetrics(l->font()).elidedText(cheio, Qt::ElideRight, l->width());
        // Setting a label's text asks for another paint, so it is done only on a real change. The
        // next pass at the same width gives the same cut and the repainting settles.
        if (cortado != l->text())
            l->setText(cortado);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppColorsOf c = AppColorsCtx::col(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, m_radius, m_radius);
    p.fillPath(path, c.surfaceRaised());
    p.setPen(QPen(c.divider(), 1));
    p.drawPath(path);
    paintTint(p, box);
}

HomeDesktopValueLine::HomeDesktopValueLine(const QString& caption, const QString& value, QWidget* parent)
    : QWidget(parent), m_value(new HomeFitLabel(value)), m_caption(new QLabel(caption)) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    m_value->setFont(appFont(22, QFont::Bold));
    m_value->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_caption->setFont(appFont(12));
    // Only a vertical alignment is given, so the value still fills the width left by the caption,
    // and that is the width it is scaled to.
    h->addWidget(m_value, 1, Qt::AlignBottom);
    h->addWidget(m_caption, 0, Qt::AlignBottom);
    seguirTokens(this, [this] {
        setTextColor(m_value, AppColorsCtx::col(this).textPrimary());
        setTextColor(m_caption, AppColorsCtx::col(this).textSecondary());
    });
}

void HomeDesktopValueLine::setValue(const QString& value) {
    m_value->setText(value);
}

QString HomeDesktopValueLine::value() const {
    return m_value->text();
}

// ---------------------------------------------------------------- approvals card

namespace {
// Stacks header, status slot, body and footer. The status slot lies outside the body, so a message
// placed there stays visible while the body is hidden. Within the body, spinner, rows and empty
// text share the space, and render picks which of them shows.
QWidget* conteudoAprovacoes(QVBoxLayout** status, QLabel** title, QLabel** pill, QWidget** body,
                            QVBoxLayout** rows, QWidget** spinner, QLabel** empty, HomeCardFooterBtn** footer,
                            const QString& titulo, const QString& vazio) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* header = new QHBoxLayout;
    *title = new QLabel(titulo);
    (*title)->setObjectName(QStringLiteral("aprovacoesTitulo"));
    (*title)->setFont(appFont(11.5, QFont::Bold));
    (*title)->setWordWrap(true);
    *pill = new QLabel;
    (*pill)->setObjectName(QStringLiteral("aprovacoesContagem"));
    (*pill)->setFont(appFont(11.5, QFont::Bold));
    (*pill)->setAlignment(Qt::AlignCenter);
    (*pill)->setMinimumWidth(26);
    (*pill)->setContentsMargins(8, 2, 8, 2);
    header->addWidget(*title, 1);
    header->addWidget(*pill, 0, Qt::AlignVCenter);
    col->addLayout(header);
    *status = new QVBoxLayout;
    (*status)->setContentsMargins(0, 0, 0, 0);
    col->addLayout(*status);
    *body = new QWidget;
    auto* b = new QVBoxLayout(*body);
    b->setContentsMargins(0, 10, 0, 0);
    b->setSpacing(0);
    *spinner = new AppSpinner(24);
    (*spinner)->setObjectName(QStringLiteral("carregando"));
    b->addWidget(*spinner, 0, Qt::AlignHCenter);
    *rows = new QVBoxLayout;
    (*rows)->setSpacing(0);
    b->addLayout(*rows);
    *empty = new QLabel(vazio);
    (*empty)->setObjectName(QStringLiteral("aprovacoesVazio"));
    (*empty)->setAlignment(Qt::AlignCenter);
    (*empty)->setWordWrap(true);
    (*empty)->setFont(appFont(13));
    b->addWidget(*empty);
    col->addWidget(*body);
    *footer = new HomeCardFooterBtn(QStringLiteral("Ver pendências"), AppGlyph::ChevronDown);
    col->addWidget(*footer);
    return w;
}
} // namespace

// The builder writes eight member pointers before the members' own initialisation, so those must
// stay without initialisers in the class. The flags, the count and m_rows get their starting
// values only after the base is built, so the builder can't use them.
HomeAprovacoesPendentesCard::HomeAprovacoesPendentesCard(const QString& title, const QString& emptyText,
                                                         QWidget* parent)
    : HomeFormCard(conteudoAprovacoes(&m_status, &m_title, &m_pill, &m_body, &m_rowsLayout, &m_spinner,
                                      &m_empty, &m_footer, title, emptyText),
                   true, parent) {
    // A click only announces the wish to toggle. The card doesn't open or close by itself: the
    // owner has to answer with setExpanded.
    connect(m_footer, &HomeCardFooterBtn::clicked, this, &HomeAprovacoesPendentesCard::toggled);
    seguirTokens(this, [this] { restyle(); });
    render();
}

// The count is stored apart from the rows and not checked against them: setCount(5) shows 5 in the
// pill even while the list of rows is empty.
void HomeAprovacoesPendentesCard::setCount(int count) {
    m_count = count;
    render();
}

void HomeAprovacoesPendentesCard::setLoading(bool loading) {
    m_loading = loading;
    render();
}

void HomeAprovacoesPendentesCard::setExpanded(bool expanded) {
    // The footer button is rebuilt only when the state really changes. The initial false matches
    // the collapsed label and icon that the builder gives the footer.
    if (m_expanded != expanded) {
        m_expanded = expanded;
        m_footer->setLabel(expanded ? QStringLiteral("Recolher") : QStringLiteral("Ver pendências"),
                           expanded ? AppGlyph::ChevronUp : AppGlyph::ChevronDown);
    }
    render();
}

// The new rows must be fresh widgets: one carried over from the earlier list would be scheduled
// for deletion and then added again. Deletion is deferred, so a row may still be handling the
// event that caused the reload. An empty list is valid and leads to the empty text.
void HomeAprovacoesPendentesCard::setRows(const QList<QWidget*>& rows) {
    for (QWidget* r : std::as_const(m_rows))
        r->deleteLater();
    m_rows = rows;
    for (QWidget* r : rows)
        m_rowsLayout->addWidget(r);
    // Needed after adding, so that new rows are hidden at once when the card is collapsed, loading
    // or failed.
    render();
}

// The flag stays until setFailed(false); new rows or a new count don't clear it. Rows and count
// are kept meanwhile and show again once it is cleared.
void HomeAprovacoesPendentesCard::setFailed(bool failed) {
    m_failed = failed;
    render();
}

QString HomeAprovacoesPendentesCard::title() const {
    return m_title->text();
}

QString HomeAprovacoesPendentesCard::countText() const {
    return m_pill->text();
}

// The order of the tests is the priority: a failure wins over everything, then being collapsed,
// then loading. An expanded card with three rows that is loading gives "carregando", and the same
// card collapsed gives "recolhido".
QString HomeAprovacoesPendentesCard::bodyState() const {
    if (m_failed)
        return QStringLiteral("falha");
    if (!m_expanded)
        return QStringLiteral("recolhido");
    if (m_loading)
        return QStringLiteral("carregando");
    return m_rows.isEmpty() ? QStringLiteral("vazio") : QStringLiteral("linhas");
}

// The one place that turns the flags into visible widgets. Each setter stores its value and ends
// here, so they can be called in any order.
void HomeAprovacoesPendentesCard::render() {
    m_pill->setText(m_failed ? QStringLiteral("—") : QString::number(m_count));
    const QString estado = bodyState();
    m_body->setVisible(m_expanded && !m_failed);
    m_spinner->setVisible(estado == QLatin1String("carregando"));
    m_empty->setVisible(estado == QLatin1String("vazio"));
    for (QWidget* r : std::as_const(m_rows))
        r->setVisible(estado == QLatin1String("linhas"));
}

void HomeAprovacoesPendentesCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTextColor(m_title, c.warningText());
    setTextColor(m_empty, c.warningText());
    // The rule selects the pill by the object name given in conteudoAprovacoes, so renaming it
    // there would drop this styling. HexArgb writes the alpha as well, so a translucent background
    // colour keeps its transparency.
    m_pill->setStyleSheet(
        QStringLiteral("QLabel#aprovacoesContagem { background: %1; color: %2; border-radius: 10px; }")
            .arg(c.warningSoft().name(QColor::HexArgb), c.warningText().name(QColor::HexArgb)));
}

#include "moc_home_widgets.cpp"
