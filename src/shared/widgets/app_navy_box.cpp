#include "shared/widgets/app_navy_box.h"

#include "design/tokens/app_colors.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace app_navy {

QLabel* texto(const QString& t, QColor cor, int pt, int peso) {
    auto* l = new QLabel(t);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    QFont f = l->font();
    if (pt > 0)
        f.setPointSizeF(pt);
    if (peso >= 0)
        f.setWeight(QFont::Weight(peso));
    l->setFont(f);
    return l;
}

namespace {
// The rounded fill, painted under the rows whatever the panel is named.
class NavyBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(navy());
        p.drawRoundedRect(QRectF(rect()), 16, 16);
        pintarContorno(p, this, 16);
    }
};

// Below this difference in every channel the fill and the page read as one surface.
constexpr int kDestaca = 32;

bool destaca(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())}) >= kDestaca;
}
} // namespace

void pintarContorno(QPainter& p, const QWidget* panel, qreal radius) {
    const AppColorsOf c = AppColorsCtx::col(panel);
    if (destaca(navy(), c.bg()))
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.border(), 1));
    p.setBrush(Qt::NoBrush);
    // On the half pixel, so that the 1-wide line covers whole pixels.
    p.drawRoundedRect(QRectF(panel->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

QWidget* navyBox(QVBoxLayout** layout) {
    auto* w = new NavyBox;
    w->setObjectName(QStringLiteral("navyCard"));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(18, 16, 18, 16);
    l->setSpacing(6);
    *layout = l;
    return w;
}

} // namespace app_navy
