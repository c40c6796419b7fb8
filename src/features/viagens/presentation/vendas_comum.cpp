/*
 * Shared pieces of the sales screens: a short toast, the refresh events raised after a sale write,
 * the display text of a trip with its boat, and a wrapping label in the app's font.
 */
#include "features/viagens/presentation/vendas_comum.h"

#include "core/state/consumer.h"
#include "design/tokens/app_typography.h"
#include "features/barcos/data/barcos_providers.h"
#include "core/state/domain_events.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/widgets/app_snackbar.h"

#include <QLabel>
#include <chrono>

void vendasToast(const QWidget* context, const QString& message) {
    SnackbarOptions o;
    o.duration = std::chrono::milliseconds(2000);
    AppSnackbar::show(context, message, o);
}

void invalidarVendas(ProviderContainer& container, const QString& viagemId,
                     const std::optional<QString>& barcoId) {
    invalidarViagens(container, viagemId);
    container.raise(vendasAlteradas, viagemId);
    // The receivables the sales make: the boat's whole money refresh, or, with the boat unknown, the lists
    // of all boats and the consolidated figures.
    if (barcoId && !barcoId->isEmpty())
        container.raise(financeiroBarcoAlterado, *barcoId);
    else
        container.raise(contasTodosAlteradas, kTodosOsBarcos);
}

QString viagemComBarco(qint64 numero, const QString& barcoNome) {
    const QString viagem = QStringLiteral("Viagem ") + QString::number(numero);
    return barcoNome.isEmpty() ? viagem : viagem + QStringLiteral(" · ") + barcoNome;
}

QString nomeBarco(Consumer& consumer, const QString& barcoId) {
    // Watched, not read once, so a caller that got the empty name while the list loaded is run
    // again when it arrives.
    const auto& barcos = consumer.watch(barcosProvider);
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            if (b.id == barcoId)
                return b.nome;
    return {};
}

QLabel* rotuloVendas(const QString& texto, qreal tamanho, QFont::Weight peso) {
    // Made without a parent: the caller must place it in a layout, which then owns it.
    auto* l = new QLabel(texto);
    l->setFont(appFont(tamanho, peso));
    l->setWordWrap(true);
    return l;
}
