/*
 * Lays out a confirm button beside "Cancelar" and turns clicks into two signals. The owner pushes
 * the label and both flags through mostrar(), which stores them and redraws the confirm button;
 * the click handler reads the same flags. Until the first mostrar() the button has no label and
 * its clicks do nothing.
 */
#include "features/viagens/presentation/widgets/conferencia_action_row.h"

#include "design/tokens/app_colors.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_spinner.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

ConferenciaActionRow::ConferenciaActionRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("acoesConferencia"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    m_confirmar = new AppButton(QString(), AppButton::Kind::Filled);
    m_confirmar->setObjectName(QStringLiteral("confirmarConferencia"));
    // The width hint is ignored, so a long label cannot widen the row; the stretch of 1 gives the
    // button its width.
    m_confirmar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_confirmar->setGraphicsEffect(new QGraphicsOpacityEffect(m_confirmar));
    connect(m_confirmar, &QPushButton::clicked, this, [this] {
        // The button is faded, not disabled, so it still receives clicks and this test has to drop
        // them.
        if (m_habilitado && !m_ocupado)
            Q_EMIT confirmarPedido();
    });
    h->addWidget(m_confirmar, 1);
    m_spinner = new AppSpinner(18, m_confirmar);
    m_spinner->hide();
    m_cancelar = new AppButton(QStringLiteral("Cancelar"), AppButton::Kind::Outlined);
    m_cancelar->setObjectName(QStringLiteral("cancelarConferencia"));
    m_cancelar->setTones({&AppColorsOf::surface, &AppColorsOf::textPrimary, &AppColorsOf::divider});
    // "Cancelar" keeps its own width and the confirmation takes the rest: at 400 "Confirmar Conferência"
    // fits whole instead of both halves being equal and the longer label cut.
    m_cancelar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Passed on even while busy; the receiver decides what cancelling means then.
    connect(m_cancelar, &QPushButton::clicked, this, &ConferenciaActionRow::cancelarPedido);
    h->addWidget(m_cancelar, 0);
}

void ConferenciaActionRow::mostrar(const QString& rotulo, bool habilitado, bool ocupado) {
    m_rotulo = rotulo;
    m_habilitado = habilitado;
    m_ocupado = ocupado;
    m_confirmar->setText(ocupado ? QString() : rotulo);
    // Busy wins over enabled. The cast relies on the effect installed in the constructor, so the
    // two must change together.
    static_cast<QGraphicsOpacityEffect*>(m_confirmar->graphicsEffect())
        ->setOpacity(ocupado ? 0.6 : (habilitado ? 1.0 : 0.4));
    m_spinner->setVisible(ocupado);
    // The spinner is in no layout and is centred by hand: an 18 by 18 one in a 200 by 44 button
    // lands at (91, 13).
    if (ocupado) {
        const QSize s = m_spinner->sizeHint();
        m_spinner->setGeometry(QRect(
            QPoint((m_confirmar->width() - s.width()) / 2, (m_confirmar->height() - s.height()) / 2), s));
    }
}

#include "moc_conferencia_action_row.cpp"
