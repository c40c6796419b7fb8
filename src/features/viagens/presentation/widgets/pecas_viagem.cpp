/*
 * Helpers for the cards: icon buttons, tinted icons, a painted band and the opening animation,
 * whose object the caller keeps between calls.
 */
#include "features/viagens/presentation/widgets/pecas_viagem.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

namespace {
constexpr int kAberturaMs = 150;
} // namespace

QToolButton* botaoIcone(const QString& nome, const QString& dica) {
    auto* b = new QToolButton;
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    b->setIconSize(QSize(20, 20));
    return b;
}

// Without a widget the pixel ratio falls back to 1.
QIcon iconeTingido(AppGlyph glyph, const QColor& cor, int tamanho, const QWidget* w) {
    return QIcon(tintedPixmap(appIcon(glyph), tamanho, cor, w ? w->devicePixelRatioF() : 1.0));
}

void pintarFaixa(QWidget* w, const QColor& fundo, const QColor& borda, qreal raio) {
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(borda, 1));
    p.setBrush(fundo);
    // Half a pixel inwards keeps the 1 px border whole: at width 100 its centre runs from 0.5 to
    // 99.5, covering 0 to 100.
    p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), raio, raio);
}

void animarAbertura(QPropertyAnimation*& animacao, QWidget* corpo, QWidget* dono, bool abrir) {
    if (animacao)
        animacao->stop();
    else
        animacao = new QPropertyAnimation(corpo, "maximumHeight", dono);
    // Drops the previous finished handler; otherwise one left from closing would hide a body that
    // has just opened.
    animacao->disconnect(dono);
    animacao->setDuration(kAberturaMs);
    animacao->setEasingCurve(QEasingCurve::OutCubic);
    if (abrir) {
        corpo->setMaximumHeight(0);
        corpo->show();
        animacao->setStartValue(0);
        animacao->setEndValue(std::max(1, corpo->sizeHint().height()));
        // Lifts the height limit at the end, so the body can grow when lines are added.
        QObject::connect(animacao, &QPropertyAnimation::finished, dono,
                         [corpo] { corpo->setMaximumHeight(QWIDGETSIZE_MAX); });
    } else {
        // Starts from the current height, so closing midway through an opening does not jump.
        animacao->setStartValue(corpo->height());
        animacao->setEndValue(0);
        QObject::connect(animacao, &QPropertyAnimation::finished, dono, [corpo] {
            corpo->hide();
            corpo->setMaximumHeight(QWIDGETSIZE_MAX);
        });
    }
    animacao->start();
}
