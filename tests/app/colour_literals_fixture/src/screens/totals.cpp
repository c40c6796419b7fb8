#include "design/tokens/palette.h"

#include <QLabel>
#include <QPainter>

// Neither this comment's #FBBF24 nor Qt::white counts; /* nor 0xFF112233 */ here.
void paintTotals(QPainter& p, QLabel* label, const QRect& r) {
    p.fillRect(r, Qt::transparent);
    p.fillRect(r, QColor::fromRgba(kNavy));
    label->setStyleSheet(QStringLiteral("#totais QLabel#total { color: #FBBF24; }"));
    label->setStyleSheet(QStringLiteral("#resumo { background: rgba(37,99,235,0.08); }"));
    label->setStyleSheet(QStringLiteral("QPushButton:checked { background: %1; color: white; }"));
    p.setPen(Qt::white);
    p.setBrush(QColor(15, 23, 42, 20));
    const QColor ink(0x0E, 0x1F, 0x4A);
    constexpr QRgb kFill = 0xFF0B1F3A;
    p.setPen(QColor(qRgba(1, 2, 3, 4)));
    label->setObjectName(QStringLiteral("#deadbeef-row"));
}
