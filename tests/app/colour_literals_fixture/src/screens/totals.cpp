/*
 * Writes colours into a painter, a label and local constants in many notations: Qt names,
 * constructor numbers, packed hexadecimal, colour models, and text inside style sheets. A few
 * lines only resemble colours or take theirs from the palette.
 */
#include "design/tokens/palette.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

// Neither this comment's #FBBF24 nor Qt::white counts; /* nor 0xFF112233 */ here.
// Each line below writes one colour one way; each is listed.
void paintTotals(QPainter& p, QLabel* label, const QRect& r, QColor& c) {
    // This line and the next also stand in clean.cpp: transparent shows no colour, and kNavy is a
    // palette token.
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
    // An object name, with "-row" straight after the hexadecimal digits, like the "#abc-def"
    // selector in clean.cpp.
    label->setObjectName(QStringLiteral("#deadbeef-row"));
    p.setPen(QColor::fromRgb(251, 191, 36));
    p.setPen(QColor::fromRgbF(0.98, 0.75, 0.14));
    p.setPen(QColor::fromRgba64(65535, 0, 0));
    p.setPen(QColor::fromHsv(45, 220, 250));
    p.setPen(QColor::fromHslF(0.12, 0.96, 0.56));
    p.setPen(QColor::fromCmyk(0, 60, 220, 5));
    p.setPen(QColorConstants::Svg::gold);
    p.setPen(QColorConstants::DarkRed);
    p.setPen(Qt::GlobalColor::darkRed);
    p.setPen(QColor(QColor::Rgb, 0xffff, 0x8000, 0));
    p.setPen(QColor("gold"));
    p.setPen(QColor(QStringLiteral("navy")));
    c.setNamedColor(QLatin1String("teal"));
    c.setRgb(251, 191, 36);
    c.setHsv(45, 220, 250);
    // FF is the alpha and FB, BF, 24 are 251, 191, 36, the amber written above; the next line is
    // the same number with digit separators.
    constexpr QRgb kAmber = 0xFFFBBF24u;
    constexpr QRgb kSeparated = 0xFF'FB'BF'24;
    const QRgba64 deep = qRgba64(65535, 49087, 9252, 65535);
    label->setStyleSheet(QStringLiteral("#faixa { background: hsva(45, 220, 250, 200); }"));
    label->setStyleSheet(QStringLiteral("#aviso { border: 1px solid gold; }"));
    const QString paradas = QStringLiteral("stop:0 white, stop:1 %1");
    label->setStyleSheet(QStringLiteral(R"(
        #painel {
            background: #0B1F3A;
            color: rgb(255, 255, 255);
        }
    )"));
    // A preset gradient brings its own colours without naming one.
    p.setBrush(QGradient(QGradient::WarmFlame));
    (void)ink;
    (void)kFill;
    (void)kAmber;
    (void)kSeparated;
    (void)deep;
    (void)paradas;
}
