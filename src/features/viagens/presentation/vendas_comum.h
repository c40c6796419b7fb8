#pragma once

#include <QString>
#include <optional>

class ProviderContainer;
class QWidget;

// The sales screens' messages: 2 s, neither the error nor the success colour.
void vendasToast(const QWidget* context, const QString& message);

// After a sale write: the trip and its lists, the trip's sales, and the receivables and consolidated figures
// of the trip's boat and of all boats (the boat taken from the trip held before the write).
void invalidarVendas(ProviderContainer& container, const QString& viagemId,
                     const std::optional<QString>& barcoId);
