/*
 * Builds and paints the small widgets shared by the trip screens: pills, outlined buttons,
 * clickable rows, cards, dividers, secondary text and toasts. Colours mostly come from the caller
 * and are stored or written into a palette or style sheet at creation, so a caller that wants
 * other colours must set them again. The clickable row is the exception, as it looks up its hover
 * tint at each paint. The free functions return widgets without a parent, except a card given one,
 * so the caller must place or own them.
 */
#include "features/viagens/presentation/viagens_widgets.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>

ViagemPill::ViagemPill(const QString& text, QColor fill, QColor textColor, QColor border, QWidget* parent)
    : QLabel(text, parent), m_fill(fill), m_text(textColor), m_border(border) {
    // sizeHint() measures with the badge's metrics, so the text must be drawn in the badge's font
    // to fit.
    setFont(AppStatusBadge::badgeFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ViagemPill::sizeHint() const {
    return AppStatusBadge::badgeSize(text());
}

void ViagemPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset centres the 1 px border on whole pixels: a 60 by 24 pill gives a 59 by
    // 23 box with radius 11.5, a full half circle at each end.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    p.fillPath(path, m_fill);
    // A default QColor is invalid, which is how a caller asks for no border.
    if (m_border.isValid()) {
        p.setPen(QPen(m_border, 1));
        p.drawPath(path);
    }
    p.setFont(font());
    p.setPen(m_text);
    p.drawText(rect(), Qt::AlignCenter, text());
}

QPushButton* viagemBotaoContorno(const QString& text, QColor textColor, QColor fill, QColor border,
                                 const QIcon& icon) {
    auto* b = new QPushButton(text);
    if (!icon.isNull()) {
        b->setIcon(icon);
        b->setIconSize(QSize(18, 18));
    }
    b->setFont(appFont(14, QFont::DemiBold));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(44);
    // QColor::name() writes #rrggbb without alpha, so a translucent colour would come out opaque
    // here.
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3;"
                                    " border-radius: 12px; padding: 0 12px; }")
                         .arg(textColor.name(), fill.name(), border.name()));
    return b;
}

ViagemClickableRow::ViagemClickableRow(std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), m_onClick(std::move(onClick)) {
    setAttribute(Qt::WA_Hover);
    setCursor(m_onClick ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ViagemClickableRow::click() {
    if (m_onClick)
        m_onClick();
}

// Releasing outside the row cancels the click, so a press can be abandoned by dragging away.
void ViagemClickableRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

void ViagemClickableRow::enterEvent(QEnterEvent*) {
    m_hover = true;
    update();
}

void ViagemClickableRow::leaveEvent(QEvent*) {
    m_hover = false;
    update();
}

void ViagemClickableRow::paintEvent(QPaintEvent*) {
    // A row without an action gets no tint, so it does not look clickable under the pointer.
    if (!m_hover || !m_onClick)
        return;
    QPainter p(this);
    QColor c = AppColorsCtx::col(this).primary();
    c.setAlphaF(0.06);
    p.fillRect(rect(), c);
}

QWidget* viagemCard(const QString& titulo, QWidget* conteudo, QWidget* parent) {
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* title = new QLabel(titulo);
    title->setObjectName(QStringLiteral("cardTitle"));
    QFont f = title->font();
    f.setBold(true);
    // Relative to the inherited size: a 10 pt font gives an 11 pt title.
    f.setPointSizeF(f.pointSizeF() * 1.1);
    title->setFont(f);
    layout->addWidget(title);
    layout->addWidget(conteudo);
    auto* card = AppCard::elevated(inner);
    if (parent)
        card->setParent(parent);
    return card;
}

void viagemToast(const QWidget* context, const QString& message, bool isError, bool isSuccess) {
    SnackbarOptions o;
    o.duration = std::chrono::milliseconds(2000);
    o.isError = isError;
    o.isSuccess = isSuccess;
    AppSnackbar::show(context, message, o);
}

// The error must hold an exception, since rethrowing a null pointer is undefined. Anything not
// derived from std::exception gets the fixed text.
QString textoDaFalha(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro inesperado");
    }
}

QLabel* viagemTextoSecundario(const QString& text, QColor cor) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    return l;
}

QWidget* viagemDivisor(QColor cor) {
    auto* d = new QWidget;
    d->setObjectName(QStringLiteral("divider"));
    d->setFixedHeight(1);
    // Filled from the palette: lists hold one per row, and a style sheet per widget is slow to create.
    QPalette p = d->palette();
    p.setColor(QPalette::Window, cor);
    d->setPalette(p);
    // A plain QWidget does not paint its background by itself; without this the palette colour
    // would not show.
    d->setAutoFillBackground(true);
    return d;
}
