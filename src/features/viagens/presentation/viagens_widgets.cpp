#include "features/viagens/presentation/viagens_widgets.h"

#include "design/tokens/app_colors.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_snackbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <chrono>

ViagemPill::ViagemPill(const QString& text, QColor fill, QColor textColor, QColor border, QWidget* parent)
    : QLabel(text, parent) {
    setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
                       " padding: 2px 10px; font-weight: 600; }")
            .arg(fill.name(QColor::HexArgb), textColor.name(QColor::HexArgb),
                 (border.isValid() ? border : fill).name(QColor::HexArgb)));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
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

QString textoDaFalha(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro inesperado");
    }
}
