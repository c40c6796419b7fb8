/*
 * Draws the boat's photo cropped to a rounded box, or a small picture icon with a prompt when
 * there is none, and reports mouse and keyboard activation through one signal, clicked. It picks
 * and loads nothing itself: its owner answers the signal and passes the result back through
 * setImagem, which repaints.
 */
#include "features/ajustes/presentation/screens/foto_box.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "shared/widgets/focus_ring.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

FotoBox::FotoBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fotoBox"));
    setFixedHeight(160);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A field of the form like the others: Tab reaches it, Enter or Space opens the picker.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Foto do barco"));
}

// A null image brings the prompt back.
void FotoBox::setImagem(const QImage& imagem) {
    m_imagem = imagem;
    update();
}

void FotoBox::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel border on whole pixels and keeps it inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 14, 14);
    p.fillPath(path, c.surfaceMuted());
    if (!m_imagem.isNull()) {
        p.save();
        p.setClipPath(path);
        // Scaled to cover the box, then centred, with the overflow clipped. An 800x600 photo in a
        // 320x160 box becomes 320x240 and is drawn at y = -40, losing 40 pixels at top and bottom.
        const QImage img = m_imagem.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawImage(QPoint((width() - img.width()) / 2, (height() - img.height()) / 2), img);
        p.restore();
    } else {
        p.setPen(QPen(c.textMuted(), 2));
        // The icon sits 16 pixels above the middle to leave room for the text: at height 160 its
        // centre is y = 64 and the prompt starts at y = 86.
        const QPointF o(width() / 2.0, height() / 2.0 - 16);
        p.drawRoundedRect(QRectF(o.x() - 18, o.y() - 13, 36, 26), 5, 5);
        p.drawEllipse(o, 7, 7);
        p.drawLine(QPointF(o.x() + 20, o.y() - 18), QPointF(o.x() + 28, o.y() - 18));
        p.drawLine(QPointF(o.x() + 24, o.y() - 22), QPointF(o.x() + 24, o.y() - 14));
        p.setFont(appFont(13));
        p.setPen(c.textSecondary());
        p.drawText(QRect(0, int(o.y()) + 22, width(), 22), Qt::AlignCenter,
                   QStringLiteral("Toque para escolher foto"));
    }
    // The border and focus ring come after the photo, which would otherwise cover them.
    p.setPen(QPen(c.divider(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    if (hasFocus())
        paintFocusRing(p, this, box, 14);
}

void FotoBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT clicked();
        return;
    }
    // Other keys go to the base class, so Tab navigation and the parents' shortcuts keep working.
    QWidget::keyPressEvent(event);
}

void FotoBox::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the box cancels the click.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

#include "moc_foto_box.cpp"
