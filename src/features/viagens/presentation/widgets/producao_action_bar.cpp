/*
 * A row of two equal buttons, one to start a new haul and one to end production, whose clicks go
 * out as signals. Only the first changes state: setTemAberta turns it off while a haul is open and
 * recolours it.
 */
#include "features/viagens/presentation/widgets/producao_action_bar.h"

#include "design/tokens/app_colors.h"
#include "shared/widgets/app_button.h"

#include <QHBoxLayout>

ProducaoActionBar::ProducaoActionBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("acoesProducao"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    m_nova = new AppButton(QStringLiteral("+ Nova Largada"), AppButton::Kind::Outlined);
    m_nova->setObjectName(QStringLiteral("novaLargada"));
    // Ignored width plus equal stretch gives both buttons half the row, whatever their text.
    m_nova->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_nova, &QPushButton::clicked, this, &ProducaoActionBar::novaLargadaPedida);
    h->addWidget(m_nova, 1);
    m_encerrar = new AppButton(QStringLiteral("Encerrar Produção"), AppButton::Kind::Danger);
    m_encerrar->setObjectName(QStringLiteral("encerrarProducao"));
    m_encerrar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_encerrar, &QPushButton::clicked, this, &ProducaoActionBar::encerrarPedido);
    h->addWidget(m_encerrar, 1);
    restyle();
}

// The enabled state must change before restyle, which reads it to choose the tones.
void ProducaoActionBar::setTemAberta(bool temAberta) {
    m_nova->setEnabled(!temAberta);
    restyle();
}

// Picks muted surface and text for the disabled button; the border stays the same in both states.
void ProducaoActionBar::restyle() {
    m_nova->setTones(
        m_nova->isEnabled()
            ? AppBadgeTones{&AppColorsOf::surface, &AppColorsOf::textPrimary, &AppColorsOf::divider}
            : AppBadgeTones{&AppColorsOf::surfaceMuted, &AppColorsOf::textMuted, &AppColorsOf::divider});
}

#include "moc_producao_action_bar.cpp"
