/*
 * Shows the current boat as a hand-painted button and lets the user pick another. render() runs
 * whenever a watched provider changes: it stores the list, resolves which boat to show and
 * schedules a repair of the selection if one is needed. open() passes that same state to the popup
 * or the sheet, and a choice goes back into the selection provider, which brings render() round
 * again.
 */
#include "app/shell/shell_barco_selector.h"

#include "app/shell/barco_menu.h"
#include "app/shell/barco_sheet.h"
#include "app/shell/shell_chrome.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_fixed_colors.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {

bool windowIsWide(const QWidget* w) {
    return AppColorsCtx::isWide(w);
}

} // namespace

ShellBarcoSelector::ShellBarcoSelector(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("barcoSelector"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(40);
    m_consumer = new Consumer(m_container, this, [this] { render(); });
    // Must follow the assignment above, since render() reads through m_consumer.
    m_consumer->rebuildNow();
}

// The collapsed button paints no label, so the tooltip carries it; render() refreshes that text
// when the boat changes.
void ShellBarcoSelector::setCollapsed(bool collapsed) {
    m_collapsed = collapsed;
    setToolTip(collapsed ? m_choice.label : QString());
    update();
}

void ShellBarcoSelector::render() {
    const auto& lista = m_consumer->watch(barcosProvider);
    const std::optional<QString> selecionado = m_consumer->watch(selectedBarcoProvider);
    // Stays empty while the list has no value, so resolveBarcoChoice() can tell that apart from a
    // list with no boats.
    std::optional<QList<Barco>> barcos;
    if (lista.hasValue())
        barcos = lista.value();
    m_barcos = barcos.value_or(QList<Barco>{});
    m_choice = resolveBarcoChoice(barcos, selecionado);
    setAccessibleName(m_choice.label);
    if (m_collapsed)
        setToolTip(m_choice.label);
    if (m_choice.repairId) {
        // Right after the build: the selection and the stored key follow the boat shown.
        const QString id = *m_choice.repairId;
        QPointer<ShellBarcoSelector> self(this);
        // The zero timer moves the write out of the running render(). The id is copied because
        // m_choice may have been replaced by then.
        QTimer::singleShot(0, this, [self, id] {
            if (self)
                self->m_container.notifier(selectedBarcoProvider).select(id);
        });
    }
    update();
}

void ShellBarcoSelector::open() {
    if (!m_choice.active)
        return;
    auto choose = [this](QString id) { m_container.notifier(selectedBarcoProvider).select(id); };
    if (!windowIsWide(this)) {
        openBarcoSheet(this, m_barcos, m_choice.markedId, choose);
        return;
    }
    // Tested on the wide path alone, since the menu is placed by this widget's position on screen;
    // the sheet opens even while the selector is hidden.
    if (!isVisible())
        return;
    auto* menu = new BarcoMenu(this, m_barcos, m_choice.markedId, choose);
    menu->popupBelow(this);
}

void ShellBarcoSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hovered = underMouse() || hasFocus();
    p.setPen(m_collapsed ? Qt::NoPen : QPen(appFixed(AppFixed::kWhite10), 1));
    // Hover and focus light the box only when there is something to open.
    p.setBrush(hovered && m_choice.active ? kHoverFill : kButtonFill);
    // Collapsed, a 44 by 40 box is centred: a width of 72 puts it at 14. Expanded, the half-pixel
    // inset keeps the 1-wide outline sharp and inside the widget.
    const QRectF box =
        m_collapsed ? QRectF((width() - 44) / 2.0, 0, 44, 40) : QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(box, 8, 8);
    if (m_collapsed) {
        drawIcon(p, ShellIcon::Sailboat, QRectF(box.center().x() - 10, box.center().y() - 10, 20, 20),
                 kChromeText);
        return;
    }
    drawIcon(p, ShellIcon::Sailboat, QRectF(10, height() / 2.0 - 8, 16, 16), kChromeText);
    p.setPen(appFixed(AppFixed::kWhite));
    p.setFont(chromeFont(12, QFont::DemiBold));
    // The label starts 8 after the boat icon, which ends at 26, and stops 4 before the chevron.
    const QRect text = rect().adjusted(34, 0, -30, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(m_choice.label, Qt::ElideRight, text.width()));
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
    // paintEvent() reads underMouse(), so entering and leaving both need a repaint.
    update();
}

void ShellBarcoSelector::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    update();
}

#include "moc_shell_barco_selector.cpp"
