/*
 * Restyles Fusion through a proxy: some controls are painted here outright, the rest goes on to
 * the base style, at times with a changed palette. Painting starts with colorsOf(), which finds
 * through faceOf() the widget whose tokens apply. The rectangles that subControlRect() reports and
 * the shapes that drawComplexControl() paints come from the same helper and constants, so what is
 * clicked and what is seen agree. Menus and drop-down lists also need a palette: polish() puts an
 * event filter on them, and eventFilter() sets their colours at each opening.
 */
#include "shared/widgets/app_style.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_theme.h"
#include "shared/widgets/focus_ring.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace {

constexpr int kComboRadius = 10;
// Taken off the right of the box in three places that have to agree: the arrow's rectangle, the
// edit field and the size hint.
constexpr int kComboArrowRoom = 32;
constexpr int kComboMinHeight = 40;
constexpr int kCheckSize = 18;
constexpr int kThumbInset = 2;

// The widget whose face a control takes: a popup (a drop-down's list, a menu) is a window of its own, too
// narrow to read as wide, so it takes the face of the widget that opened it.
const QWidget* faceOf(const QWidget* widget) {
    const QWidget* w = widget;
    // A popup opened from another popup takes more than one turn: the climb goes on from opener to
    // opener until it reaches an ordinary window. A null widget skips the loop and comes back as
    // null.
    while (w) {
        const QWidget* window = w->window();
        if (window == w && !w->parentWidget())
            return w;
        // Window types share bits, so the mask also matches types built on Popup, such as
        // Qt::Tool: a tool window with a parent takes its parent's face too.
        if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip ||
            (window->windowFlags() & Qt::Popup) == Qt::Popup) {
            // Without a parent there is no opener to follow, so the search ends at the widget it
            // has.
            if (!window->parentWidget())
                return w;
            w = window->parentWidget();
            continue;
        }
        return w;
    }
    return widget;
}

AppColorsOf colorsOf(const QWidget* widget) {
    return AppColorsCtx::col(faceOf(widget));
}

// A dark theme alone does not make a face dark: with isDesktopLight() it counts as light. The
// scroll bar picks its colours by this, while the mark in a check box goes by isDark() alone.
bool darkFace(const AppColorsOf& c) {
    return c.isDark() && !c.isDesktopLight();
}

// The colours a popup list or a menu paints with, from the face of the widget that opened it.
QPalette popupPalette(const QPalette& base, const AppColorsOf& c) {
    QPalette p = base;
    // Both groups get the same colours, so a popup looks the same whether or not its window is the
    // active one.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, c.surfaceRaised());
        p.setColor(group, QPalette::Base, c.surfaceRaised());
        p.setColor(group, QPalette::AlternateBase, c.surfaceMuted());
        p.setColor(group, QPalette::WindowText, c.textPrimary());
        p.setColor(group, QPalette::Text, c.textPrimary());
        p.setColor(group, QPalette::ButtonText, c.textPrimary());
        p.setColor(group, QPalette::Button, c.surfaceRaised());
        p.setColor(group, QPalette::Highlight, c.primarySoft());
        p.setColor(group, QPalette::HighlightedText, c.primary());
        p.setColor(group, QPalette::Mid, c.divider());
        p.setColor(group, QPalette::Dark, c.divider());
        p.setColor(group, QPalette::Light, c.surfaceRaised());
    }
    // For Disabled only the text roles change; its other roles stay as they are in the base
    // palette.
    p.setColor(QPalette::Disabled, QPalette::Text, c.textMuted());
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.textMuted());
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c.textMuted());
    return p;
}

// Draws a chevron pointing down, twice as wide as it is high: a half of 5 gives the points (-5,
// -2.5), (0, 2.5) and (5, -2.5) around the centre. The caller's pen and brush are put back at the
// end.
void drawChevron(QPainter* p, const QPointF& centre, qreal half, const QColor& color) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(centre + QPointF(-half, -half / 2));
    path.lineTo(centre + QPointF(0, half / 2));
    path.lineTo(centre + QPointF(half, -half / 2));
    p->drawPath(path);
    p->restore();
}

// Where the thumb of a scroll bar lies along its length.
QRect scrollBarSlider(const QStyleOptionSlider* sb) {
    const QRect r = sb->rect;
    const bool horizontal = sb->orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    const int range = sb->maximum - sb->minimum;
    int thumb = length;
    // The thumb's share of the bar is the visible part's share of the content: a length of 200, a
    // range of 300 and a page step of 100 give 200 * 100 / 400 = 50. With nothing to scroll it
    // fills the bar. The product is taken in 64 bits because length times page step can pass the
    // range of an int.
    if (range > 0) {
        const qint64 visible = std::max(1, sb->pageStep);
        thumb = int(qint64(length) * visible / (range + visible));
        // The lower bound shrinks along with a bar shorter than 28, since std::clamp needs a low
        // bound that is not above the high one.
        thumb = std::clamp(thumb, std::min(length, 28), length);
    }
    // The thumb travels over the length it leaves free: 150 in the example above, so position 150
    // of 300 puts it 75 in. sliderPosition follows the mouse during a drag even when the bar's
    // value is not tracking it.
    const int start = QStyle::sliderPositionFromValue(sb->minimum, sb->maximum, sb->sliderPosition,
                                                      length - thumb, sb->upsideDown);
    return horizontal ? QRect(r.x() + start, r.y(), thumb, r.height())
                      : QRect(r.x(), r.y() + start, r.width(), thumb);
}

} // namespace

// The proxy owns the Fusion style it is given.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::install() {
    // A repeated call leaves the installed style in place. A new one is handed to QApplication,
    // which owns it from then on.
    if (dynamic_cast<AppStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new AppStyle);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        return kScrollBarExtent;
    // The same minimum as in scrollBarSlider(); the two have to change together.
    case PM_ScrollBarSliderMin:
        return 28;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return kCheckSize;
    case PM_CheckBoxLabelSpacing:
        return 10;
    // Room for the 1-wide border that drawPrimitive() draws around a menu.
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuVMargin:
        return 6;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_ComboBox_Popup:
        return 0; // a plain list under the box, not a menu with check marks over it
    case SH_ScrollBar_ContextMenu:
        return 0;
    // A click on the groove brings the thumb there instead of scrolling by a page.
    case SH_ScrollBar_LeftClickAbsolutePosition:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                               const QWidget* widget) const {
    if (control == CC_ScrollBar) {
        if (const auto* sb = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            // No arrow buttons: the whole length is the groove.
            const QRect slider = scrollBarSlider(sb);
            const bool horizontal = sb->orientation == Qt::Horizontal;
            switch (sub) {
            case SC_ScrollBarGroove:
                return sb->rect;
            case SC_ScrollBarSlider:
                return slider;
            // The two page parts and the slider fill the bar without a gap or an overlap. QRect's
            // right() and bottom() are the last pixel inside, hence the + 1: on a bar 200 long
            // with the thumb on pixels 75 to 124, the part before it is 75 long, and the part
            // after it starts at 125 and is 199 - 124 = 75 long.
            case SC_ScrollBarSubPage:
                return horizontal ? QRect(sb->rect.left(), sb->rect.top(), slider.left() - sb->rect.left(),
                                          sb->rect.height())
                                  : QRect(sb->rect.left(), sb->rect.top(), sb->rect.width(),
                                          slider.top() - sb->rect.top());
            case SC_ScrollBarAddPage:
                return horizontal ? QRect(slider.right() + 1, sb->rect.top(),
                                          sb->rect.right() - slider.right(), sb->rect.height())
                                  : QRect(sb->rect.left(), slider.bottom() + 1, sb->rect.width(),
                                          sb->rect.bottom() - slider.bottom());
            // The arrow buttons end up here: an empty rectangle leaves them nothing to be clicked
            // on.
            default:
                return {};
            }
        }
    }
    if (control == CC_ComboBox) {
        const QRect r = option->rect;
        switch (sub) {
        case SC_ComboBoxFrame:
        case SC_ComboBoxListBoxPopup:
            return r;
        // On a box 200 wide the arrow takes pixels 168 to 199 and the edit field 12 to 167, so the
        // two meet without overlapping.
        case SC_ComboBoxArrow:
            return {r.right() - kComboArrowRoom + 1, r.top(), kComboArrowRoom, r.height()};
        case SC_ComboBoxEditField:
            return r.adjusted(12, 2, -kComboArrowRoom, -2);
        default:
            break;
        }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const {
    if (type == CT_ComboBox) {
        // Only the height comes from the base style. The width adds back what the edit field gives
        // up on both sides: contents 100 wide ask for 100 + 12 + 32 = 144, which leaves an edit
        // field of exactly 100.
        const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
        return {size.width() + 12 + kComboArrowRoom, std::max(base.height(), kComboMinHeight)};
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    switch (element) {
    // A call without a widget draws nothing at all, not even Fusion's own focus mark.
    case PE_FrameFocusRect: {
        // Shown whenever the control has the focus, not only after a Tab: the kit's rule.
        if (!widget)
            return;
        const AppColorsOf c = colorsOf(widget);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(c.primary(), kFocusRingWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 4, 4);
        painter->restore();
        return;
    }
    case PE_IndicatorCheckBox: {
        const AppColorsOf c = colorsOf(widget);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (!(option->state & State_Enabled))
            painter->setOpacity(0.5);
        const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
        // A partly checked box counts as on: it is filled like a checked one and differs only in
        // its mark, a dash in place of the tick.
        const bool on = option->state & (State_On | State_NoChange);
        const QColor fill =
            widget && widget->property(kCheckDangerProperty).toBool() ? c.danger() : c.primary();
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRoundedRect(box, 4, 4);
            QPen pen(AppThemeColors::of(c.isDark()).onPrimary, 2);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter->setPen(pen);
            if (option->state & State_NoChange) {
                painter->drawLine(QPointF(box.left() + 4, box.center().y()),
                                  QPointF(box.right() - 4, box.center().y()));
            } else {
                QPainterPath tick;
                // The points are shares of the box, so the tick scales with it: in a box 16 wide
                // it runs from about (3.8, 8.3) down to (6.7, 11.2) and up to (12.2, 5.1).
                tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
                tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.70);
                tick.lineTo(box.left() + box.width() * 0.76, box.top() + box.height() * 0.32);
                painter->setBrush(Qt::NoBrush);
                painter->drawPath(tick);
            }
        } else {
            // The empty box in the secondary text colour: it has to be seen on a dark page too.
            painter->setPen(QPen(c.textSecondary(), 1.5));
            painter->setBrush(c.surfaceRaised());
            // A 1.5 pen reaches 0.75 beyond its path. With the path pulled in by 0.25, after the 1
            // already taken off, the outline stays inside the indicator's rectangle.
            painter->drawRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
        }
        painter->restore();
        return;
    }
    case PE_PanelMenu:
    case PE_FrameMenu: {
        const AppColorsOf c = colorsOf(widget);
        painter->save();
        // Only the panel is filled. The frame is an outline alone, as a fill there could cover
        // what is already painted.
        if (element == PE_PanelMenu)
            painter->fillRect(option->rect, c.surfaceRaised());
        painter->setPen(QPen(c.divider(), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter->restore();
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
    switch (element) {
    case CE_CheckBoxLabel:
    case CE_RadioButtonLabel:
    case CE_MenuItem:
    case CE_MenuEmptyArea: {
        // Qt's label painting with the face's text colours in place of the app palette's.
        const AppColorsOf c = colorsOf(widget);
        if (element == CE_MenuEmptyArea) {
            painter->fillRect(option->rect, c.surfaceRaised());
            return;
        }
        if (element == CE_MenuItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                // The option is const and belongs to the caller, so the popup colours go into a
                // copy.
                QStyleOptionMenuItem copy(*item);
                copy.palette = popupPalette(item->palette, c);
                painter->fillRect(item->rect, c.surfaceRaised());
                if (item->menuItemType == QStyleOptionMenuItem::Separator) {
                    const int y = item->rect.center().y();
                    // The line stops 8 short of either side, and the base style draws nothing more
                    // for a separator.
                    painter->fillRect(QRect(item->rect.left() + 8, y, item->rect.width() - 16, 1),
                                      c.divider());
                    return;
                }
                if ((item->state & State_Selected) && (item->state & State_Enabled)) {
                    painter->fillRect(item->rect.adjusted(4, 1, -4, -1), c.primarySoft());
                    // The highlight is already painted. With the state left on, the base style
                    // would paint its own over it.
                    copy.state &= ~State_Selected;
                }
                QProxyStyle::drawControl(element, &copy, painter, widget);
                return;
            }
        }
        QStyleOption copy(*option);
        for (auto group : {QPalette::Active, QPalette::Inactive})
            copy.palette.setColor(group, QPalette::WindowText, c.textPrimary());
        copy.palette.setColor(QPalette::Disabled, QPalette::WindowText, c.textMuted());
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            // The plain copy above holds only the fields that all style options share. The label's
            // text and icon are in the button option, so that is copied whole and given the same
            // palette; without it the base style would have no label to draw.
            QStyleOptionButton b(*button);
            b.palette = copy.palette;
            QProxyStyle::drawControl(element, &b, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, &copy, painter, widget);
        return;
    }
    case CE_ComboBoxLabel: {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        // An editable box shows its text in a line edit, so the base style handles that case.
        if (!combo || combo->editable)
            break;
        const AppColorsOf c = colorsOf(widget);
        const auto* box = qobject_cast<const QComboBox*>(widget);
        // With no item chosen the text is painted in the muted colour, like that of a disabled
        // box.
        const bool placeholder = box && box->currentIndex() < 0;
        const QRect field = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
        painter->save();
        painter->setPen(!(combo->state & State_Enabled) || placeholder ? c.textMuted() : c.textPrimary());
        int x = field.left();
        if (!combo->currentIcon.isNull()) {
            const QSize is = combo->iconSize;
            painter->drawPixmap(QRect(QPoint(x, field.center().y() - is.height() / 2), is),
                                combo->currentIcon.pixmap(is));
            // An icon 16 wide moves the text from 12 to 12 + 16 + 6 = 34. On a box 200 wide, whose
            // field ends at pixel 167, that leaves 167 - 34 + 1 = 134 for the text before it is
            // elided.
            x += is.width() + 6;
        }
        const QRect text(x, field.top(), field.right() - x + 1, field.height());
        painter->drawText(
            text, Qt::AlignVCenter | Qt::AlignLeft,
            painter->fontMetrics().elidedText(combo->currentText, Qt::ElideRight, text.width()));
        painter->restore();
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
    if (control == CC_ScrollBar) {
        if (const auto* sb = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const AppColorsOf c = colorsOf(widget);
            // The groove recedes and the thumb stands out: a light page gets a darker thumb, a dark page a
            // lighter one, so where the view is reads at a glance.
            const bool dark = darkFace(c);
            const QColor groove = dark ? c.surface() : c.surfaceMuted();
            // The mouse has to be on the thumb itself; elsewhere over the bar it changes nothing.
            // polish() sets WA_Hover on scroll bars so that they repaint as the mouse comes and
            // goes.
            const bool active = (sb->activeSubControls & SC_ScrollBarSlider) &&
                                (sb->state & (State_MouseOver | State_Sunken));
            const QColor thumb =
                dark ? (active ? c.textSecondary() : c.textMuted()) : (active ? c.textMuted() : c.border());
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->fillRect(sb->rect, groove);
            // With nothing to scroll only the groove shows, although scrollBarSlider() would
            // return the whole length.
            if (sb->maximum > sb->minimum) {
                // A bar 10 thick gives a knob 6 thick with a radius of 3. Only the painting is
                // inset: subControlRect() returns the slider at full thickness, so the margin
                // around the knob can be grabbed too.
                const QRectF knob = QRectF(scrollBarSlider(sb))
                                        .adjusted(kThumbInset, kThumbInset, -kThumbInset, -kThumbInset);
                const qreal radius = std::min(knob.width(), knob.height()) / 2;
                painter->setPen(Qt::NoPen);
                painter->setBrush(thumb);
                painter->drawRoundedRect(knob, radius, radius);
            }
            painter->restore();
            return;
        }
    }
    if (control == CC_ComboBox) {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            const AppColorsOf c = colorsOf(widget);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            // This dims the box and its chevron. The text comes from a separate CE_ComboBoxLabel
            // call, which uses the muted colour for a disabled box instead.
            if (!(combo->state & State_Enabled))
                painter->setOpacity(0.55);
            const QRectF box = QRectF(combo->rect).adjusted(0.5, 0.5, -0.5, -0.5);
            QPainterPath path;
            path.addRoundedRect(box, kComboRadius, kComboRadius);
            // An editable box without a frame is not filled, so what lies behind it shows through.
            if (combo->frame || !combo->editable)
                painter->fillPath(path, c.surfaceRaised());
            if (combo->state & State_MouseOver) {
                QColor tint = c.textPrimary();
                tint.setAlphaF(0.05f);
                painter->fillPath(path, tint);
            }
            painter->setPen(QPen(c.divider(), 1));
            painter->drawPath(path);
            const QRect arrow = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
            // On a box of 200 by 40 the arrow's centre is (184, 20), so the chevron sits around
            // (182, 21) and spans 177 to 187.
            drawChevron(painter, QRectF(arrow).center() + QPointF(-2, 1), 5, c.textSecondary());
            painter->restore();
            // Painted after restore(), so the opacity and pen set for the box do not carry over to
            // the ring. It gets the same face widget that the colours above came from.
            if ((combo->state & State_HasFocus) && widget)
                paintFocusRing(*painter, faceOf(widget), QRectF(combo->rect), kComboRadius);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void AppStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Popups take their colours when they open, from the face of what opened them.
    if (qobject_cast<QMenu*>(widget))
        widget->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Asking for the view creates the drop-down's popup if there is none yet, so it can be
        // watched before its first opening. A view inside the combo's own window is left out: the
        // filter would otherwise give that whole window the popup palette when it is shown.
        if (auto* view = combo->view())
            if (QWidget* popup = view->window(); popup && popup != combo->window())
                popup->installEventFilter(this);
    }
    if (qobject_cast<QScrollBar*>(widget))
        widget->setAttribute(Qt::WA_Hover);
}

// A menu that leaves this style loses the filter, so its palette is no longer replaced when it
// opens.
void AppStyle::unpolish(QWidget* widget) {
    if (qobject_cast<QMenu*>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool AppStyle::eventFilter(QObject* watched, QEvent* event) {
    // A filter sees the event before the popup does, so the colours are in place for the first
    // paint. They are worked out again at each opening, because the theme or the opener's face may
    // have changed since the last one.
    if (event->type() == QEvent::Show) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            menu->setPalette(popupPalette(menu->palette(), colorsOf(menu)));
        } else if (auto* popup = qobject_cast<QWidget*>(watched); popup && popup->isWindow()) {
            // A drop-down's list: its frame, the list and its scroll bar.
            const QWidget* opener = popup->parentWidget();
            const AppColorsOf c = colorsOf(opener ? opener : popup);
            const QPalette palette = popupPalette(popup->palette(), c);
            popup->setPalette(palette);
            // Colours set on a view itself win over those it inherits, so the palette is set on
            // each view and not on the popup alone.
            for (auto* view : popup->findChildren<QAbstractItemView*>())
                view->setPalette(palette);
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}
