#pragma once

#include "features/viagens/data/producao_previsao.h"

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

// The trip's per-species forecast: a dark card with one row per species and the total.
class ConsolidadoCard : public QWidget {
    Q_OBJECT
public:
    explicit ConsolidadoCard(QWidget* parent = nullptr);
    void mostrar(const Consolidado& consolidado, bool verFinanceiro);
    // "Atum: 23 un · 736 kg · R$ 20.976,00", one per species, then "TOTAL: ...".
    QStringList linhas() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_linhas;
    QStringList m_textos;
};
