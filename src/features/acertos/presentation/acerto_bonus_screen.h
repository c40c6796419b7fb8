#pragma once

#include "features/acertos/data/acerto_bonus.h"
#include "features/acertos/data/acerto_pdf_data.h"
#include "features/acertos/presentation/acerto_pecas.h"
#include "features/acertos/presentation/acerto_screen_base.h"
#include "shared/widgets/app_keyed_rows.h"

#include <memory>

struct BonusMestreSnapshot;

// The master's bonus document of a settlement: the figures stored with a closed one; for an open one a
// preview with the bonus computed now.
AcertoPdfData bonusMestrePdfData(const Acerto& a, const BonusMestreCalculo& calc, const QString& barcoNome,
                                 const QDateTime& agora);

// "/acerto-bonus": the master's bonus of one settlement of the chosen boat, stored for a closed settlement
// wherever its snapshot holds a figure, computed otherwise; with its document.
class AcertoBonusScreen : public AcertoScreenBase {
    Q_OBJECT
public:
    AcertoBonusScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

protected:
    void construir(QVBoxLayout* corpo) override;
    void preencher() override;

private:
    void preencherFaixasDoBonus(const AppColorsOf& c, const BonusMestreSnapshot& snap,
                                const BonusMestreCalculo& calc);
    void preencherCalculo(const AppColorsOf& c, const BonusMestreSnapshot& snap,
                          const BonusMestreCalculo& calc, const Dinheiro& valor, const Dinheiro& lucroMensal);
    QWidget* m_semBarco = nullptr;
    QWidget* m_semAcerto = nullptr;
    QWidget* m_resumo = nullptr;
    QWidget* m_base = nullptr;
    QWidget* m_faixas = nullptr;
    QWidget* m_linhasFaixas = nullptr;
    std::unique_ptr<AppKeyedRows> m_faixasRows;
    QWidget* m_calculo = nullptr;
    QLabel* m_valorBonus = nullptr;
    QWidget* m_semBonus = nullptr;
    QWidget* m_botoes = nullptr;
    AppAsyncActionButton* m_pdf = nullptr;
    AppAsyncActionButton* m_compartilhar = nullptr;
    QWidget* m_voltar = nullptr;
    // What the document buttons send: the figures on screen.
    std::shared_ptr<acerto_pecas::AcertoDocumentoAtual> m_documento =
        std::make_shared<acerto_pecas::AcertoDocumentoAtual>();
};
