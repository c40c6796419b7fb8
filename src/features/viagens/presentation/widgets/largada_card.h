#pragma once

#include "features/viagens/data/models/largada.h"
#include "features/viagens/data/producao_previsao.h"
#include "shared/widgets/app_card.h"

#include <QList>
#include <QStringList>

class AppButton;
class AppStatusBadge;
class PeixeLinha;
class QLabel;
class QPropertyAnimation;
class QToolButton;
class QVBoxLayout;

// The card of one haul: its header (number, saved badge, collapsed summary, delete, "+ Peixe", expand), and,
// expanded, its fish lines, subtotal and save button. It keeps no state: the screen hands it what to draw and
// hears every action through its signals.
class LargadaCard : public AppCard {
    Q_OBJECT
public:
    explicit LargadaCard(QWidget* parent = nullptr);

    void mostrar(const LargadaEntry& largada, const QStringList& peixes, const PrevisaoMapa& previsoes,
                 bool readOnly, bool podeEditar, bool verFinanceiro);

    bool bloqueada() const { return m_bloqueada; }
    bool expandida() const { return m_expandida; }
    QString titulo() const;
    // "Salva", "Alterada", or empty when the haul has no badge.
    QString selo() const;
    bool seloComCadeado() const;
    // The collapsed summary, or empty when none shows.
    QString resumo() const;
    QString cabecalhoColunas() const;
    // The subtotal's figures, or empty when none shows.
    QString subtotal() const;
    QList<PeixeLinha*> linhas() const { return m_linhas; }
    AppButton* salvarButton() const { return m_salvar; }
    QToolButton* excluirButton() const { return m_excluir; }
    AppButton* adicionarPeixeButton() const { return m_adicionar; }
    QToolButton* expandirButton() const { return m_expandir; }
    QWidget* corpo() const { return m_corpo; }

Q_SIGNALS:
    void alternar();
    void salvarPedido();
    void excluirPedido();
    void adicionarPeixePedido();
    void removerPeixePedido(int posicao);
    void peixeEscolhido(int posicao, const QString& nome);
    void qtdEditada(int posicao, const QString& texto);

private:
    QWidget* montarCabecalho();
    QWidget* montarCorpo();
    void restyle();

    QLabel* m_titulo;
    QLabel* m_cadeado;
    AppStatusBadge* m_selo;
    QLabel* m_resumo;
    QToolButton* m_excluir;
    AppButton* m_adicionar;
    QToolButton* m_expandir;
    QWidget* m_corpo;
    QLabel* m_colunas;
    QVBoxLayout* m_linhasLayout;
    QList<PeixeLinha*> m_linhas;
    QList<QWidget*> m_divisores;
    QWidget* m_subtotal;
    QLabel* m_subtotalFiguras;
    AppButton* m_salvar;
    QPropertyAnimation* m_animacao = nullptr;
    bool m_bloqueada = false;
    bool m_expandida = true;
    bool m_primeira = true;
};
