/*
 * Declares a screen that keeps its widgets as members, so that a later fill changes texts, colours
 * and visibility instead of building the page again. The private helpers fill the calculation card
 * and the rows of vales.
 */
#pragma once

#include "design/tokens/app_colors.h"
#include "features/acertos/presentation/acerto_screen_base.h"
#include "shared/widgets/app_keyed_rows.h"

#include <memory>

struct AcertoReceptorConta;

// "/acerto-receptor": one owner-side receiver's account in the settlement the detail screen showed.
class AcertoReceptorScreen : public AcertoScreenBase {
    Q_OBJECT
public:
    AcertoReceptorScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

protected:
    void construir(QVBoxLayout* corpo) override;
    void preencher() override;

private:
    // `n` may be 0, when no trip is closed; `p` is a whole percentage, so 40 means 40%.
    void preencherCalculo(const AppColorsOf& c, const AcertoReceptorConta& conta, int n, int p);
    void preencherVales(const AppColorsOf& c, const QList<AcertoVale>& vales);

    QWidget* m_semBarco = nullptr;
    QWidget* m_semAcerto = nullptr;
    QWidget* m_semReceptor = nullptr;
    QWidget* m_saldo = nullptr;
    QWidget* m_calculo = nullptr;
    QWidget* m_tabela = nullptr;
    QLabel* m_tabelaTitulo = nullptr;
    QLabel* m_tabelaValor = nullptr;
    QWidget* m_vales = nullptr;
    // Null until the first preencherVales(), since it needs the layout of m_vales.
    std::unique_ptr<AppKeyedRows> m_valesRows;
    QWidget* m_resumo = nullptr;
    QWidget* m_resumoParte = nullptr;
    QWidget* m_resumoVales = nullptr;
    QWidget* m_resumoAnterior = nullptr;
    QLabel* m_fimRotulo = nullptr;
    QLabel* m_fimValor = nullptr;
    QWidget* m_voltar = nullptr;
};
