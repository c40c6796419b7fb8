#pragma once

#include "features/acertos/data/acerto_pdf_data.h"
#include "features/acertos/data/decimo_quarto.h"
#include "features/acertos/presentation/acerto_pecas.h"
#include "features/acertos/presentation/acerto_screen_base.h"
#include "shared/widgets/app_keyed_rows.h"

#include <memory>

// The chosen boat's 14th salary of the year, recomputed whenever a holder it reads changes, with whether
// every input it was computed from has answered (one still loading or failed reads as empty).
struct DecimoQuartoLeitura {
    DecimoQuartoCalculo calculo;
    bool prontas = false;
    QList<AcertoEntradaFalha> falhas;
};
extern const ProviderFamily<DecimoQuartoLeitura, QString> decimoQuartoProvider; // key: chaveAcertoBarco

// The 14th salary's document snapshot, keys in the documents' order.
QJsonObject decimoQuartoSnapshot(const DecimoQuartoCalculo& d);

// The 14th salary's document: always a preview of the whole year.
AcertoPdfData decimoQuartoPdfData(const QString& barcoNome, const DecimoQuartoCalculo& d);

// "/decimo-quarto": the chosen boat's 14th salary through the current year, with its document.
class DecimoQuartoScreen : public AcertoScreenBase {
    Q_OBJECT
public:
    DecimoQuartoScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

protected:
    void construir(QVBoxLayout* corpo) override;
    void preencher() override;

private:
    void preencherPescadores(const AppColorsOf& c, const DecimoQuartoCalculo& d);

    QWidget* m_semBarco = nullptr;
    QWidget* m_resumo = nullptr;
    QWidget* m_meta = nullptr;
    QLabel* m_situacaoIcone = nullptr;
    QLabel* m_situacaoTexto = nullptr;
    QWidget* m_pescadores = nullptr;
    QLabel* m_pescadoresTitulo = nullptr;
    QLabel* m_pescadores14 = nullptr;
    QLabel* m_semPescadores = nullptr;
    QWidget* m_linhas = nullptr;
    std::unique_ptr<AppKeyedRows> m_linhasRows;
    QWidget* m_notaAbaixo = nullptr;
    QWidget* m_botoes = nullptr;
    AppAsyncActionButton* m_pdf = nullptr;
    AppAsyncActionButton* m_compartilhar = nullptr;
    QWidget* m_voltar = nullptr;
    // What the document buttons send: the figures on screen.
    std::shared_ptr<acerto_pecas::AcertoDocumentoAtual> m_documento =
        std::make_shared<acerto_pecas::AcertoDocumentoAtual>();
};
