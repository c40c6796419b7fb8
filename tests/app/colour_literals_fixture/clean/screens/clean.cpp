#include "design/tokens/palette.h"

#include <QPainter>

// A screen that takes every colour from the tokens: "#totais" and "#abc-def" are selectors, not colours,
// and a count written in hexadecimal is no colour either.
void paintClean(QPainter& p, const QRect& r, const QColor& fill) {
    p.fillRect(r, fill);
    p.fillRect(r, Qt::transparent);
    const QString estilo = QStringLiteral("#totais { background: %1; } #abc-def { color: %1; }").arg(fill.name());
    const int mask = 0xFFFF;
    (void)estilo;
    (void)mask;
}
