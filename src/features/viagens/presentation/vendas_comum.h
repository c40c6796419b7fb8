#pragma once

#include <QFont>
#include <QString>
#include <optional>

class Consumer;
class ProviderContainer;
class QLabel;
class QWidget;

// A wrapping label of the sales screens in the app's font.
QLabel* rotuloVendas(const QString& texto, qreal tamanho = 13, QFont::Weight peso = QFont::Normal);

// The sales screens' messages: 2 s, neither the error nor the success colour.
void vendasToast(const QWidget* context, const QString& message);

// After a sale write: the trip and its lists, the trip's sales, and the receivables and consolidated figures
// of the trip's boat and of all boats (the boat taken from the trip held before the write).
void invalidarVendas(ProviderContainer& container, const QString& viagemId,
                     const std::optional<QString>& barcoId);

// "Viagem 81 · Estrela do Sul": the trip's number with its boat, as the trip screens and rows that would read
// the same name it; without a boat name, "Viagem 81" alone.
QString viagemComBarco(qint64 numero, const QString& barcoNome);
// A boat's name as the boats list holds it (watched); empty while the list loads or for an unknown boat.
QString nomeBarco(Consumer& consumer, const QString& barcoId);
