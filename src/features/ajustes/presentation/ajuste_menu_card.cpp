/*
 * Paints one settings menu entry by hand and reports its activation by mouse or keyboard through a
 * single signal carrying the item's key. The face depends on m_desktop and the optional count,
 * both replaced through preencher. sizeHint and paintEvent share the same fixed measures, so a
 * change to the layout in one has to be made in the other.
 */
#include "features/ajustes/presentation/ajuste_menu_card.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

AjusteMenuCard::AjusteMenuCard(AjusteMenuItem item, bool desktop, std::optional<QString> contagem,
                               QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_desktop(desktop), m_contagem(std::move(contagem)) {
    setObjectName(QStringLiteral("menu_") + m_item.key);
    setAccessibleName(m_item.titulo);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The colours are read at paint time, so a token change needs only a repaint.
    new TokenContextWatcher(this, [this] { update(); });
}

void AjusteMenuCard::preencher(bool desktop, std::optional<QString> contagem) {
    // Filling again with the same values costs neither a layout pass nor a repaint.
    if (desktop == m_desktop && contagem == m_contagem)
        return;
    m_desktop = desktop;
    m_contagem = std::move(contagem);
    // sizeHint depends on the face, so the layout must ask for it again; update alone would
    // repaint at the old size.
    updateGeometry();
    update();
}

QSize AjusteMenuCard::sizeHint() const {
    if (!m_desktop)
        return {160, 84};
    // Follows the painting below: bullets start at 16 + 60 + 6 = 82, take 22 each, and 16 is left
    // at the bottom. Three tags give 98 + 66 = 164.
    return {300, 98 + 22 * int(m_item.tags.size())};
}

void AjusteMenuCard::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is centred on its path; the half-pixel inset puts the border on whole pixels and
    // keeps it inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(m_hover || hasFocus() ? c.primaryBorder() : c.divider(), 1));
    p.setBrush(c.surfaceRaised());
    p.drawRoundedRect(box, 14, 14);
    if (!m_desktop) {
        p.setPen(c.textPrimary());
        p.setFont(appFont(14, QFont::Bold));
        p.drawText(rect().adjusted(14, 10, -14, -10), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   m_item.titulo);
        return;
    }
    const int pad = 16;
    // The icon: the title's initial in a soft disc.
    const QRectF icon(pad, pad, 32, 32);
    p.setPen(Qt::NoPen);
    p.setBrush(c.primarySoft());
    p.drawRoundedRect(icon, 10, 10);
    p.setPen(c.primary());
    p.setFont(appFont(15, QFont::Bold));
    p.drawText(icon, Qt::AlignCenter, m_item.titulo.left(1));
    p.setPen(c.textPrimary());
    p.setFont(appFont(15, QFont::Bold));
    // Taken while the title font is set, because the pill's position needs the title's width after
    // the font has changed.
    const QFontMetrics fm(p.font());
    const int tx = pad + 32 + 10;
    p.drawText(QRect(tx, pad, width() - tx - pad, 32), Qt::AlignLeft | Qt::AlignVCenter, m_item.titulo);
    if (m_contagem) {
        p.setFont(appFont(11.5, QFont::DemiBold));
        const QFontMetrics fmc(p.font());
        const int w = fmc.horizontalAdvance(*m_contagem) + 16;
        // With a title 80 px wide the pill starts at 58 + 80 + 8 = 146. Its 20 px height sits
        // centred in the 32 px title row.
        const QRectF pill(tx + fm.horizontalAdvance(m_item.titulo) + 8, pad + 6, w, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(c.primarySoft());
        p.drawRoundedRect(pill, 10, 10);
        p.setPen(c.primary());
        p.drawText(pill, Qt::AlignCenter, *m_contagem);
    }
    p.setFont(appFont(12));
    p.setPen(c.textSecondary());
    p.drawText(QRect(pad, pad + 36, width() - 2 * pad, 18), Qt::AlignLeft | Qt::AlignVCenter,
               m_item.descricao);
    if (m_item.tags.isEmpty())
        return;
    // The divider lies at 76 and the first bullet row at 82; the second follows at 104.
    int y = pad + 60;
    p.setPen(QPen(c.divider(), 1));
    p.drawLine(pad, y, width() - pad, y);
    y += 6;
    p.setFont(appFont(12));
    for (const QString& tag : m_item.tags) {
        p.setPen(c.textMuted());
        p.drawText(QRect(pad, y, 14, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("›"));
        p.setPen(c.textSecondary());
        p.drawText(QRect(pad + 14, y, width() - 2 * pad - 14, 20), Qt::AlignLeft | Qt::AlignVCenter, tag);
        y += 22;
    }
}

void AjusteMenuCard::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the card cancels the click, as with an ordinary button.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked(m_item.key);
    QWidget::mouseReleaseEvent(event);
}

void AjusteMenuCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT clicked(m_item.key);
        return;
    }
    // Other keys go to the base class, which leaves them unaccepted so that a parent can handle
    // them.
    QWidget::keyPressEvent(event);
}

void AjusteMenuCard::enterEvent(QEnterEvent*) {
    m_hover = true;
    update();
}

void AjusteMenuCard::leaveEvent(QEvent*) {
    m_hover = false;
    update();
}

#include "moc_ajuste_menu_card.cpp"
