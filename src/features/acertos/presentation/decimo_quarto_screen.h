#pragma once

#include "features/acertos/data/acerto_pdf_data.h"
#include "features/acertos/data/decimo_quarto.h"
#include "features/acertos/presentation/acerto_pecas.h"

// The chosen boat's 14th salary of the year, recomputed whenever a holder it reads changes.
extern const ProviderFamily<DecimoQuartoCalculo, QString> decimoQuartoProvider; // key: chaveAcertoBarco

// The 14th salary's document snapshot, keys in the documents' order.
QJsonObject decimoQuartoSnapshot(const DecimoQuartoCalculo& d);

// The 14th salary's document: always a preview of the whole year.
AcertoPdfData decimoQuartoPdfData(const QString& barcoNome, const DecimoQuartoCalculo& d);

// "/decimo-quarto": the chosen boat's 14th salary through the current year, with its document.
class DecimoQuartoScreen : public AcertoTelaBase {
    Q_OBJECT
public:
    DecimoQuartoScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

protected:
    void montar(QVBoxLayout* corpo) override;
};
