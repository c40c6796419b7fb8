#include "shared/widgets/app_navy_box.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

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
    }
};
} // namespace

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
