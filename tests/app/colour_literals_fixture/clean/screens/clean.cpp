#include "design/tokens/palette.h"

#include <QLinearGradient>
#include <QPainter>

// A screen that takes every colour from the tokens: "#totais" and "#abc-def" are selectors, not colours,
// a count or a hash written in hexadecimal is no colour either, and the texts below only look like one.
void paintClean(QPainter& p, const QRect& r, const QColor& fill, quint32 k) {
    p.fillRect(r, fill);
    p.fillRect(r, Qt::transparent);
    p.fillRect(r, QColorConstants::Transparent);
    p.fillRect(r, QColor(QStringLiteral("transparent")));
    p.fillRect(r, QColor::fromRgba(kNavy));
    p.fillRect(r, QColor::fromRgbF(fill.redF(), fill.greenF(), fill.blueF(), 0.5));
    const QString estilo = QStringLiteral("#totais { background: %1; } #abc-def { color: %1; }").arg(fill.name());
    const QString folha = QStringLiteral(R"(
        QLabel#titulo { color: %1; border: none; }
        QLabel[estado="red"] { font-weight: 600; }
    )");
    QLinearGradient g(0, 0, 1, 0);
    g.setSpread(QGradient::PadSpread);
    const int mask = 0xFFFF;
    const quint32 hash = k * 0x5bd1e995U;
    const int milhao = 1'000'000;
    const char aspas = '"';
    const QString texto = QStringLiteral("red");
    (void)estilo;
    (void)folha;
    (void)g;
    (void)mask;
    (void)hash;
    (void)milhao;
    (void)aspas;
    (void)texto;
}
