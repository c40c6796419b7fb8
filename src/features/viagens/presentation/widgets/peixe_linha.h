#pragma once

#include "features/viagens/data/models/largada.h"
#include "features/viagens/data/producao_previsao.h"

#include <QStringList>
#include <QWidget>

class AppTextField;
class QComboBox;
class QLabel;
class QToolButton;

// One fish line of a haul card: species picker, "Qtd" and the line's forecast chips. It keeps no state: the
// card hands it what to draw and hears every action through its signals.
class PeixeLinha : public QWidget {
    Q_OBJECT
public:
    explicit PeixeLinha(QWidget* parent = nullptr);

    void mostrar(const PeixeEntry& linha, const QStringList& peixes, const PrevisaoMapa& previsoes,
                 bool bloqueada, bool removivel, bool verFinanceiro);

    QComboBox* peixe() const { return m_peixe; }
    AppTextField* qtd() const { return m_qtd; }
    QToolButton* remover() const { return m_remover; }
    // The chips' texts, in order ("— kg", "R$ 20,00/kg", ...); empty when the line has no species.
    QStringList chips() const;

Q_SIGNALS:
    void peixeEscolhido(const QString& nome);
    void qtdEditada(const QString& texto);
    void removerPedido();

private:
    void restyle();

    QComboBox* m_peixe;
    AppTextField* m_qtd;
    QToolButton* m_remover;
    QWidget* m_chips;
    QLabel* m_peso;
    QLabel* m_preco;
    QLabel* m_valor;
    bool m_valorDestacado = false;
};
