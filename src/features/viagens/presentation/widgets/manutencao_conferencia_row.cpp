/*
 * Lays out two outlined buttons side by side, one to edit a conference and one to reopen it, and
 * forwards their clicks as signals. Permissions passed to mostrar decide which of them show.
 */
#include "features/viagens/presentation/widgets/manutencao_conferencia_row.h"

#include "design/tokens/app_colors.h"
#include "shared/widgets/app_button.h"

#include <QHBoxLayout>

ManutencaoConferenciaRow::ManutencaoConferenciaRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("manutencaoConferencia"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    m_editar = new AppButton(QStringLiteral("Editar conferência"), AppButton::Kind::Outlined);
    m_editar->setObjectName(QStringLiteral("editarConferencia"));
    m_editar->setTones({&AppColorsOf::primarySoft, &AppColorsOf::primary, &AppColorsOf::primaryBorder});
    // Ignoring the text's width, with equal stretch on both, splits the row evenly however long
    // the labels are.
    m_editar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_editar, &QPushButton::clicked, this, &ManutencaoConferenciaRow::editarPedido);
    h->addWidget(m_editar, 1);
    m_reabrir = new AppButton(QStringLiteral("Reabrir"), AppButton::Kind::Outlined);
    m_reabrir->setObjectName(QStringLiteral("reabrirConferencia"));
    m_reabrir->setTones({&AppColorsOf::dangerSoft, &AppColorsOf::danger, &AppColorsOf::danger});
    m_reabrir->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_reabrir, &QPushButton::clicked, this, &ManutencaoConferenciaRow::reabrirPedido);
    h->addWidget(m_reabrir, 1);
}

// Each flag acts on its own button; when one is hidden the layout gives the other the full width.
// Until the first call neither is hidden.
void ManutencaoConferenciaRow::mostrar(bool podeEditar, bool podeExcluir) {
    m_editar->setVisible(podeEditar);
    m_reabrir->setVisible(podeExcluir);
}

#include "moc_manutencao_conferencia_row.cpp"
