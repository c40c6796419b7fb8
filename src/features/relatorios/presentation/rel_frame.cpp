/*
 * Builds the widgets that the period reports share, from chips and drop-downs up to the filter
 * card, the export bar and the page frame. Filter choices run in a loop: a control emits a signal
 * when the user acts, the handler writes a holder in the ProviderContainer, and the card's
 * Consumer runs render(), which sets the controls from the holders again. Those updates emit no
 * choice, which ends the loop. Content is switched separately: a report's fill, run by the section
 * that RelContentStates::watch() creates, picks the hint or the data, while the section itself
 * stands for loading and errors. Widgets that keep a resolved colour set it again through a
 * TokenContextWatcher; those that read colours while painting only ask for a repaint.
 */
#include "features/relatorios/presentation/rel_frame.h"
#include "shared/widgets/app_error_state.h"

#include "core/auth/session_providers.h"
#include "core/http/http_client_provider.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/cadastros/data/ajustes_repository.h"
#include "features/barcos/data/barcos_providers.h"
#include "shared/pdf/document_io.h"
#include "shared/pdf/pdf_exporter.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_page_bars.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/widget_style.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// ---------------------------------------------------------------- small pieces

RelSectionLabel::RelSectionLabel(const QString& text, QWidget* parent) : QWidget(parent) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(text);
    m_label->setObjectName(QStringLiteral("secao"));
    m_label->setFont(appFont(12, QFont::DemiBold));
    l->addWidget(m_label);
    // The label keeps a resolved colour, not a token, so it has to be set again when the watcher
    // fires. The call after this gives it the first colour.
    new TokenContextWatcher(this, [this] { setTextColor(m_label, AppColorsCtx::col(this).textSecondary()); });
    setTextColor(m_label, AppColorsCtx::col(this).textSecondary());
}

QString RelSectionLabel::text() const {
    return m_label->text();
}

RelTipoChip::RelTipoChip(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setFont(appFont(12, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    new TokenContextWatcher(this, [this] { update(); });
}

void RelTipoChip::setSelected(bool selected) {
    // The filter card calls this on each render, so an unchanged state returns before asking for a
    // repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize RelTipoChip::sizeHint() const {
    const QFontMetrics fm(font());
    // The text is centred, so this leaves 12 on each side and 8 above and below. The vertical
    // policy is Fixed, which makes the hinted height the real one.
    return {fm.horizontalAdvance(text()) + 24, fm.height() + 16};
}

void RelTipoChip::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path. Moving the box in by half a pixel puts the line on
    // whole pixels: for a width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 1
    // and 99 to 100, with nothing cut off at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(m_selected ? c.primary() : c.border(), 1));
    p.setBrush(m_selected ? c.primary() : c.surfaceMuted());
    p.drawRoundedRect(box, 8, 8);
    // The tint goes over the fill and border but before the text, so hovering changes the box in
    // both states and leaves the label's colour as it is.
    if (m_hover) {
        QColor tint = c.textPrimary();
        tint.setAlphaF(0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(box, 8, 8);
    }
    p.setPen(m_selected ? QColor(Qt::white) : c.textSecondary());
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

void RelTipoChip::enterEvent(QEnterEvent* e) {
    QAbstractButton::enterEvent(e);
    m_hover = true;
    update();
}

void RelTipoChip::leaveEvent(QEvent* e) {
    QAbstractButton::leaveEvent(e);
    m_hover = false;
    update();
}

RelDropdown::RelDropdown(const QString& hint, QWidget* parent) : QComboBox(parent) {
    // The kit drop-down: the app style draws the box, its chevron, the hint and the list in the tokens of
    // the face it is shown in.
    setPlaceholderText(hint);
    setFont(appFont(13));
    // The width hint comes from the minimum length of 4 characters and not from the longest item,
    // so a long boat name cannot widen the card. The Expanding policy then fills the room the row
    // has.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // activated fires for a choice by the user, also when the current item is picked again, and
    // not for setCurrentIndex(). That keeps a render from being taken for a choice.
    connect(this, &QComboBox::activated, this, [this](int i) { Q_EMIT chosen(itemData(i)); });
}

void RelDropdown::setItems(const QList<std::pair<QString, QVariant>>& items, const QVariant& current) {
    // The blocker also silences QComboBox's own signals, such as currentIndexChanged, until the
    // method returns.
    const QSignalBlocker block(this);
    // The list is rebuilt only when its length, a text or a value differs; otherwise just the
    // current index moves. The length is compared first, so the loop never reads past either list.
    bool same = count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = itemText(i) == items[i].first && itemData(i) == items[i].second;
    if (!same) {
        clear();
        for (const auto& [text, value] : items)
            addItem(text, value);
    }
    // An invalid `current` skips the search and leaves -1, which shows the hint. With the values
    // 2024, 2023, 2022 and a current of 2023 the index is 1; a current of 2019 gives -1. If two
    // items share a value, the first is taken.
    int index = -1;
    for (int i = 0; current.isValid() && i < items.size(); ++i)
        if (items[i].second == current) {
            index = i;
            break;
        }
    setCurrentIndex(index);
}

QStringList RelDropdown::itemTexts() const {
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

RelMesAnoRow::RelMesAnoRow(QWidget* parent) : QWidget(parent) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    m_mes = new RelDropdown(QStringLiteral("Mês"));
    m_mes->setObjectName(QStringLiteral("mes"));
    m_ano = new RelDropdown(QStringLiteral("Ano"));
    m_ano->setObjectName(QStringLiteral("ano"));
    h->addWidget(m_mes, 3);
    h->addWidget(m_ano, 2);
    QList<std::pair<QString, QVariant>> meses;
    for (int m = 1; m <= 12; ++m)
        meses.append({nomeMes(m), m});
    // No date is known yet, so the invalid value leaves the hint showing until setDate() runs.
    m_mes->setItems(meses, {});
    // The new month is joined with the year of the last setDate(): with 2024-03-01 held, choosing
    // month 7 emits 2024-07-01. m_date is not changed here; the new date comes back through
    // setDate(). That call must come before any choice, because a null QDate has year 0, which
    // makes no valid date.
    connect(m_mes, &RelDropdown::chosen, this, [this](const QVariant& v) {
        Q_EMIT dateChosen(QDate(m_date.year(), v.toInt(), 1));
    });
    connect(m_ano, &RelDropdown::chosen, this, [this](const QVariant& v) {
        Q_EMIT dateChosen(QDate(v.toInt(), m_date.month(), 1));
    });
}

// Emits nothing, so a render can call it freely. An invalid date has month 0, which matches no
// item, and the month then shows its hint.
void RelMesAnoRow::setDate(const QDate& date, const QList<int>& anosEscolha) {
    m_date = date;
    QList<std::pair<QString, QVariant>> meses;
    for (int m = 1; m <= 12; ++m)
        meses.append({nomeMes(m), m});
    m_mes->setItems(meses, date.month());
    QList<std::pair<QString, QVariant>> anos;
    // The held year is passed in along with the choices, since the list depends on both and is
    // worked out again for each date.
    for (int a : anosDoMesAno(anosEscolha, date.year()))
        anos.append({QString::number(a), a});
    m_ano->setItems(anos, date.year());
}

RelEmptyHint::RelEmptyHint(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dica"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 32, 0, 32);
    v->setSpacing(0);
    m_icon = new QLabel;
    m_icon->setAlignment(Qt::AlignCenter);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("dicaTitulo"));
    m_title->setFont(appFont(14, QFont::DemiBold));
    m_title->setAlignment(Qt::AlignCenter);
    m_subtitle = new QLabel;
    m_subtitle->setObjectName(QStringLiteral("dicaTexto"));
    m_subtitle->setFont(appFont(11.5));
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    m_subtitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(m_icon);
    v->addSpacing(10);
    v->addWidget(m_title);
    v->addSpacing(4);
    v->addWidget(m_subtitle);
    new TokenContextWatcher(this, [this] { restyle(); });
    restyle();
}

void RelEmptyHint::set(AppGlyph glyph, const QString& title, const QString& subtitle) {
    m_glyph = glyph;
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    restyle();
}

QString RelEmptyHint::title() const {
    return m_title->text();
}
QString RelEmptyHint::subtitle() const {
    return m_subtitle->text();
}

// The icon is a pixmap already tinted and scaled for the screen, so a new glyph and a new theme
// both need it drawn again. That is why set() and the watcher both end here.
void RelEmptyHint::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_icon->setPixmap(tintedPixmap(appIcon(m_glyph), 36, c.textMuted(), devicePixelRatioF()));
    setTextColor(m_title, c.textPrimary());
    setTextColor(m_subtitle, c.textSecondary());
}

RelNavyCol::RelNavyCol(const QString& label, QWidget* parent) : QWidget(parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* l = new QLabel(label);
    l->setFont(appFont(10));
    // The caption colour is a constant, so this widget has no watcher. The value's colour comes
    // from the caller, who must call setValue() again if that colour depends on the theme.
    setTextColor(l, QColor::fromRgba(relnavy::kCaption));
    m_value = new QLabel;
    m_value->setObjectName(QStringLiteral("valor"));
    m_value->setFont(appFont(11.5, QFont::DemiBold));
    // An explicit minimum width takes the place of the one derived from the text, so a long figure
    // cannot force its card to grow wider.
    m_value->setMinimumWidth(1);
    v->addWidget(l);
    v->addWidget(m_value);
}

void RelNavyCol::setValue(const QString& value, const QColor& color) {
    m_value->setText(value);
    setTextColor(m_value, color);
}

QString RelNavyCol::value() const {
    return m_value->text();
}

RelNavyCard::RelNavyCard(QWidget* parent) : QWidget(parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(0);
}

void RelNavyCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(relnavy::kFill));
    p.drawRoundedRect(rect(), 12, 12);
}

RelSurfaceCard::RelSurfaceCard(int inset, QWidget* parent) : QWidget(parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(inset, inset, inset, inset);
    m_column->setSpacing(0);
    // The colours are read inside paintEvent(), so a repaint is enough to follow the theme.
    new TokenContextWatcher(this, [this] { update(); });
}

void RelSurfaceCard::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.divider(), 1));
    p.setBrush(c.surface());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ---------------------------------------------------------------- export bar

QList<std::pair<QString, QString>> relExportQuery(const std::optional<QString>& escopo, const QString& dataInicio,
                                                  const QString& dataFim,
                                                  const QList<std::pair<QString, QString>>& proprias) {
    QList<std::pair<QString, QString>> q;
    if (escopo && *escopo != QLatin1String("todos"))
        q.append({QStringLiteral("barco_id"), *escopo});
    q.append({QStringLiteral("data_inicio"), dataInicio});
    q.append({QStringLiteral("data_fim"), dataFim});
    q.append(proprias);
    q.append({QStringLiteral("formato"), QStringLiteral("a4")});
    return q;
}

RelExportBar::RelExportBar(ProviderContainer& container, AppPermissionTarget target, QString path,
                           QString fileName, QWidget* parent)
    : QWidget(parent), m_container(container), m_target(std::move(target)), m_path(std::move(path)),
      m_fileName(std::move(fileName)) {
    setObjectName(QStringLiteral("exportarBarra"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    AppAsyncActionButtonOptions o;
    o.label = QStringLiteral("Exportar PDF");
    o.busyLabel = QStringLiteral("Gerando...");
    o.icon = appIcon(AppGlyph::Document);
    o.verticalInset = 12;
    o.iconSize = 16;
    o.fontSize = 13;
    m_button = new AppAsyncActionButton(o);
    m_button->setObjectName(QStringLiteral("exportar"));
    l->addWidget(m_button);
    new TokenContextWatcher(this, [this] { render(); });
    m_consumer = new Consumer(container, this, [this] { render(); });
    // render() uses both m_button and m_consumer, so the first run is asked for only once both are
    // assigned.
    m_consumer->rebuildNow();
}

// Nothing is redrawn or sent here. The button's action reads m_query when it is pressed, so the
// last query set before the press is the one used.
void RelExportBar::setQuery(QList<std::pair<QString, QString>> query) {
    m_query = std::move(query);
}

// Hiding the button would still leave the bar's own place in the parent's layout. Both size hints
// drop to zero so that a user without the permission sees no gap.
QSize RelExportBar::sizeHint() const {
    return m_allowed ? QWidget::sizeHint() : QSize(0, 0);
}

QSize RelExportBar::minimumSizeHint() const {
    return m_allowed ? QWidget::minimumSizeHint() : QSize(0, 0);
}

void RelExportBar::render() {
    // A document is not offered on a map that may be stale: while it reloads the role's defaults decide.
    m_allowed = acessoAtual(*m_consumer, MapaEmRecarga::Descartar).pode(m_target);
    m_button->setVisible(m_allowed);
    // The size hints depend on m_allowed, so the parent's layout must be told to ask for them
    // again.
    updateGeometry();

    const AppColorsOf c = AppColorsCtx::col(this);
    // Starting from the button's current options keeps the labels, icon and sizes set in the
    // constructor; only the colours and the action are replaced.
    AppAsyncActionButtonOptions o = m_button->options();
    o.fill = c.primary();
    o.border = c.primary();
    o.foreground = Qt::white;
    // The action reads what is current when pressed: the client of that moment and the last query set.
    QPointer<RelExportBar> self(this);
    ProviderContainer* container = &m_container;
    // Captures live in the lambda object, not in the coroutine's frame, and a later setOptions()
    // can replace that lambda. So `self` and `container` are used only up to the co_await, while
    // `client` and `io` are locals that the frame keeps until the export ends.
    o.action = [self, container]() -> QCoro::Task<void> {
        // The QPointer becomes null when the bar is destroyed, and the action then ends without
        // exporting.
        if (!self)
            co_return;
        const auto client = container->read(httpClientProvider);
        const DocumentServices io = container->read(documentServicesProvider);
        co_await exportarPdf(self.data(), client, self->m_path, self->m_fileName, self->m_query, io);
    };
    m_button->setOptions(o);
}

// ---------------------------------------------------------------- filter card

bool relEscopoValido(const std::optional<QString>& escopo, const AsyncValue<QList<Barco>>& barcos) {
    if (!escopo)
        return false;
    if (*escopo == QLatin1String("todos"))
        return true;
    if (!barcos.hasValue())
        return false;
    for (const Barco& b : barcos.value())
        if (b.id == *escopo)
            return true;
    return false;
}

// Whatever is not "personalizado" becomes "ano", an empty string included. A result that differs
// from the input therefore means the stored value is not one of the two types, which is how
// render() finds one to correct.
QString relTipoEfetivo(const QString& tipo) {
    return tipo == QLatin1String("personalizado") ? tipo : QStringLiteral("ano");
}

RelFiltrosCard::RelFiltrosCard(ProviderContainer& container, const RelFiltroHolders& holders, Options options,
                               QWidget* parent)
    : QWidget(parent), m_container(container), m_holders(holders), m_options(std::move(options)) {
    setObjectName(QStringLiteral("filtros"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new RelSurfaceCard(14);
    outer->addWidget(card);
    QVBoxLayout* col = card->column();

    col->addWidget(new RelSectionLabel(QStringLiteral("Período")));
    col->addSpacing(8);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    m_chipAno = new RelTipoChip(QStringLiteral("Por Ano"));
    m_chipAno->setObjectName(QStringLiteral("chipAno"));
    m_chipPers = new RelTipoChip(QStringLiteral("Personalizado"));
    m_chipPers->setObjectName(QStringLiteral("chipPersonalizado"));
    chips->addWidget(m_chipAno, 1);
    chips->addWidget(m_chipPers, 1);
    col->addLayout(chips);
    ProviderContainer* c = &m_container;
    // Both pointers lead to objects the card does not own; `h` is the address of the caller's
    // holders, not of a copy. The container and the holders must outlive the card, so a temporary
    // must not be passed as `holders`.
    const RelFiltroHolders* h = &m_holders;
    connect(m_chipAno, &QAbstractButton::clicked, this, [c, h] { c->set(h->tipo, QStringLiteral("ano")); });
    connect(m_chipPers, &QAbstractButton::clicked, this,
            [c, h] { c->set(h->tipo, QStringLiteral("personalizado")); });

    col->addSpacing(14);
    col->addWidget(new RelSectionLabel(QStringLiteral("Escopo")));
    col->addSpacing(6);
    m_escopo = new RelDropdown(QStringLiteral("Selecione o escopo"));
    m_escopo->setObjectName(QStringLiteral("escopo"));
    col->addWidget(m_escopo);
    connect(m_escopo, &RelDropdown::chosen, this,
            [c, h](const QVariant& v) { c->set(h->escopo, std::optional<QString>(v.toString())); });
    // This layout stays empty, taking no room, until addFiltroAposEscopo() fills it. It keeps a
    // fixed place between the scope and the period, however late a report adds its own filters.
    m_extras = new QVBoxLayout;
    m_extras->setContentsMargins(0, 0, 0, 0);
    m_extras->setSpacing(0);
    col->addLayout(m_extras);

    col->addSpacing(14);
    // The caption and its drop-down share one box, so render() can show or hide them together.
    // Both period boxes are always built and only their visibility changes.
    m_anoBox = new QWidget;
    auto* anoCol = new QVBoxLayout(m_anoBox);
    anoCol->setContentsMargins(0, 0, 0, 0);
    anoCol->setSpacing(6);
    anoCol->addWidget(new RelSectionLabel(QStringLiteral("Ano")));
    m_ano = new RelDropdown(QStringLiteral("Selecione o ano"));
    m_ano->setObjectName(QStringLiteral("ano"));
    anoCol->addWidget(m_ano);
    col->addWidget(m_anoBox);
    connect(m_ano, &RelDropdown::chosen, this, [c, h](const QVariant& v) { c->set(h->ano, v.toInt()); });

    m_personalizadoBox = new QWidget;
    auto* pc = new QVBoxLayout(m_personalizadoBox);
    pc->setContentsMargins(0, 0, 0, 0);
    pc->setSpacing(0);
    pc->addWidget(new RelSectionLabel(QStringLiteral("De")));
    pc->addSpacing(6);
    m_de = new RelMesAnoRow;
    m_de->setObjectName(QStringLiteral("de"));
    pc->addWidget(m_de);
    pc->addSpacing(10);
    pc->addWidget(new RelSectionLabel(QStringLiteral("Até")));
    pc->addSpacing(6);
    m_ate = new RelMesAnoRow;
    m_ate->setObjectName(QStringLiteral("ate"));
    pc->addWidget(m_ate);
    col->addWidget(m_personalizadoBox);
    connect(m_de, &RelMesAnoRow::dateChosen, this, [c, h](const QDate& d) { c->set(h->inicio, d); });
    // The end of the period is also held as the first day of its month: choosing June 2024 stores
    // 2024-06-01, not the 30th.
    connect(m_ate, &RelMesAnoRow::dateChosen, this, [c, h](const QDate& d) { c->set(h->fim, d); });

    // The consumer comes last because render() touches the controls built above.
    m_consumer = new Consumer(container, this, [this] { render(); });
    m_consumer->rebuildNow();
}

// The years are not in a holder, so no watched value changes with them and the render has to be
// asked for here. The comparison lets a report pass the same list repeatedly without a rebuild; a
// different order counts as a change.
void RelFiltrosCard::setAnos(const QList<int>& anos) {
    if (m_options.anos == anos)
        return;
    m_options.anos = anos;
    m_consumer->rebuildNow();
}

void RelFiltrosCard::addFiltroAposEscopo(QWidget* filtro) {
    // Each added filter brings its own gap before it, so the spacing holds for any number of them.
    m_extras->addSpacing(14);
    m_extras->addWidget(filtro);
}

void RelFiltrosCard::render() {
    // Every holder is watched at the top, before any branch or return, so each run depends on the
    // same set and a change in any of them renders again.
    const QString tipo = m_consumer->watch(m_holders.tipo);
    const int ano = m_consumer->watch(m_holders.ano);
    const QDate inicio = m_consumer->watch(m_holders.inicio);
    const QDate fim = m_consumer->watch(m_holders.fim);
    const std::optional<QString> escopo = m_consumer->watch(m_holders.escopo);
    const auto& barcos = m_consumer->watch(barcosProvider);

    const QString efetivo = relTipoEfetivo(tipo);
    m_chipAno->setSelected(efetivo == QLatin1String("ano"));
    m_chipPers->setSelected(efetivo == QLatin1String("personalizado"));

    QList<std::pair<QString, QVariant>> itens{{QStringLiteral("Consolidado (todos)"), QStringLiteral("todos")}};
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            itens.append({b.nome, b.id});
    const bool escopoListado = relEscopoValido(escopo, barcos);
    // A scope that is not listed is passed as an invalid value, which makes the drop-down show its
    // hint instead of an old choice.
    m_escopo->setItems(itens, escopo && escopoListado ? QVariant(*escopo) : QVariant());

    QList<std::pair<QString, QVariant>> anos;
    for (int a : m_options.anos)
        anos.append({QString::number(a), a});
    // With the choices 2024 and 2023, a stored 2023 shows as it is and a stored 2019 shows 2024,
    // the first choice. Only the display falls back: the holder keeps 2019 until a year is chosen.
    // With no choices the hint is shown.
    m_ano->setItems(anos, m_options.anos.contains(ano) ? QVariant(ano)
                                                       : (m_options.anos.isEmpty() ? QVariant()
                                                                                   : QVariant(m_options.anos.first())));
    m_de->setDate(inicio, m_options.anos);
    m_ate->setDate(fim, m_options.anos);
    m_anoBox->setVisible(efetivo == QLatin1String("ano"));
    m_personalizadoBox->setVisible(efetivo == QLatin1String("personalizado"));

    if (!m_options.corrigirFiltros)
        return;
    // Corrections go after the current frame, never from inside a build.
    ProviderContainer* c = &m_container;
    const RelFiltroHolders* h = &m_holders;
    // The zero timer runs the write from the event loop, and `this` as its context drops it if the
    // card is destroyed first. The write brings on a render in which the type already equals the
    // effective one, so the correction does not repeat.
    if (efetivo != tipo)
        QTimer::singleShot(0, this, [c, h] { c->set(h->tipo, QStringLiteral("ano")); });
    if (escopo && !escopoListado)
        QTimer::singleShot(0, this, [c, h] { c->set(h->escopo, std::optional<QString>{}); });
}

// ---------------------------------------------------------------- content states and screen shape

RelContentStates::RelContentStates(QWidget* data, QWidget* parent) : QWidget(parent), m_data(data) {
    setObjectName(QStringLiteral("conteudo"));
    // One page shows at a time; hidden ones take no room, so a short hint never keeps the height of a long
    // report shown before it.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The hint and the data sit in one widget so that watch() can hand both to the section at
    // once. Adding `data` to this layout also gives it a new parent, so it is destroyed along with
    // this widget.
    m_inner = new QWidget;
    auto* inner = new QVBoxLayout(m_inner);
    inner->setContentsMargins(0, 0, 0, 0);
    m_hint = new RelEmptyHint;
    inner->addWidget(m_hint);
    inner->addWidget(m_data);
    // Both start hidden, and neither shows until a fill calls showHint() or showData().
    m_hint->hide();
    m_data->hide();
    m_layout->addWidget(m_inner);
}

AppAsyncSectionBase::Options RelContentStates::keepShown() {
    AppAsyncSectionBase::Options options;
    options.whileReloading = AppAsyncSectionBase::WhileReloading::KeepData;
    options.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    return options;
}

// The section takes over m_inner and its place in the layout, so m_inner is taken out first. A
// second call would wrap the same widget in another section.
void RelContentStates::watch(ProviderContainer& container, AppAsyncMultiSection::Fill fill,
                             AppAsyncSectionBase::Options options) {
    m_layout->removeWidget(m_inner);
    m_section = new AppAsyncMultiSection(container, m_inner, std::move(fill), std::move(options));
    m_section->setObjectName(QStringLiteral("secao"));
    m_layout->addWidget(m_section);
    connect(m_section, &AppAsyncSectionBase::rendered, this, &RelContentStates::rendered);
    // The first fill has run by the time the signal is connected, so its rendered() is sent by
    // hand. During that fill m_section is still null: refresh() does nothing and shown() answers
    // from m_shown.
    Q_EMIT rendered();
}

void RelContentStates::refresh() {
    if (m_section)
        m_section->refresh();
}

RelContentStates::Shown RelContentStates::shown() const {
    // The section's state wins while it is loading or in error, because m_shown only remembers the
    // last choice of a fill. If a hint was shown and the section then fails, the answer is Error;
    // once it is back to Data, m_shown decides between Hint and Data.
    if (m_section) {
        switch (m_section->state()) {
        case AppAsyncSectionBase::State::Loading:
            return Shown::Loading;
        case AppAsyncSectionBase::State::Error:
            return Shown::Error;
        case AppAsyncSectionBase::State::Data:
            break;
        }
    }
    return m_shown;
}

AppErrorState* RelContentStates::error() const {
    return m_section ? m_section->errorState() : nullptr;
}

// This is the only place that changes m_shown, which keeps it in step with the two visibilities.
void RelContentStates::showInner(Shown shown) {
    m_shown = shown;
    m_hint->setVisible(shown == Shown::Hint);
    m_data->setVisible(shown == Shown::Data);
}

void RelContentStates::showHint(AppGlyph glyph, const QString& title, const QString& subtitle) {
    m_hint->set(glyph, title, subtitle);
    showInner(Shown::Hint);
}

void RelContentStates::showData() {
    showInner(Shown::Data);
}

RelReportFrame::RelReportFrame(ProviderContainer& container, Router& router, const QString& title,
                               const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(1200);
    outer->addWidget(m_scaffold);
    // The back action outlives this constructor, so it holds a pointer to the router, which must
    // live as long as the frame.
    Router* r = &router;
    AppPageTopBarOptions topbar;
    topbar.title = title;
    topbar.subtitle = subtitle;
    topbar.onBack = [r] { r->go(QStringLiteral("/relatorios")); };
    m_topBar = m_scaffold->useAppTopBar(container, router, topbar);
    m_scaffold->useAppBottomNav(container, router, QStringLiteral("relatorios"));
    // The scaffold and the top bar each keep a title and subtitle of their own, so both are given
    // them.
    m_scaffold->setTitle(title);
    m_scaffold->setSubtitle(subtitle);
    auto* body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 6, 0, 0);
    m_column->setSpacing(0);
    m_scaffold->addSection(body);
    m_scaffold->addSpacing(80);
    m_scaffold->addStretch();
    new TokenContextWatcher(this, [this] { setBackgroundColor(this, AppColorsCtx::col(this).bg()); });
    setBackgroundColor(this, AppColorsCtx::col(this).bg());
}

void RelReportFrame::setFiltros(QWidget* filtros) {
    // Inserting at 0 and then 1 keeps the filters and their gap on top, even if setContent() ran
    // first. It is meant for one call: a second would put another card and gap above the first.
    m_column->insertWidget(0, filtros);
    m_column->insertSpacing(1, 12);
}

void RelReportFrame::setContent(QWidget* content) {
    m_column->addWidget(content);
}

void RelReportFrame::setSubtitle(const QString& subtitle) {
    // The scaffold's copy stands for both. Changing the subtitle directly on the scaffold would
    // make this test return early for the same text and leave the top bar with the old one.
    if (m_scaffold->subtitle() == subtitle)
        return;
    m_scaffold->setSubtitle(subtitle);
    if (m_topBar)
        m_topBar->setSubtitle(subtitle);
}

#include "moc_rel_frame.cpp"
