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
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("barcoSelector"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(40);
    consumer_ = new Consumer(container_, this, [this] { render(); });
    consumer_->rebuildNow();
}

void ShellBarcoSelector::setCollapsed(bool collapsed) {
    collapsed_ = collapsed;
    setToolTip(collapsed ? choice_.label : QString());
    update();
}

void ShellBarcoSelector::render() {
    const auto& lista = consumer_->watch(barcosProvider);
    const std::optional<QString> selecionado = consumer_->watch(selectedBarcoProvider);
    std::optional<QList<Barco>> barcos;
    if (lista.hasValue())
        barcos = lista.value();
    barcos_ = barcos.value_or(QList<Barco>{});
    choice_ = resolveBarcoChoice(barcos, selecionado);
    setAccessibleName(choice_.label);
    if (collapsed_)
        setToolTip(choice_.label);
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

void ShellBarcoSelector::open() {
    if (!choice_.active)
        return;
    auto choose = [this](QString id) { container_.notifier(selectedBarcoProvider).select(id); };
    if (!windowIsWide(this)) {
        openBarcoSheet(this, barcos_, choice_.markedId, choose);
        return;
    }
    if (!isVisible())
        return;
    auto* menu = new BarcoMenu(this, barcos_, choice_.markedId, choose);
    menu->popupBelow(this);
}

void ShellBarcoSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hovered = underMouse() || hasFocus();
    p.setPen(collapsed_ ? Qt::NoPen : QPen(appFixed(AppFixed::kWhite10), 1));
    p.setBrush(hovered && choice_.active ? kHoverFill : kButtonFill);
    const QRectF box =
        collapsed_ ? QRectF((width() - 44) / 2.0, 0, 44, 40) : QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(box, 8, 8);
    if (collapsed_) {
        drawIcon(p, ShellIcon::Sailboat, QRectF(box.center().x() - 10, box.center().y() - 10, 20, 20),
                 kChromeText);
        return;
    }
    drawIcon(p, ShellIcon::Sailboat, QRectF(10, height() / 2.0 - 8, 16, 16), kChromeText);
    p.setPen(appFixed(AppFixed::kWhite));
    p.setFont(chromeFont(12, QFont::DemiBold));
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
    update();
}

void ShellBarcoSelector::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    update();
}

#include "moc_shell_barco_selector.cpp"
