/*
 * Shows the scheduled-deletion warning: a clock icon, a text filled in by mostrar() and a flat
 * button whose click is passed on as the cancelar() signal. The banner cancels nothing itself;
 * that is left to whoever connects to the signal. Icon, button, fill and border take their colour
 * from kCor, while the text follows the theme and is recoloured by the watcher. Until mostrar() is
 * called the text is empty.
 */
#include "features/conta/presentation/widgets/conta_exclusao_banner.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Drawn at twice the 20 by 20 size the constructor asks for, which leaves enough pixels for a
// screen with a ratio of 2. At that size the 3.2 pen shows as 1.6.
QIcon relogio(const QColor& cor) {
    QPixmap pm(40, 40);
    // A new QPixmap has undefined contents, so it is cleared before anything is drawn on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(cor, 3.2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawEllipse(QRectF(4, 4, 32, 32));
    p.drawLine(QPointF(20, 20), QPointF(20, 10));
    p.drawLine(QPointF(20, 20), QPointF(27, 24));
    return QIcon(pm);
}

} // namespace

ContaExclusaoBanner::ContaExclusaoBanner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("bannerExclusao"));
    const QColor cor = QColor::fromRgba(kCor);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 8);
    col->setSpacing(4);
    auto* linha = new QHBoxLayout;
    linha->setSpacing(10);
    m_icone = new QLabel;
    m_icone->setPixmap(relogio(cor).pixmap(20, 20));
    m_icone->setAlignment(Qt::AlignTop);
    linha->addWidget(m_icone, 0, Qt::AlignTop);
    m_texto = new QLabel;
    m_texto->setObjectName(QStringLiteral("textoBanner"));
    m_texto->setWordWrap(true);
    m_texto->setFont(appFont(13.5));
    linha->addWidget(m_texto, 1);
    col->addLayout(linha);
    m_cancelar = new QPushButton(QStringLiteral("Cancelar pedido"));
    m_cancelar->setObjectName(QStringLiteral("cancelarPedido"));
    m_cancelar->setFlat(true);
    m_cancelar->setCursor(Qt::PointingHandCursor);
    m_cancelar->setFont(appFont(13.5, QFont::DemiBold));
    m_cancelar->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 8px; "
                                             "background: transparent; }")
                                  .arg(cor.name()));
    connect(m_cancelar, &QPushButton::clicked, this, &ContaExclusaoBanner::cancelar);
    col->addWidget(m_cancelar, 0, Qt::AlignRight);
    new TokenContextWatcher(this, [this] { setTextColor(m_texto, AppColorsCtx::col(this).textPrimary()); });
    setTextColor(m_texto, AppColorsCtx::col(this).textPrimary());
}

// The date goes into the sentence as received, so the caller must format it. A hidden button gives
// up its space in the layout.
void ContaExclusaoBanner::mostrar(const QString& data, bool podeCancelar) {
    m_texto->setText(
        QStringLiteral("Exclusão agendada para ") + data +
        QStringLiteral(". Para cancelar antes desse prazo, fale com o administrador da sua empresa."));
    m_cancelar->setVisible(podeCancelar);
}

QString ContaExclusaoBanner::texto() const {
    return m_texto->text();
}

void ContaExclusaoBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = QColor::fromRgba(kCor);
    // setAlphaF() replaces the alpha that kCor carries, so fill and border share one hue at 10%
    // and 30%.
    fill.setAlphaF(0.10);
    QColor border = QColor::fromRgba(kCor);
    border.setAlphaF(0.30);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    // The half-pixel inset centres the 1-pixel border on the pixels, so it stays sharp and is not
    // cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

#include "moc_conta_exclusao_banner.cpp"
