/*
 * Runs a stored callback when the left button is released inside the widget, and fills it with the
 * hover colour while the pointer is over it. Hover enter and leave events request the repaints,
 * since paintEvent tests the pointer only when it runs.
 */
#include "features/acertos/presentation/acerto_linha_clicavel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

AcertoLinhaClicavel::AcertoLinhaClicavel(std::function<void()> acao, QColor hover, QWidget* parent)
    : QWidget(parent), m_acao(std::move(acao)), m_hover(hover) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void AcertoLinhaClicavel::setHover(QColor hover) {
    m_hover = hover;
    update();
}

void AcertoLinhaClicavel::mouseReleaseEvent(QMouseEvent* e) {
    // A press dragged off the line before release does nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        clicar();
}

void AcertoLinhaClicavel::paintEvent(QPaintEvent*) {
    if (underMouse()) {
        QPainter p(this);
        p.fillRect(rect(), m_hover);
    }
}

bool AcertoLinhaClicavel::event(QEvent* e) {
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
        update();
    return QWidget::event(e);
}

#include "moc_acerto_linha_clicavel.cpp"
