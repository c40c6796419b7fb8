#pragma once

#include "features/viagens/data/models/viagem_status.h"
#include "shared/utils/formatters.h"
#include "shared/utils/input_formatter_validator.h"
#include "shared/widgets/app_status_badge.h"

#include <QDate>
#include <QString>
#include <optional>

class QWidget;

// What the trip hub, its departure confirmation card and its edit dialog share.
namespace viagem_detalhe {

// Amber between production and the financial close, blue otherwise: fill, text and edge.
AppBadgeTones paletaDoStatus(const ViagemStatus& status);

// Messages of the trip administration last 2 s unless said otherwise.
void viagemToast(const QWidget* context, const QString& message);

TextInputFormatterList mascaraData();

// Digits only, as the number keyboard with a digits filter gives.
class FiltroDigitos final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue&, const TextEditingValue& n) const override;
};

std::optional<int> numeroPositivo(const QString& texto);

inline const QDate kPrimeiroDia(2020, 1, 1);

inline const QString kDataSaidaInvalida = QStringLiteral("Informe a data de saida em DD/MM/AAAA");

} // namespace viagem_detalhe
