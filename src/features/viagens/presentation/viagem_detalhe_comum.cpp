/*
 * Small stateless helpers for the trip detail screens: status colours, short messages, and the
 * filtering and parsing of typed dates and numbers.
 */
#include "features/viagens/presentation/viagem_detalhe_comum.h"

#include "design/tokens/app_colors.h"
#include "features/viagens/presentation/viagem_areas.h"
#include "shared/widgets/app_snackbar.h"

#include <chrono>

AppBadgeTones viagem_detalhe::paletaDoStatus(const ViagemStatus& status) {
    if (statusPaletaAmbar(status))
        return {&AppColorsOf::warningSurface, &AppColorsOf::warning, &AppColorsOf::warningBorder};
    return {&AppColorsOf::primarySoft, &AppColorsOf::primary, &AppColorsOf::primaryBorder};
}

void viagem_detalhe::viagemToast(const QWidget* context, const QString& message) {
    SnackbarOptions o;
    o.duration = std::chrono::milliseconds(2000);
    AppSnackbar::show(context, message, o);
}

TextInputFormatterList viagem_detalhe::mascaraData() {
    return {std::make_shared<DateMaskInputFormatter>()};
}

TextEditingValue viagem_detalhe::FiltroDigitos::formatEditUpdate(const TextEditingValue&,
                                                                 const TextEditingValue& n) const {
    QString d;
    for (const QChar ch : n.text)
        if (ch.isDigit())
            d.append(ch);
    // Rebuilds the text from its digits and puts the cursor at the end, even after an edit in the
    // middle: "1a2" becomes "12" with the cursor at 2.
    return TextEditingValue::collapsed(d, int(d.size()));
}

std::optional<int> viagem_detalhe::numeroPositivo(const QString& texto) {
    bool ok = false;
    // toInt clears ok for empty, non-numeric or overflowing text, so those give no value, as do 0
    // and negatives; " 12 " gives 12.
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}
