/*
 * Builds the chrome around the pages: the bars, the boat chooser, the search and the sheets that
 * open over the window. Widgets that depend on providers own a Consumer whose render() turns the
 * watched values into members and painter closures, which the paint and click handlers then use. A
 * choice goes back through a provider's notifier or the router, and the change of the provider
 * leads to the next render. Sheets and the search share ShellOverlay, which takes over its panel,
 * keeps it placed and deletes itself on close. Render functions touch child widgets, so
 * constructors create the children first and the Consumer last.
 */
#include "app/shell/shell_widgets.h"

#include "app/shell/shell_chrome.h"
#include "core/auth/session_providers.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/storage_providers.h"
#include "core/theme/theme_mode.h"
#include "design/tokens/app_colors.h"
#include "features/ajustes/data/ajustes_repository.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using AppColorsCtx::col;

namespace {

// A width equal to kWideBreakpoint already counts as wide, the same limit NarrowOnlyWidget and
// WideOnlyWidget use. A null widget counts as narrow.
bool windowIsWide(const QWidget* w) {
    const QWidget* win = w ? w->window() : nullptr;
    return win && win->width() >= kWideBreakpoint;
}

// What the chrome knows of the user so far; none while loading or failed.
struct KnownUser {
    // No value means the map is not known yet, which is different from a known map that grants
    // nothing; hasAppPermission and initialRouteForPermissions receive the optional as it is.
    std::optional<PermissionMap> permissoes;
    QString papel;
    bool owner = false;
};

// Each of the three providers is watched on every run, without an early return, so a change in any
// of them rebuilds the consumer. A provider without a value leaves its field at the default. The
// role needs two checks because the provider's value is itself optional.
KnownUser watchKnownUser(Consumer* c) {
    KnownUser u;
    const auto& papel = c->watch(currentPapelProvider);
    if (papel.hasValue() && papel.value())
        u.papel = *papel.value();
    const auto& owner = c->watch(currentIsAccountOwnerProvider);
    u.owner = owner.hasValue() && owner.value();
    const auto& mapa = c->watch(minhasPermissoesProvider);
    if (mapa.hasValue())
        u.permissoes = mapa.value();
    return u;
}

ShellIcon shellIconFor(SearchIcon icon) {
    switch (icon) {
    case SearchIcon::Sailboat:
        return ShellIcon::Sailboat;
    case SearchIcon::Compass:
        return ShellIcon::Compass;
    case SearchIcon::Receipt:
        return ShellIcon::Receipt;
    case SearchIcon::Quote:
        return ShellIcon::Quote;
    case SearchIcon::Store:
        return ShellIcon::Store;
    case SearchIcon::People:
        return ShellIcon::People;
    case SearchIcon::Person:
        return ShellIcon::Person;
    }
    // Reached for a value that has no case above, so a new SearchIcon still draws something.
    return ShellIcon::Dot;
}

ShellIcon shellIconFor(QuickAddIcon icon) {
    switch (icon) {
    case QuickAddIcon::Receipt:
        return ShellIcon::Receipt;
    case QuickAddIcon::MealPlate:
        // A meal has no icon of its own here and shares the dot with the fallback below.
        return ShellIcon::Dot;
    case QuickAddIcon::PointOfSale:
        return ShellIcon::Wallet;
    case QuickAddIcon::Sailboat:
        return ShellIcon::Sailboat;
    }
    return ShellIcon::Dot;
}

// A square chrome icon button: its tooltip is its only text.
ChromeButton* iconButton(QWidget* parent, ShellIcon icon, const QString& tooltip, int size, int iconSize,
                         bool filled, QColor iconColor = kChromeText) {
    auto* b = new ChromeButton(parent);
    b->setObjectName(QStringLiteral("chromeButton:") + tooltip);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setFixedSize(size, size);
    // The painter runs long after this function has returned, so it captures copies. A hovered
    // button gets the hover fill even when it is filled; an unfilled one has nothing behind its
    // icon until it is hovered.
    b->painter = [icon, iconSize, filled, iconColor](QPainter& p, const QRect& r, bool hovered) {
        if (filled || hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(hovered ? kHoverFill : kButtonFill);
            p.drawRoundedRect(r, 8, 8);
        }
        // Centres the icon on the rect's integer centre: a 44 by 44 rect from 0 has its centre at
        // 21, so an 18 icon starts at 12.
        const QRectF box(r.center().x() - iconSize / 2.0, r.center().y() - iconSize / 2.0, iconSize,
                         iconSize);
        drawIcon(p, icon, box, iconColor);
    };
    return b;
}

// One line that gives way to the window: cut with an ellipsis instead of holding the window wide.
// text() keeps the whole text.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // A minimum width of 0 lets the layout squeeze the label below the width of its text; the
    // height keeps the normal minimum so the line is not cut vertically.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect r = contentsRect();
        // The ellipsis is worked out at each paint from the current width, so a wider window
        // brings the hidden words back.
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};

// One line shrunk to fit the width it gets rather than cut; it never holds the window wide either.
class ShrinkingLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    // The pixel size the text is drawn at in the current width.
    int fittedPixelSize() const {
        QFont f = font();
        // pixelSize() is -1 for a font that was set in points; QFontInfo then gives the size in
        // pixels that is really used.
        const int full = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
        const int width = contentsRect().width();
        const int natural = fontMetrics().horizontalAdvance(text());
        // A text that fits keeps its full size, and an empty text leaves here too, before it could
        // become the divisor below.
        if (natural <= width || natural <= 0)
            return full;
        // Scales by the ratio of room to need: a font of 20 whose text takes 200 in a width of 150
        // is drawn at 15. The cast rounds down, and the floor of 1 is there because setPixelSize
        // needs a size above 0, even when the label has no width.
        return std::max(1, int(full * qreal(width) / natural));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QFont f = font();
        f.setPixelSize(fittedPixelSize());
        p.setFont(f);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

// Empties the layout from the front until takeAt returns null. Deleting an item does not delete
// its widget, so the widget is handled apart, and later, since a rebuild can start from a click on
// one of these very buttons. Only direct items are looked at: widgets inside a nested layout would
// stay.
void clearLayout(QLayout* layout) {
    while (auto* item = layout->takeAt(0)) {
        if (auto* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

} // namespace

// ------------------------------------------------------------------ sign-out

// After "Sair": the sign-in screen, or, when the sign-out failed, why, on the screen the user stays on.
static void showLogoutOutcome(QWidget* from, Router& router, const std::optional<QString>& failure) {
    // No value in failure means the sign-out worked.
    if (!failure) {
        router.go(QStringLiteral("/login"));
        return;
    }
    SnackbarOptions options;
    options.isError = true;
    AppSnackbar::show(from, *failure, options);
}

// ------------------------------------------------------------------ overlay

ShellOverlay::ShellOverlay(QWidget* over, Placement placement, QColor barrier, QWidget* panel)
    : QWidget(over->window()), placement_(placement), barrier_(barrier), panel_(panel) {
    // The parent is the window of the widget that asked, not that widget, so the barrier covers
    // the whole window. The panel becomes a child before show(), which makes it visible together
    // with the overlay and hands over its ownership. The panel is placed before it is shown, and
    // focus is taken last so that key presses, Escape among them, arrive here.
    setObjectName(QStringLiteral("shellOverlay"));
    panel_->setParent(this);
    parentWidget()->installEventFilter(this);
    // The panel grows with its content (search results arrive after it opened).
    panel_->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    place();
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

// Deletion waits for the event loop, so another click or key can call this again in between;
// closing_ makes sure closed() is emitted once. Callers may still use the overlay until control
// returns to the event loop.
void ShellOverlay::close() {
    if (closing_)
        return;
    closing_ = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

// Works out the geometry from scratch, so it can be called at any time after the panel is set.
// Pending layout changes are activated first, because the size hint would otherwise still describe
// the old content.
void ShellOverlay::place() {
    setGeometry(parentWidget()->rect());
    if (panel_->layout())
        panel_->layout()->activate();
    // The panel's own hint: a panel may know better than its layout how tall its content is.
    const QSize hint = panel_->sizeHint();
    if (placement_ == Placement::BottomSheet) {
        // The sheet takes the full width and sits on the bottom edge: with a hint of 300 in a
        // window 800 high it starts at 500. A taller hint is cut to the window's height.
        const int h = std::min(hint.height(), height());
        panel_->setGeometry(0, height() - h, width(), h);
    } else {
        const int w = std::min(kSearchPanelWidth, width() - 32);
        const int h = std::min({hint.height(), kSearchPanelMaxHeight, height() - 32});
        // The panel is centred across and has a third of the free height above it: a panel 300
        // high in a window of 900 starts at 200. The 32 taken off above leaves 16 on either side,
        // and the floor of 16 keeps that gap at the top when the panel nearly fills the window.
        panel_->setGeometry((width() - w) / 2, std::max(16, (height() - h) / 3), w, h);
    }
}

// Two events move the panel: the window's resize, since the overlay is not in a layout that would
// follow it, and the panel's LayoutRequest, which Qt sends when its content changes. Both are
// passed on rather than consumed.
bool ShellOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    if (event->type() == QEvent::LayoutRequest && watched == panel_)
        place();
    return QWidget::eventFilter(watched, event);
}

// A press on an empty part of the panel is ignored there and comes up to the overlay as its
// parent, so the position has to be checked; a press on the barrier closes.
void ShellOverlay::mousePressEvent(QMouseEvent* event) {
    if (!panel_->geometry().contains(event->position().toPoint()))
        close();
}

void ShellOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Draws the barrier alone; the panel is a child and is painted above it.
void ShellOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), barrier_);
}

// A light, hand-painted list row of the sheets and the search.
namespace {

class SheetRow : public ChromeButton {
public:
    using ChromeButton::ChromeButton;
};

// Returns a panel without a parent, which the ShellOverlay it is given to takes over. The caller
// adds its rows to the layout returned through rowsOut and has to install a SheetBackground,
// because the panel does not fill itself.
QWidget* sheetPanel(QWidget* tokensFrom, const QString& title, QVBoxLayout** rowsOut, int radius) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("sheetPanel"));
    const auto colors = col(tokensFrom);
    panel->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(0);
    auto* handle = new QWidget(panel);
    handle->setFixedSize(36, 4);
    setBackgroundColor(handle, colors.divider());
    column->addWidget(handle, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    auto* heading = new QLabel(title, panel);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    QFont f = chromeFont(15, QFont::Bold);
    heading->setFont(f);
    setTextColor(heading, colors.textPrimary());
    column->addWidget(heading);
    column->addSpacing(8);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    column->addLayout(rows);
    column->addSpacing(8);
    *rowsOut = rows;
    // The radius also picks the surface: the quick-add sheet passes 22 and gets the raised one,
    // the boat sheet passes 16 and gets the plain one.
    const QColor fill = radius == 22 ? colors.surfaceRaised() : colors.surface();
    // SheetBackground reads both properties back at every paint, so their names must match there.
    panel->setProperty("sheetFill", fill);
    panel->setProperty("sheetRadius", radius);
    return panel;
}

// Paints a sheet's rounded top on its own background.
class SheetBackground : public QObject {
public:
    using QObject::QObject;
    // Returning false lets the panel's normal painting go on after the background is drawn. The
    // cast holds because paint events are sent to widgets.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            auto* w = static_cast<QWidget*>(o);
            QPainter p(w);
            p.setRenderHint(QPainter::Antialiasing);
            const int radius = w->property("sheetRadius").toInt();
            QPainterPath path;
            // The path is taller than the widget by one radius, so its lower corners fall outside
            // and are clipped: the top is round and the bottom edge square.
            path.addRoundedRect(QRectF(w->rect()).adjusted(0, 0, 0, radius), radius, radius);
            p.fillPath(path, w->property("sheetFill").value<QColor>());
        }
        return false;
    }
};

} // namespace

// Fills a bottom sheet with one row per boat. The overlay is made before the rows because it is
// the context of their connections; the rows added afterwards cause layout requests, and the
// overlay places the panel again as it grows.
ShellOverlay* openBarcoSheet(QWidget* over, const QList<Barco>& barcos, const QString& markedId,
                             std::function<void(QString)> onChoose) {
    QVBoxLayout* rows = nullptr;
    QWidget* panel = sheetPanel(over, QStringLiteral("Selecionar barco"), &rows, 16);
    panel->installEventFilter(new SheetBackground(panel));
    const auto colors = col(over);
    auto* divider = new QWidget(panel);
    divider->setFixedHeight(1);
    setBackgroundColor(divider, colors.divider());
    rows->addWidget(divider);
    auto* overlay =
        new ShellOverlay(over, ShellOverlay::Placement::BottomSheet, QColor(0, 0, 0, 0x66), panel);
    for (const Barco& b : barcos) {
        auto* row = new ChromeButton(panel);
        row->setObjectName(QStringLiteral("barcoRow:") + b.nome);
        row->setAccessibleName(b.nome);
        row->setFixedHeight(48);
        const bool marked = b.id == markedId;
        const QString nome = b.nome;
        const QColor primary = colors.primary(), text = colors.textPrimary();
        // Everything drawn is captured by value, since the list passed in may be gone by the time
        // a row is painted. The label leaves 40 free on the right, where the check mark of the
        // marked boat goes.
        row->painter = [nome, marked, primary, text](QPainter& p, const QRect& r, bool hovered) {
            if (hovered)
                p.fillRect(r, QColor(text.red(), text.green(), text.blue(), 20));
            p.setPen(marked ? primary : text);
            p.setFont(chromeFont(14, marked ? QFont::Bold : QFont::Medium));
            p.drawText(r.adjusted(8, 0, -40, 0), Qt::AlignVCenter | Qt::AlignLeft, nome);
            if (marked)
                drawIcon(p, ShellIcon::Check, QRectF(r.right() - 30, r.center().y() - 9, 18, 18), primary);
        };
        const QString id = b.id;
        // Each row holds its own copy of onChoose and the boat's id. Tapping the boat already
        // marked reports it too and closes the sheet.
        QObject::connect(row, &QAbstractButton::clicked, overlay, [overlay, id, onChoose] {
            onChoose(id);
            overlay->close();
        });
        rows->addWidget(row);
    }
    overlay->setFocus();
    return overlay;
}

// ------------------------------------------------------------------ narrow-only

NarrowOnlyWidget::NarrowOnlyWidget(QWidget* parent) : QWidget(parent) {
    // The virtual shownAt() called from here is this class's own, because a derived part does not
    // exist yet; a subclass with another rule has to look again in its constructor.
    follow();
}

// Covers a move of the widget itself; moves further up arrive through eventFilter.
bool NarrowOnlyWidget::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        follow();
    return QWidget::event(event);
}

// Watches the window for its width and every ancestor on the way for a move: a screen is often built
// before it is placed, so the window that decides can change after this widget's own parent did.
void NarrowOnlyWidget::follow() {
    // The filters on the old ancestors come off first, otherwise a former parent would go on
    // deciding. The chain holds QPointers because an ancestor may have been deleted since the last
    // pass.
    for (const QPointer<QWidget>& w : chain_)
        if (w)
            w->removeEventFilter(this);
    chain_.clear();
    // Walks up to and including the window, so one filter per ancestor serves both purposes:
    // noticing a move and noticing the window's size.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        chain_.append(w);
    }
    watched_ = window();
    updateVisibility();
}

bool NarrowOnlyWidget::eventFilter(QObject* watched, QEvent* event) {
    // A moved ancestor may mean another window, so the whole chain is rebuilt. Resize and Show
    // matter from the window alone; the same events of the ancestors between are passed over.
    if (event->type() == QEvent::ParentChange && watched != this)
        follow();
    else if (watched == watched_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        updateVisibility();
    return QWidget::eventFilter(watched, event);
}

void NarrowOnlyWidget::updateVisibility() {
    // Without a parent the widget is its own window. Its visibility is then left alone, since
    // setVisible(true) would open it as a separate window on the screen.
    if (!watched_ || watched_ == this)
        return;
    // This sets the visibility outright, so a show() or hide() made elsewhere lasts until the
    // window is next resized or shown.
    setVisible(shownAt(watched_->width()));
}

// From 1024 on the desktop frame takes over: no room at all.
bool NarrowOnlyWidget::shownAt(int windowWidth) const {
    return windowWidth < kWideBreakpoint;
}

WideOnlyWidget::WideOnlyWidget(QWidget* parent) : NarrowOnlyWidget(parent) {
    updateVisibility(); // the base's first look ran before this class's rule existed
}

// The exact opposite of the base rule: at the breakpoint itself this widget shows and a
// NarrowOnlyWidget hides, so there is no width at which a pair of them shows both or neither.
bool WideOnlyWidget::shownAt(int windowWidth) const {
    return windowWidth >= kWideBreakpoint;
}

// ------------------------------------------------------------------ boat selector

ShellBarcoSelector::ShellBarcoSelector(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("barcoSelector"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(40);
    // render() uses consumer_, so the first build is started by hand after the pointer is
    // assigned. It also gives choice_ its content before the first paint.
    consumer_ = new Consumer(container_, this, [this] { render(); });
    consumer_->rebuildNow();
}

// The collapsed form paints the icon without the boat's name, so the name moves to the tooltip;
// expanded, the tooltip is cleared. render() refreshes the tooltip when the boat changes while
// collapsed.
void ShellBarcoSelector::setCollapsed(bool collapsed) {
    collapsed_ = collapsed;
    setToolTip(collapsed ? choice_.label : QString());
    update();
}

void ShellBarcoSelector::render() {
    const auto& lista = consumer_->watch(barcosProvider);
    const std::optional<QString> selecionado = consumer_->watch(selectedBarcoProvider);
    // Stays without a value while the list has none, so that resolveBarcoChoice can tell a list
    // not yet known from one with no boats. barcos_ turns both into an empty list for open().
    std::optional<QList<Barco>> barcos;
    if (lista.hasValue())
        barcos = lista.value();
    barcos_ = barcos.value_or(QList<Barco>{});
    choice_ = resolveBarcoChoice(barcos, selecionado);
    setAccessibleName(choice_.label);
    if (collapsed_)
        setToolTip(choice_.label);
    // Selecting at once would change a provider that this run is still watching. The zero timer
    // moves the change to the event loop, and the change then brings a new render.
    if (choice_.repairId) {
        // Right after the build: the selection and the stored key follow the boat shown.
        const QString id = *choice_.repairId;
        QPointer<ShellBarcoSelector> self(this);
        QTimer::singleShot(0, this, [self, id] {
            if (self)
                self->container_.notifier(selectedBarcoProvider).select(id);
        });
    }
    update();
}

// A choice that is not active opens nothing. Narrow windows get the bottom sheet and wide ones a
// popup menu; both receive the same callback, so the selection is stored the same way.
void ShellBarcoSelector::open() {
    if (!choice_.active)
        return;
    auto choose = [this](QString id) { container_.notifier(selectedBarcoProvider).select(id); };
    if (!windowIsWide(this)) {
        openBarcoSheet(this, barcos_, choice_.markedId, choose);
        return;
    }
    // The menu takes its place from this widget's position on the screen, so none is opened for a
    // selector that is not shown.
    if (!isVisible())
        return;
    auto* menu = new BarcoMenu(this, barcos_, choice_.markedId, choose);
    menu->popupBelow(this);
}

// ------------------------------------------------------------------ boat menu

BarcoMenu::BarcoMenu(QWidget* tokensFrom, const QList<Barco>& barcos, const QString& markedId,
                     std::function<void(QString)> onChoose)
    : QWidget(tokensFrom, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    setObjectName(QStringLiteral("barcoMenu"));
    // Nobody keeps a pointer to the menu after it opens, so closing it also deletes it. The
    // translucent background leaves the corners outside the rounded fill clear.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    // The selector sits in the desktop frame: the menu takes that frame's tokens, not the window's.
    const auto colors = col(tokensFrom);
    fill_ = colors.surface();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kBarcoMenuPadding, 0, kBarcoMenuPadding);
    column->setSpacing(0);
    const QColor primary = colors.primary(), text = colors.textPrimary();
    int widest = 0;
    for (const Barco& b : barcos) {
        const bool marked = b.id == markedId;
        // Measured with the weight each row is painted in, because the bold name of the marked
        // boat is wider than the same name in medium.
        widest = std::max(
            widest,
            QFontMetrics(chromeFont(14, marked ? QFont::Bold : QFont::Medium)).horizontalAdvance(b.nome));
        auto* row = new ChromeButton(this);
        row->setObjectName(QStringLiteral("barcoMenuRow:") + b.nome);
        row->setAccessibleName(b.nome);
        row->setFixedHeight(kBarcoMenuRowHeight);
        const QString nome = b.nome;
        row->painter = [nome, marked, primary, text](QPainter& p, const QRect& r, bool hovered) {
            if (hovered)
                p.fillRect(r, QColor(text.red(), text.green(), text.blue(), 20));
            p.setPen(marked ? primary : text);
            p.setFont(chromeFont(14, marked ? QFont::Bold : QFont::Medium));
            // The marked row gives up 42 on the right for its check mark, the others 16, so a long
            // name in an unmarked row has 26 more before it is cut.
            const QRect label = r.adjusted(16, 0, marked ? -42 : -16, 0);
            p.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                       p.fontMetrics().elidedText(nome, Qt::ElideRight, label.width()));
            if (marked)
                drawIcon(p, ShellIcon::Check, QRectF(r.right() - 32, r.center().y() - 9, 18, 18), primary);
        };
        const QString id = b.id;
        // close() schedules the deletion of the menu for later, so the captured id and callback
        // are still valid on the next line.
        connect(row, &QAbstractButton::clicked, this, [this, id, onChoose] {
            close(); // closes first, then selects
            onChoose(id);
        });
        rows_.append(row);
        column->addWidget(row);
    }
    // Wide enough for the longest name and its check mark, within reason.
    naturalWidth_ = std::min(16 + widest + 42, 420);
}

// The rows are painted by hand and their names are kept as accessible names, so they are read from
// there.
QStringList BarcoMenu::rowLabels() const {
    QStringList out;
    for (auto* row : rows_)
        out << row->accessibleName();
    return out;
}

// Goes through click() and so takes the same path as the mouse, closing included; an index out of
// range is ignored.
void BarcoMenu::choose(int index) {
    if (index >= 0 && index < rows_.size())
        rows_[index]->click();
}

void BarcoMenu::popupBelow(QWidget* anchor) {
    // Its left edge at the anchor's left edge, its top 4 below the anchor's bottom edge.
    const int w = std::max(anchor->width(), naturalWidth_);
    const int h = kBarcoMenuPadding * 2 + int(rows_.size()) * kBarcoMenuRowHeight;
    setGeometry(QRect(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)), QSize(w, h)));
    show();
    // The focus starts on the first row, so the arrow keys work without a click.
    if (!rows_.isEmpty())
        rows_.first()->setFocus(Qt::PopupFocusReason);
}

void BarcoMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill_);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

// The cast serves a pointer comparison and is not followed, so a focus widget that is not a row is
// harmless and gives -1. Down then goes to row 0, and so does Up. At either end the focus stays
// where it is instead of wrapping round.
void BarcoMenu::keyPressEvent(QKeyEvent* event) {
    // Arrows walk the rows, as in any menu; Escape closes it without a choice.
    const int at = int(rows_.indexOf(static_cast<ChromeButton*>(focusWidget())));
    if (event->key() == Qt::Key_Down && !rows_.isEmpty()) {
        rows_[std::min(at + 1, int(rows_.size()) - 1)]->setFocus(Qt::TabFocusReason);
        return;
    }
    if (event->key() == Qt::Key_Up && !rows_.isEmpty()) {
        rows_[std::max(at - 1, 0)]->setFocus(Qt::BacktabFocusReason);
        return;
    }
    // QWidget's own handler is what closes a popup window on Escape, so the keys not used above
    // have to reach it.
    QWidget::keyPressEvent(event);
}

// Paints one of two forms from collapsed_ and choice_, both set beforehand. Keyboard focus looks
// the same as hovering, but the hover fill appears only when the choice is active and a click
// would do something.
void ShellBarcoSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hovered = underMouse() || hasFocus();
    p.setPen(collapsed_ ? Qt::NoPen : QPen(QColor(255, 255, 255, 26), 1));
    p.setBrush(hovered && choice_.active ? kHoverFill : kButtonFill);
    // Collapsed, a box of 44 by 40 is centred across: in a width of 56 it starts at 6. Expanded,
    // the half-pixel inset puts the 1 wide border on whole pixels, so it is drawn sharp.
    const QRectF box =
        collapsed_ ? QRectF((width() - 44) / 2.0, 0, 44, 40) : QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(box, 8, 8);
    if (collapsed_) {
        drawIcon(p, ShellIcon::Sailboat, QRectF(box.center().x() - 10, box.center().y() - 10, 20, 20),
                 kChromeText);
        return;
    }
    drawIcon(p, ShellIcon::Sailboat, QRectF(10, height() / 2.0 - 8, 16, 16), kChromeText);
    p.setPen(Qt::white);
    p.setFont(chromeFont(12, QFont::DemiBold));
    // The label runs between the boat icon, which ends at 26, and the chevron, which starts 26
    // from the right edge; a longer name is cut before it reaches the chevron.
    const QRect text = rect().adjusted(34, 0, -30, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(choice_.label, Qt::ElideRight, text.width()));
    drawIcon(p, ShellIcon::Chevron, QRectF(width() - 26, height() / 2.0 - 8, 16, 16), kChromeText);
}

void ShellBarcoSelector::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        open();
}

void ShellBarcoSelector::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        open();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ShellBarcoSelector::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // The fill depends on underMouse(), so entering needs a repaint, and so does leaving below.
    update();
}

void ShellBarcoSelector::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    update();
}

// ------------------------------------------------------------------ identity bar

namespace {

class Avatar : public ChromeButton {
public:
    using ChromeButton::ChromeButton;
    // Read by the avatar's painter at each paint, so a new value needs no new painter, just an
    // update().
    QString initials; // empty: the person icon
};

} // namespace

ShellIdentityBar::ShellIdentityBar(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), container_(container), router_(router) {
    setObjectName(QStringLiteral("shellIdentityBar"));
    setFixedHeight(kIdentityBarHeight);
    setAutoFillBackground(true);
    auto pal = palette();
    pal.setColor(QPalette::Window, kChromeNavy);
    setPalette(pal);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 1);
    row->setSpacing(0);
    row->addStretch(1);

    auto* buscar = iconButton(this, ShellIcon::Search, QStringLiteral("Buscar"), 44, 18, true);
    connect(buscar, &QAbstractButton::clicked, this, [this] { showGlobalSearch(container_, router_, this); });
    auto* inicio = iconButton(this, ShellIcon::House, QStringLiteral("Início"), 44, 18, true);
    connect(inicio, &QAbstractButton::clicked, this, [this] { router_.go(QStringLiteral("/home")); });
    auto* atualizar = iconButton(this, ShellIcon::Refresh, QStringLiteral("Atualizar dados"), 44, 18, true);
    connect(atualizar, &QAbstractButton::clicked, this, [this] { shellRefreshData(container_); });
    auto* sair = iconButton(this, ShellIcon::Logout, QStringLiteral("Sair"), 44, 18, true);
    // The logout runs on after this handler returns, and the bar can be gone before it ends. The
    // QPointer is checked before the outcome is shown, since the bar is both the source of the
    // router and the anchor of the message.
    connect(sair, &QAbstractButton::clicked, this, [this] {
        QPointer<ShellIdentityBar> self(this);
        auto task = shellPerformLogout(container_);
        QCoro::connect(std::move(task), this, [self](std::optional<QString> failure) {
            if (self)
                showLogoutOutcome(self, self->router_, failure);
        });
    });
    row->addWidget(buscar);
    row->addSpacing(8);
    row->addWidget(inicio);
    row->addSpacing(8);
    row->addWidget(atualizar);
    row->addSpacing(8);
    row->addWidget(sair);
    row->addSpacing(16);

    auto* identity = new QWidget(this);
    identity->setMaximumWidth(360);
    auto* idRow = new QHBoxLayout(identity);
    idRow->setContentsMargins(0, 0, 0, 0);
    idRow->setSpacing(12);
    auto* avatar = new Avatar(identity);
    avatar_ = avatar;
    avatar->setObjectName(QStringLiteral("identityAvatar"));
    avatar->setAccessibleName(QStringLiteral("Conta"));
    avatar->setFixedSize(44, 44);
    // Captures the button itself: the painter is a member of that button and so cannot outlive it.
    // With no initials the person icon is drawn instead of text.
    avatar->painter = [avatar](QPainter& p, const QRect& r, bool hovered) {
        if (hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(kHoverFill);
            p.drawEllipse(r);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 31));
        p.drawEllipse(QRectF(r.center().x() - 17, r.center().y() - 17, 34, 34));
        if (avatar->initials.isEmpty()) {
            drawIcon(p, ShellIcon::Person, QRectF(r.center().x() - 9, r.center().y() - 9, 18, 18), Qt::white);
            return;
        }
        p.setPen(Qt::white);
        p.setFont(chromeFont(12, QFont::ExtraBold));
        p.drawText(r, Qt::AlignCenter, avatar->initials);
    };
    connect(avatar, &QAbstractButton::clicked, this, [this] { router_.push(QStringLiteral("/conta")); });
    idRow->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    name_ = new QLabel(identity);
    name_->setObjectName(QStringLiteral("identityName"));
    name_->setFont(chromeFont(14, QFont::Bold));
    setTextColor(name_, Qt::white);
    role_ = new QLabel(identity);
    role_->setObjectName(QStringLiteral("identityRole"));
    role_->setFont(chromeFont(11.5, QFont::DemiBold));
    setTextColor(role_, kChromeAccent);
    texts->addStretch(1);
    texts->addWidget(name_);
    texts->addWidget(role_);
    texts->addStretch(1);
    idRow->addLayout(texts, 1);
    row->addWidget(identity);
    // The stored name and role are read, not watched, so they are read again at each navigation
    // and each time the bar is shown.
    connect(&router_, &Router::currentChanged, this, [this] { refreshIdentity(); });
    refreshIdentity();
}

void ShellIdentityBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshIdentity();
}

// Fills the texts from storage, with a substitute for what is missing. An empty or unreadable name
// shows "Usuario" with the person icon: initials are not derived from that substitute, which would
// look like a real user's.
void ShellIdentityBar::refreshIdentity() {
    std::optional<QString> nome, papel;
    // A failing store leaves the texts empty.
    try {
        const auto storage = container_.read(secureStorageProvider);
        if (storage) {
            nome = storage->readNome();
            papel = storage->readPapel();
        }
    } catch (const std::exception&) {
    }
    const QString n = nome.value_or(QString());
    name_->setText(n.isEmpty() ? QStringLiteral("Usuario") : n);
    role_->setText(shellPapelLabel(papel));
    initials_ = n.isEmpty() ? QString() : shellInitials(n);
    // avatar_ is set once, in the constructor, and to an Avatar; the cast depends on that.
    static_cast<Avatar*>(avatar_)->initials = initials_;
    avatar_->update();
}

QString ShellIdentityBar::nameText() const {
    return name_->text();
}
QString ShellIdentityBar::roleText() const {
    return role_->text();
}
QString ShellIdentityBar::initialsText() const {
    return initials_;
}

// ------------------------------------------------------------------ global search

namespace {
// Set while a search is open, so that a second one cannot be stacked on it. Being a QPointer, it
// also becomes null when the overlay is destroyed along with its window, without close() having
// run.
QPointer<ShellOverlay> g_searchOverlay;
const QColor kSearchText = QColor::fromRgba(0xFF0F172A);
const QColor kSearchGrey = QColor::fromRgba(0xFF64748B);
const QColor kSearchBorder = QColor::fromRgba(0xFFE2E8F0);
} // namespace

namespace {
// Asks for the height of what it holds: a plain scroll area asks for a fixed small height whatever it
// holds, which kept the search panel 112 high and cut the results after two rows.
class ResultsScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        // Uses the hint of the held widget, so it follows the rows as they change; the frame is
        // added on both edges.
        const int content = widget() ? widget()->sizeHint().height() : 0;
        return {QScrollArea::sizeHint().width(), content + 2 * frameWidth()};
    }
};
} // namespace

bool GlobalSearchDialog::isOpen() {
    return !g_searchOverlay.isNull();
}

// Builds the field, the rule, the result list and the "nothing found" line, the last three hidden
// until a search has run. From then on a change of text restarts the debounce timer, the timer
// runs the search, and renderResults() decides which of the parts show.
GlobalSearchDialog::GlobalSearchDialog(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), container_(container), router_(router) {
    setObjectName(QStringLiteral("globalSearch"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 10, 16, 10);
    auto* icon = new QLabel(this);
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the label; a pixmap
        // should not be copied while a painter is active on it.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        drawIcon(p, ShellIcon::Search, QRectF(0, 0, 18, 18), kSearchGrey);
    }
    icon->setPixmap(pm);
    searchRow->addWidget(icon);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("globalSearchField"));
    field_->setFrame(false);
    field_->setPlaceholderText(QStringLiteral("Buscar barcos, viagens, contas..."));
    QPalette fp = field_->palette();
    fp.setColor(QPalette::Base, Qt::white);
    fp.setColor(QPalette::Text, kSearchText);
    field_->setPalette(fp);
    field_->setFont(chromeFont(15, QFont::Normal));
    // The focus stays in the field while the user walks the results, so the arrow, Enter and
    // Escape keys are caught there before the line edit sees them.
    field_->installEventFilter(this);
    searchRow->addWidget(field_, 1);
    auto* esc = new QLabel(QStringLiteral("Esc"), this);
    esc->setFont(chromeFont(11, QFont::DemiBold));
    esc->setStyleSheet(
        QStringLiteral("color:#64748B;border:1px solid #E2E8F0;border-radius:4px;padding:1px 5px;"));
    searchRow->addWidget(esc);
    column->addLayout(searchRow);
    rule_ = new QWidget(this);
    rule_->setFixedHeight(1);
    setBackgroundColor(rule_, kSearchBorder);
    rule_->hide();
    column->addWidget(rule_);
    auto* scroll = new ResultsScrollArea(this);
    scroll_ = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    list_ = new QWidget;
    setBackgroundColor(list_, Qt::white);
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(8, 6, 8, 8);
    rows_->setSpacing(0);
    scroll->setWidget(list_);
    scroll->hide();
    column->addWidget(scroll, 1);
    empty_ = new QLabel(QStringLiteral("Nenhum resultado encontrado"), this);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMinimumHeight(64);
    setTextColor(empty_, kSearchGrey);
    empty_->hide();
    column->addWidget(empty_);
    debounce_ = new QTimer(this);
    debounce_->setSingleShot(true);
    // A search waits for 200 ms of quiet: letters typed at 0, 100 and 150 ms lead to a single run
    // at about 350 ms.
    debounce_->setInterval(200);
    connect(debounce_, &QTimer::timeout, this, &GlobalSearchDialog::runSearch);
    connect(field_, &QLineEdit::textChanged, this, &GlobalSearchDialog::onQueryChanged);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#globalSearch{background:white;border:1px solid #E2E8F0;border-radius:12px;}"));
}

GlobalSearchDialog::~GlobalSearchDialog() {
    debounce_->stop();
}

void GlobalSearchDialog::onQueryChanged(const QString& text) {
    pending_ = text;
    debounce_->start(); // restarting cancels the pending run
}

// Reads the sources afresh at each run, so the results reflect the data of that moment. The first
// result is selected at once, which lets Enter open it without an arrow key; -1 stands for no
// selection, and navigate() refuses it.
void GlobalSearchDialog::runSearch() {
    results_ = shellSearch(pending_.trimmed(), readShellSearchSources(container_));
    selected_ = results_.isEmpty() ? -1 : 0;
    renderResults();
}

// As tall as the results are, up to the overlay's limit (the results scroll inside it).
QSize GlobalSearchDialog::sizeHint() const {
    return {kSearchPanelWidth, QWidget::sizeHint().height()};
}

// Rebuilds the whole list from results_ and selected_; moving the selection comes through here
// too, because each row's painter holds its own copy of whether it is selected.
void GlobalSearchDialog::renderResults() {
    clearLayout(rows_);
    auto* scroll = scroll_;
    const bool any = !results_.isEmpty();
    const bool blank = pending_.trimmed().isEmpty();
    // Three states follow: results show the rule and the list; a typed text without results shows
    // the rule and the message; a blank field shows neither, leaving just the search row.
    rule_->setVisible(any || !blank);
    if (scroll)
        scroll->setVisible(any);
    empty_->setVisible(!any && !blank);
    QString category;
    for (int i = 0; i < results_.size(); ++i) {
        const ShellSearchResult r = results_[i];
        // A header is added whenever the category differs from the row before, so results have to
        // arrive grouped: the order A, B, A would give three headers.
        if (r.category != category) {
            category = r.category;
            auto* header = new QLabel(category.toUpper(), list_);
            QFont f = chromeFont(10.5, QFont::Bold);
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
            header->setFont(f);
            header->setContentsMargins(8, 8, 8, 4);
            setTextColor(header, kSearchGrey);
            rows_->addWidget(header);
            header->show(); // counted at once by the panel's height below
        }
        auto* row = new ChromeButton(list_);
        row->setObjectName(QStringLiteral("searchResult:") + r.title);
        // A click must not take the focus from the field, or its event filter would stop receiving
        // the arrow keys.
        row->setFocusPolicy(Qt::NoFocus);
        row->setFixedHeight(r.subtitle ? 48 : 38);
        const bool selected = i == selected_;
        row->painter = [r, selected](QPainter& p, const QRect& rect, bool hovered) {
            if (selected || hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(15, 23, 42, 20));
                p.drawRoundedRect(rect, 8, 8);
            }
            drawIcon(p, shellIconFor(r.icon), QRectF(rect.left() + 10, rect.center().y() - 9, 18, 18),
                     kSearchGrey);
            const QRect text = rect.adjusted(40, 4, selected ? -36 : -10, -4);
            p.setPen(kSearchText);
            p.setFont(chromeFont(13.5, QFont::DemiBold));
            // In a row 48 high the text area is 40, of which the title gets 22 and the subtitle
            // the remaining 18. Without a subtitle the title has the full height of its shorter
            // row.
            const int titleH = r.subtitle ? text.height() / 2 + 2 : text.height();
            p.drawText(QRect(text.left(), text.top(), text.width(), titleH), Qt::AlignVCenter | Qt::AlignLeft,
                       p.fontMetrics().elidedText(r.title, Qt::ElideRight, text.width()));
            if (r.subtitle) {
                p.setPen(kSearchGrey);
                p.setFont(chromeFont(11.5, QFont::Normal));
                p.drawText(QRect(text.left(), text.top() + titleH, text.width(), text.height() - titleH),
                           Qt::AlignVCenter | Qt::AlignLeft,
                           p.fontMetrics().elidedText(*r.subtitle, Qt::ElideRight, text.width()));
            }
            if (selected) {
                QPen pen(kSearchGrey, 1.6);
                p.setPen(pen);
                const QPointF c(rect.right() - 20, rect.center().y());
                // Four strokes form the Enter key's arrow: down, then left, then the two halves of
                // the head. The label's right inset of 36 keeps the text clear of it.
                p.drawLine(c + QPointF(6, -5), c + QPointF(6, 2));
                p.drawLine(c + QPointF(6, 2), c + QPointF(-5, 2));
                p.drawLine(c + QPointF(-5, 2), c + QPointF(-2, -1));
                p.drawLine(c + QPointF(-5, 2), c + QPointF(-2, 5));
            }
        };
        // The index stays right because the rows are rebuilt each time results_ is replaced.
        connect(row, &QAbstractButton::clicked, this, [this, i] { navigate(i); });
        rows_->addWidget(row);
        // A layout leaves hidden widgets out of its size hint, and a child added to a visible
        // parent is otherwise shown later, from the event loop. The placing below needs the height
        // now.
        row->show();
    }
    // Takes up the spare height, so a few rows stay at the top instead of spreading out.
    rows_->addStretch(1);
    // The stale size hints are dropped from the inside out, the scroll area first and then the
    // dialog, before the overlay reads the dialog's hint. The cast gives null when the dialog is
    // used without an overlay, and the placing is skipped.
    scroll_->updateGeometry();
    updateGeometry();
    if (auto* overlay = qobject_cast<ShellOverlay*>(parentWidget()))
        overlay->place();
}

void GlobalSearchDialog::navigate(int index) {
    if (index < 0 || index >= results_.size())
        return;
    // The result is copied and the references are taken before close(), because closing runs other
    // handlers and schedules this dialog for deletion; nothing below uses a member. The boat is
    // selected before the route changes, so the page is opened with that boat already chosen.
    const ShellSearchResult r = results_[index];
    ProviderContainer& container = container_;
    Router& router = router_;
    if (auto* overlay = qobject_cast<ShellOverlay*>(parentWidget()))
        overlay->close();
    if (r.barcoId)
        container.notifier(selectedBarcoProvider).select(*r.barcoId);
    router.go(r.route);
}

// Returning true keeps these keys from the line edit, even at the first or last result where the
// selection cannot move. Any other key goes on to the field as typing.
bool GlobalSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            if (!results_.isEmpty() && selected_ < results_.size() - 1) {
                ++selected_;
                renderResults();
            }
            return true;
        case Qt::Key_Up:
            if (!results_.isEmpty() && selected_ > 0) {
                --selected_;
                renderResults();
            }
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            navigate(selected_);
            return true;
        case Qt::Key_Escape:
            if (auto* overlay = qobject_cast<ShellOverlay*>(parentWidget()))
                overlay->close();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Returns null when a search is already open, so a caller has to be ready for that. The dialog is
// created without a parent because the overlay adopts it, and navigate() and place() rely on the
// overlay being its direct parent.
ShellOverlay* showGlobalSearch(ProviderContainer& container, Router& router, QWidget* over) {
    if (g_searchOverlay)
        return nullptr;
    auto* dialog = new GlobalSearchDialog(container, router);
    auto* overlay =
        new ShellOverlay(over, ShellOverlay::Placement::Centered, QColor::fromRgba(0x66000000), dialog);
    g_searchOverlay = overlay;
    // The flag clears as the dialog closes, whatever closed it.
    QObject::connect(overlay, &ShellOverlay::closed, [] { g_searchOverlay = nullptr; });
    // Comes after the overlay is built, since its constructor takes the focus for itself.
    dialog->field()->setFocus(Qt::PopupFocusReason);
    return overlay;
}

// ------------------------------------------------------------------ top bar

AppTopbar::AppTopbar(ProviderContainer& container, Router& router, AppTopbarOptions options, QWidget* parent)
    : NarrowOnlyWidget(parent), container_(container), router_(router), options_(std::move(options)) {
    // The order matters from here on: setSubtitle() needs the gap and the label, and render()
    // needs the chip and the action row, so the Consumer is created at the very end.
    setObjectName(QStringLiteral("appTopbar"));
    auto* row = new QHBoxLayout(this);
    // The back button brings its own space around the arrow, so the left margin drops from 20 to 6
    // when there is one.
    row->setContentsMargins(options_.onBack ? 6 : 20, 10, 18, 30);
    row->setSpacing(0);
    if (options_.onBack) {
        auto* back = iconButton(this, ShellIcon::Back, QStringLiteral("Voltar"), 48, 24, false,
                                QColor::fromRgba(0xFFCCCCCC));
        back->setToolTip(QString()); // the arrow speaks for itself; only assistive tools get its name
        connect(back, &QAbstractButton::clicked, this, [this] { options_.onBack(); });
        row->addWidget(back, 0, Qt::AlignTop);
        row->addSpacing(4);
    }
    auto* titleCol = new QVBoxLayout;
    titleCol->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    if (options_.showHomeIcon) {
        auto* home =
            iconButton(this, ShellIcon::House, QStringLiteral("Ir para tela inicial"), 48, 28, false);
        home->setAccessibleName(QStringLiteral("Tela inicial"));
        connect(home, &QAbstractButton::clicked, this, [this] { tapHome(); });
        titleRow->addWidget(home);
    }
    title_ = new ShrinkingLabel(options_.title, this);
    title_->setObjectName(QStringLiteral("topbarTitle"));
    title_->setFont(chromeFont(20, QFont::Bold));
    setTextColor(title_, Qt::white);
    titleRow->addWidget(title_, 1);
    titleCol->addLayout(titleRow);
    // The gap is a widget rather than layout spacing so that it can be hidden along with the
    // subtitle, leaving no empty strip under the title.
    subtitleGap_ = new QWidget(this);
    subtitleGap_->setFixedHeight(5);
    titleCol->addWidget(subtitleGap_);
    subtitle_ = new ElidingLabel(this);
    subtitle_->setObjectName(QStringLiteral("topbarSubtitle"));
    subtitle_->setFont(chromeFont(11.5, QFont::Normal));
    setTextColor(subtitle_, QColor::fromRgba(0xFFA6B3CC));
    titleCol->addWidget(subtitle_);
    setSubtitle(options_.subtitle);
    titleCol->addStretch(1);
    row->addLayout(titleCol, 1);
    row->addSpacing(12);
    auto* actionCol = new QVBoxLayout;
    actionCol->setSpacing(0);
    actions_ = new QWidget(this);
    // The layout is not kept in a variable: constructed with actions_, it installs itself there
    // and is reached through layout().
    new QHBoxLayout(actions_);
    actions_->layout()->setContentsMargins(0, 0, 0, 0);
    actions_->layout()->setSpacing(10);
    actionCol->addWidget(actions_, 0, Qt::AlignRight);
    auto* chip = new ChromeButton(this);
    chip_ = chip;
    chip->setObjectName(QStringLiteral("topbarChip"));
    chip->setFixedSize(112, 22);
    // Reads the text and the action from the members at paint time, so render() can change both
    // and just ask for an update. Without an action the chip does not react to hovering.
    chip->painter = [this](QPainter& p, const QRect& r, bool hovered) {
        if (hovered && chipAction_) {
            p.setPen(Qt::NoPen);
            p.setBrush(kHoverFill);
            p.drawRoundedRect(r, 6, 6);
        }
        p.setPen(kChromeText);
        p.setFont(chromeFont(12, QFont::DemiBold));
        p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(chipText_, Qt::ElideRight, r.width() - 8));
    };
    connect(chip, &QAbstractButton::clicked, this, [this] { tapChip(); });
    actionCol->addSpacing(5);
    actionCol->addWidget(chip_, 0, Qt::AlignRight);
    actionCol->addStretch(1);
    row->addLayout(actionCol);
    consumer_ = new Consumer(container_, this, [this] { render(); });
    consumer_->rebuildNow();
}

// Recomputes what depends on the user, the boats and the theme: the home route, the chip with its
// action, and the row of buttons. The title and subtitle are left alone, which is why their
// setters need no rebuild.
void AppTopbar::render() {
    const KnownUser u = watchKnownUser(consumer_);
    const bool dark = consumer_->watch(themeModeProvider) == ThemeMode::Dark;
    homeRoute_ = initialRouteForPermissions(u.permissoes, u.owner, u.papel);
    // The map is passed as unknown on purpose of the call's form: the decision rests on the role
    // and the owner flag, whatever u.permissoes holds.
    const bool settingsAllowed = hasAppPermission(std::nullopt, AppPermissions::ajustesVer, u.papel, u.owner);

    // The boat chip.
    chipAction_ = nullptr;
    if (!options_.showBarcoChip) {
        chipText_ = options_.chipText.value_or(QString());
        chipAction_ = options_.onChipTap;
    } else {
        const auto& lista = consumer_->watch(barcosProvider);
        const std::optional<QString> selecionado = consumer_->watch(selectedBarcoProvider);
        // A list without a value, one with no boats and one with boats each give another chip. In
        // the first the tap does nothing; in the second it leads to the settings, if the user may
        // open them.
        if (!lista.hasValue()) {
            chipText_ = QStringLiteral("···");
        } else if (lista.value().isEmpty()) {
            chipText_ = QStringLiteral("Sem barcos");
            if (settingsAllowed)
                chipAction_ = [this] { router_.go(QStringLiteral("/ajustes")); };
        } else {
            const QList<Barco> barcos = lista.value();
            const BarcoChoice choice = resolveBarcoChoice(barcos, selecionado);
            chipText_ = choice.label + QStringLiteral(" ▾");
            // While a repair is due, the sheet marks the boat that is about to be selected, not
            // the outdated selection.
            const QString marked = choice.repairId.value_or(choice.markedId);
            // Keeps its own copy of the list, because the sheet opens at some later tap, when the
            // reference from watch() may no longer hold.
            chipAction_ = [this, barcos, marked] {
                openBarcoSheet(this, barcos, marked,
                               [this](QString id) { container_.notifier(selectedBarcoProvider).select(id); });
            };
            if (choice.repairId) {
                const QString id = *choice.repairId;
                QPointer<AppTopbar> self(this);
                // Deferred for the same reason as in ShellBarcoSelector: the selection is being
                // watched by the render now running.
                QTimer::singleShot(0, this, [self, id] {
                    if (self)
                        self->container_.notifier(selectedBarcoProvider).select(id);
                });
            }
        }
    }
    chip_->setAccessibleName(chipText_);
    chip_->setVisible(!chipText_.isEmpty());
    chip_->update();

    // The buttons are made anew each time, since the theme decides an icon and a tooltip and the
    // permission decides whether the gear exists. The order of the additions below is the order on
    // the screen.
    clearLayout(actions_->layout());
    auto* layout = actions_->layout();
    if (options_.onRefresh) {
        auto* b = iconButton(actions_, ShellIcon::Refresh, QStringLiteral("Atualizar dados"), 36, 22, false);
        connect(b, &QAbstractButton::clicked, this, [this] { options_.onRefresh(); });
        layout->addWidget(b);
    }
    auto* theme =
        iconButton(actions_, dark ? ShellIcon::Moon : ShellIcon::Sun,
                   dark ? QStringLiteral("Tema escuro") : QStringLiteral("Tema claro"), 36, 22, false);
    connect(theme, &QAbstractButton::clicked, this,
            [this] { container_.notifier(themeModeProvider).toggle(); });
    layout->addWidget(theme);
    if (options_.showSettings && settingsAllowed) {
        auto* b = iconButton(actions_, ShellIcon::Gear, QStringLiteral("Ajustes"), 36, 22, false);
        connect(b, &QAbstractButton::clicked, this, [this] { router_.go(QStringLiteral("/ajustes")); });
        layout->addWidget(b);
    }
    QString nome;
    // Storage that throws leaves the name empty, and the bar is still built. The name is read and
    // not watched, so a new one appears with the next render.
    try {
        if (const auto storage = container_.read(secureStorageProvider))
            nome = storage->readNome().value_or(QString());
    } catch (const std::exception&) {
    }
    auto* avatar = new ChromeButton(actions_);
    avatar->setObjectName(QStringLiteral("topbarAvatar"));
    avatar->setToolTip(QStringLiteral("Conta"));
    avatar->setFixedSize(44, 44);
    const QString initials = shellInitials(nome);
    avatar->painter = [initials](QPainter& p, const QRect& r, bool hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(hovered ? QColor(255, 255, 255, 51) : QColor(255, 255, 255, 31));
        p.drawEllipse(QRectF(r.center().x() - 16, r.center().y() - 16, 32, 32));
        p.setPen(Qt::white);
        p.setFont(chromeFont(11.5, QFont::Bold));
        p.drawText(r, Qt::AlignCenter, initials);
    };
    connect(avatar, &QAbstractButton::clicked, this, [this] { router_.push(QStringLiteral("/conta")); });
    layout->addWidget(avatar);
    auto* sair = iconButton(actions_, ShellIcon::Logout, QStringLiteral("Sair"), 36, 22, false);
    connect(sair, &QAbstractButton::clicked, this, [this] {
        // The bar may be deleted while the logout is under way, so the outcome is shown only if it
        // still exists.
        QPointer<AppTopbar> self(this);
        QCoro::connect(shellPerformLogout(container_), this, [self](std::optional<QString> failure) {
            if (self)
                showLogoutOutcome(self, self->router_, failure);
        });
    });
    layout->addWidget(sair);
}

void AppTopbar::setTitle(const QString& title) {
    options_.title = title;
    title_->setText(title);
}

// An empty string and no value are different: the first keeps the line and its gap in place, the
// second hides both.
void AppTopbar::setSubtitle(const std::optional<QString>& subtitle) {
    options_.subtitle = subtitle;
    subtitle_->setText(subtitle.value_or(QString()));
    subtitleGap_->setVisible(subtitle.has_value());
    subtitle_->setVisible(subtitle.has_value());
}

void AppTopbar::setShowBarcoChip(bool show) {
    // An unchanged value returns early, which spares the rebuild of the chip and all the buttons.
    if (options_.showBarcoChip == show)
        return;
    options_.showBarcoChip = show;
    consumer_->rebuildNow();
}

void AppTopbar::setChipText(const std::optional<QString>& text) {
    if (options_.chipText == text)
        return;
    options_.chipText = text;
    consumer_->rebuildNow();
}

void AppTopbar::tapChip() {
    if (chipAction_)
        chipAction_();
}

// Does nothing when the current path is already the home route, so a tap there does not navigate
// again.
void AppTopbar::tapHome() {
    if (router_.current().path != homeRoute_)
        router_.go(homeRoute_);
}

QStringList AppTopbar::buttonTooltips() const {
    QStringList out;
    // Looks at the direct children alone, so a button nested inside one of the actions would not
    // be listed.
    for (auto* b : actions_->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        out << b->toolTip();
    return out;
}

void AppTopbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kPanelNavy);
    const qreal w = width();
    // Both glows are circles centred on a corner, so the part beyond the widget is clipped: at a
    // width of 400 a quarter circle of radius 160 shows in the top right corner and one of 200 in
    // the bottom left, as far as the height allows.
    QRadialGradient glow(QPointF(w, 0), 0.4 * w);
    glow.setColorAt(0, QColor::fromRgba(0x0FFFFFFF));
    glow.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(w, 0), 0.4 * w, 0.4 * w);
    QRadialGradient warm(QPointF(0, height()), 0.5 * w);
    warm.setColorAt(0, QColor::fromRgba(0x14A8852C));
    warm.setColorAt(1, Qt::transparent);
    p.setBrush(warm);
    p.drawEllipse(QPointF(0, height()), 0.5 * w, 0.5 * w);
}

// ------------------------------------------------------------------ bottom navigation

AppBottomNav::AppBottomNav(ProviderContainer& container, Router& router, QString currentId,
                           std::function<void()> addAction, QWidget* parent)
    : NarrowOnlyWidget(parent), container_(container), router_(router), currentId_(std::move(currentId)),
      addAction_(std::move(addAction)) {
    setObjectName(QStringLiteral("appBottomNav"));
    setFixedHeight(96);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 30, 20, 14);
    row->setSpacing(0);
    const auto& list = bottomNavEntries();
    for (int i = 0; i < list.size(); ++i) {
        // Leaves 64 free after the second entry, the width of the add button, which is not in the
        // layout and is put over this gap by resizeEvent().
        if (i == 2)
            row->addSpacing(64);
        const BottomNavEntry e = list[i];
        auto* b = new ChromeButton(this);
        b->setObjectName(QStringLiteral("bottomNav:") + e.id);
        b->setAccessibleName(e.label);
        b->setFixedHeight(52);
        connect(b, &QAbstractButton::clicked, this, [this, id = e.id] { tapEntry(id); });
        // entries_ follows the order of bottomNavEntries(), and render() pairs the two by index.
        entries_.append(b);
        row->addWidget(b, 1);
    }
    auto* fab = new ChromeButton(this);
    fab_ = fab;
    fab->setObjectName(QStringLiteral("bottomNavAdd"));
    fab->setAccessibleName(QStringLiteral("Adicionar"));
    fab->setFixedSize(64, 64);
    fab->painter = [this](QPainter& p, const QRect& r, bool hovered) {
        const auto colors = col(this);
        const QPointF c = QRectF(r).center();
        p.setPen(Qt::NoPen);
        p.setBrush(colors.surfaceRaised());
        p.drawEllipse(c, 32, 32);
        p.setBrush(hovered ? colors.primary().darker(110) : colors.primary());
        p.drawEllipse(c, 28, 28);
        QPen pen(Qt::white, 2.6);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(c + QPointF(-9, 0), c + QPointF(9, 0));
        p.drawLine(c + QPointF(0, -9), c + QPointF(0, 9));
    };
    connect(fab, &QAbstractButton::clicked, this, &AppBottomNav::tapAdd);
    connect(&router_, &Router::currentChanged, this, [this] { update(); });
    consumer_ = new Consumer(container_, this, [this] { render(); });
    consumer_->rebuildNow();
}

// Reads the providers without watching them, because it is also called from taps, outside a
// render. render() therefore has to watch the same two itself, or the entries would not follow a
// change.
bool AppBottomNav::permitted(const AppPermissionTarget& target) const {
    // Without the owner flag: an owner whose role is not admin is judged by the map and the role alone.
    KnownUser u;
    auto& c = container_;
    const auto& papel = c.read(currentPapelProvider);
    if (papel.hasValue() && papel.value())
        u.papel = *papel.value();
    const auto& mapa = c.read(minhasPermissoesProvider);
    if (mapa.hasValue())
        u.permissoes = mapa.value();
    return hasAppPermission(u.permissoes, target, u.papel, false);
}

// An id that matches no entry is not permitted.
bool AppBottomNav::entryPermitted(const QString& id) const {
    for (const auto& e : bottomNavEntries())
        if (e.id == id)
            return permitted(e.target);
    return false;
}

void AppBottomNav::render() {
    consumer_->watch(currentPapelProvider);
    consumer_->watch(minhasPermissoesProvider);
    const auto& list = bottomNavEntries();
    for (int i = 0; i < list.size(); ++i) {
        const BottomNavEntry e = list[i];
        const bool active = e.id == currentId_;
        const bool allowed = permitted(e.target);
        auto* b = static_cast<ChromeButton*>(entries_[i]);
        // Paired by index with bottomNavEntries(), so an entry added to that list needs an icon
        // here too; a fifth entry would read past the end of this array.
        static const ShellIcon icons[] = {ShellIcon::House, ShellIcon::Sailboat, ShellIcon::Wallet,
                                          ShellIcon::BarChart};
        const ShellIcon icon = icons[i];
        // An entry that is not allowed is drawn faded but still receives clicks; tapEntry() is
        // what turns them away. The colours are looked up at each paint, so a change of theme
        // needs no new painter.
        b->painter = [this, e, active, allowed, icon](QPainter& p, const QRect& r, bool hovered) {
            const auto colors = col(this);
            p.setOpacity(allowed ? 1.0 : 0.45);
            if (active) {
                p.setPen(QPen(colors.primaryBorder(), 1));
                p.setBrush(colors.primarySoft());
                p.drawRoundedRect(QRectF(r).adjusted(4.5, 0.5, -4.5, -0.5), 14, 14);
            } else if (hovered) {
                const QColor t = colors.textPrimary();
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(t.red(), t.green(), t.blue(), 20));
                p.drawRoundedRect(QRectF(r).adjusted(4, 0, -4, 0), 14, 14);
            }
            const QColor fg = active ? colors.primary() : colors.textSecondary();
            drawIcon(p, icon, QRectF(r.center().x() - 11, r.top() + 6, 22, 22), fg);
            p.setPen(fg);
            p.setFont(chromeFont(11, active ? QFont::ExtraBold : QFont::Medium));
            const QRect text(r.left() + 2, r.top() + 30, r.width() - 4, 18);
            p.drawText(text, Qt::AlignCenter,
                       p.fontMetrics().elidedText(e.label, Qt::ElideRight, text.width()));
        };
        b->update();
    }
    update();
}

QList<QuickAddAction> AppBottomNav::currentQuickActions() const {
    // Judged for the route of the moment, so the actions can differ from one page to the next.
    return quickAddActions(router_.current().path,
                           [this](const AppPermissionTarget& t) { return permitted(t); });
}

// An action given by the page replaces the quick actions altogether. Otherwise a single permitted
// action is opened directly, while none or several open the sheet, which has a message for the
// empty case.
void AppBottomNav::tapAdd() {
    if (addAction_) {
        addAction_();
        return;
    }
    const QList<QuickAddAction> actions = currentQuickActions();
    if (actions.size() == 1) {
        router_.go(actions.first().route);
        return;
    }
    openQuickAddSheet(this, router_, actions);
}

void AppBottomNav::tapEntry(const QString& id) {
    for (const auto& e : bottomNavEntries())
        if (e.id == id && e.id != currentId_ && permitted(e.target))
            router_.go(e.route);
}

void AppBottomNav::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto colors = col(this);
    // The bar is smaller than the widget: of the 96 in height it runs from 22.5 to 87.5, and the
    // strip above is room for the add button. resizeEvent() repeats these numbers, so they have to
    // change together.
    const QRectF bar = QRectF(rect()).adjusted(12.5, 22.5, -12.5, -8.5);
    p.setPen(QPen(colors.divider(), 1));
    p.setBrush(colors.surfaceRaised());
    p.drawRoundedRect(bar, 22, 22);
}

void AppBottomNav::resizeEvent(QResizeEvent* event) {
    NarrowOnlyWidget::resizeEvent(event);
    // Nothing to place until the constructor has made the button.
    if (!fab_)
        return;
    // The add button stands over the gap, its top 22 above the bar.
    const QRectF bar = QRectF(rect()).adjusted(12.5, 22.5, -12.5, -8.5);
    // Centred on the bar: at a width of 400 the bar runs from 12.5 to 387.5, its centre is 200 and
    // the button starts at 168, where the layout's gap of 64 begins. raise() keeps it above the
    // entries.
    fab_->move(int(bar.center().x() - 32), int(bar.top() - 22 - 4));
    fab_->raise();
}

ShellOverlay* openQuickAddSheet(QWidget* over, Router& router, const QList<QuickAddAction>& actions) {
    QVBoxLayout* rows = nullptr;
    QWidget* panel = sheetPanel(over, QStringLiteral("Adicionar"), &rows, 22);
    panel->installEventFilter(new SheetBackground(panel));
    const auto colors = col(over);
    auto* overlay =
        new ShellOverlay(over, ShellOverlay::Placement::BottomSheet, QColor(0, 0, 0, 0x66), panel);
    // The sheet opens even without actions, with this line in place of the tiles, so the tap on
    // the add button is still answered.
    if (actions.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Sem ações rápidas liberadas para este perfil."), panel);
        none->setObjectName(QStringLiteral("quickAddEmpty"));
        setTextColor(none, colors.textSecondary());
        none->setContentsMargins(0, 8, 0, 16);
        rows->addWidget(none);
    }
    // The tiles' handlers keep this pointer, so the router has to live at least as long as the
    // sheet.
    Router* r = &router;
    for (const QuickAddAction& a : actions) {
        auto* tile = new ChromeButton(panel);
        tile->setObjectName(QStringLiteral("quickAdd:") + a.label);
        tile->setAccessibleName(a.label);
        tile->setFixedHeight(64);
        const QColor primary = colors.primary(), soft = colors.primarySoft(), text = colors.textPrimary(),
                     secondary = colors.textSecondary();
        tile->painter = [a, primary, soft, text, secondary](QPainter& p, const QRect& rect, bool hovered) {
            if (hovered)
                p.fillRect(rect, QColor(text.red(), text.green(), text.blue(), 20));
            const QRectF square(rect.left() + 4, rect.center().y() - 22, 44, 44);
            p.setPen(Qt::NoPen);
            p.setBrush(soft);
            p.drawRoundedRect(square, 14, 14);
            drawIcon(p, shellIconFor(a.icon), square.adjusted(11, 11, -11, -11), primary);
            p.setPen(text);
            p.setFont(chromeFont(14, QFont::ExtraBold));
            // The text starts at 60, which is the inset of 4, the square of 44 and a gap of 12.
            // Its width is 100 less than the row's: those 60 and another 40 for the chevron.
            p.drawText(QRect(rect.left() + 60, rect.top() + 10, rect.width() - 100, 22),
                       Qt::AlignLeft | Qt::AlignVCenter, a.label);
            p.setPen(secondary);
            p.setFont(chromeFont(12, QFont::Normal));
            p.drawText(QRect(rect.left() + 60, rect.top() + 32, rect.width() - 100, 20),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(a.description, Qt::ElideRight, rect.width() - 100));
            p.save();
            // Moves the origin to the chevron's centre before turning it a quarter
            // counter-clockwise, so it turns on the spot. save() and restore() keep the turn from
            // affecting anything drawn later.
            p.translate(rect.right() - 24, rect.center().y());
            p.rotate(-90);
            drawIcon(p, ShellIcon::Chevron, QRectF(-9, -9, 18, 18), secondary);
            p.restore();
        };
        const QString route = a.route;
        QObject::connect(tile, &QAbstractButton::clicked, overlay, [overlay, r, route] {
            overlay->close(); // closes first, then navigates
            r->go(route);
        });
        rows->addWidget(tile);
    }
    return overlay;
}

// Registers two factories through which pages get their bars without knowing these classes. Each
// bar is created with the parent the page passes, which owns it.
void installShellPageBars() {
    AppPageBars bars;
    bars.topBar = [](ProviderContainer& container, Router& router, const AppPageTopBarOptions& page,
                     QWidget* parent) -> AppPageTopBar* {
        // Options that the page cannot set, such as the boat chip and the settings button, keep
        // the defaults of AppTopbarOptions.
        AppTopbarOptions options;
        options.title = page.title;
        options.subtitle = page.subtitle;
        options.onBack = page.onBack;
        options.chipText = page.chipText;
        options.onChipTap = page.onChipTap;
        options.onRefresh = page.onRefresh;
        options.showHomeIcon = page.showHomeIcon;
        return new AppTopbar(container, router, std::move(options), parent);
    };
    bars.bottomNav = [](ProviderContainer& container, Router& router, const QString& currentId,
                        QWidget* parent) -> AppPageBottomNav* {
        // No add action is passed, so the add button of such a page falls back to the quick
        // actions for its route.
        return new AppBottomNav(container, router, currentId, nullptr, parent);
    };
    installAppPageBars(std::move(bars));
}
